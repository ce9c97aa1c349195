#pragma once
// libjxl's decoder API as a comparison anchor (tests and benchmark): the first displayed
// frame, interleaved, orientation kept, without a parallel runner.

#include <jxl/decode.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace ostrel::imaging::jxltest {

struct LibjxlBild {
  std::uint32_t Breite = 0, Hoehe = 0, Kanaele = 0;
  std::vector<std::uint8_t> Werte;  // 8 bits per sample
};

// kanaele 0: as the image has them (colour plus alpha); else that many.
inline LibjxlBild LibjxlErsterRahmen(std::span<const std::uint8_t> daten, std::uint32_t kanaele = 0) {
  LibjxlBild b;
  JxlDecoder* d = JxlDecoderCreate(nullptr);
  struct Weg { JxlDecoder* d; ~Weg() { JxlDecoderDestroy(d); } } weg{d};
  if (JxlDecoderSubscribeEvents(d, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetKeepOrientation(d, JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(d, daten.data(), daten.size()) != JXL_DEC_SUCCESS)
    throw std::runtime_error("libjxl: Einrichtung");
  JxlDecoderCloseInput(d);
  JxlPixelFormat format{0, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  for (;;) {
    const JxlDecoderStatus s = JxlDecoderProcessInput(d);
    if (s == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      JxlDecoderGetBasicInfo(d, &info);
      b.Breite = info.xsize;
      b.Hoehe = info.ysize;
      b.Kanaele = kanaele ? kanaele : info.num_color_channels + (info.alpha_bits ? 1 : 0);
      format.num_channels = b.Kanaele;
    } else if (s == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      std::size_t groesse = 0;
      JxlDecoderImageOutBufferSize(d, &format, &groesse);
      b.Werte.resize(groesse);
      JxlDecoderSetImageOutBuffer(d, &format, b.Werte.data(), groesse);
    } else if (s == JXL_DEC_FULL_IMAGE) {
      return b;
    } else {
      throw std::runtime_error("libjxl: Dekodieren fehlgeschlagen");
    }
  }
}

}  // namespace ostrel::imaging::jxltest
