// Subscriptions, the sealable list, the application object and the layout records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/text.h"
#include "tests/ui/core/hilfen.h"
#include "ui/core/signal_args.h"
#include "ui/core/versiegelbare_liste.h"
#include "ui/core/werte.h"

namespace ostrel::ui::test {
namespace {

// Writes property values on small Knoten objects and records which handlers run, then checks the
// list, the application object and the layout records by direct calls. Abonniere returns an
// Abmeldung that stands for one subscription; the tests dispose it by hand, let it go out of scope
// or let it outlive its object. Handlerlisten runs short scripts of such steps against two kinds
// of store and expects the same calls from both. The Anwendung tests work on static state, which
// is why some of them set it again at their end.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Shared by the subscription tests, while each Knoten keeps its own value. The tests write 1
// first, which differs from the initial value, so the first write already notifies.
OstrelProperty<int>* const Beobachtet = OstrelProperty<>::Register<Knoten, int>(u"Beobachtet");

TEST(Abmeldung, DisposingRemovesExactlyOneHandlerAndASecondDisposeDoesNothing) {
  Knoten k;
  std::vector<char> aufrufe;
  auto a = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { aufrufe.push_back('A'); });
  auto b = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { aufrufe.push_back('B'); });
  k.SetValue(Beobachtet, 1);
  a.Dispose();
  k.SetValue(Beobachtet, 2);
  b.Dispose();
  // The second call must not touch any other handler and must not throw.
  b.Dispose();
  k.SetValue(Beobachtet, 3);
  // The first write reaches A and B, the second only B, the third nobody.
  EXPECT_EQ(aufrufe, (std::vector<char>{'A', 'B', 'B'}));
  EXPECT_FALSE(a.Aktiv());
  EXPECT_EQ(k.Finde(Beobachtet)->Handler_(), nullptr);  // an empty list is none
}

// Equal callbacks are not merged: two subscriptions give two calls on the first write, and after
// one is disposed the second write adds a single call, 2 + 1 = 3.
TEST(Abmeldung, TheSameCallbackTwiceRunsTwiceAndEachSubscriptionIsIndependent) {
  Knoten k;
  int n = 0;
  std::function<void()> zaehle = [&] { ++n; };
  // The cast to the untyped property selects the overload whose callback takes no arguments.
  auto a = k.Abonniere(static_cast<const OstrelProperty<>*>(Beobachtet), zaehle);
  auto b = k.Abonniere(static_cast<const OstrelProperty<>*>(Beobachtet), zaehle);
  k.SetValue(Beobachtet, 1);
  EXPECT_EQ(n, 2);
  a.Dispose();
  k.SetValue(Beobachtet, 2);
  EXPECT_EQ(n, 3);
  // An empty callback or a null property is refused when subscribing, not at the next write.
  EXPECT_THROW((void)k.Abonniere(static_cast<const OstrelProperty<>*>(Beobachtet), std::function<void()>{}),
               NullArgumentFehler);
  EXPECT_THROW((void)k.Abonniere(static_cast<const OstrelProperty<>*>(nullptr), zaehle), NullArgumentFehler);
  EXPECT_THROW((void)k.Abonniere(Beobachtet, Wertspeicher<int>::Handler{}), NullArgumentFehler);
}

TEST(Abmeldung, AForeignThreadCannotDisposeButASecondDisposeNeedsNoThreadCheck) {
  Knoten k;
  int n = 0;
  auto a = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { ++n; });
  auto fehler = AufAnderemThread([&] { a.Dispose(); });
  ASSERT_TRUE(fehler);
  EXPECT_NE(MeldungVon(fehler).find("darf es nicht ändern."), std::string::npos);
  // The refused Dispose must leave the subscription whole; the write that follows still reaches
  // the handler.
  EXPECT_TRUE(a.Aktiv());
  k.SetValue(Beobachtet, 1);
  EXPECT_EQ(n, 1);
  a.Dispose();
  // Already disposed, so there is nothing left to change and the foreign thread gets no exception.
  EXPECT_FALSE(AufAnderemThread([&] { a.Dispose(); }));
  EXPECT_EQ(ArtVon(AufAnderemThread([&] {
              auto b = k.Abonniere(Beobachtet, [](OstrelObject&, const int&, const int&) {});
            })),
            "UngueltigeOperation");
}

