// One modular sub-bitstream: group header, transforms' channel bookkeeping, the MA tree
// and the sample loop.
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_modular_intern.h"

namespace ostrel::imaging {
namespace {

// Being noreturn, it can close a check without a return after it. The exception leaves the image
// in whatever state decoding had reached.
[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

// Negating in 64 bits keeps -2147483648 defined; the cast then keeps the low 32 bits, so that one
// magnitude wraps back to -2147483648.
inline std::int32_t Abs32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v < 0 ? -v : v)); }
// Keeps the low 32 bits, so a sum of neighbours beyond the 32-bit range wraps instead of
// saturating: 2147483648 becomes -2147483648.
inline std::int32_t T32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
// Zigzag decoding: even codes are non-negative, odd ones negative, so 4 gives 2 and 3 gives -2.
// The result stays unsigned so that the multiplication in DecodeChannel wraps with defined
// behaviour.
inline std::uint32_t Entpacke(std::uint32_t u) { return (u >> 1) ^ (0u - (u & 1)); }

// The tree with the decisions on channel and stream already taken: those two properties
// are the same for every sample of a channel.
JpegXlTree Vereinfache(const JpegXlTree& baum, std::int32_t kanal, std::int32_t strom) {
  JpegXlTree aus;
  struct Offen { std::int32_t alt; std::int32_t neu; };
  std::vector<Offen> stapel;
  // Skips down through decisions on channel (property 0) and stream (property 1) to the first node
  // that depends on the sample or is a leaf. With channel 2 and split value 1 the left branch is
  // taken, and the right one never reaches the new tree.
  auto folge = [&](std::int32_t n) {
    while (baum[n].Property == 0 || baum[n].Property == 1) {
      const std::int32_t wert = baum[n].Property == 0 ? kanal : strom;
      n = wert > baum[n].SplitValue ? baum[n].LeftChild : baum[n].RightChild;
    }
    return n;
  };
  aus.push_back(baum[folge(0)]);
  stapel.push_back({folge(0), 0});
  while (!stapel.empty()) {
    const Offen o = stapel.back();
    stapel.pop_back();
    const JpegXlTreeNode& k = baum[o.alt];
    // A leaf keeps its LeftChild untouched, because there it holds the context number, not an
    // index.
    if (k.Property < 0) continue;
    const std::int32_t l = folge(k.LeftChild), r = folge(k.RightChild);
    const auto li = static_cast<std::int32_t>(aus.size());
    aus.push_back(baum[l]);
    aus.push_back(baum[r]);
    // The copied nodes still carry indices of the old tree until this point. They are reached by
    // index because the two push_back calls may have moved the storage of aus; k refers to baum
    // and stays valid.
    aus[o.neu].LeftChild = li;
    aus[o.neu].RightChild = li + 1;
    stapel.push_back({l, li});
    stapel.push_back({r, li + 1});
  }
  return aus;
}

}  // namespace

// The four forms cover 0 to 7, 8 to 71, 72 to 1095 and 1096 to 9287.
std::uint32_t JpegXlModularDecoder::LiesKanalnummer(JpegXlBitReader& r) {
  return r.ReadU32(Bits(3), BitsOffset(6, 8), BitsOffset(10, 72), BitsOffset(13, 1096));
}

