#pragma once
// Places its children into equal cells of a computed row and column count. More
// than a million cells are capped; the cap is reported once per configuration.

#include <cstdint>
#include <string>

#include "ui/layout/panel.h"

namespace ostrel::ui {

class UniformGrid : public Panel {
  OSTREL_KLASSE(UniformGrid, Panel)

 public:
  static OstrelProperty<std::int32_t>* const RowsProperty;
  static OstrelProperty<std::int32_t>* const ColumnsProperty;
  static OstrelProperty<std::int32_t>* const FirstColumnProperty;

  static constexpr std::int32_t HoechsteSpuren = 100'000;
  static constexpr std::int64_t HoechsteZellen = 1'000'000;
  // The message reported when a configuration is capped.
  static std::string ZellenBegrenzt();

  struct Aufteilung {
    std::int32_t Rows = 0;
    std::int32_t Columns = 0;
    std::int32_t First = 0;
    bool Begrenzt = false;
  };
  Aufteilung Berechne();
  // x × n, held at the largest double when the product is not finite.
  static double Mal(std::int64_t n, double x) noexcept;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;

  bool get_BegrenzungGemeldet() const noexcept { return gemeldet_; }
  // A changed "Rows", "Columns" or "FirstColumn": a capped result is reported again.
  void VergissBegrenzung() noexcept { gemeldet_ = false; }

 private:
  bool gemeldet_ = false;
};

}  // namespace ostrel::ui
