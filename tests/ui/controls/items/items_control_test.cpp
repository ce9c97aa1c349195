// ItemsControl: the host from its template, containers piece by piece, the cap,
// the guarded update, own-container items, panel templates and the generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fehler.h"
#include "ui/controls/items/items_control.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "tests/ui/controls/items/meldungen.h"
#include "ui/core/anwendung.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {
namespace {

using test::Meldungen;

// Counts preparations and clearings; may add an item on each preparation.
struct Zaehler : ItemsControl {
  // Both counters only ever rise, so a test can tell a kept container from a rebuilt one: a
  // container that is merely moved leaves them unchanged.
  std::int32_t bereitet = 0, geraeumt = 0;
  // While this is set, each preparation changes the collection in the middle of the container
  // update that triggered it.
  bool nachlegen = false;
  // The base call comes before the extra Add, so the container is already prepared when the Add
  // re-enters the control with a new collection change.
  void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
    ++bereitet;
    ItemsControl::PrepareContainerForItemOverride(c, item);
    if (nachlegen) get_Items().Add(Wert(u"mehr"));
  }
  void ClearContainerForItemOverride(UIElement& c, const Wert& item) override {
    ++geraeumt;
    ItemsControl::ClearContainerForItemOverride(c, item);
  }
};

// Takes a snapshot of the host's children in visual order. The pointers own nothing and serve
// mainly for identity checks between two snapshots. A child that is no UIElement would leave a
// null entry, which keeps positions equal to child indices.
std::vector<UIElement*> Kinder(Panel& p) {
  std::vector<UIElement*> k;
  for (std::int32_t i = 0; i < p.get_Kinderzahl(); ++i) k.push_back(dynamic_cast<UIElement*>(p.GetVisualChild(i)));
  return k;
}

// Reads the item back from the property the control sets on each container, so a test can check
// the pairing without knowing the container's type. The pointer must not be null.
Wert Inhalt(UIElement* c) { return c->GetValue(ItemsControl::ElementDesContainersProperty); }

TEST(ItemsControl, HostAusDerVorlage) {
  auto c = std::make_shared<Zaehler>();
  for (int i = 0; i < 5; ++i) c->get_Items().Add(Wert(std::int64_t{i}));
  // Adding items builds nothing yet: the host comes from the template, and that is first applied
  // during Measure.
  EXPECT_EQ(c->get_ItemsHost(), nullptr);
  c->Measure(100, 100);
  Panel* host = c->get_ItemsHost();
  ASSERT_NE(dynamic_cast<StackPanel*>(host), nullptr);
  EXPECT_EQ(ItemsControl::GetItemsOwner(host), c.get());
  EXPECT_EQ(host->get_Kinderzahl(), 5);
  auto* erster = dynamic_cast<ContentPresenter*>(host->GetVisualChild(0));
  ASSERT_NE(erster, nullptr);
  EXPECT_EQ(erster->GetValue(ContentPresenter::ContentProperty), Wert(std::int64_t{0}));
  // The item has to be a value set on the container itself; a merely inherited or default value
  // would not tie this container to its item.
  EXPECT_TRUE(erster->HasLocalValue(ItemsControl::ElementDesContainersProperty));
  EXPECT_EQ(ItemsControl::ItemsControlFromItemContainer(erster), c.get());
  EXPECT_EQ(c->bereitet, 5);
}

