/*
 * Filters a source of items by the typed text and offers the hits in a popup list. Typing reaches
 * FeldGeaendert, which sets Text; TextGewechselt then plans a filling, and Fuelle runs at once or,
 * after the delay, from Takt. A row click or Enter ends in Nimm, which sets item and text and
 * closes the list. The flags schiebt_, nimmt_ and tasten_ mark changes the box makes itself, so
 * they aren't mistaken for user input. SearchBox adds a frame, an icon, a clear button and a focus
 * flag around the same parts.
 */
#include "ui/controls/items/auto_complete_box.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/controls/button.h"
#include "ui/controls/control_template.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/takt_intern.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

namespace {
// The unchecked cast relies on its users: property callbacks and class handlers registered for
// this type.
AutoCompleteBox& Von(OstrelObject& o) { return static_cast<AutoCompleteBox&>(o); }
// Coerces an absent text to an empty one, so the code reading Text needn't tell the two apart.
std::optional<std::u16string> NieLeer(OstrelObject&, const std::optional<std::u16string>& t) {
  return t ? t : std::optional<std::u16string>(std::u16string());
}
}  // namespace

OstrelProperty<std::optional<std::u16string>>* const AutoCompleteBox::TextProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::optional<std::u16string>>(
        u"Text", {.Standardwert = std::u16string(),
                  .Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                  const std::optional<std::u16string>&) { Von(o).TextGewechselt(); },
                  .Begrenze = NieLeer});
OstrelProperty<ElementQuellePtr>* const AutoCompleteBox::ItemsSourceProperty =
    OstrelProperty<>::Register<AutoCompleteBox, ElementQuellePtr>(
        u"ItemsSource",
        {.Geaendert = [](OstrelObject& o, const ElementQuellePtr&, const ElementQuellePtr&) { Von(o).QuelleGewechselt(); }});
OstrelProperty<Wert>* const AutoCompleteBox::SelectedItemProperty = OstrelProperty<>::Register<AutoCompleteBox, Wert>(
    u"SelectedItem", {.Geaendert = [](OstrelObject& o, const Wert& alt, const Wert& neu) {
      Von(o).AuswahlGewechselt(alt, neu);
    }});
// The check keeps out numbers cast to the enum, because Passt derives its comparison
// arithmetically from the value.
OstrelProperty<AutoCompleteFilterMode>* const AutoCompleteBox::FilterModeProperty =
    OstrelProperty<>::Register<AutoCompleteBox, AutoCompleteFilterMode>(
        u"FilterMode", {.Standardwert = AutoCompleteFilterMode::StartsWith,
                        .Pruefe = [](const AutoCompleteFilterMode& m) { return static_cast<std::uint8_t>(m) <= 13; }});
// Anything below -1 becomes -1, which Fuelle takes as no suggestions at any length; 0 allows them
// even for an empty text.
OstrelProperty<std::int32_t>* const AutoCompleteBox::MinimumPrefixLengthProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::int32_t>(
        u"MinimumPrefixLength",
        {.Standardwert = 1, .Begrenze = [](OstrelObject&, const std::int32_t& n) { return std::max(n, -1); }});
OstrelProperty<Zeitspanne>* const AutoCompleteBox::MinimumPopulateDelayProperty =
    OstrelProperty<>::Register<AutoCompleteBox, Zeitspanne>(
        u"MinimumPopulateDelay", {.Begrenze = [](OstrelObject&, const Zeitspanne& z) {
          return Zeitspanne(std::clamp<std::int64_t>(z.get_Ticks(), 0, HoechsteVerzoegerung));
        }});
OstrelProperty<bool>* const AutoCompleteBox::IsTextCompletionEnabledProperty =
    OstrelProperty<>::Register<AutoCompleteBox, bool>(u"IsTextCompletionEnabled");
