#pragma once
// Modular mode of JPEG XL: integer channels, the fourteen predictors and the weighted
// predictor, the MA tree, the sample loop, the transforms and the modular frame that
// holds a frame's channels across its groups.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"
#include "imaging/jpegxl/jxl_rahmenkopf_intern.h"

namespace ostrel::imaging {

class JpegXlModularChannel {
 public:
  JpegXlModularChannel() = default;
  JpegXlModularChannel(std::int32_t breite, std::int32_t hoehe, std::int32_t hshift, std::int32_t vshift);
  void Resize(std::int32_t breite, std::int32_t hoehe);
  // A channel whose samples are made only when its data is reached (`Mache`): a frame's
  // global image claims the whole frame before any group backs it.
  static JpegXlModularChannel Spaeter(std::int32_t breite, std::int32_t hoehe, std::int32_t hshift,
                                      std::int32_t vshift);
  void Mache();

  std::int32_t* Zeile(std::int32_t y) { return Samples.data() + static_cast<std::size_t>(y) * Width; }
  const std::int32_t* Zeile(std::int32_t y) const { return Samples.data() + static_cast<std::size_t>(y) * Width; }

  std::vector<std::int32_t> Samples;
  std::int32_t Width = 0, Height = 0;
  std::int32_t HShift = 0, VShift = 0;
  // Capacity `Mache` reserves (untouched, so not yet resident): the room in which a
  // plain lossless picture interleaves its channels without a second copy of them.
  std::size_t Vorrat = 0;
};

struct JpegXlSqueezeParams {
  std::int32_t BeginChannel = 0;
  std::int32_t NumChannels = 2;
  bool Horizontal = false;
  bool InPlace = false;
};

struct JpegXlTransform {
  std::uint32_t Kind = 0;  // 0 RCT, 1 palette, 2 squeeze
  std::uint32_t BeginChannel = 0;
  std::int32_t RctType = 6;
  std::uint32_t NumChannels = 3;
  std::uint32_t NumColours = 256;
  std::uint32_t NumDeltas = 0;
  std::uint32_t DeltaPredictor = 0;
  std::vector<JpegXlSqueezeParams> SqueezeSteps;
};

struct JpegXlWeightedHeader {
  std::uint32_t P1C = 16, P2C = 10, P3Ca = 7, P3Cb = 7, P3Cc = 7, P3Cd = 0, P3Ce = 0;
  std::uint32_t Weights[4] = {13, 12, 12, 12};
  static JpegXlWeightedHeader Read(JpegXlBitReader& r);
};

class JpegXlModularImage {
 public:
  std::vector<JpegXlModularChannel> Channels;
  std::vector<JpegXlTransform> Transforms;
  std::int32_t Width = 0, Height = 0;
  std::int32_t BitDepth = 8;
  std::int32_t MetaChannels = 0;
};

struct JpegXlNachbarn {
  std::int64_t W, N, NN, NW, NE, WW, NEE;
};

class JpegXlPredictors {
 public:
  JpegXlPredictors() = delete;
  static JpegXlNachbarn Nachbarn(const JpegXlModularChannel& k, std::int32_t x, std::int32_t y);
  static std::int64_t PredictOne(std::uint32_t praediktor, const JpegXlNachbarn& n, std::int64_t gewichtet) {
    switch (praediktor) {
      case 0: return 0;
      case 1: return n.W;
      case 2: return n.N;
      case 3: return (n.W + n.N) / 2;
      case 4: return Select(n.W, n.N, n.NW);
      case 5: return ClampedGradient(n.W, n.N, n.NW);
      case 6: return gewichtet;
      case 7: return n.NE;
      case 8: return n.NW;
      case 9: return n.WW;
      case 10: return (n.W + n.NW) / 2;
      case 11: return (n.N + n.NW) / 2;
      case 12: return (n.N + n.NE) / 2;
      case 13: return (6 * n.N - 2 * n.NN + 7 * n.W + n.WW + n.NEE + 3 * n.NE + 8) / 16;
      default: return 0;
    }
  }
  static std::int64_t ClampedGradient(std::int64_t w, std::int64_t n, std::int64_t nw) {
    const std::int64_t lo = w < n ? w : n, hi = w < n ? n : w;
    if (nw > hi) return lo;
    if (nw < lo) return hi;
    return w + n - nw;
  }
  static std::int64_t Select(std::int64_t w, std::int64_t n, std::int64_t nw) {
    const std::int64_t a = n - nw < 0 ? nw - n : n - nw;
    const std::int64_t b = w - nw < 0 ? nw - w : w - nw;
    return a < b ? w : n;
  }
};

class JpegXlWeightedPredictor {
 public:
  JpegXlWeightedPredictor(const JpegXlWeightedHeader& kopf, std::int32_t breite);
  std::int64_t Predict(std::int32_t x, std::int32_t y, std::int32_t breite, std::int64_t n, std::int64_t w,
                       std::int64_t ne, std::int64_t nw, std::int64_t nn, std::int32_t* eigenschaften,
                       std::int32_t index);
  void UpdateErrors(std::int64_t wert, std::int32_t x, std::int32_t y);
  static std::uint32_t Fehlergewicht(std::uint64_t summe, std::uint32_t hoechstgewicht);
  static std::int64_t GewichtetesMittel(const std::int64_t* vorhersagen, const std::uint32_t* gewichte);

