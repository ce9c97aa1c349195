/*
 * Carries a window from Show to its end over one FensterVerbindung. Show opens the link,
 * subscribes to its events and hands over what was set beforehand. After that, property changes go
 * out through the reactions near the end of the code, while host reports come in through the
 * VomHost methods, which raise vomHost_ so that a reported value is not sent back. Close asks
 * first and then disposes the host window; both that path and a host-side end arrive in Beende,
 * which runs once, ends the owned windows and completes a waiting dialog. Owners are held strongly
 * and owned windows weakly, so the two directions form no reference cycle.
 */
#include "ui/controls/fenster/window.h"

#include <algorithm>
#include <cmath>

#include "base/runden.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/fenster/spaeter_intern.h"
#include "ui/controls/fenster/zugriffstaste.h"
#include "ui/core/anwendung.h"
#include "ui/core/dispatcher.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/theme.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

namespace {

// NaN stands for "no position set" and is valid; infinities are not. The bound itself still
// passes: 1000000 is accepted, 1000001 is refused.
bool IstLage(const double& v) { return std::isnan(v) || (std::isfinite(v) && std::abs(v) <= Window::HoechsteLage); }

Window& Als(OstrelObject& o) { return static_cast<Window&>(o); }

// The default theme comes through the element tree's seam: the theme library sits above
// the windows, and without it installed there is no default theme to be dark.
bool HellesIstDunkel() {
  if (!Nahtstellen::HellesTheme) return false;
  const ThemePtr& hell = Nahtstellen::HellesTheme();
  return hell && hell->get_IstDunkel();
}

// A theme set on the window decides alone; the default theme is asked only when there is none.
bool Dunkel(const Window& w) {
  const ThemePtr eigenes = w.GetValue(FrameworkElement::ThemeProperty);
  if (eigenes) return eigenes->get_IstDunkel();
  return HellesIstDunkel();
}

// NaN never equals itself under ==, so two unset values need the extra test to count as the same.
bool Gleich(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

OstrelProperty<std::u16string>* const Window::TitleProperty = OstrelProperty<>::Register<Window, std::u16string>(
    u"Title", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string&) { Als(o).TitelGeaendert(); }});
OstrelProperty<WindowState>* const Window::WindowStateProperty = OstrelProperty<>::Register<Window, WindowState>(
    u"WindowState", {.Geaendert = [](OstrelObject& o, const WindowState&, const WindowState&) { Als(o).ZustandGesetzt(); },
                     .Pruefe = [](const WindowState& s) { return static_cast<int>(s) <= 3; }});
// Read-only to users of the window: the value is written through this key alone, in VomHostAktiv
// and in Beende.
const OstrelPropertyKey<bool>* const Window::IsActivePropertyKey =
    OstrelProperty<>::RegisterReadOnly<Window, bool>(u"IsActive");
const OstrelProperty<bool>* const Window::IsActiveProperty = Window::IsActivePropertyKey->get_Property();
OstrelProperty<double>* const Window::LeftProperty = OstrelProperty<>::Register<Window, double>(
    u"Left", {.Standardwert = std::nan(""),
              .Geaendert = [](OstrelObject& o, const double&, const double&) { Als(o).LageGesetzt(); },
              .Pruefe = IstLage});
OstrelProperty<double>* const Window::TopProperty = OstrelProperty<>::Register<Window, double>(
    u"Top", {.Standardwert = std::nan(""),
             .Geaendert = [](OstrelObject& o, const double&, const double&) { Als(o).LageGesetzt(); },
             .Pruefe = IstLage});
OstrelProperty<bool>* const Window::ShowInTaskbarProperty =
    OstrelProperty<>::Register<Window, bool>(u"ShowInTaskbar", {.Standardwert = true});
OstrelProperty<bool>* const Window::TopmostProperty = OstrelProperty<>::Register<Window, bool>(u"Topmost");
OstrelProperty<WindowStyle>* const Window::WindowStyleProperty = OstrelProperty<>::Register<Window, WindowStyle>(
    u"WindowStyle", {.Standardwert = WindowStyle::SingleBorderWindow, .Pruefe = [](const WindowStyle& s) {
                       return s == WindowStyle::SingleBorderWindow || s == WindowStyle::None;
                     }});
