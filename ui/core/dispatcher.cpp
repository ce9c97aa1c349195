#include "ui/core/dispatcher.h"

#include <time.h>

#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/pool.h"
#include "ui/core/anwendung.h"
#include "ui/core/faden.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

std::string_view NameVon(DispatcherPrioritaet p) {
  switch (p) {
    case DispatcherPrioritaet::Hintergrund: return "Hintergrund";
    case DispatcherPrioritaet::Rendern: return "Rendern";
    case DispatcherPrioritaet::Layout: return "Layout";
    case DispatcherPrioritaet::Normal: return "Normal";
    case DispatcherPrioritaet::Eingabe: return "Eingabe";
  }
  return "?";
}

namespace {

thread_local Dispatcher* aktuellerDispatcher = nullptr;

Ereignis<Dispatcher&>& BeendetEreignis() {
  static Ereignis<Dispatcher&> e;
  return e;
}

void PruefePrioritaet(DispatcherPrioritaet p) {
  if (static_cast<std::uint8_t>(p) > static_cast<std::uint8_t>(DispatcherPrioritaet::Eingabe))
    throw BereichsFehler("prioritaet", std::to_string(static_cast<unsigned>(p)), "Unbekannter Vorrang.");
}

// Due times saturate one below the "nothing armed" marker instead of overflowing.
std::int64_t Plus(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t Grenze = Dispatcher::KeinTermin - 1;
  if (b > 0 && a > Grenze - b) return Grenze;
  return a + b;
}

// Reports without letting anything escape: used where the caller cannot take an error.
void MeldeStill(std::exception_ptr e) noexcept {
  try {
    Anwendung::Melde(e);
  } catch (...) {
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Ring: a growable circular buffer; never shrinks, so a busy queue stops allocating.

class Dispatcher::Ring {
 public:
  Ring() : platz_(16) {}
  bool Leer() const noexcept { return anzahl_ == 0; }

  void Stelle(Eintrag&& e) {
    if (anzahl_ == platz_.size()) {
      std::vector<Eintrag> neu(platz_.size() * 2);
      for (std::size_t i = 0; i < anzahl_; ++i) neu[i] = std::move(platz_[(kopf_ + i) % platz_.size()]);
      platz_ = std::move(neu);
      kopf_ = 0;
    }
    platz_[(kopf_ + anzahl_) % platz_.size()] = std::move(e);
    ++anzahl_;
  }

  std::optional<Eintrag> Nimm() {
    if (anzahl_ == 0) return std::nullopt;
    Eintrag e = std::move(platz_[kopf_]);
    platz_[kopf_] = Eintrag{};
    kopf_ = (kopf_ + 1) % platz_.size();
    --anzahl_;
    return e;
  }

 private:
  std::vector<Eintrag> platz_;
  std::size_t kopf_ = 0;
  std::size_t anzahl_ = 0;
};

// ---------------------------------------------------------------------------------------
// Cross-thread call

struct Dispatcher::Auftrag {
  explicit Auftrag(std::function<void()> a) : arbeit(std::move(a)) {}
  std::function<void()> arbeit;
  Wartesignal ereignis{Wartesignal::Art::VonHandZurueck};
  std::exception_ptr Fehler;

  // On the owner thread inside a pass: the work's exception goes back to the caller,
  // never to the pass.
  static void Fuehre(std::shared_ptr<Auftrag> a) {
    try {
      a->arbeit();
    } catch (...) {
      a->Fehler = std::current_exception();
    }
    Melde(std::move(a));
  }
  static void Breche(std::shared_ptr<Auftrag> a) {
    a->Fehler = std::make_exception_ptr(
        ObjektEntsorgt("Dispatcher", "Der Dispatcher wurde beendet, bevor die Arbeit lief."));
    Melde(std::move(a));
  }

 private:
  // The dispatcher lets go of the job before it wakes the caller, so the caller holds
  // the last reference and the captured exception is freed on the thread that reads it
  // (its reference count is not visible to the thread checker).
  static void Melde(std::shared_ptr<Auftrag> a) {
    Auftrag* roh = a.get();
    a.reset();
    roh->ereignis.Setze();  // the waiting caller keeps the job alive until it has woken
  }
};

// ---------------------------------------------------------------------------------------
// Continuation context: async code started on this thread resumes through the queue.

// An awaiting coroutine keeps a plain pointer to the context it captured and may post
// its continuation long after the dispatcher ended. So the context holds the dispatcher
// only weakly, keeps it alive for the duration of a post, and is itself kept for the
// process's life (one small object per dispatcher ever made).
class Dispatcher::Kontext final : public Synchronisationskontext {
 public:
  static Kontext& Neu() {
    static std::mutex sperre;
    static std::vector<std::unique_ptr<Kontext>> alle;
    std::lock_guard g(sperre);
    alle.push_back(std::unique_ptr<Kontext>(new Kontext));
    return *alle.back();
  }
  void Binde(std::weak_ptr<Dispatcher> d) {
    std::lock_guard g(sperre_);
    d_ = std::move(d);
  }
  void Post(std::function<void()> arbeit) override {
    if (!arbeit) throw NullArgumentFehler("d");
    if (auto d = Halte()) d->PostKontext(std::move(arbeit));
  }
  void Sende(std::function<void()> arbeit) override {
    if (!arbeit) throw NullArgumentFehler("d");
    auto d = Halte();
    if (!d) throw ObjektEntsorgt("Dispatcher", "Der Dispatcher ist beendet.");
    d->Invoke(std::move(arbeit), DispatcherPrioritaet::Normal);
  }

 private:
  Kontext() = default;
  std::shared_ptr<Dispatcher> Halte() {
    std::lock_guard g(sperre_);
    return d_.lock();
  }
  std::mutex sperre_;
  std::weak_ptr<Dispatcher> d_;
};

std::string Dispatcher::Eintrag::ToString() const {
  static constexpr const char* ZustandName[] = {"", "Auftrag", "DispatcherTimer", "Ausnahme"};
  const bool rueckruf = art == Art::Rueckruf;
  return Druckform("Eintrag")
      .Feld("Arbeit", std::string(rueckruf ? "" : "Arbeit"))
      .Feld("Rueckruf", std::string(rueckruf ? "Rueckruf" : ""))
      .Feld("Zustand", std::string(ZustandName[zustand.index()]))
      .Fertig();
}

// ---------------------------------------------------------------------------------------

Dispatcher::Dispatcher(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze, std::shared_ptr<Uhr> uhr)
    : uhr_(uhr ? std::move(uhr) : Systemuhr::Geteilt()),
      grenze_(warteschlangenGrenze),
      timerGrenze_(timerGrenze),
      besitzer_(ThreadKennung()) {
  for (auto& r : ringe_) r = std::make_unique<Ring>();
  heap_.reserve(16);
  kontext_ = &Kontext::Neu();
  vorherKontext_ = Synchronisationskontext::Setze(kontext_);
}

std::shared_ptr<Dispatcher> Dispatcher::Neu(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze,
                                            std::shared_ptr<Uhr> uhr) {
  auto d = std::shared_ptr<Dispatcher>(new Dispatcher(warteschlangenGrenze, timerGrenze, std::move(uhr)));
  d->kontext_->Binde(d);
  return d;
}

std::shared_ptr<Dispatcher> Dispatcher::Erzeuge() {
  if (aktuellerDispatcher) throw UngueltigeOperation("Dieser Thread hat schon einen Dispatcher.");
  auto d = Neu(StandardWarteschlange, StandardTimer);
  aktuellerDispatcher = d.get();
  return d;
}

Dispatcher* Dispatcher::get_Aktuell() noexcept { return aktuellerDispatcher; }

Dispatcher::~Dispatcher() {
  // The owner is expected to dispose; a dispatcher let go without it still restores the
  // thread's context when it dies on its own thread.
  if (ThreadKennung() == besitzer_) {
    try {
      Dispose();
    } catch (...) {
    }
  }
}

bool Dispatcher::HaeltSperre() const noexcept { return sperre_.GehaltenVonMir(); }

bool Dispatcher::get_Beendet() const {
  std::lock_guard g(sperre_);
  return beendet_;
}

std::int32_t Dispatcher::get_Anzahl() const {
  std::lock_guard g(sperre_);
  return anzahl_;
}

void Dispatcher::set_Aufwecker(std::function<void()> aufwecker) {
  std::atomic_store_explicit(&aufwecker_,
                             aufwecker ? std::make_shared<std::function<void()>>(std::move(aufwecker)) : nullptr,
                             std::memory_order_release);
}

Abo Dispatcher::add_DispatcherBeendet(std::function<void(Dispatcher&)> rueckruf) {
  if (!rueckruf) throw NullArgumentFehler("value");
  return BeendetEreignis().Abonniere(std::move(rueckruf));
}

void Dispatcher::PruefeZugriff() const {
  const std::int32_t ich = ThreadKennung();
  if (ich != besitzer_)
    throw UngueltigeOperation("Der Dispatcher gehört Thread " + std::to_string(besitzer_) + "; Thread " +
                              std::to_string(ich) + " darf ihn nicht abarbeiten.");
}

Dispatcher::Ergebnis Dispatcher::StelleInnen(DispatcherPrioritaet p, Eintrag&& eintrag, bool& signalisieren) {
  signalisieren = false;
  if (beendet_) return Ergebnis::Beendet;
  if (anzahl_ >= grenze_) return Ergebnis::Voll;
  const bool warLeer = anzahl_ == 0;
  ringe_[static_cast<std::size_t>(p)]->Stelle(std::move(eintrag));
  ++anzahl_;
  // The owner adding to a busy queue will see it in its next pass anyway.
  signalisieren = warLeer || ThreadKennung() != besitzer_;
  if (signalisieren) wecksignal_.Setze();
  return Ergebnis::Eingereiht;
}

Dispatcher::Ergebnis Dispatcher::Stelle(DispatcherPrioritaet p, Eintrag eintrag, bool darfWecken) {
  PruefePrioritaet(p);
  bool signalisieren;
  Ergebnis e;
  {
    std::lock_guard g(sperre_);
    e = StelleInnen(p, std::move(eintrag), signalisieren);
  }
  if (e == Ergebnis::Eingereiht && signalisieren && darfWecken) RufeAufwecker();
  return e;
}

void Dispatcher::Post(DispatcherPrioritaet prioritaet, std::function<void()> arbeit) {
  if (!arbeit) throw NullArgumentFehler("arbeit");
  Eintrag e;
  e.art = Eintrag::Art::Arbeit;
  e.arbeit = std::move(arbeit);
  switch (Stelle(prioritaet, std::move(e), true)) {
    case Ergebnis::Eingereiht: return;
    case Ergebnis::Beendet: throw ObjektEntsorgt("Dispatcher", "Der Dispatcher ist beendet.");
    case Ergebnis::Voll: throw UngueltigeOperation("Mehr als " + std::to_string(grenze_) + " Arbeiten eingereiht.");
  }
}

bool Dispatcher::PostKontext(std::function<void()> rueckruf) {
  if (!rueckruf) return false;
  Eintrag e;
  e.art = Eintrag::Art::Rueckruf;
  e.arbeit = std::move(rueckruf);
  const Ergebnis r = Stelle(DispatcherPrioritaet::Normal, std::move(e), true);
  if (r == Ergebnis::Eingereiht) return true;
  if (r == Ergebnis::Voll) {
    bool melden;
    {
      std::lock_guard g(sperre_);
      melden = !ueberlaufGemeldet_;
      ueberlaufGemeldet_ = true;
    }
    if (melden)
      MeldeStill(std::make_exception_ptr(UngueltigeOperation(
          "Mehr als " + std::to_string(grenze_) + " Arbeiten eingereiht; weitere Lieferungen werden verworfen.")));
  }
  return false;
}

void Dispatcher::Invoke(std::function<void()> arbeit, DispatcherPrioritaet prioritaet) {
  if (!arbeit) throw NullArgumentFehler("arbeit");
  if (ThreadKennung() == besitzer_) {
    arbeit();
    return;
  }
  auto auftrag = std::make_shared<Auftrag>(std::move(arbeit));
  Eintrag e;
  e.art = Eintrag::Art::Auftrag;
  e.zustand = auftrag;
  switch (Stelle(prioritaet, std::move(e), true)) {
    case Ergebnis::Eingereiht: break;
    case Ergebnis::Beendet: throw ObjektEntsorgt("Dispatcher", "Der Dispatcher ist beendet.");
    case Ergebnis::Voll: throw UngueltigeOperation("Mehr als " + std::to_string(grenze_) + " Arbeiten eingereiht.");
  }
  auftrag->ereignis.Warte();
  if (auftrag->Fehler) std::rethrow_exception(auftrag->Fehler);
}

std::optional<Dispatcher::Eintrag> Dispatcher::Nimm(DispatcherPrioritaet niedrigste) {
  std::lock_guard g(sperre_);
  for (int p = static_cast<int>(DispatcherPrioritaet::Eingabe); p >= static_cast<int>(niedrigste); --p) {
    if (auto e = ringe_[p]->Nimm()) {
      --anzahl_;
      ueberlaufGemeldet_ = false;
      return e;
    }
  }
  return std::nullopt;
}

std::int32_t Dispatcher::Abarbeiten(DispatcherPrioritaet niedrigste) {
  PruefeZugriff();
  PruefePrioritaet(niedrigste);
  PruefeInnen(false);
  LeereHaken();
  std::int32_t budget;
  {
    std::lock_guard g(sperre_);
    budget = anzahl_;
  }
  if (budget == 0) return 0;

  std::int32_t gelaufen = 0;
  while (gelaufen < budget) {
    std::optional<Eintrag> e = Nimm(niedrigste);
    if (!e) break;
    ++gelaufen;
    std::exception_ptr weiter;
    {
      SignalArgs::Bereich bereich;
      try {
        switch (e->art) {
          case Eintrag::Art::Arbeit:
          case Eintrag::Art::Rueckruf: e->arbeit(); break;
          case Eintrag::Art::Auftrag: Auftrag::Fuehre(std::move(std::get<std::shared_ptr<Auftrag>>(e->zustand))); break;
          case Eintrag::Art::Tick: {
            auto& t = std::get<std::shared_ptr<detail::TimerKern>>(e->zustand);
            t->Feuere(t);
            break;
          }
          case Eintrag::Art::Pruefung: PruefungErledigt(); break;
          case Eintrag::Art::Uhrfehler: std::rethrow_exception(std::get<std::exception_ptr>(e->zustand));
        }
      } catch (...) {
        auto fehler = std::current_exception();
        if (!SignalArgs::MeldeEinmal(fehler)) weiter = fehler;
      }
    }
    // Unhandled: the pass ends here and the rest stays queued for the host loop.
    if (weiter) std::rethrow_exception(weiter);
  }
  return gelaufen;
}

void Dispatcher::RufeAufwecker() {
  if (HaeltSperre()) {
    weckenAufgeschoben_.store(true, std::memory_order_release);
    return;
  }
  auto a = std::atomic_load_explicit(&aufwecker_, std::memory_order_acquire);
  if (!a) return;
  try {
    (*a)();
  } catch (...) {
    MeldeStill(std::current_exception());
  }
}

void Dispatcher::LeereHaken() {
  if (HaeltSperre()) return;
  if (weckenAufgeschoben_.exchange(false, std::memory_order_acq_rel)) RufeAufwecker();
}

void Dispatcher::Dispose() {
  PruefeZugriff();
  std::vector<Eintrag> genommen;
  {
    std::lock_guard g(sperre_);
    if (beendet_) return;
    beendet_ = true;
    for (auto& ring : ringe_)
      while (auto e = ring->Nimm()) genommen.push_back(std::move(*e));
    anzahl_ = 0;
    BeendeZeitgeber(genommen);
    wecksignal_.Setze();
  }
  for (auto& e : genommen)
    if (auto* a = std::get_if<std::shared_ptr<Auftrag>>(&e.zustand)) Auftrag::Breche(std::move(*a));
  genommen.clear();  // plain items are dropped without running
  if (Synchronisationskontext::Aktueller() == kontext_) Synchronisationskontext::Setze(vorherKontext_);
  if (aktuellerDispatcher == this) aktuellerDispatcher = nullptr;
  BeendetEreignis().Ausloesen(*this);
}

// ---------------------------------------------------------------------------------------
// Timers: a min-heap by (due time, sequence), under the dispatcher's lock.

void Dispatcher::HeapAuf(std::size_t i) {
  auto t = heap_[i];
  while (i > 0) {
    const std::size_t eltern = (i - 1) / 2;
    if (!t->FrueherAls(*heap_[eltern])) break;
    heap_[i] = heap_[eltern];
    heap_[i]->heapStelle = static_cast<std::ptrdiff_t>(i);
    i = eltern;
  }
  heap_[i] = t;
  t->heapStelle = static_cast<std::ptrdiff_t>(i);
}

void Dispatcher::HeapAb(std::size_t i) {
  auto t = heap_[i];
  const std::size_t n = heap_.size();
  while (2 * i + 1 < n) {
    std::size_t kind = 2 * i + 1;
    if (kind + 1 < n && heap_[kind + 1]->FrueherAls(*heap_[kind])) ++kind;
    if (!heap_[kind]->FrueherAls(*t)) break;
    heap_[i] = heap_[kind];
    heap_[i]->heapStelle = static_cast<std::ptrdiff_t>(i);
    i = kind;
  }
  heap_[i] = t;
  t->heapStelle = static_cast<std::ptrdiff_t>(i);
}

void Dispatcher::HeapEntferne(detail::TimerKern& t) {
  const auto stelle = static_cast<std::size_t>(t.heapStelle);
  t.heapStelle = -1;
  auto letzter = std::move(heap_.back());
  heap_.pop_back();
  if (stelle == heap_.size()) return;
  heap_[stelle] = letzter;
  letzter->heapStelle = static_cast<std::ptrdiff_t>(stelle);
  HeapAuf(stelle);
  HeapAb(static_cast<std::size_t>(letzter->heapStelle));
}

std::int64_t Dispatcher::LiesJetzt() {
  try {
    letzteZeit_ = uhr_->Jetzt();
  } catch (...) {
    MeldeUhrFehler(std::current_exception());
  }
  return letzteZeit_;
}

void Dispatcher::MeldeUhrFehler(std::exception_ptr fehler) {
  if (beendet_) return;
  Eintrag e;
  e.art = Eintrag::Art::Uhrfehler;
  e.zustand = std::move(fehler);
  bool signalisieren;
  StelleInnen(DispatcherPrioritaet::Eingabe, std::move(e), signalisieren);  // dropped when full or ended
}

void Dispatcher::ArmeNeu() {
  const std::int64_t frueheste = heap_.empty() ? KeinTermin : heap_.front()->faellig;
  if (frueheste == gewecktFuer_) return;
  gewecktFuer_ = frueheste;
  try {
    uhr_->WeckeUm(frueheste, *this);
  } catch (...) {
    MeldeUhrFehler(std::current_exception());
  }
}

void Dispatcher::Plane(const std::shared_ptr<detail::TimerKern>& t) {
  t->faellig = Plus(LiesJetzt(), t->intervallMs);
  t->folge = ++folge_;
  t->zustand = 1;
  heap_.push_back(t);
  HeapAuf(heap_.size() - 1);
  ArmeNeu();
}

bool Dispatcher::PruefeInnen(bool alsPruefung) {
  int verschoben = 0;
  {
    std::lock_guard g(sperre_);
    if (beendet_ || heap_.empty()) return false;
    const std::int64_t jetzt = LiesJetzt();
    while (!heap_.empty() && anzahl_ < grenze_) {
      auto t = heap_.front();
      if (jetzt < t->faellig) break;
      HeapEntferne(*t);
      t->zustand = 2;
      Eintrag e;
      e.art = Eintrag::Art::Tick;
      e.zustand = t;
      ringe_[static_cast<std::size_t>(t->prioritaet)]->Stelle(std::move(e));
      ++anzahl_;
      ++verschoben;
    }
    // Ticks moved by a check may fall outside the running pass's budget: wake the host.
    if (verschoben && alsPruefung) wecksignal_.Setze();
    ArmeNeu();
  }
  if (verschoben && alsPruefung) RufeAufwecker();
  return verschoben > 0;
}

void Dispatcher::WeckePruefung() {
  bool eingereiht = false;
  {
    std::lock_guard g(sperre_);
    gewecktFuer_ = KeinTermin;  // this arming is used up
    laufzeitTimer_.reset();
    if (beendet_ || pruefungOffen_) return;
    pruefungOffen_ = true;
    Eintrag e;
    e.art = Eintrag::Art::Pruefung;
    bool signalisieren;
    eingereiht = StelleInnen(DispatcherPrioritaet::Eingabe, std::move(e), signalisieren) == Ergebnis::Eingereiht;
    if (!eingereiht) pruefungOffen_ = false;
  }
  if (eingereiht) RufeAufwecker();
}

void Dispatcher::PruefungErledigt() {
  {
    std::lock_guard g(sperre_);
    pruefungOffen_ = false;
  }
  PruefeInnen(true);
  LeereHaken();
}

void Dispatcher::BeendeZeitgeber(std::vector<Eintrag>& genommen) {
  auto halte = [](detail::TimerKern& t) {
    t.laeuft = false;
    t.zustand = 0;
    t.heapStelle = -1;
  };
  for (auto& t : heap_) halte(*t);
  heap_.clear();
  for (auto& e : genommen)
    if (auto* t = std::get_if<std::shared_ptr<detail::TimerKern>>(&e.zustand)) halte(**t);
  laufendeTimer_ = 0;
  gewecktFuer_ = KeinTermin;
  try {
    uhr_->Loese(*this);
  } catch (...) {
    MeldeStill(std::current_exception());
  }
}

// ---------------------------------------------------------------------------------------

const std::shared_ptr<Systemuhr>& Systemuhr::Geteilt() {
  static const auto uhr = std::make_shared<Systemuhr>();
  return uhr;
}

std::int64_t Systemuhr::Jetzt() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec) / 1'000'000;
}

void Systemuhr::WeckeUm(std::int64_t faellig, Dispatcher& d) {
  // One pool timer per dispatcher: re-arming replaces the pending one.
  if (d.laufzeitTimer_) {
    Pool::Global().Widerrufe(*d.laufzeitTimer_);
    d.laufzeitTimer_.reset();
  }
  if (faellig == Dispatcher::KeinTermin) return;
  const std::int64_t verzoegerung = std::clamp<std::int64_t>(faellig - Jetzt(), 0, HoechsteVerzoegerung);
  std::weak_ptr<Dispatcher> schwach = d.weak_from_this();
  d.laufzeitTimer_ = Pool::Global().NachZeit(std::chrono::milliseconds(verzoegerung), [schwach] {
    if (auto stark = schwach.lock()) stark->WeckePruefung();
  });
}

void Systemuhr::Loese(Dispatcher& d) {
  if (d.laufzeitTimer_) {
    Pool::Global().Widerrufe(*d.laufzeitTimer_);
    d.laufzeitTimer_.reset();
  }
}

// ---------------------------------------------------------------------------------------

void detail::TimerKern::Feuere(const std::shared_ptr<TimerKern>& selbst) {
  bool ja;
  DispatcherTimer* sender;
  {
    std::lock_guard g(dispatcher->sperre_);
    // A stopped or re-timed timer's queued tick does nothing.
    ja = !dispatcher->beendet_ && zustand == 2;
    if (ja) dispatcher->Plane(selbst);
    sender = besitzer;
  }
  dispatcher->LeereHaken();
  if (ja && sender) tick.Ausloesen(*sender);
}

DispatcherTimer::DispatcherTimer(std::shared_ptr<Dispatcher> dispatcher, DispatcherPrioritaet prioritaet) {
  if (!dispatcher) throw NullArgumentFehler("dispatcher");
  PruefePrioritaet(prioritaet);
  kern_ = std::make_shared<detail::TimerKern>();
  kern_->dispatcher = std::move(dispatcher);
  kern_->prioritaet = prioritaet;
  kern_->besitzer = this;
}

DispatcherTimer::~DispatcherTimer() {
  try {
    Stop();
  } catch (...) {
  }
  std::lock_guard g(kern_->dispatcher->sperre_);
  kern_->besitzer = nullptr;
}

Zeitspanne DispatcherTimer::get_Interval() const {
  std::lock_guard g(kern_->dispatcher->sperre_);
  return kern_->intervall;
}

void DispatcherTimer::set_Interval(Zeitspanne wert) {
  constexpr std::uint64_t HoechsteTicks = static_cast<std::uint64_t>(HoechstesIntervallMs) * 10'000;
  if (wert.get_Ticks() < 0 || static_cast<std::uint64_t>(wert.get_Ticks()) > HoechsteTicks)
    throw BereichsFehler("value", wert.ToString(), "Das Intervall muss zwischen 0 und 2147483647 Millisekunden liegen.");
  auto& d = *kern_->dispatcher;
  {
    std::lock_guard g(d.sperre_);
    kern_->intervall = wert;
    kern_->intervallMs = (wert.get_Ticks() + 9'999) / 10'000;
    if (kern_->laeuft && !d.beendet_) {
      if (kern_->zustand == 1) d.HeapEntferne(*kern_);
      d.Plane(kern_);  // a queued tick is voided: the state is waiting again
    }
  }
  d.LeereHaken();
}

Abo DispatcherTimer::add_Tick(std::function<void(DispatcherTimer&)> rueckruf) {
  if (!rueckruf) throw NullArgumentFehler("value");
  return kern_->tick.Abonniere(std::move(rueckruf));
}

void DispatcherTimer::Start() {
  auto& d = *kern_->dispatcher;
  struct Danach {
    Dispatcher& d;
    ~Danach() { d.LeereHaken(); }
  } danach{d};
  std::lock_guard g(d.sperre_);
  if (kern_->laeuft || d.beendet_) return;
  if (d.laufendeTimer_ >= d.timerGrenze_)
    throw UngueltigeOperation("Mehr als " + std::to_string(d.timerGrenze_) +
                              " Timer laufen gleichzeitig; ein weiterer startet nicht.");
  kern_->laeuft = true;
  ++d.laufendeTimer_;
  d.Plane(kern_);
}

void DispatcherTimer::Stop() {
  auto& d = *kern_->dispatcher;
  {
    std::lock_guard g(d.sperre_);
    if (kern_->laeuft) {
      kern_->laeuft = false;
      --d.laufendeTimer_;
      if (kern_->zustand == 1) {
        d.HeapEntferne(*kern_);
        d.ArmeNeu();
      }
      kern_->zustand = 0;
    }
  }
  d.LeereHaken();
}

bool DispatcherTimer::IsEnabled() const {
  std::lock_guard g(kern_->dispatcher->sperre_);
  return kern_->laeuft;
}

DispatcherPrioritaet DispatcherTimer::get_Prioritaet() const noexcept { return kern_->prioritaet; }
const std::shared_ptr<Dispatcher>& DispatcherTimer::get_Dispatcher() const noexcept { return kern_->dispatcher; }

}  // namespace ostrel::ui
