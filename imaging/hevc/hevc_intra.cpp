// One intra-coded HEVC picture: limits and refusals before anything is allocated, the
// row starts of the wavefront substreams, the CTB loop, then the loop filters.
#include "imaging/hevc/hevc_dekoder_intern.h"

namespace ostrel::imaging::hevc_intern {

// Decodes one intra picture from its SPS, PPS and slice, reporting damage, limits and unsupported
// features as exceptions. DecodeIntraPicture parses and checks the headers, removes the emulation
// prevention bytes and turns the entry points into row starts. It then gives all of this to a
// Decoder, whose DecodeAllCtbs fills the planes in raster order before the loop filters run. The
// later stages rely on the ranges checked here, so the checks must stay ahead of the Decoder.
void Decoder::DecodeAllCtbs() {
  // Without entry points the rows follow each other in one stream, and neither the arithmetic
  // decoder nor the contexts restart.
  const bool wpp = pps_.EntropyCodingSyncEnabled && !sh_.EntryPointOffsets.empty();
  const std::size_t laenge = daten_.size() - anfang_;
  const auto pruefeStart = [&] {
    if (!cabac_.StartGueltig()) throw BeschaedigteDaten("HEVC: ungueltiger Anfang der Slice-Daten.");
  };
  pruefeStart();
  for (int ry = 0; ry < ctbH_; ++ry) {
    // The row maps hold just one CTB row, so they must be cleared before any block of the new row
    // is marked.
    NeueCtbReihe(ry);
    if (wpp && ry > 0) {
      // Row starts count from anfang_. One past the data is cut to its end, where the decoder
      // reads zero bits.
      const std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(zeilenStart_[static_cast<std::size_t>(ry)]), laenge);
      cabac_ = HevcCabacDecoder(daten_.data() + anfang_ + start, laenge - start);
      pruefeStart();
      // A row takes over the contexts saved after the second CTB of the row above. A picture one
      // CTB wide has no second CTB, so its rows start from fresh contexts.
      ctx_ = ctbW_ >= 2 ? gespeichert_ : HevcContextModels(sh_.SliceQpY);
      qpPrev_ = sh_.SliceQpY;
    }
    for (int rx = 0; rx < ctbW_; ++rx) {
      // The SAO parameters precede the coding tree in the bitstream, so this order is fixed.
      if (sh_.SaoLuma || sh_.SaoChroma) DecodeSao(rx, ry);
      DecodeCodingQuadtree(rx << log2Ctb_, ry << log2Ctb_, log2Ctb_, 0);
      if (wpp && rx == 1) gespeichert_ = ctx_;
      const bool ende = cabac_.DecodeTerminate() != 0;
      if (ende) {
        // An end flag before the last CTB means that the rest of the picture belongs to another
        // slice.
        if (rx != ctbW_ - 1 || ry != ctbH_ - 1) throw NichtUnterstuetzt("HEVC: mehr als ein Slice wird nicht unterstuetzt.");
        return;
      }
    }
  }
}

