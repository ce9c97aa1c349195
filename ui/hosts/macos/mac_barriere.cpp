/*
 * Answers the questions of macOS accessibility clients about a window's tree and reports the
 * tree's changes to them. AppKit calls an entry point with an element pointer; Lies resolves it to
 * window, node and snapshot, MacBarriereUebersetzung translates, and a fallback is returned when
 * either fails. In the other direction Melde turns tree events into notifications and then has
 * Raeume drop elements whose nodes are gone. Element creates elements on demand and enters them
 * both in the window's map and in the process-wide directory; the two must change together. The
 * directory and its caches have no lock, so their users must stay on one thread.
 */
#include "ui/hosts/macos/mac_barriere.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>

#include "base/text.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/macos/objc_intern.h"

namespace ostrel::ui::macos {

namespace {

using U = MacBarriereUebersetzung;
using objc_intern::Einsprung;

// Text positions and lines go to the tree as 32-bit numbers, so wider values from a client are
// clamped to this before a cast.
constexpr std::int64_t Int32Max = 2'147'483'647;

Einsprung<void (*)()> msgSend(ObjC::PfadObjc, "objc_msgSend");
Einsprung<void (*)(Handle, Handle)> postNotification(ObjC::PfadAppKit, "NSAccessibilityPostNotification");
Einsprung<void (*)(Handle, Handle, Handle)> postNotificationWithUserInfo(
    ObjC::PfadAppKit, "NSAccessibilityPostNotificationWithUserInfo");
Einsprung<Handle (*)(Handle, Handle)> roleDescription(ObjC::PfadAppKit, "NSAccessibilityRoleDescription");

// objc_msgSend must be called through a pointer of the very type the target method has, because
// the types decide which registers carry the arguments. Nothing checks R and A against the
// selector; a wrong type compiles and passes garbage.
template <class R, class... A>
R Sende(Handle r, Handle s, A... a) {
  return reinterpret_cast<R (*)(Handle, Handle, A...)>(msgSend())(r, s, a...);
}

// The selectors and classes the element methods and notifications send to, registered
// and looked up by name once (a lookup by name takes the runtime's lock every time).
struct Selektoren {
  Handle alloc, init, feld, zahl, doubleWert, woerter, ganz;
  Handle initMitText, fuegeAttributeHinzu, autorelease, retain, woerterbuch, setzeObjekt;
  Handle NSNumber, NSDictionary, NSMutableDictionary, NSMutableAttributedString, NSArray;
};
// The initialisers follow the field order of Selektoren. All fields are plain handles, so a
// swapped pair would compile and send the wrong message.
const Selektoren& Sel() {
  static const Selektoren s{ObjC::Sel("alloc"),
                            ObjC::Sel("init"),
                            ObjC::Sel("arrayWithObjects:count:"),
                            ObjC::Sel("numberWithDouble:"),
                            ObjC::Sel("doubleValue"),
                            ObjC::Sel("dictionaryWithObjects:forKeys:count:"),
                            ObjC::Sel("numberWithInteger:"),
                            ObjC::Sel("initWithString:"),
                            ObjC::Sel("addAttributes:range:"),
                            ObjC::Sel("autorelease"),
                            ObjC::Sel("retain"),
                            ObjC::Sel("dictionary"),
                            ObjC::Sel("setObject:forKey:"),
                            ObjC::Klasse("NSNumber"),
                            ObjC::Klasse("NSDictionary"),
                            ObjC::Klasse("NSMutableDictionary"),
                            ObjC::Klasse("NSMutableAttributedString"),
                            ObjC::Klasse("NSArray")};
  return s;
}

// Element pointer to its window and node id, for every element of every window, with
// the element's node in the snapshot of a tree's publication number (`Fassung`).
//
// A text answer of an element (its label, help, value, the text of a range) is held
// beside it with the text it was made from: a client asks every element for them on each
// walk, and the same text answers with the same NSString, without a new one per question.
// Returned without a reference for the caller, as a property's getter does; a replaced or
// dropped string is autoreleased, so one a caller holds in its pool stays valid.
enum class Textfach : std::uint8_t { Name, Hilfe, Wert, Bereich, Anzahl };
struct Eintrag {
  MacFenster* Fenster;
  std::int32_t Id;
  // The publication number under which Knoten was looked up; 0 means that nothing usable is
  // remembered.
  std::uint64_t Fassung = 0;
  // Points into a snapshot without keeping it alive, and is null when the node is not in that
  // snapshot. Read it only through Lies, which compares the numbers first.
  const BarriereKnoten* Knoten = nullptr;
  // Objekt carries a reference owned by the entry; Text is the copy that a later answer is
  // compared with.
  struct Gehalten {
    std::u16string Text;
    Handle Objekt = 0;
  };
  // One slot per kind of text. The slot for ranges holds just the last one asked, so a client
  // alternating between two ranges gets a new string each time.
  std::array<Gehalten, static_cast<std::size_t>(Textfach::Anzahl)> Texte{};
  // The place among the siblings in the snapshot of `StelleFassung` (0: not known).
  std::uint64_t StelleFassung = 0;
  // Valid only while StelleFassung equals Fassung.
  std::int64_t Stelle = 0;
};
// Must run before an entry is erased: the map drops just the handle numbers, and the strings would
// leak. Each handle is zeroed as it is given up, so a second call does nothing.
void GibTexte(Eintrag& e) noexcept {
  for (Eintrag::Gehalten& t : e.Texte)
    if (t.Objekt) ObjC::Id(std::exchange(t.Objekt, 0), Sel().autorelease);
}

// The snapshot the last question read, by the publication number it had: a client asks
// dozens of questions of each element of one window in a row, and each would otherwise
// take the snapshot's reference anew. It keeps at most one snapshot alive beyond its
// tree's, until the next question.
struct Zuletzt {
  // Only compared, never dereferenced, so it may outlast the tree.
  const Barrierebaum* Baum = nullptr;
  std::uint64_t Fassung = 0;
  BarriereStandPtr Stand;
};
// Allocated once and never freed, so no destructor takes it away while the process is still
// shutting down. The directory and the other stores made with new follow the same pattern.
Zuletzt& ZuletztGelesen() {
  static auto* z = new Zuletzt;
  return *z;
}
std::unordered_map<Handle, Eintrag>& Verzeichnis() {
  static auto* v = new std::unordered_map<Handle, Eintrag>;
  return *v;
}
// The entry the last question resolved: the answers that keep something beside the
// element find it without a second search. Cleared wherever entries leave.
struct LetzterEintrag {
  Handle Element = 0;
  // Points into the directory. Inserting may rehash an unordered_map but does not move its
  // entries, so just an erase makes this pointer stale; Raeume and Vergiss therefore reset it.
  Eintrag* Wo = nullptr;
};
LetzterEintrag& Letzter() {
  static LetzterEintrag l;
  return l;
}
// Within an answer Lies has just resolved the same element, so the first comparison usually hits.
// Null for an element that is not in the directory.
Eintrag* EintragVon(Handle element) {
  LetzterEintrag& l = Letzter();
  if (l.Element == element && l.Wo) return l.Wo;
  const auto it = Verzeichnis().find(element);
  return it == Verzeichnis().end() ? nullptr : &it->second;
}

// Buffers for arrays above the stack's 128 entries, kept for the next large array.
class Feldvorrat {
 public:
  // Takes over a returned buffer if there is one. The assign runs outside the lock; it reuses the
  // buffer's capacity or grows it, and sets all n slots to 0.
  std::vector<Handle> Miete(std::size_t n) {
    std::vector<Handle> v;
    {
      std::lock_guard l(sperre_);
      if (!frei_.empty()) {
        v = std::move(frei_.back());
        frei_.pop_back();
      }
    }
    v.assign(n, 0);
    return v;
  }
  // Runs in the destructor of Leihe and so must not throw. When four buffers are already kept, or
  // storing this one fails, it stays with the loan and is freed there.
  void Gib(std::vector<Handle>&& v) noexcept {
    try {
      std::lock_guard l(sperre_);
      if (frei_.size() < 4) frei_.push_back(std::move(v));
    } catch (...) {
    }
  }

