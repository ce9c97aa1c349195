/*
 * Resizes two neighbouring rows or columns of the parent Grid by drag, arrow key or a position set
 * from outside. Ermittle takes a snapshot of the two tracks with their sizes and the smallest and
 * largest allowed offset, and Setze writes sizes computed from it. Offsets count from the snapshot
 * and not from the last move, so repeated moves do not add up rounding. A drag keeps its snapshot
 * in kontext_, valid while gueltig_ is true, from ZiehenBeginnt through Gezogen and Bewege to
 * ZiehenEnde; key steps and SetzeBereich take a fresh one and go through Verschiebe. With a
 * preview only the bar moves, and the tracks change once at the end.
 */
#include "ui/controls/grid_splitter.h"

#include <algorithm>
#include <cmath>

#include "base/runden.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/focus_manager.h"

namespace ostrel::ui {

namespace {
constexpr double Unendlich = std::numeric_limits<double>::infinity();
// Rejects zero, negative numbers, infinity and NaN. Gezogen divides by DragIncrement and relies on
// this check.
bool PositivEndlich(const double& w) { return std::isfinite(w) && w > 0; }

DefinitionListe& Definitionen(Grid& g, bool spalten) {
  if (spalten) return g.get_ColumnDefinitions();
  return g.get_RowDefinitions();
}
std::shared_ptr<DefinitionBase> Definition(Grid& g, bool spalten, std::int32_t i) {
  if (spalten) return g.get_ColumnDefinitions().get_Item(i);
  return g.get_RowDefinitions().get_Item(i);
}

// A vector (no translation) through a matrix.
graphics::Point AlsVektor(const Matrix& m, double x, double y) {
  // Subtracting the image of the origin removes the translation. With scale 2 and shift 10, (5, 0)
  // goes to (20, 10) and the origin to (10, 10), which gives the vector (10, 0).
  const graphics::Point a = m.Transform(0, 0), b = m.Transform(x, y);
  return {b.X - a.X, b.Y - a.Y};
}
}  // namespace

std::string_view NameVon(GridResizeDirection r) noexcept {
  switch (r) {
    case GridResizeDirection::Auto: return "Auto";
    case GridResizeDirection::Columns: return "Columns";
    case GridResizeDirection::Rows: return "Rows";
  }
  // Reached only by a value outside the enumeration, for instance one made by a cast.
  return "?";
}
std::string_view NameVon(GridResizeBehavior r) noexcept {
  switch (r) {
    case GridResizeBehavior::BasedOnAlignment: return "BasedOnAlignment";
    case GridResizeBehavior::CurrentAndNext: return "CurrentAndNext";
    case GridResizeBehavior::PreviousAndCurrent: return "PreviousAndCurrent";
    case GridResizeBehavior::PreviousAndNext: return "PreviousAndNext";
  }
  return "?";
}

OstrelProperty<GridResizeDirection>* const GridSplitter::ResizeDirectionProperty =
    OstrelProperty<>::Register<GridSplitter, GridResizeDirection>(
        u"ResizeDirection",
        {.Geaendert =
             [](OstrelObject& o, const GridResizeDirection&, const GridResizeDirection&) {
               // The direction decides between the two resize cursors, so a change while the
               // pointer rests on the splitter must refresh the cursor. Without an input manager
               // there is nothing to refresh.
               if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&static_cast<Visual&>(o))) v->AktualisiereCursor();
             },
         .Pruefe = [](const GridResizeDirection& w) { return static_cast<std::uint8_t>(w) < 3; }});
OstrelProperty<GridResizeBehavior>* const GridSplitter::ResizeBehaviorProperty =
    OstrelProperty<>::Register<GridSplitter, GridResizeBehavior>(
        u"ResizeBehavior", {.Pruefe = [](const GridResizeBehavior& w) { return static_cast<std::uint8_t>(w) < 4; }});
OstrelProperty<bool>* const GridSplitter::ShowsPreviewProperty =
    OstrelProperty<>::Register<GridSplitter, bool>(u"ShowsPreview");
OstrelProperty<StylePtr>* const GridSplitter::PreviewStyleProperty =
    OstrelProperty<>::Register<GridSplitter, StylePtr>(u"PreviewStyle");
