#pragma once
// The Metal presenter's own door to the Objective-C runtime, apart from the host's: the
// entry points are bound by library path and resolved by name at first use, and every
// message goes through objc_msgSend cast to the call's signature.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace ostrel::ui::macos::metal {

using Handle = std::intptr_t;

// Metal's MTLRegion: origin x, y, z and size width, height, depth.
struct Region {
  std::uint64_t x = 0, y = 0, z = 0, breite = 0, hoehe = 0, tiefe = 0;
};
// MTLClearColor and MTLViewport.
struct Klarfarbe {
  double r = 0, g = 0, b = 0, a = 0;
};
struct Ansichtsfeld {
  double x = 0, y = 0, breite = 0, hoehe = 0, nah = 0, fern = 1;
};
struct Groesse {
  double breite = 0, hoehe = 0;
};

class MetalObjC {
 public:
  static constexpr const char* PfadObjc = "/usr/lib/libobjc.A.dylib";
  static constexpr const char* PfadMetal = "/System/Library/Frameworks/Metal.framework/Metal";
  static constexpr const char* PfadFoundation = "/System/Library/Frameworks/Foundation.framework/Foundation";
  static constexpr const char* PfadQuartzCore = "/System/Library/Frameworks/QuartzCore.framework/QuartzCore";

  // True once objc_msgSend is known; loads libobjc, Metal, Foundation and QuartzCore by
  // path. False when any of them is missing.
  static bool Lade();

  static Handle Klasse(const char* name);
  // Selectors by name, cached process-wide under a lock.
  static Handle Sel(std::string_view name);
  static Handle PoolAuf();
  static void PoolZu(Handle token);
  static Handle ErzeugeGeraet();  // MTLCreateSystemDefaultDevice

  // An autoreleased NSString of UTF-8, and the UTF-8 of an NSString (empty for nil).
  static Handle Text(std::string_view utf8);
  static std::string Lies(Handle text);
  // The localizedDescription of an NSError, empty for nil.
  static std::string FehlerText(Handle fehler);

  // A message with the C signature R(id, SEL, A...).
  template <class R = void, class... A>
  static R S(Handle empfaenger, std::string_view selektor, A... a) {
    using F = R (*)(Handle, Handle, A...);
    return reinterpret_cast<F>(senden_)(empfaenger, Sel(selektor), a...);
  }
  // A message whose last argument is an NSError out parameter: the result and the error.
  static std::pair<Handle, Handle> SFehler(Handle empfaenger, std::string_view selektor, Handle a);
  static std::pair<Handle, Handle> SFehler(Handle empfaenger, std::string_view selektor, Handle a, Handle b);
  // replaceRegion:mipmapLevel:withBytes:bytesPerRow: at mipmap level 0.
  static void SErsetze(Handle textur, const Region& region, const void* bytes, std::uint64_t zeile);

  // An autorelease pool around one operation.
  class Pool {
   public:
    Pool() : token_(PoolAuf()) {}
    ~Pool() { PoolZu(token_); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

   private:
    Handle token_;
  };

 private:
  static inline void* senden_ = nullptr;
};

}  // namespace ostrel::ui::macos::metal
