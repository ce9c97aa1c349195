#pragma once
// Code points and one font to positioned glyphs in visual order: bidi levels, level runs,
// explicit directional controls dropped, script runs, each run to its script's path
// (Arabic at an odd level, Thai, Devanagari and the Brahmic scripts at any level, Hebrew
// at an odd level, else the default; GSUB and GPOS for the run's script, engines from
// MotorSpeicher), default ignorables hidden (unsichtbare_zeichen.h), clusters, reversal of
// odd runs and the runs' visual order (L2 on whole runs). No mirroring step.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fonts/truetype_font.h"
#include "text/script_run.h"
#include "text/shaped_glyph.h"

namespace ostrel::text {

class TextShaper {
 public:
  // direction: 0 left-to-right, 1 right-to-left, else from the first strong character.
  // applyFeatures false leaves substitution and positioning out on the default path only.
  // A null font: NullArgumentFehler "font".
  static std::vector<ShapedGlyph> ShapeVisual(std::span<const int> codepoints,
                                              const std::shared_ptr<const fonts::TrueTypeFont>& font, int direction,
                                              bool applyFeatures);
  static int ResolveParagraphBaseDirection(std::span<const int> codepoints);

  // One level run in logical order, clusters counted from its start.
  static std::vector<ShapedGlyph> ShapeRun(std::span<const int> codepoints, int level,
                                           const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                           bool applyFeatures);
  // One glyph per code point, but a code point and a variation selector the font lists
  // for it are one glyph.
  static std::vector<std::int32_t> Nominal(std::span<const int> codepoints, const fonts::TrueTypeFont& font,
                                           std::vector<std::int32_t>& clusters);
  static std::vector<ShapedGlyph> Position(std::span<const ShapedGlyph> glyphs,
                                           const std::shared_ptr<const fonts::TrueTypeFont>& font, bool rightToLeft,
                                           Script script);
  static void AssignClusters(std::vector<ShapedGlyph>& result, std::size_t first,
                             std::span<const std::int32_t> clusters, std::span<const int> indexMap, int runStart,
                             std::span<const int> codepoints);
  static bool IsCombining(int codepoint);
  static std::vector<int> FilterInvisibleFormatControls(std::span<const int> codepoints, std::vector<int>& indexMap);
  static bool IsInvisibleFormatControl(int codepoint);
  static std::vector<int> ReorderRuns(std::span<const int> levels);

  static constexpr std::string_view StandardErsetzung[] = {"ccmp", "liga", "clig"};
  static constexpr std::string_view StandardPositionierung[] = {"kern", "mark", "mkmk"};
  static constexpr std::string_view HebraeischErsetzung[] = {"ccmp", "rlig", "calt"};
  static constexpr std::string_view HebraeischPositionierung[] = {"mark", "dist", "kern"};
};

// Glyph indices to records with the font's hmtx advances and no offsets.
std::vector<ShapedGlyph> MitVorschub(std::span<const std::int32_t> glyphs, const fonts::TrueTypeFont& font);

}  // namespace ostrel::text