TEST(Abmeldung, AHandlerDisposedDuringANotificationStillRunsForThatChange) {
  Knoten k;
  std::vector<char> aufrufe;
  // Declared before the first handler, which captures it by reference, and filled only after that
  // handler is subscribed.
  Abmeldung spaeter;
  auto a = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) {
    aufrufe.push_back('A');
    spaeter.Dispose();
  });
  spaeter = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { aufrufe.push_back('B'); });
  k.SetValue(Beobachtet, 1);
  k.SetValue(Beobachtet, 2);
  // On the first write A disposes B's subscription, yet B still runs, because the notification
  // keeps the handlers it started with. The second write finds only A.
  EXPECT_EQ(aufrufe, (std::vector<char>{'A', 'B', 'A'}));
}

TEST(Abmeldung, DestructionUnsubscribesAndOutlivingTheObjectIsSafe) {
  Knoten k;
  int n = 0;
  {
    // Leaving the block destroys the Abmeldung, and that alone ends the subscription.
    auto a = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { ++n; });
  }
  k.SetValue(Beobachtet, 1);
  EXPECT_EQ(n, 0);
  Abmeldung ueberlebt;
  {
    Knoten kurz;
    // The object dies before its subscription does; the later Dispose must notice this and do
    // nothing.
    ueberlebt = kurz.Abonniere(Beobachtet, [](OstrelObject&, const int&, const int&) {});
  }
  EXPECT_NO_THROW(ueberlebt.Dispose());
  auto behalten = k.Abonniere(Beobachtet, [&](OstrelObject&, const int&, const int&) { ++n; });
  behalten.Behalte();
  k.SetValue(Beobachtet, 2);
  EXPECT_EQ(n, 1);
}

// Handler lists change in place while the store alone holds them and by copy while a
// notification runs over them; a store made while a watcher waits for it keeps room for
// that handler. Both kinds of store must call the same handlers in the same order.
// Steps: "A+" subscribes A, "A-" disposes it, "S" writes a new value; during a
// notification X subscribes Y (once) and Z disposes A.
struct Handlerfolge {
  const char* name;
  std::vector<std::string> schritte;
  // One letter per handler call, in the order of the calls.
  std::string aufrufe;
};

class Handlerlisten : public ::testing::TestWithParam<std::tuple<Handlerfolge, bool>> {};

// One watcher waits for the store of "Beobachtet", so the store keeps room for it.
class WartenderKnoten : public Knoten {
 protected:
  // Answers 1 for this one property and 0 for all others, so only the store under test keeps room
  // for a handler.
  std::uint32_t Wartende(std::int32_t index) const override { return index == Beobachtet->get_Index() ? 1 : 0; }
};

