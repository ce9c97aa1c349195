// The Type 2 charstring interpreter of GlyphBoundsReader. Every malformed construct fails
// the glyph (an invalid-data error caught by the request), except what Type 2 readers
// have always let pass: unused stack leftovers and unknown operators.
//
// Not the CFF2 interpreter (cff2_charstring_interpreter.cpp): this one drops the width
// operand on the first stem or moveto, knows seac, allows only 10 levels and keeps no
// blend state.

#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "fonts/glyph_bounds_intern.h"
#include "fonts/saettigend.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {
namespace {

[[noreturn]] void Fehlt(const char* meldung) { throw BeschaedigteDaten(meldung); }


struct Zeichner {
  GlyphBoundsReader::BoundsAccumulator& acc;
  GlyphBoundsReader::CharStringState& s;
  void Start() {
    acc.Point(s.X, s.Y);
    if (acc.Sink()) acc.Sink()->MoveTo(s.X, s.Y);
  }
  void Linie(double dx, double dy) {
    s.X += dx;
    s.Y += dy;
    acc.Point(s.X, s.Y);
    if (acc.Sink()) acc.Sink()->LineTo(s.X, s.Y);
  }
  void Kurve(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
    const double x0 = s.X, y0 = s.Y;
    const double x1 = x0 + dx1, y1 = y0 + dy1, x2 = x1 + dx2, y2 = y1 + dy2, x3 = x2 + dx3, y3 = y2 + dy3;
    acc.Cubic(x0, y0, x1, y1, x2, y2, x3, y3);
    s.X = x3;
    s.Y = y3;
  }
};

}  // namespace

GlyphBoundsReader::CharStringState GlyphBoundsReader::NeuerZustand(std::int32_t glyph) const {
  CharStringState s;
  if (!cff_->Cid) {
    s.LocalSubrs = &cff_->LocalSubrs;
    s.LocalBias = cff_->LocalBias;
    return s;
  }
  static const Index leer;
  s.LocalSubrs = &leer;
  s.LocalBias = 107;
  const std::size_t fd = static_cast<std::size_t>(glyph) < cff_->FdSelect.size() ? cff_->FdSelect[static_cast<std::size_t>(glyph)] : 0;
  if (fd < cff_->FdSubrs.size()) {
    s.LocalSubrs = &cff_->FdSubrs[fd];
    s.LocalBias = cff_->FdBias[fd];
  }
  return s;
}

bool GlyphBoundsReader::TryGetCffExactBounds(std::int32_t glyph, BoundsAccumulator& acc) const {
  if (static_cast<std::size_t>(glyph) >= cff_->CharStrings.Eintraege.size()) return false;
  try {
    CharStringState s = NeuerZustand(glyph);
    const auto [offset, laenge] = cff_->CharStrings.Eintraege[static_cast<std::size_t>(glyph)];
    Interpret(offset, laenge, acc, s, 0);
  } catch (const UngueltigeDaten&) {
    return false;
  }
  return acc.HasPoints();
}

