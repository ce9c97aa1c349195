#pragma once
// The C entry points of dispatch and CoreGraphics as this platform defines them: the
// loader hands their addresses out under the system's names, and the frameworks above
// and the platform's tests may call them directly.

#include <cstddef>
#include <cstdint>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform {

extern "C" {
void ostrel_dispatch_async_f(void* schlange, void* kontext, void (*funktion)(void*));
int ostrel_pthread_main_np(void);
void* ostrel_CGColorSpaceCreateDeviceRGB(void);
void* ostrel_CGColorSpaceCreateWithName(id name);
void ostrel_CGColorSpaceRelease(id raum);
void* ostrel_CGColorCreateSRGB(double r, double g, double b, double a);
void ostrel_CGColorRelease(id farbe);
std::size_t ostrel_CGColorGetNumberOfComponents(id farbe);
const double* ostrel_CGColorGetComponents(id farbe);
void* ostrel_CGBitmapContextCreate(void* daten, std::size_t breite, std::size_t hoehe, std::size_t bitsJeKomponente,
                                   std::size_t zeile, id raum, std::uint32_t info);
void* ostrel_CGBitmapContextGetData(id kontext);
void* ostrel_CGBitmapContextCreateImage(id kontext);
void ostrel_CGContextRelease(id kontext);
void ostrel_CGImageRelease(id bild);
std::size_t ostrel_CGImageGetWidth(id bild);
std::size_t ostrel_CGImageGetHeight(id bild);
}

}  // namespace ostrel::plattform
