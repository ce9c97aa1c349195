/*
 * Runs one AppKit window for the toolkit. Two Objective-C classes built at run time, a view and a
 * window delegate, receive AppKit's calls; C entry points look up the MacFenster by the receiver's
 * handle and forward to it. Input is translated and leaves through Gib, window changes leave
 * through Melde, and frames are requested by FordereBildAn, ticked by Takt and put on screen by
 * ZeigeBereiche, through Metal or two bitmaps. Geschlossen is the single teardown: it sets
 * geschlossen_, which the other methods test before touching the window, and gives up the native
 * objects.
 */
#include "ui/hosts/macos/mac_fenster.h"

#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

#include "base/dateien.h"
#include "base/fehler.h"
#include "base/lader.h"
#include "base/text.h"
#include "ui/hosts/darstellung.h"
#include "ui/hosts/macos/mac_barriere.h"
#include "ui/hosts/macos/mac_eingabe.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/macos/mac_regeln.h"
#include "ui/hosts/macos/objc_intern.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/hosts/ziehformate.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui::macos {

namespace {

using objc_intern::K;
using objc_intern::S;

constexpr std::uint64_t StilVollbild = 0x4000;
// One sixtieth of a second, the interval of the timer used when the view offers no display link.
constexpr double Taktdauer = 0.016666666666666666;

// The clipboard's plain-text type: AppKit exports a pointer to the string (nil when the
// symbol is missing). Texts cross at most 4 MiB of UTF-8 either way.
constexpr std::int32_t AblageBytes = 4194304;
// The looked-up symbol is the address of a variable, so it is dereferenced once to get the string
// object. The result is kept for the whole run, including the 0 that stands for a failed lookup.
Handle Texttyp() {
  static const Handle typ = [] {
    try {
      return *static_cast<const Handle*>(Lader::Symbol(ObjC::PfadAppKit, "NSPasteboardTypeString"));
    } catch (const Fehler&) {
      return Handle{0};
    }
  }();
  return typ;
}

// Taken from the steady clock, so event times do not jump when the system time is set. They can be
// compared with each other but are no date.
std::int64_t Millisekunden() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Maps the native view and delegate handles to their window. Both maps share one lock and are
// filled and emptied together by Eintrage and Vergiss.
struct Karten {
  std::mutex sperre;
  std::map<Handle, MacFenster*> ansichten, delegaten;
};
// Allocated once and not destroyed, so a callback that arrives while statics are being torn down
// at exit still finds a usable lock and maps.
Karten& Karte() {
  static auto* k = new Karten;
  return *k;
}

// Entry points: the window, or nothing when it closed; every exception is parked.
template <class F>
void Rufe(MacFenster* f, F&& tue) noexcept {
  // No window is a normal case: AppKit can still call a view or delegate that Geschlossen has
  // already taken out of the maps. The noexcept matters too, as a C++ exception must not unwind
  // through AppKit's frames.
  if (!f) return;
  try {
    tue(*f);
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
  }
}
MacFenster* AusAnsicht(Handle self) { return MacKlassen::ZurAnsicht(self); }
MacFenster* AusDelegat(Handle self) { return MacKlassen::ZumDelegat(self); }

bool Ja(Handle, Handle) { return true; }
bool JaMit(Handle, Handle, Handle) { return true; }
void AnsichtTakt(Handle self, Handle, Handle) { Rufe(AusAnsicht(self), [](MacFenster& f) { f.Takt(); }); }

void AnsichtMaus(Handle self, Handle, Handle e) { Rufe(AusAnsicht(self), [e](MacFenster& f) { f.Maus(e); }); }
void AnsichtRad(Handle self, Handle, Handle e) { Rufe(AusAnsicht(self), [e](MacFenster& f) { f.Rad(e); }); }
void AnsichtRunter(Handle self, Handle, Handle e) { Rufe(AusAnsicht(self), [e](MacFenster& f) { f.Taste(e, true); }); }
void AnsichtHoch(Handle self, Handle, Handle e) { Rufe(AusAnsicht(self), [e](MacFenster& f) { f.Taste(e, false); }); }
void AnsichtUmschalt(Handle self, Handle, Handle e) {
  Rufe(AusAnsicht(self), [e](MacFenster& f) { f.Umschalttaste(e); });
}
// Returning true tells AppKit the shortcut is dealt with. Otherwise the superclass gets its turn
// with the same selector, and that call needs its own try because it runs outside Rufe.
bool AnsichtKuerzel(Handle self, Handle sel, Handle e) {
  bool ja = false;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { ja = f.KuerzelSelbst(e); });
  if (ja) return true;
  try {
    return ObjC::BSuper(self, K<"NSView">(), sel, e);
  } catch (...) {
    MacKlassen::Fange(std::current_exception());
    return false;
  }
}

void AnsichtZeiger(Handle self, Handle, Handle) { Rufe(AusAnsicht(self), [](MacFenster& f) { f.ZeigerAktualisieren(); }); }

// NSTextInputClient: neutral answers without a window or when the toolkit threw.
bool THatMarkierung(Handle self, Handle) {
  bool ja = false;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { ja = f.HatMarkierung(); });
  return ja;
}
NSRange TMarkiert(Handle self, Handle) {
  NSRange r{NSNotFound, 0};
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.MarkierterBereich(); });
  return r;
}
NSRange TAuswahl(Handle self, Handle) {
  NSRange r{0, 0};
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.AusgewaehlterBereich(); });
  return r;
}
void TSetzeMarkierung(Handle self, Handle, Handle text, NSRange auswahl, NSRange) {
  Rufe(AusAnsicht(self), [&](MacFenster& f) { f.Markiere(text, auswahl); });
}
void TEntmarkiere(Handle self, Handle) { Rufe(AusAnsicht(self), [](MacFenster& f) { f.Entmarkiere(); }); }
// An empty array: marked text carries no attributes that this view would honour.
Handle TAttribute(Handle, Handle) { return ObjC::Id(K<"NSArray">(), S<"array">()); }
Handle TTeiltext(Handle, Handle, NSRange, NSRange*) { return 0; }
void TFuegeEin(Handle self, Handle, Handle text, NSRange) {
  Rufe(AusAnsicht(self), [&](MacFenster& f) { f.FuegeEin(text); });
}
std::uint64_t TIndex(Handle, Handle, MacPunkt) { return NSNotFound; }
MacRechteck TCaret(Handle self, Handle, NSRange, NSRange*) {
  MacRechteck r{};
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.CaretAufBildschirm(); });
  return r;
}
// interpretKeyEvents: turns keys such as Return or the arrows into commands and sends them here.
// They are dropped because Taste has already given the toolkit the key itself, unless a
// composition was running and the input method had it.
void TBefehl(Handle, Handle, Handle) {}

// A handler that throws leaves the answer at true, so the window closes instead of staying open
// because of the error. The exception is thrown on to Rufe, which parks it.
bool DSollSchliessen(Handle self, Handle, Handle) {
  bool ja = true;
  Rufe(AusDelegat(self), [&](MacFenster& f) {
    try {
      ja = f.SollSchliessen();
    } catch (...) {
      ja = true;
      throw;
    }
  });
  return ja;
}
void DGeschlossen(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.Geschlossen(); }); }
void DGroesse(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.GroesseGeaendert(); }); }
void DLage(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.LageGeaendert(); }); }
void DSkalierung(Handle self, Handle, Handle) {
  Rufe(AusDelegat(self), [](MacFenster& f) { f.SkalierungGeaendert(); });
}
void DSchluessel(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.Schluessel(true); }); }
void DNichtSchluessel(Handle self, Handle, Handle) {
  Rufe(AusDelegat(self), [](MacFenster& f) { f.Schluessel(false); });
}
void DMini(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.ZustandGeaendert(WindowState::Minimized); }); }
void DNichtMini(Handle self, Handle, Handle) { Rufe(AusDelegat(self), [](MacFenster& f) { f.ZustandGeaendert(WindowState::Normal); }); }
// Serves both entering and leaving full screen. The state is read from the window because leaving
// can end in a zoomed window as well as a normal one.
void DVollbild(Handle self, Handle, Handle) {
  Rufe(AusDelegat(self), [](MacFenster& f) { f.ZustandGeaendert(f.AktuellerZustand()); });
}

