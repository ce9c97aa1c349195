// The visual tree: insertion and removal with their messages, capacities, snapshots,
// mirroring, coercions, and the detach steps that must all run.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/fehler.h"
#include "tests/ui/core/baum/elemente.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui::test {
namespace {

using graphics::Matrix;

// With one child attached, 0 and 1 are the valid insertion indexes, and 1 means append. Each
// rejected call must leave the children as they were, which the final count checks.
TEST(Baum, EinfuegenPrueftIndexUndVerwandtschaft) {
  auto eltern = Neu();
  auto a = Neu();
  auto b = Neu();
  eltern->AddVisualChild(a.get());
  struct Fall {
    int index;
    bool gut;
  };
  // The two bad indexes come first, while there is one child and the message says 0 to 1. After
  // the good insertion the upper bound would be 2.
  for (const Fall f : {Fall{-1, false}, Fall{2, false}, Fall{1, true}}) {
    auto kind = Neu();
    if (f.gut) {
      eltern->InsertVisualChild(f.index, kind.get());
      EXPECT_EQ(eltern->GetVisualChild(1), kind.get());
      continue;
    }
    try {
      eltern->InsertVisualChild(f.index, kind.get());
      ADD_FAILURE() << f.index;
    } catch (const BereichsFehler& e) {
      EXPECT_EQ(e.Parameter(), "index");
      EXPECT_EQ(e.Istwert(), std::to_string(f.index));
      EXPECT_EQ(e.Meldung(), "Erlaubt ist 0 bis 1.");
    }
  }
  // Runs f and compares the whole message text. ADD_FAILURE is reached only when f returns
  // normally; an exception of another type passes through and fails the test.
  auto pruefe = [](auto&& f, std::string_view meldung) {
    try {
      f();
      ADD_FAILURE() << meldung;
    } catch (const UngueltigeOperation& e) {
      EXPECT_EQ(e.Meldung(), meldung);
    }
  };
  // eltern has no parent of its own, so nothing but the cycle rule can reject this call; the next
  // line covers the shortest cycle, a visual under itself.
  pruefe([&] { a->AddVisualChild(eltern.get()); }, "Ein Visual kann nicht unter sich selbst oder einem Nachkommen hängen.");
  pruefe([&] { eltern->AddVisualChild(eltern.get()); },
         "Ein Visual kann nicht unter sich selbst oder einem Nachkommen hängen.");
  // a and b are unrelated apart from a already hanging under eltern, so this reaches the rule of a
  // single parent. A move therefore takes a removal first, then an insertion.
  pruefe([&] { b->AddVisualChild(a.get()); }, "Das Visual hat schon einen Elternteil; zuerst dort entfernen.");
  pruefe([&] { b->RemoveVisualChild(a.get()); }, "Das Visual ist kein Kind dieses Elternteils.");
  EXPECT_THROW(eltern->AddVisualChild(nullptr), NullArgumentFehler);
  EXPECT_THROW(eltern->GetVisualChild(2), BereichsFehler);
  // The two are a and the child inserted at 1, whose local pointer went out of scope in the loop.
  EXPECT_EQ(eltern->get_Kinderzahl(), 2);
}

// The steps are 0 to 4 for the first child, 8 for the fifth, and 64 for 1 + 4 + 59 = 64 children.
// On the way down, the capacity halves once the count has fallen to a quarter of it.
TEST(Baum, KapazitaetWaechstUndSchrumpft) {
  auto eltern = Neu();
  // Owns the children in the order they were added, so back() is the last child of eltern. Each
  // one is removed from the tree before pop_back drops this owner.
  std::vector<std::shared_ptr<Element>> kinder;
  auto fuege = [&](int n) {
    for (int i = 0; i < n; ++i) {
      kinder.push_back(Neu());
      eltern->AddVisualChild(kinder.back().get());
    }
  };
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 0);
  fuege(1);
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 4);
  fuege(4);
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 8);
  fuege(59);
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 64);
  // Stops at 17 children, one above the quarter of 64, so that the single removal after the next
  // check is the one that triggers the shrinking.
  while (eltern->get_Kinderzahl() > 17) {
    eltern->RemoveVisualChild(kinder.back().get());
    kinder.pop_back();
  }
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 64);
  eltern->RemoveVisualChild(kinder.back().get());  // a quarter of 64 is at least 17 - 1
  kinder.pop_back();
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 32);
  // By the same rule 32 halves to 16 at 8 children. A further halving at 4 would give 8, so the
  // expected 16 at the end shows the lower limit.
  while (eltern->get_Kinderzahl() > 0) {
    eltern->RemoveVisualChild(kinder.back().get());
    kinder.pop_back();
  }
  EXPECT_EQ(eltern->get_KinderKapazitaet(), 16);  // never below
}

