// JPEG XL AC strategies and inverse transforms. Every inverse DCT is a direct product
// with a cached cosine matrix in single precision, sums in increasing index order.
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numbers>
#include <stdexcept>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_simd_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace ostrel::imaging {
namespace {

// Indexed by strategy number, the same number TransformToPixels switches on, so the order of the
// rows is fixed. The first two values are the block counts of the two sides. Strategies 1 to 3 and
// 12 to 17 cover a single block and have transforms of their own; the others share the general
// inverse DCT.
constexpr JpegXlAcStrategy::Art kArten[27] = {
    {1, 1, 0, 0},   {1, 1, 1, 1},   {1, 1, 1, 2},    {1, 1, 1, 3},   {2, 2, 2, 4},   {4, 4, 3, 5},
    {1, 2, 4, 6},   {2, 1, 4, 6},   {1, 4, 5, 7},    {4, 1, 5, 7},   {2, 4, 6, 8},   {4, 2, 6, 8},
    {1, 1, 1, 9},   {1, 1, 1, 9},   {1, 1, 1, 10},   {1, 1, 1, 10},  {1, 1, 1, 10},  {1, 1, 1, 10},
    {8, 8, 7, 11},  {4, 8, 8, 12},  {8, 4, 8, 12},   {16, 16, 9, 13}, {8, 16, 10, 14}, {16, 8, 10, 14},
    {32, 32, 11, 15}, {16, 32, 12, 16}, {32, 16, 12, 16}};

// In units of 64 coefficients, three channels per bucket. The gap to the next entry is the room an
// order has: entries 6, 7 and 8 hold 6, 10 and 14, so each of these orders has 4 * 64
// coefficients.
constexpr std::int32_t kOrdnungsVersatz[40] = {0,   1,   2,   3,   4,   5,   6,    10,   14,   18,
                                               34,  50,  66,  68,  70,  72,  76,   80,   84,   92,
                                               100, 108, 172, 236, 300, 332, 364,  396,  652,  908,
                                               1164, 1292, 1420, 1548, 2572, 3596, 4620, 5132, 5644, 6156};

// Each slot holds the matrix and, behind it, its transpose (n * n each), so the row
// pass can run its sums across contiguous outputs.
struct Cache {
  // Pointers for readers that take no lock, indexed directly by n from 0 to 256. A slot goes from
  // null to its matrix once and is not changed again.
  std::array<std::atomic<const float*>, 257> Slots{};
  // Owns the matrices the slots point to; written only under Sperre.
  std::array<std::unique_ptr<float[]>, 257> Besitz;
  std::mutex Sperre;
};
// A function-local static is built on first use, even with several threads arriving together.
// Nothing evicts an entry, so the pointers handed out stay valid until the program ends.
Cache& MatrixCache() {
  static Cache c;
  return c;
}

// The small sizes with their lengths known to the compiler: the same sums in the same
// order, unrolled and vectorised across outputs. A zero coefficient, and a row of the
// first pass that only such gave, is skipped: every sum starts at +0 and can never
// become -0, so adding a product of zero leaves it bit for bit as it was. Most
// high-frequency coefficients of a lossy file are zero, the large transforms' most of all.
template <int R, int C>
void IdctFest(const float* koeff, bool transponiert, const float* mcT, const float* mr, float* aus,
              std::size_t schritt) {
  // Holds the result of the horizontal pass: row i is still a vertical frequency, but x is already
  // a pixel column. The second pass sums these rows into pixel rows.
  float temp[R * C];
  bool belegt[R];
  for (int i = 0; i < R; ++i) {
    float t[C] = {};
    belegt[i] = false;
    for (int k = 0; k < C; ++k) {
      // Row i's coefficient k lies at i + R * k in the transposed layout, else at k + C * i. With
      // R = 8, C = 4, i = 1 and k = 2 that is 17 or 6.
      const float ck = transponiert ? koeff[i + R * k] : koeff[k + C * i];
      if (ck == 0.0f) continue;
      belegt[i] = true;
      // Row k of the transposed matrix has frequency k at every x side by side, so the loop runs
      // over contiguous memory.
      for (int x = 0; x < C; ++x) t[x] += ck * mcT[k * C + x];
    }
    for (int x = 0; x < C; ++x) temp[i * C + x] = t[x];
  }
  for (int y = 0; y < R; ++y) {
    float o[C] = {};
    for (int l = 0; l < R; ++l) {
      if (!belegt[l]) continue;
      const float m = mr[y * R + l];
      for (int x = 0; x < C; ++x) o[x] += m * temp[l * C + x];
    }
    for (int x = 0; x < C; ++x) aus[schritt * y + x] = o[x];
  }
}

}  // namespace

