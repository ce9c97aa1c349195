// Intra prediction: reference samples with substitution and smoothing, planar, DC and
// the angular modes.
#include "imaging/hevc/hevc_dekoder_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging::hevc_intern {

// Predicts one n x n intra block of plane c from samples around it and writes it into the same
// plane, so the neighbours it uses must be reconstructed first. Predict gathers the left column,
// corner and top row into one line of 4n + 1 values, fills gaps, smooths the line where mode and
// size call for it, and then forms planar (0), DC (1) or angular (2 to 34) samples. Angular modes
// go through WinkelZeile, which picks the AVX2 or the plain loop; horizontal modes are built as
// rows and transposed.
void Decoder::Predict(int c, int x0, int y0, int n, int modus) {
  const int hoechst = (1 << tiefe_) - 1;
  // ref[0] = p[-1][2n-1] ... ref[2n-1] = p[-1][0], ref[2n] = p[-1][-1], ref[2n+1+x] = p[x][-1]
  int ref[129], gefiltert[129];
  bool da[129];
  const std::uint16_t* e = ebene_[c].data();
  const int stride = pw_[c];
  const int m = 4 * n + 1;
  bool irgendeins = false;
  // Availability is that of a 4 x 4 luma cell: asked once per group of the samples one
  // cell holds (groups lie on cell borders, as blocks and plane sizes do).
  const int gy = c == 0 ? 4 : 4 / subH_, gx = c == 0 ? 4 : 4 / subW_;
  for (int i = 0; i < 2 * n; i += gy) {
    const int y = y0 + 2 * n - 1 - i;
    const bool ok = Verfuegbar(c, x0 - 1, y);
    irgendeins |= ok;
    for (int k = 0; k < gy; ++k) {
      da[i + k] = ok;
      if (ok) ref[i + k] = e[static_cast<std::size_t>(y - k) * stride + x0 - 1];
    }
  }
  da[2 * n] = Verfuegbar(c, x0 - 1, y0 - 1);
  if (da[2 * n]) {
    ref[2 * n] = e[static_cast<std::size_t>(y0 - 1) * stride + x0 - 1];
    irgendeins = true;
  }
  for (int i = 2 * n + 1; i < m; i += gx) {
    const int x = x0 + (i - 2 * n - 1);
    const bool ok = Verfuegbar(c, x, y0 - 1);
    irgendeins |= ok;
    for (int k = 0; k < gx; ++k) {
      da[i + k] = ok;
      if (ok) ref[i + k] = e[static_cast<std::size_t>(y0 - 1) * stride + x + k];
    }
  }
  if (!irgendeins) {
    for (int i = 0; i < m; ++i) ref[i] = 1 << (tiefe_ - 1);
  } else {
    // Only the first entry searches forward, since the loop below fills each other gap from its
    // predecessor. The search ends because irgendeins guarantees an available sample.
    if (!da[0]) {
      int i = 1;
      while (!da[i]) ++i;
      ref[0] = ref[i];
    }
    for (int i = 1; i < m; ++i) {
      if (!da[i]) ref[i] = ref[i - 1];
    }
  }
  const int* p = ref;
  if ((c == 0 || chroma_ == 3) && modus != 1 && n != 4) {
    const int dist = std::min(std::abs(modus - 26), std::abs(modus - 10));
    // At n = 8 only planar (distance 10) and the diagonals 2, 18 and 34 (distance 8) exceed 7.
    // Modes 10 and 26 have distance 0 and are not smoothed at any size.
    const int schwelle = n == 8 ? 7 : (n == 16 ? 1 : 0);
    if (dist > schwelle) {
      const int ecke = ref[2 * n], links = ref[0], oben = ref[m - 1];
      // When both edges are nearly straight, with a deviation below 8 at 8 bits, they are replaced
      // by straight lines from the corner to their far ends.
      if (sps_.StrongIntraSmoothingEnabled && c == 0 && n == 32 &&
          std::abs(ecke + oben - 2 * ref[2 * n + 1 + 31]) < (1 << (tiefe_ - 5)) &&
          std::abs(ecke + links - 2 * ref[2 * n - 1 - 31]) < (1 << (tiefe_ - 5))) {
        gefiltert[2 * n] = ecke;
        for (int k = 0; k < 63; ++k) {
          gefiltert[2 * n + 1 + k] = ((63 - k) * ecke + (k + 1) * oben + 32) >> 6;
          gefiltert[2 * n - 1 - k] = ((63 - k) * ecke + (k + 1) * links + 32) >> 6;
        }
        gefiltert[0] = links;
        gefiltert[m - 1] = oben;
      } else {
        gefiltert[0] = ref[0];
        gefiltert[m - 1] = ref[m - 1];
        for (int i = 1; i < m - 1; ++i) gefiltert[i] = (ref[i - 1] + 2 * ref[i] + ref[i + 1] + 2) >> 2;
      }
      p = gefiltert;
    }
  }
  // Both L(-1) and O(-1) give the corner, so either edge can serve as the main one below.
  auto L = [&](int y) { return p[2 * n - 1 - y]; };  // p[-1][y], y = -1 .. 2n-1
  auto O = [&](int x) { return p[2 * n + 1 + x]; };  // p[x][-1], x = -1 .. 2n-1
  // The block is predicted into `b` (n x n) and then written into the plane.
  alignas(32) std::uint16_t b[32 * 32];
  int log2n = 2;
  while ((1 << log2n) < n) ++log2n;
  if (modus == 0) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        // The four weights add up to 2n, which the shift divides out; the added n rounds.
        b[y * n + x] = static_cast<std::uint16_t>(
            ((n - 1 - x) * L(y) + (x + 1) * O(n) + (n - 1 - y) * O(x) + (y + 1) * L(n) + n) >> (log2n + 1));
      }
    }
  } else if (modus == 1) {
    int s = n;
    for (int k = 0; k < n; ++k) s += L(k) + O(k);
    const int dc = s >> (log2n + 1);
    std::fill_n(b, n * n, static_cast<std::uint16_t>(dc));
    if (c == 0 && n < 32) {
      // The first row and column are drawn towards their neighbours: with dc 100 and 120 above,
      // (120 + 300 + 2) >> 2 = 105.
      b[0] = static_cast<std::uint16_t>((L(0) + 2 * dc + O(0) + 2) >> 2);
      for (int x = 1; x < n; ++x) b[x] = static_cast<std::uint16_t>((O(x) + 3 * dc + 2) >> 2);
      for (int y = 1; y < n; ++y) b[y * n] = static_cast<std::uint16_t>((L(y) + 3 * dc + 2) >> 2);
    }
  } else {
    const int winkel = T::IntraPredAngle[modus - 2];
    // r[-n .. 2n] as 16-bit samples, with room behind for 16 lanes read past 2n
    alignas(32) std::int16_t refBuf[64 + 2 * 64 + 1 + 32] = {};
    std::int16_t* r = refBuf + 64;
    const bool vertikal = modus >= 18;
    auto haupt = [&](int k) { return vertikal ? O(k - 1) : L(k - 1); };  // k = 0 .. 2n
    auto neben = [&](int k) { return vertikal ? L(k - 1) : O(k - 1); };
    for (int k = 0; k <= n; ++k) r[k] = static_cast<std::int16_t>(haupt(k));
    if (winkel < 0) {
      const int inv = T::InvAngle[modus - 11];
      // The lowest idx is (n * winkel) >> 5 and reading starts at idx + 1, so at -1 nothing before
      // r[0] is needed.
      if ((n * winkel) >> 5 < -1) {
        // Extends the main edge with samples projected from the other one: with inv = -256, k = -1
        // gives (256 + 128) >> 8 = 1, the first sample after the corner.
        for (int k = (n * winkel) >> 5; k <= -1; ++k) r[k] = static_cast<std::int16_t>(neben((k * inv + 128) >> 8));
      }
    } else {
      for (int k = n + 1; k <= 2 * n; ++k) r[k] = static_cast<std::int16_t>(haupt(k));
    }
    // j: the row of a vertical mode, the column of a horizontal one
    alignas(32) std::uint16_t quer[32 * 32];
    std::uint16_t* zeilen = vertikal ? b : quer;
    for (int j = 0; j < n; ++j) {
      // Splits a position in 1/32 samples into whole and fraction, also for negative angles: -5
      // gives idx -1 and fakt 27.
      const int idx = ((j + 1) * winkel) >> 5;
      const int fakt = ((j + 1) * winkel) & 31;
      WinkelZeile(r + idx + 1, fakt, n, zeilen + j * n);
    }
    if (!vertikal) {
      for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) b[y * n + x] = quer[x * n + y];
      }
    }
    if (c == 0 && n < 32) {
      // The border beside the other edge gets half that edge's change from the corner: in mode 26,
      // O(0) = 100, L(y) = 110 and corner 104 give 103.
      if (modus == 26) {
        for (int y = 0; y < n; ++y) b[y * n] = static_cast<std::uint16_t>(Clip3(0, hoechst, O(0) + ((L(y) - L(-1)) >> 1)));
      } else if (modus == 10) {
        for (int x = 0; x < n; ++x) b[x] = static_cast<std::uint16_t>(Clip3(0, hoechst, L(0) + ((O(x) - O(-1)) >> 1)));
      }
    }
  }
  std::uint16_t* a = ebene_[c].data() + static_cast<std::size_t>(y0) * stride + x0;
  // A block may reach past the right or bottom end of the plane; only the part inside is written.
  const int breite = std::min(n, stride - x0), hoehe = std::min(n, ph_[c] - y0);
  for (int y = 0; y < hoehe; ++y) std::memcpy(a + static_cast<std::ptrdiff_t>(y) * stride, b + y * n, sizeof(std::uint16_t) * static_cast<std::size_t>(breite));
}

void WinkelZeileSkalar(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept {
  // The formula would give r[i] as well, but this branch does not touch r[n].
  if (fakt == 0) {
    for (int i = 0; i < n; ++i) aus[i] = static_cast<std::uint16_t>(r[i]);
    return;
  }
  for (int i = 0; i < n; ++i) aus[i] = static_cast<std::uint16_t>(((32 - fakt) * r[i] + fakt * r[i + 1] + 16) >> 5);
}

void WinkelZeile(const std::int16_t* r, int fakt, int n, std::uint16_t* aus) noexcept {
  if (MitVektoren()) {
    WinkelZeileAvx2(r, fakt, n, aus);
  } else {
    WinkelZeileSkalar(r, fakt, n, aus);
  }
}

}  // namespace ostrel::imaging::hevc_intern