TEST(Baum, SchnappschussSiehtDenAltenStand) {
  auto eltern = Neu();
  // c stays outside the tree until the first snapshot is open.
  auto a = Neu(), b = Neu(), c = Neu();
  eltern->AddVisualChild(a.get());
  eltern->AddVisualChild(b.get());
  {
    // The inner block limits the life of this snapshot: it is open during both changes and closed
    // before the next one is taken.
    KinderStand stand = eltern->NimmKinderStand();
    EXPECT_EQ(eltern->get_OffeneStaende(), 1);
    // One removal and one insertion leave the count at two, so the count alone could not tell the
    // old state from the new; the items checked below can.
    eltern->RemoveVisualChild(a.get());
    eltern->AddVisualChild(c.get());
    ASSERT_EQ(stand.get_Count(), 2);
    EXPECT_EQ(stand.get_Item(0), a.get());
    EXPECT_EQ(stand.get_Item(1), b.get());
    EXPECT_THROW(stand.get_Item(2), BereichsFehler);
  }
  // Taken after the changes, so it holds b and c, where the first snapshot held a and b.
  KinderStand neu = eltern->NimmKinderStand();
  ASSERT_EQ(neu.get_Count(), 2);
  EXPECT_EQ(neu.get_Item(0), b.get());
  EXPECT_EQ(neu.get_Item(1), c.get());
  // On a foreign thread a snapshot carries no token and changes no bookkeeping.
  AufEigenemThread([&] {
    KinderStand fremd = eltern->NimmKinderStand();
    EXPECT_EQ(fremd.get_Token(), 0);
    EXPECT_EQ(fremd.get_Count(), 2);
  });
  // The one open snapshot is neu. The first ended with its block, and the one from the other
  // thread was never counted.
  EXPECT_EQ(eltern->get_OffeneStaende(), 1);
}

// After the removal and the end of the inner block neither the tree nor the test owns the child,
// so the snapshot is its last owner.
TEST(Baum, EinEntferntesKindLebtBisDerSchnappschussGeht) {
  auto eltern = Neu();
  std::weak_ptr<Element> schwach;
  // Declared outside the block so that it outlives kind; it starts empty and receives the snapshot
  // by assignment.
  KinderStand stand;
  {
    auto kind = Neu();
    schwach = kind;
    eltern->AddVisualChild(kind.get());
    stand = eltern->NimmKinderStand();
    eltern->RemoveVisualChild(kind.get());
  }
  EXPECT_FALSE(schwach.expired());
  // Releases the child at once, while stand itself is still in scope.
  stand.Dispose();
  EXPECT_TRUE(schwach.expired());
}

