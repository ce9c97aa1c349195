// The main run loop with its modes and timers, libdispatch's main queue and the
// main-thread test. Work queued from any thread wakes a waiting pass; timers and the
// queue's work run on the main thread only, inside the pass's autorelease pool.

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;
using Uhr = std::chrono::steady_clock;

constexpr std::u16string_view ModusStandard = u"kCFRunLoopDefaultMode";
constexpr std::u16string_view ModusGemeinsam = u"kCFRunLoopCommonModes";
constexpr std::u16string_view ModusVerfolgung = u"NSEventTrackingRunLoopMode";
constexpr std::u16string_view ModusModal = u"NSModalPanelRunLoopMode";

bool IstGemeinsam(std::u16string_view m) { return m == ModusStandard || m == ModusVerfolgung || m == ModusModal; }

struct TimerZustand : objc::Zustand {
  double intervall = 0;
  id ziel = nullptr;  // retained while valid
  SEL sel = nullptr;
  id info = nullptr;  // retained while valid
  bool wiederholt = false;
  bool gueltig = true;
  Uhr::time_point faellig{};
  std::vector<std::u16string> modi;
  ~TimerZustand() override {
    Gib(ziel);
    Gib(info);
  }
  bool InModus(std::u16string_view m) const {
    for (auto& x : modi)
      if (x == m || (x == ModusGemeinsam && IstGemeinsam(m))) return true;
    return false;
  }
};

struct Schleife {
  std::mutex sperre;
  std::condition_variable wecker;
  std::deque<std::pair<void*, void (*)(void*)>> arbeit;  // the main queue
  std::uint64_t weckungen = 0;
  std::vector<id> timer;  // retained; main thread only
};
Schleife& S() {
  static Schleife* s = new Schleife;
  return *s;
}

// The main queue's address is the queue: only its identity matters.
struct Warteschlange {
  const char* name;
};
Warteschlange hauptschlange{"com.apple.main-thread"};

bool IstHaupt() { return gettid() == getpid(); }

TimerZustand& T(id self) { return ZustandNeu<TimerZustand>(self); }

void Ungueltig(id timer) {
  auto& z = T(timer);
  if (!z.gueltig) return;
  z.gueltig = false;
  id ziel = z.ziel, info = z.info;
  z.ziel = z.info = nullptr;
  auto& v = S().timer;
  auto it = std::find(v.begin(), v.end(), timer);
  bool geplant = it != v.end();
  if (geplant) v.erase(it);
  Gib(ziel);
  Gib(info);
  if (geplant) Gib(timer);
}

void FuegeTimer(id timer, std::u16string_view modus) {
  auto& z = T(timer);
  if (!z.gueltig) return;
  // Only the main thread's run loop exists; its timer list is the main thread's alone.
  if (!IstHaupt()) {
    std::fprintf(stderr, "NSRunLoop: Timer lassen sich nur auf dem Hauptthread planen; dieser wird nie feuern.\n");
    return;
  }
  if (std::find(z.modi.begin(), z.modi.end(), modus) == z.modi.end()) z.modi.emplace_back(modus);
  auto& v = S().timer;
  if (std::find(v.begin(), v.end(), timer) == v.end()) v.push_back(Behalte(timer));
}

id TimerNeu(id klasse, double intervall, id ziel, SEL sel, id info, bool wiederholt) {
  id t = Sende<id>(Sende<id>(klasse, "alloc"), "init");
  auto& z = T(t);
  // Foundation takes a non-positive interval as a tenth of a millisecond.
  z.intervall = intervall > 0 ? intervall : 0.0001;
  z.ziel = Behalte(ziel);
  z.sel = sel;
  z.info = Behalte(info);
  z.wiederholt = wiederholt;
  z.faellig = Uhr::now() + std::chrono::duration_cast<Uhr::duration>(std::chrono::duration<double>(z.intervall));
  return Sende<id>(t, "autorelease");
}
id TimerGeplant(id self, SEL, double i, id ziel, SEL sel, id info, bool w) {
  id t = TimerNeu(self, i, ziel, sel, info, w);
  FuegeTimer(t, ModusStandard);
  return t;
}
id TimerOhnePlan(id self, SEL, double i, id ziel, SEL sel, id info, bool w) { return TimerNeu(self, i, ziel, sel, info, w); }
void TimerUngueltig(id self, SEL) { Ungueltig(self); }
BOOL TimerGueltig(id self, SEL) { return T(self).gueltig; }
id TimerInfo(id self, SEL) { return T(self).info; }
double TimerIntervall(id self, SEL) { return T(self).intervall; }

void FeuereFaellige(std::u16string_view modus) {
  auto jetzt = Uhr::now();
  std::vector<id> faellig;
  for (id t : S().timer) {
    auto& z = T(t);
    if (z.gueltig && z.InModus(modus) && z.faellig <= jetzt) faellig.push_back(Behalte(t));
  }
  for (id t : faellig) {
    auto& z = T(t);
    if (z.gueltig) {
      if (z.wiederholt) {
        auto schritt = std::chrono::duration_cast<Uhr::duration>(std::chrono::duration<double>(z.intervall));
        z.faellig += schritt;
        // A timer that fell behind skips the lost beats instead of firing them in a row.
        if (z.faellig <= jetzt) z.faellig = jetzt + schritt;
      }
      id ziel = Behalte(z.ziel);
      // A one-shot timer is still valid inside its own call and invalid after it.
      Sende<void>(ziel, z.sel, t);
      if (!z.wiederholt) Ungueltig(t);
      Gib(ziel);
    }
    Gib(t);
  }
}

