#pragma once
// The element inside a text box that lays out and draws the box's text: the layout,
// the selection highlight with the selected text drawn again in its own colour, the
// composition underline, the spelling waves, and a one-pixel caret stroke as its only
// child. The box owns the editing and asks the view for layout, line height and caret
// rectangles.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "graphics/geometrie.h"
#include "graphics/pinsel.h"
#include "text/schrift.h"
#include "text/text_layout.h"
#include "text/text_formatierer.h"
#include "ui/core/framework_element.h"

namespace ostrel::graphics {
class PathGeometry;
}

namespace ostrel::ui {

class TextBoxBase;

class TextAnsicht : public FrameworkElement {
  OSTREL_KLASSE(TextAnsicht, FrameworkElement)

 public:
  // The caret: fills its rendered area with its brush, never takes the pointer.
  class CaretStrich : public FrameworkElement {
    OSTREL_KLASSE(CaretStrich, FrameworkElement)

   public:
    const graphics::BrushPtr& get_Pinsel() const noexcept { return pinsel_; }
    void set_Pinsel(graphics::BrushPtr p) {
      pinsel_ = std::move(p);
      InvalidateVisual();
    }
    void OnRender(DrawingContext& kontext) override;
    bool HitTestCore(double, double) override { return false; }

   private:
    graphics::BrushPtr pinsel_;
  };

  explicit TextAnsicht(TextBoxBase& besitzer);
  ~TextAnsicht() override;

  TextBoxBase& get_Besitzer() const noexcept { return besitzer_; }
  CaretStrich& get_Caret() const noexcept { return *caret_; }

  const text::TextLayout* AktuellesLayout();
  const text::TextLayout* get_Layout() const noexcept { return layout_ ? &*layout_ : nullptr; }
  double get_ZeilenHoehe() const;
  graphics::Rect CaretBei(std::int32_t index) const;
  const text::TextLayout* Setze(double w);
  bool LinksBuendig(text::TextAusrichtung a) const;
  // Drops the layout and the selection geometry, so the next pass formats and draws anew.
  void Verwirf();
  std::int32_t get_Formatiert() const noexcept { return formatiert_; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  void OnRender(DrawingContext& kontext) override;
  bool get_BleibtUngespiegelt() const noexcept override { return true; }
  void SchreibrichtungGeaendert() override;
  void KindEntfernt(Visual&) override {}

  const std::shared_ptr<graphics::PathGeometry>& AuswahlFlaeche();

 private:
  void Unterstreiche(DrawingContext& kontext, const graphics::BrushPtr& vordergrund);
  void Rechtschreibung(DrawingContext& kontext);

  TextBoxBase& besitzer_;
  std::shared_ptr<CaretStrich> caret_;
  std::optional<text::TextLayout> layout_;
  // What the layout was made from; the text by the buffer's version.
  std::uint64_t version_ = 0;
  text::SchriftPtr schrift_;
  double groesse_ = 0;
  double breite_ = std::nan("");
  text::TextAusrichtung ausrichtung_{};
  bool rechtsNachLinks_ = false;
  std::int32_t formatiert_ = 0;

  const text::TextLayout* flaecheLayout_ = nullptr;
  std::uint64_t flaecheVersion_ = 0;
  std::int32_t flaecheAnfang_ = -1, flaecheEnde_ = -1;
  std::shared_ptr<graphics::PathGeometry> flaeche_;
  std::vector<graphics::Rect> rechtecke_, weitere_;
};

}  // namespace ostrel::ui
