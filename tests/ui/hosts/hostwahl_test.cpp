/*
 * Checks how a host is chosen from platform and environment value, how an application is started
 * on it, and the clamping of window sizes and insets. The choice is tested as a plain function;
 * the start tests use an application that counts its starts and the jobs it posts. A refused host
 * raises an exception before the application is started. The remaining tests feed extreme numbers,
 * NaN among them, into the value types.
 */
#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/host.h"
#include "ui/hosts/ostrel_app.h"

namespace ostrel::ui {
namespace {

// The headless word beats any platform, even an unlisted one; other words are ignored and the
// platform decides. The length is measured before trimming: 24 spaces and 8 letters make 32 and
// pass, one more space makes 33 and the value is ignored.
TEST(Hostwahl, HeadlessOnlyForTheExactTrimmedWordOfAtMost32Characters) {
  struct Fall {
    Plattformart plattform;
    std::optional<std::string_view> wert;
    std::optional<HostArt> erwartet;
  } faelle[] = {
      {Plattformart::MacOS, std::nullopt, HostArt::MacOS},
      {Plattformart::MacOS, "  HEADLESS\t", HostArt::Headless},
      {Plattformart::MacOS, "headless-bitte", HostArt::MacOS},
      {Plattformart::MacOS, "fenster", HostArt::MacOS},
      {Plattformart::MacOS, "                        headless", HostArt::Headless},   // 32
      {Plattformart::MacOS, "                         headless", HostArt::MacOS},     // 33
      {Plattformart::Unbekannt, std::nullopt, std::nullopt},
      {static_cast<Plattformart>(4), "headless", HostArt::Headless},
      {Plattformart::Windows, "", HostArt::Windows},
      {Plattformart::Browser, std::nullopt, HostArt::Browser},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(Hostwahl::Waehle(f.plattform, f.wert), f.erwartet) << (f.wert ? std::string(*f.wert) : "(kein Wert)");
}

class Probe : public OstrelAnwendung {
 public:
  explicit Probe(bool fenster) : fenster_(fenster) {}
  bool get_MitHauptfenster() const override { return fenster_; }
  void BeimStart(IOstrelHost&) override {
    ++starts;
    // Runs only if the host works off the queue, so gelaufen tells a drained start from a bare
    // one.
    Dispatcher::get_Aktuell()->Post(DispatcherPrioritaet::Normal, [this] { ++gelaufen; });
  }
  int starts = 0, gelaufen = 0;

 private:
  bool fenster_;
};

// Returns the message of a NichtUnterstuetzt and a fixed text if nothing was thrown. Other
// exceptions pass through and fail the test.
template <class F>
std::string MeldungVon(F f) {
  try {
    f();
  } catch (const NichtUnterstuetzt& e) {
    return e.Meldung();
  }
  return "(kein Fehler)";
}

TEST(OstrelApp, AnApplicationWithoutWindowRunsHeadlessOnAnyPlatformAndReturnsZero) {
  Probe p(false);
  // No host is named, and without a main window the platform is not needed: the run is headless.
  EXPECT_EQ(OstrelApp::Starte(&p, std::nullopt), 0);
  EXPECT_EQ(p.starts, 1);
  EXPECT_EQ(p.gelaufen, 1);  // drained before the host returned
  EXPECT_EQ(Dispatcher::get_Aktuell(), nullptr);
  EXPECT_THROW(OstrelApp::Starte(nullptr, HostArt::Headless), NullArgumentFehler);
}

TEST(OstrelApp, RefusesHostsThatDoNotRunHere) {
  // Wants a main window, so the headless way out of the test above is closed.
  Probe p(true);
  EXPECT_EQ(MeldungVon([&] { OstrelApp::Starte(&p, std::nullopt); }),
            "Ostrel.UI kennt diese Plattform nicht; mit OSTREL_UI_HOST=headless läuft die Anwendung ohne Fenster.");
  for (HostArt art : {HostArt::MacOS, HostArt::Windows, HostArt::Linux, HostArt::Browser})
    EXPECT_EQ(MeldungVon([&] { OstrelApp::Starte(&p, art); }),
              "Der Host " + std::string(NameVon(art)) +
                  " läuft nicht auf dieser Plattform (oder ist für diese RuntimeIdentifier abgeschaltet).");
  // For the mobile hosts only the class named in the message is checked, not its full wording.
  EXPECT_NE(MeldungVon([&] { OstrelApp::Starte(&p, HostArt::Android); }).find("OstrelAppActivity"), std::string::npos);
  EXPECT_NE(MeldungVon([&] { OstrelApp::Starte(&p, HostArt::IOS); }).find("OstrelAppDelegate"), std::string::npos);
  // None of the refusals got as far as BeimStart.
  EXPECT_EQ(p.starts, 0);
  // Named explicitly, the headless host also takes an application with a main window.
  EXPECT_EQ(OstrelApp::Starte(&p, HostArt::Headless), 0);
  EXPECT_EQ(p.starts, 1);
}

// NaN and infinity give the default width 800, 250000 is cut to 100000, and 0.5 and -5 are raised
// to 1.
TEST(FensterOptionen, ClampsTheWantedSize) {
  struct Fall {
    double b, h, eb, eh;
  } faelle[] = {
      {std::nan(""), 0.5, 800, 1},
      {250000, 10, 100000, 10},
      {INFINITY, -5, 800, 1},
  };
  for (const auto& f : faelle) {
    FensterOptionen o;
    o.Breite = f.b;
    o.Hoehe = f.h;
    EXPECT_EQ(o.get_BegrenzteGroesse(), (graphics::Size{f.eb, f.eh}));
  }
  FensterOptionen o;
  o.Titel = u"Ä";
  EXPECT_EQ(o.ToString(),
            "FensterOptionen { Titel = Ä, Breite = 800, Hoehe = 600, ImTaskleiste = True, UeberAllen = False, "
            "OhneRahmen = False, OhneAktivierung = False, BegrenzteGroesse = " +
                (graphics::Size{800, 600}).ToString() + " }");
}

TEST(Fenstereinzuege, NeverNegativeNorBeyondTheWindow) {
  auto begrenzt = [](std::initializer_list<double> werte, double b, double h) {
    Einzuege e;
    int i = 0;
    for (double w : werte) e.Werte[i++] = w;
    // The near side keeps its value and the far side gets the rest: at 100 × 15, left 30 leaves 70
    // of the 80 on the right, and top 10 leaves 5 of the 10 below.
    auto a = Fenstereinzuege::Begrenzt(e, b, h);
    return std::vector<double>(a.Werte, a.Werte + 8);
  };
  EXPECT_EQ(begrenzt({30, 10, 80, 10, 0, 0, 0, 0}, 100, 15), (std::vector<double>{30, 10, 70, 5, 0, 0, 0, 0}));
  // Negative, infinite and NaN insets all become 0.
  EXPECT_EQ(begrenzt({-3, INFINITY, std::nan(""), 4, 0, 0, 0, 2}, 100, 15),
            (std::vector<double>{0, 0, 0, 4, 0, 0, 0, 2}));
  // With a width of 0 both side insets vanish, while top and bottom are kept.
  EXPECT_EQ(begrenzt({10, 10, 10, 10, 0, 0, 0, 0}, 0, 100), (std::vector<double>{0, 10, 0, 10, 0, 0, 0, 0}));
}

// NaN is unequal to itself under ==, so a plain comparison of the scales would make a change
// differ from its own copy.
TEST(FensterAenderung, NaNScalesCompareEqual) {
  FensterAenderung a{FensterAenderungsArt::Groesse, {1, 2}, std::nan("")};
  FensterAenderung b = a;
  EXPECT_EQ(a, b);
  b.Art = FensterAenderungsArt::Lage;
  EXPECT_FALSE(a == b);
}

}  // namespace
}  // namespace ostrel::ui
