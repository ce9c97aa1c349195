// The modular transforms: reversible colour transforms, palettes (with delta entries and
// the implicit cubes) and the squeeze, each as the channel bookkeeping done before the
// samples are decoded and as the inverse done after.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_modular_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"

namespace ostrel::imaging {
namespace {

// Leaves by exception, with no rollback: MetaPalette and MetaSqueeze can throw after the channel
// list or MetaChannels has already changed, so an image whose transform failed must be dropped.
[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

// Keeps the low 32 bits of a 64-bit result. The sums are formed in 64 bits first, so an
// overflowing sample wraps around instead of being undefined signed overflow.
inline std::int32_t T32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

// Takes an inclusive range f..l. The 64-bit parameters let callers add to a channel number without
// overflow, and l < f also refuses a palette over zero channels, which arrives here as l = f - 1.
// A range must lie wholly before or wholly after the MetaChannels boundary.
void JpegXlModularTransforms::PruefeGleicheKanaele(const JpegXlModularImage& b, std::int64_t f, std::int64_t l) {
  const auto n = static_cast<std::int64_t>(b.Channels.size());
  if (f < 0 || l >= n || l < f) Kaputt("eine Transformation nennt Kanaele ausserhalb des Bildes.");
  if (f < b.MetaChannels && b.MetaChannels <= l) Kaputt("eine Transformation mischt Hilfs- und Bildkanaele.");
  const auto& k = b.Channels[f];
  for (std::int64_t i = f + 1; i <= l; ++i) {
    const auto& o = b.Channels[i];
    if (o.Width != k.Width || o.Height != k.Height || o.HShift != k.HShift || o.VShift != k.VShift)
      Kaputt("eine Transformation verlangt gleich grosse Kanaele.");
  }
}

// Runs before the samples exist, so it only reshapes the channel list. A colour transform keeps
// the list as it is and is merely checked. The transform is not const because MetaSqueeze may
// store its default steps in it.
void JpegXlModularTransforms::MetaApply(JpegXlModularImage& b, JpegXlTransform& t) {
  if (t.Kind == 0) PruefeGleicheKanaele(b, t.BeginChannel, static_cast<std::int64_t>(t.BeginChannel) + 2);
  else if (t.Kind == 1) MetaPalette(b, t);
  else MetaSqueeze(b, t);
}

// Goes backwards because each transform's channel numbers refer to the list its predecessors left
// behind. Clearing the list afterwards makes a second call do nothing.
void JpegXlModularTransforms::UndoAll(JpegXlModularImage& b, const JpegXlWeightedHeader& wp) {
  for (auto t = b.Transforms.rbegin(); t != b.Transforms.rend(); ++t) Inverse(b, *t, wp);
  b.Transforms.clear();
}

void JpegXlModularTransforms::Inverse(JpegXlModularImage& b, const JpegXlTransform& t, const JpegXlWeightedHeader& wp) {
  if (t.Kind == 0) InvRct(b, t);
  else if (t.Kind == 1) InvPalette(b, t, wp);
  else InvSqueeze(b, t);
}

// The type packs a channel order and an arithmetic variant as 7 * p + v: type 10 gives p = 1, v =
// 3. Samples are first computed in place, then whole channels are moved to their final positions.
void JpegXlModularTransforms::InvRct(JpegXlModularImage& b, const JpegXlTransform& t) {
  if (t.RctType == 0) return;
  PruefeGleicheKanaele(b, t.BeginChannel, static_cast<std::int64_t>(t.BeginChannel) + 2);
  const std::int32_t p = t.RctType / 7, v = t.RctType % 7;
  const std::size_t a = t.BeginChannel;
  // Output i goes to ziel[i]. For p = 1 the offsets are 1, 2, 0, for p = 3 they are 0, 2, 1, and
  // each p from 0 to 5 gives a different permutation.
  const std::size_t ziel[3] = {a + p % 3, a + (p + 1 + p / 3) % 3, a + (p + 2 - p / 3) % 3};
  if (v != 0) {
    std::int32_t* k0 = b.Channels[a].Samples.data();
    std::int32_t* k1 = b.Channels[a + 1].Samples.data();
    std::int32_t* k2 = b.Channels[a + 2].Samples.data();
    const std::size_t n = b.Channels[a].Samples.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Sums are done unsigned so they wrap. The halvings cast back to signed, because a negative
      // value has to keep its sign when shifted.
      const std::uint32_t x = static_cast<std::uint32_t>(k0[i]);
      std::uint32_t y = static_cast<std::uint32_t>(k1[i]), z = static_cast<std::uint32_t>(k2[i]);
      std::uint32_t o0, o1, o2;
      if (v == 6) {
        // The steps undo a lifting scheme and depend on their order. With x = 10, y = 4, z = -3: z
        // >> 1 is -2, so tmp = 12, o1 = 9, o2 = 12 - 2 = 10 and o0 = 14.
        const std::uint32_t tmp = x - static_cast<std::uint32_t>(static_cast<std::int32_t>(z) >> 1);
        o1 = z + tmp;
        o2 = tmp - static_cast<std::uint32_t>(static_cast<std::int32_t>(y) >> 1);
        o0 = o2 + y;
      } else {
        // z has to be finished before y, since the averaging variants use the restored z. For v =
        // 5 with x = 10, y = 1, z = 4: z becomes 14, then y = 1 + ((10 + 14) >> 1) = 13.
        if (v & 1) z += x;
        if ((v >> 1) == 1) y += x;
        else if ((v >> 1) == 2)
          y += static_cast<std::uint32_t>(static_cast<std::int32_t>(
              (static_cast<std::int64_t>(static_cast<std::int32_t>(x)) + static_cast<std::int32_t>(z)) >> 1));
        o0 = x;
        o1 = y;
        o2 = z;
      }
      k0[i] = static_cast<std::int32_t>(o0);
      k1[i] = static_cast<std::int32_t>(o1);
      k2[i] = static_cast<std::int32_t>(o2);
    }
  }
  // The three channels are parked in temporaries because the targets are a permutation of the
  // sources; moving directly would overwrite a channel that is still needed.
  JpegXlModularChannel alt[3] = {std::move(b.Channels[a]), std::move(b.Channels[a + 1]), std::move(b.Channels[a + 2])};
  for (int i = 0; i < 3; ++i) b.Channels[ziel[i]] = std::move(alt[i]);
}

// The first of the n channels stays as the index channel, the other n - 1 go, and a palette
// channel of one row per replaced channel is put at the front. That insertion shifts later
// channels by one, which is why InvPalette looks at BeginChannel + 1.
void JpegXlModularTransforms::MetaPalette(JpegXlModularImage& b, const JpegXlTransform& t) {
  const std::int64_t n = t.NumChannels;
  const std::int64_t anfang = t.BeginChannel;
  PruefeGleicheKanaele(b, anfang, anfang + n - 1);
  // Among the auxiliary channels, n become one index channel plus the palette: three of them turn
  // into two, a change of 2 - 3 = -1. Otherwise only the palette is new there.
  if (anfang < b.MetaChannels) b.MetaChannels += static_cast<std::int32_t>(2 - n);
  else b.MetaChannels += 1;
  b.Channels.erase(b.Channels.begin() + anfang + 1, b.Channels.begin() + anfang + n);
  if (static_cast<std::uint64_t>(t.NumColours) + t.NumDeltas > (1u << 24)) Kaputt("unbrauchbare Farbtabellen-Groesse.");
  // The shift of -1 marks the channel as a palette. InvPalette tests for it, and MetaSqueeze
  // leaves negative shifts unchanged.
  b.Channels.insert(b.Channels.begin(),
                    JpegXlModularChannel(static_cast<std::int32_t>(t.NumColours + t.NumDeltas), static_cast<std::int32_t>(n), -1, -1));
}

// Turns index k into the value for channel c, given palette width w and bit depth d. Indices 0 to
// w - 1 read the stored table; negative ones and those from w upwards are computed, and give 0
// from the fourth channel on.
std::int32_t JpegXlModularTransforms::Palettenwert(const JpegXlModularChannel& pal, std::int64_t k, std::int32_t c,
                                                   std::int32_t w, std::int32_t d) {
  if (k >= 0 && k < w) return pal.Samples[static_cast<std::size_t>(c) * pal.Width + static_cast<std::size_t>(k)];
  if (c >= 3) return 0;
  if (k < 0) {
    // Negative indices walk the delta table with alternating sign and repeat after 143: -1 is
    // entry 0 negated, -2 is entry 1, -3 is entry 1 negated. Using 64 bits keeps -k defined for
    // the smallest 32-bit index.
    const std::int64_t j = (-k - 1) % 143;
    std::int64_t v = jxl::DeltaPalette[(j + 1) / 2][c];
    if (j % 2 == 0) v = -v;
    if (d > 8) v *= std::int64_t{1} << (d - 8);
    return T32(v);
  }
  // The first 64 indices past the table form a 4 x 4 x 4 cube, with the base-4 digits choosing the
  // levels: k - w = 27 gives 3, 2, 1 for channels 0, 1, 2. The added offset is 32 at 8 bits.
  if (k < static_cast<std::int64_t>(w) + 64)
    return T32(Skaliere(((k - w) >> (2 * c)) % 4, d) + (std::int64_t{1} << std::max(0, d - 3)));
  // Beyond that a 5 x 5 x 5 cube follows, read as base-5 digits: m = 38 gives 3, 2, 1. The
  // remainder makes larger indices repeat.
  std::int64_t m = k - w - 64;
  for (int i = 0; i < c; ++i) m /= 5;
  return T32(Skaliere(m % 5, d));
}

// Expands the index channel into as many channels as the palette has rows, then removes the
// palette. It relies on the palette still being channel 0, so transforms applied later must have
// been undone already.
void JpegXlModularTransforms::InvPalette(JpegXlModularImage& b, const JpegXlTransform& t, const JpegXlWeightedHeader& wp) {
  if (b.Channels.empty() || b.Channels[0].HShift != -1) Kaputt("eine Transformation nennt Kanaele ausserhalb des Bildes.");
  const std::int32_t nb = b.Channels[0].Height;
  const std::size_t c0 = static_cast<std::size_t>(t.BeginChannel) + 1;
  if (c0 >= b.Channels.size()) Kaputt("eine Transformation nennt Kanaele ausserhalb des Bildes.");
  // The shifts are copied out because the insertions below can reallocate the channel vector and
  // would leave a reference dangling.
  const JpegXlModularChannel vorlage = [&] {
    const auto& k = b.Channels[c0];
    return JpegXlModularChannel(0, 0, k.HShift, k.VShift);
  }();
  const std::int32_t w = b.Channels[c0].Width, h = b.Channels[c0].Height;
  for (std::int32_t i = 1; i < nb; ++i)
    b.Channels.insert(b.Channels.begin() + static_cast<std::ptrdiff_t>(c0) + i, JpegXlModularChannel(w, h, vorlage.HShift, vorlage.VShift));
  if (w > 0 && h > 0) {
    // A copy is required: output channel 0 is written over the index channel, yet the later
    // channels still need the indices.
    const std::vector<std::int32_t> indizes = b.Channels[c0].Samples;
    const JpegXlModularChannel& pal = b.Channels[0];
    const std::int32_t pw = pal.Width;
    const std::int32_t tiefe = std::min(b.BitDepth, 24);
    const bool delta = t.NumDeltas > 0 || t.DeltaPredictor != 0;
    // Only a plain single-channel palette clamps its indices. In the other cases out-of-range
    // indices carry meaning and reach Palettenwert unchanged.
    const bool klemmen = t.NumDeltas == 0 && t.DeltaPredictor == 0 && nb == 1;
    const bool mitWp = t.NumDeltas > 0 && t.DeltaPredictor == 6;
    for (std::int32_t i = 0; i < nb; ++i) {
      JpegXlModularChannel& aus = b.Channels[c0 + i];
      // Each output channel starts with fresh predictor state. Within it Predict must run before
      // the sample is stored and UpdateErrors after, in raster order, because later predictions
      // build on these errors.
      JpegXlWeightedPredictor gp(wp, mitWp ? w : 0);
      std::int32_t eig[16] = {};
      for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
          std::int64_t idx = indizes[static_cast<std::size_t>(y) * w + x];
          if (klemmen) idx = std::max<std::int64_t>(0, std::min<std::int64_t>(idx, pw - 1));
          std::int64_t wert = Palettenwert(pal, idx, i, pw, tiefe);
          if (delta || mitWp) {
            const JpegXlNachbarn n = JpegXlPredictors::Nachbarn(aus, x, y);
            std::int64_t gew = 0;
            if (mitWp) gew = gp.Predict(x, y, w, n.N, n.W, n.NE, n.NW, n.NN, eig, 15);
            // Negative indices count as deltas too, even with NumDeltas = 0 when a predictor is
            // set. The prediction uses samples of this same output channel, not the indices.
            if (delta && idx < static_cast<std::int64_t>(t.NumDeltas))
              wert += JpegXlPredictors::PredictOne(t.DeltaPredictor, n, gew);
          }
          aus.Samples[static_cast<std::size_t>(y) * w + x] = T32(wert);
          if (mitWp) gp.UpdateErrors(aus.Samples[static_cast<std::size_t>(y) * w + x], x, y);
        }
      }
    }
  }
  // Mirrors the count change in MetaPalette. The palette is erased last because pal refers to it
  // until the loop ends.
  if (static_cast<std::int64_t>(c0) < b.MetaChannels) b.MetaChannels += nb - 2;
  else b.MetaChannels -= 1;
  b.Channels.erase(b.Channels.begin());
}