OstrelProperty<double>* const GridSplitter::DragIncrementProperty =
    OstrelProperty<>::Register<GridSplitter, double>(u"DragIncrement", {.Standardwert = 1, .Pruefe = PositivEndlich});
OstrelProperty<double>* const GridSplitter::KeyboardIncrementProperty = OstrelProperty<>::Register<GridSplitter, double>(
    u"KeyboardIncrement", {.Standardwert = 10, .Pruefe = PositivEndlich});
// Read-only to the outside: ArrangeOverride writes it through this key, so until the first arrange
// it holds the default true.
const OstrelPropertyKey<bool>* const GridSplitter::IstSpaltenTeilerPropertyKey =
    OstrelProperty<>::RegisterReadOnly<GridSplitter, bool>(u"IstSpaltenTeiler", {.Standardwert = true});
// Uses the key defined just above. Definitions in one source file are initialised in order, so
// this one must stay below it.
const OstrelProperty<bool>* const GridSplitter::IstSpaltenTeilerProperty =
    GridSplitter::IstSpaltenTeilerPropertyKey->get_Property();

const graphics::BrushPtr& GridSplitter::Vorschaupinsel() {
  // Built at the first call and then shared by every splitter, so the returned reference stays
  // valid.
  static const graphics::BrushPtr p =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{0x80, 0x80, 0x80, 0x80});
  return p;
}
const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& GridSplitter::TeilerVorschau() {
  static const auto k = RessourcenSchluessel<const graphics::Brush>::Neu(u"Theme.TeilerVorschau");
  return k;
}
const std::shared_ptr<const RessourcenSchluessel<double>>& GridSplitter::TeilerTreffer() {
  static const auto k = RessourcenSchluessel<double>::Neu(u"Theme.TeilerTreffer");
  return k;
}

GridSplitter::Vorschauleiste::Vorschauleiste() {
  // The static initialiser runs once, at the first bar created, because the override belongs to
  // the class and not to the instance.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

ControlTemplatePtr GridSplitter::Vorschauleiste::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Vorschauleiste>([](Vorschauleiste&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto b = std::make_shared<Border>();
        // The bar draws nothing but this background, so the brush set by OeffneVorschau or by
        // PreviewStyle is what the user sees.
        k.Binde<graphics::BrushPtr>(b.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        return b;
      });
  return vorlage;
}

GridSplitter::GridSplitter() {
  // Runs with the first splitter only. Registering the class handlers in each constructor would
  // make one event run them several times.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, true);
    // With this default and nothing else set, SpaltenRichtung gives columns and WirksamesVerhalten
    // gives CurrentAndNext: the bar sits at the right edge of its column and resizes that column
    // against the next.
    FrameworkElement::HorizontalAlignmentProperty->OverrideMetadata(typ, HorizontalAlignment::Right);
    EventManager::RegisterClassHandler<ZiehArgs>(typ, Thumb::DragStartedEvent, [](UIElement& e, ZiehArgs& a) {
      // Drag events that come from another element and are merely routed through here must not
      // start or move this splitter's drag.
      if (a.get_Source() == &e) static_cast<GridSplitter&>(e).ZiehenBeginnt(a);
    });
    EventManager::RegisterClassHandler<ZiehArgs>(typ, Thumb::DragDeltaEvent, [](UIElement& e, ZiehArgs& a) {
      if (a.get_Source() == &e) static_cast<GridSplitter&>(e).Gezogen(a);
    });
    EventManager::RegisterClassHandler<ZiehArgs>(typ, Thumb::DragCompletedEvent, [](UIElement& e, ZiehArgs& a) {
      if (a.get_Source() == &e) static_cast<GridSplitter&>(e).ZiehenEnde(a);
    });
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      static_cast<GridSplitter&>(e).Taste(a);
    });
    return true;
  }();
  (void)einmal;
  auto& d = AutomationDaten::Von(this);
  d.set_Rolle(static_cast<AutomationRolle>(Teilerrolle));
  d.set_Aktionen(AutomationAktionen::WertSetzen);
}

GridSplitter::~GridSplitter() = default;

