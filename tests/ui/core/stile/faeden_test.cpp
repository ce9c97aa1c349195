// Threads: sealing one style, the first request for an implicit key and a theme's
// factory from several threads at once each give one result to all.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/implizite_ressourcen.h"
#include "ui/core/style.h"
#include "ui/core/theme.h"

namespace ostrel::ui {
namespace {

using namespace test;

constexpr int kFaeden = 6;

// Nothing above the test uses this class, so its first key request and first style lookup in this
// file fall to the competing threads.
class Gleichzeitig : public Knopf {
  OSTREL_KLASSE(Gleichzeitig, Knopf)
};

// Passes each thread its own index from 0 to 5, so callers can write results to separate slots
// without a lock. Joining before the return keeps the callers' captured locals alive for the
// threads and makes the slots readable afterwards.
template <class F>
void AufAllen(F&& f) {
  std::barrier start(kFaeden);
  std::vector<std::thread> faeden;
  for (int i = 0; i < kFaeden; ++i)
    faeden.emplace_back([&, i] {
      // Holds each thread until all six have started, so the calls of f overlap instead of running
      // one after another.
      start.arrive_and_wait();
      f(i);
    });
  for (auto& t : faeden) t.join();
}

TEST(StileFaeden, VersiegelnImpliziteSchluesselUndFabrikenGebenEinErgebnis) {
  for (int runde = 0; runde < 20; ++runde) {
    // Fresh styles in each round, since a style already sealed would leave nothing to race for.
    auto basis = std::make_shared<Style>(&Feld::KlassenTyp());
    basis->Setze(Feld::ZahlProperty, 1).Setze(Feld::StaerkeProperty, 2.0);
    auto stil = std::make_shared<Style>(&Knopf::KlassenTyp(), basis);
    stil->Setze(Knopf::RandProperty, 3.0).Setze(Feld::ZahlProperty, 4);
    std::vector<const Style::Versiegelt*> gesehen(kFaeden);
    AufAllen([&](int i) {
      gesehen[static_cast<std::size_t>(i)] = &stil->get_Versiegelt();
      // ZahlProperty is set in both styles and counts once: 2 + 2 - 1 = 3.
      EXPECT_EQ(gesehen[static_cast<std::size_t>(i)]->Werte.size(), 3u);
    });
    for (const auto* v : gesehen) EXPECT_EQ(v, gesehen[0]);
  }

  std::vector<const RessourcenSchluesselBasis*> schluessel(kFaeden);
  AufAllen([&](int i) { schluessel[static_cast<std::size_t>(i)] = ImpliziteRessourcen::Stil(&Gleichzeitig::KlassenTyp()).get(); });
  for (const auto* k : schluessel) EXPECT_EQ(k, schluessel[0]);

  std::atomic<int> aufrufe{0};
  Theme::RegistriereFabrik(&Gleichzeitig::KlassenTyp(), [&](const Theme&) {
    aufrufe.fetch_add(1);
    auto s = std::make_shared<Style>(&Gleichzeitig::KlassenTyp());
    s->Setze(Feld::ZahlProperty, 5);
    return StylePtr(s);
  });
  const auto theme = std::make_shared<Theme>(u"Geteilt");
  theme->get_Woerterbuch().FriereEin();
  std::vector<StylePtr> stile(kFaeden);
  AufAllen([&](int i) { stile[static_cast<std::size_t>(i)] = theme->StilFuer(&Gleichzeitig::KlassenTyp()); });
  // Six null results would also compare equal below.
  ASSERT_TRUE(stile[0]);
  for (const auto& s : stile) EXPECT_EQ(s, stile[0]);
  // The factory may run more than once; only the resulting style must be shared.
  EXPECT_GE(aufrufe.load(), 1);
  EXPECT_EQ(theme->StilFuer(&Gleichzeitig::KlassenTyp()), stile[0]);
}

}  // namespace
}  // namespace ostrel::ui
