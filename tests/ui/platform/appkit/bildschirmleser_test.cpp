// The screen reader of the tests against a small window of elements made here: the walk
// and its transcript, actions and setters, hit tests, the notifications it follows, the
// main-thread rule for every question, and a step the main thread never takes.

#include "ui/platform/testing/bildschirmleser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/platform/appkit/nachricht_hilfen.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "base/lader.h"
#include "base/text.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/barriere.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;
using testing::Bildschirmleser;

// Plays a small application to the screen reader and checks what the reader finds, does and writes
// down. Each element is a bare Objective-C object; its content sits in the map knoten under its
// pointer, and the methods registered on the element class look it up there on every question.
// Actions and setters change the map first and then post a notification, which the reader follows.
// Fenster fills this shared state and empties it again, so only one may exist at a time and a
// reader must end before it does. The tests drive the reader from a second thread and from the
// main thread.
const bool registriert = (SetzeStreng(true), RegistrierePlattform(),
                          testen::Xvfb::Umgebung([] { appkit::SchliesseAnzeige(); }), true);

using namespace testen_nachricht;

// NeuerText hands over a reference and autorelease passes it to the current pool, so the callers
// release nothing but need a pool around them.
id Text(std::u16string_view t) { return Sende<id>(foundation::NeuerText(t), "autorelease"); }

// What one test element is; frames in the window's content, from its top left.
struct Knoten {
  // An empty unterrolle or hilfe is answered as nil, while an empty name goes out as an empty
  // string.
  std::u16string rolle, unterrolle, name, hilfe;
  // These flags choose what the element reports as its value. If both are set, the number wins,
  // because Wert asks for it first.
  bool mitZahl = false, mitText = false;
  double zahl = 0, minimum = 0, maximum = 0;
  // Without this flag the minimum and maximum are answered as nil and the element refuses to be
  // incremented.
  bool mitBereich = false;
  std::u16string text;
  R rahmen{};
  // Plain pointers without a reference of their own. Each one must also be a key of knoten, since
  // the hit test looks children up with at().
  std::vector<id> kinder;
  id eltern = nullptr;  // null: the view
  bool aktiv = true, fokussiert = false;
  // Pressing: what changes and what is posted.
  std::function<bool()> druecken;
};

// The test's window: elements owned here (+1 each), looked up by pointer.
std::map<id, Knoten> knoten;
std::vector<id> oben;  // children of the view
id ansicht = nullptr;
id fenster = nullptr;
// Atomic because the questions that would raise it come from another thread than the one that
// resets and reads it.
std::atomic<int> nebenFaeden{0};  // questions asked off the main thread

// Only counts and does not fail on the spot; the driver test compares the count with 0 once its
// driver has finished.
void Hauptthread() {
  if (!ostrel_pthread_main_np()) ++nebenFaeden;
}
// Null means the element is no longer part of the window although somebody still holds it. Each
// method below turns that into nil, zero, false or an empty range, so a dropped element can still
// be asked.
Knoten* K(id self) {
  Hauptthread();
  auto it = knoten.find(self);
  return it == knoten.end() ? nullptr : &it->second;
}
void Poste(id ziel, const char16_t* name) {
  using F = void (*)(id, id);
  reinterpret_cast<F>(Lader::Symbol(PfadAppKit, "NSAccessibilityPostNotification"))(ziel, Text(name));
}
// An announcement carries its text and priority in the dictionary and belongs to no single
// element, so it is posted for the view.
void Melde(const char16_t* text, std::int64_t prioritaet) {
  using F = void (*)(id, id, id);
  id k[] = {Text(u"AXAnnouncementKey"), Text(u"AXPriorityKey")};
  id w[] = {Text(text), Sende<id>(Klasse("NSNumber"), "numberWithInteger:", prioritaet)};
  id info = Sende<id>(Klasse("NSDictionary"), "dictionaryWithObjects:forKeys:count:", w, k, std::uint64_t{2});
  reinterpret_cast<F>(Lader::Symbol(PfadAppKit, "NSAccessibilityPostNotificationWithUserInfo"))(
      ansicht, Text(u"AXAnnouncementRequested"), info);
}
// An NSArray retains its members, so the elements in a list that was handed out stay alive until
// the list goes, even if Entferne drops one in between.
id Feld(const std::vector<id>& v) {
  return Sende<id>(Klasse("NSArray"), "arrayWithObjects:count:", v.data(), static_cast<std::uint64_t>(v.size()));
}
// Turns a frame measured from the top left into screen coordinates, which count upwards. The 100s
// and the height of 300 repeat the content rectangle that Fenster gives its window and must change
// together with it.
R AufBildschirm(const R& r) {
  // The window's content is its frame (no frame of ours is drawn).
  double h = 300;
  // The button at {20, 150, 120, 30} ends 180 below the top, so its lower edge is at 100 + 300 -
  // 180 = 220 and the result is {120, 220, 120, 30}.
  return {100 + r.x, 100 + h - (r.y + r.h), r.b, r.h};
}
// Left and lower edges belong to the rectangle, right and upper edges do not, so a point on the
// border of two neighbours hits just one of them.
bool Innen(const R& r, double x, double y) { return x >= r.x && x < r.x + r.b && y >= r.y && y < r.y + r.h; }

