#pragma once
// The parts of GlyphBoundsReader that its three source files share: the CFF set-up's
// result, the state of one charstring run and the per-request state of the glyf path.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "fonts/glyph_bounds_reader.h"
#include "fonts/type2_kern_intern.h"

namespace ostrel::fonts {

struct GlyphBoundsReader::Cff {
  std::vector<std::uint8_t> Bytes;  // private copy of the CFF table; all offsets are relative to it
  Index CharStrings, GlobalSubrs, LocalSubrs;
  std::int32_t GlobalBias = 107, LocalBias = 107;
  bool Cid = false;
  std::vector<Index> FdSubrs;
  std::vector<std::int32_t> FdBias;
  std::vector<std::uint8_t> FdSelect;
  // Name-keyed only: the glyph of each Standard Encoding code, for seac.
  std::optional<std::array<std::int32_t, 256>> StandardGids;
};

struct GlyphBoundsReader::CharStringState {
  Type2Stand Lauf;
  const Index* LocalSubrs = nullptr;
  std::int32_t LocalBias = 107;
};

struct GlyphBoundsReader::Anfrage {
  std::int64_t Besuche = 0;
};

// Raised inside the glyf path when a request has used up its component visits.
struct KomponentenBudgetErschoepft {};

}  // namespace ostrel::fonts
