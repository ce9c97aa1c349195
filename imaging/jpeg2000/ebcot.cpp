// Code-block decoding: the three coding passes over stripes of four rows with their
// context rules, fed by the MQ arithmetic decoder. Neighbours outside the block read as
// insignificant through a frame around it, without a test.
#include <algorithm>
#include <array>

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

class Block {
 public:
  Block(std::int32_t w, std::int32_t h, Jpeg2000Subband o, MqDecoder& mq)
      : w_(w), h_(h), s_(w + 2), mq_(mq), null_(KontextTafel().null[static_cast<int>(o)]),
        zeichen_(KontextTafel().zeichen) {
    f_.assign(static_cast<std::size_t>(s_) * (h + 2), 0);
    mag_.assign(static_cast<std::size_t>(w) * h, 0);
    ebene_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int i = 0; i < 19; ++i) cx_[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
  }

  void Run(std::int32_t planes, std::int32_t passes) {
    int gelaufen = 0;
    for (std::int32_t b = planes - 1; b >= 0; --b) {
      if (b != planes - 1) {
        Signifikanz(b);
        if (++gelaufen == passes) return;
        Verfeinerung(b);
        if (++gelaufen == passes) return;
      }
      Aufraeumen(b);  // also clears the visited marks for the next bit-plane
      if (++gelaufen == passes) return;
    }
  }

  void Ergebnis(std::vector<std::int32_t>& aus, std::vector<std::uint8_t>* nullEbene) const {
    for (std::int32_t y = 0; y < h_; ++y)
      for (std::int32_t x = 0; x < w_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
        std::uint32_t m = mag_[i];
        if (m == 0) continue;
        // Each coefficient sits at the middle of what its lowest decoded bit-plane left open.
        const int e = ebene_[i];
        if (e > 0) m |= 1u << (e - 1);
        else if (nullEbene) (*nullEbene)[i] = 1;
        const std::int32_t v = static_cast<std::int32_t>(m);
        aus[i] = (f_[Stelle(x, y)] & Neg) ? -v : v;
      }
  }

