#pragma once
// A value slot that its owner thread writes and any thread may read without a data
// race and without making the owner wait. Three forms, chosen by the value type:
//
// - Word-sized trivially copyable values (truth values, enumerations, integers,
//   doubles, small optionals): one lock-free std::atomic<T>.
// - Larger trivially copyable values (Thickness, CornerRadius, Matrix): a sequence
//   lock over atomic 64-bit words. The owner bumps the counter to odd, stores the
//   words, bumps it to even; a reader retries while the counter is odd or changed.
//   Every access is atomic, so there is no race even while a reader retries.
// - Everything else (texts, shared pointers): an immutable node published through an
//   atomic pointer; foreign readers hold it with a hazard slot, replaced nodes are
//   reclaimed once no reader holds them (ui/core/schutz.h).
//
// `Lies` is the owner's read (no protection needed: only the owner replaces values);
// `LiesSicher` is the read for any thread. `Halte` keeps the value the slot holds now
// for the owner while the slot is written again: a node stays published to the holder
// (no copy of a long text), the word forms simply copy.

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "ui/core/schutz.h"

namespace ostrel::ui::detail {

template <std::size_t N>
using WortFuer = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t, std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

// Values of 1, 2, 4 or 8 bytes travel as one unsigned word, whatever their type, so no
// compiler falls back to a library call for an odd std::atomic<T>.
template <class T>
concept WortZelle = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                    (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

template <class T>
concept FolgeZelle = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> && !WortZelle<T>;

// What the word forms hold: a copy, as cheap as the word.
template <class T>
class Kopiehalter {
 public:
  Kopiehalter() noexcept = default;
  explicit Kopiehalter(const T& w) noexcept : wert_(w) {}
  const T& Wert() const noexcept { return wert_; }

 private:
  T wert_{};
};

template <class T>
class Zelle {  // immutable nodes
  // One node may be published by two slots of the same store (the Lokal value that is
  // also the effective one); `teiler` counts them. Only the owner thread publishes and
  // unpublishes, so a plain count suffices, and a node is retired once no slot
  // publishes it any more: a reader that found it through either slot is protected.
  struct Kiste {
    T wert;
    mutable std::uint32_t teiler = 1;
  };

 public:
  Zelle() = default;
  // A zero value needs no node: the empty slot reads as one (most defaults are zero).
  explicit Zelle(const T& wert) {
    if constexpr (std::equality_comparable<T>)
      if (wert == T{}) return;
    kiste_.store(NeuerKnoten<Kiste>(wert), std::memory_order_relaxed);
  }
  ~Zelle() {
    // Nobody reads a dying store, so a node no other slot holds goes at once.
    if (const Kiste* k = kiste_.load(std::memory_order_relaxed); k && --k->teiler == 0) LoescheKnoten(k);
  }
  Zelle(const Zelle&) = delete;
  Zelle& operator=(const Zelle&) = delete;

  const T& Lies() const noexcept {
    const Kiste* k = kiste_.load(std::memory_order_relaxed);
    return k ? k->wert : Null();
  }

  // Counts as one more slot publishing the node, so replacing the slot does not retire
  // it; the node goes with the last of them. Owner thread, like the count itself.
  class Halter {
   public:
    Halter() noexcept = default;
    Halter(Halter&& o) noexcept : kiste_(std::exchange(o.kiste_, nullptr)) {}
    Halter& operator=(Halter&& o) noexcept {
      if (this != &o) {
        Lass();
        kiste_ = std::exchange(o.kiste_, nullptr);
      }
      return *this;
    }
    ~Halter() { Lass(); }
    const T& Wert() const noexcept { return kiste_ ? kiste_->wert : Null(); }

   private:
    friend class Zelle;
    explicit Halter(const Kiste* k) noexcept : kiste_(k) {}
    void Lass() noexcept {
      const Kiste* k = std::exchange(kiste_, nullptr);
      if (!k || --k->teiler != 0) return;
      try {
        ZurueckstellenAls(k);
      } catch (...) {
        // No room to note it: a foreign reader may still hold the node, so it stays.
      }
    }
    const Kiste* kiste_ = nullptr;
  };
  Halter Halte() const noexcept {
    const Kiste* k = kiste_.load(std::memory_order_relaxed);
    if (k) ++k->teiler;
    return Halter(k);
  }

  T LiesSicher() const {
    Geschuetzt schutz;
    const Kiste* k = schutz.Lade(kiste_);
    return k ? k->wert : T{};
  }
  void Schreibe(T wert) { Ersetze(NeuerKnoten<Kiste>(std::move(wert))); }
  void Leere() { Ersetze(nullptr); }
  // Publishes the value of another slot of the same store without a node of its own.
  void Teile(const Zelle& quelle) {
    const Kiste* k = quelle.kiste_.load(std::memory_order_relaxed);
    if (k == kiste_.load(std::memory_order_relaxed)) return;
    if (k) ++k->teiler;
    Ersetze(k);
  }

 private:
  static const T& Null() noexcept {
    static const T null{};
    return null;
  }
  void Ersetze(const Kiste* neu) {
    const Kiste* alt = kiste_.exchange(neu, std::memory_order_seq_cst);
    if (alt && --alt->teiler == 0) ZurueckstellenAls(alt);
  }

  std::atomic<const Kiste*> kiste_{nullptr};
};

template <WortZelle T>
class Zelle<T> {
  using Wort = WortFuer<sizeof(T)>;

 public:
  Zelle() { Schreibe(T{}); }
  explicit Zelle(const T& wert) { Schreibe(wert); }

  T Lies() const noexcept { return Aus(wort_.load(std::memory_order_relaxed)); }
  T LiesSicher() const noexcept { return Aus(wort_.load(std::memory_order_acquire)); }
  using Halter = Kopiehalter<T>;
  Halter Halte() const noexcept { return Halter(Lies()); }
  void Schreibe(const T& wert) noexcept {
    Wort w = 0;
    std::memcpy(&w, &wert, sizeof(T));
    wort_.store(w, std::memory_order_release);
  }
  void Leere() noexcept { Schreibe(T{}); }
  void Teile(const Zelle& quelle) noexcept { Schreibe(quelle.Lies()); }

 private:
  static T Aus(Wort w) noexcept {
    T wert;
    std::memcpy(static_cast<void*>(&wert), &w, sizeof(T));
    return wert;
  }

  std::atomic<Wort> wort_{0};
};

template <FolgeZelle T>
class Zelle<T> {
  static constexpr std::size_t Worte = (sizeof(T) + 7) / 8;

 public:
  Zelle() { Schreibe(T{}); }
  explicit Zelle(const T& wert) { Schreibe(wert); }

  T Lies() const noexcept {
    std::uint64_t roh[Worte];
    for (std::size_t i = 0; i < Worte; ++i) roh[i] = worte_[i].load(std::memory_order_relaxed);
    return AusWorten(roh);
  }
  using Halter = Kopiehalter<T>;
  Halter Halte() const noexcept { return Halter(Lies()); }
  T LiesSicher() const noexcept {
    std::uint64_t roh[Worte];
    for (;;) {
      const std::uint64_t vorher = folge_.load(std::memory_order_acquire);
      // Acquire loads keep the closing counter load behind the words.
      for (std::size_t i = 0; i < Worte; ++i) roh[i] = worte_[i].load(std::memory_order_acquire);
      if ((vorher & 1) == 0 && folge_.load(std::memory_order_relaxed) == vorher) return AusWorten(roh);
    }
  }
// A disengaged optional's payload bytes are indeterminate: GCC 12 then sees the words
// as uninitialised, though they only travel back into a T whose flag says to ignore them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  void Schreibe(const T& wert) noexcept {
    std::uint64_t roh[Worte] = {};
    std::memcpy(roh, &wert, sizeof(T));
    const std::uint64_t f = folge_.load(std::memory_order_relaxed);
    folge_.store(f + 1, std::memory_order_relaxed);
    // Release stores keep the odd counter ahead of the words.
    for (std::size_t i = 0; i < Worte; ++i) worte_[i].store(roh[i], std::memory_order_release);
    folge_.store(f + 2, std::memory_order_release);
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  void Leere() noexcept { Schreibe(T{}); }
  void Teile(const Zelle& quelle) noexcept { Schreibe(quelle.Lies()); }

 private:
  static T AusWorten(const std::uint64_t* roh) noexcept {
    T wert;
    std::memcpy(static_cast<void*>(&wert), roh, sizeof(T));
    return wert;
  }

  std::atomic<std::uint64_t> folge_{0};
  std::atomic<std::uint64_t> worte_[Worte] = {};
};

}  // namespace ostrel::ui::detail
