#pragma once
// Content of any kind. ContentControl is a control with one "Content" value, shown by
// its template through a ContentPresenter (ContentControl::Darsteller makes that part).
// The presenter turns a value into an element: an element is shown as it is, another
// value through a data template (ContentTemplate, the selector, or an implicit one
// found by the value's type), else as text in a TextBlock that is made once and kept.
// The work happens in the next measure; property changes only mark it.
//
// An element given as content lives in one presenter at a time: it moves from the
// presenter of a replaced (detached) template to the new one; a second live presenter
// reports that it already has a parent.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/controls/control.h"
#include "ui/controls/text/text_block.h"
#include "ui/core/wert.h"

namespace ostrel::ui {

class ContentPresenter;

// Makes one element for a content value; the presenter keeps it while the template
// stays the same.
class DataTemplate {
 public:
  using Baufunktion = std::function<std::shared_ptr<UIElement>(const Wert& inhalt)>;
  // An absent build function: NullArgumentFehler "baue". The data type may be absent.
  DataTemplate(const Typ* datentyp, Baufunktion baue);
  const Typ* get_DataType() const noexcept { return datentyp_; }
  // A build returning nothing: UngueltigeOperation.
  std::shared_ptr<UIElement> Baue(const Wert& inhalt) const;

 private:
  const Typ* datentyp_;
  Baufunktion baue_;
};
using DataTemplatePtr = std::shared_ptr<const DataTemplate>;

class DataTemplateSelector {
 public:
  virtual ~DataTemplateSelector() = default;
  virtual DataTemplatePtr SelectTemplate(const Wert& inhalt, ContentPresenter& darsteller) const = 0;
};
using DataTemplateSelectorPtr = std::shared_ptr<const DataTemplateSelector>;

class ContentControl : public Control {
  OSTREL_KLASSE(ContentControl, Control)

 public:
  static OstrelProperty<Wert>* const ContentProperty;
  static OstrelProperty<DataTemplatePtr>* const ContentTemplateProperty;
  static OstrelProperty<DataTemplateSelectorPtr>* const ContentTemplateSelectorProperty;
  static OstrelProperty<std::optional<std::u16string>>* const ContentStringFormatProperty;
  static const OstrelPropertyKey<bool>* const HasContentPropertyKey;
  static const OstrelProperty<bool>* const HasContentProperty;

  ContentControl() = default;

  Wert get_Content() const { return GetValue(ContentProperty); }
  void set_Content(Wert inhalt) { SetValue(ContentProperty, std::move(inhalt)); }
  bool get_HasContent() const { return GetValue(HasContentProperty); }

  // The presenter part "PART_Inhalt" of every content template; null context:
  // NullArgumentFehler "k".
  static std::shared_ptr<ContentPresenter> Darsteller(VorlagenKontext* k);
  static void ContentGewechselt(ContentControl& control, const Wert& neu);
  // A text becomes the automation name; other content leaves it.
  virtual void OnContentChanged(const Wert& neu);

  ControlTemplatePtr get_StandardVorlage() const override;
  Visual* get_InhaltsVisual() const noexcept override;
  // The properties every content template's presenter follows.
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override;
};

class ContentPresenter : public FrameworkElement {
  OSTREL_KLASSE(ContentPresenter, FrameworkElement)

 public:
  static constexpr std::int32_t HoechsteKette = 1024;

  static OstrelProperty<Wert>* const ContentProperty;
  static OstrelProperty<DataTemplatePtr>* const ContentTemplateProperty;
  static OstrelProperty<DataTemplateSelectorPtr>* const ContentTemplateSelectorProperty;
  static OstrelProperty<std::optional<std::u16string>>* const ContentStringFormatProperty;
  // How the text block that shows text content breaks its lines; a template whose
  // control has a maximum width (a tooltip) wraps, so its text is never cut.
  static OstrelProperty<TextWrapping>* const TextWrappingProperty;

  ContentPresenter() = default;

  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;
  bool HitTestCore(double, double) override { return false; }
  void ImpliziteVorlageNeu() override;
  // What a content template binds on its presenter.
  std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept override;

  // Run at the start of every measure: the content rule when something changed.
  void Aktualisiere();
  std::shared_ptr<UIElement> Bestimme(const Wert& inhalt);
  std::u16string Text(const Wert& inhalt) const;
  DataTemplatePtr ImpliziteVorlage(const Wert& inhalt) const;
  bool get_IstAbgehaengt() const;
  void GibFrei(UIElement* element);
  void Zeige(const std::shared_ptr<UIElement>& element);

  const std::shared_ptr<UIElement>& get_Gezeigt() const noexcept { return gezeigt_; }
  const std::shared_ptr<TextBlock>& get_TextBlock() const noexcept { return textBlock_; }
  bool get_AktualisierungOffen() const noexcept { return aktualisieren_; }

 private:
  void Veraltet(bool vorlageVergessen);

  std::shared_ptr<UIElement> gezeigt_;
  std::shared_ptr<UIElement> gebaut_;
  DataTemplatePtr gebautAus_;
  std::shared_ptr<TextBlock> textBlock_;
  bool aktualisieren_ = true;
};

// A content control that is no focus stop of its own and keeps the names below it.
class UserControl : public ContentControl {
  OSTREL_KLASSE(UserControl, ContentControl)

 public:
  UserControl();
  bool get_HaeltEigeneNamen() const noexcept override { return true; }
};

// Validation state of an input element: the message and whether there is one.
class Validation {
  OSTREL_WURZELKLASSE(Validation)

 public:
  static const OstrelProperty<std::optional<std::u16string>>* const FehlerProperty;
  static const OstrelProperty<bool>* const HasErrorProperty;

  virtual ~Validation() = default;
  // Sets (or with none, clears) the message; HasError follows.
  static void SetzeFehler(UIElement& element, std::optional<std::u16string> meldung);
};

}  // namespace ostrel::ui
