// Frame ticks: who is ticked in which frame, who leaves the list, and what reaches the
// host when a participant throws.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/framework_element.h"
#include "ui/input/takt_liste.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

class Wurzel : public FrameworkElement {
  OSTREL_KLASSE(Wurzel, FrameworkElement)
};

struct Teilnehmer : ITaktTeilnehmer {
  std::function<bool(std::int64_t)> takt;
  std::vector<std::int64_t> zeiten;
  bool Takt(std::int64_t zeit) override {
    zeiten.push_back(zeit);
    return takt ? takt(zeit) : true;
  }
};

struct Aufbau {
  std::shared_ptr<Wurzel> wurzel = std::make_shared<Wurzel>();
  Taktliste liste{*wurzel};
  int anforderungen = 0;
  Abo abo = liste.add_TaktAngefordert([this] { ++anforderungen; });
};

TEST(Takt, MeldenUndEntfernen) {
  Aufbau a;
  auto t = std::make_shared<Teilnehmer>();
  a.liste.MeldeAnimation(t);
  a.liste.MeldeAnimation(t);
  EXPECT_EQ(a.liste.get_Anzahl(), 1u);
  EXPECT_EQ(a.anforderungen, 1);
  EXPECT_TRUE(a.liste.EntferneTaktTeilnehmer(t));
  EXPECT_FALSE(a.liste.EntferneTaktTeilnehmer(t));
  a.liste.MeldeAnimation(t);  // again after removal: like a first registration
  EXPECT_EQ(a.anforderungen, 2);
  EXPECT_THROW(a.liste.MeldeAnimation(nullptr), NullArgumentFehler);
  EXPECT_THROW(a.liste.EntferneTaktTeilnehmer(nullptr), NullArgumentFehler);
  EXPECT_TRUE(a.liste.Takt(0));
}

TEST(Takt, Faelle) {
  struct Fall {
    const char* name;
    std::function<void(Aufbau&, std::vector<std::shared_ptr<Teilnehmer>>&)> bau;
    int teilnehmer;
    bool ergebnis;
    std::vector<std::size_t> getickt;  // ticks of each participant after one frame
    std::size_t bleiben;
  };
  std::vector<Fall> faelle = {
      {"allein, antwortet nein", [](Aufbau&, auto& t) { t[0]->takt = [](std::int64_t) { return false; }; }, 1,
       false, {1}, 0},
      {"zwei, einer will weiter", [](Aufbau&, auto& t) { t[1]->takt = [](std::int64_t) { return false; }; }, 2,
       true, {1, 1}, 1},
      {"im Takt gemeldet: erst im nächsten",
       [](Aufbau& a, auto& t) {
         auto neu = std::make_shared<Teilnehmer>();
         t.push_back(neu);
         t[0]->takt = [&a, neu](std::int64_t) {
           a.liste.MeldeAnimation(neu);
           return false;
         };
       },
       1, true, {1, 0}, 1},
      {"entfernt einen noch nicht getickten",
       [](Aufbau& a, auto& t) {
         // Visited last first: t[1] runs first and removes t[0].
         std::weak_ptr<Teilnehmer> erster = t[0];
         t[1]->takt = [&a, erster](std::int64_t) {
           a.liste.EntferneTaktTeilnehmer(erster.lock());
           return true;
         };
       },
       2, true, {0, 1}, 1},
      {"entfernt einen schon getickten",
       [](Aufbau& a, auto& t) {
         std::weak_ptr<Teilnehmer> letzter = t[2];
         t[0]->takt = [&a, letzter](std::int64_t) {
           a.liste.EntferneTaktTeilnehmer(letzter.lock());
           return true;
         };
       },
       3, true, {1, 1, 1}, 2},
      {"entfernt sich selbst",
       [](Aufbau& a, auto& t) {
         std::weak_ptr<Teilnehmer> selbst = t[0];
         t[0]->takt = [&a, selbst](std::int64_t) {
           a.liste.EntferneTaktTeilnehmer(selbst.lock());
           return true;
         };
       },
       1, false, {1}, 0},
  };
  for (auto& f : faelle) {
    Aufbau a;
    std::vector<std::shared_ptr<Teilnehmer>> t;
    for (int i = 0; i < f.teilnehmer; ++i) t.push_back(std::make_shared<Teilnehmer>());
    f.bau(a, t);
    for (int i = 0; i < f.teilnehmer; ++i) a.liste.MeldeAnimation(t[i]);
    EXPECT_EQ(a.liste.Takt(16), f.ergebnis) << f.name;
    for (std::size_t i = 0; i < f.getickt.size(); ++i) EXPECT_EQ(t[i]->zeiten.size(), f.getickt[i]) << f.name << i;
    EXPECT_EQ(a.liste.get_Anzahl(), f.bleiben) << f.name;
  }
}

