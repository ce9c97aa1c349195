/*
 * Builds a modal message, shows it above its owner and turns whichever way it is closed into one
 * result. Control runs from `ZeigeAsync` through `Pruefe` and the window's constructor to `Zeige`,
 * which subscribes to Closed before the dialog is shown. A click goes from the button to the
 * card's `Waehle`, on to the window's `Waehle` and into `Close`; `OnClosing` fills in an answer
 * when no button was pressed. `gewaehlt_` is the state these steps share: None means still
 * undecided, and its value at Closed becomes the task's result. The panels read theme flags afresh
 * in each layout pass, and `Knopfreihe` carries its stacking decision from measure to arrange.
 */
#include "ui/controls/fenster/message_box.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/unicode.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/path_icon.h"
#include "ui/controls/symbole.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/fenster/spaeter_intern.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/standardtexte.h"
#include "ui/input/zwischenablage.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {

namespace {

// Passed as the available size when a child should report its natural size, unconstrained by the
// panel.
constexpr double Unendlich = std::numeric_limits<double>::infinity();

// A key the theme doesn't define counts as false, so each flag describes a departure from the
// default layout.
bool Flagge(const FrameworkElement& e, const std::shared_ptr<const RessourcenSchluessel<bool>>& k) {
  bool wert = false;
  return e.TryFindResource(k, wert) && wert;
}

// Keeps the visual order, which the callers rely on for position, and skips children that aren't a
// UIElement. The pointers don't own anything and are meant for use within the current layout pass.
std::vector<UIElement*> Kinder(const Visual& v) {
  std::vector<UIElement*> l;
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (auto* e = dynamic_cast<UIElement*>(v.GetVisualChild(i))) l.push_back(e);
  return l;
}

// `Pinsel` is a borrowed pointer to a key inside the object `ThemeFarben::Alle()` returns; the
// brush itself is looked up later, against the card.
struct Zeichen {
  graphics::GeometryPtr Form;
  const char16_t* Name;
  const PinselSchluessel* Pinsel;
};

// Hand and Stop share the value of Error, Exclamation that of Warning and Asterisk that of
// Information, so four cases cover every named symbol. None, or a value outside the enum, gives
// nullopt and the template then adds no icon.
std::optional<Zeichen> ZeichenVon(MessageBoxImage symbol) {
  const ThemeFarben& f = ThemeFarben::Alle();
  switch (symbol) {
    case MessageBoxImage::Error: return Zeichen{Symbole::Fehler(), u"Fehler", &f.SymbolFehler};
    case MessageBoxImage::Question: return Zeichen{Symbole::Frage(), u"Frage", &f.SymbolFrage};
    case MessageBoxImage::Warning: return Zeichen{Symbole::Warnung(), u"Warnung", &f.SymbolWarnung};
    case MessageBoxImage::Information: return Zeichen{Symbole::Info(), u"Information", &f.SymbolInfo};
    default: return std::nullopt;
  }
}

}  // namespace

// ----- Meldungskarte -----------------------------------------------------------------