TEST_P(Handlerlisten, CallExactlyTheHandlersTheNotificationSaw) {
  const auto& [f, mitRaum] = GetParam();
  WartenderKnoten k;
  if (mitRaum) {
    const OstrelProperty<>* p[] = {Beobachtet};
    // The bit has to be set before the store is made, since the room is decided at that moment. It
    // is cleared right after, so both variants run the script under the same conditions.
    k.set_MeldetNeueSpeicher(OstrelObject::Meldebit(Beobachtet->get_Index()));
    k.LegeSpeicherAn(p);
    k.set_MeldetNeueSpeicher(0);
  }
  std::string aufrufe;
  std::map<char, Abmeldung> abos;
  // A std::function, so that the handler of X can call it again to make the one for Y. The inner
  // lambda copies the name, as the parameter is gone by the time the handler runs.
  std::function<Aenderungshandler<int>(char)> handler = [&](char name) -> Aenderungshandler<int> {
    return [&, name](OstrelObject&, const int&, const int&) {
      aufrufe += name;
      // Without the count check each further write would subscribe another Y. With steps X+ S S,
      // the first write calls X alone and the second X and Y, giving XXY.
      if (name == 'X' && !abos.count('Y')) abos['Y'] = k.Abonniere(Beobachtet, handler('Y'));
      if (name == 'Z') abos['A'].Dispose();
    };
  };
  int wert = 0;
  for (const std::string& s : f.schritte) {
    // The value grows with each step, because writing an equal value would notify nobody.
    if (s == "S")
      k.SetValue(Beobachtet, ++wert);
    else if (s[1] == '+')
      abos[s[0]] = k.Abonniere(Beobachtet, handler(s[0]));
    else
      abos[s[0]].Dispose();
  }
  EXPECT_EQ(aufrufe, f.aufrufe) << f.name;
  // Ends whatever the script left subscribed. The list must then be gone, and one more write must
  // add no letter.
  for (auto& [name, a] : abos) a.Dispose();
  EXPECT_EQ(k.Finde(Beobachtet)->Handler_(), nullptr) << f.name;
  k.SetValue(Beobachtet, ++wert);
  EXPECT_EQ(aufrufe, f.aufrufe) << f.name;
}

// Seven scripts, each with and without the room, give 14 tests. In the last script Z disposes A
// during the first write: AZ, then Z alone, then Z and the new B, together AZZZB.
INSTANTIATE_TEST_SUITE_P(
    Folgen, Handlerlisten,
    ::testing::Combine(
        ::testing::Values(Handlerfolge{"einer", {"A+", "S", "A-", "S"}, "A"},
                          Handlerfolge{"zwei, der erste geht", {"A+", "B+", "S", "A-", "S"}, "ABB"},
                          Handlerfolge{"drei, der mittlere geht", {"A+", "B+", "C+", "S", "B-", "S", "C-", "A-", "S"},
                                       "ABCAC"},
                          Handlerfolge{"wieder in den Raum", {"A+", "B+", "A-", "B-", "C+", "S", "A+", "S"}, "CCA"},
                          Handlerfolge{"einer kommt waehrend der Meldung", {"X+", "S", "S"}, "XXY"},
                          Handlerfolge{"einer geht waehrend der Meldung", {"Z+", "A+", "S", "S"}, "ZAZ"},
                          Handlerfolge{"der Raum geht waehrend der Meldung", {"A+", "Z+", "S", "S", "B+", "S"},
                                       "AZZZB"}),
        ::testing::Bool()),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so blanks and
      // commas are replaced. The ending keeps the two variants of a script apart.
      std::string n;
      for (const char* c = std::get<0>(info.param).name; *c; ++c) n += (*c == ' ' || *c == ',') ? '_' : *c;
      return n + (std::get<1>(info.param) ? "_mit_Raum" : "_ohne_Raum");
    });

// ----- sealable list --------------------------------------------------------------------

TEST(VersiegelbareListe, AcceptsChangesUntilSealedAndRefusesEveryChangeAfterwards) {
  VersiegelbareListe<Knoten> l;
  auto a = std::make_shared<Knoten>(), b = std::make_shared<Knoten>(), c = std::make_shared<Knoten>();
  l.Add(a);
  l.Insert(0, b);
  l.Add(c);
  EXPECT_TRUE(l.Remove(c));
  EXPECT_THROW(l.Add(nullptr), NullArgumentFehler);
  // Two elements are left at this point, b before a, so index 5 lies beyond the end.
  EXPECT_THROW(l.Insert(5, c), BereichsFehler);
  l.Versiegle();
  const std::string versiegelt = "Ein angewendeter Style ist versiegelt und kann nicht mehr geändert werden.";
  // Adding null and removing at index 99 would be refused on an open list for reasons of their
  // own. Here they must report the seal, so the seal is checked before the arguments.
  const std::function<void()> aenderungen[] = {
      [&] { l.Add(c); },        [&] { l.Add(nullptr); },   [&] { l.Insert(0, c); }, [&] { l.Remove(a); },
      [&] { l.RemoveAt(0); },   [&] { l.RemoveAt(99); },  [&] { l.Set(0, c); },    [&] { l.Clear(); }};
  for (const auto& f : aenderungen) {
    // Only UngueltigeOperation is caught; a different error type leaves the loop and fails the
    // test.
    try {
      f();
      ADD_FAILURE();
    } catch (const UngueltigeOperation& e) {
      EXPECT_EQ(e.Meldung(), versiegelt);
    }
  }
  EXPECT_FALSE(l.Remove(c));  // not in the list: nothing removed, nothing raised
  ASSERT_EQ(l.get_Count(), 2);
  EXPECT_EQ(l[0], b);
  EXPECT_EQ(l[1], a);
  int n = 0;
  for (const auto& e : l) n += e != nullptr;
  EXPECT_EQ(n, 2);
  EXPECT_TRUE(l.Contains(a));
}

