// Code-block decoding: the three coding passes over stripes of four rows with their
// context rules, fed by the MQ arithmetic decoder. Neighbours outside the block read as
// insignificant through a frame around it, without a test. One block's state lives in
// scratch the caller reuses from block to block.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"
#include "imaging/jpeg2000/mq_tabelle_intern.h"

namespace ostrel::imaging {

const MqStates& MqStates::Tabelle() {
  static const MqStates t = [] {
    MqStates s{};
    for (std::size_t i = 0; i < j2k::MqZeilen.size(); ++i) {
      const auto& z = j2k::MqZeilen[i];
      for (std::uint8_t mps = 0; mps < 2; ++mps) {
        const std::size_t k = 2 * i + mps;
        s.Qe[k] = z.Qe;
        s.NachMps[k] = static_cast<std::uint8_t>(2 * z.Nmps + mps);
        s.NachLps[k] = static_cast<std::uint8_t>(2 * z.Nlps + (z.Wechsel ? 1 - mps : mps));
      }
    }
    return s;
  }();
  return t;
}

MqDecoder::MqDecoder(Bytes data) : t_(&MqStates::Tabelle()), data_(data) {
  c_ = ByteAt(0) << 16;
  ByteIn();
  c_ <<= 7;
  ct_ -= 7;
  a_ = 0x8000;
}

std::int32_t Jpeg2000Ebcot::InitialContext(int nummer) {
  switch (nummer) {
    case 0: return 2 * 4;
    case 17: return 2 * 3;
    case 18: return 2 * 46;
    default: return 0;
  }
}

namespace {

// Per sample, in a frame one sample wider on every side: the significance of the eight
// neighbours (bits 0..7: W, E, N, S, NW, NE, SW, SE), the signs of the four direct ones
// (bits 12..15, W, E, N, S negative), and the sample's own state. A sample that becomes
// significant tells its neighbours, so a context is one table read.
constexpr std::uint32_t W = 1, E = 2, N = 4, Su = 8, NW = 16, NE = 32, SW = 64, SE = 128;
constexpr std::uint32_t Sig = 1u << 8, Besucht = 1u << 9, Verfeinert = 1u << 10, Neg = 1u << 11;
constexpr std::uint32_t NegW = 1u << 12, NegE = 1u << 13, NegN = 1u << 14, NegS = 1u << 15;

struct Kontexte {
  std::uint8_t null[4][256];
  std::uint8_t zeichen[256];  // context in the low 5 bits, the xor bit in bit 7
  Kontexte() {
    for (int o = 0; o < 4; ++o)
      for (int m = 0; m < 256; ++m) {
        const int h0 = !!(m & W) + !!(m & E), v0 = !!(m & N) + !!(m & Su);
        const int d = !!(m & NW) + !!(m & NE) + !!(m & SW) + !!(m & SE);
        int h = h0, v = v0, k;
        if (o == 3) {
          const int sum = h + v;
          if (d >= 3) k = 8;
          else if (d == 2) k = sum >= 1 ? 7 : 6;
          else if (d == 1) k = sum >= 2 ? 5 : (sum == 1 ? 4 : 3);
          else k = sum >= 2 ? 2 : sum;
        } else {
          if (o == 1) std::swap(h, v);
          if (h == 2) k = 8;
          else if (h == 1) k = v >= 1 ? 7 : (d >= 1 ? 6 : 5);
          else if (v == 2) k = 4;
          else if (v == 1) k = 3;
          else k = d >= 2 ? 2 : d;
        }
        null[o][m] = static_cast<std::uint8_t>(k);
      }
    // Index: bits 0..3 significance of W, E, N, S; bits 4..7 their negative signs.
    for (int m = 0; m < 256; ++m) {
      auto beitrag = [&](int i) { return (m >> i) & 1 ? ((m >> (i + 4)) & 1 ? -1 : 1) : 0; };
      const int h = std::clamp(beitrag(0) + beitrag(1), -1, 1);
      const int v = std::clamp(beitrag(2) + beitrag(3), -1, 1);
      int kontext, xorbit = 0;
      if (h > 0) kontext = v > 0 ? 13 : (v == 0 ? 12 : 11);
      else if (h < 0) {
        kontext = v > 0 ? 11 : (v == 0 ? 12 : 13);
        xorbit = 1;
      } else {
        kontext = v == 0 ? 9 : 10;
        xorbit = v < 0 ? 1 : 0;
      }
      zeichen[m] = static_cast<std::uint8_t>(kontext | (xorbit << 7));
    }
  }
};

const Kontexte& KontextTafel() {
  static const Kontexte k;
  return k;
}

// Per context index (2 x state + MPS): Qe in bits 0..15, the index after an MPS in bits
// 16..23, after an LPS in bits 24..31, so a decision reads one word.
struct MqGepackt {
  std::uint32_t e[94];
};

const MqGepackt& Gepackt() {
  static const MqGepackt g = [] {
    const MqStates& t = MqStates::Tabelle();
    MqGepackt p{};
    for (int i = 0; i < 94; ++i)
      p.e[i] = t.Qe[i] | (std::uint32_t{t.NachMps[i]} << 16) | (std::uint32_t{t.NachLps[i]} << 24);
    return p;
  }();
  return g;
}

// The arithmetic decoder's registers as one pass's locals, so that they stay in
// registers. The bytes end in FF FF, which reads as the marker the decoder stops at, as
// bytes past the end must: no position test per byte.
struct Mq {
  std::uint32_t a, c;
  int ct;
  const std::uint8_t* bp;
};

[[gnu::always_inline]] inline void ByteIn(Mq& m) {
  const std::uint32_t b = m.bp[0];
  if (b == 0xFF) {
    const std::uint32_t b1 = m.bp[1];
    if (b1 > 0x8F) {
      m.c += 0xFF00;
      m.ct = 8;
    } else {
      ++m.bp;
      m.c += b1 << 9;
      m.ct = 7;
    }
  } else {
    ++m.bp;
    m.c += std::uint32_t{m.bp[0]} << 8;
    m.ct = 8;
  }
}

// All shifts a renormalisation needs at once, reading bytes where the counter runs out.
[[gnu::always_inline]] inline void Renorm(Mq& m) {
  int n = std::countl_zero(m.a) - 16;
  while (n > m.ct) {
    m.a <<= m.ct;
    m.c <<= m.ct;
    n -= m.ct;
    ByteIn(m);
  }
  m.a <<= n;
  m.c <<= n;
  m.ct -= n;
}

[[gnu::always_inline]] inline std::uint32_t Entscheide(Mq& m, const std::uint32_t* tab, std::uint8_t& cx) {
  const std::uint32_t e = tab[cx];
  const std::uint32_t qe = e & 0xFFFF;
  const std::uint32_t mps = cx & 1u;
  m.a -= qe;
  std::uint32_t d;
  if ((m.c >> 16) < qe) {
    if (m.a < qe) {
      d = mps;
      cx = static_cast<std::uint8_t>(e >> 16);
    } else {
      d = mps ^ 1u;
      cx = static_cast<std::uint8_t>(e >> 24);
    }
    m.a = qe;
  } else {
    m.c -= qe << 16;
    if (m.a & 0x8000) return mps;
    if (m.a < qe) {
      d = mps ^ 1u;
      cx = static_cast<std::uint8_t>(e >> 24);
    } else {
      d = mps;
      cx = static_cast<std::uint8_t>(e >> 16);
    }
  }
  Renorm(m);
  return d;
}

// Four 16-bit lanes of a stripe column, lane i = row i of the stripe.
constexpr std::uint64_t Spur(std::uint64_t v) { return v * 0x0001000100010001ull; }

enum class Pass : std::uint8_t { Signifikanz, Verfeinerung, Aufraeumen };

// One code-block's state. The flags are stored column by column, each column one
// sample above and at least one below the block, so that a stripe column's four samples
// are one aligned 64-bit word: a column with nothing to code in a pass is passed with one
// test. Magnitudes share the flags' layout.
class Block {
 public:
  Block(std::int32_t w, std::int32_t h, Jpeg2000Subband o, Jpeg2000Ebcot::Arbeit& a)
      : w_(w), h_(h), s_(((h + 3) & ~3) + 8), null_(KontextTafel().null[static_cast<int>(o)]),
        zeichen_(KontextTafel().zeichen), tab_(Gepackt().e) {
    const std::size_t n = static_cast<std::size_t>(w + 2) * static_cast<std::size_t>(s_);
    a.flags.assign(n, 0);
    a.betrag.assign(n, 0);
    f_ = a.flags.data();
    mag_ = a.betrag.data();
    for (int i = 0; i < 19; ++i) cx_[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
    const std::uint8_t* bp = a.daten.data();
    mq_.bp = bp;
    mq_.c = std::uint32_t{bp[0]} << 16;
    ByteIn(mq_);
    mq_.c <<= 7;
    mq_.ct -= 7;
    mq_.a = 0x8000;
  }

  void Run(std::int32_t planes, std::int32_t passes) {
    int gelaufen = 0;
    for (std::int32_t b = planes - 1; b >= 0; --b) {
      ebene_ = b;
      if (b != planes - 1) {
        letzter_ = Pass::Signifikanz;
        Signifikanz(b);
        if (++gelaufen == passes) return;
        letzter_ = Pass::Verfeinerung;
        Verfeinerung(b);
        if (++gelaufen == passes) return;
      }
      letzter_ = Pass::Aufraeumen;
      Aufraeumen(b);  // also clears the visited marks for the next bit-plane
      if (++gelaufen == passes) return;
    }
  }

  // Calls schreibe(x, y, value, bis Ebene 0) for every sample of the block, row by row.
  // A coefficient sits at the middle of what its lowest decoded bit-plane left open. That
  // plane is the last one a pass ran in, except after a significance pass, which leaves
  // the samples significant before it (not visited by it) at the plane above.
  template <class F>
  void Ergebnis(F&& schreibe) const {
    const bool nachSignifikanz = letzter_ == Pass::Signifikanz;
    for (std::int32_t y = 0; y < h_; ++y)
      for (std::int32_t x = 0; x < w_; ++x) {
        const std::size_t k = Stelle(x, y);
        std::uint32_t m = mag_[k];
        if (m == 0) {
          schreibe(x, y, 0, false);
          continue;
        }
        const std::uint32_t fl = f_[k];
        const std::int32_t e = nachSignifikanz && !(fl & Besucht) ? ebene_ + 1 : ebene_;
        if (e > 0) m |= 1u << (e - 1);
        const std::int32_t v = static_cast<std::int32_t>(m);
        schreibe(x, y, (fl & Neg) ? -v : v, e == 0);
      }
  }

 private:
  std::size_t Stelle(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x + 1) * static_cast<std::size_t>(s_) + 4 + static_cast<std::size_t>(y);
  }

