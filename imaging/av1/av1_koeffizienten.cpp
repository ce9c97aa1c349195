// Coefficient reading of one transform block: all-zero flag, end of block, base levels
// and range increments in reverse scan order, then signs and Golomb remainders.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <typeinfo>

#include "base/fehler.h"
#include "imaging/av1/av1_groessen_intern.h"
#include "imaging/av1/av1_hilfen_intern.h"
#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_pfad_intern.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging {

using av1_hilfen::Z;

namespace {
// Reads the coefficients of one transform block and keeps the above and left lines from which
// later blocks derive their contexts. ReadInto reads the all-zero flag and the end of block, walks
// the scan backwards for the levels and forwards for signs and remainders, then records the
// block's summary with Update. The levels come from LevelsSchnell or from a plain loop over
// BaseContext and BrContext, and both must pick the same contexts in the same order. Blocks have
// to be read in coding order, since each one sees the state left by its neighbours.
int Idx(Av1TransformSize t) { return static_cast<int>(t); }
}  // namespace

int Av1TransformSizeInfo::Width(Av1TransformSize t) noexcept { return Av1TxWidth[Idx(t)]; }
int Av1TransformSizeInfo::Height(Av1TransformSize t) noexcept { return Av1TxHeight[Idx(t)]; }
int Av1TransformSizeInfo::WidthLog2(Av1TransformSize t) noexcept { return Av1TxWidthLog2[Idx(t)]; }
int Av1TransformSizeInfo::HeightLog2(Av1TransformSize t) noexcept { return Av1TxHeightLog2[Idx(t)]; }
int Av1TransformSizeInfo::Square(Av1TransformSize t) noexcept { return Av1TxSizeSqr[Idx(t)]; }
int Av1TransformSizeInfo::SquareUp(Av1TransformSize t) noexcept { return Av1TxSizeSqrUp[Idx(t)]; }
// The mean of the two square sizes, rounded up: 1 and 2 give (1 + 2 + 1) >> 1 = 2.
int Av1TransformSizeInfo::SizeContext(Av1TransformSize t) noexcept { return (Square(t) + SquareUp(t) + 1) >> 1; }
// Maps sizes with a side of 64 to the size whose coefficients are really coded, so 64x64 becomes
// 32x32; contexts take their stride and height from it.
Av1TransformSize Av1TransformSizeInfo::Adjusted(Av1TransformSize t) noexcept {
  return static_cast<Av1TransformSize>(Av1AdjustedTxSize[Idx(t)]);
}
// Rounds up, so 5 gives 3; 0 and 1 give 0.
int Av1TransformSizeInfo::Log2(int n) noexcept { return av1_hilfen::CeilLog2(n); }

// Lists the positions w * row + col by anti-diagonals, where row + col = d. For 4x4 the order
// starts 0, then 1, 4, then 8, 5, 2.
std::vector<std::int32_t> Av1ScanOrder::Diagonal(int w, int h) {
  std::vector<std::int32_t> scan;
  scan.reserve(Z(w * h));
  for (int d = 0; d <= w + h - 2; ++d) {
    // The two row limits keep the column d - row inside 0 .. w - 1: with w = h = 4 and d = 5, rows
    // 2 and 3 remain, with columns 3 and 2.
    const int unten = std::max(0, d - w + 1);
    const int oben = std::min(d, h - 1);
    // Wide blocks run up each diagonal from the bottom row, tall ones run down, and square ones
    // alternate, which makes the zigzag.
    const bool abwaerts = h < w || (h == w && d % 2 == 0);
    if (abwaerts) {
      for (int row = oben; row >= unten; --row) scan.push_back(w * row + (d - row));
    } else {
      for (int row = unten; row <= oben; ++row) scan.push_back(w * row + (d - row));
    }
  }
  return scan;
}

std::vector<std::int32_t> Av1ScanOrder::ByRow(int w, int h) {
  std::vector<std::int32_t> scan(Z(w * h));
  for (int i = 0; i < w * h; ++i) scan[Z(i)] = i;
  return scan;
}

std::vector<std::int32_t> Av1ScanOrder::ByColumn(int w, int h) {
  std::vector<std::int32_t> scan;
  scan.reserve(Z(w * h));
  for (int col = 0; col < w; ++col)
    for (int row = 0; row < h; ++row) scan.push_back(w * row + col);
  return scan;
}

