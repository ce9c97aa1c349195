/*
 * Turns pointer input on a thumb into one drag at a time, reported through three bubbling events.
 * Class handlers feed press, move, release and capture loss into static methods that share the
 * drag flag, the pointer id and the press position. A press has to win the pointer capture before
 * that state is set, and later input counts only if it carries the same pointer id. Each way of
 * ending a drag clears the flag first and then goes through Beende.
 */
#include "ui/controls/thumb.h"

#include <cmath>

#include "ui/controls/border.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

RoutedEvent<ZiehArgs>* const Thumb::DragStartedEvent =
    EventManager::Register<ZiehArgs>(u"DragStarted", RoutingStrategy::Bubble, &Thumb::KlassenTyp());
RoutedEvent<ZiehArgs>* const Thumb::DragDeltaEvent =
    EventManager::Register<ZiehArgs>(u"DragDelta", RoutingStrategy::Bubble, &Thumb::KlassenTyp());
RoutedEvent<ZiehArgs>* const Thumb::DragCompletedEvent =
    EventManager::Register<ZiehArgs>(u"DragCompleted", RoutingStrategy::Bubble, &Thumb::KlassenTyp());
const OstrelPropertyKey<bool>* const Thumb::IsDraggingPropertyKey =
    OstrelProperty<>::RegisterReadOnly<Thumb, bool>(u"IsDragging");
// Taken from the key, so it must stay below it: statics in one source file are initialised from
// top to bottom.
const OstrelProperty<bool>* const Thumb::IsDraggingProperty = Thumb::IsDraggingPropertyKey->get_Property();

Thumb::Thumb() {
  // The static initialiser runs once, with the first thumb built; registering in every constructor
  // would add the same handlers again for each thumb.
  static const bool einmal = [] {
    const Typ* typ = &KlassenTyp();
    UIElement::FocusableProperty->OverrideMetadata(typ, false);
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerPressedEvent, [](UIElement& e, PointerEventArgs& a) { Gedrueckt(static_cast<Thumb&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(
        typ, UIElement::PointerMovedEvent, [](UIElement& e, PointerEventArgs& a) { Bewegt(static_cast<Thumb&>(e), a); });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerReleasedEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           Losgelassen(static_cast<Thumb&>(e), a);
                                                         });
    EventManager::RegisterClassHandler<PointerEventArgs>(typ, UIElement::PointerCaptureLostEvent,
                                                         [](UIElement& e, PointerEventArgs& a) {
                                                           FangVerloren(static_cast<Thumb&>(e), a);
                                                         });
    return true;
  }();
  (void)einmal;
}

void Thumb::Gedrueckt(Thumb& t, PointerEventArgs& e) {
  if (e.get_Handled() || e.GeaenderteTaste != ZeigerTasten::Links || t.zieht_) return;
  e.set_Handled(true);
  EingabeVerwaltung* v = EingabeVerwaltung::Von(&t);
  // Without the capture no drag begins and no event is raised, yet the press already counts as
  // handled.
  if (!v || !v->Fange(&t, e.ZeigerId)) return;
  t.zieht_ = true;
  t.zeiger_ = e.ZeigerId;
  t.startX_ = e.Position.X;
  t.startY_ = e.Position.Y;
  t.SetValue(IsDraggingPropertyKey, true);
  // Raised last, when the drag state is complete, so a handler may already call CancelDrag.
  ZiehArgs a(DragStartedEvent);
  t.RaiseEvent(&a);
}

void Thumb::Bewegt(Thumb& t, PointerEventArgs& e) {
  if (!t.zieht_ || e.ZeigerId != t.zeiger_) return;
  e.set_Handled(true);
  // Measured from the press, not from the previous move: pressed at 100, moves to 110 and 125
  // report 10 and 25.
  const double dx = e.Position.X - t.startX_;
  const double dy = e.Position.Y - t.startY_;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  if (!t.delta_) t.delta_ = std::make_unique<ZiehArgs>(DragDeltaEvent);
  ZiehArgs& a = *t.delta_;
  a.AenderungX = dx;
  a.AenderungY = dy;
  // The arguments object is reused, so a Handled mark left by the previous step has to be cleared.
  a.set_Handled(false);
  a.set_Source(&t);
  t.RaiseEvent(&a);
}

void Thumb::Losgelassen(Thumb& t, PointerEventArgs& e) {
  if (!t.zieht_ || e.ZeigerId != t.zeiger_ || e.GeaenderteTaste != ZeigerTasten::Links) return;
  e.set_Handled(true);
  t.zieht_ = false;
  // The flag is down before the capture goes, so the capture-lost reaction stays quiet.
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(&t)) v->GibFrei(&t, t.zeiger_);
  t.zeiger_ = 0;
  double dx = e.Position.X - t.startX_;
  double dy = e.Position.Y - t.startY_;
  // A move with a non-finite distance is dropped, but a release must still complete the drag, so
  // that axis reports 0.
  if (!std::isfinite(dx)) dx = 0;
  if (!std::isfinite(dy)) dy = 0;
  t.Beende(false, dx, dy);
}

void Thumb::FangVerloren(Thumb& t, PointerEventArgs& e) {
  // Losgelassen and CancelDrag lower the flag before giving up the capture, so only a loss from
  // elsewhere gets past this test.
  if (!t.zieht_ || e.ZeigerId != t.zeiger_) return;
  t.zieht_ = false;
  t.zeiger_ = 0;
  t.Beende(true, 0, 0);
}

void Thumb::CancelDrag() {
  if (!zieht_) return;
  zieht_ = false;
  // Copied because the member is reset before the capture is released, which still needs the id.
  const std::uint32_t zeiger = zeiger_;
  zeiger_ = 0;
  if (EingabeVerwaltung* v = EingabeVerwaltung::Von(this)) v->GibFrei(this, zeiger);
  Beende(true, 0, 0);
}

void Thumb::Beende(bool abgebrochen, double x, double y) {
  // Handlers of DragCompleted already read IsDragging as false.
  SetValue(IsDraggingPropertyKey, false);
  ZiehArgs a(DragCompletedEvent);
  a.AenderungX = x;
  a.AenderungY = y;
  a.Abgebrochen = abgebrochen;
  RaiseEvent(&a);
}

ControlTemplatePtr Thumb::get_StandardVorlage() const {
  // One template serves all thumbs, while its function makes a new Border on each call.
  static const ControlTemplatePtr vorlage =
      ControlTemplate::Fuer<Thumb>([](Thumb&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> {
        auto b = std::make_shared<Border>();
        k.Binde<graphics::BrushPtr>(b.get(), Border::BackgroundProperty, Control::BackgroundProperty);
        k.Binde<CornerRadius>(b.get(), Border::CornerRadiusProperty, Control::CornerRadiusProperty);
        return b;
      });
  return vorlage;
}

}  // namespace ostrel::ui
