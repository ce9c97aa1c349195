// Measure and arrange: sanitising, caching, dirty marking with one frame request, the
// size rules of FrameworkElement and layout rounding.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "base/fehler.h"
#include "tests/ui/core/baum/elemente.h"

namespace ostrel::ui::test {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A type whose "HorizontalAlignment" defaults to Left: the layout cache must read the
// default of the element's final type, not of the class whose constructor runs first.
class Linksbuendig : public Element {
  OSTREL_KLASSE(Linksbuendig, Element)
};
// Registered at first use: the properties of the library may not exist yet while this
// file's statics are made.
void RegistriereLinksbuendig() {
  static const bool registriert = [] {
    FrameworkElement::HorizontalAlignmentProperty->OverrideMetadata(&Linksbuendig::KlassenTyp(),
                                                                    HorizontalAlignment::Left);
    return true;
  }();
  (void)registriert;
}

TEST(Layout, MessenSaeubertUndMerktSich) {
  auto e = Neu();
  double w = -1, h = -1;
  e->miss = [&](double a, double b) {
    w = a;
    h = b;
    return graphics::Size{NaN, Inf};
  };
  e->Measure(NaN, -5);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(e->get_Wunschgroesse(), (graphics::Size{0, 0}));
  e->Measure(Inf, Inf);
  EXPECT_EQ(w, Inf);
  EXPECT_EQ(h, Inf);
  EXPECT_EQ(e->gemessen, 2);
  e->Measure(Inf, Inf);  // cached
  EXPECT_EQ(e->gemessen, 2);
  e->InvalidateMeasure();
  e->Measure(Inf, Inf);
  EXPECT_EQ(e->gemessen, 3);
}

TEST(Layout, AnordnenMisstZuerstUndMerktSich) {
  auto e = Neu();
  e->miss = [](double, double) { return graphics::Size{30, 40}; };
  e->Arrange(0, 0, Inf, Inf);  // never measured: measured with the arrange size
  EXPECT_EQ(e->gemessen, 1);
  EXPECT_EQ(e->get_Anordnung(), (Rect{0, 0, 30, 40}));
  EXPECT_EQ(e->get_Lage(), (Rect{0, 0, 30, 40}));
  e->Arrange(0, 0, Inf, Inf);
  EXPECT_EQ(e->angeordnet, 1);
  e->Arrange(NaN, Inf, 10, -3);
  EXPECT_EQ(e->get_Anordnung(), (Rect{0, 0, 10, 0}));
  EXPECT_EQ(e->angeordnet, 2);
  // Each axis on its own: an infinite size is the desired one, a NaN or negative one 0.
  e->Arrange(-Inf, 5, NaN, Inf);
  EXPECT_EQ(e->get_Anordnung(), (Rect{0, 5, 0, 40}));
  e->Arrange(7, -Inf, -Inf, 1e300);
  EXPECT_EQ(e->get_Anordnung(), (Rect{7, 0, 0, 1e300}));
  e->Arrange(NaN, Inf, 10, -3);
  EXPECT_EQ(e->angeordnet, 5);
  // A collapsed element is not measured or arranged but keeps its caches current.
  e->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  EXPECT_TRUE(e->get_MessenNoetig());
  e->Arrange(0, 0, 50, 50);
  EXPECT_EQ(e->get_Wunschgroesse(), (graphics::Size{0, 0}));
  EXPECT_EQ(e->gemessen, 1);
  EXPECT_EQ(e->angeordnet, 5);
}

// A child that measures an ancestor while that ancestor's measure runs (the child's
// own MeasureOverride calling its parent's Measure) does not start the ancestor's
// measure again inside itself: the call returns at once, the ancestor and everything
// above it end dirty, and the arrange of the same pass measures the ancestor again.
// Before, the nested measure ran the ancestor's MeasureOverride inside itself, and a
// child that asked every time overflowed the stack.
TEST(Layout, EinKindMisstSeinenVorfahrenNichtMittenInDessenMessung) {
  struct Fall {
    const char* name;
    std::size_t vorfahr;  // the element the leaf k[2] measures
    double breite, hoehe;
    int wieOft;  // how many of the leaf's measures make the call
  };
  const Fall faelle[] = {
      {"den Elternteil mit dessen Groesse", 1, 100, 100, 1},
      {"den Elternteil mit anderer Groesse", 1, 30, 40, 1},
      {"den Grosselternteil", 0, 100, 100, 1},
      {"den Elternteil bei jeder Messung", 1, 100, 100, 1'000'000},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto k = Kette(3);
    int bilder = 0;
    k[0]->add_BildAngefordert(std::make_shared<const std::function<void()>>([&] { ++bilder; }));
    int rufe = 0;
    k[2]->miss = [&](double, double) {
      if (rufe < f.wieOft) {
        ++rufe;
        k[f.vorfahr]->Measure(f.breite, f.hoehe);
      }
      return graphics::Size{10, 20};
    };
    k[0]->Measure(100, 100);
    EXPECT_EQ(rufe, 1);
    EXPECT_EQ(k[f.vorfahr]->gemessen, 1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(k[i]->get_MessenNoetig(), i <= f.vorfahr) << i;
    EXPECT_EQ(bilder, 1);
    EXPECT_EQ(k[0]->get_Wunschgroesse(), (graphics::Size{10, 20}));
    k[0]->Arrange(0, 0, 100, 100);
    EXPECT_EQ(k[f.vorfahr]->gemessen, 2);
    EXPECT_EQ(rufe, 1);  // the leaf's own measure still stands
    for (auto& e : k) EXPECT_FALSE(e->get_MessenNoetig());
    EXPECT_EQ(k[2]->get_Lage(), (Rect{0, 0, 100, 100}));
  }
}

// The same for an arrange: a child whose ArrangeOverride arranges an ancestor while
// that ancestor's arrange runs overflowed the stack. The nested call returns at once;
// the ancestor and everything above it stay arrange-dirty, and the next pass arranges
// again and settles.
TEST(Layout, EinKindOrdnetSeinenVorfahrenNichtMittenInDessenAnordnung) {
  struct Fall {
    const char* name;
    std::size_t vorfahr;  // the element the leaf k[2] arranges
    Rect platz;
    int wieOft;  // how many of the leaf's arranges make the call
  };
  const Fall faelle[] = {
      {"den Elternteil an dessen Platz", 1, {0, 0, 100, 100}, 1},
      {"den Elternteil an anderem Platz", 1, {5, 5, 30, 40}, 1},
      {"den Grosselternteil", 0, {0, 0, 100, 100}, 1},
      {"den Elternteil bei jeder Anordnung", 1, {0, 0, 100, 100}, 1'000'000},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto k = Kette(3);
    int rufe = 0;
    k[2]->ordne = [&](double w, double h) {
      if (rufe < f.wieOft) {
        ++rufe;
        k[f.vorfahr]->Arrange(f.platz.X, f.platz.Y, f.platz.Width, f.platz.Height);
      }
      return graphics::Size{w, h};
    };
    k[0]->Measure(100, 100);
    k[0]->Arrange(0, 0, 100, 100);
    EXPECT_EQ(rufe, 1);
    EXPECT_EQ(k[f.vorfahr]->angeordnet, 1);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(k[i]->get_AnordnenNoetig(), i <= f.vorfahr) << i;
    EXPECT_EQ(k[2]->get_Lage(), (Rect{0, 0, 100, 100}));
    k[0]->Arrange(0, 0, 100, 100);  // the next pass
    EXPECT_EQ(k[f.vorfahr]->angeordnet, 2);
    EXPECT_EQ(rufe, 1);  // the leaf's own arrange still stands
    for (auto& e : k) EXPECT_FALSE(e->get_AnordnenNoetig());
  }
}

TEST(Layout, MarkiereFordertEinBildProUebergangAn) {
  auto k = Kette(3);
  int bilder = 0;
  k[0]->add_BildAngefordert(std::make_shared<const std::function<void()>>([&] { ++bilder; }));
  for (auto& e : k) {
    e->Measure(100, 100);
    e->Arrange(0, 0, 100, 100);
  }
  bilder = 0;
  k[2]->InvalidateMeasure();
  EXPECT_EQ(bilder, 1);
  EXPECT_TRUE(k[0]->get_MessenNoetig());
  k[2]->InvalidateMeasure();  // already dirty up the chain
  EXPECT_EQ(bilder, 1);
  k[1]->InvalidateArrange();
  EXPECT_EQ(bilder, 1);
}

// Runs `f` on a thread of its own with a stack of 64 MiB: a pass over 1,024 levels goes
// five calls deep per level, and in the sanitizer tree's unoptimised build that outgrows
// the main thread's 8 MiB.
void MitGrossemStapel(const std::function<void()>& f) {
  pthread_attr_t art;
  pthread_attr_init(&art);
  pthread_attr_setstacksize(&art, std::size_t{64} << 20);
  pthread_t faden;
  auto lauf = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&faden, &art, lauf, const_cast<std::function<void()>*>(&f)), 0);
  pthread_join(faden, nullptr);
  pthread_attr_destroy(&art);
}