// An element counts as mirrored when its direction differs from its parent's, and a root is
// compared with left to right. On screen the mirrorings along the path cancel in pairs: a
// left-to-right child in a right-to-left parent is mirrored twice and appears unmirrored.
TEST(Baum, Spiegelung) {
  struct Fall {
    FlowDirection eltern, kind;
    bool gespiegelt, aufSchirm;
  };
  for (const Fall f : {Fall{FlowDirection::LeftToRight, FlowDirection::LeftToRight, false, false},
                       Fall{FlowDirection::RightToLeft, FlowDirection::RightToLeft, false, true},
                       Fall{FlowDirection::RightToLeft, FlowDirection::LeftToRight, true, false},
                       Fall{FlowDirection::LeftToRight, FlowDirection::RightToLeft, true, true}}) {
    auto e = Neu(), k = Neu();
    e->SetValue(FrameworkElement::FlowDirectionProperty, f.eltern);
    e->AddVisualChild(k.get());
    // A local value takes precedence over the direction inherited from e, so all four combinations
    // can be set up after the child is attached.
    k->SetValue(FrameworkElement::FlowDirectionProperty, f.kind);
    EXPECT_EQ(e->get_Gespiegelt(), f.eltern == FlowDirection::RightToLeft);
    EXPECT_EQ(k->get_Gespiegelt(), f.gespiegelt);
    EXPECT_EQ(k->get_AufSchirmGespiegelt(), f.aufSchirm);
  }
  // Mirrored: x maps to width - x inside the box, before the translation.
  auto w = Neu();
  w->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  w->SetzeLage(10, 5, 100, 20);
  const auto p = w->get_LokalZuEltern().Transform(30, 0);
  // Local x 30 becomes 100 - 30 = 70 inside the box and 80 after the shift by 10. The y coordinate
  // is only shifted, from 0 to 5.
  EXPECT_DOUBLE_EQ(p.X, 10 + 100 - 30);
  EXPECT_DOUBLE_EQ(p.Y, 5);
  // MatchParent is a value for callers, not for the property.
  EXPECT_THROW(w->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::MatchParent), ArgumentFehler);
}

// Two policies are kept apart here: opacity and scale bring a bad number to a usable one, while
// enumerations and layout sizes reject it with an exception.
TEST(Baum, Begrenzungen) {
  auto e = Neu();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Fall {
    const OstrelProperty<double>* p;
    double gesetzt, gelesen;
  };
  // Opacity is limited to 0 to 1, and NaN becomes 0. A scale that is zero, negative, NaN or
  // infinite falls back to 1 and not to the nearest limit; other scales are limited to 0.25 to 16,
  // so 0.1 reads back as 0.25.
  for (const Fall f : {Fall{Visual::OpacityProperty, nan, 0}, Fall{Visual::OpacityProperty, 2, 1},
                       Fall{Visual::OpacityProperty, -1, 0}, Fall{Visual::OpacityProperty, 0.5, 0.5},
                       Fall{UIElement::SkalierungProperty, 0, 1}, Fall{UIElement::SkalierungProperty, -1, 1},
                       Fall{UIElement::SkalierungProperty, nan, 1}, Fall{UIElement::SkalierungProperty, inf, 1},
                       Fall{UIElement::SkalierungProperty, 0.1, 0.25}, Fall{UIElement::SkalierungProperty, 100, 16},
                       Fall{UIElement::SkalierungProperty, 2, 2}}) {
    e->SetValue(f.p, f.gesetzt);
    EXPECT_EQ(e->GetValue(f.p), f.gelesen) << f.p->ToString() << " " << f.gesetzt;
  }
  EXPECT_THROW(e->SetValue(Visual::VisibilityProperty, static_cast<Visibility>(3)), ArgumentFehler);
  // A single bit above the low eight is enough for rejection, while all eight low bits together
  // are accepted on the next line.
  EXPECT_THROW(e->SetValue(UIElement::ManipulationModeProperty, static_cast<ManipulationModes>(0x100)), ArgumentFehler);
  e->SetValue(UIElement::ManipulationModeProperty, static_cast<ManipulationModes>(0xFF));
  // Width and MaxWidth differ in their special values: Width takes NaN but no infinity, MaxWidth
  // takes infinity but no NaN. The two plain calls further down are the accepted cases and would
  // fail the test by throwing.
  for (double w : {-1.0, -inf, inf}) EXPECT_THROW(e->SetValue(FrameworkElement::WidthProperty, w), ArgumentFehler);
  for (double w : {-1.0, nan}) EXPECT_THROW(e->SetValue(FrameworkElement::MaxWidthProperty, w), ArgumentFehler);
  e->SetValue(FrameworkElement::MaxWidthProperty, inf);
  e->SetValue(FrameworkElement::WidthProperty, nan);
  EXPECT_THROW(e->SetValue(FrameworkElement::MinWidthProperty, nan), ArgumentFehler);
  EXPECT_THROW(e->SetValue(FrameworkElement::MarginProperty, Thickness(inf)), ArgumentFehler);
  EXPECT_THROW(e->SetValue(FrameworkElement::HorizontalAlignmentProperty, static_cast<HorizontalAlignment>(4)),
               ArgumentFehler);
}