// Dragging: 0 or NO without a window or when the toolkit threw.
std::uint64_t ZBetreten(Handle self, Handle, Handle info) {
  std::uint64_t r = 0;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.Darueber(info, true); });
  return r;
}
std::uint64_t ZAktualisiert(Handle self, Handle, Handle info) {
  std::uint64_t r = 0;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.Darueber(info, false); });
  return r;
}
void ZVerlassen(Handle self, Handle, Handle) { Rufe(AusAnsicht(self), [](MacFenster& f) { f.Verlassen(); }); }
bool ZVorbereiten(Handle, Handle, Handle) { return true; }
bool ZAblegen(Handle self, Handle, Handle info) {
  bool r = false;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.LegeAb(info); });
  return r;
}
std::uint64_t ZQuellMaske(Handle self, Handle, Handle, std::int64_t) {
  std::uint64_t r = 0;
  Rufe(AusAnsicht(self), [&](MacFenster& f) { r = f.QuellMaske(); });
  return r;
}
void ZSitzungEnde(Handle self, Handle, Handle, MacPunkt, std::uint64_t operation) {
  Rufe(AusAnsicht(self), [&](MacFenster& f) { f.ZiehenBeendet(operation); });
}

// A path as the absolute address of its file: made absolute, percent-encoded but for the
// unreserved characters and "/".
std::u16string DateiAdresse(const std::u16string& pfad) {
  if (pfad.empty() || pfad.find(u'\0') != std::u16string::npos)
    throw ArgumentFehler("Der Pfad „" + Utf16ZuUtf8(pfad) + "“ lässt sich nicht als Dateiadresse schreiben.", "daten");
  const std::string voll = VollerPfad(Utf16ZuUtf8(pfad));
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string a = "file://";
  // The byte has to be unsigned: as a negative char, c >> 4 would index in front of Hex.
  for (unsigned char c : voll) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      a += static_cast<char>(c);
    } else {
      a += '%';
      a += Hex[c >> 4];
      a += Hex[c & 15];
    }
  }
  return Utf8ZuUtf16(a);
}

template <class F>
ObjCMethode M(const char* sel, const char* typen, F* f) {
  return {sel, typen, reinterpret_cast<std::intptr_t>(f)};
}

}  // namespace

// The classes are registered with the Objective-C runtime once per process, on the first call; the
// static initialiser makes later windows share the same pair. A second registration under the same
// names would not be possible.
std::pair<Handle, Handle> MacKlassen::Klassen() {
  static const std::pair<Handle, Handle> k = [] {
    std::vector<ObjCMethode> methoden = {M("isFlipped", "B@:", &Ja), M("acceptsFirstResponder", "B@:", &Ja), M("acceptsFirstMouse:", "B@:@", &JaMit),
         M("ostrelTakt:", "v@:@", &AnsichtTakt), M("cursorUpdate:", "v@:@", &AnsichtZeiger),
         M("mouseDown:", "v@:@", &AnsichtMaus), M("mouseUp:", "v@:@", &AnsichtMaus),
         M("mouseDragged:", "v@:@", &AnsichtMaus), M("mouseMoved:", "v@:@", &AnsichtMaus),
         M("mouseExited:", "v@:@", &AnsichtMaus), M("rightMouseDown:", "v@:@", &AnsichtMaus),
         M("rightMouseUp:", "v@:@", &AnsichtMaus), M("rightMouseDragged:", "v@:@", &AnsichtMaus),
         M("otherMouseDown:", "v@:@", &AnsichtMaus), M("otherMouseUp:", "v@:@", &AnsichtMaus),
         M("otherMouseDragged:", "v@:@", &AnsichtMaus), M("scrollWheel:", "v@:@", &AnsichtRad),
         M("keyDown:", "v@:@", &AnsichtRunter), M("keyUp:", "v@:@", &AnsichtHoch),
         M("flagsChanged:", "v@:@", &AnsichtUmschalt), M("performKeyEquivalent:", "B@:@", &AnsichtKuerzel),
         M("hasMarkedText", "B@:", &THatMarkierung), M("markedRange", "{_NSRange=QQ}@:", &TMarkiert),
         M("selectedRange", "{_NSRange=QQ}@:", &TAuswahl),
         M("setMarkedText:selectedRange:replacementRange:", "v@:@{_NSRange=QQ}{_NSRange=QQ}", &TSetzeMarkierung),
         M("unmarkText", "v@:", &TEntmarkiere), M("validAttributesForMarkedText", "@@:", &TAttribute),
         M("attributedSubstringForProposedRange:actualRange:", "@@:{_NSRange=QQ}^{_NSRange=QQ}", &TTeiltext),
         M("insertText:replacementRange:", "v@:@{_NSRange=QQ}", &TFuegeEin),
         M("characterIndexForPoint:", "Q@:{CGPoint=dd}", &TIndex),
         M("firstRectForCharacterRange:actualRange:",
           "{CGRect={CGPoint=dd}{CGSize=dd}}@:{_NSRange=QQ}^{_NSRange=QQ}", &TCaret),
         M("doCommandBySelector:", "v@::", &TBefehl)};
    // The accessibility and dragging methods join the same view class, so they have to be in the
    // list before Baue creates it.
    for (const ObjCMethode& m : MacBarriere::AnsichtMethoden()) methoden.push_back(m);
    for (const ObjCMethode& m : MacFenster::ZiehMethoden()) methoden.push_back(m);
    Handle ansicht = ObjCKlasse::Baue("OstrelAnsicht", "NSView", methoden, {"NSTextInputClient", "NSDraggingSource"});
    Handle delegat = ObjCKlasse::Baue(
        "OstrelFensterDelegat", "NSObject",
        {M("windowShouldClose:", "B@:@", &DSollSchliessen), M("windowWillClose:", "v@:@", &DGeschlossen),
         M("windowDidResize:", "v@:@", &DGroesse), M("windowDidMove:", "v@:@", &DLage),
         M("windowDidChangeBackingProperties:", "v@:@", &DSkalierung), M("windowDidBecomeKey:", "v@:@", &DSchluessel),
         M("windowDidResignKey:", "v@:@", &DNichtSchluessel), M("windowDidMiniaturize:", "v@:@", &DMini),
         M("windowDidDeminiaturize:", "v@:@", &DNichtMini), M("windowDidEnterFullScreen:", "v@:@", &DVollbild),
         M("windowDidExitFullScreen:", "v@:@", &DVollbild)},
        {"NSWindowDelegate"});
    return std::pair{ansicht, delegat};
  }();
  return k;
}

// Both handles lead to the same window pointer, which the maps do not own. Vergiss must run before
// the window's memory goes away, and Geschlossen sees to that.
void MacKlassen::Eintrage(Handle ansicht, Handle delegat, MacFenster* fenster) {
  std::lock_guard l(Karte().sperre);
  Karte().ansichten[ansicht] = fenster;
  Karte().delegaten[delegat] = fenster;
}
void MacKlassen::Vergiss(Handle ansicht, Handle delegat) {
  std::lock_guard l(Karte().sperre);
  Karte().ansichten.erase(ansicht);
  Karte().delegaten.erase(delegat);
}
// The lock is held for the lookup only and is free again before the window's method runs. That
// method may itself look up a window, as LiesZiehdaten does, and std::mutex cannot be locked twice
// by one thread.
MacFenster* MacKlassen::ZurAnsicht(Handle a) {
  std::lock_guard l(Karte().sperre);
  auto it = Karte().ansichten.find(a);
  return it == Karte().ansichten.end() ? nullptr : it->second;
}
MacFenster* MacKlassen::ZumDelegat(Handle d) {
  std::lock_guard l(Karte().sperre);
  auto it = Karte().delegaten.find(d);
  return it == Karte().delegaten.end() ? nullptr : it->second;
}

