// Drags inside the application: NSDraggingItem, the session a view begins with
// beginDraggingSessionWithItems:event:source:, and the dragging information the views
// under the pointer are asked with. The button that started the drag is still held, so X
// sends every motion and the release to the source's window (its implicit grab); the
// session finds our window under the pointer by the root position, tells its view
// draggingEntered:, draggingUpdated: and draggingExited:, and on the release
// prepareForDragOperation: and performDragOperation:; Escape cancels. The session takes
// the pointer's events in the order the views would have had them. The source hears
// draggingSession:sourceOperationMaskForDraggingContext: once and
// draggingSession:endedAtPoint:operation: at the end. Other applications' windows are not
// reached: X has no drag protocol of ours.

#include <algorithm>
#include <string>
#include <vector>

#include "ui/platform/appkit/fenster_intern.h"
#include "ui/platform/foundation/foundation.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

struct Ziehobjekt : objc::Zustand {
  id schreiber = nullptr;  // retained NSPasteboardItem
  Rechteck rahmen{};
  ~Ziehobjekt() override { Gib(schreiber); }
};

struct Sitzung {
  id quelle = nullptr;    // the source view (retained)
  id ablage = nullptr;    // the drag pasteboard (retained)
  id info = nullptr;      // the dragging information the destinations are asked with (retained)
  std::uint64_t maske = 0;
  std::int64_t nummer = 0;
  id ziel = nullptr;      // the destination view under the pointer (retained), or none
  id zielFenster = nullptr;
  std::uint64_t antwort = 0;  // the destination's last operation
  Punkt ort{};            // in the destination's window
  Punkt bildschirm{};     // on the screen (AppKit's coordinates)
};
Sitzung* laufend = nullptr;
std::int64_t naechsteNummer = 1;

id DInit(id self, SEL, id schreiber) {
  ZustandNeu<Ziehobjekt>(self).schreiber = schreiber ? Behalte(schreiber) : nullptr;
  return self;
}
void DRahmen(id self, SEL, Rechteck r, id) { ZustandNeu<Ziehobjekt>(self).rahmen = r; }
Rechteck DRahmenLies(id self, SEL) { return ZustandNeu<Ziehobjekt>(self).rahmen; }
id DSchreiber(id self, SEL) { return ZustandNeu<Ziehobjekt>(self).schreiber; }

// NSDraggingInfo of the running session.
std::uint64_t IMaske(id, SEL) { return laufend ? laufend->maske : 0; }
Punkt IOrt(id, SEL) { return laufend ? laufend->ort : Punkt{0, 0}; }
id IQuelle(id, SEL) { return laufend ? laufend->quelle : nullptr; }
id IAblage(id, SEL) { return laufend ? laufend->ablage : nullptr; }
std::int64_t INummer(id, SEL) { return laufend ? laufend->nummer : 0; }
id IFenster(id, SEL) { return laufend ? laufend->zielFenster : nullptr; }

// Whether the view takes one of the dragged types.
bool Nimmt(id ansicht) {
  const auto& typen = Ziehtypen(ansicht);
  id vorhanden = Sende<id>(laufend->ablage, "types");
  const std::uint64_t n = vorhanden ? Sende<std::uint64_t>(vorhanden, "count") : 0;
  for (std::uint64_t i = 0; i < n; ++i)
    if (std::find(typen.begin(), typen.end(), foundation::TextVon(Sende<id>(vorhanden, "objectAtIndex:", i))) !=
        typen.end())
      return true;
  return false;
}

bool Antwortet(id o, const char* sel) { return o && Sende<BOOL>(o, "respondsToSelector:", Sel(sel)); }

void Verlasse() {
  auto& s = *laufend;
  if (!s.ziel) return;
  id z = s.ziel;
  s.ziel = nullptr;
  s.zielFenster = nullptr;
  s.antwort = 0;
  if (Antwortet(z, "draggingExited:")) Sende<void>(z, "draggingExited:", s.info);
  Gib(z);
}

// The pointer moved to a point of the screen (X root pixels).
void Bewege(int xw, int yw) {
  auto& s = *laufend;
  Punkt imFenster{};
  id fenster = FensterUnter(xw, yw, imFenster);
  id ansicht = fenster ? Sende<id>(fenster, "contentView") : nullptr;
  if (ansicht && !Nimmt(ansicht)) ansicht = nullptr;
  auto* v = x11::Offen();
  s.bildschirm = {xw / Skala(), (v ? v->hoehe : 0) / Skala() - yw / Skala()};
  if (ansicht != s.ziel) {
    Verlasse();
    if (!ansicht) return;
    s.ziel = Behalte(ansicht);
    s.zielFenster = fenster;
    s.ort = imFenster;
    s.antwort = Antwortet(ansicht, "draggingEntered:") ? Sende<std::uint64_t>(ansicht, "draggingEntered:", s.info) : 0;
    return;
  }
  if (!ansicht) return;
  s.ort = imFenster;
  if (Antwortet(ansicht, "draggingUpdated:")) s.antwort = Sende<std::uint64_t>(ansicht, "draggingUpdated:", s.info);
}

