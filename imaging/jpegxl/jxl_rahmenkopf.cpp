/*
 * Reads a frame's header and its table of sections from the bit stream, and derives the frame's
 * grid of groups and blocks. JpegXlFrameReader::Read consumes the fields strictly in stream order;
 * many are present only under conditions set by earlier ones, so a wrong condition shifts
 * everything after it. The finished header feeds JpegXlFrameDimensions::From, and its pass data
 * feeds DownsamplingBracket, which tells what range of channel shifts a pass carries. ReadToc
 * takes the number of sections from its caller and returns an offset and a size for each.
 */
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_rahmenkopf_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

// Division rounded up; the 64-bit sum keeps sizes close to 2^31 from overflowing.
std::int32_t AufDurch(std::int64_t a, std::int64_t d) { return static_cast<std::int32_t>((a + d - 1) / d); }

}  // namespace

// Replays the passes from the first up to the requested one, each starting just below the lowest
// shift of the one before. With two passes, Downsample {4} and LastPass {0}, pass 0 gives {2, 2}
// and pass 1 gives {1, 0}.
std::pair<std::int32_t, std::int32_t> JpegXlFrameHeader::DownsamplingBracket(std::int32_t pass) const {
  std::int32_t hoechste = 2, kleinste = 3;
  for (std::int32_t i = 0;; ++i) {
    for (std::size_t j = 0; j < LastPass.size(); ++j) {
      // A pass without an entry keeps the old lower bound. The highest shift is then below the
      // lowest, an empty range that matches no channel.
      if (LastPass[j] != i) continue;
      const std::int32_t d = Downsample[j];
      kleinste = d >= 8 ? 3 : d >= 4 ? 2 : d >= 2 ? 1 : 0;
    }
    // The last pass goes down to shift 0, so full-resolution channels have a pass even when no
    // entry names one.
    if (i == NumPasses - 1) kleinste = 0;
    // The limit of 64 ends the loop if pass is a value that i never meets.
    if (i == pass || i > 64) return {hoechste, kleinste};
    hoechste = kleinste - 1;
  }
}

JpegXlFrameDimensions JpegXlFrameDimensions::From(std::int32_t fw, std::int32_t fh, const JpegXlFrameHeader& h) {
  // Leaves headroom below the 32-bit limit for sizes that are later rounded up to whole blocks.
  if (fw > 0x7FFFFFFF - 8 || fh > 0x7FFFFFFF - 8) Kaputt("das Bild ist unbrauchbar gross.");
  JpegXlFrameDimensions d;
  const std::int32_t u = h.Upsampling < 2 ? 1 : h.Upsampling;
  d.Width = AufDurch(fw, u);
  d.Height = AufDurch(fh, u);
  // The shift is read as two bits, which gives sides of 128, 256, 512 or 1024.
  d.GroupDim = 128 << h.GroupSizeShift;
  d.GroupsX = AufDurch(d.Width, d.GroupDim);
  d.GroupsY = AufDurch(d.Height, d.GroupDim);
  const std::int32_t maxH = *std::max_element(h.HShift.begin(), h.HShift.end());
  const std::int32_t maxV = *std::max_element(h.VShift.begin(), h.VShift.end());
  // Rounds up to a multiple of 1 << maxH so that subsampled channels also consist of whole blocks.
  // Width 20 with maxH 1 gives 2 << 1 = 4 blocks, though 3 would cover it.
  d.BlocksX = AufDurch(d.Width, 8 << maxH) << maxH;
  d.BlocksY = AufDurch(d.Height, 8 << maxV) << maxV;
  // Counted in blocks, a DC group has side GroupDim, which is eight times GroupDim in pixels.
  d.DcGroupsX = AufDurch(d.BlocksX, d.GroupDim);
  d.DcGroupsY = AufDurch(d.BlocksY, d.GroupDim);
  return d;
}

// Returns the factor itself, 1, 2, 4 or 8, and not its logarithm.
std::int32_t JpegXlFrameReader::LiesHochrechnung(JpegXlBitReader& r) {
  return static_cast<std::int32_t>(r.ReadU32(Val(1), Val(2), Val(4), Val(8)));
}

// Each range starts where the previous one ends: 256 + 2^11 = 2304 and 2304 + 2^14 = 18688.
std::uint32_t JpegXlFrameReader::LiesRahmenwert(JpegXlBitReader& r) {
  return r.ReadU32(Bits(8), BitsOffset(11, 256), BitsOffset(14, 2304), BitsOffset(30, 18688));
}