bool GridSplitter::SpaltenRichtung(double width, double height) const {
  switch (GetValue(ResizeDirectionProperty)) {
    case GridResizeDirection::Columns: return true;
    case GridResizeDirection::Rows: return false;
    case GridResizeDirection::Auto: break;
  }
  // Auto mode: a bar that does not stretch horizontally is taken as a column splitter, whatever
  // its size.
  if (GetValue(HorizontalAlignmentProperty) != HorizontalAlignment::Stretch) return true;
  // With both alignments at Stretch the shape decides: 5 by 200 splits columns, 200 by 5 splits
  // rows, and a square counts as columns. Horizontal Stretch with any other vertical alignment
  // means rows.
  return GetValue(VerticalAlignmentProperty) == VerticalAlignment::Stretch && !(width > height);
}

GridResizeBehavior GridSplitter::WirksamesVerhalten(bool spalten) const {
  const GridResizeBehavior b = GetValue(ResizeBehaviorProperty);
  // An explicit behaviour wins; the alignment is read only for BasedOnAlignment. A bar at one edge
  // of its cell moves the boundary at that edge, while a centred or stretched bar is taken to fill
  // a track of its own and resizes the tracks on both sides of it.
  if (b != GridResizeBehavior::BasedOnAlignment) return b;
  if (spalten) {
    switch (GetValue(HorizontalAlignmentProperty)) {
      case HorizontalAlignment::Left: return GridResizeBehavior::PreviousAndCurrent;
      case HorizontalAlignment::Right: return GridResizeBehavior::CurrentAndNext;
      default: return GridResizeBehavior::PreviousAndNext;
    }
  }
  switch (GetValue(VerticalAlignmentProperty)) {
    case VerticalAlignment::Top: return GridResizeBehavior::PreviousAndCurrent;
    case VerticalAlignment::Bottom: return GridResizeBehavior::CurrentAndNext;
    default: return GridResizeBehavior::PreviousAndNext;
  }
}

graphics::Size GridSplitter::ArrangeOverride(double width, double height) {
  const graphics::Size s = Thumb::ArrangeOverride(width, height);
  const bool spalten = SpaltenRichtung(width, height);
  // Written only on a real change, so an arrange pass that alters nothing does not touch the
  // property.
  if (GetValue(IstSpaltenTeilerProperty) != spalten) SetValue(IstSpaltenTeilerPropertyKey, spalten);
  return s;
}

CursorPtr GridSplitter::get_StandardCursor() const {
  // A disabled splitter offers no resize cursor of its own.
  if (!GetValue(UIElement::IsEnabledProperty)) return nullptr;
  return SpaltenRichtung() ? Cursors::SizeWE() : Cursors::SizeNS();
}

bool GridSplitter::HitTestCore(double x, double y) {
  const double w = get_Lage().Width, h = get_Lage().Height;
  const bool spalten = SpaltenRichtung();
  double t = 0;
  double e = 0;
  // Widens a thin bar towards the theme's hit size, half on each side and only across the bar. A
  // size of 12 on a bar 4 wide gives (12 - 4) / 2 = 4 per side; a size of 1000 gives 498, cut to
  // 8; a bar already wider than the size gives a negative number, raised to 0.
  if (TryFindResource(TeilerTreffer(), t) && std::isfinite(t))
    e = std::clamp((std::min(t, HoechsteTreffergroesse) - (spalten ? w : h)) / 2, 0.0, HoechsteVerbreiterung);
  if (spalten) return x >= -e && x <= w + e && y >= 0 && y <= h;
  return x >= 0 && x <= w && y >= -e && y <= h + e;
}

