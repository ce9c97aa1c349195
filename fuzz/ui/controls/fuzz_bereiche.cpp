// Random pointer, key and frame sequences through a scroll viewer's bar, a slider and a
// grid splitter in one window: after every step each value lies in its range, a thumb
// drags only between one DragStarted and one DragCompleted, and once every pointer is
// up nothing holds a capture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/grid_splitter.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/slider.h"
#include "ui/layout/scroll_viewer.h"

using namespace ostrel::ui;

namespace {

// Counts the drag events of every thumb below the root, and checks their order.
struct Ziehbuch {
  // Drags that have started and not yet completed, summed over the thumbs below the root. With two
  // pointers it can reach 2. It must be 0 again at the end of an input.
  int offen = 0;
  // The handlers sit on the root, so the thumb comes from the event's source. Two lambdas hold
  // this, so the object must not be moved or copied after the call.
  void Hoere(UIElement& wurzel) {
    wurzel.AddHandler(Thumb::DragStartedEvent, [this](UIElement&, ZiehArgs& a) {
      auto* t = dynamic_cast<Thumb*>(a.get_Source());
      if (!t || !t->get_IsDragging()) std::abort();
      ++offen;
    }, true);
    wurzel.AddHandler(Thumb::DragDeltaEvent, [](UIElement&, ZiehArgs& a) {
      auto* t = dynamic_cast<Thumb*>(a.get_Source());
      if (!t || !t->get_IsDragging()) std::abort();
    }, true);
    wurzel.AddHandler(Thumb::DragCompletedEvent, [this](UIElement&, ZiehArgs& a) {
      auto* t = dynamic_cast<Thumb*>(a.get_Source());
      // IsDragging must already be off when the completion is raised. The short circuit leaves the
      // count alone if an earlier test fails; a second completion after one start gives -1 and
      // aborts.
      if (!t || t->get_IsDragging() || --offen < 0) std::abort();
    }, true);
  }
};

struct Lauf {
  std::shared_ptr<test::Feld> tafel = test::NeuesFeld("tafel");
  std::shared_ptr<ScrollViewer> sicht = std::make_shared<ScrollViewer>();
  std::shared_ptr<test::Feld> inhalt = test::NeuesFeld("inhalt", 184, 2000);
  std::shared_ptr<Slider> regler = std::make_shared<Slider>();
  std::shared_ptr<Grid> raster = std::make_shared<Grid>();
  std::shared_ptr<GridSplitter> teiler = std::make_shared<GridSplitter>();
  std::unique_ptr<test::Fensterbank> w;
  Ziehbuch buch;
  std::int64_t zeit = 0;

  Lauf() {
    ScrollBar::Anmelden();
    sicht->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Visible);
    sicht->set_Content(inhalt.get());
    regler->SetValue(Slider::TickPlacementProperty, TickPlacement::Both);
    // Pruefe reads columns 0 and 1, so this count and the loop there must stay equal.
    for (int i = 0; i < 2; ++i) raster->get_ColumnDefinitions().Add(std::make_shared<ColumnDefinition>());
    teiler->SetValue(FrameworkElement::WidthProperty, 5.0);
    raster->get_Children().Add(teiler.get());
    tafel->AddVisualChild(sicht.get());
    tafel->AddVisualChild(regler.get());
    tafel->AddVisualChild(raster.get());
    // One rectangle per child, in the order added above: y = 225 falls on the slider, y = 275 on
    // the grid.
    tafel->lagen = {{0, 0, 200, 200}, {0, 210, 200, 30}, {0, 250, 200, 50}};
    w = std::make_unique<test::Fensterbank>(tafel, 200, 300);
    buch.Hoere(*tafel);
  }

