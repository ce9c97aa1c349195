// The registration of Foundation, libdispatch, CoreGraphics and QuartzCore with the loader.

#include <mutex>

#include "base/lader.h"
#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform {

namespace {
// Foundation's data exports hold a pointer to the constant string.
id modusStandard = nullptr;
id modusGemeinsam = nullptr;
id modusVerfolgung = nullptr;
id modusModal = nullptr;
}  // namespace

// Threads that call at the same time wait in call_once until the first has finished, so none
// returns before the symbols are registered.
void RegistriereFoundation() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    RegistriereObjc();
    // Texts come before CoreGraphics, which already makes a constant string while it builds its
    // classes.
    foundation::BaueTexte();
    foundation::BaueSammlungen();
    foundation::BaueLaufschleife();
    foundation::BaueCoreGraphics();
    foundation::BaueQuartzCore();
    foundation::BaueFehler();

    // The text counts here, not the exported name, because the run loop compares contents with its
    // own constants. A timer added under kCFRunLoopCommonModes fires in a pass for
    // NSEventTrackingRunLoopMode only while both spellings agree with those in laufschleife.cpp.
    modusStandard = foundation::KonstanterText(u"kCFRunLoopDefaultMode");
    modusGemeinsam = foundation::KonstanterText(u"kCFRunLoopCommonModes");
    modusVerfolgung = foundation::KonstanterText(u"NSEventTrackingRunLoopMode");
    modusModal = foundation::KonstanterText(u"NSModalPanelRunLoopMode");
    auto reg = [](const char* pfad, const char* name, auto* f) {
      Lader::Registriere(pfad, name, reinterpret_cast<void*>(f));
    };
    // Registers the address of the variable, not the string: whoever looks the symbol up loads the
    // id through it. The variables therefore need static storage.
    reg(PfadFoundation, "NSDefaultRunLoopMode", &modusStandard);
    reg(PfadFoundation, "NSRunLoopCommonModes", &modusGemeinsam);
    reg(PfadFoundation, "NSEventTrackingRunLoopMode", &modusVerfolgung);
    reg(PfadFoundation, "NSModalPanelRunLoopMode", &modusModal);

    reg(PfadLibSystem, "dispatch_async_f", &ostrel_dispatch_async_f);
    reg(PfadLibSystem, "pthread_main_np", &ostrel_pthread_main_np);
    // This symbol is the queue object itself with no pointer in between, as dispatch_async_f
    // compares the address it is given with that object and drops work for any other.
    Lader::Registriere(PfadLibSystem, "_dispatch_main_q", foundation::Hauptschlange());

    reg(PfadCoreGraphics, "CGBitmapContextCreate", &ostrel_CGBitmapContextCreate);
    reg(PfadCoreGraphics, "CGBitmapContextCreateImage", &ostrel_CGBitmapContextCreateImage);
    reg(PfadCoreGraphics, "CGBitmapContextGetData", &ostrel_CGBitmapContextGetData);
    reg(PfadCoreGraphics, "CGColorCreateSRGB", &ostrel_CGColorCreateSRGB);
    reg(PfadCoreGraphics, "CGColorRelease", &ostrel_CGColorRelease);
    reg(PfadCoreGraphics, "CGColorGetNumberOfComponents", &ostrel_CGColorGetNumberOfComponents);
    // The pointer this function hands out lies inside the colour's state, so it is good only while
    // the colour lives.
    reg(PfadCoreGraphics, "CGColorGetComponents", &ostrel_CGColorGetComponents);
    reg(PfadCoreGraphics, "CGColorSpaceCreateDeviceRGB", &ostrel_CGColorSpaceCreateDeviceRGB);
    reg(PfadCoreGraphics, "CGColorSpaceCreateWithName", &ostrel_CGColorSpaceCreateWithName);
    reg(PfadCoreGraphics, "CGColorSpaceRelease", &ostrel_CGColorSpaceRelease);
    reg(PfadCoreGraphics, "CGContextRelease", &ostrel_CGContextRelease);
    reg(PfadCoreGraphics, "CGImageRelease", &ostrel_CGImageRelease);
    reg(PfadCoreGraphics, "CGImageGetWidth", &ostrel_CGImageGetWidth);
    reg(PfadCoreGraphics, "CGImageGetHeight", &ostrel_CGImageGetHeight);
    // Again the address of a variable, which BaueCoreGraphics has filled by now.
    reg(PfadCoreGraphics, "kCGColorSpaceSRGB", coregraphics::SrgbName());
    // QuartzCore exports no function the host calls; loading it by path must work.
    Lader::Registriere(PfadQuartzCore, "OBJC_CLASS_$_CALayer", reinterpret_cast<void*>(ostrel_objc_getClass("CALayer")));
  });
}

}  // namespace ostrel::plattform
