// STAND-IN pixel decoders for the container tests (linked instead of the real ones): each
// reads the headers the real one reads (so damaged ones fail the same way) and paints a
// known picture of the coded size. HEVC: red is the slice data's first byte (or 10),
// green x & 255, blue y & 255. AV1: (0, 128, 255) at the sequence header's size.
#include "imaging/av1/av1_rekonstruktion.h"
#include "imaging/hevc/hevc_bilddekoder.h"
#include "tests/imaging/heif/attrappe.h"

namespace ostrel::imaging {

HevcPictureDecoder::Picture HevcPictureDecoder::DecodePicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal) {
  // Calling an empty std::function would throw, hence the test. The hook runs before any header is
  // read, so its exception comes out whatever the file holds.
  if (attrappe::VorDemBild) attrappe::VorDemBild();
  const HevcSequenceParameterSet sps = HevcSequenceParameterSet::Parse(spsNal);
  const HevcPictureParameterSet pps = HevcPictureParameterSet::Parse(ppsNal);
  // The slice header is read with the help of both parameter sets, so they have to be parsed
  // first.
  const HevcSliceHeader kopf = HevcSliceHeader::Parse(sliceNal, &sps, &pps);
  Picture p;
  p.Width = sps.PicWidthInLumaSamples;
  p.Height = sps.PicHeightInLumaSamples;
  p.BitDepth = sps.BitDepthLuma;
  p.ChromaFormatIdc = sps.ChromaFormatIdc;
  const std::size_t daten = 2 + static_cast<std::size_t>(kopf.CabacDataByteOffset);
  // If the slice data would start at or past the end of the unit, red falls back to 10.
  const std::uint16_t rot = daten < sliceNal.size() ? sliceNal[daten] : 10;
  const std::size_t n = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
  // Samples are stored at the coded depth: red 200 becomes 800 at 10 bits, and ToRgba shifts it
  // back to 200.
  p.Y.assign(n, static_cast<std::uint16_t>(rot << (p.BitDepth - 8)));
  // Both chroma planes get the full picture size whatever ChromaFormatIdc says, because the
  // conversions below read all three planes with the same index.
  p.Cb.resize(n);
  p.Cr.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    p.Cb[i] = static_cast<std::uint16_t>(((i % p.Width) & 255) << (p.BitDepth - 8));
    p.Cr[i] = static_cast<std::uint16_t>(((i / p.Width) & 255) << (p.BitDepth - 8));
  }
  return p;
}

// The planes are copied straight to red, green and blue without a colour conversion, so tests can
// name exact pixel values.
std::vector<std::uint8_t> HevcPictureDecoder::Picture::ToRgba() const {
  std::vector<std::uint8_t> rgba(Y.size() * 4);
  for (std::size_t i = 0; i < Y.size(); ++i) {
    rgba[4 * i] = static_cast<std::uint8_t>(Y[i] >> (BitDepth - 8));
    rgba[4 * i + 1] = static_cast<std::uint8_t>(Cb[i] >> (BitDepth - 8));
    rgba[4 * i + 2] = static_cast<std::uint8_t>(Cr[i] >> (BitDepth - 8));
    rgba[4 * i + 3] = 255;
  }
  return rgba;
}

std::vector<std::uint16_t> HevcPictureDecoder::Picture::ToRgba64() const {
  std::vector<std::uint16_t> rgba(Y.size() * 4);
  for (std::size_t i = 0; i < Y.size(); ++i) {
    // Samples move to the top of the 16 bits, with the low bits left at zero: 800 at 10 bits
    // becomes 51200, and 255 at 8 bits becomes 65280. Alpha alone reaches 65535.
    rgba[4 * i] = static_cast<std::uint16_t>(Y[i] << (16 - BitDepth));
    rgba[4 * i + 1] = static_cast<std::uint16_t>(Cb[i] << (16 - BitDepth));
    rgba[4 * i + 2] = static_cast<std::uint16_t>(Cr[i] << (16 - BitDepth));
    rgba[4 * i + 3] = 65535;
  }
  return rgba;
}

// A missing sequence header is reported through grund and an empty result. The frame carries just
// size and depth; the colour is filled in by the conversions.
std::optional<Av1DecodedFrame> Av1Reconstruction::Decode(Av1Bytes daten, std::string& grund) {
  const auto obu = Av1Obu::TryFind(daten, Av1ObuType::SequenceHeader);
  if (!obu) {
    grund = "Attrappe: kein Sequenzkopf.";
    return std::nullopt;
  }
  const Av1SequenceHeader s = Av1SequenceHeader::Parse(daten.subspan(obu->PayloadOffset, obu->PayloadLength));
  return Av1DecodedFrame{s.MaxFrameWidth, s.MaxFrameHeight, s.BitDepth};
}

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame& f) {
  std::vector<std::uint8_t> rgba;
  // The product is formed in 64 bits, so a large width and height cannot overflow int.
  for (std::int64_t i = 0; i < std::int64_t{f.Width} * f.Height; ++i) rgba.insert(rgba.end(), {0, 128, 255, 255});
  return rgba;
}

std::vector<std::uint16_t> Av1Reconstruction::ToRgba64(const Av1DecodedFrame& f) {
  std::vector<std::uint16_t> rgba;
  for (std::int64_t i = 0; i < std::int64_t{f.Width} * f.Height; ++i) rgba.insert(rgba.end(), {0, 32768, 65535, 65535});
  return rgba;
}

}  // namespace ostrel::imaging