// Builds the steps used when the stream lists none. The size of the first image channel decides
// for the whole group of k channels: 100 x 40 is halved in turn, width first, until it is 7 x 5.
std::vector<JpegXlSqueezeParams> JpegXlModularTransforms::StandardSqueeze(const JpegXlModularImage& b) {
  std::vector<JpegXlSqueezeParams> s;
  const std::int32_t m = b.MetaChannels;
  const std::int32_t k = static_cast<std::int32_t>(b.Channels.size()) - m;
  if (k <= 0) return s;
  std::int32_t w = b.Channels[m].Width, h = b.Channels[m].Height;
  // With three or more channels and an equally large second one, the second and third are halved
  // once in each direction first, their residuals going to the end of the list.
  if (k > 2 && b.Channels[m + 1].Width == w && b.Channels[m + 1].Height == h) {
    s.push_back({m + 1, 2, true, false});
    s.push_back({m + 1, 2, false, false});
  }
  // An image at least as tall as wide begins with a vertical step, so the loop then continues with
  // the width.
  if (h >= w && h > 8) {
    s.push_back({m, k, false, true});
    h = (h + 1) / 2;
  }
  while (w > 8 || h > 8) {
    if (w > 8) {
      s.push_back({m, k, true, true});
      w = (w + 1) / 2;
    }
    if (h > 8) {
      s.push_back({m, k, false, true});
      h = (h + 1) / 2;
    }
  }
  return s;
}

