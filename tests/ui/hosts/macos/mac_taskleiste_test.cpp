// The status-bar service: one item of the system status bar per icon shown, gone with the
// icon and with the service; the host installs it as the tray service for its run and
// takes it away at the end, also when the run ends by an exception, and leaves a service
// installed meanwhile by someone else.

#include "ui/hosts/macos/mac_taskleiste.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/fehler.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::ui::macos {
namespace {

using plattform::id;

std::vector<Handle> Elemente() {
  std::vector<Handle> h;
  for (id e : plattform::appkit::Statuselemente()) h.push_back(reinterpret_cast<Handle>(e));
  return h;
}

double Laenge(Handle e) { return plattform::objc::Sende<double>(reinterpret_cast<id>(e), "length"); }

struct Dienst final : ITaskleistendienst {
  std::vector<TrayIcon*> gezeigt, entfernt;
  void Zeige(TrayIcon* i) override { gezeigt.push_back(i); }
  void Entferne(TrayIcon* i) override { entfernt.push_back(i); }
};

TEST(MacTaskleiste, OneStatusItemPerIconGoneWithItAndWithTheService) {
  ASSERT_TRUE(Elemente().empty());
  TrayIcon a, b, c;
  {
    MacTaskleiste t;
    t.Zeige(&a);
    t.Zeige(&a);  // shown again: the same item
    t.Zeige(&b);
    ASSERT_EQ(t.get_Anzahl(), 2u);
    EXPECT_EQ(Elemente(), (std::vector<Handle>{t.ElementVon(&a), t.ElementVon(&b)}));
    EXPECT_EQ(Laenge(t.ElementVon(&a)), MacTaskleiste::VariableLaenge);
    EXPECT_EQ(t.ElementVon(&c), 0);
    EXPECT_THROW(t.Zeige(nullptr), NullArgumentFehler);
    t.Entferne(&c);  // not shown: nothing
    t.Entferne(&a);
    EXPECT_EQ(Elemente(), (std::vector<Handle>{t.ElementVon(&b)}));
    EXPECT_EQ(t.ElementVon(&a), 0);
    t.Zeige(&c);
    t.Dispose();
    EXPECT_TRUE(Elemente().empty());
    EXPECT_EQ(t.get_Anzahl(), 0u);
    t.Zeige(&a);  // disposed: shows nothing any more
    t.Dispose();
    EXPECT_TRUE(Elemente().empty());
    t.Zeige(&b);
  }
  // Dropped undisposed: its items go with it.
  {
    MacTaskleiste t;
    t.Zeige(&a);
    ASSERT_EQ(Elemente().size(), 1u);
  }
  EXPECT_TRUE(Elemente().empty());
}

TEST(MacHost, InstallsItsStatusBarForTheRunAndTakesItAwayAtTheEnd) {
  for (const bool wirft : {false, true}) {
    SCOPED_TRACE(wirft ? "the start throws" : "the run ends");
    Dienst vorher;
    TrayIcon::set_Dienst(&vorher);
    auto icon = std::make_shared<TrayIcon>();
    TrayIcon::get_Sichtbare().push_back(icon);
    MacHost host;
    ITaskleistendienst* waehrend = nullptr;
    std::vector<Handle> elemente;
    auto start = [&] {
      waehrend = TrayIcon::get_Dienst();
      elemente = Elemente();
      if (wirft) throw UngueltigeOperation("x");
    };
    if (wirft) {
      EXPECT_THROW(host.Starte(start), UngueltigeOperation);
    } else {
      host.Starte(start);
    }
    ASSERT_NE(host.get_Taskleiste(), nullptr);
    EXPECT_EQ(waehrend, host.get_Taskleiste());
    // The visible icon moved over to the status bar for the run.
    EXPECT_EQ(vorher.entfernt, (std::vector<TrayIcon*>{icon.get()}));
    ASSERT_EQ(elemente.size(), 1u);
    // At the end the tray has no service and the status bar no item.
    EXPECT_EQ(TrayIcon::get_Dienst(), nullptr);
    EXPECT_TRUE(Elemente().empty());
    EXPECT_EQ(host.get_Taskleiste()->get_Anzahl(), 0u);
    EXPECT_TRUE(vorher.gezeigt.empty());
    TrayIcon::get_Sichtbare().clear();
  }
}

TEST(MacHost, LeavesATrayServiceInstalledDuringTheRun) {
  Dienst anderer;
  MacHost host;
  host.Starte([&] { TrayIcon::set_Dienst(&anderer); });
  EXPECT_EQ(TrayIcon::get_Dienst(), &anderer);
  EXPECT_TRUE(Elemente().empty());
  TrayIcon::set_Dienst(nullptr);
}

}  // namespace
}  // namespace ostrel::ui::macos