TEST(Layout, MarkiereErreichtDieWurzelNurInnerhalbDerTiefe) { MitGrossemStapel([] {
  for (const int n : {1023, 1024}) {
    auto k = Kette(n);
    int bilder = 0;
    k[0]->add_BildAngefordert(std::make_shared<const std::function<void()>>([&] { ++bilder; }));
    k[0]->Measure(10, 10);
    k[0]->Arrange(0, 0, 10, 10);
    bilder = 0;
    k.back()->InvalidateMeasure();
    EXPECT_EQ(bilder, 1) << n;
    EXPECT_TRUE(k[0]->get_MessenNoetig()) << n;
  }
  // The 1025th level is refused by the inheritance link, and the attach is undone.
  auto k = Kette(1024);
  auto zuTief = Neu();
  try {
    k.back()->AddVisualChild(zuTief.get());
    ADD_FAILURE();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Meldung(), "Der Baum wäre tiefer als 1024 Ebenen.");
  }
  EXPECT_EQ(k.back()->get_Kinderzahl(), 0);
  EXPECT_EQ(zuTief->get_VisualParent(), nullptr);
}); }

TEST(Layout, Groessenregeln) {
  struct Fall {
    double width, minW, maxW;
    HorizontalAlignment ha;
    double wunsch;           // MeasureOverride's width
    double erwartetX, erwartetW;
  };
  // Slot (0, 0, 200, 20), margins 0.
  for (const Fall f : {
           Fall{100, 150, Inf, HorizontalAlignment::Left, 0, 0, 150},
           Fall{100, 0, 50, HorizontalAlignment::Left, 0, 0, 50},
           Fall{NaN, 0, Inf, HorizontalAlignment::Left, 300, 0, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Center, 300, -50, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Stretch, 300, 0, 300},
           Fall{NaN, 0, Inf, HorizontalAlignment::Right, 100, 100, 100},
           Fall{NaN, 0, Inf, HorizontalAlignment::Stretch, 100, 0, 200},
           Fall{NaN, 0, Inf, HorizontalAlignment::Left, NaN, 0, 0},
       }) {
    auto e = Neu();
    e->SetValue(FrameworkElement::WidthProperty, f.width);
    e->SetValue(FrameworkElement::MinWidthProperty, f.minW);
    e->SetValue(FrameworkElement::MaxWidthProperty, f.maxW);
    e->SetValue(FrameworkElement::HorizontalAlignmentProperty, f.ha);
    e->miss = [&](double, double) { return graphics::Size{f.wunsch, 10}; };
    e->Measure(200, 20);
    EXPECT_LE(e->get_Wunschgroesse().Width, 200);
    e->Arrange(0, 0, 200, 20);
    EXPECT_EQ(e->get_Lage().X, f.erwartetX) << f.width << " " << static_cast<int>(f.ha) << " " << f.wunsch;
    EXPECT_EQ(e->get_Lage().Width, f.erwartetW) << f.width << " " << static_cast<int>(f.ha) << " " << f.wunsch;
  }
  // Margins larger than the room: the content gets 0, the desired size is cut.
  auto m = Neu();
  m->SetValue(FrameworkElement::MarginProperty, Thickness(10, 0, 10, 0));
  double inhalt = -1;
  m->miss = [&](double w, double) {
    inhalt = w;
    return graphics::Size{0, 0};
  };
  m->Measure(15, 10);
  EXPECT_EQ(inhalt, 0);
  EXPECT_EQ(m->get_Wunschgroesse().Width, 15);
}

