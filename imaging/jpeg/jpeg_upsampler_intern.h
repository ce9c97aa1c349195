#pragma once
// Upsampling of subsampled components to the image size: sample replication, or the
// triangle filters for 2:1 horizontal, 1:2 vertical and 2:2 ratios.

#include <cstdint>
#include <type_traits>
#include <vector>

namespace ostrel::imaging {

class JpegUpsampler {
 public:
  // `plane` holds `componentHeight` rows of at least `componentWidth` samples at `stride`;
  // the result is imageWidth x imageHeight samples.
  template <typename T>
  static std::vector<T> Upsample(const T* plane, int stride, int componentWidth, int componentHeight, int fh, int fv,
                                 int imageWidth, int imageHeight);

  // Output row i (0 .. imageHeight - 1) into `out`, which holds n * fh + 2 samples; the
  // first imageWidth samples are the row. Returns `out` or a row of the plane itself.
  template <typename T>
  static const T* Zeile(const T* plane, int stride, int componentWidth, int componentHeight, int fh, int fv, int i,
                        T* out);

  template <typename T>
  static void H2v1(const T* s, int n, T* out);
  template <typename T>
  static void H2v2(const T* near, const T* far, int n, T* out);
  // The same filters for 8-bit samples, eight columns at a time where SSE2 is there
  // (every x86-64); equal to H2v1 and H2v2 byte for byte. n > 1.
  static void H2v1Vektor(const std::uint8_t* s, int n, std::uint8_t* out);
  static void H2v2Vektor(const std::uint8_t* near, const std::uint8_t* far, int n, std::uint8_t* out);
};

extern template void JpegUpsampler::H2v1(const std::uint8_t*, int, std::uint8_t*);
extern template void JpegUpsampler::H2v2(const std::uint8_t*, const std::uint8_t*, int, std::uint8_t*);
extern template const std::uint8_t* JpegUpsampler::Zeile(const std::uint8_t*, int, int, int, int, int, int,
                                                          std::uint8_t*);
extern template const std::uint16_t* JpegUpsampler::Zeile(const std::uint16_t*, int, int, int, int, int, int,
                                                           std::uint16_t*);
extern template std::vector<std::uint8_t> JpegUpsampler::Upsample(const std::uint8_t*, int, int, int, int, int, int,
                                                                   int);
extern template std::vector<std::uint16_t> JpegUpsampler::Upsample(const std::uint16_t*, int, int, int, int, int, int,
                                                                    int);

}  // namespace ostrel::imaging
