#pragma once
// The pieces every installer page is made of, so all pages share one typography and one
// button shape. Every value is set locally, the highest level, so no style of the theme
// overrides it; the caller places the element in its own panel.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::installer {

// The one way engine text (UTF-8: names, messages, paths, sizes) becomes UI text.
std::u16string UiText(std::string_view utf8);

class Bausteine {
 public:
  static constexpr double TitelGroesse = 22;
  static constexpr double UeberschriftGroesse = 15;
  static constexpr std::int32_t UeberschriftGewicht = 600;
  static constexpr double HinweisDeckkraft = 0.75;
  static constexpr double KnopfMindestbreite = 110;
  static constexpr double ReihenAbstand = 8;

  static std::shared_ptr<ui::TextBlock> Titel(std::u16string text);
  static std::shared_ptr<ui::TextBlock> Ueberschrift(std::u16string text);
  static std::shared_ptr<ui::TextBlock> Hinweis(std::u16string text);
  // The action runs on every Click; the event is never marked handled, so handlers
  // added after this one still see it.
  static std::shared_ptr<ui::Button> Knopf(std::u16string text, std::function<void()> aktion);
  static std::shared_ptr<ui::StackPanel> Reihe(std::initializer_list<std::shared_ptr<ui::UIElement>> elemente);
};

}  // namespace ostrel::installer
