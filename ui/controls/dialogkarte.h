#pragma once
// The width-clamped card of dialog windows (between the theme's "Theme.DialogBreiteMin"
// and "Theme.DialogBreiteMax", 320 and 548 without them, never wider than the room),
// the task card with its symbols, the details view (an expander over a hidden text)
// and the flyout's registrations.

#include <cstdint>
#include <memory>
#include <string_view>

#include "graphics/pfad.h"
#include "ui/controls/control.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/text/text_block.h"
#include "ui/input/standardtexte.h"
#include "ui/layout/stack_panel.h"

namespace ostrel::ui {

class Dialogkarte : public Control {
  OSTREL_KLASSE(Dialogkarte, Control)

 public:
  static OstrelProperty<bool>* const SchwebendProperty;
  static constexpr double StandardMin = 320;
  static constexpr double StandardMax = 548;
  static const std::shared_ptr<const RessourcenSchluessel<double>>& BreiteMin();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& BreiteMax();

  graphics::Size MeasureOverride(double width, double height) override;
};

class Aufgabenkarte : public Dialogkarte {
  OSTREL_KLASSE(Aufgabenkarte, Dialogkarte)

 public:
  struct Zeichen {
    graphics::GeometryPtr Symbol;  // null for kind 0
    std::u16string_view Pinsel;    // the theme brush key
    Standardtext Text;
  };
  Aufgabenkarte();
  // The symbol of a task-dialog kind (0 none, 1 information, 2 warning, 3 error, 4 shield).
  static Zeichen Symbol(std::int32_t art);
};

class DetailsAnsicht : public StackPanel {
  OSTREL_KLASSE(DetailsAnsicht, StackPanel)

 public:
  DetailsAnsicht();
  const std::shared_ptr<Expander>& get_Expander() const noexcept { return expander_; }
  const std::shared_ptr<SelectableTextBlock>& get_Text() const noexcept { return text_; }

 private:
  std::shared_ptr<Expander> expander_;
  std::shared_ptr<SelectableTextBlock> text_;
};

enum class FlyoutPlacementMode : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3, Full = 4, Auto = 5 };
std::string_view NameVon(FlyoutPlacementMode m) noexcept;

class FlyoutBase;
using FlyoutBasePtr = std::shared_ptr<FlyoutBase>;

// The flyout's registrations; showing and hiding come with the flyouts.
class FlyoutBase : public OstrelObject {
  OSTREL_KLASSE(FlyoutBase, OstrelObject)

 public:
  static OstrelProperty<FlyoutPlacementMode>* const PlacementProperty;
  static const OstrelPropertyKey<bool>* const IsOpenPropertyKey;
  static const OstrelProperty<bool>* const IsOpenProperty;
  static OstrelProperty<FlyoutBasePtr>* const ContextFlyoutProperty;
};

}  // namespace ostrel::ui