std::vector<std::int32_t> Av1ScanOrder::For(Av1TransformSize t, Av1TransformType type) {
  // Only 32 coefficients are coded along a side of 64, so these scans are shorter than the
  // transform and match the buffer size in ReadInto. The two narrow sizes must be tested first,
  // because their larger square is 64x64 too and the next test would give them a 32x32 scan.
  if (t == Av1TransformSize::Tx16x64) return Diagonal(16, 32);
  if (t == Av1TransformSize::Tx64x16) return Diagonal(32, 16);
  if (Av1TransformSizeInfo::SquareUp(t) == static_cast<int>(Av1TransformSize::Tx64x64)) return Diagonal(32, 32);
  const int w = av1_hilfen::Groessen::Width(t), h = av1_hilfen::Groessen::Height(t);
  switch (Av1CoefficientContext::ClassOf(type)) {
    case Av1TransformClass::Vertical: return ByRow(w, h);
    case Av1TransformClass::Horizontal: return ByColumn(w, h);
    default: return Diagonal(w, h);
  }
}

// Builds the scans for all sizes and classes on the first call; later calls only look them up. The
// span points into static storage, so it stays valid after the call and must not be freed.
std::span<const std::int32_t> Av1ScanOrder::Cached(Av1TransformSize t, Av1TransformType type) {
  constexpr int Groessen = 19, Klassen = 3;
  static const std::vector<std::vector<std::int32_t>> tabellen = [] {
    // One type per class, in the class's numbering: TwoD, Horizontal, Vertical.
    const Av1TransformType vertreter[Klassen] = {Av1TransformType::DctDct, Av1TransformType::HDct,
                                                 Av1TransformType::VDct};
    std::vector<std::vector<std::int32_t>> t(Groessen * Klassen);
    for (int g = 0; g < Groessen; ++g)
      for (int k = 0; k < Klassen; ++k)
        t[Z(g * Klassen + k)] = For(static_cast<Av1TransformSize>(g), vertreter[k]);
    return t;
  }();
  // The size is clamped to the table. Entries lie at size * 3 + class, so size 2 with class 1 is
  // entry 7.
  const int g = std::clamp(static_cast<int>(t), 0, Groessen - 1);
  const int k = static_cast<int>(Av1CoefficientContext::ClassOf(type));
  return tabellen[Z(g * Klassen + k)];
}

std::string Av1CoefficientBlock::ToString() const {
  std::ostringstream s;
  s << "Av1CoefficientBlock { Eob = " << Eob << ", CulLevel = " << CulLevel << ", DcCategory = " << DcCategory
    << ", Coefficients = " << Coefficients.size() << " }";
  return s.str();
}

// Counts below 1 are raised to 1, so there is at least one plane and no line is empty. Chroma
// lines get the full luma length; the subsampled limit is applied on reading, through MaxX4 and
// MaxY4.
Av1CoefficientContext::Av1CoefficientContext(int planes, int miCols, int miRows, int subsamplingX, int subsamplingY)
    : planes_(std::max(1, planes)), miCols_(std::max(1, miCols)), miRows_(std::max(1, miRows)),
      subX_(subsamplingX), subY_(subsamplingY) {
  const auto p = Z(planes_);
  aboveLevel_.assign(p, std::vector<std::int32_t>(Z(miCols_), 0));
  aboveDc_ = aboveLevel_;
  leftLevel_.assign(p, std::vector<std::int32_t>(Z(miRows_), 0));
  leftDc_ = leftLevel_;
}

// Zeroes the lines in place and keeps their sizes.
void Av1CoefficientContext::Reset() {
  for (auto* feld : {&aboveLevel_, &aboveDc_, &leftLevel_, &leftDc_})
    for (auto& ebene : *feld) std::fill(ebene.begin(), ebene.end(), 0);
}

// A plane number out of range falls back to the nearest valid one, so it can index the lines
// directly.
int Av1CoefficientContext::Ebene(int plane) const noexcept { return std::clamp(plane, 0, planes_ - 1); }
int Av1CoefficientContext::MaxX4(int plane) const noexcept { return plane > 0 ? miCols_ >> subX_ : miCols_; }
int Av1CoefficientContext::MaxY4(int plane) const noexcept { return plane > 0 ? miRows_ >> subY_ : miRows_; }

namespace {
int Lies(const std::vector<std::vector<std::int32_t>>& feld, int ebene, int i) {
  const auto& e = feld[Z(ebene)];
  // Outside the line the level or category reads as 0, the same as a neighbour without
  // coefficients.
  return i >= 0 && i < static_cast<int>(e.size()) ? e[Z(i)] : 0;
}
// Entries von .. von + anzahl - 1, those outside the line dropped.
void Schreib(std::vector<std::vector<std::int32_t>>& feld, int ebene, int von, int anzahl, int wert) {
  auto& e = feld[Z(ebene)];
  const int a = std::max(von, 0), b = std::min(von + anzahl, static_cast<int>(e.size()));
  if (a < b) std::fill(e.begin() + a, e.begin() + b, wert);
}
}  // namespace

int Av1CoefficientContext::AboveLevel(int plane, int x4) const { return Lies(aboveLevel_, Ebene(plane), x4); }
int Av1CoefficientContext::AboveDc(int plane, int x4) const { return Lies(aboveDc_, Ebene(plane), x4); }
int Av1CoefficientContext::LeftLevel(int plane, int y4) const { return Lies(leftLevel_, Ebene(plane), y4); }
int Av1CoefficientContext::LeftDc(int plane, int y4) const { return Lies(leftDc_, Ebene(plane), y4); }

