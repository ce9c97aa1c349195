// Popup: placement (flip, stay and push, right-to-left, absolute clamped), the height
// beside the target, the pending open, focus returned or left, the opaque background,
// light dismiss, and the 257th overlay reported rather than shown.
#include <gtest/gtest.h>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/border.h"
#include "ui/controls/popup.h"
#include "tests/ui/controls/items/meldungen.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Records the room it was offered.
class Messfeld : public Feld {
 public:
  using Feld::Feld;
  graphics::Size angebot;
  // Notes the offer and passes it on unchanged, so the field measures as a plain one would. With
  // several passes the last offer stays.
  graphics::Size MeasureOverride(double w, double h) override {
    angebot = {w, h};
    return Feld::MeasureOverride(w, h);
  }
};

// A root holding the target, and the popup as a child of the target. The child is hung into the
// popup, not into this tree, and shows up in a window once the popup opens.
struct Popupbank {
  std::shared_ptr<Feld> wurzel = NeuesFeld("w");
  std::shared_ptr<Feld> ziel = NeuesFeld("z", 40, 20);
  std::shared_ptr<Popup> popup = std::make_shared<Popup>();
  std::shared_ptr<Messfeld> kind;
  Popupbank(Rect zielLage, double kw, double kh) : kind(std::make_shared<Messfeld>("k", kw, kh)) {
    // The root places its children by index from this list, so the first rectangle belongs to the
    // target; a test that adds a child also adds a rectangle.
    wurzel->lagen = {zielLage};
    wurzel->AddVisualChild(ziel.get());
    ziel->AddVisualChild(popup.get());
    popup->Haenge(kind);
  }
  // The child's top left corner in root coordinates, wherever the open overlay has put it.
  graphics::Point KindLage() const { return kind->get_LokalZuWurzel().Transform(0, 0); }
};

struct Lagefall {
  const char* name;
  PlacementMode modus;
  Rect ziel;  // in a 400 × 300 window
  double kw, kh, ho, vo;
  bool rtl;
  graphics::Point erwartet;
};

