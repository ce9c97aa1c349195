#pragma once
// The table panel: children sit in cells of rows and columns sized in pixels, by
// their content (auto) or by weighted shares of what is left (star).

#include <cstdint>
#include <vector>

#include "ui/layout/definitionen.h"
#include "ui/layout/grid_achse.h"
#include "ui/layout/layout_regeln.h"
#include "ui/layout/panel.h"

namespace ostrel::ui {

class Grid : public Panel {
  OSTREL_KLASSE(Grid, Panel)

 public:
  static OstrelProperty<std::int32_t>* const RowProperty;
  static OstrelProperty<std::int32_t>* const ColumnProperty;
  static OstrelProperty<std::int32_t>* const RowSpanProperty;
  static OstrelProperty<std::int32_t>* const ColumnSpanProperty;

  using Achse = GridAchse;

  // A child's cell, clamped to the tracks of the last measure.
  struct Zellort {
    std::int32_t Column = 0;
    std::int32_t ColumnSpan = 1;
    std::int32_t Row = 0;
    std::int32_t RowSpan = 1;
    friend bool operator==(const Zellort&, const Zellort&) = default;
  };

  Grid();
  ~Grid() override;

  static std::int32_t Lies(const OstrelObject* element, const OstrelProperty<std::int32_t>* eigenschaft);
  Zellort Zelle(const UIElement& kind) const;

  DefinitionCollection<RowDefinition>& get_RowDefinitions() noexcept { return zeilen_; }
  DefinitionCollection<ColumnDefinition>& get_ColumnDefinitions() noexcept { return spalten_; }
  const Achse& get_Spaltenachse() const noexcept { return spaltenAchse_; }
  const Achse& get_Zeilenachse() const noexcept { return zeilenAchse_; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;

 private:
  // A child's place in the current measure; reused from pass to pass. Its clamped cell
  // and what follows from it alone are worked out anew whenever the tracks' count or
  // their star kinds change; the cell properties as set stay in roh_ (same index)
  // until one of them changes or the children do.
  struct Eintrag {
    UIElement* kind = nullptr;
    std::int32_t platz = 0;  // index in the children (and in their mirror)
    Zellort zelle;
    bool sternSpalte = false;
    bool sternZeile = false;
    bool einfach = false;  // span 1 both ways, no star track: the common cell, sized in the first step
  };
  std::int32_t Erfasse(const Kinderlauf& lauf);
  Zellort Beschneide(const Zellort& roh) const noexcept;
  // The first step for entries i to n - 1 as far as they are clean children in single
  // cells without star tracks (or not of the step): each grows its column and row by
  // the desired size its mirror entry holds. Returns the first entry it leaves to the
  // general way, n at the end; i at once when the mirror does not match (null).
  std::int32_t Saubere(const Spiegeleintrag* spiegel, std::int32_t i, std::int32_t n);
  // Arranges a child to its cell after the axes' Ordne.
  void OrdneAn(UIElement& kind, const Zellort& z);
  static PropertyMetadata<std::int32_t> Zellwert(std::int32_t standard, std::int32_t mindestens);
  static void ZelleGeaendert(OstrelObject& kind);

  Achse spaltenAchse_;
  Achse zeilenAchse_;
  DefinitionCollection<RowDefinition> zeilen_;
  DefinitionCollection<ColumnDefinition> spalten_;
  std::vector<Eintrag> eintraege_;
  std::vector<Zellort> roh_;
  std::int32_t erfasst_ = 0;
  bool zellenGueltig_ = false;
  std::uint64_t zellenWechsel_ = 0;  // get_KinderWechsel() when the cells were read
  // The axes' shapes (GridAchse::get_Form) the clamped cells were worked out for.
  std::uint64_t spaltenForm_ = 0, zeilenForm_ = 0;
  // Children in each of the measure's groups (no star; auto column in a star row; star
  // column only; star row), so that a pass skips the walks of empty groups.
  std::int32_t ohneStern_ = 0, autoInSternzeile_ = 0, nurSternspalte_ = 0, inSternzeile_ = 0;
  // The largest span of the children without a star track (either way) and the largest
  // row span of those with star columns only: the span rounds that have work.
  std::int32_t spanneOhneStern_ = 1, zeilenspanneNurSternspalte_ = 1;
};

}  // namespace ostrel::ui