 private:
  std::mutex sperre_;
  std::vector<std::vector<Handle>> frei_;
};
Feldvorrat& Vorrat() {
  static auto* v = new Feldvorrat;
  return *v;
}
// Hands the buffer back at the end of the scope, also when an exception leaves it. Copying is off,
// so one loan gives back one buffer.
struct Leihe {
  std::vector<Handle> Puffer;
  explicit Leihe(std::size_t n) : Puffer(Vorrat().Miete(n)) {}
  ~Leihe() { Vorrat().Gib(std::move(Puffer)); }
  Leihe(const Leihe&) = delete;
  Leihe& operator=(const Leihe&) = delete;
};

// Widens each byte to one UTF-16 unit, which is right for ASCII alone; attribute keys go through
// Utf8ZuUtf16 instead.
Handle Ascii(std::string_view t) { return ObjC::Text(std::u16string(t.begin(), t.end())); }

// The NSString of a fixed vocabulary word (a role, a subrole) and the platform's
// description of a role and subrole, made once and held for the life of the process:
// a client asks them of every element, and their answers never change. Returned
// without a reference for the caller, as the platform's constant strings are.
struct Woerterhash {
  using is_transparent = void;
  // Together with is_transparent this lets find take a string_view, so a hit builds no
  // std::string.
  std::size_t operator()(std::string_view t) const noexcept { return std::hash<std::string_view>{}(t); }
};
Handle Bleibend(std::unordered_map<std::string, Handle, Woerterhash, std::equal_to<>>& vorrat, std::string_view schluessel,
                Handle (*mache)(std::string_view)) {
  // Entries never leave these maps, so the keys must come from a fixed vocabulary; text from the
  // application would make them grow without end.
  if (const auto it = vorrat.find(schluessel); it != vorrat.end()) return it->second;
  const Handle t = mache(schluessel);
  // A failed creation is not stored, so the next question tries again.
  if (!t) return 0;
  // A reference of the map's own, so the handle does not depend on an autorelease pool.
  ObjC::Id(t, Sel().retain);
  vorrat.emplace(std::string(schluessel), t);
  return t;
}
Handle Wort(std::string_view t) {
  static auto* vorrat = new std::unordered_map<std::string, Handle, Woerterhash, std::equal_to<>>;
  return Bleibend(*vorrat, t, &Ascii);
}
Handle StandardBeschreibung(std::string_view rolle, std::string_view unterrolle) {
  static auto* vorrat = new std::unordered_map<std::string, Handle, Woerterhash, std::equal_to<>>;
  std::string schluessel;
  schluessel.reserve(rolle.size() + 1 + unterrolle.size());
  // The zero character keeps the two parts apart: "AXRow" with "AXTableRow" is split at position 5
  // into the same two words. Without a subrole the key ends in the separator, and the description
  // is asked for with a null subrole.
  schluessel.append(rolle).append(1, '\0').append(unterrolle);
  return Bleibend(*vorrat, schluessel, [](std::string_view s) -> Handle {
    const std::size_t trenner = s.find('\0');
    const std::string_view r = s.substr(0, trenner), u = s.substr(trenner + 1);
    return MacBarriere::StandardRollenbeschreibung(Wort(r), u.empty() ? 0 : Wort(u));
  });
}

// The text range a client asks for, clamped to the text.
std::pair<std::size_t, std::size_t> Klemme(NSRange r, std::size_t laenge) noexcept {
  // The length is limited by what remains after the start, so the sum cannot overflow. For a text
  // of 10 units, (8, 5) becomes (8, 2), and a start of NSNotFound becomes (10, 0).
  const std::size_t anfang = static_cast<std::size_t>(std::min<std::uint64_t>(r.location, laenge));
  const std::size_t anzahl = static_cast<std::size_t>(std::min<std::uint64_t>(r.length, laenge - anfang));
  return {anfang, anzahl};
}

// The line lookup of a node's text through its tree (no answer without one).
MacZeilensuche Zeilensuche(const std::shared_ptr<Barrierebaum>& baum, std::int32_t id) {
  // The lambda holds its own reference to the tree, so the tree lives as long as the lookup does.
  // The index is clamped before the cast, which would otherwise wrap a large one.
  return [baum, id](std::int64_t i) -> std::optional<std::pair<std::int64_t, std::int64_t>> {
    if (!baum) return std::nullopt;
    auto z = baum->TextZeile(id, static_cast<std::int32_t>(std::clamp<std::int64_t>(i, 0, Int32Max)));
    if (!z) return std::nullopt;
    return std::pair<std::int64_t, std::int64_t>{z->first, z->second};
  };
}

bool FuehreMit(const MacBarriere::Gelesen& g, BarriereAktion aktion, std::u16string_view text = {}, double erste = 0,
               double zweite = 0) {
  // The action may close the window, which drops its tree: the tree is held here, and
  // nothing of the window is touched afterwards.
  std::shared_ptr<Barrierebaum> baum = g.Fenster->get_Barriere();
  if (!baum) return false;
  return baum->FuehreAus(g.Knoten->Id, aktion, text, erste, zweite);
}

// ----- entry points of the element class: resolve, answer, or the fallback
template <class R, class F>
R Antwort(Handle self, R rueckfall, F&& antwort) noexcept {
  // A C++ exception must not unwind into AppKit's frames, and from a noexcept function it would
  // end the process. It goes to Fange instead, and the client gets the same fallback as for an
  // element that cannot be resolved.
  try {
    auto g = MacBarriere::Lies(self);
    if (!g) return rueckfall;
    return antwort(*g);
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
    return rueckfall;
  }
}
// The form for setters, which have no answer to give: an element that cannot be resolved is passed
// over silently, while an exception goes to Fange.
template <class F>
void Tue(Handle self, F&& tue) noexcept {
  try {
    auto g = MacBarriere::Lies(self);
    if (g) tue(*g);
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
  }
}
using G = const MacBarriere::Gelesen&;

bool Ja(Handle, Handle) { return true; }
bool Nein(Handle, Handle) { return false; }

// Does not use Antwort, because its fallback is itself a string whose creation may throw. An
// unresolved element answers AXUnknown through Wort; after an exception TextOderNull makes the
// string, as it turns a second failure into null.
Handle Rolle(Handle self, Handle) {
  try {
    auto g = MacBarriere::Lies(self);
    return Wort(g ? U::Rolle(*g->Knoten).first : std::string_view("AXUnknown"));
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
    return MacBarriere::TextOderNull(u"AXUnknown");
  }
}
Handle Unterrolle(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) -> Handle {
    const std::string_view u = U::Rolle(*g.Knoten).second;
    // No subrole is answered with null, not with an empty string.
    return u.empty() ? 0 : Wort(u);
  });
}
Handle Rollenbeschreibung(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) -> Handle {
    // A description set on the node wins over the platform's. It is not put into the permanent
    // store, since its text belongs to the node and may differ from one to the next.
    if (auto eigene = U::Rollenbeschreibung(*g.Knoten); eigene && !eigene->empty()) return ObjC::Text(*eigene);
    const auto [rolle, unterrolle] = U::Rolle(*g.Knoten);
    return StandardBeschreibung(rolle, unterrolle);
  });
}
// The held NSString of a text answer (see `Eintrag`).
Handle Gehaltener(Handle self, Textfach fach, std::u16string_view text) {
  Eintrag* e = EintragVon(self);
  // Without an entry there is no place to keep the string, so the answer is made for this question
  // alone.
  if (!e) return ObjC::Text(text);
  Eintrag::Gehalten& g = e->Texte[static_cast<std::size_t>(fach)];
  if (g.Objekt && g.Text == text) return g.Objekt;
  // The old string is given up last. If creating the new one or copying the text fails, the slot
  // still holds its old text and the matching object.
  const Handle neu = ObjC::Text(text);
  if (!neu) return 0;
  g.Text.assign(text);
  ObjC::Id(neu, Sel().retain);
  if (g.Objekt) ObjC::Id(g.Objekt, Sel().autorelease);
  g.Objekt = neu;
  return neu;
}