// The reference points into a constant table and never expires. Callers rely on the exception as
// their range check for the strategy number.
const JpegXlAcStrategy::Art& JpegXlAcStrategy::Von(std::int32_t s) {
  if (s < 0 || s > 26) throw std::out_of_range("strategie");
  return kArten[s];
}

// Bucket 2, channel 1 reads entry 7 and gives 64 * 10 = 640. The arguments are not checked here.
std::int32_t JpegXlAcStrategy::OrderOffset(std::int32_t eimer, std::int32_t kanal) {
  return 64 * kOrdnungsVersatz[3 * eimer + kanal];
}

// Lists the coefficient positions from low to high frequency in a grid R wide, with the long side
// always running along a row. Swapping Cx and Cy therefore gives the same order, which is why both
// orientations can share one bucket.
std::vector<std::int32_t> JpegXlAcStrategy::NaturalOrder(std::int32_t strategie) {
  const Art& a = Von(strategie);
  const std::int32_t X = std::max(a.Cx, a.Cy), Y = std::min(a.Cx, a.Cy), R = 8 * X, verh = X / Y;
  std::vector<std::int32_t> aus;
  aus.reserve(static_cast<std::size_t>(64 * a.Cx * a.Cy));
  // The X * Y lowest frequencies lead the list. They are the positions that
  // LowestFrequenciesFromDc fills.
  for (std::int32_t y = 0; y < Y; ++y)
    for (std::int32_t x = 0; x < X; ++x) aus.push_back(x + y * R);
  // Zigzag over the diagonals of an R x R square, turning direction on each one. The block is only
  // R / verh rows high, so just each verh-th row of the square exists: for 1 x 2 blocks verh is 2
  // and square row 4 is real row 2.
  for (std::int32_t j = 0; j < R; ++j) {
    for (std::int32_t k = 0; k <= j; ++k) {
      const std::int32_t e = (j & 1) ? j - k : k, d = (j & 1) ? k : j - k;
      if (d % verh != 0) continue;
      // Already listed by the first loop; without this they would appear twice.
      if (e < X && d / verh < Y) continue;
      aus.push_back(e + (d / verh) * R);
    }
  }
  // The diagonals behind the longest one, from R - 1 entries down to 1. Row and column add up to
  // at least R here, beyond the reach of the lowest frequencies, so no test for them is needed.
  for (std::int32_t d = R - 1; d >= 1; --d) {
    for (std::int32_t j = 0; j < d; ++j) {
      const std::int32_t e = (d & 1) ? R - 1 - j : R - d + j;
      if (e % verh != 0) continue;
      const std::int32_t x = (d & 1) ? R - d + j : R - 1 - j;
      aus.push_back(x + (e / verh) * R);
    }
  }
  // An order that is too short or too long would misplace coefficients, so the count is verified
  // before the list is handed out.
  if (aus.size() != static_cast<std::size_t>(64 * a.Cx * a.Cy))
    throw std::logic_error("JPEG XL: die natuerliche Reihenfolge ist unvollstaendig.");
  return aus;
}

// Square transforms count as transposed too. LowestFrequenciesFromDc and Idct2D both have to
// follow this answer, or coefficients are written in one layout and read in the other.
bool JpegXlDct::IsTransposed(std::int32_t s) {
  const auto& a = JpegXlAcStrategy::Von(s);
  return a.Cy >= a.Cx;
}