// This property and the popup's own IsOpen follow each other: OffenGewechselt passes changes down,
// and the subscription made in OnApplyTemplate reports the popup's closing back.
OstrelProperty<bool>* const AutoCompleteBox::IsDropDownOpenProperty = OstrelProperty<>::Register<AutoCompleteBox, bool>(
    u"IsDropDownOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool&) { Von(o).OffenGewechselt(); }});
OstrelProperty<double>* const AutoCompleteBox::MaxDropDownHeightProperty =
    OstrelProperty<>::Register<AutoCompleteBox, double>(
        u"MaxDropDownHeight", {.Standardwert = 300, .Pruefe = [](const double& h) { return !std::isnan(h) && h >= 0; }});
OstrelProperty<std::optional<std::u16string>>* const AutoCompleteBox::PlaceholderTextProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::optional<std::u16string>>(
        u"PlaceholderText", {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&,
                                             const std::optional<std::u16string>&) { Von(o).PlatzhalterGewechselt(); }});
OstrelProperty<std::int32_t>* const AutoCompleteBox::MaxLengthProperty =
    OstrelProperty<>::Register<AutoCompleteBox, std::int32_t>(
        u"MaxLength", {.Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t&) { Von(o).LaengeGewechselt(); },
                       .Pruefe = [](const std::int32_t& n) { return n >= 0; }});
OstrelProperty<DataTemplatePtr>* const AutoCompleteBox::ItemTemplateProperty =
    OstrelProperty<>::Register<AutoCompleteBox, DataTemplatePtr>(u"ItemTemplate");
RoutedEvent<SelectionChangedEventArgs>* const AutoCompleteBox::SelectionChangedEvent =
    EventManager::Register<SelectionChangedEventArgs>(u"SelectionChanged", RoutingStrategy::Bubble,
                                                      &AutoCompleteBox::KlassenTyp());

AutoCompleteBox::AutoCompleteBox() {
  // The class handlers belong to the type, not to an instance; the static initialiser registers
  // them once, when the first box is built.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    EventManager::RegisterClassHandler<RoutedEventArgs>(typ, TextBoxBase::TextChangedEvent,
                                                        [](UIElement& e, RoutedEventArgs&) { Von(e).FeldGeaendert(); });
    // The open list's keys come first: the single-line field would take Up and Down as
    // caret moves.
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::PreviewKeyDownEvent, [](UIElement& e, KeyEventArgs& a) {
      if (a.get_Handled()) return;
      Festhalten halt(e);
      Von(e).TasteRunter(a);
    });
    EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement&, KeyEventArgs&) {});
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs& a) { Von(e).FokusDa(a); }, true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent, [](UIElement& e, RoutedEventArgs& a) { Von(e).FokusWeg(a); }, true);
    return true;
  }();
  (void)einmal;
}

AutoCompleteBox::~AutoCompleteBox() = default;

// Suchfeldnaht::Neu, if set, may supply another field; a null result falls back to a TextBox. The
// returned element therefore needn't be a TextBox, which is why later code casts it dynamically
// and copes with null.
std::shared_ptr<FrameworkElement> AutoCompleteBox::NeuesTextfeld(bool zweiteVorlage) {
  if (Suchfeldnaht::Neu)
    if (auto f = Suchfeldnaht::Neu(zweiteVorlage)) return f;
  auto feld = std::make_shared<TextBox>();
  if (zweiteVorlage) feld->SetValue(Control::TemplateProperty, TextBoxBase::get_PlatzhalterVorlage());
  return feld;
}

