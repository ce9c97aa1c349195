// Printable forms and hashes of the terminal and code records.

#include <array>

#include "base/druckform.h"
#include "ui/controls/text/code_daten.h"
#include "ui/controls/text/terminal_zelle.h"

namespace ostrel::ui {

namespace {

// One hash over all fields in order (the mixing of boost's hash_combine).
class Streuung {
 public:
  // Mixes one field into the running value and returns the object for chaining. The old value
  // feeds into each step, so the order of calls matters and must stay the same for a type.
  template <class T>
  Streuung& Mit(const T& wert) {
    // The constant makes a zero hash count too: from 0, a field hashing to 0 leaves
    // 0x9E3779B97F4A7C15. Unsigned overflow simply wraps.
    wert_ ^= std::hash<T>{}(wert) + 0x9E3779B97F4A7C15ull + (wert_ << 6) + (wert_ >> 2);
    return *this;
  }
  // Chosen over the template for optional texts. An absent text mixes in a fixed marker rather
  // than being skipped; otherwise an absent Beschreibung followed by Einfuegen "x" would hash like
  // the reverse.
  Streuung& Mit(const CodeText& t) {
    return t ? Mit(*t) : Mit(std::size_t{0x5A5A});
  }
  std::size_t Fertig() const { return wert_; }