Meldungskarte::Meldungskarte(std::u16string titel, std::u16string text, MessageBoxImage symbol,
                             std::vector<MessageBoxResult> knoepfe, MessageBoxResult standard,
                             MessageBoxResult abbruch)
    : titel_(std::move(titel)),
      text_(std::move(text)),
      symbol_(symbol),
      knoepfe_(std::move(knoepfe)),
      standard_(standard),
      abbruch_(abbruch) {
  // The metadata belongs to the class, not to one card, so the static initialiser sets it once,
  // when the first card is constructed. The card itself takes neither focus nor a tab stop; its
  // buttons do.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

// Used both for the button captions and for the copied text, so the two agree. Continue has no
// case of its own: it takes the default branch, as would None or an unknown value.
std::u16string Meldungskarte::Beschriftung(MessageBoxResult ergebnis) {
  switch (ergebnis) {
    case MessageBoxResult::OK: return Standardtexte::Text(Standardtext::Ok);
    case MessageBoxResult::Cancel: return Standardtexte::Text(Standardtext::Abbrechen);
    case MessageBoxResult::Abort: return Standardtexte::Text(Standardtext::Beenden);
    case MessageBoxResult::Retry: return Standardtexte::Text(Standardtext::Wiederholen);
    case MessageBoxResult::Ignore: return Standardtexte::Text(Standardtext::Ignorieren);
    case MessageBoxResult::Yes: return Standardtexte::Text(Standardtext::Ja);
    case MessageBoxResult::No: return Standardtexte::Text(Standardtext::Nein);
    case MessageBoxResult::TryAgain: return Standardtexte::Text(Standardtext::Erneut);
    default: return Standardtexte::Text(Standardtext::Weiter);
  }
}

// Works on a copy, so `knoepfe_` keeps its logical order. With the flag set, Yes, No, Cancel comes
// back as Cancel, No, Yes. The flag is read on each call and so follows the current theme.
std::vector<MessageBoxResult> Meldungskarte::SichtbareFolge() const {
  std::vector<MessageBoxResult> folge = knoepfe_;
  if (Flagge(*this, ThemeMasse::Alle().DialogBestaetigenZuletzt)) std::reverse(folge.begin(), folge.end());
  return folge;
}

void Meldungskarte::VerbindeKnopf(Button& knopf, MessageBoxResult ergebnis) {
  // The handler holds the card weakly, because the card's tree owns the button and a strong
  // pointer would close an ownership cycle. The card must already be owned by a shared_ptr here,
  // or the weak pointer is empty and clicks do nothing.
  knopf.AddHandler<RoutedEventArgs>(
      ButtonBase::ClickEvent, [schwach = weak_from_this(), ergebnis](UIElement&, RoutedEventArgs&) {
        if (const auto karte = schwach.lock()) {
          Visual::HalteBisNachDemAusloesen(karte);
          static_cast<Meldungskarte&>(*karte).Waehle(ergebnis);
        }
      });
}

// One template object is shared by all cards; the factory inside runs for the card it is given, so
// anything specific to a message must come from `c` and not from captured state.
ControlTemplatePtr Meldungskarte::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Meldungskarte>([](Meldungskarte& c, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        const ThemeFarben& farben = ThemeFarben::Alle();
        const auto pinsel = [&c](const PinselSchluessel& s) {
          graphics::BrushPtr p;
          c.TryFindResource(s, p);
          return p;
        };
        auto karte = k.Teil(u"PART_Karte", std::make_shared<Border>());
        karte->SetValue(Border::BackgroundProperty, pinsel(farben.DialogFlaeche));
        karte->SetValue(Border::BorderBrushProperty, pinsel(farben.DialogRand));
        karte->SetValue(Border::BorderThicknessProperty, Thickness(1, 1, 1, 1));
        karte->SetValue(Border::CornerRadiusProperty, CornerRadius(8, 8, 8, 8));
        // The footer keeps its height; the content takes the rest, so a long text
        // scrolls inside a card no taller than its window.
        auto stapel = std::make_shared<DockPanel>();
        karte->set_Child(stapel);

        auto inhaltsteil = k.Teil(u"PART_Inhalt", std::make_shared<Border>());
        inhaltsteil->SetValue(Border::PaddingProperty, Thickness(24, 24, 24, 24));
        auto inhalt = std::make_shared<Meldungsinhalt>();
        // The icon has to be added before the text panel: `Meldungsinhalt` recognises its children
        // by position alone, the last as text and the one before it as symbol.
        if (const auto z = ZeichenVon(c.get_Symbol())) {
          auto symbol = std::make_shared<PathIcon>();
          symbol->SetValue(PathIcon::DataProperty, z->Form);
          symbol->SetValue(PathIcon::EntwurfsgroesseProperty, 16.0);
          symbol->SetValue(FrameworkElement::WidthProperty, 32.0);
          symbol->SetValue(FrameworkElement::HeightProperty, 32.0);
          symbol->SetValue(Control::ForegroundProperty, pinsel(*z->Pinsel));
          // The icon has no text of its own, so this name is what automation clients get for it.
          AutomationDaten::Von(symbol.get()).set_Name(z->Name);
          inhalt->get_Children().Add(symbol.get());
        }
        auto texte = std::make_shared<DockPanel>();
        auto titel = k.Teil(u"PART_Titel", std::make_shared<TextBlock>());
        titel->SetValue(UIElement::IsTabStopProperty, false);
        titel->SetValue(TextElement::FontWeightProperty, 600);
        titel->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
        titel->SetValue(FrameworkElement::MarginProperty, Thickness(0, 0, 0, 8));
        titel->set_Text(c.get_Titel());
        titel->SetValue(DockPanel::DockProperty, Dock::Top);
        // The title block is created even when hidden, so the named part exists either way. It
        // shows only if there is a title and the theme wants it inside the content; Collapsed also
        // removes its bottom margin from the layout.
        const bool titelZeigen = !c.get_Titel().empty() && Flagge(c, ThemeMasse::Alle().DialogTitelImInhalt);
        titel->SetValue(Visual::VisibilityProperty, titelZeigen ? Visibility::Visible : Visibility::Collapsed);
        auto text = k.Teil(u"PART_Text", std::make_shared<TextBlock>());
        text->SetValue(UIElement::IsTabStopProperty, false);
        text->SetValue(TextBlock::TextWrappingProperty, TextWrapping::Wrap);
        text->set_Text(c.get_Text());
        auto bildlauf = std::make_shared<ScrollViewer>();
        // With horizontal scrolling disabled the text is measured at the viewport's width and
        // wraps; otherwise it would be offered unlimited width and stay on one line.
        bildlauf->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Disabled);
        bildlauf->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
        bildlauf->set_Content(text.get());
        // The title, docked to the top, goes in first; the scroll viewer comes last and fills what
        // is left.
        texte->get_Children().Add(titel.get());
        texte->get_Children().Add(bildlauf.get());
        inhalt->get_Children().Add(texte.get());
        inhaltsteil->set_Child(inhalt);

        auto fuss = k.Teil(u"PART_Fuss", std::make_shared<Border>());
        fuss->SetValue(Border::PaddingProperty, Thickness(24, 24, 24, 24));
        fuss->SetValue(Border::BackgroundProperty, pinsel(farben.DialogFussFlaeche));
        auto reihe = std::make_shared<Knopfreihe>();
        // Clears the button of an earlier build, so that a card whose template is applied again
        // doesn't keep pointing at a button of the old tree.
        c.set_Standardknopf(nullptr);
        for (const MessageBoxResult r : c.get_Knoepfe()) {
          auto knopf = std::make_shared<Button>();
          knopf->set_Content(Wert(Meldungskarte::Beschriftung(r)));
          knopf->SetValue(Button::IsDefaultProperty, r == c.get_Standard());
          // For button sets without a cancel answer `get_Abbruch()` is None, and no button becomes
          // the cancel button. For the OK set the single button is both default and cancel.
          knopf->SetValue(Button::IsCancelProperty, r == c.get_Abbruch() && r != MessageBoxResult::None);
          // Lets a button fill the slot `Knopfreihe` gives it, which is what makes equal slots
          // look like equal buttons.
          knopf->SetValue(FrameworkElement::HorizontalAlignmentProperty, HorizontalAlignment::Stretch);
          c.VerbindeKnopf(*knopf, r);
          if (r == c.get_Standard()) c.set_Standardknopf(knopf.get());
          reihe->get_Children().Add(knopf.get());
        }
        fuss->set_Child(reihe);
        fuss->SetValue(DockPanel::DockProperty, Dock::Bottom);
        // The footer must be added before the content, since the last child of the DockPanel takes
        // the remaining space.
        stapel->get_Children().Add(fuss.get());
        stapel->get_Children().Add(inhaltsteil.get());
        return karte;
      });
  return vorlage;
}