// Creates the native objects in the order their callbacks need and remembers the calling thread as
// the owner. The callback given to folge_ leads to Gib, so events from there pass the same gate as
// the others.
MacFenster::MacFenster(MacHost* host, const FensterOptionen& optionen)
    : host_(host), besitzer_(std::this_thread::get_id()), folge_([this](const EingabeEreignis& e) { Gib(e); }) {
  auto [ansichtKlasse, delegatKlasse] = MacKlassen::Klassen();
  groesse_ = optionen.get_BegrenzteGroesse();
  const double w = groesse_.Width, h = groesse_.Height;
  fenster_ = ObjC::IdFenster(ObjC::Id(K<"NSWindow">(), S<"alloc">()), S<"initWithContentRect:styleMask:backing:defer:">(), 0,
                             0, w, h, 15, 2, false);
  if (!fenster_) throw UngueltigeOperation("NSWindow ließ sich nicht anlegen.");
  // Without this AppKit would release the window on closing, and Geschlossen, which gives up the
  // reference from alloc itself, would release it a second time.
  ObjC::VBool(fenster_, S<"setReleasedWhenClosed:">(), false);
  ansicht_ = ObjC::IdRechteck(ObjC::Id(ansichtKlasse, S<"alloc">()), S<"initWithFrame:">(), 0, 0, w, h);
  delegat_ = ObjC::Id(ObjC::Id(delegatKlasse, S<"alloc">()), S<"init">());
  // Registered before the view and delegate are attached, because AppKit may call them from then
  // on and a call that finds no entry is dropped.
  MacKlassen::Eintrage(ansicht_, delegat_, this);
  // The layer has to be asked for before it is read on the next line. It is retained there, since
  // Geschlossen gives up one reference to it.
  ObjC::VBool(ansicht_, S<"setWantsLayer:">(), true);
  ebene_ = ObjC::Id(ObjC::Id(ansicht_, S<"layer">()), S<"retain">());
  ObjC::V(fenster_, S<"setContentView:">(), ansicht_);
  ObjC::V(fenster_, S<"setDelegate:">(), delegat_);
  ObjC::VU(fenster_, S<"setCollectionBehavior:">(), 0x80);
  ObjC::VBool(fenster_, S<"setAcceptsMouseMovedEvents:">(), true);
  Handle bereich = ObjC::IdVerfolgung(ObjC::Id(K<"NSTrackingArea">(), S<"alloc">()),
                                      S<"initWithRect:options:owner:userInfo:">(), 0, 0, 0, 0, 0x287, ansicht_, 0);
  ObjC::V(ansicht_, S<"addTrackingArea:">(), bereich);
  // The view holds the tracking area now, so the reference from alloc is given back.
  ObjC::V(bereich, ObjC::SelRelease());
  ObjC::V(fenster_, S<"center">());
  skala_ = Plattformmass::Begrenze(ObjC::D(fenster_, S<"backingScaleFactor">()));
  ObjC::VDouble(ebene_, S<"setContentsScale:">(), skala_);
  SetzeTitel(optionen.Titel);
  MeldeZiehtypenAn();
}

// Does the teardown if no close has done it yet. Exceptions end here, as one that left a
// destructor would terminate the program.
MacFenster::~MacFenster() {
  try {
    if (!geschlossen_) Geschlossen();
  } catch (...) {
  }
}

// The owner is the thread that ran the constructor. Public calls that change the window check this
// first and throw instead of reaching AppKit from elsewhere.
void MacFenster::PruefeThread() const {
  if (std::this_thread::get_id() != besitzer_)
    throw UngueltigeOperation("Ein Fenster gehört dem Thread, der es erzeugt hat.");
}

void MacFenster::Melde(FensterAenderungsArt art) { Geaendert.Ausloesen(FensterAenderung{art, groesse_, skala_}); }

// The gate for all input: events that arrive while the window is closed or its input is blocked
// are dropped, not kept for later. Window changes go through Melde and are not held back here.
void MacFenster::Gib(const EingabeEreignis& e) {
  if (geschlossen_ || get_EingabeGesperrt()) return;
  Eingabe.Ausloesen(e);
}

// Converting from view nil means from window coordinates. The view answers isFlipped with true, so
// the result counts downward from its top left corner, in points.
graphics::Point MacFenster::LageIm(Handle e) const {
  MacPunkt p = ObjC::Punkt(e, S<"locationInWindow">());
  MacPunkt v = ObjC::Punkt(ansicht_, S<"convertPoint:fromView:">(), p.X, p.Y, 0);
  return {MacEingabe::Endlich(v.X), MacEingabe::Endlich(v.Y)};
}

// Combines two sources: the event says which button changed, while the buttons held are asked from
// NSEvent's class and not from the event. Pressing the left button gives held Links, changed Links
// and pressure 0.5; a plain move gives Keine for both and pressure 0.
void MacFenster::Maus(Handle e) {
  std::uint64_t typ = ObjC::U(e, S<"type">());
  auto lage = LageIm(e);
  auto mod = MacEingabe::Modifikatoren(ObjC::U(e, S<"modifierFlags">()));
  auto gehalten = MacEingabe::Gedrueckt(ObjC::U(K<"NSEvent">(), S<"pressedMouseButtons">()));
  const EingabeArt art = MacEingabe::Zeigerart(typ);
  // Remembered so that SetzeCursor changes the visible pointer only while it is over this view.
  zeigerDrin_ = art != EingabeArt::ZeigerVerlassen;
  ZeigerTasten geaendert = (art == EingabeArt::ZeigerGedrueckt || art == EingabeArt::ZeigerLosgelassen)
                               ? MacEingabe::Knopf(ObjC::L(e, S<"buttonNumber">()))
                               : ZeigerTasten::Keine;
  float druck = gehalten != ZeigerTasten::Keine ? 0.5f : 0.0f;
  Gib(EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, gehalten, geaendert, mod, Millisekunden(), lage.X, lage.Y,
                              druck));
}

void MacFenster::Rad(Handle e) {
  auto [x, y] = MacEingabe::Rad(ObjC::B(e, S<"hasPreciseScrollingDeltas">()), ObjC::D(e, S<"scrollingDeltaX">()),
                                ObjC::D(e, S<"scrollingDeltaY">()));
  // An event whose deltas are both zero, or not finite and so turned to zero, moves nothing and is
  // not passed on.
  if (x == 0 && y == 0) return;
  auto lage = LageIm(e);
  Gib(EingabeEreignis::Rad(1, MacEingabe::Modifikatoren(ObjC::U(e, S<"modifierFlags">())), Millisekunden(), lage.X,
                           lage.Y, x, y));
}

// Works in two stages: first the key event for the toolkit, then for a key down the text it
// produces. Whether a composition is running is read before the event reaches the input method,
// because handling it may end the composition.
void MacFenster::Taste(Handle e, bool runter) {
  std::uint16_t code = ObjC::KurzU(e, S<"keyCode">());
  std::u16string zeichen = ObjC::LiesText(ObjC::Id(e, S<"charactersIgnoringModifiers">()), 64);
  auto mod = MacEingabe::Modifikatoren(ObjC::U(e, S<"modifierFlags">()));
  markiert_.Gleiche();
  const bool komponiert = markiert_.get_HatMarkierung();
  // The toolkit never sees a key up whose key down an input method took.
  bool liefern;
  if (runter) {
    liefern = !komponiert;
    // Notes the code so that its key up can be held back. If Return confirms a composition, its
    // down puts 36 in the set; the up then erases one entry and is not delivered. A later down
    // outside a composition clears a leftover entry.
    if (komponiert) unterdrueckt_.insert(code);
    else unterdrueckt_.erase(code);
  } else {
    liefern = unterdrueckt_.erase(code) == 0;
  }
  if (liefern) {
    // Uses the first character without modifiers, so letters follow the keyboard layout; with no
    // character the key code decides alone.
    Key k = MacEingabe::Taste(code, zeichen.empty() ? u'\0' : zeichen[0]);
    bool wiederholt = runter && ObjC::B(e, S<"isARepeat">());
    Gib(EingabeEreignis::Taste(runter, k, mod, wiederholt, Millisekunden(), 0));
  }
  // Command or Control held means a shortcut, not text.
  if (!runter || geschlossen_ || (mod & (ModifierKeys::Control | ModifierKeys::Windows)) != ModifierKeys::None) return;
  // With an input method the text comes back through FuegeEin or Markiere, called by AppKit during
  // interpretKeyEvents:. Without one the event's characters are inserted directly, so nothing can
  // be composed. The closed state is tested again just above because a handler of the key event
  // may have closed the window.
  if (eingabeMethode_) {
    ObjC::Pool pool;
    ObjC::V(ansicht_, S<"interpretKeyEvents:">(), ObjC::Id(K<"NSArray">(), S<"arrayWithObject:">(), e));
  } else {
    markiert_.Fuege(ObjC::LiesText(ObjC::Id(e, S<"characters">()), 256), Millisekunden(), mod);
  }
}

