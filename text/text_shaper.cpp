/*
 * Turns code points into positioned glyphs, each carrying the index of the code point it came
 * from. ShapeVisual resolves bidi levels, shapes each stretch of equal level with ShapeRun and
 * joins the results in visual order. ShapeRun drops the bidi controls, splits the rest by script
 * and sends each piece to a script shaper or to the default path of nominal glyphs, substitution,
 * advances and positioning. Cluster numbers start relative to the piece; AssignClusters maps them
 * to the run's code points, and ShapeVisual then shifts them to the whole text.
 */
#include "text/text_shaper.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/unicode.h"
#include "fonts/glyph_kerning.h"
#include "text/arabic_shaper_intern.h"
#include "text/bidi_algorithm.h"
#include "text/brahmic_shaper_intern.h"
#include "text/devanagari_shaper_intern.h"
#include "text/motor_speicher_intern.h"
#include "text/script_itemizer.h"
#include "text/thai_shaper_intern.h"
#include "text/unsichtbare_zeichen_intern.h"

namespace ostrel::text {

// Starts each glyph with its plain advance, zero offsets and cluster 0. The real cluster is set
// later by AssignClusters.
std::vector<ShapedGlyph> MitVorschub(std::span<const std::int32_t> glyphs, const fonts::TrueTypeFont& font) {
  std::vector<ShapedGlyph> aus;
  aus.reserve(glyphs.size());
  for (const std::int32_t g : glyphs) aus.push_back({g, font.AdvanceWidth(g), 0, 0, 0});
  return aus;
}

// The result reads left to right. A direction other than 0 or 1 lets the bidi algorithm find the
// paragraph level from the text. A null font throws even when the text is empty.
std::vector<ShapedGlyph> TextShaper::ShapeVisual(std::span<const int> codepoints,
                                                 const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                                 int direction, bool applyFeatures) {
  if (!font) throw NullArgumentFehler("font");
  if (codepoints.empty()) return {};
  const BidiResult bidi = BidiAlgorithm::Resolve(codepoints, direction == 0 || direction == 1 ? direction : -1);
  const auto& levels = bidi.Levels;

  struct Lauf {
    int start, laenge, level;
  };
  std::vector<Lauf> laeufe;
  // Maximal stretches of equal level: levels 0 0 1 1 0 give the runs (0, 2), (2, 2) and (4, 1) as
  // start and length.
  for (int i = 0, n = static_cast<int>(codepoints.size()); i < n;) {
    int j = i + 1;
    while (j < n && levels[static_cast<std::size_t>(j)] == levels[static_cast<std::size_t>(i)]) ++j;
    laeufe.push_back({i, j - i, levels[static_cast<std::size_t>(i)]});
    i = j;
  }

  std::vector<std::vector<ShapedGlyph>> geformt;
  std::vector<int> laufLevels;
  geformt.reserve(laeufe.size());
  for (const Lauf& l : laeufe) {
    auto glyphen = ShapeRun(codepoints.subspan(static_cast<std::size_t>(l.start), static_cast<std::size_t>(l.laenge)),
                            l.level, font, applyFeatures);
    // ShapeRun counts clusters from the start of its span, so the run's start is added. Its glyphs
    // come in logical order, and an odd level means right to left, hence the reversal within the
    // run. The order of the runs among themselves is settled below by ReorderRuns.
    for (ShapedGlyph& g : glyphen) g.Cluster += l.start;
    if (l.level & 1) std::reverse(glyphen.begin(), glyphen.end());
    geformt.push_back(std::move(glyphen));
    laufLevels.push_back(l.level);
  }

  std::vector<ShapedGlyph> aus;
  for (const int r : ReorderRuns(laufLevels)) {
    const auto& g = geformt[static_cast<std::size_t>(r)];
    aus.insert(aus.end(), g.begin(), g.end());
  }
  return aus;
}

int TextShaper::ResolveParagraphBaseDirection(std::span<const int> codepoints) {
  if (codepoints.empty()) return 0;
  return BidiAlgorithm::Resolve(codepoints, -1).ParagraphLevel & 1;
}

namespace {

// The variation selectors VS1 to VS256, which a font's variation sequences may name.
bool IstVariationsselektor(int c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

// The default path and the Hebrew path: nominal glyphs, one substitution call, advances,
// one positioning call.
std::vector<ShapedGlyph> Standardpfad(std::span<const int> teil, const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                      Script script, bool hebraeisch, bool rtl, bool merkmale,
                                      std::vector<std::int32_t>& clusters) {
  // Substitution comes before the advances, because it may change the glyphs whose widths are
  // read. It also updates clusters, which would otherwise no longer match the glyphs one to one.
  auto glyphen = TextShaper::Nominal(teil, *font, clusters);
  if (merkmale) {
    if (GsubEngine* gsub = MotorSpeicher::Gsub(font))
      glyphen = gsub->ApplyTracked(glyphen, &clusters,
                                   hebraeisch ? std::span<const std::string_view>(TextShaper::HebraeischErsetzung)
                                              : std::span<const std::string_view>(TextShaper::StandardErsetzung),
                                   script);
  }
  auto saetze = MitVorschub(glyphen, *font);
  if (!merkmale) return saetze;
  // The Hebrew path is taken at odd levels only, so its direction is fixed to right-to-left.
  // Without a GPOS engine it keeps the plain advances and does not fall back to the kerning in
  // Position.
  if (hebraeisch) {
    if (GposEngine* gpos = MotorSpeicher::Gpos(font))
      return gpos->Apply(saetze, true, TextShaper::HebraeischPositionierung, script);
    return saetze;
  }
  return TextShaper::Position(saetze, font, rtl, script);
}

}  // namespace

// Shapes one run of a single bidi level; the glyphs stay in logical order. Clusters are indices
// into codepoints as passed in, with the removed controls still counted. A run made only of such
// controls gives no glyphs.
std::vector<ShapedGlyph> TextShaper::ShapeRun(std::span<const int> codepoints, int level,
                                              const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                              bool applyFeatures) {
  std::vector<int> indexMap;
  const std::vector<int> rest = FilterInvisibleFormatControls(codepoints, indexMap);
  std::vector<ShapedGlyph> ergebnis;
  if (rest.empty()) return ergebnis;
  std::vector<std::int32_t> clusters;
  const bool ungerade = (level & 1) != 0;
  for (const ScriptRun& lauf : ScriptItemizer::Itemize(rest)) {
    const auto teil = std::span<const int>(rest).subspan(static_cast<std::size_t>(lauf.Start),
                                                         static_cast<std::size_t>(lauf.Length));
    const std::size_t erste = ergebnis.size();
    // Nominal appends to clusters, so entries left from the previous script piece would break the
    // match between clusters and glyphs.
    clusters.clear();
    // Hebrew and Arabic get their own paths only at odd levels. At an even level, for instance
    // under a left-to-right override, they take the default path like Latin.
    const bool hebraeisch = lauf.Script == Script::Hebrew && ungerade;
    const bool arabisch = lauf.Script == Script::Arabic && ungerade;
    const int brahmisch = BrahmicShaper::VarianteVon(lauf.Script);
    // These shapers run whatever applyFeatures says; the flag matters only for the default path,
    // and there Hebrew at an odd level switches it on regardless.
    if (arabisch || lauf.Script == Script::Thai || lauf.Script == Script::Devanagari || brahmisch >= 0) {
      std::vector<ShapedGlyph> glyphen;
      if (arabisch)
        glyphen = ArabicShaper::For(font).ShapePositionedTracked(teil, &clusters);
      else if (lauf.Script == Script::Thai)
        glyphen = ThaiShaper::For(font).ShapePositionedTracked(teil, &clusters);
      else if (brahmisch >= 0)
        glyphen = BrahmicShaper::For(brahmisch, font).ShapePositionedTracked(teil, &clusters);
      else
        glyphen = indisch::Positioniere(DevanagariShaper::For(font).ShapeTracked(teil, &clusters), font,
                                        DevanagariShaper::Positionierung, Script::Devanagari);
      VerbergeIgnorierbare(glyphen, clusters, teil, *font);
      ergebnis.insert(ergebnis.end(), glyphen.begin(), glyphen.end());
      AssignClusters(ergebnis, erste, clusters, indexMap, lauf.Start, codepoints);
      continue;
    }
    auto glyphen = Standardpfad(teil, font, lauf.Script, hebraeisch, ungerade, applyFeatures || hebraeisch, clusters);
    VerbergeIgnorierbare(glyphen, clusters, teil, *font);
    ergebnis.insert(ergebnis.end(), glyphen.begin(), glyphen.end());
    AssignClusters(ergebnis, erste, clusters, indexMap, lauf.Start, codepoints);
  }
  return ergebnis;
}

// Appends one cluster per glyph, so clusters must arrive empty. A base with a listed selector
// yields one glyph under the base's index: base, selector, letter gives clusters 0 and 2. An
// unlisted selector is looked up like any other code point, and a negative code point becomes
// glyph 0.
std::vector<std::int32_t> TextShaper::Nominal(std::span<const int> codepoints, const fonts::TrueTypeFont& font,
                                              std::vector<std::int32_t>& clusters) {
  std::vector<std::int32_t> glyphen;
  glyphen.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const int c = codepoints[i];
    clusters.push_back(static_cast<std::int32_t>(i));
    // A sequence the font lists takes its glyph, and the selector has none of its own:
    // left as a glyph of its own it would sit between the parts of an emoji ligature.
    if (i + 1 < codepoints.size() && c >= 0 && IstVariationsselektor(codepoints[i + 1])) {
      if (const auto g = font.GidForVariation(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(codepoints[i + 1]))) {
        glyphen.push_back(*g);
        ++i;
        continue;
      }
    }
    glyphen.push_back(c < 0 ? 0 : font.GidForCodepoint(static_cast<std::uint32_t>(c)));
  }
  return glyphen;
}

std::vector<ShapedGlyph> TextShaper::Position(std::span<const ShapedGlyph> glyphs,
                                              const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                              bool rightToLeft, Script script) {
  // The font's GPOS engine takes precedence; pair kerning is used only without one, so the two are
  // never added together.
  if (GposEngine* gpos = MotorSpeicher::Gpos(font)) return gpos->Apply(glyphs, rightToLeft, StandardPositionierung, script);
  std::vector<ShapedGlyph> aus(glyphs.begin(), glyphs.end());
  const fonts::GlyphKerning* kerning = font->Kerning();
  if (!kerning) return aus;
  for (std::size_t i = 0; i + 1 < aus.size(); ++i) {
    // Glyphs are in logical order, so in right-to-left text the later glyph stands to the left.
    // The pair is looked up as left then right, and the left glyph's advance takes the adjustment.
    if (rightToLeft)
      aus[i + 1].XAdvance += kerning->Between(aus[i + 1].Glyph, aus[i].Glyph);
    else
      aus[i].XAdvance += kerning->Between(aus[i].Glyph, aus[i + 1].Glyph);
  }
  return aus;
}

// Rewrites the clusters of the glyphs from first to the end, which must be exactly those of one
// script piece. runStart + c is a position in the filtered text, and indexMap leads back to the
// unfiltered one: for A, RLE, B the map is 0, 2, so B gets cluster 2.
void TextShaper::AssignClusters(std::vector<ShapedGlyph>& result, std::size_t first,
                                std::span<const std::int32_t> clusters, std::span<const int> indexMap, int runStart,
                                std::span<const int> codepoints) {
  const std::size_t n = result.size() - first;
  // When the counts differ, single glyphs cannot be traced, and every glyph starts from the first
  // code point of the piece.
  const bool verfolgt = clusters.size() == n;
  for (std::size_t i = first; i < result.size(); ++i) {
    const std::int32_t c = verfolgt ? clusters[i - first] : 0;
    int cluster = indexMap[static_cast<std::size_t>(runStart + c)];
    // A mark joins the cluster of the glyph before it, so e followed by U+0301 share cluster 0.
    // The first glyph of a piece keeps its own, since the glyph before it belongs to another
    // piece.
    if (i > first && IsCombining(codepoints[static_cast<std::size_t>(cluster)])) cluster = result[i - 1].Cluster;
    result[i].Cluster = cluster;
  }
}

bool TextShaper::IsCombining(int codepoint) {
  // The zero width joiner is a format character, not a mark, so the category test below would miss
  // it.
  if (codepoint == 0x200D) return true;
  if (codepoint < 0 || codepoint > 0x10FFFF) return false;
  const auto k = unicode::Kategorie(static_cast<char32_t>(codepoint));
  return k == unicode::Allgemeinkategorie::Mn || k == unicode::Allgemeinkategorie::Mc ||
         k == unicode::Allgemeinkategorie::Me;
}

// Covers the explicit embeddings, overrides and isolates with their terminators. LRM, RLM and the
// joiners have other bidi classes and stay in the text.
bool TextShaper::IsInvisibleFormatControl(int codepoint) {
  switch (BidiClassTable::Of(codepoint)) {
    case BidiClass::LRE:
    case BidiClass::LRO:
    case BidiClass::RLE:
    case BidiClass::RLO:
    case BidiClass::PDF:
    case BidiClass::LRI:
    case BidiClass::RLI:
    case BidiClass::FSI:
    case BidiClass::PDI: return true;
    default: return false;
  }
}

std::vector<int> TextShaper::FilterInvisibleFormatControls(std::span<const int> codepoints,
                                                           std::vector<int>& indexMap) {
  std::vector<int> rest;
  indexMap.clear();
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    if (IsInvisibleFormatControl(codepoints[i])) continue;
    rest.push_back(codepoints[i]);
    indexMap.push_back(static_cast<int>(i));
  }
  return rest;
}