// ArrangeOverride's answer replaces the arranged size only where it is finite and not
// negative, each axis on its own; the placement uses the size it keeps.
TEST(Layout, DieAntwortDesAnordnensZaehltNurEndlichUndNichtNegativ) {
  struct Fall {
    double antwortW, antwortH;
    double erwartetX, erwartetW, erwartetH;
  };
  // Slot (10, 0, 200, 40), desired size 0, centred horizontally (the size to keep is
  // the desired 0) and stretched vertically (the size to keep is the slot's 40).
  for (const Fall f : {
           Fall{30, 20, 95, 30, 20},
           Fall{NaN, 20, 110, 0, 20},
           Fall{30, NaN, 95, 30, 40},
           Fall{-1, Inf, 110, 0, 40},
           Fall{-Inf, -0.0, 110, 0, 0},
           Fall{0, 0, 110, 0, 0},
           Fall{300, 50, -40, 300, 50},
       }) {
    auto e = Neu();
    e->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Center);
    e->ordne = [&](double, double) { return graphics::Size{f.antwortW, f.antwortH}; };
    e->Arrange(10, 0, 200, 40);
    const Rect lage = e->get_Lage();
    EXPECT_EQ(lage.X, f.erwartetX) << f.antwortW << " " << f.antwortH;
    EXPECT_EQ(lage.Width, f.erwartetW) << f.antwortW << " " << f.antwortH;
    EXPECT_EQ(lage.Height, f.erwartetH) << f.antwortW << " " << f.antwortH;
  }
}

