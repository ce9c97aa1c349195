// Change notification: order of callbacks, handlers and children, exceptions reported
// once through the application and swallowed when handled, and the callback scope.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui/core/hilfen.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui::test {
namespace {

// Tests what follows a property write: the callback registered with the property runs, then the
// subscribed handlers, then the same sequence at children that inherit the value. Callbacks and
// handlers append to the global log protokoll, and the tests compare that log or count what the
// application handler saw. geaendertWirft turns the callback of Wert into a failing one, and the
// fixture resets both globals before each of its tests. The second half drives the callback scope
// directly: its depth, the exception it remembers and its answer on whether an exception was
// handled.
std::vector<std::string> protokoll;
bool geaendertWirft = false;

// The lambda names Wert, the very variable being initialised here. It needs no capture because
// Wert has static storage, and the pointer is read when a callback runs, after registration has
// returned.
OstrelProperty<std::int32_t>* const Wert = OstrelProperty<>::Register<Knoten, std::int32_t>(
    u"MeldungWert", {.Erbt = true, .Geaendert = [](OstrelObject& o, const std::int32_t& a, const std::int32_t& n) {
                       // The last number is read back through the object, which shows that the new
                       // value is already in place when the callback runs.
                       protokoll.push_back("geaendert " + std::to_string(a) + "->" + std::to_string(n) + " sieht " +
                                           std::to_string(o.GetValue(Wert)));
                       // Thrown after the log entry, so a failing call still leaves its trace.
                       if (geaendertWirft) throw std::runtime_error("Rückruf");
                     }});
// The coercion refuses 13 on an Abgeleitet alone, so one write can succeed at a Knoten parent and
// fail at its child.
OstrelProperty<std::int32_t>* const Geteilt = OstrelProperty<>::Register<Knoten, std::int32_t>(
    u"MeldungGeteilt", {.Erbt = true, .Begrenze = [](OstrelObject& o, const std::int32_t& w) {
                          if (w == 13 && o.get_Typ() == TypVon<Abgeleitet>()) throw std::runtime_error("Dreizehn");
                          return w;
                        }});

// Both globals outlive a test: a geaendertWirft left at true would make the next test's writes to
// Wert throw.
struct Zuruecksetzen : ::testing::Test {
  void SetUp() override {
    protokoll.clear();
    geaendertWirft = false;
  }
};
using Meldung = Zuruecksetzen;

TEST_F(Meldung, CallbackRunsBeforeHandlersInSubscriptionOrderAndBothBeforeChildren) {
  Knoten eltern, kind;
  eltern.Haenge(kind);
  auto a = eltern.Abonniere(Wert, [](OstrelObject&, const std::int32_t&, const std::int32_t& n) {
    protokoll.push_back("A " + std::to_string(n));
  });
  auto b = eltern.Abonniere(Wert, [](OstrelObject&, const std::int32_t&, const std::int32_t& n) {
    protokoll.push_back("B " + std::to_string(n));
  });
  auto c = kind.Abonniere(Wert, [](OstrelObject&, const std::int32_t&, const std::int32_t& n) {
    protokoll.push_back("Kind " + std::to_string(n));
  });
  protokoll.clear();
  eltern.SetValue(Wert, 5);
  // The child goes from 0 to 5 as well, because it inherits the value, and it runs its own
  // callback before its own handler.
  EXPECT_EQ(protokoll, (std::vector<std::string>{"geaendert 0->5 sieht 5", "A 5", "B 5", "geaendert 0->5 sieht 5",
                                                  "Kind 5"}));
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
}

TEST_F(Meldung, AThrowingCallbackSkipsHandlersStillReachesChildrenAndComesOutOnce) {
  Meldungen m;
  Knoten eltern, kind;
  eltern.Haenge(kind);
  int handler = 0;
  auto a = eltern.Abonniere(Wert, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++handler; });
  geaendertWirft = true;
  try {
    eltern.SetValue(Wert, 7);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Rückruf");
  }
  EXPECT_EQ(handler, 0);
  EXPECT_EQ(kind.GetValue(Wert), 7);   // the child still got the value
  ASSERT_EQ(m.gesehen.size(), 2u);     // the parent's and the child's own callback failed
  // Two different exception objects, so these are two failures and not one failure offered twice.
  EXPECT_NE(m.gesehen[0], m.gesehen[1]);
  EXPECT_EQ(eltern.GetValue(Wert), 7);  // the value is written in any case
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
  EXPECT_FALSE(SignalArgs::Gemeldet());
}