// K runs more than once in one-line answers like this, so one question off the main thread may
// count several times. The tests rely only on the count being zero.
id Rolle(id self, SEL) { return K(self) ? Text(K(self)->rolle) : nullptr; }
id Unterrolle(id self, SEL) { return K(self) && !K(self)->unterrolle.empty() ? Text(K(self)->unterrolle) : nullptr; }
// Asks AppKit for the wording and passes nil for an empty subrole, so the role's own description
// is the one that applies.
id Beschreibung(id self, SEL) {
  using F = id (*)(id, id);
  auto* k = K(self);
  if (!k) return nullptr;
  return reinterpret_cast<F>(Lader::Symbol(PfadAppKit, "NSAccessibilityRoleDescription"))(
      Text(k->rolle), k->unterrolle.empty() ? nullptr : Text(k->unterrolle));
}
id Name(id self, SEL) { return K(self) ? Text(K(self)->name) : nullptr; }
id Hilfe(id self, SEL) { return K(self) && !K(self)->hilfe.empty() ? Text(K(self)->hilfe) : nullptr; }
id Wert(id self, SEL) {
  auto* k = K(self);
  if (!k) return nullptr;
  if (k->mitZahl) return Sende<id>(Klasse("NSNumber"), "numberWithDouble:", k->zahl);
  if (k->mitText) return Text(k->text);
  return nullptr;
}
id Minimum(id self, SEL) {
  return K(self) && K(self)->mitBereich ? Sende<id>(Klasse("NSNumber"), "numberWithDouble:", K(self)->minimum)
                                        : nullptr;
}
id Maximum(id self, SEL) {
  return K(self) && K(self)->mitBereich ? Sende<id>(Klasse("NSNumber"), "numberWithDouble:", K(self)->maximum)
                                        : nullptr;
}
R Rahmen(id self, SEL) { return K(self) ? AufBildschirm(K(self)->rahmen) : R{}; }
// Elements at the top level store no parent and name the view instead, which closes the chain from
// any element up to the window. A dropped element has no parent at all.
id Eltern(id self, SEL) {
  auto* k = K(self);
  return !k ? nullptr : k->eltern ? k->eltern : ansicht;
}
id Kinder(id self, SEL) { return K(self) ? Feld(K(self)->kinder) : nullptr; }
BOOL Aktiv(id self, SEL) { return K(self) && K(self)->aktiv; }
BOOL Fokussiert(id self, SEL) { return K(self) && K(self)->fokussiert; }
// Counts UTF-16 units, the same unit NSString uses for lengths and ranges; "a\nb" has 3.
std::int64_t Zeichen(id self, SEL) {
  auto* k = K(self);
  return k && k->mitText ? static_cast<std::int64_t>(k->text.size()) : 0;
}
id TextIn(id self, SEL, NsBereich b) {
  auto* k = K(self);
  if (!k || !k->mitText) return nullptr;
  // The start is limited first and the length then to what is left, so substr cannot throw and no
  // sum can overflow. For "a\nb" the range {2, 5} becomes {2, 1} and gives "b"; {7, 1} becomes {3,
  // 0} and gives an empty text.
  std::uint64_t n = k->text.size(), s = std::min(b.ort, n);
  return Text(std::u16string_view(k->text).substr(s, std::min(b.laenge, n - s)));
}
// The first two characters bold in the foreground colour, as a bridge hands its runs out.
id Attributiert(id self, SEL, NsBereich b) {
  // Called as a plain function and not as a message; TextIn ignores its selector, so null will do.
  // The attributes below are placed relative to this clipped piece, not to the whole text.
  id t = TextIn(self, nullptr, b);
  if (!t) return nullptr;
  id a = Sende<id>(Sende<id>(Klasse("NSMutableAttributedString"), "alloc"), "initWithString:", t);
  std::uint64_t n = Sende<std::uint64_t>(t, "length");
  id schrift = Sende<id>(Klasse("NSMutableDictionary"), "dictionary");
  Sende<void>(schrift, "setObject:forKey:", Text(u"Inter-Bold"), Text(u"AXFontName"));
  Sende<void>(schrift, "setObject:forKey:", Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 14.0),
              Text(u"AXFontSize"));
  id d = Sende<id>(Klasse("NSMutableDictionary"), "dictionary");
  Sende<void>(d, "setObject:forKey:", schrift, Text(u"AXFont"));
  id farbe = static_cast<id>(ostrel_CGColorCreateSRGB(0.2, 0.4, 0.6, 1));
  Sende<void>(d, "setObject:forKey:", farbe, Text(u"AXForegroundColor"));
  // The Create call gave a reference of its own and the dictionary has retained the colour, so
  // this one is given back here.
  ostrel_CGColorRelease(farbe);
  // A range past the end is an error for an attributed string, so a text of one character gets {0,
  // 1}. From two characters on it is {0, 2}, the [0,2) of the transcripts.
  Sende<void>(a, "addAttributes:range:", d, NsBereich{0, std::min<std::uint64_t>(2, n)});
  return Sende<id>(a, "autorelease");
}
// Lines end after each line feed.
NsBereich ZeileBereich(id self, SEL, std::int64_t zeile) {
  auto* k = K(self);
  // The location is NSNotFound, so a missing line differs from an empty one, which has a real
  // position and length 0.
  if (!k || !k->mitText || zeile < 0) return {9223372036854775807u, 0};
  std::uint64_t anfang = 0;
  for (std::int64_t z = 0;; ++z) {
    std::uint64_t lf = k->text.find(u'\n', anfang);
    std::uint64_t ende = lf == std::u16string::npos ? k->text.size() : lf + 1;
    if (z == zeile) return {anfang, ende - anfang};
    // Must come after the comparison above: the last line has no line feed either and would
    // otherwise be reported as missing.
    if (lf == std::u16string::npos) return {9223372036854775807u, 0};
    anfang = ende;
  }
}
std::int64_t ZeileBei(id self, SEL, std::int64_t i) {
  auto* k = K(self);
  if (!k) return 0;
  std::int64_t z = 0;
  for (std::int64_t j = 0; j < i && j < static_cast<std::int64_t>(k->text.size()); ++j) z += k->text[j] == u'\n';
  return z;
}
BOOL Druecke(id self, SEL) {
  auto* k = K(self);
  return k && k->druecken ? k->druecken() : false;
}
// The step stops at the maximum: the slider's 95 + 10 becomes 100. The notification goes out even
// when the value was at its limit already.
BOOL Erhoehe(id self, SEL) {
  auto* k = K(self);
  if (!k || !k->mitBereich) return false;
  k->zahl = std::min(k->maximum, k->zahl + 10);
  Poste(self, u"AXValueChanged");
  return true;
}
void SetzeWert(id self, SEL, id wert) {
  auto* k = K(self);
  // Anything but a string is ignored, as are elements without text; in those cases nothing is
  // posted either, so a wait for the change would run to its bound.
  if (!k || !k->mitText || !foundation::IstText(wert)) return;
  k->text = foundation::TextVon(wert);
  Poste(self, u"AXValueChanged");
}
void SetzeFokus(id self, SEL, BOOL ja) {
  auto* k = K(self);
  // Focus can be moved but not taken away: a request with false is ignored.
  if (!k || !ja) return;
  // One pass sets the new element and clears all the others, which keeps at most one focused. The
  // notification follows once the map is consistent.
  for (auto& [e, n] : knoten) n.fokussiert = e == self;
  Poste(self, u"AXFocusedUIElementChanged");
}

