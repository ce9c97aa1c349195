// JPEG XL patches (rectangles from saved reference frames blended into a frame) and
// synthetic noise (seeded grain added to the XYB planes).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const char* text) { throw BeschaedigteDaten(std::string("JPEG XL: ") + text); }

}  // namespace

// Reads a number of sources, each a rectangle in a reference frame with one or more positions in
// this frame. Each position becomes its own Flicken with a copy of the source, so Apply walks one
// flat list. Every index and rectangle is checked here, and Apply relies on that: it has to get
// the same references and the same frame width.
JpegXlPatches JpegXlPatches::Read(JpegXlBitReader& r, std::int32_t breite, std::int32_t hoehe, std::int32_t zusatz,
                                  const std::array<JpegXlReferenz, 4>& referenzen) {
  JpegXlAnsReader ans(JpegXlEntropy::ReadHistograms(r, 10, false), r, 0);
  auto lies = [&](std::int32_t k) -> std::int64_t {
    const std::uint32_t v = ans.ReadHybridUint(k, r);
    // Values from 2^31 up become 0x7FFFFFFF. The casts to 32 bits below then stay non-negative,
    // and 64-bit sums such as x0 + w cannot overflow before they are compared.
    return v >= 0x80000000u ? 0x7FFFFFFF : static_cast<std::int64_t>(v);
  };
  // Limits the count by the frame's area: 1920 x 1080 allows 518400 + 1024 = 519424 sources. The
  // product is formed in 64 bits.
  const std::int64_t L = static_cast<std::int64_t>(breite) * hoehe / 4 + 1024;
  const std::int64_t n = lies(0);
  if (n > L) Kaputt("zu viele Flicken.");
  JpegXlPatches p;
  std::int64_t gesamt = 0;
  for (std::int64_t i = 0; i < n; ++i) {
    Quelle q;
    const std::int64_t slot = lies(1);
    // The slot is tested before it is used as an index; an empty Farbe marks a slot without a
    // saved frame.
    if (slot > 3 || referenzen[static_cast<std::size_t>(slot)].Farbe.empty())
      Kaputt("ein Flicken verweist auf einen fehlenden Rahmen.");
    const JpegXlReferenz& ref = referenzen[static_cast<std::size_t>(slot)];
    if (!ref.VorFarbtransformation) Kaputt("Flicken duerfen keinen farbtransformierten Rahmen benutzen.");
    q.Ref = static_cast<std::int32_t>(slot);
    // The declarators are evaluated from left to right, which is the order in the stream. Width
    // and height are stored less one, so neither can be 0.
    const std::int64_t x0 = lies(3), y0 = lies(3), w = lies(2) + 1, h = lies(2) + 1;
    if (x0 + w > ref.Breite || y0 + h > ref.Hoehe) Kaputt("ein Flicken liegt ausserhalb seines Verweisrahmens.");
    q.X0 = static_cast<std::int32_t>(x0);
    q.Y0 = static_cast<std::int32_t>(y0);
    q.W = static_cast<std::int32_t>(w);
    q.H = static_cast<std::int32_t>(h);
    const std::int64_t anzahl = lies(7) + 1;
    gesamt += anzahl;
    // Bounds the positions of all sources together, before the loop below adds them to the list.
    if (gesamt > 4 * L) Kaputt("zu viele Flicken.");
    for (std::int64_t j = 0; j < anzahl; ++j) {
      Flicken f;
      f.Q = q;
      if (j == 0) {
        f.X = static_cast<std::int32_t>(lies(4));
        f.Y = static_cast<std::int32_t>(lies(4));
      } else {
        // For j > 0 the last entry is the previous position of the same source. Only the first
        // position is absolute, the others are signed offsets from the one before.
        const Flicken& vorher = p.Liste.back();
        // Added as unsigned, so a wild offset wraps instead of overflowing a signed integer; the
        // range check below decides on the result.
        f.X = static_cast<std::int32_t>(static_cast<std::uint32_t>(vorher.X) +
                                        static_cast<std::uint32_t>(UnpackSigned(static_cast<std::uint32_t>(lies(6)))));
        f.Y = static_cast<std::int32_t>(static_cast<std::uint32_t>(vorher.Y) +
                                        static_cast<std::uint32_t>(UnpackSigned(static_cast<std::uint32_t>(lies(6)))));
      }
      if (f.X < 0 || f.Y < 0 || static_cast<std::int64_t>(f.X) + w > breite || static_cast<std::int64_t>(f.Y) + h > hoehe)
        Kaputt("ein Flicken liegt ausserhalb des Rahmens.");
      // Entry 0 is for the colour channels and entry k for extra channel k - 1, so the list holds
      // zusatz + 1 entries.
      for (std::int32_t k = 0; k <= zusatz; ++k) {
        Mischung m;
        const std::int64_t modus = lies(5);
        if (modus > 7) Kaputt("eine ungueltige Mischart eines Flickens.");
        m.Modus = static_cast<std::int32_t>(modus);
        // The opacity channel is in the stream only when there are at least two to choose from.
        if (m.Modus >= 4 && zusatz >= 2) m.Deckkraft = static_cast<std::int32_t>(lies(8));
        if (m.Modus >= 4 && m.Deckkraft >= zusatz) Kaputt("ein Flicken nennt einen fehlenden Deckkraftkanal.");
        if (m.Modus >= 3) m.Begrenzen = lies(9) != 0;
        f.Mischungen.push_back(m);
      }
      p.Liste.push_back(std::move(f));
    }
  }
  // After the last symbol an intact rANS stream is back at its fixed end state, which reveals
  // damage that the checks above did not meet.
  if (!ans.IstEndzustand()) Kaputt("der Endzustand der Flicken stimmt nicht.");
  return p;
}

