#pragma once
// The Type 2 charstring core that the CFF outline reader and the CFF2 instancer share:
// number decoding (each word checked once by the byte cursor), the operand stack, the
// work limit, hint counting, subroutine calls and the path operators. What differs
// between the two stays with each of them as its rules (`Regeln`), a class the core is
// instantiated with:
//
//   static constexpr Type2Eigenheiten Art;           // the limits and forms below
//   static constexpr Type2Meldungen Meldung;         // what each failure says
//   void Anfang(double x, double y);                 // a moveto's point
//   void Linie(double x, double y);
//   void Kurve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3);
//   std::int64_t SubrBias(bool global);
//   bool SubrEintrag(bool global, std::int64_t index, std::int64_t& offset, std::int64_t& laenge);
//   void Endchar(Type2Stand& s, int tiefe);          // before the stack is cleared
//   void Vsindex(Type2Stand& s); void Blend(Type2Stand& s);  // with MitBlend

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "fonts/saettigend_intern.h"

namespace ostrel::fonts {

// The bias of a subroutine INDEX with `count` entries.
constexpr std::int64_t Type2Bias(std::size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

struct Type2Eigenheiten {
  int HoechsteTiefe = 10;  // subroutine (and accent) nesting
  std::int64_t HoechsteOperationen = 100'000;
  std::size_t HoechsteOperanden = 0;   // 0: the stack is not limited
  bool Streng = false;                 // fail on every malformed construct
  bool MitBreite = false;              // the width operand of CFF 1.0, and seac
  bool MitBlend = false;               // vsindex and blend of CFF2
  bool LinieAusDenLetzten = false;     // rcurveline's line: the last two operands
  bool RlinecurveBrauchtKurve = false; // rlinecurve fails without a whole curve
  bool ErsterBeiUngerade = false;      // hhcurveto/vvcurveto: any odd count leads
};

// A rule set leaves empty what it never raises.
struct Type2Meldungen {
  const char* Jenseits = nullptr;
  const char* ZuVieleOperationen = nullptr;
  const char* ZuVieleOperanden = nullptr;
  const char* ZuTief = nullptr;
  const char* AusserhalbDerTabelle = nullptr;
  const char* RcurvelineOhneLinie = nullptr;
  const char* RlinecurveOhneKurve = nullptr;
  const char* MovetoOhneOperanden = nullptr;
  const char* CallsubrOhneIndex = nullptr;
  const char* SubrIndexAusserhalb = nullptr;
  const char* HintmaskJenseits = nullptr;
};

// The state one charstring run shares with the subroutines it calls.
struct Type2Stand {
  std::vector<double> Stapel;
  double X = 0, Y = 0;
  std::int64_t Operationen = 0;
  std::int64_t Stems = 0;
  bool BreiteGesehen = false;
  bool Beendet = false;
};

template <class Regeln>
class Type2Kern {
 public:
  // Runs the charstring at [offset, offset + laenge) of `bytes`.
  static void Lauf(Regeln& r, Type2Stand& s, std::span<const std::uint8_t> bytes, std::int64_t offset,
                   std::int64_t laenge, int tiefe) {
    if (tiefe > Regeln::Art.HoechsteTiefe) {
      if constexpr (Regeln::Art.Streng) Fehlt(Regeln::Meldung.ZuTief);
      return;
    }
    // Reads past the bytes raise the rules' own message.
    static constexpr Leseverstoss Jenseits = Leseverstoss::Daten(Regeln::Meldung.Jenseits);
    const Lesezeiger z(bytes, Jenseits);
    if constexpr (Regeln::Art.Streng)
      if (offset < 0 || laenge < 0 || offset + laenge > z.Groesse()) Fehlt(Regeln::Meldung.AusserhalbDerTabelle);
    std::int64_t pos = offset;
    const std::int64_t ende = offset + laenge;
    const std::uint8_t* d = bytes.data();
    // One check a word, then its bytes: this loop runs for every outline drawn, and a
    // cursor read per byte costs it a twentieth of its time.
    auto braucht = [&](std::int64_t n) {
      if (!z.Enthaelt(pos, n)) z.Wirf();
    };
    auto& st = s.Stapel;
    auto lege = [&](double v) {
      if constexpr (Regeln::Art.HoechsteOperanden > 0)
        if (st.size() >= Regeln::Art.HoechsteOperanden) Fehlt(Regeln::Meldung.ZuVieleOperanden);
      st.push_back(v);
    };
    auto linie = [&](double dx, double dy) {
      s.X += dx;
      s.Y += dy;
      r.Linie(s.X, s.Y);
    };
    auto waagrecht = [&](double dx) {
      s.X += dx;
      r.Linie(s.X, s.Y);
    };
    auto senkrecht = [&](double dy) {
      s.Y += dy;
      r.Linie(s.X, s.Y);
    };
    auto kurve = [&](double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
      const double x0 = s.X, y0 = s.Y;
      const double x1 = x0 + dx1, y1 = y0 + dy1, x2 = x1 + dx2, y2 = y1 + dy2, x3 = x2 + dx3, y3 = y2 + dy3;
      r.Kurve(x0, y0, x1, y1, x2, y2, x3, y3);
      s.X = x3;
      s.Y = y3;
    };
    auto stems = [&] {
      s.Stems += static_cast<std::int64_t>(st.size() / 2);
      if constexpr (Regeln::Art.MitBreite)
        if (st.size() % 2) s.BreiteGesehen = true;
    };
    // The moveto's k operands: with a width, after it (once per glyph) and the last k;
    // without, the first k, missing ones 0.
    auto moveto = [&](std::size_t k, double& a, double& b) {
      if constexpr (Regeln::Art.MitBreite) {
        if (!s.BreiteGesehen && st.size() > k) st.erase(st.begin());
        s.BreiteGesehen = true;
        if (st.size() < k) Fehlt(Regeln::Meldung.MovetoOhneOperanden);
        a = st[st.size() - k];
        b = k == 2 ? st.back() : 0;
      } else {
        (void)k;
        a = st.size() > 0 ? st[0] : 0.0;
        b = st.size() > 1 ? st[1] : 0.0;
      }
    };
    while (pos < ende) {
      if (s.Beendet) return;
      if (++s.Operationen > Regeln::Art.HoechsteOperationen) Fehlt(Regeln::Meldung.ZuVieleOperationen);
      // The strict rules found the whole charstring inside the bytes on entry.
      if constexpr (!Regeln::Art.Streng) braucht(1);
      const std::uint8_t b = d[pos];
      if (b >= 32 || b == 28) {
        if (b == 28) {
          braucht(3);
          lege(static_cast<std::int16_t>(Lesezeiger::Be16(d + pos + 1)));
          pos += 3;
        } else if (b <= 246) {
          lege(b - 139);
          pos += 1;
        } else if (b <= 250) {
          braucht(2);
          lege((b - 247) * 256 + d[pos + 1] + 108);
          pos += 2;
        } else if (b <= 254) {
          braucht(2);
          lege(-(b - 251) * 256 - d[pos + 1] - 108);
          pos += 2;
        } else {
          braucht(5);
          lege(static_cast<std::int32_t>(Lesezeiger::Be32(d + pos + 1)) / 65536.0);
          pos += 5;
        }
        continue;
      }
      ++pos;
      const std::size_t n = st.size();
      if constexpr (Regeln::Art.MitBlend) {
        if (b == 16) {
          r.Blend(s);
          continue;  // the blended values stay for the next operator
        }
        if (b == 15) {
          r.Vsindex(s);
          st.clear();
          continue;
        }
      }
      switch (b) {
        case 1: case 3: case 18: case 23:
          stems();
          break;
        case 4: case 21: case 22: {
          double x = 0, y = 0;
          moveto(b == 21 ? 2 : 1, x, y);
          if (b == 4) {
            s.Y += x;
          } else {
            s.X += x;
            if (b == 21) s.Y += y;
          }
          r.Anfang(s.X, s.Y);
          break;
        }
        case 5:
          for (std::size_t i = 0; i + 1 < n; i += 2) linie(st[i], st[i + 1]);
          break;
        case 6: case 7: {
          bool w = b == 6;
          for (std::size_t i = 0; i < n; ++i, w = !w) w ? waagrecht(st[i]) : senkrecht(st[i]);
          break;
        }
        case 8:
          for (std::size_t i = 0; i + 5 < n; i += 6) kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
          break;
        case 24: {
          if (n < 2) Fehlt(Regeln::Meldung.RcurvelineOhneLinie);
          std::size_t i = 0;
          for (; i + 6 <= n - 2; i += 6) kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
          if constexpr (Regeln::Art.LinieAusDenLetzten) linie(st[n - 2], st[n - 1]);
          else linie(st[i], st[i + 1]);
          break;
        }
        case 25: {
          std::size_t i = 0;
          if constexpr (Regeln::Art.RlinecurveBrauchtKurve) {
            for (; i + 2 + 6 <= n; i += 2) linie(st[i], st[i + 1]);
            if (i + 6 > n) Fehlt(Regeln::Meldung.RlinecurveOhneKurve);
            kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
          } else {
            for (; n - i > 6; i += 2) linie(st[i], st[i + 1]);
            for (; n - i >= 6; i += 6) kurve(st[i], st[i + 1], st[i + 2], st[i + 3], st[i + 4], st[i + 5]);
          }
          break;
        }
        case 26: case 27: {
          std::size_t i = 0;
          double erst = 0;
          if (Regeln::Art.ErsterBeiUngerade ? n % 2 != 0 : n % 4 == 1) erst = st[i++];
          for (; i + 3 < n; i += 4, erst = 0) {
            if (b == 26) kurve(erst, st[i], st[i + 1], st[i + 2], 0, st[i + 3]);
            else kurve(st[i], erst, st[i + 1], st[i + 2], st[i + 3], 0);
          }
          break;
        }
        case 30: case 31: {
          bool w = b == 31;
          for (std::size_t i = 0; i + 3 < n; i += 4, w = !w) {
            const double letzt = n - i == 5 ? st[i + 4] : 0;
            if (w) kurve(st[i], 0, st[i + 1], st[i + 2], letzt, st[i + 3]);
            else kurve(0, st[i], st[i + 1], st[i + 2], st[i + 3], letzt);
          }
          break;
        }
        case 10: case 29: {
          const bool global = b == 29;
          if (st.empty()) {
            if constexpr (Regeln::Art.Streng) Fehlt(Regeln::Meldung.CallsubrOhneIndex);
            continue;
          }
          const std::int64_t index = SaettigendGanz(st.back()) + r.SubrBias(global);
          st.pop_back();
          std::int64_t o = 0, l = 0;
          if (index < 0 || !r.SubrEintrag(global, index, o, l)) {
            if constexpr (Regeln::Art.Streng) Fehlt(Regeln::Meldung.SubrIndexAusserhalb);
            continue;
          }
          Lauf(r, s, bytes, o, l, tiefe + 1);
          continue;  // the stack is the caller's again
        }
        case 11:
          return;
        case 12: {
          if constexpr (!Regeln::Art.Streng)
            if (pos >= ende) continue;  // a trailing escape byte: skipped, the stack stays
          braucht(1);
          const std::uint8_t e = d[pos++];
          if (e == 35 && n >= 12) {
            kurve(st[0], st[1], st[2], st[3], st[4], st[5]);
            kurve(st[6], st[7], st[8], st[9], st[10], st[11]);
          } else if (e == 34 && n >= 7) {
            kurve(st[0], 0, st[1], st[2], st[3], 0);
            kurve(st[4], 0, st[5], -st[2], st[6], 0);
          } else if (e == 36 && n >= 9) {
            kurve(st[0], st[1], st[2], st[3], st[4], 0);
            kurve(st[5], 0, st[6], st[7], st[8], -(st[1] + st[3] + st[7]));
          } else if (e == 37 && n >= 11) {
            const double dx = st[0] + st[2] + st[4] + st[6] + st[8];
            const double dy = st[1] + st[3] + st[5] + st[7] + st[9];
            kurve(st[0], st[1], st[2], st[3], st[4], st[5]);
            if (std::fabs(dx) > std::fabs(dy)) kurve(st[6], st[7], st[8], st[9], st[10], -dy);
            else kurve(st[6], st[7], st[8], st[9], -dx, st[10]);
          }
          break;
        }
        case 14:
          if constexpr (Regeln::Art.MitBreite)
            if (!s.BreiteGesehen && (n == 1 || n == 5)) s.BreiteGesehen = true;
          r.Endchar(s, tiefe);
          s.Beendet = true;
          break;
        case 19: case 20: {
          stems();
          st.clear();
          const std::int64_t maske = (s.Stems + 7) / 8;
          if constexpr (Regeln::Art.Streng)
            if (pos + maske > ende) Fehlt(Regeln::Meldung.HintmaskJenseits);
          pos += maske;
          break;
        }
        default:
          break;  // reserved operators
      }
      st.clear();
    }
  }

 private:
  [[noreturn]] static void Fehlt(const char* meldung) { throw BeschaedigteDaten(meldung); }
};

}  // namespace ostrel::fonts