 private:
  JpegXlWeightedHeader kopf_;
  std::size_t s_;
  std::vector<std::uint32_t> teilfehler_[4];
  std::vector<std::int32_t> fehler_;
  std::int64_t teil_[4] = {};
  std::int64_t vorhersage_ = 0;
  std::size_t aktuell_ = 0, vorige_ = 0;
};

struct JpegXlTreeNode {
  std::int32_t Property = -1;
  std::int32_t SplitValue = 0;
  std::int32_t LeftChild = 0;
  std::int32_t RightChild = 0;
  std::int32_t Predictor = 0;
  std::int64_t Offset = 0;
  std::uint32_t Multiplier = 1;
};

using JpegXlTree = std::vector<JpegXlTreeNode>;

struct JpegXlModularGroupHeader {
  bool UseGlobalTree = false;
  JpegXlWeightedHeader WeightedHeader;
  std::vector<JpegXlTransform> Transforms;
};

struct JpegXlModularOptions {
  std::int32_t MaxChannelSize = 0xFFFFFF;
};

class JpegXlModularTree {
 public:
  JpegXlModularTree() = delete;
  static JpegXlTree Decode(JpegXlBitReader& r, std::int64_t knotengrenze);
  static JpegXlTree DecodeNodes(JpegXlBitReader& r, JpegXlAnsReader& ans, std::int64_t knotengrenze);
  static void Validate(const JpegXlTree& knoten);
};

class JpegXlModularDecoder {
 public:
  JpegXlModularDecoder() = delete;
  static JpegXlModularGroupHeader Decode(JpegXlBitReader& r, JpegXlModularImage& bild, std::int32_t strom,
                                         const JpegXlModularOptions& optionen, const JpegXlTree* gesamtbaum,
                                         const std::shared_ptr<const JpegXlAnsCode>& gesamtcode);
  static JpegXlModularGroupHeader LiesGruppenkopf(JpegXlBitReader& r);
  static JpegXlTransform LiesTransformation(JpegXlBitReader& r);
  static std::uint32_t LiesKanalnummer(JpegXlBitReader& r);
  static void DecodeChannel(JpegXlBitReader& r, JpegXlAnsReader& ans, const JpegXlTree& baum,
                            const JpegXlWeightedHeader& wp, JpegXlModularImage& bild, std::int32_t kanal,
                            std::int32_t strom);
  static const JpegXlTreeNode& Traversiere(const JpegXlTree& baum, const std::int32_t* eigenschaften);
  static std::int32_t ZahlEigenschaften(const JpegXlTree& baum);
};

class JpegXlModularTransforms {
 public:
  JpegXlModularTransforms() = delete;
  static void MetaApply(JpegXlModularImage& bild, JpegXlTransform& t);
  static void UndoAll(JpegXlModularImage& bild, const JpegXlWeightedHeader& wp);
  static void Inverse(JpegXlModularImage& bild, const JpegXlTransform& t, const JpegXlWeightedHeader& wp);
  static void PruefeGleicheKanaele(const JpegXlModularImage& bild, std::int64_t erster, std::int64_t letzter);
  static void InvRct(JpegXlModularImage& bild, const JpegXlTransform& t);
  static void MetaPalette(JpegXlModularImage& bild, const JpegXlTransform& t);
  static void InvPalette(JpegXlModularImage& bild, const JpegXlTransform& t, const JpegXlWeightedHeader& wp);
  static std::int32_t Palettenwert(const JpegXlModularChannel& palette, std::int64_t index, std::int32_t kanal,
                                   std::int32_t breite, std::int32_t tiefe);
  static std::int64_t Skaliere(std::int64_t wert, std::int32_t tiefe) {
    return wert * ((std::int64_t{1} << tiefe) - 1) >> 2;
  }
  static void MetaSqueeze(JpegXlModularImage& bild, JpegXlTransform& t);
  static std::vector<JpegXlSqueezeParams> StandardSqueeze(const JpegXlModularImage& bild);
  static void InvSqueeze(JpegXlModularImage& bild, const JpegXlTransform& t);
  static void InvSqueezeH(JpegXlModularImage& bild, std::int32_t mittel, std::int32_t rest);
  static void InvSqueezeV(JpegXlModularImage& bild, std::int32_t mittel, std::int32_t rest);
  static std::int64_t SanfteTendenz(std::int64_t b, std::int64_t a, std::int64_t n);
};

class JpegXlModularFrame {
 public:
  JpegXlFrameDimensions Dimensions;
  JpegXlFrameHeader Header;
  JpegXlModularImage GlobalImage;
  std::shared_ptr<const JpegXlTree> GlobalTree;
  std::shared_ptr<const JpegXlAnsCode> GlobalCode;
  JpegXlWeightedHeader GlobalWeightedHeader;
  std::uint32_t ColourChannelCount = 0;
  // Where a plain lossless picture's samples go straight from its groups (set after
  // ReadGlobal, only when its Anzahl channels are all of the frame's size and filled by
  // the groups of one pass, and the global transforms are RCTs, taken out of the global
  // image into Rct and undone on each group): pixel p's channel i at [p * Anzahl + i],
  // clamped to [0, Hoechst]. Those channels then never get samples of their own, and
  // Finish has nothing left to do for them. With Rgba, 8-bit RGBA instead: the channels
  // of colour and the alpha channel at their bytes, shifted right by Shift.
  struct Direkt {
    std::uint16_t* Schmal = nullptr;
    std::int32_t* Breit = nullptr;
    std::uint8_t* Rgba = nullptr;
    std::int32_t Anzahl = 0, Hoechst = 0;
    std::int32_t Farben = 0, Alpha = -1, Shift = 0;  // Alpha: the channel's index, or none
    std::vector<JpegXlTransform> Rct;
  };
  std::optional<Direkt> Ziel;