// ----- Meldungsflaeche ---------------------------------------------------------------

Meldungsflaeche::Meldungsflaeche(std::shared_ptr<Meldungskarte> karte) : karte_(std::move(karte)) {
  // The layout methods use `karte_` without a check, so a null card is rejected here.
  if (!karte_) throw NullArgumentFehler("karte");
  AddVisualChild(karte_.get());
}

Meldungsflaeche::~Meldungsflaeche() {
  // The message window also holds the card, so the card can outlive this surface and must not keep
  // a parent pointer to it. The parent check leaves a card alone that has since been attached
  // elsewhere.
  if (karte_ && karte_->get_VisualParent() == this) RemoveVisualChild(karte_.get());
}

graphics::Size Meldungsflaeche::MeasureOverride(double breite, double hoehe) {
  karte_->Measure(breite, hoehe);
  return karte_->get_Wunschgroesse();
}

// A card wanting 400 x 200 in an area of 1000 x 700 is placed at (300, 250). A card wanting more
// than the area is cut to the area's size and starts at 0.
graphics::Size Meldungsflaeche::ArrangeOverride(double breite, double hoehe) {
  const graphics::Size w = karte_->get_Wunschgroesse();
  const double b = std::min(w.Width, breite), h = std::min(w.Height, hoehe);
  karte_->Arrange((breite - b) / 2, (hoehe - h) / 2, b, h);
  // Up to 2 units of spare room still count as a card that fills its window; more than that in
  // either direction makes it float.
  const bool dunkel = breite > b + 2 || hoehe > h + 2;
  // Property and repaint are touched only when the state flips, so repeated layout passes cause no
  // further work.
  if (dunkel != abgedunkelt_) {
    abgedunkelt_ = dunkel;
    karte_->SetValue(Dialogkarte::SchwebendProperty, dunkel);
    InvalidateVisual();
  }
  return {breite, hoehe};
}

