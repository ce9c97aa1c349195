#pragma once
// The macOS host's one door to the Objective-C runtime, Foundation, CoreGraphics and
// libdispatch. Every native function is bound by library path and entry-point name and
// resolved through the loader at its first call (on a Mac the loader is dlopen/dlsym);
// every message goes through objc_msgSend or objc_msgSendSuper with the C signature of
// its call shape. The layer neither retains nor releases on its own: ownership follows
// Cocoa's rules of the message sent.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ostrel::ui::macos {

// Every object, class, selector, protocol, pool token, CoreGraphics object and queue is an
// opaque pointer-sized handle; 0 is nil.
using Handle = std::intptr_t;

// Foundation's NSRange: location, then length.
struct NSRange {
  std::uint64_t location = 0;
  std::uint64_t length = 0;
  constexpr NSRange() = default;
  constexpr NSRange(std::uint64_t l, std::uint64_t n) : location(l), length(n) {}
  friend constexpr bool operator==(const NSRange&, const NSRange&) = default;
};
inline constexpr std::uint64_t NSNotFound = 0x7FFFFFFFFFFFFFFF;

// Geometry crosses as doubles in the order of CGPoint, CGSize and CGRect.
struct MacPunkt {
  double X = 0, Y = 0;
  friend constexpr bool operator==(const MacPunkt&, const MacPunkt&) = default;
};
struct MacRechteck {
  double X = 0, Y = 0, Breite = 0, Hoehe = 0;
  friend constexpr bool operator==(const MacRechteck&, const MacRechteck&) = default;
};

class ObjC {
 public:
  inline static constexpr const char* PfadObjc = "/usr/lib/libobjc.A.dylib";
  inline static constexpr const char* PfadSystem = "/usr/lib/libSystem.B.dylib";
  inline static constexpr const char* PfadCoreGraphics = "/System/Library/Frameworks/CoreGraphics.framework/CoreGraphics";
  inline static constexpr const char* PfadAppKit = "/System/Library/Frameworks/AppKit.framework/AppKit";
  inline static constexpr const char* PfadQuartzCore = "/System/Library/Frameworks/QuartzCore.framework/QuartzCore";
  inline static constexpr const char* PfadFoundation = "/System/Library/Frameworks/Foundation.framework/Foundation";
  // NSString's encoding number of UTF-8.
  static constexpr std::uint64_t Utf8Kodierung = 4;

  // Loads AppKit and QuartzCore by path, once per process, so their classes are known
  // before any lookup by name.
  static void LadeAppKit();

  // Lookup and class building. Names must not contain U+0000 (ArgumentFehler "name").
  static Handle Klasse(std::string_view name);
  static Handle Sel(std::string_view name);
  static Handle Protokoll(std::string_view name);
  static Handle ErzeugeKlasse(Handle oberklasse, std::string_view name, std::uint64_t extraBytes);
  static bool FuegeMethodeHinzu(Handle klasse, Handle selektor, std::intptr_t umsetzung, std::string_view typen);
  static bool FuegeProtokollHinzu(Handle klasse, Handle protokoll);
  static void RegistriereKlasse(Handle klasse);

  // Pools, threads and queues.
  static Handle PoolAuf();
  static void PoolZu(Handle token);
  static bool HauptThread();
  static Handle Hauptschlange();
  // A run-loop mode Foundation exports by name ("NSDefaultRunLoopMode",
  // "NSRunLoopCommonModes"); 0 when Foundation or the name is missing, so callers fall
  // back as the host's rules say.
  static Handle Laufmodus(const char* name);
  static void DispatchAsync(Handle schlange, void* kontext, void (*funktion)(void*));
  // Runs the function on the main thread through the main queue; an exception it throws
  // is parked for the run loop (MacKlassen::Fange).
  static void HauptAsync(std::function<void()> arbeit);

  // Strings: an autoreleased NSString of the text, and the text of an NSString (or of an
  // attributed string's plain text), reading at most `hoechstensBytes` of its UTF-8.
  static Handle Text(std::u16string_view text);
  static std::u16string LiesText(Handle objekt, std::int32_t hoechstensBytes);

  // CoreGraphics.
  static Handle Srgb();
  static Handle FarbraumMitName(Handle name);
  static Handle FarbraumGeraet();
  static void FarbraumFrei(Handle raum);
  static Handle FarbeSrgb(double rot, double gruen, double blau, double alpha);
  static void FarbeFrei(Handle farbe);
  static Handle BitmapKontext(void* daten, std::uint64_t breite, std::uint64_t hoehe, std::uint64_t bitsJeKomponente,
                              std::uint64_t bytesJeZeile, Handle farbraum, std::uint32_t bitmapInfo);
  static void* BitmapDaten(Handle kontext);
  static Handle BildAusKontext(Handle kontext);
  static void KontextFrei(Handle kontext);
  static void BildFrei(Handle bild);

