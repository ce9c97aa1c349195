/*
 * Turns pointer input and frame ticks into tooltips that open and close. Class handlers on the
 * window root pass moves to the Dienst of that window's layer, which finds the target, stamps the
 * time and signs up for ticks. Each Takt then compares the current time with that stamp and calls
 * Zeige or Verberge, and its result tells whether ticks are still needed. The services sit in a
 * table for each thread and hold target and shown tooltip weakly, so every use has to allow for
 * either being gone.
 */
#include "ui/controls/tool_tip.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"
#include "ui/controls/border.h"
#include "ui/controls/card.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

namespace {

PropertyMetadata<std::int32_t> Verzoegerung(std::int32_t standard) {
  // Both ends are allowed: 0 and 60000 pass, -1 and 60001 do not.
  return {.Standardwert = standard, .Pruefe = [](const std::int32_t& v) {
            return v >= 0 && v <= ToolTipService::HoechsteVerzoegerung;
          }};
}

// Gives null once the element is gone. The pointer does not own anything, so use it at once and
// keep the weak reference for later.
UIElement* Element(const std::weak_ptr<Visual>& w) noexcept {
  // Only elements are ever stored.
  return static_cast<UIElement*>(w.lock().get());
}

// The services of this thread's layers; an entry whose layer went is dropped on the
// next lookup, so a service lives as long as its layer.
struct Tafel {
  std::vector<std::pair<std::weak_ptr<Visual>, std::shared_ptr<ToolTipService::Dienst>>> eintraege;
  ToolTipService::Dienst* Finde(const OverlayEbene* ebene, bool anlegen) {
    // Erasing an entry also drops the table's hold on its service, so dead layers do not pile up
    // even when the call creates nothing.
    std::erase_if(eintraege, [](const auto& e) { return e.first.expired(); });
    for (auto& [schluessel, dienst] : eintraege)
      if (schluessel.lock().get() == ebene) return dienst.get();
    if (!anlegen) return nullptr;
    // Lookups take a const layer, but a new service needs a mutable one for its weak reference.
    auto& ebeneVeraenderlich = const_cast<OverlayEbene&>(*ebene);
    eintraege.emplace_back(ebeneVeraenderlich.weak_from_this(), std::make_shared<ToolTipService::Dienst>(ebeneVeraenderlich));
    return eintraege.back().second.get();
  }
};
Tafel& DieTafel() {
  // One table for each thread, so lookups need no lock.
  thread_local Tafel t;
  return t;
}

graphics::BrushPtr ThemePinsel(const Control& c, const OstrelProperty<graphics::BrushPtr>* eigen,
                               const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& schluessel) {
  // The control's own brush wins over the theme's; with neither, the result is null and nothing is
  // painted.
  if (auto b = c.GetValue(eigen)) return b;
  RessourcenWert<const graphics::Brush> thema;
  return c.TryFindResource(schluessel, thema) && thema ? graphics::BrushPtr(thema) : nullptr;
}

}  // namespace

// ----- ToolTip -----------------------------------------------------------------------

ToolTip::ToolTip() {
  // The static's initialiser runs once, with the first tooltip, and changes the defaults for the
  // whole type. With hit testing off, a tooltip under the pointer does not take the hit from the
  // element it describes.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    Visual::IsHitTestVisibleProperty->OverrideMetadata(typ, false);
    Control::PaddingProperty->OverrideMetadata(typ, Thickness(8, 5, 8, 7));
    Control::BorderThicknessProperty->OverrideMetadata(typ, Thickness(1));
    Control::CornerRadiusProperty->OverrideMetadata(typ, CornerRadius(4));
    return true;
  }();
  (void)einmal;
}

std::shared_ptr<ContentPresenter> ToolTip::Textdarsteller(VorlagenKontext& k) {
  auto darsteller = Darsteller(&k);
  // A tooltip is held to its MaxWidth; a long text must break its lines within it
  // instead of being clipped in the middle of a word.
  darsteller->SetValue(ContentPresenter::TextWrappingProperty, TextWrapping::Wrap);
  return darsteller;
}