// Builds the popup part shared by both templates. A caller can pass its own frame for the list and
// then keeps full charge of its look; with null, a frame bound to the control's background and
// border is made here.
std::shared_ptr<ui::Popup> AutoCompleteBox::Klappe(VorlagenKontext* k, std::shared_ptr<Border> listenRand) {
  if (!k) throw NullArgumentFehler("k");
  auto liste = k->Teil(u"PART_SelectingItemsControl", std::make_shared<ListBox>());
  // The list's own background and border are removed because the surrounding frame draws them.
  liste->SetValue(Control::BackgroundProperty, graphics::BrushPtr(), Vorrang::Lokal);
  liste->SetValue(Control::BorderThicknessProperty, Thickness(0), Vorrang::Lokal);
  // The field keeps the focus while the list is open; TasteRunter moves the list's selection on
  // its behalf.
  liste->SetValue(UIElement::FocusableProperty, false, Vorrang::Lokal);
  k->Binde<double>(liste.get(), FrameworkElement::MaxHeightProperty, MaxDropDownHeightProperty);
  k->Binde<DataTemplatePtr>(liste.get(), ItemsControl::ItemTemplateProperty, ItemTemplateProperty);
  if (!listenRand) {
    listenRand = std::make_shared<Border>();
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    k->Binde<graphics::BrushPtr>(listenRand.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
    k->Binde<Thickness>(listenRand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
  }
  listenRand->set_Child(liste);
  auto popup = std::make_shared<Klappfenster>();
  k->Teil(u"PART_Popup", std::static_pointer_cast<ui::Popup>(popup));
  // Closing is left to the box, which does it on a choice, on Escape, on Enter without a row and
  // when the field loses the focus.
  popup->SetValue(ui::Popup::StaysOpenProperty, true);
  popup->SetValue(ui::Popup::PlacementProperty, PlacementMode::Bottom);
  popup->Setze(listenRand);
  popup->set_Durchlass(&k->get_Control());
  return popup;
}

ControlTemplatePtr AutoCompleteBox::get_StandardVorlage() const {
  // Created on the first call and shared by the boxes afterwards; what belongs to one control
  // comes in through the context.
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<AutoCompleteBox>([](AutoCompleteBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto g = std::make_shared<Grid>();
        auto feld = k.Teil(u"PART_TextBox", NeuesTextfeld(false));
        g->get_Children().Add(feld.get());
        g->get_Children().Add(Klappe(&k, nullptr).get());
        return g;
      });
  return v;
}

// ----- SearchBox -------------------------------------------------------------------

OstrelProperty<std::int32_t>* const SearchBox::SearchDelayProperty = OstrelProperty<>::Register<SearchBox, std::int32_t>(
    u"SearchDelay",
    {.Standardwert = 150, .Begrenze = [](OstrelObject&, const std::int32_t& n) { return std::clamp(n, 0, 10'000); }});
// Read-only to the outside: the value is written through this key, in FeldFokusPruefen.
const OstrelPropertyKey<bool>* const SearchBox::FeldFokussiertPropertyKey =
    OstrelProperty<>::RegisterReadOnly<SearchBox, bool>(u"FeldFokussiert");
const OstrelProperty<bool>* const SearchBox::FeldFokussiertProperty = FeldFokussiertPropertyKey->get_Property();

SearchBox::SearchBox() {
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    // Both events lead to the same check, which reads the actual focus instead of deducing it from
    // the event, so their order doesn't matter.
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::GotFocusEvent, [](UIElement& e, RoutedEventArgs&) { static_cast<SearchBox&>(e).FeldFokusPruefen(); },
        true);
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        typ, UIElement::LostFocusEvent, [](UIElement& e, RoutedEventArgs&) { static_cast<SearchBox&>(e).FeldFokusPruefen(); },
        true);
    return true;
  }();
  (void)einmal;
}

// Each optional argument has a fallback: without a frame or popup a default one is built, without
// the side test the icon goes left, and without vordergrund the icon and the button keep their own
// foreground.
std::shared_ptr<FrameworkElement> SearchBox::Baue(VorlagenKontext* k, std::shared_ptr<Border> rahmen, Seitentest rechts,
                                                  Vordergrund vordergrund, std::shared_ptr<ui::Popup> klappe) {
  if (!k) throw NullArgumentFehler("k");
  if (!rahmen) {
    rahmen = std::make_shared<Border>();
    k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BackgroundProperty, Control::BackgroundProperty);
    k->Binde<graphics::BrushPtr>(rahmen.get(), Border::BorderBrushProperty, Control::BorderBrushProperty);
    k->Binde<Thickness>(rahmen.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
    k->Binde<CornerRadius>(rahmen.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
  }
  // Computed once: the side does not follow later changes of what the test reads.
  const bool rechtsSeite = rechts && rechts(k->get_Control());
  auto symbol = k->Teil(u"PART_Suchsymbol", std::make_shared<PathIcon>());
  symbol->SetValue(PathIcon::DataProperty, Symbole::Suche());
  symbol->SetValue(FrameworkElement::WidthProperty, 14.0);
  symbol->SetValue(FrameworkElement::HeightProperty, 14.0);
  symbol->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  // Purely decorative, so it must not catch the pointer.
  symbol->SetValue(Visual::IsHitTestVisibleProperty, false);
  // The wide gap of 10 faces the outer edge and the 4 faces the field, hence the mirrored values
  // on the right.
  symbol->SetValue(FrameworkElement::MarginProperty, rechtsSeite ? Thickness(4, 0, 10, 0) : Thickness(10, 0, 4, 0));
  symbol->SetValue(DockPanel::DockProperty, rechtsSeite ? Dock::Right : Dock::Left);
  if (vordergrund) k->Binde<graphics::BrushPtr>(symbol.get(), Control::ForegroundProperty, vordergrund);

  auto kreuz = std::make_shared<PathIcon>();
  kreuz->SetValue(PathIcon::DataProperty, Symbole::Schliessen());
  kreuz->SetValue(FrameworkElement::WidthProperty, 10.0);
  kreuz->SetValue(FrameworkElement::HeightProperty, 10.0);
  auto loeschen = k->Teil(u"PART_Loeschknopf", std::make_shared<Button>());
  loeschen->set_Content(Wert(std::static_pointer_cast<UIElement>(kreuz)));
  // A click on a focusable button would take the focus from the field, and FokusWeg would close
  // the list.
  loeschen->SetValue(UIElement::FocusableProperty, false);
  loeschen->SetValue(UIElement::IsTabStopProperty, false);
  loeschen->SetValue(Control::PaddingProperty, Thickness(6));
  loeschen->SetValue(Control::BackgroundProperty, graphics::BrushPtr());
  loeschen->SetValue(Control::BorderThicknessProperty, Thickness(0));
  loeschen->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);
  loeschen->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 4, 0));
  loeschen->SetValue(DockPanel::DockProperty, Dock::Right);
  if (vordergrund) k->Binde<graphics::BrushPtr>(loeschen.get(), Control::ForegroundProperty, vordergrund);
  // Shows the button just while there is text to clear; TextProperty is named at the end as the
  // input the result depends on.
  k->Binde<Visibility>(
      loeschen.get(), Visual::VisibilityProperty,
      [](Control& c) {
        const auto t = c.GetValue(TextProperty);
        return t && !t->empty() ? Visibility::Visible : Visibility::Collapsed;
      },
      nullptr, {TextProperty});

  auto feld = k->Teil(u"PART_TextBox", NeuesTextfeld(true));
  feld->SetValue(FrameworkElement::MinHeightProperty, 0.0);
  feld->SetValue(FrameworkElement::VerticalAlignmentProperty, VerticalAlignment::Center);

  auto dock = std::make_shared<DockPanel>();
  // The order decides the layout. The field comes last and gets the space the docked parts leave;
  // with the icon on the right as well, it sits outside the button because it was added first.
  dock->get_Children().Add(symbol.get());
  dock->get_Children().Add(loeschen.get());
  dock->get_Children().Add(feld.get());
  auto g = std::make_shared<Grid>();
  // Added before the content so that the frame lies behind it.
  g->get_Children().Add(rahmen.get());
  g->get_Children().Add(dock.get());
  if (!klappe) klappe = Klappe(k, nullptr);
  g->get_Children().Add(klappe.get());
  return g;
}

ControlTemplatePtr SearchBox::get_StandardVorlage() const {
  static const ControlTemplatePtr v =
      ControlTemplate::Fuer<SearchBox>([](SearchBox&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        return Baue(&k, nullptr, nullptr, nullptr, nullptr);
      });
  return v;
}

// ----- behaviour -------------------------------------------------------------------

namespace {

// Counts a surrogate pair as one character and an unpaired half as one too. A single emoji outside
// the basic plane has two UTF-16 units but counts 1, so it doesn't satisfy a minimum prefix of 2.
std::size_t Codepunkte(std::u16string_view t) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < t.size(); ++i, ++n)
    if (t[i] >= 0xD800 && t[i] <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) ++i;
  return n;
}