namespace {
// The entries von .. von + anzahl - 1 of one line that lie inside it and below `grenze`,
// as a pointer and a count.
std::span<const std::int32_t> Strecke(const std::vector<std::int32_t>& e, int von, int anzahl, int grenze) {
  // With von = 6, anzahl = 4 and grenze = 8 only entries 6 and 7 remain. The span points into the
  // line and must be used before the line changes.
  const int a = std::max(von, 0), b = std::min({von + anzahl, grenze, static_cast<int>(e.size())});
  return a < b ? std::span<const std::int32_t>(e.data() + a, Z(b - a)) : std::span<const std::int32_t>();
}
}  // namespace

// Picks one of 13 contexts: 0 to 6 for luma, 7 to 12 for chroma. ReadInto relies on that count
// when it steps through AllZero.
int Av1CoefficientContext::AllZeroContext(int plane, Av1TransformSize t, int x4, int y4, int blockWidth,
                                          int blockHeight) const {
  const int w = av1_hilfen::Groessen::Width(t), h = av1_hilfen::Groessen::Height(t);
  const int w4 = w >> 2, h4 = h >> 2;
  const int e = Ebene(plane);
  const auto obenL = Strecke(aboveLevel_[Z(e)], x4, w4, MaxX4(plane));
  const auto linksL = Strecke(leftLevel_[Z(e)], y4, h4, MaxY4(plane));
  if (plane == 0) {
    // A transform that fills its whole luma block has a context of its own, and the neighbours do
    // not matter.
    if (blockWidth == w && blockHeight == h) return 0;
    int top = 0, left = 0;
    for (const std::int32_t v : obenL) top = std::max(top, v);
    for (const std::int32_t v : linksL) left = std::max(left, v);
    top = std::min(top, 255);
    left = std::min(left, 255);
    if (top == 0 && left == 0) return 1;
    // With one side empty, the other side's level decides: 3 gives context 2, 5 gives context 3.
    if (top == 0 || left == 0) return 2 + (std::max(top, left) > 3);
    if (std::max(top, left) <= 3) return 4;
    if (std::min(top, left) <= 3) return 5;
    return 6;
  }
  const auto obenD = Strecke(aboveDc_[Z(e)], x4, w4, MaxX4(plane));
  const auto linksD = Strecke(leftDc_[Z(e)], y4, h4, MaxY4(plane));
  // For chroma it only matters whether a side has anything nonzero, so OR-ing levels and DC
  // categories is enough.
  int above = 0, left = 0;
  for (const std::int32_t v : obenL) above |= v;
  for (const std::int32_t v : obenD) above |= v;
  for (const std::int32_t v : linksL) left |= v;
  for (const std::int32_t v : linksD) left |= v;
  int ctx = 7 + (above != 0) + (left != 0);
  // Chroma blocks split into several transforms use the second group of three, 10 to 12. The
  // product is taken in 64 bits to avoid overflow.
  if (static_cast<std::int64_t>(blockWidth) * blockHeight > static_cast<std::int64_t>(w) * h) ctx += 3;
  return ctx;
}

// Weighs the DC signs of the neighbours along both edges of the transform: two positive and one
// negative give s = 1 and so context 2.
int Av1CoefficientContext::DcSignContext(int plane, Av1TransformSize t, int x4, int y4) const {
  const int w4 = av1_hilfen::Groessen::Width(t) >> 2, h4 = av1_hilfen::Groessen::Height(t) >> 2;
  const int e = Ebene(plane);
  // Category 1 counts -1, 2 counts +1, others nothing.
  int s = 0;
  for (const std::int32_t d : Strecke(aboveDc_[Z(e)], x4, w4, MaxX4(plane))) s += (d == 2) - (d == 1);
  for (const std::int32_t d : Strecke(leftDc_[Z(e)], y4, h4, MaxY4(plane))) s += (d == 2) - (d == 1);
  return s < 0 ? 1 : s > 0 ? 2 : 0;
}

// Types that are neither purely vertical nor purely horizontal fall into TwoD. The class value
// also indexes the neighbour offset tables and the cached scans, so its numbering must stay in
// step with them.
Av1TransformClass Av1CoefficientContext::ClassOf(Av1TransformType type) noexcept {
  switch (type) {
    case Av1TransformType::VDct:
    case Av1TransformType::VAdst:
    case Av1TransformType::VFlipadst: return Av1TransformClass::Vertical;
    case Av1TransformType::HDct:
    case Av1TransformType::HAdst:
    case Av1TransformType::HFlipadst: return Av1TransformClass::Horizontal;
    default: return Av1TransformClass::TwoD;
  }
}