JpegXlTransform JpegXlModularDecoder::LiesTransformation(JpegXlBitReader& r) {
  JpegXlTransform t;
  t.Kind = r.ReadU32(Val(0), Val(1), Val(2), Val(3));
  // With 3 rejected here, the last branch below can only mean squeeze.
  if (t.Kind == 3) Kaputt("unzulaessige Transformationsnummer.");
  if (t.Kind == 0) {
    t.BeginChannel = LiesKanalnummer(r);
    const std::uint32_t typ = r.ReadU32(Val(6), Bits(2), BitsOffset(4, 2), BitsOffset(6, 10));
    // The longest form reaches 10 + 63 = 73, so the range has to be checked after reading.
    if (typ > 41) Kaputt("unzulaessige Farbtransformations-Spielart.");
    t.RctType = static_cast<std::int32_t>(typ);
  } else if (t.Kind == 1) {
    t.BeginChannel = LiesKanalnummer(r);
    t.NumChannels = r.ReadU32(Val(1), Val(3), Val(4), BitsOffset(13, 1));
    t.NumColours = r.ReadU32(Bits(8), BitsOffset(10, 256), BitsOffset(12, 1280), BitsOffset(16, 5376));
    t.NumDeltas = r.ReadU32(Val(0), BitsOffset(8, 1), BitsOffset(10, 257), BitsOffset(16, 1281));
    t.DeltaPredictor = r.Read(4);
    // Four bits reach 15, but PredictOne defines only predictors 0 to 13.
    if (t.DeltaPredictor > 13) Kaputt("unzulaessige Vorhersage der Farbtabelle.");
  } else {
    // At most 41 + 255 = 296 steps; a count of zero is accepted and leaves SqueezeSteps empty.
    const std::uint32_t n = r.ReadU32(Val(0), BitsOffset(4, 1), BitsOffset(6, 9), BitsOffset(8, 41));
    for (std::uint32_t i = 0; i < n; ++i) {
      JpegXlSqueezeParams s;
      s.Horizontal = r.ReadBool();
      s.InPlace = r.ReadBool();
      s.BeginChannel = static_cast<std::int32_t>(LiesKanalnummer(r));
      s.NumChannels = static_cast<std::int32_t>(r.ReadU32(Val(1), Val(2), Val(3), BitsOffset(4, 4)));
      t.SqueezeSteps.push_back(s);
    }
  }
  return t;
}

JpegXlModularGroupHeader JpegXlModularDecoder::LiesGruppenkopf(JpegXlBitReader& r) {
  JpegXlModularGroupHeader h;
  h.UseGlobalTree = r.ReadBool();
  h.WeightedHeader = JpegXlWeightedHeader::Read(r);
  const std::uint32_t n = r.ReadU32(Val(0), Val(1), BitsOffset(4, 2), BitsOffset(8, 18));
  for (std::uint32_t i = 0; i < n; ++i) h.Transforms.push_back(LiesTransformation(r));
  return h;
}

// Nodes arrive breadth first. offen counts the nodes announced but not yet read, including the
// current one, so the loop ends when each branch has reached a leaf.
JpegXlTree JpegXlModularTree::DecodeNodes(JpegXlBitReader& r, JpegXlAnsReader& ans, std::int64_t grenze) {
  JpegXlTree knoten;
  std::int64_t offen = 1;
  std::int32_t blaetter = 0;
  while (offen > 0) {
    if (r.UeberDemEnde()) Kaputt("der Baum-Strom ist zu kurz.");
    if (static_cast<std::int64_t>(knoten.size()) > grenze)
      Kaputt("der Entscheidungsbaum hat mehr als " + std::to_string(grenze) + " Knoten.");
    // Zero marks a leaf; any other value is the property number plus one.
    const std::uint32_t p = ans.ReadHybridUint(1, r);
    if (p > 256) Kaputt("unbrauchbare Eigenschaftsnummer im Baum.");
    JpegXlTreeNode k;
    if (p != 0) {
      k.Property = static_cast<std::int32_t>(p) - 1;
      k.SplitValue = UnpackSigned32(ans.ReadHybridUint(0, r));
      // The children go behind all nodes still pending. The root (size 0, offen 1) gets children 1
      // and 2; node 1 (size 1, offen 2) then gets 3 and 4. Child indices therefore always exceed
      // the parent's.
      k.LeftChild = static_cast<std::int32_t>(static_cast<std::int64_t>(knoten.size()) + offen);
      k.RightChild = k.LeftChild + 1;
      offen += 1;
    } else {
      k.Property = -1;
      // Leaves are numbered in reading order, and DecodeChannel uses that number as the entropy
      // context of the sample.
      k.LeftChild = blaetter++;
      const std::uint32_t praed = ans.ReadHybridUint(2, r);
      if (praed > 13) Kaputt("unbrauchbare Vorhersage im Baum.");
      k.Predictor = static_cast<std::int32_t>(praed);
      k.Offset = UnpackSigned(ans.ReadHybridUint(3, r));
      const std::uint32_t shift = ans.ReadHybridUint(4, r);
      if (shift > 30) Kaputt("unbrauchbarer Faktor-Logarithmus im Baum.");
      const std::uint32_t bits = ans.ReadHybridUint(5, r);
      // Keeps (bits + 1) << shift below 2^31. For shift 30 only bits = 0 passes; shift 3 with bits
      // 4 gives a factor of 40.
      if (bits >= (1u << (31 - shift)) - 1) Kaputt("unbrauchbarer Faktor im Baum.");
      k.Multiplier = (bits + 1) << shift;
      offen -= 1;
    }
    knoten.push_back(k);
  }
  return knoten;
}

