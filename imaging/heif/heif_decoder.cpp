// HeifDecoder::Parse: the container, then the primary item by type (HEVC, grid, AV1).
// A damaged container or item is an error; what the pixel decoders do not support ends
// in the status text.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/fehler.h"
#include "base/schonend.h"
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/heif/heif_bild_intern.h"
#include "imaging/heif/heif_intern.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "imaging/jpeg/bildgrenze.h"

namespace ostrel::imaging {

using namespace heif_intern;

namespace {

constexpr std::string_view UrnHevcAlpha = "urn:mpeg:hevc:2015:auxid:1";
constexpr std::string_view UrnHevcTiefe = "urn:mpeg:hevc:2015:auxid:2";
constexpr std::string_view UrnAlpha = "urn:mpeg:mpegB:cicp:systems:auxiliary:alpha";
constexpr std::string_view NichtGefunden = "die Bilddaten liessen sich nicht finden.";

std::string Zahl(std::int64_t n) { return std::to_string(n); }

// The alpha item of an AVIF: its frame, or the reason it did not decode; neither when
// the picture has no alpha item.
struct Av1Alpha {
  std::optional<Av1DecodedFrame> Rahmen;
  std::optional<std::string> Grund;
};

// An auxiliary HEVC picture of the primary item: none, one that decoded, or one that did
// not (`Bild` empty while `Vorhanden`).
struct Hilfsbild {
  bool Vorhanden = false;
  std::optional<Dekodiert> Bild;
};

// The steps of one call: the file, its container and the results in the making.
class Lauf {
 public:
  explicit Lauf(Bytes daten) : z_(Zeiger(daten)), c_(LiesContainer(z_)) {}

  HeifImageInfo Ergebnis();

 private:
  // HEVC.
  std::shared_ptr<const HevcSequenceParameterSet> TryParseSps(std::uint32_t item) const;
  const Box* FindHvcCConfig(std::uint32_t item) const { return SucheEigenschaft(item, c_.Eig, "hvcC", true); }
  std::optional<Dekodiert> TryDecodeHevcPicture(std::uint32_t item, const HevcSequenceParameterSet& sps,
                                                std::int32_t w, std::int32_t h) const;
  Hilfsbild TryDecodeAuxiliaryPicture(std::uint32_t primaer, std::string_view urn) const;
  std::pair<std::int32_t, std::int32_t> IspeOderNull(std::uint32_t item) const;
  bool TryComposeGrid(HeifImageInfo& info) const;
  // AV1.
  std::shared_ptr<const Av1Configuration> TryParseAv1Config(std::uint32_t item) const;
  std::shared_ptr<const Av1SequenceHeader> TryParseAv1Sequence(std::uint32_t item, const Av1Configuration* c) const;
  std::optional<Bytes> ItemBytes(std::uint32_t item) const;
  std::optional<Av1DecodedFrame> TryDecodeAv1Frame(std::uint32_t item, std::string& grund) const;
  Av1Alpha TryDecodeAv1Auxiliary(std::uint32_t primaer) const;
  std::int32_t TryGetBitstreamLength(std::uint32_t item) const;

  void Hevc(HeifImageInfo& info) const;
  void Av1(HeifImageInfo& info) const;

  Lesezeiger z_;
  Container c_;
};

// A tool the pixel decoders do not support gives nothing, and the status says so.
// Damaged item bytes and a picture over a limit leave Parse as the errors they are (a
// damaged picture must not read as a missing feature, "v1-Grenze", nor a limit as
// either), and so does every other kind: an argument error out of a decoder is a fault
// of this code, not of the file.
template <class F>
auto Geschuetzt(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const GrenzeUeberschritten&) {
    throw;
  } catch (const NichtUnterstuetzt&) {
  }
  return {};
}

std::shared_ptr<const HevcSequenceParameterSet> Lauf::TryParseSps(std::uint32_t item) const {
  const Box* hvcC = FindHvcCConfig(item);
  if (!hvcC) return nullptr;
  return Geschuetzt([&]() -> std::shared_ptr<const HevcSequenceParameterSet> {
    const HevcConfiguration c = HevcConfiguration::Parse(z_.Teil(hvcC->ContentStart, hvcC->End - hvcC->ContentStart));
    if (c.SequenceParameterSets.empty()) return nullptr;
    return std::make_shared<const HevcSequenceParameterSet>(HevcSequenceParameterSet::Parse(c.SequenceParameterSets[0]));
  });
}

}  // namespace

