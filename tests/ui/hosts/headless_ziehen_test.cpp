/*
 * Checks how a drag is handed from the UI to a headless window acting as the system, how the
 * clipboard formats behave, and how the host swaps the tray service while it runs. A ZiehVorgang
 * passes its data to the window; the outcome may come from another thread but takes effect only
 * when the dispatcher works off its queue. The tray tests put a former service in place, run the
 * host and look at who holds the icons afterwards. The service pointer outlives a single host, so
 * these tests reset it at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/fehler.h"
#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/zieh_begleiter.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/hosts/headless/headless_host.h"
#include "ui/input/zieh_vorgang.h"
#include "ui/input/zwischenablageverlauf.h"

namespace ostrel::ui {
namespace {

using test::AufEigenemThread;
using E = DragDropEffects;

using test::Element;
using Begleiter = test::ZiehBegleiter;

// Collects the messages of exceptions that reach the application's handler and marks them as
// handled. The subscription writes into texte through this, so it is declared after it and the
// object must not move.
struct Meldungen {
  std::vector<std::string> texte;
  Abo abo = Anwendung::add_UnhandledException([this](UnbehandelteAusnahmeEventArgs& a) {
    texte.push_back(MeldungVon(a.Exception));
    a.Handled = true;
  });
};

// The order of the members is the order of construction: the dispatcher comes first, and the drag
// operation follows the companion and data it is built from.
struct Ziehfall {
  std::shared_ptr<Dispatcher> d = Dispatcher::Erzeuge();
  HeadlessHost host;
  std::shared_ptr<HeadlessFenster> f = host.ErzeugeHeadlessFenster(FensterOptionen{});
  Begleiter b;
  std::shared_ptr<DataObject> daten = [] {
    auto x = std::make_shared<DataObject>();
    x->SetText(u"gezogen");
    return x;
  }();
  std::shared_ptr<ZiehVorgang> v = std::make_shared<ZiehVorgang>(&b, Element(7), daten, E::Copy | E::Link, 1);
  Ziehfall() { b.ziele = {{1, "A"}}; }
  Meldungen meldungen;
  // Runs before the members are destroyed, so the dispatcher is shut down while window and drag
  // still exist.
  ~Ziehfall() { d->Dispose(); }
};

enum class Ausgang { Kopie, Fehler, Abbruch };

TEST(HeadlessZiehen, TheSystemDragEndsOnTheUiThreadInALaterPass) {
  for (const Ausgang ausgang : {Ausgang::Kopie, Ausgang::Fehler, Ausgang::Abbruch}) {
    AufEigenemThread([ausgang] {
      Ziehfall z;
      // Brings the drag over target A, so that the hand-over has a target to leave.
      z.v->Bewege(ModifierKeys::None, 150, 0);
      ASSERT_TRUE(z.v->Uebergib(z.f.get()));
      EXPECT_TRUE(z.v->get_Uebergeben());
      EXPECT_EQ(z.v->get_Ziel(), nullptr);
      EXPECT_EQ(z.b.log.back(), "Verlassen A");  // the target got its leave
      EXPECT_EQ(z.f->get_AnzahlZiehen(), 1);
      EXPECT_EQ(z.f->get_LetzteZiehdaten(), z.daten);
      EXPECT_EQ(z.f->get_LetzteZieheffekte(), E::Copy | E::Link);
      EXPECT_FALSE(z.v->Uebergib(z.f.get()));  // once only

      // The outcome is given on a foreign thread. The join makes sure that it is set before the
      // checks below, and that the references captured here stay valid.
      std::thread([&] {
        if (ausgang == Ausgang::Kopie) {
          EXPECT_TRUE(z.f->BeendeZiehen(E::All));
        }
        if (ausgang == Ausgang::Fehler) {
          try {
            try {
              throw EAFehler("innen");
            } catch (...) {
              // Wraps the first error in a second one: the report expected below is "innen", the
              // inner message, not "aussen".
              std::throw_with_nested(UngueltigeOperation("aussen"));
            }
          } catch (...) {
            EXPECT_TRUE(z.f->ScheitereZiehen(std::current_exception()));
          }
        }
        if (ausgang == Ausgang::Abbruch) {
          EXPECT_TRUE(z.f->BrichZiehenAb());
        }
        EXPECT_FALSE(z.f->BeendeZiehen(E::Move));  // only the first outcome counts
      }).join();
      // The outcome is already decided, but the end waits in the dispatcher's queue until
      // Abarbeiten runs it on this thread.
      EXPECT_TRUE(z.v->get_Laeuft());  // not on the finishing thread
      EXPECT_GE(z.d->Abarbeiten(), 1);
      EXPECT_FALSE(z.v->get_Laeuft());
      EXPECT_EQ(z.b.beendet, 1);
      EXPECT_EQ(z.b.beendetAuf, std::this_thread::get_id());
      const E erwartet = ausgang == Ausgang::Kopie ? E::Copy : E::None;  // All within Copy|Link gives Copy
      EXPECT_EQ(z.v->get_Endeffekt(), erwartet);
      // Only a failure is reported; an abort ends the drag silently with None.
      const auto gemeldet = ausgang == Ausgang::Fehler ? std::vector<std::string>{"innen"} : std::vector<std::string>{};
      EXPECT_EQ(z.meldungen.texte, gemeldet);
    });
  }
}

TEST(HeadlessZiehen, ARefusedSystemDragIsReportedAndEndsWithNone) {
  AufEigenemThread([] {
    Ziehfall z;
    z.f->ZiehenVerweigert = true;
    // True although the window refuses: the drag was handed over and is finished at once with
    // None, with no dispatcher pass needed. The refused request is not counted either.
    EXPECT_TRUE(z.v->Uebergib(z.f.get()));
    EXPECT_FALSE(z.v->get_Laeuft());
    EXPECT_EQ(z.v->get_Endeffekt(), E::None);
    EXPECT_EQ(z.meldungen.texte, std::vector<std::string>{HeadlessFenster::ZiehenUnmoeglich});
    EXPECT_EQ(z.f->get_AnzahlZiehen(), 0);
  });
}

TEST(HeadlessZiehen, ANewRequestCancelsAPendingOne) {
  AufEigenemThread([] {
    Ziehfall z;
    ASSERT_TRUE(z.v->Uebergib(z.f.get()));
    auto zweiter = std::make_shared<ZiehVorgang>(&z.b, Element(7), z.daten, E::Copy, 1);
    ASSERT_TRUE(zweiter->Uebergib(z.f.get()));
    // The cancelled first drag also ends through the queue, so it needs this pass before its state
    // can be checked.
    z.d->Abarbeiten();
    EXPECT_FALSE(z.v->get_Laeuft());
    EXPECT_EQ(z.v->get_Endeffekt(), E::None);
    EXPECT_TRUE(zweiter->get_Laeuft());
    // Only the second drag is still pending, so the outcome goes to it.
    EXPECT_TRUE(z.f->BeendeZiehen(E::Copy));
    z.d->Abarbeiten();
    EXPECT_EQ(zweiter->get_Endeffekt(), E::Copy);
    EXPECT_EQ(z.f->get_AnzahlZiehen(), 2);
    // Being displaced by a new request is no error and reports nothing.
    EXPECT_TRUE(z.meldungen.texte.empty());
  });
}

// Takes away one requirement at a time: the window, its ability to drag outwards, the source
// element, data fit for the outside, and a drag that is still running. Each refusal must come
// before the window is asked, so its counter stays 0.
TEST(HeadlessZiehen, NoHandOverWithoutWhatItNeeds) {
  AufEigenemThread([] {
    Ziehfall z;
    EXPECT_FALSE(z.v->Uebergib(nullptr));
    z.f->ZiehenHinaus = false;
    EXPECT_FALSE(z.v->Uebergib(z.f.get()));
    z.f->ZiehenHinaus = true;
    ZiehVorgang ohneQuelle(&z.b, nullptr, z.daten, E::Copy, ZiehVorgang::HostZeiger);
    EXPECT_FALSE(ohneQuelle.Uebergib(z.f.get()));
    auto nurEintraege = std::make_shared<DataObject>();
    nurEintraege->SetData(DataObject::FormatEintraege, 1);
    auto innen = std::make_shared<ZiehVorgang>(&z.b, Element(7), nurEintraege, E::Copy, 1);
    EXPECT_FALSE(innen->Uebergib(z.f.get()));  // stays inside the window
    // An ended drag cannot be handed over, even though everything else is in place again.
    z.v->Ende(E::None);
    EXPECT_FALSE(z.v->Uebergib(z.f.get()));
    EXPECT_EQ(z.f->get_AnzahlZiehen(), 0);
  });
}

TEST(HeadlessFenster, TextWriteClearsTheFormatsAndTheLockRefusesBoth) {
  HeadlessHost host;
  auto f = host.ErzeugeHeadlessFenster(FensterOptionen{});
  EXPECT_TRUE(f->SchreibeFormat(u"image/png", {1, 2}));
  EXPECT_EQ(f->LeseFormat(u"image/png"), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(f->SchreibeText(u"t"));
  // Writing text replaces the whole clipboard content, so the picture written before is gone.
  EXPECT_EQ(f->LeseFormat(u"image/png"), std::nullopt);
  f->AblageGesperrt = true;
  EXPECT_FALSE(f->SchreibeFormat(u"x", {}));
  EXPECT_FALSE(f->SchreibeText(u"u"));
  EXPECT_EQ(f->LeseText(), std::nullopt);
  // The history keeps the format ability of the window visible.
  std::shared_ptr<IZwischenablage> ablage = f;
  // The wrapper has to offer the format interface itself, because callers find out about it by a
  // cast.
  EXPECT_NE(dynamic_cast<IZwischenablageFormate*>(Zwischenablageverlauf::Umhuelle(ablage).get()), nullptr);
}

struct Dienst final : ITaskleistendienst {
  int gezeigt = 0, entfernt = 0;
  void Zeige(TrayIcon*) override { ++gezeigt; }
  void Entferne(TrayIcon*) override { ++entfernt; }
};

// Runs once normally and once with a throwing start, as the hand-back must happen on both ways
// out.
TEST(HeadlessHost, InstallsItsTrayWhileRunningAndHandsBackTheFormer) {
  for (const bool wirft : {false, true}) {
    AufEigenemThread([wirft] {
      Dienst vorher;
      TrayIcon::set_Dienst(&vorher);
      auto icon = std::make_shared<TrayIcon>();
      // Already visible before the host starts, so it has to move to the host's tray and back: one
      // Entferne and one Zeige on the former service.
      TrayIcon::get_Sichtbare().push_back(icon);
      HeadlessHost host;
      ITaskleistendienst* waehrend = nullptr;
      auto start = [&] {
        waehrend = TrayIcon::get_Dienst();
        TrayIcon::get_Dienst()->Zeige(icon.get());  // shown again: kept once
        if (wirft) throw UngueltigeOperation("x");
      };
      if (wirft) {
        EXPECT_THROW(host.Starte(start), UngueltigeOperation);
      } else {
        host.Starte(start);
      }
      EXPECT_EQ(waehrend, &host.get_Taskleiste());
      EXPECT_EQ(TrayIcon::get_Dienst(), &vorher);
      EXPECT_EQ(vorher.entfernt, 1);
      EXPECT_EQ(vorher.gezeigt, 1);  // back on the former service
      EXPECT_TRUE(host.get_Taskleiste().get_Symbole().empty());  // handed back
      EXPECT_THROW(host.get_Taskleiste().Zeige(nullptr), NullArgumentFehler);
      // The service lives in this lambda, so the pointer to it must not remain set afterwards.
      TrayIcon::set_Dienst(nullptr);
      TrayIcon::get_Sichtbare().clear();
    });
  }
}

// Throws only once an is set, so a test can choose the moment at which showing icons begins to
// fail.
struct WirftBeimZeigen final : ITaskleistendienst {
  bool an = false;
  void Zeige(TrayIcon*) override {
    if (an) throw EAFehler("zurueck");
  }
  void Entferne(TrayIcon*) override {}
};

TEST(HeadlessHost, AFailedHandBackIsRaisedAfterTheDispatcherWentAndTheStartErrorComesFirst) {
  for (const bool startWirft : {false, true}) {
    AufEigenemThread([startWirft] {
      WirftBeimZeigen vorher;
      TrayIcon::set_Dienst(&vorher);
      TrayIcon::get_Sichtbare().push_back(std::make_shared<TrayIcon>());
      // From here on the former service fails when the icon is handed back to it.
      vorher.an = true;
      HeadlessHost host;
      try {
        host.Starte([&] {
          if (startWirft) throw UngueltigeOperation("start");
        });
        // One of the two errors must come out in either round, so a normal return is a failure.
        FAIL();
      } catch (const Fehler& e) {
        // If both go wrong, the error of the start is the one raised, and that of the hand-back
        // does not replace it.
        EXPECT_STREQ(e.what(), startWirft ? "start" : "zurueck");
      }
      // Even a failed hand-back leaves no dispatcher behind and puts the former service back in
      // place.
      EXPECT_EQ(Dispatcher::get_Aktuell(), nullptr);
      EXPECT_EQ(TrayIcon::get_Dienst(), &vorher);
      vorher.an = false;
      TrayIcon::set_Dienst(nullptr);
      TrayIcon::get_Sichtbare().clear();
    });
  }
}

// The host puts the former service back only while its own is still installed; otherwise it would
// throw out the newer one.
TEST(HeadlessHost, LeavesATrayThatAnotherHostInstalledMeanwhile) {
  AufEigenemThread([] {
    Dienst anderer;
    HeadlessHost host;
    host.Starte([&] { TrayIcon::set_Dienst(&anderer); });
    EXPECT_EQ(TrayIcon::get_Dienst(), &anderer);
    TrayIcon::set_Dienst(nullptr);
  });
}

TEST(HeadlessTaskleiste, KeepsEachIconOnce) {
  HeadlessTaskleiste t;
  TrayIcon a, b;
  t.Zeige(&a);
  t.Zeige(&b);
  // Showing a again neither duplicates it nor moves it behind b.
  t.Zeige(&a);
  EXPECT_EQ(t.get_Symbole(), (std::vector<TrayIcon*>{&a, &b}));
  t.Entferne(&a);
  EXPECT_EQ(t.get_Symbole(), std::vector<TrayIcon*>{&b});
}

}  // namespace
}  // namespace ostrel::ui