TEST(Layout, UngespiegelterRtlElternteilSpiegeltDenPlatz) {
  auto eltern = Neu(), kind = Neu();
  eltern->ungespiegelt = true;
  eltern->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  eltern->AddVisualChild(kind.get());
  kind->SetValue(FrameworkElement::WidthProperty, 30.0);
  kind->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  kind->SetValue(FrameworkElement::MarginProperty, Thickness(5, 0, 0, 0));
  kind->Measure(100, 20);
  kind->Arrange(0, 0, 100, 20);
  EXPECT_EQ(kind->get_Lage().X, 65);
  EXPECT_FALSE(eltern->get_DarstellungRechtsNachLinks());
}

TEST(Layout, Runden) {
  auto e = Neu();
  e->SetValue(UIElement::SkalierungProperty, 2.0);
  EXPECT_EQ(e->Runde(0.3, 0, 0.5, 1), (Rect{0.5, 0, 0.5, 1}));
  EXPECT_EQ(UIElement::AufPixel(0.25, 2), 0.5);    // halves away from zero
  EXPECT_EQ(UIElement::AufPixel(-0.25, 2), -0.5);
  EXPECT_EQ(UIElement::AufPixel(Inf, 2), Inf);
  // Half away from zero as std::round has it, bit for bit (the sign of zero too), at
  // scale 1 and through a scale.
  for (const double x : {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994, -0.3,
                         4503599627370495.5, -4503599627370495.5, 4503599627370496.0, 9007199254740993.0, 1e300,
                         -1e300, 20.0, 21.000000000000004, std::numeric_limits<double>::denorm_min()}) {
    const double eins = UIElement::AufPixel(x, 1), erwartet = std::round(x);
    EXPECT_EQ(eins, erwartet) << x;
    EXPECT_EQ(std::signbit(eins), std::signbit(erwartet)) << x;
    const double halb = UIElement::AufPixel(x, 0.5), erwartetHalb = std::round(x * 0.5) / 0.5;
    if (std::isfinite(erwartetHalb)) {
      EXPECT_EQ(halb, erwartetHalb) << x;
    }
  }
  EXPECT_TRUE(std::isnan(UIElement::AufPixel(NaN, 1)));
  EXPECT_EQ(UIElement::AufPixel(-Inf, 1), -Inf);
  e->SetValue(UIElement::UseLayoutRoundingProperty, false);
  EXPECT_EQ(e->Runde(0.3, 0, 0.5, 1), (Rect{0.3, 0, 0.5, 1}));
  // Inherited: a child under a scaled root rounds with the root's scale.
  auto k = Kette(2);
  k[0]->SetValue(UIElement::SkalierungProperty, 2.0);
  EXPECT_EQ(k[1]->GetValue(UIElement::SkalierungProperty), 2.0);
}

