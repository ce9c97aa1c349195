#include "imaging/rasterbild.h"

#include "base/fehler.h"
#include "imaging/dng_reader.h"
#include "imaging/fremdbild_intern.h"
#include "imaging/gif_decoder.h"
#include "imaging/heif_decoder.h"
#include "imaging/bmp_decoder.h"
#include "imaging/icns_decoder.h"
#include "imaging/ico_decoder.h"
#include "imaging/pnm_decoder.h"
#include "imaging/psd_decoder.h"
#include "imaging/tga_decoder.h"
#include "imaging/webp/webp_decoder.h"

namespace ostrel::imaging {
RgbaImage Rasterbild::AusJpegXl(Bytes data) {
  return Fremdbild::AusJpegXl(JpegXlDecoder::Decode(data, false, JpegXlBreite::Schmal));
}

RgbaImage Rasterbild::AusJpeg2000(Bytes data) { return Fremdbild::AusJpeg2000(Jpeg2000ImageDecoder::Decode(data)); }

RgbaImage Rasterbild::Dekodiere(Rasterformat format, Bytes data) {
  switch (format) {
    case Rasterformat::Dng: return DngReader::Develop(DngReader::ReadRaw(data));
    case Rasterformat::Gif: return GifDecoder::Decode(data);
    case Rasterformat::WebP: return WebPDecoder::Decode(data);
    case Rasterformat::Ani: {
      const AniCursor cursor = AniDecoder::Decode(data);
      return *cursor.Frames->front().Image;
    }
    case Rasterformat::Heif: {
      const HeifImageInfo info = HeifDecoder::Parse(data);
      if (!info.Image) throw NichtUnterstuetzt("HEIF/HEIC nicht einbettbar: " + info.Status);
      return *info.Image;
    }
    case Rasterformat::JpegXl: return AusJpegXl(data);
    case Rasterformat::Jpeg2000: return AusJpeg2000(data);
    case Rasterformat::Ico: return *IcoDecoder::Decode(data);
    case Rasterformat::Psd: return PsdDecoder::Decode(data);
    case Rasterformat::Pnm: return PnmDecoder::Decode(data);
    case Rasterformat::Bmp: return BmpDecoder::Decode(data);
    case Rasterformat::Icns: return *IcnsDecoder::Decode(data);
    case Rasterformat::Tga: return TgaDecoder::Decode(data);
    case Rasterformat::Jpeg:
    case Rasterformat::Png:
    case Rasterformat::Tiff:
      break;
  }
  throw BereichsFehler("format", NameVon(format),
                       "JPEG, PNG und TIFF werden nicht zu RGBA dekodiert.");
}

}  // namespace ostrel::imaging