ControlTemplatePtr ToolTip::get_StandardVorlage() const {
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<ToolTip>([](ToolTip&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto rand = std::make_shared<Border>();
        // Until the theme styles tooltips, an unset surface and edge take the card's
        // theme brushes, so a tooltip is never drawn as bare text.
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BackgroundProperty, [](Control& c) {
          return ThemePinsel(c, Control::BackgroundProperty, Card::Flaeche());
        }, nullptr, {Control::BackgroundProperty});
        k.Binde<graphics::BrushPtr>(rand.get(), Border::BorderBrushProperty, [](Control& c) {
          return ThemePinsel(c, Control::BorderBrushProperty, Card::Rand());
        }, nullptr, {Control::BorderBrushProperty});
        k.Binde<Thickness>(rand.get(), Border::BorderThicknessProperty, Control::BorderThicknessProperty);
        k.Binde<CornerRadius>(rand.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        rand->set_Child(Textdarsteller(k));
        return rand;
      });
  return vorlage;
}

// ----- attached properties -----------------------------------------------------------

OstrelProperty<Wert>* const ToolTipService::ToolTipProperty = FrameworkElement::ToolTipEigenschaft();
// Filled statically: a tooltip set before anything of this service ran still installs
// the handlers and the help text.
[[maybe_unused]] static const bool tippNaht = (Nahtstellen::ToolTipGeaendert = [](OstrelObject& o, const Wert& alt,
                                                                                  const Wert& neu) {
  // Cheap to repeat, since the handlers are installed on the first call only. An object that is
  // not a UIElement gets no help text.
  ToolTipService::Registriere();
  if (auto* e = dynamic_cast<UIElement*>(&o)) ToolTipService::HilfetextNachfuehren(*e, alt, neu);
}, true);
// The delays are compared directly with differences of event and tick times, so they share their
// unit.
OstrelProperty<std::int32_t>* const ToolTipService::InitialShowDelayProperty =
    OstrelProperty<>::RegisterAttached<ToolTipService, std::int32_t>(u"InitialShowDelay", Verzoegerung(400));
OstrelProperty<std::int32_t>* const ToolTipService::ShowDurationProperty =
    OstrelProperty<>::RegisterAttached<ToolTipService, std::int32_t>(u"ShowDuration", Verzoegerung(5000));
OstrelProperty<std::int32_t>* const ToolTipService::BetweenShowDelayProperty =
    OstrelProperty<>::RegisterAttached<ToolTipService, std::int32_t>(u"BetweenShowDelay", Verzoegerung(100));

void ToolTipService::SetToolTip(UIElement* element, Wert wert) {
  if (!element) throw NullArgumentFehler("element");
  element->SetValue(ToolTipProperty, std::move(wert));
}

void ToolTipService::Registriere() {
  static const bool einmal = [] {
    const Typ* wurzel = &Fensterwurzel::KlassenTyp();
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerMovedEvent,
        [](UIElement& s, PointerEventArgs& e) {
          // Only a pointer move creates a service. The other handlers use Finde, because without a
          // service there is nothing to hide.
          if (Dienst* d = Von(&s)) d->Bewegt(s, e);
        },
        true);
    // Verberge keeps the target, so after a press, wheel turn or key the tooltip stays away while
    // the pointer moves on within the same element. It can open again only after the target was
    // left or changed.
    const auto verberge = [](UIElement& s) {
      if (Dienst* d = Finde(&s)) d->Verberge();
    };
    EventManager::RegisterClassHandler<PointerEventArgs>(
        wurzel, UIElement::PreviewPointerPressedEvent, [verberge](UIElement& s, PointerEventArgs&) { verberge(s); }, true);
    EventManager::RegisterClassHandler<PointerWheelEventArgs>(
        wurzel, UIElement::PreviewPointerWheelChangedEvent,
        [verberge](UIElement& s, PointerWheelEventArgs&) { verberge(s); }, true);
    EventManager::RegisterClassHandler<KeyEventArgs>(
        wurzel, UIElement::PreviewKeyDownEvent, [verberge](UIElement& s, KeyEventArgs&) { verberge(s); }, true);
    // Registered for all elements, not just the root, so Verlassen also runs for elements without
    // a tooltip.
    EventManager::RegisterClassHandler<PointerEventArgs>(
        &UIElement::KlassenTyp(), UIElement::PointerExitedEvent, [](UIElement& s, PointerEventArgs&) { Verlassen(s); },
        true);
    return true;
  }();
  (void)einmal;
}