bool KodierteGroessePasstZurIspe(const HevcSequenceParameterSet& sps, std::int32_t w, std::int32_t h) {
  if (sps.Log2MinCbSize < 3 || sps.Log2MinCbSize > 6 || sps.Log2CtbSize < 4 || sps.Log2CtbSize > 6 ||
      sps.Log2CtbSize < sps.Log2MinCbSize) {
    return false;
  }
  const std::int64_t cb = std::int64_t{1} << sps.Log2MinCbSize, ctb = std::int64_t{1} << sps.Log2CtbSize;
  const std::int64_t kw = sps.PicWidthInLumaSamples, kh = sps.PicHeightInLumaSamples;
  if (kw % cb != 0 || kh % cb != 0) return false;
  if (w <= 0 || h <= 0) return true;
  return kw >= w && kw - w < ctb && kh >= h && kh - h < ctb;
}

std::optional<std::vector<std::uint8_t>> ExtractFirstSliceNal(Bytes daten, std::int32_t n) {
  const Lesezeiger z(daten, "");
  std::int64_t pos = 0;
  while (true) {
    if (n < 1 || n > 4 || !z.Enthaelt(pos, n)) return std::nullopt;
    std::uint64_t laenge = 0;
    for (std::int32_t i = 0; i < n; ++i) laenge = laenge << 8 | z.U8(pos + i);
    pos += n;
    if (laenge < 2 || !z.Enthaelt(pos, static_cast<std::int64_t>(laenge))) return std::nullopt;
    const int typ = (z.U8(pos) >> 1) & 0x3F;
    if (typ <= 31) {
      const auto einheit = z.Teil(pos, static_cast<std::int64_t>(laenge));
      return std::vector<std::uint8_t>(einheit.begin(), einheit.end());
    }
    pos += static_cast<std::int64_t>(laenge);
  }
}

std::string ChromaName(std::int32_t idc) {
  switch (idc) {
    case 0: return "monochrom";
    case 1: return "4:2:0";
    case 2: return "4:2:2";
    case 3: return "4:4:4";
    default: return "?";
  }
}

