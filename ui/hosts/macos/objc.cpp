#include "ui/hosts/macos/objc.h"

#include <atomic>
#include <memory>
#include <string>

#include "base/fehler.h"
#include "base/lader.h"
#include "base/text.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/macos/objc_intern.h"
#include "ui/hosts/textumwandlung.h"

namespace ostrel::ui::macos {

namespace {

using objc_intern::Einsprung;

struct CGPoint {
  double x, y;
};
struct CGSize {
  double w, h;
};
struct CGRect {
  double x, y, w, h;
};

using Fn = void (*)();
Einsprung<Fn> msgSend(ObjC::PfadObjc, "objc_msgSend");
Einsprung<Fn> msgSendSuper(ObjC::PfadObjc, "objc_msgSendSuper");
#if defined(__x86_64__)
Einsprung<Fn> msgSendStret(ObjC::PfadObjc, "objc_msgSend_stret");
#endif
Einsprung<Handle (*)(const char*)> getClass(ObjC::PfadObjc, "objc_getClass");
Einsprung<Handle (*)(const char*)> registerName(ObjC::PfadObjc, "sel_registerName");
Einsprung<Handle (*)(const char*)> getProtocol(ObjC::PfadObjc, "objc_getProtocol");
Einsprung<Handle (*)(Handle, const char*, std::uint64_t)> allocateClassPair(ObjC::PfadObjc, "objc_allocateClassPair");
Einsprung<void (*)(Handle)> registerClassPair(ObjC::PfadObjc, "objc_registerClassPair");
Einsprung<bool (*)(Handle, Handle, std::intptr_t, const char*)> addMethod(ObjC::PfadObjc, "class_addMethod");
Einsprung<bool (*)(Handle, Handle)> addProtocol(ObjC::PfadObjc, "class_addProtocol");
Einsprung<Handle (*)()> poolPush(ObjC::PfadObjc, "objc_autoreleasePoolPush");
Einsprung<void (*)(Handle)> poolPop(ObjC::PfadObjc, "objc_autoreleasePoolPop");
Einsprung<void (*)(Handle, void*, void (*)(void*))> dispatchAsync(ObjC::PfadSystem, "dispatch_async_f");
Einsprung<int (*)()> pthreadMainNp(ObjC::PfadSystem, "pthread_main_np");
Einsprung<Handle (*)(void*, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, Handle, std::uint32_t)>
    bitmapContextCreate(ObjC::PfadCoreGraphics, "CGBitmapContextCreate");
Einsprung<Handle (*)(Handle)> bitmapContextCreateImage(ObjC::PfadCoreGraphics, "CGBitmapContextCreateImage");
Einsprung<void* (*)(Handle)> bitmapContextGetData(ObjC::PfadCoreGraphics, "CGBitmapContextGetData");
Einsprung<Handle (*)(double, double, double, double)> colorCreateSrgb(ObjC::PfadCoreGraphics, "CGColorCreateSRGB");
Einsprung<void (*)(Handle)> colorRelease(ObjC::PfadCoreGraphics, "CGColorRelease");
Einsprung<Handle (*)()> colorSpaceCreateDeviceRgb(ObjC::PfadCoreGraphics, "CGColorSpaceCreateDeviceRGB");
Einsprung<Handle (*)(Handle)> colorSpaceCreateWithName(ObjC::PfadCoreGraphics, "CGColorSpaceCreateWithName");
Einsprung<void (*)(Handle)> colorSpaceRelease(ObjC::PfadCoreGraphics, "CGColorSpaceRelease");
Einsprung<void (*)(Handle)> contextRelease(ObjC::PfadCoreGraphics, "CGContextRelease");
Einsprung<void (*)(Handle)> imageRelease(ObjC::PfadCoreGraphics, "CGImageRelease");

template <class R, class... A>
R Sende(Handle r, Handle s, A... a) {
  return reinterpret_cast<R (*)(Handle, Handle, A...)>(msgSend())(r, s, a...);
}
template <class R, class... A>
R SendeSuper(const Handle* objcSuper, Handle s, A... a) {
  return reinterpret_cast<R (*)(const Handle*, Handle, A...)>(msgSendSuper())(objcSuper, s, a...);
}

std::string Name(std::string_view name) {
  if (name.find('\0') != std::string_view::npos)
    throw ArgumentFehler("Ein Objective-C-Name darf kein U+0000 enthalten.", "name");
  return std::string(name);
}

struct Selektoren {
  Handle alloc, initWithBytes, utf8String, release, autorelease, string, respondsToSelector;
};
const Selektoren& S() {
  static const Selektoren s{ObjC::Sel("alloc"),       ObjC::Sel("initWithBytes:length:encoding:"),
                            ObjC::Sel("UTF8String"),  ObjC::Sel("release"),
                            ObjC::Sel("autorelease"), ObjC::Sel("string"),
                            ObjC::Sel("respondsToSelector:")};
  return s;
}

std::atomic<bool> appKitGeladen{false};

}  // namespace

std::atomic<int> objc_intern::appKitLadungen{0};

void ObjC::LadeAppKit() {
  if (appKitGeladen.exchange(true)) return;
  Lader::Lade(PfadAppKit);
  Lader::Lade(PfadQuartzCore);
  objc_intern::appKitLadungen.fetch_add(1);
}

Handle ObjC::Klasse(std::string_view name) { return getClass()(Name(name).c_str()); }
Handle ObjC::Sel(std::string_view name) { return registerName()(Name(name).c_str()); }
Handle ObjC::Protokoll(std::string_view name) { return getProtocol()(Name(name).c_str()); }
Handle ObjC::ErzeugeKlasse(Handle ober, std::string_view name, std::uint64_t extra) {
  return allocateClassPair()(ober, Name(name).c_str(), extra);
}
bool ObjC::FuegeMethodeHinzu(Handle k, Handle sel, std::intptr_t imp, std::string_view typen) {
  return addMethod()(k, sel, imp, Name(typen).c_str());
}
bool ObjC::FuegeProtokollHinzu(Handle k, Handle p) { return addProtocol()(k, p); }
void ObjC::RegistriereKlasse(Handle k) { registerClassPair()(k); }

Handle ObjC::PoolAuf() { return poolPush()(); }
void ObjC::PoolZu(Handle t) { poolPop()(t); }
bool ObjC::HauptThread() { return pthreadMainNp()() != 0; }
Handle ObjC::Hauptschlange() {
  // The export's address is the queue.
  return reinterpret_cast<Handle>(Lader::Symbol(PfadSystem, "_dispatch_main_q"));
}
Handle ObjC::Laufmodus(const char* name) {
  try {
    return *static_cast<const Handle*>(Lader::Symbol(PfadFoundation, name));
  } catch (const BibliothekNichtGefunden&) {
  } catch (const EinsprungNichtGefunden&) {
  }
  return 0;
}
void ObjC::DispatchAsync(Handle q, void* kontext, void (*f)(void*)) { dispatchAsync()(q, kontext, f); }

void ObjC::HauptAsync(std::function<void()> arbeit) {
  auto* a = new std::function<void()>(std::move(arbeit));
  try {
    DispatchAsync(Hauptschlange(), a, [](void* k) {
      std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(k));
      // Nothing may unwind into the queue's native frames.
      try {
        (*f)();
      } catch (...) {
        MacKlassen::Fange(std::current_exception());
      }
    });
  } catch (...) {
    delete a;
    throw;
  }
}