// The modes state how finely each channel is sampled, while the header stores how much coarser it
// is than the finest. With modes 0, 1, 0 the middle channel gets shifts of 0 and the others 1. All
// three must be read before the maxima are known.
void JpegXlFrameReader::LiesUnterabtastung(JpegXlBitReader& r, JpegXlFrameHeader& h) {
  static constexpr std::int32_t kH[4] = {0, 1, 1, 0}, kV[4] = {0, 1, 0, 1};
  std::uint32_t modus[3];
  std::int32_t maxH = 0, maxV = 0;
  for (auto& m : modus) {
    m = r.Read(2);
    maxH = std::max(maxH, kH[m]);
    maxV = std::max(maxV, kV[m]);
  }
  for (int c = 0; c < 3; ++c) {
    h.HShift[c] = maxH - kH[modus[c]];
    h.VShift[c] = maxV - kV[modus[c]];
  }
}

// Reads the number of passes, at most 4 + 7 = 11, and for more than one pass their shifts and
// downsampling steps. All factors come before all last passes in the stream, so the two loops
// can't be merged.
void JpegXlFrameReader::LiesDurchgaenge(JpegXlBitReader& r, JpegXlFrameHeader& h) {
  const std::uint32_t n = r.ReadU32(Val(1), Val(2), Val(3), BitsOffset(3, 4));
  if (n < 1 || n > 11) Kaputt(std::to_string(n) + " Durchgaenge sind unzulaessig.");
  h.NumPasses = static_cast<std::int32_t>(n);
  h.PassShifts.assign(n, 0);
  if (n == 1) return;
  const std::uint32_t anzahl = r.ReadU32(Val(0), Val(1), Val(2), BitsOffset(1, 3));
  if (anzahl > n) Kaputt("mehr Herunterrechnungen als Durchgaenge.");
  // The last pass has no shift in the stream and keeps the 0 assigned above.
  for (std::uint32_t i = 0; i + 1 < n; ++i) h.PassShifts[i] = static_cast<std::int32_t>(r.Read(2));
  h.Downsample.resize(anzahl);
  h.LastPass.resize(anzahl);
  for (auto& d : h.Downsample) d = LiesHochrechnung(r);
  for (auto& l : h.LastPass) {
    l = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Val(2), Bits(3)));
    // LastPass is a pass index, so it must be below NumPasses for DownsamplingBracket to meet it.
    if (l >= h.NumPasses) Kaputt("ein letzter Durchgang liegt hinter dem letzten.");
  }
}

// k is the number of extra channels and partial says whether the frame leaves part of the picture
// uncovered. Both decide which fields are present.
JpegXlBlendInfo JpegXlFrameReader::LiesMischangaben(JpegXlBitReader& r, std::int32_t k, bool partial) {
  JpegXlBlendInfo b;
  const std::uint32_t modus = r.ReadU32(Val(0), Val(1), Val(2), BitsOffset(2, 3));
  if (modus > 4) Kaputt(std::to_string(modus) + " ist keine gueltige Mischart.");
  b.Mode = static_cast<std::int32_t>(modus);
  // Modes 2 and 3 name an alpha channel, which can exist only if there are extra channels. Without
  // any, neither the index nor the clamp bit is in the stream.
  if (k > 0 && (b.Mode == 2 || b.Mode == 3)) {
    b.AlphaChannel = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Val(2), BitsOffset(3, 3)));
    b.Clamp = r.ReadBool();
  } else if (b.Mode == 4) {
    b.Clamp = r.ReadBool();
  }
  // A frame that replaces the whole picture needs no source, so none is stored for it.
  if (b.Mode != 0 || partial) b.Source = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Val(2), Val(3)));
  return b;
}

// The name is dropped, but its bytes must be consumed to reach the loop filter. The longest
// possible length is 48 + 1023 = 1071.
void JpegXlFrameReader::UeberspringeNamen(JpegXlBitReader& r) {
  const std::uint32_t laenge = r.ReadU32(Val(0), Bits(4), BitsOffset(5, 16), BitsOffset(10, 48));
  if (laenge > 1071) Kaputt("ein Rahmenname der Laenge " + std::to_string(laenge) + " ist unzulaessig.");
  for (std::uint32_t i = 0; i < laenge; ++i) r.Read(8);
}