namespace {

std::optional<Dekodiert> Lauf::TryDecodeHevcPicture(std::uint32_t item, const HevcSequenceParameterSet& sps,
                                                    std::int32_t w, std::int32_t h) const {
  const std::int64_t punkte = std::int64_t{sps.PicWidthInLumaSamples} * sps.PicHeightInLumaSamples;
  if (punkte < 1 || punkte > Bildpunktgrenze() || !KodierteGroessePasstZurIspe(sps, w, h)) return std::nullopt;
  return Geschuetzt([&]() -> std::optional<Dekodiert> {
    const Box* hvcC = FindHvcCConfig(item);
    if (!hvcC) return std::nullopt;
    const HevcConfiguration c = HevcConfiguration::Parse(z_.Teil(hvcC->ContentStart, hvcC->End - hvcC->ContentStart));
    if (c.SequenceParameterSets.empty() || c.PictureParameterSets.empty()) return std::nullopt;
    const Box* iloc = Finde(c_.Meta, "iloc");
    if (!iloc) return std::nullopt;
    const Ausdehnung a = ReadPrimaryItemExtent(z_, *iloc, item);
    if (!a.Gefunden || a.Laenge <= 0 || a.Offset < 0 || !z_.Enthaelt(a.Offset, a.Laenge)) return std::nullopt;
    const auto slice = ExtractFirstSliceNal(z_.Teil(a.Offset, a.Laenge), c.NalLengthSize);
    if (!slice) return std::nullopt;
    const HevcPictureDecoder::Picture bild =
        HevcPictureDecoder::DecodePicture(c.SequenceParameterSets[0], c.PictureParameterSets[0], *slice);
    return AusHevc(bild, w, h);
  });
}

// A damaged ispe of a tile or auxiliary picture reads as none (0 x 0): the size check
// of its picture then rests on the coded size alone.
std::pair<std::int32_t, std::int32_t> Lauf::IspeOderNull(std::uint32_t item) const {
  return Schonend(
      [&]() -> std::pair<std::int32_t, std::int32_t> {
        const Box* ispe = SucheEigenschaft(item, c_.Eig, "ispe", false);
        if (ispe) return ReadIspe(z_, *ispe);
        return {0, 0};
      },
      [] { return std::pair<std::int32_t, std::int32_t>{0, 0}; });
}

Hilfsbild Lauf::TryDecodeAuxiliaryPicture(std::uint32_t primaer, std::string_view urn) const {
  for (const std::uint32_t aux : ReadReferencesTo(z_, c_.Meta, "auxl", primaer)) {
    if (ReadAuxiliaryUrn(z_, aux, c_.Eig) != urn) continue;
    Hilfsbild h;
    h.Vorhanden = true;
    const auto sps = TryParseSps(aux);
    if (!sps) return h;
    const auto [breite, hoehe] = IspeOderNull(aux);
    h.Bild = TryDecodeHevcPicture(aux, *sps, breite, hoehe);
    return h;
  }
  return {};
}

bool Lauf::TryComposeGrid(HeifImageInfo& info) const {
  return Geschuetzt([&]() -> bool {
    const Box* iloc = Finde(c_.Meta, "iloc");
    if (!iloc) return false;
    const Gitter g = ReadGridDescriptor(z_, *iloc, c_.Primaer);
    if (!g.Gefunden) return false;
    const std::vector<std::uint32_t> kacheln = ReadDerivedFrom(z_, c_.Meta, c_.Primaer);
    if (kacheln.empty() || static_cast<std::int64_t>(kacheln.size()) != std::int64_t{g.Zeilen} * g.Spalten) return false;
    if (UeberBildpunktgrenze(g.Breite, g.Hoehe)) return false;
    const std::size_t W = static_cast<std::size_t>(g.Breite), H = static_cast<std::size_t>(g.Hoehe);
    // The canvas is made once the first tile has decoded: a grid whose tiles fail
    // costs no canvas.
    std::vector<std::uint8_t> bild;
    std::vector<std::uint16_t> bild64;
    std::int32_t tw = 0, th = 0;
    for (std::size_t i = 0; i < kacheln.size(); ++i) {
      const auto sps = TryParseSps(kacheln[i]);
      if (!sps) return false;
      const auto [iw, ih] = IspeOderNull(kacheln[i]);
      const auto kachel = TryDecodeHevcPicture(kacheln[i], *sps, iw, ih);
      if (!kachel) return false;
      const std::int32_t kw = kachel->Bild->get_Width(), kh = kachel->Bild->get_Height();
      if (i == 0) {
        tw = kw;
        th = kh;
        // Tiles wholly outside the output would only cost time: a few bytes can name
        // 65,536 of them.
        if (std::int64_t{g.Spalten - 1} * tw >= g.Breite || std::int64_t{g.Zeilen - 1} * th >= g.Hoehe) return false;
        bild.assign(W * H * 4, 0);
      } else if (kw != tw || kh != th) {
        return false;
      }
      if (kachel->Bild64 && bild64.empty()) bild64.assign(W * H * 4, 0);
      const std::int64_t x0 = std::int64_t{tw} * static_cast<std::int64_t>(i % g.Spalten);
      const std::int64_t y0 = std::int64_t{th} * static_cast<std::int64_t>(i / g.Spalten);
      const std::int64_t breite = std::min<std::int64_t>(tw, g.Breite - x0);
      for (std::int64_t y = 0; y < th && y0 + y < g.Hoehe; ++y) {
        if (breite <= 0) break;
        const std::size_t ziel = (static_cast<std::size_t>(y0 + y) * W + static_cast<std::size_t>(x0)) * 4;
        const std::size_t quelle = static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) * 4;
        std::copy_n(kachel->Bild->get_Rgba().begin() + quelle, breite * 4, bild.begin() + ziel);
        if (kachel->Bild64) std::copy_n(kachel->Bild64->get_Rgba().begin() + quelle, breite * 4, bild64.begin() + ziel);
      }
    }
    info.Image = std::make_shared<const RgbaImage>(g.Breite, g.Hoehe, std::move(bild));
    if (!bild64.empty()) info.Image64 = std::make_shared<const Rgba64Image>(g.Breite, g.Hoehe, std::move(bild64));
    info.Width = g.Breite;
    info.Height = g.Hoehe;
    return true;
  });
}

std::int32_t Lauf::TryGetBitstreamLength(std::uint32_t item) const {
  const Box* iloc = Finde(c_.Meta, "iloc");
  if (!iloc) return 0;
  // Only the status names the length: a damaged iloc gives 0 here and is found where
  // the picture's data are looked up.
  return Schonend(
      [&] {
        const auto laengen = ReadItemLocations(z_, *iloc);
        const auto it = laengen.find(item);
        return it == laengen.end() ? 0 : it->second;
      },
      [] { return 0; });
}