Handle ObjC::Text(std::u16string_view text) {
  const auto& s = S();
  std::string utf8 = Utf16ZuUtf8(text);
  Handle t = Id(Klasse("NSString"), s.alloc);
  t = IdBytes(t, s.initWithBytes, utf8.empty() ? nullptr : utf8.data(), utf8.size(), Utf8Kodierung);
  return Id(t, s.autorelease);
}

std::u16string ObjC::LiesText(Handle o, std::int32_t hoechstens) {
  if (!o) return {};
  const auto& s = S();
  if (!B(o, s.respondsToSelector, s.utf8String) && B(o, s.respondsToSelector, s.string)) o = Id(o, s.string);
  auto* z = reinterpret_cast<const char*>(Id(o, s.utf8String));
  return Textumwandlung::AusUtf8Zeiger(z, hoechstens);
}

Handle ObjC::Srgb() {
  Handle name = 0;
  try {
    name = *static_cast<const Handle*>(Lader::Symbol(PfadCoreGraphics, "kCGColorSpaceSRGB"));
  } catch (const BibliothekNichtGefunden&) {
  } catch (const EinsprungNichtGefunden&) {
  }
  if (name)
    if (Handle r = FarbraumMitName(name)) return r;
  return FarbraumGeraet();
}
Handle ObjC::FarbraumMitName(Handle name) { return colorSpaceCreateWithName()(name); }
Handle ObjC::FarbraumGeraet() { return colorSpaceCreateDeviceRgb()(); }
void ObjC::FarbraumFrei(Handle r) { colorSpaceRelease()(r); }
Handle ObjC::FarbeSrgb(double r, double g, double b, double a) { return colorCreateSrgb()(r, g, b, a); }
void ObjC::FarbeFrei(Handle f) { colorRelease()(f); }
Handle ObjC::BitmapKontext(void* d, std::uint64_t w, std::uint64_t h, std::uint64_t bpc, std::uint64_t bpr, Handle raum,
                           std::uint32_t info) {
  return bitmapContextCreate()(d, w, h, bpc, bpr, raum, info);
}
void* ObjC::BitmapDaten(Handle k) { return bitmapContextGetData()(k); }
Handle ObjC::BildAusKontext(Handle k) { return bitmapContextCreateImage()(k); }
void ObjC::KontextFrei(Handle k) { contextRelease()(k); }
void ObjC::BildFrei(Handle b) { imageRelease()(b); }