// Halves the chosen channels and adds one residual channel for each. Default steps are written
// into the transform so that InvSqueeze undoes exactly the same ones.
void JpegXlModularTransforms::MetaSqueeze(JpegXlModularImage& b, JpegXlTransform& t) {
  if (t.SqueezeSteps.empty()) t.SqueezeSteps = StandardSqueeze(b);
  for (const JpegXlSqueezeParams& s : t.SqueezeSteps) {
    const std::int64_t n = static_cast<std::int64_t>(b.Channels.size());
    const std::int64_t anfang = s.BeginChannel, ende = anfang + s.NumChannels - 1;
    if (anfang < 0 || anfang >= n || ende < 0 || ende >= n || ende < anfang)
      Kaputt("ein Squeeze nennt Kanaele ausserhalb des Bildes.");
    if (anfang < b.MetaChannels) {
      if (ende >= b.MetaChannels) Kaputt("ein Squeeze mischt Hilfs- und Bildkanaele.");
      if (!s.InPlace) Kaputt("ein Squeeze auf Hilfskanaelen muss an Ort und Stelle sein.");
      // The residuals land directly behind their averages, inside the auxiliary range, so that
      // range grows by their number.
      b.MetaChannels += s.NumChannels;
    }
    // Residuals start behind the squeezed range or at the end of the list. As r0 lies past ende,
    // inserting does not move the channels still to be visited.
    const std::int64_t r0 = s.InPlace ? ende + 1 : n;
    for (std::int64_t c = anfang; c <= ende; ++c) {
      JpegXlModularChannel& k = b.Channels[c];
      if (k.HShift > 30 || k.VShift > 30) Kaputt("zu viele Squeeze-Schritte.");
      if (k.Width == 0 || k.Height == 0) Kaputt("ein Squeeze auf einem leeren Kanal.");
      JpegXlModularChannel rest;
      if (s.Horizontal) {
        // The average channel gets the odd column: width 7 splits into 4 and 3, width 1 into 1 and
        // 0.
        const std::int32_t w = k.Width;
        k.Resize((w + 1) / 2, k.Height);
        if (k.HShift >= 0) ++k.HShift;
        rest = JpegXlModularChannel(w - (w + 1) / 2, k.Height, k.HShift, k.VShift);
      } else {
        const std::int32_t h = k.Height;
        k.Resize(k.Width, (h + 1) / 2);
        if (k.VShift >= 0) ++k.VShift;
        rest = JpegXlModularChannel(k.Width, h - (h + 1) / 2, k.HShift, k.VShift);
      }
      b.Channels.insert(b.Channels.begin() + (r0 + (c - anfang)), std::move(rest));
    }
  }
}

