/*
 * Builds the page for an installed product and runs its removal. The constructor works from what
 * the window already holds: the loaded source content, the installed state and a load error. From
 * these it derives whether a newer version exists and how many plugin folders are on disk, then
 * lays out a card with the facts on the left and the buttons on the right. Update, repair and
 * removal each hand a function to the window's FuehreAusAsync, which supplies the engine object
 * and the stop token.
 */
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/fehler.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten.h"
#include "installer/oberflaeche/seiten_intern.h"
#include "ui/controls/card.h"
#include "ui/controls/fenster/message_box.h"
#include "ui/layout/grid.h"
#include "update/fassungsnummer.h"

namespace ostrel::installer {

using seite::Haenge;
using seite::Stapel;

StartSeite::StartSeite(Hauptfenster* f) : f_(f) {
  if (!f) throw NullArgumentFehler("f");
  const std::shared_ptr<const setup::Quelleninhalt>& inhalt = f->get_Inhalt();
  // A missing state is replaced by a default one, so the code below needs no separate case for it.
  const setup::Zustand zustand = f->get_Zustand().value_or(setup::Zustand{});
  const std::string aktiv = zustand.Aktiv.value_or("");
  if (inhalt && update::Fassungsnummer::Vergleiche(inhalt->Fassung, aktiv) > 0) neuer_ = inhalt->Fassung;
  if (inhalt) {
    // The plugins of the installed version, one folder each: the source's catalogue
    // may be a newer version's, with plugins that are not installed.
    const std::filesystem::path ordner =
        std::filesystem::path(f->get_Umgebung().Ort.get_Ort()) / "fassungen" / aktiv / "erweiterungen";
    std::error_code fehler;
    std::int64_t n = 0;
    // A missing or unreadable folder sets the error code, so the loop ends at once instead of
    // throwing. The increment uses the same code, so a failure midway keeps the count reached so
    // far.
    for (std::filesystem::directory_iterator it(ordner, fehler), ende; !fehler && it != ende; it.increment(fehler))
      if (it->is_directory(fehler)) ++n;
    // Set even when the count is 0; the line then says "0 Plugins". Without loaded content nothing
    // is counted and that part is left out.
    plugins_ = n;
  }

  auto panel = Stapel(8);
  panel->SetValue(MarginProperty, ui::Thickness(24));
  Haenge(*panel, Bausteine::Titel(u"Installiert"));

  auto karte = std::make_shared<ui::Card>();
  karte->SetValue(ui::Control::PaddingProperty, ui::Thickness(16));
  auto raster = std::make_shared<ui::Grid>();
  auto links = std::make_shared<ui::ColumnDefinition>();
  // The star column takes the width that the Auto column of the buttons leaves over.
  links->set_Length(ui::GridLength::Star(1));
  auto rechts = std::make_shared<ui::ColumnDefinition>();
  rechts->set_Length(ui::GridLength::Auto);
  raster->get_ColumnDefinitions().Add(links);
  raster->get_ColumnDefinitions().Add(rechts);

  auto angaben = Stapel(4);
  // A wrapped path line would otherwise run up to the buttons' edge.
  angaben->SetValue(MarginProperty, ui::Thickness(0, 0, 16, 0));
  auto name = seite::Text(u"Ostrel Studio " + UiText(aktiv));
  name->SetValue(ui::TextBlock::FontSizeProperty, 18.0);
  name->SetValue(ui::TextBlock::FontWeightProperty, 600);
  Haenge(*angaben, name);
  std::string zeile;
  if (plugins_) zeile = std::to_string(*plugins_) + " Plugins · ";
  // With 3 plugins and 1,572,864 bytes the line begins "3 Plugins · 1,5 MB · " and ends with the
  // installation path.
  zeile += Umgebung::Groesse(zustand.Bytes) + " · " + f->get_Umgebung().Ort.get_Ort();
  Haenge(*angaben, Bausteine::Hinweis(UiText(zeile)));
  if (neuer_) Haenge(*angaben, seite::Text(u"Neu: Fassung " + UiText(*neuer_) + u" ist verfügbar."));
  if (f->get_Ladefehler()) {
    // A source that did not answer at all already has this sentence as its load error;
    // the prefix would only say it twice.
    // A cause on this machine is no unreachable source.
    const std::u16string fehler = UiText(*f->get_Ladefehler());
    Haenge(*angaben, Bausteine::Hinweis(fehler == UiText(Hauptfenster::QuelleFehlt) ? fehler
                                        : f->get_LadefehlerOertlich()
                                            ? u"Die neueste Fassung lässt sich nicht laden: " + fehler
                                            : u"Die Quelle ist nicht erreichbar: " + fehler));
  }
  raster->get_Children().Add(angaben.get());

  auto knoepfe = Stapel(6);
  knoepfe->SetValue(ui::Grid::ColumnProperty, 1);
  // The update, change, start and repair handlers hold this pointer and not the page, so they do
  // not depend on the page once an operation has replaced it.
  Hauptfenster* fenster = f;
  if (neuer_) {
    const std::string fassung = *neuer_;
    // inhalt is a reference in this constructor, but the capture copies the shared pointer. The
    // content, and with it the cache folder of the checked package, is therefore held by the
    // handler and by the function given to the window.
    Haenge(*knoepfe, Bausteine::Knopf(u"Aktualisieren", [fenster, inhalt, fassung] {
             Hauptfenster::StarteFreiGemeldet(seite::Verwirf(fenster->FuehreAusAsync(
                 "Aktualisieren auf " + fassung,
                 [inhalt](setup::Vorgaenge& v, IFortschritt<setup::Fortschritt>* p, std::stop_token t) {
                   // The false stands where a silent installation passes its Desktop setting, so
                   // that is off for an update and likewise for a repair.
                   return v.AnwendenAsync(inhalt, v.BisherigerPlan(*inhalt), false, p, "aktualisiert", std::move(t));
                 })));
           }));
  }
  // Without loaded content there is nothing to choose from or reinstall, so the page then offers
  // just "Starten" and "Entfernen".
  if (inhalt) Haenge(*knoepfe, Bausteine::Knopf(u"Ändern", [fenster] { fenster->ZeigeAuswahl(true); }));
  Haenge(*knoepfe, Bausteine::Knopf(u"Starten", [fenster] { fenster->StarteStudio(); }));
  if (inhalt) {
    Haenge(*knoepfe, Bausteine::Knopf(u"Reparieren", [fenster, inhalt] {
             Hauptfenster::StarteFreiGemeldet(seite::Verwirf(fenster->FuehreAusAsync(
                 "Reparieren", [inhalt](setup::Vorgaenge& v, IFortschritt<setup::Fortschritt>* p, std::stop_token t) {
                   return v.AnwendenAsync(inhalt, v.BisherigerPlan(*inhalt), false, p, "repariert", std::move(t));
                 })));
           }));
  }
  // This handler holds a bare this; EntfernenAsync takes shared ownership before its first wait.
  Haenge(*knoepfe, Bausteine::Knopf(u"Entfernen", [this] { Hauptfenster::StarteFreiGemeldet(EntfernenAsync()); }));
  raster->get_Children().Add(knoepfe.get());

  karte->set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(raster)));
  Haenge(*panel, karte);
  set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(panel)));
}

// Asks first and then removes. An answer other than Yes ends the coroutine before the engine is
// involved.
Aufgabe<void> StartSeite::EntfernenAsync() {
  // Window and page outlive the question; the page is gone once the operation shows its
  // progress page.
  auto selbst = shared_from_this();
  auto fenster = std::static_pointer_cast<Hauptfenster>(f_->shared_from_this());
  // "Nein" is the default: Enter alone must not remove the whole installation.
  Aufgabe<ui::MessageBoxResult> frage = ui::MessageBox::ZeigeAsync(
      fenster.get(), std::u16string(FrageEntfernen), std::u16string(Hauptfenster::Titel), ui::MessageBoxButton::YesNo,
      ui::MessageBoxImage::None, ui::MessageBoxResult::No);
  const ui::MessageBoxResult antwort = co_await std::move(frage);
  if (antwort != ui::MessageBoxResult::Yes) co_return;
  Aufgabe<setup::Ergebnis> lauf = fenster->FuehreAusAsync(
      "Entfernen", [](setup::Vorgaenge& v, IFortschritt<setup::Fortschritt>*, std::stop_token t) {
        return v.EntfernenAsync(std::move(t));
      });
  (void)co_await std::move(lauf);
}

}  // namespace ostrel::installer
