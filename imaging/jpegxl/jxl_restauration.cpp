// JPEG XL restoration filters (Gaborish, edge-preserving filter) and upsampling. No
// pixel reads a value already filtered in its pass: both filters work in place and keep
// copies of the rows they still need unfiltered, so they can follow rows as they arrive.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_simd_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {
namespace {

// Offsets as (dy, dx): the twelve positions at most two steps from the centre. Together with the
// one step of kPlus they reach three rows and columns, which sets the seven row pointers and the
// three-row wait in EpfZeilen.
constexpr std::int32_t kNachbarn0[12][2] = {{-2, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -2}, {0, -1},
                                            {0, 1},  {0, 2},   {1, -1}, {1, 0},  {1, 1},  {2, 0}};
constexpr std::int32_t kNachbarn12[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
// The patch compared around a pixel and its neighbour. Scalar and vector code walk the same
// tables, so both add up in the same order.
constexpr std::int32_t kPlus[5][2] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}};

}  // namespace

// Filters whole planes by running GaborishZeilen to its end in one call. A plane that does not fit
// is passed on as a null pointer, which the row filter skips.
void JpegXlRestoration::Gaborish(std::vector<JpegXlEbene>& ebenen, std::int32_t breite, std::int32_t hoehe,
                                 std::size_t schritt, const std::array<float, 6>& gewichte) {
  // Beyond the width and height the plane is zero afterwards; a plane too small for the
  // picture is all zeros.
  const std::size_t b = static_cast<std::size_t>(std::max(breite, 0));
  std::array<float*, 3> p{};
  for (std::size_t c = 0; c < 3 && c < ebenen.size(); ++c) {
    JpegXlEbene& e = ebenen[c];
    // Counts full rows only: 1000 samples at a stride of 300 are 3 rows. A stride of 0 counts as
    // no rows instead of dividing by zero.
    const std::size_t zeilen = schritt ? e.size() / schritt : 0;
    if (breite <= 0 || hoehe <= 0 || zeilen < static_cast<std::size_t>(hoehe) || schritt < b)
      std::fill(e.begin(), e.end(), 0.0f);
    else
      p[c] = e.data();
  }
  // Reporting all rows as ready lets the last row through as well, since it has none below to wait
  // for.
  GaborishZeilen(p, breite, hoehe, schritt, gewichte).Weiter(hoehe);
  for (std::size_t c = 0; c < 3 && c < ebenen.size(); ++c)
    if (p[c])
      std::fill(ebenen[c].begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(hoehe) * schritt),
                ebenen[c].end(), 0.0f);
}

// Keeps raw pointers into the planes, so these must not be freed or reallocated before the last
// Weiter call. Row buffers are made only for channels that are present.
JpegXlRestoration::GaborishZeilen::GaborishZeilen(std::array<float*, 3> ebenen, std::int32_t breite,
                                                  std::int32_t hoehe, std::size_t schritt,
                                                  const std::array<float, 6>& gewichte)
    : p_(ebenen), breite_(std::max(breite, 0)), hoehe_(std::max(hoehe, 0)), schritt_(schritt), gewichte_(gewichte) {
  for (std::size_t c = 0; c < 3; ++c)
    if (p_[c]) {
      vorige_[c].resize(static_cast<std::size_t>(breite_));
      aktuelle_[c].resize(static_cast<std::size_t>(breite_));
    }
}