bool MacFenster::HatMarkierung() {
  markiert_.Gleiche();
  return markiert_.get_HatMarkierung();
}
// The composition is reported as a document of its own that starts at 0, not as a position in the
// edited field. While nothing is marked the location is NSNotFound.
NSRange MacFenster::MarkierterBereich() {
  if (!HatMarkierung()) return {NSNotFound, 0};
  return {0, markiert_.get_Text().size()};
}
NSRange MacFenster::AusgewaehlterBereich() {
  markiert_.Gleiche();
  return {static_cast<std::uint64_t>(markiert_.get_Auswahl()), 0};
}
void MacFenster::Markiere(Handle text, NSRange auswahl) {
  // AppKit's location is 64 bits wide and may be NSNotFound, so it is capped at the largest int32
  // before narrowing; a plain cast could turn it negative.
  const auto stelle = static_cast<std::int32_t>(std::min<std::uint64_t>(auswahl.location, 2147483647));
  markiert_.Markiere(ObjC::LiesText(text, 16384), stelle, Millisekunden());
}
void MacFenster::Entmarkiere() { markiert_.Entmarkiere(Millisekunden()); }
void MacFenster::FuegeEin(Handle text) { markiert_.Fuege(ObjC::LiesText(text, 16384), Millisekunden(), ModifierKeys::None); }

// Places the input method's candidate window. The caret rectangle is the one last handed to
// SetzeTexteingabe, relative to the content, and the content's place on screen is read anew
// because the window may have moved since.
MacRechteck MacFenster::CaretAufBildschirm() {
  const Inhaltslage i = InhaltAufBildschirm();
  const auto& c = texteingabe_.Caret;
  return MacGeometrie::CaretAufBildschirm(i.Links, i.Unten, i.Hoehe, c.X, c.Y, c.Width, c.Height);
}

void MacFenster::SetzeTexteingabe(const TexteingabeZustand& zustand) {
  PruefeThread();
  texteingabe_ = zustand;
  // With no active text field the input method counts as allowed; only an active field can turn it
  // off.
  eingabeMethode_ = zustand.Aktiv ? zustand.ImeErlaubt : true;
  if (eingabeMethode_) return;
  // A field without an input method (a password field) ends a running composition.
  markiert_.Gleiche();
  if (markiert_.get_HatMarkierung()) markiert_.Markiere(u"", 0, Millisekunden());
  if (geschlossen_) return;
  ObjC::Pool pool;
  // AppKit's input context keeps its own record of the composition, so it has to be told as well
  // once markiert_ is empty.
  if (Handle k = ObjC::Id(ansicht_, S<"inputContext">())) ObjC::V(k, S<"discardMarkedText">());
}

std::optional<std::u16string> MacFenster::LeseText() {
  PruefeThread();
  ObjC::Pool pool;
  Handle s = ObjC::Id(ObjC::Id(K<"NSPasteboard">(), S<"generalPasteboard">()), S<"stringForType:">(), Texttyp());
  if (!s) return std::nullopt;
  return ObjC::LiesText(s, AblageBytes);
}

bool MacFenster::SchreibeText(std::u16string text) {
  PruefeThread();
  // KuerzeUtf8 gives the number of UTF-16 units to keep so that the text fits the byte limit; the
  // resize then cuts there.
  const std::int32_t n = MacRegeln::KuerzeUtf8(text.data(), static_cast<std::int32_t>(text.size()), AblageBytes);
  text.resize(static_cast<std::size_t>(n));
  ObjC::Pool pool;
  Handle tafel = ObjC::Id(K<"NSPasteboard">(), S<"generalPasteboard">());
  // The pasteboard must be cleared before it is written: this takes ownership of it and removes
  // the previous owner's types.
  ObjC::L(tafel, S<"clearContents">());
  return ObjC::B(tafel, S<"setString:forType:">(), ObjC::Text(text), Texttyp());
}

std::vector<ObjCMethode> MacFenster::ZiehMethoden() {
  return {M("draggingEntered:", "Q@:@", &ZBetreten),
          M("draggingUpdated:", "Q@:@", &ZAktualisiert),
          M("draggingExited:", "v@:@", &ZVerlassen),
          M("prepareForDragOperation:", "B@:@", &ZVorbereiten),
          M("performDragOperation:", "B@:@", &ZAblegen),
          M("draggingSession:sourceOperationMaskForDraggingContext:", "Q@:@q", &ZQuellMaske),
          M("draggingSession:endedAtPoint:operation:", "v@:@{CGPoint=dd}Q", &ZSitzungEnde)};
}

void MacFenster::MeldeZiehtypenAn() {
  ObjC::Pool pool;
  Handle typen = ObjC::Id(K<"NSMutableArray">(), S<"array">());
  // The order of Ziehtypen is part of the contract. LiesZiehdaten and ZieheHinausAsync use index 0
  // for file addresses, 1 for web addresses and 2 for text, and LiesZiehdaten also reads HTML at
  // 3.
  for (std::string_view t : MacZiehen::Ziehtypen) ObjC::V(typen, S<"addObject:">(), ObjC::Text(Utf8ZuUtf16(t)));
  ObjC::V(ansicht_, S<"registerForDraggedTypes:">(), typen);
}

graphics::Point MacFenster::ZiehLage(Handle info) const {
  MacPunkt p = ObjC::Punkt(info, S<"draggingLocation">());
  MacPunkt v = ObjC::Punkt(ansicht_, S<"convertPoint:fromView:">(), p.X, p.Y, 0);
  return {MacEingabe::Endlich(v.X), MacEingabe::Endlich(v.Y)};
}

ModifierKeys MacFenster::Umschalter() const {
  return MacEingabe::Modifikatoren(ObjC::U(K<"NSEvent">(), S<"modifierFlags">()));
}

// Asks the toolkit and answers AppKit in one call: the event goes out through Gib, and the effect
// is then read from the manager's current host drop. So the answer depends on the handlers having
// run by the time Gib returns.
NSDragOperation MacFenster::Darueber(Handle info, bool mitDaten) {
  const DragDropEffects erlaubt = MacZiehen::Wirkungen(ObjC::U(info, S<"draggingSourceOperationMask">()));
  const graphics::Point p = ZiehLage(info);
  std::shared_ptr<DataObject> daten = mitDaten ? LiesZiehdaten(info) : nullptr;
  Gib(EingabeEreignis::Ablage(EingabeArt::AblageDarueber, std::move(daten), erlaubt, Umschalter(), Millisekunden(), p.X,
                              p.Y));
  // A window that took no input (closed, or blocked by a dialog) accepts nothing.
  DragDropEffects angenommen = DragDropEffects::None;
  if (verwaltung_ && !geschlossen_ && !get_EingabeGesperrt())
    if (const auto& z = verwaltung_->get_HostAblage()) angenommen = z->get_Effekt();
  // The answer is cut to what the source allows. If the source permits copying alone and the
  // toolkit asks for a move, nothing is left and the drop is refused.
  return MacZiehen::Operation(erlaubt & angenommen);
}

// Reads the data again at the drop itself. The result is true only if the window could take input
// and the toolkit's last drop effect is not None; a false tells AppKit that the drop failed.
bool MacFenster::LegeAb(Handle info) {
  const DragDropEffects erlaubt = MacZiehen::Wirkungen(ObjC::U(info, S<"draggingSourceOperationMask">()));
  const graphics::Point p = ZiehLage(info);
  Gib(EingabeEreignis::Ablage(EingabeArt::AblageAbgelegt, LiesZiehdaten(info), erlaubt, Umschalter(), Millisekunden(),
                              p.X, p.Y));
  return verwaltung_ && !geschlossen_ && !get_EingabeGesperrt() &&
         verwaltung_->get_LetzterAblageeffekt() != DragDropEffects::None;
}

void MacFenster::Verlassen() {
  Gib(EingabeEreignis::Ablage(EingabeArt::AblageVerlassen, nullptr, DragDropEffects::None, ModifierKeys::None,
                              Millisekunden(), 0, 0));
}