void Meldungsflaeche::OnRender(DrawingContext& kontext) {
  if (!abgedunkelt_) return;
  graphics::BrushPtr pinsel;
  if (TryFindResource(ThemeFarben::Alle().DialogAbdunklung, pinsel) && pinsel)
    kontext.DrawRectangle(pinsel, nullptr, {0, 0, get_Lage().Width, get_Lage().Height});
}

// `OnRender` looks up the dimming brush while drawing, so a new theme needs a repaint here.
void Meldungsflaeche::OnThemeChanged(const Theme* alt, const Theme* neu) {
  FrameworkElement::OnThemeChanged(alt, neu);
  InvalidateVisual();
}

// ----- Knopfreihe --------------------------------------------------------------------

double Knopfreihe::Abstand() const {
  double g = StandardAbstand;
  // A missing, infinite, NaN or negative gap falls back to 8, and the cap below limits large ones:
  // -4 gives 8, 5000 gives 1000. The width sums therefore stay finite.
  if (!TryFindResource(ThemeMasse::Alle().DialogKnopfAbstand, g) || !std::isfinite(g) || g < 0) g = StandardAbstand;
  return std::min(g, 1000.0);
}

void Knopfreihe::OnThemeChanged(const Theme* alt, const Theme* neu) {
  Panel::OnThemeChanged(alt, neu);
  InvalidateMeasure();
}

// Measures the buttons at their natural size and decides between row and stack. Arrange reuses
// `gestapelt_`, so it depends on a measure with the current width having run first.
graphics::Size Knopfreihe::MeasureOverride(double breite, double) {
  const double g = Abstand();
  const bool textknoepfe = Flagge(*this, ThemeMasse::Alle().DialogTextknoepfe);
  double wmax = 0, hmax = 0, sw = 0, sh = 0;
  std::int32_t n = 0;
  for (UIElement* k : Kinder(*this)) {
    k->Measure(Unendlich, Unendlich);
    // Collapsed buttons must not count, or they would add a gap and, in a row of equal widths, a
    // whole empty slot.
    if (k->get_Eingeklappt()) continue;
    const graphics::Size d = k->get_Wunschgroesse();
    ++n;
    wmax = std::max(wmax, d.Width);
    hmax = std::max(hmax, d.Height);
    sw += d.Width;
    sh += d.Height;
  }
  // Without this exit, zero buttons would yield a negative width of one gap.
  if (n == 0) {
    gestapelt_ = false;
    return {0, 0};
  }
  // Buttons of 60, 80 and 100 with gap 8 need 16 + 3 * 100 = 316 in equal slots, but 16 + 240 =
  // 256 as text buttons, which keep their own widths.
  const double zeile = (n - 1) * g + (textknoepfe ? sw : n * wmax);
  // A single button never stacks, and the theme's wish to stack applies only from three buttons
  // on. Two buttons stack solely for lack of width.
  gestapelt_ = n > 1 && ((Flagge(*this, ThemeMasse::Alle().DialogKnoepfeGestapelt) && n > 2) || breite < zeile);
  if (gestapelt_) return {wmax, (n - 1) * g + sh};
  return {zeile, hmax};
}

