// Routed events: registration checks, routes per strategy, handler order, Handled,
// handlers changed during a raise, and the cut at 64 nested raises.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/core/baum/elemente.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui::test {
namespace {

// A type of its own, so that both the base class and another derived type count as wrong arguments
// for the events below.
class TestArgs : public RoutedEventArgs {
  OSTREL_KLASSE(TestArgs, RoutedEventArgs)
 public:
  using RoutedEventArgs::RoutedEventArgs;
};

// Registered once during static initialization, because the same name for the same owner is
// refused a second time.
RoutedEvent<TestArgs>* const Direkt = EventManager::Register<TestArgs>(u"Direkt", RoutingStrategy::Direct, &Element::KlassenTyp());
RoutedEvent<TestArgs>* const Blase = EventManager::Register<TestArgs>(u"Blase", RoutingStrategy::Bubble, &Element::KlassenTyp());
RoutedEvent<TestArgs>* const Tunnel = EventManager::Register<TestArgs>(u"Tunnel", RoutingStrategy::Tunnel, &Element::KlassenTyp());
// Has an event to itself: the class handlers below are tied to Reihe, so tests that raise Blase do
// not set them off.
RoutedEvent<TestArgs>* const Reihe = EventManager::Register<TestArgs>(u"Reihe", RoutingStrategy::Bubble, &Element::KlassenTyp());
RoutedEvent<TestArgs>* const Rekursion =
    EventManager::Register<TestArgs>(u"Rekursion", RoutingStrategy::Direct, &Element::KlassenTyp());

// Target of the class handlers, which use it without a null check. It must point to a list
// whenever Reihe is raised.
std::vector<std::string>* protokoll = nullptr;

// The constant exists only so that its initializer runs. It stands after the events because
// variables in one source file are initialized in order, and Reihe must exist by then.
const bool klassen = [] {
  // Registered for the base class first: the subclass's handler must still run first.
  EventManager::RegisterClassHandler<TestArgs>(&UIElement::KlassenTyp(), Reihe,
                                               [](UIElement&, TestArgs&) { protokoll->push_back("UIElement"); });
  EventManager::RegisterClassHandler<TestArgs>(&Unterklasse::KlassenTyp(), Reihe,
                                               [](UIElement&, TestArgs&) { protokoll->push_back("Unterklasse"); });
  // Registered last although it lies in the middle of the hierarchy, so registration order agrees
  // with neither direction of the class order.
  EventManager::RegisterClassHandler<TestArgs>(&Element::KlassenTyp(), Reihe,
                                               [](UIElement&, TestArgs&) { protokoll->push_back("Element"); });
  return true;
}();

TEST(Ereignisse, Registrierung) {
  EXPECT_EQ(Blase->ToString(), "Element.Blase");
  EXPECT_EQ(UIElement::PointerPressedEvent->ToString(), "UIElement.PointerPressed");
  EXPECT_EQ(UIElement::PreviewKeyDownEvent->get_RoutingStrategy(), RoutingStrategy::Tunnel);
  EXPECT_TRUE(FrameworkElement::LoadedEvent->get_Lebenszyklus());
  EXPECT_FALSE(UIElement::KeyDownEvent->get_Lebenszyklus());
  try {
    // The name is already taken by the registration at the top, for the same owner.
    EventManager::Register<TestArgs>(u"Blase", RoutingStrategy::Bubble, &Element::KlassenTyp());
    ADD_FAILURE();
  } catch (const ArgumentFehler& e) {
    EXPECT_EQ(e.Meldung(), "Das Ereignis „Blase“ ist für Element bereits registriert.");
    EXPECT_EQ(e.Parameter(), "name");
  }
  try {
    // 3 is no named strategy; the cast gets it past the compiler so that the check at run time is
    // reached.
    EventManager::Register<TestArgs>(u"X", static_cast<RoutingStrategy>(3), &Element::KlassenTyp());
    ADD_FAILURE();
  } catch (const BereichsFehler& e) {
    EXPECT_EQ(e.Meldung(), "Unbekannte Strategie.");
    EXPECT_EQ(e.Parameter(), "strategy");
  }
  // A name of spaces alone counts as missing.
  EXPECT_THROW(EventManager::Register<TestArgs>(u"  ", RoutingStrategy::Direct, &Element::KlassenTyp()), ArgumentFehler);
  EXPECT_THROW(EventManager::Register<TestArgs>(u"Y", RoutingStrategy::Direct, nullptr), NullArgumentFehler);
  EXPECT_THROW(RoutedEventArgs(nullptr), NullArgumentFehler);
}

TEST(Ereignisse, FalscheTypenWerdenAbgewiesen) {
  auto e = Neu();
  try {
    // The handler is built for key arguments while Blase carries TestArgs. The mismatch is found
    // when adding, not at the first raise.
    e->AddHandler(Blase, MacheHandler<KeyEventArgs>([](UIElement&, KeyEventArgs&) {}));
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Der Handler passt nicht zum Ereignis Element.Blase.");
    EXPECT_EQ(f.Parameter(), "handler");
  }
  // It names the right event but is only the base type; a handler expecting TestArgs could not be
  // called with it.
  RoutedEventArgs falsch(Blase);
  try {
    e->RaiseEvent(&falsch);
    ADD_FAILURE();
  } catch (const ArgumentFehler& f) {
    EXPECT_EQ(f.Meldung(), "Die Argumente passen nicht zum Ereignis Element.Blase.");
    EXPECT_EQ(f.Parameter(), "e");
  }
  EXPECT_THROW(e->RaiseEvent(nullptr), NullArgumentFehler);
  EXPECT_THROW(e->AddHandler(nullptr, MacheHandler<TestArgs>([](UIElement&, TestArgs&) {})), NullArgumentFehler);
  EXPECT_THROW(e->AddHandler(Blase, HandlerPtr{}), NullArgumentFehler);
  // A newly made handler was never added, and removing it is silently ignored.
  EXPECT_NO_THROW(e->RemoveHandler(Blase, MacheHandler<TestArgs>([](UIElement&, TestArgs&) {})));
}

TEST(Ereignisse, RoutenJeStrategie) {
  // root - plain visual - mitte - blatt: the plain visual is no part of the route.
  auto wurzel = Neu(), mitte = Neu(), blatt = Neu();
  // A visual that is no UIElement: it links the tree but cannot carry handlers.
  auto schlicht = std::make_shared<Schlicht>();
  wurzel->AddVisualChild(schlicht.get());
  schlicht->AddVisualChild(mitte.get());
  mitte->AddVisualChild(blatt.get());
  std::vector<std::string> weg;
  // Every element gets a handler for every event, so what ends up in weg depends on the strategy
  // alone. Each lambda owns a copy of its name.
  for (auto* ev : {Direkt, Blase, Tunnel})
    for (auto [e, name] : {std::pair{wurzel.get(), "wurzel"}, std::pair{mitte.get(), "mitte"}, std::pair{blatt.get(), "blatt"}})
      e->AddHandler(ev, [&weg, name = std::string(name)](UIElement&, TestArgs& a) {
        weg.push_back(name);
        EXPECT_NE(a.get_Source(), nullptr);
      });
  struct Fall {
    RoutedEvent<TestArgs>* ev;
    std::vector<std::string> erwartet;
  };
  for (const auto& f : {Fall{Direkt, {"blatt"}}, Fall{Blase, {"blatt", "mitte", "wurzel"}},
                        Fall{Tunnel, {"wurzel", "mitte", "blatt"}}}) {
    weg.clear();
    TestArgs a(f.ev);
    // Raised on the leaf each time: direct stays there, bubble climbs to the root, and tunnel runs
    // the same route from the root down.
    blatt->RaiseEvent(&a);
    EXPECT_EQ(weg, f.erwartet) << f.ev->ToString();
    EXPECT_EQ(a.get_Source(), blatt.get());
  }
  // An already set source stays.
  TestArgs weiter(Blase);
  weiter.set_Source(wurzel.get());
  // Raised on mitte with the root as source, so a raise that overwrote the source would show.
  mitte->RaiseEvent(&weiter);
  EXPECT_EQ(weiter.get_Source(), wurzel.get());
}

// At each element the class handlers run first, from the most derived class to the base, then the
// instance handlers in order of addition; after that the route moves on.
TEST(Ereignisse, KlassenVorInstanzenUndHandled) {
  std::vector<std::string> p;
  // Must be set before the first raise of Reihe, since its class handlers write through this
  // pointer.
  protokoll = &p;
  auto eltern = Neu();
  // Matches all three class handlers, while the parent, a plain Element, matches only two. That is
  // why Unterklasse appears once in the expected list.
  auto kind = std::make_shared<Unterklasse>();
  eltern->AddVisualChild(kind.get());
  kind->AddHandler(Reihe, [&](UIElement&, TestArgs&) { p.push_back("Instanz"); });
  eltern->AddHandler(Reihe, [&](UIElement&, TestArgs&) { p.push_back("Eltern"); });
  TestArgs a(Reihe);
  kind->RaiseEvent(&a);
  EXPECT_EQ(p, (std::vector<std::string>{"Unterklasse", "Element", "UIElement", "Instanz", "Element", "UIElement",
                                         "Eltern"}));
  // Handled stops everything after it but the handlers that ask for handled events.
  p.clear();
  // The handlers from the first part remain, so Instanz still runs before this one sets Handled.
  kind->AddHandler(Reihe, [&](UIElement&, TestArgs& e) {
    p.push_back("setzt");
    e.set_Handled(true);
  });
  kind->AddHandler(Reihe, [&](UIElement&, TestArgs&) { p.push_back("nie"); });
  // The last argument asks for handled events too. In the second raise this is the only handler of
  // the parent that runs; its class handlers are skipped as well.
  eltern->AddHandler(Reihe, [&](UIElement&, TestArgs&) { p.push_back("auch"); }, true);
  TestArgs b(Reihe);
  kind->RaiseEvent(&b);
  EXPECT_EQ(p, (std::vector<std::string>{"Unterklasse", "Element", "UIElement", "Instanz", "setzt", "auch"}));
  // p ends with this test, so the pointer must not outlive it.
  protokoll = nullptr;
}

// The handlers of an element are fixed when the raise arrives at it, not for the whole route at
// the start.
TEST(Ereignisse, HandlerWaehrendDesAusloesens) {
  auto eltern = Neu(), kind = Neu();
  eltern->AddVisualChild(kind.get());
  int selbst = 0, spaeter = 0;
  kind->AddHandler(Blase, [&](UIElement&, TestArgs&) {
    // Added to the element now running: from the next raise on.
    kind->AddHandler(Blase, [&](UIElement&, TestArgs&) { ++selbst; });
    // Added to an element further along: in this raise.
    eltern->AddHandler(Blase, [&](UIElement&, TestArgs&) { ++spaeter; });
  });
  TestArgs a(Blase);
  kind->RaiseEvent(&a);
  // The handler was added while its element was running, so it would first run in another raise.
  EXPECT_EQ(selbst, 0);
  EXPECT_EQ(spaeter, 1);
}

// Each addition is an entry of its own: h runs twice, before and after anderer, which gives 1, -1,
// 2.
TEST(Ereignisse, DerselbeHandlerZweimal) {
  auto e = Neu();
  std::vector<int> p;
  int n = 0;
  HandlerPtr h = MacheHandler<TestArgs>([&](UIElement&, TestArgs&) { p.push_back(++n); });
  HandlerPtr anderer = MacheHandler<TestArgs>([&](UIElement&, TestArgs&) { p.push_back(-1); });
  e->AddHandler(Blase, h, false);
  e->AddHandler(Blase, anderer, false);
  e->AddHandler(Blase, h, true);
  TestArgs a(Blase);
  e->RaiseEvent(&a);
  EXPECT_EQ(p, (std::vector<int>{1, -1, 2}));
  e->RemoveHandler(Blase, h);  // the later addition goes
  ASSERT_EQ(e->get_Handler().size(), 2u);
  // The second addition of h asked for handled events and the first did not, so false here shows
  // which of the two is left.
  EXPECT_FALSE(e->get_Handler()[0].AuchBehandelte);
  EXPECT_EQ(e->get_Handler()[1].Handler, anderer);
}

TEST(Ereignisse, VierundsechzigVerschachtelteAusloesungenGebenEineMeldung) {
  Meldungen meldungen;
  auto e = Neu();
  int aufrufe = 0;
  // Raises the same event on the same element again with fresh arguments and has no end of its
  // own; only the limit stops it.
  e->AddHandler(Rekursion, [&](UIElement& s, TestArgs&) {
    ++aufrufe;
    TestArgs weiter(Rekursion);
    s.RaiseEvent(&weiter);
  });
  TestArgs a(Rekursion);
  try {
    e->RaiseEvent(&a);
    ADD_FAILURE();
  } catch (const UngueltigeOperation& f) {
    EXPECT_EQ(f.Meldung(),
              "RaiseEvent(Element.Rekursion) ist über 64 Stufen verschachtelt (ein Handler löst das Ereignis immer "
              "wieder aus); das weitere Auslösen entfällt.");
  }
  // The 64 nested raises each run the handler once; the 65th is refused before any handler runs.
  EXPECT_EQ(aufrufe, 64);
  // The exception travels out through all 64 raises and is still reported a single time.
  EXPECT_EQ(meldungen.gesehen.size(), 1u);
  // The depth is counted back on the way out, even when an exception ends the raises; otherwise
  // later raises would start closer to the limit.
  EXPECT_EQ(UIElement::get_Ausloesetiefe(), 0);
  // Handled: the 65th raise is dropped silently.
  meldungen.markiere = true;
  aufrufe = 0;
  TestArgs b(Rekursion);
  EXPECT_NO_THROW(e->RaiseEvent(&b));
  EXPECT_EQ(aufrufe, 64);
}

TEST(Ereignisse, BehandelteAusnahmeHaeltNichtAuf) {
  Meldungen meldungen;
  meldungen.markiere = true;
  auto e = Neu();
  int danach = 0;
  // Added before the counting handler, so danach shows whether the raise continued after the
  // error.
  e->AddHandler(Blase, [](UIElement&, TestArgs&) { throw std::runtime_error("Handler"); });
  e->AddHandler(Blase, [&](UIElement&, TestArgs&) { ++danach; });
  TestArgs a(Blase);
  e->RaiseEvent(&a);
  EXPECT_EQ(danach, 1);
  EXPECT_EQ(meldungen.gesehen.size(), 1u);
  // Not handled: it leaves the raise, reported once.
  meldungen.markiere = false;
  TestArgs b(Blase);
  EXPECT_THROW(e->RaiseEvent(&b), std::runtime_error);
  EXPECT_EQ(meldungen.gesehen.size(), 2u);
  // Still 1 from the first raise: the unhandled error ended the second one before the counting
  // handler.
  EXPECT_EQ(danach, 1);
}

TEST(Ereignisse, LebenszyklusHandlerSchaltenDieMaschineEin) {
  auto e = Neu();
  e->AddHandler(UIElement::KeyDownEvent, [](UIElement&, KeyEventArgs&) {});
  const bool vorher = FrameworkElement::get_LebenszyklusAn();
  // Loaded is a lifecycle event, KeyDown is not. The switch belongs to the class, not to the
  // element, so one such handler turns it on for all elements.
  e->AddHandler(FrameworkElement::LoadedEvent, [](UIElement&, RoutedEventArgs&) {});
  EXPECT_TRUE(FrameworkElement::get_LebenszyklusAn());
  (void)vorher;
}

TEST(Ereignisse, EingabebindungenLassenDasEreignisOhneBindungen) {
  auto e = Neu();
  KeyEventArgs a(UIElement::KeyDownEvent);
  // Without a matching binding the event must come back unhandled, so that others can still react
  // to the key.
  e->RaiseEvent(&a);
  EXPECT_FALSE(a.get_Handled());
  // Stands in for the lookup of key bindings. Its result decides: true for Key::Down marks the
  // event as handled.
  Nahtstellen::Eingabebindung = [](UIElement&, KeyEventArgs& k) { return k.Key == Key::Down; };
  KeyEventArgs b(UIElement::KeyDownEvent);
  b.Key = Key::Down;
  e->RaiseEvent(&b);
  // Reset before the check, so that no later key event meets this binding.
  Nahtstellen::Eingabebindung = nullptr;
  EXPECT_TRUE(b.get_Handled());
}

}  // namespace
}  // namespace ostrel::ui::test