// bereit counts the rows from the top whose input is final; the result counts the rows whose
// output is final. y_ carries the position from call to call. With hoehe 10, bereit 4 filters rows
// 0 to 2 and returns 3, and a later bereit of 10 finishes the rest.
std::int32_t JpegXlRestoration::GaborishZeilen::Weiter(std::int32_t bereit) {
  // In place, a row at a time: copies of the unfiltered current and previous rows keep
  // every output reading only unfiltered values, and no second frame-sized plane is
  // made. A row waits for the one below it.
  const std::size_t b = static_cast<std::size_t>(breite_);
  const std::int32_t breite = breite_, hoehe = hoehe_;
  const bool vektor = JpegXlSimd::Avx2();
  for (; y_ < hoehe && (y_ + 1 < bereit || bereit >= hoehe); ++y_) {
    const std::int32_t y = y_;
    for (std::size_t c = 0; c < 3; ++c) {
      if (!p_[c]) continue;
      const float w1 = gewichte_[2 * c], w2 = gewichte_[2 * c + 1];
      // Scales the nine weights to a sum of 1, so flat areas keep their value. The default weights
      // give 1 / 1.70567, about 0.5863, for the centre.
      const float n = 1.0f / (w1 * 4 + 1 + w2 * 4);
      const float a = w1 * n, bb = w2 * n;
      float* p = p_[c];
      std::vector<float>&vorige = vorige_[c], &aktuelle = aktuelle_[c];
      // Only the first row is loaded here; each later one is copied at the end of the row before
      // it.
      if (y == 0) std::copy_n(p, b, aktuelle.data());
      // Spiegel(y - 1) is row 0 at the top and Spiegel(y + 1) the last row at the bottom.
      const float* zm = aktuelle.data();
      // The plane already holds filtered output in row y - 1, so the row above comes from the
      // saved copy. The row below is still unfiltered in the plane.
      const float* zo = y > 0 ? vorige.data() : zm;
      const float* zu = y + 1 < hoehe ? p + static_cast<std::size_t>(y + 1) * schritt_ : zm;
      float* ziel = p + static_cast<std::size_t>(y) * schritt_;
      auto eins = [&](std::int32_t x) {
        const std::int64_t l = x > 0 ? x - 1 : Spiegel(x - 1, breite), r = x + 1 < breite ? x + 1 : Spiegel(x + 1, breite);
        ziel[x] = zm[x] * n + a * (zo[x] + zu[x] + zm[l] + zm[r]) + bb * (zo[l] + zo[r] + zu[l] + zu[r]);
      };
      // The inner columns (both neighbours inside) eight at a time where the lanes are there.
      const std::int32_t weiter = vektor ? JpegXlSimd::GaborishZeile(zo, zm, zu, ziel, breite, n, a, bb) : 1;
      if (breite > 0) eins(0);
      for (std::int32_t x = std::max(weiter, 1); x < breite; ++x) eins(x);
      std::fill(ziel + b, ziel + schritt_, 0.0f);
      // The swap makes the unfiltered row y the previous one; row y + 1 must then be copied before
      // the next pass overwrites it.
      std::swap(vorige, aktuelle);
      if (y + 1 < hoehe) std::copy_n(p + static_cast<std::size_t>(y + 1) * schritt_, b, aktuelle.data());
    }
  }
  return y_;
}

// Gives one value per block, the negative reciprocal of its filter strength, so the pixel loops
// only multiply. anfang names the entry of hfMul that applies to block i, and several blocks may
// share one. An index out of range, negative ones included, throws through at().
std::vector<float> JpegXlRestoration::Sigma(const JpegXlLoopFilter& lf, std::int32_t bx, std::int32_t by,
                                            const std::vector<std::int32_t>& hfMul,
                                            const std::vector<std::int32_t>& anfang,
                                            const std::vector<std::uint8_t>& schaerfe, std::int32_t globalScale) {
  const std::size_t n = static_cast<std::size_t>(bx) * by;
  std::vector<float> aus(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float h = static_cast<float>(hfMul.at(static_cast<std::size_t>(anfang.at(i))));
    // With globalScale 65536, a multiplier of 1, sharpness 7 and the default filter values, v is
    // 0.46 / -1.17157, about -0.3926, and the stored value about -2.547. The mask keeps the table
    // index within its eight entries.
    const float v = lf.EpfQuantMul / (static_cast<float>(globalScale) * (1.0f / 65536) * h * -1.1715729f) *
                    lf.EpfSharpLut[schaerfe.at(i) & 7];
    // The bound keeps v negative and away from zero. Sharpness 0 makes v zero by default, which
    // becomes -0.0001 and is stored as -10000, far below the threshold at which pixels are just
    // copied.
    aus[i] = 1.0f / std::min(v, -0.0001f);
  }
  return aus;
}

