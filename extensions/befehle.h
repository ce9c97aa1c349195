/*
 * Holds plain value records without checks of their own: a default-built record has empty texts
 * even where a text is needed, so whoever fills it must check first. Optional members keep "not
 * given" apart from an empty text. Records name commands by text only, and nothing here ties that
 * text to an existing command. Equality is defaulted and picks up a new member by itself, while
 * ToString must be extended by hand.
 */
#pragma once
// Contributions that tie a plugin into the IDE's commands and chrome: commands, menu
// items, submenus, bar entries, bar selections, key bindings, status bar items, file
// icons and link references. Conditions are kept as the text that passed the parser.

#include <optional>
#include <string>

#include "base/liste.h"
#include "extensions/listen.h"

namespace ostrel::extensions {

struct BefehlsBeitrag {
  std::string Id;
  std::string Titel;
  std::optional<std::string> Kategorie;
  std::optional<std::string> Symbol;
  std::optional<std::string> Freigabe;
  std::optional<std::string> Ersetzt;
  std::optional<std::string> Wenn;

  bool operator==(const BefehlsBeitrag&) const = default;
  std::string ToString() const;
};

struct MenueBeitrag {
  std::string Ort;
  std::string Befehl;
  std::optional<std::string> Gruppe;
  std::optional<std::string> Wenn;
  std::optional<std::string> Titel;

  bool operator==(const MenueBeitrag&) const = default;
  std::string ToString() const;
};

// Has neither an identifier nor a command of its own; place and title are the only members that
// are not optional.
struct UntermenueBeitrag {
  std::string Ort;
  std::string Titel;
  std::optional<std::string> Gruppe;
  std::optional<std::string> Wenn;

  bool operator==(const UntermenueBeitrag&) const = default;
  std::string ToString() const;
};

struct LeistenBeitrag {
  std::string Ort;
  std::string Befehl;
  std::optional<std::string> Wenn;

  bool operator==(const LeistenBeitrag&) const = default;
  std::string ToString() const;
};

// The command is optional here, while a LeistenBeitrag has it as a plain text.
struct LeistenauswahlBeitrag {
  std::string Id;
  std::string Ort;
  std::optional<std::string> Befehl;
  std::optional<std::string> Kurzinfo;
  // No optional, so a given 0 and a missing value look the same in the record.
  int Breite = 0;
  int Vorrang = 0;
  std::optional<std::string> Wenn;

  bool operator==(const LeistenauswahlBeitrag&) const = default;
  std::string ToString() const;
};

struct KuerzelBeitrag {
  std::string Befehl;
  std::string Taste;
  std::optional<std::string> Wenn;

  bool operator==(const KuerzelBeitrag&) const = default;
  std::string ToString() const;
};

struct StatusleistenBeitrag {
  std::string Id;
  std::string Text;
  std::optional<std::string> Symbol;
  std::optional<std::string> Kurzinfo;
  std::optional<std::string> Befehl;
  bool Rechts = false;
  int Vorrang = 0;
  std::optional<std::string> Wenn;

  bool operator==(const StatusleistenBeitrag&) const = default;
  std::string ToString() const;
};

// Endungen starts as an empty list instead of null, so a default-built record can be walked
// without a null test.
struct DateisymbolBeitrag {
  Liste<std::string> Endungen = LeereListe<std::string>();
  std::optional<std::string> Art;
  std::string Symbol;
  std::optional<std::string> Farbe;

  bool operator==(const DateisymbolBeitrag&) const = default;
  std::string ToString() const;
};

struct VerweisBeitrag {
  std::string Praefix;
  std::string Befehl;

  bool operator==(const VerweisBeitrag&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::extensions