JpegXlLoopFilter JpegXlFrameReader::LiesSchleifenfilter(JpegXlBitReader& r, bool modular) {
  JpegXlLoopFilter f;
  // A set first bit means all defaults, and then no extensions follow either.
  if (r.ReadBool()) return f;
  f.Gab = r.ReadBool();
  if (f.Gab && r.ReadBool())
    for (float& g : f.GabWeights) g = r.ReadF16();
  f.EpfIters = static_cast<std::int32_t>(r.Read(2));
  if (f.EpfIters > 0) {
    // Modular frames have neither this table nor EpfQuantMul further down; asking for their bits
    // would misread the stream. They carry EpfSigmaForModular instead.
    if (!modular && r.ReadBool())
      for (float& s : f.EpfSharpLut) s = r.ReadF16();
    if (r.ReadBool()) {
      for (float& s : f.EpfChannelScale) s = r.ReadF16();
      f.EpfPass1Zeroflush = r.ReadF16();
      f.EpfPass2Zeroflush = r.ReadF16();
    }
    if (r.ReadBool()) {
      if (!modular) f.EpfQuantMul = r.ReadF16();
      f.EpfPass0SigmaScale = r.ReadF16();
      f.EpfPass2SigmaScale = r.ReadF16();
      f.EpfBorderSadMul = r.ReadF16();
    }
    if (modular) {
      f.EpfSigmaForModular = r.ReadF16();
      if (!(f.EpfSigmaForModular >= 1e-8f)) Kaputt("die Filterstaerke des modularen Rahmens ist zu klein.");
    }
  }
  // The filter has an extension block of its own, separate from the one Read skips at the end of
  // the header.
  JpegXlImageHeader::UeberspringeErweiterungen(r);
  return f;
}

JpegXlFrameHeader JpegXlFrameReader::Read(JpegXlBitReader& r, const JpegXlImageInfo& info) {
  JpegXlFrameHeader h;
  const std::int32_t k = info.ExtraChannels();
  h.ColourTransform = info.XybEncoded ? 0 : 2;
  // These defaults must stand before the first bit is read, because a set bit returns the header
  // as it is.
  h.EcUpsampling.assign(static_cast<std::size_t>(k), 1);
  if (r.ReadBool()) {
    if (!info.XybEncoded) h.ColourTransform = 2;
    return h;
  }
  h.FrameType = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Val(2), Val(3)));
  h.Encoding = static_cast<std::int32_t>(r.Read(1));
  h.Flags = r.ReadU64();
  // With this flag set, neither subsampling nor upsampling factors are in the stream, and the
  // defaults stay.
  const bool lfRahmen = (h.Flags & 0x20) != 0;
  if (!info.XybEncoded) h.ColourTransform = r.ReadBool() ? 1 : 2;
  if (h.ColourTransform == 1 && !lfRahmen) LiesUnterabtastung(r, h);
  if (!lfRahmen) {
    h.Upsampling = LiesHochrechnung(r);
    for (std::int32_t i = 0; i < k; ++i)
      h.EcUpsampling[i] = LiesHochrechnung(r) << info.ExtraChannelList[i].DimensionShift;
  }
  if (h.Encoding == 1) h.GroupSizeShift = static_cast<std::int32_t>(r.Read(2));
  if (h.Encoding == 0 && info.XybEncoded) {
    h.XQmScale = static_cast<std::int32_t>(r.Read(3));
    h.BQmScale = static_cast<std::int32_t>(r.Read(3));
  } else {
    h.XQmScale = 2;
    h.BQmScale = 2;
  }
  if (h.FrameType != 2) LiesDurchgaenge(r, h);
  if (h.FrameType == 1) h.LfLevel = static_cast<std::int32_t>(r.ReadU32(Val(1), Val(2), Val(3), Val(4)));
  if (h.FrameType != 1) {
    h.HaveCrop = r.ReadBool();
    if (h.HaveCrop) {
      // Other frame types have a size but no position; their X0 and Y0 keep their defaults.
      if (h.FrameType == 0 || h.FrameType == 3) {
        h.X0 = static_cast<std::int32_t>(UnpackSigned(LiesRahmenwert(r)));
        h.Y0 = static_cast<std::int32_t>(UnpackSigned(LiesRahmenwert(r)));
      }
      const std::uint32_t w = LiesRahmenwert(r), hh = LiesRahmenwert(r);
      if (w == 0 || hh == 0) Kaputt("ein Rahmen ohne Ausdehnung.");
      // Checked while still unsigned, since the conversion below would turn larger values
      // negative.
      if (w > 0x7FFFFFFF || hh > 0x7FFFFFFF) Kaputt("die Masse sind unbrauchbar gross.");
      h.CropWidth = static_cast<std::int32_t>(w);
      h.CropHeight = static_cast<std::int32_t>(hh);
      // Partial means that some of the picture stays uncovered. A frame may also overhang: X0 =
      // -10 with CropWidth 110 reaches 100 and covers a picture of width 100. Sums are 64-bit
      // because both parts can be large.
      if (h.FrameType == 0 || h.FrameType == 3)
        h.Partial = h.X0 > 0 || h.Y0 > 0 || static_cast<std::int64_t>(h.X0) + h.CropWidth < info.Width ||
                    static_cast<std::int64_t>(h.Y0) + h.CropHeight < info.Height;
    }
  }
  if (h.FrameType == 0 || h.FrameType == 3) {
    // Partial has to be settled by now, as it decides whether the blending fields include a
    // source.
    h.Blending = LiesMischangaben(r, k, h.Partial);
    for (std::int32_t i = 0; i < k; ++i) h.EcBlending.push_back(LiesMischangaben(r, k, h.Partial));
    if (info.HasAnimation) {
      h.Duration = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Bits(8), Bits(32)));
      if (info.HasTimecodes) r.Read(32);
    }
    h.IsLast = r.ReadBool();
  } else {
    h.IsLast = false;
  }
  // The last frame has no slot to be saved in, so the field is missing there.
  if (h.FrameType != 1 && !h.IsLast) h.SaveAsReference = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(1), Val(2), Val(3)));
  if (h.FrameType != 1) {
    const bool lesen = h.FrameType == 2 ||
                       ((h.FrameType == 0 || h.FrameType == 3) && !h.Partial && h.Blending.Mode == 0 &&
                        (h.Duration == 0 || h.SaveAsReference != 0) && !h.IsLast);
    if (lesen) h.SaveBeforeColourTransform = r.ReadBool();
  }
  UeberspringeNamen(r);
  h.LoopFilter = LiesSchleifenfilter(r, h.Encoding == 1);
  JpegXlImageHeader::UeberspringeErweiterungen(r);
  return h;
}