// Walks the tree depth first with its own stack, tracking for each property the interval of values
// that can still reach the current node. A split that would leave one side without values is
// rejected.
void JpegXlModularTree::Validate(const JpegXlTree& knoten) {
  if (knoten.empty()) return;
  std::int32_t hoechste = 0;
  for (const auto& k : knoten) hoechste = std::max(hoechste, k.Property + 1);
  std::vector<std::int64_t> unten(static_cast<std::size_t>(hoechste), -(std::int64_t{1} << 31));
  std::vector<std::int64_t> oben(static_cast<std::size_t>(hoechste), (std::int64_t{1} << 31) - 1);
  struct Rahmen { std::int32_t knoten; int phase; std::int64_t alt; };
  std::vector<Rahmen> stapel{{0, 0, 0}};
  while (!stapel.empty()) {
    if (stapel.size() >= 2048) Kaputt("der Entscheidungsbaum ist zu tief.");
    // The push_back calls below may invalidate this reference, so phase and saved bound are
    // written before them.
    Rahmen& f = stapel.back();
    const JpegXlTreeNode& k = knoten.at(static_cast<std::size_t>(f.knoten));
    if (k.Property < 0) {
      stapel.pop_back();
      continue;
    }
    const auto p = static_cast<std::size_t>(k.Property);
    if (f.phase == 0) {
      // Left takes values above the split, right the rest. In the interval 0 to 10 a split of 4
      // leaves 5 to 10 and 0 to 4, while a split of 10 would leave nothing for the left.
      if (k.SplitValue < unten[p] || k.SplitValue >= oben[p]) Kaputt("ein Baum-Schwellwert liegt ausserhalb des Bereichs.");
      f.alt = unten[p];
      unten[p] = static_cast<std::int64_t>(k.SplitValue) + 1;
      f.phase = 1;
      stapel.push_back({k.LeftChild, 0, 0});
    } else if (f.phase == 1) {
      // The left subtree is finished: its lower bound is undone before alt is reused to save the
      // upper one.
      unten[p] = f.alt;
      f.alt = oben[p];
      oben[p] = k.SplitValue;
      f.phase = 2;
      stapel.push_back({k.RightChild, 0, 0});
    } else {
      oben[p] = f.alt;
      stapel.pop_back();
    }
  }
}