HevcPictureDecoder::Picture DecodeIntraPicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal) {
  const HevcSequenceParameterSet sps = HevcSequenceParameterSet::Parse(spsNal);
  const HevcPictureParameterSet pps = HevcPictureParameterSet::Parse(ppsNal);
  const HevcSliceHeader sh = HevcSliceHeader::Parse(sliceNal, &sps, &pps);
  if (!sh.IsIntra()) throw NichtUnterstuetzt("Nur I-Slices werden unterstuetzt.");
  // The limits come before any plane or map is made.
  const std::int64_t punkte = static_cast<std::int64_t>(sps.PicWidthInLumaSamples) * sps.PicHeightInLumaSamples;
  if (sps.PicWidthInLumaSamples <= 0 || sps.PicHeightInLumaSamples <= 0) throw BeschaedigteDaten("HEVC: ungueltige Bildgroesse.");
  // The product is formed in 64 bits, so large sizes cannot wrap around and slip under the limit.
  if (punkte > Bildpunktgrenze()) {
    throw GrenzeUeberschritten::Bildpunkte("HEVC", sps.PicWidthInLumaSamples, sps.PicHeightInLumaSamples,
                                           Bildpunktgrenze());
  }
  // Coding blocks may be 8 to 64 and CTBs 16 to 64 samples wide. Sizes must be multiples of the
  // smallest coding block: with 8, a height of 1080 passes and 1084 does not. This also keeps the
  // 4 x 4 cell maps free of partial cells.
  if (sps.Log2MinCbSize < 3 || sps.Log2MinCbSize > 6 || sps.Log2CtbSize < 4 || sps.Log2CtbSize > 6 ||
      sps.Log2CtbSize < sps.Log2MinCbSize || sps.PicWidthInLumaSamples % (1 << sps.Log2MinCbSize) != 0 ||
      sps.PicHeightInLumaSamples % (1 << sps.Log2MinCbSize) != 0) {
    throw BeschaedigteDaten("HEVC: ungueltige Blockgroessen.");
  }
  if (sps.SeparateColourPlane) {
    throw NichtUnterstuetzt("HEVC mit getrennten Farbebenen (separate_colour_plane) wird nicht unterstuetzt.");
  }
  // A monochrome picture is not held to its chroma depth.
  if ((sps.BitDepthLuma != 8 && sps.BitDepthLuma != 10) || (sps.ChromaFormatIdc != 0 && sps.BitDepthChroma != sps.BitDepthLuma)) {
    throw NichtUnterstuetzt("HEVC mit " + std::to_string(sps.BitDepthLuma) + "/" + std::to_string(sps.BitDepthChroma) +
                            " Bit wird nicht unterstuetzt (nur 8 oder 10 Bit, Helligkeit und Farbe gleich tief).");
  }
  // 32 x 32 is the largest block that stufen_ can hold. The minimum with 30 keeps the shift for
  // the message defined.
  if (sps.Log2MaxTbSize > 5) throw BeschaedigteDaten("Ungueltige Blockgroesse " + std::to_string(1 << std::min(sps.Log2MaxTbSize, 30)) + ".");
  // The smallest transform matches the 4 x 4 cells of the maps, and it must be smaller than the
  // smallest coding block so that block can still be split.
  if (sps.Log2MinTbSize < 2 || sps.Log2MinTbSize > sps.Log2MaxTbSize || sps.Log2MinTbSize >= sps.Log2MinCbSize ||
      sps.Log2MaxTbSize > sps.Log2CtbSize) {
    throw BeschaedigteDaten("HEVC: ungueltige Transformgroessen.");
  }
  if (sps.MaxTransformHierarchyDepthIntra < 0 || sps.MaxTransformHierarchyDepthIntra > sps.Log2CtbSize - sps.Log2MinTbSize) {
    throw BeschaedigteDaten("HEVC: ungueltige Transformtiefe.");
  }
  // This keeps the smallest quantisation group, log2QgMin_, from falling below the smallest coding
  // block.
  if (pps.DiffCuQpDeltaDepth < 0 || pps.DiffCuQpDeltaDepth > sps.Log2CtbSize - sps.Log2MinCbSize) {
    throw BeschaedigteDaten("HEVC: ungueltiges diff_cu_qp_delta_depth.");
  }
  const int qpBd = 6 * (sps.BitDepthLuma - 8);
  // The lower bound falls with the bit depth: 0 at 8 bits, -12 at 10 bits.
  if (sh.SliceQpY < -qpBd || sh.SliceQpY > 51) throw BeschaedigteDaten("HEVC: ungueltiger Slice-QP.");
  if (pps.TilesEnabled) Werkzeug("mehr als eine Kachel");
  if (sps.PcmEnabled) Werkzeug("PCM");
  if (pps.TransquantBypassEnabled) Werkzeug("cu_transquant_bypass");
  if (sps.ScalingListEnabled) Werkzeug("Skalierungslisten");
  if (std::abs(pps.CbQpOffset) > 12 || std::abs(pps.CrQpOffset) > 12 || std::abs(sh.SliceCbQpOffset) > 12 ||
      std::abs(sh.SliceCrQpOffset) > 12 || std::abs(sh.BetaOffsetDiv2) > 6 || std::abs(sh.TcOffsetDiv2) > 6) {
    throw BeschaedigteDaten("HEVC: ungueltige QP-Abweichung.");
  }
  if (sliceNal.size() < 2) throw BeschaedigteDaten("Slice: zu kurz.");
  HevcNal::Rbsp rbsp = HevcNal::RemoveEmulationPrevention(sliceNal.subspan(2));
  // An offset equal to the size is accepted and means empty slice data.
  if (static_cast<std::size_t>(sh.CabacDataByteOffset) > rbsp.Bytes.size()) {
    throw BeschaedigterBereich("CabacDataByteOffset", std::to_string(sh.CabacDataByteOffset), "");
  }
  // Row starts: the entry points count stored bytes, emulation prevention included.
  const auto& entfernt = rbsp.RemovedPositions;
  std::int64_t rohStart = sh.CabacDataByteOffset;
  // Finds the stored position of the slice data; the removed positions must be ascending. With
  // offset 10 and bytes removed at 4 and 11, the start moves to 11 and then to 12.
  for (const std::int32_t r : entfernt) {
    if (r <= rohStart) ++rohStart;
    else break;
  }
  const int ctbH = (sps.PicHeightInLumaSamples + (1 << sps.Log2CtbSize) - 1) >> sps.Log2CtbSize;
  std::vector<std::int32_t> zeilen;
  std::int64_t roh = rohStart;
  std::size_t e = 0;
  for (int r = 0; r < ctbH; ++r) {
    if (r > 0) {
      const std::size_t i = static_cast<std::size_t>(r - 1);
      // Rows without an entry point of their own repeat the previous start.
      roh += i < sh.EntryPointOffsets.size() ? sh.EntryPointOffsets[i] : 0;
    }
    while (e < entfernt.size() && entfernt[e] < roh) ++e;
    // Continuing that example with another byte removed at 50: an entry of 100 leads to stored
    // position 112, three removed bytes lie before it, and the row starts at 112 - 3 - 10 = 99.
    const std::int64_t netto = roh - static_cast<std::int64_t>(e) - sh.CabacDataByteOffset;
    zeilen.push_back(static_cast<std::int32_t>(std::clamp<std::int64_t>(netto, 0, INT32_MAX)));
  }
  // the emulation-free bytes are kept once, the slice data from the header's end on
  std::vector<std::int32_t>().swap(rbsp.RemovedPositions);
  // The Decoder keeps references to sps, pps and sh, so these locals must outlive it; the bytes
  // and row starts are moved in.
  auto dekoder = std::make_unique<Decoder>(sps, pps, sh, std::move(rbsp.Bytes), static_cast<std::size_t>(sh.CabacDataByteOffset),
                                           std::move(zeilen));
  dekoder->DecodeAndFilter();
  // Bild moves the planes out, so the decoder must not be used afterwards.
  return std::move(*dekoder).Bild();
}

}  // namespace ostrel::imaging::hevc_intern
