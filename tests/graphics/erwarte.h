#pragma once
// Checks a refusal by kind, message and parameter name in one line of a case table.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "base/fehler.h"

namespace ostrel::graphics::test {

template <class Art, class F>
void ErwarteFehler(F&& aufruf, const std::string& meldung, const std::string& parameter = {}) {
  try {
    aufruf();
    ADD_FAILURE() << "kein Fehler, erwartet: " << meldung;
  } catch (const Art& f) {
    if (!meldung.empty()) {
      EXPECT_EQ(f.Meldung(), meldung);
    }
    if constexpr (std::is_base_of_v<ArgumentFehler, Art>) {
      EXPECT_EQ(f.Parameter(), parameter);
    }
  } catch (const Fehler& f) {
    ADD_FAILURE() << "falsche Art " << f.Art() << ": " << f.Meldung();
  }
}

}  // namespace ostrel::graphics::test
