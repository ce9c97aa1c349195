/*
 * Lays out two panels with a draggable divider, and resizes a docked element from a divider of its
 * own. In the container, property changes, template application and arranges with a new length
 * lead to one layout routine, which rewrites the tracks of an inner grid. A finished move of the
 * grid's divider is read back from the first track into the distance property, whose change
 * callback runs that routine again. The docked splitter has no grid: drag and key input both end
 * in one clamped write to the neighbour's width or height, and the space left over must be
 * recorded before that write.
 */
#include "ui/controls/split_container.h"

#include <algorithm>
#include <cmath>

#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"

namespace ostrel::ui {

namespace {
bool Mass_(const double& w) { return std::isfinite(w) && w >= 0; }
// Change callback shared by the layout properties. It can fire before a template exists, in which
// case Neuordnen returns at once and OnApplyTemplate catches up later.
void Ordne(OstrelObject& o) { static_cast<SplitContainer&>(o).Neuordnen(); }
bool Senkrecht(const OstrelObject& o) {
  return o.GetValue(SplitContainer::OrientationProperty) == ui::Orientation::Vertical;
}
}  // namespace

std::string_view NameVon(FixedPanel f) noexcept {
  switch (f) {
    case FixedPanel::None: return "None";
    case FixedPanel::Panel1: return "Panel1";
    case FixedPanel::Panel2: return "Panel2";
  }
  return "?";
}

// Rejects NaN, infinity and negative sizes before they are stored, so the track arithmetic in
// Neuordnen starts from finite values.
OstrelProperty<double>* SplitContainer::Mass(std::u16string_view name, double standard) {
  return OstrelProperty<>::Register<SplitContainer, double>(
      name, {.Standardwert = standard,
             .Geaendert = [](OstrelObject& o, const double&, const double&) { Ordne(o); },
             .Pruefe = Mass_});
}
OstrelProperty<bool>* SplitContainer::Schalter(std::u16string_view name) {
  return OstrelProperty<>::Register<SplitContainer, bool>(
      name, {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Ordne(o); }});
}

// The panel contents need no change callback, because the template binds them straight to the two
// presenters and they don't affect the track lengths.
OstrelProperty<Wert>* const SplitContainer::Panel1Property = OstrelProperty<>::Register<SplitContainer, Wert>(u"Panel1");
OstrelProperty<Wert>* const SplitContainer::Panel2Property = OstrelProperty<>::Register<SplitContainer, Wert>(u"Panel2");
// The check admits the numeric values 0 and 1, which keeps out a number cast to the enum from
// elsewhere.
OstrelProperty<ui::Orientation>* const SplitContainer::OrientationProperty =
    OstrelProperty<>::Register<SplitContainer, ui::Orientation>(
        u"Orientation", {.Standardwert = ui::Orientation::Vertical,
                         .Geaendert = [](OstrelObject& o, const ui::Orientation&, const ui::Orientation&) { Ordne(o); },
                         .Pruefe = [](const ui::Orientation& w) { return static_cast<std::uint8_t>(w) < 2; }});
OstrelProperty<double>* const SplitContainer::SplitterDistanceProperty = Mass(u"SplitterDistance", 50);
OstrelProperty<double>* const SplitContainer::SplitterWidthProperty = Mass(u"SplitterWidth", 4);
OstrelProperty<double>* const SplitContainer::Panel1MinSizeProperty = Mass(u"Panel1MinSize", 25);
OstrelProperty<double>* const SplitContainer::Panel2MinSizeProperty = Mass(u"Panel2MinSize", 25);
OstrelProperty<ui::FixedPanel>* const SplitContainer::FixedPanelProperty =
    OstrelProperty<>::Register<SplitContainer, ui::FixedPanel>(
        u"FixedPanel", {.Geaendert = [](OstrelObject& o, const ui::FixedPanel&, const ui::FixedPanel&) { Ordne(o); },
                        .Pruefe = [](const ui::FixedPanel& w) { return static_cast<std::uint8_t>(w) < 3; }});
OstrelProperty<bool>* const SplitContainer::IsSplitterFixedProperty = Schalter(u"IsSplitterFixed");
OstrelProperty<bool>* const SplitContainer::Panel1CollapsedProperty = Schalter(u"Panel1Collapsed");
OstrelProperty<bool>* const SplitContainer::Panel2CollapsedProperty = Schalter(u"Panel2Collapsed");