std::shared_ptr<DataObject> MacFenster::LiesZiehdaten(Handle info) {
  // A drag of this process's own window keeps every format of what it drags.
  if (MacFenster* quelle = MacKlassen::ZurAnsicht(ObjC::Id(info, S<"draggingSource">())))
    if (quelle->ziehtHinaus_ && quelle->ziehdaten_) return quelle->ziehdaten_;
  ObjC::Pool pool;
  std::u16string adressen;
  std::optional<std::u16string> text, html;
  Handle tafel = ObjC::Id(info, S<"draggingPasteboard">());
  Handle eintraege = tafel ? ObjC::Id(tafel, S<"pasteboardItems">()) : 0;
  // The item count comes from another program, so it is capped; items past the limit are ignored.
  const std::uint64_t n = eintraege ? std::min(ObjC::U(eintraege, S<"count">()), HoechstensEintraege) : 0;
  auto lies = [](Handle eintrag, std::string_view typ) -> std::optional<std::u16string> {
    Handle s = ObjC::Id(eintrag, S<"stringForType:">(), ObjC::Text(Utf8ZuUtf16(typ)));
    if (!s) return std::nullopt;
    return ObjC::LiesText(s, HoechstensZiehBytes);
  };
  for (std::uint64_t i = 0; i < n; ++i) {
    Handle e = ObjC::Id(eintraege, S<"objectAtIndex:">(), static_cast<Handle>(i));
    if (!e) continue;
    // An item gives one address at most: the web address is asked for only if there is no file
    // address. Addresses gather over all items, each ended by CR LF, while text and HTML are taken
    // from the first item that has them.
    auto adresse = lies(e, MacZiehen::Ziehtypen[0]);
    if (!adresse) adresse = lies(e, MacZiehen::Ziehtypen[1]);
    if (adresse) adressen += *adresse + u"\r\n";
    if (!text) text = lies(e, MacZiehen::Ziehtypen[2]);
    if (!html) html = lies(e, MacZiehen::Ziehtypen[3]);
  }
  std::map<std::string_view, std::string> nutzlast;
  if (!adressen.empty()) nutzlast[Ziehformate::TypUriListe] = Utf16ZuUtf8(adressen);
  if (text) nutzlast[Ziehformate::TextTypen[0]] = Utf16ZuUtf8(*text);
  if (html) nutzlast[Ziehformate::TypHtml] = Utf16ZuUtf8(*html);
  return Ziehformate::AusTypen([&](std::string_view typ, std::span<const std::uint8_t>& bytes) {
    auto it = nutzlast.find(typ);
    if (it == nutzlast.end()) return false;
    // The span points into the strings held by nutzlast, so it is valid only until this method
    // returns.
    bytes = {reinterpret_cast<const std::uint8_t*>(it->second.data()), it->second.size()};
    return true;
  });
}

// Starts a drag out of this window and returns a task that ZiehenBeendet, or a close in mid-drag,
// completes with the effect. One drag at a time is allowed per window. Other programs are offered
// addresses and text; a window of this process gets the whole DataObject through LiesZiehdaten.
Aufgabe<DragDropEffects> MacFenster::ZieheHinausAsync(std::shared_ptr<DataObject> daten, DragDropEffects erlaubt) {
  if (!daten) throw NullArgumentFehler("daten");
  PruefeThread();
  if (ziehtHinaus_) throw UngueltigeOperation(ZiehtSchon);
  if (geschlossen_) throw UngueltigeOperation(ZiehenUnmoeglich);
  ObjC::Pool pool;
  Handle objekte = ObjC::Id(K<"NSMutableArray">(), S<"array">());
  auto fuege = [&](const std::u16string& text, std::string_view typ) {
    Handle eintrag = ObjC::Id(ObjC::Id(K<"NSPasteboardItem">(), S<"alloc">()), S<"init">());
    ObjC::B(eintrag, S<"setString:forType:">(), ObjC::Text(text), ObjC::Text(Utf8ZuUtf16(typ)));
    Handle objekt = ObjC::Id(ObjC::Id(K<"NSDraggingItem">(), S<"alloc">()), S<"initWithPasteboardWriter:">(), eintrag);
    ObjC::IdRechteckId(objekt, S<"setDraggingFrame:contents:">(), 0, 0, 32, 32, 0);
    ObjC::V(objekte, S<"addObject:">(), objekt);
    // The array holds the dragging item and the item holds its pasteboard entry, so both
    // references from alloc are given back here.
    ObjC::V(objekt, ObjC::SelRelease());
    ObjC::V(eintrag, ObjC::SelRelease());
  };
  // Addresses first, so a path that is no file address fails before anything is added.
  // The lists are held here: a range over a temporary's pointee would outlive it.
  const auto pfade = daten->AlleDateipfade();
  const auto webadressen = daten->GetAdressen();
  std::vector<std::u16string> dateien;
  for (const auto& pfad : *pfade) dateien.push_back(DateiAdresse(pfad));
  for (const auto& a : dateien) fuege(a, MacZiehen::Ziehtypen[0]);
  for (const auto& a : *webadressen) fuege(a, MacZiehen::Ziehtypen[1]);
  if (auto t = daten->GetText()) fuege(*t, MacZiehen::Ziehtypen[2]);
  Handle ereignis = ObjC::Id(MacHost::Anwendung(), S<"currentEvent">());
  ziehende_.emplace();
  // Set before the session begins, because AppKit may ask for QuellMaske while it is starting, and
  // a drag over a window of this process reads ziehdaten_.
  ziehtHinaus_ = true;
  ziehdaten_ = std::move(daten);
  ziehErlaubt_ = Bereinigt(erlaubt);
  // The task is fetched now because ZiehenBeendet moves ziehende_ away; if the drag ended within
  // the call below, there would be nothing left to fetch it from.
  Aufgabe<DragDropEffects> aufgabe = ziehende_->get_Aufgabe();
  Handle sitzung = 0;
  try {
    sitzung = ObjC::Id(ansicht_, S<"beginDraggingSessionWithItems:event:source:">(), objekte, ereignis, ansicht_);
  } catch (...) {
    sitzung = 0;
  }
  // A session that never began would never end: nothing has started then.
  if (!sitzung && ziehtHinaus_) {
    ziehtHinaus_ = false;
    ziehdaten_.reset();
    ziehende_.reset();
    ziehErlaubt_ = DragDropEffects::None;
    throw UngueltigeOperation(ZiehenUnmoeglich);
  }
  return aufgabe;
}

NSDragOperation MacFenster::QuellMaske() const { return ziehtHinaus_ ? MacZiehen::Maske(ziehErlaubt_) : 0; }

// Ends the drag once; a call without a running drag, for instance after a close has ended it, does
// nothing. The fields are moved out or cleared before handlers run, so code called from here sees
// no drag and may start another.
void MacFenster::ZiehenBeendet(NSDragOperation operation) {
  if (!ziehtHinaus_) return;
  const DragDropEffects erlaubt = ziehErlaubt_;
  auto ende = std::exchange(ziehende_, std::nullopt);
  ziehtHinaus_ = false;
  ziehdaten_.reset();
  ziehErlaubt_ = DragDropEffects::None;
  // The system kept the release that ended the drag: the toolkit hears it here, before
  // the task completes, so an awaiter that goes on at once (one without a context to post
  // to) and closes the window cannot swallow it.
  // A handler that throws still lets the drag end.
  std::exception_ptr fehler;
  try {
    if (!geschlossen_) {
      // There is no mouse event to take a position from, so the pointer's present place in the
      // window is asked for and converted as in LageIm.
      MacPunkt p = ObjC::Punkt(fenster_, S<"mouseLocationOutsideOfEventStream">());
      MacPunkt v = ObjC::Punkt(ansicht_, S<"convertPoint:fromView:">(), p.X, p.Y, 0);
      Gib(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, 1, ZeigerArt::Maus, ZeigerTasten::Keine,
                                  ZeigerTasten::Links, ModifierKeys::None, Millisekunden(), MacEingabe::Endlich(v.X),
                                  MacEingabe::Endlich(v.Y), 0.5f));
    }
  } catch (...) {
    fehler = std::current_exception();
  }
  // The effect is cut to what was allowed at the start. The error from the handler is rethrown
  // only afterwards, so that the task completes in either case.
  if (ende) ende->Erfuelle(erlaubt & MacZiehen::Wirkungen(operation));
  if (fehler) std::rethrow_exception(fehler);
}

void MacFenster::SetzeCursor(CursorPtr cursor) {
  if (!cursor) throw NullArgumentFehler("cursor");
  PruefeThread();
  if (geschlossen_) return;
  cursor_ = std::move(cursor);
  // The native pointer is made for the current scale and remembered. If the mouse is outside, it
  // is not set now; ZeigerAktualisieren sets it when AppKit sends cursorUpdate:.
  letzterZeiger_ = zeiger_.Setze(cursor_, skala_);
  if (zeigerDrin_ && letzterZeiger_) ObjC::V(letzterZeiger_, S<"set">());
}

void MacFenster::ZeigerAktualisieren() {
  zeigerDrin_ = true;
  if (letzterZeiger_) ObjC::V(letzterZeiger_, S<"set">());
}

namespace {
// AppKit measures y upward from the bottom of the first screen in this list, so its height is what
// turns positions into ones counted from the top. Without a screen the height is 0.
double Bildschirmhoehe() {
  Handle liste = ObjC::Id(K<"NSScreen">(), S<"screens">());
  if (!liste || ObjC::U(liste, S<"count">()) == 0) return 0;
  Handle erster = ObjC::Id(liste, S<"objectAtIndex:">(), Handle{0});
  return ObjC::Rechteck(erster, S<"frame">()).Hoehe;
}
}  // namespace

