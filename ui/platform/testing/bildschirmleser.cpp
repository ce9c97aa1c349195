// The screen reader of the tests: messages with AppKit's encodings, steps on the main
// thread, the notification record followed as a screen reader follows it.

#include "ui/platform/testing/bildschirmleser.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "base/text.h"
#include "ui/platform/appkit/barriere.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::testing {

namespace {

using namespace objc;

// Reads a window's accessibility tree by sending messages to its objects and writes what it finds
// as lines of a transcript. Calls that touch those objects go through Auf, which runs them on the
// main thread and brings back the result or the exception; the methods ending in Hier do not
// switch threads and rely on being there already. GeheGanz fills elemente_ with a walk, and
// FolgeHier then applies notifications to it by rereading, dropping or walking again. Elements are
// retained in gehalten_, move to ehemalige_ when they vanish, and are released in the destructor,
// so an id once given to a test stays valid.
constexpr std::uint64_t NichtGefunden = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
// A reader stops where a real one would give up: deep chains, huge windows, endless lines.
constexpr int HoechsteTiefe = 256;
// Counts over the whole walk, not per level: GeheHier passes one counter down by reference.
constexpr std::size_t HoechstensElemente = 20000;
constexpr std::int64_t HoechstensZeilen = 1000;
constexpr std::uint64_t HoechstensLaeufe = 100000;

// Pops in the destructor, so an exception drains the pool too. Pools nest, so this belongs in a
// local variable.
struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
struct NsPunkt {
  double x = 0, y = 0;
};
// Four doubles are 32 bytes, too large for registers on x86-64; hence the separate functions
// Rechteck and RechteckMit.
struct NsRechteck {
  double x = 0, y = 0, b = 0, h = 0;
};
// At 16 bytes it still comes back in registers, so a plain Sende can return it.
struct NsBereich {
  std::uint64_t ort = 0, laenge = 0;
};

// Selectors and classes by the address of their name's literal, and whether a class
// answers a selector: asked for every question of every element, and the runtime's
// interning and method search cost more than the question itself. A client keeps its
// selectors as constants; here one probe of a small direct-mapped cache stands for that,
// with the map behind it for the addresses that collide.
std::size_t Fach(const void* a, const void* b, std::size_t maske) noexcept {
  // The second address is multiplied before the xor, so that swapped or equal pairs do not fall
  // together.
  const auto x = reinterpret_cast<std::uintptr_t>(a) ^ (reinterpret_cast<std::uintptr_t>(b) * 0x9e3779b97f4a7c15ull);
  // The shift keeps the top 24 bits, enough for both tables. `maske` must be a power of two minus
  // one: 512 places give 511.
  return static_cast<std::size_t>((x * 0x9e3779b97f4a7c15ull) >> 40) & maske;
}
// The key is the address, not the text, so `name` has to be a literal: a buffer filled anew would
// get the selector of its former content. The tables are per thread and need no lock.
SEL Sl(const char* name) {
  struct Platz {
    const char* name = nullptr;
    SEL sel = nullptr;
  };
  thread_local std::array<Platz, 512> schnell{};
  Platz& p = schnell[Fach(name, nullptr, schnell.size() - 1)];
  if (p.name == name) return p.sel;
  thread_local std::unordered_map<const char*, SEL> bekannt;
  auto [it, neu] = bekannt.try_emplace(name, nullptr);
  if (neu) it->second = Sel(name);
  p = {name, it->second};
  return it->second;
}
struct PaarStreuung {
  std::size_t operator()(const std::pair<Class, SEL>& p) const {
    return std::hash<const void*>{}(p.first) * 31 + std::hash<const void*>{}(p.second);
  }
};
// Asks each class once per selector and thread and keeps the answer, so it has to depend on the
// class alone and not change later. Null answers false, which lets the callers pass on missing
// objects unchecked.
bool Antwortet(id o, const char* sel) {
  if (!o) return false;
  struct Platz {
    Class klasse = nullptr;
    const char* sel = nullptr;
    bool ja = false;
  };
  thread_local std::array<Platz, 2048> schnell{};
  const Class k = ostrel_object_getClass(o);
  Platz& p = schnell[Fach(k, sel, schnell.size() - 1)];
  if (p.klasse == k && p.sel == sel) return p.ja;
  thread_local std::unordered_map<std::pair<Class, SEL>, bool, PaarStreuung> bekannt;
  SEL s = Sl(sel);
  // Keyed by selector rather than by literal, so the same name at two addresses shares one answer.
  auto [it, neu] = bekannt.try_emplace({k, s}, false);
  if (neu) it->second = Sende<BOOL>(o, Sl("respondsToSelector:"), s);
  p = {k, sel, it->second};
  return it->second;
}
// An object that lacks the method yields `sonst`, not an error. Not for rectangles, whose result
// needs another trampoline on x86-64.
template <class T>
T Frage(id o, const char* sel, T sonst = T{}) {
  return Antwortet(o, sel) ? Sende<T>(o, Sl(sel)) : sonst;
}
NsRechteck Rechteck(id o, const char* sel) {
  NsRechteck r{};
  if (!Antwortet(o, sel)) return r;
#if defined(__x86_64__)
  // The address of the result goes ahead of receiver and selector, as the calling convention
  // passes it.
  reinterpret_cast<void (*)(NsRechteck*, id, SEL)>(&ostrel_objc_msgSend_stret)(&r, o, Sl(sel));
#else
  r = Sende<NsRechteck>(o, Sl(sel));
#endif
  return r;
}
NsRechteck RechteckMit(id o, const char* sel, NsRechteck a) {
  NsRechteck r{};
  if (!Antwortet(o, sel)) return r;
#if defined(__x86_64__)
  reinterpret_cast<void (*)(NsRechteck*, id, SEL, NsRechteck)>(&ostrel_objc_msgSend_stret)(&r, o, Sl(sel), a);
#else
  r = Sende<NsRechteck>(o, Sl(sel), a);
#endif
  return r;
}
Bildschirmrechteck Als(NsRechteck r) { return {r.x, r.y, r.b, r.h}; }

// A failed lookup is remembered as well: a class has to be registered before a thread first asks
// for it here. As in Sl, `name` has to be a literal.
Class K(const char* name) {
  thread_local std::unordered_map<const char*, Class> bekannt;
  auto [it, neu] = bekannt.try_emplace(name, nullptr);
  if (neu) it->second = ostrel_objc_getClass(name);
  return it->second;
}
// Sent without asking first, since an unknown selector gives the zero answer, here false.
bool Ist(id o, const char* klasse) { return o && Sende<BOOL>(o, Sl("isKindOfClass:"), K(klasse)); }
// Null and anything that is not an array count as 0, so loops bounded by this never reach Bei with
// them.
std::uint64_t Anzahl(id feld) { return Ist(feld, "NSArray") ? Sende<std::uint64_t>(feld, Sl("count")) : 0; }
id Bei(id feld, std::uint64_t i) { return Sende<id>(feld, Sl("objectAtIndex:"), i); }
// The string is autoreleased and lives until the surrounding pool ends, so callers need a Pool
// around them.
id Text(std::u16string_view t) { return Sende<id>(foundation::NeuerText(t), Sl("autorelease")); }

// The transcript's lines are built by appending to one string: a walk writes one per
// element, and the temporaries of chained concatenation were most of their cost.
void ZahlAn(std::string& z, double d) {
  char b[64];
  // Without a format to_chars writes the shortest digits that read back as the same double,
  // whatever the locale: 3.0 becomes "3", 0.5 stays "0.5". The buffer is larger than any such
  // result.
  auto r = std::to_chars(b, b + sizeof b, d);
  z.append(b, r.ptr);
}
std::string Zahl(double d) {
  std::string s;
  ZahlAn(s, d);
  return s;
}
std::string Ganz(std::int64_t n) { return std::to_string(n); }
// Line breaks and tabs are escaped, so a quoted text cannot break an entry into several lines.
// Looking at single bytes is enough, as UTF-8 uses these values for nothing else.
void ZitatAn(std::string& z, std::u16string_view t) {
  const std::string s = Utf16ZuUtf8(std::u16string(t));
  z += "„";
  for (char c : s) {
    if (c == '\n') z += "\\n";
    else if (c == '\t') z += "\\t";
    else z += c;
  }
  z += "“";
}
std::string Zitat(std::u16string_view t) {
  std::string s;
  ZitatAn(s, t);
  return s;
}

// A value of an attribute dictionary as a reader shows it.
std::string Wertform(id w, int tiefe);
std::string Woerterbuchform(id d, int tiefe) {
  id schluessel = Sende<id>(d, Sl("allKeys"));
  std::vector<std::pair<std::string, std::string>> paare;
  for (std::uint64_t i = 0; i < Anzahl(schluessel); ++i) {
    id k = Bei(schluessel, i);
    paare.emplace_back(Utf16ZuUtf8(foundation::TextVon(k)), Wertform(Sende<id>(d, Sl("objectForKey:"), k), tiefe + 1));
  }
  // A dictionary promises no order of its keys; sorting gives equal dictionaries equal text.
  std::sort(paare.begin(), paare.end());
  std::string aus = "{";
  // The opening brace alone has size 1, so the first pair gets no comma: {a=1,b=2}.
  for (auto& [k, w] : paare) aus += (aus.size() > 1 ? "," : "") + k + "=" + w;
  return aus + "}";
}
// `tiefe` counts nested dictionaries. Levels 0 to 8 are written out and a ninth step down gives
// "{…}", which also ends a dictionary that contains itself.
std::string Wertform(id w, int tiefe) {
  if (!w) return "nil";
  if (foundation::IstText(w)) return Zitat(foundation::TextVon(w));
  if (Ist(w, "NSNumber")) return Zahl(Sende<double>(w, Sl("doubleValue")));
  if (Ist(w, "NSDictionary")) return tiefe > 8 ? "{…}" : Woerterbuchform(w, tiefe);
  // Only four components are written as a colour; whatever is left is shown by the name of its
  // class.
  if (ostrel_CGColorGetNumberOfComponents(w) == 4) {
    const double* k = ostrel_CGColorGetComponents(w);
    return "rgba(" + Zahl(k[0]) + "," + Zahl(k[1]) + "," + Zahl(k[2]) + "," + Zahl(k[3]) + ")";
  }
  return ostrel_class_getName(ostrel_object_getClass(w));
}

// The runs of an attributed string: "[0,5){…} [5,9){…}"; runs without attributes are left out.
std::string Laeufe(id a) {
  if (!a || !Antwortet(a, "attributesAtIndex:effectiveRange:")) return {};
  std::uint64_t n = Sende<std::uint64_t>(a, Sl("length"));
  std::string aus;
  std::uint64_t p = 0;
  for (std::uint64_t runde = 0; p < n && runde < HoechstensLaeufe; ++runde) {
    NsBereich b{};
    id d = Sende<id>(a, Sl("attributesAtIndex:effectiveRange:"), p, &b);
    // Only the end of the answered range is used, as the range may begin before p. An empty range
    // counts as one character.
    std::uint64_t ende = b.laenge ? b.ort + b.laenge : p + 1;
    // Every round has to move forward: at p = 5 an answer of 0 to 3 would lead back, so the end
    // becomes 6.
    if (ende <= p) ende = p + 1;
    if (d && Sende<std::uint64_t>(d, Sl("count")) > 0) {
      if (!aus.empty()) aus += ' ';
      aus += "[" + Ganz(static_cast<std::int64_t>(p)) + "," + Ganz(static_cast<std::int64_t>(ende)) + ")" +
             Woerterbuchform(d, 0);
    }
    p = ende;
  }
  return aus;
}

// One step posted to the main queue: it runs only when its waiter still waits.
struct Schritt {
  // Guards `stand`. `f` is set before the step is posted and `fehler` is written before `stand`
  // becomes Fertig, so the waiter may read it after that.
  std::mutex m;
  std::condition_variable cv;
  // From Wartet a step goes either to Laeuft and Fertig or to Aufgegeben. Both ways are chosen
  // under the mutex, so a step never runs after its waiter has left.
  enum { Wartet, Laeuft, Fertig, Aufgegeben } stand = Wartet;
  std::function<void()> f;
  std::exception_ptr fehler;
};
void FuehreSchrittAus(void* kontext) {
  // Takes over the heap copy made when posting and deletes it on each way out. Its share keeps the
  // Schritt alive for notify_all even if the waiter is already gone.
  std::unique_ptr<std::shared_ptr<Schritt>> halter(static_cast<std::shared_ptr<Schritt>*>(kontext));
  Schritt& s = **halter;
  {
    std::lock_guard<std::mutex> l(s.m);
    // `f` may refer to variables of a caller that has since returned, so it must not be called
    // here.
    if (s.stand == Schritt::Aufgegeben) return;
    s.stand = Schritt::Laeuft;
  }
  // An exception must not run into the queue that called this function; it is kept for the waiting
  // thread.
  try {
    Pool p;
    s.f();
  } catch (...) {
    s.fehler = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> l(s.m);
    s.stand = Schritt::Fertig;
  }
  s.cv.notify_all();
}

}  // namespace