bool GridSplitter::Ermittle(Kontext& k) const {
  // Cleared first, so after any return of false the caller holds an empty context, which Gehoert
  // rejects.
  k = Kontext{};
  auto* g = dynamic_cast<Grid*>(get_VisualParent());
  if (!g) return false;
  const bool spalten = SpaltenRichtung();
  DefinitionListe& defs = Definitionen(*g, spalten);
  const std::int32_t n = defs.get_Count();
  if (n < 1) return false;
  // A cell number beyond the last track is pulled back to it, and the span is then cut to the
  // tracks that remain: column 2 of 3 with span 5 counts as span 1 and is accepted. A bar that
  // still covers several tracks cannot be assigned to one boundary and is refused.
  const std::int32_t index = std::clamp(Grid::Lies(this, spalten ? Grid::ColumnProperty : Grid::RowProperty), 0, n - 1);
  const std::int32_t spanne =
      std::min(Grid::Lies(this, spalten ? Grid::ColumnSpanProperty : Grid::RowSpanProperty), n - index);
  if (spanne != 1) return false;
  const GridResizeBehavior b = WirksamesVerhalten(spalten);
  // For a bar in track 1, CurrentAndNext picks tracks 1 and 2, PreviousAndCurrent 0 and 1,
  // PreviousAndNext 0 and 2. If one of the two does not exist, as at the edge of the grid, there
  // is nothing to resize.
  const std::int32_t i1 = b == GridResizeBehavior::CurrentAndNext ? index : index - 1;
  const std::int32_t i2 = b == GridResizeBehavior::PreviousAndCurrent ? index : index + 1;
  if (i1 < 0 || i2 >= n) return false;
  const auto d1 = Definition(*g, spalten, i1);
  const auto d2 = Definition(*g, spalten, i2);
  const double a1 = d1->get_ActualLength(), a2 = d2->get_ActualLength();
  if (!std::isfinite(a1) || !std::isfinite(a2)) return false;
  double m1 = d1->get_MinLength(), m2 = d2->get_MinLength();
  // The smaller side is taken as the bar's thickness. The track that holds the bar may not shrink
  // below it, or the bar would no longer fit its own cell.
  const double eigen = std::min(get_Lage().Width, get_Lage().Height);
  if (b == GridResizeBehavior::CurrentAndNext) m1 = std::max(m1, eigen);
  if (b == GridResizeBehavior::PreviousAndCurrent) m2 = std::max(m2, eigen);
  // A maximum below the minimum is raised to it, so the minimum wins.
  const double max1 = std::max(d1->get_MaxLength(), m1), max2 = std::max(d2->get_MaxLength(), m2);
  const bool stern1 = d1->get_Length().IsStar(), stern2 = d2->get_Length().IsStar();
  // The kind decides which track is written: 0 shares space between two star tracks, 1 sets the
  // first in pixels, 2 sets the second in pixels while the first star track follows.
  const std::int32_t art = stern1 && stern2 ? 0 : !stern1 ? 1 : 2;
  double kleinster, groesster;
  switch (art) {
    case 0:
      // Both tracks change by the same amount, so each limit heeds both of them. With sizes 100
      // and 200, minimums of 20 and no maximum, the offset runs from -80 to 180.
      kleinster = -std::min(a1 - m1, max2 - a2);
      groesster = std::min(max1 - a1, a2 - m2);
      break;
    case 1:
      kleinster = m1 - a1;
      groesster = max1 - a1;
      break;
    default:
      // Only the second track is written, and it shrinks as the offset grows. With size 200,
      // minimum 50 and maximum 300 the offset runs from -100 to 150.
      kleinster = a2 - max2;
      groesster = a2 - m2;
      break;
  }
  k.Raster = g->weak_from_this();
  k.Erste = d1;
  k.Zweite = d2;
  k.ErsteGroesse = a1;
  k.ZweiteGroesse = a2;
  // Zero always stays inside the range. A track already outside its limits therefore does not jump
  // at the first move, and the later std::clamp calls get a lower bound that is not above the
  // upper one.
  k.KleinsterVersatz = std::min(kleinster, 0.0);
  k.GroessterVersatz = std::max(groesster, 0.0);
  // Kind 1 takes its offsets from the first track alone. If the second is a star track, this adds
  // the room it can give up before reaching its minimum; LiesBereich and SetzeBereich apply it.
  k.GroesstePosition = stern2 && art == 1 ? a1 + std::max(a2 - m2, 0.0) : Unendlich;
  k.Spalten = spalten;
  k.Art = art;
  k.ErsteLaenge = d1->get_Length();
  k.ZweiteLaenge = d2->get_Length();
  return true;
}