 private:
  std::size_t wert_ = 0;
};

}  // namespace

// Entry i names bit i. 0x0005 gives "Fett, Unterstrichen", and 0 gives "Keine".
std::string NamenVon(TerminalMerkmal m) {
  static constexpr std::array<std::string_view, 11> namen = {
      "Fett", "Kursiv", "Unterstrichen", "Durchgestrichen", "Schwach", "Blinkend",
      "Umgekehrt", "Verborgen", "DoppeltUnterstrichen", "Ueberstrichen", "Geschuetzt"};
  auto bits = static_cast<std::uint16_t>(m);
  if (bits == 0) return "Keine";
  std::string s;
  for (std::size_t i = 0; i < namen.size(); ++i) {
    if (!(bits & (1u << i))) continue;
    if (!s.empty()) s += ", ";
    s += namen[i];
    // Clearing each named bit leaves just the unnamed ones for the number below.
    bits &= static_cast<std::uint16_t>(~(1u << i));
  }
  // Bits beyond the table appear as one decimal sum: 0x0801 gives "Fett, 2048".
  if (bits) {
    if (!s.empty()) s += ", ";
    s += std::to_string(bits);
  }
  return s;
}

std::string TerminalFarbe::ToString() const {
  return Druckform("TerminalFarbe")
      .Feld("Wert", Wert)
      .Feld("IstVorgabe", IstVorgabe())
      .Feld("IstPalette", IstPalette())
      .Feld("IstRgb", IstRgb())
      .Feld("Index", static_cast<int>(Index()))
      .Feld("Rgb", Rgb())
      .Fertig();
}

// Colours enter by their raw Wert and the attributes as a plain integer.
std::size_t TerminalZelle::Hash() const noexcept {
  return Streuung()
      .Mit(Zeichen)
      .Mit(static_cast<std::uint16_t>(Merkmale))
      .Mit(Vordergrund.Wert)
      .Mit(Hintergrund.Wert)
      .Mit(Verweis)
      .Fertig();
}

std::string TerminalZelle::ToString() const {
  return Druckform("TerminalZelle")
      .Feld("Zeichen", Zeichen)
      .Feld("Merkmale", NamenVon(Merkmale))
      .Feld("Vordergrund", Vordergrund)
      .Feld("Hintergrund", Hintergrund)
      .Feld("Verweis", Verweis)
      .Feld("IstFortsetzung", IstFortsetzung())
      .Fertig();
}

// The table follows the order of the enumerators, so a new one needs its name at the same place. A
// value outside it, such as 3 here, gives "?".
std::string_view NameVon(CodeSchwere s) noexcept {
  static constexpr std::string_view namen[] = {"Hinweis", "Warnung", "Fehler"};
  const auto i = static_cast<std::size_t>(s);
  return i < std::size(namen) ? namen[i] : "?";
}

std::string_view NameVon(CodeArt a) noexcept {
  static constexpr std::string_view namen[] = {
      "Text", "Schluesselwort", "Bezeichner", "Zeichenkette", "Zahl", "Kommentar", "Operator", "Typ", "Funktion",
      "Variable", "Namensraum", "Eigenschaft", "Parameter", "Konstante", "Aufzaehlung", "Schnittstelle",
      "Struktur", "Makro"};
  const auto i = static_cast<std::size_t>(a);
  return i < std::size(namen) ? namen[i] : "?";
}

// Numbering is separate from CodeArt: Funktion is 2 here but 8 there, so the tables can't be
// shared.
std::string_view NameVon(CodeVorschlagArt a) noexcept {
  static constexpr std::string_view namen[] = {"Text", "Schluesselwort", "Funktion", "Typ",
                                               "Tabelle", "Spalte", "Variable", "Ausschnitt"};
  const auto i = static_cast<std::size_t>(a);
  return i < std::size(namen) ? namen[i] : "?";
}

// Covers the fields the defaulted operator== compares, so equal records hash alike. A new field
// joins the comparison by itself but must be added here and in ToString() by hand.
std::size_t CodeDiagnose::Hash() const noexcept {
  return Streuung().Mit(Anfang).Mit(Laenge).Mit(static_cast<int>(Schwere)).Mit(Meldung).Fertig();
}
std::string CodeDiagnose::ToString() const {
  return Druckform("CodeDiagnose").Feld("Anfang", Anfang).Feld("Laenge", Laenge).Feld("Schwere", Schwere)
      .Feld("Meldung", Meldung).Fertig();
}

std::size_t CodeAenderung::Hash() const noexcept {
  return Streuung().Mit(Von).Mit(AltLaenge).Mit(NeuLaenge).Mit(ErsteZeile).Mit(ZeilenDelta).Fertig();
}
std::string CodeAenderung::ToString() const {
  return Druckform("CodeAenderung").Feld("Von", Von).Feld("AltLaenge", AltLaenge).Feld("NeuLaenge", NeuLaenge)
      .Feld("ErsteZeile", ErsteZeile).Feld("ZeilenDelta", ZeilenDelta).Fertig();
}

// Mixing in sequence keeps the position of a set flag relevant, which a plain sum would lose.
std::size_t CodeSuchOptionen::Hash() const noexcept {
  return Streuung().Mit(GrossKlein).Mit(GanzesWort).Mit(Regex).Fertig();
}
std::string CodeSuchOptionen::ToString() const {
  return Druckform("CodeSuchOptionen").Feld("GrossKlein", GrossKlein).Feld("GanzesWort", GanzesWort)
      .Feld("Regex", Regex).Fertig();
}

std::size_t CodeFaltbereich::Hash() const noexcept { return Streuung().Mit(ErsteZeile).Mit(LetzteZeile).Fertig(); }
std::string CodeFaltbereich::ToString() const {
  return Druckform("CodeFaltbereich").Feld("ErsteZeile", ErsteZeile).Feld("LetzteZeile", LetzteZeile).Fertig();
}

std::size_t CodeAbschnitt::Hash() const noexcept {
  return Streuung().Mit(Anfang).Mit(Laenge).Mit(static_cast<int>(Art)).Fertig();
}
std::string CodeAbschnitt::ToString() const {
  return Druckform("CodeAbschnitt").Feld("Anfang", Anfang).Feld("Laenge", Laenge).Feld("Art", Art).Fertig();
}

// All five optional texts go through the CodeText overload, so an absent one still takes its place
// in the sequence.
std::size_t CodeVorschlag::Hash() const noexcept {
  return Streuung().Mit(Text).Mit(static_cast<int>(Art)).Mit(Beschreibung).Mit(Einfuegen).Mit(Sortierung)
      .Mit(Filter).Mit(Schnipsel).Fertig();
}
std::string CodeVorschlag::ToString() const {
  return Druckform("CodeVorschlag").Feld("Text", Text).Feld("Art", Art).Feld("Beschreibung", Beschreibung)
      .Feld("Einfuegen", Einfuegen).Feld("Sortierung", Sortierung).Feld("Filter", Filter)
      .Feld("Schnipsel", Schnipsel).Fertig();
}

}  // namespace ostrel::ui
