#pragma once
// A flat pair-kerning table of one font, from the "kern" feature of GPOS (pair adjustment
// lookups) and the legacy kern table: the x-advance adjustment of the first glyph of a pair.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

class TrueTypeFont;

class GlyphKerning {
 public:
  // One GPOS pair adjustment subtable of format 2.
  struct ClassPairs {
    std::unordered_set<std::int32_t> Coverage;
    std::unordered_map<std::int32_t, std::int32_t> Class1, Class2;  // non-zero classes only
    std::int32_t Class1Count = 0, Class2Count = 0;
    // Row-major Class1Count × Class2Count; empty when the value records hold no bytes (all 0).
    std::vector<std::int32_t> Values;
    bool operator==(const ClassPairs&) const = default;
  };

  // Null when the font has neither a kerning pair nor a class-pair subtable.
  static std::unique_ptr<GlyphKerning> Build(const TrueTypeFont& font);

  std::int32_t Between(std::int32_t left, std::int32_t right) const;
  bool get_HasAny() const { return !pairs_.empty() || !classPairs_.empty(); }
  const std::vector<ClassPairs>& get_ClassPairs() const { return classPairs_; }

  // Readers of Build, over the whole font data with absolute offsets.
  void ReadGpos(const Lesezeiger& z, std::int64_t gpos);
  void ReadPairPos(const Lesezeiger& z, std::int64_t subtable);
  void ReadLegacyKern(const Lesezeiger& z, std::int64_t kern);
  // Byte offset of XAdvance inside a value record of this format, or -1.
  static int XAdvanceOffset(std::uint16_t valueFormat);
  static std::vector<std::int32_t> ReadCoverageList(const Lesezeiger& z, std::int64_t offset);
  static std::unordered_set<std::int32_t> ReadCoverageSet(const Lesezeiger& z, std::int64_t offset);
  static std::unordered_map<std::int32_t, std::int32_t> ReadClassDef(const Lesezeiger& z, std::int64_t offset);

 private:
  static std::uint64_t Schluessel(std::int32_t left, std::int32_t right) {
    return std::uint64_t{static_cast<std::uint32_t>(left)} << 32 | static_cast<std::uint32_t>(right);
  }
  std::unordered_map<std::uint64_t, std::int32_t> pairs_;
  std::vector<ClassPairs> classPairs_;
};

}  // namespace ostrel::fonts