graphics::Point MacFenster::get_Lage() const {
  const MacRechteck f = ObjC::Rechteck(fenster_, S<"frame">());
  return MacGeometrie::LageAusRahmen(f.X, f.Y, groesse_.Height, Bildschirmhoehe());
}

void MacFenster::SetzeLage(double x, double y) {
  PruefeThread();
  if (geschlossen_) return;
  const MacRechteck f = ObjC::Rechteck(fenster_, S<"frame">());
  const graphics::Point p = MacGeometrie::RahmenObenLinks(x, y, f.Hoehe, groesse_.Height, Bildschirmhoehe());
  ObjC::VPunkt(fenster_, S<"setFrameTopLeftPoint:">(), p.X, p.Y);
}

void MacFenster::LageGeaendert() {
  if (geschlossen_) return;
  const graphics::Point p = get_Lage();
  // NaN is unequal to itself, so without the second test a NaN position would be reported on each
  // move notification. The first report goes through regardless, since gemeldeteLage_ is still
  // empty.
  auto gleich = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  if (gemeldeteLage_ && gleich(gemeldeteLage_->X, p.X) && gleich(gemeldeteLage_->Y, p.Y)) return;
  gemeldeteLage_.emplace(p);
  Melde(FensterAenderungsArt::Lage);
}

void MacFenster::SetzeRichtung(bool rechtsNachLinks) {
  if (geschlossen_) return;
  ObjC::VU(fenster_, S<"setWindowTitlebarLayoutDirection:">(), rechtsNachLinks ? 1 : 0);
}

// Lets the toolkit take a shortcut before AppKit's own handling. If the rule picks it, the event
// runs through Taste as a key down, and the true returned keeps AnsichtKuerzel from passing it to
// the superclass.
bool MacFenster::KuerzelSelbst(Handle e) {
  auto flags = static_cast<std::uint32_t>(ObjC::U(e, S<"modifierFlags">()));
  std::u16string zeichen = ObjC::LiesText(ObjC::Id(e, S<"charactersIgnoringModifiers">()), 64);
  bool erster = ObjC::Id(fenster_, S<"firstResponder">()) == ansicht_;
  if (!MacRegeln::KuerzelSelbst(flags, zeichen, erster)) return false;
  Taste(e, true);
  return true;
}

// Modifier keys send no keyDown: or keyUp:, so their direction is worked out from the flags. Code
// 56 with flags 0x20002 is LeftShift pressed; the same code with the Shift bit gone is its
// release.
void MacFenster::Umschalttaste(Handle e) {
  std::uint16_t code = ObjC::KurzU(e, S<"keyCode">());
  std::uint64_t flags = ObjC::U(e, S<"modifierFlags">());
  auto [umschalt, gedrueckt] = MacEingabe::UmschaltGedrueckt(code, flags);
  if (!umschalt) return;
  Gib(EingabeEreignis::Taste(gedrueckt, MacEingabe::AusCode(code), MacEingabe::Modifikatoren(flags), false,
                             Millisekunden(), 0));
}

// Works once; later calls return at the top. A state chosen before showing was only stored by
// SetzeZustand and is applied here, which needs gezeigt_ to be set already.
void MacFenster::Zeige() {
  PruefeThread();
  if (geschlossen_ || gezeigt_) return;
  gezeigt_ = true;
  ObjC::V(fenster_, S<"makeKeyAndOrderFront:">(), 0);
  ObjC::VBool(MacHost::Anwendung(), S<"activateIgnoringOtherApps:">(), true);
  if (gewuenschterZustand_ != WindowState::Normal) SetzeZustand(gewuenschterZustand_);
  FordereBildAn();
}

// Requests one frame, however often it is called before the next tick. The clock is created on
// first use; after that a paused display link is woken, while the timer runs on and needs no
// waking.
void MacFenster::FordereBildAn() {
  if (geschlossen_) return;
  bildGewuenscht_ = true;
  if (!takt_) LegeBildtaktAn();
  else if (anzeigeTakt_) ObjC::VBool(takt_, S<"setPaused:">(), false);
}

// Prefers a display link and falls back on a repeating timer. Either one is retained, because
// Geschlossen invalidates and releases it. Only the link sets anzeigeTakt_, which marks the clock
// that can be paused.
void MacFenster::LegeBildtaktAn() {
  if (ObjC::B(ansicht_, S<"respondsToSelector:">(), S<"displayLinkWithTarget:selector:">())) {
    Handle link = ObjC::Id(ansicht_, S<"displayLinkWithTarget:selector:">(), ansicht_, S<"ostrelTakt:">());
    takt_ = ObjC::Id(link, S<"retain">());
    ObjC::V(takt_, S<"addToRunLoop:forMode:">(), ObjC::Id(K<"NSRunLoop">(), S<"mainRunLoop">()),
            ObjC::Laufmodus("NSRunLoopCommonModes"));
    anzeigeTakt_ = true;
  } else {
    Handle t = ObjC::IdZeitgeber(K<"NSTimer">(), S<"scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:">(),
                                 Taktdauer, ansicht_, S<"ostrelTakt:">(), 0, true);
    takt_ = ObjC::Id(t, S<"retain">());
  }
}

void MacFenster::Takt() {
  if (geschlossen_) return;
  if (bildGewuenscht_) {
    // Cleared before the handlers run, so that a request made while drawing survives for the next
    // tick. An animation that asks again in each frame thus keeps the clock running, and the first
    // tick without a request pauses the link.
    bildGewuenscht_ = false;
    BildTakt.Ausloesen(Millisekunden());
    if (bildGewuenscht_) return;
  }
  // takt_ is tested because a handler may have closed the window, which sets it to 0.
  if (anzeigeTakt_ && takt_) ObjC::VBool(takt_, S<"setPaused:">(), true);
}

// Shows a frame through the GPU if that works, otherwise through one of two bitmaps set as the
// layer's contents. The surface must hold the complete picture each time and not just the changed
// rectangles, because a whole fill, or the rectangles of the missed frame, may be copied from it.
void MacFenster::ZeigeBereiche(std::span<const raster::PixelRechteck> bereiche,
                               std::shared_ptr<const raster::PixelFlaeche> flaeche) {
  if (!flaeche) throw NullArgumentFehler("flaeche");
  PruefeThread();
  const std::int32_t w = flaeche->get_Breite(), h = flaeche->get_Hoehe();
  if (geschlossen_ || w <= 0 || h <= 0) return;
  // Read before Zeige, which may set up or give up the compositor; below it tells whether the
  // bitmaps have missed frames.
  const bool hatteGpu = gpu_.get_HatZusammensetzer();
  // Each presented drawable holds the whole composition, so two in a row differ only in
  // this frame's rectangles; named to the Metal layer, the window puts only those. A new
  // compositor or size fills everything, and the window then compares.
  if (hatteGpu && metallSchicht_ && gpuBreite_ == w && gpuHoehe_ == h) NenneBereiche(metallSchicht_, bereiche, *flaeche);
  if (gpu_.Zeige([this] { return MetallFenster(); }, bereiche, *flaeche)) {
    ObjC::VDouble(metallSchicht_, S<"setContentsScale:">(), skala_);
    gpuBreite_ = w;
    gpuHoehe_ = h;
    return;
  }
  // With the size forgotten, the next GPU frame does not count as a continuation. The Metal layer
  // has to go, as it lies above ebene_ and would hide the bitmaps.
  gpuBreite_ = gpuHoehe_ = 0;
  if (metallSchicht_) {
    ObjC::V(metallSchicht_, S<"removeFromSuperlayer">());
    ObjC::V(metallSchicht_, ObjC::SelRelease());
    metallSchicht_ = 0;
  }
  if (hatteGpu) LeereKontexte();  // the bitmaps missed the GPU's frames: filled whole next
  // Two bitmaps by turns: the image of one is still the layer's contents while the other
  // is written, so neither is copied whole; each is brought up to date with this frame's
  // rectangles and those of the frame it missed.
  auto& k = kontexte_[naechster_];
  const auto& anderer = kontexte_[1 - naechster_];
  // A context fits one size only, so a new size frees it and makes another. The colour space is
  // created once, shared by both contexts and freed in Geschlossen.
  if (!k.kontext || k.breite != w || k.hoehe != h) {
    if (k.kontext) ObjC::KontextFrei(k.kontext);
    k = {};
    if (!raum_) raum_ = ObjC::Srgb();
    k.kontext = ObjC::BitmapKontext(nullptr, static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), 8,
                                    4 * static_cast<std::uint64_t>(w), raum_, 8194);
    if (!k.kontext) return;  // this frame is skipped; the next one tries again
    k.breite = w;
    k.hoehe = h;
    k.ganz = true;
  }
  // Asked after the previous image was made from it: the pointer may have moved.
  auto* daten = static_cast<std::uint32_t*>(ObjC::BitmapDaten(k.kontext));
  // Rows are exactly 4 * w bytes with no padding, so the pixels form one run of w * h values: 100
  // by 50 pixels are 400 bytes a row and 5000 values.
  std::span<std::uint32_t> ziel(daten, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  const bool ganz = k.ganz;
  if (ganz) {
    Pixelkopie::Kopiere(*flaeche, flaeche->get_Gesamt(), ziel, w, h, false);
  } else {
    // If frame 5 went into bitmap 0 and frame 6 into bitmap 1, frame 7 goes into bitmap 0 again
    // and copies the rectangles of frames 6 and 7. Leaving out those of frame 6 would bring back
    // old pixels there.
    for (const auto& r : anderer.zuletzt) Pixelkopie::Kopiere(*flaeche, r, ziel, w, h, false);
    for (const auto& r : bereiche) Pixelkopie::Kopiere(*flaeche, r, ziel, w, h, false);
  }
  // A new context is filled whole; the other one misses only this frame's rectangles
  // (a new size or the end of the GPU's frames makes both new).
  k.ganz = false;
  // Kept for the other bitmap, which copies these rectangles on its next turn.
  k.zuletzt.assign(bereiche.begin(), bereiche.end());
  naechster_ = 1 - naechster_;
  // The changed rectangles, for the window's put (points from the top left).
  if (ganz) {
    ObjC::VRechteck(ebene_, S<"setNeedsDisplayInRect:">(), 0, 0, w / skala_, h / skala_);
  } else {
    NenneBereiche(ebene_, bereiche, *flaeche);
  }
  Handle bild = ObjC::BildAusKontext(k.kontext);
  ObjC::V(ebene_, S<"setContents:">(), bild);
  // The layer holds the image now, so the reference from its creation is given back.
  ObjC::BildFrei(bild);
}