Handle Name(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [self](G g) { return Gehaltener(self, Textfach::Name, g.Knoten->Name); });
}
Handle Hilfe(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [self](G g) {
    // An empty help text answers null, whereas Name passes an empty name on as a string.
    return g.Knoten->Hilfetext.empty() ? Handle{0} : Gehaltener(self, Textfach::Hilfe, g.Knoten->Hilfetext);
  });
}
Handle Wert(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [self](G g) -> Handle {
    const MacWert w = U::Wert(*g.Knoten);
    // A node without a value answers null.
    switch (w.Art) {
      case MacWertArt::Text: return Gehaltener(self, Textfach::Wert, w.Text);
      case MacWertArt::Zahl: return MacBarriere::Zahl(w.Zahl);
      case MacWertArt::Keiner: break;
    }
    return 0;
  });
}
Handle Minimum(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) { return MacBarriere::Zahl(g.Knoten->Bereich.Minimum); });
}
Handle Maximum(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) { return MacBarriere::Zahl(g.Knoten->Bereich.Maximum); });
}
MacRechteck Rahmen(Handle self, Handle) {
  // AppKit wants screen coordinates, which grow upwards from the bottom left. The place and height
  // of the content are read at each question, so a moved window needs no new snapshot. An
  // unresolved element answers a rectangle of zeros.
  return Antwort<MacRechteck>(self, MacRechteck{}, [](G g) {
    const MacFenster::Inhaltslage l = g.Fenster->InhaltAufBildschirm();
    const graphics::Rect& r = g.Knoten->Rechteck;
    const graphics::Rect b = U::Bildschirm(r.X, r.Y, r.Width, r.Height, l.Links, l.Unten, l.ClientHoehe);
    return MacRechteck{b.X, b.Y, b.Width, b.Height};
  });
}
Handle Eltern(Handle self, Handle) {
  try {
    auto g = MacBarriere::Lies(self);
    if (!g) return 0;
    const BarriereKnoten& k = *g->Knoten;
    const Handle ansicht = g->Fenster->get_Ansicht();
    // The tree's root has no element of its own; the view stands for it. So the children of the
    // root, and nodes whose parent is not in the snapshot, name the view as their parent.
    if (k.ElternId == g->Stand->get_Wurzel().Id || !g->Stand->Finde(k.ElternId)) return ansicht;
    const Handle e = MacBarriere::Element(*g->Fenster, k.ElternId);
    // Element gives 0 once the window has reached its limit; the view keeps the chain of parents
    // unbroken.
    return e ? e : ansicht;
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
    // The view is found through the directory alone, as the snapshot may be what failed.
    return MacBarriere::AnsichtVon(self);
  }
}
Handle Kinder(Handle self, Handle) {
  // Feld creates elements for children that have none yet, so one level of the tree comes into
  // being per question.
  return Antwort<Handle>(self, 0, [](G g) { return MacBarriere::Feld(*g.Fenster, *g.Knoten->Kinder); });
}
Handle Gewaehlte(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) { return MacBarriere::Feld(*g.Fenster, *g.Knoten->Auswahl); });
}
Handle Zeilen(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) {
    // Outside a table the direct children are the rows; in a table U::Zeilen gathers them from the
    // snapshot.
    if (g.Knoten->Rolle != AutomationRolle::Tabelle) return MacBarriere::Feld(*g.Fenster, *g.Knoten->Kinder);
    std::vector<std::int32_t> ids;
    U::Zeilen(*g.Stand, *g.Knoten, ids);
    return MacBarriere::Feld(*g.Fenster, ids);
  });
}
std::int64_t ZeilenAnzahl(Handle self, Handle) {
  return Antwort<std::int64_t>(self, 0, [](G g) { return std::int64_t{U::Tabellenmasse(*g.Knoten).first}; });
}
std::int64_t SpaltenAnzahl(Handle self, Handle) {
  return Antwort<std::int64_t>(self, 0, [](G g) { return std::int64_t{U::Tabellenmasse(*g.Knoten).second}; });
}
Handle Spaltenkoepfe(Handle self, Handle) {
  return Antwort<Handle>(self, 0, [](G g) -> Handle {
    // Null for anything but a table, rather than an empty array.
    if (g.Knoten->Rolle != AutomationRolle::Tabelle) return 0;
    std::vector<std::int32_t> ids;
    U::Koepfe(*g.Stand, *g.Knoten, ids);
    return MacBarriere::Feld(*g.Fenster, ids);
  });
}
NSRange AlsBereich(const std::optional<std::pair<std::int64_t, std::int64_t>>& b) noexcept {
  // A node without a cell range answers (0, 0); BereichFuerZeile, by contrast, uses NSNotFound.
  if (!b) return {0, 0};
  return {static_cast<std::uint64_t>(b->first), static_cast<std::uint64_t>(b->second)};
}
NSRange Zeilenbereich(Handle self, Handle) {
  return Antwort<NSRange>(self, NSRange{}, [](G g) { return AlsBereich(U::Zeilenbereich(*g.Knoten)); });
}
NSRange Spaltenbereich(Handle self, Handle) {
  return Antwort<NSRange>(self, NSRange{}, [](G g) { return AlsBereich(U::Spaltenbereich(*g.Knoten)); });
}
bool Aktiv(Handle self, Handle) {
  return Antwort(self, false, [](G g) { return Hat(g.Knoten->Zustand, AutomationZustand::Aktiv); });
}
bool Fokussiert(Handle self, Handle) {
  // The focus is a property of the snapshot, not of the node, so at most one id matches.
  return Antwort(self, false, [](G g) { return g.Stand->get_Fokus() == g.Knoten->Id; });
}
bool Gewaehlt(Handle self, Handle) {
  return Antwort(self, false, [](G g) { return Hat(g.Knoten->Zustand, AutomationZustand::Ausgewaehlt); });
}
bool Aufgeklappt(Handle self, Handle) {
  return Antwort(self, false, [](G g) { return g.Knoten->Klappen == ExpandCollapseState::Expanded; });
}
std::int64_t Ebene(Handle self, Handle) {
  // The node counts levels from 1, the answer from 0: level 3 becomes 2, and both 1 and 0 become
  // 0.
  return Antwort<std::int64_t>(self, 0,
                               [](G g) { return std::max<std::int64_t>(0, std::int64_t{g.Knoten->Ebene} - 1); });
}
std::int64_t Ausrichtung(Handle self, Handle) {
  return Antwort<std::int64_t>(self, 0, [](G g) { return std::int64_t{U::Ausrichtung(*g.Knoten)}; });
}
// The place is a search through the parent's children: kept per snapshot.
std::int64_t Index(Handle self, Handle) {
  return Antwort<std::int64_t>(self, 0, [self](G g) {
    Eintrag* e = EintragVon(self);
    // With publication number 0 a remembered place could not be told from a stale one, so it is
    // searched for each time.
    if (!e || e->Fassung == 0) return MacBarriere::StelleUnterGeschwistern(*g.Stand, *g.Knoten);
    if (e->StelleFassung != e->Fassung) {
      e->Stelle = MacBarriere::StelleUnterGeschwistern(*g.Stand, *g.Knoten);
      e->StelleFassung = e->Fassung;
    }
    return e->Stelle;
  });
}
std::int64_t Zeichenzahl(Handle self, Handle) {
  return Antwort<std::int64_t>(self, 0, [](G g) {
    // Counted in UTF-16 units, as ranges of an NSString are. A protected text answers 0, so its
    // length is not told either.
    return g.Knoten->Geschuetzt ? std::int64_t{0} : static_cast<std::int64_t>(g.Knoten->Wert.size());
  });
}
NSRange Textauswahl(Handle self, Handle) {
  return Antwort<NSRange>(self, NSRange{}, [](G g) {
    if (g.Knoten->Geschuetzt) return NSRange{};
    const BarriereText& t = g.Knoten->Text;
    // A negative start or length becomes 0; cast directly, -1 would turn into the largest unsigned
    // number.
    return NSRange{static_cast<std::uint64_t>(std::max(0, t.AuswahlAnfang)),
                   static_cast<std::uint64_t>(std::max(0, t.AuswahlLaenge))};
  });
}
Handle TextIn(Handle self, Handle, NSRange bereich) {
  return Antwort<Handle>(self, 0, [self, bereich](G g) -> Handle {
    if (g.Knoten->Geschuetzt) return 0;
    const std::u16string_view w = g.Knoten->Wert;
    const auto [anfang, anzahl] = Klemme(bereich, w.size());
    // The substring goes into the slot for ranges, so a repeated question about the same text gets
    // the same object.
    return Gehaltener(self, Textfach::Bereich, w.substr(anfang, anzahl));
  });
}
Handle TextAttributiert(Handle self, Handle, NSRange bereich) {
  return Antwort<Handle>(self, 0, [bereich](G g) -> Handle {
    if (g.Knoten->Geschuetzt) return 0;
    const std::u16string_view w = g.Knoten->Wert;
    const auto [anfang, anzahl] = Klemme(bereich, w.size());
    // The string comes from alloc and init and so belongs to this function until the autorelease
    // at the end; an exception in between has to release it.
    const Handle s = ObjC::Id(ObjC::Id(Sel().NSMutableAttributedString, Sel().alloc),
                              Sel().initMitText, ObjC::Text(w.substr(anfang, anzahl)));
    try {
      std::shared_ptr<Barrierebaum> baum = g.Fenster->get_Barriere();
      const auto a = static_cast<std::int64_t>(anfang), ende = a + static_cast<std::int64_t>(anzahl);
      std::int64_t p = a;
      // Walks the range run by run. The number of runs is limited, so a heavily formatted text
      // cannot hold up the client; what lies beyond the limit, or after a run the tree does not
      // answer, stays in the string without attributes.
      for (std::int64_t laeufe = 0; baum && p < ende && laeufe < MacBarriere::HoechstensLaeufe; ++laeufe) {
        std::int32_t von = static_cast<std::int32_t>(p), bis = von;
        const std::optional<Textattribute> lauf = baum->TextAttribute(g.Knoten->Id, von, von, bis);
        if (!lauf) break;
        // At least one unit further, so the loop advances even when the reported end is not beyond
        // p, and never past the requested range.
        const std::int64_t naechste = std::clamp<std::int64_t>(bis, p + 1, ende);
        // The tree counts from the start of the whole text, the new string from the start of the
        // range, hence p - a. For the range (10, 20), runs ending at 18 and 50 are set on (0, 8)
        // and (8, 12).
        ObjC::VBereich(s, Sel().fuegeAttributeHinzu,
                       MacBarriere::Woerterbuch(U::Textattribute(MacLauf::Von(*lauf))),
                       NSRange{static_cast<std::uint64_t>(p - a), static_cast<std::uint64_t>(naechste - p)});
        p = naechste;
      }
    } catch (...) {
      ObjC::V(s, ObjC::SelRelease());
      throw;
    }
    return ObjC::Id(s, Sel().autorelease);
  });
}
std::int64_t ZeileFuerIndex(Handle self, Handle, std::int64_t index) {
  return Antwort<std::int64_t>(self, 0, [index](G g) {
    // A negative index counts as 0, a too large one as the 32-bit maximum.
    return U::ZeileFuer(g.Knoten->Wert, std::clamp<std::int64_t>(index, 0, Int32Max),
                        Zeilensuche(g.Fenster->get_Barriere(), g.Knoten->Id));
  });
}
NSRange BereichFuerZeile(Handle self, Handle, std::int64_t zeile) {
  return Antwort<NSRange>(self, NSRange{NSNotFound, 0}, [zeile](G g) {
    // Negative lines are passed on as -1 instead of being raised to 0, so they are not mistaken
    // for the first line.
    const auto b = U::ZeilenBereich(g.Knoten->Wert, std::clamp<std::int64_t>(zeile, -1, Int32Max),
                                    Zeilensuche(g.Fenster->get_Barriere(), g.Knoten->Id));
    // NSNotFound says that there is no such line; (0, 0) would name an empty range at the start of
    // the text.
    if (!b) return NSRange{NSNotFound, 0};
    return NSRange{static_cast<std::uint64_t>(b->first), static_cast<std::uint64_t>(b->second)};
  });
}
bool Druecke(Handle self, Handle) {
  return Antwort(self, false, [](G g) {
    // The node decides which action a press stands for; without one the press is refused with
    // false.
    const std::optional<BarriereAktion> a = U::Druecken(*g.Knoten);
    return a ? FuehreMit(g, *a) : false;
  });
}
bool Erhoehe(Handle self, Handle) {
  return Antwort(self, false, [](G g) { return FuehreMit(g, BarriereAktion::Erhoehen); });
}
bool Verringere(Handle self, Handle) {
  return Antwort(self, false, [](G g) { return FuehreMit(g, BarriereAktion::Verringern); });
}
void SetzeWert(Handle self, Handle, Handle wert) {
  if (!wert) return;
  Tue(self, [wert](G g) {
    // The value arrives as an untyped object, and the node's patterns decide how it is read. The
    // number comes first, so a node with both patterns takes doubleValue; a node with neither
    // ignores the request.
    if (Hat(g.Knoten->Muster, BarriereMuster::Bereich))
      FuehreMit(g, BarriereAktion::BereichSetzen, {}, ObjC::D(wert, Sel().doubleWert));
    else if (Hat(g.Knoten->Muster, BarriereMuster::Wert))
      FuehreMit(g, BarriereAktion::WertSetzen, ObjC::LiesText(wert, MacBarriere::HoechstensTextBytes));
  });
}
void SetzeFokus(Handle self, Handle, bool ja) {
  // A request to give up the focus is ignored; just taking it is passed on.
  if (!ja) return;
  Tue(self, [](G g) { FuehreMit(g, BarriereAktion::Fokussieren); });
}
void SetzeGewaehlt(Handle self, Handle, bool ja) {
  Tue(self, [ja](G g) { FuehreMit(g, ja ? BarriereAktion::Waehlen : BarriereAktion::Abwaehlen); });
}
void SetzeAufgeklappt(Handle self, Handle, bool ja) {
  Tue(self, [ja](G g) { FuehreMit(g, ja ? BarriereAktion::Aufklappen : BarriereAktion::Zuklappen); });
}
void SetzeTextauswahl(Handle self, Handle, NSRange bereich) {
  Tue(self, [bereich](G g) {
    // The range travels in the two number arguments of the action. Up to the 32-bit maximum a
    // double holds each integer exactly, and NSNotFound is cut down to that maximum.
    FuehreMit(g, BarriereAktion::TextWaehlen, {},
              static_cast<double>(std::min<std::uint64_t>(bereich.location, Int32Max)),
              static_cast<double>(std::min<std::uint64_t>(bereich.length, Int32Max)));
  });
}