TEST_F(Meldung, AHandledExceptionIsSwallowed) {
  Meldungen m;
  m.markiere = true;
  Knoten k;
  geaendertWirft = true;
  EXPECT_NO_THROW(k.SetValue(Wert, 3));
  EXPECT_EQ(m.gesehen.size(), 1u);
}

TEST_F(Meldung, WithoutAnApplicationHandlerTheExceptionIsRecordedAndTravels) {
  Knoten k;
  geaendertWirft = true;
  // The count is cumulative for the process, so the test compares it with its earlier value
  // instead of a fixed number.
  const auto vorher = Anwendung::GemeldeteAnzahl();
  EXPECT_THROW(k.SetValue(Wert, 3), std::runtime_error);
  EXPECT_EQ(Anwendung::GemeldeteAnzahl(), vorher + 1);
}

TEST_F(Meldung, AnExceptionThreeNotificationsDeepIsReportedOnce) {
  Meldungen m;
  Knoten k;
  // Each handler writes the next level's property; the innermost throws.
  static OstrelProperty<int>* const Tief1 = OstrelProperty<>::Register<Knoten, int>(u"Tief1");
  // Static, so that the captureless handlers below can name the properties and a repeated run does
  // not register the same name again.
  static OstrelProperty<int>* const Tief2 = OstrelProperty<>::Register<Knoten, int>(u"Tief2");
  static OstrelProperty<int>* const Tief3 = OstrelProperty<>::Register<Knoten, int>(u"Tief3");
  // Writing 1 to Tief1 runs this handler, which writes Tief2, whose handler writes Tief3, whose
  // handler throws. The exception then passes back through three notifications, and each of them
  // could report it.
  auto a = k.Abonniere(Tief1, [](OstrelObject& o, const int&, const int& n) { o.SetValue(Tief2, n); });
  auto b = k.Abonniere(Tief2, [](OstrelObject& o, const int&, const int& n) { o.SetValue(Tief3, n); });
  auto c = k.Abonniere(Tief3, [](OstrelObject&, const int&, const int&) { throw std::logic_error("tief"); });
  EXPECT_THROW(k.SetValue(Tief1, 1), std::logic_error);
  EXPECT_EQ(m.gesehen.size(), 1u);
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
  EXPECT_FALSE(SignalArgs::Gemeldet());
}

TEST_F(Meldung, TwoThrowingChildrenAreBothReportedAndOnlyTheFirstComesOut) {
  Meldungen m;
  Knoten eltern, k1, k2;
  eltern.Haenge(k1);
  eltern.Haenge(k2);
  auto a = k1.Abonniere(Wert, [](OstrelObject&, const int&, const int&) { throw std::runtime_error("eins"); });
  auto b = k2.Abonniere(Wert, [](OstrelObject&, const int&, const int&) { throw std::runtime_error("zwei"); });
  try {
    // The failure at k1 must not stop the walk: k2 still receives 1 and runs its own failing
    // handler, and afterwards the first exception, "eins", is the one that leaves SetValue.
    eltern.SetValue(Wert, 1);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "eins");
  }
  EXPECT_EQ(m.gesehen.size(), 2u);
  EXPECT_EQ(k2.GetValue(Wert), 1);
}

TEST_F(Meldung, AFailedCoercionDuringInheritanceIsOfferedToTheApplication) {
  for (bool markiere : {true, false}) {
    Knoten eltern, k2;
    Abgeleitet k1;  // its coercion refuses 13
    eltern.Haenge(k1);
    eltern.Haenge(k2);
    // Gives k1 an inherited 2 first, so that keeping its previous state can be told apart from
    // falling back to the default 0.
    eltern.SetValue(Geteilt, 2);
    Meldungen m;
    m.markiere = markiere;
    if (markiere) {
      EXPECT_NO_THROW(eltern.SetValue(Geteilt, 13));
    } else {
      EXPECT_THROW(eltern.SetValue(Geteilt, 13), std::runtime_error);
    }
    EXPECT_EQ(m.gesehen.size(), 1u) << markiere;
    EXPECT_EQ(k1.GetValue(Geteilt), 2) << markiere;   // keeps its previous state
    EXPECT_EQ(k2.GetValue(Geteilt), 13) << markiere;  // the others are updated
    EXPECT_EQ(eltern.GetValue(Geteilt), 13);
  }
}