// Runs one stage over whole planes. ebenen must hold three planes of at least hoehe * schritt
// samples each, and stufe is 0, 1 or 2.
void JpegXlRestoration::Epf(std::vector<JpegXlEbene>& ebenen, std::int32_t breite, std::int32_t hoehe,
                            std::size_t schritt, const std::vector<float>& sigma, std::size_t sigmaSchritt,
                            const JpegXlLoopFilter& lf, std::int32_t stufe) {
  if (breite <= 0 || hoehe <= 0) {
    for (auto& e : ebenen) std::fill(e.begin(), e.end(), 0.0f);
    return;
  }
  EpfZeilen({ebenen[0].data(), ebenen[1].data(), ebenen[2].data()}, breite, hoehe, schritt, sigma, sigmaSchritt, lf,
            stufe)
      .Weiter(hoehe);
  for (auto& e : ebenen)
    if (e.size() > static_cast<std::size_t>(hoehe) * schritt)
      std::fill(e.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(hoehe) * schritt), e.end(), 0.0f);
}

JpegXlRestoration::EpfZeilen::EpfZeilen(std::array<float*, 3> ebenen, std::int32_t breite, std::int32_t hoehe,
                                        std::size_t schritt, const std::vector<float>& sigma, std::size_t sigmaSchritt,
                                        const JpegXlLoopFilter& lf, std::int32_t stufe)
    : p_(ebenen), breite_(breite), hoehe_(hoehe), schritt_(schritt), sigma_(sigma), sigmaSchritt_(sigmaSchritt),
      lf_(lf), stufe_(stufe) {
  const std::size_t b = static_cast<std::size_t>(std::max(breite, 0));
  // Four row slots per channel, row r in slot r % 4. Saving row 7 replaces row 3, which no row
  // after 7 reads any more.
  ring_.resize(3 * 4 * b);
  // Output is collected here first, because the pixels still to come in the same row read their
  // unfiltered neighbours from the plane.
  neu_.resize(3 * b);
}