// Every element made and freed, to see each freed exactly once.
int erzeugt = 0, freigegeben = 0;
// Replaces dealloc, so it runs once when the last reference goes. The call to the superclass comes
// last because it frees the object. The map is left alone here, which lets the destructor of
// Fenster release elements while it walks the map.
void Frei(id self, SEL sel) {
  ++freigegeben;
  SendeSuper<void>(self, Klasse("NSAccessibilityElement"), sel);
}

// The view: a container whose children are the top elements.
id AnsichtKinder(id, SEL) {
  // The view has no entry in knoten, so K is not used here and the thread is checked directly.
  Hauptthread();
  return Feld(oben);
}
id Tiefstes(const std::vector<id>& v, double x, double y) {
  // Goes backwards, so of two overlapping siblings the one added later wins.
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    auto& k = knoten.at(*it);
    // Children are searched only when their parent contains the point; a child that sticks out of
    // its parent is not hit there.
    if (!Innen(AufBildschirm(k.rahmen), x, y)) continue;
    id tiefer = Tiefstes(k.kinder, x, y);
    // If no child contains the point, the container itself is the answer: (300, 50) lies in the
    // group but beside its three children, so the group is hit.
    return tiefer ? tiefer : *it;
  }
  return nullptr;
}
id AnsichtTreffer(id self, SEL, P p) {
  Hauptthread();
  id t = Tiefstes(oben, p.x, p.y);
  return t ? t : self;
}
id AnsichtFokus(id self, SEL) {
  Hauptthread();
  // SetzeFokus leaves at most one element focused, so the order of the map does not matter; with
  // none focused the view answers for itself.
  for (auto& [e, k] : knoten)
    if (k.fokussiert) return e;
  return self;
}

