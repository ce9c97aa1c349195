#pragma once
// Stand-in for the accessibility tree of a window root, until the accessibility
// subsystem brings the real one: the parts a host window and the window binding use
// (the update request, the batches of change events, the rebuild mark, Aktiviere,
// Aktualisiere and Deaktiviere). The real tree replaces this header and keeps these
// members; its snapshot is here only a count of the snapshots built.

#include <cstdint>
#include <span>
#include <string>

#include "base/ereignis.h"

namespace ostrel::ui {

// One change an assistive technology is told about (stand-in: a kind and an element id).
struct BarriereEreignis {
  std::int32_t Art = 0;
  std::int64_t Element = 0;
  friend bool operator==(const BarriereEreignis&, const BarriereEreignis&) noexcept = default;
};

class Barrierebaum {
 public:
  virtual ~Barrierebaum() = default;

  Ereignis<> AktualisierungAngefordert;
  Ereignis<std::span<const BarriereEreignis>> Ereignisse;

  // A tree starts inactive; the platform's accessibility bridge switches it on when a
  // client first asks about the window. Activating builds the first snapshot at once.
  void Aktiviere() {
    if (aktiv_) return;
    aktiv_ = true;
    veraendert_ = true;
    Aktualisiere();
  }
  // Drops the snapshot and every pending mark; the build count survives.
  virtual void Deaktiviere() {
    if (!aktiv_) return;
    aktiv_ = false;
    hatStand_ = false;
    veraendert_ = false;
    angefordert_ = false;
  }
  bool get_Aktiv() const noexcept { return aktiv_; }

  // Marks the snapshot for a full rebuild by the next Aktualisiere.
  void set_Veraendert(bool veraendert) noexcept { veraendert_ = veraendert; }
  bool get_Veraendert() const noexcept { return veraendert_; }

  // Raises AktualisierungAngefordert at most once until the next Aktualisiere.
  void FordereAn() {
    if (angefordert_) return;
    angefordert_ = true;
    AktualisierungAngefordert.Ausloesen();
  }

  // Rebuilds the snapshot when marked (or when there is none) and raises the changes;
  // true when this call built a snapshot. The stand-in finds no changes to raise.
  virtual bool Aktualisiere() {
    angefordert_ = false;
    ++aktualisierungen_;
    if (!aktiv_ || !veraendert_) return false;
    veraendert_ = false;
    hatStand_ = true;
    ++aufbauten_;
    return true;
  }

  // Stand-in state for tests: whether a snapshot exists, how many were built, how
  // often Aktualisiere ran.
  bool get_HatStand() const noexcept { return hatStand_; }
  std::int64_t get_Aufbauten() const noexcept { return aufbauten_; }
  std::int64_t get_Aktualisierungen() const noexcept { return aktualisierungen_; }

 private:
  bool aktiv_ = false;
  bool veraendert_ = false;
  bool angefordert_ = false;
  bool hatStand_ = false;
  std::int64_t aufbauten_ = 0;
  std::int64_t aktualisierungen_ = 0;
};

}  // namespace ostrel::ui
