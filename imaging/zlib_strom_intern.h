#pragma once
// One zlib inflate stream (RFC 1950, with its header) that ends itself: the decoders'
// only use of zlib's state.

#include <zlib.h>

#include <new>

namespace ostrel::imaging {

struct ZlibStrom {
  z_stream s{};
  ZlibStrom() {
    if (inflateInit(&s) != Z_OK) throw std::bad_alloc();
  }
  ~ZlibStrom() { inflateEnd(&s); }
  ZlibStrom(const ZlibStrom&) = delete;
  ZlibStrom& operator=(const ZlibStrom&) = delete;
};

}  // namespace ostrel::imaging
