#pragma once
// libjxl's decoder API as a comparison anchor (tests and benchmark): the first displayed
// frame, interleaved, orientation kept, without a parallel runner.

#include <jxl/decode.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ostrel::imaging::jxltest {

struct LibjxlBild {
  std::uint32_t Breite = 0, Hoehe = 0, Kanaele = 0;
  std::vector<std::uint8_t> Werte;  // 8 bits per sample
};

// A decoder over all of `daten`, orientation kept, destroyed with the object.
struct Dekoder {
  JxlDecoder* D;
  Dekoder(std::span<const std::uint8_t> daten, int ereignisse) : D(JxlDecoderCreate(nullptr)) {
    if (!D || JxlDecoderSubscribeEvents(D, ereignisse) != JXL_DEC_SUCCESS ||
        JxlDecoderSetKeepOrientation(D, JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(D, daten.data(), daten.size()) != JXL_DEC_SUCCESS) {
      JxlDecoderDestroy(D);
      throw std::runtime_error("libjxl: Einrichtung");
    }
    JxlDecoderCloseInput(D);
  }
  Dekoder(const Dekoder&) = delete;
  Dekoder& operator=(const Dekoder&) = delete;
  ~Dekoder() { JxlDecoderDestroy(D); }
};

// The first frame's samples as raw bytes of `typ`; with `linear`, converted by libjxl into
// linear sRGB (and the embedded profile kept). kanaele 0: as the image has them.
struct LibjxlRoh {
  std::uint32_t Breite = 0, Hoehe = 0, Kanaele = 0;
  std::vector<std::uint8_t> Bytes, Profil;
};

inline LibjxlRoh LibjxlDekodiere(std::span<const std::uint8_t> daten, JxlDataType typ, bool linear,
                                 std::uint32_t kanaele) {
  LibjxlRoh b;
  Dekoder dek(daten, JXL_DEC_BASIC_INFO | JXL_DEC_FULL_IMAGE | (linear ? JXL_DEC_COLOR_ENCODING : 0));
  JxlDecoder* d = dek.D;
  JxlPixelFormat format{0, typ, JXL_NATIVE_ENDIAN, 0};
  for (;;) {
    const JxlDecoderStatus s = JxlDecoderProcessInput(d);
    if (s == JXL_DEC_BASIC_INFO) {
      JxlBasicInfo info;
      JxlDecoderGetBasicInfo(d, &info);
      b.Breite = info.xsize;
      b.Hoehe = info.ysize;
      b.Kanaele = kanaele ? kanaele : info.num_color_channels + (info.alpha_bits ? 1 : 0);
      format.num_channels = b.Kanaele;
    } else if (s == JXL_DEC_COLOR_ENCODING) {
      std::size_t groesse = 0;
      if (JxlDecoderGetICCProfileSize(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, &groesse) == JXL_DEC_SUCCESS) {
        b.Profil.resize(groesse);
        JxlDecoderGetColorAsICCProfile(d, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL, b.Profil.data(), groesse);
      }
      JxlColorEncoding lin{};
      lin.color_space = JXL_COLOR_SPACE_RGB;
      lin.white_point = JXL_WHITE_POINT_D65;
      lin.primaries = JXL_PRIMARIES_SRGB;
      lin.transfer_function = JXL_TRANSFER_FUNCTION_LINEAR;
      lin.rendering_intent = JXL_RENDERING_INTENT_RELATIVE;
      if (JxlDecoderSetPreferredColorProfile(d, &lin) != JXL_DEC_SUCCESS)
        throw std::runtime_error("libjxl: kein lineares sRGB");
    } else if (s == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
      std::size_t groesse = 0;
      JxlDecoderImageOutBufferSize(d, &format, &groesse);
      b.Bytes.resize(groesse);
      JxlDecoderSetImageOutBuffer(d, &format, b.Bytes.data(), groesse);
    } else if (s == JXL_DEC_FULL_IMAGE) {
      return b;
    } else {
      throw std::runtime_error("libjxl: Dekodieren fehlgeschlagen");
    }
  }
}

// kanaele 0: as the image has them (colour plus alpha); else that many.
inline LibjxlBild LibjxlErsterRahmen(std::span<const std::uint8_t> daten, std::uint32_t kanaele = 0) {
  LibjxlRoh r = LibjxlDekodiere(daten, JXL_TYPE_UINT8, false, kanaele);
  return {r.Breite, r.Hoehe, r.Kanaele, std::move(r.Bytes)};
}

// Linear sRGB in float (libjxl converts from XYB itself) and the embedded profile.
struct LibjxlLinear {
  std::uint32_t Breite = 0, Hoehe = 0;
  std::vector<float> Werte;  // RGB interleaved
  std::vector<std::uint8_t> Profil;
};

inline LibjxlLinear LibjxlLinearSrgb(std::span<const std::uint8_t> daten) {
  const LibjxlRoh r = LibjxlDekodiere(daten, JXL_TYPE_FLOAT, true, 3);
  LibjxlLinear b{r.Breite, r.Hoehe, std::vector<float>(r.Bytes.size() / sizeof(float)), r.Profil};
  std::memcpy(b.Werte.data(), r.Bytes.data(), b.Werte.size() * sizeof(float));
  return b;
}

}  // namespace ostrel::imaging::jxltest
