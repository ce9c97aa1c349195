#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/input/drag_drop_effects.h"
#include "tests/ui/input/zieh_begleiter.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui {
namespace {

using E = DragDropEffects;
using M = ModifierKeys;
using test::Element;
using Begleiter = test::ZiehBegleiter;

TEST(Ziehen, DefaultEffectFollowsTheModifiersWithinTheAllowedEffects) {
  struct Fall {
    M tasten;
    E erlaubt;
    E erwartet;
  };
  const Fall faelle[] = {
      {M::None, E::Copy, E::Copy},                        // Move is not allowed
      {M::None, E::All, E::Move},
      {M::Shift, E::All, E::Move},
      {M::Alt, E::All, E::Move},
      {M::Control, E::Move | E::Copy, E::Copy},
      {M::Control | M::Shift, E::Move | E::Copy, E::Move},  // Link is not allowed
      {M::Control | M::Shift, E::All, E::Link},
      {M::Control, E::Link, E::Link},
      {M::None, E::None, E::None},
  };
  for (const auto& f : faelle) EXPECT_EQ(Vorgabe(f.tasten, f.erlaubt), f.erwartet) << NameVon(f.erlaubt);
}

TEST(Ziehen, ATargetChoosesOnlyAllowedEffectsAndTheFirstOfSeveral) {
  struct Fall {
    E erlaubt;
    E gewaehlt;
    E erwartet;
  };
  const Fall faelle[] = {
      {E::Copy | E::Link, E::All, E::Copy},
      {E::Copy | E::Link, E::Move, E::None},
      {E::All, E::Copy | E::Link, E::Copy},
      {E::All, E::Link, E::Link},
      {E::All, static_cast<E>(0x7FFFFFF8), E::None},  // bits above the three mean nothing
      {static_cast<E>(-1), E::Move, E::Move},
  };
  auto daten = std::make_shared<DataObject>();
  for (const auto& f : faelle) {
    ZiehVorgang v(nullptr, nullptr, daten, f.erlaubt, 1);
    EXPECT_EQ(v.get_Erlaubt(), Bereinigt(f.erlaubt));
    EXPECT_EQ(v.Auswahl(f.gewaehlt), f.erwartet) << NameVon(f.erlaubt) << " / " << NameVon(f.gewaehlt);
  }
}

TEST(Ziehen, EndHappensOnce) {
  Begleiter b;
  auto v = std::make_shared<ZiehVorgang>(&b, nullptr, std::make_shared<DataObject>(), E::All, 1);
  EXPECT_TRUE(v->get_Laeuft());
  EXPECT_TRUE(std::isnan(v->get_Position().X));
  v->set_Effekt(E::Copy);
  EXPECT_EQ(v->get_Zeiger(), Ziehcursor::Kopieren);
  v->Ende(E::Copy);
  EXPECT_FALSE(v->get_Laeuft());
  EXPECT_EQ(v->get_Endeffekt(), E::Copy);
  EXPECT_EQ(v->get_Effekt(), E::None);
  EXPECT_EQ(v->get_Zeiger(), Ziehcursor::Nein);
  v->Ende(E::Move);
  v->Ende(E::None);
  EXPECT_EQ(v->get_Endeffekt(), E::Copy);
  EXPECT_EQ(b.beendet, 1);
  EXPECT_EQ(b.abbild, 1);
}

struct Fall {
  Begleiter b;
  std::shared_ptr<ZiehVorgang> v;
  explicit Fall(E erlaubt = E::All) {
    b.ziele = {{1, "A"}, {2, "B"}};
    v = std::make_shared<ZiehVorgang>(&b, Element(7), std::make_shared<DataObject>(), erlaubt, 1);
  }
};

TEST(Ziehen, MovingFromOneTargetToAnotherLeavesBeforeEntering) {
  Fall f;
  f.v->Bewege(M::None, 50, 0);  // over nothing
  EXPECT_EQ(f.v->get_Effekt(), E::None);
  f.v->Bewege(M::None, 150, 0);
  f.v->Bewege(M::Control, 160, 0);
  EXPECT_EQ(f.v->get_Effekt(), E::Copy);
  f.v->Bewege(M::None, 250, 0);
  EXPECT_EQ(f.b.log, (std::vector<std::string>{"Betreten A", "Ueber A", "Ueber A", "Verlassen A", "Betreten B",
                                               "Ueber B"}));
  EXPECT_EQ(f.v->get_Ziel(), Element(2));
  EXPECT_EQ(f.v->get_Effekt(), E::Move);
  EXPECT_EQ(f.b.abbildBei, (graphics::Point{252, 2}));  // the image sits beside the pointer
  EXPECT_EQ(f.b.cursor, 4);
}

TEST(Ziehen, ReleaseDropsOnlyWhereTheEffectIsNotNone) {
  {
    Fall f;
    f.b.wahl["A"] = E::None;
    f.v->Bewege(M::None, 150, 0);
    f.v->Lasse(M::None, 150, 0);
    EXPECT_EQ(f.b.log, (std::vector<std::string>{"Betreten A", "Ueber A", "Verlassen A"}));
    EXPECT_EQ(f.v->get_Endeffekt(), E::None);
  }
  {
    Fall f(E::Copy | E::Link);
    f.b.wahl["A"] = E::All;  // the handler's choice is limited to the allowed effects
    f.v->Lasse(M::None, 150, 0);  // moves there first
    EXPECT_EQ(f.b.log, (std::vector<std::string>{"Betreten A", "Ueber A", "Ablegen A"}));
    EXPECT_EQ(f.v->get_Endeffekt(), E::Copy);
    EXPECT_EQ(f.b.beendet, 1);
  }
  {
    Fall f;
    f.v->Lasse(M::None, 50, 0);  // over nothing
    EXPECT_TRUE(f.b.log.empty());
    EXPECT_EQ(f.v->get_Endeffekt(), E::None);
    EXPECT_FALSE(f.v->get_Laeuft());
  }
}

TEST(Ziehen, CancelAndErrorsEndTheDragFirst) {
  Fall f;
  f.v->Bewege(M::None, 150, 0);
  f.v->Lasse(M::None, 150, 0);
  f.v->Abbrechen();  // after a drop nothing more happens
  f.v->Bewege(M::None, 250, 0);
  EXPECT_EQ(f.b.log.back(), "Ablegen A");
  EXPECT_EQ(f.b.beendet, 1);

  Fall g;
  g.v->Bewege(M::None, 150, 0);
  g.b.wirft = [](const std::string& e) {
    if (e.starts_with("Verlassen")) throw UngueltigeOperation("Handler");
  };
  EXPECT_THROW(g.v->Abbrechen(), UngueltigeOperation);
  EXPECT_FALSE(g.v->get_Laeuft());
  EXPECT_EQ(g.v->get_Endeffekt(), E::None);

  Fall h;
  h.b.wirft = [](const std::string& e) {
    if (e.starts_with("Ueber")) throw UngueltigeOperation("Handler");
  };
  EXPECT_THROW(h.v->Bewege(M::None, 150, 0), UngueltigeOperation);  // a move propagates and goes on
  EXPECT_TRUE(h.v->get_Laeuft());
  EXPECT_THROW(h.v->Lasse(M::None, 160, 0), UngueltigeOperation);
  EXPECT_FALSE(h.v->get_Laeuft());
  EXPECT_EQ(h.b.beendet, 1);
}

TEST(Ziehen, CursorFollowsTheEffect) {
  ZiehVorgang v(nullptr, nullptr, std::make_shared<DataObject>(), E::All, 1);
  const std::pair<E, Ziehcursor> faelle[] = {
      {E::Move, Ziehcursor::Verschieben}, {E::Copy, Ziehcursor::Kopieren}, {E::Link, Ziehcursor::Verknuepfen},
      {E::None, Ziehcursor::Nein}};
  for (const auto& [e, z] : faelle) {
    v.set_Effekt(e);
    EXPECT_EQ(v.get_Zeiger(), z);
  }
}

TEST(Ziehen, HostDropPointerIdIsMinusOne) {
  ZiehVorgang v(nullptr, nullptr, std::make_shared<DataObject>(), E::Copy, ZiehVorgang::HostZeiger);
  EXPECT_EQ(v.get_ZeigerId(), -1);
  EXPECT_EQ(v.get_Quelle(), nullptr);
  EXPECT_THROW(ZiehVorgang(nullptr, nullptr, nullptr, E::Copy, 1), NullArgumentFehler);
}

}  // namespace
}  // namespace ostrel::ui
