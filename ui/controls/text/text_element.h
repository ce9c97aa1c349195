#pragma once
// The text properties of the toolkit: foreground, font family, size, weight, style,
// stretch, variation settings and the font library, attached and inherited down the
// element tree, and their resolution into what formatting and drawing need (font,
// size, brush, library). Every text-showing element goes through these operations, so
// a value set on a window or a control reaches each text below it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/pinsel.h"
#include "text/schrift.h"
#include "ui/core/ostrel_object.h"

namespace ostrel::text {
class Schriftbibliothek;
}

namespace ostrel::ui {

enum class FontStyle : std::uint8_t { Normal = 0, Italic = 1 };
std::string_view NameVon(FontStyle s) noexcept;

using SchriftbibliothekPtr = std::shared_ptr<text::Schriftbibliothek>;

class TextElement {
  OSTREL_WURZELKLASSE(TextElement)

 public:
  static constexpr double Standardgroesse = 14;
  static constexpr double HoechsteGroesse = 10'000;
  static constexpr std::int32_t Normalgewicht = 400;
  static constexpr std::int32_t Normalbreite = 5;

  static OstrelProperty<graphics::BrushPtr>* const ForegroundProperty;
  static OstrelProperty<std::u16string>* const FontFamilyProperty;
  static OstrelProperty<double>* const FontSizeProperty;
  static OstrelProperty<std::int32_t>* const FontWeightProperty;
  static OstrelProperty<FontStyle>* const FontStyleProperty;
  static OstrelProperty<std::int32_t>* const FontStretchProperty;
  static OstrelProperty<std::u16string>* const FontVariationsProperty;
  static OstrelProperty<SchriftbibliothekPtr>* const SchriftbibliothekProperty;

  TextElement() = delete;

  // Opaque black, shared.
  static const graphics::BrushPtr& get_StandardVordergrund();

  // Null element: NullArgumentFehler "element"; the form with given values names "kontext".
  static text::SchriftPtr LoeseSchrift(const OstrelObject* element);
  static text::SchriftPtr LoeseSchrift(const OstrelObject* kontext, std::u16string_view familie, std::int32_t gewicht,
                                       FontStyle stil, std::int32_t breite, std::u16string_view variationen);
  static double WirksameGroesse(const OstrelObject* element);
  static double WirksameGroesse(const OstrelObject* kontext, double groesse);
  static graphics::BrushPtr WirksamerVordergrund(const OstrelObject* element);
  static SchriftbibliothekPtr WirksameBibliothek(const OstrelObject* element);
  // The common change reaction: measure becomes invalid on elements.
  static void Neumessen(OstrelObject& element);
};

}  // namespace ostrel::ui
