#pragma once
// The change handlers of one value store (ui/core/wertspeicher.h): an ordered list of
// (id, handler) in one block, with a count of who holds it, the store and each
// notification running over it. Only the owner thread touches handlers, so the count
// is a plain number. While the store alone holds the list, subscribing and disposing
// change it in place; while a notification runs over it, they make a changed copy, so
// that notification calls exactly the handlers it saw.
//
// A list may also live in room the store's block kept for it (a store made for a
// style's trigger condition, which its style state is about to watch): that room is
// never freed, only emptied, and serves the store again whenever it is free.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <utility>

#include "ui/core/ostrel_vorwaerts.h"

namespace ostrel::ui {

template <class T>
class Handlerliste {
 public:
  struct Eintrag {
    std::uint64_t kennung;
    Aenderungshandler<T> handler;
  };

  // Bytes a list with room for `platz` entries takes.
  static constexpr std::size_t Groesse(std::uint32_t platz) noexcept {
    return sizeof(Handlerliste) + platz * sizeof(Eintrag);
  }
  // An empty list on the heap.
  static Handlerliste* Neu(std::uint32_t platz) {
    return new (::operator new(Groesse(platz))) Handlerliste(platz, false);
  }
  // An empty list in kept room of Groesse(platz) bytes; it starts free (held by nobody).
  static Handlerliste* In(void* ort, std::uint32_t platz) noexcept {
    auto* l = new (ort) Handlerliste(platz, true);
    l->bezug_ = 0;
    return l;
  }

  Handlerliste(const Handlerliste&) = delete;
  Handlerliste& operator=(const Handlerliste&) = delete;

  std::span<const Eintrag> Eintraege() const noexcept { return {Daten(), anzahl_}; }
  std::uint32_t Anzahl() const noexcept { return anzahl_; }
  // Kept room that nobody holds.
  bool Frei() const noexcept { return bezug_ == 0; }
  // Held by the store alone: changes may go in place.
  bool NurVomSpeicher() const noexcept { return bezug_ == 1; }
  bool HatPlatz() const noexcept { return anzahl_ < platz_; }
  std::uint32_t Platz() const noexcept { return platz_; }

  void Halte() noexcept { ++bezug_; }
  // The last holder empties the list, and frees it unless it lives in kept room.
  void Lass() noexcept {
    if (--bezug_ != 0) return;
    Leere();
    if (!eingebettet_) {
      this->~Handlerliste();
      ::operator delete(static_cast<void*>(this));
    }
  }

  // In place: only while the store alone holds the list and there is room.
  void Haenge(std::uint64_t kennung, Aenderungshandler<T>&& h) noexcept {
    new (Daten() + anzahl_) Eintrag{kennung, std::move(h)};
    ++anzahl_;
  }
  void Entferne(std::uint32_t i) noexcept {
    Eintrag* d = Daten();
    std::move(d + i + 1, d + anzahl_, d + i);
    d[--anzahl_].~Eintrag();
  }
  // Copies the entries into `ziel` (empty, held by its taker, with room enough), leaving
  // out the one at `ohne` (or none when out of range). A copy that throws leaves `ziel`
  // empty.
  void KopiereNach(Handlerliste& ziel, std::uint32_t ohne) const {
    try {
      for (std::uint32_t i = 0; i < anzahl_; ++i) {
        if (i == ohne) continue;
        new (ziel.Daten() + ziel.anzahl_) Eintrag(Daten()[i]);
        ++ziel.anzahl_;
      }
    } catch (...) {
      ziel.Leere();
      throw;
    }
  }

  // A notification's hold on the list it runs over.
  class Halter {
   public:
    explicit Halter(Handlerliste& l) noexcept : l_(l) { l_.Halte(); }
    ~Halter() { l_.Lass(); }
    Halter(const Halter&) = delete;
    Halter& operator=(const Halter&) = delete;

   private:
    Handlerliste& l_;
  };

 private:
  Handlerliste(std::uint32_t platz, bool eingebettet) noexcept : platz_(platz), eingebettet_(eingebettet) {}
  ~Handlerliste() = default;

  Eintrag* Daten() noexcept { return reinterpret_cast<Eintrag*>(this + 1); }
  const Eintrag* Daten() const noexcept { return reinterpret_cast<const Eintrag*>(this + 1); }
  void Leere() noexcept {
    for (std::uint32_t i = anzahl_; i-- > 0;) Daten()[i].~Eintrag();
    anzahl_ = 0;
  }

  // Entries follow the header in the same block.
  alignas(Eintrag) std::uint32_t bezug_ = 1;
  std::uint32_t anzahl_ = 0;
  std::uint32_t platz_;
  bool eingebettet_;
};

}  // namespace ostrel::ui