// The value read is the effective one: a disabled ancestor wins over whatever is set further down,
// and clearing it at the top frees the whole chain again.
TEST(Baum, IsEnabledFolgtDemElternteil) {
  auto k = Kette(3);
  k[2]->SetValue(UIElement::IsEnabledProperty, true);
  k[0]->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_FALSE(k[1]->GetValue(UIElement::IsEnabledProperty));
  EXPECT_FALSE(k[2]->GetValue(UIElement::IsEnabledProperty));  // even with a local true
  k[0]->ClearValue(UIElement::IsEnabledProperty);
  EXPECT_TRUE(k[2]->GetValue(UIElement::IsEnabledProperty));

  // Replaces the element's own contribution to IsEnabled by a plain field. Changing that field
  // notifies nobody, so AktualisiereIsEnabled has to be called after each change before the
  // property shows it.
  class Aus : public Element {
    OSTREL_KLASSE(Aus, Element)
   public:
    bool an = false;
    bool get_IsEnabledCore() const override { return an; }
  };
  auto aus = std::make_shared<Aus>();
  // an is still false here, so the refresh has to turn the property off although no ancestor is
  // disabled.
  aus->AktualisiereIsEnabled();
  EXPECT_FALSE(aus->GetValue(UIElement::IsEnabledProperty));
  aus->an = true;
  aus->AktualisiereIsEnabled();
  EXPECT_TRUE(aus->GetValue(UIElement::IsEnabledProperty));
}

TEST(Baum, FremderThreadWirdAbgewiesen) {
  auto e = Neu(), k = Neu();
  const auto fehler = AufAnderemThread([&] { e->AddVisualChild(k.get()); });
  // ASSERT and not EXPECT, because rethrowing an empty exception pointer in the next line would be
  // undefined.
  ASSERT_TRUE(fehler);
  EXPECT_THROW(std::rethrow_exception(fehler), UngueltigeOperation);
  // The call was refused before it touched the list of children.
  EXPECT_EQ(e->get_Kinderzahl(), 0);
  // The helper hands back the exception thrown on the other thread, so a pointer that is set means
  // the call was refused.
  EXPECT_TRUE(AufAnderemThread([&] { e->SetzeLage(0, 0, 1, 1); }));
  EXPECT_TRUE(AufAnderemThread([&] { e->Markiere(true); }));
}

