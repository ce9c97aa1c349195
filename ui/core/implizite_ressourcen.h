#pragma once
// The keys under which implicit styles and implicit data templates are stored: one per
// type, made on first request and then always the same object. Whether any dictionary
// ever stored under such a key is recorded process-wide, so that elements skip the
// implicit-style search (and the re-application after attaching) while nothing could
// be found. The flags only ever go from 0 to 1.

#include <memory>

#include "base/typ.h"
#include "ui/core/ressourcen_schluessel.h"

namespace ostrel::ui {

class Style;
class DataTemplate;

class ImpliziteRessourcen {
 public:
  using StilSchluessel = std::shared_ptr<const RessourcenSchluessel<const Style>>;
  using VorlagenSchluessel = std::shared_ptr<const RessourcenSchluessel<const DataTemplate>>;

  // "Style {type}" / "DataTemplate {type}"; an absent type is refused.
  static const StilSchluessel& Stil(const Typ* zieltyp);
  static const VorlagenSchluessel& Vorlage(const Typ* datentyp);

  // Called by every store: raises the flag of the key's kind when it is an implicit key.
  static void Merke(const RessourcenSchluesselBasis* schluessel) noexcept;

  static bool get_StileInGebrauch() noexcept;
  static bool get_VorlagenInGebrauch() noexcept;
};

}  // namespace ostrel::ui