TEST_F(Meldung, CoercionFailureOfADirectWriteLeavesTheStoreUnchanged) {
  Abgeleitet k;
  k.SetValue(Geteilt, 3);
  // The coercion throws before anything is stored, so both the effective value and the raw local
  // value stay at 3.
  EXPECT_THROW(k.SetValue(Geteilt, 13), std::runtime_error);
  EXPECT_EQ(k.GetValue(Geteilt), 3);
  std::int32_t lokal = 0;
  EXPECT_TRUE(k.TryReadLocalValue(Geteilt, lokal));
  EXPECT_EQ(lokal, 3);
}

// ----- the callback scope ------------------------------------------------------------

TEST(SignalArgsBereich, TheSameObjectIsReportedOncePerScopeChainAndAgainAfterwards) {
  Meldungen m;
  // One exception object reused throughout: identity decides what counts as already reported, not
  // type or message.
  const auto e = std::make_exception_ptr(std::runtime_error("x"));
  {
    SignalArgs::Bereich aussen;
    {
      // The record made in here must survive the end of this inner scope, since the chain stays
      // open through aussen.
      SignalArgs::Bereich innen;
      EXPECT_FALSE(SignalArgs::MeldeEinmal(e));
    }
    EXPECT_FALSE(SignalArgs::MeldeEinmal(e));
    EXPECT_EQ(m.gesehen.size(), 1u);
    // A new exception of the same kind is a new report.
    EXPECT_FALSE(SignalArgs::MeldeEinmal(std::make_exception_ptr(std::runtime_error("x"))));
    EXPECT_EQ(m.gesehen.size(), 2u);
  }
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
  // With the chain closed the record is gone, so e is offered again: e, the second object, then e
  // once more makes 3.
  EXPECT_FALSE(SignalArgs::MeldeEinmal(e));
  EXPECT_EQ(m.gesehen.size(), 3u);
  SignalArgs::Verlasse();  // unbalanced: stays at 0 and forgets
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
  EXPECT_FALSE(SignalArgs::Gemeldet());
}

TEST(SignalArgsBereich, AHandledExceptionIsNotRecorded) {
  Meldungen m;
  m.markiere = true;
  const auto e = std::make_exception_ptr(std::runtime_error("x"));
  SignalArgs::Bereich b;
  EXPECT_TRUE(SignalArgs::MeldeEinmal(e));
  // A handled exception leaves no record, so the second call reaches the handler again and the
  // count is 2.
  EXPECT_TRUE(SignalArgs::MeldeEinmal(e));
  EXPECT_EQ(m.gesehen.size(), 2u);
  EXPECT_FALSE(SignalArgs::Gemeldet());
}

TEST(SignalArgsBereich, MerkeUnbehandeltActsOnlyInsideAScope) {
  Meldungen m;
  const auto e = std::make_exception_ptr(std::runtime_error("x"));
  SignalArgs::MerkeUnbehandelt(e);
  EXPECT_FALSE(SignalArgs::Gemeldet());
  SignalArgs::Bereich b;
  // Inside a scope this marks e as already dealt with. MeldeEinmal then answers false without
  // calling the handler, which is why m stays empty.
  SignalArgs::MerkeUnbehandelt(e);
  EXPECT_FALSE(SignalArgs::MeldeEinmal(e));
  EXPECT_TRUE(m.gesehen.empty());
}

TEST(SignalArgsBereich, WithoutHandlersMeldeEinmalAnswersFalseAndRecords) {
  const auto e = std::make_exception_ptr(Fehler("eigen"));
  SignalArgs::Bereich b;
  EXPECT_FALSE(SignalArgs::MeldeEinmal(e));
  EXPECT_EQ(SignalArgs::Gemeldet(), e);
  // An exception_ptr gives no direct access to its object, so the test rethrows it to read the
  // flag that MeldeEinmal has set on the Fehler.
  try {
    std::rethrow_exception(e);
  } catch (const Fehler& f) {
    EXPECT_TRUE(f.IstGemeldet());
  }
}

TEST(SignalArgsBereich, TheScopeStateIsPerThread) {
  SignalArgs::Bereich b;
  // Starts at -1, so the expected 0 can only come from the other thread, while the scope b keeps
  // this thread's depth at 1.
  std::int32_t dort = -1;
  std::thread([&] { dort = SignalArgs::Tiefe(); }).join();
  EXPECT_EQ(dort, 0);
  EXPECT_EQ(SignalArgs::Tiefe(), 1);
}

}  // namespace
}  // namespace ostrel::ui::test
