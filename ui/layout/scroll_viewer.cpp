// ScrollViewer: measure unbounded along scrollable axes, arrange at the negative
// offset, bars over the content, one ScrollChanged per changed state; and the element
// tree's scroll-layer seams (pure moves, dirty reports, drawing through the layer).

#include "ui/layout/scroll_viewer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "graphics/pfad.h"
#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

std::string_view NameVon(ScrollBarVisibility s) noexcept {
  switch (s) {
    case ScrollBarVisibility::Disabled: return "Disabled";
    case ScrollBarVisibility::Auto: return "Auto";
    case ScrollBarVisibility::Hidden: return "Hidden";
    case ScrollBarVisibility::Visible: return "Visible";
  }
  return "?";
}

// Both arrays hold offset, extent and viewport, each as a horizontal and vertical pair;
// MeldeBildlauf fills them in the same order.
void ScrollChangedEventArgs::Setze(const double (&neu)[6], const double (&alt)[6]) noexcept {
  HorizontalOffset = neu[0];
  VerticalOffset = neu[1];
  ExtentWidth = neu[2];
  ExtentHeight = neu[3];
  ViewportWidth = neu[4];
  ViewportHeight = neu[5];
  HorizontalChange = neu[0] - alt[0];
  VerticalChange = neu[1] - alt[1];
  ExtentWidthChange = neu[2] - alt[2];
  ExtentHeightChange = neu[3] - alt[3];
  ViewportWidthChange = neu[4] - alt[4];
  ViewportHeightChange = neu[5] - alt[5];
}

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();
// These two are the places in leisten_ and leistenAbos_, so they must stay 0 and 1.
constexpr std::int32_t Senkrecht = 0;
constexpr std::int32_t Waagrecht = 1;

// A change needs a new measure, not just an arrange, because MeasureOverride decides by this value
// which axis is unbounded. The check rejects numbers cast to the enum from outside 0 to 3.
PropertyMetadata<ScrollBarVisibility> Sichtbarkeit(ScrollBarVisibility standard) {
  return {.Standardwert = standard,
          .Geaendert = [](OstrelObject& o, const ScrollBarVisibility&,
                          const ScrollBarVisibility&) { static_cast<UIElement&>(o).InvalidateMeasure(); },
          .Pruefe = [](const ScrollBarVisibility& s) { return static_cast<std::uint8_t>(s) < 4; }};
}

// NaN passes through unchanged, so Begrenze filters it before calling.
double Geklemmt(double x, double hoechstens) {
  if (x < 0) return 0;
  if (x > hoechstens) return hoechstens;
  return x;
}

// Sets a flag for a scope, cleared also when the scope leaves by an error.
struct Schalter {
  // The end of the scope writes false, not the former value, so scopes on the same flag must not
  // be nested.
  bool& f;
  explicit Schalter(bool& flag) : f(flag) { f = true; }
  ~Schalter() { f = false; }
};

// Not finite or negative counts as 0.
double Sauber(double x) { return std::isfinite(x) && x >= 0 ? x : 0; }

// The viewer whose content v is, when that viewer has a scroll layer.
ScrollViewer* MitEbene(const Visual& v) {
  // The bars are visual children of the viewer too; the comparison with the content keeps them out
  // of the layer.
  auto* viewer = dynamic_cast<ScrollViewer*>(v.get_VisualParent());
  return viewer && viewer->get_Ebene() && viewer->get_Content() == &v ? viewer : nullptr;
}

// The seams this library fills; where another owner set one first, it is asked for
// what is not a scroll viewer's.
struct Seams {
  decltype(Nahtstellen::LageImEltern) lage = nullptr;
  decltype(Nahtstellen::EbeneMelde) melde = nullptr;
  decltype(Nahtstellen::EbenenInhalt) inhalt = nullptr;
  decltype(Nahtstellen::ZeichneUeberEbene) zeichne = nullptr;
};
// Stays null where no other owner was installed, so each call through it is tested first.
Seams vorige;