// Blends one pixel in every channel of ziel. With frame 0.2, patch 0.8 and patch opacity 0.25,
// mode 4 gives 0.2 + 0.15 = 0.35 and mode 6 gives 0.2 + 0.2 = 0.4. Modes 5 and 7 weight by the
// frame's opacity instead: at 0.25 they give 0.05 + 0.6 = 0.65 and 0.05 + 0.8 = 0.85.
void JpegXlPatches::Mische(const Mischung& m, std::vector<JpegXlEbene*>& ziel, std::size_t zi,
                           const std::vector<const JpegXlEbene*>& quelle, std::size_t qi,
                           const std::vector<JpegXlEbene>& rahmenZusatz, const JpegXlReferenz& ref) {
  if (m.Modus == 0) return;
  // An opacity channel that is not there counts as fully opaque.
  float af = 1, ap = 1;
  if (m.Modus >= 4) {
    const std::size_t d = static_cast<std::size_t>(m.Deckkraft);
    if (d < rahmenZusatz.size()) af = rahmenZusatz[d][zi];
    if (d < ref.Zusatz.size() && ref.Zusatz[d]) ap = (*ref.Zusatz[d])[qi];
  }
  if (m.Begrenzen) ap = std::clamp(ap, 0.0f, 1.0f);
  for (std::size_t e = 0; e < ziel.size(); ++e) {
    float& d = (*ziel[e])[zi];
    float p = (*quelle[e])[qi];
    switch (m.Modus) {
      case 1: d = p; break;
      case 2: d = d + p; break;
      case 3:
        if (m.Begrenzen) p = std::clamp(p, 0.0f, 1.0f);
        d = d * p;
        break;
      case 4: d = p * ap + d * (1 - ap); break;
      case 5: d = d * af + p * (1 - af); break;
      case 6: d = p * ap + d; break;
      default: d = d * af + p; break;
    }
  }
}

