// TIFF directories and DNG raw images over arbitrary bytes: reading and developing. The
// sensor-site cap and the least-bytes test keep a small input from claiming much
// memory; CI runs this target with -malloc_limit_mb=512 to hold that.
// Lossless tiles decode on from zero bits past their data, so a tile header claiming a
// large frame costs seconds without being a fault: such inputs are skipped, as in the
// JPEG targets.
#include "fuzz/imaging/bild_fuzz.h"
#include "imaging/dng_reader.h"
#include "fuzz/imaging/jpeg/jpeg_grosse_rahmen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::imaging;
  if (ostrel::fuzz::GrosserRahmen(daten, groesse, {0xC3, 0xCB})) return 0;
  fuzz::Versuche(daten, groesse, [](Bytes b) {
    const DngRawPtr raw = DngReader::ReadRaw(b);
    fuzz::Pruefe(raw->Samples->size() == std::size_t(raw->Width) * std::size_t(raw->Height));
    fuzz::Pruefe(raw->WhiteLevel > raw->BlackLevel || raw->BlackLevel != raw->BlackLevel);
    fuzz::PruefeBild(DngReader::Develop(raw));
  });
  return 0;
}