OstrelProperty<bool>* const Window::ShowActivatedProperty =
    OstrelProperty<>::Register<Window, bool>(u"ShowActivated", {.Standardwert = true});

void RegistriereFensterTasten();  // fenster_tasten.cpp

Window::Window() {
  // A function-local static, so the class-wide setup runs once, when the first window is made, and
  // a second thread constructing a window waits for it.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    RegistriereFensterTasten();
    // The window-wide menu gestures, so a window of text boxes opens their text menus
    // before any menu of its own was made.
    MenuBase::RegistriereWurzel();
    return true;
  }();
  (void)einmal;
  // Width, Height and the minimums belong to a base class, so changes are watched by subscription.
  // These live in eigeneAbos_, apart from abos_, because TrenneAbos empties abos_ whenever a link
  // ends while these must last as long as the window.
  eigeneAbos_.push_back(FrameworkElement::WidthProperty->Abonniere(*this, [this] { GroesseGesetzt(); }));
  eigeneAbos_.push_back(FrameworkElement::HeightProperty->Abonniere(*this, [this] { GroesseGesetzt(); }));
  eigeneAbos_.push_back(FrameworkElement::MinWidthProperty->Abonniere(*this, [this] { MindestgroesseGesetzt(); }));
  eigeneAbos_.push_back(FrameworkElement::MinHeightProperty->Abonniere(*this, [this] { MindestgroesseGesetzt(); }));
  AutomationDaten::Von(this).set_Name(u"");
  AutomationDaten::Von(this).set_Rolle(AutomationRolle::Fenster);
}

// The host events are cut first so that none can call into a window being torn down. When the last
// shared_ptr is gone the owner's weak entry has already expired, so EntferneBesessenes drops it
// through its expiry test, not by comparing pointers.
Window::~Window() {
  TrenneAbos();
  if (owner_) owner_->EntferneBesessenes(this);
}

// ----- the link to the host ----------------------------------------------------------

std::shared_ptr<UIElement> Window::get_Element() {
  return std::static_pointer_cast<UIElement>(shared_from_this());
}

// An unset side falls back to its default, and the minimum wins over both. Width NaN with MinWidth
// 1000 gives 1000, not 800; Width 300 with MinWidth 400 gives 400.
graphics::Size Window::get_Wunschgroesse() const {
  double w = GetValue(WidthProperty), h = GetValue(HeightProperty);
  if (std::isnan(w)) w = StandardBreite;
  if (std::isnan(h)) h = StandardHoehe;
  return {std::max(w, GetValue(MinWidthProperty)), std::max(h, GetValue(MinHeightProperty))};
}

void Window::TrenneAbos() {
  for (auto& a : abos_) a.Dispose();
  abos_.clear();
}

// A connection is never destroyed here: the end runs inside the connection's own
// Geschlossen raise, so it goes once the dispatcher gets to it (or with the window).
void Window::LegeVerbindungAb(std::unique_ptr<FensterVerbindung> v) {
  if (!v) return;
  std::shared_ptr<FensterVerbindung> geteilt(std::move(v));
  // The closure takes a copy, not the moved pointer: with no dispatcher, or when the post is
  // refused, the local still owns the connection and can put it into abgelegt_.
  if (Dispatcher* d = Dispatcher::get_Aktuell(); d && d->PostKontext([geteilt]() mutable { geteilt.reset(); })) return;
  abgelegt_.push_back(std::move(geteilt));
}

