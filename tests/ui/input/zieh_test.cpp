#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/input/drag_drop_effects.h"
#include "ui/input/zieh_vorgang.h"

namespace ostrel::ui {
namespace {

using E = DragDropEffects;
using M = ModifierKeys;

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

struct Begleiter final : IZiehBegleiter {
  int beendet = 0, cursor = 0, verlassen = 0, abbild = 0;
  void ZiehenBeendet(ZiehVorgang&) override { ++beendet; }
  void AktualisiereCursor() override { ++cursor; }
  void MeldeVerlassen(ZiehVorgang&, UIElement*) override { ++verlassen; }
  void SchliesseAbbild(ZiehVorgang&) override { ++abbild; }
};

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
