/*
 * Turns Thai code points into glyphs in two passes: first glyphs and advances, then an offset for
 * each mark, measured from the pen position after its base. A mark goes to the font's anchor if
 * there is one, otherwise to a place worked out from advances and outline boxes. Above marks on
 * one base stack, each built on the finished offsets of the one before, so the second pass must
 * run from left to right.
 */
#include "text/thai_shaper_intern.h"

#include <algorithm>

#include "base/fehler.h"

namespace ostrel::text {

ThaiShaper::ThaiShaper(const std::shared_ptr<const fonts::TrueTypeFont>& font,
                       std::shared_ptr<const MarkPositioning> marken)
    : font_(font), marken_(std::move(marken)), grenzen_(fonts::GlyphBoundsReader::Create(font)) {}

ThaiShaper ThaiShaper::For(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  if (!font) throw NullArgumentFehler("font");
  return ThaiShaper(font, MarkPositioning::Build(*font, {}, Script::Thai));
}

bool ThaiShaper::IsAboveMark(int c) {
  return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E37) || (c >= 0x0E47 && c <= 0x0E4E);
}

bool ThaiShaper::IsBelowMark(int c) { return c >= 0x0E38 && c <= 0x0E3A; }

std::int32_t ThaiShaper::Abstand() const { return std::max(1, font_->UnitsPerEm() / 20); }

bool ThaiShaper::BoxVon(std::int32_t glyph, Box& box) const {
  return grenzen_.TryGetBounds(glyph, box) && box.YMin < box.YMax;
}

std::int32_t ThaiShaper::AboveOffset(std::int32_t base) const {
  Box g;
  return (BoxVon(base, g) ? g.YMax : font_->Ascender()) + Abstand();
}

std::int32_t ThaiShaper::BelowOffset(std::int32_t base) const {
  Box g;
  // The descender is the lower limit: with a gap of 50 and a descender of -200, a YMin of -10
  // gives -60, but a YMin of -180 gives -200, not -230.
  return std::max<std::int32_t>((BoxVon(base, g) ? g.YMin : 0) - Abstand(), font_->Descender());
}

std::vector<ShapedGlyph> ThaiShaper::ShapePositionedTracked(std::span<const int> codepoints,
                                                            std::vector<std::int32_t>* clusters) const {
  std::vector<int> cp;
  cp.reserve(codepoints.size() + 4);
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const auto quelle = static_cast<std::int32_t>(i);
    if (codepoints[i] == 0x0E33) {
      cp.push_back(0x0E4D);
      cp.push_back(0x0E32);
      // Both halves keep the index of the one source character, so 0E01 0E33 yields clusters 0, 1,
      // 1. Entries are appended; the vector is not cleared first.
      if (clusters) clusters->insert(clusters->end(), 2, quelle);
    } else {
      cp.push_back(codepoints[i]);
      if (clusters) clusters->push_back(quelle);
    }
  }
  auto marke = [](int c) { return IsAboveMark(c) || IsBelowMark(c); };
  std::vector<ShapedGlyph> aus;
  aus.reserve(cp.size());
  for (const int c : cp) {
    const std::int32_t g = c < 0 ? 0 : font_->GidForCodepoint(static_cast<std::uint32_t>(c));
    aus.push_back({g, marke(c) ? 0 : font_->AdvanceWidth(g), 0, 0, 0});
  }
  for (std::size_t j = 0; j < cp.size(); ++j) {
    if (!marke(cp[j])) continue;
    std::size_t k = j;
    while (k > 0 && marke(cp[k - 1])) --k;
    if (k == 0) continue;  // no base: zero offsets
    const std::size_t basis = k - 1;
    const std::int32_t w = font_->AdvanceWidth(aus[basis].Glyph);
    // p == j means there is none, and the mark is placed against the base. Below marks always take
    // that way, as they never look for an earlier mark.
    std::size_t p = j;  // an earlier above mark on the same base
    if (IsAboveMark(cp[j]))
      for (std::size_t q = j; q > basis + 1; --q)
        if (IsAboveMark(cp[q - 1])) {
          p = q - 1;
          break;
        }
    ShapedGlyph& m = aus[j];
    std::int32_t dx = 0, dy = 0;
    if (p == j) {
      if (marken_ && marken_->TryOffset(aus[basis].Glyph, m.Glyph, dx, dy)) {
        // The anchor offset counts from the base's origin, but the pen already stands past the
        // base: w = 600 and dx = 450 give -150.
        m.XOffset = dx - w;
        m.YOffset = dy;
      } else {
        // Centres the mark by its font advance, not the zero stored in the record: w = 600 and a
        // mark advance of 200 give -400, so its middle falls at 300.
        m.XOffset = -(w / 2) - (font_->AdvanceWidth(m.Glyph) / 2);
        m.YOffset = IsAboveMark(cp[j]) ? AboveOffset(aus[basis].Glyph) : BelowOffset(aus[basis].Glyph);
      }
    } else if (marken_ && marken_->TryMarkOffset(aus[p].Glyph, m.Glyph, dx, dy)) {
      m.XOffset = aus[p].XOffset + dx;
      m.YOffset = aus[p].YOffset + dy;
    } else {
      Box oben, unten;
      const std::int32_t top = BoxVon(aus[p].Glyph, oben) ? oben.YMax : 0;
      const std::int32_t bottom = BoxVon(m.Glyph, unten) ? unten.YMin : 0;
      m.XOffset = aus[p].XOffset;
      // Puts the mark's bottom one gap above the top of the earlier mark: offset 20, top 700, gap
      // 50 and bottom 600 give 170, so the bottom lands at 770.
      m.YOffset = aus[p].YOffset + top + Abstand() - bottom;
    }
  }
  return aus;
}

}  // namespace ostrel::text