  static std::uint64_t Lade(const std::uint16_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // The mask of the stripe's rows that lie in the block (the last stripe may be shorter).
  std::uint64_t Maske(std::int32_t y0) const {
    const std::int32_t zeilen = std::min(4, h_ - y0);
    return zeilen == 4 ? ~std::uint64_t{0} : (std::uint64_t{1} << (16 * zeilen)) - 1;
  }

  // The values of one pass kept in locals: stores through the flags cannot reach them.
  struct Lokal {
    Mq mq;
    std::uint16_t* f;
    std::uint32_t* mag;
    const std::uint8_t* null;
    const std::uint8_t* zeichen;
    const std::uint32_t* tab;
    std::uint8_t* cx;
    std::ptrdiff_t s;
    std::uint32_t bit;
  };
  Lokal Hole(std::int32_t b) {
    return {mq_, f_, mag_, null_, zeichen_, tab_, cx_, s_, 1u << b};
  }

  [[gnu::always_inline]] static void WirdSignifikant(Lokal& l, std::uint16_t* p) {
    const std::uint32_t fl = *p;
    const std::uint8_t z = l.zeichen[(fl & 15) | ((fl >> 8) & 0xF0)];
    const std::uint32_t neg = Entscheide(l.mq, l.tab, l.cx[z & 31]) ^ (z >> 7);
    const std::ptrdiff_t s = l.s;
    *p = static_cast<std::uint16_t>(fl | Sig | neg * Neg);
    // Column-major: -1 is the sample above, -s the one to the left.
    p[-1] = static_cast<std::uint16_t>(p[-1] | Su | neg * NegS);
    p[1] = static_cast<std::uint16_t>(p[1] | N | neg * NegN);
    p[-s] = static_cast<std::uint16_t>(p[-s] | E | neg * NegE);
    p[s] = static_cast<std::uint16_t>(p[s] | W | neg * NegW);
    p[-s - 1] |= SE;
    p[-s + 1] |= NE;
    p[s - 1] |= SW;
    p[s + 1] |= NW;
    l.mag[p - l.f] |= l.bit;
  }

  void Signifikanz(std::int32_t b) {
    Lokal l = Hole(b);
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::uint64_t maske = Maske(y0);
      const int zeilen = std::min(4, h_ - y0);
      std::uint16_t* spalte = l.f + l.s + 4 + y0;
      for (std::int32_t x = 0; x < w_; ++x, spalte += l.s) {
        const std::uint64_t v = Lade(spalte);
        // Lanes with a significant neighbour that are not significant themselves. Nothing
        // in a column changes unless one of its samples is coded.
        const std::uint64_t offen = ((v & Spur(0xFF)) + Spur(0xFF)) & ~v & Spur(Sig) & maske;
        if (!offen) continue;
        for (int i = std::countr_zero(offen) >> 4; i < zeilen; ++i) {
          std::uint16_t* p = spalte + i;
          const std::uint32_t fl = *p;
          if ((fl & Sig) || (fl & 0xFF) == 0) continue;
          *p = static_cast<std::uint16_t>(fl | Besucht);
          if (Entscheide(l.mq, l.tab, l.cx[l.null[fl & 0xFF]])) WirdSignifikant(l, p);
        }
      }
    }
    mq_ = l.mq;
  }