// Sets a flag for a scope, also when it is left by an exception.
class Solange {
 public:
  explicit Solange(bool& flagge) noexcept : f_(flagge) { f_ = true; }
  // Writes false instead of restoring the former value, so two scopes on the same flag must not
  // nest. AuswahlGewechselt tests nimmt_ first for that reason.
  ~Solange() { f_ = false; }
  Solange(const Solange&) = delete;
  Solange& operator=(const Solange&) = delete;

 private:
  bool& f_;
};

// The order matters: Passt casts a group number straight to this type.
enum class Art : std::uint8_t { Anfang, Enthaelt, Gleich };

// Here e is the typed text and t the item's. An empty e matches any item as prefix or substring,
// but as Gleich only an empty one. A t shorter than e is no problem for substr, which yields what
// there is, and the comparison then fails.
bool Vergleiche(Art art, std::u16string_view e, std::u16string_view t) {
  switch (art) {
    case Art::Anfang: return t.substr(0, e.size()) == e;
    case Art::Enthaelt: return t.find(e) != std::u16string_view::npos;
    case Art::Gleich: return t == e;
  }
  return false;
}

}  // namespace

bool AutoCompleteBox::Passt(AutoCompleteFilterMode modus, std::u16string_view eingabe, std::u16string_view text) {
  using F = AutoCompleteFilterMode;
  // These two modes do no comparison here, so Fuelle lists the whole source.
  if (modus == F::None || modus == F::Custom) return true;
  // The twelve modes in between form three groups of four: n / 4 gives the kind of comparison, and
  // an odd n means case matters. The value 6 gives n = 5, so 5 / 4 = 1 is Enthaelt and 5 % 2 = 1
  // makes it case-sensitive.
  const auto n = static_cast<std::uint8_t>(modus) - 1;  // StartsWith .. EqualsOrdinalCaseSensitive
  const Art art = static_cast<Art>(n / 4);
  const bool mitFall = (n % 2) == 1;
  if (mitFall) return Vergleiche(art, eingabe, text);
  return Vergleiche(art, GrossInvariant(eingabe), GrossInvariant(text));
}