// Works like GaborishZeilen::Weiter but holds back three rows: with hoehe 100, bereit 20 filters
// rows 0 to 16 and returns 17. Once bereit reaches hoehe, the remaining rows are finished by
// reflection.
std::int32_t JpegXlRestoration::EpfZeilen::Weiter(std::int32_t bereit) {
  const std::int32_t breite = breite_, hoehe = hoehe_, stufe = stufe_;
  const JpegXlLoopFilter& lf = lf_;
  const std::vector<float>& sigma = sigma_;
  const std::size_t sigmaSchritt = sigmaSchritt_, schritt = schritt_;
  // Sigma values are negative, so a larger scale makes the weights fall faster with distance; by
  // default stage 2 is the strictest.
  const float skala = stufe == 0 ? lf.EpfPass0SigmaScale : stufe == 1 ? 1.0f : lf.EpfPass2SigmaScale;
  const float f = skala * 1.65f;
  const std::int32_t (*nachbarn)[2] = stufe == 0 ? kNachbarn0 : kNachbarn12;
  const std::int32_t anzahl = stufe == 0 ? 12 : 4;
  // In place, a row at a time: a pixel reads rows up to three away, so the unfiltered
  // copies of the three rows above the current one (and of the current one, until its
  // output is written back) stand in for the rows already filtered. No second plane of
  // the picture's size is made, and a row waits for the three below it.
  const std::size_t b = static_cast<std::size_t>(std::max(breite, 0));
  float* const* p = p_.data();
  std::vector<float>& ring = ring_;
  std::vector<float>& neu = neu_;
  auto ringZeile = [&](std::int32_t c, std::int64_t r) { return ring.data() + (static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(r % 4)) * b; };
  // The columns whose whole neighbourhood lies inside the row, whole blocks of eight,
  // go through the lanes; rows are reflected through the row pointers.
  const bool vektor = JpegXlSimd::Avx2();
  // The first block is left out because x - 3 would leave the row, and bis stays at or below
  // breite - 3 for the same reason on the right. For a width of 100, columns 8 to 95 go through
  // the lanes and the furthest read is column 98.
  const std::int32_t von = 8, bis = vektor ? (breite - 3) / 8 * 8 : 0;
  for (; y_ < hoehe && (y_ + 3 < bereit || bereit >= hoehe); ++y_) {
    const std::int32_t y = y_;
    const float* zeilen[3][7];
    for (std::int32_t c = 0; c < 3; ++c)
      for (std::int32_t j = 0; j < 7; ++j) {
        const std::int64_t r = Spiegel(y + j - 3, hoehe);
        // Near the bottom a reflected row can lie above y, where the plane is already overwritten;
        // it is at most three rows back and so still in the ring.
        zeilen[c][j] = r < y ? ringZeile(c, r) : p[c] + static_cast<std::size_t>(r) * schritt;
      }
    // Reflects columns only, as the row pointers are already reflected; dy must stay within -3 to
    // 3.
    auto V = [&](std::int32_t c, std::int32_t dy, std::int64_t x) {
      if (x < 0 || x >= breite) x = Spiegel(x, breite);
      return zeilen[c][3 + dy][x];
    };
    float* aus[3] = {neu.data(), neu.data() + b, neu.data() + 2 * b};
    auto pixel = [&](std::int32_t x) {
      const float g = sigma.at(static_cast<std::size_t>(y >> 3) * sigmaSchritt + (x >> 3));
      // Corresponds to a strength below 0.256, since 1 / 0.256 is 3.90625. The samples still have
      // to be copied, because the whole of neu is written back to the plane.
      if (g < -3.90625f) {
        for (std::int32_t c = 0; c < 3; ++c) aus[c][x] = zeilen[c][3][x];
        return;
      }
      // Pixels on the edge of an 8x8 block get their distance scaled. The default 2/3 shrinks it,
      // so neighbours keep more weight and block edges are smoothed more.
      const bool rand = (y % 8 == 0 || y % 8 == 7) || (x % 8 == 0 || x % 8 == 7);
      const float bm = rand ? lf.EpfBorderSadMul : 1.0f;
      const float gbf = g * bm * f;
      // The centre counts with weight 1 and no weight is negative, so W is at least 1 and the
      // division below cannot be by zero.
      float W = 1;
      float S[3] = {V(0, 0, x), V(1, 0, x), V(2, 0, x)};
      for (std::int32_t k = 0; k < anzahl; ++k) {
        const std::int32_t dy = nachbarn[k][0], dx = nachbarn[k][1];
        float D = 0;
        for (std::int32_t c = 0; c < 3; ++c) {
          float d = 0;
          // Stage 2 compares single samples, the other stages the sum over two plus-shaped patches
          // of five.
          if (stufe == 2) {
            d = std::fabs(V(c, 0, x) - V(c, dy, x + dx));
          } else {
            for (const auto& o : kPlus) d += std::fabs(V(c, o[0], x + o[1]) - V(c, dy + o[0], x + dx + o[1]));
          }
          D += lf.EpfChannelScale[c] * d;
        }
        // The weight falls in a straight line from 1 for equal patches. For g = -2.547 in stage 1
        // on an inner pixel, gbf is about -4.20: D = 0.1 gives 0.58, and from about 0.238 on the
        // weight is 0.
        float w = D * gbf + 1;
        // Without this bound very different neighbours would be subtracted from the sum.
        if (w <= 0) w = 0;
        W += w;
        for (std::int32_t c = 0; c < 3; ++c) S[c] += V(c, dy, x + dx) * w;
      }
      const float kehr = 1 / W;
      for (std::int32_t c = 0; c < 3; ++c) aus[c][x] = S[c] * kehr;
    };
    // EpfZeile reads sigma through a bare pointer, so the range is checked first. If it is too
    // short, the scalar path runs and at() throws. The lanes need a width of at least 19, where
    // bis first becomes 16.
    if (bis > von && sigma.size() >= static_cast<std::size_t>(y >> 3) * sigmaSchritt + static_cast<std::size_t>(bis >> 3)) {
      for (std::int32_t x = 0; x < von; ++x) pixel(x);
      JpegXlSimd::EpfZeile(zeilen, aus, sigma.data() + static_cast<std::size_t>(y >> 3) * sigmaSchritt,
                           y % 8 == 0 || y % 8 == 7, lf.EpfChannelScale.data(), lf.EpfBorderSadMul, f, stufe, von, bis);
      for (std::int32_t x = bis; x < breite; ++x) pixel(x);
    } else {
      for (std::int32_t x = 0; x < breite; ++x) pixel(x);
    }
    // The unfiltered row stays for the three rows below; beyond the width the plane is 0.
    for (std::int32_t c = 0; c < 3; ++c) {
      float* zeile = p[c] + static_cast<std::size_t>(y) * schritt;
      // The copy has to come before the write-back, while the plane still holds the unfiltered
      // row.
      std::copy_n(zeile, b, ringZeile(c, y));
      std::copy_n(aus[c], b, zeile);
      std::fill(zeile + b, zeile + schritt, 0.0f);
    }
  }
  return y_;
}