Handle ObjC::Id(Handle r, Handle s) { return Sende<Handle>(r, s); }
Handle ObjC::Id(Handle r, Handle s, Handle a) { return Sende<Handle>(r, s, a); }
Handle ObjC::Id(Handle r, Handle s, Handle a, Handle b) { return Sende<Handle>(r, s, a, b); }
Handle ObjC::Id(Handle r, Handle s, Handle a, std::int64_t b, Handle c) { return Sende<Handle>(r, s, a, b, c); }
Handle ObjC::IdDouble(Handle r, Handle s, double d) { return Sende<Handle>(r, s, d); }
Handle ObjC::IdVierDouble(Handle r, Handle s, double a, double b, double c, double d) {
  return Sende<Handle>(r, s, a, b, c, d);
}
Handle ObjC::IdBytes(Handle r, Handle s, const void* p, std::uint64_t n, std::uint64_t k) {
  return Sende<Handle>(r, s, p, n, k);
}
Handle ObjC::IdRechteck(Handle r, Handle s, double x, double y, double b, double h) {
  return Sende<Handle>(r, s, CGRect{x, y, b, h});
}
Handle ObjC::IdRechteckId(Handle r, Handle s, double x, double y, double b, double h, Handle a) {
  return Sende<Handle>(r, s, CGRect{x, y, b, h}, a);
}
Handle ObjC::IdFenster(Handle r, Handle s, double x, double y, double b, double h, std::uint64_t stil,
                       std::uint64_t puffer, bool aufschieben) {
  return Sende<Handle>(r, s, CGRect{x, y, b, h}, stil, puffer, aufschieben);
}
Handle ObjC::IdVerfolgung(Handle r, Handle s, double x, double y, double b, double h, std::uint64_t o, Handle besitzer,
                          Handle info) {
  return Sende<Handle>(r, s, CGRect{x, y, b, h}, o, besitzer, info);
}
Handle ObjC::IdZeitgeber(Handle r, Handle s, double i, Handle ziel, Handle sel, Handle info, bool w) {
  return Sende<Handle>(r, s, i, ziel, sel, info, w);
}
Handle ObjC::IdEreignis(Handle r, Handle s, std::uint64_t m, Handle datum, Handle modus, bool e) {
  return Sende<Handle>(r, s, m, datum, modus, e);
}
Handle ObjC::IdAnwendungsEreignis(Handle r, Handle s, std::uint64_t typ, double x, double y, std::uint64_t flags,
                                  double zeit, std::int64_t fenster, Handle kontext, std::int16_t untertyp,
                                  std::int64_t d1, std::int64_t d2) {
  return Sende<Handle>(r, s, typ, CGPoint{x, y}, flags, zeit, fenster, kontext, untertyp, d1, d2);
}
Handle ObjC::IdIdGroesse(Handle r, Handle s, Handle a, double b, double h) { return Sende<Handle>(r, s, a, CGSize{b, h}); }
Handle ObjC::IdIdPunkt(Handle r, Handle s, Handle a, double x, double y) { return Sende<Handle>(r, s, a, CGPoint{x, y}); }
void ObjC::V(Handle r, Handle s) { Sende<void>(r, s); }
void ObjC::V(Handle r, Handle s, Handle a) { Sende<void>(r, s, a); }
void ObjC::V(Handle r, Handle s, Handle a, Handle b) { Sende<void>(r, s, a, b); }
void ObjC::VBool(Handle r, Handle s, bool b) { Sende<void>(r, s, b); }
void ObjC::VIdBool(Handle r, Handle s, Handle a, bool b) { Sende<void>(r, s, a, b); }
void ObjC::VU(Handle r, Handle s, std::uint64_t u) { Sende<void>(r, s, u); }
void ObjC::VDouble(Handle r, Handle s, double d) { Sende<void>(r, s, d); }
void ObjC::VGroesse(Handle r, Handle s, double b, double h) { Sende<void>(r, s, CGSize{b, h}); }
void ObjC::VPunkt(Handle r, Handle s, double x, double y) { Sende<void>(r, s, CGPoint{x, y}); }
void ObjC::VRechteck(Handle r, Handle s, double x, double y, double b, double h) {
  Sende<void>(r, s, CGRect{x, y, b, h});
}
void ObjC::VBereich(Handle r, Handle s, Handle a, NSRange b) { Sende<void>(r, s, a, b); }
bool ObjC::B(Handle r, Handle s) { return Sende<bool>(r, s); }
bool ObjC::B(Handle r, Handle s, Handle a) { return Sende<bool>(r, s, a); }
bool ObjC::B(Handle r, Handle s, Handle a, Handle b) { return Sende<bool>(r, s, a, b); }
double ObjC::D(Handle r, Handle s) { return Sende<double>(r, s); }
std::uint64_t ObjC::U(Handle r, Handle s) { return Sende<std::uint64_t>(r, s); }
std::int64_t ObjC::L(Handle r, Handle s) { return Sende<std::int64_t>(r, s); }
std::uint16_t ObjC::KurzU(Handle r, Handle s) { return Sende<std::uint16_t>(r, s); }
MacPunkt ObjC::Punkt(Handle r, Handle s) {
  CGPoint p = Sende<CGPoint>(r, s);
  return {p.x, p.y};
}
MacPunkt ObjC::Punkt(Handle r, Handle s, double x, double y, Handle a) {
  CGPoint p = Sende<CGPoint>(r, s, CGPoint{x, y}, a);
  return {p.x, p.y};
}
MacRechteck ObjC::Rechteck(Handle r, Handle s) { return RechteckArm(r, s); }