// Shows the window, or just activates it when it is already open; the host argument is then
// ignored. A closed window cannot be shown again. If opening fails the exception passes on and the
// window can be shown later.
void Window::Show(IOstrelHost* host) {
  if (!host) throw NullArgumentFehler("host");
  PruefeZugriff();
  if (geschlossen_) throw UngueltigeOperation(MeldungGeschlossen);
  if (verbindung_) {
    verbindung_->get_Fenster().Aktiviere();
    return;
  }
  if (get_VisualParent()) throw UngueltigeOperation(MeldungWurzel);
  auto v = FensterVerbindung::Oeffne(*host, *this);
  // The reference stays good after the move below, since only the unique_ptr changes hands and not
  // the connection it points to.
  FensterVerbindung& vb = *v;
  host_ = host;
  verbindung_ = std::move(v);
  try {
    // Subscribed before Zeige, so that reports the host makes while showing the window are not
    // lost.
    abos_.push_back(vb.GroesseGeaendert.Abonniere([this](double w, double h) { VomHostGroesse(w, h); }));
    abos_.push_back(vb.ZustandGeaendert.Abonniere([this](WindowState s) { VomHostZustand(s); }));
    abos_.push_back(vb.AktivGeaendert.Abonniere([this](bool a) { VomHostAktiv(a); }));
    abos_.push_back(vb.SchliessenAngefragt.Abonniere([this](SchliessenArgs& e) { VomHostSchliessen(e); }));
    abos_.push_back(vb.Geschlossen.Abonniere([this] { VomHostGeschlossen(); }));
    abos_.push_back(vb.LageGeaendert.Abonniere([this](double x, double y) { VomHostLage(x, y); }));
    if (auto* eigenes = dynamic_cast<IHostSystemmenue*>(&vb.get_Fenster())) {
      // The host keeps this callback, so it holds the window weakly; a strong pointer would keep
      // the window alive through its own connection.
      const std::weak_ptr<Visual> schwach = weak_from_this();
      eigenes->SetzeSystemmenue([schwach]() -> std::shared_ptr<const IMenue> {
        const auto w = schwach.lock();
        if (!w) return nullptr;
        ContextMenu& m = Systemmenue(static_cast<Window&>(*w));
        // Shares ownership with the ContextMenu but points at its IMenue part, so the menu lives
        // as long as the host holds the result.
        return std::shared_ptr<const IMenue>(m.shared_from_this(), static_cast<const IMenue*>(&m));
      });
    }
    // Owner and owned windows may be shown in either order, so the native ownership is tied in
    // both directions: to an owner that is already open, and from owned windows that were opened
    // earlier.
    if (owner_ && owner_->verbindung_) vb.SetzeBesitzer(owner_->verbindung_.get());
    for (const auto& b : get_OwnedWindows())
      if (b->verbindung_) b->verbindung_->SetzeBesitzer(&vb);
    const double minB = GetValue(MinWidthProperty), minH = GetValue(MinHeightProperty);
    if (minB > 0 || minH > 0)
      if (auto* m = dynamic_cast<IHostMindestgroesse*>(&vb.get_Fenster())) m->SetzeMindestgroesse(minB, minH);
    if (const WindowState s = GetValue(WindowStateProperty); s != WindowState::Normal)
      vb.get_Fenster().SetzeZustand(s);
    if (GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft) vb.SetzeRichtung(FlowDirection::RightToLeft);
    vb.SetzeDunkel(Dunkel(*this));
    LageVorDemZeigen();
    vb.get_Fenster().Zeige();
    // The host may grant another size than the one wished for. With a wish of 800 x 600 and a
    // granted 800 x 570, the granted size is stored and PasseAnFlaeche brings Width and Height
    // into line; an equal size needs no adjustment.
    if (const auto g = vb.get_Groesse()) {
      const graphics::Size wunsch = get_Wunschgroesse();
      if (!Gleich(g->Width, wunsch.Width) || !Gleich(g->Height, wunsch.Height)) {
        groesseBekannt_ = true;
        hostBreite_ = g->Width;
        hostHoehe_ = g->Height;
        PasseAnFlaeche();
      }
    }
    if (const auto l = vb.get_Lage()) VomHostLage(l->X, l->Y);
  } catch (...) {
    // Nothing of the half-made link stays: a later Show starts afresh, and the window
    // is not closed.
    TrenneAbos();
    std::unique_ptr<FensterVerbindung> alt = std::move(verbindung_);
    host_ = nullptr;
    groesseBekannt_ = lageBekannt_ = false;
    // The subscriptions are already gone, so disposing the host window cannot reach Beende and
    // mark this window closed. A second failure here is swallowed so that the caller gets the
    // original one.
    try {
      alt->get_Fenster().Dispose();
    } catch (...) {
    }
    LegeVerbindungAb(std::move(alt));
    throw;
  }
}

