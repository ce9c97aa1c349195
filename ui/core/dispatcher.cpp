#include "ui/core/dispatcher.h"

#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher_intern.h"
#include "ui/core/faden.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

using detail::Eintrag;
using Ergebnis = Dispatcher::Innen::Ergebnis;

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

void PruefePrioritaet(DispatcherPrioritaet p) {
  if (static_cast<std::uint8_t>(p) > static_cast<std::uint8_t>(DispatcherPrioritaet::Eingabe))
    throw BereichsFehler("prioritaet", std::to_string(static_cast<unsigned>(p)), "Unbekannter Vorrang.");
}

namespace {

thread_local Dispatcher* aktuellerDispatcher = nullptr;

Ereignis<Dispatcher&>& BeendetEreignis() {
  static Ereignis<Dispatcher&> e;
  return e;
}

// Reports without letting anything escape: used where the caller cannot take an error.
void MeldeStill(std::exception_ptr e) noexcept {
  try {
    Anwendung::Melde(e);
  } catch (...) {
  }
}

}  // namespace

namespace detail {

// ---------------------------------------------------------------------------------------
// Ring: a growable circular buffer; never shrinks, so a busy queue stops allocating.

class Ring {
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

struct Auftrag {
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
class Kontext final : public Synchronisationskontext {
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
    if (!arbeit) throw NullArgumentFehler("arbeit");
    if (auto d = Halte()) d->PostKontext(std::move(arbeit));
  }
  void Sende(std::function<void()> arbeit) override {
    if (!arbeit) throw NullArgumentFehler("arbeit");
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

std::string Eintrag::ToString() const {
  static constexpr const char* ZustandName[] = {"", "Auftrag", "DispatcherTimer", "Ausnahme"};
  const bool rueckruf = art == Art::Rueckruf;
  return Druckform("Eintrag")
      .Feld("Arbeit", std::string(rueckruf ? "" : "Arbeit"))
      .Feld("Rueckruf", std::string(rueckruf ? "Rueckruf" : ""))
      .Feld("Zustand", std::string(ZustandName[zustand.index()]))
      .Fertig();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------

Dispatcher::Innen::Innen(Dispatcher& selbst, std::int32_t warteschlangenGrenze, std::int32_t timerGrenze,
                         std::shared_ptr<Uhr> uhr)
    : selbst_(selbst),
      uhr_(uhr ? std::move(uhr) : Systemuhr::Geteilt()),
      grenze_(warteschlangenGrenze),
      timerGrenze_(timerGrenze),
      besitzer_(ThreadKennung()) {
  for (auto& r : ringe_) r = std::make_unique<detail::Ring>();
  kontext_ = &detail::Kontext::Neu();
  vorherKontext_ = Synchronisationskontext::Setze(kontext_);
}

Dispatcher::Innen::~Innen() = default;

Dispatcher::Dispatcher(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze, std::shared_ptr<Uhr> uhr)
    : innen_(std::make_unique<Innen>(*this, warteschlangenGrenze, timerGrenze, std::move(uhr))) {}

std::shared_ptr<Dispatcher> Dispatcher::Neu(std::int32_t warteschlangenGrenze, std::int32_t timerGrenze,
                                            std::shared_ptr<Uhr> uhr) {
  auto d = std::shared_ptr<Dispatcher>(new Dispatcher(warteschlangenGrenze, timerGrenze, std::move(uhr)));
  d->innen_->kontext_->Binde(d);
  d->innen_->geteilt_ = d;
  return d;
}

std::shared_ptr<Dispatcher> Dispatcher::Erzeuge() { return Erzeuge(nullptr); }

std::shared_ptr<Dispatcher> Dispatcher::Erzeuge(std::shared_ptr<Uhr> uhr) {
  if (aktuellerDispatcher) throw UngueltigeOperation("Dieser Thread hat schon einen Dispatcher.");
  auto d = Neu(StandardWarteschlange, StandardTimer, std::move(uhr));
  aktuellerDispatcher = d.get();
  return d;
}

Uhr& Dispatcher::get_Uhr() const noexcept { return *innen_->uhr_; }

std::shared_ptr<Dispatcher> Dispatcher::get_Geteilt() const noexcept { return innen_->geteilt_.lock(); }

Dispatcher* Dispatcher::get_Aktuell() noexcept { return aktuellerDispatcher; }

Dispatcher::~Dispatcher() {
  // The owner is expected to dispose; a dispatcher let go without it still restores the
  // thread's context when it dies on its own thread.
  if (ThreadKennung() == innen_->besitzer_) {
    try {
      Dispose();
    } catch (...) {
    }
  }
}

Wartesignal& Dispatcher::get_Wecksignal() noexcept { return innen_->wecksignal_; }
std::int32_t Dispatcher::get_Besitzer() const noexcept { return innen_->besitzer_; }

bool Dispatcher::get_Beendet() const {
  std::lock_guard g(innen_->sperre_);
  return innen_->beendet_;
}

std::int32_t Dispatcher::get_Anzahl() const {
  std::lock_guard g(innen_->sperre_);
  return innen_->anzahl_;
}

void Dispatcher::set_Aufwecker(std::function<void()> aufwecker) {
  std::atomic_store_explicit(&innen_->aufwecker_,
                             aufwecker ? std::make_shared<std::function<void()>>(std::move(aufwecker)) : nullptr,
                             std::memory_order_release);
}

Abo Dispatcher::add_DispatcherBeendet(std::function<void(Dispatcher&)> rueckruf) {
  if (!rueckruf) throw NullArgumentFehler("value");
  return BeendetEreignis().Abonniere(std::move(rueckruf));
}

void Dispatcher::Innen::PruefeZugriff() const {
  const std::int32_t ich = ThreadKennung();
  if (ich != besitzer_)
    throw UngueltigeOperation("Der Dispatcher gehört Thread " + std::to_string(besitzer_) + "; Thread " +
                              std::to_string(ich) + " darf ihn nicht abarbeiten.");
}

Ergebnis Dispatcher::Innen::StelleInnen(DispatcherPrioritaet p, Eintrag&& eintrag, bool& signalisieren) {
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

Ergebnis Dispatcher::Innen::Stelle(DispatcherPrioritaet p, Eintrag eintrag, bool darfWecken) {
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
  switch (innen_->Stelle(prioritaet, std::move(e), true)) {
    case Ergebnis::Eingereiht: return;
    case Ergebnis::Beendet: throw ObjektEntsorgt("Dispatcher", "Der Dispatcher ist beendet.");
    case Ergebnis::Voll:
      throw UngueltigeOperation("Mehr als " + std::to_string(innen_->grenze_) + " Arbeiten eingereiht.");
  }
}

bool Dispatcher::PostKontext(std::function<void()> rueckruf) {
  if (!rueckruf) return false;
  Innen& z = *innen_;
  Eintrag e;
  e.art = Eintrag::Art::Rueckruf;
  e.arbeit = std::move(rueckruf);
  const Ergebnis r = z.Stelle(DispatcherPrioritaet::Normal, std::move(e), true);
  if (r == Ergebnis::Eingereiht) return true;
  if (r == Ergebnis::Voll) {
    bool melden;
    {
      std::lock_guard g(z.sperre_);
      melden = !z.ueberlaufGemeldet_;
      z.ueberlaufGemeldet_ = true;
    }
    if (melden)
      MeldeStill(std::make_exception_ptr(UngueltigeOperation(
          "Mehr als " + std::to_string(z.grenze_) + " Arbeiten eingereiht; weitere Lieferungen werden verworfen.")));
  }
  return false;
}

void Dispatcher::Invoke(std::function<void()> arbeit, DispatcherPrioritaet prioritaet) {
  if (!arbeit) throw NullArgumentFehler("arbeit");
  if (ThreadKennung() == innen_->besitzer_) {
    arbeit();
    return;
  }
  auto auftrag = std::make_shared<detail::Auftrag>(std::move(arbeit));
  Eintrag e;
  e.art = Eintrag::Art::Auftrag;
  e.zustand = auftrag;
  switch (innen_->Stelle(prioritaet, std::move(e), true)) {
    case Ergebnis::Eingereiht: break;
    case Ergebnis::Beendet: throw ObjektEntsorgt("Dispatcher", "Der Dispatcher ist beendet.");
    case Ergebnis::Voll:
      throw UngueltigeOperation("Mehr als " + std::to_string(innen_->grenze_) + " Arbeiten eingereiht.");
  }
  auftrag->ereignis.Warte();
  if (auftrag->Fehler) std::rethrow_exception(auftrag->Fehler);
}

std::optional<Eintrag> Dispatcher::Innen::Nimm(DispatcherPrioritaet niedrigste) {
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
  Innen& z = *innen_;
  z.PruefeZugriff();
  PruefePrioritaet(niedrigste);
  z.PruefeInnen(false);
  z.LeereHaken();
  std::int32_t budget;
  {
    std::lock_guard g(z.sperre_);
    budget = z.anzahl_;
  }
  if (budget == 0) return 0;

  std::int32_t gelaufen = 0;
  while (gelaufen < budget) {
    std::optional<Eintrag> e = z.Nimm(niedrigste);
    if (!e) break;
    ++gelaufen;
    std::exception_ptr weiter;
    {
      SignalArgs::Bereich bereich;
      try {
        switch (e->art) {
          case Eintrag::Art::Arbeit:
          case Eintrag::Art::Rueckruf: e->arbeit(); break;
          case Eintrag::Art::Auftrag:
            detail::Auftrag::Fuehre(std::move(std::get<std::shared_ptr<detail::Auftrag>>(e->zustand)));
            break;
          case Eintrag::Art::Tick: {
            auto& t = std::get<std::shared_ptr<detail::TimerKern>>(e->zustand);
            t->Feuere(t);
            break;
          }
          case Eintrag::Art::Pruefung: z.PruefungErledigt(); break;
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

void Dispatcher::Innen::RufeAufwecker() {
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

void Dispatcher::Innen::LeereHaken() {
  if (HaeltSperre()) return;
  if (weckenAufgeschoben_.exchange(false, std::memory_order_acq_rel)) RufeAufwecker();
}

void Dispatcher::Dispose() {
  Innen& z = *innen_;
  z.PruefeZugriff();
  std::vector<Eintrag> genommen;
  {
    std::lock_guard g(z.sperre_);
    if (z.beendet_) return;
    z.beendet_ = true;
    for (auto& ring : z.ringe_)
      while (auto e = ring->Nimm()) genommen.push_back(std::move(*e));
    z.anzahl_ = 0;
    z.BeendeZeitgeber(genommen);
    z.wecksignal_.Setze();
  }
  for (auto& e : genommen)
    if (auto* a = std::get_if<std::shared_ptr<detail::Auftrag>>(&e.zustand)) detail::Auftrag::Breche(std::move(*a));
  genommen.clear();  // plain items are dropped without running
  if (Synchronisationskontext::Aktueller() == z.kontext_) Synchronisationskontext::Setze(z.vorherKontext_);
  if (aktuellerDispatcher == this) aktuellerDispatcher = nullptr;
  BeendetEreignis().Ausloesen(*this);
}

// ---------------------------------------------------------------------------------------
// The timer side of the queue: the heap under the lock, the clock, the check items.

namespace {

// Due times saturate one below the "nothing armed" marker instead of overflowing.
std::int64_t Plus(std::int64_t a, std::int64_t b) {
  constexpr std::int64_t Grenze = Dispatcher::KeinTermin - 1;
  if (b > 0 && a > Grenze - b) return Grenze;
  return a + b;
}

}  // namespace

std::int64_t Dispatcher::Innen::LiesJetzt() {
  try {
    letzteZeit_ = uhr_->Jetzt();
  } catch (...) {
    MeldeUhrFehler(std::current_exception());
  }
  return letzteZeit_;
}

void Dispatcher::Innen::MeldeUhrFehler(std::exception_ptr fehler) {
  if (beendet_) return;
  Eintrag e;
  e.art = Eintrag::Art::Uhrfehler;
  e.zustand = std::move(fehler);
  bool signalisieren;
  StelleInnen(DispatcherPrioritaet::Eingabe, std::move(e), signalisieren);  // dropped when full or ended
}

void Dispatcher::Innen::ArmeNeu() {
  const std::int64_t frueheste = heap_.Leer() ? KeinTermin : heap_.Erster()->faellig;
  if (frueheste == gewecktFuer_) return;
  gewecktFuer_ = frueheste;
  try {
    uhr_->WeckeUm(frueheste, selbst_);
  } catch (...) {
    MeldeUhrFehler(std::current_exception());
  }
}

void Dispatcher::Innen::Plane(const std::shared_ptr<detail::TimerKern>& t) {
  t->faellig = Plus(LiesJetzt(), t->intervallMs);
  t->folge = ++folge_;
  t->zustand = detail::TimerZustand::Wartet;
  heap_.Fuege(t);
  ArmeNeu();
}

bool Dispatcher::Innen::PruefeInnen(bool alsPruefung) {
  int verschoben = 0;
  {
    std::lock_guard g(sperre_);
    if (beendet_ || heap_.Leer()) return false;
    const std::int64_t jetzt = LiesJetzt();
    while (!heap_.Leer() && anzahl_ < grenze_) {
      auto t = heap_.Erster();
      if (jetzt < t->faellig) break;
      heap_.Entferne(*t);
      t->zustand = detail::TimerZustand::TickEingereiht;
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

void Dispatcher::Innen::WeckePruefung() {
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

void Dispatcher::Innen::PruefungErledigt() {
  {
    std::lock_guard g(sperre_);
    pruefungOffen_ = false;
  }
  PruefeInnen(true);
  LeereHaken();
}

void Dispatcher::Innen::BeendeZeitgeber(std::vector<Eintrag>& genommen) {
  auto halte = [](detail::TimerKern& t) {
    t.laeuft = false;
    t.zustand = detail::TimerZustand::Ruht;
    t.heapStelle = -1;
  };
  heap_.Leere(halte);
  for (auto& e : genommen)
    if (auto* t = std::get_if<std::shared_ptr<detail::TimerKern>>(&e.zustand)) halte(**t);
  laufendeTimer_ = 0;
  gewecktFuer_ = KeinTermin;
  try {
    uhr_->Loese(selbst_);
  } catch (...) {
    MeldeStill(std::current_exception());
  }
}

}  // namespace ostrel::ui
