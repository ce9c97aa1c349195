#pragma once
// Stand-in until the text controls arrive: TextBlock shows "Text" as one paragraph,
// formatted by the text engine with the resolved text properties, wrapped only with
// TextWrapping Wrap, drawn with the effective foreground. SelectableTextBlock is the
// same view (selection comes with the text controls). The formatted layout is kept
// while text, font, size and width stay, so redrawing formats nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text_layout.h"
#include "ui/controls/text/text_element.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

enum class TextWrapping : std::uint8_t { NoWrap = 0, Wrap = 1, WrapWithOverflow = 2 };
std::string_view NameVon(TextWrapping w) noexcept;

class TextBlock : public FrameworkElement {
  OSTREL_KLASSE(TextBlock, FrameworkElement)

 public:
  static OstrelProperty<std::u16string>* const TextProperty;
  static OstrelProperty<TextWrapping>* const TextWrappingProperty;

  TextBlock() = default;

  const std::u16string& get_Text() const { return text_; }
  void set_Text(std::u16string text) { SetValue(TextProperty, std::move(text)); }

  graphics::Size MeasureOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  // The layout of the last measure (null before, or without a font).
  const text::TextLayout* get_Layout() const noexcept { return layout_ ? &*layout_ : nullptr; }
  // How often the text was formatted (tests watch the cache).
  std::int32_t get_Formatierungen() const noexcept { return formatiert_; }

 private:
  struct Schluessel {
    text::SchriftPtr schrift;
    double groesse = 0;
    double breite = 0;
    friend bool operator==(const Schluessel&, const Schluessel&) = default;
  };
  std::u16string text_;  // kept by the change callback; read on every measure
  std::optional<text::TextLayout> layout_;
  Schluessel schluessel_;
  bool textNeu_ = true;
  std::int32_t formatiert_ = 0;
};

class SelectableTextBlock : public TextBlock {
  OSTREL_KLASSE(SelectableTextBlock, TextBlock)
};

}  // namespace ostrel::ui