  void Verfeinerung(std::int32_t b) {
    Lokal l = Hole(b);
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::uint64_t maske = Maske(y0);
      std::uint16_t* spalte = l.f + l.s + 4 + y0;
      for (std::int32_t x = 0; x < w_; ++x, spalte += l.s) {
        const std::uint64_t v = Lade(spalte);
        // Significant and not visited; a refinement changes only its own sample.
        std::uint64_t offen = v & ~(v >> 1) & Spur(Sig) & maske;
        while (offen) {
          std::uint16_t* p = spalte + (std::countr_zero(offen) >> 4);
          offen &= offen - 1;
          const std::uint32_t fl = *p;
          const int kontext = (fl & Verfeinert) ? 16 : ((fl & 0xFF) ? 15 : 14);
          if (Entscheide(l.mq, l.tab, l.cx[kontext])) l.mag[p - l.f] |= l.bit;
          *p = static_cast<std::uint16_t>(fl | Verfeinert);
        }
      }
    }
    mq_ = l.mq;
  }

  void Aufraeumen(std::int32_t b) {
    Lokal l = Hole(b);
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::uint64_t maske = Maske(y0);
      const int zeilen = std::min(4, h_ - y0);
      std::uint16_t* spalte = l.f + l.s + 4 + y0;
      for (std::int32_t x = 0; x < w_; ++x, spalte += l.s) {
        const std::uint64_t v = Lade(spalte);
        int i = 0;
        if (zeilen == 4 && (v & Spur(0xFF | Sig | Besucht)) == 0) {
          // Nothing around and nothing coded: the run-length mode, no visited marks to clear.
          if (!Entscheide(l.mq, l.tab, l.cx[17])) continue;
          // The uniform context gives the row's high bit first.
          const std::uint32_t hoch = Entscheide(l.mq, l.tab, l.cx[18]);
          i = static_cast<int>((hoch << 1) | Entscheide(l.mq, l.tab, l.cx[18]));
          WirdSignifikant(l, spalte + i);
          ++i;
        } else if (!(~(v | (v >> 1)) & Spur(Sig) & maske)) {
          // Every sample significant or visited: only the marks to clear.
          std::uint64_t w = v & ~Spur(Besucht);
          std::memcpy(spalte, &w, sizeof w);
          continue;
        }
        for (; i < zeilen; ++i) {
          std::uint16_t* p = spalte + i;
          const std::uint32_t fl = *p;
          if (!(fl & (Sig | Besucht)) && Entscheide(l.mq, l.tab, l.cx[l.null[fl & 0xFF]])) WirdSignifikant(l, p);
        }
        std::uint64_t w = Lade(spalte) & ~Spur(Besucht);
        std::memcpy(spalte, &w, sizeof w);
      }
    }
    mq_ = l.mq;
  }