// A scroll whose layer has pixels is the renderer's: it sees the layer's origin move and
// either moves the viewer's window pixels and draws the uncovered strip, or reports the
// whole viewer itself. So nothing is reported here (the frame runs anyway: the scroll
// invalidated the layout), and every dirty report of the frame is a real change, whose
// old pixels the renderer knows to have moved too. Without pixels the whole viewer is
// reported.
void MeldeScroll(ScrollViewer& viewer) {
  const Verschiebeebene* ebene = viewer.get_Ebene();
  if (!ebene || !ebene->get_Flaeche()) viewer.MeldeFlaeche();
}

LageWeg LageImEltern(Visual& kind, const Rect& alt, const Rect& neu, bool groesseGleich) {
  auto* viewer = dynamic_cast<ScrollViewer*>(kind.get_VisualParent());
  if (viewer) {
    // Only the viewer's own arrange of its content at an unchanged size is a pure move. A bar, a
    // resized content or an arrange from elsewhere takes the normal way.
    if (groesseGleich && viewer->get_OrdnetInhalt() && viewer->get_Content() == &kind) {
      MeldeScroll(*viewer);
      return LageWeg::Verschoben;
    }
    return LageWeg::Normal;
  }
  return vorige.lage ? vorige.lage(kind, alt, neu, groesseGleich) : LageWeg::Normal;
}

void EbeneMelde(Visual& v, const Rect& r) {
  // The rectangle arrives in the content's coordinates and is shifted into the layer's. The
  // previous owner is told as well, even when a viewer's layer took the report.
  if (ScrollViewer* viewer = MitEbene(v)) viewer->get_Ebene()->Melde(ScrollViewer::InInhalt(v, r));
  if (vorige.melde) vorige.melde(v, r);
}

Visual* EbenenInhalt(Visual& v) {
  auto* viewer = dynamic_cast<ScrollViewer*>(&v);
  // A viewer without a layer answers null itself; the previous owner is asked only about other
  // elements.
  if (viewer) return viewer->get_Ebene() ? viewer->get_Content() : nullptr;
  return vorige.inhalt ? vorige.inhalt(v) : nullptr;
}

// The layer's bitmap at the viewer's place. Kept as a ring of rows, it is shown in two
// parts: from its ring row to its end at the top, then from its row 0 below that.
void ZeigeEbene(graphics::DrawingContext& ziel, const Verschiebeebene& ebene) {
  const graphics::Size g = ebene.get_Bildgroesse();
  const auto* bild = dynamic_cast<const graphics::BitmapSource*>(ebene.get_Bild().get());
  const std::int32_t ring = ebene.get_Zeilenring(), zeilen = bild ? bild->get_PixelHeight() : 0;
  // Without a readable bitmap, or with a ring row of 0 or outside the bitmap, the rows are already
  // in order and one image is enough.
  if (ring <= 0 || ring >= zeilen) {
    ziel.DrawImage(ebene.get_Bild(), {0, 0, g.Width, g.Height}, graphics::BitmapScalingMode::NearestNeighbor);
    return;
  }
  // Rows in units: the bitmap has g.Height units over its pixel rows.
  const double zeile = g.Height / zeilen, naht = (zeilen - ring) * zeile;
  // With 100 pixel rows over 50 units and ring row 30, a row is 0.5 units and the seam lies at 35.
  // The first image starts at -15, so rows 30 to 99 fill 0 to 35; the second starts at 35, so rows
  // 0 to 29 fill the rest. The clips cut off what each image shows beyond its part.
  ziel.PushClip(Rect{0, 0, g.Width, naht});
  ziel.DrawImage(ebene.get_Bild(), {0, -ring * zeile, g.Width, g.Height}, graphics::BitmapScalingMode::NearestNeighbor);
  ziel.Pop();
  ziel.PushClip(Rect{0, naht, g.Width, g.Height - naht});
  ziel.DrawImage(ebene.get_Bild(), {0, naht, g.Width, g.Height}, graphics::BitmapScalingMode::NearestNeighbor);
  ziel.Pop();
}

