/*
 * Plain value types for a language contribution: SprachBeitrag is the root, holds an optional
 * RegelBeitrag and lists the write-protected places, and the rules hold their string delimiters in
 * turn. Equality is member by member through all levels, and ToString gives a printed form. The
 * types check nothing themselves; the limits stand apart in SprachGrenzen.
 */
#pragma once
// Programming languages that a plugin brings: identifier, name, file extensions and
// optional highlighting rules. Rules are word lists and delimiter texts, never patterns.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "extensions/listen.h"

namespace ostrel::extensions {

struct ZeichenkettenBeitrag {
  std::string Begrenzer;
  bool MehrereZeilen = false;

  bool operator==(const ZeichenkettenBeitrag&) const = default;
  std::string ToString() const;
};

struct SchreibgeschuetzterOrt {
  std::string Muster;
  std::string Zusatz;

  bool operator==(const SchreibgeschuetzterOrt&) const = default;
  std::string ToString() const;
};

struct RegelBeitrag {
  Liste<std::string> Schluesselwoerter = LeereListe<std::string>();
  Liste<std::string> Typen = LeereListe<std::string>();
  bool GrossKleinEgal = false;
  std::optional<std::string> Zeilenkommentar;
  // Start and end are separate optionals, so the type itself allows one without the other; code
  // that uses them has to test both.
  std::optional<std::string> BlockAnfang;
  std::optional<std::string> BlockEnde;
  Liste<ZeichenkettenBeitrag> Zeichenketten = LeereListe<ZeichenkettenBeitrag>();
  // One UTF-16 unit; the backslash unless the manifest says otherwise.
  std::optional<char16_t> Fluchtzeichen = u'\\';

  bool operator==(const RegelBeitrag&) const = default;
  std::string ToString() const;
};

struct SprachBeitrag {
  std::string Id;
  std::string Name;
  Liste<std::string> Endungen = LeereListe<std::string>();
  // Independent of Regeln: the type allows a named highlighting, own rules, both or neither.
  std::optional<std::string> Hervorhebung;
  std::optional<RegelBeitrag> Regeln;
  Liste<SchreibgeschuetzterOrt> Schreibgeschuetzt = LeereListe<SchreibgeschuetzterOrt>();
  Tabelle<std::string, std::string> LspKennungen = LeereTabelle<std::string, std::string>();

  bool operator==(const SprachBeitrag&) const = default;
  std::string ToString() const;
};

// Constants only, no state. The array size is written out, so a new highlighting needs the 18
// raised with it: too many names do not compile, while too few leave empty entries at the end.
struct SprachGrenzen {
  // The built-in highlightings, in the order the message lists them.
  static constexpr std::array<std::string_view, 18> Hervorhebungen = {
      "csharp", "java", "fsharp", "javascript", "typescript", "json", "xml", "html", "css",
      "yaml", "sql", "tsql", "pgsql", "postgresql", "mysql", "mariadb", "sqlite", "il"};

  static constexpr std::size_t HoechstensSprachId = 40;
  static constexpr std::size_t HoechstensEndungen = 32;
  static constexpr std::size_t HoechstensEndungZeichen = 16;
  static constexpr std::size_t HoechstensBegrenzer = 8;
  static constexpr std::size_t HoechstensWort = 64;
  static constexpr std::size_t HoechstensWoerter = 5000;
  static constexpr std::size_t HoechstensZeichenketten = 16;
  static constexpr std::size_t HoechstensOrte = 16;
  static constexpr std::size_t HoechstensMuster = 256;
  static constexpr std::size_t HoechstensZusatz = 40;
};

}  // namespace ostrel::extensions