// Predicts the difference within a pair from the previous sample B, the pair's average a and the
// next average n. Without a steady rise or fall it stays 0, so no slope is invented at peaks.
std::int64_t JpegXlModularTransforms::SanfteTendenz(std::int64_t B, std::int64_t a, std::int64_t n) {
  std::int64_t d = 0;
  if (B >= a && a >= n) {
    d = (4 * B - 3 * n - a + 6) / 12;
    // Limits the slope so the pair does not overshoot its neighbours. For B = 6, a = 6, n = 0 the
    // estimate is 2, which would make the first sample 7; cut to 1, the pair becomes 6 and 5.
    if (d - (d & 1) > 2 * (B - a)) d = 2 * (B - a) + 1;
    if (d + (d & 1) > 2 * (a - n)) d = 2 * (a - n);
  } else if (B <= a && a <= n) {
    d = (4 * B - 3 * n - a - 6) / 12;
    if (d + (d & 1) < 2 * (B - a)) d = 2 * (B - a) - 1;
    if (d - (d & 1) < 2 * (a - n)) d = 2 * (a - n);
  }
  return d;
}

// Merges averages and residuals into a channel of their joint width. Columns must run left to
// right, since the tendency needs the sample just restored on the left.
void JpegXlModularTransforms::InvSqueezeH(JpegXlModularImage& b, std::int32_t ai, std::int32_t ri) {
  JpegXlModularChannel& A = b.Channels[ai];
  const JpegXlModularChannel& R = b.Channels[ri];
  if (R.Width == 0) {
    A.HShift -= 1;
    return;
  }
  const std::int32_t wa = A.Width, wr = R.Width, h = A.Height;
  if (R.Height != h || wr > wa) Kaputt("unbrauchbare Kanalmasse.");
  JpegXlModularChannel aus(wa + wr, h, A.HShift - 1, A.VShift);
  const std::int32_t wo = wa + wr;
  for (std::int32_t y = 0; y < h; ++y) {
    const std::int32_t* a = A.Zeile(y);
    const std::int32_t* r = R.Zeile(y);
    std::int32_t* o = aus.Zeile(y);
    for (std::int32_t x = 0; x < wr; ++x) {
      const std::int64_t avg = a[x];
      const std::int64_t naechst = x + 1 < wa ? a[x + 1] : avg;
      const std::int64_t links = x > 0 ? o[2 * x - 1] : avg;
      const std::int64_t diff = r[x] + SanfteTendenz(links, avg, naechst);
      // Division rounds towards zero, unlike a shift, and the residuals depend on it. Average 6
      // with difference 3 gives 7 and 4, with -3 it gives 5 and 8.
      const std::int64_t erst = avg + diff / 2;
      o[2 * x] = T32(erst);
      o[2 * x + 1] = T32(erst - diff);
    }
    // An odd width leaves the last average without a residual, so it is the sample itself: for
    // width 7, o[6] = a[3].
    if (wo & 1) o[wo - 1] = a[wa - 1];
  }
  b.Channels[ai] = std::move(aus);
}

