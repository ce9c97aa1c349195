// The entry of the intra decoder and the RGBA conversions of its pictures. Kept alone in
// its object so that a test can link a decoder of its own instead.
#include "imaging/hevc/hevc_bilddekoder.h"

#include <algorithm>
#include <cmath>

#include "imaging/color/farbstufe.h"
#include "imaging/hevc/hevc_intra_intern.h"
#include "imaging/hevc/hevc_vektor_intern.h"

namespace ostrel::imaging {

// Hands the three NAL units to the intra decoder and turns the decoded planes into interleaved
// RGBA with 8 or 16 bits per channel. ToRgba and ToRgba64 both describe the planes through
// UebergabeVon and leave the pixel arithmetic to Farbstufe. That description only borrows the
// picture's vectors, so the picture must stay alive and unchanged while it is in use.
HevcPictureDecoder::Picture HevcPictureDecoder::DecodePicture(HevcBytes spsNal, HevcBytes ppsNal, HevcBytes sliceNal) {
  return hevc_intern::DecodeIntraPicture(spsNal, ppsNal, sliceNal);
}

std::int32_t HevcPictureDecoder::Picture::Auf8(std::int32_t v) const noexcept {
  // At 8 bits the shift by BitDepth - 9 would be negative, hence the early return. With 10 bits,
  // 510 gives (510 + 2) >> 2 = 128, and 1023 gives 256, which the minimum brings down to 255.
  if (BitDepth <= 8) return v;
  return std::min((v + (1 << (BitDepth - 9))) >> (BitDepth - 8), 255);
}

std::array<std::uint8_t, 3> HevcPictureDecoder::YuvToRgb(std::int32_t y, std::int32_t cb, std::int32_t cr) noexcept {
  std::array<std::uint8_t, 3> rgb;
  Farbstufe::HevcPixel(y, cb, cr, rgb.data());
  return rgb;
}


std::int32_t HevcPictureDecoder::Picture::ChromaWidth() const noexcept {
  if (ChromaFormatIdc == 0 || Cb.empty()) return 0;
  // 4:2:0 and 4:2:2 halve the width; of the two, only 4:2:0 also halves the height.
  return ChromaFormatIdc == 3 ? Width : Width / 2;
}

std::int32_t HevcPictureDecoder::Picture::ChromaHeight() const noexcept {
  if (ChromaFormatIdc == 0 || Cb.empty()) return 0;
  return ChromaFormatIdc == 1 ? Height / 2 : Height;
}

namespace {

// The picture's planes as the colour stage reads them.
struct Uebergabe {
  Farbbeschreibung Farbe;
  Ebenen16 Ebenen;
};
Uebergabe UebergabeVon(const HevcPictureDecoder::Picture& p) {
  Uebergabe u;
  // Format 0 falls through to the last Chromalage, so the final flag is what marks a picture
  // without chroma.
  u.Farbe = {Farbformel::Hevc, Farbmatrix::Bt601, Farbbereich::Voll,
             p.ChromaFormatIdc == 3 ? Chromalage::JederBildpunkt
             : p.ChromaFormatIdc == 2 ? Chromalage::HalbeBreite
                                      : Chromalage::HalbeBreiteUndHoehe,
             p.BitDepth, p.ChromaWidth() == 0};
  u.Ebenen.Y = p.Y.data();
  u.Ebenen.Cb = p.Cb.data();
  u.Ebenen.Cr = p.Cr.data();
  u.Ebenen.Breite = p.Width;
  u.Ebenen.Hoehe = p.Height;
  u.Ebenen.ChromaBreite = p.ChromaWidth();
  u.Ebenen.ChromaHoehe = p.ChromaHeight();
  return u;
}

}  // namespace

std::vector<std::uint8_t> HevcPictureDecoder::Picture::ToRgba() const {
  // Both sides are widened before multiplying, so the byte count is not computed in 32-bit int.
  std::vector<std::uint8_t> aus(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  const Uebergabe u = UebergabeVon(*this);
  Farbstufe::Bild(u.Farbe, u.Ebenen, aus.data(), hevc_intern::MitVektoren());
  return aus;
}

std::vector<std::uint16_t> HevcPictureDecoder::Picture::ToRgba64() const {
  std::vector<std::uint16_t> aus(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4);
  const Uebergabe u = UebergabeVon(*this);
  Farbstufe::Bild(u.Farbe, u.Ebenen, aus.data());
  return aus;
}

}  // namespace ostrel::imaging
