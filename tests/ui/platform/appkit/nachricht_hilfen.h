#pragma once
// What the platform's accessibility tests send with: a pool per block, AppKit's geometry
// records, and rectangles that come back in memory on x86-64.

#include <cstdint>

#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::testen_nachricht {

struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
struct R {
  double x, y, b, h;
};
struct P {
  double x, y;
};
struct NsBereich {
  std::uint64_t ort, laenge;
};
// Starts from ones, so a method that wrote nothing shows.
inline R Rechteck(id o, const char* sel) {
#if defined(__x86_64__)
  R r{1, 1, 1, 1};
  reinterpret_cast<void (*)(R*, id, SEL)>(&ostrel_objc_msgSend_stret)(&r, o, objc::Sel(sel));
  return r;
#else
  return objc::Sende<R>(o, sel);
#endif
}

}  // namespace ostrel::plattform::testen_nachricht
