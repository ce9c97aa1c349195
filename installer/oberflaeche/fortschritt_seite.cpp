#include <algorithm>
#include <filesystem>

#include "base/fehler.h"
#include "installer/oberflaeche/bausteine.h"
#include "installer/oberflaeche/seiten.h"
#include "installer/oberflaeche/seiten_intern.h"
#include "installer/protokoll.h"
#include "ui/core/automation_daten.h"

namespace ostrel::installer {

FortschrittSeite::FortschrittSeite(std::string titel)
    : panel_(seite::Stapel(10)),
      balken_(std::make_shared<ui::ProgressBar>()),
      status_(seite::Text(TextVorbereiten)),
      knoepfe_(std::make_shared<ui::StackPanel>()) {
  panel_->SetValue(MarginProperty, ui::Thickness(24));
  balken_->SetValue(HeightProperty, 8.0);
  balken_->SetValue(ui::RangeBase::MaximumProperty, 1.0);
  balken_->SetValue(ui::ProgressBar::IsIndeterminateProperty, true);
  // A reader names the bar after what it measures: the operation the title names.
  ui::AutomationDaten::Von(balken_.get()).set_Name(UiText(titel));
  // A failure names the log's full path, which may be longer than the window is wide;
  // the whole path must stay readable, so the text wraps rather than being cut.
  status_->SetValue(ui::TextBlock::TextWrappingProperty, ui::TextWrapping::Wrap);
  knoepfe_->SetValue(ui::StackPanel::OrientationProperty, ui::Orientation::Horizontal);
  knoepfe_->SetValue(ui::StackPanel::SpacingProperty, 8.0);
  seite::Haenge(*knoepfe_, Bausteine::Knopf(u"Abbrechen", [this] { BrichAb(); }));
  seite::Haenge(*panel_, Bausteine::Titel(UiText(titel)));
  seite::Haenge(*panel_, balken_);
  seite::Haenge(*panel_, status_);
  seite::Haenge(*panel_, knoepfe_);
  set_Content(ui::Wert(std::static_pointer_cast<ui::UIElement>(panel_)));
}

FortschrittSeite::~FortschrittSeite() = default;

IFortschritt<setup::Fortschritt>* FortschrittSeite::get_Fortschritt() {
  if (!fortschritt_) {
    // Held weakly: a report still queued when the page is gone does nothing.
    std::weak_ptr<FortschrittSeite> schwach = std::static_pointer_cast<FortschrittSeite>(shared_from_this());
    fortschritt_ = std::make_unique<KontextFortschritt<setup::Fortschritt>>([schwach](const setup::Fortschritt& f) {
      if (auto s = schwach.lock()) s->Zeige(&f);
    });
  }
  return fortschritt_.get();
}

void FortschrittSeite::Zeige(const setup::Fortschritt* f) {
  if (!f) throw NullArgumentFehler("f");
  balken_->SetValue(ui::ProgressBar::IsIndeterminateProperty, f->Gesamt <= 0);
  const std::int64_t hoechstens = f->Gesamt >= 2 ? f->Gesamt : 1;
  balken_->SetValue(ui::RangeBase::MaximumProperty, static_cast<double>(hoechstens));
  balken_->SetValue(ui::RangeBase::ValueProperty, static_cast<double>(std::min(f->Bytes, hoechstens)));
  std::string text = f->Text;
  if (f->Gesamt > 0) text += " " + Umgebung::Groesse(f->Bytes) + " von " + Umgebung::Groesse(f->Gesamt);
  status_->SetValue(ui::TextBlock::TextProperty, UiText(text));
}

void FortschrittSeite::Ende(Hauptfenster* fenster, const setup::Ergebnis* e) {
  if (!fenster) throw NullArgumentFehler("fenster");
  if (!e) throw NullArgumentFehler("e");
  beendet_ = true;
  balken_->SetValue(ui::ProgressBar::IsIndeterminateProperty, false);
  const std::string datei = fenster->get_Umgebung().Ort.get_Protokoll();
  std::error_code f;
  std::filesystem::create_directories(std::filesystem::path(datei).parent_path(), f);
  const bool protokolliert = Protokoll::Protokolliere(datei, e->Meldung);
  if (e->Gut) {
    balken_->SetValue(ui::RangeBase::ValueProperty, balken_->GetValue(ui::RangeBase::MaximumProperty));
    status_->SetValue(ui::TextBlock::TextProperty, UiText(e->Meldung));
  } else {
    // The hint sends the reader to the log: only to a file that holds the reason.
    status_->SetValue(ui::TextBlock::TextProperty,
                      UiText(protokolliert ? e->Meldung + " (Protokoll: " + datei + ")" : e->Meldung));
  }
  knoepfe_->get_Children().Clear();
  if (e->Gut && fenster->get_Installiert()) {
    seite::Haenge(*knoepfe_, Bausteine::Knopf(u"Starten", [fenster] {
                    fenster->StarteStudio();
                    (void)fenster->Close();
                  }));
  }
  seite::Haenge(*knoepfe_, Bausteine::Knopf(u"Zurück", [fenster] { fenster->ZeigeStart(); }));
  seite::Haenge(*knoepfe_, Bausteine::Knopf(u"Schliessen", [fenster] { (void)fenster->Close(); }));
  // "Abbrechen" held the focus and went with the old buttons; the result's first button
  // takes it, as a new page's first control does.
  (void)Hauptfenster::FokussiereErstes(*knoepfe_);
}

}  // namespace ostrel::installer