// Context for a base level, from up to five neighbours that come later in the scan and so are
// already decoded. The buffer must hold the levels without signs and zeros where nothing has been
// read. The end-of-block coefficient gets 38 to 41 from its scan index alone, and ReadInto
// subtracts the 38.
int Av1CoefficientContext::BaseContext(Av1TransformSize t, Av1TransformType type, std::span<const std::int32_t> levels,
                                       int pos, int c, bool isEob) {
  const Av1TransformSize adj = Av1TransformSizeInfo::Adjusted(t);
  const int bwl = av1_hilfen::Groessen::WidthLog2(adj);
  const int txh = av1_hilfen::Groessen::Height(adj);
  if (isEob) {
    if (c == 0) return 38;
    // For 8x8 the area is 64: indices 1 to 8 give 39, 9 to 16 give 40, higher ones 41.
    if (c <= (txh << bwl) / 8) return 39;
    if (c <= (txh << bwl) / 4) return 40;
    return 41;
  }
  const int klasse = static_cast<int>(ClassOf(type));
  const int row = pos >> bwl, col = pos - (row << bwl);
  int mag = 0;
  for (int i = 0; i < 5; ++i) {
    const int r = row + Av1SigRefDiffOffset[klasse][i][0];
    const int k = col + Av1SigRefDiffOffset[klasse][i][1];
    if (r >= 0 && k >= 0 && r < txh && k < (1 << bwl)) {
      const auto at = Z((r << bwl) + k);
      if (at < levels.size()) mag += std::min(std::abs(levels[at]), 3);
    }
  }
  // Neighbour levels 5, 2, 1, 0, 0 count as 3 + 2 + 1 = 6, and (6 + 1) >> 1 gives 3; sums of 7 and
  // more reach the cap of 4.
  const int ctx = std::min((mag + 1) >> 1, 4);
  if (klasse == 0) {
    if (row == 0 && col == 0) return 0;
    // The position offset is looked up with the original size t, not with the adjusted one that
    // gives stride and height.
    return ctx + Av1CoeffBaseCtxOffset[static_cast<int>(t)][std::min(row, 4)][std::min(col, 4)];
  }
  // One-dimensional classes depend only on the distance along one axis, and distances from 2
  // upwards share an offset.
  const int idx = klasse == static_cast<int>(Av1TransformClass::Vertical) ? row : col;
  return ctx + Av1CoeffBasePosCtxOffset[std::min(idx, 2)];
}

// Context for the range increments, from three neighbours capped at 15. The results form three
// groups of seven, 0 to 6 at position 0, 7 to 13 near the origin and 14 to 20 elsewhere, which is
// why ReadInto steps through CoeffBr by 21.
int Av1CoefficientContext::BrContext(Av1TransformSize t, Av1TransformType type, std::span<const std::int32_t> levels,
                                     int pos) {
  const Av1TransformSize adj = Av1TransformSizeInfo::Adjusted(t);
  const int bwl = av1_hilfen::Groessen::WidthLog2(adj);
  const int txh = av1_hilfen::Groessen::Height(adj);
  const int row = pos >> bwl, col = pos - (row << bwl);
  const int klasse = static_cast<int>(ClassOf(type));
  int mag = 0;
  for (int i = 0; i < 3; ++i) {
    const int r = row + Av1MagRefOffsetWithTxClass[klasse][i][0];
    const int k = col + Av1MagRefOffsetWithTxClass[klasse][i][1];
    if (r >= 0 && k >= 0 && r < txh && k < (1 << bwl)) {
      const auto at = Z((r << bwl) + k);
      if (at < levels.size()) mag += std::min(levels[at], 15);
    }
  }
  // Levels 5, 2 and 0 sum to 7 and give 4; from a sum of 11 on the cap of 6 applies.
  mag = std::min((mag + 1) >> 1, 6);
  if (pos == 0) return mag;
  if (klasse == 0) {
    if (row < 2 && col < 2) return mag + 7;
  } else if (klasse == static_cast<int>(Av1TransformClass::Horizontal)) {
    if (col == 0) return mag + 7;
  } else if (row == 0) {
    return mag + 7;
  }
  return mag + 14;
}

// Stores the summary once per 4 samples of each edge, so a 16x8 transform writes four entries
// above and two to the left. Parts beyond the line are dropped.
void Av1CoefficientContext::Update(int plane, Av1TransformSize t, int x4, int y4, int culLevel, int dcCategory) {
  const int e = Ebene(plane);
  const int w4 = av1_hilfen::Groessen::Width(t) >> 2, h4 = av1_hilfen::Groessen::Height(t) >> 2;
  Schreib(aboveLevel_, e, x4, w4, culLevel);
  Schreib(aboveDc_, e, x4, w4, dcCategory);
  Schreib(leftLevel_, e, y4, h4, culLevel);
  Schreib(leftDc_, e, y4, h4, dcCategory);
}

