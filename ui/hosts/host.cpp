/*
 * Supplies names for the host enumerations, printable forms of the value structs, and the range
 * rules for window sizes and insets. It keeps no state between calls. Numbers that a caller or a
 * platform hands in are brought into range here, so that the windows using them need no checks of
 * their own for NaN or negative values.
 */
#include "ui/hosts/host.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"

namespace ostrel::ui {

std::string_view NameVon(HostArt art) {
  switch (art) {
    case HostArt::Windows: return "Windows";
    case HostArt::Linux: return "Linux";
    case HostArt::MacOS: return "MacOS";
    case HostArt::Browser: return "Browser";
    case HostArt::Android: return "Android";
    case HostArt::IOS: return "IOS";
    case HostArt::Headless: return "Headless";
  }
  // Reached by a value cast from a number outside the enumeration.
  return "?";
}

std::string_view NameVon(FensterAenderungsArt art) {
  // Indexed by the enumerator's number, so the order must match FensterAenderungsArt; an
  // enumerator added without a name here reads as "?".
  static constexpr std::string_view Namen[] = {
      "Groesse", "Skalierung", "Aktiviert", "Deaktiviert", "Minimiert", "Wiederhergestellt", "Maximiert", "Geschlossen",
      "Einzuege", "Verborgen", "Sichtbar", "Speicherknapp", "Vollbild", "Lage", "InhaltVerloren"};
  const auto i = static_cast<std::size_t>(art);
  return i < std::size(Namen) ? Namen[i] : "?";
}

double FensterOptionen::Begrenze(double wert, double vorgabe) noexcept {
  // std::clamp would hand NaN through, since every comparison with it is false.
  if (!std::isfinite(wert)) return vorgabe;
  return std::clamp(wert, 1.0, 100000.0);
}

std::string FensterOptionen::ToString() const {
  return Druckform("FensterOptionen")
      .Feld("Titel", Titel)
      .Feld("Breite", Breite)
      .Feld("Hoehe", Hoehe)
      .Feld("ImTaskleiste", ImTaskleiste)
      .Feld("UeberAllen", UeberAllen)
      .Feld("OhneRahmen", OhneRahmen)
      .Feld("OhneAktivierung", OhneAktivierung)
      .Feld("BegrenzteGroesse", get_BegrenzteGroesse())
      .Fertig();
}

std::string FensterAenderung::ToString() const {
  return Druckform("FensterAenderung").Feld("Art", Art).Feld("Groesse", Groesse).Feld("Skalierung", Skalierung).Fertig();
}

std::string SystemDarstellung::ToString() const {
  return Druckform("SystemDarstellung")
      .Feld("Akzent", Akzent)
      .Feld("Dunkel", Dunkel)
      .Feld("HoherKontrast", HoherKontrast)
      .Feld("Systemschrift", Systemschrift)
      .Feld("Kontrastfarben", Kontrastfarben)
      .Feld("BewegungReduziert", BewegungReduziert)
      .Fertig();
}

namespace {
constexpr double Hoechstens = 100000;

double Kante(double x) noexcept {
  // An infinite edge counts as 0, not as the limit, and so leaves no room for insets along it.
  if (!std::isfinite(x) || !(x > 0)) return 0;
  return std::min(x, Hoechstens);
}
double Seite(double x, double grenze) noexcept {
  if (!std::isfinite(x) || !(x > 0)) return 0;
  return std::min(x, grenze);
}
}  // namespace

Einzuege Fenstereinzuege::Begrenzt(const Einzuege& roh, double breite, double hoehe) noexcept {
  const double b = Kante(breite), h = Kante(hoehe);
  Einzuege aus;
  for (int satz = 0; satz < 2; ++satz) {
    const double* e = roh.Werte + 4 * satz;
    double* a = aus.Werte + 4 * satz;
    a[0] = Seite(e[0], b);
    a[1] = Seite(e[1], h);
    // Left and top are served first; right and bottom get what remains. With width 100, left 70
    // and right 50 become 70 and 30.
    a[2] = Seite(e[2], b - a[0]);
    a[3] = Seite(e[3], h - a[1]);
    for (int i = 0; i < 4; ++i) a[i] = Seite(a[i], Hoechstens);
  }
  return aus;
}

}  // namespace ostrel::ui
