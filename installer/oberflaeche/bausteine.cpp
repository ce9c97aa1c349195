#include "installer/oberflaeche/bausteine.h"

#include "base/text.h"

namespace ostrel::installer {

std::u16string UiText(std::string_view utf8) { return Utf8ZuUtf16(utf8); }

namespace {

std::shared_ptr<ui::TextBlock> Text(std::u16string text) {
  auto t = std::make_shared<ui::TextBlock>();
  t->SetValue(ui::TextBlock::TextProperty, std::move(text));
  return t;
}

}  // namespace

std::shared_ptr<ui::TextBlock> Bausteine::Titel(std::u16string text) {
  auto t = Text(std::move(text));
  t->SetValue(ui::TextBlock::FontSizeProperty, TitelGroesse);
  t->SetValue(ui::FrameworkElement::MarginProperty, ui::Thickness(0, 0, 0, 12));
  return t;
}

std::shared_ptr<ui::TextBlock> Bausteine::Ueberschrift(std::u16string text) {
  auto t = Text(std::move(text));
  t->SetValue(ui::TextBlock::FontSizeProperty, UeberschriftGroesse);
  t->SetValue(ui::TextBlock::FontWeightProperty, UeberschriftGewicht);
  t->SetValue(ui::FrameworkElement::MarginProperty, ui::Thickness(0, 10, 0, 4));
  return t;
}

std::shared_ptr<ui::TextBlock> Bausteine::Hinweis(std::u16string text) {
  auto t = Text(std::move(text));
  t->SetValue(ui::Visual::OpacityProperty, HinweisDeckkraft);
  t->SetValue(ui::TextBlock::TextWrappingProperty, ui::TextWrapping::Wrap);
  return t;
}

std::shared_ptr<ui::Button> Bausteine::Knopf(std::u16string text, std::function<void()> aktion) {
  auto k = std::make_shared<ui::Button>();
  k->set_Content(ui::Wert(std::move(text)));
  k->SetValue(ui::FrameworkElement::MinWidthProperty, KnopfMindestbreite);
  k->SetValue(ui::Control::PaddingProperty, ui::Thickness(14, 6, 14, 6));
  k->AddHandler<ui::RoutedEventArgs>(ui::ButtonBase::ClickEvent,
                                     [aktion = std::move(aktion)](ui::UIElement&, ui::RoutedEventArgs&) {
                                       if (aktion) aktion();
                                     });
  return k;
}

std::shared_ptr<ui::StackPanel> Bausteine::Reihe(std::initializer_list<std::shared_ptr<ui::UIElement>> elemente) {
  auto r = std::make_shared<ui::StackPanel>();
  r->SetValue(ui::StackPanel::OrientationProperty, ui::Orientation::Horizontal);
  r->SetValue(ui::StackPanel::SpacingProperty, ReihenAbstand);
  for (const auto& e : elemente) r->get_Children().Add(e.get());
  return r;
}

}  // namespace ostrel::installer
