#pragma once
// Events and disposables.
//
// C++ callables have no equality, so a handler's identity is its subscription: adding a
// handler returns an `Abo`, and disposing that `Abo` removes exactly that one entry (the
// same callable added twice is two entries). `Abo` is RAII: it unsubscribes when it goes
// out of scope unless the owner calls `Behalte()` to keep the handler for the event's life.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ostrel {

// A disposable action, run at most once.
class Abo {
 public:
  Abo() = default;
  explicit Abo(std::function<void()> loesen) : loesen_(std::move(loesen)) {}
  Abo(Abo&& o) noexcept : loesen_(std::exchange(o.loesen_, nullptr)) {}
  Abo& operator=(Abo&& o) noexcept {
    if (this != &o) {
      Dispose();
      loesen_ = std::exchange(o.loesen_, nullptr);
    }
    return *this;
  }
  Abo(const Abo&) = delete;
  Abo& operator=(const Abo&) = delete;
  ~Abo() { Dispose(); }

  // Idempotent: a second call does nothing.
  void Dispose() {
    if (auto f = std::exchange(loesen_, nullptr)) f();
  }
  // Gives up the right to unsubscribe; the handler stays for the event's lifetime.
  void Behalte() { loesen_ = nullptr; }
  bool Aktiv() const noexcept { return static_cast<bool>(loesen_); }

 private:
  std::function<void()> loesen_;
};

// A multicast event. Safe to raise, add and remove from several threads; handlers run
// on the raising thread over a snapshot, so a handler may unsubscribe itself or others.
template <class... Args>
class Ereignis {
 public:
  using Handler = std::function<void(Args...)>;

  Ereignis() : zustand_(std::make_shared<Zustand>()) {}
  Ereignis(const Ereignis&) = delete;
  Ereignis& operator=(const Ereignis&) = delete;

  [[nodiscard]] Abo Abonniere(Handler h) {
    const std::uint64_t id = zustand_->Hinzu(std::move(h));
    std::weak_ptr<Zustand> schwach = zustand_;
    return Abo([schwach, id] {
      if (auto z = schwach.lock()) z->Entferne(id);
    });
  }

  bool HatHandler() const { return !zustand_->Liste()->empty(); }

  void Ausloesen(Args... args) const {
    auto liste = zustand_->Liste();
    for (const auto& [id, h] : *liste) h(args...);
  }

 private:
  using Liste_t = std::vector<std::pair<std::uint64_t, Handler>>;
  struct Zustand {
    std::mutex sperre;
    std::shared_ptr<const Liste_t> liste = std::make_shared<Liste_t>();
    std::uint64_t naechste = 1;

    std::uint64_t Hinzu(Handler h) {
      std::lock_guard g(sperre);
      auto neu = std::make_shared<Liste_t>(*liste);
      neu->emplace_back(naechste, std::move(h));
      liste = std::move(neu);
      return naechste++;
    }
    void Entferne(std::uint64_t id) {
      std::lock_guard g(sperre);
      auto neu = std::make_shared<Liste_t>(*liste);
      std::erase_if(*neu, [id](const auto& e) { return e.first == id; });
      liste = std::move(neu);
    }
    std::shared_ptr<const Liste_t> Liste() {
      std::lock_guard g(sperre);
      return liste;
    }
  };
  std::shared_ptr<Zustand> zustand_;
};

}  // namespace ostrel