// Builds the filters in the order they run, all on the same planes. The stages get the member
// sigma_, as the parameter's contents have been moved out.
JpegXlRestoration::Kette::Kette(std::array<float*, 3> ebenen, std::int32_t breite, std::int32_t hoehe,
                                std::size_t schritt, const JpegXlLoopFilter& lf, std::vector<float> sigma,
                                std::size_t sigmaSchritt)
    : sigma_(std::move(sigma)) {
  if (lf.Gab) gaborish_.emplace(ebenen, breite, hoehe, schritt, lf.GabWeights);
  for (std::int32_t stufe = 0; stufe < 3 && lf.EpfIters > 0; ++stufe) {
    // One iteration leaves only stage 1, two leave stages 1 and 2, and three or more keep all of
    // them.
    if ((stufe == 0 && lf.EpfIters <= 2) || (stufe == 2 && lf.EpfIters <= 1)) continue;
    epf_.push_back(std::make_unique<EpfZeilen>(ebenen, breite, hoehe, schritt, sigma_, sigmaSchritt, lf, stufe));
  }
}

// Each filter's finished rows are the next one's ready rows. With hoehe 100, Gaborish and two EPF
// stages, bereit 20 becomes 19, then 16, then 13. Passing hoehe drains the whole chain; with no
// filter active bereit comes back unchanged.
std::int32_t JpegXlRestoration::Kette::Weiter(std::int32_t bereit) {
  if (gaborish_) bereit = gaborish_->Weiter(bereit);
  for (auto& e : epf_) bereit = e->Weiter(bereit);
  return bereit;
}

// Unpacks the stored weights into (faktor / 2)² kernels of 5x5. The other output positions are
// mirror images, which Upsample gets by flipping the kernel.
std::vector<float> JpegXlUpsampling::BaueKern(const float* w, std::int32_t faktor) {
  const std::int32_t N = faktor / 2, M5 = 5 * N;
  auto W = [&](std::int32_t i, std::int32_t j) {
    const std::int32_t m = std::min(i, j), M = std::max(i, j);
    // w holds the upper triangle of a symmetric M5 x M5 matrix row by row. For faktor 2, M5 is 5
    // and (3, 1) is read as row 1, column 3: 5 - 0 + 3 - 1 = 7.
    return w[M5 * m - m * (m - 1) / 2 + M - m];
  };
  std::vector<float> kern(static_cast<std::size_t>(N) * N * 25);
  for (std::int32_t ky = 0; ky < N; ++ky)
    for (std::int32_t kx = 0; kx < N; ++kx)
      for (std::int32_t r = 0; r < 5; ++r)
        for (std::int32_t c = 0; c < 5; ++c) kern[(kx + N * ky) * 25 + r * 5 + c] = W(5 * kx + c, 5 * ky + r);
  return kern;
}