void ZeichneUeberEbene(graphics::DrawingContext& ziel, Visual& v, Visual& inhalt, std::int32_t tiefe,
                       bool gespiegelt) {
  // Records the content's subtree into the layer first, then shows the layer's bitmap if there is
  // one, or else the fresh recording, so the content also appears before the layer has pixels.
  auto* viewer = dynamic_cast<ScrollViewer*>(&v);
  if (!viewer || !viewer->get_Ebene()) {
    if (vorige.zeichne) vorige.zeichne(ziel, v, inhalt, tiefe, gespiegelt);
    return;
  }
  Verschiebeebene& ebene = *viewer->get_Ebene();
  graphics::DrawingContext& aufnahme = ebene.get_Aufnahme();
  aufnahme.Open(ebene.get_Inhalt());
  graphics::DrawingListPtr liste;
  try {
    Visual::ZeichneTeilbaum(aufnahme, inhalt, tiefe + 1, gespiegelt, ebene.get_Sicht());
    liste = aufnahme.Close();
  } catch (...) {
    // An error leaves the recording context open halfway; a new one takes its place so that the
    // next drawing starts from a clean state.
    ebene.set_Aufnahme(std::make_unique<graphics::DrawingContext>());
    throw;
  }
  // The list is optional; where one is being kept, the viewer enters it with or without a bitmap.
  if (auto* ebenen = Visual::get_Ebenenliste()) ebenen->push_back(viewer);
  if (ebene.get_Bild()) {
    ZeigeEbene(ziel, ebene);
    ebene.Genutzt();
  } else {
    ziel.DrawDrawing(liste);
  }
}

// The former functions are saved before they are replaced. In the other order vorige would hold
// the functions above, and they would call themselves without end.
const bool eingesetzt = [] {
  vorige = {Nahtstellen::LageImEltern, Nahtstellen::EbeneMelde, Nahtstellen::EbenenInhalt,
            Nahtstellen::ZeichneUeberEbene};
  Nahtstellen::LageImEltern = LageImEltern;
  Nahtstellen::EbeneMelde = EbeneMelde;
  Nahtstellen::EbenenInhalt = EbenenInhalt;
  Nahtstellen::ZeichneUeberEbene = ZeichneUeberEbene;
  return true;
}();

}  // namespace

// With the defaults of both properties the content is fitted to the viewer's width and scrolls
// vertically.
OstrelProperty<ScrollBarVisibility>* const ScrollViewer::HorizontalScrollBarVisibilityProperty =
    OstrelProperty<>::Register<ScrollViewer, ScrollBarVisibility>(u"HorizontalScrollBarVisibility",
                                                                  Sichtbarkeit(ScrollBarVisibility::Disabled));
OstrelProperty<ScrollBarVisibility>* const ScrollViewer::VerticalScrollBarVisibilityProperty =
    OstrelProperty<>::Register<ScrollViewer, ScrollBarVisibility>(u"VerticalScrollBarVisibility",
                                                                  Sichtbarkeit(ScrollBarVisibility::Visible));
RoutedEvent<ScrollChangedEventArgs>* const ScrollViewer::ScrollChangedEvent =
    EventManager::Register<ScrollChangedEventArgs>(u"ScrollChanged", RoutingStrategy::Bubble, &KlassenTyp());

namespace detail {
void RegistriereBildlaufEingabe();
}

ScrollViewer::ScrollViewer() {
  (void)eingesetzt;
  fragtNachKindern_ = true;  // the seams above answer for a viewer's content
  detail::RegistriereBildlaufEingabe();
}

ScrollViewer::~ScrollViewer() = default;

// A result other than null switches the viewer to its second mode: the content then owns the
// offset, and versatz_ is not consulted. Without content the cast yields null.
IVerschiebendeKinder* ScrollViewer::Selbstverschiebend() const noexcept {
  return dynamic_cast<IVerschiebendeKinder*>(inhalt_);
}

