#pragma once
// AppKit of our own, first part: the application object with its main menu, menus and
// menu items kept as a model, and cursors (the shared system ones and image cursors).
// Menus are not drawn; the testing library's driver opens one, chooses an item and reads
// the items back, as a user's menu tracking would.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/platform/foundation/foundation.h"

namespace ostrel::plattform {

inline constexpr const char* PfadAppKit = "/System/Library/Frameworks/AppKit.framework/AppKit";

// The one call of main and the test mains: the runtime, Foundation, libdispatch,
// CoreGraphics, QuartzCore and AppKit, each registered with the loader. Idempotent.
void RegistrierePlattform();
// What a window program calls instead: the platform, and AppKit only when the X server of
// DISPLAY answers; otherwise loading AppKit fails as a library that is not there, as on a
// system without one. Answers whether AppKit is there.
bool RegistrierePlattformMitAnzeige();

namespace appkit {

// The cursor last sent `set` (null before the first), for tests and the window presenter.
id AktuellerZeiger();
// The name of a shared system cursor ("arrowCursor") or "" for an image cursor.
std::string ZeigerName(id zeiger);
// An image cursor's image size in points and hot spot.
struct Zeigermasse {
  double breite = 0, hoehe = 0, x = 0, y = 0;
};
Zeigermasse MasseVon(id zeiger);
// The CGImage inside an NSImage (borrowed), or null.
id BildVon(id nsImage);
// Events posted and not yet taken.
std::size_t WartendeEreignisse();
// What the application's standard actions did, in order ("hide:", …), for tests.
std::u16string LetzteAktionen();
// The items of the system status bar, in the order they were made (borrowed), for tests.
std::vector<id> Statuselemente();

}  // namespace appkit

}  // namespace ostrel::plattform
