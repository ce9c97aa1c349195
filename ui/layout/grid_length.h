#pragma once
// The length of a grid track: fixed pixels, the content's size (auto) or a weighted
// share of the space left (star).

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::ui {

enum class GridUnitType : std::uint8_t { Auto = 0, Pixel = 1, Star = 2 };
std::string_view NameVon(GridUnitType t) noexcept;

struct GridLength {
  double Value = 1.0;
  ostrel::ui::GridUnitType GridUnitType = GridUnitType::Auto;

  static const GridLength Auto;
  static GridLength Pixel(double einheiten);
  static GridLength Star(double gewicht);
  // x when it is finite and at least 0, else an argument error naming parameter.
  static double Pruefe(std::string_view parameter, double x);

  bool IsAuto() const noexcept { return GridUnitType == GridUnitType::Auto; }
  bool IsStar() const noexcept { return GridUnitType == GridUnitType::Star; }
  // Both fields equal, NaN equal to NaN.
  friend bool operator==(const GridLength& a, const GridLength& b) noexcept;
  std::string ToString() const;
};

}  // namespace ostrel::ui