std::int64_t AutoCompleteBox::get_Verzoegerung() const {
  // There are 10,000 ticks to a millisecond: 1,500,000 ticks give 150. A delay below one
  // millisecond becomes 0, which Plane treats as no delay.
  return GetValue(MinimumPopulateDelayProperty).get_Ticks() / 10'000;
}

// Null before a template is applied, after the field is gone, or if the field is of another type;
// callers must check.
TextBox* AutoCompleteBox::get_Textfeld() const {
  const auto f = feld_.lock();
  return dynamic_cast<TextBox*>(f.get());
}

Selector* AutoCompleteBox::get_Vorschlagsliste() const {
  const auto l = liste_.lock();
  return dynamic_cast<Selector*>(l.get());
}

// Runs again when the template changes, so the old subscription and part references are dropped
// before the new parts are looked up. Each part is optional, and the box works with those it
// finds.
void AutoCompleteBox::OnApplyTemplate() {
  Control::OnApplyTemplate();
  popupAbo_ = {};
  feld_ = liste_ = {};
  // The part handlers hold the box weakly: a strong reference would tie the box and its own parts
  // into a cycle. Each handler locks it first and gives up if the box is gone.
  std::weak_ptr<Visual> schwach = weak_from_this();
  if (auto f = GetTemplateChild<FrameworkElement>(u"PART_TextBox")) feld_ = f;
  if (auto l = GetTemplateChild<Selector>(u"PART_SelectingItemsControl")) {
    liste_ = l;
    // Three kinds of change are passed over: those the box makes itself under tasten_, those
    // bubbling up from another selector inside the list, and those of a list that is no longer the
    // current part.
    l->AddHandler(Selector::SelectionChangedEvent, [schwach](UIElement& e, SelectionChangedEventArgs& a) {
      auto b = schwach.lock();
      if (!b) return;
      auto& box = static_cast<AutoCompleteBox&>(*b);
      // A click on a row takes it; the keys only walk the list.
      if (box.tasten_ || &e != a.get_Source() || box.get_Vorschlagsliste() != &e) return;
      const Wert w = static_cast<Selector&>(e).get_SelectedItem();
      if (w) box.Nimm(w);
    });
  }
  if (auto k = GetTemplateChild<ButtonBase>(u"PART_Loeschknopf")) {
    k->AddHandler(ButtonBase::ClickEvent, [schwach](UIElement&, RoutedEventArgs& a) {
      auto b = schwach.lock();
      if (!b) return;
      a.set_Handled(true);
      auto& box = static_cast<AutoCompleteBox&>(*b);
      box.set_Text(std::u16string());
      // The cast to UIElement is unchecked, so get_IstElement has to be asked first.
      if (auto f = box.feld_.lock(); f && f->get_IstElement()) static_cast<UIElement&>(*f).Focus();
    });
  }
  if (auto p = GetTemplateChild<ui::Popup>(u"PART_Popup")) {
    // Carries only the closing back to the box. Testing the property first ends the round trip
    // when the box itself closed the popup.
    popupAbo_ = p->Abonniere(static_cast<const OstrelProperty<>*>(ui::Popup::IsOpenProperty), [schwach] {
      auto b = schwach.lock();
      if (!b) return;
      auto& box = static_cast<AutoCompleteBox&>(*b);
      auto q = box.GetTemplateChild<ui::Popup>(u"PART_Popup");
      if (q && !q->get_IsOpen() && box.get_IsDropDownOpen()) box.set_IsDropDownOpen(false);
    });
    // IsDropDownOpen may have been set before there was a popup to open.
    if (get_IsDropDownOpen()) p->set_IsOpen(true);
  }
  // The properties may have been set before these parts existed, so text, length limit and
  // placeholder are handed to the new field now.
  Schiebe();
  LaengeGewechselt();
  PlatzhalterGewechselt();
}