bool GridSplitter::Gehoert(const Kontext& k) {
  const auto g = k.Raster.lock();
  // The rows or columns may be replaced, or the grid destroyed, while a context is held. Both
  // definitions must still belong to the same living grid before anything is written to them.
  return g && k.Erste && k.Zweite && k.Erste->get_Besitzer() == g.get() && k.Zweite->get_Besitzer() == g.get();
}

void GridSplitter::Setze(const Kontext& k, double s1, double s2) {
  // The negated comparison also catches NaN, so a length written below is never negative or
  // undefined.
  if (!std::isfinite(s1) || !(s1 > 0)) s1 = 0;
  if (!std::isfinite(s2) || !(s2 > 0)) s2 = 0;
  if (k.Art == 1) {
    k.Erste->set_Length(GridLength::Pixel(s1));
  } else if (k.Art == 2) {
    k.Zweite->set_Length(GridLength::Pixel(s2));
  } else {
    // Redistributes the star weights in proportion to the new sizes and keeps their sum. Weights 1
    // and 3 with new sizes 150 and 250 become 150 / 400 * 4 = 1.5 and 2.5, so other star tracks
    // keep their share.
    const double d = s1 + s2;
    if (!(d > 0)) return;
    double W = k.ErsteLaenge.Value + k.ZweiteLaenge.Value;
    if (!(W > 0)) return;
    // Two huge weights can overflow to infinity when added; the pixel sum then serves as the total
    // weight.
    if (std::isinf(W)) W = d;
    const double erste = s1 / d * W;
    k.Erste->set_Length(GridLength::Star(erste));
    // Keeps a rounding error from making the second weight negative.
    k.Zweite->set_Length(GridLength::Star(std::max(W - erste, 0.0)));
  }
  // Ermittle reads the actual lengths, so they are updated at once and a second key step before
  // the next layout starts from the moved size. A track that is not a star and was not written
  // above keeps its actual length, since it does not give up or gain room.
  if (!(k.Art == 2 && !k.Erste->get_Length().IsStar())) k.Erste->set_ActualLength(s1);
  if (!(k.Art == 1 && !k.Zweite->get_Length().IsStar())) k.Zweite->set_ActualLength(s2);
}

void GridSplitter::Zuruecksetzen(const Kontext& k) {
  if (!Gehoert(k)) return;
  // Restores value and unit as they were at the snapshot: a star weight of 1 that the drag turned
  // into 1.5 is 1 again.
  k.Erste->set_Length(k.ErsteLaenge);
  k.Zweite->set_Length(k.ZweiteLaenge);
}

bool GridSplitter::Verschiebe(const Kontext& k, double versatz) {
  versatz = std::clamp(versatz, k.KleinsterVersatz, k.GroessterVersatz);
  // Returns false without calling Verschoben if clamping leaves no movement or the tracks no
  // longer belong to the grid.
  if (versatz == 0 || !Gehoert(k)) return false;
  // The hook sees the clamped size, which is exactly the one that would be written.
  if (PruefeVerschiebung && !PruefeVerschiebung(k.ErsteGroesse + versatz)) return false;
  Setze(k, k.ErsteGroesse + versatz, k.ZweiteGroesse - versatz);
  if (Verschoben) Verschoben();
  return true;
}

bool GridSplitter::LiesBereich(double& position, double& minimum, double& maximum) const {
  position = minimum = maximum = 0;
  Kontext k;
  if (!Ermittle(k)) return false;
  position = k.ErsteGroesse;
  // The position is the size of the first track. With size 100 and offsets from -80 to 180 the
  // range is 20 to 280.
  minimum = std::max(position + k.KleinsterVersatz, 0.0);
  maximum = std::min(position + k.GroessterVersatz, k.GroesstePosition);
  // An unlimited track reports the largest finite number, so callers never receive infinity.
  if (!std::isfinite(maximum)) maximum = std::numeric_limits<double>::max();
  return true;
}

void GridSplitter::SetzeBereich(double position) {
  // A running drag computes its sizes from its own snapshot and would overwrite a position set
  // here at its next move.
  if (gueltig_) return;
  Kontext k;
  if (!Ermittle(k)) return;
  Verschiebe(k, std::min(position, k.GroesstePosition) - k.ErsteGroesse);
}

