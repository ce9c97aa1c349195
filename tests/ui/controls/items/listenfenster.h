/*
 * Wires integers or strings through an observable source into a list, hangs the list in a root,
 * gives that root a renderer and draws a first frame, all in one constructor. Layout and drawing
 * then run only when Bild is called, at a fixed 800 by 600. A caller changes the scene through the
 * list, its source, Viewer or Host and calls Bild again to see the effect.
 */
#pragma once
// A list of n rows in a selector whose template is a scroll viewer over a virtualizing
// stack panel, in a window root drawn by the per-window renderer (the headless
// window's): what the picture test looks at and the scrolling benchmark measures.
// Rows are bars whose colour and length follow their item (an integer) and whose
// face changes when selected; the brushes are made once, so drawing allocates nothing.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "base/text.h"

#include "graphics/pinsel.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {

// The order matters because OnRender picks by position: 0 and 1 are the grounds of even and odd
// rows, 2 the selected ground, 3 the bar.
inline const std::array<graphics::BrushPtr, 4>& Balkenpinsel() {
  static const std::array<graphics::BrushPtr, 4> p = {
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 250, 250, 252}),
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 236, 239, 244}),
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 95, 184}),
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 40, 150, 90})};
  return p;
}

class Balken : public FrameworkElement {
  OSTREL_KLASSE(Balken, FrameworkElement)

 public:
  Balken() { abo_ = Abonniere(static_cast<const OstrelProperty<>*>(Selector::IsSelectedProperty), [this] { InvalidateVisual(); }); }
  // Variable rows: an item's height, 20 + (item mod 3) × 6, when asked to.
  bool variabel = false;
  std::int64_t Zahl() const {
    const Wert w = GetValue(ItemsControl::ElementDesContainersProperty);
    const auto* z = w.Als<std::int64_t>();
    // A row without an integer item reads as -1, and the arithmetic below still works: with
    // variable rows -1 % 3 gives a height of 14, and -1 % 97 a bar 13 wide.
    return z ? *z : -1;
  }
  graphics::Size MeasureOverride(double width, double) override {
    return {std::isfinite(width) ? width : 100, variabel ? 20.0 + static_cast<double>(Zahl() % 3) * 6 : 24.0};
  }
  void OnRender(DrawingContext& k) override {
    const auto& p = Balkenpinsel();
    const auto& l = get_Lage();
    const std::int64_t z = Zahl();
    const bool gewaehlt = GetValue(Selector::IsSelectedProperty);
    k.DrawRectangle(gewaehlt ? p[2] : p[static_cast<std::size_t>(z & 1)], nullptr, {0, 0, l.Width, l.Height});
    // The remainder keeps the bar inside the window: item 100 gives 20 + 3 × 7 = 41, and the
    // longest, item 96, gives 692 and ends at 700 of 800.
    k.DrawRectangle(p[3], nullptr, {8, 6, 20.0 + static_cast<double>(z % 97) * 7, l.Height - 12});
  }

 private:
  Abmeldung abo_;
};

class Balkenliste : public Selector {
  OSTREL_KLASSE(Balkenliste, Selector)

 public:
  bool variabel = false;
  bool text = false;  // rows of text in the base container (a ContentPresenter)
  std::shared_ptr<UIElement> GetContainerForItemOverride() override {
    if (text) return Selector::GetContainerForItemOverride();
    auto b = std::make_shared<Balken>();
    b->variabel = variabel;
    return b;
  }
  void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
    Selector::PrepareContainerForItemOverride(c, item);
    // A row subscribes only to its selection, not to its item, so a container given another item
    // must be told to draw and measure again, or it could keep the old bar and height.
    c.InvalidateVisual();
    c.InvalidateMeasure();
  }
  ControlTemplatePtr get_StandardVorlage() const override {
    static const ControlTemplatePtr v =
        ControlTemplate::Fuer<Balkenliste>([](Balkenliste&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
          auto viewer = std::make_shared<ScrollViewer>();
          viewer->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Hidden);
          auto host = ItemsControl::ElementPanel(&k);
          viewer->set_Content(host.get());
          return viewer;
        });
    return v;
  }
};

struct Listenfenster {
  static constexpr double Breite = 800, Hoehe = 600;
  // Members are destroyed in reverse order, so the renderer goes before the root it was built on,
  // and the root before the list.
  std::shared_ptr<Balkenliste> liste = std::make_shared<Balkenliste>();
  std::shared_ptr<BeobachtbareListe> quelle;
  std::shared_ptr<Fensterwurzel> wurzel;
  std::unique_ptr<Darstellung> darstellung;

  explicit Listenfenster(std::int32_t n, bool variabel = false, bool text = false) {
    // Both flags must be set before the items arrive: GetContainerForItemOverride reads them when
    // it makes a container, and later changes do not reach rows already made.
    liste->variabel = variabel;
    liste->text = text;
    liste->SetValue(ItemsControl::ItemsPanelProperty, std::make_shared<const ItemsPanelTemplate>([variabel] {
                      auto v = std::make_shared<VirtualizingStackPanel>();
                      // Must equal the 24 that MeasureOverride returns for uniform rows. Variable
                      // rows leave it unset because their heights differ, for example 20, 26 and
                      // 32 for items 0, 1 and 2.
                      if (!variabel) v->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 24.0);
                      return std::static_pointer_cast<ui::Panel>(v);
                    }));
    std::vector<Wert> e;
    // n must not be negative: the cast would turn -1 into a huge size and reserve would throw.
    e.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
      if (text)
        e.emplace_back(u"Zeile " + Utf8ZuUtf16(std::to_string(i)));
      else
        e.emplace_back(std::int64_t{i});
    }
    quelle = std::make_shared<BeobachtbareListe>(std::move(e));
    liste->set_ItemsSource(quelle);
    wurzel = std::make_shared<Fensterwurzel>(liste);
    darstellung = std::make_unique<Darstellung>(wurzel);
    Bild();
  }
  ScrollViewer* Viewer() const { return dynamic_cast<ScrollViewer*>(liste->get_Vorlagenwurzel().get()); }
  VirtualizingStackPanel* Host() const { return liste->get_VirtuellerHost(); }
  // Layout runs first so that the drawing sees current positions. The span owns nothing, so copy
  // the rectangles if they must outlast the next frame.
  std::span<const raster::PixelRechteck> Bild() {
    LayoutManager::Aktualisiere(wurzel.get(), Breite, Hoehe);
    return darstellung->Zeichne(Breite, Hoehe, 1);
  }
};

}  // namespace ostrel::ui::test