// Rectangles are cut to the surface and turned from pixels into points: at scale 2, x 20 and width
// 40 become 10 and 20. Those with nothing left after the cut are skipped.
void MacFenster::NenneBereiche(Handle ebene, std::span<const raster::PixelRechteck> bereiche,
                               const raster::PixelFlaeche& flaeche) {
  for (const auto& r : bereiche) {
    const raster::PixelRechteck t = r.Schnitt(flaeche.get_Gesamt());
    if (t.get_IstLeer()) continue;
    ObjC::VRechteck(ebene, S<"setNeedsDisplayInRect:">(), t.X / skala_, t.Y / skala_, t.Breite / skala_,
                    t.Hoehe / skala_);
  }
}

// Frees both bitmaps and starts again with the first. As the entries are reset, the next bitmap
// frame creates its context anew and fills it whole.
void MacFenster::LeereKontexte() {
  for (auto& k : kontexte_) {
    if (k.kontext) ObjC::KontextFrei(k.kontext);
    k = {};
  }
  naechster_ = 0;
}

// Gives the GPU side a layer to draw into, created on the first call and used again later. Its
// frame and scale are brought up to date on each call. The handle returned is the window's own
// reference and stays valid until the layer is dropped in ZeigeBereiche or Geschlossen. An empty
// result means no layer could be made.
gpu::GpuFenster MacFenster::MetallFenster() {
  if (!metallSchicht_) {
    Handle s = ObjC::Id(K<"CAMetalLayer">(), S<"layer">());
    if (!s) return {};
    metallSchicht_ = ObjC::Id(s, S<"retain">());
  }
  const MacRechteck b = ObjC::Rechteck(ebene_, S<"bounds">());
  ObjC::VRechteck(metallSchicht_, S<"setFrame:">(), b.X, b.Y, b.Breite, b.Hoehe);
  ObjC::VU(metallSchicht_, S<"setAutoresizingMask:">(), 18);  // width and height sizable
  ObjC::VDouble(metallSchicht_, S<"setContentsScale:">(), skala_);
  ObjC::V(ebene_, S<"addSublayer:">(), metallSchicht_);
  return {0, static_cast<std::uintptr_t>(metallSchicht_), gpu::GpuFensterArt::MetalSchicht};
}

void MacFenster::SetzeTitel(std::u16string titel) {
  PruefeThread();
  if (geschlossen_) return;
  ObjC::Pool pool;
  ObjC::V(fenster_, S<"setTitle:">(), ObjC::Text(MacRegeln::KuerzeText(titel, MacRegeln::LaengsterTitel)));
}

// Only asks AppKit for the size. groesse_ changes in GroesseGeaendert, once the view's bounds are
// really different, and the report goes out from there.
void MacFenster::SetzeGroesse(double breite, double hoehe) {
  PruefeThread();
  if (geschlossen_) return;
  ObjC::VGroesse(fenster_, S<"setContentSize:">(), FensterOptionen::Begrenze(breite, 800),
                 FensterOptionen::Begrenze(hoehe, 600));
}

void MacFenster::SetzeMindestgroesse(double breite, double hoehe) {
  PruefeThread();
  if (geschlossen_) return;
  // The order of the arguments matters: std::max(0.0, x) returns 0 if x is NaN, whereas the other
  // order would pass the NaN on.
  ObjC::VGroesse(fenster_, S<"setContentMinSize:">(), std::max(0.0, breite), std::max(0.0, hoehe));
}

void MacFenster::SetzeHintergrund(graphics::Color farbe) {
  PruefeThread();
  if (geschlossen_) return;
  ObjC::Pool pool;
  const Handle f = ObjC::IdVierDouble(K<"NSColor">(), S<"colorWithSRGBRed:green:blue:alpha:">(), farbe.R / 255.0,
                                      farbe.G / 255.0, farbe.B / 255.0, farbe.A / 255.0);
  if (f) ObjC::V(fenster_, S<"setBackgroundColor:">(), f);
}

// Full screen is asked first, so a window that is also zoomed counts as full screen. Minimized is
// not among the answers; it comes from the delegate's notification.
WindowState MacFenster::AktuellerZustand() const {
  if (ObjC::U(fenster_, S<"styleMask">()) & StilVollbild) return WindowState::FullScreen;
  if (ObjC::B(fenster_, S<"isZoomed">())) return WindowState::Maximized;
  return WindowState::Normal;
}

// Stores the wish and, once the window is shown, steps from the current state to it. Nothing is
// reported here: the delegate's callbacks do that when the change has happened.
void MacFenster::SetzeZustand(WindowState zustand) {
  PruefeThread();
  if (geschlossen_ || zustand > WindowState::FullScreen) return;
  gewuenschterZustand_ = zustand;
  if (!gezeigt_) return;
  bool vollbild = ObjC::U(fenster_, S<"styleMask">()) & StilVollbild;
  // toggleFullScreen: and zoom: switch back and forth, so each is sent only if the present state
  // differs from the wanted one. Asking for Maximized on a window that is already zoomed must not
  // send zoom:, or it would shrink.
  if (vollbild != (zustand == WindowState::FullScreen)) ObjC::V(fenster_, S<"toggleFullScreen:">(), 0);
  if (zustand == WindowState::FullScreen) return;
  bool m = ObjC::B(fenster_, S<"isMiniaturized">()), z = ObjC::B(fenster_, S<"isZoomed">());
  switch (zustand) {
    case WindowState::Normal:
      if (m) ObjC::V(fenster_, S<"deminiaturize:">(), 0);
      if (z) ObjC::V(fenster_, S<"zoom:">(), 0);
      break;
    case WindowState::Minimized:
      if (!m) ObjC::V(fenster_, S<"miniaturize:">(), 0);
      break;
    case WindowState::Maximized:
      if (m) ObjC::V(fenster_, S<"deminiaturize:">(), 0);
      if (!z) ObjC::V(fenster_, S<"zoom:">(), 0);
      break;
    case WindowState::FullScreen:
      break;
  }
}