// The vertical counterpart of InvSqueezeH, working on whole rows. Rows must go top down because
// row 2 * y - 1 of the output feeds the next pair; the first pair uses its own average instead.
void JpegXlModularTransforms::InvSqueezeV(JpegXlModularImage& b, std::int32_t ai, std::int32_t ri) {
  JpegXlModularChannel& A = b.Channels[ai];
  const JpegXlModularChannel& R = b.Channels[ri];
  if (R.Height == 0) {
    A.VShift -= 1;
    return;
  }
  const std::int32_t ha = A.Height, hr = R.Height, w = A.Width;
  if (R.Width != w || hr > ha) Kaputt("unbrauchbare Kanalmasse.");
  const std::int32_t ho = ha + hr;
  JpegXlModularChannel aus(w, ho, A.HShift, A.VShift - 1);
  for (std::int32_t y = 0; y < hr; ++y) {
    const std::int32_t* a = A.Zeile(y);
    const std::int32_t* an = y + 1 < ha ? A.Zeile(y + 1) : a;
    const std::int32_t* r = R.Zeile(y);
    const std::int32_t* oben = y > 0 ? aus.Zeile(2 * y - 1) : nullptr;
    std::int32_t* o0 = aus.Zeile(2 * y);
    std::int32_t* o1 = aus.Zeile(2 * y + 1);
    for (std::int32_t x = 0; x < w; ++x) {
      const std::int64_t avg = a[x];
      const std::int64_t naechst = an[x];
      const std::int64_t top = oben ? oben[x] : avg;
      const std::int64_t diff = r[x] + SanfteTendenz(top, avg, naechst);
      const std::int64_t erst = avg + diff / 2;
      o0[x] = T32(erst);
      o1[x] = T32(erst - diff);
    }
  }
  if (ho & 1) std::copy_n(A.Zeile(ha - 1), w, aus.Zeile(ho - 1));
  b.Channels[ai] = std::move(aus);
}