JpegXlTree JpegXlModularTree::Decode(JpegXlBitReader& r, std::int64_t grenze) {
  // Six contexts, matching the numbers 0 to 5 that DecodeNodes passes for split value, property,
  // predictor, offset, shift and factor bits.
  auto code = JpegXlEntropy::ReadHistograms(r, 6, false);
  // Context 1 supplies the property numbers. If it can yield only one non-zero symbol, no leaf
  // would ever arrive.
  if (code->SingleSymbol[code->ContextMap[1]] > 0) Kaputt("der Entscheidungsbaum waere unendlich.");
  JpegXlAnsReader ans(code, r, 0);
  JpegXlTree baum = DecodeNodes(r, ans, std::min<std::int64_t>(grenze, 1 << 22));
  if (!ans.IstEndzustand()) Kaputt("der Endzustand des Baum-Stroms stimmt nicht.");
  Validate(baum);
  return baum;
}

std::int32_t JpegXlModularDecoder::ZahlEigenschaften(const JpegXlTree& baum) {
  std::int32_t m = 0;
  for (const auto& k : baum) m = std::max(m, k.Property + 1);
  // Sixteen fixed properties, then whole blocks of four per reference channel: a highest property
  // of 15 gives 16, 16 gives 20 and 20 gives 24.
  return m <= 16 ? 16 : 16 + 4 * ((m - 16 + 3) / 4);
}

// The array e must hold at least ZahlEigenschaften(baum) entries. The returned leaf lives inside
// baum.
const JpegXlTreeNode& JpegXlModularDecoder::Traversiere(const JpegXlTree& baum, const std::int32_t* e) {
  const JpegXlTreeNode* k = &baum[0];
  while (k->Property >= 0) k = &baum[e[k->Property] > k->SplitValue ? k->LeftChild : k->RightChild];
  return *k;
}

