#include "ui/hosts/weckdienst.h"

#include "base/fehler.h"
#include "base/pool.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {

Weckdienst::Weckdienst(std::shared_ptr<Dispatcher> dispatcher, std::function<void()> wecke)
    : dispatcher_(std::move(dispatcher)), wecke_(std::move(wecke)) {
  if (!dispatcher_) throw NullArgumentFehler("dispatcher");
  if (!wecke_) throw NullArgumentFehler("wecke");
  thread_ = std::thread([this] { Laufe(); });
}

Weckdienst::~Weckdienst() {
  Dispose();
  if (thread_.joinable()) thread_.detach();  // only when disposed from the wake thread itself
}

void Weckdienst::Laufe() {
  BenenneThread("Ostrel.UI Weckd");  // Linux keeps 15 bytes of "Ostrel.UI Weckdienst"
  struct Ende {
    Wartesignal& s;
    ~Ende() { s.Setze(); }
  } ende{beendet_};
  bool fehlerGemeldet = false;
  auto& signal = dispatcher_->get_Wecksignal();
  while (entsorgt_.load(std::memory_order_acquire) == 0) {
    // The stop event wakes this wait too: Dispose sets the wake signal after stopping.
    signal.Warte();
    if (entsorgt_.load(std::memory_order_acquire) != 0 || stopp_.IstGesetzt()) return;
    try {
      wecke_();
      fehlerGemeldet = false;
    } catch (...) {
      // Only the first failure of a run of failures goes to the UI thread.
      if (!fehlerGemeldet) {
        fehlerGemeldet = true;
        auto fehler = std::current_exception();
        try {
          dispatcher_->Post(DispatcherPrioritaet::Eingabe, [fehler] { std::rethrow_exception(fehler); });
        } catch (...) {
        }
      }
    }
  }
}

void Weckdienst::Dispose() {
  if (entsorgt_.exchange(1, std::memory_order_acq_rel) != 0) return;
  stopp_.Setze();
  if (std::this_thread::get_id() == thread_.get_id()) return;
  // The thread waits on the dispatcher's wake signal, so that is how the stop reaches
  // it. Should anyone else consume that wake-up, set it again until the thread is gone.
  do {
    dispatcher_->get_Wecksignal().Setze();
  } while (!beendet_.Warte(std::chrono::milliseconds(20)));
  if (thread_.joinable()) thread_.join();
}

namespace {
thread_local std::exception_ptr geparkt;
}

void Ausnahmefalle::Merke(std::exception_ptr ausnahme) {
  if (!ausnahme) throw NullArgumentFehler("ausnahme");
  if (geparkt) {
    Anwendung::MeldeAusnahme(ausnahme);
    return;
  }
  geparkt = std::move(ausnahme);
}

void Ausnahmefalle::WirfAusstehende() {
  if (auto e = std::exchange(geparkt, nullptr)) std::rethrow_exception(e);
}

bool Ausnahmefalle::MeldeUndBehandelt(const std::exception_ptr& e) { return Anwendung::MeldeAusnahme(e); }

}  // namespace ostrel::ui