// Entry i * n + j is the cosine of frequency j at sample i, with sqrt(2) for each j above 0.
// Frequency 0 has factor 1, so a lone first coefficient is the value of all the pixels.
const float* JpegXlDct::Matrix(std::int32_t n) {
  if (n < 0 || n > 256) throw std::out_of_range("n");
  Cache& c = MatrixCache();
  // The acquire pairs with the release store below: whoever sees the pointer also sees the
  // finished matrix.
  if (const float* m = c.Slots[n].load(std::memory_order_acquire)) return m;
  std::lock_guard<std::mutex> sperre(c.Sperre);
  // Another thread may have built the matrix while this one waited for the lock. Building it again
  // would free the one already handed out.
  if (const float* m = c.Slots[n].load(std::memory_order_acquire)) return m;
  const std::size_t nn = static_cast<std::size_t>(n) * n;
  auto m = std::make_unique<float[]>(2 * nn);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      const float v = static_cast<float>(std::cos((2 * i + 1) * std::numbers::pi * j / (2.0 * n)) *
                                         (j == 0 ? 1.0 : std::numbers::sqrt2));
      m[static_cast<std::size_t>(i) * n + j] = v;
      m[nn + static_cast<std::size_t>(j) * n + i] = v;
    }
  // Ownership is settled before the pointer is published, so a published matrix always has its
  // owner.
  c.Besitz[n] = std::move(m);
  c.Slots[n].store(c.Besitz[n].get(), std::memory_order_release);
  return c.Besitz[n].get();
}

// Turns R * C coefficients into R rows of C pixels, written from aus[versatz] with schritt floats
// from row to row. It only chooses among versions of the same two passes: vector code, fixed small
// sizes, or the general loops below.
void JpegXlDct::Idct2D(const float* koeff, std::size_t anzahl, std::int32_t R, std::int32_t C, bool transponiert,
                       float* aus, std::size_t versatz, std::size_t schritt) {
  if (anzahl < static_cast<std::size_t>(R) * C) throw std::out_of_range("anzahl");
  const float* mcT = Matrix(C) + static_cast<std::size_t>(C) * C;
  const float* mr = Matrix(R);
  // The vector code writes eight outputs at a time and has no remainder loop, so widths such as 4
  // have to stay out of it.
  if (C % 8 == 0 && JpegXlSimd::Avx2()) return JpegXlSimd::Idct2D(koeff, R, C, transponiert, mcT, mr, aus + versatz, schritt);
  if (R == 8 && C == 8) return IdctFest<8, 8>(koeff, transponiert, mcT, mr, aus + versatz, schritt);
  if (R == 4 && C == 4) return IdctFest<4, 4>(koeff, transponiert, mcT, mr, aus + versatz, schritt);
  if (R == 4 && C == 8) return IdctFest<4, 8>(koeff, transponiert, mcT, mr, aus + versatz, schritt);
  if (R == 8 && C == 4) return IdctFest<8, 4>(koeff, transponiert, mcT, mr, aus + versatz, schritt);
  // Up to 256 coefficients, such as 16 x 16, stay on the stack; larger transforms allocate.
  float stapel[64 * 4];
  std::unique_ptr<float[]> gross;
  float* temp = stapel;
  if (static_cast<std::size_t>(R) * C > std::size(stapel)) {
    gross = std::make_unique<float[]>(static_cast<std::size_t>(R) * C);
    temp = gross.get();
  }
  std::uint8_t belegt[256];  // R <= 256: Matrix refuses more
  for (std::int32_t i = 0; i < R; ++i) {
    float* t = temp + static_cast<std::size_t>(i) * C;
    for (std::int32_t x = 0; x < C; ++x) t[x] = 0.0f;
    belegt[i] = 0;
    // Each output sums its terms in increasing k; the loop runs across outputs.
    for (std::int32_t k = 0; k < C; ++k) {
      const float ck = transponiert ? koeff[i + static_cast<std::size_t>(R) * k] : koeff[k + static_cast<std::size_t>(C) * i];
      if (ck == 0.0f) continue;
      belegt[i] = 1;
      const float* m = mcT + static_cast<std::size_t>(k) * C;
      for (std::int32_t x = 0; x < C; ++x) t[x] += ck * m[x];
    }
  }
  for (std::int32_t y = 0; y < R; ++y) {
    // Output rows are cleared here because a row may receive no term at all, and then has to end
    // as zeros.
    float* o = aus + versatz + schritt * y;
    for (std::int32_t x = 0; x < C; ++x) o[x] = 0.0f;
    for (std::int32_t l = 0; l < R; ++l) {
      if (!belegt[l]) continue;
      const float m = mr[static_cast<std::size_t>(y) * R + l];
      const float* t = temp + static_cast<std::size_t>(l) * C;
      for (std::int32_t x = 0; x < C; ++x) o[x] += m * t[x];
    }
  }
}