// ----- entry points of the view: its window's tree is switched on by the first question
template <class F>
Handle Frage(Handle self, Handle rueckfall, F&& antwort) noexcept {
  try {
    MacFenster* fenster = MacKlassen::ZurAnsicht(self);
    if (!fenster) return rueckfall;
    // A reference of its own, so the tree lasts until the answer is finished.
    std::shared_ptr<Barrierebaum> baum = fenster->get_Barriere();
    if (!baum) return rueckfall;
    // Has to come before get_Stand, so that even the first question reads the snapshot of an
    // active tree.
    baum->Aktiviere();
    const BarriereStandPtr stand = baum->get_Stand();
    if (!stand) return rueckfall;
    return antwort(*fenster, *stand);
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
    return rueckfall;
  }
}
Handle AnsichtRolle(Handle, Handle) {
  try {
    return Wort("AXGroup");
  } catch (...) {
    MacBarriere::Fange(std::current_exception());
    return 0;
  }
}
Handle AnsichtKinder(Handle self, Handle) {
  return Frage(self, 0, [](MacFenster& f, const BarriereStand& s) {
    // The view stands for the root, so it answers the root's children as its own.
    return MacBarriere::Feld(f, *s.get_Wurzel().Kinder);
  });
}
Handle AnsichtTreffer(Handle self, Handle, MacPunkt punkt) {
  return Frage(self, self, [self, punkt](MacFenster& f, const BarriereStand& s) {
    const MacFenster::Inhaltslage l = f.InhaltAufBildschirm();
    // The way back from Rahmen: from the screen point to the coordinates of the nodes.
    const graphics::Point p = U::Ansicht(punkt.X, punkt.Y, l.Links, l.Unten, l.ClientHoehe);
    const BarriereKnoten& k = s.KnotenBei(p.X, p.Y);
    // A hit on the root is a hit on the view, since the root has no element.
    if (k.Id == s.get_Wurzel().Id) return self;
    const Handle e = MacBarriere::Element(f, k.Id);
    return e ? e : self;
  });
}
Handle AnsichtFokus(Handle self, Handle) {
  return Frage(self, self, [self](MacFenster& f, const BarriereStand& s) {
    // No focus, or focus on the root, is answered with the view itself.
    if (s.get_Fokus() <= 0 || s.get_Fokus() == s.get_Wurzel().Id) return self;
    const Handle e = MacBarriere::Element(f, s.get_Fokus());
    return e ? e : self;
  });
}