void ScrollViewer::set_Content(UIElement* inhalt) {
  PruefeZugriff();
  // Setting the same content again keeps the offset and the layer.
  if (inhalt == inhalt_) return;
  // The new child is added before the old one is removed, so if adding throws, the old content is
  // still in place.
  if (inhalt) AddVisualChild(inhalt);
  if (inhalt_) RemoveVisualChild(inhalt_);
  inhalt_ = inhalt;
  // The layer belongs to the old content's drawing and cannot be kept for the new one.
  VerwirfEbene();
  if (inhalt) LeistenNachOben();
  // Resets only the viewer's own offset; content that scrolls itself brings its own.
  versatz_ = {0, 0};
  InvalidateMeasure();
}

// Removing and adding again moves the bars behind the new content in child order, which keeps them
// on top.
void ScrollViewer::LeistenNachOben() {
  for (auto& leiste : leisten_) {
    if (!leiste) continue;
    RemoveVisualChild(leiste.get());
    AddVisualChild(leiste.get());
  }
}

graphics::Point ScrollViewer::get_Offset() const {
  // An offset from outside the viewer may be negative or not finite, and callers calculate with
  // the result, so each axis is cleaned to 0 in that case.
  if (IVerschiebendeKinder* s = Selbstverschiebend()) {
    const graphics::Point p = s->get_Offset();
    return {Sauber(p.X), Sauber(p.Y)};
  }
  return versatz_;
}

// NaN means that an axis keeps its value, which is returned unclamped. With an extent of 1000 and
// a viewport of 300 the range ends at 700, so 900 becomes 700; an extent smaller than the viewport
// leaves only 0.
graphics::Point ScrollViewer::Begrenze(double x, double y, double behalteX, double behalteY) const {
  const double mx = std::max(extent_.Width - viewport_.Width, 0.0);
  const double my = std::max(extent_.Height - viewport_.Height, 0.0);
  return {std::isnan(x) ? behalteX : Geklemmt(x, mx), std::isnan(y) ? behalteY : Geklemmt(y, my)};
}

void ScrollViewer::ScrolleZu(double x, double y) {
  PruefeZugriff();
  const graphics::Point jetzt = get_Offset();
  const graphics::Point neu = Begrenze(x, y, jetzt.X, jetzt.Y);
  // The content takes over from here. ArrangeOverride notices the new offset by comparing it with
  // zuletztSelbst_ and prepares the layer then.
  if (IVerschiebendeKinder* s = Selbstverschiebend()) {
    s->set_Offset(neu);
    return;
  }
  // Without a change there is neither a layout pass nor a layer, so a viewer that is never
  // scrolled does not pay for one.
  if (neu == versatz_) return;
  versatz_ = neu;
  BereiteEbeneVor();
  Markiere(false);
}

// Starts from the current offset, also for content that scrolls itself; a NaN delta leaves its
// axis unmoved.
void ScrollViewer::ScrolleUm(double dx, double dy) {
  const graphics::Point o = get_Offset();
  ScrolleZu(o.X + dx, o.Y + dy);
}

void ScrollViewer::ScrollIntoView(double x, double y, double width, double height) {
  // Moves as little as possible: with offset 0 and a view of 100, a target from 150 to 180 gives
  // 80. The near edge is tested last and wins when the target is longer than the view: 50 to 250
  // gives 150 first, then 50.
  auto achse = [](double o, double anfang, double laenge, double sicht) {
    if (o + sicht < anfang + laenge) o = anfang + laenge - sicht;
    if (anfang < o) o = anfang;
    return o;
  };
  const graphics::Point o = get_Offset();
  ScrolleZu(achse(o.X, x, width, viewport_.Width), achse(o.Y, y, height, viewport_.Height));
}

void ScrollViewer::MissLeisten(double width, double height) {
  for (auto& leiste : leisten_)
    if (leiste) leiste->Measure(width, height);
}