SplitContainer::SplitContainer() {
  // The override applies to the class, not the instance, so a function-local static runs it once,
  // at the first construction.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

ControlTemplatePtr SplitContainer::get_StandardVorlage() const {
  // One template object serves all instances; its builder creates fresh parts for each
  // application. The part names must match those OnApplyTemplate looks up, since a missing part
  // makes Neuordnen do nothing.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<SplitContainer>([](SplitContainer&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto raster = k.Teil(u"PART_Raster", std::make_shared<Grid>());
        auto eins = k.Teil(u"PART_Bereich1", std::make_shared<ContentPresenter>());
        k.Binde<Wert>(eins.get(), ContentPresenter::ContentProperty, Panel1Property);
        auto zwei = k.Teil(u"PART_Bereich2", std::make_shared<ContentPresenter>());
        k.Binde<Wert>(zwei.get(), ContentPresenter::ContentProperty, Panel2Property);
        auto teiler = k.Teil(u"PART_Teiler", std::make_shared<GridSplitter>());
        teiler->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
        raster->get_Children().Add(eins.get());
        raster->get_Children().Add(zwei.get());
        raster->get_Children().Add(teiler.get());
        return raster;
      });
  return vorlage;
}

void SplitContainer::OnApplyTemplate() {
  raster_ = GetTemplateChild<Grid>(u"PART_Raster");
  bereich1_ = GetTemplateChild<ContentPresenter>(u"PART_Bereich1");
  bereich2_ = GetTemplateChild<ContentPresenter>(u"PART_Bereich2");
  teiler_ = GetTemplateChild<GridSplitter>(u"PART_Teiler");
  // Three tracks go on both axes, although one axis at a time is divided. That lets Neuordnen
  // switch Orientation later without adding or removing definitions.
  if (raster_) {
    for (int i = 0; i < 3; ++i) {
      raster_->get_ColumnDefinitions().Add(std::make_shared<ColumnDefinition>());
      raster_->get_RowDefinitions().Add(std::make_shared<RowDefinition>());
    }
  }
  if (teiler_) {
    teiler_->SetValue(GridSplitter::ResizeBehaviorProperty, GridResizeBehavior::PreviousAndNext);
    // Judges a proposed size of the first track. With length 200, divider 4 and both minimums 25,
    // it accepts 25 to 171. Before the first arrange there is no length to test against, so every
    // move is accepted.
    teiler_->PruefeVerschiebung = [this](double erste) {
      if (!laenge_) return true;
      const double breite = GetValue(SplitterWidthProperty);
      return erste >= GetValue(Panel1MinSizeProperty) &&
             *laenge_ - breite - erste >= GetValue(Panel2MinSizeProperty);
    };
    // Takes the laid-out length of the first track, from the column or row set that Orientation
    // divides, and stores it as the distance. If that changes the value, the property callback
    // rewrites the tracks.
    teiler_->Verschoben = [this] {
      if (!raster_) return;
      const bool s = Senkrecht(*this);
      const double erste = s ? raster_->get_ColumnDefinitions().get_Item(0)->get_ActualLength()
                             : raster_->get_RowDefinitions().get_Item(0)->get_ActualLength();
      SetValue(SplitterDistanceProperty, erste);
    };
  }
  // Properties set before the template existed had no effect on the grid, so they are applied
  // here.
  Neuordnen();
}

// A vertical divider splits the width, a horizontal one the height.
double SplitContainer::Laenge(double width, double height) const { return Senkrecht(*this) ? width : height; }

// The upper bound leaves room for the divider and Panel2's minimum: length 200, divider 4 and
// minimum 25 give 171, so a distance of 180 shows as 171. In a container of 40 the bound drops to
// 11, and the outer max lets Panel1's minimum of 25 win. The stored property is not changed.
double SplitContainer::WirksamerAbstand(double laenge) const {
  const double breite = GetValue(SplitterWidthProperty);
  const double oben = laenge - breite - GetValue(Panel2MinSizeProperty);
  return std::max(std::min(GetValue(SplitterDistanceProperty), oben), GetValue(Panel1MinSizeProperty));
}