// The type string is written by hand and must fit the function, since the cast to a number removes
// its type. For example, "q@:q" returns a 64-bit integer and takes the receiver, the selector and
// one 64-bit integer.
template <class F>
ObjCMethode M(const char* selektor, const char* typen, F* f) {
  return {selektor, typen, reinterpret_cast<std::intptr_t>(f)};
}

// The value kinds of an attribute dictionary, nested ones built the same way.
template <class Paare>
Handle BaueWoerterbuch(const Paare& paare) {
  const Handle d = ObjC::Id(Sel().NSMutableDictionary, Sel().woerterbuch);
  const Handle setze = Sel().setzeObjekt;
  for (const auto& [schluessel, wert] : paare) {
    // Set when the value is a colour. Its reference has to be given back through FarbeFrei on both
    // ways out, whereas the other kinds of value need no such call.
    Handle farbe = 0;
    const Handle o = std::visit(
        [&](const auto& w) -> Handle {
          using T = std::decay_t<decltype(w)>;
          if constexpr (std::is_same_v<T, std::u16string>) return ObjC::Text(w);
          else if constexpr (std::is_same_v<T, std::int32_t>)
            return MacBarriere::IdGanz(Sel().NSNumber, Sel().ganz, w);
          else if constexpr (std::is_same_v<T, double>)
            return MacBarriere::IdZahl(Sel().NSNumber, Sel().zahl, w);
          else if constexpr (std::is_same_v<T, MacFarbe>) return farbe = ObjC::FarbeSrgb(w[0], w[1], w[2], w[3]);
          else if constexpr (std::is_same_v<T, MacWoerterbuch>) return BaueWoerterbuch(w);
          else return 0;
        },
        wert);
    // setObject:forKey: raises on a null object, so a value that could not be made is left out and
    // the others are kept.
    if (!o) continue;
    try {
      ObjC::V(d, setze, o, ObjC::Text(Utf8ZuUtf16(schluessel)));
    } catch (...) {
      if (farbe) ObjC::FarbeFrei(farbe);
      throw;
    }
    // The dictionary holds its own reference.
    if (farbe) ObjC::FarbeFrei(farbe);
  }
  return d;
}

}  // namespace