graphics::Size Knopfreihe::ArrangeOverride(double breite, double hoehe) {
  const double g = Abstand();
  const bool textknoepfe = Flagge(*this, ThemeMasse::Alle().DialogTextknoepfe);
  const bool mittig = Flagge(*this, ThemeMasse::Alle().DialogTextMittig);
  const bool zuletzt = Flagge(*this, ThemeMasse::Alle().DialogBestaetigenZuletzt);
  std::vector<UIElement*> sichtbar;
  for (UIElement* k : Kinder(*this)) {
    if (k->get_Eingeklappt())
      k->Arrange(0, 0, 0, 0);
    else
      sichtbar.push_back(k);
  }
  const std::size_t n = sichtbar.size();
  // `n` is unsigned, so going on with zero would wrap `n - 1` to a huge number and divide by zero
  // below.
  if (n == 0) return {breite, hoehe};
  if (gestapelt_) {
    double y = 0;
    for (UIElement* k : sichtbar) {
      const graphics::Size d = k->get_Wunschgroesse();
      // In a stack, text buttons keep their width and sit at the right edge; other buttons span
      // the full width.
      if (textknoepfe) {
        const double b = std::min(d.Width, breite);
        k->Arrange(breite - b, y, b, d.Height);
      } else {
        k->Arrange(0, y, breite, d.Height);
      }
      y += d.Height + g;
    }
    return {breite, hoehe};
  }
  double wmax = 0;
  for (UIElement* k : sichtbar) wmax = std::max(wmax, k->get_Wunschgroesse().Width);
  // With centred text the buttons share the whole row: two buttons in 316 with gap 8 get 154 each.
  // Otherwise each slot is as wide as the widest button.
  const double einheitlich = mittig ? std::max(0.0, (breite - (n - 1) * g) / n) : wmax;
  double genutzt = (n - 1) * g;
  for (UIElement* k : sichtbar) genutzt += textknoepfe ? k->get_Wunschgroesse().Width : einheitlich;
  // Right-aligns the row: 316 used out of 400 starts at 84. The lower bound of 0 keeps the first
  // button inside when the row is too wide.
  double x = mittig ? 0 : std::max(0.0, breite - genutzt);
  // Only the local list is turned round, so positions change while the panel's child order stays
  // as it was.
  if (zuletzt) std::reverse(sichtbar.begin(), sichtbar.end());
  for (UIElement* k : sichtbar) {
    const double b = textknoepfe ? k->get_Wunschgroesse().Width : einheitlich;
    k->Arrange(x, 0, b, hoehe);
    x += b + g;
  }
  return {breite, hoehe};
}

// ----- Meldungsinhalt ----------------------------------------------------------------

void Meldungsinhalt::OnThemeChanged(const Theme* alt, const Theme* neu) {
  Panel::OnThemeChanged(alt, neu);
  // The theme decides whether the symbol stands beside or above the text, which changes the
  // desired size and not just the placement.
  InvalidateMeasure();
}

graphics::Size Meldungsinhalt::MeasureOverride(double breite, double hoehe) {
  const auto k = Kinder(*this);
  if (k.empty()) return {0, 0};
  UIElement* text = k.back();
  UIElement* symbol = k.size() >= 2 ? k[k.size() - 2] : nullptr;
  if (!symbol) {
    text->Measure(breite, hoehe);
    return text->get_Wunschgroesse();
  }
  // The symbol is measured first, because the text is offered only what it leaves over: in 400
  // with a symbol 32 wide, 400 - 32 - 16 = 352.
  symbol->Measure(Unendlich, Unendlich);
  const graphics::Size s = symbol->get_Wunschgroesse();
  if (Flagge(*this, ThemeMasse::Alle().DialogTextMittig)) {
    // With the symbol on top the text loses height instead of width; the clamp prevents a negative
    // size in a very low window.
    text->Measure(breite, std::max(0.0, hoehe - s.Height - Luecke));
    const graphics::Size t = text->get_Wunschgroesse();
    return {std::max(s.Width, t.Width), s.Height + Luecke + t.Height};
  }
  text->Measure(std::max(0.0, breite - s.Width - Luecke), hoehe);
  const graphics::Size t = text->get_Wunschgroesse();
  return {s.Width + Luecke + t.Width, std::max(s.Height, t.Height)};
}