// Left and Top count only as a pair. If either is unset, the window is centred over its owner,
// provided the owner is open and its position has been reported; otherwise no position is sent.
void Window::LageVorDemZeigen() {
  const double l = GetValue(LeftProperty), t = GetValue(TopProperty);
  if (!std::isnan(l) && !std::isnan(t)) {
    verbindung_->SetzeLage(l, t);
    return;
  }
  if (!owner_ || !owner_->verbindung_ || !owner_->lageBekannt_) return;
  // The owner's wished size serves until the host has reported a real one.
  graphics::Size besitzer = owner_->get_Wunschgroesse();
  if (owner_->groesseBekannt_) besitzer = {owner_->hostBreite_, owner_->hostHoehe_};
  const graphics::Size eigen = get_Wunschgroesse();
  // An owner at (100, 50) measuring 1000 x 700 and a window of 400 x 300 give x = 600 * 0.5 + 100
  // = 400 and y = 400 * 0.5 + 50 = 250.
  const double x = RundeHalbGerade((besitzer.Width - eigen.Width) * 0.5 + owner_->hostX_);
  const double y = RundeHalbGerade((besitzer.Height - eigen.Height) * 0.5 + owner_->hostY_);
  verbindung_->SetzeLage(x, y);
}

// ----- closing -----------------------------------------------------------------------

bool Window::Close() {
  PruefeZugriff();
  if (geschlossen_) return true;
  if (frageLaeuft_) return false;
  if (FrageSchliessen()) return false;
  if (verbindung_) {
    verbindung_->get_Fenster().Dispose();
    // A host window that does not report its end is ended here.
    if (!geschlossen_) Beende();
  } else {
    Beende();
  }
  return true;
}

void Window::OnClosing(CancelEventArgs& e) { closing_.Ausloesen(e); }

// Asks this window first and its owned windows only if it agrees. An exception that MeldeAusnahme
// takes over counts as a refusal; any other is rethrown, after frageLaeuft_ is cleared so that
// later attempts are not blocked.
bool Window::FrageSchliessen() {
  // Handlers may release the last outside reference; this one keeps the window alive until the
  // flag is reset.
  const auto selbst = shared_from_this();
  frageLaeuft_ = true;
  CancelEventArgs args;
  try {
    OnClosing(args);
    if (!args.Cancel) args.Cancel = BesesseneBrechenAb();
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) {
      frageLaeuft_ = false;
      throw;
    }
    args.Cancel = true;
  }
  frageLaeuft_ = false;
  if (args.Cancel) OnSchliessenAbgelehnt();
  return args.Cancel;
}

// Stops at the first refusal. Each FrageSchliessen asks that window's own owned windows in turn,
// so the query runs down the whole ownership tree. Windows that are not open, or are already being
// asked, are passed over.
bool Window::BesesseneBrechenAb() {
  for (const auto& b : get_OwnedWindows())
    if (b->verbindung_ && !b->geschlossen_ && !b->frageLaeuft_ && b->FrageSchliessen()) return true;
  return false;
}

// A host request during a running query is refused at once; the answer goes back through Cancel.
void Window::VomHostSchliessen(SchliessenArgs& e) { e.Cancel = frageLaeuft_ ? true : FrageSchliessen(); }

void Window::VomHostGeschlossen() { Beende(); }

