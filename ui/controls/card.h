#pragma once
// A framed content control with header, footer, an elevation shadow (e units lower,
// black at alpha 14 × e) and, when clickable, a click by pointer or key. Its template
// is a grid of the shadow, the body (header, content, footer) and the theme's focus
// frame.

#include <array>
#include <cstdint>
#include <memory>

#include "ui/controls/content_control.h"

namespace ostrel::ui {

class Card : public ContentControl {
  OSTREL_KLASSE(Card, ContentControl)

 public:
  static RoutedEvent<RoutedEventArgs>* const ClickEvent;
  static OstrelProperty<Wert>* const HeaderProperty;
  static OstrelProperty<Wert>* const FooterProperty;
  static OstrelProperty<std::int32_t>* const ElevationProperty;
  static OstrelProperty<bool>* const IsClickableProperty;

  // "Fluent.Rand", "Fluent.Flaeche", "Fluent.FlaecheUeber": filled by the theme.
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Rand();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& Flaeche();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& FlaecheUeber();
  // Black at alpha 14 × e for e = 0 … 5.
  static const std::array<graphics::BrushPtr, 6>& Schatten();

  Card();

  virtual void OnClick();
  static void KlickbarGeaendert(Card& card, bool klickbar);
  ControlTemplatePtr get_StandardVorlage() const override;
  bool get_Gedrueckt() const noexcept { return gedrueckt_; }

  // The value functions of the template.
  static Thickness SchattenRand(const Control& c);
  static graphics::BrushPtr SchattenPinsel(const Control& c);
  static graphics::BrushPtr KantenPinsel(const Control& c);
  static graphics::BrushPtr FlaechenPinsel(const Control& c);

 private:
  static void Gedrueckt(Card& card, PointerEventArgs& e);
  static void Losgelassen(Card& card, PointerEventArgs& e);
  static void Taste(Card& card, KeyEventArgs& e);

  bool gedrueckt_ = false;
  std::uint32_t zeiger_ = 0;
};

}  // namespace ostrel::ui
