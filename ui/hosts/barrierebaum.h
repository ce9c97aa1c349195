#pragma once
// Stand-in for the accessibility tree of a window root, until the accessibility
// subsystem brings the real one: the parts a host window and the window binding use
// (the update request, the batches of change events, Aktualisiere and Deaktiviere).
// The real tree replaces this header and keeps these members.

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

  // Computes and raises the pending changes; false when there were none. The stand-in
  // has none.
  virtual bool Aktualisiere() { return false; }
  virtual void Deaktiviere() { aktiv_ = false; }
  bool get_Aktiv() const noexcept { return aktiv_; }

 private:
  bool aktiv_ = true;
};

}  // namespace ostrel::ui