  std::int32_t w_, h_;
  std::ptrdiff_t s_;
  const std::uint8_t* null_;
  const std::uint8_t* zeichen_;
  const std::uint32_t* tab_;
  std::uint16_t* f_ = nullptr;
  std::uint32_t* mag_ = nullptr;
  Mq mq_{};
  std::uint8_t cx_[19];
  std::int32_t ebene_ = 0;
  Pass letzter_ = Pass::Aufraeumen;
};

// Runs the passes of one block and hands each sample to `schreibe`; false when nothing
// was decoded (the block is all zeros).
template <class F>
bool Dekodiere(Bytes data, std::int32_t width, std::int32_t height, std::int32_t bitPlanes,
               Jpeg2000Subband orientation, std::int32_t passes, Jpeg2000Ebcot::Arbeit& arbeit, F&& schreibe) {
  if (width <= 0 || height <= 0)
    throw BereichsFehler("w", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  if (bitPlanes <= 0 || passes <= 0) return false;
  // Magnitudes are 32-bit: a block claiming more bit-planes than a sample of 31 bits
  // needs cannot come from such a sample.
  if (bitPlanes > 31)
    throw NichtUnterstuetzt("JPEG 2000: Code-Blocks mit mehr als 31 Bitebenen werden nicht dekodiert.");
  arbeit.daten.assign(data.begin(), data.end());
  arbeit.daten.push_back(0xFF);
  arbeit.daten.push_back(0xFF);
  Block block(width, height, orientation, arbeit);
  block.Run(bitPlanes, passes);
  block.Ergebnis(schreibe);
  return true;
}

}  // namespace