// The end indices are exclusive, and an empty or reversed range changes nothing.
void Av1CoefficientContext::Clear(int plane, int x4Begin, int x4End, int y4Begin, int y4End) {
  const int e = Ebene(plane);
  Schreib(aboveLevel_, e, x4Begin, x4End - x4Begin, 0);
  Schreib(aboveDc_, e, x4Begin, x4End - x4Begin, 0);
  Schreib(leftLevel_, e, y4Begin, y4End - y4Begin, 0);
  Schreib(leftDc_, e, y4Begin, y4End - y4Begin, 0);
}

// Counts zero bits up to the first one, then reads as many further bits below a leading one: 0 0 1
// 0 1 gives 5. The smallest result is 1. The stop after 21 zeros bounds the loop on damaged data
// and keeps x below 2^22, so the shifts cannot overflow.
int Av1CoefficientReader::Golomb(IAv1SymbolCoder& reader) {
  int nullen = 0;
  while (nullen < 21 && !reader.ReadBool()) ++nullen;
  std::int32_t x = 1;
  for (int i = 0; i < nullen; ++i) x = (x << 1) | (reader.ReadBool() ? 1 : 0);
  return x;
}

namespace {

// A symbol of a CDF of N symbols: through the tile's own decoder inline, else through
// the interface.
template <int N, class Coder>
inline int Symbol(Coder& reader, std::span<std::uint16_t> cdf) {
  // The inline form is taken only if the CDF has exactly N + 1 entries; another length goes
  // through ReadSymbol, which gets the span with its size.
  if constexpr (std::is_same_v<Coder, Av1SymbolDecoder>)
    if (cdf.size() == N + 1) return reader.template SymbolN<N>(cdf.data());
  return reader.ReadSymbol(cdf);
}

template <class Coder>
inline bool Bit(Coder& reader) {
  if constexpr (std::is_same_v<Coder, Av1SymbolDecoder>)
    return reader.Bool();
  else
    return reader.ReadBool();
}

// Reads the end of block, the number of scan positions up to and including the last nonzero
// coefficient: first a class symbol, then the bits that place it inside that class.
template <class Coder>
int EobVon(Coder& reader, Av1CoefficientCdfs& cdfs, Av1TransformSize t, Av1TransformType type, int txSzCtx,
           int ptype, int segEob) {
  // Sides count as at most 32. 4x4 gives 2 + 2 - 4 = 0 and the 16-coefficient table; 64x64 gives 5
  // + 5 - 4 = 6 and the 1024 one.
  const int multi = std::min(av1_hilfen::Groessen::WidthLog2(t), 5) + std::min(av1_hilfen::Groessen::HeightLog2(t), 5) - 4;
  const int klasse = Av1CoefficientContext::ClassOf(type) == Av1TransformClass::TwoD ? 0 : 1;
  // The tables up to 256 coefficients are kept apart by plane type and by TwoD or not; the two
  // largest depend on the plane type only.
  const auto zweifach = Z(ptype * 2 + klasse);
  const auto einfach = Z(ptype);
  int sym = 0;
  switch (multi) {
    case 0: sym = Symbol<Av1DefaultEobPt16CdfSymbole>(reader, cdfs.EobPt16[zweifach]); break;
    case 1: sym = Symbol<Av1DefaultEobPt32CdfSymbole>(reader, cdfs.EobPt32[zweifach]); break;
    case 2: sym = Symbol<Av1DefaultEobPt64CdfSymbole>(reader, cdfs.EobPt64[zweifach]); break;
    case 3: sym = Symbol<Av1DefaultEobPt128CdfSymbole>(reader, cdfs.EobPt128[zweifach]); break;
    case 4: sym = Symbol<Av1DefaultEobPt256CdfSymbole>(reader, cdfs.EobPt256[zweifach]); break;
    case 5: sym = Symbol<Av1DefaultEobPt512CdfSymbole>(reader, cdfs.EobPt512[einfach]); break;
    default: sym = Symbol<Av1DefaultEobPt1024CdfSymbole>(reader, cdfs.EobPt1024[einfach]); break;
  }
  const int eobPt = sym + 1;
  // Class 1 means 1 and class 2 means 2. Class 5 starts at (1 << 3) + 1 = 9, and its two extra
  // bits add 4 at most through 2 + 1 and the symbol below, reaching the values up to 16.
  int eob = eobPt < 2 ? eobPt : (1 << (eobPt - 2)) + 1;
  if (eobPt >= 3) {
    const auto i = Z((txSzCtx * 2 + ptype) * 9 + eobPt - 3);
    // The highest extra bit has an adaptive CDF, the lower ones are plain bits and follow from
    // high to low. The nine entries per size and plane type cover classes 3 to 11.
    if (Symbol<Av1DefaultEobExtraCdfSymbole>(reader, cdfs.EobExtra[i]) == 1) eob += 1 << (eobPt - 3);
    for (int k = 1; k <= eobPt - 3; ++k)
      if (Bit(reader)) eob += 1 << (eobPt - 3 - k);
  }
  // Damaged data can name an end beyond the coded area, so the result is limited to segEob.
  return std::clamp(eob, 0, segEob);
}

}  // namespace

