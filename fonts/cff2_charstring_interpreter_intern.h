#pragma once
// One glyph's CFF2 charstring run into absolute path commands, every blend resolved.
//
// The Type 2 core is the CFF reader's (type2_kern_intern.h); these are CFF2's rules: no
// width operand and no seac, nesting 64 deep, blend and vsindex resolved, malformed calls
// tolerated silently, and rcurveline/rlinecurve fail on too few operands. Both bound the
// work: 100,000 operations per glyph here too, and at most 513 operands (CFF2's maxstack).

#include <cstdint>
#include <span>
#include <vector>

#include "fonts/cff2_outline_intern.h"
#include "fonts/cff2_tables_intern.h"

namespace ostrel::fonts {

struct Type2Stand;

class Cff2CharstringInterpreter {
 public:
  static constexpr int HoechsteTiefe = 64;
  static constexpr std::int64_t HoechsteOperationen = 100'000;
  static constexpr std::size_t HoechsteOperanden = 513;

  Cff2CharstringInterpreter(std::span<const std::uint8_t> table, const Cff2Tables& tables,
                            const std::vector<std::vector<double>>& scalars);
  Cff2GlyphOutline Run(std::int32_t glyph);

 private:
  struct Regeln;

  void CloseContour();
  void Blend(Type2Stand& s);

  std::span<const std::uint8_t> table_;
  const Cff2Tables& tables_;
  const std::vector<std::vector<double>>& scalars_;
  const std::vector<double>* current_ = nullptr;
  const Cff2Tables::Index* local_ = nullptr;
  bool open_ = false;
  std::vector<Cff2PathCommand> commands_;
};

}  // namespace ostrel::fonts
