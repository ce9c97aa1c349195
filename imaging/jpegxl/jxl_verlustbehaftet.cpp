// Stand-ins for JPEG XL lossy decoding (see jxl_verlustbehaftet_intern.h).
#include "base/fehler.h"
#include "imaging/jpegxl/jxl_verlustbehaftet_intern.h"

namespace ostrel::imaging {

// Throws before taking a bit, so the reader's position is unchanged when the exception reaches the
// caller.
void JpegXlVarDct::ReadGlobal(JpegXlBitReader&) {
  throw NichtUnterstuetzt("JPEG XL: VarDCT-Rahmen werden noch nicht dekodiert.");
}

// The planes keep the values passed in, as the exception leaves before any sample is touched.
void JpegXlFarbe::XybNachLinear(std::vector<JpegXlEbene>&, const JpegXlImageInfo&) {
  throw NichtUnterstuetzt("JPEG XL: XYB-Farben werden noch nicht in Ausgabefarben umgerechnet.");
}

// Every call throws rather than returning an empty list, so call it only for a frame that has
// patches.
JpegXlPatchesDaten JpegXlPatches::Read(JpegXlBitReader&) {
  throw NichtUnterstuetzt("JPEG XL: Flicken (patches) werden noch nicht dekodiert.");
}

JpegXlNoiseDaten JpegXlNoise::Read(JpegXlBitReader&) {
  throw NichtUnterstuetzt("JPEG XL: Rauschen wird noch nicht dekodiert.");
}

void JpegXlRestoration::Gaborish(std::vector<JpegXlEbene>&, const JpegXlLoopFilter&) {
  throw NichtUnterstuetzt("JPEG XL: der Gaborish-Filter wird noch nicht angewandt.");
}

// The loop filter settings are not looked at, so even settings that ask for no filtering throw.
void JpegXlRestoration::Epf(std::vector<JpegXlEbene>&, const JpegXlLoopFilter&) {
  throw NichtUnterstuetzt("JPEG XL: der kantenerhaltende Filter wird noch nicht angewandt.");
}

// No value of the integer argument passes the plane through unchanged, not even 1.
JpegXlEbene JpegXlUpsampling::Upsample(const JpegXlEbene&, std::int32_t) {
  throw NichtUnterstuetzt("JPEG XL: hochgerechnete Rahmen werden noch nicht dekodiert.");
}

}  // namespace ostrel::imaging
