#pragma once
// The structures of a CFF2 table that its charstring interpreter needs: Top DICT, global
// subroutines, CharStrings, font dictionaries with their local subroutines, FDSelect and
// the variation store. Everything works on a private copy of the table; offsets are
// relative to its start.
//
// The DICT words and the INDEX are the CFF reader's (cff_struktur_intern.h), read under
// CFF2's rules: a CFF2 DICT never fails (a cut word ends it, unknown bytes are skipped,
// reals count 0), and an INDEX has a 32-bit count.

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/liste.h"
#include "fonts/cff2_var_store_intern.h"

namespace ostrel::fonts {

class Cff2Tables {
 public:
  using Index = std::vector<std::pair<std::int64_t, std::int64_t>>;  // (offset, length)

  struct DictEntry {
    std::pair<std::int32_t, std::int32_t> Op;  // (b, -1) for a one-byte operator, (12, b) when escaped
    Liste<double> Operands;                    // compared by identity
    bool operator==(const DictEntry&) const = default;
    std::string ToString() const;
  };

  static Cff2Tables Parse(std::span<const std::uint8_t> table);

  static std::vector<DictEntry> ParseDict(std::span<const std::uint8_t> table, std::int64_t start, std::int64_t end);
  // The last operand of the first entry with the operator, truncated (saturating), or the default.
  static std::int64_t DictInt(const std::vector<DictEntry>& dict, std::pair<std::int32_t, std::int32_t> op,
                              std::int64_t vorgabe);
  static bool DictPair(const std::vector<DictEntry>& dict, std::pair<std::int32_t, std::int32_t> op,
                       std::int64_t& erst, std::int64_t& zweit);
  // The INDEX at the position and the position after it.
  static Index ReadIndex32(std::span<const std::uint8_t> table, std::int64_t position, std::int64_t& ende);
  static std::vector<std::int32_t> ParseFdSelect(std::span<const std::uint8_t> table, std::int64_t position,
                                                 std::size_t glyphCount);

  Index CharStrings;
  Index GlobalSubrs;
  std::vector<Index> LocalSubrs;
  std::vector<std::int32_t> FdSelect;
  Cff2VarStore VarStore;
};

}  // namespace ostrel::fonts