// The single end of a window, reached from Close, from the host's report or from an ending owner.
// Errors are kept until the last step so that a throwing handler cannot leave owned windows open
// or a dialog's task unfinished; the first one is rethrown.
void Window::Beende() {
  if (geschlossen_) return;
  const auto selbst = shared_from_this();
  // Set before anything else runs, so that a nested call from a handler or from the host returns
  // at the check above.
  geschlossen_ = true;
  host_ = nullptr;
  if (owner_) owner_->EntferneBesessenes(this);
  // Taken out of the member first: from here on get_IstVerbunden is false and property changes no
  // longer reach the host.
  std::unique_ptr<FensterVerbindung> v = std::move(verbindung_);
  TrenneAbos();
  LegeVerbindungAb(std::move(v));
  SetValue(IsActivePropertyKey, false);
  std::exception_ptr fehler;
  try {
    BeendeBesessene();
  } catch (...) {
    fehler = std::current_exception();
  }
  try {
    closed_.Ausloesen();
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception()) && !fehler) fehler = std::current_exception();
  }
  // Comes after Closed, so the handlers have run before the dialog's task is fulfilled.
  BeendeDialog();
  if (fehler) std::rethrow_exception(fehler);
}

// Ends owned windows without asking them. The loop runs over a copy with strong references,
// because each Beende removes its window from besessene_. One failure does not stop the rest; the
// first that was not reported is rethrown at the end.
void Window::BeendeBesessene() {
  SignalArgs::Bereich bereich;
  std::exception_ptr erster;
  for (const auto& b : get_OwnedWindows()) {
    try {
      if (b->verbindung_) {
        b->verbindung_->get_Fenster().Dispose();
        if (!b->geschlossen_) b->Beende();
      } else {
        b->Beende();
      }
    } catch (...) {
      if (!SignalArgs::MeldeEinmal(std::current_exception()) && !erster) erster = std::current_exception();
    }
  }
  if (erster) std::rethrow_exception(erster);
}

// ----- dialogs -----------------------------------------------------------------------

Aufgabe<std::optional<bool>> Window::ZeigeDialogAsync(IOstrelHost* host) {
  if (!host) throw NullArgumentFehler("host");
  PruefeZugriff();
  if (verbindung_) throw UngueltigeOperation(MeldungSchonOffen);
  // Set before Show, so that the window already counts as a dialog while it is being opened;
  // undone if Show throws.
  dialog_.emplace();
  dialogResult_.reset();
  try {
    Show(host);
  } catch (...) {
    dialog_.reset();
    throw;
  }
  Aufgabe<std::optional<bool>> aufgabe = dialog_->get_Aufgabe();
  // Blocks the owner's input only once the dialog is really open. BeendeDialog lifts the block.
  if (owner_ && owner_->verbindung_) owner_->verbindung_->get_Fenster().set_EingabeGesperrt(true);
  return aufgabe;
}

void Window::set_DialogResult(std::optional<bool> wert) {
  PruefeZugriff();
  if (!dialog_) throw UngueltigeOperation(MeldungKeinDialog);
  // Stored before Close, because BeendeDialog reads it while Close is running. If closing is
  // refused the value is taken back; an empty value is stored without closing anything.
  dialogResult_ = wert;
  if (wert && !Close()) dialogResult_.reset();
}

void Window::BeendeDialog() {
  if (!dialog_) return;
  // The promise is moved out and dialog_ cleared first, so the dialog no longer counts as open
  // during the calls to the owner.
  Zusage<std::optional<bool>> zusage = std::move(*dialog_);
  dialog_.reset();
  // Skipped when the owner itself is ending, since it gave up its connection before ending its
  // owned windows.
  if (owner_ && owner_->verbindung_) {
    // Another open dialog of the same owner keeps the input blocked and is activated instead. With
    // several, the one added last is chosen, as each match replaces the one before.
    Window* anderer = nullptr;
    for (const auto& b : owner_->get_OwnedWindows())
      if (b.get() != this && b->dialog_ && b->verbindung_) anderer = b.get();
    if (anderer) {
      anderer->verbindung_->get_Fenster().Aktiviere();
    } else {
      owner_->verbindung_->get_Fenster().set_EingabeGesperrt(false);
      owner_->verbindung_->get_Fenster().Aktiviere();
    }
  }
  // A dialog closed without a result yields false to the waiting caller, while get_DialogResult
  // stays empty.
  ErfuelleSpaeter<std::optional<bool>>(std::move(zusage), dialogResult_.value_or(false));
}