// Seams that throw: every detach step still runs, the first error leaves, reported once.
TEST(Baum, AushaengenLaeuftJedenSchrittUndMeldetEinmal) {
  Meldungen meldungen;
  std::vector<std::string> schritte;
  // The seams are plain function pointers shared by all tests. Three of the four set here throw,
  // which gives the detach several errors to choose from.
  Nahtstellen::FokusVergiss = [](Visual&, Visual&) { throw std::runtime_error("Fokus"); };
  Nahtstellen::RadioNachEntfernen = [](Visual&, Visual&) { throw std::runtime_error("Radio"); };
  // A lambda that converts to a function pointer cannot capture, so the two logging seams reach
  // the list through a static pointer.
  static std::vector<std::string>* log = &schritte;
  // This seam may hold a function already, so its value is kept and put back; the other three are
  // set to null afterwards.
  auto* const animationenAb = Nahtstellen::AnimationenAb;
  Nahtstellen::AnimationenAb = [](Visual&, EingabeVerwaltung*) { log->push_back("Animationen"); };
  Nahtstellen::OverlayTeilbaumEntfernt = [](Visual&, Visual&) {
    log->push_back("Overlay");
    throw std::runtime_error("Overlay");
  };
  auto e = Neu(), k = Neu();
  e->AddVisualChild(k.get());
  // Removed from a handler: the raise's guard reports what leaves the removal.
  e->AddHandler(UIElement::ZurueckEvent, [&](UIElement&, RoutedEventArgs&) { e->RemoveVisualChild(k.get()); });
  RoutedEventArgs a(UIElement::ZurueckEvent);
  try {
    e->RaiseEvent(&a);
    ADD_FAILURE();
  } catch (const std::runtime_error& f) {
    // Fokus is thrown first. The errors from Radio and Overlay come later and do not replace it.
    EXPECT_STREQ(f.what(), "Fokus");
  }
  // Reset before the checks and before e and k are destroyed, so that neither their teardown nor a
  // later test runs into the throwing seams.
  Nahtstellen::FokusVergiss = nullptr;
  Nahtstellen::RadioNachEntfernen = nullptr;
  Nahtstellen::AnimationenAb = animationenAb;
  Nahtstellen::OverlayTeilbaumEntfernt = nullptr;
  // Both entries were written after the focus seam had thrown, and Overlay after the radio seam as
  // well, so no error cut the sequence short.
  EXPECT_EQ(schritte, (std::vector<std::string>{"Animationen", "Overlay"}));
  // The links to the parent are gone for drawing and for inherited values alike, although the
  // removal ended in an exception.
  EXPECT_EQ(k->get_VisualParent(), nullptr);
  EXPECT_EQ(k->get_VererbungsEltern(), nullptr);
  // One message, although three seams threw and the error also passed through the raise.
  EXPECT_EQ(meldungen.gesehen.size(), 1u);
}

// The counterpart for attaching: both seams throw, the second still runs, and the caller gets the
// error of the first.
TEST(Baum, EinhaengenLaeuftWeiterUndWirftDenErstenFehler) {
  Meldungen meldungen;
  static int geladen = 0;
  Nahtstellen::ImpliziteNachEinhaengen = [](Visual&) { throw std::runtime_error("Stil"); };
  Nahtstellen::NachEinhaengen = [](Visual&) {
    ++geladen;
    throw std::runtime_error("Laden");
  };
  auto e = Neu(), k = Neu();
  try {
    e->AddVisualChild(k.get());
    ADD_FAILURE();
  } catch (const std::runtime_error& f) {
    EXPECT_STREQ(f.what(), "Stil");
  }
  Nahtstellen::ImpliziteNachEinhaengen = nullptr;
  Nahtstellen::NachEinhaengen = nullptr;
  // The loading seam ran once even though the style seam before it had already failed.
  EXPECT_EQ(geladen, 1);
  EXPECT_EQ(k->get_VisualParent(), e.get());  // the attach stands
}

// Covers destruction from both ends: first the parent dies before its child, then a child dies
// before its parent. In both cases the survivor must not keep a link to the destroyed element.
TEST(Baum, EinElternteilOhneBesitzerLaesstSeineKinderAlsWurzeln) {
  auto kind = Neu();
  {
    // Lives on the stack without a shared owner, so it is destroyed at the closing brace whatever
    // still refers to it.
    Element eltern;
    eltern.SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
    eltern.AddVisualChild(kind.get());
    EXPECT_EQ(kind->GetValue(FrameworkElement::FlowDirectionProperty), FlowDirection::RightToLeft);
  }
  EXPECT_EQ(kind->get_VisualParent(), nullptr);
  EXPECT_EQ(kind->get_VererbungsEltern(), nullptr);
  // Right to left was only inherited, so without the parent the value falls back to the default.
  EXPECT_EQ(kind->GetValue(FrameworkElement::FlowDirectionProperty), FlowDirection::LeftToRight);
  {
    Element unbesessen;
    kind->AddVisualChild(&unbesessen);
  }
  // The stack element has removed itself from its parent's list while being destroyed.
  EXPECT_EQ(kind->get_Kinderzahl(), 0);
}