ToolTipService::Dienst* ToolTipService::Von(Visual* fensterwurzel) {
  auto* w = dynamic_cast<Fensterwurzel*>(fensterwurzel);
  return w ? DieTafel().Finde(&w->get_Ebene(), true) : nullptr;
}

ToolTipService::Dienst* ToolTipService::Finde(const Visual* element) {
  const OverlayEbene* ebene = OverlayEbene::Von(element);
  return ebene ? DieTafel().Finde(ebene, false) : nullptr;
}

void ToolTipService::Verlassen(UIElement& element) {
  // An element with a tooltip can be the target itself, and its own layer's service decides that.
  if (element.GetValue(ToolTipProperty)) {
    if (Dienst* d = Finde(&element)) d->Verlassen(element);
    return;
  }
  // The services are few (one per window of this thread); only one whose target is
  // disabled looks further.
  for (const auto& eintrag : DieTafel().eintraege) eintrag.second->VerlassenUeber(element);
}

void ToolTipService::HilfetextNachfuehren(UIElement& element, const Wert& alt, const Wert& neu) {
  const AutomationDaten* daten = AutomationDaten::Finde(element);
  const std::u16string jetzt = daten ? daten->get_Hilfetext() : std::u16string();
  // A help text is replaced only if it is empty or still equals the old tooltip text, which marks
  // it as filled from here. With the tooltip going from "Save" to "Save all", the help text "Save"
  // follows, while a separately set "Stores the file" stays.
  if (!jetzt.empty()) {
    const bool altText = alt.get_Art() == Wert::Art::Text;
    if (!altText || *alt.get_Text() != jetzt) return;
  }
  // A new value that is not text empties the help text, so the old tooltip's words do not linger.
  AutomationDaten::Von(&element).set_Hilfetext(neu.get_Art() == Wert::Art::Text ? *neu.get_Text() : std::u16string());
}

// ----- the entry ---------------------------------------------------------------------

graphics::Point ToolTipService::ToolTipEintrag::Platziere(double, double hoehe, double w, double h) {
  // Below the pointer if it fits, else above. With the pointer at 560, a layer 600 high and a
  // tooltip of 30, 560 + 20 + 30 = 610 is too low, so y becomes 560 - 30 - 4 = 526.
  double y = Zeiger.Y + 20;
  if (Zeiger.Y + 20 + h > hoehe) y = Zeiger.Y - h - 4;
  // Right-to-left owners get the tooltip's right edge at the pointer, but only if it does not
  // cross the left border: at X 200 a width of 120 starts at 80, at X 100 it starts at 100.
  double x = Zeiger.X;
  if (auto* fe = dynamic_cast<FrameworkElement*>(get_Besitzer());
      fe && fe->GetValue(FrameworkElement::FlowDirectionProperty) == FlowDirection::RightToLeft && Zeiger.X - w >= 0)
    x = Zeiger.X - w;
  return {x, y};
}

void ToolTipService::ToolTipEintrag::OnBesitzerVerloren() {
  // Frees the tooltip from this entry; Zeige turns down an element that still has a parent other
  // than the current entry.
  set_Child(nullptr);
  OverlayEintrag::OnBesitzerVerloren();
}

// ----- the service -------------------------------------------------------------------

ToolTipService::Dienst::Dienst(OverlayEbene& ebene) : ebene_(ebene.weak_from_this()), eigener_(std::make_shared<ToolTip>()) {
  AutomationDaten::Von(eigener_.get()).set_Rolle(AutomationRolle::QuickInfo);
}

UIElement* ToolTipService::Dienst::get_Ziel() const noexcept { return Element(ziel_); }
UIElement* ToolTipService::Dienst::get_Gezeigt() const noexcept { return Element(gezeigt_); }

