#pragma once
// What AppKit's window side shares between its files: events, windows, views and the X
// connection they live on.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/platform/appkit/appkit_intern.h"
#include "ui/platform/appkit/koordinaten_intern.h"
#include "ui/platform/appkit/x11/verbindung_intern.h"

namespace ostrel::plattform::appkit {

using koordinaten::Punkt;
using koordinaten::Rechteck;

void BaueEreignisse();
void BaueFenster();
void BaueAnsichten();
void BaueEingabe();
void BaueZwischenablage();
// The clipboard's share of X events (selection requests, INCR transfers); true when taken.
bool VerarbeiteAuswahl(XEvent& e);

// Cursors: an NSCursor's X cursor shown on our windows (from NSCursor's set), and every
// window of ours given one X cursor.
void ZeigeZeiger(id zeiger);
void DefiniereZeiger(Cursor c);
unsigned long AktuellerXZeiger();
// The connection closes: the server's cursors go with it.
void VergissAlleZeiger();

// NSEventType values the platform makes.
enum Ereignisart : std::uint64_t {
  LinksRunter = 1, LinksHoch = 2, RechtsRunter = 3, RechtsHoch = 4, Bewegt = 5, LinksGezogen = 6,
  RechtsGezogen = 7, Betreten = 8, Verlassen = 9, TasteRunter = 10, TasteHoch = 11, Flaggen = 12,
  Anwendungsdefiniert = 15, Rad = 22, AndererRunter = 25, AndererHoch = 26, AndererGezogen = 27,
};

struct EreignisDaten {
  std::uint64_t art = 0;
  Punkt ort{};  // in the window, AppKit's orientation
  std::uint64_t flaggen = 0;
  double zeit = 0;  // seconds since the system started
  std::int64_t fensterNummer = 0;
  id fenster = nullptr;  // retained by the event
  std::uint16_t taste = 0;
  std::u16string zeichen, zeichenOhne;
  bool wiederholt = false;
  std::int64_t knopf = 0, klicks = 0;
  double dx = 0, dy = 0;
  bool praezise = false;
  std::int16_t untertyp = 0;
  std::int64_t d1 = 0, d2 = 0;
  std::uint64_t gehalten = 0;  // mouse buttons held after this event (pressedMouseButtons)
};
// A new autoreleased NSEvent.
id Ereignis(const EreignisDaten& daten);
const EreignisDaten* DatenVon(id ereignis);
// Queues an event for nextEventMatchingMask: (any thread; retains it).
void StelleEin(id ereignis, bool vorne);

// Windows.
id FensterVon(Window x);
void Verarbeite(XEvent& e);
// The smallest rectangle of pixels in which two CGImages of one size differ (empty when
// equal); `ganz` for images of different sizes.
koordinaten::XRechteck Unterschied(id alt, id neu, koordinaten::XRechteck ganz);
// Puts every window's changed layer contents to X.
void PutzeEbenen();
// The window's delegate gets `sel` with a notification, when it answers it.
void Melde(id fenster, const char* sel);
// NSWindow's sendEvent: (the application's sendEvent: hands window events here).
void FensterSende(id fenster, id ereignis);
double Skala();
// The content's height in points (what an event's position in the window is measured from).
double InhaltsHoehe(id fenster);

// The shown window of ours under a point of the screen (X pixels from the root's top
// left), and the point in it (AppKit's window coordinates); null when none.
id FensterUnter(int xWurzel, int yWurzel, Punkt& imFenster);
// The types a view registered for drops.
const std::vector<std::u16string>& Ziehtypen(id ansicht);
// A point in a window (AppKit's coordinates) on the screen in X root pixels.
void XWurzelVon(id fenster, Punkt imFenster, int& xWurzel, int& yWurzel);
// Drags inside the application: while one runs, the pointer's and the keys' events go to
// it instead of the views (true: taken). ziehen.cpp.
bool ZiehEreignis(id fenster, const EreignisDaten& ereignis);
void BaueZiehen();

// Accessibility: NSAccessibilityElement, the posting functions (after the views), and
// the accessibility methods every view has (added by BaueAnsichten).
void BaueBarriere();
void BarriereMethoden(Class ansicht);

// Views: the view's layer contents (a CGImage), put to the X window in a region.
void ZeigeBild(Window x, id bild, int x0, int y0, unsigned b, unsigned h);
// For the tests: refuse MIT-SHM, so that every rectangle goes through XPutImage; and
// how many rectangles went each way so far.
void VerweigereGeteilt(bool ja) noexcept;
struct Gezeigt {
  std::int64_t Geteilt = 0;  // XShmPutImage
  std::int64_t Einzeln = 0;  // XPutImage
};
Gezeigt GezeigtBisher() noexcept;

}  // namespace ostrel::plattform::appkit