// Turns each input sample into a faktor x faktor block. Output beyond ausB or ausH is cut off, and
// output that no input reaches stays zero.
JpegXlEbene JpegXlUpsampling::Upsample(const JpegXlEbene& q, std::int32_t breite, std::int32_t hoehe,
                                       std::size_t schritt, std::int32_t faktor, std::int32_t ausB, std::int32_t ausH,
                                       const std::array<std::vector<float>, 3>* gewichte) {
  const std::int32_t index = faktor == 2 ? 0 : faktor == 4 ? 1 : faktor == 8 ? 2 : -1;
  if (index < 0) throw BeschaedigteDaten("JPEG XL: ungueltige Hochrechnung.");
  // Entries in the triangle for 5, 10 and 20 rows, for example 10 * 11 / 2 = 55.
  static constexpr std::size_t kAnzahl[3] = {15, 55, 210};
  const float* w = index == 0 ? jxl::Hochrechnung2 : index == 1 ? jxl::Hochrechnung4 : jxl::Hochrechnung8;
  // Custom weights replace the built-in table only when the set for this factor is complete; a
  // null pointer or a short set falls back to the table.
  if (gewichte && (*gewichte)[index].size() >= kAnzahl[index]) w = (*gewichte)[index].data();
  const std::vector<float> kern = BaueKern(w, faktor);
  const std::int32_t N = faktor / 2;
  // The last row needs only breite samples, not a full stride: 10 rows of 60 at a stride of 64
  // need 9 * 64 + 60 = 636.
  if (breite > 0 && hoehe > 0 && static_cast<std::size_t>(hoehe - 1) * schritt + breite > q.size())
    throw BeschaedigteDaten("JPEG XL: ein Kanal ist kleiner als das Bild.");
  JpegXlEbene aus(static_cast<std::size_t>(ausB) * ausH, 0.0f);
  for (std::int32_t y = 0; y < hoehe; ++y) {
    for (std::int32_t x = 0; x < breite; ++x) {
      float Q[5][5];
      float lo = INFINITY, hi = -INFINITY;
      for (std::int32_t r = 0; r < 5; ++r)
        for (std::int32_t c = 0; c < 5; ++c) {
          Q[r][c] = q[static_cast<std::size_t>(Spiegel(y + r - 2, hoehe)) * schritt +
                      static_cast<std::size_t>(Spiegel(x + c - 2, breite))];
          lo = std::min(lo, Q[r][c]);
          hi = std::max(hi, Q[r][c]);
        }
      for (std::int32_t l = 0; l < faktor; ++l) {
        const std::int64_t zeile = static_cast<std::int64_t>(faktor) * y + l;
        if (zeile >= ausH) continue;
        // The second half of the block counts backwards: for faktor 4, l = 0, 1, 2, 3 gives ky =
        // 0, 1, 1, 0. The kernel rows are flipped for l >= N below, and the columns likewise for
        // m.
        const std::int32_t ky = l < N ? l : faktor - 1 - l;
        for (std::int32_t m = 0; m < faktor; ++m) {
          const std::int64_t spalte = static_cast<std::int64_t>(faktor) * x + m;
          if (spalte >= ausB) continue;
          const std::int32_t kx = m < N ? m : faktor - 1 - m;
          const float* k = kern.data() + (kx + N * ky) * 25;
          float s = 0;
          for (std::int32_t r = 0; r < 5; ++r) {
            const std::int32_t rr = l < N ? r : 4 - r;
            for (std::int32_t c = 0; c < 5; ++c) s += k[rr * 5 + (m < N ? c : 4 - c)] * Q[r][c];
          }
          // Limiting the result to the range of the 25 inputs keeps the kernel from overshooting
          // at sharp edges.
          aus[static_cast<std::size_t>(zeile) * ausB + static_cast<std::size_t>(spalte)] = std::clamp(s, lo, hi);
        }
      }
    }
  }
  return aus;
}

#if defined(__x86_64__) && defined(__GNUC__)

// Needs a CPU with AVX2, which the caller checks. Column 0 is never written, and for a width below
// 10 the result is 1 with nothing done.
__attribute__((target("avx2"))) std::int32_t JpegXlSimd::GaborishZeile(const float* zo, const float* zm, const float* zu,
                                                                      float* ziel, std::int32_t breite, float n, float a,
                                                                      float bb) {
  const __m256 vn = _mm256_set1_ps(n), va = _mm256_set1_ps(a), vb = _mm256_set1_ps(bb);
  std::int32_t x = 1;
  // The load at x + 1 reaches column x + 8, which must still be inside the row.
  for (; x + 9 <= breite; x += 8) {
    const __m256 o = _mm256_loadu_ps(zo + x), ol = _mm256_loadu_ps(zo + x - 1), orr = _mm256_loadu_ps(zo + x + 1);
    const __m256 m = _mm256_loadu_ps(zm + x), ml = _mm256_loadu_ps(zm + x - 1), mr = _mm256_loadu_ps(zm + x + 1);
    const __m256 u = _mm256_loadu_ps(zu + x), ul = _mm256_loadu_ps(zu + x - 1), ur = _mm256_loadu_ps(zu + x + 1);
    // Added in the same order as in the scalar code, since a different order of float additions
    // can round differently.
    const __m256 seiten = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(o, u), ml), mr);
    const __m256 ecken = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(ol, orr), ul), ur);
    const __m256 v = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(m, vn), _mm256_mul_ps(va, seiten)), _mm256_mul_ps(vb, ecken));
    _mm256_storeu_ps(ziel + x, v);
  }
  return x;
}

