/*
 * Holds one entry per dispatcher in a process-wide list, each with a timer and weak references to
 * the targets it wakes. Melde finds or creates the calling thread's entry, adds the target and
 * starts an idle timer; the tick runs PruefeUndPlane, which checks the live targets and then
 * re-arms the timer or removes the entry. The list lock guards the entries, and each entry's
 * monitor guards its targets. Where both are held, the list lock comes first, and neither is held
 * while a target is being checked.
 */
#include "ui/controls/dates/tageswechsel.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/datetime.h"
#include "base/ereignis.h"
#include "base/fehler.h"
#include "ui/core/dispatcher.h"
#include "ui/core/dispatcher_timer.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

namespace {

struct Eintrag : std::enable_shared_from_this<Eintrag> {
  Dispatcher* dispatcher = nullptr;  // identity only; compared, never followed
  std::unique_ptr<DispatcherTimer> timer;
  Abo tick;
  std::mutex monitor;
  std::vector<std::weak_ptr<ITageswechselZiel>> kalender;

  void Plane() {
    timer->set_Interval(Tageswechsel::BisNaechsteMitternacht());
    timer->Start();
  }

  // Takes the monitor itself, so a caller must not hold it already. An entry without calendars
  // counts as gone too.
  bool AlleWeg() {
    std::lock_guard g(monitor);
    return std::all_of(kalender.begin(), kalender.end(), [](const auto& k) { return k.expired(); });
  }