// ----- application object ---------------------------------------------------------------

TEST(Anwendung, RecognisesRightToLeftLanguagesByTheirLastScriptSubtag) {
  struct Fall {
    std::u16string_view name;
    bool rtl;
  };
  const std::u16string lang(86, u'a');
  // A script subtag outweighs the language: ar-Latn runs left to right, az-Arab right to left.
  // Case does not matter, an underscore separates like a hyphen, and the empty parts in "ar--" are
  // skipped.
  for (const Fall& f : {Fall{u"he-IL", true}, Fall{u"fa", true}, Fall{u"ur_PK", true}, Fall{u"ks-Arab-IN", true},
                        Fall{u"pa-Arab", true}, Fall{u"AR", true}, Fall{u"az-Arab", true}, Fall{u"en-US", false},
                        Fall{u"ar-Latn", false}, Fall{u"tr", false}, Fall{u"", false}, Fall{lang, false},
                        Fall{u"ar--", true}})
    EXPECT_EQ(Anwendung::RichtungDerSprache(f.name), f.rtl) << Utf16ZuUtf8Druck(f.name);
  Anwendung::set_UiKultur(u"he-IL");
  EXPECT_EQ(Anwendung::get_WirksameFlowDirection(), FlowDirection::RightToLeft);
  // Also leaves the static culture at a left-to-right language for whatever test runs next.
  Anwendung::set_UiKultur(u"de-DE");
  EXPECT_EQ(Anwendung::get_WirksameFlowDirection(), FlowDirection::LeftToRight);
}

TEST(Anwendung, RunsWhileWindowsAreOpenUntilShutdown) {
  int beendet = 0;
  auto abo = Anwendung::add_Beenden([&] { ++beendet; });
  Anwendung::LaufBeginnt();
  EXPECT_FALSE(Anwendung::LaeuftWeiter(0));
  EXPECT_TRUE(Anwendung::LaeuftWeiter(2));
  Anwendung::Shutdown();
  // After Shutdown even two open windows no longer keep the loop going.
  EXPECT_FALSE(Anwendung::LaeuftWeiter(2));
  EXPECT_EQ(beendet, 1);
  // A new start withdraws the earlier shutdown, so the static state does not stay stopped.
  Anwendung::LaufBeginnt();
  EXPECT_TRUE(Anwendung::LaeuftWeiter(1));
}

TEST(Anwendung, PassesAtMost64UsableAddresses) {
  std::vector<std::u16string> erhalten;
  auto abo = Anwendung::add_AdressenEmpfangen([&](AdressenEventArgs& a) { erhalten = a.Adressen; });
  std::vector<std::optional<std::u16string>> viele;
  // The missing, the empty and the overlong address come first on purpose: they are dropped
  // without using up any of the 64 places, so the result runs from 0 to 63.
  viele.push_back(std::nullopt);
  viele.push_back(u"");
  viele.push_back(std::u16string(32769, u'x'));
  for (int i = 0; i < 100; ++i) viele.push_back(u"ostrel://" + Utf8ZuUtf16(std::to_string(i)));
  Anwendung::MeldeAdressen(viele);
  ASSERT_EQ(erhalten.size(), 64u);
  EXPECT_EQ(erhalten.front(), u"ostrel://0");
  EXPECT_EQ(erhalten.back(), u"ostrel://63");
  // Without this the 64 addresses from the first call would still be there and the last check
  // would fail.
  erhalten.clear();
  const std::vector<std::optional<std::u16string>> leer = {u"", std::nullopt};
  EXPECT_NO_THROW(Anwendung::MeldeAdressen(leer));
  EXPECT_TRUE(erhalten.empty());
}