void GlyphBoundsReader::Interpret(std::int32_t offset, std::int32_t length, BoundsAccumulator& acc,
                                  CharStringState& s, int depth) const {
  if (depth > HoechsteTiefe) Fehlt("CFF: CharString-Rekursion zu tief.");
  const std::uint8_t* d = cff_->Bytes.data();
  const std::int64_t tabelle = static_cast<std::int64_t>(cff_->Bytes.size());
  if (offset < 0 || length < 0 || std::int64_t{offset} + length > tabelle) Fehlt("CFF: CharString ausserhalb der Tabelle.");
  std::int64_t pos = offset;
  const std::int64_t ende = std::int64_t{offset} + length;
  auto& st = s.Stack;
  Zeichner z{acc, s};
  auto braucht = [&](std::int64_t anzahl) {
    if (pos + anzahl > tabelle) Fehlt("CFF: Zugriff jenseits der Tabelle.");
  };
  auto stems = [&] {
    s.Stems += static_cast<std::int64_t>(st.size() / 2);
    if (st.size() % 2) s.WidthSeen = true;
  };
  // The width operand goes before the moveto's own n operands, once per glyph.
  auto moveto = [&](std::size_t n) {
    if (!s.WidthSeen && st.size() > n) st.erase(st.begin());
    s.WidthSeen = true;
    if (st.size() < n) Fehlt("CFF: moveto ohne Operanden.");
  };
  while (pos < ende) {
    if (s.Ended) return;
    if (++s.Operations > HoechsteOperationen) Fehlt("CFF: zu viele CharString-Operationen.");
    const std::uint8_t b = d[pos];
    if (b >= 32 || b == 28) {
      if (b == 28) {
        braucht(3);
        st.push_back(static_cast<std::int16_t>(d[pos + 1] << 8 | d[pos + 2]));
        pos += 3;
      } else if (b <= 246) {
        st.push_back(b - 139);
        pos += 1;
      } else if (b <= 250) {
        braucht(2);
        st.push_back((b - 247) * 256 + d[pos + 1] + 108);
        pos += 2;
      } else if (b <= 254) {
        braucht(2);
        st.push_back(-(b - 251) * 256 - d[pos + 1] - 108);
        pos += 2;
      } else {
        braucht(5);
        const std::int32_t w = static_cast<std::int32_t>(std::uint32_t{d[pos + 1]} << 24 | std::uint32_t{d[pos + 2]} << 16 |
                                                         std::uint32_t{d[pos + 3]} << 8 | d[pos + 4]);
        st.push_back(w / 65536.0);
        pos += 5;
      }
      continue;
    }
    ++pos;
    const std::size_t n = st.size();
    switch (b) {
      case 1: case 3: case 18: case 23:
        stems();
        break;
      case 4:
        moveto(1);
        s.Y += st.back();
        z.Start();
        break;
      case 21:
        moveto(2);
        s.X += st[st.size() - 2];
        s.Y += st.back();
        z.Start();
        break;
      case 22:
        moveto(1);
        s.X += st.back();
        z.Start();
        break;
      case 5:
        for (std::size_t i = 0; i + 1 < n; i += 2) z.Linie(st[i], st[i + 1]);
        break;
      case 6: case 7: {
        bool waagrecht = b == 6;
        for (std::size_t i = 0; i < n; ++i, waagrecht = !waagrecht)
          waagrecht ? z.Linie(st[i], 0) : z.Linie(0, st[i]);
        break;
      }
      case 8:
        for (std::size_t i = 0; i + 5 < n; i += 6) z.Kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        break;
      case 24: {
        if (n < 2) Fehlt("CFF: rcurveline ohne Linie.");
        for (std::size_t i = 0; i + 6 <= n - 2; i += 6) z.Kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        z.Linie(st[n - 2], st[n - 1]);
        break;
      }
      case 25: {
        std::size_t i = 0;
        for (; n - i > 6; i += 2) z.Linie(st[i], st[i + 1]);
        for (; n - i >= 6; i += 6) z.Kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
        break;
      }
      case 26: case 27: {
        std::size_t i = 0;
        double erst = 0;
        if (n % 2) erst = st[i++];
        for (; i + 3 < n; i += 4, erst = 0) {
          if (b == 26) z.Kurve(erst, st[i], st[i + 1], st[i + 2], 0, st[i + 3]);
          else z.Kurve(st[i], erst, st[i + 1], st[i + 2], st[i + 3], 0);
        }
        break;
      }
      case 30: case 31: {
        bool waagrecht = b == 31;
        for (std::size_t i = 0; i + 3 < n; i += 4, waagrecht = !waagrecht) {
          const double letzt = n - i == 5 ? st[i + 4] : 0;
          if (waagrecht) z.Kurve(st[i], 0, st[i + 1], st[i + 2], letzt, st[i + 3]);
          else z.Kurve(0, st[i], st[i + 1], st[i + 2], st[i + 3], letzt);
        }
        break;
      }
      case 10: case 29: {
        if (st.empty()) Fehlt("CFF: callsubr ohne Index.");
        const Index& subrs = b == 10 ? *s.LocalSubrs : cff_->GlobalSubrs;
        const std::int64_t bias = b == 10 ? s.LocalBias : cff_->GlobalBias;
        const std::int64_t index = SaettigendGanz(st.back()) + bias;
        st.pop_back();
        if (index < 0 || index >= static_cast<std::int64_t>(subrs.Eintraege.size())) Fehlt("CFF: Subroutinen-Index ausserhalb.");
        const auto [so, sl] = subrs.Eintraege[static_cast<std::size_t>(index)];
        Interpret(so, sl, acc, s, depth + 1);
        continue;  // the stack is the caller's again
      }
      case 11:
        return;
      case 12: {
        if (pos >= tabelle) Fehlt("CFF: Zugriff jenseits der Tabelle.");
        const std::uint8_t e = d[pos++];
        if (e == 35 && n >= 12) {
          z.Kurve(st[0], st[1], st[2], st[3], st[4], st[5]);
          z.Kurve(st[6], st[7], st[8], st[9], st[10], st[11]);
        } else if (e == 34 && n >= 7) {
          z.Kurve(st[0], 0, st[1], st[2], st[3], 0);
          z.Kurve(st[4], 0, st[5], -st[2], st[6], 0);
        } else if (e == 36 && n >= 9) {
          z.Kurve(st[0], st[1], st[2], st[3], st[4], 0);
          z.Kurve(st[5], 0, st[6], st[7], st[8], -(st[1] + st[3] + st[7]));
        } else if (e == 37 && n >= 11) {
          const double dx = st[0] + st[2] + st[4] + st[6] + st[8];
          const double dy = st[1] + st[3] + st[5] + st[7] + st[9];
          z.Kurve(st[0], st[1], st[2], st[3], st[4], st[5]);
          if (std::fabs(dx) > std::fabs(dy)) z.Kurve(st[6], st[7], st[8], st[9], st[10], -dy);
          else z.Kurve(st[6], st[7], st[8], st[9], -dx, st[10]);
        }
        break;
      }
      case 14:
        if (!s.WidthSeen && (n == 1 || n == 5)) s.WidthSeen = true;
        if (n >= 4) Seac(s, acc, depth);
        s.Ended = true;
        break;
      case 19: case 20: {
        stems();
        st.clear();
        const std::int64_t bytes = (s.Stems + 7) / 8;
        if (pos + bytes > ende) Fehlt("CFF: hintmask jenseits des CharStrings.");
        pos += bytes;
        break;
      }
      default:
        break;  // reserved operators
    }
    st.clear();
  }
}