// A class name can be registered only once per process, so the class is built on the first call
// and kept for all later windows.
Class Elementklasse() {
  static Class c = [] {
    const std::string r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
    Class k = NeueKlasse("LeserElement", "NSAccessibilityElement", false);
    // Each encoding has to agree with the signature of its C++ function as well as with the
    // superclass; strict mode is on.
    Methode(k, "accessibilityRole", &Rolle, "@@:");
    Methode(k, "accessibilitySubrole", &Unterrolle, "@@:");
    Methode(k, "accessibilityRoleDescription", &Beschreibung, "@@:");
    Methode(k, "accessibilityLabel", &Name, "@@:");
    Methode(k, "accessibilityHelp", &Hilfe, "@@:");
    Methode(k, "accessibilityValue", &Wert, "@@:");
    Methode(k, "accessibilityMinValue", &Minimum, "@@:");
    Methode(k, "accessibilityMaxValue", &Maximum, "@@:");
    Methode(k, "accessibilityFrame", &Rahmen, (r + "@:").c_str());
    Methode(k, "accessibilityParent", &Eltern, "@@:");
    Methode(k, "accessibilityChildren", &Kinder, "@@:");
    Methode(k, "isAccessibilityEnabled", &Aktiv, "B@:");
    Methode(k, "isAccessibilityFocused", &Fokussiert, "B@:");
    Methode(k, "accessibilityNumberOfCharacters", &Zeichen, "q@:");
    Methode(k, "accessibilityStringForRange:", &TextIn, "@@:{_NSRange=QQ}");
    Methode(k, "accessibilityAttributedStringForRange:", &Attributiert, "@@:{_NSRange=QQ}");
    Methode(k, "accessibilityRangeForLine:", &ZeileBereich, "{_NSRange=QQ}@:q");
    Methode(k, "accessibilityLineForIndex:", &ZeileBei, "q@:q");
    Methode(k, "accessibilityPerformPress", &Druecke, "B@:");
    // There is no matching decrement on purpose of the test: the call then reaches the superclass,
    // whose answer is false.
    Methode(k, "accessibilityPerformIncrement", &Erhoehe, "B@:");
    Methode(k, "setAccessibilityValue:", &SetzeWert, "v@:@");
    Methode(k, "setAccessibilityFocused:", &SetzeFokus, "v@:B");
    Methode(k, "dealloc", &Frei, "v@:");
    Fertig(k);
    return k;
  }();
  return c;
}
// Overrides only the children, the hit test and the focus; the role and everything else stay as
// NSView answers them.
Class Ansichtklasse() {
  static Class c = [] {
    Class k = NeueKlasse("LeserAnsicht", "NSView", false);
    Methode(k, "accessibilityChildren", &AnsichtKinder, "@@:");
    Methode(k, "accessibilityHitTest:", &AnsichtTreffer, "@@:{CGPoint=dd}");
    Methode(k, "accessibilityFocusedUIElement", &AnsichtFokus, "@@:");
    Fertig(k);
    return k;
  }();
  return c;
}

