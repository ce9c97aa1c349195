#include "ui/hosts/weckdienst.h"

#include "base/fehler.h"
#include "base/pool.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

struct Weckdienst::Zustand {
  std::shared_ptr<Dispatcher> dispatcher;
  std::function<void()> wecke;
  Wartesignal stopp{Wartesignal::Art::VonHandZurueck};
  Wartesignal beendet{Wartesignal::Art::VonHandZurueck};  // set by the thread as it ends
  std::atomic<int> entsorgt{0};
};

namespace {

// The state of the service whose thread this is; null on every other thread. It tells a
// Dispose or destructor called from a callback that it must not wait for itself.
thread_local const Weckdienst::Zustand* eigenerDienst = nullptr;

void Laufe(const std::shared_ptr<Weckdienst::Zustand>& z) {
  BenenneThread("Ostrel.UI Weckd");  // Linux keeps 15 bytes of "Ostrel.UI Weckdienst"
  eigenerDienst = z.get();
  struct Ende {
    Wartesignal& s;
    ~Ende() { s.Setze(); }
  } ende{z->beendet};
  bool fehlerGemeldet = false;
  auto& signal = z->dispatcher->get_Wecksignal();
  while (z->entsorgt.load(std::memory_order_acquire) == 0) {
    // The stop event wakes this wait too: Dispose sets the wake signal after stopping.
    signal.Warte();
    if (z->entsorgt.load(std::memory_order_acquire) != 0 || z->stopp.IstGesetzt()) return;
    try {
      z->wecke();
      fehlerGemeldet = false;
    } catch (...) {
      // Only the first failure of a run of failures goes to the UI thread.
      if (!fehlerGemeldet) {
        fehlerGemeldet = true;
        auto fehler = std::current_exception();
        try {
          z->dispatcher->Post(DispatcherPrioritaet::Eingabe, [fehler] { std::rethrow_exception(fehler); });
        } catch (...) {
        }
      }
    }
  }
}

}  // namespace

Weckdienst::Weckdienst(std::shared_ptr<Dispatcher> dispatcher, std::function<void()> wecke)
    : zustand_(std::make_shared<Zustand>()) {
  if (!dispatcher) throw NullArgumentFehler("dispatcher");
  if (!wecke) throw NullArgumentFehler("wecke");
  zustand_->dispatcher = std::move(dispatcher);
  zustand_->wecke = std::move(wecke);
  thread_ = std::thread([z = zustand_] { Laufe(z); });
}

Weckdienst::~Weckdienst() {
  Dispose();
  if (!thread_.joinable()) return;
  if (eigenerDienst == zustand_.get()) {
    // Destroyed by its own callback: the thread ends on its own once the callback
    // returns, holding the state it still reads.
    thread_.detach();
  } else {
    WarteAufThread();
  }
}

void Weckdienst::WarteAufThread() {
  // The thread waits on the dispatcher's wake signal, so that is how the stop reaches
  // it. Should anyone else consume that wake-up, set it again until the thread is gone.
  do {
    zustand_->dispatcher->get_Wecksignal().Setze();
  } while (!zustand_->beendet.Warte(std::chrono::milliseconds(20)));
  thread_.join();
}

void Weckdienst::Dispose() {
  if (zustand_->entsorgt.exchange(1, std::memory_order_acq_rel) != 0) return;
  zustand_->stopp.Setze();
  if (eigenerDienst == zustand_.get()) return;
  WarteAufThread();
}

namespace {
thread_local std::exception_ptr geparkt;
}

void Ausnahmefalle::Merke(std::exception_ptr ausnahme) {
  if (!ausnahme) throw NullArgumentFehler("ausnahme");
  if (geparkt) {
    SignalArgs::MeldeAusnahme(ausnahme);
    return;
  }
  geparkt = std::move(ausnahme);
}

void Ausnahmefalle::WirfAusstehende() {
  if (auto e = std::exchange(geparkt, nullptr)) std::rethrow_exception(e);
}

bool Ausnahmefalle::MeldeUndBehandelt(const std::exception_ptr& e) { return SignalArgs::MeldeAusnahme(e); }

}  // namespace ostrel::ui