namespace {

// The cosines of the scaled forward DCT and the averaging factors, for the lengths the
// LF image needs (1 to 32 blocks, 8 to 256 samples), made once: the same doubles and
// floats each call would compute, without three cosines per term on every varblock.
struct LfKosinus {
  std::array<std::vector<double>, 6> Kosinus;         // by log2 n: [i * n + j]
  std::array<std::array<float, 32>, 6> Mittelung{};   // by log2(n / 8): [i], i < n / 8
};

// Here i is the frequency and j the sample, the reverse of the roles in JpegXlDct::Matrix.
double VorwaertsKosinus(std::int32_t i, std::int32_t j, std::int32_t n) {
  return std::cos((2 * j + 1) * std::numbers::pi * i / (2.0 * n));
}

// n counts samples, not blocks. Frequency 0 gives exactly 1 and the factor grows with i: i = 1 and
// n = 16 give about 1.109.
float Mittelung(std::int32_t i, std::int32_t n) {
  const double a = i * std::numbers::pi / (2.0 * n);
  return static_cast<float>(1.0 / (std::cos(a) * std::cos(2 * a) * std::cos(4 * a)));
}

const LfKosinus& LfTabellen() {
  // Built on the first call and read-only afterwards, so later calls need no lock.
  static const LfKosinus t = [] {
    LfKosinus k;
    for (std::int32_t e = 0; e < 6; ++e) {
      const std::int32_t n = 1 << e;
      k.Kosinus[e].resize(static_cast<std::size_t>(n) * n);
      for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j) k.Kosinus[e][static_cast<std::size_t>(i) * n + j] = VorwaertsKosinus(i, j, n);
      // The table is indexed by blocks, but the formula wants samples, hence 8 * n.
      for (std::int32_t i = 0; i < n; ++i) k.Mittelung[e][i] = Mittelung(i, 8 * n);
    }
    return k;
  }();
  return t;
}

// log2 n for a power of two up to 32, else -1.
std::int32_t Stufe(std::int32_t n) {
  for (std::int32_t e = 0; e < 6; ++e)
    if (n == 1 << e) return e;
  return -1;
}

}  // namespace

// Forward DCT scaled to undo Matrix: output 0 is the plain mean and the others carry sqrt(2). The
// input {1, 3} gives {2, -1}. Input and output must not overlap, since each output reads the whole
// input again. At most laenge values are written.
void JpegXlDct::ForwardScaled(const float* q, std::int32_t n, float* ziel, std::size_t laenge) {
  const std::int32_t e = Stufe(n);
  const double* kos = e >= 0 ? LfTabellen().Kosinus[e].data() : nullptr;
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < laenge; ++i) {
    double s = 0;
    for (std::int32_t j = 0; j < n; ++j)
      s += q[j] * (kos ? kos[static_cast<std::size_t>(i) * n + j] : VorwaertsKosinus(i, j, n));
    ziel[i] = static_cast<float>(s / n * (i == 0 ? 1.0 : std::numbers::sqrt2));
  }
}

float JpegXlDct::Mittelungsfaktor(std::int32_t i, std::int32_t n) {
  const std::int32_t e = n % 8 == 0 ? Stufe(n / 8) : -1;
  // The table covers lengths of 8 to 256 samples whose block count is a power of two, and only
  // frequencies below n / 8; the rest is computed directly.
  if (e >= 0 && i >= 0 && i < n / 8) return LfTabellen().Mittelung[e][i];
  return Mittelung(i, n);
}

