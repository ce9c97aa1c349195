// The accessibility side of AppKit: NSAccessibilityElement with the answers an element
// gives until a subclass says more, the accessibility methods of NSView, the posting
// functions with their record, and the role descriptions.

#include "ui/platform/appkit/barriere.h"

#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <utility>

#include "base/lader.h"
#include "ui/platform/appkit/fenster_intern.h"

namespace ostrel::plattform::appkit {

namespace {

using namespace objc;

// Two unsigned 64-bit values in this order, matching the encoding {_NSRange=QQ} registered in
// BaueBarriere. The struct crosses message sends by value, so its layout must stay.
struct NsBereich {
  std::uint64_t ort = 0, laenge = 0;
};
// The largest signed 64-bit value, like AppKit's NSNotFound, so a range starting here means no
// range rather than one at position 0.
constexpr std::uint64_t NichtGefunden = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

// Own wording, German as the rest of the product. A subrole row wins over its role's row.
struct Beschreibung {
  const char16_t* rolle;
  const char16_t* unterrolle;  // empty: the role's own row
  const char16_t* text;
};
// Rollenbeschreibung prefers a matching subrole wherever its row stands, so the order of rows is
// free. Each role here also has a row without a subrole; a role lacking one would answer an
// unlisted subrole with nothing.
constexpr Beschreibung Beschreibungen[] = {
    {u"AXUnknown", u"", u"unbekanntes Element"},
    {u"AXGroup", u"", u"Gruppe"},
    {u"AXGroup", u"AXApplicationStatus", u"Statusleiste"},
    {u"AXGroup", u"AXApplicationAlert", u"Hinweis"},
    {u"AXStaticText", u"", u"Text"},
    {u"AXButton", u"", u"Schaltfläche"},
    {u"AXButton", u"AXSortButton", u"Spaltenkopf zum Sortieren"},
    {u"AXCheckBox", u"", u"Kontrollkästchen"},
    {u"AXCheckBox", u"AXToggle", u"Umschaltfläche"},
    {u"AXCheckBox", u"AXSwitch", u"Schalter"},
    {u"AXRadioButton", u"", u"Optionsfeld"},
    {u"AXRadioButton", u"AXTabButton", u"Registerkarte"},
    {u"AXRadioGroup", u"", u"Optionsgruppe"},
    {u"AXTextField", u"", u"Eingabefeld"},
    {u"AXTextField", u"AXSecureTextField", u"Kennwortfeld"},
    {u"AXTextField", u"AXSearchField", u"Suchfeld"},
    {u"AXTextArea", u"", u"mehrzeiliges Eingabefeld"},
    {u"AXComboBox", u"", u"Kombinationsfeld"},
    {u"AXPopUpButton", u"", u"Auswahlknopf"},
    {u"AXMenuButton", u"", u"Menüknopf"},
    {u"AXList", u"", u"Liste"},
    {u"AXOutline", u"", u"Baum"},
    {u"AXTable", u"", u"Tabelle"},
    {u"AXRow", u"", u"Zeile"},
    {u"AXRow", u"AXOutlineRow", u"Baumzeile"},
    {u"AXCell", u"", u"Zelle"},
    {u"AXMenu", u"", u"Menü"},
    {u"AXMenuBar", u"", u"Menüleiste"},
    {u"AXMenuItem", u"", u"Menüeintrag"},
    {u"AXScrollBar", u"", u"Bildlaufleiste"},
    {u"AXScrollArea", u"", u"Bildlaufbereich"},
    {u"AXSlider", u"", u"Schieberegler"},
    {u"AXIncrementor", u"", u"Drehfeld"},
    {u"AXProgressIndicator", u"", u"Fortschrittsanzeige"},
    {u"AXImage", u"", u"Bild"},
    {u"AXHelpTag", u"", u"Hilfetext"},
    {u"AXTabGroup", u"", u"Registerkarten"},
    {u"AXSplitter", u"", u"Teiler"},
    {u"AXLink", u"", u"Verweis"},
    {u"AXDateField", u"", u"Datumsfeld"},
    {u"AXToolbar", u"", u"Werkzeugleiste"},
    {u"AXWindow", u"", u"Fenster"},
    {u"AXWindow", u"AXStandardWindow", u"Fenster"},
    {u"AXWindow", u"AXDialog", u"Dialog"},
};

// The record. Posting happens on the main thread, reading may come from a driver thread.
struct Aufzeichnung {
  // Guards the queue and both counters. It is not recursive, so nothing that could post again,
  // such as a release, may run while it is held.
  std::mutex m;
  std::condition_variable neu;
  std::deque<Mitteilung> eintraege;
  // gesamt counts each accepted post and is not reset when a reader empties the queue; verworfen
  // counts only the records pushed out by the limit.
  std::uint64_t gesamt = 0, verworfen = 0;
};
Aufzeichnung& Record() {
  static auto* a = new Aufzeichnung;  // lives as long as the process: posts may come late
  return *a;
}

// Both C posting functions end here. The record is built, and its objects retained, before the
// lock is taken; then it is queued and counted, and waiting readers are woken.
void Zeichne(id ziel, id name, id info) {
  if (!ziel || !foundation::IstText(name)) return;  // AppKit ignores a post without element or name
  Mitteilung m(ziel, foundation::TextVon(name), info);
  std::deque<Mitteilung> alt;  // released outside the lock: a release may post again
  {
    auto& a = Record();
    std::lock_guard<std::mutex> l(a.m);
    a.eintraege.push_back(std::move(m));
    ++a.gesamt;
    // With 10000 records held, the next post makes 10001: the oldest moves to alt, the size is
    // 10000 again, and gesamt and verworfen have each grown by one.
    while (a.eintraege.size() > HoechstensMitteilungen) {
      alt.push_back(std::move(a.eintraege.front()));
      a.eintraege.pop_front();
      ++a.verworfen;
    }
  }
  // Comes after the block has given up the lock, so a woken reader can take it at once.
  Record().neu.notify_all();
}

// The texts are kept for the whole process, so a method can hand out the same static object on
// each call without retaining it.
id Konstante(std::u16string_view t) { return Unsterblich(foundation::NeuerText(t)); }

// NSAccessibilityElement: an element of its own that knows nothing yet.
BOOL Ja(id, SEL) { return true; }
BOOL Nein(id, SEL) { return false; }
id Nichts(id, SEL) { return nullptr; }
id Unbekannt(id, SEL) {
  static id r = Konstante(u"AXUnknown");
  return r;
}
koordinaten::Rechteck KeinRahmen(id, SEL) { return {}; }
std::int64_t Null(id, SEL) { return 0; }
NsBereich KeinBereich(id, SEL) { return {}; }
id NichtsIn(id, SEL, NsBereich) { return nullptr; }
std::int64_t NullFuer(id, SEL, std::int64_t) { return 0; }
// Says not found instead of the {0, 0} of KeinBereich, which a caller could take for an empty line
// at the start of the text.
NsBereich KeineZeile(id, SEL, std::int64_t) { return NsBereich{NichtGefunden, 0}; }
// The three setters accept a value and drop it, so writing to an element whose class does not
// override them has no effect.
void SetzeNichts(id, SEL, id) {}
void SetzeNichtsB(id, SEL, BOOL) {}
void SetzeNichtsBereich(id, SEL, NsBereich) {}
id Selbst(id self, SEL) { return self; }
struct NsPunkt {
  double x = 0, y = 0;
};
id SelbstBei(id self, SEL, NsPunkt) { return self; }

// NSView: a container, not an element; it stands in its window.
id Gruppe(id, SEL) {
  static id r = Konstante(u"AXGroup");
  return r;
}
// The parent is the window itself, not a superview.
id AnsichtEltern(id self, SEL) { return Sende<id>(self, "window"); }
// Sends a message that returns a rectangle. Four doubles are 32 bytes, more than x86_64 returns in
// registers, so there the address of the result goes in as a hidden first argument and the stret
// entry is required; elsewhere the ordinary send does.
koordinaten::Rechteck RechteckVon(id o, const char* sel) {
#if defined(__x86_64__)
  koordinaten::Rechteck r{};
  reinterpret_cast<void (*)(koordinaten::Rechteck*, id, SEL)>(&ostrel_objc_msgSend_stret)(&r, o, Sel(sel));
  return r;
#else
  return Sende<koordinaten::Rechteck>(o, sel);
#endif
}
// Shifts the view's own frame by the window's origin: a view at (0, 0) in a window at (100, 50)
// answers (100, 50) with its size unchanged. Without a window the frame comes back as it is.
koordinaten::Rechteck AnsichtRahmen(id self, SEL) {
  koordinaten::Rechteck r = RechteckVon(self, "frame");
  if (id f = Sende<id>(self, "window")) {
    koordinaten::Rechteck w = RechteckVon(f, "frame");
    r.x += w.x, r.y += w.y;
  }
  return r;
}

extern "C" void ostrel_NSAccessibilityPostNotification(id element, id name) { Zeichne(element, name, nullptr); }
extern "C" void ostrel_NSAccessibilityPostNotificationWithUserInfo(id element, id name, id info) {
  Zeichne(element, name, info);
}
// Answers nil when the role is not a text or the table has no words for it, otherwise an
// autoreleased string.
extern "C" id ostrel_NSAccessibilityRoleDescription(id rolle, id unterrolle) {
  if (!foundation::IstText(rolle)) return nullptr;
  std::u16string t = Rollenbeschreibung(foundation::TextVon(rolle), foundation::TextVon(unterrolle));
  if (t.empty()) return nullptr;
  return Sende<id>(foundation::NeuerText(t), "autorelease");
}

}  // namespace

// Takes a retain of its own on target and info, skipping null ones; the destructor gives them
// back.
Mitteilung::Mitteilung(id ziel, std::u16string name, id info)
    : ziel_(ziel ? Behalte(ziel) : nullptr), name_(std::move(name)), info_(info ? Behalte(info) : nullptr) {}
// The source is left with null pointers, so its destructor releases nothing and each retain is
// given back once.
Mitteilung::Mitteilung(Mitteilung&& m) noexcept
    : ziel_(std::exchange(m.ziel_, nullptr)), name_(std::move(m.name_)), info_(std::exchange(m.info_, nullptr)) {}
Mitteilung& Mitteilung::operator=(Mitteilung&& m) noexcept {
  // Without this test a self-move would release both objects and then keep the pointers to them.
  if (this != &m) {
    if (ziel_) Gib(ziel_);
    if (info_) Gib(info_);
    ziel_ = std::exchange(m.ziel_, nullptr);
    info_ = std::exchange(m.info_, nullptr);
    name_ = std::move(m.name_);
  }
  return *this;
}
Mitteilung::~Mitteilung() {
  if (ziel_) Gib(ziel_);
  if (info_) Gib(info_);
}

// Moving leaves null pointers in the queue's records, so clear() releases no object under the
// lock; that happens when the caller drops the vector. The counters stay as they are.
std::vector<Mitteilung> NimmMitteilungen() {
  auto& a = Record();
  std::lock_guard<std::mutex> l(a.m);
  std::vector<Mitteilung> v;
  v.reserve(a.eintraege.size());
  for (auto& m : a.eintraege) v.push_back(std::move(m));
  a.eintraege.clear();
  return v;
}
std::uint64_t MitteilungenGesamt() {
  auto& a = Record();
  std::lock_guard<std::mutex> l(a.m);
  return a.gesamt;
}
// Read MitteilungenGesamt before setting off the action, then wait with that number: after 7, an
// eighth post answers true even if it came before the wait began. The condition is tested again on
// each wake-up, so a spurious one does not end the wait.
bool WarteAufMitteilung(std::uint64_t gesehen, std::chrono::steady_clock::time_point bis) {
  auto& a = Record();
  std::unique_lock<std::mutex> l(a.m);
  return a.neu.wait_until(l, bis, [&] { return a.gesamt > gesehen; });
}
std::uint64_t VerworfeneMitteilungen() {
  auto& a = Record();
  std::lock_guard<std::mutex> l(a.m);
  return a.verworfen;
}

// AXButton with AXSortButton gives "Spaltenkopf zum Sortieren", AXButton with an unlisted subrole
// falls back to "Schaltfläche", and an unlisted role gives an empty text, which the C entry point
// turns into nil.
std::u16string Rollenbeschreibung(std::u16string_view rolle, std::u16string_view unterrolle) {
  const char16_t* eigene = nullptr;
  for (const auto& b : Beschreibungen) {
    if (rolle != b.rolle) continue;
    std::u16string_view u = b.unterrolle;
    // Only remembered, not returned, since a later row may still match the subrole.
    if (u.empty() && !eigene) eigene = b.text;
    if (!u.empty() && u == unterrolle) return b.text;
  }
  return eigene ? eigene : u"";
}

// Gives the class the answers of a plain container: not an element itself, no children, and itself
// as the result of hit test and focus query until a subclass overrides them.
void BarriereMethoden(Class v) {
  const std::string r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  Methode(v, "isAccessibilityElement", &Nein, "B@:");
  Methode(v, "accessibilityRole", &Gruppe, "@@:");
  Methode(v, "accessibilityChildren", &Nichts, "@@:");
  Methode(v, "accessibilityHitTest:", &SelbstBei, "@@:{CGPoint=dd}");
  Methode(v, "accessibilityFocusedUIElement", &Selbst, "@@:");
  Methode(v, "accessibilityParent", &AnsichtEltern, "@@:");
  Methode(v, "accessibilityFrame", &AnsichtRahmen, (r + "@:").c_str());
}

// Methods are added between NeueKlasse and Fertig. Each loop binds one shared function to several
// selectors, which works only while they have the same signature; a selector with another result
// type needs a function of its own.
void BaueBarriere() {
  const std::string r = "{CGRect={CGPoint=dd}{CGSize=dd}}";
  const char* b = "{_NSRange=QQ}";
  Class e = NeueKlasse("NSAccessibilityElement", "NSObject", false);
  Methode(e, "isAccessibilityElement", &Ja, "B@:");
  Methode(e, "accessibilityRole", &Unbekannt, "@@:");
  for (const char* s : {"accessibilitySubrole", "accessibilityRoleDescription", "accessibilityLabel",
                        "accessibilityHelp", "accessibilityValue", "accessibilityMinValue", "accessibilityMaxValue",
                        "accessibilityParent", "accessibilityChildren", "accessibilitySelectedChildren",
                        "accessibilitySelectedRows", "accessibilityRows", "accessibilityColumnHeaderUIElements",
                        "accessibilityFocusedUIElement"})
    Methode(e, s, &Nichts, "@@:");
  Methode(e, "accessibilityFrame", &KeinRahmen, (r + "@:").c_str());
  for (const char* s : {"accessibilityRowCount", "accessibilityColumnCount", "accessibilityDisclosureLevel",
                        "accessibilityOrientation", "accessibilityIndex", "accessibilityNumberOfCharacters"})
    Methode(e, s, &Null, "q@:");
  for (const char* s : {"accessibilityRowIndexRange", "accessibilityColumnIndexRange", "accessibilitySelectedTextRange"})
    Methode(e, s, &KeinBereich, (std::string(b) + "@:").c_str());
  // Enabled until told otherwise: an element nobody described is not a disabled one.
  Methode(e, "isAccessibilityEnabled", &Ja, "B@:");
  for (const char* s : {"isAccessibilityFocused", "isAccessibilitySelected", "isAccessibilityExpanded",
                        "accessibilityPerformPress", "accessibilityPerformIncrement", "accessibilityPerformDecrement"})
    Methode(e, s, &Nein, "B@:");
  Methode(e, "accessibilityStringForRange:", &NichtsIn, ("@@:" + std::string(b)).c_str());
  Methode(e, "accessibilityAttributedStringForRange:", &NichtsIn, ("@@:" + std::string(b)).c_str());
  Methode(e, "accessibilityLineForIndex:", &NullFuer, "q@:q");
  // An encoding names the result first, then self, selector and arguments: {_NSRange=QQ}@:q takes
  // one 64-bit integer and returns a range. It has to agree with the C++ signature of the function
  // beside it.
  Methode(e, "accessibilityRangeForLine:", &KeineZeile, (std::string(b) + "@:q").c_str());
  Methode(e, "setAccessibilityValue:", &SetzeNichts, "v@:@");
  for (const char* s : {"setAccessibilityFocused:", "setAccessibilitySelected:", "setAccessibilityExpanded:"})
    Methode(e, s, &SetzeNichtsB, "v@:B");
  Methode(e, "setAccessibilitySelectedTextRange:", &SetzeNichtsBereich, ("v@:" + std::string(b)).c_str());
  Methode(e, "accessibilityHitTest:", &SelbstBei, "@@:{CGPoint=dd}");
  Fertig(e);
  objc::Protokoll("NSAccessibility");

  // Enters the C functions under AppKit's path, so that a lookup by name through the loader finds
  // them.
  auto reg = [](const char* name, auto* f) { Lader::Registriere(PfadAppKit, name, reinterpret_cast<void*>(f)); };
  reg("NSAccessibilityPostNotification", &ostrel_NSAccessibilityPostNotification);
  reg("NSAccessibilityPostNotificationWithUserInfo", &ostrel_NSAccessibilityPostNotificationWithUserInfo);
  reg("NSAccessibilityRoleDescription", &ostrel_NSAccessibilityRoleDescription);
}

}  // namespace ostrel::plattform::appkit
