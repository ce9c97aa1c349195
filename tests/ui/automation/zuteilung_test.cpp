// What controls do on every property change allocates nothing (counted by the replaced
// operator new of bench/zuteilungen.cpp): a write of an unchanged value, a notice while
// no accessibility tree is active, and a pattern asked for the second time.
#include <gtest/gtest.h>

#include "bench/zuteilungen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/automation/automation_peer.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/controls/peers/automation_peers.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(Zuteilungen, UnveraendertMeldungUndZweitesMuster) {
  AutomationPeers::Installiere();
  auto inhalt = NeuesFeld("inhalt");
  auto kind = NeuesFeld("kind");
  inhalt->AddVisualChild(kind.get());
  Fensterbank bank(inhalt);
  auto& d = AutomationDaten::Von(kind.get());
  const std::u16string name = u"Ein Name, der länger ist als jede kurze Zeichenkette";
  d.set_Name(name);
  d.set_Zustand(AutomationZustand::Angekreuzt);
  d.set_Aktionen(AutomationAktionen::Ausloesen);
  d.set_Aktion([](AutomationAktionen) {});
  auto peer = UIElementAutomationPeer::CreatePeerForElement(kind.get());
  auto sicht = std::make_shared<ScrollViewer>();
  auto blick = UIElementAutomationPeer::CreatePeerForElement(sicht.get());
  (void)peer->GetPattern(PatternInterface::Invoke);
  (void)blick->GetPattern(PatternInterface::Scroll);
  ASSERT_EQ(AutomationBeobachtung::get_Anzahl(), 0);

  const long vorher = zuteilungen.load();
  for (int i = 0; i < 100; ++i) {
    d.set_Name(name);
    d.set_Zustand(AutomationZustand::Angekreuzt);
    d.set_Rolle(AutomationRolle::Keine);
    AutomationBeobachtung::Geaendert(kind.get());
    // A real change with no handler: the notice is one load.
    d.set_Zustand(i % 2 ? AutomationZustand::Angekreuzt : AutomationZustand::Keiner);
    (void)peer->GetPattern(PatternInterface::Invoke);
    (void)blick->GetPattern(PatternInterface::Scroll);
    (void)UIElementAutomationPeer::CreatePeerForElement(kind.get());
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
}

}  // namespace
}  // namespace ostrel::ui
