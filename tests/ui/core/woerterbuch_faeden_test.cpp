// A frozen dictionary shared by all threads: four threads read it and merge it into
// their own dictionaries (the merge check marks it) while another freezes its own
// dictionary, which merges the shared one too (the freezing walk marks it again).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ui/core/resource_dictionary.h"

namespace ostrel::ui {
namespace {

TEST(WoerterbuchFaeden, GeteiltesEingefrorenesLesenUndEinbinden) {
  const auto k = RessourcenSchluessel<std::int32_t>::Neu(u"Geteilt");
  auto geteilt = ResourceDictionary::Neu();
  auto unten = ResourceDictionary::Neu();
  unten->Setze(k, 42);
  geteilt->get_Eingebunden().Add(unten);
  geteilt->get_Eingebunden().Add(ResourceDictionary::Neu());
  ASSERT_EQ(geteilt->FriereEin(), 3u);

  std::atomic<int> fehler{0};
  std::vector<std::thread> faeden;
  for (int f = 0; f < 4; ++f)
    faeden.emplace_back([&] {
      for (int runde = 0; runde < 200; ++runde) {
        auto eigen = ResourceDictionary::Neu();
        eigen->get_Eingebunden().Add(geteilt);
        std::int32_t wert = 0;
        if (!eigen->TryGet(k, wert) || wert != 42) ++fehler;
        if (!geteilt->TryGet(k, wert) || wert != 42) ++fehler;
        if (!geteilt->get_IstEingefroren()) ++fehler;
      }
    });
  faeden.emplace_back([&] {
    for (int runde = 0; runde < 200; ++runde) {
      auto eigen = ResourceDictionary::Neu();
      eigen->Setze(k, runde);
      eigen->get_Eingebunden().Add(geteilt);
      if (eigen->FriereEin() != 4u) ++fehler;
    }
  });
  for (auto& t : faeden) t.join();
  EXPECT_EQ(fehler.load(), 0);
}

}  // namespace
}  // namespace ostrel::ui