TEST(Takt, ReihenfolgeVonHintenNachVorn) {
  Aufbau a;
  std::vector<int> folge;
  std::vector<std::shared_ptr<Teilnehmer>> t;
  for (int i = 0; i < 3; ++i) {
    t.push_back(std::make_shared<Teilnehmer>());
    t.back()->takt = [&folge, i](std::int64_t) {
      folge.push_back(i);
      return true;
    };
    a.liste.MeldeAnimation(t.back());
  }
  a.liste.Takt(1);
  EXPECT_EQ(folge, (std::vector<int>{2, 1, 0}));
}

TEST(Takt, WerfenderTeilnehmer) {
  for (bool behandelt : {false, true}) {
    Aufbau a;
    int gemeldet = 0;
    Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
      ++gemeldet;
      e.Handled = behandelt;
    });
    auto gut = std::make_shared<Teilnehmer>();
    auto boese = std::make_shared<Teilnehmer>();
    auto boese2 = std::make_shared<Teilnehmer>();
    boese->takt = [](std::int64_t) -> bool { throw std::runtime_error("eins"); };
    boese2->takt = [](std::int64_t) -> bool { throw std::runtime_error("zwei"); };
    a.liste.MeldeAnimation(gut);
    a.liste.MeldeAnimation(boese);
    a.liste.MeldeAnimation(boese2);
    if (behandelt) {
      EXPECT_TRUE(a.liste.Takt(5));
    } else {
      try {
        a.liste.Takt(5);
        ADD_FAILURE() << "erwartet: Ausnahme";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "zwei");  // the first, visited last first
      }
    }
    EXPECT_EQ(gemeldet, 2) << behandelt;
    EXPECT_EQ(gut->zeiten.size(), 1u);
    EXPECT_EQ(a.liste.get_Anzahl(), 1u);
  }
}

// The list may hold the only reference to a participant: one that leaves the list
// during its own step lives until the step returns, and goes right after it, not with
// the frame. Whatever else the step removes or ticks does not cut that short.
struct Eigen : ITaktTeilnehmer, std::enable_shared_from_this<Eigen> {
  std::function<bool(Eigen&)> schritt;
  bool* lebt;
  bool lebteNachSchritt = false;
  explicit Eigen(bool* l) : lebt(l) { *lebt = true; }
  ~Eigen() override { *lebt = false; }
  bool Takt(std::int64_t) override {
    const bool weiter = schritt(*this);
    lebteNachSchritt = *lebt;  // touches this object after the step (AddressSanitizer sees a freed one)
    return weiter;
  }
};

TEST(Takt, LebensdauerDesBesuchten) {
  struct Fall {
    const char* name;
    // The step of the participant registered second of three (visited second).
    std::function<bool(Aufbau&, Eigen&, std::vector<std::shared_ptr<Teilnehmer>>&)> schritt;
    std::size_t bleiben;
  };
  const std::vector<Fall> faelle = {
      {"antwortet nein", [](Aufbau&, Eigen&, auto&) { return false; }, 2},
      {"entfernt sich selbst",
       [](Aufbau& a, Eigen& e, auto&) {
         a.liste.EntferneTaktTeilnehmer(e.shared_from_this());
         return true;
       },
       2},
      {"entfernt sich, dann einen schon getickten",
       [](Aufbau& a, Eigen& e, auto& andere) {
         a.liste.EntferneTaktTeilnehmer(e.shared_from_this());
         a.liste.EntferneTaktTeilnehmer(andere[1]);  // now at the visited index
         return true;
       },
       1},
      {"entfernt sich, dann ein Takt im Takt",
       [](Aufbau& a, Eigen& e, auto&) {
         a.liste.EntferneTaktTeilnehmer(e.shared_from_this());
         a.liste.Takt(8);
         return true;
       },
       2},
      {"entfernt sich, meldet sich neu, antwortet nein",
       [](Aufbau& a, Eigen& e, auto&) {
         auto selbst = e.shared_from_this();
         a.liste.EntferneTaktTeilnehmer(selbst);
         a.liste.MeldeAnimation(selbst);
         return false;
       },
       2},
  };
  for (const auto& f : faelle) {
    Aufbau a;
    bool lebt = false;
    std::vector<std::shared_ptr<Teilnehmer>> andere = {std::make_shared<Teilnehmer>(), std::make_shared<Teilnehmer>()};
    std::weak_ptr<Eigen> beobachtet;
    bool lebteNachSchritt = false;
    {
      auto e = std::make_shared<Eigen>(&lebt);
      // Captures nothing of the participant, so the list owns it alone.
      e->schritt = [&](Eigen& selbst) {
        const bool weiter = f.schritt(a, selbst, andere);
        lebteNachSchritt = lebt;
        return weiter;
      };
      beobachtet = e;
      a.liste.MeldeAnimation(andere[0]);
      a.liste.MeldeAnimation(std::move(e));
      a.liste.MeldeAnimation(andere[1]);
    }
    a.liste.Takt(16);
    EXPECT_TRUE(lebteNachSchritt) << f.name;
    EXPECT_FALSE(lebt) << f.name;
    EXPECT_TRUE(beobachtet.expired()) << f.name;
    EXPECT_EQ(a.liste.get_Anzahl(), f.bleiben) << f.name;
    EXPECT_EQ(andere[0]->zeiten.empty(), false) << f.name;
  }
}

}  // namespace