void Lauf::Hevc(HeifImageInfo& info) const {
  info.HevcSps = TryParseSps(c_.Primaer);
  info.BitstreamLength = TryGetBitstreamLength(c_.Primaer);
  std::optional<Dekodiert> bild;
  if (info.HevcSps) bild = TryDecodeHevcPicture(c_.Primaer, *info.HevcSps, c_.Breite, c_.Hoehe);
  // An alpha item the decoder refuses refuses the picture with the primary item's
  // refusal: drawn opaque, a transparent picture is wrong, not a lesser success.
  const Hilfsbild h = TryDecodeAuxiliaryPicture(c_.Primaer, UrnHevcAlpha);
  const std::optional<Dekodiert>& alpha = h.Bild;
  if (bild && (!h.Vorhanden || alpha)) {
    info.Image = alpha ? ApplyAlphaAuxiliary(*bild->Bild, *alpha->Bild) : bild->Bild;
    if (bild->Bild64) {
      info.Image64 = alpha && alpha->Bild64 ? ApplyAlphaAuxiliary64(*bild->Bild64, *alpha->Bild64) : bild->Bild64;
    }
  }
  if (const auto tiefe = TryDecodeAuxiliaryPicture(c_.Primaer, UrnHevcTiefe).Bild) info.DepthImage = tiefe->Bild;
  const HevcSequenceParameterSet* sps = info.HevcSps.get();
  if (info.Image) {
    info.Status = "HEVC-Intra-Bild dekodiert (" + Zahl(info.Image->get_Width()) + "x" + Zahl(info.Image->get_Height()) +
                  ", Chroma " + ChromaName(sps->ChromaFormatIdc) + ", " + Zahl(sps->BitDepthLuma) + " bit).";
  } else if (sps) {
    info.Status = "HEVC-Container + SPS geparst (kodiert " + Zahl(sps->PicWidthInLumaSamples) + "x" +
                  Zahl(sps->PicHeightInLumaSamples) + ", Chroma " + ChromaName(sps->ChromaFormatIdc) + ", " +
                  Zahl(sps->BitDepthLuma) + " bit; Bitstrom " + Zahl(info.BitstreamLength) +
                  " Bytes). Pixel nicht dekodiert (nicht unterstuetzter Merkmalssatz; v1-Grenze).";
  } else {
    info.Status = "HEVC-Container geparst, SPS nicht lesbar; Pixel nicht dekodiert (v1-Grenze).";
  }
}

std::shared_ptr<const Av1Configuration> Lauf::TryParseAv1Config(std::uint32_t item) const {
  const Box* av1C = FindProperty(item, c_.Eig, "av1C");
  if (!av1C) return nullptr;
  // A damaged av1C is left for the sequence header in the item's own bytes.
  return Schonend(
      [&] {
        return std::make_shared<const Av1Configuration>(
            Av1Configuration::Parse(z_.Teil(av1C->ContentStart, av1C->End - av1C->ContentStart)));
      },
      [] { return std::shared_ptr<const Av1Configuration>(); });
}

std::shared_ptr<const Av1SequenceHeader> TryReadSequence(Av1Bytes daten) {
  const auto obu = Av1Obu::TryFind(daten, Av1ObuType::SequenceHeader);
  if (!obu) return nullptr;
  // A damaged header read for the status gives none (the status says so).
  return Schonend(
      [&] {
        return std::make_shared<const Av1SequenceHeader>(
            Av1SequenceHeader::Parse(daten.subspan(obu->PayloadOffset, obu->PayloadLength)));
      },
      [] { return std::shared_ptr<const Av1SequenceHeader>(); });
}

// The item's bytes from the first iloc box that locates it inside the file. A location
// past the file's end or of no length is not found, as on the HEVC road.
std::optional<Bytes> Lauf::ItemBytes(std::uint32_t item) const {
  for (const Box& b : c_.Meta) {
    if (b.Type != "iloc") continue;
    const Ausdehnung a = ReadPrimaryItemExtent(z_, b, item);
    if (!a.Gefunden) continue;
    if (a.Laenge <= 0 || a.Offset < 0 || !z_.Enthaelt(a.Offset, a.Laenge)) return std::nullopt;
    return z_.Teil(a.Offset, a.Laenge);
  }
  return std::nullopt;
}

std::shared_ptr<const Av1SequenceHeader> Lauf::TryParseAv1Sequence(std::uint32_t item, const Av1Configuration* c) const {
  if (c && c->ConfigObus && !c->ConfigObus->empty()) {
    if (auto s = TryReadSequence(*c->ConfigObus)) return s;
  }
  const auto bytes = ItemBytes(item);
  return bytes ? TryReadSequence(*bytes) : nullptr;
}

std::optional<Av1DecodedFrame> Lauf::TryDecodeAv1Frame(std::uint32_t item, std::string& grund) const {
  grund = std::string(NichtGefunden);
  const auto bytes = ItemBytes(item);
  if (!bytes) return std::nullopt;
  return Av1Reconstruction::Decode(*bytes, grund);
}