// Derives the Cx * Cy lowest coefficients of a varblock from its LF samples, one per block: a
// small forward DCT over rows, then columns, then a factor per direction. The other coefficients
// in koeff are left as they are.
void JpegXlDct::LowestFrequenciesFromDc(std::int32_t s, const JpegXlEbene& lf, std::size_t index, std::size_t schritt,
                                        float* koeff, std::size_t anzahl) {
  const auto& a = JpegXlAcStrategy::Von(s);
  if (anzahl < static_cast<std::size_t>(64 * a.Cx * a.Cy)) throw std::out_of_range("anzahl");
  // With one block the DCT of one sample is the sample itself and both factors are 1.
  if (a.Cx == 1 && a.Cy == 1) {
    koeff[0] = lf.at(index);
    return;
  }
  // 32 is the largest block count of a side in kArten.
  float v[32][32], t[32];
  for (std::int32_t i = 0; i < a.Cy; ++i) {
    for (std::int32_t j = 0; j < a.Cx; ++j) t[j] = lf.at(index + schritt * i + j);
    ForwardScaled(t, a.Cx, v[i], 32);
  }
  for (std::int32_t j = 0; j < a.Cx; ++j) {
    float spalte[32] = {}, ergebnis[32];
    for (std::int32_t i = 0; i < a.Cy; ++i) spalte[i] = v[i][j];
    ForwardScaled(spalte, a.Cy, ergebnis, 32);
    for (std::int32_t i = 0; i < a.Cy; ++i) v[i][j] = ergebnis[i];
  }
  const bool tr = IsTransposed(s);
  const std::int32_t X = std::max(a.Cx, a.Cy);
  // Both cases use the long side, 8 * X, as the row length. With transposition the vertical
  // frequency i runs along the row, just as Idct2D will read it.
  for (std::int32_t i = 0; i < a.Cy; ++i)
    for (std::int32_t j = 0; j < a.Cx; ++j)
      koeff[tr ? i + j * 8 * X : j + i * 8 * X] = v[i][j] * Mittelungsfaktor(i, 8 * a.Cy) * Mittelungsfaktor(j, 8 * a.Cx);
}

// Rebuilds four 4 x 4 quadrants from pixel differences instead of cosines. The quadrants' values
// are interleaved: quadrant (x, y) owns each second column from x and each second row from y.
void JpegXlDct::Identitaet(const float* c, std::size_t, float* aus, std::size_t versatz, std::size_t schritt) {
  // The four corner coefficients are mixed into one mean per quadrant. Index 2 * y + x takes c[8]
  // with a minus for the right-hand quadrants and c[1] with a minus for the lower ones.
  const float m[4] = {c[0] + c[1] + c[8] + c[9], c[0] + c[1] - c[8] - c[9], c[0] - c[1] + c[8] - c[9],
                      c[0] - c[1] - c[8] + c[9]};
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 2; ++x) {
      auto r = [&](std::int32_t ix, std::int32_t iy) { return c[(y + 2 * iy) * 8 + x + 2 * ix]; };
      float summe = 0;
      for (std::int32_t iy = 0; iy < 4; ++iy)
        for (std::int32_t ix = 0; ix < 4; ++ix)
          if (ix != 0 || iy != 0) summe += r(ix, iy);
      // Pixel (1, 1) is the reference to which the differences are added. Taking off a sixteenth
      // of their sum makes the 16 pixels average exactly to m.
      const float s11 = m[2 * y + x] - summe / 16;
      for (std::int32_t iy = 0; iy < 4; ++iy) {
        for (std::int32_t ix = 0; ix < 4; ++ix) {
          float v;
          if (ix == 1 && iy == 1) v = s11;
          else if (ix == 0 && iy == 0) v = r(1, 1) + s11;
          else v = r(ix, iy) + s11;
          aus[versatz + schritt * (4 * y + iy) + 4 * x + ix] = v;
        }
      }
    }
  }
}

// One Haar-like step on the upper left n x n corner of an 8 x 8 array: each value of the low
// quadrant and its three partners become a 2 x 2 group of outputs.
void JpegXlDct::Dct2Stufe(float* b, std::int32_t n) {
  const std::int32_t h = n / 2;
  // Works on a copy because the outputs land on inputs not yet read. Copying all 64 values keeps
  // the coefficients outside the corner for the later steps.
  float neu[64];
  for (std::int32_t i = 0; i < 64; ++i) neu[i] = b[i];
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < h; ++x) {
      const float a = b[y * 8 + x], bb = b[y * 8 + x + h], c = b[(y + h) * 8 + x], d = b[(y + h) * 8 + x + h];
      neu[(2 * y) * 8 + 2 * x] = a + bb + c + d;
      neu[(2 * y) * 8 + 2 * x + 1] = a + bb - c - d;
      neu[(2 * y + 1) * 8 + 2 * x] = a - bb + c - d;
      neu[(2 * y + 1) * 8 + 2 * x + 1] = a - bb - c + d;
    }
  }
  for (std::int32_t i = 0; i < 64; ++i) b[i] = neu[i];
}

