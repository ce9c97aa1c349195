// STAND-IN until the reconstruction is built: no frame, with the reason the HEIF reader
// shows. Kept alone in its object so that a test can link a decoder of its own instead.
#include "base/fehler.h"
#include "imaging/av1/av1_rekonstruktion.h"

namespace ostrel::imaging {

std::optional<Av1DecodedFrame> Av1Reconstruction::Decode(Av1Bytes, std::string& grund) {
  grund = "AV1: die Rekonstruktion ist noch nicht eingebaut.";
  return std::nullopt;
}

std::vector<std::uint8_t> Av1Reconstruction::ToRgba(const Av1DecodedFrame&) {
  throw UngueltigeOperation("AV1: ohne Rekonstruktion gibt es keinen Rahmen.");
}

std::vector<std::uint16_t> Av1Reconstruction::ToRgba64(const Av1DecodedFrame&) {
  throw UngueltigeOperation("AV1: ohne Rekonstruktion gibt es keinen Rahmen.");
}

}  // namespace ostrel::imaging
