#include "base/fehler.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten.h"
#include "installer/oberflaeche/seiten_intern.h"

namespace ostrel::installer {

FehlerSeite::FehlerSeite(Hauptfenster* f, std::string text) {
  if (!f) throw NullArgumentFehler("f");
  auto panel = seite::Stapel(10);
  panel->SetValue(MarginProperty, ui::Thickness(24));
  seite::Haenge(*panel, Bausteine::Titel(TitelText));
  seite::Haenge(*panel, Bausteine::Hinweis(UiText(text)));
  if (const auto hinweis = f->Quellhinweis()) seite::Haenge(*panel, Bausteine::Hinweis(*hinweis));
  seite::Haenge(*panel,
                Bausteine::Reihe({Bausteine::Knopf(u"Erneut versuchen",
                                                   [f] { Hauptfenster::StarteFreiGemeldet(f->LadeAsync()); }),
                                  Bausteine::Knopf(u"Schliessen", [f] { (void)f->Close(); })}));
  set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(panel)));
}

}  // namespace ostrel::installer