void SplitContainer::Neuordnen() {
  // All four parts are needed; property callbacks may arrive before the template has supplied
  // them.
  if (!raster_ || !bereich1_ || !bereich2_ || !teiler_) return;
  const bool s = Senkrecht(*this);
  const bool zu1 = GetValue(Panel1CollapsedProperty), zu2 = GetValue(Panel2CollapsedProperty);
  const double breite = GetValue(SplitterWidthProperty);
  const ui::FixedPanel fest = GetValue(FixedPanelProperty);
  // Until the first arrange the length is unknown, so the raw distance is used as pixels and
  // Panel2 takes the remainder, whatever FixedPanel says.
  const double abstand = laenge_ ? WirksamerAbstand(*laenge_) : GetValue(SplitterDistanceProperty);
  GridLength l1 = GridLength::Pixel(abstand), l2 = GridLength::Star(1);
  // Panel2 gets pixels and Panel1 the remainder: length 200, divider 4 and distance 50 give Panel2
  // 146.
  if (fest == ui::FixedPanel::Panel2 && laenge_) {
    l1 = GridLength::Star(1);
    l2 = GridLength::Pixel(std::max(*laenge_ - breite - abstand, 0.0));
  } else if (fest == ui::FixedPanel::None && laenge_) {
    // Neither panel fixed: both keep their share when the container's size changes.
    l1 = GridLength::Star(std::max(abstand, 0.0));
    // The star weights are the pixel sizes themselves, so length 200, divider 4 and distance 50
    // give 50 to 146.
    l2 = GridLength::Star(std::max(*laenge_ - breite - abstand, 0.0));
  }
  GridLength lt = GridLength::Pixel(breite);
  // Collapsing overrides the FixedPanel choice: the divider's track goes to zero and an open panel
  // takes everything. With both collapsed, all three tracks are zero. The minimums below are
  // dropped too, since they would hold a collapsed track open.
  if (zu1 || zu2) {
    l1 = zu1 ? GridLength::Pixel(0) : GridLength::Star(1);
    l2 = zu2 ? GridLength::Pixel(0) : GridLength::Star(1);
    lt = GridLength::Pixel(0);
  }
  const GridLength laengen[3] = {l1, lt, l2};
  // The minimum sizes as the tracks' minimums, so the splitter stops at them itself.
  const double mindestens[3] = {zu1 || zu2 ? 0 : GetValue(Panel1MinSizeProperty), 0,
                                zu1 || zu2 ? 0 : GetValue(Panel2MinSizeProperty)};
  // Both axes are rewritten on each run, so lengths and minimums left from the previous
  // Orientation don't linger on the undivided axis.
  for (std::int32_t i = 0; i < 3; ++i) {
    auto spalte = raster_->get_ColumnDefinitions().get_Item(i);
    auto zeile = raster_->get_RowDefinitions().get_Item(i);
    spalte->set_Length(s ? laengen[i] : GridLength::Star(1));
    zeile->set_Length(s ? GridLength::Star(1) : laengen[i]);
    spalte->set_MinLength(s ? mindestens[i] : 0);
    zeile->set_MinLength(s ? 0 : mindestens[i]);
  }
  // Sets position and span on both axes for the same reason. For a vertical divider, index 2 means
  // column 2 with span 1, and row 0 with span 3, so the panel covers the full height.
  auto setzeZelle = [s](UIElement& e, std::int32_t i) {
    e.SetValue(s ? Grid::ColumnProperty : Grid::RowProperty, i);
    e.SetValue(s ? Grid::ColumnSpanProperty : Grid::RowSpanProperty, 1);
    e.SetValue(s ? Grid::RowProperty : Grid::ColumnProperty, 0);
    e.SetValue(s ? Grid::RowSpanProperty : Grid::ColumnSpanProperty, 3);
  };
  setzeZelle(*bereich1_, 0);
  setzeZelle(*teiler_, 1);
  setzeZelle(*bereich2_, 2);
  bereich1_->SetValue(Visual::VisibilityProperty, zu1 ? Visibility::Collapsed : Visibility::Visible);
  bereich2_->SetValue(Visual::VisibilityProperty, zu2 ? Visibility::Collapsed : Visibility::Visible);
  teiler_->SetValue(Visual::VisibilityProperty, zu1 || zu2 ? Visibility::Collapsed : Visibility::Visible);
  teiler_->SetValue(GridSplitter::ResizeDirectionProperty, s ? GridResizeDirection::Columns : GridResizeDirection::Rows);
  teiler_->SetValue(UIElement::IsEnabledProperty, !GetValue(IsSplitterFixedProperty));
  raster_->InvalidateMeasure();
}