std::vector<ObjCMethode> MacBarriere::AnsichtMethoden() {
  // The view says it is no element, so clients pass over it to its children; it still answers
  // role, hit test and focus, which start from a view.
  return {M("isAccessibilityElement", "B@:", &Nein), M("accessibilityRole", "@@:", &AnsichtRolle),
          M("accessibilityChildren", "@@:", &AnsichtKinder),
          M("accessibilityHitTest:", "@@:{CGPoint=dd}", &AnsichtTreffer),
          M("accessibilityFocusedUIElement", "@@:", &AnsichtFokus)};
}

// The methods the element class is built with. Selected rows and selected children share one
// answer, because the snapshot keeps a single selection list per node.
std::vector<ObjCMethode> MacBarriere::ElementMethoden() {
  return {M("isAccessibilityElement", "B@:", &Ja),
          M("accessibilityRole", "@@:", &Rolle),
          M("accessibilitySubrole", "@@:", &Unterrolle),
          M("accessibilityRoleDescription", "@@:", &Rollenbeschreibung),
          M("accessibilityLabel", "@@:", &Name),
          M("accessibilityHelp", "@@:", &Hilfe),
          M("accessibilityValue", "@@:", &Wert),
          M("accessibilityMinValue", "@@:", &Minimum),
          M("accessibilityMaxValue", "@@:", &Maximum),
          M("accessibilityFrame", "{CGRect={CGPoint=dd}{CGSize=dd}}@:", &Rahmen),
          M("accessibilityParent", "@@:", &Eltern),
          M("accessibilityChildren", "@@:", &Kinder),
          M("accessibilitySelectedChildren", "@@:", &Gewaehlte),
          M("accessibilitySelectedRows", "@@:", &Gewaehlte),
          M("accessibilityRows", "@@:", &Zeilen),
          M("accessibilityRowCount", "q@:", &ZeilenAnzahl),
          M("accessibilityColumnCount", "q@:", &SpaltenAnzahl),
          M("accessibilityColumnHeaderUIElements", "@@:", &Spaltenkoepfe),
          M("accessibilityRowIndexRange", "{_NSRange=QQ}@:", &Zeilenbereich),
          M("accessibilityColumnIndexRange", "{_NSRange=QQ}@:", &Spaltenbereich),
          M("isAccessibilityEnabled", "B@:", &Aktiv),
          M("isAccessibilityFocused", "B@:", &Fokussiert),
          M("isAccessibilitySelected", "B@:", &Gewaehlt),
          M("isAccessibilityExpanded", "B@:", &Aufgeklappt),
          M("accessibilityDisclosureLevel", "q@:", &Ebene),
          M("accessibilityOrientation", "q@:", &Ausrichtung),
          M("accessibilityIndex", "q@:", &Index),
          M("accessibilityNumberOfCharacters", "q@:", &Zeichenzahl),
          M("accessibilitySelectedTextRange", "{_NSRange=QQ}@:", &Textauswahl),
          M("accessibilityStringForRange:", "@@:{_NSRange=QQ}", &TextIn),
          M("accessibilityAttributedStringForRange:", "@@:{_NSRange=QQ}", &TextAttributiert),
          M("accessibilityLineForIndex:", "q@:q", &ZeileFuerIndex),
          M("accessibilityRangeForLine:", "{_NSRange=QQ}@:q", &BereichFuerZeile),
          M("accessibilityPerformPress", "B@:", &Druecke),
          M("accessibilityPerformIncrement", "B@:", &Erhoehe),
          M("accessibilityPerformDecrement", "B@:", &Verringere),
          M("setAccessibilityValue:", "v@:@", &SetzeWert),
          M("setAccessibilityFocused:", "v@:B", &SetzeFokus),
          M("setAccessibilitySelected:", "v@:B", &SetzeGewaehlt),
          M("setAccessibilityExpanded:", "v@:B", &SetzeAufgeklappt),
          M("setAccessibilitySelectedTextRange:", "v@:{_NSRange=QQ}", &SetzeTextauswahl)};
}

Handle MacBarriere::get_ElementKlasse() {
  // A failed registration is not remembered: the next element tries again.
  static std::atomic<Handle> klasse{0};
  Handle k = klasse.load(std::memory_order_acquire);
  if (k) return k;
  k = ObjCKlasse::Baue(Klassenname, Oberklasse, ElementMethoden(), {});
  klasse.store(k, std::memory_order_release);
  return k;
}

