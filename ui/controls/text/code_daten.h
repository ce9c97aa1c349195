#pragma once
// Records that describe source code for a code-editing control: diagnostics, text
// changes, search options, foldable regions, coloured sections and completion
// proposals. Values with equality over all fields, a hash and the printable form.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::ui {

enum class CodeSchwere : std::uint8_t { Hinweis, Warnung, Fehler };
enum class CodeArt : std::uint8_t {
  Text, Schluesselwort, Bezeichner, Zeichenkette, Zahl, Kommentar, Operator, Typ, Funktion,
  Variable, Namensraum, Eigenschaft, Parameter, Konstante, Aufzaehlung, Schnittstelle, Struktur, Makro,
};
enum class CodeVorschlagArt : std::uint8_t { Text, Schluesselwort, Funktion, Typ, Tabelle, Spalte, Variable, Ausschnitt };
std::string_view NameVon(CodeSchwere s) noexcept;
std::string_view NameVon(CodeArt a) noexcept;
std::string_view NameVon(CodeVorschlagArt a) noexcept;

// An absent text prints as nothing and equals only another absent one.
using CodeText = std::optional<std::u16string>;

struct CodeDiagnose {
  std::int32_t Anfang = 0;  // character offset
  std::int32_t Laenge = 0;
  CodeSchwere Schwere = CodeSchwere::Hinweis;
  CodeText Meldung;
  bool operator==(const CodeDiagnose&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct CodeAenderung {
  std::int32_t Von = 0;        // offset of the change
  std::int32_t AltLaenge = 0;  // length replaced
  std::int32_t NeuLaenge = 0;  // length inserted
  std::int32_t ErsteZeile = 0;
  std::int32_t ZeilenDelta = 0;  // change of the line count
  bool operator==(const CodeAenderung&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct CodeSuchOptionen {
  bool GrossKlein = false;
  bool GanzesWort = false;
  bool Regex = false;
  bool operator==(const CodeSuchOptionen&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct CodeFaltbereich {
  std::int32_t ErsteZeile = 0;
  std::int32_t LetzteZeile = 0;
  bool operator==(const CodeFaltbereich&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct CodeAbschnitt {
  std::int32_t Anfang = 0;
  std::int32_t Laenge = 0;
  CodeArt Art = CodeArt::Text;
  bool operator==(const CodeAbschnitt&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct CodeVorschlag {
  CodeText Text;
  CodeVorschlagArt Art = CodeVorschlagArt::Text;
  CodeText Beschreibung;
  CodeText Einfuegen;   // text to insert
  CodeText Sortierung;  // sort key
  CodeText Filter;      // filter key
  bool Schnipsel = false;  // the insert text is a snippet
  bool operator==(const CodeVorschlag&) const = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

}  // namespace ostrel::ui

#define OSTREL_CODE_HASH(T) \
  template <>               \
  struct std::hash<ostrel::ui::T> { \
    std::size_t operator()(const ostrel::ui::T& w) const noexcept { return w.Hash(); } \
  };
OSTREL_CODE_HASH(CodeDiagnose)
OSTREL_CODE_HASH(CodeAenderung)
OSTREL_CODE_HASH(CodeSuchOptionen)
OSTREL_CODE_HASH(CodeFaltbereich)
OSTREL_CODE_HASH(CodeAbschnitt)
OSTREL_CODE_HASH(CodeVorschlag)
#undef OSTREL_CODE_HASH