graphics::Size SplitContainer::ArrangeOverride(double width, double height) {
  const double l = Laenge(width, height);
  // Neuordnen invalidates the grid's measure, so it must not run on each arrange; an unchanged
  // length skips it.
  if (!laenge_ || *laenge_ != l) {
    const std::optional<double> vorher = laenge_;
    // Must be stored before SetValue below, because the property callback runs Neuordnen, which
    // reads the new length. Growing from 200 to 260 with divider 4 moves a distance of 50 to 110,
    // and Panel2 stays at 146.
    laenge_ = l;
    // A fixed second panel keeps its size: the distance takes the change.
    if (vorher && GetValue(FixedPanelProperty) == ui::FixedPanel::Panel2)
      SetValue(SplitterDistanceProperty, std::max(GetValue(SplitterDistanceProperty) + (l - *vorher), 0.0));
    else
      Neuordnen();
  }
  return Control::ArrangeOverride(width, height);
}

// ----- Splitter --------------------------------------------------------------------

OstrelProperty<double>* const Splitter::SplitterWidthProperty = OstrelProperty<>::Register<Splitter, double>(
    u"SplitterWidth",
    {.Standardwert = 3,
     .Geaendert = [](OstrelObject& o, const double&, const double&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
     .Pruefe = [](const double& w) { return std::isfinite(w) && w >= 0 && w <= HoechsteBreite; }});
// The two minimums and the key step have no change callback; they are read at the next resize and
// don't move the neighbour by themselves.
OstrelProperty<double>* const Splitter::MinSizeProperty =
    OstrelProperty<>::Register<Splitter, double>(u"MinSize", {.Standardwert = 25, .Pruefe = Mass_});
OstrelProperty<double>* const Splitter::MinExtraProperty =
    OstrelProperty<>::Register<Splitter, double>(u"MinExtra", {.Standardwert = 25, .Pruefe = Mass_});
OstrelProperty<double>* const Splitter::KeyboardIncrementProperty = OstrelProperty<>::Register<Splitter, double>(
    u"KeyboardIncrement", {.Standardwert = 10, .Pruefe = [](const double& w) { return std::isfinite(w) && w > 0; }});

Splitter::Splitter() {
  // Class handlers are registered once for the type; doing it per instance would run each handler
  // several times for one event.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragStartedEvent, [](UIElement& e, ZiehArgs& a) {
          // Drag events can also come from another thumb inside this element; the source check
          // keeps those from resizing the neighbour.
          if (a.get_Source() == &e) static_cast<Splitter&>(e).ZiehenBeginnt(a);
        });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragDeltaEvent, [](UIElement& e, ZiehArgs& a) {
          if (a.get_Source() == &e) static_cast<Splitter&>(e).Gezogen(a);
        });
    EventManager::RegisterClassHandler<ZiehArgs>(
        typ, Thumb::DragCompletedEvent, [](UIElement& e, ZiehArgs& a) {
          if (a.get_Source() == &e) static_cast<Splitter&>(e).ZiehenEnde(a);
        });
    EventManager::RegisterClassHandler<KeyEventArgs>(
        typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) { static_cast<Splitter&>(e).Taste(a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerEnteredEvent,
                                                         [](UIElement& e, PointerEventArgs&) {
                                                           if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&e))
                                                             v->AktualisiereCursor();
                                                         });
    return true;
  }();
  (void)einmal;
}

// Left or right docking resizes widths; any other dock value is treated as resizing heights.
bool Splitter::Waagrecht() const {
  const Dock d = DockPanel::GetDock(this);
  return d == Dock::Left || d == Dock::Right;
}

graphics::Size Splitter::MeasureOverride(double width, double height) {
  // The base result is discarded: the strip asks for its set thickness across and 0 along, leaving
  // its length to the panel.
  Thumb::MeasureOverride(width, height);
  const double b = GetValue(SplitterWidthProperty);
  return Waagrecht() ? graphics::Size{b, 0} : graphics::Size{0, b};
}

bool Splitter::HitTestCore(double x, double y) {
  return x >= 0 && y >= 0 && x <= get_Lage().Width && y <= get_Lage().Height;
}

CursorPtr Splitter::get_StandardCursor() const {
  if (!GetValue(UIElement::IsEnabledProperty)) return nullptr;
  return Waagrecht() ? Cursors::SizeWE() : Cursors::SizeNS();
}

// Walks the panel's children in order and returns the last framework element before this one,
// without looking at how that element is docked. Null means the parent is no DockPanel or nothing
// suitable comes first, and callers then leave sizes alone.
FrameworkElement* Splitter::Nachbar() const {
  auto* tafel = dynamic_cast<DockPanel*>(get_VisualParent());
  if (!tafel) return nullptr;
  FrameworkElement* vorher = nullptr;
  for (std::int32_t i = 0; i < tafel->get_Kinderzahl(); ++i) {
    Visual* v = tafel->GetVisualChild(i);
    if (v == this) return vorher;
    if (v->get_IstRahmenelement()) vorher = static_cast<FrameworkElement*>(v);
  }
  return nullptr;
}