void JpegXlModularDecoder::DecodeChannel(JpegXlBitReader& r, JpegXlAnsReader& ans, const JpegXlTree& ganzerBaum,
                                         const JpegXlWeightedHeader& wpKopf, JpegXlModularImage& bild,
                                         std::int32_t c, std::int32_t strom) {
  JpegXlModularChannel& kanal = bild.Channels[c];
  const std::int32_t w = kanal.Width, h = kanal.Height;
  const JpegXlTree baum = Vereinfache(ganzerBaum, c, strom);
  const std::int32_t p = ZahlEigenschaften(baum);
  const std::int32_t rAnzahl = p - 16;
  const std::vector<std::uint8_t>& karte = ans.Code().ContextMap;
  bool brauchtWp = false, nurEinBlatt = baum.size() == 1;
  // Judged on the simplified tree, so the weighted predictor runs only if this channel can
  // actually reach it.
  for (const auto& k : baum) brauchtWp = brauchtWp || k.Property == 15 || (k.Property < 0 && k.Predictor == 6);
  std::vector<std::int32_t> e(static_cast<std::size_t>(p), 0);
  std::vector<std::int32_t> verweise(static_cast<std::size_t>(std::max(w, 1)) * rAnzahl, 0);
  JpegXlWeightedPredictor wp(wpKopf, brauchtWp ? w : 0);
  e[0] = c;
  e[1] = strom;
  // The earlier channels of the same size and shifts that the reference properties read.
  std::vector<std::int32_t> bezug;
  // The nearest matching channel comes first, and the search stops once all reference blocks are
  // filled.
  for (std::int32_t i = c - 1; i >= 0 && static_cast<std::int32_t>(bezug.size()) * 4 < rAnzahl; --i) {
    const auto& o = bild.Channels[i];
    if (o.Width == w && o.Height == h && o.HShift == kanal.HShift && o.VShift == kanal.VShift) bezug.push_back(i);
  }
  for (std::int32_t y = 0; y < h; ++y) {
    std::int32_t* zeile = kanal.Zeile(y);
    const std::int32_t* oben = y > 0 ? kanal.Zeile(y - 1) : nullptr;
    const std::int32_t* oben2 = y > 1 ? kanal.Zeile(y - 2) : nullptr;
    if (rAnzahl > 0) {
      // Blocks for which no matching channel was found must read as zero.
      std::fill(verweise.begin(), verweise.end(), 0);
      for (std::size_t j = 0; j < bezug.size(); ++j) {
        const auto& o = bild.Channels[bezug[j]];
        const std::int32_t* oz = o.Zeile(y);
        const std::int32_t* ooz = y > 0 ? o.Zeile(y - 1) : nullptr;
        for (std::int32_t x = 0; x < w; ++x) {
          const std::int64_t v = oz[x];
          const std::int64_t wl = x > 0 ? oz[x - 1] : 0;
          const std::int64_t nl = y > 0 ? ooz[x] : wl;
          const std::int64_t nwl = (x > 0 && y > 0) ? ooz[x - 1] : wl;
          const std::int64_t g = JpegXlPredictors::ClampedGradient(wl, nl, nwl);
          std::int32_t* ziel = &verweise[static_cast<std::size_t>(x) * rAnzahl + 4 * j];
          ziel[0] = Abs32(v);
          ziel[1] = T32(v);
          ziel[2] = Abs32(v - g);
          ziel[3] = T32(v - g);
        }
      }
    }
    e[2] = y;
    // Property 8 uses the property 9 value of the sample to the left, so each row starts again
    // from zero.
    e[9] = 0;
    for (std::int32_t x = 0; x < w; ++x) {
      JpegXlNachbarn n;
      n.N = oben ? oben[x] : 0;
      // Missing neighbours borrow from existing ones: W takes N at the left edge, then N takes W
      // in the top row, and the very first sample sees zeros. N must be read before W and replaced
      // after it.
      n.W = x > 0 ? zeile[x - 1] : n.N;
      if (!oben) n.N = n.W;
      n.NW = (x > 0 && oben) ? oben[x - 1] : n.W;
      n.NE = (x + 1 < w && oben) ? oben[x + 1] : n.N;
      n.NN = oben2 ? oben2[x] : n.N;
      n.WW = x >= 2 ? zeile[x - 2] : n.W;
      n.NEE = (x + 2 < w && oben) ? oben[x + 2] : n.NE;
      std::int64_t gewichtet = 0;
      const JpegXlTreeNode* blatt;
      if (nurEinBlatt) {
        if (brauchtWp) gewichtet = wp.Predict(x, y, w, n.N, n.W, n.NE, n.NW, n.NN, e.data(), 15);
        blatt = &baum[0];
      } else {
        e[3] = x;
        e[4] = Abs32(n.N);
        e[5] = Abs32(n.W);
        e[6] = T32(n.N);
        e[7] = T32(n.W);
        // Has to run before e[9] is overwritten, since it needs the previous sample's gradient.
        e[8] = T32(n.W - e[9]);
        e[9] = T32(n.W + n.N - n.NW);
        e[10] = T32(n.W - n.NW);
        e[11] = T32(n.NW - n.N);
        e[12] = T32(n.N - n.NE);
        e[13] = T32(n.N - n.NN);
        e[14] = T32(n.W - n.WW);
        if (brauchtWp) gewichtet = wp.Predict(x, y, w, n.N, n.W, n.NE, n.NW, n.NN, e.data(), 15);
        if (rAnzahl > 0)
          std::copy_n(&verweise[static_cast<std::size_t>(x) * rAnzahl], rAnzahl, e.begin() + 16);
        blatt = &Traversiere(baum, e.data());
      }
      const std::uint32_t symbol = ans.ReadHybridUintClustered(karte[blatt->LeftChild], r);
      const std::int64_t vorhersage = JpegXlPredictors::PredictOne(static_cast<std::uint32_t>(blatt->Predictor), n, gewichtet);
      // Unsigned arithmetic wraps modulo 2^32. Prediction 100, symbol 3 (unpacked -2), factor 2
      // and offset 1 give 100 - 4 + 1 = 97.
      const std::uint32_t wert = static_cast<std::uint32_t>(vorhersage) + Entpacke(symbol) * blatt->Multiplier +
                                 static_cast<std::uint32_t>(blatt->Offset);
      zeile[x] = static_cast<std::int32_t>(wert);
      // Must follow each Predict once the true sample is known, because later predictions rely on
      // these errors.
      if (brauchtWp) wp.UpdateErrors(zeile[x], x, y);
    }
  }
}