TEST(Anwendung, MeldeWithoutHandlersAnswersFalseAndMeldeAusnahmeRefusesNull) {
  // Has to come before m exists, because it is about the answer when nobody listens.
  EXPECT_FALSE(Anwendung::Melde(std::make_exception_ptr(std::runtime_error("x"))));
  EXPECT_THROW(SignalArgs::MeldeAusnahme(nullptr), NullArgumentFehler);
  Meldungen m;
  m.markiere = true;
  EXPECT_TRUE(SignalArgs::MeldeAusnahme(std::make_exception_ptr(std::runtime_error("y"))));
  EXPECT_EQ(m.gesehen.size(), 1u);
  // The nesting depth is back at zero once the report is done.
  EXPECT_EQ(SignalArgs::Tiefe(), 0);
}

// The handler's own logic_error reaches the caller; it is neither swallowed nor replaced by the
// runtime_error being reported.
TEST(Anwendung, AnExceptionFromAnApplicationHandlerLeavesMelde) {
  Meldungen m;
  m.zusaetzlich = [] { throw std::logic_error("Handler"); };
  EXPECT_THROW(Anwendung::Melde(std::make_exception_ptr(std::runtime_error("x"))), std::logic_error);
}

// ----- Thickness and CornerRadius -----------------------------------------------------

TEST(Werte, ThicknessAndCornerRadiusCompareNaNAsEqualAndPrintTheirDerivedMembers) {
  // Plain doubles would call NaN unequal to itself, so the records need a comparison of their own.
  EXPECT_EQ(Thickness(NaN), Thickness(NaN));
  EXPECT_EQ(Thickness(0), Thickness(-0.0));
  // Zero and negative zero compare equal but differ in their bits, so the hash must not be taken
  // from the raw bits alone.
  EXPECT_EQ(Thickness(0).Hash(), Thickness(-0.0).Hash());
  EXPECT_NE(Thickness(1, 2, 3, 4), Thickness(4, 3, 2, 1));
  EXPECT_FALSE(Thickness(NaN).get_IstEndlich());
  // The printed sums are Left + Right = 1 + 3 = 4 and Top + Bottom = 2 + 4 = 6.
  EXPECT_EQ(Thickness(1, 2, 3, 4).ToString(),
            "Thickness { Left = 1, Top = 2, Right = 3, Bottom = 4, Waagrecht = 4, Senkrecht = 6, IstEndlich = True }");
  EXPECT_EQ(CornerRadius(1, 0, 0, 0).ToString(),
            "CornerRadius { TopLeft = 1, TopRight = 0, BottomRight = 0, BottomLeft = 0, IstGueltig = True, "
            "IstEckig = False }");
  EXPECT_EQ(CornerRadius(NaN), CornerRadius(NaN));
  struct Fall {
    CornerRadius r;
    bool gueltig, eckig;
  };
  // A negative, NaN or infinite radius is invalid and then does not count as sharp either;
  // negative zero counts as zero.
  for (const Fall& f : {Fall{CornerRadius(0), true, true}, Fall{CornerRadius(-1, 0, 0, 0), false, false},
                        Fall{CornerRadius(NaN, 0, 0, 0), false, false}, Fall{CornerRadius(-0.0), true, true},
                        Fall{CornerRadius(INFINITY, 0, 0, 0), false, false}})
    EXPECT_EQ(std::pair(f.r.get_IstGueltig(), f.r.get_IstEckig()), std::pair(f.gueltig, f.eckig)) << f.r.ToString();
}

