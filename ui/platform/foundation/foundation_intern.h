#pragma once
// The builders of the framework's classes, called once by RegistriereFoundation in this
// order (a class's superclass first).

#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::foundation {

void BaueTexte();
void BaueSammlungen();
void BaueLaufschleife();
void BaueCoreGraphics();
void BaueQuartzCore();
void BaueFehler();

// An NSString that is never released (the frameworks' constant strings).
id KonstanterText(std::u16string_view text);
// Compares the contents of two NSStrings (run-loop modes are compared so).
bool GleicherText(id a, id b);

}  // namespace ostrel::plattform::foundation

namespace ostrel::plattform {
namespace coregraphics {
id* SrgbName();
}

}  // namespace ostrel::plattform