 private:
  std::size_t Stelle(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y + 1) * s_ + static_cast<std::size_t>(x + 1);
  }

  void WirdSignifikant(MqDecoder& mq, std::int32_t x, std::int32_t y, std::size_t k, std::int32_t b) {
    const std::uint32_t f = f_[k];
    const std::uint32_t index = (f & 15) | ((f >> 8) & 0xF0);
    const std::uint8_t z = zeichen_[index];
    const int negativ = mq.Decode(cx_[z & 31]) ^ (z >> 7);
    f_[k] |= Sig | (negativ ? Neg : 0u);
    std::uint16_t* p = f_.data() + k;
    p[-1] |= E | (negativ ? NegE : 0u);
    p[1] |= W | (negativ ? NegW : 0u);
    p[-s_] |= Su | (negativ ? NegS : 0u);
    p[s_] |= N | (negativ ? NegN : 0u);
    p[-s_ - 1] |= SE;
    p[-s_ + 1] |= SW;
    p[s_ - 1] |= NE;
    p[s_ + 1] |= NW;
    const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
    mag_[i] |= 1u << b;
    ebene_[i] = static_cast<std::uint8_t>(b);
  }

  void Signifikanz(std::int32_t b) {
    // A local copy keeps the decoder's registers out of reach of the stores below.
    MqDecoder mq = mq_;
    auto Bit = [&](int kontext) { return mq.Decode(cx_[kontext]); };
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::int32_t y1 = std::min(y0 + 4, h_);
      for (std::int32_t x = 0; x < w_; ++x)
        for (std::int32_t y = y0; y < y1; ++y) {
          const std::size_t k = Stelle(x, y);
          const std::uint32_t f = f_[k];
          if ((f & Sig) || (f & 0xFF) == 0) continue;
          f_[k] = f | Besucht;
          if (Bit(null_[f & 0xFF])) WirdSignifikant(mq, x, y, k, b);
        }
    }
    mq_ = mq;
  }

  void Verfeinerung(std::int32_t b) {
    // A local copy keeps the decoder's registers out of reach of the stores below.
    MqDecoder mq = mq_;
    auto Bit = [&](int kontext) { return mq.Decode(cx_[kontext]); };
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::int32_t y1 = std::min(y0 + 4, h_);
      for (std::int32_t x = 0; x < w_; ++x)
        for (std::int32_t y = y0; y < y1; ++y) {
          const std::size_t k = Stelle(x, y);
          const std::uint32_t f = f_[k];
          if ((f & (Sig | Besucht)) != Sig) continue;
          const int kontext = (f & Verfeinert) ? 16 : ((f & 0xFF) ? 15 : 14);
          const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
          if (Bit(kontext)) mag_[i] |= 1u << b;
          ebene_[i] = static_cast<std::uint8_t>(b);
          f_[k] = f | Verfeinert;
        }
    }
    mq_ = mq;
  }

  void Aufraeumen(std::int32_t b) {
    // A local copy keeps the decoder's registers out of reach of the stores below.
    MqDecoder mq = mq_;
    auto Bit = [&](int kontext) { return mq.Decode(cx_[kontext]); };
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::int32_t y1 = std::min(y0 + 4, h_);
      for (std::int32_t x = 0; x < w_; ++x) {
        std::int32_t y = y0;
        const std::size_t k0 = Stelle(x, y0);
        if (y1 - y0 == 4) {
          constexpr std::uint32_t stoert = 0xFF | Sig | Besucht;
          if (!((f_[k0] | f_[k0 + s_] | f_[k0 + 2 * s_] | f_[k0 + 3 * s_]) & stoert)) {
            if (!Bit(17)) continue;
            // The uniform context gives the row's high bit first; one statement each,
            // since the operands of | may be evaluated in either order.
            const int hoch = Bit(18);
            const int i = (hoch << 1) | Bit(18);
            y = y0 + i;
            WirdSignifikant(mq, x, y, Stelle(x, y), b);
            ++y;
          }
        }
        for (; y < y1; ++y) {
          const std::size_t k = Stelle(x, y);
          const std::uint32_t f = f_[k];
          if (!(f & (Sig | Besucht)) && Bit(null_[f & 0xFF])) WirdSignifikant(mq, x, y, k, b);
        }
        for (std::int32_t r = y0; r < y1; ++r) f_[Stelle(x, r)] &= ~Besucht;
      }
    }
    mq_ = mq;
  }

  std::int32_t w_, h_, s_;
  MqDecoder& mq_;
  const std::uint8_t* null_;
  const std::uint8_t* zeichen_;
  std::vector<std::uint16_t> f_;
  std::vector<std::uint32_t> mag_;
  std::vector<std::uint8_t> ebene_;
  std::array<std::uint8_t, 19> cx_;
};

}  // namespace

std::vector<std::int32_t> Jpeg2000Ebcot::Decode(Bytes data, std::int32_t width, std::int32_t height,
                                                std::int32_t bitPlanes, Jpeg2000Subband orientation,
                                                std::int32_t passes, std::vector<std::uint8_t>* nullEbene) {
  if (width <= 0 || height <= 0)
    throw BereichsFehler("w", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
  std::vector<std::int32_t> aus(static_cast<std::size_t>(width) * height, 0);
  if (nullEbene) nullEbene->assign(aus.size(), 0);
  if (bitPlanes <= 0 || passes <= 0) return aus;
  // Magnitudes are 32-bit: a block claiming more bit-planes than a sample of 31 bits
  // needs cannot come from such a sample.
  if (bitPlanes > 31)
    throw NichtUnterstuetzt("JPEG 2000: Code-Blocks mit mehr als 31 Bitebenen werden nicht dekodiert.");
  MqDecoder mq(data);
  Block block(width, height, orientation, mq);
  block.Run(bitPlanes, passes);
  block.Ergebnis(aus, nullEbene);
  return aus;
}

}  // namespace ostrel::imaging