// Returns the window's element for a node id, creating it on first use. The reference from alloc
// belongs to the window's map until Raeume or Vergiss gives it up, so callers must not release the
// result. 0 means that the limit is reached or the creation failed; callers then leave the element
// out or answer with the view.
Handle MacBarriere::Element(MacFenster& fenster, std::int32_t id) {
  auto& karte = fenster.Elemente();
  if (auto it = karte.find(id); it != karte.end()) return it->second;
  // The limit counts new elements only: ids already in the map are still answered when it is
  // reached.
  if (karte.size() >= HoechstensElemente) return 0;
  const Handle e = ObjC::Id(ObjC::Id(get_ElementKlasse(), Sel().alloc), Sel().init);
  if (!e) return 0;
  try {
    karte.emplace(id, e);
    // The entry holds a plain pointer to the window, so Vergiss must run before the window is
    // destroyed.
    Verzeichnis().emplace(e, Eintrag{&fenster, id});
  } catch (...) {
    // Either both maps know the element or neither does. Erasing the id does no harm if it was the
    // first insertion that failed.
    karte.erase(id);
    ObjC::V(e, ObjC::SelRelease());
    throw;
  }
  return e;
}

// Resolves in two cached steps: the tree's publication number picks the snapshot, then the entry's
// number says whether its node pointer still fits. When the number goes from 7 to 8, the first
// question fetches the snapshot and searches for the node, and further ones about that element
// reuse both. The result is empty for an unknown element, a window without tree or snapshot, and a
// node that has left the snapshot.
std::optional<MacBarriere::Gelesen> MacBarriere::Lies(Handle element) {
  auto& v = Verzeichnis();
  const auto it = v.find(element);
  if (it == v.end()) return std::nullopt;
  Eintrag& e = it->second;
  MacFenster* f = e.Fenster;
  const std::shared_ptr<Barrierebaum>& baum = f->get_Barriere();
  if (!baum) return std::nullopt;
  // The number first: a snapshot published after it reads as stale next time.
  const std::uint64_t fassung = baum->get_Fassung();
  Zuletzt& z = ZuletztGelesen();
  // The number 0 never counts as a match, so under it both the snapshot and the node are fetched
  // anew each time.
  if (z.Baum != baum.get() || z.Fassung != fassung || fassung == 0) {
    z.Stand = baum->get_Stand();
    z.Baum = baum.get();
    z.Fassung = fassung;
  }
  if (!z.Stand) return std::nullopt;
  // Numbers are never reused, so a node found under this one is in the snapshot held.
  if (e.Fassung != fassung || fassung == 0) {
    // A null result is remembered as well, so a vanished node is searched for once per snapshot.
    e.Knoten = z.Stand->Finde(e.Id);
    e.Fassung = fassung;
  }
  if (!e.Knoten) return std::nullopt;
  // Set on success alone, and before the answer runs, so that Gehaltener and Index find the entry
  // without a search.
  Letzter() = {element, &e};
  return Gelesen{f, e.Knoten, z.Stand};
}

namespace {

// The empty NSArray and the NSNumber 0 every leaf answers, made once and held for the
// life of the process (both immutable, so one serves every answer).
Handle LeeresFeld() {
  static const Handle feld = [] {
    const Handle f = MacBarriere::IdFeld(Sel().NSArray, Sel().feld, nullptr, 0);
    if (f) ObjC::Id(f, Sel().retain);
    return f;
  }();
  // If the single attempt failed, the static stays 0 for good and each call makes an array of its
  // own; Null does the same with its number.
  return feld ? feld : MacBarriere::IdFeld(Sel().NSArray, Sel().feld, nullptr, 0);
}
Handle Null() {
  static const Handle null = [] {
    const Handle z = MacBarriere::IdZahl(Sel().NSNumber, Sel().zahl, 0.0);
    if (z) ObjC::Id(z, Sel().retain);
    return z;
  }();
  return null ? null : MacBarriere::IdZahl(Sel().NSNumber, Sel().zahl, 0.0);
}

}  // namespace

Handle MacBarriere::Feld(MacFenster& fenster, std::span<const std::int32_t> ids) {
  if (ids.empty()) return LeeresFeld();
  // Ids beyond the limit are left out of the answer.
  const std::size_t n = std::min(ids.size(), HoechstensJeFeld);
  auto sammle = [&](Handle* puffer) {
    std::uint64_t k = 0;
    // arrayWithObjects:count: raises on a null object, so ids without an element are skipped and
    // the rest move up: of 4, 5 and 6 with none for 5, the array holds two.
    for (std::size_t i = 0; i < n; ++i)
      if (const Handle e = Element(fenster, ids[i])) puffer[k++] = e;
    return IdFeld(Sel().NSArray, Sel().feld, puffer, k);
  };
  if (n <= FeldAufDemStapel) {
    Handle puffer[FeldAufDemStapel] = {};
    return sammle(puffer);
  }
  // The borrowed buffer is needed just until the array has been made, as an NSArray copies the
  // pointers; the loan ends on return.
  Leihe leihe(n);
  return sammle(leihe.Puffer.data());
}

void MacBarriere::Raeume(MacFenster& fenster, const BarriereStand& stand) {
  auto& karte = fenster.Elemente();
  if (karte.empty()) return;
  // The ids are gathered first, because the map loses entries further down and must not change
  // while it is walked.
  std::vector<std::int32_t> ids;
  ids.reserve(karte.size());
  for (const auto& [id, e] : karte) ids.push_back(id);
  std::vector<std::int32_t> weg;
  U::Auszuraeumen(ids, stand, weg);
  const Handle autorelease = Sel().autorelease;
  for (const std::int32_t id : weg) {
    const auto it = karte.find(id);
    if (it == karte.end()) continue;
    const Handle e = it->second;
    karte.erase(it);
    // Reset before the erase, since it may point at this very entry.
    Letzter() = {};
    if (const auto v = Verzeichnis().find(e); v != Verzeichnis().end()) {
      GibTexte(v->second);
      Verzeichnis().erase(v);
    }
    // Autorelease and not release: the element stays alive until the surrounding pool drains, so a
    // notification just sent or a caller further up can still use it.
    ObjC::Id(e, autorelease);
  }
}

void MacBarriere::Vergiss(MacFenster& fenster) {
  // Lets go of the snapshot, which could otherwise outlive the window until some other window's
  // element is asked.
  ZuletztGelesen() = Zuletzt{};
  Letzter() = {};
  // Out of both maps first, so no element answers for a window that is going.
  std::unordered_map<std::int32_t, Handle> alle = std::move(fenster.Elemente());
  // A map that was moved from has no guaranteed content; clear makes it empty for certain.
  fenster.Elemente().clear();
  for (const auto& [id, e] : alle)
    if (const auto v = Verzeichnis().find(e); v != Verzeichnis().end()) {
      GibTexte(v->second);
      Verzeichnis().erase(v);
    }
  if (alle.empty()) return;
  const Handle autorelease = Sel().autorelease;
  // By now the directory no longer knows any of these elements, so a client that still holds one
  // gets fallback answers instead of reaching the old window.
  for (const auto& [id, e] : alle) ObjC::Id(e, autorelease);
}