void GridSplitter::ZiehenBeginnt(ZiehArgs&) {
  // Removes a bar that may be left from an earlier drag before the state is set up anew.
  SchliesseVorschau();
  gueltig_ = Ermittle(kontext_);
  versatz_ = 0;
  bewegt_ = false;
  if (gueltig_ && GetValue(ShowsPreviewProperty)) {
    OeffneVorschau();
    // A preview was asked for and cannot be shown: the drag changes nothing.
    if (!vorschau_) gueltig_ = false;
  }
}

void GridSplitter::Gezogen(ZiehArgs& e) {
  if (!gueltig_) return;
  const auto g = kontext_.Raster.lock();
  if (!g) {
    gueltig_ = false;
    return;
  }
  Matrix inverse;
  // The drag distance is turned from root units into grid units: in a grid scaled by 2, 20 units
  // become 10. A matrix without an inverse, such as a scale of 0, skips this event but leaves the
  // drag alive.
  if (!g->get_LokalZuWurzel().TryInvert(inverse)) return;
  const graphics::Point v = AlsVektor(inverse, e.AenderungX, e.AenderungY);
  const double d = kontext_.Spalten ? v.X : v.Y;
  if (!std::isfinite(d)) return;
  const double schritt = GetValue(DragIncrementProperty);
  // Snaps the whole distance to the increment: with 10, a distance of 14 gives 10 and one of 17
  // gives 20.
  Bewege(RundeHalbGerade(d / schritt) * schritt);
}

void GridSplitter::Bewege(double versatz) {
  // Clamped after snapping, so a limit can be reached even if it is no multiple of the increment:
  // 40 against a limit of 37 gives 37.
  versatz = std::clamp(versatz, kontext_.KleinsterVersatz, kontext_.GroessterVersatz);
  if (versatz == versatz_) return;
  if (vorschau_) {
    versatz_ = versatz;
    AktualisiereVorschau();
    return;
  }
  if (!Gehoert(kontext_)) {
    gueltig_ = false;
    return;
  }
  // After a veto versatz_ keeps the last accepted offset, and the hook is asked again at the next
  // different one.
  if (PruefeVerschiebung && !PruefeVerschiebung(kontext_.ErsteGroesse + versatz)) return;
  versatz_ = versatz;
  bewegt_ = true;
  Setze(kontext_, kontext_.ErsteGroesse + versatz, kontext_.ZweiteGroesse - versatz);
}

void GridSplitter::ZiehenEnde(ZiehArgs& e) {
  // Must be read before SchliesseVorschau, which clears the flag.
  const bool warVorschau = vorschau_;
  SchliesseVorschau();
  // Also the way out after Escape, where Taste has already undone the move and cleared the flag
  // before it cancelled the drag.
  if (!gueltig_) return;
  gueltig_ = false;
  if (!e.Abgebrochen) {
    // The preview has not touched the tracks so far; this is the single write of such a drag, and
    // the hook is asked only now.
    if (warVorschau && versatz_ != 0 && Gehoert(kontext_)) {
      if (PruefeVerschiebung && !PruefeVerschiebung(kontext_.ErsteGroesse + versatz_)) return;
      bewegt_ = true;
      Setze(kontext_, kontext_.ErsteGroesse + versatz_, kontext_.ZweiteGroesse - versatz_);
    }
    // Called once per drag, however many live moves it had.
    if (bewegt_ && Verschoben) Verschoben();
  } else if (!warVorschau) {
    Zuruecksetzen(kontext_);
  }
}

