#pragma once
// Upsampling of subsampled components to the image size: sample replication, or the
// triangle filters for 2:1 horizontal, 1:2 vertical and 2:2 ratios.

#include <cstdint>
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
};

extern template const std::uint8_t* JpegUpsampler::Zeile(const std::uint8_t*, int, int, int, int, int, int,
                                                          std::uint8_t*);
extern template const std::uint16_t* JpegUpsampler::Zeile(const std::uint16_t*, int, int, int, int, int, int,
                                                           std::uint16_t*);
extern template std::vector<std::uint8_t> JpegUpsampler::Upsample(const std::uint8_t*, int, int, int, int, int, int,
                                                                   int);
extern template std::vector<std::uint16_t> JpegUpsampler::Upsample(const std::uint16_t*, int, int, int, int, int, int,
                                                                    int);

}  // namespace ostrel::imaging