UIElement* ToolTipService::Dienst::Finde(OstrelObject* quelle) const {
  auto* v = dynamic_cast<Visual*>(quelle);
  // The nearest element with a tooltip wins, the source itself included. HoechsteKette bounds the
  // walk.
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_VisualParent())
    if (v->get_IstElement() && v->GetValue(ToolTipProperty)) return static_cast<UIElement*>(v);
  return nullptr;
}

// Pointer input goes to the first enabled element under the pointer, so a disabled
// element is never a move's source, and walking up from the source would never reach
// its tooltip, the one place that tells why a choice is locked. The walk therefore
// starts at the visual under the pointer: disabled elements between it and the source
// count, then the walk goes on from the source as before. When the source does not lie
// above the hit (a capture elsewhere, nothing hit), only the source counts.
UIElement* ToolTipService::Dienst::FindeUnterZeiger(UIElement& wurzel, const PointerEventArgs& e) const {
  auto* quelle = dynamic_cast<Visual*>(e.get_Source());
  // Held for the walk: a self-test may have taken the hit out of the tree.
  const std::shared_ptr<Visual> treffer = wurzel.HitTest(e.Position.X, e.Position.Y);
  UIElement* gesperrt = nullptr;
  std::int32_t n = 0;
  Visual* v = treffer.get();
  // Keeps the innermost disabled element with a tooltip but walks on, since only reaching the
  // source shows that the source lies above the hit.
  for (; v && v != quelle && n < HoechsteKette; v = v->get_VisualParent(), ++n)
    if (!gesperrt && v->get_IstElement() && !v->GetValue(UIElement::IsEnabledProperty) && v->GetValue(ToolTipProperty))
      gesperrt = static_cast<UIElement*>(v);
  if (v == quelle && gesperrt) return gesperrt;
  return Finde(quelle);
}

void ToolTipService::Dienst::Bewegt(UIElement& wurzel, PointerEventArgs& e) {
  if (e.ZeigerArt == ZeigerArt::Touch) return;
  // Position and time are noted before the early return below. The tooltip therefore opens where
  // the pointer last was, while its delay counts from entering the target and is not restarted by
  // further moves.
  zeiger_ = e.Position;
  zuletzt_ = e.Zeit;
  UIElement* gefunden = FindeUnterZeiger(wurzel, e);
  if (gefunden == get_Ziel() && gefunden) return;
  // Has to come before the stamp is worked out: if a tooltip was showing, this sets geschlossen_
  // to the time of this very move.
  Verberge();
  ziel_.reset();
  if (!gefunden) return;
  ziel_ = gefunden->weak_from_this();
  if (ziel_.expired()) return;  // an element nobody shares cannot be held safely
  wartet_ = true;
  const std::int64_t zwischen = gefunden->GetValue(BetweenShowDelayProperty);
  // Shortly after a close the next tooltip skips its delay. With the default 100 and a close at
  // 1000, a move at 1080 stamps LangeHer and the next tick opens it; a move at 1150 stamps 1150,
  // and the default delay of 400 runs until 1550.
  stempel_ = e.Zeit - geschlossen_ > zwischen ? e.Zeit : LangeHer;
  // The flag prevents a second sign-up while ticks are running. Without an input manager it stays
  // false, and the next change of target tries again.
  if (!angemeldet_) {
    if (EingabeVerwaltung* ev = EingabeVerwaltung::Von(gefunden)) {
      angemeldet_ = true;
      ev->MeldeAnimation(shared_from_this());
    }
  }
}

bool ToolTipService::Dienst::Takt(std::int64_t zeit) {
  zuletzt_ = zeit;
  UIElement* ziel = get_Ziel();
  const auto ebene = ebene_.lock();
  // The target may have been removed or moved to another window's layer since the last move; it is
  // then dropped, not just hidden.
  if (!ziel || OverlayEbene::Von(ziel) != ebene.get()) {
    Verberge();
    ziel_.reset();
  } else if (wartet_ && zeit - stempel_ >= ziel->GetValue(InitialShowDelayProperty)) {
    Zeige(*ziel, zeit);
  } else if (get_Gezeigt() && zeit - stempel_ >= ziel->GetValue(ShowDurationProperty)) {
    // Once shown, stempel_ holds the opening time: opened at 2000 with the default 5000, it closes
    // at the first tick from 7000 on. The target stays set, so resting on it does not reopen the
    // tooltip.
    Verberge();
  }
  // Flag and result must agree: after false is returned, Bewegt has to see the flag cleared to
  // sign up again.
  angemeldet_ = wartet_ || get_Gezeigt();
  return angemeldet_;
}