std::shared_ptr<AutomationPeer> ScrollViewer::OnCreateAutomationPeer() { return AutomationDaten::ErzeugePeer(*this); }

graphics::Size ScrollViewer::MeasureOverride(double width, double height) {
  MissLeisten(width, height);
  if (!inhalt_) return {0, 0};
  // Content that scrolls itself is measured with the real size, since an infinite one would hide
  // from it how much is visible.
  if (Selbstverschiebend()) {
    inhalt_->Measure(width, height);
  } else {
    const bool waagrecht = GetValue(HorizontalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled;
    const bool senkrecht = GetValue(VerticalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled;
    // Only Disabled binds an axis; Hidden still measures without a limit and can be scrolled.
    inhalt_->Measure(waagrecht ? Unendlich : width, senkrecht ? Unendlich : height);
  }
  const graphics::Size& w = inhalt_->get_Wunschgroesse();
  // The wish is capped at the offered size, or the viewer would grow with its content and have
  // nothing to scroll.
  return {std::min(w.Width, width), std::min(w.Height, height)};
}

void ScrollViewer::OrdneInhaltAn(UIElement& inhalt, double x, double y, double width, double height) {
  // Lets LageImEltern recognise this arrange as the viewer's own and treat it as a pure move.
  const Schalter schalter(ordnetInhalt_);
  inhalt.Arrange(x, y, width, height);
}

graphics::Size ScrollViewer::ArrangeOverride(double width, double height) {
  viewport_ = {width, height};
  // The clip is rebuilt only for a new size. The separate flag covers the first pass, where a
  // viewport of 0 by 0 would already equal the initial value.
  if (!beschnitten_ || !(beschnittFuer_ == viewport_)) {
    SetValue(ClipProperty, GeometryPtr(graphics::PathGeometry::Rectangle({0, 0, width, height})));
    beschnittFuer_ = viewport_;
    beschnitten_ = true;
  }
  if (IVerschiebendeKinder* s = Selbstverschiebend()) {
    const graphics::Point o = s->get_Offset();
    // The content may have scrolled since the last arrange without passing through the viewer, so
    // the move is discovered and reported here.
    if (!(o == zuletztSelbst_)) {
      BereiteEbeneVor();
      MeldeScroll(*this);
    }
    zuletztSelbst_ = o;
    inhalt_->Arrange(0, 0, width, height);
    // Read after the arrange, so that changes the content makes to its extent during it are seen.
    const graphics::Size e = s->get_Extent();
    extent_ = {Sauber(e.Width), Sauber(e.Height)};
    const graphics::Point b = Begrenze(o.X, o.Y, o.X, o.Y);
    // Brings the offset back when the extent has shrunk; it is written only on a difference, so a
    // settled layout does not trigger itself again.
    if (!(b == o)) s->set_Offset(b);
  } else if (inhalt_) {
    const graphics::Size& w = inhalt_->get_Wunschgroesse();
    // The extent is at least the viewport, so short content fills the view and the range is 0. On
    // a disabled axis it equals the viewport, which rules out scrolling there.
    extent_.Width = GetValue(HorizontalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled
                        ? std::max(w.Width, width)
                        : width;
    extent_.Height = GetValue(VerticalScrollBarVisibilityProperty) != ScrollBarVisibility::Disabled
                         ? std::max(w.Height, height)
                         : height;
    // Clamped before the content is placed: at a view of 300, an offset of 700 becomes 500 when
    // the extent falls from 1000 to 800.
    versatz_ = Begrenze(versatz_.X, versatz_.Y, versatz_.X, versatz_.Y);
    OrdneInhaltAn(*inhalt_, -versatz_.X, -versatz_.Y, extent_.Width, extent_.Height);
  } else {
    extent_ = {0, 0};
  }
  OrdneLeisten(width, height);
  // Comes last because offset, extent and viewport are settled only now.
  MeldeBildlauf();
  return {width, height};
}

void ScrollViewer::OrdneLeisten(double width, double height) {
  // Visible shows a bar even with nothing to scroll, Auto only when the extent exceeds the view,
  // and Hidden not at all.
  auto gezeigt = [&](ScrollBarVisibility s, double extent, double sicht) {
    return s == ScrollBarVisibility::Visible || (s == ScrollBarVisibility::Auto && extent > sicht);
  };
  FrameworkElement* senkrecht = Leiste(
      Senkrecht, gezeigt(GetValue(VerticalScrollBarVisibilityProperty), extent_.Height, viewport_.Height),
      Orientation::Vertical, width, height);
  FrameworkElement* waagrecht = Leiste(
      Waagrecht, gezeigt(GetValue(HorizontalScrollBarVisibilityProperty), extent_.Width, viewport_.Width),
      Orientation::Horizontal, width, height);
  // The bars lie over the content and take nothing from the viewport; each one is only shortened
  // by the other's thickness so that the corner stays free.
  const double vw = senkrecht ? senkrecht->get_Wunschgroesse().Width : 0;
  const double hh = waagrecht ? waagrecht->get_Wunschgroesse().Height : 0;
  {
    // While the flag is set, the bars' value subscriptions ignore the writes in Fuehre, which
    // would otherwise start a scroll in the middle of the layout.
    const Schalter schalter(schreibtLeisten_);
    const graphics::Point o = get_Offset();
    Fuehre(senkrecht, extent_.Height, viewport_.Height, o.Y);
    Fuehre(waagrecht, extent_.Width, viewport_.Width, o.X);
  }
  if (senkrecht) senkrecht->Arrange(std::max(width - vw, 0.0), 0, vw, std::max(height - hh, 0.0));
  if (waagrecht) waagrecht->Arrange(0, std::max(height - hh, 0.0), std::max(width - vw, 0.0), hh);
}

FrameworkElement* ScrollViewer::Leiste(std::int32_t platz, bool gezeigt, Orientation o, double width,
                                       double height) {
  auto& leiste = leisten_[static_cast<std::size_t>(platz)];
  // A bar no longer needed is collapsed, not destroyed, and keeps its subscription for the next
  // time.
  if (!gezeigt) {
    if (leiste) leiste->SetValue(VisibilityProperty, Visibility::Collapsed);
    return nullptr;
  }
  if (!leiste) NeueLeiste(platz, o);
  leiste->SetValue(VisibilityProperty, Visibility::Visible);
  // Measured again here because a new or formerly collapsed bar has no usable wish from
  // MissLeisten, and OrdneLeisten reads it right afterwards.
  leiste->Measure(width, height);
  return leiste.get();
}

void ScrollViewer::NeueLeiste(std::int32_t platz, Orientation o) {
  const Leistenart& art = Bildlaufleisten::get_Art();
  std::shared_ptr<FrameworkElement> leiste = art.Neu();
  leiste->SetValue(art.Orientation, o);
  leiste->SetValue(art.SmallChange, Kleinschritt);
  FrameworkElement* roh = leiste.get();
  OstrelProperty<double>* wert = art.Value;
  const bool senkrecht = platz == Senkrecht;
  // Carries the user's changes at the bar back to the viewer. NaN for the other axis leaves that
  // one where it is.
  leistenAbos_[static_cast<std::size_t>(platz)] = roh->Abonniere(wert, [this, roh, wert, senkrecht] {
    if (schreibtLeisten_) return;
    const double v = roh->GetValue(wert);
    if (senkrecht)
      ScrolleZu(std::numeric_limits<double>::quiet_NaN(), v);
    else
      ScrolleZu(v, std::numeric_limits<double>::quiet_NaN());
  });
  leisten_[static_cast<std::size_t>(platz)] = leiste;
  AddVisualChild(roh);
}

void ScrollViewer::Fuehre(FrameworkElement* leiste, double extent, double viewport, double offset) {
  if (!leiste) return;
  const Leistenart& art = Bildlaufleisten::get_Art();
  const double m = std::max(extent - viewport, 0.0);
  // The range is written before the value, so the new offset meets its new maximum. With nothing
  // to scroll, a visible bar is disabled.
  leiste->SetValue(art.Maximum, m);
  leiste->SetValue(art.ViewportSize, viewport);
  leiste->SetValue(art.LargeChange, viewport);
  leiste->SetValue(art.Value, offset);
  leiste->SetValue(IsEnabledProperty, m > 0);
}

void ScrollViewer::MeldeBildlauf() {
  const graphics::Point o = get_Offset();
  const double jetzt[6] = {o.X, o.Y, extent_.Width, extent_.Height, viewport_.Width, viewport_.Height};
  bool gleich = true;
  // All six numbers are compared with the last report, so layout passes that change none of them
  // raise no event.
  for (int i = 0; i < 6; ++i) gleich = gleich && graphics::ZahlGleich(jetzt[i], gemeldet_[i]);
  if (gleich) return;
  double vorher[6];
  std::copy(std::begin(gemeldet_), std::end(gemeldet_), vorher);
  // Stored before the event is raised: a handler that causes another report is then compared with
  // this state and does not get the same change twice.
  std::copy(std::begin(jetzt), std::end(jetzt), gemeldet_);
  // The argument object is reused between reports but taken out of its place while in use. A
  // nested report finds the place empty and creates its own instead of overwriting this one.
  std::unique_ptr<ScrollChangedEventArgs> a = std::move(argumente_);
  if (!a) a = std::make_unique<ScrollChangedEventArgs>(ScrollChangedEvent);
  a->Setze(jetzt, vorher);
  a->set_Handled(false);
  struct ZurueckInDenPlatz {
    std::unique_ptr<ScrollChangedEventArgs>& platz;
    std::unique_ptr<ScrollChangedEventArgs>& a;
    // Puts the object back even when a handler throws, replacing one that a nested report may have
    // left there.
    ~ZurueckInDenPlatz() { platz = std::move(a); }
  } zurueck{argumente_, a};
  RaiseEvent(a.get());
}

void ScrollViewer::BereiteEbeneVor() {
  if (!inhalt_ || ebene_) return;
  // Content that scrolls its children itself may refuse a layer; it is asked again at the next
  // scroll.
  if (IVerschiebendeKinder* s = Selbstverschiebend(); s && !s->get_EbeneMoeglich()) return;
  ebene_ = std::make_unique<Verschiebeebene>();
}

void ScrollViewer::VerwirfEbene() noexcept {
  // The layer gives up its resources before it is destroyed; without a layer the call does
  // nothing.
  if (ebene_) ebene_->GibFrei();
  ebene_.reset();
}

// The layer's origin in the viewer's coordinates. Ordinary content scrolled by 120 sits at -120
// itself; self-scrolling content stays at 0 and has a child shift of 120, which also leads to
// -120.
graphics::Point ScrollViewer::get_EbenenUrsprung() const {
  if (!inhalt_) return {0, 0};
  const Matrix m = inhalt_->get_LokalZuEltern();
  graphics::Point p{m.OffsetX, m.OffsetY};
  if (IVerschiebendeKinder* s = Selbstverschiebend()) {
    const graphics::Point v = s->get_KinderVersatz();
    p = {p.X - v.X, p.Y - v.Y};
  }
  return p;
}

graphics::Rect ScrollViewer::InInhalt(const Visual& element, const graphics::Rect& r) {
  const auto* s = dynamic_cast<const IVerschiebendeKinder*>(&element);
  // An empty rectangle stays as it is, since shifting it would mean nothing. Others move by the
  // child shift: a top of 10 with a shift of 120 lies at 130 in the layer.
  if (!s || !(r.Width > 0 && r.Height > 0)) return r;
  const graphics::Point v = s->get_KinderVersatz();
  return {r.X + v.X, r.Y + v.Y, r.Width, r.Height};
}

}  // namespace ostrel::ui