void JpegXlDct::Dct2(const float* c, std::size_t, float* aus, std::size_t versatz, std::size_t schritt) {
  float b[64];
  for (std::int32_t i = 0; i < 64; ++i) b[i] = c[i];
  // The order matters: the corner each step writes is the low quadrant of the next.
  Dct2Stufe(b, 2);
  Dct2Stufe(b, 4);
  Dct2Stufe(b, 8);
  for (std::int32_t y = 0; y < 8; ++y)
    for (std::int32_t x = 0; x < 8; ++x) aus[versatz + schritt * y + x] = b[y * 8 + x];
}

// Four 4 x 4 DCTs, with the same interleaving and the same four means as Identitaet.
void JpegXlDct::Dct4(const float* c, std::size_t, float* aus, std::size_t versatz, std::size_t schritt) {
  const float m[4] = {c[0] + c[1] + c[8] + c[9], c[0] + c[1] - c[8] - c[9], c[0] - c[1] + c[8] - c[9],
                      c[0] - c[1] - c[8] + c[9]};
  for (std::int32_t y = 0; y < 2; ++y) {
    for (std::int32_t x = 0; x < 2; ++x) {
      float b[16];
      for (std::int32_t iy = 0; iy < 4; ++iy)
        for (std::int32_t ix = 0; ix < 4; ++ix) b[iy * 4 + ix] = c[(y + 2 * iy) * 8 + x + 2 * ix];
      // This slot held one of the four mixed corner values, so the quadrant's own mean replaces it
      // before the transform.
      b[0] = m[2 * y + x];
      Idct2D(b, 16, 4, 4, true, aus, versatz + schritt * 4 * y + 4 * x, schritt);
    }
  }
}

// Two halves, four rows high and eight wide, one above the other. Half y owns each second
// coefficient row from y, and its mean is the sum or difference of c[0] and c[8].
void JpegXlDct::Dct4X8(const float* c, std::size_t, float* aus, std::size_t versatz, std::size_t schritt) {
  const float d[2] = {c[0] + c[8], c[0] - c[8]};
  for (std::int32_t y = 0; y < 2; ++y) {
    float b[32];
    for (std::int32_t iy = 0; iy < 4; ++iy)
      for (std::int32_t ix = 0; ix < 8; ++ix) b[iy * 8 + ix] = c[8 * y + 16 * iy + ix];
    b[0] = d[y];
    Idct2D(b, 32, 4, 8, false, aus, versatz + schritt * 4 * y, schritt);
  }
}

// The same split as Dct4X8 for two halves side by side. The 4 x 8 coefficients are read as
// transposed, so their long direction becomes the vertical one.
void JpegXlDct::Dct8X4(const float* c, std::size_t, float* aus, std::size_t versatz, std::size_t schritt) {
  const float d[2] = {c[0] + c[8], c[0] - c[8]};
  for (std::int32_t x = 0; x < 2; ++x) {
    float b[32];
    for (std::int32_t iy = 0; iy < 4; ++iy)
      for (std::int32_t ix = 0; ix < 8; ++ix) b[iy * 8 + ix] = c[8 * x + 16 * iy + ix];
    b[0] = d[x];
    Idct2D(b, 32, 8, 4, true, aus, versatz + 4 * x, schritt);
  }
}

