/*
 * Derives darkness, hash and text form from a set of system colours, and reads the platform facts
 * from environment variables into a fresh value at each call.
 */
#include "ui/hosts/plattform_merkmale.h"

#include <cstdlib>

#include "base/druckform.h"
#include "base/text.h"

namespace ostrel::ui {

bool Systemfarben::get_IstDunkel() const noexcept {
  // Green weighs most and blue least: a pure blue of 255 gives about 18.4 and counts as dark, a
  // pure green of 255 gives about 182.4 and does not.
  const double helligkeit = 0.2126 * Fenster.R + 0.7152 * Fenster.G + 0.0722 * Fenster.B;
  return helligkeit < 128.0;
}

std::size_t Systemfarben::Hash() const noexcept {
  std::size_t h = 0;
  // Listed by hand, while the defaulted equality follows the members by itself; a new colour has
  // to be added here to take part in the hash.
  for (const auto* c : {&Fenster, &FensterText, &Hervorhebung, &HervorhebungText, &Schaltflaeche, &SchaltflaecheText,
                        &Verweis, &TextAus})
    h = graphics::MischeHash(h, c->Hash());
  return h;
}

std::string Systemfarben::ToString() const {
  return Druckform("Systemfarben")
      .Feld("Fenster", Fenster)
      .Feld("FensterText", FensterText)
      .Feld("Hervorhebung", Hervorhebung)
      .Feld("HervorhebungText", HervorhebungText)
      .Feld("Schaltflaeche", Schaltflaeche)
      .Feld("SchaltflaecheText", SchaltflaecheText)
      .Feld("Verweis", Verweis)
      .Feld("TextAus", TextAus)
      .Feld("IstDunkel", get_IstDunkel())
      .Fertig();
}

namespace {
std::optional<std::string> Umgebungsvariable(const char* name) {
  const char* wert = std::getenv(name);
  if (!wert) return std::nullopt;
  return std::string(wert);
}
}  // namespace

PlattformMerkmale PlattformMerkmale::get_Aktuell() {
  PlattformMerkmale m;
  // The first variable that is not blank wins and is kept untrimmed.
  for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"}) {
    auto wert = Umgebungsvariable(name);
    if (wert && !IstNurLeerraum(*wert)) {
      m.Arbeitsumgebung = std::move(wert);
      break;
    }
  }
  // Unlike above, a blank value is kept, so set but empty differs from unset.
  m.Themenwunsch = Umgebungsvariable("OSTREL_UI_THEME");
  m.Plattform = Plattformart::MacOS;
  return m;
}

std::string PlattformMerkmale::ToString() const {
  return Druckform("PlattformMerkmale")
      .Feld("Arbeitsumgebung", Arbeitsumgebung)
      .Feld("Themenwunsch", Themenwunsch)
      .Feld("Plattform", static_cast<int>(Plattform))
      .Fertig();
}

}  // namespace ostrel::ui