TEST(Layout, Grenzen) {
  EXPECT_EQ(FrameworkElement::Grenzen(100, 150, Inf), (std::pair<double, double>{150, 150}));
  EXPECT_EQ(FrameworkElement::Grenzen(100, 0, 50), (std::pair<double, double>{50, 50}));
  EXPECT_EQ(FrameworkElement::Grenzen(NaN, 10, 40), (std::pair<double, double>{10, 40}));
  EXPECT_EQ(FrameworkElement::Versatz(1, 100, 300), -100);
  EXPECT_EQ(FrameworkElement::Versatz(3, 100, 300), 0);
  EXPECT_EQ(FrameworkElement::Versatz(9, 100, 50), 25);
}

// The layout properties are cached in the elements. Each case changes one of them in
// one way after a first layout; the second layout must give what a new pair of
// elements, laid out once in the final state, gives.
TEST(Layout, ZwischengespeicherteWerteFolgenJederAenderung) {
  using Schritt = std::function<void(Element& eltern, Element& kind)>;
  struct Fall {
    const char* name;
    Schritt vorher;
    Schritt aendere;
  };
  const Schritt nichts = [](Element&, Element&) {};
  const auto lokal = [](auto* p, auto wert) {
    return [p, wert](Element&, Element& k) { k.SetValue(p, wert); };
  };
  const Fall faelle[] = {
      {"Margin", nichts, lokal(FrameworkElement::MarginProperty, Thickness(1.5, 2, 3.25, 4))},
      {"Margin gelöscht", lokal(FrameworkElement::MarginProperty, Thickness(7)),
       [](Element&, Element& k) { k.ClearValue(FrameworkElement::MarginProperty); }},
      {"Width auf Stufe Style", nichts,
       [](Element&, Element& k) { k.SetValue(FrameworkElement::WidthProperty, 50.7, Vorrang::Style); }},
      {"Width überdeckt von Lokal", lokal(FrameworkElement::WidthProperty, 80.0),
       [](Element&, Element& k) { k.SetValue(FrameworkElement::WidthProperty, 12.5, Vorrang::Theme); }},
      {"Height", nichts, lokal(FrameworkElement::HeightProperty, 33.3)},
      {"MinWidth", nichts, lokal(FrameworkElement::MinWidthProperty, 250.0)},
      {"MaxWidth unter Width", lokal(FrameworkElement::WidthProperty, 90.0),
       lokal(FrameworkElement::MaxWidthProperty, 45.5)},
      {"MinHeight", nichts, lokal(FrameworkElement::MinHeightProperty, 70.0)},
      {"MaxHeight", nichts, lokal(FrameworkElement::MaxHeightProperty, 5.5)},
      // Back to the common element (margin +0, no maxima), whose arrange skips them.
      {"MaxWidth gelöscht", lokal(FrameworkElement::MaxWidthProperty, 20.0),
       [](Element&, Element& k) { k.ClearValue(FrameworkElement::MaxWidthProperty); }},
      {"Margin -0", nichts, lokal(FrameworkElement::MarginProperty, Thickness(-0.0))},
      {"HorizontalAlignment", nichts, lokal(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Right)},
      {"VerticalAlignment", nichts, lokal(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center)},
      {"UseLayoutRounding geerbt", nichts,
       [](Element& e, Element&) { e.SetValue(UIElement::UseLayoutRoundingProperty, false); }},
      {"Skalierung geerbt", nichts, [](Element& e, Element&) { e.SetValue(UIElement::SkalierungProperty, 1.5); }},
      {"Skalierung begrenzt", nichts, [](Element& e, Element&) { e.SetValue(UIElement::SkalierungProperty, 0.1); }},
      {"Skalierung gelöscht", [](Element& e, Element&) { e.SetValue(UIElement::SkalierungProperty, 3.0); },
       [](Element& e, Element&) { e.ClearValue(UIElement::SkalierungProperty); }},
      {"Visibility Collapsed auf Stufe Theme", nichts,
       [](Element&, Element& k) { k.SetValue(Visual::VisibilityProperty, Visibility::Collapsed, Vorrang::Theme); }},
      {"Visibility wieder sichtbar", lokal(Visual::VisibilityProperty, Visibility::Collapsed),
       [](Element&, Element& k) { k.ClearValue(Visual::VisibilityProperty); }},
      {"Visibility Hidden", nichts, lokal(Visual::VisibilityProperty, Visibility::Hidden)},
      {"FlowDirection geerbt", nichts,
       [](Element& e, Element&) { e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft); }},
      {"FlowDirection eines ungespiegelten Elternteils",
       [](Element& e, Element& k) {
         e.ungespiegelt = true;
         k.SetValue(FrameworkElement::WidthProperty, 30.0);
       },
       [](Element& e, Element&) { e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft); }},
      {"FlowDirection zurück", [](Element& e, Element&) {
         e.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
       },
       [](Element& e, Element&) { e.ClearValue(FrameworkElement::FlowDirectionProperty); }},
  };
  struct Paar {
    std::shared_ptr<Element> eltern = Neu(), kind = Neu();
    Paar() {
      eltern->AddVisualChild(kind.get());
      kind->miss = [](double, double) { return graphics::Size{30.4, 20.6}; };
    }
    void Lauf() {
      eltern->Measure(200, 100);
      eltern->Arrange(0.3, 0, 200, 100);
    }
  };
  for (const Fall& f : faelle) {
    Paar gecacht;
    f.vorher(*gecacht.eltern, *gecacht.kind);
    gecacht.Lauf();
    f.aendere(*gecacht.eltern, *gecacht.kind);
    gecacht.Lauf();
    Paar frisch;
    f.vorher(*frisch.eltern, *frisch.kind);
    f.aendere(*frisch.eltern, *frisch.kind);
    frisch.Lauf();
    EXPECT_EQ(gecacht.kind->get_Wunschgroesse(), frisch.kind->get_Wunschgroesse()) << f.name;
    EXPECT_EQ(gecacht.kind->get_Anordnung(), frisch.kind->get_Anordnung()) << f.name;
    // A collapsed element keeps the place of its last arrange.
    if (!frisch.kind->get_Eingeklappt()) {
      EXPECT_EQ(gecacht.kind->get_Lage(), frisch.kind->get_Lage()) << f.name;
    }
    EXPECT_EQ(gecacht.kind->get_Eingeklappt(), frisch.kind->get_Eingeklappt()) << f.name;
    EXPECT_EQ(gecacht.kind->get_Gespiegelt(), frisch.kind->get_Gespiegelt()) << f.name;
    EXPECT_EQ(gecacht.kind->get_LokalZuEltern(), frisch.kind->get_LokalZuEltern()) << f.name;
    EXPECT_EQ(gecacht.eltern->get_Wunschgroesse(), frisch.eltern->get_Wunschgroesse()) << f.name;
    EXPECT_EQ(gecacht.eltern->get_Lage(), frisch.eltern->get_Lage()) << f.name;
  }
}

