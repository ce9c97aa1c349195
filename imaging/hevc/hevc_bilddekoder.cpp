// STAND-IN until the intra decoder is built. Kept alone in its object so that a test
// can link a decoder of its own instead.
#include "base/fehler.h"
#include "imaging/hevc/hevc_bilddekoder.h"

namespace ostrel::imaging {

HevcPictureDecoder::Picture HevcPictureDecoder::DecodePicture(HevcBytes, HevcBytes, HevcBytes) {
  throw NichtUnterstuetzt("HEVC: der Intra-Dekoder ist noch nicht eingebaut.");
}

std::vector<std::uint8_t> HevcPictureDecoder::Picture::ToRgba() const {
  throw UngueltigeOperation("HEVC: ohne Dekoder gibt es kein Bild.");
}

std::vector<std::uint16_t> HevcPictureDecoder::Picture::ToRgba64() const {
  throw UngueltigeOperation("HEVC: ohne Dekoder gibt es kein Bild.");
}

}  // namespace ostrel::imaging