graphics::Size Meldungsinhalt::ArrangeOverride(double breite, double hoehe) {
  const auto k = Kinder(*this);
  if (k.empty()) return {breite, hoehe};
  UIElement* text = k.back();
  UIElement* symbol = k.size() >= 2 ? k[k.size() - 2] : nullptr;
  if (!symbol) {
    text->Arrange(0, 0, breite, hoehe);
    return {breite, hoehe};
  }
  // Both branches place the text with the same gap that measure reserved; change the two methods
  // together or the text is cut off or misplaced.
  const graphics::Size s = symbol->get_Wunschgroesse();
  if (Flagge(*this, ThemeMasse::Alle().DialogTextMittig)) {
    symbol->Arrange(std::max(0.0, (breite - s.Width) / 2), 0, s.Width, s.Height);
    const double y = s.Height + Luecke;
    text->Arrange(0, y, breite, std::max(0.0, hoehe - y));
  } else {
    symbol->Arrange(0, 0, s.Width, s.Height);
    const double x = s.Width + Luecke;
    text->Arrange(x, 0, std::max(0.0, breite - x), hoehe);
  }
  return {breite, hoehe};
}

// ----- Meldungsfenster ---------------------------------------------------------------

std::u16string Meldungsfenster::Kuerze(const std::optional<std::u16string>& text) {
  // A missing text becomes an empty one, and a text of up to 65,536 UTF-16 units passes unchanged.
  if (!text) return {};
  if (text->size() <= HoechsteLaenge) return *text;
  // Leaves one unit for the ellipsis: of 70,000 units the first 65,535 stay, which makes 65,536
  // with the ellipsis.
  std::size_t n = HoechsteLaenge - 1;
  const char16_t letztes = (*text)[n - 1];
  // A high surrogate at the cut would lose its partner and leave invalid UTF-16, so it is dropped
  // too and the result is one unit shorter.
  if (letztes >= 0xD800 && letztes <= 0xDBFF) --n;
  return text->substr(0, n) + u"…";
}

// The list is in logical order, and its first entry serves as the fallback default button. It must
// never be empty, since the constructor calls `front()`; the last return ensures that for values
// outside the enum.
std::vector<MessageBoxResult> Meldungsfenster::Knoepfe(MessageBoxButton knoepfe) {
  using R = MessageBoxResult;
  switch (knoepfe) {
    case MessageBoxButton::OK: return {R::OK};
    case MessageBoxButton::OKCancel: return {R::OK, R::Cancel};
    case MessageBoxButton::AbortRetryIgnore: return {R::Abort, R::Retry, R::Ignore};
    case MessageBoxButton::YesNoCancel: return {R::Yes, R::No, R::Cancel};
    case MessageBoxButton::YesNo: return {R::Yes, R::No};
    case MessageBoxButton::RetryCancel: return {R::Retry, R::Cancel};
    case MessageBoxButton::CancelTryContinue: return {R::Cancel, R::TryAgain, R::Continue};
  }
  return {R::OK};
}

// The answer recorded when the window is closed without a button. None marks the sets that have no
// neutral way out, and `OnClosing` refuses such a close.
MessageBoxResult Meldungsfenster::Abbruchknopf(MessageBoxButton knoepfe) {
  switch (knoepfe) {
    case MessageBoxButton::OK: return MessageBoxResult::OK;
    case MessageBoxButton::AbortRetryIgnore:
    case MessageBoxButton::YesNo: return MessageBoxResult::None;
    default: return MessageBoxResult::Cancel;
  }
}

