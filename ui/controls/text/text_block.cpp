#include "ui/controls/text/text_block.h"

#include <cmath>
#include <limits>

#include "text/schriftbibliothek.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"

namespace ostrel::ui {

std::string_view NameVon(TextWrapping w) noexcept {
  switch (w) {
    case TextWrapping::NoWrap: return "NoWrap";
    case TextWrapping::Wrap: return "Wrap";
    case TextWrapping::WrapWithOverflow: return "WrapWithOverflow";
  }
  return "?";
}

OstrelProperty<std::u16string>* const TextBlock::TextProperty = OstrelProperty<>::Register<TextBlock, std::u16string>(
    u"Text", {.Geaendert = [](OstrelObject& o, const std::u16string&, const std::u16string& neu) {
      auto& t = static_cast<TextBlock&>(o);
      t.text_ = neu;
      t.textNeu_ = true;
      t.InvalidateMeasure();
      t.InvalidateVisual();
    }});
OstrelProperty<TextWrapping>* const TextBlock::TextWrappingProperty =
    OstrelProperty<>::Register<TextBlock, TextWrapping>(
        u"TextWrapping", {.Geaendert = [](OstrelObject& o, const TextWrapping&,
                                          const TextWrapping&) { static_cast<TextBlock&>(o).InvalidateMeasure(); },
                          .Pruefe = [](const TextWrapping& w) { return static_cast<std::uint8_t>(w) <= 2; }});

graphics::Size TextBlock::MeasureOverride(double width, double) {
  Schluessel neu;
  neu.schrift = TextElement::LoeseSchrift(this);
  neu.groesse = TextElement::WirksameGroesse(this);
  const bool umbrechen = GetValue(TextWrappingProperty) == TextWrapping::Wrap;
  neu.breite = umbrechen && std::isfinite(width) ? std::max(width, 0.0) : std::numeric_limits<double>::infinity();
  if (!neu.schrift) {
    layout_.reset();
    schluessel_ = neu;
    return {0, 0};
  }
  if (textNeu_ || !layout_ || !(neu == schluessel_)) {
    const text::TextFormatierer formatierer(TextElement::WirksameBibliothek(this));
    layout_ = formatierer.Formatiere(text_, neu.schrift, text::TextAusrichtung::Links, neu.groesse, neu.breite);
    schluessel_ = neu;
    textNeu_ = false;
    ++formatiert_;
  }
  return {layout_->Breite, layout_->Hoehe};
}

void TextBlock::OnRender(DrawingContext& kontext) {
  if (!layout_ || text_.empty()) return;
  text::TextZeichner::DrawTextLayout(&kontext, TextElement::WirksamerVordergrund(this), &*layout_, 0, 0);
}

}  // namespace ostrel::ui
