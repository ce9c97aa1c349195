#pragma once
// Rules over the store state: the switch to another version, the retention rule, and
// the checked reading of "stand.json" that the store uses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/liste.h"
#include "base/resultat.h"
#include "base/zeit.h"
#include "update/modell.h"

namespace ostrel::update {

struct Fassungswechsel {
  // The state after switching to `fassung` at `zeit`: the old active version becomes the
  // previous one, a new trial starts with 0 crashes, the locked versions stay.
  static Stand Umgeschaltet(const Stand& s, const std::string& fassung, const Zeitpunkt& zeit);

  // The installed versions to delete, oldest first: the oldest valid versions beyond
  // the limit that are neither active, previous nor under trial.
  static Liste<std::string> ZuLoeschen(const Liste<std::string>& installiert, const Stand& s,
                                       std::int32_t hoechstens);
};

// "stand.json" as the store reads it: a blank text or a JSON null is the empty state;
// any other fault is a failure with its description, so that a damaged file is never
// mistaken for "no version".
Resultat<Stand> LiesStandGeprueft(std::string_view text);

}  // namespace ostrel::update