  // Message sends, one per shape; the receiver and selector come first. A nil receiver
  // answers 0, NO or zero geometry.
  static Handle Id(Handle r, Handle s);
  static Handle Id(Handle r, Handle s, Handle a);
  static Handle Id(Handle r, Handle s, Handle a, Handle b);
  static Handle Id(Handle r, Handle s, Handle a, std::int64_t b, Handle c);
  static Handle IdDouble(Handle r, Handle s, double d);
  static Handle IdVierDouble(Handle r, Handle s, double a, double b, double c, double d);
  static Handle IdBytes(Handle r, Handle s, const void* bytes, std::uint64_t laenge, std::uint64_t n);
  static Handle IdRechteck(Handle r, Handle s, double x, double y, double b, double h);
  static Handle IdRechteckId(Handle r, Handle s, double x, double y, double b, double h, Handle a);
  static Handle IdFenster(Handle r, Handle s, double x, double y, double b, double h, std::uint64_t stil,
                          std::uint64_t puffer, bool aufschieben);
  static Handle IdVerfolgung(Handle r, Handle s, double x, double y, double b, double h, std::uint64_t optionen,
                             Handle besitzer, Handle info);
  static Handle IdZeitgeber(Handle r, Handle s, double intervall, Handle ziel, Handle selektor, Handle info,
                            bool wiederholt);
  static Handle IdEreignis(Handle r, Handle s, std::uint64_t maske, Handle datum, Handle modus, bool entnehmen);
  static Handle IdAnwendungsEreignis(Handle r, Handle s, std::uint64_t typ, double x, double y, std::uint64_t flags,
                                     double zeit, std::int64_t fenster, Handle kontext, std::int16_t untertyp,
                                     std::int64_t daten1, std::int64_t daten2);
  // A handle and a size, a handle and a point: initWithCGImage:size:, initWithImage:hotSpot:.
  static Handle IdIdGroesse(Handle r, Handle s, Handle a, double breite, double hoehe);
  static Handle IdIdPunkt(Handle r, Handle s, Handle a, double x, double y);
  static void V(Handle r, Handle s);
  static void V(Handle r, Handle s, Handle a);
  static void V(Handle r, Handle s, Handle a, Handle b);
  static void VBool(Handle r, Handle s, bool b);
  static void VIdBool(Handle r, Handle s, Handle a, bool b);
  static void VU(Handle r, Handle s, std::uint64_t u);
  static void VDouble(Handle r, Handle s, double d);
  static void VGroesse(Handle r, Handle s, double breite, double hoehe);
  static void VPunkt(Handle r, Handle s, double x, double y);
  static void VRechteck(Handle r, Handle s, double x, double y, double b, double h);
  static void VBereich(Handle r, Handle s, Handle a, NSRange bereich);
  static bool B(Handle r, Handle s);
  static bool B(Handle r, Handle s, Handle a);
  static bool B(Handle r, Handle s, Handle a, Handle b);
  static double D(Handle r, Handle s);
  static std::uint64_t U(Handle r, Handle s);
  static std::int64_t L(Handle r, Handle s);
  static std::uint16_t KurzU(Handle r, Handle s);
  static MacPunkt Punkt(Handle r, Handle s);
  static MacPunkt Punkt(Handle r, Handle s, double x, double y, Handle a);
  static MacRechteck Rechteck(Handle r, Handle s);
  static MacRechteck RechteckArm(Handle r, Handle s);
  static MacRechteck RechteckMitRechteckArm(Handle r, Handle s, double x, double y, double b, double h);
  static void Super(Handle r, Handle oberklasse, Handle s);
  static bool BSuper(Handle r, Handle oberklasse, Handle s, Handle a);
  static void VSuper(const Handle* objcSuper, Handle s);
  static bool BSuperMit(const Handle* objcSuper, Handle s, Handle a);

  // An autorelease pool for one host operation, popped also when an exception passes.
  class Pool {
   public:
    Pool() : token_(PoolAuf()) {}
    ~Pool() { PoolZu(token_); }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

   private:
    Handle token_;
  };

  // The selectors of the layer's own, registered once; the other classes read `release`
  // from here.
  static Handle SelRelease();
};

}  // namespace ostrel::ui::macos