TEST(ItemsControl, EinzelneAenderungen) {
  auto c = std::make_shared<Zaehler>();
  for (int i = 0; i < 5; ++i) c->get_Items().Add(Wert(std::int64_t{i}));
  c->Measure(100, 100);
  Panel& host = *c->get_ItemsHost();
  const auto vorher = Kinder(host);
  // Inserting at 2 turns 0 1 2 3 4 into 0 1 neu 2 3 4. The old container 2 must now stand at 3,
  // and only the new item is prepared, which takes the count from 5 to 6. No Measure runs in
  // between, so the host follows the change at once.
  c->get_Items().Insert(2, Wert(u"neu"));
  auto nachher = Kinder(host);
  ASSERT_EQ(nachher.size(), 6u);
  EXPECT_EQ(Inhalt(nachher[2]), Wert(u"neu"));
  EXPECT_EQ(nachher[0], vorher[0]);
  EXPECT_EQ(nachher[3], vorher[2]);
  EXPECT_EQ(c->bereitet, 6);
  // Removing the first item clears exactly one container, and the old second container moves up to
  // the front without being rebuilt.
  c->get_Items().RemoveAt(0);
  EXPECT_EQ(c->geraeumt, 1);
  EXPECT_EQ(Kinder(host)[0], vorher[1]);
  // A live source's move keeps the container and its preparation.
  c->get_Items().Clear();
  auto quelle = std::make_shared<BeobachtbareListe>();
  for (int i = 0; i < 4; ++i) quelle->Add(Wert(std::int64_t{i}));
  c->set_ItemsSource(quelle);
  const auto vorMove = Kinder(host);
  // The count is taken only now because the insert above and the four items of the new source have
  // already raised it.
  const std::int32_t bereitet = c->bereitet;
  // Moving 0 to 3 turns 0 1 2 3 into 1 2 3 0, so the first container ends up last and the second
  // one first.
  quelle->Move(0, 3);
  auto nachMove = Kinder(host);
  EXPECT_EQ(nachMove[3], vorMove[0]);
  EXPECT_EQ(nachMove[0], vorMove[1]);
  EXPECT_EQ(c->bereitet, bereitet);
  // Replacing an item, unlike moving it, costs one preparation, and the container at that index
  // then carries the new item.
  quelle->Replace(1, Wert(u"r"));
  EXPECT_EQ(Inhalt(Kinder(host)[1]), Wert(u"r"));
  EXPECT_EQ(c->bereitet, bereitet + 1);
}

TEST(ItemsControl, HinzuHinterDenKindernFuelltNeu) {
  auto c = std::make_shared<Zaehler>();
  auto quelle = std::make_shared<BeobachtbareListe>();
  c->set_ItemsSource(quelle);
  // Measuring with an empty source creates the host first. The later change of source then fills
  // this same host without another Measure, which is why the reference stays usable.
  c->Measure(100, 100);
  Panel& host = *c->get_ItemsHost();
  // Two items arrive together but are announced as one beyond the children.
  struct Falsch : IIndexierteQuelle, IBeobachtbareQuelle {
    // The list is open to the test, so it can grow without any announcement; the event is raised
    // by hand through the handler chain below.
    std::vector<Wert> e{Wert(u"a"), Wert(u"b"), Wert(u"c")};
    Handlerkette<const IElementFolge&, const SammlungsAenderung&> k;
    std::int32_t get_Count() const override { return static_cast<std::int32_t>(e.size()); }
    Wert get_Item(std::int32_t i) const override { return e[static_cast<std::size_t>(i)]; }
    // Finds nothing, whatever is asked. The expected children come out right all the same, so the
    // refill cannot depend on this lookup.
    std::int32_t IndexOf(const Wert&) const override { return -1; }
    Abo add_CollectionChanged(Handler h) override { return k.Abonniere(std::move(h)); }
  };
  auto falsch = std::make_shared<Falsch>();
  c->set_ItemsSource(falsch);
  // The host has three children when d arrives at index 3, but the event names index 9. No
  // container can be inserted there, so the control has to read the source again and ends with
  // four children.
  falsch->e.push_back(Wert(u"d"));
  falsch->k.Ausloesen(*falsch, SammlungsAenderung::Hinzu(Wert(u"d"), 9));
  EXPECT_EQ(host.get_Kinderzahl(), 4);
  EXPECT_EQ(Inhalt(Kinder(host)[3]), Wert(u"d"));
}

