#pragma once
// The frame-tick participants of one window root, in order of registration. The
// input manager owns one and forwards MeldeAnimation, EntferneTaktTeilnehmer and Takt
// to it; the host subscribes to TaktAngefordert and requests frames while the list is
// not empty, so a window with nothing to animate produces no frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/ereignis.h"
#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

class OstrelObject;

class Taktliste {
 public:
  // Changes only on the owner's thread (the root's).
  explicit Taktliste(const OstrelObject& besitzer) : besitzer_(besitzer) {}

  // Appends and raises TaktAngefordert; a participant already registered: nothing.
  void MeldeAnimation(std::shared_ptr<ITaktTeilnehmer> teilnehmer);
  // Removes the last occurrence; false when there was none.
  bool EntferneTaktTeilnehmer(const std::shared_ptr<ITaktTeilnehmer>& teilnehmer);
  // Ticks the participants registered when the tick starts, last first; one that
  // answers false or throws leaves the list. The first exception no handler marked
  // handled is raised after the whole list. True while participants remain.
  bool Takt(std::int64_t zeit);

  // Any thread may subscribe.
  [[nodiscard]] Abo add_TaktAngefordert(std::function<void()> handler) {
    return angefordert_.Abonniere(std::move(handler));
  }

  std::size_t get_Anzahl() const noexcept { return liste_.size(); }

 private:
  bool EntferneLetztes(const ITaktTeilnehmer* teilnehmer) noexcept;

  const OstrelObject& besitzer_;
  std::vector<std::shared_ptr<ITaktTeilnehmer>> liste_;
  Ereignis<> angefordert_;
  std::size_t laufend_ = 0;  // while a tick runs: one past the index being visited
  std::shared_ptr<ITaktTeilnehmer> besucht_;  // the visited participant once it left the list
};

}  // namespace ostrel::ui