// On the main thread the step runs at once and `frist` has no effect: waiting there for a posted
// step would block the very thread that has to run it.
void Bildschirmleser::AufHauptthread(const std::function<void()>& schritt, std::chrono::milliseconds frist) {
  if (ostrel_pthread_main_np()) {
    Pool p;
    schritt();
    return;
  }
  auto s = std::make_shared<Schritt>();
  s->f = schritt;
  ostrel_dispatch_async_f(foundation::Hauptschlange(), new std::shared_ptr<Schritt>(s), &FuehreSchrittAus);
  std::unique_lock<std::mutex> l(s->m);
  // Bounded until it starts; once it runs it is waited for, as it uses the caller's data.
  if (!s->cv.wait_for(l, frist, [&] { return s->stand != Schritt::Wartet; })) {
    // The lock is held again after wait_for, so the step cannot start between the timeout and this
    // mark.
    s->stand = Schritt::Aufgegeben;
    throw Schrittfrist("Der Hauptthread hat den Schritt nicht innerhalb von " + std::to_string(frist.count()) +
                       " ms angenommen.");
  }
  s->cv.wait(l, [&] { return s->stand == Schritt::Fertig; });
  // Thrown again on the calling thread, so a failed step looks like a failed direct call.
  if (s->fehler) std::rethrow_exception(s->fehler);
}