// Splits the block in three: a 4 x 4 corner with its own basis, a 4 x 4 DCT beside it and a 4 x 8
// DCT over the other half. v from 0 to 3 picks the corner: bit 0 means right, bit 1 means bottom.
void JpegXlDct::Afv(std::int32_t v, const float* c, std::size_t, float* aus, std::size_t versatz,
                    std::size_t schritt) {
  const std::int32_t ax = v & 1, ay = v / 2;
  // The first three corner coefficients are mixed into the leading coefficient of each part.
  const float d0 = (c[0] + c[8] + c[1]) * 4, d1 = c[0] + c[8] - c[1], d2 = c[0] - c[8];
  float a[16];
  // Even rows and even columns belong to the corner, even rows and odd columns to the 4 x 4 beside
  // it, odd rows to the 4 x 8 half: 16 + 16 + 32 = 64.
  for (std::int32_t iy = 0; iy < 4; ++iy)
    for (std::int32_t ix = 0; ix < 4; ++ix) a[iy * 4 + ix] = c[16 * iy + 2 * ix];
  a[0] = d0;
  float p[16];
  for (std::int32_t i = 0; i < 16; ++i) {
    float s = 0;
    for (std::int32_t j = 0; j < 16; ++j) s += a[j] * jxl::AfvBasis[j * 16 + i];
    p[i] = s;
  }
  for (std::int32_t iy = 0; iy < 4; ++iy)
    for (std::int32_t ix = 0; ix < 4; ++ix)
      aus[versatz + schritt * (4 * ay + iy) + 4 * ax + ix] = p[(ay == 1 ? 3 - iy : iy) * 4 + (ax == 1 ? 3 - ix : ix)];
  float b[16];
  for (std::int32_t iy = 0; iy < 4; ++iy)
    for (std::int32_t ix = 0; ix < 4; ++ix) b[iy * 4 + ix] = c[16 * iy + 2 * ix + 1];
  b[0] = d1;
  // Same four rows as the corner, but the columns it leaves free.
  Idct2D(b, 16, 4, 4, true, aus, versatz + schritt * 4 * ay + (ax == 1 ? 0 : 4), schritt);
  float e[32];
  for (std::int32_t iy = 0; iy < 4; ++iy)
    for (std::int32_t ix = 0; ix < 8; ++ix) e[iy * 8 + ix] = c[(2 * iy + 1) * 8 + ix];
  e[0] = d2;
  Idct2D(e, 32, 4, 8, false, aus, versatz + schritt * (ay == 1 ? 0 : 4), schritt);
}

