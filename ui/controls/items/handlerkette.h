#pragma once
// A multicast event whose handler list is replaced by compare-and-swap, so adding and
// removing take no lock and a raise on any thread reads one published list. A
// replaced list is kept (the new one owns it) until the event dies, because a raise on
// another thread may still walk it; lists change when handlers come and go, which is
// rare, so the kept ones stay few. Disposing the returned Abo removes exactly that
// handler; an Abo that outlives its event does nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/ereignis.h"

namespace ostrel::ui {

template <class... Args>
class Handlerkette {
 public:
  using Handler = std::function<void(Args...)>;

  Handlerkette() : zustand_(std::make_shared<Zustand>()) {}
  Handlerkette(const Handlerkette&) = delete;
  Handlerkette& operator=(const Handlerkette&) = delete;

  [[nodiscard]] Abo Abonniere(Handler h) {
    const std::uint64_t id = zustand_->naechste.fetch_add(1, std::memory_order_relaxed);
    zustand_->Tausche([&](const Liste_t& alt) {
      auto neu = alt;
      neu.emplace_back(id, h);
      return neu;
    });
    std::weak_ptr<Zustand> schwach = zustand_;
    return Abo([schwach, id] {
      if (auto z = schwach.lock())
        z->Tausche([id](const Liste_t& alt) {
          auto neu = alt;
          std::erase_if(neu, [id](const auto& e) { return e.first == id; });
          return neu;
        });
    });
  }

  bool HatHandler() const noexcept { return !zustand_->kopf.load(std::memory_order_acquire)->liste.empty(); }

  // Calls the handlers of the list published now, in subscription order.
  void Ausloesen(Args... args) const {
    // The state stays while a handler drops the event's owner.
    const std::shared_ptr<Zustand> z = zustand_;
    const Knoten* k = z->kopf.load(std::memory_order_acquire);
    for (const auto& [id, h] : k->liste) h(args...);
  }

 private:
  using Liste_t = std::vector<std::pair<std::uint64_t, Handler>>;
  struct Knoten {
    Liste_t liste;
    const Knoten* frueher = nullptr;  // owned: a raise elsewhere may still read it
    ~Knoten() {
      // Iteratively, so a long history cannot exhaust the stack.
      const Knoten* k = frueher;
      while (k) {
        const Knoten* n = k->frueher;
        const_cast<Knoten*>(k)->frueher = nullptr;
        delete k;
        k = n;
      }
    }
  };
  struct Zustand {
    std::atomic<const Knoten*> kopf{new Knoten{}};
    std::atomic<std::uint64_t> naechste{1};
    ~Zustand() { delete kopf.load(); }
    template <class F>
    void Tausche(F&& aendere) {
      const Knoten* alt = kopf.load(std::memory_order_acquire);
      for (;;) {
        auto* neu = new Knoten{aendere(alt->liste), alt};
        if (kopf.compare_exchange_weak(alt, neu, std::memory_order_acq_rel, std::memory_order_acquire)) return;
        neu->frueher = nullptr;
        delete neu;
      }
    }
  };
  std::shared_ptr<Zustand> zustand_;
};

}  // namespace ostrel::ui