// ----- owners ------------------------------------------------------------------------

std::vector<std::shared_ptr<Window>> Window::get_OwnedWindows() const {
  std::vector<std::shared_ptr<Window>> liste;
  if (!besessene_) return liste;
  liste.reserve(besessene_->size());
  for (const auto& w : *besessene_)
    if (auto s = w.lock()) liste.push_back(std::move(s));
  return liste;
}

void Window::EntferneBesessenes(Window* w) {
  if (!besessene_) return;
  auto& l = *besessene_;
  l.erase(std::remove_if(l.begin(), l.end(),
                         [w](const std::weak_ptr<Window>& e) {
                           const auto s = e.lock();
                           return !s || s.get() == w;
                         }),
          l.end());
}

// Every check comes before the first change, so a refused owner leaves the old relation intact.
// Setting the current owner again does nothing, even on an open dialog.
void Window::set_Owner(std::shared_ptr<Window> owner) {
  PruefeZugriff();
  if (owner == owner_) return;
  // BeendeDialog unblocks whichever owner is set at that time; a change in between would leave the
  // old one blocked.
  if (dialog_) throw UngueltigeOperation(MeldungDialogBesitzer);
  if (owner && owner->geschlossen_) throw UngueltigeOperation(MeldungGeschlossenerBesitzer);
  std::int32_t tiefe = 0;
  // Walks up from the new owner. If A owns B and A is to be given B as its owner, the walk goes B,
  // then A, finds this window and throws.
  for (const Window* w = owner.get(); w; w = w->owner_.get()) {
    if (++tiefe > HoechsteKette) throw UngueltigeOperation(MeldungKetteZuTief);
    if (w == this) throw UngueltigeOperation(MeldungZyklus);
  }
  if (owner_) owner_->EntferneBesessenes(this);
  owner_ = std::move(owner);
  // An ended window keeps the reference but joins no list: the lists hold open windows.
  if (owner_ && !geschlossen_) {
    if (!owner_->besessene_) owner_->besessene_ = std::make_unique<std::vector<std::weak_ptr<Window>>>();
    owner_->besessene_->push_back(std::static_pointer_cast<Window>(shared_from_this()));
  }
  // Passing null loosens the native tie when the new owner is missing or not open.
  if (verbindung_) verbindung_->SetzeBesitzer(owner_ && owner_->verbindung_ ? owner_->verbindung_.get() : nullptr);
}

Window* Window::FensterVon(Visual* element) {
  for (std::int32_t i = 0; element && i < HoechsteKette; ++i, element = element->get_VisualParent())
    if (auto* w = dynamic_cast<Window*>(element)) return w;
  return nullptr;
}

// ----- reports from the host ---------------------------------------------------------

template <class F>
void Window::VomHost(F&& aktion) {
  // The earlier value is restored, not simply cleared, so that a nested report does not lift the
  // guard for the outer one.
  const bool vorher = vomHost_;
  vomHost_ = true;
  try {
    aktion();
  } catch (...) {
    vomHost_ = vorher;
    throw;
  }
  vomHost_ = vorher;
}

void Window::VomHostGroesse(double w, double h) {
  groesseBekannt_ = true;
  hostBreite_ = w;
  hostHoehe_ = h;
  PasseAnFlaeche();
}

// Turns the host's area into the content size by subtracting the root's margin. A host size of 800
// x 600 with margins of 1 left, right and below and 30 above gives 798 x 569. Does nothing until a
// host size is known.
void Window::PasseAnFlaeche() {
  if (!groesseBekannt_) return;
  Thickness rand;
  if (auto* wurzel = dynamic_cast<Fensterwurzel*>(get_VisualParent())) rand = wurzel->Aufteilung().Inhaltsrand;
  VomHost([&] {
    const double b = std::max(0.0, hostBreite_ - rand.Left - rand.Right);
    const double h = std::max(0.0, hostHoehe_ - rand.Top - rand.Bottom);
    SetValue(WidthProperty, b);
    SetValue(HeightProperty, h);
    // The granted area wins over the minimum, which is lowered to fit. MindestgroesseGesetzt does
    // not look at vomHost_, so the lowered value still goes to the host.
    if (GetValue(MinWidthProperty) > b) SetValue(MinWidthProperty, b);
    if (GetValue(MinHeightProperty) > h) SetValue(MinHeightProperty, h);
  });
}