// Runs the test on a second thread while the calling thread serves events, and with them the steps
// that AufHauptthread posts. It therefore belongs on the main thread and returns when `treiber` is
// done.
void Bildschirmleser::MitTreiber(const std::function<void()>& treiber) {
  std::atomic<bool> fertig{false};
  std::exception_ptr fehler;
  std::thread t([&] {
    try {
      treiber();
    } catch (...) {
      fehler = std::current_exception();
    }
    fertig = true;
    // Wakes the loop so that it sees `fertig` without waiting out its 50 ms.
    foundation::laufschleife::Wecke();
  });
  {
    Pool p;
    id app = Sende<id>(K("NSApplication"), Sl("sharedApplication"));
    id modus = Text(u"kCFRunLoopDefaultMode");
    while (!fertig) {
      // A pool for each round frees its date and event at once instead of at the end of the whole
      // test.
      Pool runde;
      // The short limit makes the loop look at `fertig` regularly, even when no event comes.
      id bis = Sende<id>(K("NSDate"), Sl("dateWithTimeIntervalSinceNow:"), 0.05);
      id e = Sende<id>(app, Sl("nextEventMatchingMask:untilDate:inMode:dequeue:"), ~std::uint64_t{0}, bis, modus, true);
      if (e) Sende<void>(app, Sl("sendEvent:"), e);
    }
  }
  // `fehler` is a plain variable of the other thread; it is read only after the join.
  t.join();
  if (fehler) std::rethrow_exception(fehler);
}

