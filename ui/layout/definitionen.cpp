// Definitions and their collection: ownership, the thread check and the measure
// invalidation of the owning grid.

#include "ui/layout/definitionen.h"

#include <cmath>
#include <limits>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

void DefinitionBase::Setze(GridLength& feld, const GridLength& wert) {
  if (besitzer_) besitzer_->PruefeZugriff();
  if (feld == wert) return;
  feld = wert;
  if (besitzer_) besitzer_->InvalidateMeasure();
}

void DefinitionBase::Grenze(double& feld, double wert) {
  if (besitzer_) besitzer_->PruefeZugriff();
  if (feld == wert) return;
  feld = wert;
  if (besitzer_) besitzer_->InvalidateMeasure();
}

void DefinitionBase::set_MinLength(double wert) { Grenze(min_, GridLength::Pruefe("MinLength", wert)); }

void DefinitionBase::set_MaxLength(double wert) {
  Grenze(max_, wert == std::numeric_limits<double>::infinity() ? wert : GridLength::Pruefe("MaxLength", wert));
}

void WirfGeaendertBeimAufzaehlen() { throw UngueltigeOperation(DefinitionListe::Geaendert); }

DefinitionListe::~DefinitionListe() {
  // The definitions stay owned (they cannot join another grid) but no longer reach
  // this one.
  for (auto& d : liste_) d->besitzer_ = nullptr;
}

void DefinitionListe::FuegeHinzu(std::shared_ptr<DefinitionBase> definition) {
  if (!definition) throw NullArgumentFehler("definition");
  besitzer_.PruefeZugriff();
  if (definition->gehoert_) throw UngueltigeOperation(SchonVergeben);
  liste_.push_back(definition);
  definition->besitzer_ = &besitzer_;
  definition->gehoert_ = true;
  ++stand_;
  besitzer_.InvalidateMeasure();
}

const std::shared_ptr<DefinitionBase>& DefinitionListe::Eintrag(std::int32_t index) const {
  if (index < 0 || index >= get_Count())
    throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Liste.");
  return liste_[static_cast<std::size_t>(index)];
}

}  // namespace ostrel::ui