// The box's text into its field; the field reports back through TextChanged.
void AutoCompleteBox::Schiebe() {
  TextBox* f = get_Textfeld();
  if (!f) return;
  const std::u16string t = get_Text();
  // Equal when the change came from the field itself by way of FeldGeaendert; nothing is then
  // written back into it.
  if (f->get_Text() == t) return;
  // Makes FeldGeaendert ignore the TextChanged that the next line sets off.
  Solange solange(schiebt_);
  f->set_Text(t);
}

void AutoCompleteBox::FeldGeaendert() {
  if (schiebt_) return;
  TextBox* f = get_Textfeld();
  if (!f) return;
  const std::u16string_view t = f->get_Puffer().get_Text();
  if (t != get_Text()) set_Text(std::u16string(t));
}

// Runs for typed text and for text set by code alike. While nimmt_ is set the text comes from a
// choice or a completion, and a new filling would open the list again.
void AutoCompleteBox::TextGewechselt() {
  Schiebe();
  if (!nimmt_) Plane();
}

void AutoCompleteBox::Plane() {
  const std::int64_t ms = get_Verzoegerung();
  // With no delay, or without an input management to supply ticks, the filling happens at once.
  EingabeVerwaltung* v = ms > 0 ? EingabeVerwaltung::Von(this) : nullptr;
  if (!v) {
    faellig_ = false;
    Fuelle();
    return;
  }
  faellig_ = true;
  // Each change of text starts the waiting time afresh, so a filling comes only after a pause in
  // typing. The taktgeber_ is removed before it is added, so that it isn't registered twice.
  beginn_ = -1;
  if (!taktgeber_) taktgeber_ = std::make_shared<SchwacherTakt<AutoCompleteBox>>(*this);
  v->EntferneTaktTeilnehmer(taktgeber_);
  v->MeldeAnimation(taktgeber_);
}

// Returns true while still waiting. The first tick only sets the start: with a delay of 150 and a
// first tick at 1000, the filling comes with the first tick at 1150 or later.
bool AutoCompleteBox::Takt(std::int64_t jetzt) {
  // The plan was called off meanwhile, for example by a choice, by Escape or by the field losing
  // the focus.
  if (!faellig_) return false;
  if (beginn_ < 0) {
    beginn_ = jetzt;
    return true;
  }
  if (jetzt - beginn_ < get_Verzoegerung()) return true;
  faellig_ = false;
  Festhalten halt(*this);
  Fuelle();
  return false;
}

