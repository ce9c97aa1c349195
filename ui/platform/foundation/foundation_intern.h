#pragma once
// The builders of the framework's classes, called once by RegistriereFoundation in this
// order (a class's superclass first).

#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::foundation {

void BaueTexte();
void BaueSammlungen();
void BaueLaufschleife();
void BaueCoreGraphics();
void BaueQuartzCore();

// An NSString that is never released (the frameworks' constant strings).
id KonstanterText(std::u16string_view text);
// Compares the contents of two NSStrings (run-loop modes are compared so).
bool GleicherText(id a, id b);

}  // namespace ostrel::plattform::foundation

namespace ostrel::plattform {
// The address of the main queue (what _dispatch_main_q names).
namespace foundation {
void* Hauptschlange();
}
namespace coregraphics {
id* SrgbName();
}

extern "C" {
void ostrel_dispatch_async_f(void* schlange, void* kontext, void (*funktion)(void*));
int ostrel_pthread_main_np(void);
void* ostrel_CGColorSpaceCreateDeviceRGB(void);
void* ostrel_CGColorSpaceCreateWithName(id name);
void ostrel_CGColorSpaceRelease(id raum);
void* ostrel_CGColorCreateSRGB(double r, double g, double b, double a);
void ostrel_CGColorRelease(id farbe);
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