// The one place that knows the processor: arm64 returns a CGRect in d0-d3 from
// objc_msgSend; x86-64 returns it in memory through objc_msgSend_stret, which leaves the
// memory alone for nil, so it starts zeroed.
MacRechteck ObjC::RechteckArm(Handle r, Handle s) {
#if defined(__x86_64__)
  CGRect e{0, 0, 0, 0};
  reinterpret_cast<void (*)(CGRect*, Handle, Handle)>(msgSendStret())(&e, r, s);
#else
  CGRect e = Sende<CGRect>(r, s);
#endif
  return {e.x, e.y, e.w, e.h};
}
MacRechteck ObjC::RechteckMitRechteckArm(Handle r, Handle s, double x, double y, double b, double h) {
#if defined(__x86_64__)
  CGRect e{0, 0, 0, 0};
  reinterpret_cast<void (*)(CGRect*, Handle, Handle, CGRect)>(msgSendStret())(&e, r, s, CGRect{x, y, b, h});
#else
  CGRect e = Sende<CGRect>(r, s, CGRect{x, y, b, h});
#endif
  return {e.x, e.y, e.w, e.h};
}
void ObjC::Super(Handle r, Handle ober, Handle s) {
  const Handle rekord[2] = {r, ober};
  VSuper(rekord, s);
}
bool ObjC::BSuper(Handle r, Handle ober, Handle s, Handle a) {
  const Handle rekord[2] = {r, ober};
  return BSuperMit(rekord, s, a);
}
void ObjC::VSuper(const Handle* rekord, Handle s) { SendeSuper<void>(rekord, s); }
bool ObjC::BSuperMit(const Handle* rekord, Handle s, Handle a) { return SendeSuper<bool>(rekord, s, a); }

Handle ObjC::SelRelease() { return S().release; }

}  // namespace ostrel::ui::macos