Meldungsfenster::Meldungsfenster(std::optional<std::u16string> text, std::optional<std::u16string> titel,
                                 MessageBoxButton knoepfe, MessageBoxImage symbol, MessageBoxResult standard)
    : text_(Kuerze(text)), abbruch_(Abbruchknopf(knoepfe)) {
  set_IstMeldung(true);
  const std::u16string kopf = Kuerze(titel);
  std::vector<MessageBoxResult> liste = Knoepfe(knoepfe);
  // A default that isn't among the buttons is replaced by the first one: Cancel with YesNo becomes
  // Yes, and None becomes the first button of any set. This must happen before `liste` is moved
  // into the card.
  if (std::find(liste.begin(), liste.end(), standard) == liste.end()) standard = liste.front();
  karte_ = std::make_shared<Meldungskarte>(kopf, text_, symbol, std::move(liste), standard, abbruch_);
  // The lambda captures `this` raw, so the subscription is held in a member and belongs to the
  // window.
  kartenAbo_ = karte_->add_Gewaehlt([this](MessageBoxResult r) { Waehle(r); });
  // An empty title leaves the property at its default instead of overwriting it with an empty
  // string.
  if (!kopf.empty()) SetValue(TitleProperty, kopf);
  AutomationDaten::Von(this).set_Hilfetext(text_);
  flaeche_ = std::make_shared<Meldungsflaeche>(karte_);
  set_Content(Wert(flaeche_));
  AddHandler<KeyEventArgs>(UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
    static_cast<Meldungsfenster&>(s).TasteRunter(e);
  });
}

void Meldungsfenster::Gezeigt() {
  AktualisiereStandard(*this);
  // The pointer is null as long as no template has registered a default button, so this belongs
  // after the window is shown.
  if (Button* k = karte_->get_Standardknopf()) k->Focus();
}

void Meldungsfenster::Waehle(MessageBoxResult ergebnis) {
  // The first choice wins. While its close is still running, a second click or a nested call is
  // ignored.
  if (gewaehlt_ != MessageBoxResult::None) return;
  if (!get_IstVerbunden()) return;
  // Closing may release the last outside reference to the window; this one keeps the object alive
  // for the assignment after `Close`.
  const auto halt = weak_from_this().lock();
  // Has to be set before `Close`: `OnClosing` takes a value other than None as a decision already
  // made, and the Closed handler reads it as the result. If the close is refused it is reset so
  // the user can choose again.
  gewaehlt_ = ergebnis;
  if (!Close()) gewaehlt_ = MessageBoxResult::None;
}

void Meldungsfenster::OnClosing(CancelEventArgs& e) {
  // The base class goes first, so a veto raised there is respected and no answer is recorded for a
  // window that stays open.
  Dialogfenster::OnClosing(e);
  if (e.Cancel || gewaehlt_ != MessageBoxResult::None) return;
  // While the owner reports `get_FragtSchliessen()`, no answer is recorded and the close isn't
  // vetoed here, even for a button set without a cancel answer.
  if (get_Owner() && get_Owner()->get_FragtSchliessen()) return;
  gewaehlt_ = abbruch_;
  // Closing a YesNo or AbortRetryIgnore message without a button is refused, and `gewaehlt_` stays
  // None, so its buttons still work.
  if (abbruch_ == MessageBoxResult::None) e.Cancel = true;
}

std::u16string Meldungsfenster::Kopie() const {
  std::u16string s;
  const auto zeile = [&s](std::u16string_view z) {
    s += z;
    s += u"\r\n";
  };
  zeile(Trenner);
  // Reads the property and not the constructor's argument, so a default title or one changed later
  // is copied as well.
  zeile(GetValue(TitleProperty));
  zeile(Trenner);
  zeile(text_);
  zeile(Trenner);
  // Each caption is followed by three spaces, the last one too, so OK and Cancel share one line.
  for (const MessageBoxResult r : karte_->SichtbareFolge()) {
    s += Meldungskarte::Beschriftung(r);
    s += u"   ";
  }
  s += u"\r\n";
  zeile(Trenner);
  return s;
}

