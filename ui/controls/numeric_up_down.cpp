/*
 * Turns clicks from the template's two step buttons into changes of Value, through one class
 * handler shared by all instances.
 */
#include "ui/controls/numeric_up_down.h"

#include <algorithm>

namespace ostrel::ui {

const Typ& NumericUpDown::Vorbereitet() {
  // The static makes the registration run once; the constructor passes through here, so the
  // handler exists before the first instance does.
  static const bool einmal = [] {
    EventManager::RegisterClassHandler<RoutedEventArgs>(
        &KlassenTyp(), ButtonBase::ClickEvent,
        [](UIElement& e, RoutedEventArgs& a) { Geklickt(static_cast<NumericUpDown&>(e), a); });
    return true;
  }();
  (void)einmal;
  return KlassenTyp();
}

NumericUpDown::NumericUpDown() : RangeBase(Vorbereitet()) {}

void NumericUpDown::OnApplyTemplate() {
  text_ = GetTemplateChild<FrameworkElement>(u"PART_Text");
  hoch_ = GetTemplateChild<ButtonBase>(u"PART_Hoch");
  runter_ = GetTemplateChild<ButtonBase>(u"PART_Runter");
}

void NumericUpDown::Geklickt(NumericUpDown& n, RoutedEventArgs& e) {
  const OstrelObject* q = e.get_Source();
  double schritt;
  if (n.hoch_ && q == n.hoch_.get())
    schritt = n.GetValue(SmallChangeProperty);
  else if (n.runter_ && q == n.runter_.get())
    schritt = -n.GetValue(SmallChangeProperty);
  else
    return;
  // Only clicks of the two buttons get this far; others stay unhandled. At 9.5 with a step of 1
  // and a maximum of 10, Value becomes 10.
  e.set_Handled(true);
  n.SetValue(ValueProperty, std::clamp(n.GetValue(ValueProperty) + schritt, n.GetValue(MinimumProperty),
                                       n.GetValue(MaximumProperty)));
}

}  // namespace ostrel::ui