void Splitter::Groesse(double start, double aenderung) {
  FrameworkElement* n = Nachbar();
  if (!n || !std::isfinite(aenderung)) return;
  // Neighbour and rest together are the space to share, so startRest_ must belong to the same
  // moment as start. With start 100, rest 300 and both minimums 25, the result stays within 25 to
  // 375. The outer max keeps the bound from falling below MinSize, which std::clamp requires, so
  // MinSize wins when space is short.
  const double oben = std::max(start + startRest_ - GetValue(MinExtraProperty), GetValue(MinSizeProperty));
  const double neu = std::clamp(start + aenderung, GetValue(MinSizeProperty), oben);
  n->SetValue(Waagrecht() ? FrameworkElement::WidthProperty : FrameworkElement::HeightProperty, neu);
}

namespace {
// What the rest of the panel has beside the neighbour and the splitter.
double Rest(const Splitter& s, const FrameworkElement& n) {
  // The cast relies on the callers having found a neighbour first, which proves the parent is a
  // DockPanel. A panel of 500 with a splitter of 3 and a neighbour of 120 leaves 377, other docked
  // children included.
  const auto* tafel = static_cast<const FrameworkElement*>(s.get_VisualParent());
  const bool w = s.Waagrecht();
  const double ganz = w ? tafel->get_Lage().Width : tafel->get_Lage().Height;
  const double eigen = w ? s.get_Lage().Width : s.get_Lage().Height;
  const double nachbar = w ? n.get_Lage().Width : n.get_Lage().Height;
  return std::max(ganz - eigen - nachbar, 0.0);
}
// +1 when a positive pointer move grows the neighbour (docked left or top).
double Vorzeichen(const Splitter& s) {
  // Docked right or bottom, the neighbour lies on the far side, so a move of -10 has to become a
  // growth of +10.
  const Dock d = DockPanel::GetDock(&s);
  return d == Dock::Left || d == Dock::Top ? 1 : -1;
}
}  // namespace

void Splitter::ZiehenBeginnt(ZiehArgs&) {
  FrameworkElement* n = Nachbar();
  // Without a neighbour the flag stays false, and the later drag events are ignored.
  zieht_ = n != nullptr;
  if (!n) return;
  // Uses the laid-out size, which exists even when no explicit width or height was set on the
  // neighbour.
  startGroesse_ = Waagrecht() ? n->get_Lage().Width : n->get_Lage().Height;
  startRest_ = Rest(*this, *n);
}

void Splitter::Gezogen(ZiehArgs& e) {
  if (!zieht_) return;
  // The change is added to the size at the drag's start, not to the current size, so clamping
  // during the drag does not accumulate.
  Groesse(startGroesse_, Vorzeichen(*this) * (Waagrecht() ? e.AenderungX : e.AenderungY));
}

void Splitter::ZiehenEnde(ZiehArgs& e) {
  if (!zieht_) return;
  zieht_ = false;
  // A cancelled drag goes back to the starting size through the same clamp as any other resize.
  if (e.Abgebrochen) Groesse(startGroesse_, 0);
}

void Splitter::Taste(KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  if (e.Key == Key::Escape && get_IsDragging()) {
    e.set_Handled(true);
    CancelDrag();
    return;
  }
  // The key is mapped for the writing direction first, and the comparisons below use the mapped
  // key. Keys across the resize axis return unhandled, leaving them to others.
  const Key taste = Schreibrichtung::Waagrecht(this, e.Key);
  double richtung;
  if (Waagrecht() && (taste == Key::Left || taste == Key::Right))
    richtung = taste == Key::Right ? 1 : -1;
  else if (!Waagrecht() && (taste == Key::Up || taste == Key::Down))
    richtung = taste == Key::Down ? 1 : -1;
  else
    return;
  FrameworkElement* n = Nachbar();
  // A key during a drag must stop here, because the next lines would overwrite the startRest_ the
  // drag still depends on.
  if (!n || get_IsDragging()) return;
  e.set_Handled(true);
  const double start = Waagrecht() ? n->get_Lage().Width : n->get_Lage().Height;
  startRest_ = Rest(*this, *n);
  // Docked right with a step of 10, Left gives -1 times -1 times 10, so the neighbour grows by 10.
  Groesse(start, Vorzeichen(*this) * richtung * GetValue(KeyboardIncrementProperty));
}

}  // namespace ostrel::ui
