#pragma once
// Foundation, libdispatch's main queue, CoreGraphics and QuartzCore of our own: the
// subsets the macOS host sends, as Objective-C classes of our runtime and C entry points
// registered with the loader under the system's library paths. The run loop keeps timers
// per mode and wakes for work queued from any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform {

// Registers libSystem (dispatch_async_f, _dispatch_main_q, pthread_main_np), Foundation's
// data symbols, CoreGraphics and QuartzCore, after the runtime. Idempotent.
void RegistriereFoundation();

inline constexpr const char* PfadLibSystem = "/usr/lib/libSystem.B.dylib";
inline constexpr const char* PfadFoundation = "/System/Library/Frameworks/Foundation.framework/Foundation";
inline constexpr const char* PfadCoreGraphics = "/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics";
inline constexpr const char* PfadQuartzCore = "/System/Library/Frameworks/QuartzCore.framework/QuartzCore";

namespace foundation {

// The address of the main queue (what _dispatch_main_q names), for callers that post to
// it through dispatch_async_f.
void* Hauptschlange();

// A new NSString (owned, +1) and the UTF-16 text of any NSString (empty for nil or an
// object that is no string).
id NeuerText(std::u16string_view text);
std::u16string TextVon(id string);
bool IstText(id objekt);
// An autoreleased NSError whose localizedDescription is the text.
id NeuerFehler(std::u16string_view bereich, std::int64_t code, std::u16string_view beschreibung);

// The main thread's run loop, for the frameworks above (AppKit's event wait).
namespace laufschleife {
// One pass in a mode: waits until `bis` (or until work arrives), then runs the main
// queue's work and the mode's due timers inside one autorelease pool. `weiter`, when
// given, ends the wait early as soon as it answers true (checked on every wake); so does
// `deskriptor`, when not negative, as soon as it is readable (the window server's
// connection, read by the caller on this thread after the pass). Answers whether
// anything ran.
bool Durchgang(std::u16string_view modus, std::chrono::steady_clock::time_point bis,
               const std::function<bool()>& weiter = {}, int deskriptor = -1);
// Wakes a waiting pass (from any thread).
void Wecke();
// The earliest due time of the mode's timers, or time_point::max().
std::chrono::steady_clock::time_point NaechsterTimer(std::u16string_view modus);
// Timers and queued work that wait, for tests that must leave nothing behind.
std::size_t AnzahlTimer();
std::size_t WartendeArbeit();
// Runs the main queue's work now (the calling thread must be the main thread).
std::size_t LeereHauptschlange();
}  // namespace laufschleife

// The state a subclass of CALayer keeps beside the layer's own; it lives as long as the
// layer.
std::unique_ptr<struct objc::Zustand>& EbenenZusatz(id ebene);
// The rectangles (layer points) of the layer's contents that changed since the last call:
// false when some contents came without setNeedsDisplayInRect: before them, so everything
// may have changed. The record starts afresh with each call.
struct Schadensrechteck {
  double x, y, breite, hoehe;
};
bool NimmSchaden(id ebene, std::vector<Schadensrechteck>& rechtecke);

// Steady-clock time of an NSDate's seconds since 2001-01-01 UTC, and back.
std::chrono::steady_clock::time_point AlsUhrzeit(double sekundenSeit2001);
double Jetzt2001();

}  // namespace foundation

namespace coregraphics {
// The pixels of a CGImage made by CGBitmapContextCreateImage: premultiplied 32-bit
// (A<<24 | R<<16 | G<<8 | B), row-major, `breite` per row; null for anything else.
const std::uint32_t* Bildpunkte(const void* bild, std::int32_t& breite, std::int32_t& hoehe);
// A CGImage (+1) of `breite` × `hoehe` such pixels that `halter` owns; the image keeps
// `halter` alive and copies nothing, so the owner must not write them while it lives.
// Null for an empty size or no pixels.
id BildGeteilt(std::shared_ptr<const void> halter, const std::uint32_t* punkte, std::int32_t breite,
               std::int32_t hoehe);
// Objects of the four CoreGraphics kinds alive now (leak tests).
std::int64_t Lebende();
}  // namespace coregraphics

}  // namespace ostrel::plattform
