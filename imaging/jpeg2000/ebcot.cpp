// Code-block decoding: the three coding passes over stripes of four rows with their
// context rules, fed by the MQ arithmetic decoder. Per sample the block keeps flags in a
// frame one sample wider on every side, so neighbours outside the block read as
// insignificant without a test.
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

MqDecoder::MqDecoder(Bytes data) : t_(MqStates::Tabelle()), data_(data) {
  c_ = ByteAt(0) << 16;
  ByteIn();
  c_ <<= 7;
  ct_ -= 7;
  a_ = 0x8000;
}

void MqDecoder::ByteIn() {
  const std::uint32_t b = ByteAt(bp_);
  if (b == 0xFF) {
    const std::uint32_t b1 = ByteAt(bp_ + 1);
    if (b1 > 0x8F) {
      c_ += 0xFF00;
      ct_ = 8;
    } else {
      ++bp_;
      c_ += b1 << 9;
      ct_ = 7;
    }
  } else {
    ++bp_;
    c_ += ByteAt(bp_) << 8;
    ct_ = 8;
  }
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

constexpr std::uint8_t Sig = 1, Neg = 2, Besucht = 4, Verfeinert = 8;

// Zero-coding contexts by orientation and the counts of significant horizontal (0..2),
// vertical (0..2) and diagonal (0..4) neighbours.
struct Kontexte {
  std::uint8_t null[4][3][3][5];
  Kontexte() {
    for (int o = 0; o < 4; ++o)
      for (int h0 = 0; h0 < 3; ++h0)
        for (int v0 = 0; v0 < 3; ++v0)
          for (int d = 0; d < 5; ++d) {
            int h = h0, v = v0, k;
            if (o == 3) {
              const int s = h + v;
              if (d >= 3) k = 8;
              else if (d == 2) k = s >= 1 ? 7 : 6;
              else if (d == 1) k = s >= 2 ? 5 : (s == 1 ? 4 : 3);
              else k = s >= 2 ? 2 : s;
            } else {
              if (o == 1) std::swap(h, v);
              if (h == 2) k = 8;
              else if (h == 1) k = v >= 1 ? 7 : (d >= 1 ? 6 : 5);
              else if (v == 2) k = 4;
              else if (v == 1) k = 3;
              else k = d >= 2 ? 2 : d;
            }
            null[o][h0][v0][d] = static_cast<std::uint8_t>(k);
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
      : w_(w), h_(h), s_(w + 2), o_(static_cast<int>(o)), mq_(mq), t_(KontextTafel()) {
    f_.assign(static_cast<std::size_t>(s_) * (h + 2), 0);
    mag_.assign(static_cast<std::size_t>(w) * h, 0);
    ebene_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int i = 0; i < 19; ++i) cx_[i] = static_cast<std::uint8_t>(Jpeg2000Ebcot::InitialContext(i));
  }

  void Run(std::int32_t planes, std::int32_t passes) {
    int gelaufen = 0;
    for (std::int32_t b = planes - 1; b >= 0; --b) {
      for (auto& f : f_) f &= static_cast<std::uint8_t>(~Besucht);
      if (b != planes - 1) {
        Signifikanz(b);
        if (++gelaufen == passes) return;
        Verfeinerung(b);
        if (++gelaufen == passes) return;
      }
      Aufraeumen(b);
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
  int S(std::size_t k) const { return f_[k] & Sig; }
  int NullKontext(std::size_t k) const {
    const int h = S(k - 1) + S(k + 1);
    const int v = S(k - s_) + S(k + s_);
    const int d = S(k - s_ - 1) + S(k - s_ + 1) + S(k + s_ - 1) + S(k + s_ + 1);
    return t_.null[o_][h][v][d];
  }
  int Beitrag(std::size_t k) const { return (f_[k] & Sig) ? ((f_[k] & Neg) ? -1 : 1) : 0; }
  int Bit(int kontext) { return mq_.Decode(cx_[kontext]); }

  void WirdSignifikant(std::int32_t x, std::int32_t y, std::size_t k, std::int32_t b) {
    const int h = std::clamp(Beitrag(k - 1) + Beitrag(k + 1), -1, 1);
    const int v = std::clamp(Beitrag(k - s_) + Beitrag(k + s_), -1, 1);
    int kontext, xorbit = 0;
    if (h > 0) kontext = v > 0 ? 13 : (v == 0 ? 12 : 11);
    else if (h < 0) {
      kontext = v > 0 ? 11 : (v == 0 ? 12 : 13);
      xorbit = 1;
    } else {
      kontext = v == 0 ? 9 : 10;
      xorbit = v < 0 ? 1 : 0;
    }
    const int d = Bit(kontext) ^ xorbit;
    f_[k] |= static_cast<std::uint8_t>(Sig | (d ? Neg : 0));
    const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
    mag_[i] |= 1u << b;
    ebene_[i] = static_cast<std::uint8_t>(b);
  }

  template <class F>
  void Streifen(F&& f) {
    for (std::int32_t y0 = 0; y0 < h_; y0 += 4) {
      const std::int32_t y1 = std::min(y0 + 4, h_);
      for (std::int32_t x = 0; x < w_; ++x) f(x, y0, y1);
    }
  }

  void Signifikanz(std::int32_t b) {
    Streifen([&](std::int32_t x, std::int32_t y0, std::int32_t y1) {
      for (std::int32_t y = y0; y < y1; ++y) {
        const std::size_t k = Stelle(x, y);
        if (f_[k] & Sig) continue;
        const int z = NullKontext(k);
        if (z == 0) continue;
        f_[k] |= Besucht;
        if (Bit(z)) WirdSignifikant(x, y, k, b);
      }
    });
  }

  void Verfeinerung(std::int32_t b) {
    Streifen([&](std::int32_t x, std::int32_t y0, std::int32_t y1) {
      for (std::int32_t y = y0; y < y1; ++y) {
        const std::size_t k = Stelle(x, y);
        if ((f_[k] & (Sig | Besucht)) != Sig) continue;
        int kontext;
        if (f_[k] & Verfeinert) kontext = 16;
        else
          kontext = (S(k - 1) | S(k + 1) | S(k - s_) | S(k + s_) | S(k - s_ - 1) | S(k - s_ + 1) | S(k + s_ - 1) |
                     S(k + s_ + 1))
                        ? 15
                        : 14;
        const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
        if (Bit(kontext)) mag_[i] |= 1u << b;
        ebene_[i] = static_cast<std::uint8_t>(b);
        f_[k] |= Verfeinert;
      }
    });
  }

  void Aufraeumen(std::int32_t b) {
    Streifen([&](std::int32_t x, std::int32_t y0, std::int32_t y1) {
      std::int32_t y = y0;
      if (y1 - y0 == 4) {
        bool lauf = true;
        for (std::int32_t r = y0; r < y1 && lauf; ++r) {
          const std::size_t k = Stelle(x, r);
          lauf = (f_[k] & (Sig | Besucht)) == 0 && NullKontext(k) == 0;
        }
        if (lauf) {
          if (!Bit(17)) return;
          const int i = (Bit(18) << 1) | Bit(18);
          y = y0 + i;
          WirdSignifikant(x, y, Stelle(x, y), b);
          ++y;
        }
      }
      for (; y < y1; ++y) {
        const std::size_t k = Stelle(x, y);
        if (f_[k] & (Sig | Besucht)) continue;
        if (Bit(NullKontext(k))) WirdSignifikant(x, y, k, b);
      }
    });
  }

  std::int32_t w_, h_, s_;
  int o_;
  MqDecoder& mq_;
  const Kontexte& t_;
  std::vector<std::uint8_t> f_;
  std::vector<std::uint32_t> mag_;
  std::vector<std::uint8_t> ebene_;
  std::array<std::uint8_t, 19> cx_;
};

}  // namespace

std::vector<std::int32_t> Jpeg2000Ebcot::Decode(Bytes data, std::int32_t width, std::int32_t height,
                                                std::int32_t bitPlanes, Jpeg2000Subband orientation,
                                                std::int32_t passes, std::vector<std::uint8_t>* nullEbene) {
  if (width <= 0 || height <= 0) throw BereichsFehler("w", std::nullopt, "Der Wert liegt ausserhalb des erlaubten Bereichs.");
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