void AutoCompleteBox::Fuelle() {
  faellig_ = false;
  const std::u16string text = get_Text();
  const std::int32_t mindestens = GetValue(MinimumPrefixLengthProperty);
  std::vector<Wert> treffer;
  // Measured in code points, not UTF-16 units, against the minimum.
  const bool genug = mindestens >= 0 && Codepunkte(text) >= static_cast<std::size_t>(mindestens);
  if (genug)
    if (const ElementQuellePtr& quelle = GetValue(ItemsSourceProperty)) {
      const AutoCompleteFilterMode modus = GetValue(FilterModeProperty);
      auto a = quelle->Zaehle();
      Wert w;
      while (a && a->Weiter(w)) {
        // An absent item, or one without text, is compared as empty text.
        const std::u16string t = w ? w.get_Text().value_or(std::u16string()) : std::u16string();
        if (Passt(modus, text, t)) treffer.push_back(w);
      }
    }
  // Decided here because treffer is moved into the list further down.
  const bool offen = !treffer.empty();
  // No completion after a deletion at the end (the text a prefix of the last filling's):
  // the completed part would come straight back.
  const bool waechst = !(text.size() <= letzter_.size() && letzter_.compare(0, text.size(), text) == 0);
  // Keeps the typed part, without the completion. After "be" was completed to "berlin", deleting
  // the selected rest leaves "be" again, which counts as no growth and isn't completed a second
  // time.
  letzter_ = text;
  std::int32_t ergaenzt = -1;
  std::u16string ergaenzung;
  if (waechst && !text.empty() && GetValue(IsTextCompletionEnabledProperty))
    for (std::size_t i = 0; i < treffer.size() && ergaenzt < 0; ++i) {
      const std::u16string t = treffer[i].get_Text().value_or(std::u16string());
      // The first hit that continues the typed text wins. It must be longer, or there would be
      // nothing to add, and it must begin with the text whatever the filter mode, since a
      // substring hit can't be completed at the end.
      if (t.size() > text.size() && GleichOhneFall(std::u16string_view(t).substr(0, text.size()), text)) {
        ergaenzt = static_cast<std::int32_t>(i);
        ergaenzung = t.substr(text.size());
      }
    }
  if (Selector* l = get_Vorschlagsliste()) {
    // Exchanging the rows and setting the index changes the list's selection; without the flag the
    // handler from OnApplyTemplate would take that for a click and call Nimm.
    Solange solange(tasten_);
    l->set_ItemsSource(std::make_shared<BeobachtbareListe>(std::move(treffer)));
    // A row equal to one chosen before would otherwise stay chosen in the new list.
    l->set_SelectedIndex(ergaenzt);
  }
  if (ergaenzt >= 0) {
    // The typed text keeps its case; the rest is selected, so the next key replaces it.
    {
      // Lets the completed text reach the field through Schiebe without planning another filling.
      Solange solange(nimmt_);
      set_Text(text + ergaenzung);
    }
    // The field already holds the full text here, as Select needs. Typing "be" with a hit "Berlin"
    // gives "berlin" and Select(2, 4).
    const auto f = feld_.lock();
    if (auto* b = dynamic_cast<TextBoxBase*>(f.get()))
      b->Select(static_cast<std::int32_t>(text.size()), static_cast<std::int32_t>(ergaenzung.size()));
  }
  set_IsDropDownOpen(offen);
}

// Takes over an item chosen by click or Enter. Item and text are set under nimmt_, so neither
// refills the list nor sets the text a second time from AuswahlGewechselt. An absent item clears
// the text.
void AutoCompleteBox::Nimm(const Wert& item) {
  {
    Solange solange(nimmt_);
    SetValue(SelectedItemProperty, item);
    set_Text(item ? item.get_Text().value_or(std::u16string()) : std::u16string());
  }
  // A filling still waiting would reopen the list after the choice.
  faellig_ = false;
  set_IsDropDownOpen(false);
  // A click on a row may have moved the focus away from the field.
  if (auto f = feld_.lock(); f && f->get_IstElement()) static_cast<UIElement&>(*f).Focus();
}

void AutoCompleteBox::QuelleGewechselt() {
  // While the list is closed and nothing is planned, the new source can wait: the next filling
  // reads it anyway. A planned filling is brought forward, and Fuelle clears the plan.
  if (get_IsDropDownOpen() || faellig_) Fuelle();
}

void AutoCompleteBox::AuswahlGewechselt(const Wert& alt, const Wert& neu) {
  // A single selection changes, so each list has one item at most and is empty where there was or
  // is none. Clearing the selection reports the old item and leaves the text alone.
  SelectionChangedEventArgs a(SelectionChangedEvent, neu ? MacheListe<Wert>({neu}) : MacheListe<Wert>(),
                              alt ? MacheListe<Wert>({alt}) : MacheListe<Wert>());
  a.set_Source(this);
  RaiseEvent(&a);
  // Set by code: the text follows the item, without filling the list.
  if (neu && !nimmt_) {
    Solange solange(nimmt_);
    set_Text(neu.get_Text().value_or(std::u16string()));
  }
}

