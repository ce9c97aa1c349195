#pragma once
// A compact ligature table of one font from the ligature substitutions of selected GSUB
// features, applied as repeated leftmost, longest-first merging.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "fonts/leseverstoss.h"

namespace ostrel::fonts {

class TrueTypeFont;

class GlyphSubstitution {
 public:
  struct Run {
    std::int32_t Glyph = 0;
    std::int32_t FirstIndex = 0;
    std::int32_t Length = 0;
    bool operator==(const Run&) const = default;
    std::string ToString() const;
  };
  struct Ligature {
    std::vector<std::int32_t> Components;  // after the first glyph
    std::int32_t Glyph = 0;
  };

  // features: exactly these tags when non-empty, else "liga". Null when no ligature was found.
  // scriptTags, when non-empty, limits the features to one script's default language
  // system (with its required feature): the first of these tags in the ScriptList, else
  // DFLT, dflt, latn; none of them present: no ligatures. Empty: every feature record.
  static std::unique_ptr<GlyphSubstitution> Build(const TrueTypeFont& font, std::span<const std::string> features = {},
                                                  std::span<const std::string> scriptTags = {});

  // The merging of repeated MergeOnce passes (each from the start, at most glyphs.size() + 1
  // merges), computed in one forward scan: after a merge at position p no position before
  // p − (longest component count) can have begun to fit, so the scan resumes there.
  std::vector<Run> Apply(std::span<const std::int32_t> glyphs) const;
  // One merge at the first fitting position; false when nothing fits.
  bool MergeOnce(std::vector<Run>& runs) const;

  const std::unordered_map<std::int32_t, std::vector<Ligature>>& Ligatures() const { return ligatures_; }

  void ReadGsub(const Lesezeiger& z, std::int64_t gsub, std::span<const std::string> features,
                std::span<const std::string> scriptTags = {});
  void ReadLigatureSubst(const Lesezeiger& z, std::int64_t subtable);
  static std::vector<std::int32_t> ReadCoverageList(const Lesezeiger& z, std::int64_t offset);

 private:
  // The first fitting ligature for the runs from position i, or null.
  template <class Folge>
  const Ligature* Passend(const Folge& runs, std::size_t i, std::size_t anzahl) const;

  std::unordered_map<std::int32_t, std::vector<Ligature>> ligatures_;
  std::size_t laengste_ = 0;  // most components after the first
};

}  // namespace ostrel::fonts