TEST(Layout, DerZwischenspeicherLiestDenStandardDesEndgueltigenTyps) {
  RegistriereLinksbuendig();
  auto e = Neu<Linksbuendig>();
  e->miss = [](double, double) { return graphics::Size{30, 10}; };
  e->Measure(200, 20);
  e->Arrange(0, 0, 200, 20);
  EXPECT_EQ(e->get_Lage(), (Rect{0, 0, 30, 20}));
  // And a runde value on another thread reads the properties, not the owner's cache.
  e->SetValue(UIElement::SkalierungProperty, 2.0);
  Rect fremd;
  std::thread([&] { fremd = e->Runde(0.3, 0, 0.5, 1); }).join();
  EXPECT_EQ(fremd, (Rect{0.5, 0, 0.5, 1}));
}

TEST(Layout, BringIntoViewLoestDasEreignisAus) {
  auto k = Kette(2);
  int gesehen = 0;
  k[0]->AddHandler(FrameworkElement::RequestBringIntoViewEvent, [&](UIElement&, RequestBringIntoViewEventArgs& a) {
    ++gesehen;
    EXPECT_EQ(a.Ziel, k[1].get());
    EXPECT_EQ(a.Width, 3);
  });
  k[1]->BringIntoView(1, 2, 3, 4);
  k[1]->BringIntoView(1, NaN, 3, 4);
  EXPECT_EQ(gesehen, 1);
}

}  // namespace
}  // namespace ostrel::ui::test
