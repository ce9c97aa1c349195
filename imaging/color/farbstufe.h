#pragma once
// The one colour stage of the pixel decoders: planes of luma and chroma with their
// colour description in, RGB words out. Each format fixes its own arithmetic (factors,
// fractional bits, rounding), and the stage computes exactly that arithmetic, so a
// decoder's pixels do not change with the stage it hands its planes to.
//
// Every row entry has a vector form where the processor allows (AVX2) and a plain form;
// both give the same bytes, and the caller says whether the vector form may run, so a
// decoder's own switch to its plain loops covers its colour too.

#include <cstddef>
#include <cstdint>

namespace ostrel::imaging {

// The arithmetic a format prescribes for its matrix.
enum class Farbformel {
  // JPEG's JFIF: 16 fractional bits, each term rounded.
  Jfif,
  // VP8's: 14-bit factors on the limited range, 6 fractional bits in the sum.
  Vp8,
  // HEVC's pictures in HEIF: to 8 bits the JFIF factors with each term floored, deeper
  // samples first rounded to 8 bits; to 16 bits in doubles, scaled last.
  Hevc,
  // AV1's frames in AVIF: in doubles, the samples scaled first, the limited range
  // stretched, each channel rounded halves away from zero; any depth of 1 to 16 bits.
  Av1,
};

// The matrix's luma weights; Identitaet holds G, B, R in the planes Y, Cb, Cr.
enum class Farbmatrix { Bt601, Identitaet, Bt709, Smpte240, Bt2020 };
enum class Farbbereich { Voll, Begrenzt };
// Where the chroma sample of pixel (x, y) lies: at x or (the nearest) x >> 1, at y or y >> 1.
enum class Chromalage { JederBildpunkt, HalbeBreite, HalbeBreiteUndHoehe, HalbeHoehe };

struct Lumagewichte {
  double Kr = 0.299, Kb = 0.114;
};

struct Farbbeschreibung {
  Farbformel Formel = Farbformel::Jfif;
  Farbmatrix Matrix = Farbmatrix::Bt601;
  Farbbereich Bereich = Farbbereich::Voll;
  Chromalage Lage = Chromalage::JederBildpunkt;
  std::int32_t Tiefe = 8;  // bits per sample of the planes
  bool Grau = false;       // only the luma plane: R = G = B
};

// The forms the stage writes.
enum class Pixelform {
  Rgb,   // three bytes per pixel
  Rgba,  // four bytes per pixel, opaque
  Bgra,  // one opaque 0xAARRGGBB word per pixel
};

// One picture of 16-bit planes: chroma planes of ChromaBreite x ChromaHoehe samples
// (none when either is 0: grey), each row `Breite` or `ChromaBreite` samples long.
struct Ebenen16 {
  const std::uint16_t* Y = nullptr;
  const std::uint16_t* Cb = nullptr;
  const std::uint16_t* Cr = nullptr;
  std::int32_t Breite = 0, Hoehe = 0, ChromaBreite = 0, ChromaHoehe = 0;
};

// Planes read through row steps (in samples); a grey picture reads only the first.
template <class S>
struct Farbebenen {
  const S* Daten[3] = {};
  std::ptrdiff_t Schritt[3] = {};
};

class Farbstufe {
 public:
  Farbstufe() = delete;

  // The description is one the stage computes (JFIF and VP8 on 8-bit samples, HEVC on 8
  // to 16 bits).
  static bool Kennt(const Farbbeschreibung& farbe) noexcept;

  // One row of n pixels from 8-bit planes; the chroma rows hold n samples, or (n + 1) / 2
  // for chroma at half width. `aus` points to the form's bytes or words. Refused
  // descriptions and forms write nothing.
  static void Zeile(const Farbbeschreibung& farbe, const std::uint8_t* y, const std::uint8_t* cb,
                    const std::uint8_t* cr, std::size_t n, Pixelform form, void* aus, bool vektor) noexcept;

  // A whole picture of 16-bit planes into RGBA bytes (Breite x Hoehe x 4), the chroma of
  // row y at y or y >> 1 and of column x at x or x >> 1 by the planes' sizes, clamped to
  // the last sample.
  static void Bild(const Farbbeschreibung& farbe, const Ebenen16& ebenen, std::uint8_t* rgba, bool vektor);

  // The same picture into 16-bit RGBA (HEVC).
  static void Bild(const Farbbeschreibung& farbe, const Ebenen16& ebenen, std::uint16_t* rgba64);

  // A picture of breite x hoehe pixels whose planes hold every sample its chroma siting
  // reaches, into RGBA of 8 or 16 bits (AV1). Samples beyond the depth take the formula
  // in place.
  // S and T are std::uint8_t or std::uint16_t, the four pairs instantiated by the stage.
  template <class S, class T>
  static void Bild(const Farbbeschreibung& farbe, const Farbebenen<S>& ebenen, std::int32_t breite,
                   std::int32_t hoehe, T* rgba);
  // One pixel of any sample values by the same formula (AV1), for planes read otherwise.
  static void Pixel(const Farbbeschreibung& farbe, double y, double cb, double cr, std::uint8_t* rgba);
  static void Pixel(const Farbbeschreibung& farbe, double y, double cb, double cr, std::uint16_t* rgba64);

  static Lumagewichte GewichteVon(Farbmatrix matrix) noexcept;

  // The HEVC picture's one pixel, of 8-bit samples.
  static void HevcPixel(std::int32_t y, std::int32_t cb, std::int32_t cr, std::uint8_t* rgb) noexcept;
};

}  // namespace ostrel::imaging
