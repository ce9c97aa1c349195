// A frame that drew while nothing the accessibility tree shows changed reads no peer
// and allocates nothing (counted by the replaced operator new of bench/zuteilungen.cpp),
// also for a field named by its label and for the rows of a list: both follow what
// reports their changes (the label's node, the list's) instead of being read at every
// frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bench/zuteilungen.h"
#include "tests/ui/hosts/barriere_hilfen.h"
#include "ui/controls/items/item_collection.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

TEST(BarriereZuteilungen, AnUnchangedFrameReadsNeitherALabelledFieldNorListRows) {
  auto feld = test::NeuesFeld("feld", 400, 600);
  auto panel = std::make_shared<StackPanel>();
  auto label = std::make_shared<TextBlock>();
  label->set_Text(u"Installationsordner:");
  auto box = std::make_shared<TextBox>();
  auto liste = std::make_shared<ListBox>();
  std::vector<Wert> zeilen;
  for (int n = 0; n < 20; ++n) zeilen.emplace_back(std::u16string(u"Komponente mit langem Namen"));
  auto quelle = std::make_shared<BeobachtbareListe>(std::move(zeilen));
  liste->set_ItemsSource(quelle);
  for (UIElement* e : std::initializer_list<UIElement*>{label.get(), box.get(), liste.get()})
    panel->get_Children().Add(e);
  AutomationDaten::Von(liste.get()).set_Rolle(AutomationRolle::Liste);
  feld->AddVisualChild(panel.get());
  feld->lagen = {{0, 0, 400, 600}};
  test::Baumbank b(feld, 400, 600);
  b.baum->Aktiviere();
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  const BarriereKnoten* k = b.Knoten(*box);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->Name, u"Installationsordner");
  b.bank.Layout();
  UIElement* zeile = liste->get_ItemContainerGenerator().ContainerFromIndex(3);
  ASSERT_NE(zeile, nullptr);
  AutomationDaten::Von(zeile).set_Rolle(AutomationRolle::Listeneintrag);
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  b.baum->Aktualisiere();
  ASSERT_NE(b.Knoten(*zeile), nullptr);
  const BarriereStandPtr stand = b.baum->get_Stand();

  const long vorher = zuteilungen.load();
  for (int n = 0; n < 20; ++n) {
    b.baum->MeldeGezeichnet();
    EXPECT_FALSE(b.baum->Aktualisiere());
  }
  EXPECT_EQ(zuteilungen.load() - vorher, 0);
  EXPECT_EQ(b.baum->get_Stand(), stand);

  // What they follow still reaches them.
  label->set_Text(u"Zielordner:");
  quelle->RemoveAt(0);
  b.bank.Layout();
  b.baum->MeldeGezeichnet();
  ASSERT_TRUE(b.baum->Aktualisiere());
  EXPECT_EQ(b.Knoten(*box)->Name, u"Zielordner");
  ASSERT_NE(b.Knoten(*zeile), nullptr);
  EXPECT_EQ(b.Knoten(*zeile)->GroesseDesSatzes, 19);
  const BarriereStandPtr gelesen = b.baum->get_Stand();
  b.baum->set_Veraendert(true);
  b.baum->Aktualisiere();
  for (const auto& [id, neu] : b.Stand().get_Knoten()) {
    const BarriereKnoten* alt = gelesen->Finde(id);
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(BarriereKnoten::Unterschiede(*neu, *alt), BarriereEigenschaft::Keine) << id;
  }
}

}  // namespace
}  // namespace ostrel::ui