// Rule L2 of the bidi algorithm, applied to whole runs: from the highest level down to the lowest
// odd one, each stretch at or above that level is reversed. The result lists run indices from left
// to right. Levels 0 1 2 1 0 leave the order alone at 2, where the stretch is a single run, and
// give 0 3 2 1 4 at 1.
std::vector<int> TextShaper::ReorderRuns(std::span<const int> levels) {
  std::vector<int> ordnung(levels.size());
  for (std::size_t i = 0; i < ordnung.size(); ++i) ordnung[i] = static_cast<int>(i);
  int hoechste = -1, niedrigsteUngerade = 1 << 30;
  for (const int l : levels) {
    hoechste = std::max(hoechste, l);
    if (l & 1) niedrigsteUngerade = std::min(niedrigsteUngerade, l);
  }
  // Without an odd level nothing runs right to left, and the logical order is already the visual
  // one.
  if (niedrigsteUngerade == 1 << 30) return ordnung;
  for (int stufe = hoechste; stufe >= niedrigsteUngerade; --stufe) {
    for (std::size_t i = 0; i < ordnung.size();) {
      // Levels are read through ordnung because earlier passes may have moved the runs.
      if (levels[static_cast<std::size_t>(ordnung[i])] < stufe) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < ordnung.size() && levels[static_cast<std::size_t>(ordnung[j])] >= stufe) ++j;
      std::reverse(ordnung.begin() + static_cast<std::ptrdiff_t>(i), ordnung.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return ordnung;
}

}  // namespace ostrel::text