  void PruefeUndPlane();
};

struct Liste {
  std::mutex lock;
  std::vector<std::shared_ptr<Eintrag>> eintraege;
  Abo beendet;
};

Liste& DieListe();

void Beendet(Dispatcher& d) {
  // Declared before the guard and therefore destroyed after it, which is what keeps the entries'
  // destructors out of the locked region.
  std::vector<std::shared_ptr<Eintrag>> weg;  // dropped outside the lock
  auto& l = DieListe();
  std::lock_guard g(l.lock);
  for (auto it = l.eintraege.begin(); it != l.eintraege.end();) {
    if ((*it)->dispatcher == &d) {
      weg.push_back(std::move(*it));
      it = l.eintraege.erase(it);
    } else {
      ++it;
    }
  }
}

Liste& DieListe() {
  static Liste* l = [] {
    auto* neu = new Liste();  // ticks may still run while statics are torn down
    neu->beendet = Dispatcher::add_DispatcherBeendet([](Dispatcher& d) { Beendet(d); });
    return neu;
  }();
  return *l;
}

void Eintrag::PruefeUndPlane() {
  auto selbst = shared_from_this();  // a calendar's check may tidy this entry away
  bool lebend = false;
  std::size_t i;
  {
    std::lock_guard g(monitor);
    // Counts down from the size at the start, so a calendar appended by a check is not visited in
    // this round and an erase never shifts one still to come.
    i = kalender.size();
  }
  while (true) {
    std::shared_ptr<ITageswechselZiel> k;
    {
      std::lock_guard g(monitor);
      // A check can call Melde, which erases dead references and shrinks the vector. If i is 5 and
      // only 3 remain, the walk goes on at index 2.
      if (i > kalender.size()) i = kalender.size();
      if (i == 0) break;
      --i;
      k = kalender[i].lock();
      if (!k) {
        kalender.erase(kalender.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    // From here k alone keeps the target alive. The monitor is already released, since a check
    // that registers again would lock the same non-recursive mutex and hang.
    lebend = true;
    try {
      k->PruefeHeute();
    } catch (...) {
      // A throwing target is reported and the walk goes on, so the others still get their check
      // and the timer is still re-armed.
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
  }
  bool nochWelche;
  {
    std::lock_guard g(monitor);
    nochWelche = !kalender.empty();
  }
  if (lebend || nochWelche) {
    Plane();
    return;
  }
  timer->Stop();
  std::shared_ptr<Eintrag> weg;
  auto& l = DieListe();
  std::lock_guard g(l.lock);
  // Looked up by pointer and possibly absent, because Beendet may have removed the entry in the
  // meantime.
  auto it = std::find(l.eintraege.begin(), l.eintraege.end(), selbst);
  if (it != l.eintraege.end()) {
    weg = std::move(*it);
    l.eintraege.erase(it);
  }
}

}  // namespace

void Tageswechsel::Melde(const std::shared_ptr<ITageswechselZiel>& kalender) {
  // Checked before the dispatcher, so null throws even on a thread that has none.
  if (!kalender) throw NullArgumentFehler("kalender");
  Dispatcher* d = Dispatcher::get_Aktuell();
  if (d == nullptr) return;
  auto& l = DieListe();
  std::shared_ptr<Eintrag> e;
  std::vector<std::shared_ptr<Eintrag>> weg;  // released after the lock: their timers die here
  {
    std::lock_guard g(l.lock);
    for (auto it = l.eintraege.begin(); it != l.eintraege.end();) {
      if ((*it)->dispatcher != d && (*it)->AlleWeg()) {
        (*it)->timer->Stop();
        weg.push_back(std::move(*it));
        it = l.eintraege.erase(it);
      } else {
        ++it;
      }
    }
    for (const auto& x : l.eintraege) {
      if (x->dispatcher == d) e = x;
    }
    if (!e) {
      e = std::make_shared<Eintrag>();
      e->dispatcher = d;
      e->timer = std::make_unique<DispatcherTimer>(d->get_Geteilt(), DispatcherPrioritaet::Normal);
      // The entry owns this subscription; a strong capture would be a cycle that keeps the entry
      // alive for good.
      std::weak_ptr<Eintrag> schwach = e;
      e->tick = e->timer->add_Tick([schwach](DispatcherTimer&) {
        if (auto s = schwach.lock()) s->PruefeUndPlane();
      });
      l.eintraege.push_back(e);
    }
  }
  {
    std::lock_guard g(e->monitor);
    // One backward pass drops dead references and looks for the calendar itself; a hit returns
    // with the timer left as it is.
    for (std::size_t i = e->kalender.size(); i-- > 0;) {
      auto k = e->kalender[i].lock();
      if (!k) {
        e->kalender.erase(e->kalender.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (k == kalender) {
        return;
      }
    }
    // Reached only after the full pass, so dead references no longer count towards the limit.
    if (e->kalender.size() >= HoechsteKalender) return;
    e->kalender.push_back(kalender);
  }
  if (!e->timer->IsEnabled()) e->Plane();
}

Zeitspanne Tageswechsel::BisNaechsteMitternacht() noexcept {
  try {
    const DateTime jetztUtc = DateTime::get_UtcNow();
    // At 23:30 local time on 5 March this gives 6 March 00:00, and the result is 30 minutes plus
    // one second, 1801 s.
    DateTime naechste = jetztUtc.ToLocalTime().get_Date().AddDays(1);
    if (DateTime::IstUngueltigeOrtszeit(naechste)) naechste = naechste.AddTicks(TicksProStunde);
    const DateTime utc = naechste.ToUniversalTime();
    // Subtracting in UTC gives the real length of days on which the clock changes. After a tick at
    // 00:00:01 on a 25-hour day, 24:59:59 remain; the added second makes exactly 25 h, still
    // within the upper bound.
    Zeitspanne intervall = (utc - jetztUtc) + KuerzestesIntervall;
    if (intervall < KuerzestesIntervall) intervall = KuerzestesIntervall;
    if (intervall > LaengstesIntervall) intervall = LaengstesIntervall;
    return intervall;
  } catch (...) {
    return Ersatzintervall;
  }
}

std::size_t Tageswechsel::Eintraege() {
  auto& l = DieListe();
  std::lock_guard g(l.lock);
  return l.eintraege.size();
}

namespace {
// Returns a shared reference, so the entry outlives the list lock. Without a dispatcher the result
// is null, as Melde never stores an entry for none.
std::shared_ptr<Eintrag> EintragHier() {
  Dispatcher* d = Dispatcher::get_Aktuell();
  auto& l = DieListe();
  std::lock_guard g(l.lock);
  for (const auto& x : l.eintraege) {
    if (x->dispatcher == d) return x;
  }
  return nullptr;
}
}  // namespace

std::size_t Tageswechsel::AngemeldetHier() {
  auto e = EintragHier();
  if (!e) return 0;
  std::lock_guard g(e->monitor);
  return static_cast<std::size_t>(
      std::count_if(e->kalender.begin(), e->kalender.end(), [](const auto& k) { return !k.expired(); }));
}

bool Tageswechsel::TimerLaeuftHier() {
  auto e = EintragHier();
  return e && e->timer->IsEnabled();
}

}  // namespace ostrel::ui
