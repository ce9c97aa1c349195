// Animations in a real window: runs tick through the window's input manager, and a
// manager that goes while a run is active ends the run first, so nothing later calls
// into it.
#include <gtest/gtest.h>

#include <memory>

#include "tests/ui/input/fensterbank.h"
#include "ui/core/animation/animator.h"
#include "ui/core/animation/interpolationen.h"
#include "ui/core/animation/uebergang.h"

namespace ostrel::ui::test {
namespace {

class Tafel : public Feld {
  OSTREL_KLASSE(Tafel, Feld)

 public:
  Tafel() : Feld("tafel", 10, 10) {}
  static inline OstrelProperty<double>* const WertProperty = OstrelProperty<>::Register<Tafel, double>(u"Wert");
};

UebergangPtr<double> Ms(double ms) {
  return std::make_shared<Uebergang<double>>(Zeitspanne(static_cast<std::int64_t>(ms * 10'000)),
                                             Interpolationen::Zahl());
}

TEST(FensterAnimation, LaeufeTaktenUeberDieEingabeverwaltungDesFensters) {
  auto tafel = std::make_shared<Tafel>();
  Fensterbank bank(tafel);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
  EXPECT_EQ(bank.eingabe.get_TaktTeilnehmerZahl(), 1u);
  EXPECT_TRUE(bank.Rahmen(1000));
  EXPECT_TRUE(bank.Rahmen(1050));
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 50);
  EXPECT_FALSE(bank.Rahmen(1100));
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 100);
  EXPECT_EQ(bank.eingabe.get_TaktTeilnehmerZahl(), 0u);
}

TEST(FensterAnimation, EineVerwaltungDieGehtBeendetIhreLaeufeVorher) {
  auto tafel = std::make_shared<Tafel>();
  auto wurzel = std::make_shared<Fensterwurzel>(tafel);
  auto eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
  LayoutManager::Aktualisiere(wurzel.get(), 200, 100);
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 100, Ms(100), Vorrang::Lokal);
  EXPECT_TRUE(eingabe->Takt(1000));
  EXPECT_TRUE(eingabe->Takt(1050));
  ASSERT_NE(Animator::ListenVon(*tafel), nullptr);
  EXPECT_EQ(Animator::ListenVon(*tafel)->laufend.size(), 1u);
  // The manager goes while the content stays in the root.
  eingabe.reset();
  EXPECT_TRUE(Animator::ListenVon(*tafel)->laufend.empty());
  // Stopping and starting again touch no gone manager.
  EXPECT_FALSE(Animator::Stoppe(tafel.get(), Tafel::WertProperty));
  Animator::Animiere(tafel.get(), Tafel::WertProperty, 0, Ms(100), Vorrang::Lokal);
  EXPECT_EQ(tafel->GetValue(Tafel::WertProperty), 0);
  wurzel->LoeseInhalt();
}

}  // namespace
}  // namespace ostrel::ui::test