id Hauptschleife(id self, SEL) {
  static id s = Unsterblich(Sende<id>(Sende<id>(self, "alloc"), "init"));
  return s;
}
id AktuelleSchleife(id self, SEL sel) {
  if (IstHaupt()) return Hauptschleife(self, sel);
  std::fprintf(stderr, "NSRunLoop: nur die Laufschleife des Hauptthreads ist nachgebildet.\n");
  return nullptr;
}
void TimerHinzu(id, SEL, id timer, id modus) {
  if (timer && IstText(modus)) FuegeTimer(timer, TextVon(modus));
}
BOOL LaufeModus(id, SEL, id modus, id datum) {
  double bis = datum ? Sende<double>(datum, "timeIntervalSinceReferenceDate") : Jetzt2001();
  return laufschleife::Durchgang(TextVon(modus), AlsUhrzeit(bis));
}
void LaufeBis(id self, SEL, id datum) {
  double bis = datum ? Sende<double>(datum, "timeIntervalSinceReferenceDate") : Jetzt2001();
  auto ende = AlsUhrzeit(bis);
  while (Uhr::now() < ende) laufschleife::Durchgang(ModusStandard, ende);
  (void)self;
}

}  // namespace

namespace laufschleife {

std::size_t LeereHauptschlange() {
  std::size_t n;
  {
    std::lock_guard l(S().sperre);
    n = S().arbeit.size();
  }
  // Only what was queued when the pass began: work that queues work waits for the next.
  for (std::size_t i = 0; i < n; ++i) {
    std::pair<void*, void (*)(void*)> a;
    {
      std::lock_guard l(S().sperre);
      a = S().arbeit.front();
      S().arbeit.pop_front();
    }
    a.second(a.first);
  }
  return n;
}

Uhr::time_point NaechsterTimer(std::u16string_view modus) {
  auto n = Uhr::time_point::max();
  for (id t : S().timer) {
    auto& z = T(t);
    if (z.gueltig && z.InModus(modus)) n = std::min(n, z.faellig);
  }
  return n;
}

bool Durchgang(std::u16string_view modus, Uhr::time_point bis, const std::function<bool()>& weiter) {
  auto& s = S();
  bool schlange = IstGemeinsam(modus);
  for (;;) {
    std::uint64_t stand;
    {
      std::lock_guard l(s.sperre);
      stand = s.weckungen;
      if (schlange && !s.arbeit.empty()) break;
    }
    auto timer = NaechsterTimer(modus);
    auto jetzt = Uhr::now();
    if (timer <= jetzt || (weiter && weiter()) || bis <= jetzt) break;
    auto ziel = std::min(bis, timer);
    std::unique_lock l(s.sperre);
    auto geweckt = [&] { return s.weckungen != stand || (schlange && !s.arbeit.empty()); };
    if (ziel == Uhr::time_point::max()) s.wecker.wait(l, geweckt);
    else s.wecker.wait_until(l, ziel, geweckt);
  }
  void* pool = ostrel_objc_autoreleasePoolPush();
  std::size_t n = schlange ? LeereHauptschlange() : 0;
  std::size_t vorher = AnzahlTimer();
  FeuereFaellige(modus);
  ostrel_objc_autoreleasePoolPop(pool);
  return n > 0 || AnzahlTimer() != vorher;
}

void Wecke() {
  {
    std::lock_guard l(S().sperre);
    ++S().weckungen;
  }
  S().wecker.notify_all();
}

std::size_t AnzahlTimer() { return S().timer.size(); }

std::size_t WartendeArbeit() {
  std::lock_guard l(S().sperre);
  return S().arbeit.size();
}

}  // namespace laufschleife

extern "C" {
void ostrel_dispatch_async_f(void* schlange, void* kontext, void (*funktion)(void*)) {
  if (schlange != &hauptschlange || !funktion) {
    std::fprintf(stderr, "dispatch_async_f: nur die Hauptschlange ist nachgebildet; die Arbeit entfällt.\n");
    return;
  }
  {
    std::lock_guard l(S().sperre);
    S().arbeit.emplace_back(kontext, funktion);
    ++S().weckungen;
  }
  S().wecker.notify_all();
}
int ostrel_pthread_main_np(void) { return IstHaupt() ? 1 : 0; }
}

void* Hauptschlange() { return &hauptschlange; }

void BaueLaufschleife() {
  Class t = NeueKlasse("NSTimer", "NSObject", true);
  Methode(t, "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", &TimerGeplant, "@@:d@:@B", true);
  Methode(t, "timerWithTimeInterval:target:selector:userInfo:repeats:", &TimerOhnePlan, "@@:d@:@B", true);
  Methode(t, "invalidate", &TimerUngueltig, "v@:");
  Methode(t, "isValid", &TimerGueltig, "B@:");
  Methode(t, "userInfo", &TimerInfo, "@@:");
  Methode(t, "timeInterval", &TimerIntervall, "d@:");
  Fertig(t);
  Class r = NeueKlasse("NSRunLoop", "NSObject", false);
  Methode(r, "mainRunLoop", &Hauptschleife, "@@:", true);
  Methode(r, "currentRunLoop", &AktuelleSchleife, "@@:", true);
  Methode(r, "addTimer:forMode:", &TimerHinzu, "v@:@@");
  Methode(r, "runMode:beforeDate:", &LaufeModus, "B@:@@");
  Methode(r, "runUntilDate:", &LaufeBis, "v@:@");
  Fertig(r);
}

}  // namespace ostrel::plattform::foundation
