/*
 * Shapes Arabic text in three stages: each code point gets a glyph and the variant for its joining
 * form, ligatures are then applied to the glyph row, and marks are finally shifted onto their
 * bases. ShapePositionedTracked calls ShapeTracked for the first two stages and adds advances and
 * offsets itself. Everything read from the font is gathered once in Lies and kept in the
 * MotorSpeicher entry that For looks up, so the shaping methods only read it. The font is held by
 * a plain pointer and must outlive the shaper.
 */
#include "text/arabic_shaper_intern.h"

#include "base/fehler.h"
#include "base/schonend.h"
#include "fonts/opentype_common.h"
#include "text/arabic_joiner.h"
#include "text/motor_speicher_intern.h"
#include "text/opentype_tabelle_intern.h"
#include "text/skriptkennungen_intern.h"

namespace ostrel::text {

ArabicShaper::Abbildung ArabicShaper::ReadSingleSubst(const fonts::TrueTypeFont& font, std::string_view tag,
                                                      Script script) {
  // Filled from inside the Schonend block but declared outside it, so the entries made before a
  // read fails are still returned.
  Abbildung karte;
  const auto tabelle = OpenTypeTabelle::Lies(font, "GSUB", 7);
  if (!tabelle) return karte;
  std::vector<std::int32_t> indizes;
  const std::string_view tags[] = {tag};
  tabelle->SammleLookups(script, tags, indizes);
  Schonend([&] {
    const Lesezeiger z(tabelle->Bytes(), fonts::JenseitsDerDatei);
    for (const std::int32_t index : indizes) {
      const auto& l = tabelle->Lookups()[static_cast<std::size_t>(index)];
      if (l.Type != 1) continue;
      for (const std::int64_t o : l.SubOffsets) {
        // Offsets within a subtable count from its own start o, hence the added o.
        const auto abdeckung = fonts::opentype::Coverage(z, o + z.U16(o + 2));
        const std::uint16_t format = z.U16(o);
        if (format == 1) {
          const std::int32_t delta = z.S16(o + 4);
          // Glyph ids wrap at 16 bits: glyph 5 with delta -10 gives 65531, not -5.
          for (const std::int32_t g : abdeckung) karte[g] = (g + delta) & 0xFFFF;
        } else if (format == 2) {
          // The i-th covered glyph pairs with the i-th substitute. Taking the smaller count keeps
          // both lists in range when they disagree.
          const std::int64_t n = std::min<std::int64_t>(z.U16(o + 4), static_cast<std::int64_t>(abdeckung.size()));
          for (std::int64_t i = 0; i < n; ++i) karte[abdeckung[static_cast<std::size_t>(i)]] = z.U16(o + 6 + 2 * i);
        }
      }
    }
  });
  return karte;
}

const ArabicShaper& ArabicShaper::For(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  auto& satz = MotorSpeicher::Hole(font);
  if (!satz.Arabisch) satz.Arabisch = Lies(font);
  return *satz.Arabisch;
}

std::unique_ptr<ArabicShaper> ArabicShaper::Lies(const std::shared_ptr<const fonts::TrueTypeFont>& zeiger) {
  const fonts::TrueTypeFont& font = *zeiger;
  std::unique_ptr<ArabicShaper> p(new ArabicShaper(font));
  ArabicShaper& s = *p;
  static constexpr std::string_view formen[] = {"isol", "init", "medi", "fina"};
  // The order of the tags must follow the JoiningForm values 1 to 4, because ShapeTracked picks
  // the map with form - 1.
  for (int i = 0; i < 4; ++i) s.formen_[i] = ReadSingleSubst(font, formen[i], Script::Arabic);
  static const std::string rlig[] = {"rlig"};
  std::vector<std::string> skripte;
  for (const std::string_view t : SkriptKennungenVon(Script::Arabic))
    if (!t.empty()) skripte.emplace_back(t);
  s.gsub_ = MotorSpeicher::Gsub(zeiger);
  // ShapeTracked asks gsub_ first, so the ligatures are built just for the case that there is no
  // engine.
  if (!s.gsub_) s.ligaturen_ = fonts::GlyphSubstitution::Build(font, rlig, skripte);
  s.marken_ = MarkPositioning::Build(font, {}, Script::Arabic);
  return p;
}

std::vector<std::int32_t> ArabicShaper::ShapeTracked(std::span<const int> codepoints,
                                                     std::vector<std::int32_t>* clusters) const {
  const auto formen = ArabicJoiner::Join(codepoints);
  std::vector<std::int32_t> glyphen;
  glyphen.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const int c = codepoints[i];
    // A negative value would become a huge code point in the cast, so it maps to glyph 0 instead.
    std::int32_t g = c < 0 ? 0 : font_->GidForCodepoint(static_cast<std::uint32_t>(c));
    const int form = static_cast<int>(formen[i]);
    if (form >= 1 && form <= 4) {
      const auto& karte = formen_[form - 1];
      if (const auto it = karte.find(g); it != karte.end()) g = it->second;
    }
    glyphen.push_back(g);
  }
  if (gsub_) {
    static constexpr std::string_view rlig[] = {"rlig"};
    std::vector<std::int32_t> eigene(glyphen.size());
    // Starts as the identity, one glyph per code point; the engine updates it alongside the
    // glyphs.
    for (std::size_t i = 0; i < eigene.size(); ++i) eigene[i] = static_cast<std::int32_t>(i);
    auto aus = gsub_->ApplyTracked(glyphen, &eigene, rlig, Script::Arabic);
    if (clusters) clusters->insert(clusters->end(), eigene.begin(), eigene.end());
    return aus;
  }
  if (!ligaturen_) {
    if (clusters)
      for (std::size_t i = 0; i < glyphen.size(); ++i) clusters->push_back(static_cast<std::int32_t>(i));
    return glyphen;
  }
  std::vector<std::int32_t> aus;
  for (const auto& lauf : ligaturen_->Apply(glyphen)) {
    // FirstIndex counts in glyphen, which still has one entry per code point, so it serves
    // directly as the cluster.
    aus.push_back(lauf.Glyph);
    if (clusters) clusters->push_back(lauf.FirstIndex);
  }
  return aus;
}

std::vector<ShapedGlyph> ArabicShaper::ShapePositionedTracked(std::span<const int> codepoints,
                                                              std::vector<std::int32_t>* clusters) const {
  const auto glyphen = ShapeTracked(codepoints, clusters);
  std::vector<ShapedGlyph> aus;
  aus.reserve(glyphen.size());
  for (const std::int32_t g : glyphen) aus.push_back({g, font_->AdvanceWidth(g), 0, 0, 0});
  if (!marken_) return aus;
  for (std::size_t j = 0; j < aus.size(); ++j) {
    if (!marken_->IstMarke(aus[j].Glyph)) continue;
    // Walks back over the marks before this one, so stacked marks share one base. For base, mark,
    // mark and j = 2, k stops at 1 and the base is entry 0. At k = 0 the text starts with marks
    // and there is nothing to attach to.
    std::size_t k = j;
    while (k > 0 && marken_->IstMarke(aus[k - 1].Glyph)) --k;
    if (k == 0) continue;
    std::int32_t dx = 0, dy = 0;
    // No advance correction: once the run is reversed the mark stands just before its base.
    if (marken_->TryOffset(aus[k - 1].Glyph, aus[j].Glyph, dx, dy)) aus[j].XOffset = dx, aus[j].YOffset = dy;
  }
  return aus;
}

}  // namespace ostrel::text
