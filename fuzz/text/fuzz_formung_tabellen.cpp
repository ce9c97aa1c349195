// GSUB, GPOS and GDEF from the input in an otherwise fixed font, through every build and
// apply of the substitution and positioning readers. Input: two big-endian 16-bit lengths
// (GSUB, GPOS), the two tables, the rest is GDEF. Nothing may escape.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/fehler.h"
#include "fonts/glyph_substitution.h"
#include "fonts/sfnt_writer.h"
#include "fonts/truetype_font.h"
#include "text/gpos_engine_intern.h"
#include "text/gsub_engine_intern.h"

using namespace ostrel;

namespace {

// Wraps the fuzzed layout tables in a minimal font and drives a fixed row of glyphs through
// substitution, positioning, mark attachment and ligatures. The fixed tables are written here as
// big-endian 16-bit words, then serialised together with the input's tables and parsed back, so
// the engines see them through the normal font path. Each engine is built from that font and
// skipped if its Build yields nothing. Traps fire when per-glyph side data falls out of step with
// the glyphs or a result grows past its cap.
std::vector<std::uint8_t> Grundtabelle(std::initializer_list<std::uint32_t> worte16) {
  std::vector<std::uint8_t> b;
  for (const std::uint32_t w : worte16) b.push_back(static_cast<std::uint8_t>(w >> 8)), b.push_back(static_cast<std::uint8_t>(w));
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 4) return 0;
  // Both lengths are cut to what is left, so the subspans below stay in range: 10 bytes claiming 4
  // and 9 give GSUB 4, GPOS 2 and no GDEF.
  const std::size_t lGsub = std::min<std::size_t>(daten[0] << 8 | daten[1], groesse - 4);
  const std::size_t lGpos = std::min<std::size_t>(daten[2] << 8 | daten[3], groesse - 4 - lGsub);
  const std::span<const std::uint8_t> rest(daten + 4, groesse - 4);
  // head (54 bytes), hhea (36), maxp 0.5 with 64 glyphs.
  auto head = Grundtabelle({1, 0, 0, 0, 0, 0, 0x5F0F, 0x3CF5, 0, 1000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // 0xFF38 is -200 as a signed 16-bit value.
  auto hhea = Grundtabelle({1, 0, 800, 0xFF38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  auto maxp = Grundtabelle({0, 0x5000, 64});
  std::vector<fonts::SfntWriter::Table> tabellen{{"head", head}, {"hhea", hhea}, {"maxp", maxp}};
  // A table of length zero is left out of the font rather than added empty.
  if (lGsub) tabellen.push_back({"GSUB", rest.subspan(0, lGsub)});
  if (lGpos) tabellen.push_back({"GPOS", rest.subspan(lGsub, lGpos)});
  if (rest.size() > lGsub + lGpos) tabellen.push_back({"GDEF", rest.subspan(lGsub + lGpos)});
  std::shared_ptr<const fonts::TrueTypeFont> font;
  // Only the parse may refuse. The engines run outside this try, so an exception from them ends
  // the process.
  try {
    font = fonts::TrueTypeFont::Parse(fonts::Schriftdaten::Uebernimm(fonts::SfntWriter::Write(0x00010000, tabellen)));
  } catch (const UngueltigeDaten&) {
    return 0;
  }
  std::vector<std::int32_t> glyphen;
  const std::int32_t saat = rest.empty() ? 0 : rest[0];
  // Steps of 7 modulo 64 give 24 different ids, all below maxp's glyph count; seed 10 gives 10,
  // 17, 24 and so on.
  for (std::int32_t i = 0; i < 24; ++i) glyphen.push_back((i * 7 + saat) % 64);
  static constexpr std::string_view merkmale[] = {"ccmp", "liga", "clig", "calt", "rlig", "kern", "mark",
                                                  "mkmk", "ss01", "ss02", "ss03", "ss04", "ss05", "ss06",
                                                  "ss07", "ss08", "ss09", "half", "pstf", "abvs", "test"};
  const text::Script schriften[] = {text::Script::Latin, text::Script::Common, text::Script::Devanagari,
                                    text::Script::Arabic};
  if (auto gsub = text::GsubEngine::Build(*font)) {
    for (const auto s : schriften) {
      // Rebuilt for each script, because ApplyTracked receives it by pointer and its size is
      // compared with the result afterwards.
      std::vector<std::int32_t> cluster(glyphen.size());
      for (std::size_t i = 0; i < cluster.size(); ++i) cluster[i] = static_cast<std::int32_t>(i);
      const auto aus = gsub->ApplyTracked(glyphen, &cluster, merkmale, s);
      if (aus.size() != cluster.size() || aus.size() > 65'536) __builtin_trap();
      // The Indic shapers' path: collected lookups, a place mask per glyph kept in step.
      std::vector<std::int32_t> lookups, g(glyphen);
      gsub->Tabelle().SammleLookups(s, merkmale, lookups);
      std::vector<std::uint32_t> masken(g.size());
      // Cycles through the values 0, 1 and 2, so bit 0, the mask passed below, is set on every
      // third glyph: seed 0 gives 0, 2, 1, 0, 2, 1.
      for (std::size_t i = 0; i < masken.size(); ++i) masken[i] = (i * 5 + static_cast<std::size_t>(saat)) % 3;
      gsub->ApplyLookups(g, lookups, &masken, 1);
      if (g.size() != masken.size() || g.size() > 65'536) __builtin_trap();
    }
  }
  std::vector<text::ShapedGlyph> saetze;
  for (std::size_t i = 0; i < glyphen.size(); ++i) saetze.push_back({glyphen[i], 500, 0, 0, static_cast<std::int32_t>(i)});
  if (auto gpos = text::GposEngine::Build(*font)) {
    for (const bool rtl : {false, true}) {
      // Positioning must neither add nor drop glyphs, hence the strict size comparison.
      const auto aus = gpos->Apply(saetze, rtl, merkmale, text::Script::Latin);
      if (aus.size() != saetze.size()) __builtin_trap();
    }
  }
  if (auto m = text::MarkPositioning::Build(*font, {}, text::Script::Latin)) {
    std::int32_t dx = 0, dy = 0;
    // Each glyph id is tried once as first argument, with the partner wrapping at 64. Offsets and
    // return values are ignored; the calls only have to finish.
    for (std::int32_t g = 0; g < 64; ++g) m->TryOffset(g, (g + 1) % 64, dx, dy), m->TryMarkOffset(g, (g + 3) % 64, dx, dy);
  }
  if (auto lig = fonts::GlyphSubstitution::Build(*font)) lig->Apply(glyphen);
  return 0;
}