// Undoes the steps last to first. Residual positions stay fixed while pairs are merged, as the
// merged channel replaces its average in place; only then are the residuals erased. In place with
// channels 0 to 2, the pairs are 0/3, 1/4 and 2/5.
void JpegXlModularTransforms::InvSqueeze(JpegXlModularImage& b, const JpegXlTransform& t) {
  for (auto s = t.SqueezeSteps.rbegin(); s != t.SqueezeSteps.rend(); ++s) {
    const std::int64_t anfang = s->BeginChannel, ende = anfang + s->NumChannels - 1;
    const std::int64_t n = static_cast<std::int64_t>(b.Channels.size());
    const std::int64_t r0 = s->InPlace ? ende + 1 : n - s->NumChannels;
    if (anfang < 0 || ende >= n || r0 < 0 || r0 + s->NumChannels > n)
      Kaputt("ein Squeeze nennt Kanaele ausserhalb des Bildes.");
    if (anfang < b.MetaChannels) b.MetaChannels -= s->NumChannels;
    for (std::int64_t c = anfang; c <= ende; ++c) {
      if (s->Horizontal) InvSqueezeH(b, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r0 + (c - anfang)));
      else InvSqueezeV(b, static_cast<std::int32_t>(c), static_cast<std::int32_t>(r0 + (c - anfang)));
    }
    b.Channels.erase(b.Channels.begin() + r0, b.Channels.begin() + r0 + s->NumChannels);
  }
}

}  // namespace ostrel::imaging