// Sets only what every element has. The rest keeps the defaults of Knoten: no value, no range,
// enabled, not focused and without a press action.
Knoten Art(std::u16string rolle, std::u16string name, R rahmen) {
  Knoten k;
  k.rolle = std::move(rolle);
  k.name = std::move(name);
  k.rahmen = rahmen;
  return k;
}
// The reference from alloc belongs to the entry in knoten and is given back by Entferne or by the
// destructor of Fenster. A parent has to be added before its children, because the lookup below
// would otherwise create an empty entry for it.
id Neu(Knoten k, id eltern = nullptr) {
  id e = Sende<id>(Sende<id>(reinterpret_cast<id>(Elementklasse()), "alloc"), "init");
  ++erzeugt;
  k.eltern = eltern;
  knoten[e] = std::move(k);
  if (eltern) knoten[eltern].kinder.push_back(e);
  else oben.push_back(e);
  return e;
}
// Searches by the current name, so an element that was renamed is found under its new name only.
// The map is sorted by pointer, so names should be unique.
id Finde(std::u16string_view name) {
  for (auto& [e, k] : knoten)
    if (k.name == name) return e;
  return nullptr;
}
// Takes the element out of the window and lets it go, as a bridge drops a removed node.
void Entferne(id e) {
  Pool p;
  auto& k = knoten.at(e);
  auto& geschwister = k.eltern ? knoten.at(k.eltern).kinder : oben;
  geschwister.erase(std::find(geschwister.begin(), geschwister.end(), e));
  // From here on k refers to nothing. The entry goes before the notifications, so that whoever
  // reacts to them already finds the element unknown and missing from its parent.
  knoten.erase(e);
  // Posted while the entry's reference still keeps the object alive; the record then holds it
  // beyond the release in the next step.
  Poste(e, u"AXUIElementDestroyed");
  Gib(e);
  // Comes last and for the view, whose tree is complete again at this point, so a reader that
  // walks anew finds the final state.
  Poste(ansicht, u"AXLayoutChanged");
}

// The installer's first page in small: a group of a disabled check box, a button and a
// status text, a progress bar, a two-line path field and a slider.
struct Fenster {
  Fenster() {
    Pool p;
    // The origin and height are the values AufBildschirm calculates with.
    fenster = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                        R{100, 100, 400, 300}, std::uint64_t{15}, std::uint64_t{2}, false);
    // Keeps close in the destructor from releasing the window, which is then released there
    // explicitly.
    Sende<void>(fenster, "setReleasedWhenClosed:", false);
    ansicht = Sende<id>(Sende<id>(reinterpret_cast<id>(Ansichtklasse()), "alloc"), "initWithFrame:", R{0, 0, 400, 300});
    Sende<void>(fenster, "setContentView:", ansicht);
    id gruppe = Neu(Art(u"AXGroup", u"Auswahl", {10, 10, 380, 200}));
    Knoten basis = Art(u"AXCheckBox", u"Grundpaket", {20, 20, 200, 24});
    basis.mitZahl = true, basis.zahl = 1, basis.aktiv = false;
    // A refused press still speaks: it announces the reason and answers false, so the reader meets
    // a failed action together with a notification.
    basis.druecken = [] {
      Melde(u"Umschalten ist nicht möglich: Das Element ist nicht aktiv.", 90);
      return false;
    };
    Neu(basis, gruppe);
    Knoten knopf = Art(u"AXButton", u"Installieren", {20, 150, 120, 30});
    knopf.hilfe = u"Startet die Installation";
    knopf.druecken = [] {
      id balken = Finde(u"Fortschritt");
      // The status text is looked up by its first name, which this action then replaces. The
      // button is therefore good for one press per window.
      id status = Finde(u"Bereit.");
      knoten.at(balken).zahl = 40;
      knoten.at(status).name = u"Installiere …";
      knoten.at(status).text = u"Installiere …";
      // Posted after all values have changed, so a reader that looks at the elements on hearing
      // this sees 40 and the new text.
      Poste(balken, u"AXValueChanged");
      Poste(status, u"AXTitleChanged");
      return true;
    };
    Neu(knopf, gruppe);
    Knoten status = Art(u"AXStaticText", u"Bereit.", {20, 100, 200, 20});
    status.mitText = true, status.text = u"Bereit.";
    Neu(status, gruppe);
    Knoten balken = Art(u"AXProgressIndicator", u"Fortschritt", {10, 220, 380, 20});
    balken.mitZahl = true, balken.mitBereich = true, balken.maximum = 100;
    Neu(balken);
    Knoten pfad = Art(u"AXTextField", u"Pfad", {10, 250, 300, 40});
    pfad.mitText = true, pfad.text = u"a\nb";
    Neu(pfad);
    Knoten regler = Art(u"AXSlider", u"Lautstärke", {320, 250, 70, 40});
    // Starts 5 below the maximum, so that a single increment of 10 shows the limit.
    regler.mitZahl = true, regler.zahl = 95, regler.mitBereich = true, regler.maximum = 100;
    Neu(regler);
    // Throws away whatever building the window has posted, so a reader starts with an empty
    // record.
    appkit::NimmMitteilungen();
  }
  ~Fenster() {
    Pool p;
    // Records still waiting hold references to their elements. They go first, so that the releases
    // below can be the last ones.
    appkit::NimmMitteilungen();
    // Elements removed by Entferne have left the map and were released there, so none is released
    // twice.
    for (auto& [e, k] : knoten) Gib(e);
    knoten.clear();
    oben.clear();
    Sende<void>(fenster, "close");
    Gib(ansicht);
    Gib(fenster);
  }
};