int Av1CoefficientReader::ReadEob(IAv1SymbolCoder& reader, Av1CoefficientCdfs& cdfs, Av1TransformSize t,
                                  Av1TransformType type, int txSzCtx, int ptype, int segEob) {
  return EobVon(reader, cdfs, t, type, txSzCtx, ptype, segEob);
}

namespace {

// The same steps as Golomb, but as a template, so that the tile's own decoder reads its bits by
// direct calls. A change to one has to be made in the other.
template <class Coder>
int GolombVon(Coder& reader) {
  int nullen = 0;
  while (nullen < 21 && !Bit(reader)) ++nullen;
  std::int32_t x = 1;
  for (int i = 0; i < nullen; ++i) x = (x << 1) | (Bit(reader) ? 1 : 0);
  return x;
}

// The level pass of ReadInto with the contexts from a padded copy of the levels: four
// zero columns right of and four zero rows below the block, so that every neighbour the
// contexts look at is read without a bounds check, and the offsets of the class as
// index steps. Each context equals BaseContext's and BrContext's. A level is kept capped
// as both contexts read it, min(level, 3) in the low byte and min(level, 15) in the
// high one: the five low bytes the base context adds stay below 16 and the three high
// ones of the range context below 46, so one sum of the entries gives either without a
// carry between the bytes.
template <class Coder>
void LevelsSchnell(Coder& reader, Av1CoefficientCdfs& cdfs, Av1TransformSize t, Av1TransformType type,
                   std::span<const std::int32_t> scan, int eob, std::size_t basis, std::size_t br,
                   std::span<std::int32_t> q) {
  const Av1TransformSize adj = Av1TransformSizeInfo::Adjusted(t);
  const int bwl = av1_hilfen::Groessen::WidthLog2(adj);
  const int txh = av1_hilfen::Groessen::Height(adj);
  const int bw = 1 << bwl, schritt = bw + 4;
  const int klasse = static_cast<int>(Av1CoefficientContext::ClassOf(type));
  // The largest coded block is 32x32, plus four columns and rows of padding. Only the rows in use
  // are cleared below, and without that the padding would feed garbage into the contexts.
  std::uint16_t stufen[36 * 36];
  std::memset(stufen, 0, sizeof(std::uint16_t) * Z((txh + 4) * schritt));
  int sig[5], mag[3];
  // A neighbour one row down and one column right in a block 8 wide has stride 12 and becomes the
  // step 13.
  for (int i = 0; i < 5; ++i) sig[i] = Av1SigRefDiffOffset[klasse][i][0] * schritt + Av1SigRefDiffOffset[klasse][i][1];
  for (int i = 0; i < 3; ++i)
    mag[i] = Av1MagRefOffsetWithTxClass[klasse][i][0] * schritt + Av1MagRefOffsetWithTxClass[klasse][i][1];
  const auto& versatz = Av1CoeffBaseCtxOffset[static_cast<int>(t)];
  const int flaeche = txh << bwl;
  // Runs backwards because the contexts need the levels at higher scan positions. eob must not
  // exceed scan.size(), which ReadInto ensures.
  for (int c = eob - 1; c >= 0; --c) {
    const int pos = scan[Z(c)];
    const int row = pos >> bwl, col = pos & (bw - 1);
    const std::uint16_t* hier = stufen + row * schritt + col;
    int level;
    if (c == eob - 1) {
      // The thresholds of BaseContext, already without its offset of 38.
      const int ctx = c == 0 ? 0 : c <= flaeche / 8 ? 1 : c <= flaeche / 4 ? 2 : 3;
      // The last coefficient is known to be nonzero, so its symbol starts at level 1.
      level = 1 + Symbol<Av1DefaultCoeffBaseEobCdfSymbole>(reader, cdfs.CoeffBaseEob[basis * 4 + Z(ctx)]);
    } else {
      int summe = 0;
#pragma GCC unroll 5
      for (int i = 0; i < 5; ++i) summe += hier[sig[i]];
      // The mask drops the range levels kept in the high byte.
      const int k = std::min(((summe & 0xFF) + 1) >> 1, 4);
      int ctx;
      if (klasse == 0)
        ctx = pos == 0 ? 0 : k + versatz[std::min(row, 4)][std::min(col, 4)];
      else
        ctx = k + Av1CoeffBasePosCtxOffset[std::min(klasse == static_cast<int>(Av1TransformClass::Vertical) ? row : col, 2)];
      level = Symbol<Av1DefaultCoeffBaseCdfSymbole>(reader, cdfs.CoeffBase[basis * 42 + Z(ctx)]);
    }
    if (level > 2) {
      int summe = 0;
#pragma GCC unroll 3
      for (int i = 0; i < 3; ++i) summe += hier[mag[i]];
      int ctx = std::min(((summe >> 8) + 1) >> 1, 6);
      if (pos != 0) {
        const bool nah = klasse == 0 ? (row < 2 && col < 2)
                         : klasse == static_cast<int>(Av1TransformClass::Horizontal) ? col == 0
                                                                                     : row == 0;
        ctx += nah ? 7 : 14;
      }
      // A base level of 3 may grow by four symbols of 0 to 3, and the first one below 3 ends it:
      // 3, 3, 1 gives 10. Four times 3 gives 15, which tells the sign pass that a Golomb remainder
      // follows.
      for (int i = 0; i < 4; ++i) {
        const int k = Symbol<Av1DefaultCoeffBrCdfSymbole>(reader, cdfs.CoeffBr[br + Z(ctx)]);
        level += k;
        if (k < 3) break;
      }
    }
    // The level itself is at most 15 here.
    stufen[row * schritt + col] = static_cast<std::uint16_t>(std::min(level, 3) | (std::min(level, 15) << 8));
    if (Z(pos) < q.size()) q[Z(pos)] = level;
  }
}

}  // namespace