Av1Alpha Lauf::TryDecodeAv1Auxiliary(std::uint32_t primaer) const {
  for (const std::uint32_t aux : ReadReferencesTo(z_, c_.Meta, "auxl", primaer)) {
    const auto urn = ReadAuxiliaryUrn(z_, aux, c_.Eig);
    if (urn != UrnAlpha && urn != UrnHevcAlpha) continue;
    // Its damage leaves Parse as the primary picture's does.
    Av1Alpha a;
    std::string grund;
    a.Rahmen = TryDecodeAv1Frame(aux, grund);
    if (!a.Rahmen) a.Grund = std::move(grund);
    return a;
  }
  return {};
}

void Lauf::Av1(HeifImageInfo& info) const {
  info.BitstreamLength = TryGetBitstreamLength(c_.Primaer);
  info.Av1Config = TryParseAv1Config(c_.Primaer);
  info.Av1Sequence = TryParseAv1Sequence(c_.Primaer, info.Av1Config.get());
  std::string grund;
  const auto rahmen = TryDecodeAv1Frame(c_.Primaer, grund);
  const Av1SequenceHeader* seq = info.Av1Sequence.get();
  // An alpha item the decoder refuses refuses the picture with its reason, as the
  // primary item's refusal does: drawn opaque, a transparent picture is wrong, not a
  // lesser success.
  Av1Alpha a;
  if (rahmen) a = TryDecodeAv1Auxiliary(c_.Primaer);
  if (a.Grund) grund = *a.Grund;
  if (rahmen && !a.Grund) {
    auto bild = std::make_shared<const RgbaImage>(rahmen->Width, rahmen->Height, Av1Reconstruction::ToRgba(*rahmen));
    const std::optional<Av1DecodedFrame>& alpha = a.Rahmen;
    info.Image = alpha ? ApplyAlphaAuxiliary(*bild, RgbaImage(alpha->Width, alpha->Height, Av1Reconstruction::ToRgba(*alpha)))
                       : bild;
    info.Width = info.Image->get_Width();
    info.Height = info.Image->get_Height();
    if (rahmen->BitDepth > 8) {
      auto bild64 =
          std::make_shared<const Rgba64Image>(rahmen->Width, rahmen->Height, Av1Reconstruction::ToRgba64(*rahmen));
      info.Image64 = alpha ? ApplyAlphaAuxiliary64(*bild64, Rgba64Image(alpha->Width, alpha->Height,
                                                                        Av1Reconstruction::ToRgba64(*alpha)))
                           : bild64;
    }
    info.Status = "AV1-Einzelbild dekodiert (" + Zahl(info.Width) + "x" + Zahl(info.Height) + ", Chroma " +
                  (seq ? seq->ChromaFormatName() : std::string("unbekannt")) + ", " + Zahl(seq ? seq->BitDepth : 8) +
                  " bit).";
  } else if (seq) {
    info.Status = "AV1-Container + Sequenzkopf geparst (kodiert " + Zahl(seq->MaxFrameWidth) + "x" +
                  Zahl(seq->MaxFrameHeight) + ", Chroma " + seq->ChromaFormatName() + ", " + Zahl(seq->BitDepth) +
                  " bit; Bitstrom " + Zahl(info.BitstreamLength) + " Bytes). Pixel nicht dekodiert: " + grund;
  } else {
    info.Status = "AVIF-Container geparst, AV1-Sequenzkopf nicht lesbar; Pixel nicht dekodiert (v1-Grenze).";
  }
}

HeifImageInfo Lauf::Ergebnis() {
  HeifImageInfo info;
  info.PrimaryItemId = c_.Primaer;
  info.Width = c_.Breite;
  info.Height = c_.Hoehe;
  info.ItemType = c_.Typ;
  if (c_.Typ == "hvc1" || c_.Typ == "hev1") {
    Hevc(info);
  } else if (c_.Typ == "grid") {
    info.Status = TryComposeGrid(info)
                      ? "Kachelgitter zusammengesetzt (" + Zahl(info.Width) + "x" + Zahl(info.Height) + ")."
                      : "Kachelgitter nicht zusammengesetzt: mindestens eine Kachel liess sich nicht dekodieren.";
  } else if (c_.Typ == "av01") {
    Av1(info);
  } else {
    info.Status = "Item-Typ '" + DruckbareKennung(c_.Typ) + "' nicht dekodiert (v1-Grenze; Container geparst).";
  }
  info.IsDecoded = info.Image != nullptr;
  return info;
}

}  // namespace

HeifImageInfo HeifDecoder::Parse(Bytes data) { return Lauf(data).Ergebnis(); }

}  // namespace ostrel::imaging
