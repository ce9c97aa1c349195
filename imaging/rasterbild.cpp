#include "imaging/rasterbild.h"

#include "base/fehler.h"
#include "imaging/formattabelle_intern.h"
#include "imaging/fremdbild_intern.h"

namespace ostrel::imaging {
RgbaImage Rasterbild::AusJpegXl(Bytes data) {
  // Made into 8-bit RGBA as it is decoded: the 16-bit samples are never held beside it.
  return Fremdbild::AusJpegXl(JpegXlDecoder::Decode(data, false, JpegXlBreite::Rgba8));
}

RgbaImage Rasterbild::AusJpeg2000(Bytes data) { return Fremdbild::AusJpeg2000(Jpeg2000ImageDecoder::Decode(data)); }

RgbaImage Rasterbild::Dekodiere(Rasterformat format, Bytes data) {
  const Formateintrag* eintrag = Formattabelle::Von(format);
  if (eintrag && eintrag->ImDispatcher) return eintrag->Rgba(data);
  throw BereichsFehler("format", NameVon(format),
                       "JPEG, PNG und TIFF werden nicht zu RGBA dekodiert.");
}

}  // namespace ostrel::imaging