TEST(Bildschirmleser, ADriverThreadWalksActsAndFollowsTheNotifications) {
  ASSERT_TRUE(appkit::HatAnzeige());
  // The counters run across all tests, so they start from zero for the exact comparison at the
  // end.
  erzeugt = freigegeben = 0;
  // Held by pointer so that the window can be taken down before the counts are compared, still
  // within the test.
  auto f = std::make_unique<Fenster>();
  nebenFaeden = 0;
  std::string protokoll;
  Bildschirmleser::MitTreiber([&] {
    // Lives inside the driver's function, so the reader and all it holds are gone before the
    // window is.
    Bildschirmleser leser(fenster);
    leser.Gehe();
    auto knopf = leser.Finde(u"AXButton", u"Installieren");
    ASSERT_TRUE(knopf);
    // The reader turns the screen rectangle back into window coordinates, which undoes
    // AufBildschirm and must give the frame the button was made with.
    EXPECT_EQ(leser.ImFenster(knopf->Rahmen), (testing::Bildschirmrechteck{20, 150, 120, 30}));
    // Hit tests: the button's middle, the group around it, and outside every element.
    EXPECT_EQ(leser.TrefferImFenster(80, 165), knopf->Objekt);
    EXPECT_EQ(leser.TrefferImFenster(300, 50), leser.Finde(u"AXGroup")->Objekt);
    EXPECT_EQ(leser.TrefferImFenster(395, 5), leser.Ansicht());

    EXPECT_TRUE(leser.Druecke(knopf->Objekt));
    // Waiting for what the page shows rather than for a name: the status text's new title.
    EXPECT_TRUE(leser.WarteBis([&] { return leser.Finde(u"AXStaticText", u"Installiere …").has_value(); }));
    EXPECT_EQ(leser.Lies(leser.Finde(u"AXProgressIndicator")->Objekt).Wert, 40);

    auto basis = leser.Finde(u"AXCheckBox", u"Grundpaket");
    ASSERT_TRUE(basis);
    // The result is false, yet the announcement made during the press arrives and is waited for
    // next.
    EXPECT_FALSE(leser.Druecke(basis->Objekt));
    EXPECT_TRUE(leser.WarteAuf(u"AXAnnouncementRequested"));

    auto pfad = leser.Finde(u"AXTextField");
    leser.SetzeFokus(pfad->Objekt, true);
    EXPECT_TRUE(leser.WarteAuf(u"AXFocusedUIElementChanged"));
    EXPECT_EQ(leser.Fokus(), pfad->Objekt);
    leser.SetzeWert(pfad->Objekt, u"/opt/ostrel");
    EXPECT_TRUE(leser.WarteAuf(u"AXValueChanged"));

    auto regler = leser.Finde(u"AXSlider");
    EXPECT_TRUE(leser.Erhoehe(regler->Objekt));
    EXPECT_TRUE(leser.WarteAuf(u"AXValueChanged"));
    EXPECT_FALSE(leser.Verringere(regler->Objekt));  // the element has no decrement

    // The owner drops the status text: the reader hears it gone, then walks again.
    id status = leser.Finde(u"AXStaticText")->Objekt;
    // Entferne changes the map that the main thread reads for every answer, so the driver has it
    // run there and not on its own thread.
    Bildschirmleser::AufHauptthread([&] { Entferne(status); });
    // This is the second of the two notifications of Entferne, so the reader has passed the
    // removal as well when the wait ends.
    EXPECT_TRUE(leser.WarteAuf(u"AXLayoutChanged"));
    EXPECT_FALSE(leser.Finde(u"AXStaticText"));
    // The reader still holds what it handed out: the dropped element answers as unknown.
    testing::Gelesen weg = leser.Lies(status);
    // Empty and not an error: the object is alive, but K finds no entry for it any more.
    EXPECT_TRUE(weg.Rolle.empty());
    EXPECT_TRUE(weg.Name.empty());
    // Nothing more comes: the wait ends at its bound.
    EXPECT_FALSE(leser.WarteAuf(u"AXValueChanged", std::chrono::milliseconds(50)));
    protokoll = leser.Protokoll();
  });
  // The driver ran the reader on its own thread, so zero shows that every question to the elements
  // was brought over to the main thread.
  EXPECT_EQ(nebenFaeden.load(), 0);
  // First comes the walk, indented by two spaces for each level, then one line for each event,
  // then the new walk after the removal. An event line shows the element as it was at that step:
  // the focus line still has the two-line text, because the path was set only afterwards. Frames
  // are in window coordinates, so they match the numbers in Fenster.
  EXPECT_EQ(protokoll,
            "AXGroup „Auswahl“ (Gruppe) @10,10 380×200\n"
            "  AXCheckBox „Grundpaket“ (Kontrollkästchen) Wert=1 nicht-aktiv @20,20 200×24\n"
            "  AXButton „Installieren“ (Schaltfläche) Hilfe=„Startet die Installation“ @20,150 120×30\n"
            "  AXStaticText „Bereit.“ (Text) Wert=„Bereit.“ "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "@20,100 200×20\n"
            "AXProgressIndicator „Fortschritt“ (Fortschrittsanzeige) Wert=0 Bereich=0…100 @10,220 380×20\n"
            "AXTextField „Pfad“ (Eingabefeld) Wert=„a\\nb“ Zeilen=2 "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "@10,250 300×40\n"
            "AXSlider „Lautstärke“ (Schieberegler) Wert=95 Bereich=0…100 @320,250 70×40\n"
            "Wert: AXProgressIndicator „Fortschritt“ (Fortschrittsanzeige) Wert=40 Bereich=0…100 @10,220 380×20\n"
            "Titel: AXStaticText „Installiere …“ (Text) Wert=„Installiere …“ "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "@20,100 200×20\n"
            "Gesprochen (90): „Umschalten ist nicht möglich: Das Element ist nicht aktiv.“\n"
            "Fokus: AXTextField „Pfad“ (Eingabefeld) Wert=„a\\nb“ Zeilen=2 "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "fokussiert @10,250 300×40\n"
            "Wert: AXTextField „Pfad“ (Eingabefeld) Wert=„/opt/ostrel“ "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "fokussiert @10,250 300×40\n"
            "Wert: AXSlider „Lautstärke“ (Schieberegler) Wert=100 Bereich=0…100 @320,250 70×40\n"
            "Entfernt: AXStaticText „Installiere …“\n"
            "Neu gelesen:\n"
            "AXGroup „Auswahl“ (Gruppe) @10,10 380×200\n"
            "  AXCheckBox „Grundpaket“ (Kontrollkästchen) Wert=1 nicht-aktiv @20,20 200×24\n"
            "  AXButton „Installieren“ (Schaltfläche) Hilfe=„Startet die Installation“ @20,150 120×30\n"
            "AXProgressIndicator „Fortschritt“ (Fortschrittsanzeige) Wert=40 Bereich=0…100 @10,220 380×20\n"
            "AXTextField „Pfad“ (Eingabefeld) Wert=„/opt/ostrel“ "
            "Attribute=[0,2){AXFont={AXFontName=„Inter-Bold“,AXFontSize=14},AXForegroundColor=rgba(0.2,0.4,0.6,1)} "
            "fokussiert @10,250 300×40\n"
            "AXSlider „Lautstärke“ (Schieberegler) Wert=100 Bereich=0…100 @320,250 70×40\n");
  // The reader has let go of all it held; the window's end frees the rest, each once.
  f.reset();
  // Seven calls of Neu: the group, its three children and the three elements below it. The removed
  // status text counts too.
  EXPECT_EQ(erzeugt, 7);
  EXPECT_EQ(freigegeben, erzeugt);
}

