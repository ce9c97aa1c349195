#pragma once
// What a plugin declares about editing and configuration: the settings of an editor
// view and the typed settings of the point "einstellungen".

#include <optional>
#include <string>

#include "base/liste.h"

namespace ostrel::extensions {

struct EditorAngaben {
  bool NurAufWunsch = false;
  bool Binaer = false;
  std::optional<std::string> Teilung;
  std::optional<std::string> Merken;

  bool operator==(const EditorAngaben&) const = default;
  std::string ToString() const;
};

struct EinstellungsBeitrag {
  std::string Schluessel;
  std::string Typ;
  // The default's raw JSON text: "true", 1.50, "\"text\"" exactly as written.
  std::string Vorgabe;
  std::string Titel;
  Liste<std::string> Werte;  // null: no choices
  std::optional<std::string> Seite;
  bool Offen = false;
  std::optional<int> SeitenRang;

  bool operator==(const EinstellungsBeitrag&) const = default;
  std::string ToString() const;
};

}  // namespace ostrel::extensions