void Window::VomHostZustand(WindowState zustand) {
  VomHost([&] { SetValue(WindowStateProperty, zustand); });
}

// Needs no VomHost guard, as IsActive is registered without a change reaction that could talk
// back.
void Window::VomHostAktiv(bool aktiv) { SetValue(IsActivePropertyKey, aktiv); }

void Window::VomHostLage(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // Compared before the new values are stored. The first report always counts as a change, because
  // lageBekannt_ is still false.
  const bool geaendert = !(lageBekannt_ && Gleich(x, hostX_) && Gleich(y, hostY_));
  lageBekannt_ = true;
  hostX_ = x;
  hostY_ = y;
  VomHost([&] {
    // Clamped because Left and Top accept nothing beyond the limit, while hostX_ keeps the raw
    // value: a reported 2000000 gives Left 1000000.
    SetValue(LeftProperty, std::clamp(x, -HoechsteLage, HoechsteLage));
    SetValue(TopProperty, std::clamp(y, -HoechsteLage, HoechsteLage));
  });
  if (geaendert) lageGeaendert_.Ausloesen();
}

// ----- property reactions ------------------------------------------------------------

void Window::TitelGeaendert() {
  const std::u16string titel = GetValue(TitleProperty);
  AutomationDaten::Von(this).set_Name(titel);
  if (verbindung_) verbindung_->get_Fenster().SetzeTitel(titel);
}

void Window::ZustandGesetzt() {
  if (!vomHost_ && verbindung_) verbindung_->get_Fenster().SetzeZustand(GetValue(WindowStateProperty));
}

// Setting Left to 100 while Top is unset sends nothing; setting Top to 50 afterwards sends (100,
// 50).
void Window::LageGesetzt() {
  if (vomHost_ || !verbindung_) return;
  const double l = GetValue(LeftProperty), t = GetValue(TopProperty);
  if (!std::isnan(l) && !std::isnan(t)) verbindung_->SetzeLage(l, t);
}

void Window::GroesseGesetzt() {
  if (vomHost_ || !verbindung_) return;
  // Goes through the wished size, so an unset side is sent as its default and the minimums are
  // respected.
  const graphics::Size g = get_Wunschgroesse();
  verbindung_->get_Fenster().SetzeGroesse(g.Width, g.Height);
}

void Window::MindestgroesseGesetzt() {
  if (!verbindung_) return;
  // Minimum sizes are an optional ability of the host window; without it the values stay in the
  // properties only.
  if (auto* m = dynamic_cast<IHostMindestgroesse*>(&verbindung_->get_Fenster()))
    m->SetzeMindestgroesse(GetValue(MinWidthProperty), GetValue(MinHeightProperty));
}

void Window::OnThemeChanged(const Theme* alt, const Theme* neu) {
  ContentControl::OnThemeChanged(alt, neu);
  const auto dunkel = [](const Theme* t) {
    if (t) return t->get_IstDunkel();
    return HellesIstDunkel();
  };
  // Only a switch between light and dark concerns the host; going from one dark theme to another
  // sends nothing. No theme counts as the default one.
  if (dunkel(alt) != dunkel(neu) && verbindung_) verbindung_->SetzeDunkel(dunkel(neu));
}

void Window::SchreibrichtungGeaendert() {
  if (verbindung_) verbindung_->SetzeRichtung(GetValue(FlowDirectionProperty));
}

ControlTemplatePtr Window::get_StandardVorlage() const {
  // One template serves all windows; each use builds a fresh Border whose background follows that
  // of its window.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Window>([](Window&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        rand->set_Child(ContentControl::Darsteller(&k));
        return rand;
      });
  return vorlage;
}

}  // namespace ostrel::ui