// Capturing by reference is sound because AufHauptthread returns only after the step has finished
// or can no longer start. On an exception the result is never reached, so `r` is filled when it is
// moved out.
template <class F>
auto Bildschirmleser::Auf(F f) -> decltype(f()) {
  using T = decltype(f());
  if constexpr (std::is_void_v<T>) {
    AufHauptthread([&] { f(); }, frist_);
  } else {
    std::optional<T> r;
    AufHauptthread([&] { r.emplace(f()); }, frist_);
    return std::move(*r);
  }
}

// Window and view are retained for the reader's lifetime. A window without a content view leaves
// ansicht_ null, and walks then find nothing.
Bildschirmleser::Bildschirmleser(id fenster, std::chrono::milliseconds frist) : frist_(frist) {
  Auf([&] {
    fenster_ = Behalte(fenster);
    ansicht_ = Frage<id>(fenster_, "contentView");
    if (ansicht_) Behalte(ansicht_);
  });
}

// Pays back each retain once: the sets of held and former elements, then view and window. An
// expired step throws, and no exception may leave a destructor.
Bildschirmleser::~Bildschirmleser() {
  try {
    Auf([&] {
      for (id e : gehalten_) Gib(e);
      gehalten_.clear();
      for (id e : ehemalige_) Gib(e);
      ehemalige_.clear();
      if (ansicht_) Gib(ansicht_);
      Gib(fenster_);
    });
  } catch (...) {
    // The main thread is stuck: what the reader holds stays held rather than released off it.
  }
}

// Only a new entry is retained, so each member of gehalten_ stands for exactly one retain however
// often it is met.
void Bildschirmleser::Halte(id e) {
  if (e && gehalten_.insert(e).second) Behalte(e);
}
// Removes the element from the record but only moves its retain to ehemalige_, so an id the test
// still has does not dangle.
void Bildschirmleser::Vergiss(id e) {
  auto it = gehalten_.find(e);
  if (it == gehalten_.end()) return;
  gehalten_.erase(it);
  elemente_.erase(std::remove_if(elemente_.begin(), elemente_.end(), [&](const Gelesen& g) { return g.Objekt == e; }),
                  elemente_.end());
  ehemalige_.push_back(e);
}
// Climbs the parents until it meets the view, the window or a held element. The limit ends a chain
// of parents that runs in a circle.
bool Bildschirmleser::GehoertDazu(id e) {
  if (!e) return false;
  for (int i = 0; i < HoechsteTiefe && e; ++i) {
    if (e == ansicht_ || e == fenster_ || gehalten_.count(e)) return true;
    e = Frage<id>(e, "accessibilityParent");
  }
  return false;
}