void GridSplitter::Taste(KeyEventArgs& e) {
  if (e.get_Handled() || e.Modifikatoren != ModifierKeys::None) return;
  const Key taste = Schreibrichtung::Waagrecht(this, e.Key);
  if (taste == Key::Escape) {
    // Without a valid drag Escape stays unhandled, so an outer element can still use it.
    if (!gueltig_) return;
    e.set_Handled(true);
    // Cleared before CancelDrag, so that a completion event raised by it finds nothing left to
    // apply or undo.
    gueltig_ = false;
    const bool warVorschau = vorschau_;
    SchliesseVorschau();
    if (!warVorschau) Zuruecksetzen(kontext_);
    CancelDrag();
    return;
  }
  if (taste != Key::Left && taste != Key::Right && taste != Key::Up && taste != Key::Down) return;
  if (get_IsDragging()) return;
  Kontext k;
  if (!Ermittle(k)) return;
  // Marked as handled before the axis is checked: Up and Down on a column splitter do nothing but
  // are consumed.
  e.set_Handled(true);
  const bool waagrecht = taste == Key::Left || taste == Key::Right;
  if (waagrecht != k.Spalten) return;
  const double schritt = GetValue(KeyboardIncrementProperty);
  // Left and Up make the first track smaller, Right and Down make it larger.
  Verschiebe(k, taste == Key::Left || taste == Key::Up ? -schritt : schritt);
}

void GridSplitter::OeffneVorschau() {
  OverlayEbene* ebene = OverlayEbene::Von(this);
  if (!ebene) return;
  auto leiste = std::make_shared<Vorschauleiste>();
  // The bar lies over the content near the pointer and must not become the target of pointer
  // input.
  leiste->SetValue(Visual::IsHitTestVisibleProperty, false);
  // With a style no background is set on the bar itself, as a value set there would take
  // precedence over the style's.
  if (auto stil = GetValue(PreviewStyleProperty)) {
    leiste->SetValue(FrameworkElement::StyleProperty, stil);
  } else {
    RessourcenWert<const graphics::Brush> thema;
    leiste->SetValue(Control::BackgroundProperty,
                     TryFindResource(TeilerVorschau(), thema) && thema ? graphics::BrushPtr(thema) : Vorschaupinsel());
  }
  auto eintrag = std::make_shared<VorschauEintrag>(this);
  eintrag->set_Child(leiste);
  // If the layer refuses the entry, vorschau_ stays false, and ZiehenBeginnt then invalidates the
  // drag.
  try {
    ebene->Oeffne(eintrag);
  } catch (const UngueltigeOperation&) {
    return;
  }
  eintrag_ = std::move(eintrag);
  vorschau_ = true;
  AktualisiereVorschau();
}

void GridSplitter::AktualisiereVorschau() {
  if (!eintrag_) return;
  const Matrix m = get_LokalZuWurzel();
  const graphics::Point a = m.Transform(0, 0), b = m.Transform(get_Lage().Width, get_Lage().Height);
  if (auto* leiste = static_cast<Vorschauleiste*>(eintrag_->get_Child())) {
    // Absolute values, because a mirrored layout can put the second corner left of or above the
    // first.
    const double w = std::abs(b.X - a.X), h = std::abs(b.Y - a.Y);
    if (leiste->GetValue(FrameworkElement::WidthProperty) != w) leiste->SetValue(FrameworkElement::WidthProperty, w);
    if (leiste->GetValue(FrameworkElement::HeightProperty) != h) leiste->SetValue(FrameworkElement::HeightProperty, h);
  }
  // The offset is kept in grid units, the bar is placed in root units. In a grid scaled by 2, an
  // offset of 10 shifts the bar by 20.
  graphics::Point v{0, 0};
  if (const auto g = kontext_.Raster.lock())
    v = AlsVektor(g->get_LokalZuWurzel(), kontext_.Spalten ? versatz_ : 0, kontext_.Spalten ? 0 : versatz_);
  const graphics::Point p{std::min(a.X, b.X) + v.X, std::min(a.Y, b.Y) + v.Y};
  if (std::isfinite(p.X) && std::isfinite(p.Y) && !(p == eintrag_->get_Position())) eintrag_->set_Position(p);
}

void GridSplitter::SchliesseVorschau() {
  // The entry is taken out and the state cleared before the layer is called, so a call back into
  // this method finds nothing to close. Calling it without a preview is harmless.
  auto eintrag = std::move(eintrag_);
  eintrag_.reset();
  vorschau_ = false;
  if (eintrag)
    if (OverlayEbene* ebene = eintrag->get_Ebene()) ebene->Schliesse(eintrag.get());
}

}  // namespace ostrel::ui