void ToolTipService::Dienst::Zeige(UIElement& ziel, std::int64_t zeit) {
  // Cleared first, so an attempt that ends early below is not repeated at every tick.
  wartet_ = false;
  const auto ebene = ebene_.lock();
  if (!ebene) return;
  const Wert wert = ziel.GetValue(ToolTipProperty);
  // A ToolTip object is shown as it is; any other value becomes the content of the service's own
  // tooltip, which is reused from target to target.
  std::shared_ptr<ToolTip> element = std::dynamic_pointer_cast<ToolTip>(wert.get_Objekt());
  if (!element) {
    element = eigener_;
    element->SetValue(ContentControl::ContentProperty, wert);
  }
  // A tooltip already placed elsewhere, such as one shared with another window, is left there and
  // nothing opens.
  if (Visual* eltern = element->get_VisualParent(); eltern && eltern != eintrag_.get()) return;
  // An entry is tied to its owner, so a new target needs a new one. The old entry is closed and
  // gives up its child first, because the same tooltip element may go straight into the new entry.
  if (!eintrag_ || eintrag_->get_Besitzer() != &ziel) {
    if (eintrag_) {
      if (OverlayEbene* alt = eintrag_->get_Ebene()) alt->Schliesse(eintrag_.get());
      eintrag_->set_Child(nullptr);
    }
    eintrag_ = std::make_shared<ToolTipEintrag>(&ziel);
  }
  // Set before opening, since Platziere computes the place from it.
  eintrag_->Zeiger = zeiger_;
  eintrag_->set_Child(element);
  try {
    if (!eintrag_->get_Ebene()) static_cast<OverlayEbene&>(*ebene).Oeffne(eintrag_);
  } catch (const UngueltigeOperation&) {
    // If the exception is taken care of there, the tooltip simply does not open; otherwise it goes
    // on to the caller. Either way the lines that mark it as shown are skipped.
    if (SignalArgs::MeldeAusnahme(std::current_exception())) return;
    throw;
  }
  gezeigt_ = element->weak_from_this();
  // From here on the stamp measures the show duration instead of the delay.
  stempel_ = zeit;
}

void ToolTipService::Dienst::Verberge() {
  wartet_ = false;
  // Breaking off a mere wait leaves geschlossen_ alone, so only a tooltip that was really shown
  // shortens the next delay.
  if (!get_Gezeigt()) return;
  // Reset before the entry is closed, so a nested call during closing finds nothing left to hide.
  // The entry itself is kept for the same owner.
  gezeigt_.reset();
  geschlossen_ = zuletzt_;
  if (eintrag_)
    if (OverlayEbene* e = eintrag_->get_Ebene()) e->Schliesse(eintrag_.get());
}

void ToolTipService::Dienst::Verlassen(const UIElement& element) {
  // Exits of elements other than the target must not close its tooltip.
  if (get_Ziel() != &element) return;
  Verberge();
  ziel_.reset();
}

void ToolTipService::Dienst::VerlassenUeber(const UIElement& element) {
  UIElement* ziel = get_Ziel();
  // An enabled target gets its own exit event, so leaving one of its ancestors is ignored here.
  if (!ziel || ziel->GetValue(UIElement::IsEnabledProperty)) return;
  std::int32_t n = 0;
  // Starts at the parent, as only true ancestors count, and stops after HoechsteKette steps.
  for (const Visual* v = ziel->get_VisualParent(); v && n < HoechsteKette; v = v->get_VisualParent(), ++n)
    if (v == &element) {
      Verberge();
      ziel_.reset();
      return;
    }
}

}  // namespace ostrel::ui