TEST(Bildschirmleser, OnTheMainThreadEveryStepRunsAtOnce) {
  ASSERT_TRUE(appkit::HatAnzeige());
  Fenster f;
  // Declared after the window and therefore destroyed before it, which the shared state needs.
  Bildschirmleser leser(fenster);
  const auto& alle = leser.Gehe();
  ASSERT_EQ(alle.size(), 7u);
  auto pfad = leser.Finde(u"AXTextField", u"Pfad");
  ASSERT_TRUE(pfad);
  // Everything the element class answers, read once.
  EXPECT_EQ(pfad->Text, u"a\nb");
  // The line feed counts as a character of its own.
  EXPECT_EQ(pfad->Zeichen, 3);
  EXPECT_EQ(pfad->LetzteZeile, 1);
  ASSERT_EQ(pfad->Textzeilen.size(), 2u);
  // The first range includes its line feed, so the two ranges together cover all three characters
  // without a gap.
  EXPECT_EQ(pfad->Textzeilen[0], (testing::Textbereich{0, 2}));
  EXPECT_EQ(pfad->Textzeilen[1], (testing::Textbereich{2, 1}));
  // The field is at the top level, so its parent is the view, and the depth still counts from 0
  // there.
  EXPECT_TRUE(pfad->HatEltern);
  EXPECT_EQ(pfad->Tiefe, 0);
  EXPECT_EQ(leser.Finde(u"AXCheckBox")->Tiefe, 1);
  EXPECT_FALSE(leser.Finde(u"AXButton", u"Abbrechen"));
  EXPECT_EQ(leser.Alle(u"AXSlider").size(), 1u);
  // A point on the screen: the slider's bottom-left corner is (420, 110).
  EXPECT_EQ(leser.Treffer(421, 111), leser.Finde(u"AXSlider")->Objekt);
  // With nothing posted the wait ends at its bound, the main loop run meanwhile.
  EXPECT_FALSE(leser.WarteAuf(u"AXValueChanged", std::chrono::milliseconds(30)));
  leser.SetzeWert(pfad->Objekt, u"x");
  // The setter posted before it returned, so the notification is already waiting and the short
  // bound is enough.
  EXPECT_TRUE(leser.WarteAuf(u"AXValueChanged", std::chrono::milliseconds(30)));
}