// Runs in three stages: set the window's role from the root, translate all events into
// notifications, then post them in order. Dropping elements comes last, because posting still
// needs them in the map.
void MacBarriere::Melde(MacFenster& fenster, const BarriereStandPtr& stand,
                        std::span<const BarriereEreignis> ereignisse) {
  if (!stand) return;
  {
    // A pool of its own, so what setting the role leaves behind is freed before the notifications
    // start.
    ObjC::Pool pool;
    fenster.SetzeFensterrolle(stand->get_Wurzel());
  }
  std::vector<MacMitteilung> eintraege;
  bool raeumen = false;
  for (const BarriereEreignis& e : ereignisse) {
    U::Mitteilungen(*stand, e, eintraege);
    // Nodes leave the tree only with these two kinds of event, so other batches skip the search
    // for elements to drop.
    raeumen = raeumen || e.Art == BarriereEreignisArt::Neuaufbau || e.Art == BarriereEreignisArt::Entfernt;
  }
  // Elements dropped here are freed only when this pool drains, after their
  // "AXUIElementDestroyed" reached the client.
  ObjC::Pool pool;
  const std::int32_t wurzel = stand->get_Wurzel().Id;
  const Handle ansicht = fenster.get_Ansicht();
  for (const MacMitteilung& m : eintraege) {
    Handle ziel = 0;
    // Id 0 and the root have no element; the view speaks for both.
    if (m.Id == 0 || m.Id == wurzel) {
      ziel = ansicht;
    } else if (m.Name == "AXUIElementDestroyed") {
      // Looked up and never created: a node that never had an element is unknown to clients, and
      // making one now would enter a node that is already gone.
      const auto it = fenster.Elemente().find(m.Id);
      ziel = it == fenster.Elemente().end() ? 0 : it->second;
    } else {
      ziel = Element(fenster, m.Id);
    }
    if (!ziel) continue;
    const Handle name = Ascii(m.Name);
    if (!m.Text) {
      Mitteilung(ziel, name);
      continue;
    }
    // Keys and values are matched by position: the text belongs to the first key, the priority to
    // the second.
    const Handle schluessel[2] = {Ascii("AXAnnouncementKey"), Ascii("AXPriorityKey")};
    const Handle werte[2] = {ObjC::Text(*m.Text), IdGanz(Sel().NSNumber, Sel().ganz, m.Prioritaet)};
    // Announcements go out from the view, whichever node caused them.
    MitteilungMit(ansicht, name, IdWoerter(Sel().NSDictionary, Sel().woerter, werte, schluessel, 2));
  }
  if (raeumen) Raeume(fenster, *stand);
}

// The way in from C++ code. Unlike the entry points it catches nothing, so an exception from the
// action reaches the caller.
bool MacBarriere::Fuehre(Handle element, BarriereAktion aktion, std::u16string_view text, double erste,
                         double zweite) {
  const auto g = Lies(element);
  return g ? FuehreMit(*g, aktion, text, erste, zweite) : false;
}

Handle MacBarriere::Zahl(double wert) {
  // NaN and the infinities answer the shared 0. Negative zero gets a number of its own, which
  // keeps its sign.
  if (!std::isfinite(wert) || (wert == 0 && !std::signbit(wert))) return Null();
  return IdZahl(Sel().NSNumber, Sel().zahl, wert);
}

Handle MacBarriere::Woerterbuch(const MacAttribute& paare) { return BaueWoerterbuch(paare); }

std::int64_t MacBarriere::StelleUnterGeschwistern(const BarriereStand& stand, const BarriereKnoten& k) noexcept {
  // The row number comes first, then the position in the set, which counts from 1 (3 gives 2), and
  // last the search among the parent's children. A node the search does not find answers 0.
  if (k.Zeile >= 0) return k.Zeile;
  if (k.PositionImSatz > 0) return std::int64_t{k.PositionImSatz} - 1;
  return std::max<std::int64_t>(0, stand.StelleImEltern(k));
}

// Used where an exception is already being handled, so it catches its own and reads nothing but
// the directory.
Handle MacBarriere::AnsichtVon(Handle element) noexcept {
  try {
    const auto it = Verzeichnis().find(element);
    return it == Verzeichnis().end() ? 0 : it->second.Fenster->get_Ansicht();
  } catch (...) {
    return 0;
  }
}

Handle MacBarriere::TextOderNull(std::u16string_view text) noexcept {
  try {
    return ObjC::Text(text);
  } catch (...) {
    return 0;
  }
}

void MacBarriere::Fange(std::exception_ptr ausnahme) noexcept { MacKlassen::Fange(std::move(ausnahme)); }

// Counts the elements of all windows together.
std::size_t MacBarriere::get_Verzeichnisgroesse() noexcept { return Verzeichnis().size(); }

// The first pair of parentheses fetches the imported function, the second calls it.
void MacBarriere::Mitteilung(Handle element, Handle name) { postNotification()(element, name); }
void MacBarriere::MitteilungMit(Handle element, Handle name, Handle info) {
  postNotificationWithUserInfo()(element, name, info);
}
Handle MacBarriere::StandardRollenbeschreibung(Handle rolle, Handle unterrolle) {
  return roleDescription()(rolle, unterrolle);
}
// This helper and the three after it fix the argument types for Sende, one per message form. That
// matters most for the double, which is passed in a different kind of register than an integer.
Handle MacBarriere::IdFeld(Handle klasse, Handle selektor, const Handle* objekte, std::uint64_t anzahl) {
  return Sende<Handle>(klasse, selektor, objekte, anzahl);
}
Handle MacBarriere::IdZahl(Handle klasse, Handle selektor, double zahl) {
  return Sende<Handle>(klasse, selektor, zahl);
}
// numberWithInteger: takes a 64-bit integer; the parameter type widens the 32-bit values callers
// pass.
Handle MacBarriere::IdGanz(Handle klasse, Handle selektor, std::int64_t zahl) {
  return Sende<Handle>(klasse, selektor, zahl);
}
// The objects come before the keys, as in the selector; both arrays need at least anzahl entries.
Handle MacBarriere::IdWoerter(Handle klasse, Handle selektor, const Handle* objekte, const Handle* schluessel,
                              std::uint64_t anzahl) {
  return Sende<Handle>(klasse, selektor, objekte, schluessel, anzahl);
}

}  // namespace ostrel::ui::macos