  void Pruefe() const {
    auto* bar = dynamic_cast<const ScrollBar*>(sicht->Leiste(0));
    // If there is no scroll bar, the null pointer stays null through the cast and is skipped.
    for (const RangeBase* r : {static_cast<const RangeBase*>(bar), static_cast<const RangeBase*>(regler.get())}) {
      if (!r) continue;
      const double v = r->get_Value();
      // The range test is negated as a whole so that NaN, which fails every comparison, aborts
      // too.
      if (!(v >= r->GetValue(RangeBase::MinimumProperty) && v <= r->GetValue(RangeBase::MaximumProperty))) std::abort();
    }
    const auto o = sicht->get_Offset();
    // With an extent of 2000 and a viewport of 200 the offset may run from 0 to 1800. Content
    // shorter than the viewport leaves only 0.
    if (o.Y < 0 || o.Y > std::max(sicht->get_Extent().Height - sicht->get_Viewport().Height, 0.0)) std::abort();
    for (std::int32_t i = 0; i < 2; ++i) {
      const auto c = raster->get_ColumnDefinitions().get_Item(i);
      if (c->get_ActualLength() < c->get_MinLength() - 1e-9) std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Lauf l;
  bool unten[2] = {false, false};
  const Key tasten[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::PageUp, Key::PageDown, Key::Home, Key::End,
                        Key::Escape, Key::Tab};
  // Three bytes make a step, at most 400 steps run, and one or two bytes left over are ignored.
  for (std::size_t i = 0; i + 3 <= groesse && i < 3 * 400; i += 3) {
    const std::uint8_t art = daten[i], a = daten[i + 1], b = daten[i + 2];
    // The bits of art serve several choices at once. For 0x47 the pointer is 2, the action is 3,
    // bit 0x40 turns the release into a cancel, and the time moves on by 2 * 9 = 18.
    const std::uint32_t id = 1 + art % 2;
    const double x = a * 200.0 / 255, y = b * 300.0 / 255;
    l.zeit += (art >> 5) * 9;
    // A reference, so the cases below update the state of this step's pointer. Presses and
    // releases are sent only when they change it, which keeps them paired per pointer.
    bool& u = unten[id - 1];
    const auto zeiger = [&](EingabeArt e, ZeigerTasten gedrueckt) {
      l.w->Sende(EingabeEreignis::Zeiger(e, id, ZeigerArt::Maus, gedrueckt, ZeigerTasten::Links, ModifierKeys::None,
                                         l.zeit, x, y, 0.5f));
    };
    switch ((art >> 1) % 8) {
      case 0:
        if (!u) zeiger(EingabeArt::ZeigerGedrueckt, ZeigerTasten::Links);
        u = true;
        break;
      case 1:
      case 2:
        zeiger(EingabeArt::ZeigerBewegt, u ? ZeigerTasten::Links : ZeigerTasten::Keine);
        break;
      case 3:
        if (u) zeiger(art & 0x40 ? EingabeArt::ZeigerAbgebrochen : EingabeArt::ZeigerLosgelassen, ZeigerTasten::Keine);
        u = false;
        break;
      case 4: l.w->Taste(tasten[a % 10]); break;
      case 5: l.w->Rahmen(l.zeit); break;
      case 6:
        if (a % 3 == 0) l.w->eingabe.Fokussiere(l.regler.get());
        if (a % 3 == 1) l.w->eingabe.Fokussiere(l.teiler.get());
        if (a % 3 == 2) l.regler->SetValue(Slider::TickFrequencyProperty, b / 16.0);
        break;
      case 7:
        l.regler->SetValue(Slider::IsSnapToTickEnabledProperty, (a & 1) != 0);
        l.teiler->SetValue(GridSplitter::ShowsPreviewProperty, (b & 1) != 0);
        break;
    }
    // The checks read extents, viewports and column widths, so layout has to run first.
    l.w->Layout();
    l.Pruefe();
  }
  // Pointers still down are released here; without this a capture left at the end would be
  // legitimate and the checks below would prove nothing.
  for (std::uint32_t k = 0; k < 2; ++k)
    if (unten[k])
      l.w->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, 1 + k, ZeigerArt::Maus, ZeigerTasten::Keine,
                                         ZeigerTasten::Links, ModifierKeys::None, ++l.zeit, 0, 0, 0.5f));
  // Runs frames 16 apart until one returns false, or 200 have passed.
  for (int n = 0; n < 200 && l.w->Rahmen(l.zeit += 16); ++n) {
  }
  for (std::uint32_t k = 1; k <= 2; ++k)
    if (l.w->eingabe.Fang(k)) std::abort();
  if (l.buch.offen != 0) std::abort();
  return 0;
}