// A driver whose main thread never runs its queue gets a clear error, and the step it gave
// up on never runs later against the driver's gone data.
TEST(Bildschirmleser, AStepTheMainThreadNeverTakesIsGivenUp) {
  std::atomic<bool> gelaufen{false};
  std::string fehler;
  std::thread t([&] {
    try {
      // The step refers to a local variable by reference. That is the case at stake: run after the
      // time limit, it could touch data that no longer exists.
      Bildschirmleser::AufHauptthread([&] { gelaufen = true; }, std::chrono::milliseconds(50));
    } catch (const testing::Schrittfrist& e) {
      fehler = e.what();
    }
  });
  t.join();  // the main thread waits here instead of running its queue
  // The thread has been joined, so its write to the string is finished and can be read without a
  // lock.
  EXPECT_EQ(fehler, "Der Hauptthread hat den Schritt nicht innerhalb von 50 ms angenommen.");
  // Runs whatever is still in the main queue. A step that had merely been left there would run now
  // and set the flag.
  foundation::laufschleife::LeereHauptschlange();
  EXPECT_FALSE(gelaufen);
}

TEST(Bildschirmleser, ADriversExceptionReachesTheMainThread) {
  // The exception crosses threads twice: from the step on the main thread to the waiting driver,
  // and from the driver to the caller of MitTreiber, with its type intact.
  EXPECT_THROW(Bildschirmleser::MitTreiber([] {
                 Bildschirmleser::AufHauptthread([] { throw std::invalid_argument("im Schritt"); });
               }),
               std::invalid_argument);
}

}  // namespace
}  // namespace ostrel::plattform
