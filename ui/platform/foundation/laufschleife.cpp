// The main run loop with its modes and timers, libdispatch's main queue and the
// main-thread test. Work queued from any thread wakes a waiting pass; timers and the
// queue's work run on the main thread only, inside the pass's autorelease pool.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

// Asked on every post to the main queue and by pthread_main_np: each thread learns it once.
bool IstHaupt() {
  thread_local const bool haupt = gettid() == getpid();
  return haupt;
}

struct Schleife {
  std::mutex sperre;
  std::deque<std::pair<void*, void (*)(void*)>> arbeit;  // the main queue
  std::vector<id> timer;  // retained; main thread only
  // The wait is one poll, so that a caller's descriptor (the window server's connection)
  // ends it on the main thread itself; a wake is a count on this eventfd. `geweckt` says
  // a count is on its way and not yet taken, so a burst of posts writes it once.
  int wecker = -1;
  std::atomic<bool> geweckt{false};
};
Schleife& S() {
  static Schleife* s = [] {
    auto* n = new Schleife;
    n->wecker = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (n->wecker < 0) {
      std::perror("NSRunLoop: der Wecker der Laufschleife lässt sich nicht anlegen");
      std::abort();
    }
    return n;
  }();
  return *s;
}

// Sets the wake and writes the count unless one is already on its way. The state the
// waker changed before is seen by the pass that takes the wake (the exchanges pair up).
void Signalisiere() {
  // The main thread is not waiting while it posts, and a pass looks at the queue before
  // it waits (a display link's beat queues its work so, once per frame).
  if (IstHaupt()) return;
  auto& s = S();
  if (s.geweckt.exchange(true, std::memory_order_acq_rel)) return;
  const std::uint64_t eins = 1;
  while (write(s.wecker, &eins, sizeof eins) < 0 && errno == EINTR) {
  }
}

// Takes the count off the eventfd; then wakes write again. Main thread only.
void NimmWeckung() {
  auto& s = S();
  std::uint64_t n = 0;
  while (read(s.wecker, &n, sizeof n) < 0 && errno == EINTR) {
  }
  s.geweckt.exchange(false, std::memory_order_acq_rel);
}

// Waits until `ziel` for a wake or for `deskriptor` (when not negative) to be readable;
// answers whether the descriptor was.
bool Warte(Uhr::time_point ziel, int deskriptor) {
  auto& s = S();
  pollfd p[2] = {{s.wecker, POLLIN, 0}, {deskriptor, POLLIN, 0}};
  const nfds_t n = deskriptor >= 0 ? 2 : 1;
  timespec frist{};
  timespec* fristZeiger = nullptr;
  if (ziel != Uhr::time_point::max()) {
    const auto rest = std::max(Uhr::duration::zero(), ziel - Uhr::now());
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
    frist.tv_sec = static_cast<time_t>(ns / 1000000000);
    frist.tv_nsec = static_cast<long>(ns % 1000000000);
    fristZeiger = &frist;
  }
  if (ppoll(p, n, fristZeiger, nullptr) <= 0) return false;
  if (p[0].revents) NimmWeckung();
  // A hung-up or failed connection ends the wait too: its reader finds out on reading.
  return n == 2 && p[1].revents != 0;
}

// The main queue's address is the queue: only its identity matters.
struct Warteschlange {
  const char* name;
};
Warteschlange hauptschlange{"com.apple.main-thread"};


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

bool Durchgang(std::u16string_view modus, Uhr::time_point bis, const std::function<bool()>& weiter, int deskriptor) {
  auto& s = S();
  bool schlange = IstGemeinsam(modus);
  for (;;) {
    {
      std::lock_guard l(s.sperre);
      if (schlange && !s.arbeit.empty()) break;
    }
    auto timer = NaechsterTimer(modus);
    auto jetzt = Uhr::now();
    if (timer <= jetzt || (weiter && weiter()) || bis <= jetzt) break;
    // A wake that came after the checks above is still counted on the eventfd, so the
    // poll returns at once; after it the checks run again.
    if (Warte(std::min(bis, timer), deskriptor)) break;
  }
  void* pool = ostrel_objc_autoreleasePoolPush();
  std::size_t n = schlange ? LeereHauptschlange() : 0;
  std::size_t vorher = AnzahlTimer();
  FeuereFaellige(modus);
  ostrel_objc_autoreleasePoolPop(pool);
  return n > 0 || AnzahlTimer() != vorher;
}

void Wecke() { Signalisiere(); }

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
  }
  Signalisiere();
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