TEST(ItemsControl, DeckelEinmalGemeldet) {
  Meldungen m;
  auto c = std::make_shared<ItemsControl>();
  // 150,000 items exceed the cap by half, so the host stops at 100,000 children.
  auto quelle = std::make_shared<BeobachtbareListe>(std::vector<Wert>(150'000, Wert(u"x")));
  c->set_ItemsSource(quelle);
  c->Measure(100, 100);
  EXPECT_EQ(c->get_ItemsHost()->get_Kinderzahl(), 100'000);
  quelle->Add(Wert(u"y"));  // beyond the cap: refilled
  // A new format refills the host a further time. The message must still stand alone, and its text
  // still gives 150000 although the source now holds 150,001 items.
  c->SetValue(ItemsControl::ItemStringFormatProperty, std::u16string(u"N2"));
  EXPECT_EQ(c->get_ItemsHost()->get_Kinderzahl(), 100'000);
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0],
            "150000 Elemente in einem nicht virtualisierenden Panel: gezeigt werden die ersten 100000. Für grosse "
            "Listen ein VirtualizingStackPanel als ItemsPanel nehmen.");
}

TEST(ItemsControl, UnruhigeVorbereitungEndetNachAchtRunden) {
  Meldungen m;
  auto c = std::make_shared<Zaehler>();
  // Measuring while the list is empty creates the host before the flag is set, so the Add below
  // runs the container update directly and not in a later layout pass.
  c->Measure(100, 100);
  c->nachlegen = true;
  c->get_Items().Add(Wert(u"erstes"));
  ASSERT_EQ(m.texte.size(), 1u);
  EXPECT_EQ(m.texte[0], "Die Elemente ändern sich bei jedem Nachführen der Container erneut; der Rest entfällt.");
  c->nachlegen = false;
  // The last refill prepared as many containers as there were items when it began,
  // each adding one more.
  EXPECT_LT(c->get_ItemsHost()->get_Kinderzahl(), c->get_Items().get_Count());
  // With the message no longer marked as handled, the same endless growth reaches the caller of
  // Add as an exception.
  m.behandeln = false;
  c->nachlegen = true;
  EXPECT_THROW(c->get_Items().Add(Wert(u"noch")), UngueltigeOperation);
}

TEST(ItemsControl, EigenerContainerMitElternBekommtHuelle) {
  Meldungen m;  // the presenter cannot show an element placed elsewhere, and says so
  auto c = std::make_shared<ItemsControl>();
  auto frei = std::make_shared<StackPanel>();
  auto gebunden = std::make_shared<StackPanel>();
  auto anderer = std::make_shared<StackPanel>();
  // Only this panel gets a visual parent before it becomes an item. The free one can serve as its
  // own container; this one has to stay where it is and gets a presenter in its place.
  anderer->get_Children().Add(gebunden.get());
  c->get_Items().Add(Wert(frei));
  c->get_Items().Add(Wert(gebunden));
  c->Measure(100, 100);
  auto k = Kinder(*c->get_ItemsHost());
  EXPECT_EQ(k[0], frei.get());
  EXPECT_NE(dynamic_cast<ContentPresenter*>(k[1]), nullptr);
  EXPECT_EQ(gebunden->get_VisualParent(), anderer.get());
  // An index out of range yields null, while a null container further down is an error and throws.
  EXPECT_EQ(c->get_ItemContainerGenerator().ContainerFromIndex(-1), nullptr);
  EXPECT_EQ(c->get_ItemContainerGenerator().IndexFromContainer(k[1]), 1);
  // The bound panel is an item but not a container, so the lookup gives an empty value. Its
  // wrapper is the container and leads back to it.
  EXPECT_FALSE(c->get_ItemContainerGenerator().ItemFromContainer(gebunden.get()).get_IstDa());
  EXPECT_EQ(c->get_ItemContainerGenerator().ItemFromContainer(k[1]), Wert(gebunden));
  EXPECT_THROW(c->get_ItemContainerGenerator().IndexFromContainer(nullptr), NullArgumentFehler);
  EXPECT_EQ(m.texte.size(), 1u);
}

TEST(ItemsControl, PanelVorlagen) {
  EXPECT_THROW(ItemsPanelTemplate(nullptr), NullArgumentFehler);
  Meldungen m;
  auto c = std::make_shared<ItemsControl>();
  c->get_Items().Add(Wert(u"a"));
  c->SetValue(ItemsControl::ItemsPanelProperty,
              std::make_shared<const ItemsPanelTemplate>([kind = std::make_shared<StackPanel>()] {
                // The lambda captures the child to keep it alive, since the panel is handed only a
                // raw pointer. A panel that already has a child breaks the template's contract and
                // is reported.
                auto p = std::make_shared<StackPanel>();
                p->get_Children().Add(kind.get());
                return std::static_pointer_cast<Panel>(p);
              }));
  c->Measure(100, 100);
  // Comparing the whole vector also proves that this is the only message so far; the next check
  // looks at the last entry alone.
  EXPECT_EQ(m.texte, std::vector<std::string>{"Die Panel-Vorlage muss ein neues, leeres Panel liefern."});
  c->SetValue(ItemsControl::ItemsPanelProperty,
              std::make_shared<const ItemsPanelTemplate>([] { return std::shared_ptr<Panel>(); }));
  c->Measure(100, 100);
  EXPECT_EQ(m.texte.back(), "Die Panel-Vorlage hat kein Panel geliefert.");
  c->SetValue(ItemsControl::ItemsPanelProperty, std::make_shared<const ItemsPanelTemplate>([] {
                return std::static_pointer_cast<Panel>(std::make_shared<VirtualizingStackPanel>());
              }));
  c->Measure(100, 100);
  EXPECT_NE(c->get_VirtuellerHost(), nullptr);
  EXPECT_THROW(ItemsControl::ElementPanel(nullptr), NullArgumentFehler);
  EXPECT_THROW(ItemsControl::GetItemsOwner(nullptr), NullArgumentFehler);
}

TEST(ItemsControl, VorlageOhneHostLoestDenAlten) {
  auto c = std::make_shared<Zaehler>();
  c->get_Items().Add(Wert(u"a"));
  c->get_Items().Add(Wert(u"b"));
  c->Measure(100, 100);
  // This reference keeps the old host alive after the control lets go of it, so the checks below
  // can still look at it.
  std::shared_ptr<Visual> alt = c->get_ItemsHost()->shared_from_this();
  // The new template's root is a plain StackPanel that is not registered as items host. The
  // control must then give up the old host completely: children removed, both containers cleared
  // and the owner link reset.
  c->SetValue(Control::TemplateProperty, ControlTemplate::Fuer<ItemsControl>([](ItemsControl&, VorlagenKontext&) {
                return std::static_pointer_cast<FrameworkElement>(std::make_shared<StackPanel>());
              }));
  c->Measure(100, 100);
  EXPECT_EQ(c->get_ItemsHost(), nullptr);
  EXPECT_EQ(alt->get_Kinderzahl(), 0);
  EXPECT_EQ(c->geraeumt, 2);
  EXPECT_EQ(alt->GetValue(ItemsControl::ItemsOwnerProperty), nullptr);
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

TEST(ItemsControl, EigenschaftenUndVorbereitung) {
  auto c = std::make_shared<ItemsControl>();
  c->SetValue(ItemsControl::CanReorderItemsProperty, true);
  // Nothing has set AllowDrop at this point; allowing reordering alone turns it on.
  EXPECT_TRUE(c->GetValue(UIElement::AllowDropProperty));
  c->SetValue(UIElement::AllowDropProperty, false);  // the local level wins over the theme's
  c->SetValue(ItemsControl::CanReorderItemsProperty, false);
  EXPECT_FALSE(c->GetValue(UIElement::AllowDropProperty));
  c->get_Items().Add(Wert(u"a"));
  c->SetValue(ItemsControl::ItemStringFormatProperty, std::u16string(u"N2"));
  c->Measure(100, 100);
  auto* p = dynamic_cast<ContentPresenter*>(c->get_ItemsHost()->GetVisualChild(0));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetValue(ContentPresenter::ContentStringFormatProperty), std::u16string(u"N2"));
  EXPECT_EQ(p->GetValue(FrameworkElement::DataContextProperty), c->get_Items().get_Item(0).get_Geteilt());
  // Without this check the comparison above would also pass if both sides were null.
  EXPECT_NE(p->GetValue(FrameworkElement::DataContextProperty), nullptr);
  // A refresh makes new containers for the new format.
  c->SetValue(ItemsControl::ItemStringFormatProperty, std::u16string(u"F1"));
  // The child is fetched again because the refresh replaced the container, so the earlier pointer
  // must not be used any more.
  auto* neu = dynamic_cast<ContentPresenter*>(c->get_ItemsHost()->GetVisualChild(0));
  EXPECT_EQ(neu->GetValue(ContentPresenter::ContentStringFormatProperty), std::u16string(u"F1"));
  // Index 5 lies beyond the single item and yields a height of 0 instead of an error.
  EXPECT_EQ(c->ZeilenHoehe(5), 0);
}

TEST(ItemsControl, BringIndexIntoViewDurchDenViewer) {
  auto viewer = std::make_shared<ScrollViewer>();
  // With the bar hidden the content can still scroll and the viewport keeps its full height of
  // 100, on which the expected offsets rest.
  viewer->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Hidden);
  struct Feste : ItemsControl {
    std::shared_ptr<UIElement> GetContainerForItemOverride() override {
      auto p = std::make_shared<StackPanel>();
      p->SetValue(FrameworkElement::HeightProperty, 20.0);
      return p;
    }
  };
  auto c = std::make_shared<Feste>();
  for (int i = 0; i < 50; ++i) c->get_Items().Add(Wert(std::int64_t{i}));
  viewer->set_Content(c.get());
  viewer->Measure(100, 100);
  viewer->Arrange(0, 0, 100, 100);
  // Row 30 spans 600 to 620 and lies below the viewport, so scrolling stops as soon as its lower
  // edge is visible: 620 - 100 = 520.
  c->BringIndexIntoView(30);
  EXPECT_EQ(viewer->get_Offset().Y, 31 * 20 - 100);
  // Row 2 spans 40 to 60 and now lies above the viewport, so its upper edge decides and the offset
  // becomes 40.
  c->BringIndexIntoView(2);
  viewer->Measure(100, 100);
  viewer->Arrange(0, 0, 100, 100);
  EXPECT_EQ(viewer->get_Offset().Y, 40);
  // One index before the first item and one just past the last; both are ignored and leave the
  // offset alone.
  c->BringIndexIntoView(-1);
  c->BringIndexIntoView(50);
  EXPECT_EQ(viewer->get_Offset().Y, 40);
}

}  // namespace
}  // namespace ostrel::ui

#include "ui/controls/items/data_grid.h"

namespace ostrel::ui {
namespace {

// The grid is only the theme's target type: an items control showing its items the
// base way.
TEST(DataGrid, AnItemsControlOfItsOwnType) {
  auto g = std::make_shared<DataGrid>();
  for (int i = 0; i < 3; ++i) g->get_Items().Add(Wert(std::int64_t{i}));
  g->Measure(100, 100);
  ASSERT_NE(g->get_ItemsHost(), nullptr);
  EXPECT_EQ(g->get_ItemsHost()->get_Kinderzahl(), 3);
  // Converting to std::string compares the characters and not two pointers.
  EXPECT_EQ(g->get_Typ().Name(), std::string("DataGrid"));
  EXPECT_TRUE(g->get_Typ().IstAbgeleitetVon(ItemsControl::KlassenTyp()));
}

}  // namespace
}  // namespace ostrel::ui