void JpegXlPatches::Apply(const JpegXlPatches& p, std::vector<JpegXlEbene>& farbe, std::vector<JpegXlEbene>& zusatz,
                          std::int32_t breite, const std::array<JpegXlReferenz, 4>& referenzen) {
  // In list order, so where patches overlap a later one blends onto the result of the earlier
  // ones.
  for (const Flicken& f : p.Liste) {
    const JpegXlReferenz& ref = referenzen[static_cast<std::size_t>(f.Q.Ref)];
    // A reference with fewer extra channels than the frame cannot supply the missing ones.
    if (ref.Zusatz.size() < zusatz.size() && f.Mischungen.size() > 1)
      for (std::size_t k = ref.Zusatz.size(); k < zusatz.size(); ++k)
        if (f.Mischungen[k + 1].Modus != 0) Kaputt("ein Flicken verweist auf einen fehlenden Zusatzkanal.");
    std::vector<JpegXlEbene*> zf;
    std::vector<const JpegXlEbene*> qf;
    for (std::size_t c = 0; c < farbe.size() && c < ref.Farbe.size(); ++c) {
      zf.push_back(&farbe[c]);
      qf.push_back(ref.Farbe[c].get());
    }
    // Colour comes before the extra channels, because its opacity has to be the frame's value from
    // before this patch changes it.
    for (std::int32_t r = 0; r < f.Q.H; ++r)
      for (std::int32_t c = 0; c < f.Q.W; ++c) {
        // Plane index by rows: breite 100, X 10, Y 5, r 2 and c 3 give 10 + 700 + 3 = 713.
        const std::size_t zi = static_cast<std::size_t>(f.X) + static_cast<std::size_t>(breite) * (f.Y + r) + c;
        const std::size_t qi = static_cast<std::size_t>(f.Q.X0) + static_cast<std::size_t>(f.Q.Y0 + r) * ref.Breite + c;
        Mische(f.Mischungen[0], zf, zi, qf, qi, zusatz, ref);
      }
    for (std::size_t k = 0; k < zusatz.size() && k + 1 < f.Mischungen.size(); ++k) {
      // Has to stand before ref.Zusatz[k] is touched: a channel the reference lacks passed the
      // check above only with mode 0.
      if (f.Mischungen[k + 1].Modus == 0) continue;
      std::vector<JpegXlEbene*> ze = {&zusatz[k]};
      std::vector<const JpegXlEbene*> qe = {ref.Zusatz[k].get()};
      for (std::int32_t r = 0; r < f.Q.H; ++r)
        for (std::int32_t c = 0; c < f.Q.W; ++c) {
          const std::size_t zi = static_cast<std::size_t>(f.X) + static_cast<std::size_t>(breite) * (f.Y + r) + c;
          const std::size_t qi =
              static_cast<std::size_t>(f.Q.X0) + static_cast<std::size_t>(f.Q.Y0 + r) * ref.Breite + c;
          Mische(f.Mischungen[k + 1], ze, zi, qe, qi, zusatz, ref);
        }
    }
  }
}

std::array<float, 8> JpegXlNoise::Read(JpegXlBitReader& r) {
  std::array<float, 8> p{};
  // Ten bits as a fraction: 512 is 0.5, and the largest value is 1023/1024.
  for (float& v : p) v = static_cast<float>(r.Read(10)) / 1024;
  return p;
}

std::uint64_t JpegXlNoise::Xorshift128Plus::SplitMix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Each pair of seeds forms one 64-bit word, the first in the upper half. The increment is added
// only for lane 0; each further lane is the hash of the lane before it.
JpegXlNoise::Xorshift128Plus::Xorshift128Plus(std::uint32_t s1, std::uint32_t s2, std::uint32_t s3, std::uint32_t s4) {
  s0_[0] = SplitMix64((static_cast<std::uint64_t>(s1) << 32 | s2) + 0x9E3779B97F4A7C15ull);
  s1_[0] = SplitMix64((static_cast<std::uint64_t>(s3) << 32 | s4) + 0x9E3779B97F4A7C15ull);
  for (int i = 1; i < 8; ++i) {
    s0_[i] = SplitMix64(s0_[i - 1]);
    s1_[i] = SplitMix64(s1_[i - 1]);
  }
}

// Advances eight independent generators by one step. The output is the sum of the old state, and
// the old second word moves into the first.
void JpegXlNoise::Xorshift128Plus::Fill(std::array<std::uint64_t, 8>& stapel) {
  for (int i = 0; i < 8; ++i) {
    std::uint64_t a = s0_[i];
    const std::uint64_t b = s1_[i];
    stapel[i] = a + b;
    s0_[i] = b;
    a ^= a << 23;
    s1_[i] = a ^ b ^ (a >> 18) ^ (b >> 5);
  }
}

