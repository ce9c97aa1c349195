#pragma once
// The one connection to the X server that AppKit's windows live on, opened on first use
// from DISPLAY. NSApplication's event wait hands its descriptor to the main run loop's
// wait, so one poll on the main thread waits for the server and for queued work together
// and an event is read where it is handled. Xlib is touched on the main thread only.

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <cstdint>

namespace ostrel::plattform::appkit::x11 {

struct Atome {
  Atom wmProtokolle, wmLoeschen, wmName, netWmName, utf8, netWmState, netMaximiertH, netMaximiertV,
      netVollbild, netVersteckt, netWmPid, netAktiv, netPruefWm, wmTransient, clipboard, targets, incr,
      ostrelAuswahl, text, zeichenkette, wmZustand;
};

struct Verbindung {
  Display* anzeige = nullptr;
  int bildschirm = 0;
  Window wurzel = 0;
  Visual* visual = nullptr;
  int tiefe = 0;
  // The visual takes the toolkit's A<<24|R<<16|G<<8|B words as they are (red 0xFF0000,
  // green 0xFF00, blue 0xFF, 32 bits per pixel, the server's byte order ours): then a
  // layer's pixels go to the server without conversion.
  bool ohneUmwandlung = false;
  bool fensterverwalter = false;  // an EWMH window manager answers on the root window
  int breite = 0, hoehe = 0;      // the screen in pixels
  Atome atome{};
  // The MIT-SHM segment puts go through (ansicht.cpp): attached on first use when the
  // extension answers and the server can attach it (a local server), grown as needed.
  struct Geteilt {
    bool geprueft = false, verfuegbar = false;
    int kennung = -1;
    char* adresse = nullptr;
    std::size_t groesse = 0;
    unsigned long segment = 0;           // the server's ShmSeg
    unsigned long letzteAnfrage = 0;     // the request of the last put from it
    std::size_t frei = 0;                // where the next put's rows go
  } geteilt;
};

// The connection, opened on first call; null when there is no DISPLAY or the server
// cannot be reached (asked again on the next call).
Verbindung* Oeffne();
// The connection when it is open, else null (never opens).
Verbindung* Offen();
// Closes the connection (tests, before their server stops). AppKit's windows must all be
// closed before.
void Schliesse();

// Whether events wait in Xlib's own queue, read off the socket by a call that wanted a
// reply (an XSync before a shared-memory segment is reused, say): a poll of the descriptor
// cannot see those. Main thread only.
bool Wartet();

}  // namespace ostrel::plattform::appkit::x11
