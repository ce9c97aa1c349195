#pragma once
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::appkit {
void BaueMenues();
void BaueZeiger();
void BaueEreignisse();  // after BaueMenues: adds NSApplication's event methods
void BaueStatusleiste();
}  // namespace ostrel::plattform::appkit
