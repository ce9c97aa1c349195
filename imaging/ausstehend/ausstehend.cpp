// Stand-ins for the decoders that are not built yet. Each refuses as its format's own
// decoder refuses what it cannot decode, so callers already treat these files the way
// they will treat an unsupported one later. The real decoders replace this file.
#include "base/fehler.h"
#include "imaging/heif_decoder.h"
#include "imaging/jpeg2000_decoder.h"

namespace ostrel::imaging {

Jpeg2000Image Jpeg2000ImageDecoder::Decode(Bytes) {
  throw NichtUnterstuetzt("JPEG 2000: der Dekoder fuer JPEG 2000 ist noch nicht eingebaut.");
}

HeifImageInfo HeifDecoder::Parse(Bytes) {
  HeifImageInfo info;
  info.Status = "HEIF-, HEIC- und AVIF-Bilder werden noch nicht dekodiert.";
  return info;
}

}  // namespace ostrel::imaging
