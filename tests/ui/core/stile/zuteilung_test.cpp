// What applying a style and subscribing cost in memory, counted by the replaced
// operator new of bench/zuteilungen.cpp: a Lokal value that is also the effective value
// lives in one node, an element owned by a shared pointer gets no separate life sign.
// Beside the counts, the shared node must behave exactly like two: every sequence of
// writes and clears reads the same on the owner and on a foreign thread.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bench/zuteilungen.h"
#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/schutz.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/style.h"

namespace ostrel::ui::test {
namespace {

using graphics::BrushPtr;
using graphics::Color;
using graphics::SolidColorBrush;

// Heap allocations plus value nodes taken from the thread's kept ones: what a step
// costs whether or not a kept node happened to be there.
class Zaehler {
 public:
  Zaehler() : heap_(zuteilungen.load()), behalten_(static_cast<long>(detail::BehalteneAnzahl())) {}
  long Anzahl() const {
    return zuteilungen.load() - heap_ + behalten_ - static_cast<long>(detail::BehalteneAnzahl());
  }

 private:
  long heap_;
  long behalten_;
};

// Frees what this thread retired, so that the next retirement finds room in the list
// it already has and no reclamation round runs inside a counted step.
void Vorgewaermt() { detail::RaeumeAuf(); }

BrushPtr Pinsel(std::uint8_t b) { return std::make_shared<SolidColorBrush>(Color{255, 0, 0, b}); }

TEST(Stilspeicher, ALokalValueThatIsEffectiveTakesOneNode) {
  const auto feld = std::make_shared<Feld>();
  feld->SetValue(Feld::FarbeProperty, Pinsel(1), Vorrang::Style);  // the store exists
  feld->SetValue(Feld::FarbeProperty, Pinsel(3));
  feld->ClearValue(Feld::FarbeProperty);
  Vorgewaermt();
  const BrushPtr p = Pinsel(2);
  const Zaehler z;
  feld->SetValue(Feld::FarbeProperty, p);
  EXPECT_EQ(z.Anzahl(), 1);  // before, the Lokal slot and the effective value had a node each
  EXPECT_EQ(feld->GetValue(Feld::FarbeProperty), p);
}

struct Schritt {
  enum Art : std::uint8_t { Setze, Loesche } art;
  Vorrang stufe;
  int pinsel;  // index into the brushes; -1 is null
};
struct Folge {
  const char* name;
  std::vector<Schritt> schritte;
  int wirksam;                // the brush read at the end; -1 is null
  std::optional<int> lokal;   // TryReadLocalValue's brush, absent when there is none
};

class GeteilterKnoten : public ::testing::TestWithParam<Folge> {};

TEST_P(GeteilterKnoten, ReadsAsTwoSlotsOnEveryThread) {
  const Folge& f = GetParam();
  const std::vector<BrushPtr> pinsel{Pinsel(0), Pinsel(1), Pinsel(2)};
  const auto welcher = [&](int i) { return i < 0 ? BrushPtr{} : pinsel[static_cast<std::size_t>(i)]; };
  {
    const auto feld = std::make_shared<Feld>();
    for (const Schritt& s : f.schritte) {
      if (s.art == Schritt::Setze)
        feld->SetValue(Feld::FarbeProperty, welcher(s.pinsel), s.stufe);
      else
        feld->ClearValue(Feld::FarbeProperty, s.stufe);
    }
    EXPECT_EQ(feld->GetValue(Feld::FarbeProperty), welcher(f.wirksam)) << f.name;
    BrushPtr lokal;
    EXPECT_EQ(feld->TryReadLocalValue(Feld::FarbeProperty, lokal), f.lokal.has_value()) << f.name;
    if (f.lokal) {
      EXPECT_EQ(lokal, welcher(*f.lokal)) << f.name;
    }
    BrushPtr fremdWirksam, fremdLokal;
    bool fremdHat = false;
    AufEigenemThread([&] {
      fremdWirksam = feld->GetValue(Feld::FarbeProperty);
      fremdHat = feld->TryReadLocalValue(Feld::FarbeProperty, fremdLokal);
    });
    EXPECT_EQ(fremdWirksam, welcher(f.wirksam)) << f.name;
    EXPECT_EQ(fremdHat, f.lokal.has_value()) << f.name;
    if (f.lokal) {
      EXPECT_EQ(fremdLokal, welcher(*f.lokal)) << f.name;
    }
  }
  // The element is gone and every node it published with it: nothing still holds the brushes.
  detail::RaeumeAuf();
  for (const auto& p : pinsel) EXPECT_EQ(p.use_count(), 1) << f.name;
}

using S = Schritt;
constexpr auto L = Vorrang::Lokal;
constexpr auto St = Vorrang::Style;
INSTANTIATE_TEST_SUITE_P(
    Folgen, GeteilterKnoten,
    ::testing::Values(
        Folge{"lokal", {{S::Setze, L, 0}}, 0, 0},
        Folge{"lokal zweimal gleich", {{S::Setze, L, 0}, {S::Setze, L, 0}}, 0, 0},
        Folge{"lokal ersetzt", {{S::Setze, L, 0}, {S::Setze, L, 1}}, 1, 1},
        Folge{"lokal geloescht", {{S::Setze, L, 0}, {S::Loesche, L, 0}}, -1, std::nullopt},
        Folge{"lokal ueber Style, dann geloescht", {{S::Setze, St, 1}, {S::Setze, L, 0}, {S::Loesche, L, 0}}, 1,
              std::nullopt},
        Folge{"lokal gleich Style, dann geloescht", {{S::Setze, St, 0}, {S::Setze, L, 0}, {S::Loesche, L, 0}}, 0,
              std::nullopt},
        Folge{"Style unter lokal", {{S::Setze, L, 0}, {S::Setze, St, 1}}, 0, 0},
        Folge{"Style unter lokal, lokal geloescht", {{S::Setze, L, 0}, {S::Setze, St, 1}, {S::Loesche, L, 0}}, 1,
              std::nullopt},
        Folge{"lokal null ueber Style", {{S::Setze, St, 1}, {S::Setze, L, -1}}, -1, -1},
        Folge{"lokal, null, wieder", {{S::Setze, L, 0}, {S::Setze, L, -1}, {S::Setze, L, 2}}, 2, 2}),
    [](const auto& info) {
      std::string n;
      for (const char* c = info.param.name; *c; ++c) n += (*c == ' ' || *c == ',') ? '_' : *c;
      return n;
    });

TEST(Stilspeicher, ASubscriptionOnASharedElementMakesNoLifeSignOfItsOwn) {
  const auto feld = std::make_shared<Feld>();
  feld->SetValue(Feld::ZahlProperty, 1);  // the store exists
  int n = 0;
  const Zaehler z;
  Abmeldung a = feld->Abonniere(Feld::ZahlProperty, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++n; });
  EXPECT_EQ(z.Anzahl(), 1);  // the handler list only
  feld->SetValue(Feld::ZahlProperty, 2);
  a.Dispose();
  feld->SetValue(Feld::ZahlProperty, 3);
  EXPECT_EQ(n, 1);
}

TEST(Stilspeicher, SubscriptionsOutliveTheirElementWhetherSharedOrNot) {
  int n = 0;
  const auto zaehle = [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++n; };
  Abmeldung geteilt, eigen;
  {
    const auto feld = std::make_shared<Feld>();
    geteilt = feld->Abonniere(Feld::ZahlProperty, zaehle);
    Feld aufDemStapel;  // no shared owner: it gets a sign of its own
    eigen = aufDemStapel.Abonniere(Feld::ZahlProperty, zaehle);
    Abmeldung kurz = aufDemStapel.Abonniere(Feld::ZahlProperty, zaehle);
    kurz.Dispose();
    aufDemStapel.SetValue(Feld::ZahlProperty, 1);
    feld->SetValue(Feld::ZahlProperty, 1);
    EXPECT_EQ(n, 2);
  }
  EXPECT_TRUE(geteilt.Aktiv());
  geteilt.Dispose();  // the element is gone: nothing to remove, nothing touched
  eigen.Dispose();
  EXPECT_FALSE(geteilt.Aktiv());
  EXPECT_FALSE(eigen.Aktiv());
}

TEST(Stilspeicher, ApplyingASealedStyleCostsAsManyAllocationsAsSettingItsValues) {
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  stil->Setze(FrameworkElement::WidthProperty, 40.0)
      .Setze(FrameworkElement::HeightProperty, 20.0)
      .Setze(FrameworkElement::MarginProperty, Thickness{1, 2, 3, 4})
      .Setze(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Left);
  auto t = std::make_shared<Trigger>();
  t->Und(Feld::SchalterProperty, true);
  t->get_Setters().Add(std::make_shared<Setter<double>>(FrameworkElement::WidthProperty, 80.0));
  stil->get_Triggers().Add(t);
  stil->Versiegle();
  const StylePtr versiegelt = stil;
  std::make_shared<Feld>()->SetValue(FrameworkElement::StyleProperty, versiegelt);  // warms the thread
  const auto feld = std::make_shared<Feld>();
  Vorgewaermt();
  const Zaehler z;
  feld->SetValue(FrameworkElement::StyleProperty, versiegelt);
  // 4 value stores and the condition's store in one block, with room for the
  // condition's handler, and their one array; the "Style" store, its array and its one
  // value node; the style state.
  EXPECT_EQ(z.Anzahl(), 1 + 1 + 3 + 1);
  EXPECT_EQ(feld->GetValue(FrameworkElement::WidthProperty), 40.0);
  feld->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(feld->GetValue(FrameworkElement::WidthProperty), 80.0);
}

TEST(Stilspeicher, MovingAnElementWhoseResourceValuesStayAllocatesNothing) {
  // Attaching writes the resource-bound values again once elements hold dictionaries;
  // values that stay the same cost nothing. The element holds the brush itself, so it
  // finds the same one wherever it hangs.
  const auto schluessel = RessourcenSchluessel<const graphics::Brush>::Neu(u"Farbe");
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  stil->Setze(Feld::FarbeProperty, schluessel);
  const auto feld = std::make_shared<Feld>();
  auto eigen = ResourceDictionary::Neu();
  eigen->Setze(schluessel, Pinsel(7));
  feld->set_Resources(eigen);
  feld->SetValue(FrameworkElement::StyleProperty, StylePtr(stil));
  const auto links = std::make_shared<Feld>(), rechts = std::make_shared<Feld>();
  links->set_Resources(ResourceDictionary::Neu());
  const auto umhaengen = [&](Feld& von, Feld& nach) {
    von.RemoveVisualChild(feld.get());
    nach.AddVisualChild(feld.get());
  };
  links->AddVisualChild(feld.get());
  umhaengen(*links, *rechts);
  umhaengen(*rechts, *links);
  Vorgewaermt();
  const Zaehler z;
  umhaengen(*links, *rechts);
  umhaengen(*rechts, *links);
  EXPECT_EQ(z.Anzahl(), 0);
  // (That attaching writes them again at all: the move rows of ressourcen_folgen_test.cpp.)
}

}  // namespace
}  // namespace ostrel::ui::test