void Ende(bool abgebrochen) {
  auto& s = *laufend;
  std::uint64_t operation = 0;
  if (s.ziel && !abgebrochen && (s.antwort & s.maske)) {
    id z = s.ziel;
    const bool bereit = !Antwortet(z, "prepareForDragOperation:") || Sende<BOOL>(z, "prepareForDragOperation:", s.info);
    if (bereit && Antwortet(z, "performDragOperation:") && Sende<BOOL>(z, "performDragOperation:", s.info))
      operation = s.antwort & s.maske;
    s.ziel = nullptr;
    Gib(z);
  } else {
    Verlasse();
  }
  Sitzung* fertig = laufend;
  laufend = nullptr;  // the source may begin the next drag from its callback
  if (Antwortet(fertig->quelle, "draggingSession:endedAtPoint:operation:"))
    Sende<void>(fertig->quelle, "draggingSession:endedAtPoint:operation:", static_cast<id>(nullptr), fertig->bildschirm,
                operation);
  Gib(fertig->quelle);
  Gib(fertig->ablage);
  Gib(fertig->info);
  delete fertig;
}

// -[NSView beginDraggingSessionWithItems:event:source:]
id Beginne(id self, SEL, id objekte, id, id quelle) {
  if (laufend || !quelle) return nullptr;
  // The drag pasteboard holds the items, each with its own types.
  id ablage = Sende<id>(Klasse("NSPasteboard"), "pasteboardWithName:",
                        Sende<id>(Klasse("NSString"), "stringWithUTF8String:", "Apple CFPasteboard drag"));
  Sende<std::int64_t>(ablage, "clearContents");
  id schreiber = Sende<id>(Klasse("NSMutableArray"), "array");
  const std::uint64_t n = objekte ? Sende<std::uint64_t>(objekte, "count") : 0;
  for (std::uint64_t i = 0; i < n; ++i)
    if (id s = Sende<id>(Sende<id>(objekte, "objectAtIndex:", i), "item")) Sende<void>(schreiber, "addObject:", s);
  Sende<BOOL>(ablage, "writeObjects:", schreiber);
  auto* s = new Sitzung;
  s->quelle = Behalte(quelle);
  s->ablage = Behalte(ablage);
  s->info = Sende<id>(Sende<id>(Klasse("_NSZiehInfo"), "alloc"), "init");
  s->nummer = naechsteNummer++;
  laufend = s;
  id sitzung = Sende<id>(Sende<id>(Sende<id>(Klasse("NSDraggingSession"), "alloc"), "init"), "autorelease");
  // Context 1: within the application, the only place these drags reach.
  if (Antwortet(quelle, "draggingSession:sourceOperationMaskForDraggingContext:"))
    s->maske = Sende<std::uint64_t>(quelle, "draggingSession:sourceOperationMaskForDraggingContext:", sitzung,
                                    std::int64_t{1});
  (void)self;
  return sitzung;
}

}  // namespace

// The events are taken as the views would get them, so a drag begun from a press sees the
// motions and the release X sent before it began.
bool ZiehEreignis(id fenster, const EreignisDaten& d) {
  if (!laufend) return false;
  int xw = 0, yw = 0;
  switch (d.art) {
    case LinksGezogen:
    case RechtsGezogen:
    case AndererGezogen:
    case Bewegt:
      XWurzelVon(fenster, d.ort, xw, yw);
      Bewege(xw, yw);
      return true;
    case LinksHoch:
    case RechtsHoch:
    case AndererHoch:
      XWurzelVon(fenster, d.ort, xw, yw);
      Bewege(xw, yw);
      Ende(false);
      return true;
    case LinksRunter:
    case RechtsRunter:
    case AndererRunter:
    case Rad:
    case TasteHoch:
      return true;
    case TasteRunter:
      if (d.taste == 53) Ende(true);  // Escape
      return true;
    default: return false;
  }
}

void BaueZiehen() {
  Class d = NeueKlasse("NSDraggingItem", "NSObject", true);
  const std::string r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  Methode(d, "initWithPasteboardWriter:", &DInit, "@@:@");
  Methode(d, "setDraggingFrame:contents:", &DRahmen, ("v@:" + r + "@").c_str());
  Methode(d, "draggingFrame", &DRahmenLies, (r + "@:").c_str());
  Methode(d, "item", &DSchreiber, "@@:");
  Fertig(d);
  Fertig(NeueKlasse("NSDraggingSession", "NSObject", false));
  Class i = NeueKlasse("_NSZiehInfo", "NSObject", false);
  Methode(i, "draggingSourceOperationMask", &IMaske, "Q@:");
  Methode(i, "draggingLocation", &IOrt, "{CGPoint=dd}@:");
  Methode(i, "draggingSource", &IQuelle, "@@:");
  Methode(i, "draggingPasteboard", &IAblage, "@@:");
  Methode(i, "draggingSequenceNumber", &INummer, "q@:");
  Methode(i, "draggingDestinationWindow", &IFenster, "@@:");
  Fertig(i);
  Methode(Klasse("NSView"), "beginDraggingSessionWithItems:event:source:", &Beginne, "@@:@@@");
}

}  // namespace ostrel::plattform::appkit