// Decodes the samples in their transformed form; the transforms only reshape the channel list
// here, and the returned header carries them for the later inverse.
JpegXlModularGroupHeader JpegXlModularDecoder::Decode(JpegXlBitReader& r, JpegXlModularImage& bild, std::int32_t strom,
                                                      const JpegXlModularOptions& optionen,
                                                      const JpegXlTree* gesamtbaum,
                                                      const std::shared_ptr<const JpegXlAnsCode>& gesamtcode) {
  if (bild.Channels.empty()) return {};
  JpegXlModularGroupHeader kopf = LiesGruppenkopf(r);
  bild.Transforms = kopf.Transforms;
  for (auto& t : bild.Transforms) JpegXlModularTransforms::MetaApply(bild, t);
  // MetaApply may alter a transform, so the header takes over the applied versions.
  kopf.Transforms = bild.Transforms;
  std::size_t ende = bild.Channels.size();
  // Meta channels are exempt from the size limit. The first oversized channel ends the range, so
  // even smaller channels behind it are not decoded here.
  for (std::size_t i = static_cast<std::size_t>(bild.MetaChannels); i < bild.Channels.size(); ++i) {
    if (bild.Channels[i].Width > optionen.MaxChannelSize || bild.Channels[i].Height > optionen.MaxChannelSize) {
      ende = i;
      break;
    }
  }
  for (std::size_t i = 0; i < ende; ++i) bild.Channels[i].Mache();
  std::int64_t flaeche = 0;
  std::int32_t breiteste = 0;
  bool etwas = false;
  for (std::size_t i = 0; i < ende; ++i) {
    const auto& k = bild.Channels[i];
    flaeche += static_cast<std::int64_t>(k.Width) * k.Height;
    if (k.Width > 0 && k.Height > 0) {
      etwas = true;
      breiteste = std::max(breiteste, k.Width);
    }
  }
  // With no samples to read, neither a tree nor histograms are read from the stream.
  if (!etwas) return kopf;
  JpegXlTree eigener;
  std::shared_ptr<const JpegXlAnsCode> code;
  const JpegXlTree* baum;
  if (!kopf.UseGlobalTree) {
    eigener = JpegXlModularTree::Decode(r, std::min<std::int64_t>(1024 + flaeche, 1 << 20));
    // A full binary tree of n nodes has (n + 1) / 2 leaves, and each leaf is one context: 7 nodes
    // give 4.
    code = JpegXlEntropy::ReadHistograms(r, static_cast<std::int32_t>((eigener.size() + 1) / 2), false);
    baum = &eigener;
  } else {
    if (!gesamtbaum || !gesamtcode || gesamtbaum->empty())
      Kaputt("ein Teilstrom verlangt den Gesamtbaum, es gibt aber keinen.");
    baum = gesamtbaum;
    code = gesamtcode;
  }
  // One entropy reader serves all channels in order, so its state carries over from one to the
  // next.
  JpegXlAnsReader ans(code, r, breiteste);
  for (std::size_t i = 0; i < ende; ++i) {
    // A skipped channel still counts in the numbering, so property 0 of later channels does not
    // shift.
    if (bild.Channels[i].Width <= 0 || bild.Channels[i].Height <= 0) continue;
    DecodeChannel(r, ans, *baum, kopf.WeightedHeader, bild, static_cast<std::int32_t>(i), strom);
    if (r.UeberDemEnde()) Kaputt("der modulare Teilstrom ist zu kurz.");
  }
  if (!ans.IstEndzustand()) Kaputt("der Endzustand des modularen Stroms stimmt nicht.");
  return kopf;
}

}  // namespace ostrel::imaging