namespace {

[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256 Betrag(__m256 v) {
  // -0.0f has only the sign bit set, and clearing that bit gives the absolute value.
  return _mm256_andnot_ps(_mm256_set1_ps(-0.0f), v);
}

// Eight samples of channel c, dy rows from the middle one, from column x on.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256 Lade(const float* const (*zeilen)[7], std::int32_t c,
                                                                           std::int32_t dy, std::int32_t x) {
  return _mm256_loadu_ps(zeilen[c][3 + dy] + x);
}

}  // namespace

// Eight pixels of one block per step, each lane the scalar pixel's operations in order.
__attribute__((target("avx2"))) void JpegXlSimd::EpfZeile(const float* const (*zeilen)[7], float* const* aus,
                                                         const float* sigma, bool randZeile, const float* skala,
                                                         float randMul, float f, std::int32_t stufe, std::int32_t von,
                                                         std::int32_t bis) {
  const std::int32_t (*nachbarn)[2] = stufe == 0 ? kNachbarn0 : kNachbarn12;
  const std::int32_t anzahl = stufe == 0 ? 12 : 4;
  const __m256 eins = _mm256_set1_ps(1.0f), null = _mm256_setzero_ps(), vf = _mm256_set1_ps(f);
  const __m256 sk[3] = {_mm256_set1_ps(skala[0]), _mm256_set1_ps(skala[1]), _mm256_set1_ps(skala[2])};
  // The border multiplier of the block's first and last column, or of every column of
  // a border row.
  const __m256 b = randZeile ? _mm256_set1_ps(randMul) : _mm256_setr_ps(randMul, 1, 1, 1, 1, 1, 1, randMul);
  // von must be a multiple of 8, so that all eight lanes lie in one block and share one sigma
  // value.
  for (std::int32_t x = von; x < bis; x += 8) {
    const float g = sigma[x >> 3];
    if (g < -3.90625f) {
      for (std::int32_t c = 0; c < 3; ++c) _mm256_storeu_ps(aus[c] + x, _mm256_loadu_ps(zeilen[c][3] + x));
      continue;
    }
    const __m256 gbf = _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(g), b), vf);
    __m256 W = eins;
    __m256 S[3] = {Lade(zeilen, 0, 0, x), Lade(zeilen, 1, 0, x), Lade(zeilen, 2, 0, x)};
    for (std::int32_t k = 0; k < anzahl; ++k) {
      const std::int32_t dy = nachbarn[k][0], dx = nachbarn[k][1];
      __m256 D = null;
      for (std::int32_t c = 0; c < 3; ++c) {
        __m256 d;
        if (stufe == 2) {
          d = Betrag(_mm256_sub_ps(Lade(zeilen, c, 0, x), Lade(zeilen, c, dy, x + dx)));
        } else {
          d = null;
          for (const auto& o : kPlus)
            d = _mm256_add_ps(d, Betrag(_mm256_sub_ps(Lade(zeilen, c, o[0], x + o[1]), Lade(zeilen, c, dy + o[0], x + dx + o[1]))));
        }
        D = _mm256_add_ps(D, _mm256_mul_ps(sk[c], d));
      }
      __m256 w = _mm256_add_ps(_mm256_mul_ps(D, gbf), eins);
      // Clears the lanes where w <= 0. The ordered comparison is false for NaN, so NaN passes
      // through just as in the scalar test.
      w = _mm256_andnot_ps(_mm256_cmp_ps(w, null, _CMP_LE_OQ), w);
      W = _mm256_add_ps(W, w);
      for (std::int32_t c = 0; c < 3; ++c) S[c] = _mm256_add_ps(S[c], _mm256_mul_ps(Lade(zeilen, c, dy, x + dx), w));
    }
    const __m256 kehr = _mm256_div_ps(eins, W);
    for (std::int32_t c = 0; c < 3; ++c) _mm256_storeu_ps(aus[c] + x, _mm256_mul_ps(S[c], kehr));
  }
}

#else

// A result of 1 tells the caller that no inner column is done, so its scalar loop takes them all.
std::int32_t JpegXlSimd::GaborishZeile(const float*, const float*, const float*, float*, std::int32_t, float, float,
                                       float) {
  return 1;
}

// Writes no pixel. EpfZeilen::Weiter calls it only when JpegXlSimd::Avx2() is true, because bis
// stays 0 otherwise.
void JpegXlSimd::EpfZeile(const float* const (*)[7], float* const*, const float*, bool, const float*, float, float,
                          std::int32_t, std::int32_t, std::int32_t) {}

#endif

}  // namespace ostrel::imaging