// A batch of eight words gives 16 floats, the lower half of a word for even k and the upper for
// odd k. The top 23 bits fill the mantissa under the exponent of 1, so the result lies in 1 to
// below 2: 0x80000000 becomes 1.5.
float JpegXlNoise::BitsNachFloat(const std::array<std::uint64_t, 8>& stapel, std::int32_t k) {
  const std::uint64_t spur = stapel[static_cast<std::size_t>(k / 2)];
  const std::uint32_t wort = static_cast<std::uint32_t>((k & 1) ? spur >> 32 : spur);
  const std::uint32_t bits = (wort >> 9) | 0x3F800000u;
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

float JpegXlNoise::Staerke(const std::array<float, 8>& t, float intensitaet) {
  // Zero stands first because std::max then returns it for NaN too.
  const float v = std::max(0.0f, 6 * intensitaet);
  const float boden = std::floor(v);
  // Linear interpolation between points 1/6 apart: intensity 0.25 gives v = 1.5, halfway between
  // t[1] and t[2]. The index stops at 6 so that i + 1 stays in the table; from v = 7 on the result
  // is t[7].
  const std::int32_t i = static_cast<std::int32_t>(std::min(boden, 6.0f));
  const float f = boden > 6 ? 1.0f : v - boden;
  return std::clamp(t[i] + (t[i + 1] - t[i]) * f, 0.0f, 1.0f);
}

void JpegXlNoise::FuelleZeile(Xorshift128Plus& rng, float* zeile, std::int32_t breite) {
  // A row that ends exactly on a batch still draws one more batch: the next row then
  // starts where libjxl's generator does, so files show the grain their encoder meant.
  std::array<std::uint64_t, 8> stapel{};
  rng.Fill(stapel);
  std::int32_t x = 0;
  while (x + 16 <= breite) {
    for (std::int32_t k = 0; k < 16; ++k) zeile[x + k] = BitsNachFloat(stapel, k);
    x += 16;
    rng.Fill(stapel);
  }
  for (std::int32_t k = 0; x < breite; ++x, ++k) zeile[x] = BitsNachFloat(stapel, k);
}

void JpegXlNoise::Apply(std::vector<JpegXlEbene>& farbe, std::int32_t breite, std::int32_t hoehe,
                        const std::array<float, 8>& param, std::int32_t gruppe, std::uint32_t saat1,
                        std::uint32_t saat2, float xFaktor, float bFaktor) {
  if (farbe.size() < 3) Kaputt("Rauschen braucht drei Farbebenen.");
  const std::size_t n = static_cast<std::size_t>(breite) * hoehe;
  std::array<JpegXlEbene, 3> zufall;
  for (auto& z : zufall) z.assign(n, 0.0f);
  for (std::int32_t gy = 0; gy < hoehe; gy += gruppe) {
    for (std::int32_t gx = 0; gx < breite; gx += gruppe) {
      // Each group gets a generator seeded with its own position, so its grain does not depend on
      // other groups. That one generator fills the three planes in turn, row by row; another loop
      // order would change the grain.
      Xorshift128Plus rng(saat1, saat2, static_cast<std::uint32_t>(gx), static_cast<std::uint32_t>(gy));
      const std::int32_t w = std::min(gruppe, breite - gx), h = std::min(gruppe, hoehe - gy);
      for (auto& z : zufall) {
        for (std::int32_t y = 0; y < h; ++y) {
          FuelleZeile(rng, z.data() + static_cast<std::size_t>(gy + y) * breite + gx, w);
        }
      }
    }
  }
  std::array<JpegXlEbene, 3> gefaltet;
  for (std::size_t c = 0; c < 3; ++c) {
    // Filtered into a second buffer, as each pixel needs the unfiltered neighbours.
    gefaltet[c].assign(n, 0.0f);
    const JpegXlEbene& z = zufall[c];
    for (std::int32_t y = 0; y < hoehe; ++y)
      for (std::int32_t x = 0; x < breite; ++x) {
        float s = 0;
        for (std::int32_t dy = -2; dy <= 2; ++dy)
          for (std::int32_t dx = -2; dx <= 2; ++dx) {
            if (dx == 0 && dy == 0) continue;
            s += z[static_cast<std::size_t>(Spiegel(y + dy, hoehe)) * breite + static_cast<std::size_t>(Spiegel(x + dx, breite))];
          }
        // The weights cancel: 24 neighbours at 0.16 make 3.84, the weight of the centre. The
        // offset of 1 in the random values drops out and the grain leaves the mean brightness
        // alone.
        gefaltet[c][static_cast<std::size_t>(y) * breite + x] =
            0.16f * s - 3.84f * z[static_cast<std::size_t>(y) * breite + x];
      }
  }
  float* X = farbe[0].data();
  float* Y = farbe[1].data();
  float* B = farbe[2].data();
  for (std::size_t i = 0; i < n; ++i) {
    // Both strengths are taken from the pixel before any grain is added, Y + X for red and Y - X
    // for green.
    const float sg = Staerke(param, (Y[i] - X[i]) * 0.5f), sr = Staerke(param, (Y[i] + X[i]) * 0.5f);
    // The shared grain has the weight 127/128 and each channel's own 1/128, together 1. Red and
    // green thus move almost alike at equal strength, and the noise is mostly one of brightness.
    const float c = gefaltet[2][i] * 0.22f * 0.9921875f;
    const float rot = (gefaltet[0][i] * 0.22f * 0.0078125f + c) * sr;
    const float gruen = (gefaltet[1][i] * 0.22f * 0.0078125f + c) * sg;
    X[i] += xFaktor * (rot + gruen) + (rot - gruen);
    Y[i] += rot + gruen;
    B[i] += bFaktor * (rot + gruen);
  }
}

}  // namespace ostrel::imaging