template <class T>
void Jpeg2000Ebcot::DecodeInto(Bytes data, std::int32_t width, std::int32_t height, std::int32_t bitPlanes,
                               Jpeg2000Subband orientation, std::int32_t passes, T* ziel, std::int64_t abstand,
                               double schritt, Arbeit& arbeit) {
  const bool gelaufen = Dekodiere(data, width, height, bitPlanes, orientation, passes, arbeit,
                                  [&](std::int32_t x, std::int32_t y, std::int32_t q, bool bisNull) {
                                    if constexpr (std::is_same_v<T, float>)
                                      ziel[x + y * abstand] = static_cast<float>(
                                          Jpeg2000Quantization::Dequantize(q, schritt, bisNull ? 0.5 : 0.0));
                                    else
                                      ziel[x + y * abstand] = q;
                                  });
  if (!gelaufen)
    for (std::int32_t y = 0; y < height; ++y) std::fill_n(ziel + y * abstand, width, T{});
}

template void Jpeg2000Ebcot::DecodeInto(Bytes, std::int32_t, std::int32_t, std::int32_t, Jpeg2000Subband,
                                        std::int32_t, std::int32_t*, std::int64_t, double, Arbeit&);
template void Jpeg2000Ebcot::DecodeInto(Bytes, std::int32_t, std::int32_t, std::int32_t, Jpeg2000Subband,
                                        std::int32_t, float*, std::int64_t, double, Arbeit&);

std::vector<std::int32_t> Jpeg2000Ebcot::Decode(Bytes data, std::int32_t width, std::int32_t height,
                                                std::int32_t bitPlanes, Jpeg2000Subband orientation,
                                                std::int32_t passes, std::vector<std::uint8_t>* nullEbene) {
  if (width <= 0 || height <= 0)
    throw BereichsFehler("w", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  std::vector<std::int32_t> aus(static_cast<std::size_t>(width) * height, 0);
  if (nullEbene) nullEbene->assign(aus.size(), 0);
  Arbeit arbeit;
  Dekodiere(data, width, height, bitPlanes, orientation, passes, arbeit,
            [&](std::int32_t x, std::int32_t y, std::int32_t q, bool bisNull) {
              const std::size_t i = static_cast<std::size_t>(y) * width + x;
              aus[i] = q;
              if (nullEbene && q != 0 && bisNull) (*nullEbene)[i] = 1;
            });
  return aus;
}

}  // namespace ostrel::imaging