TEST(Baum, OverlaysErbenVomBesitzer) {
  auto besitzer = Neu(), kind = Neu();
  besitzer->AddVisualChild(kind.get());
  auto eintrag = std::make_shared<Knoten>();
  // An overlay needs two links: its own pointer to the owner, from which it inherits, and the
  // owner's record of it in the next line, through which the owner reaches it as an inheritance
  // child.
  eintrag->SetzeVererbungsEltern(besitzer.get());
  besitzer->MerkeOverlay(eintrag);
  // One visual child plus one overlay. Visual children come first, so the overlay has index 1 and
  // index 2 is out of range.
  EXPECT_EQ(besitzer->get_VererbungsKinderAnzahl(), 2);
  EXPECT_EQ(besitzer->VererbungsKind(1), eintrag.get());
  EXPECT_THROW(besitzer->VererbungsKind(2), BereichsFehler);
  auto daten = std::make_shared<const int>(7);
  // Set on the owner alone; the values read from the overlay and the child arrive by inheritance.
  besitzer->SetValue(FrameworkElement::DataContextProperty, Objekt(daten));
  EXPECT_EQ(eintrag->GetValue(FrameworkElement::DataContextProperty), Objekt(daten));
  EXPECT_EQ(kind->GetValue(FrameworkElement::DataContextProperty), Objekt(daten));
  // Both links are taken back separately, mirroring the way they were made.
  besitzer->VergissOverlay(eintrag.get());
  eintrag->SetzeVererbungsEltern(nullptr);
  EXPECT_EQ(besitzer->get_OffeneOverlays().size(), 0u);
}

// Counts how often the element is told that it has become visible again.
class Wecker : public Element {
  OSTREL_KLASSE(Wecker, Element)
 public:
  int geweckt = 0;
  void SichtbarWieder() override { ++geweckt; }
};

TEST(Baum, SichtbarWerdenWecktSichtbareNachkommen) {
  auto wurzel = std::make_shared<Wecker>(), sichtbar = std::make_shared<Wecker>();
  auto verborgen = std::make_shared<Wecker>(), darunter = std::make_shared<Wecker>();
  wurzel->AddVisualChild(sichtbar.get());
  wurzel->AddVisualChild(verborgen.get());
  verborgen->AddVisualChild(darunter.get());
  // Hidden before the root changes, so that the subtree below verborgen is already excluded when
  // the root returns.
  verborgen->SetValue(Visual::VisibilityProperty, Visibility::Hidden);
  wurzel->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
  wurzel->SetValue(Visual::VisibilityProperty, Visibility::Visible);
  // Exactly one call: neither attaching the children nor the change to Collapsed counts as
  // becoming visible.
  EXPECT_EQ(wurzel->geweckt, 1);
  EXPECT_EQ(sichtbar->geweckt, 1);
  EXPECT_EQ(verborgen->geweckt, 0);
  EXPECT_EQ(darunter->geweckt, 0);  // below a hidden child
}

// A change of direction moves the content that overflows the box, so the old and the new place
// both need repainting, not just the box itself.
TEST(Baum, RichtungswechselMeldetAlteUndNeueFlaeche) {
  auto wurzel = Neu(), kind = Neu(), enkel = Neu();
  wurzel->SetzeLage(0, 0, 400, 100);
  wurzel->AddVisualChild(kind.get());
  kind->SetzeLage(100, 0, 100, 100);
  kind->AddVisualChild(enkel.get());
  enkel->SetzeLage(-50, 0, 50, 100);  // overflows to the left
  DrawingContext k;
  k.Open(DrawingList::CreateReusable());
  // Drawing once, switching collection on and emptying the region keeps the effects of the setup
  // out of the region examined below.
  wurzel->Zeichne(&k);
  wurzel->set_SammeltSchmutzbereiche(true);
  wurzel->NimmSchmutzBereich();
  kind->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  // The child mirrors against its parent: the old area 50 … 200 and the new 100 … 250.
  EXPECT_EQ(wurzel->get_Schmutzbereich(), (Rect{50, 0, 200, 100}));
  // Setting the same rectangle again reports nothing.
  wurzel->NimmSchmutzBereich();
  kind->SetzeLage(100, 0, 100, 100);
  EXPECT_TRUE(wurzel->get_Schmutzbereich().IsEmpty());
}

}  // namespace
}  // namespace ostrel::ui::test