// Questions the element does not answer leave zero or empty fields, so partly equipped elements
// can be read too. `kinderAus` receives the children's array without a retain; it has to be used
// within the current pool.
Gelesen Bildschirmleser::LiesHier(id e, int tiefe, id* kinderAus) {
  Gelesen g;
  g.Objekt = e;
  g.Tiefe = tiefe;
  if (!e) return g;
  auto text = [&](const char* sel) { return foundation::TextVon(Frage<id>(e, sel)); };
  auto bereich = [&](const char* sel) {
    NsBereich b = Frage<NsBereich>(e, sel);
    return Textbereich{b.ort, b.laenge};
  };
  g.IstElement = Frage<BOOL>(e, "isAccessibilityElement");
  g.Rolle = text("accessibilityRole");
  g.Unterrolle = text("accessibilitySubrole");
  g.Beschreibung = text("accessibilityRoleDescription");
  g.Name = text("accessibilityLabel");
  g.Hilfe = text("accessibilityHelp");
  id wert = Frage<id>(e, "accessibilityValue");
  if (wert) {
    g.HatWert = true;
    if (Ist(wert, "NSNumber")) {
      g.WertIstZahl = true;
      g.Wert = Sende<double>(wert, Sl("doubleValue"));
    } else {
      g.WertText = foundation::IstText(wert) ? foundation::TextVon(wert) : Utf8ZuUtf16(Wertform(wert, 0));
    }
  }
  // Left unset when the element answers nil, so a minimum of 0 differs from none.
  if (id m = Frage<id>(e, "accessibilityMinValue")) g.Minimum = Sende<double>(m, Sl("doubleValue"));
  if (id m = Frage<id>(e, "accessibilityMaxValue")) g.Maximum = Sende<double>(m, Sl("doubleValue"));
  g.Rahmen = Als(Rechteck(e, "accessibilityFrame"));
  g.HatEltern = Frage<id>(e, "accessibilityParent") != nullptr;
  id kinder = Frage<id>(e, "accessibilityChildren");
  if (kinderAus) *kinderAus = kinder;
  g.KinderAnzahl = static_cast<std::int64_t>(Anzahl(kinder));
  g.GewaehlteAnzahl = static_cast<std::int64_t>(Anzahl(Frage<id>(e, "accessibilitySelectedChildren")));
  std::int64_t gewaehlteZeilen = static_cast<std::int64_t>(Anzahl(Frage<id>(e, "accessibilitySelectedRows")));
  // The larger count, not the sum, since rows and children may name the same elements: 2 children
  // and 3 rows give 3.
  g.GewaehlteAnzahl = std::max(g.GewaehlteAnzahl, gewaehlteZeilen);
  g.ZeilenElemente = static_cast<std::int64_t>(Anzahl(Frage<id>(e, "accessibilityRows")));
  g.Zeilen = Frage<std::int64_t>(e, "accessibilityRowCount");
  g.Spalten = Frage<std::int64_t>(e, "accessibilityColumnCount");
  g.Spaltenkoepfe = static_cast<std::int64_t>(Anzahl(Frage<id>(e, "accessibilityColumnHeaderUIElements")));
  g.Zeilenbereich = bereich("accessibilityRowIndexRange");
  g.Spaltenbereich = bereich("accessibilityColumnIndexRange");
  g.Aktiv = Frage<BOOL>(e, "isAccessibilityEnabled");
  g.Fokussiert = Frage<BOOL>(e, "isAccessibilityFocused");
  g.Gewaehlt = Frage<BOOL>(e, "isAccessibilitySelected");
  g.Aufgeklappt = Frage<BOOL>(e, "isAccessibilityExpanded");
  g.Ebene = Frage<std::int64_t>(e, "accessibilityDisclosureLevel");
  g.Ausrichtung = Frage<std::int64_t>(e, "accessibilityOrientation");
  g.Index = Frage<std::int64_t>(e, "accessibilityIndex");
  g.Zeichen = Frage<std::int64_t>(e, "accessibilityNumberOfCharacters");
  g.Textauswahl = bereich("accessibilitySelectedTextRange");
  // With no characters there is no last index to ask for. With 5, the range is 0+5 and the last
  // line is that of index 4.
  if (g.Zeichen > 0) {
    NsBereich alles{0, static_cast<std::uint64_t>(g.Zeichen)};
    if (Antwortet(e, "accessibilityStringForRange:"))
      g.Text = foundation::TextVon(Sende<id>(e, Sl("accessibilityStringForRange:"), alles));
    if (Antwortet(e, "accessibilityAttributedStringForRange:"))
      g.Attribute = Laeufe(Sende<id>(e, Sl("accessibilityAttributedStringForRange:"), alles));
    if (Antwortet(e, "accessibilityLineForIndex:"))
      g.LetzteZeile = Sende<std::int64_t>(e, Sl("accessibilityLineForIndex:"), g.Zeichen - 1);
    if (Antwortet(e, "accessibilityRangeForLine:"))
      for (std::int64_t k = 0; k < HoechstensZeilen; ++k) {
        NsBereich b = Sende<NsBereich>(e, Sl("accessibilityRangeForLine:"), k);
        // The number of lines is not asked for: the first line without a range ends the list.
        if (b.ort == NichtGefunden) break;
        g.Textzeilen.push_back({b.ort, b.laenge});
      }
  }
  return g;
}

// `kinder` is the array the element answered when it was read (each child is asked once).
void Bildschirmleser::GeheHier(id kinder, int tiefe, std::vector<Gelesen>& aus, std::size_t& zahl) {
  std::uint64_t n = Anzahl(kinder);
  for (std::uint64_t i = 0; i < n && zahl < HoechstensElemente; ++i) {
    id k = Bei(kinder, i);
    if (!k) continue;
    ++zahl;
    id enkel = nullptr;
    // Pushed before its children, so the list is in reading order and `tiefe` alone tells the
    // nesting.
    aus.push_back(LiesHier(k, tiefe, &enkel));
    // The recursion appends to `aus` and may move its records, so no reference into it is kept
    // across the call.
    if (aus.back().KinderAnzahl > 0 && tiefe + 1 < HoechsteTiefe) GeheHier(enkel, tiefe + 1, aus, zahl);
  }
}

// The new walk is held before the old one is let go, so an element in both stays alive.
void Bildschirmleser::GeheGanz() {
  // The window does not move during one walk: its content rectangle is asked once.
  Bildschirmrechteck inhalt = InhaltHier();
  // Points to a local variable, so that ZeileHier below does not ask the window again for every
  // line; it has to be reset before the function ends.
  inhalt_ = &inhalt;
  std::vector<Gelesen> neu;
  // A walk mostly finds what the last one found: room for that many, not a copy of each
  // record at every growth.
  neu.reserve(elemente_.size());
  std::size_t zahl = 0;
  GeheHier(Frage<id>(ansicht_, "accessibilityChildren"), 0, neu, zahl);
  // Starting from an empty set, Halte retains every found element anew. Example: old {A, B}, new
  // {B, C}: B and C are retained, the old retain of B is released, and that of A moves to
  // ehemalige_.
  std::unordered_set<id> alt;
  alt.swap(gehalten_);
  for (auto& g : neu) Halte(g.Objekt);
  for (id e : alt) {
    if (gehalten_.count(e)) Gib(e);  // held again by the new walk
    else ehemalige_.push_back(e);
  }
  elemente_ = std::move(neu);
  for (auto& g : elemente_) protokoll_.push_back(ZeileHier(g));
  inhalt_ = nullptr;
}