TEST(Werte, RadiiAreScaledByOneFactorToFitTheSize) {
  // Two radii of 10 need 20 on a side of 15, so all four are scaled by 15 / 20 to 7.5, although
  // the height would have had room.
  EXPECT_EQ(CornerRadius(10).Aussen(15, 100), CornerRadius(7.5));
  EXPECT_EQ(CornerRadius(30, 0, 0, 0).Aussen(20, 20), CornerRadius(20, 0, 0, 0));
  // Negative and NaN radii become 0 before any scaling; the two of 4 fit and stay as they are.
  EXPECT_EQ(CornerRadius(-5, NaN, 4, 4).Aussen(100, 100), CornerRadius(0, 0, 4, 4));
}

TEST(Werte, TheInnerEdgeOfABorderLosesTheBorderWidths) {
  const graphics::Rect r{0, 0, 100, 50};
  // Across, 8 - 2 leaves 6 at every corner. Down, 8 - 10 at the top stops at 0, and the NaN bottom
  // width counts as 0 and leaves 8.
  const auto innen = CornerRadius(8).Innen(r, Thickness(2, 10, 2, NaN));
  EXPECT_EQ(innen, (CornerRadius::Ellipsen{6, 0, 6, 0, 6, 8, 6, 8}));  // thicker than the radius: sharp
  // The two sides take 120 of 100, so the width stops at 0 and does not turn negative.
  EXPECT_EQ(CornerRadius::Eingerueckt(r, Thickness(60, 0, 60, 0)), (graphics::Rect{60, 0, 0, 50}));
  // Eingerueckt passes a NaN width on, unlike Berechne below, which turns it into 0.
  EXPECT_TRUE(std::isnan(CornerRadius::Eingerueckt({0, 0, NaN, 5}, Thickness(1)).Width));
  const auto umriss = CornerRadius::Berechne(CornerRadius::ZuEllipsen(10, 10, 10, 10), {NaN, 2, NaN, 100});
  EXPECT_EQ(umriss[0], 0);
  EXPECT_EQ(umriss[2], 0);  // a NaN width becomes 0 here
  EXPECT_EQ(umriss[4], 0);  // and scales every radius to 0
  const auto rund = CornerRadius::Berechne(CornerRadius::ZuEllipsen(10, 10, 10, 10), {1, 2, 15, 100});
  // The first four numbers are the edges, right = 1 + 15 and bottom = 2 + 100; the rest are the
  // radii, scaled by 15 / 20 as above.
  EXPECT_EQ(rund, (CornerRadius::Umriss{1, 2, 16, 102, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5, 7.5}));
}

TEST(Werte, LayoutRecordsAsPropertyValuesNotifyNothingForNaNOverNaN) {
  // Static, so that the property is registered once even if the test body runs again.
  static OstrelProperty<Thickness>* const Rand = OstrelProperty<>::Register<Knoten, Thickness>(u"WerteRand");
  static OstrelProperty<graphics::Matrix>* const Transform =
      OstrelProperty<>::Register<Knoten, graphics::Matrix>(u"WerteTransform", {.Standardwert = graphics::Matrix::Identity});
  Knoten k;
  int n = 0;
  auto a = k.Abonniere(Rand, [&](OstrelObject&, const Thickness&, const Thickness&) { ++n; });
  auto b = k.Abonniere(Transform, [&](OstrelObject&, const graphics::Matrix&, const graphics::Matrix&) { ++n; });
  k.SetValue(Rand, Thickness(NaN));
  k.SetValue(Rand, Thickness(NaN));
  k.SetValue(Transform, graphics::Matrix{NaN, 0, 0, 1, 0, 0});
  k.SetValue(Transform, graphics::Matrix{NaN, 0, 0, 1, 0, 0});
  // One call per property: the first NaN differs from the default, the second equals the stored
  // value. If NaN counted as unequal to itself, n would be 4.
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace ostrel::ui::test
