#pragma once
// One glyph's CFF2 charstring run into absolute path commands, every blend resolved.
//
// Not the CFF reader's interpreter (glyph_bounds_cff_charstring.cpp): CFF2 has no width
// operand and no seac, nests 64 deep, resolves blend and vsindex, tolerates malformed
// calls silently, and rcurveline/rlinecurve fail on too few operands. Both bound the work:
// 100,000 operations per glyph here too, and at most 513 operands (CFF2's maxstack).

#include <cstdint>
#include <span>
#include <vector>

#include "fonts/cff2_outline.h"
#include "fonts/cff2_tables.h"

namespace ostrel::fonts {

class Cff2CharstringInterpreter {
 public:
  static constexpr int HoechsteTiefe = 64;
  static constexpr std::int64_t HoechsteOperationen = 100'000;
  static constexpr std::size_t HoechsteOperanden = 513;

  Cff2CharstringInterpreter(std::span<const std::uint8_t> table, const Cff2Tables& tables,
                            const std::vector<std::vector<double>>& scalars);
  Cff2GlyphOutline Run(std::int32_t glyph);

 private:
  void Execute(std::int64_t offset, std::int64_t length, int depth);
  void Push(double v);
  void NewContour(double x, double y);
  void LineTo(double x, double y);
  void Curve(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
  void CloseContour();
  void Blend();
  void CallSubr(const Cff2Tables::Index& subrs, int depth);
  static std::int64_t Bias(std::size_t count);

  std::span<const std::uint8_t> table_;
  const Cff2Tables& tables_;
  const std::vector<std::vector<double>>& scalars_;
  const std::vector<double>* current_ = nullptr;
  const Cff2Tables::Index* local_ = nullptr;
  std::vector<double> stack_;
  double x_ = 0, y_ = 0;
  std::int64_t stems_ = 0, operations_ = 0;
  bool open_ = false, ended_ = false;
  std::vector<Cff2PathCommand> commands_;
};

}  // namespace ostrel::fonts
