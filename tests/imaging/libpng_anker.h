#pragma once
// libpng as the test oracle and as the writer of decoded images for a look: decoding
// with expand, strip_16, gray_to_rgb and an 0xFF filler gives 8-bit RGBA the way
// our decoder defines it (16-bit tRNS keys compared in full).

#include <png.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::imaging::test {

struct LibpngBild {
  int Breite = 0, Hoehe = 0;
  std::vector<std::uint8_t> Rgba;
};

inline LibpngBild LibpngDekodiere(const std::vector<std::uint8_t>& datei) {
  struct Quelle {
    const std::vector<std::uint8_t>* d;
    std::size_t pos;
  } quelle{&datei, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  LibpngBild bild;
  std::vector<png_bytep> zeilen;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng-Fehler");
  }
  png_set_read_fn(png, &quelle, [](png_structp p, png_bytep aus, png_size_t n) {
    auto* q = static_cast<Quelle*>(png_get_io_ptr(p));
    if (n > q->d->size() - q->pos) png_error(p, "zu kurz");
    std::memcpy(aus, q->d->data() + q->pos, n);
    q->pos += n;
  });
  png_read_info(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  bild.Breite = static_cast<int>(png_get_image_width(png, info));
  bild.Hoehe = static_cast<int>(png_get_image_height(png, info));
  bild.Rgba.resize(std::size_t(bild.Breite) * bild.Hoehe * 4);
  for (int y = 0; y < bild.Hoehe; ++y) zeilen.push_back(bild.Rgba.data() + std::size_t(y) * bild.Breite * 4);
  png_read_image(png, zeilen.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return bild;
}

// Writes straight RGBA as a PNG file, for looking at decoded pictures.
inline void SchreibePng(const std::string& pfad, int breite, int hoehe, const std::vector<std::uint8_t>& rgba) {
  png_image bild{};
  bild.version = PNG_IMAGE_VERSION;
  bild.width = static_cast<png_uint_32>(breite);
  bild.height = static_cast<png_uint_32>(hoehe);
  bild.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&bild, pfad.c_str(), 0, rgba.data(), 0, nullptr);
}

}  // namespace ostrel::imaging::test