  static JpegXlModularFrame ReadGlobal(JpegXlBitReader& r, const JpegXlImageInfo& info, const JpegXlFrameHeader& h,
                                       const JpegXlFrameDimensions& d, std::int32_t breite, std::int32_t hoehe);
  static void ReadDcGroup(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t gruppe);
  static void ReadAcGroup(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t gruppe, std::int32_t pass);
  static void Finish(JpegXlModularFrame& f);
  struct Kanalmass {
    std::int32_t Breite, Hoehe, HShift, VShift;
  };
  static JpegXlModularImage DecodeStandalone(JpegXlModularFrame& f, JpegXlBitReader& r,
                                             const std::vector<Kanalmass>& kanaele, std::int32_t strom,
                                             std::int32_t tiefe);
  static void LiesGruppe(JpegXlModularFrame& f, JpegXlBitReader& r, std::int32_t gruppe, std::int32_t minShift,
                         std::int32_t maxShift, std::int32_t strom, bool dcGruppe);
  struct Rechteck {
    std::int32_t X0, Y0, Breite, Hoehe;
    bool Leer() const noexcept { return Breite <= 0 || Hoehe <= 0; }
  };
  static Rechteck Ausschnitt(const JpegXlModularChannel& k, std::int32_t x0, std::int32_t y0, std::int32_t f);
  // A group's channel written into Ziel at channel `kanal` of a picture `breite` wide.
  static void SchreibeDirekt(const Direkt& z, std::size_t kanal, const JpegXlModularChannel& quelle,
                             const Rechteck& re, std::int32_t breite);
  static std::int32_t Log2(std::int64_t n);
};

}  // namespace ostrel::imaging
