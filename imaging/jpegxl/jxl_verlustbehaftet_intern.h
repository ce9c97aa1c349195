#pragma once
// Stand-ins for JPEG XL lossy decoding: the parts of the decoder that only lossy or
// feature-rich files need (VarDCT, XYB colour output, patches, noise, the restoration
// filters, upsampling). Each refuses as not supported with its own message; lossy
// decoding replaces this file and its .cpp as a whole, keeping these signatures.

#include <cstdint>
#include <memory>
#include <vector>

#include "imaging/jpegxl/jxl_bitstrom_intern.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"
#include "imaging/jpegxl/jxl_rahmenkopf_intern.h"

namespace ostrel::imaging {

using JpegXlEbene = std::vector<float>;

// A saved frame that later frames blend onto or copy patches from.
struct JpegXlReferenz {
  std::int32_t Breite = 0, Hoehe = 0;
  std::vector<std::shared_ptr<const JpegXlEbene>> Farbe;
  std::vector<std::shared_ptr<const JpegXlEbene>> Zusatz;
  bool VorFarbtransformation = false;
};

struct JpegXlPatchesDaten {};
struct JpegXlNoiseDaten {};

class JpegXlVarDct {
 public:
  JpegXlVarDct() = delete;
  [[noreturn]] static void ReadGlobal(JpegXlBitReader& r);
};

class JpegXlFarbe {
 public:
  JpegXlFarbe() = delete;
  [[noreturn]] static void XybNachLinear(std::vector<JpegXlEbene>& ebenen, const JpegXlImageInfo& info);
};

class JpegXlPatches {
 public:
  JpegXlPatches() = delete;
  [[noreturn]] static JpegXlPatchesDaten Read(JpegXlBitReader& r);
};

class JpegXlNoise {
 public:
  JpegXlNoise() = delete;
  [[noreturn]] static JpegXlNoiseDaten Read(JpegXlBitReader& r);
};

class JpegXlRestoration {
 public:
  JpegXlRestoration() = delete;
  [[noreturn]] static void Gaborish(std::vector<JpegXlEbene>& ebenen, const JpegXlLoopFilter& filter);
  [[noreturn]] static void Epf(std::vector<JpegXlEbene>& ebenen, const JpegXlLoopFilter& filter);
};

class JpegXlUpsampling {
 public:
  JpegXlUpsampling() = delete;
  [[noreturn]] static JpegXlEbene Upsample(const JpegXlEbene& ebene, std::int32_t faktor);
};

}  // namespace ostrel::imaging