void AutoCompleteBox::OffenGewechselt() {
  // Without a template there is no popup yet; OnApplyTemplate makes up for it.
  if (auto p = GetTemplateChild<ui::Popup>(u"PART_Popup")) p->set_IsOpen(get_IsDropDownOpen());
}

// An absent placeholder clears the local value instead of setting an absent one, so that a value
// from the field's own style or template can show again.
void AutoCompleteBox::PlatzhalterGewechselt() {
  const auto f = feld_.lock();
  if (auto* b = dynamic_cast<TextBoxBase*>(f.get())) {
    if (const auto t = GetValue(PlaceholderTextProperty))
      b->SetValue(TextBoxBase::PlaceholderTextProperty, t, Vorrang::Lokal);
    else
      b->ClearValue(TextBoxBase::PlaceholderTextProperty, Vorrang::Lokal);
  }
}

void AutoCompleteBox::LaengeGewechselt() {
  const auto f = feld_.lock();
  if (auto* b = dynamic_cast<TextBoxBase*>(f.get()))
    b->SetValue(TextBoxBase::MaxLengthProperty, GetValue(MaxLengthProperty), Vorrang::Lokal);
}

void AutoCompleteBox::TasteRunter(KeyEventArgs& a) {
  // With a closed list or a modifier held, the keys are left to the field.
  if (a.Modifikatoren != ModifierKeys::None || !get_IsDropDownOpen()) return;
  Selector* l = get_Vorschlagsliste();
  switch (a.Key) {
    case Key::Escape:
      a.set_Handled(true);
      // Without this a planned filling would open the list again. Text and selected item stay as
      // they are.
      faellig_ = false;
      set_IsDropDownOpen(false);
      return;
    case Key::Enter: {
      // The row may come from the arrow keys or from the completion in Fuelle.
      const Wert w = l ? l->get_SelectedItem() : Wert();
      if (!w) {
        // The key is not marked as handled here, so Enter can still do its work elsewhere.
        set_IsDropDownOpen(false);
        return;
      }
      a.set_Handled(true);
      Nimm(w);
      return;
    }
    case Key::Down:
    case Key::Up: {
      if (!l) return;
      a.set_Handled(true);
      const std::int32_t n = l->get_Items().get_Count();
      const std::int32_t i = l->get_SelectedIndex();
      // An index of -1 means no row, and Up can return to it. With three rows, Down goes from -1
      // to 0 and stays at 2, while Up goes from 0 to -1. In an empty list both give -1.
      const std::int32_t ziel = a.Key == Key::Down ? std::min(i + 1, n - 1) : std::max(i - 1, -1);
      {
        // Walking the list must not count as a choice: text and SelectedItem change only with
        // Enter.
        Solange solange(tasten_);
        l->set_SelectedIndex(ziel);
      }
      if (ziel >= 0) l->BringIndexIntoView(ziel);
      return;
    }
    default: return;
  }
}

// The field's own GotFocus passes through here too, with the field as its source; comparing the
// source keeps that from asking for the focus again.
void AutoCompleteBox::FokusDa(RoutedEventArgs& a) {
  // The box itself never keeps the focus: its field takes it.
  if (a.get_Source() == this)
    if (auto f = feld_.lock(); f && f->get_IstElement()) static_cast<UIElement&>(*f).Focus();
}

void AutoCompleteBox::FokusWeg(RoutedEventArgs& a) {
  // The field lost the focus (to a row of the list as well: a click there takes it).
  const auto f = feld_.lock();
  if (f && a.get_Source() == f.get()) {
    // A planned filling would otherwise open the list on a box the user has already left.
    faellig_ = false;
    set_IsDropDownOpen(false);
  }
}

// True when the focus lies in the field or inside it. Without an input management or a TextBox as
// field the answer is false.
void SearchBox::FeldFokusPruefen() {
  bool drin = false;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this))
    if (auto* f = get_Textfeld()) drin = ui::Popup::IstIn(v->get_Fokus(), f);
  // Writes on a change only, since both focus events come here.
  if (drin != get_FeldFokussiert()) SetValue(FeldFokussiertPropertyKey, drin);
}

}  // namespace ostrel::ui