// The reference shows the reader's own list, which the next walk or followed notification changes.
const std::vector<Gelesen>& Bildschirmleser::Gehe() {
  Auf([&] { GeheGanz(); });
  return elemente_;
}

// Searches the stored records in walk order and sends no message, so it sees the state last read.
// Without `name` any name fits; an empty `name` fits only elements without one.
std::optional<Gelesen> Bildschirmleser::Finde(std::u16string_view rolle, std::optional<std::u16string_view> name) const {
  for (const auto& g : elemente_)
    if (g.Rolle == rolle && (!name || g.Name == *name)) return g;
  return std::nullopt;
}
std::vector<Gelesen> Bildschirmleser::Alle(std::u16string_view rolle) const {
  std::vector<Gelesen> v;
  for (const auto& g : elemente_)
    if (g.Rolle == rolle) v.push_back(g);
  return v;
}

// Reads the element afresh and holds it, but leaves the stored record of the last walk as it is.
Gelesen Bildschirmleser::Lies(id e, bool protokolliere) {
  return Auf([&] {
    Halte(e);
    Gelesen g = LiesHier(e, 0);
    if (protokolliere) protokoll_.push_back(ZeileHier(g));
    return g;
  });
}

// False means either that the element refused or that it has no such action.
bool Bildschirmleser::Druecke(id e) {
  return Auf([&] { return static_cast<bool>(Frage<BOOL>(e, "accessibilityPerformPress")); });
}
bool Bildschirmleser::Erhoehe(id e) {
  return Auf([&] { return static_cast<bool>(Frage<BOOL>(e, "accessibilityPerformIncrement")); });
}
bool Bildschirmleser::Verringere(id e) {
  return Auf([&] { return static_cast<bool>(Frage<BOOL>(e, "accessibilityPerformDecrement")); });
}
// An element without the setter is passed over silently; whether the value took effect shows only
// on reading it again.
void Bildschirmleser::SetzeWert(id e, std::u16string_view text) {
  Auf([&] {
    if (Antwortet(e, "setAccessibilityValue:")) Sende<void>(e, Sl("setAccessibilityValue:"), Text(text));
  });
}
// Boxed as an NSNumber, because the selector is the same as for text and takes an object.
void Bildschirmleser::SetzeWert(id e, double zahl) {
  Auf([&] {
    if (Antwortet(e, "setAccessibilityValue:"))
      Sende<void>(e, Sl("setAccessibilityValue:"), Sende<id>(K("NSNumber"), Sl("numberWithDouble:"), zahl));
  });
}
void Bildschirmleser::SetzeFokus(id e, bool ja) {
  Auf([&] {
    // Sende derives the parameter type from the argument, so the cast gives the call the setter's
    // BOOL.
    if (Antwortet(e, "setAccessibilityFocused:")) Sende<void>(e, Sl("setAccessibilityFocused:"), static_cast<BOOL>(ja));
  });
}
void Bildschirmleser::SetzeGewaehlt(id e, bool ja) {
  Auf([&] {
    if (Antwortet(e, "setAccessibilitySelected:")) Sende<void>(e, Sl("setAccessibilitySelected:"), static_cast<BOOL>(ja));
  });
}
void Bildschirmleser::SetzeAufgeklappt(id e, bool ja) {
  Auf([&] {
    if (Antwortet(e, "setAccessibilityExpanded:")) Sende<void>(e, Sl("setAccessibilityExpanded:"), static_cast<BOOL>(ja));
  });
}
void Bildschirmleser::SetzeTextauswahl(id e, Textbereich b) {
  Auf([&] {
    if (Antwortet(e, "setAccessibilitySelectedTextRange:"))
      Sende<void>(e, Sl("setAccessibilitySelectedTextRange:"), NsBereich{b.ort, b.laenge});
  });
}

// Takes screen coordinates. The element is held before the step's pool ends, so the returned id
// stays valid.
id Bildschirmleser::Treffer(double x, double y) {
  return Auf([&] {
    id t = Antwortet(ansicht_, "accessibilityHitTest:") ? Sende<id>(ansicht_, Sl("accessibilityHitTest:"), NsPunkt{x, y})
                                                         : nullptr;
    Halte(t);
    return t;
  });
}
// Takes points from the content's upper left corner with y downwards, while the screen counts y
// upwards. With content at (100, 200) and 600 high, (10, 20) becomes (110, 780).
id Bildschirmleser::TrefferImFenster(double x, double y) {
  Bildschirmrechteck i = Inhalt();
  return Treffer(i.x + x, i.y + i.hoehe - y);
}
id Bildschirmleser::Fokus() {
  return Auf([&] {
    id f = Frage<id>(ansicht_, "accessibilityFocusedUIElement");
    Halte(f);
    return f;
  });
}
Bildschirmrechteck Bildschirmleser::InhaltHier() {
  if (inhalt_) return *inhalt_;
  return Als(RechteckMit(fenster_, "contentRectForFrameRect:", Rechteck(fenster_, "frame")));
}
// A screen rectangle's y is its lower edge, so its height is added to find the upper one. With
// content at (100, 200) and 600 high, a frame at (110, 760) with height 20 lands at (10, 20).
Bildschirmrechteck Bildschirmleser::ImFensterHier(const Bildschirmrechteck& r) {
  Bildschirmrechteck i = InhaltHier();
  return {r.x - i.x, i.y + i.hoehe - (r.y + r.hoehe), r.breite, r.hoehe};
}
Bildschirmrechteck Bildschirmleser::Inhalt() {
  return Auf([&] { return InhaltHier(); });
}
Bildschirmrechteck Bildschirmleser::ImFenster(const Bildschirmrechteck& r) {
  return Auf([&] { return ImFensterHier(r); });
}