// Reads n section sizes and turns them into offsets counted from the first section. An optional
// permutation, coded in front of the sizes, maps each section to its place in the stream.
JpegXlToc JpegXlFrameReader::ReadToc(JpegXlBitReader& r, std::int32_t n) {
  if (n < 1 || n > 65536) Kaputt(std::to_string(n) + " Verzeichniseintraege sind unbrauchbar.");
  std::vector<std::int32_t> perm;
  if (r.ReadBool()) {
    auto code = JpegXlEntropy::ReadHistograms(r, 8, false);
    JpegXlAnsReader ans(code, r, 0);
    perm = JpegXlPermutation::Read(ans, r, n, 0);
    // A wrong final state shows that the entropy-coded permutation was damaged or misread, so the
    // order is not used.
    if (!ans.IstEndzustand()) Kaputt("der Endzustand der Verzeichnis-Umordnung stimmt nicht.");
  }
  // The sizes start on a byte boundary and so does the data after them, hence the alignment on
  // both sides.
  r.AlignToByte();
  JpegXlToc toc;
  std::vector<std::int32_t> groessen(static_cast<std::size_t>(n));
  for (auto& g : groessen)
    g = static_cast<std::int32_t>(r.ReadU32(Bits(10), BitsOffset(14, 1024), BitsOffset(22, 17408), BitsOffset(30, 4211712)));
  r.AlignToByte();
  std::vector<std::int64_t> versatz(static_cast<std::size_t>(n));
  // Up to 65536 sizes of about 2^30 each exceed 32 bits, so the running sum is 64-bit.
  std::int64_t summe = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    versatz[i] = summe;
    summe += static_cast<std::uint32_t>(groessen[i]);
  }
  if (perm.empty()) {
    toc.Offsets = std::move(versatz);
    toc.Sizes = std::move(groessen);
  } else {
    // With sizes 10, 20, 30 the offsets are 0, 10, 30; the permutation 2, 0, 1 makes the result
    // offsets 30, 0, 10 and sizes 30, 10, 20.
    for (std::int32_t i = 0; i < n; ++i) {
      toc.Offsets.push_back(versatz[perm[i]]);
      toc.Sizes.push_back(groessen[perm[i]]);
    }
  }
  return toc;
}

}  // namespace ostrel::imaging
