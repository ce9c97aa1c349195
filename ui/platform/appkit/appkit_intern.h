#pragma once
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::appkit {
void BaueMenues();
void BaueZeiger();
}  // namespace ostrel::plattform::appkit