// Works through the notifications in the order they are taken. Those whose target does not belong
// to this window are dropped and do not appear in `gefolgt` either.
void Bildschirmleser::FolgeHier(std::vector<std::u16string>& gefolgt) {
  std::vector<appkit::Mitteilung> neu = appkit::NimmMitteilungen();
  for (const auto& m : neu) {
    id ziel = m.Ziel();
    if (!GehoertDazu(ziel)) continue;
    const std::u16string& name = m.Name();
    gefolgt.push_back(name);
    std::string n = Utf16ZuUtf8(name);
    if (name == u"AXAnnouncementRequested") {
      id info = m.Info();
      std::u16string t = info ? foundation::TextVon(Sende<id>(info, Sl("objectForKey:"), Text(u"AXAnnouncementKey"))) : u"";
      id p = info ? Sende<id>(info, Sl("objectForKey:"), Text(u"AXPriorityKey")) : nullptr;
      protokoll_.push_back("Gesprochen (" + (p ? Ganz(Sende<std::int64_t>(p, Sl("integerValue"))) : std::string("-")) +
                           "): " + Zitat(t));
    } else if (name == u"AXLayoutChanged") {
      // Written first, as GeheGanz appends the lines of the new walk below it.
      protokoll_.push_back("Neu gelesen:");
      GeheGanz();
    } else if (name == u"AXUIElementDestroyed") {
      // Role and name come from the stored record, not from the element, which is being destroyed.
      // This has to happen before Vergiss deletes the record.
      std::string wer = "unbekanntes Element";
      for (const auto& g : elemente_)
        if (g.Objekt == ziel) wer = Utf16ZuUtf8(g.Rolle) + (g.Name.empty() ? "" : " " + Zitat(g.Name));
      protokoll_.push_back("Entfernt: " + wer);
      Vergiss(ziel);
    } else if (ziel == ansicht_ || ziel == fenster_) {
      protokoll_.push_back(n + ": " + (ziel == ansicht_ ? "Ansicht" : "Fenster"));
    } else {
      Halte(ziel);
      Gelesen g = LiesHier(ziel, 0);
      const char* wie = name == u"AXFocusedUIElementChanged" ? "Fokus: "
                        : name == u"AXValueChanged"          ? "Wert: "
                        : name == u"AXTitleChanged"          ? "Titel: "
                                                             : nullptr;
      protokoll_.push_back((wie ? std::string(wie) : n + ": ") + ZeileHier(g));
      // The element was read as if at depth 0, so each stored record keeps its own depth when
      // replaced. A target the walk did not contain appears only in the transcript.
      for (auto& alt : elemente_)
        if (alt.Objekt == ziel) {
          int tiefe = alt.Tiefe;
          alt = g;
          alt.Tiefe = tiefe;
        }
    }
  }
}

std::vector<std::u16string> Bildschirmleser::Folge() {
  return Auf([&] {
    std::vector<std::u16string> gefolgt;
    FolgeHier(gefolgt);
    return gefolgt;
  });
}

// The callback sees the names before the condition is checked, so a notification already pending
// at the call counts. The whole batch is followed, including what comes after the awaited name.
bool Bildschirmleser::WarteAuf(std::u16string_view name, std::chrono::milliseconds frist) {
  bool gekommen = false;
  return WarteBis(
      [&] {
        return gekommen;
      },
      frist, [&](const std::vector<std::u16string>& gefolgt) {
        for (const auto& n : gefolgt) gekommen = gekommen || n == name;
      });
}

bool Bildschirmleser::WarteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist) {
  return WarteBis(bedingung, frist, [](const std::vector<std::u16string>&) {});
}

