#pragma once
// Views that a plugin adds to the IDE, with the columns and filters of list and grid
// views; document views of kind "oxaml" that name file extensions are editors.

#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "extensions/einstellungen.h"
#include "extensions/listen.h"

namespace ostrel::extensions {

struct ListenSpalte {
  std::string Id;
  std::string Titel;
  std::optional<int> Breite;
  bool Rechts = false;
  bool Bearbeitbar = false;
  bool Haken = false;
  bool Sortierbar = true;

  bool operator==(const ListenSpalte&) const = default;
  std::string ToString() const;
};

struct ListenFilter {
  std::string Id;
  std::optional<std::string> Titel;
  Liste<std::string> Werte;  // null for a switch filter
  std::string Vorgabe;
  std::optional<std::string> Kurzinfo;

  bool operator==(const ListenFilter&) const = default;
  std::string ToString() const;
};

struct AnsichtsBeitrag {
  std::string Id;
  std::string Titel;
  std::string Ort;
  std::string Art;
  bool Mehrfach = false;
  bool Haken = false;
  bool Umordnen = false;
  Liste<std::string> Endungen;  // null unless the view is an editor
  bool AufWunsch = false;
  std::optional<EditorAngaben> Editor;
  bool Zeichnung = false;
  Liste<ListenSpalte> Spalten = LeereListe<ListenSpalte>();
  Liste<ListenFilter> Filter = LeereListe<ListenFilter>();
  bool Suche = false;

  bool operator==(const AnsichtsBeitrag&) const = default;
  std::string ToString() const;
};

struct ListenGrenzen {
  static constexpr std::size_t HoechstensSpalten = 32;
  static constexpr std::size_t HoechstensFilter = 16;
  static constexpr std::size_t HoechstensKennung = 512;
  static constexpr int HoechstensBreite = 4000;
  static constexpr std::size_t HoechstensWerte = 100;
  static constexpr std::size_t HoechstensWertZeichen = 256;

  // The kinds that carry columns and filters: "liste" and "raster".
  static bool IstListe(std::optional<std::string_view> art) { return art && (*art == "liste" || *art == "raster"); }
};

}  // namespace ostrel::extensions