void Meldungsfenster::TasteRunter(KeyEventArgs& e) {
  // The modifiers must be exactly Control; Ctrl+Shift+C is left for others.
  if (e.get_Handled() || e.Key != Key::C || e.Modifikatoren != ModifierKeys::Control) return;
  // Marked before the copy is tried, so the key counts as used even when there is no clipboard or
  // writing to it throws.
  e.set_Handled(true);
  try {
    EingabeVerwaltung* v = EingabeVerwaltung::Von(this);
    if (v && v->get_Zwischenablage()) v->get_Zwischenablage()->SchreibeText(Kopie());
  } catch (...) {
    // A failed copy is offered to the central exception report and leaves the handler only if that
    // doesn't accept it.
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

// ----- MessageBox --------------------------------------------------------------------

void MessageBox::Pruefe(MessageBoxButton knoepfe, MessageBoxImage symbol, MessageBoxResult standard) {
  // Enum values can come from casts, hence the range checks. The underlying type is unsigned, so
  // no lower bound is needed.
  if (static_cast<int>(knoepfe) > 6)
    throw BereichsFehler("knoepfe", std::to_string(static_cast<int>(knoepfe)), "Unbekannter Knopfsatz.");
  const int s = static_cast<int>(symbol);
  if (s != 0 && s != 16 && s != 32 && s != 48 && s != 64)
    throw BereichsFehler("symbol", std::to_string(s), "Unbekanntes Symbol.");
  const int r = static_cast<int>(standard);
  // 8 and 9 are gaps in the numbering and are rejected. A known result that the button set lacks
  // passes here and is replaced in the window's constructor.
  if (!(r <= 7 || r == 10 || r == 11))
    throw BereichsFehler("standard", std::to_string(r), "Unbekanntes Ergebnis als Standardknopf.");
}

Window* MessageBox::Oberster(Window& fenster) {
  Window* oben = &fenster;
  // Climbs one level per round to an owned dialog that is connected and not closed; if several
  // qualify, the last in the list is taken. The fixed limit bounds the climb.
  for (std::int32_t i = 0; i < Window::HoechsteKette; ++i) {
    Window* naechster = nullptr;
    for (const auto& b : oben->get_OwnedWindows())
      if (b->get_IstDialog() && !b->get_IstGeschlossen() && b->get_IstVerbunden()) naechster = b.get();
    if (!naechster) break;
    oben = naechster;
  }
  return oben;
}

Aufgabe<MessageBoxResult> MessageBox::ZeigeAsync(Window* owner, std::optional<std::u16string> text,
                                                 std::optional<std::u16string> titel, MessageBoxButton knoepfe,
                                                 MessageBoxImage symbol, MessageBoxResult standard) {
  if (!owner) throw NullArgumentFehler("owner");
  // Runs before any state of the owner is read, so a call from the wrong thread fails first.
  owner->PruefeZugriff();
  Pruefe(knoepfe, symbol, standard);
  if (!owner->get_IstVerbunden() || !owner->get_Host()) throw UngueltigeOperation(MeldungNichtGezeigt);
  auto fenster = std::make_shared<Meldungsfenster>(std::move(text), std::move(titel), knoepfe, symbol, standard);
  // Settings come from the window the caller named, while ownership goes to the topmost open
  // dialog, so the message stands above dialogs already open.
  fenster->UebernimmVon(owner);
  fenster->set_Owner(std::static_pointer_cast<Window>(Oberster(*owner)->shared_from_this()));
  return Zeige(fenster, owner->get_Host());
}

Aufgabe<MessageBoxResult> MessageBox::Zeige(const std::shared_ptr<Meldungsfenster>& fenster, IOstrelHost* host) {
  if (!fenster) throw NullArgumentFehler("fenster");
  Zusage<MessageBoxResult> zusage;
  try {
    fenster->Vermiss();
    // Subscribed before showing, so that a close during the show isn't missed. The raw pointer
    // avoids a cycle, as the window itself holds this subscription. The result is read at the
    // moment of closing.
    fenster->ergebnisAbo_ = fenster->add_Closed([zusage, w = fenster.get()] {
      ErfuelleSpaeter<MessageBoxResult>(zusage, w->get_Gewaehlt());
    });
    {
      // The dialog's own task is dropped on purpose: it carries only an optional bool, while the
      // chosen button arrives through the Closed handler.
      Aufgabe<std::optional<bool>> dialog = fenster->ZeigeDialogAsync(host);
      (void)dialog;
    }
    fenster->Gezeigt();
  } catch (...) {
    // Ended without a close query: a message without a way out must still go.
    if (fenster->get_IstVerbunden())
      fenster->get_Verbindung()->get_Fenster().Dispose();
    // Covers a window that isn't marked closed at this point, for instance because showing failed
    // before it was connected.
    if (!fenster->get_IstGeschlossen()) fenster->Beende();
    // Detaching the owner may throw as well; that second error is swallowed so the caller receives
    // the one that made showing fail.
    try {
      fenster->set_Owner(nullptr);
    } catch (...) {
    }
    throw;
  }
  return zusage.get_Aufgabe();
}

}  // namespace ostrel::ui
