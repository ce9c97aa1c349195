#pragma once
// The base of every templated element, its template half: the "Template" property,
// building the template on first measure (or on ApplyTemplate) and replacing it when
// "Template" changes, clean-up after a failed build, and the typed lookup of named
// template parts; the appearance properties that templates bind to, the text
// properties it publishes (the very objects of TextElement, inherited), and the
// keyboard focus visual flag; after each build the visual states (VisualStateManager).

#include <memory>
#include <string>
#include <string_view>

#include "base/text.h"
#include "graphics/pinsel.h"
#include "ui/controls/control_template.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/vorlagen_kontext.h"
#include "ui/core/anwendung.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Control : public FrameworkElement {
  OSTREL_KLASSE(Control, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const BackgroundProperty;
  static OstrelProperty<graphics::BrushPtr>* const BorderBrushProperty;
  static OstrelProperty<Thickness>* const BorderThicknessProperty;
  static OstrelProperty<Thickness>* const PaddingProperty;
  static OstrelProperty<CornerRadius>* const CornerRadiusProperty;
  static OstrelProperty<HorizontalAlignment>* const HorizontalContentAlignmentProperty;
  static OstrelProperty<VerticalAlignment>* const VerticalContentAlignmentProperty;
  static OstrelProperty<ControlTemplatePtr>* const TemplateProperty;
  static const OstrelPropertyKey<bool>* const IsFocusVisiblePropertyKey;
  static const OstrelProperty<bool>* const IsFocusVisibleProperty;
  // TextElement's properties (the same objects).
  static OstrelProperty<graphics::BrushPtr>* const ForegroundProperty;
  static OstrelProperty<std::u16string>* const FontFamilyProperty;
  static OstrelProperty<double>* const FontSizeProperty;
  static OstrelProperty<std::int32_t>* const FontWeightProperty;
  static OstrelProperty<FontStyle>* const FontStyleProperty;
  static OstrelProperty<std::int32_t>* const FontStretchProperty;
  static OstrelProperty<std::u16string>* const FontVariationsProperty;

  static constexpr std::int32_t HoechsteTiefe = 1024;
  // Templates replaced from OnApplyTemplate that one measure still builds.
  static constexpr std::int32_t HoechsteNeubauten = 8;

  // Finite and not negative on all four sides: border widths and padding.
  static bool IstRand(const Thickness& dicke) noexcept;
  // Class handler of GotFocus and LostFocus: the focus visual shows exactly while the
  // control holds focus that keyboard navigation gave it.
  static void FokusRand(UIElement& sender, RoutedEventArgs& args);

  Control();
  ~Control() override;

  bool get_IsFocusVisible() const { return GetValue(IsFocusVisibleProperty); }

  // Builds the template when one is pending; false when nothing was to be done.
  bool ApplyTemplate();
  // After a template was applied; parts are looked up here.
  virtual void OnApplyTemplate() {}
  // The template used while "Template" is absent.
  virtual ControlTemplatePtr get_StandardVorlage() const { return nullptr; }

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  bool HitTestCore(double x, double y) override;
  bool get_IstControl() const noexcept override { return true; }
  // The template's bindings read their resources again.
  void OnRessourcenGeaendert() override;
  // Last step of a theme switch: the template's bindings run once, after the theme
  // style wrote its values (their own runs waited for this).
  void OnThemeChanged(const Theme* alt, const Theme* neu) override;
  // The peer factory of the control's type (none until the accessibility peers exist).
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;

  // The part of type T under the name, or null; a missing or mistyped required part
  // is reported (null when a handler marked it handled) and else raised.
  template <class T>
  std::shared_ptr<T> GetTemplateChild(std::u16string_view name, bool erforderlich = false) const;

  const std::shared_ptr<FrameworkElement>& get_Vorlagenwurzel() const noexcept { return wurzel_; }
  const std::shared_ptr<VorlagenKontext>& get_Vorlagenkontext() const noexcept { return kontext_; }

  // Every control has a template and follows the theme.
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override;

  static void MarkiereVorlagenTeile(Visual& element, std::int32_t tiefe);
  void EntferneVorlage();
  static void AufraeumenNachFehler(Control& control, VorlagenKontext& kontext, FrameworkElement* wurzel);

 protected:
  // Makes the next measure build the template anew (items controls after their
  // presenter changed).
  void SetzeVorlageNoetig() noexcept { vorlageNoetig_ = true; }

 private:
  // Reports; returns when a handler marked it handled, raises it otherwise.
  static void MeldeTeilfehler(const std::string& meldung);
  static void PruefeTeilname(std::u16string_view name);

  std::shared_ptr<FrameworkElement> wurzel_;
  std::shared_ptr<VorlagenKontext> kontext_;
  bool vorlageNoetig_ = true;
};

// The first element of a subtree that takes focus, depth first, the element itself
// first; each visit costs one unit of the budget, and a used-up budget finds nothing.
class FokusHilfe {
 public:
  static UIElement* Suche(Visual* element, std::int32_t& budget);
};

template <class T>
std::shared_ptr<T> Control::GetTemplateChild(std::u16string_view name, bool erforderlich) const {
  PruefeTeilname(name);
  const std::shared_ptr<Visual> teil = kontext_ ? kontext_->FindeTeil(name) : nullptr;
  if (auto passend = std::dynamic_pointer_cast<T>(teil)) return passend;
  if (!erforderlich) return nullptr;
  const std::string n = Utf16ZuUtf8(name);
  const std::string meldung = teil ? "Der Teil „" + n + "“ der Vorlage von " + get_Typ().Name() + " ist ein " +
                                         teil->get_Typ().Name() + ", erwartet war " + T::KlassenTyp().Name() + "."
                                   : "Die Vorlage von " + get_Typ().Name() + " hat keinen Teil „" + n + "“.";
  MeldeTeilfehler(meldung);
  return nullptr;
}

}  // namespace ostrel::ui