TEST(Popup, LageTabelle) {
  // Some rows worked out. Below a target at y = 260 the child would end at 260 + 20 + 30 = 310,
  // past 300, so it flips to 260 − 30 = 230. A child 250 high fits on neither side: it stays below
  // at 120 and is pushed up to 300 − 250 = 50. Centred: 100 + 20 − 30 = 90 and 50 + 10 − 15 = 45.
  // Absolute at 390, −5 is clamped to 400 − 60 = 340 and 0.
  const Lagefall faelle[] = {
      {"unten passt", PlacementMode::Bottom, {100, 50, 40, 20}, 60, 30, 0, 0, false, {100, 70}},
      {"unten kein Platz, oben ja", PlacementMode::Bottom, {100, 260, 40, 20}, 60, 30, 0, 0, false, {100, 230}},
      {"nirgends Platz: unten, hochgeschoben", PlacementMode::Bottom, {100, 100, 40, 20}, 60, 250, 0, 0, false,
       {100, 50}},
      {"oben bleibt oben", PlacementMode::Top, {100, 100, 40, 20}, 60, 30, 0, 0, false, {100, 70}},
      {"oben kein Platz", PlacementMode::Top, {100, 10, 40, 20}, 60, 30, 0, 0, false, {100, 30}},
      {"Versatz unten", PlacementMode::Bottom, {100, 50, 40, 20}, 60, 30, 5, 7, false, {105, 77}},
      {"rechts-nach-links unten", PlacementMode::Bottom, {100, 50, 40, 20}, 60, 30, 5, 0, true, {75, 70}},
      {"rechts", PlacementMode::Right, {100, 50, 40, 20}, 60, 30, 0, 3, false, {140, 53}},
      {"rechts kein Platz", PlacementMode::Right, {330, 50, 40, 20}, 60, 30, 0, 0, false, {270, 50}},
      {"rechts unter rechts-nach-links: links", PlacementMode::Right, {100, 50, 40, 20}, 60, 30, 0, 0, true, {40, 50}},
      {"links", PlacementMode::Left, {100, 50, 40, 20}, 60, 30, 0, 0, false, {40, 50}},
      {"links kein Platz", PlacementMode::Left, {20, 50, 40, 20}, 60, 30, 0, 0, false, {60, 50}},
      {"Mitte", PlacementMode::Center, {100, 50, 40, 20}, 60, 30, 0, 0, false, {90, 45}},
      {"absolut", PlacementMode::Absolute, {100, 50, 40, 20}, 60, 30, 30, 40, false, {30, 40}},
      {"absolut eingeklemmt", PlacementMode::Absolute, {100, 50, 40, 20}, 60, 30, 390, -5, false, {340, 0}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // A fresh tree for each row, so that no property or open state carries over.
    Popupbank t(f.ziel, f.kw, f.kh);
    t.popup->SetValue(Popup::PlacementProperty, f.modus);
    t.popup->SetValue(Popup::HorizontalOffsetProperty, f.ho);
    t.popup->SetValue(Popup::VerticalOffsetProperty, f.vo);
    if (f.rtl) t.ziel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    Fensterbank w(t.wurzel, 400, 300);
    t.popup->set_IsOpen(true);
    w.Layout();
    // Having a layer is the sign that the popup is really shown; without one the positions below
    // would mean nothing.
    ASSERT_NE(t.popup->get_Eintrag()->get_Ebene(), nullptr);
    // Under right-to-left flow the entry's own mirroring is the layer's business; the
    // model's left edge is what Lage gives.
    const graphics::Point lage = t.popup->Lage(400, 300, f.kw, f.kh);
    // For the first such row the right edges meet and the offset counts leftwards: 100 + 40 − 60 −
    // 5 = 75.
    if (f.rtl)
      EXPECT_EQ(lage, f.erwartet);
    else
      EXPECT_EQ(t.KindLage(), f.erwartet);
  }
}

TEST(Popup, PruefungDerEigenschaften) {
  Popup p;
  // The value lies outside the six modes of the table above.
  EXPECT_ANY_THROW(p.SetValue(Popup::PlacementProperty, static_cast<PlacementMode>(6)));
  // Offsets have to be finite, since they enter the position by plain addition.
  EXPECT_ANY_THROW(p.SetValue(Popup::HorizontalOffsetProperty, std::numeric_limits<double>::infinity()));
  EXPECT_ANY_THROW(p.SetValue(Popup::VerticalOffsetProperty, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(p.GetValue(Popup::StaysOpenProperty));
  // The entry holds the opposite flag, and a change of StaysOpen reaches it at once, even while
  // the popup is closed.
  EXPECT_FALSE(p.get_Eintrag()->get_SchliesstAussen());
  p.SetValue(Popup::StaysOpenProperty, false);
  EXPECT_TRUE(p.get_Eintrag()->get_SchliesstAussen());
}

TEST(Popup, BleibtNebenZiel) {
  // The child wants 500, more than the window has, so what it is offered is the limit and not its
  // own wish.
  Popupbank t({100, 100, 40, 20}, 60, 500);
  // Without the property the limit is the whole window.
  EXPECT_EQ(t.popup->Hoechstgroesse(400, 300), (graphics::Size{400, 300}));
  t.popup->SetValue(Popup::BleibtNebenZielProperty, true);
  Fensterbank w(t.wurzel, 400, 300);
  // Below: 300 − 120 = 180; above: 100.
  EXPECT_EQ(t.popup->Hoechstgroesse(400, 300), (graphics::Size{400, 180}));
  t.popup->set_IsOpen(true);
  w.Layout();
  // The limit really reaches the child's measuring, not just the query above.
  EXPECT_EQ(t.kind->angebot.Height, 180);
  t.popup->SetValue(Popup::PlacementProperty, PlacementMode::Left);
  // Beside the target the height does not compete with it, so the full 300 are allowed again.
  EXPECT_EQ(t.popup->Hoechstgroesse(400, 300), (graphics::Size{400, 300}));
}

TEST(Popup, OffenVorDemFensterUndGeschlossenDurchEintrag) {
  Popupbank t({100, 50, 40, 20}, 60, 30);
  int geoeffnet = 0, geschlossen = 0;
  auto a = t.popup->add_Opened([&](Popup&) { ++geoeffnet; });
  auto b = t.popup->add_Closed([&](Popup&) { ++geschlossen; });
  t.popup->set_IsOpen(true);  // not in a window yet: pending
  // IsOpen is already true here, but no layer holds the entry and Opened has not fired; both wait
  // for the window.
  EXPECT_EQ(t.popup->get_Eintrag()->get_Ebene(), nullptr);
  EXPECT_EQ(geoeffnet, 0);
  Fensterbank w(t.wurzel, 400, 300);
  w.Layout();
  EXPECT_NE(t.popup->get_Eintrag()->get_Ebene(), nullptr);
  EXPECT_EQ(geoeffnet, 1);
  // Light dismiss: a press outside the child closes through IsOpen.
  t.popup->SetValue(Popup::StaysOpenProperty, false);
  // The child covers (100, 70) to (160, 100), so this point is well outside it.
  w.Druecke(350, 250);
  w.Lasse(350, 250);
  EXPECT_FALSE(t.popup->get_IsOpen());
  EXPECT_EQ(t.popup->get_Eintrag()->get_Ebene(), nullptr);
  EXPECT_EQ(geschlossen, 1);
  // The owner leaving the tree closes it too.
  t.popup->set_IsOpen(true);
  w.Layout();
  EXPECT_EQ(geoeffnet, 2);
  // Leaving the tree resets IsOpen too and fires Closed once more, so a popup put back later does
  // not reopen by itself.
  t.ziel->RemoveVisualChild(t.popup.get());
  EXPECT_FALSE(t.popup->get_IsOpen());
  EXPECT_EQ(geschlossen, 2);
  // The counters are declared after the bank and so are destroyed before it; once unsubscribed,
  // this handler can no longer touch its counter.
  Popup::remove_Closed(b);
}

TEST(Popup, FokusZurueckOderGelassen) {
  Popupbank t({100, 50, 40, 20}, 60, 30);
  auto vorher = NeuesFeld("v", 10, 10);
  // The second rectangle goes with the second child, added on the next line.
  t.wurzel->lagen.push_back({0, 0, 10, 10});
  t.wurzel->AddVisualChild(vorher.get());
  vorher->SetValue(UIElement::FocusableProperty, true);
  t.kind->SetValue(UIElement::FocusableProperty, true);
  Fensterbank w(t.wurzel, 400, 300);
  // Focus has to be somewhere before the popup opens, or there would be nothing to return to.
  ASSERT_TRUE(w.eingabe.Fokussiere(vorher.get()));
  t.popup->set_IsOpen(true);
  w.Layout();
  ASSERT_TRUE(w.eingabe.Fokussiere(t.kind.get()));
  t.popup->set_IsOpen(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), vorher.get());  // focus was inside: returned

  auto anderes = NeuesFeld("a", 10, 10);
  t.wurzel->lagen.push_back({20, 0, 10, 10});
  t.wurzel->AddVisualChild(anderes.get());
  anderes->SetValue(UIElement::FocusableProperty, true);
  w.Layout();
  t.popup->set_IsOpen(true);
  w.Layout();
  // Focus moves out of the popup's reach while it is open; closing must not pull it back to the
  // earlier element.
  ASSERT_TRUE(w.eingabe.Fokussiere(anderes.get()));
  t.popup->set_IsOpen(false);
  EXPECT_EQ(w.eingabe.get_Fokus(), anderes.get());  // focus elsewhere: left alone
}

TEST(Popup, DeckendUndKindMitEltern) {
  Popupbank t({100, 50, 40, 20}, 60, 30);
  auto rand = std::make_shared<Border>();
  rand->SetValue(Border::CornerRadiusProperty, CornerRadius(6));
  // Replaces the child that the bank hung in.
  t.popup->Haenge(rand);
  Fensterbank w(t.wurzel, 400, 300);
  t.popup->set_IsOpen(true);
  w.Layout();
  EXPECT_EQ(t.popup->get_Eintrag()->get_Child(), rand.get());
  // Turned on while open: a background border slips between entry and child and takes over the
  // child's corner radius, so that no square corners show behind rounded ones.
  t.popup->SetValue(Popup::DeckendProperty, true);
  ASSERT_NE(t.popup->get_Grund(), nullptr);
  EXPECT_EQ(t.popup->get_Eintrag()->get_Child(), t.popup->get_Grund());
  EXPECT_EQ(t.popup->get_Grund()->get_Child().get(), rand.get());
  EXPECT_EQ(t.popup->get_Grund()->GetValue(Border::CornerRadiusProperty), CornerRadius(6));
  // The way back: the child leaves the background before it becomes the entry's child again, as an
  // element has one parent at most.
  t.popup->SetValue(Popup::DeckendProperty, false);
  EXPECT_EQ(t.popup->get_Eintrag()->get_Child(), rand.get());
  EXPECT_EQ(t.popup->get_Grund()->get_Child(), nullptr);

  auto fremd = NeuesFeld("f", 5, 5);
  t.wurzel->AddVisualChild(fremd.get());
  try {
    t.popup->Haenge(fremd);
    FAIL();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "Das Element hat schon ein Elternteil.");
  }
  // The refused call changed nothing: the former child is still in place.
  EXPECT_EQ(t.popup->get_Child(), rand.get());
}

// The limit is 256 open overlays. Index 255 is the 256th and still opens; index 256 is turned
// away, and its IsOpen falls back to false instead of claiming to be open.
TEST(Popup, ZweihundertsiebenundfuenfzigstesGemeldet) {
  auto wurzel = NeuesFeld("w");
  std::vector<std::shared_ptr<Popup>> popups;
  for (int i = 0; i < 257; ++i) {
    popups.push_back(std::make_shared<Popup>());
    wurzel->AddVisualChild(popups.back().get());
    popups.back()->Haenge(NeuesFeld("k", 1, 1));
  }
  Fensterbank w(wurzel, 400, 300);
  // Has to be in place before the popups open, as it collects the message that the last one
  // causes.
  Meldungen meldungen;
  auto& gemeldet = meldungen.texte;
  for (auto& p : popups) p->set_IsOpen(true);
  EXPECT_TRUE(popups[255]->get_IsOpen());
  EXPECT_FALSE(popups[256]->get_IsOpen());
  // Reported once and not thrown: the loop above runs through.
  ASSERT_EQ(gemeldet.size(), 1u);
  EXPECT_EQ(gemeldet[0], "Mehr als 256 Overlays sind gleichzeitig offen.");
  for (auto& p : popups) p->set_IsOpen(false);
}

}  // namespace
}  // namespace ostrel::ui
