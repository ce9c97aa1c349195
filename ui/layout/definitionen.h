#pragma once
// Row and column definitions of a Grid and the collection that gives them to it. A
// definition belongs to at most one grid, for good: there is no removal.

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "ui/layout/grid_length.h"

namespace ostrel::ui {

class Grid;

class DefinitionBase {
 public:
  virtual ~DefinitionBase() = default;

  // The owning grid; null before the definition was added and after that grid died.
  Grid* get_Besitzer() const noexcept { return besitzer_; }
  bool get_Gehoert() const noexcept { return gehoert_; }

  const GridLength& get_Length() const noexcept { return length_; }
  void set_Length(const GridLength& wert) { Setze(length_, wert); }
  // The setter of a length field: checks the grid's thread, invalidates its measure
  // when the value changed.
  void Setze(GridLength& feld, const GridLength& wert);

  double get_MinLength() const noexcept { return min_; }
  double get_MaxLength() const noexcept { return max_; }
  // A minimum is finite and ≥ 0; a maximum may also be +infinity.
  void set_MinLength(double wert);
  void set_MaxLength(double wert);

  double get_ActualLength() const noexcept { return actual_; }
  double get_Offset() const noexcept { return offset_; }
  // Written by the grid's arrange (and the grid splitter).
  void set_ActualLength(double wert) noexcept { actual_ = wert; }
  void set_Offset(double wert) noexcept { offset_ = wert; }

 protected:
  DefinitionBase() = default;

 private:
  friend class DefinitionListe;
  void Grenze(double& feld, double wert);

  Grid* besitzer_ = nullptr;
  bool gehoert_ = false;
  GridLength length_{1.0, GridUnitType::Star};
  double min_ = 0;
  double max_ = std::numeric_limits<double>::infinity();
  double actual_ = 0;
  double offset_ = 0;
};

class RowDefinition : public DefinitionBase {};
class ColumnDefinition : public DefinitionBase {};
using RowDefinitionPtr = std::shared_ptr<RowDefinition>;
using ColumnDefinitionPtr = std::shared_ptr<ColumnDefinition>;

// The untyped part of DefinitionCollection<T>.
class DefinitionListe {
 public:
  static constexpr const char* SchonVergeben = "Die Definition gehört schon zu einem Grid; zuerst dort entfernen.";
  static constexpr const char* Geaendert = "Die Sammlung wurde während der Aufzählung geändert.";

  explicit DefinitionListe(Grid& besitzer) noexcept : besitzer_(besitzer) {}
  ~DefinitionListe();
  DefinitionListe(const DefinitionListe&) = delete;
  DefinitionListe& operator=(const DefinitionListe&) = delete;

  std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(liste_.size()); }
  const DefinitionBase& Definition(std::size_t i) const noexcept { return *liste_[i]; }
  DefinitionBase& Definition(std::size_t i) noexcept { return *liste_[i]; }
  std::uint64_t get_Stand() const noexcept { return stand_; }

 protected:
  void FuegeHinzu(std::shared_ptr<DefinitionBase> definition);
  const std::shared_ptr<DefinitionBase>& Eintrag(std::int32_t index) const;

 private:
  Grid& besitzer_;
  std::vector<std::shared_ptr<DefinitionBase>> liste_;
  std::uint64_t stand_ = 0;
};

template <class T>
class DefinitionCollection : public DefinitionListe {
 public:
  using DefinitionListe::DefinitionListe;

  // Walks the collection; a change meanwhile makes the next step fail.
  class Enumerator {
   public:
    explicit Enumerator(const DefinitionCollection& liste) : liste_(liste), stand_(liste.get_Stand()) {}
    bool MoveNext();
    const std::shared_ptr<T>& get_Current() const noexcept { return aktuell_; }

   private:
    const DefinitionCollection& liste_;
    std::uint64_t stand_;
    std::int32_t index_ = -1;
    std::shared_ptr<T> aktuell_;
  };

  void Add(std::shared_ptr<T> definition) { FuegeHinzu(std::move(definition)); }
  std::shared_ptr<T> get_Item(std::int32_t index) const { return std::static_pointer_cast<T>(Eintrag(index)); }
  Enumerator GetEnumerator() const { return Enumerator(*this); }
};

void WirfGeaendertBeimAufzaehlen();

template <class T>
bool DefinitionCollection<T>::Enumerator::MoveNext() {
  if (liste_.get_Stand() != stand_) WirfGeaendertBeimAufzaehlen();
  if (index_ + 1 >= liste_.get_Count()) {
    index_ = liste_.get_Count();
    aktuell_.reset();
    return false;
  }
  aktuell_ = liste_.get_Item(++index_);
  return true;
}

}  // namespace ostrel::ui