// Allocates a zeroed buffer of the coded size, at most 32x32, lets ReadInto fill it and moves it
// into the result. An all-zero block therefore still returns the full number of zeros.
Av1CoefficientBlock Av1CoefficientReader::Read(IAv1SymbolCoder* reader, Av1CoefficientCdfs* cdfs,
                                               Av1CoefficientContext* context, int plane, int x4, int y4,
                                               Av1TransformSize t, Av1TransformType defaultType, int planeBlockWidth,
                                               int planeBlockHeight,
                                               const std::function<Av1TransformType()>& transformType) {
  const int w = av1_hilfen::Groessen::Width(t), h = av1_hilfen::Groessen::Height(t);
  std::vector<std::int32_t> q(Z(std::min(w, 32) * std::min(h, 32)), 0);
  Av1CoefficientBlock b = ReadInto(reader, cdfs, context, plane, x4, y4, t, defaultType, planeBlockWidth,
                                   planeBlockHeight, transformType, q);
  b.Coefficients = std::move(q);
  return b;
}

// Decodes into the caller's buffer, of which only the first min(w, 32) * min(h, 32) entries are
// used. Null pointers and a short buffer throw before any symbol is read. With genullt the caller
// vouches that those entries are zero; otherwise old values would survive past the end of block
// and distort the contexts of the plain loop.
Av1CoefficientBlock Av1CoefficientReader::ReadInto(IAv1SymbolCoder* reader, Av1CoefficientCdfs* cdfs,
                                                   Av1CoefficientContext* context, int plane, int x4, int y4,
                                                   Av1TransformSize t, Av1TransformType defaultType,
                                                   int planeBlockWidth, int planeBlockHeight,
                                                   const std::function<Av1TransformType()>& transformType,
                                                   std::span<std::int32_t> koeffizienten, bool genullt) {
  if (reader == nullptr) throw NullArgumentFehler("reader");
  if (cdfs == nullptr) throw NullArgumentFehler("cdfs");
  if (context == nullptr) throw NullArgumentFehler("context");
  const int w = av1_hilfen::Groessen::Width(t), h = av1_hilfen::Groessen::Height(t);
  const auto groesse = Z(std::min(w, 32) * std::min(h, 32));
  if (koeffizienten.size() < groesse)
    throw BereichsFehler("coefficients", std::to_string(koeffizienten.size()),
                         "AV1: der Koeffizientenpuffer fasst " + std::to_string(groesse) + " Werte nicht.");
  const std::span<std::int32_t> q = koeffizienten.first(groesse);
  if (!genullt) std::fill(q.begin(), q.end(), 0);
  const int txSzCtx = Av1TransformSizeInfo::SizeContext(t);
  const int ptype = plane > 0 ? 1 : 0;
  // 16x64 and 64x16 code 16 * 32 = 512 coefficients, where w * h alone would allow 1024.
  const int segEob = (t == Av1TransformSize::Tx16x64 || t == Av1TransformSize::Tx64x16) ? 512 : std::min(1024, w * h);
  Av1CoefficientBlock b;
  // The tile's own decoder is a final class: on the tight path its symbols are then read
  // by direct calls, inline (its exact type is the test, cheaper than a cast that
  // searches the hierarchy).
  const bool schnell = Av1PfadJetzt() == Av1Pfad::Schnell;
  auto* const eigener =
      typeid(*reader) == typeid(Av1SymbolDecoder) ? static_cast<Av1SymbolDecoder*>(reader) : nullptr;
  const int az = context->AllZeroContext(plane, t, x4, y4, planeBlockWidth, planeBlockHeight);
  const std::span<std::uint16_t> alleNull = cdfs->AllZero[Z(txSzCtx * 13 + az)];
  if ((eigener != nullptr && schnell ? Symbol<Av1DefaultTxbSkipCdfSymbole>(*eigener, alleNull)
                                     : reader->ReadSymbol(alleNull)) == 1) {
    // An empty block must be recorded too, or its neighbours would see the values of whatever was
    // there before.
    context->Update(plane, t, x4, y4, 0, 0);
    return b;
  }
  // The callback runs only for a block with coefficients, between the all-zero flag and the end of
  // block. Since it may read from the same stream, its place in the order matters.
  const Av1TransformType type = transformType ? transformType() : defaultType;
  const std::span<const std::int32_t> scan = Av1ScanOrder::Cached(t, type);
  const int eob = std::min(eigener != nullptr && schnell ? EobVon(*eigener, *cdfs, t, type, txSzCtx, ptype, segEob)
                                                         : ReadEob(*reader, *cdfs, t, type, txSzCtx, ptype, segEob),
                           static_cast<int>(scan.size()));
  const auto basis = Z((txSzCtx * 2 + ptype));
  // Size contexts 3 and 4 share their range CDFs: context 4 in chroma gives (3 * 2 + 1) * 21 =
  // 147.
  const auto br = Z((std::min(txSzCtx, 3) * 2 + ptype) * 21);
  if (schnell && eigener != nullptr)
    LevelsSchnell(*eigener, *cdfs, t, type, scan, eob, basis, br, q);
  else if (schnell)
    LevelsSchnell(*reader, *cdfs, t, type, scan, eob, basis, br, q);
  else
    for (int c = eob - 1; c >= 0; --c) {
    // This path takes its contexts straight from q, so each level has to be stored before the next
    // position is read.
    const int pos = scan[Z(c)];
    int level;
    if (c == eob - 1) {
      const int ctx = Av1CoefficientContext::BaseContext(t, type, q, pos, c, true) - 38;
      level = 1 + reader->ReadSymbol(cdfs->CoeffBaseEob[basis * 4 + Z(ctx)]);
    } else {
      const int ctx = Av1CoefficientContext::BaseContext(t, type, q, pos, c, false);
      level = reader->ReadSymbol(cdfs->CoeffBase[basis * 42 + Z(ctx)]);
    }
    if (level > 2) {
      const int ctx = Av1CoefficientContext::BrContext(t, type, q, pos);
      for (int i = 0; i < 4; ++i) {
        const int k = reader->ReadSymbol(cdfs->CoeffBr[br + Z(ctx)]);
        level += k;
        if (k < 3) break;
      }
    }
    if (pos >= 0 && Z(pos) < q.size()) q[Z(pos)] = level;
  }
  int cul = 0, dc = 0;
  // Signs and remainders through the tile's own decoder where it is one (direct calls).
  auto zeichen = [&](auto& leser) {
    // Runs forwards, with sign and remainder interleaved per coefficient. It may start only once
    // the levels are complete, because BrContext expects them without signs.
    for (int c = 0; c < eob; ++c) {
      const int pos = scan[Z(c)];
      if (pos < 0 || Z(pos) >= q.size()) continue;
      std::int32_t level = q[Z(pos)];
      if (level == 0) continue;
      bool negativ;
      // The scans all begin at position 0, so this is the DC coefficient; its sign has a context
      // from the neighbours, the others are plain bits.
      if (c == 0) {
        const int ctx = context->DcSignContext(plane, t, x4, y4);
        negativ = Symbol<Av1DefaultDcSignCdfSymbole>(leser, cdfs->DcSign[Z(ptype * 3 + ctx)]) == 1;
      } else {
        negativ = Bit(leser);
      }
      // Level 15 is the escape value. The remainder starts at 1, so 1 keeps 15 and 5 gives 19.
      if (level > 14) level = 14 + GolombVon(leser);
      if (pos == 0) dc = negativ ? 1 : 2;
      level &= 0xFFFFF;
      // Capping at every step keeps the sum far from int overflow, and only values up to 63 matter
      // afterwards.
      cul = std::min(cul + level, 1 << 24);
      q[Z(pos)] = negativ ? -level : level;
    }
  };
  if (eigener != nullptr && schnell)
    zeichen(*eigener);
  else
    zeichen(*reader);
  b.Eob = eob;
  b.CulLevel = std::min(63, cul);
  b.DcCategory = dc;
  // Must come after the sign pass, since DcSignContext still needs the neighbours' entries that
  // this overwrites.
  context->Update(plane, t, x4, y4, b.CulLevel, dc);
  return b;
}

}  // namespace ostrel::imaging