// Writes 8 * Cy rows of 8 * Cx pixels. The length check here covers each branch, which is why the
// special transforms can ignore their count argument.
void JpegXlDct::TransformToPixels(std::int32_t s, const float* k, std::size_t n, float* aus, std::size_t versatz,
                                  std::size_t schritt) {
  const auto& a = JpegXlAcStrategy::Von(s);
  if (n < static_cast<std::size_t>(64 * a.Cx * a.Cy)) throw std::out_of_range("anzahl");
  switch (s) {
    case 1: return Identitaet(k, n, aus, versatz, schritt);
    case 2: return Dct2(k, n, aus, versatz, schritt);
    case 3: return Dct4(k, n, aus, versatz, schritt);
    case 12: return Dct4X8(k, n, aus, versatz, schritt);
    case 13: return Dct8X4(k, n, aus, versatz, schritt);
    case 14: case 15: case 16: case 17: return Afv(s - 14, k, n, aus, versatz, schritt);
    // Strategy 0 and all the multi-block ones.
    default: return Idct2D(k, n, 8 * a.Cy, 8 * a.Cx, IsTransposed(s), aus, versatz, schritt);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)

namespace {

// V vectors of eight outputs at once: out[x] = sum over the listed terms, in list order,
// of faktor[j] * zeile(j)[x], every sum from +0 as the plain loops start it.
template <int V>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void Summen(const float* faktor, const float* const* zeile,
                                                                           std::int32_t n, std::int32_t x, float* ziel) {
  __m256 a[V];
  for (int v = 0; v < V; ++v) a[v] = _mm256_setzero_ps();
  for (std::int32_t j = 0; j < n; ++j) {
    const __m256 f = _mm256_set1_ps(faktor[j]);
    // Multiply and add stay separate, each with its own rounding; a fused operation would change
    // the last bits. The unaligned load is needed because the matrix rows come with no alignment
    // promise.
    for (int v = 0; v < V; ++v) a[v] = _mm256_add_ps(a[v], _mm256_mul_ps(f, _mm256_loadu_ps(zeile[j] + x + 8 * v)));
  }
  for (int v = 0; v < V; ++v) _mm256_storeu_ps(ziel + x + 8 * v, a[v]);
}

__attribute__((target("avx2"))) void Zeile(const float* faktor, const float* const* zeile, std::int32_t n,
                                           std::int32_t C, float* ziel) {
  std::int32_t x = 0;
  // Works in blocks of 32, then at most one of 16 and one of 8, so C has to be a multiple of 8.
  // With n = 0 the sums keep their start value and the row is filled with zeros.
  for (; x + 32 <= C; x += 32) Summen<4>(faktor, zeile, n, x, ziel);
  if (x + 16 <= C) {
    Summen<2>(faktor, zeile, n, x, ziel);
    x += 16;
  }
  if (x + 8 <= C) Summen<1>(faktor, zeile, n, x, ziel);
}

}  // namespace

// The plain loops' sums, each output's terms in increasing index with the exact zeros
// left out, run eight outputs to a register instead of through memory.
__attribute__((target("avx2"))) void JpegXlSimd::Idct2D(const float* koeff, std::int32_t R, std::int32_t C,
                                                        bool transponiert, const float* mcT, const float* mr,
                                                        float* aus, std::size_t schritt) {
  alignas(32) float stapel[64 * 4];
  std::unique_ptr<float[]> gross;
  float* temp = stapel;
  if (static_cast<std::size_t>(R) * C > std::size(stapel)) {
    gross = std::make_unique<float[]>(static_cast<std::size_t>(R) * C);
    temp = gross.get();
  }
  // One pass over the coefficients in memory order, eight at a time, lists every row's
  // non-zero ones in increasing k (memory order is increasing k within a row in both
  // layouts); a zero is left out as the plain loop leaves it out (NaN stays in).
  const std::size_t RC = static_cast<std::size_t>(R) * C;
  // Row i has C places from i * C on, filled from the front. Only the first anzahl[i] are set, so
  // the arrays need no clearing. Up to 32 x 32 coefficients fit on the stack.
  float faktorStapel[32 * 32];
  const float* zeileStapel[32 * 32];
  std::unique_ptr<float[]> faktorGross;
  std::unique_ptr<const float*[]> zeileGross;
  float* fak = faktorStapel;
  const float** zei = zeileStapel;
  if (RC > std::size(faktorStapel)) {
    faktorGross = std::make_unique<float[]>(RC);
    zeileGross = std::make_unique<const float*[]>(RC);
    fak = faktorGross.get();
    zei = zeileGross.get();
  }
  std::int32_t anzahl[256] = {};
  // The shifts and masks below stand in for division and remainder, so R and C have to be powers
  // of two.
  const int logR = __builtin_ctz(static_cast<unsigned>(R)), logC = __builtin_ctz(static_cast<unsigned>(C));
  const __m256 null = _mm256_setzero_ps();
  for (std::size_t j = 0; j < RC; j += 8) {
    unsigned m = static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(koeff + j), null, _CMP_NEQ_UQ)));
    while (m) {
      const std::size_t jj = j + static_cast<std::size_t>(__builtin_ctz(m));
      // Clears the lowest set bit, so the loop runs once per non-zero coefficient.
      m &= m - 1;
      // Splits the memory position into row and frequency: with R = 8 and transposed layout,
      // position 19 is row 3, frequency 2.
      const std::size_t i = transponiert ? (jj & static_cast<std::size_t>(R - 1)) : jj >> logC;
      const std::size_t k = transponiert ? jj >> logR : (jj & static_cast<std::size_t>(C - 1));
      const std::size_t stelle = i * static_cast<std::size_t>(C) + static_cast<std::size_t>(anzahl[i]++);
      fak[stelle] = koeff[jj];
      zei[stelle] = mcT + k * static_cast<std::size_t>(C);
    }
  }
  float faktor[256];
  const float* zeile[256];
  std::int32_t belegt[256], nBelegt = 0;
  for (std::int32_t i = 0; i < R; ++i) {
    if (anzahl[i] == 0) continue;  // never read: the second pass leaves such rows out
    belegt[nBelegt++] = i;
    const std::size_t o = static_cast<std::size_t>(i) * C;
    Zeile(fak + o, zei + o, anzahl[i], C, temp + o);
  }
  // The occupied rows are listed without gaps, so the second pass has no test per term.
  for (std::int32_t j = 0; j < nBelegt; ++j) zeile[j] = temp + static_cast<std::size_t>(belegt[j]) * C;
  for (std::int32_t y = 0; y < R; ++y) {
    // Picks from matrix row y just the factors of the occupied rows, in the same order as zeile.
    // If no row is occupied, the call below still writes the zeros.
    for (std::int32_t j = 0; j < nBelegt; ++j) faktor[j] = mr[static_cast<std::size_t>(y) * R + belegt[j]];
    Zeile(faktor, zeile, nBelegt, C, aus + schritt * y);
  }
}

#else

// Keeps the symbol defined where the AVX2 code is not compiled. It writes no pixels, so it depends
// on Avx2() being false on such platforms.
void JpegXlSimd::Idct2D(const float*, std::int32_t, std::int32_t, bool, const float*, const float*, float*,
                        std::size_t) {}

#endif

}  // namespace ostrel::imaging