void GlyphBoundsReader::Seac(CharStringState& s, BoundsAccumulator& acc, int depth) const {
  const std::size_t n = s.Stack.size();
  const double adx = s.Stack[n - 4], ady = s.Stack[n - 3];
  const std::int64_t bchar = SaettigendGanz(s.Stack[n - 2]), achar = SaettigendGanz(s.Stack[n - 1]);
  if (!cff_->StandardGids) return;
  auto glyphVon = [&](std::int64_t code) {
    return code >= 0 && code <= 255 ? (*cff_->StandardGids)[static_cast<std::size_t>(code)] : 0;
  };
  const std::int32_t anzahl = static_cast<std::int32_t>(cff_->CharStrings.Eintraege.size());
  const std::int32_t teile[2] = {glyphVon(bchar), glyphVon(achar)};
  for (int i = 0; i < 2; ++i) {
    const std::int32_t g = teile[i];
    if (g <= 0 || g >= anzahl) continue;
    CharStringState teil = NeuerZustand(g);
    if (i == 1) {
      teil.X = adx;
      teil.Y = ady;
    }
    const auto [offset, laenge] = cff_->CharStrings.Eintraege[static_cast<std::size_t>(g)];
    Interpret(offset, laenge, acc, teil, depth + 1);
  }
}

}  // namespace ostrel::fonts