// Follows notifications first and then checks, at least once even with a `frist` of zero.
// `bedingung` runs on the calling thread, not as a main-thread step.
bool Bildschirmleser::WarteBis(const std::function<bool()>& bedingung, std::chrono::milliseconds frist,
                               const std::function<void(const std::vector<std::u16string>&)>& gefolgt) {
  auto bis = std::chrono::steady_clock::now() + frist;
  bool hauptthread = ostrel_pthread_main_np() != 0;
  for (;;) {
    // Read before Folge: a notification posted while the condition is checked raises the total
    // above this number and is not slept through.
    std::uint64_t gesehen = appkit::MitteilungenGesamt();
    gefolgt(Folge());
    if (bedingung()) return true;
    if (std::chrono::steady_clock::now() >= bis) return false;
    if (!hauptthread) {
      appkit::WarteAufMitteilung(gesehen, bis);
      continue;
    }
    // On the main thread the posts come from its own loop: run it until something arrives.
    Pool p;
    id app = Sende<id>(K("NSApplication"), Sl("sharedApplication"));
    // A short turn, so that a condition that changes without an event is checked again soon.
    id datum = Sende<id>(K("NSDate"), Sl("dateWithTimeIntervalSinceNow:"), 0.02);
    id e = Sende<id>(app, Sl("nextEventMatchingMask:untilDate:inMode:dequeue:"), ~std::uint64_t{0}, datum,
                     Text(u"kCFRunLoopDefaultMode"), true);
    if (e) Sende<void>(app, Sl("sendEvent:"), e);
  }
}

std::string Bildschirmleser::Protokoll() const {
  std::string aus;
  for (const auto& z : protokoll_) aus += z + "\n";
  return aus;
}

std::string Bildschirmleser::Zeile(const Gelesen& g) {
  return Auf([&] { return ZeileHier(g); });
}

// Writes mostly what differs from the usual, so plain elements get short lines. Needs the main
// thread, as the window may be asked for its content rectangle.
std::string Bildschirmleser::ZeileHier(const Gelesen& g) {
  std::string z;
  z.reserve(static_cast<std::size_t>(2 * g.Tiefe) + 96);
  z.append(static_cast<std::size_t>(2 * g.Tiefe), ' ');
  z += Utf16ZuUtf8(g.Rolle.empty() ? u"(keine Rolle)" : g.Rolle);
  if (!g.Unterrolle.empty()) z += "/" + Utf16ZuUtf8(g.Unterrolle);
  if (!g.Name.empty()) {
    z += ' ';
    ZitatAn(z, g.Name);
  }
  if (!g.Beschreibung.empty()) z += " (" + Utf16ZuUtf8(g.Beschreibung) + ")";
  if (g.HatWert) z += " Wert=" + (g.WertIstZahl ? Zahl(g.Wert) : Zitat(g.WertText));
  if (g.Minimum || g.Maximum)
    z += " Bereich=" + (g.Minimum ? Zahl(*g.Minimum) : std::string("-")) + "…" +
         (g.Maximum ? Zahl(*g.Maximum) : std::string("-"));
  if (!g.Hilfe.empty()) {
    z += " Hilfe=";
    ZitatAn(z, g.Hilfe);
  }
  // Left out when it only repeats the text already shown as the value.
  if (!g.Text.empty() && (!g.HatWert || g.WertIstZahl || g.Text != g.WertText)) {
    z += " Text=";
    ZitatAn(z, g.Text);
  }
  if (g.Textzeilen.size() > 1) z += " Zeilen=" + Ganz(static_cast<std::int64_t>(g.Textzeilen.size()));
  // A caret at the very start looks like no selection and is not shown; one after four characters
  // gives "Auswahl=4+0".
  if (g.Textauswahl.ort || g.Textauswahl.laenge)
    z += " Auswahl=" + Ganz(static_cast<std::int64_t>(g.Textauswahl.ort)) + "+" +
         Ganz(static_cast<std::int64_t>(g.Textauswahl.laenge));
  if (!g.Attribute.empty()) z += " Attribute=" + g.Attribute;
  if (!g.IstElement) z += " kein-Element";
  if (!g.Aktiv) z += " nicht-aktiv";
  if (g.Fokussiert) z += " fokussiert";
  if (g.Gewaehlt) z += " gewählt";
  if (g.Aufgeklappt) z += " aufgeklappt";
  if (g.Ebene) z += " Ebene=" + Ganz(g.Ebene);
  if (g.Ausrichtung) z += " Ausrichtung=" + Ganz(g.Ausrichtung);
  if (g.Index) z += " Index=" + Ganz(g.Index);
  if (g.Zeilen || g.Spalten) z += " Tabelle=" + Ganz(g.Zeilen) + "×" + Ganz(g.Spalten);
  if (g.Spaltenkoepfe) z += " Köpfe=" + Ganz(g.Spaltenkoepfe);
  // The length decides, not the position, as 0 is a valid row: 0 with length 1 gives "Zeile=0".
  if (g.Zeilenbereich.laenge) z += " Zeile=" + Ganz(static_cast<std::int64_t>(g.Zeilenbereich.ort));
  if (g.Spaltenbereich.laenge) z += " Spalte=" + Ganz(static_cast<std::int64_t>(g.Spaltenbereich.ort));
  if (g.GewaehlteAnzahl) z += " gewählte=" + Ganz(g.GewaehlteAnzahl);
  if (!g.HatEltern) z += " ohne-Eltern";
  // In window coordinates, so the line does not depend on where the window stands on the screen.
  Bildschirmrechteck r = ImFensterHier(g.Rahmen);
  z += " @";
  ZahlAn(z, r.x);
  z += ',';
  ZahlAn(z, r.y);
  z += ' ';
  ZahlAn(z, r.breite);
  z += "×";
  ZahlAn(z, r.hoehe);
  return z;
}

}  // namespace ostrel::plattform::testing