void MacFenster::ZustandGeaendert(WindowState s) {
  // The same change can be noticed by a notification and by GroesseGeaendert; the comparison lets
  // it be reported once.
  if (s == gemeldeterZustand_) return;
  gemeldeterZustand_ = s;
  static constexpr FensterAenderungsArt Arten[] = {FensterAenderungsArt::Wiederhergestellt,
                                                   FensterAenderungsArt::Minimiert, FensterAenderungsArt::Maximiert,
                                                   FensterAenderungsArt::Vollbild};
  // Indexed by the state's number, so the order of Arten has to follow that of WindowState.
  Melde(Arten[static_cast<std::size_t>(s)]);
}

void MacFenster::GroesseGeaendert() {
  if (geschlossen_) return;
  MacRechteck b = ObjC::Rechteck(ansicht_, S<"bounds">());
  const WindowState jetzt = AktuellerZustand();
  // The delegate has no method for zooming, so a change to or from Maximized is noticed here by
  // its new size. A minimized window is left alone; its return is reported by
  // windowDidDeminiaturize:.
  if (jetzt != gemeldeterZustand_ && gemeldeterZustand_ != WindowState::Minimized) ZustandGeaendert(jetzt);
  // The size is at least 1 by 1, even if the view's bounds shrink to nothing.
  graphics::Size neu{std::max(1.0, b.Breite), std::max(1.0, b.Hoehe)};
  if (neu == groesse_) return;
  groesse_ = neu;
  Melde(FensterAenderungsArt::Groesse);
  FordereBildAn();
}

void MacFenster::SkalierungGeaendert() {
  if (geschlossen_) return;
  double s = Plattformmass::Begrenze(ObjC::D(fenster_, S<"backingScaleFactor">()));
  if (s == skala_) return;
  // Stored before Melde, which sends skala_ along with the change, and before the new frame, whose
  // rectangles are divided by it.
  skala_ = s;
  ObjC::VDouble(ebene_, S<"setContentsScale:">(), s);
  Melde(FensterAenderungsArt::Skalierung);
  FordereBildAn();
}

void MacFenster::Schluessel(bool wurde) {
  if (geschlossen_) return;
  Melde(wurde ? FensterAenderungsArt::Aktiviert : FensterAenderungsArt::Deaktiviert);
}

void MacFenster::SetzeBesitzer(IHostWindow* besitzer) {
  PruefeThread();
  if (geschlossen_) return;
  // The old parent is left first, so a null owner, a closed one or one that is no MacFenster
  // simply leaves the window on its own.
  if (Handle eltern = ObjC::Id(fenster_, S<"parentWindow">())) ObjC::V(eltern, S<"removeChildWindow:">(), fenster_);
  auto* b = dynamic_cast<MacFenster*>(besitzer);
  if (b && !b->geschlossen_) ObjC::Id(b->fenster_, S<"addChildWindow:ordered:">(), fenster_, 1, 0);
}

void MacFenster::Aktiviere() {
  PruefeThread();
  if (geschlossen_ || !gezeigt_) return;
  ObjC::VBool(MacHost::Anwendung(), S<"activateIgnoringOtherApps:">(), true);
  ObjC::V(fenster_, S<"makeKeyAndOrderFront:">(), 0);
}

void MacFenster::SetzeMenue(std::shared_ptr<const IMenue> menue) { menue_ = std::move(menue); }

bool MacFenster::SollSchliessen() {
  SchliessenArgs args;
  try {
    SchliessenAngefragt.Ausloesen(args);
  } catch (...) {
    args.Cancel = false;
    throw;
  }
  // Handlers ask to keep the window open by setting Cancel in the shared args.
  return !args.Cancel;
}

// Runs once, whichever comes first: AppKit's windowWillClose:, Dispose or the destructor.
// geschlossen_ is set before anything else, so that calls coming back in from the steps below
// return at once.
void MacFenster::Geschlossen() {
  if (geschlossen_) return;
  geschlossen_ = true;
  std::exception_ptr fehler;
  try {
    // A running clock keeps its target, the view, alive and would go on ticking, so it is
    // invalidated before its reference is given up.
    if (takt_) {
      ObjC::V(takt_, S<"invalidate">());
      ObjC::V(takt_, ObjC::SelRelease());
      takt_ = 0;
    }
    // A drag out cannot end through a view that is forgotten: it ends here, with nothing.
    if (ziehtHinaus_) {
      ziehtHinaus_ = false;
      ziehdaten_.reset();
      if (auto ende = std::exchange(ziehende_, std::nullopt)) ende->Erfuelle(DragDropEffects::None);
    }
    gpu_.Dispose();
    zeiger_.GibBilderFrei();
    letzterZeiger_ = 0;
    if (metallSchicht_) ObjC::V(metallSchicht_, ObjC::SelRelease());
    LeereKontexte();
    if (raum_) ObjC::FarbraumFrei(raum_);
    raum_ = metallSchicht_ = 0;
    // The window does not own its delegate, so the link is cut before the delegate is given up
    // below. From Vergiss on, late callbacks find no window.
    ObjC::V(fenster_, S<"setDelegate:">(), 0);
    MacKlassen::Vergiss(ansicht_, delegat_);
    // A closed window hears no more batches, so no element is made for it afterwards.
    barriereAbo_.Dispose();
    MacBarriere::Vergiss(*this);
    if (host_) host_->FensterZu(*this);
    // Sent last, when the host has already been told, and directly through Melde, since Gib would
    // drop it for a closed window.
    Melde(FensterAenderungsArt::Geschlossen);
  } catch (...) {
    fehler = std::current_exception();
  }
  // Freed when the current pool pops, not while AppKit is still inside the close.
  for (Handle h : {ebene_, ansicht_, delegat_, fenster_}) ObjC::Id(h, S<"autorelease">());
  if (fehler) std::rethrow_exception(fehler);
}

// Swaps the accessibility tree. The old subscription ends first, so that two trees do not report
// for one window. A null tree also drops the remembered window role and what MacBarriere keeps for
// this window; a closed window stores the tree but does not subscribe.
void MacFenster::SetzeBarriere(std::shared_ptr<Barrierebaum> baum) {
  barriereAbo_.Dispose();
  barriere_ = std::move(baum);
  if (!barriere_) {
    rolle_.Vergiss();
    MacBarriere::Vergiss(*this);
    return;
  }
  if (geschlossen_) return;
  barriereAbo_ = barriere_->add_Ereignisse(
      [this](const BarriereStandPtr& stand, std::span<const BarriereEreignis> ereignisse) {
        MeldeBarriere(stand, ereignisse);
      });
}

void MacFenster::MeldeBarriere(const BarriereStandPtr& stand, std::span<const BarriereEreignis> ereignisse) {
  MacBarriere::Melde(*this, stand, ereignisse);
}

void MacFenster::SetzeFensterrolle(const BarriereKnoten& wurzel) {
  if (geschlossen_) return;
  auto antwortet = [this](Handle selektor) { return ObjC::B(fenster_, S<"respondsToSelector:">(), selektor); };
  // rolle_ gets the present answer to "is this a dialog" and two setters to carry out changes
  // with. Each setter first asks whether the window knows the selector, because sending an unknown
  // one would raise an Objective-C exception.
  rolle_.Gleiche(
      wurzel.Rolle == AutomationRolle::Dialog,
      [&](std::u16string_view unterrolle) {
        if (antwortet(S<"setAccessibilitySubrole:">()))
          ObjC::V(fenster_, S<"setAccessibilitySubrole:">(), ObjC::Text(unterrolle));
      },
      [&](bool modal) {
        if (antwortet(S<"setAccessibilityModal:">())) ObjC::VBool(fenster_, S<"setAccessibilityModal:">(), modal);
      });
}

// AppKit takes the title bar and borders off the frame to give the content's bottom left corner on
// screen. The height next to it is the one last stored in groesse_, which the toolkit's own
// coordinates refer to.
MacFenster::Inhaltslage MacFenster::InhaltAufBildschirm() const {
  const MacRechteck f = ObjC::Rechteck(fenster_, S<"frame">());
  const MacRechteck i = ObjC::RechteckMitRechteckArm(fenster_, S<"contentRectForFrameRect:">(), f.X, f.Y, f.Breite, f.Hoehe);
  return {i.X, i.Y, groesse_.Height, i.Hoehe};
}

void MacFenster::Dispose() {
  PruefeThread();
  if (geschlossen_) return;
  ObjC::V(fenster_, S<"close">());
  // close normally reaches Geschlossen through the delegate before it returns; this covers the
  // case where that call did not arrive. Closing this way does not ask windowShouldClose:, so
  // SollSchliessen has no say.
  if (!geschlossen_) Geschlossen();
}

}  // namespace ostrel::ui::macos
