#pragma once
// Content controls with a second content, the header: HeaderedContentControl (its
// header presenter part and the automation name taken from a text header), Expander
// (a clickable header row with a chevron that shows or hides the content, opening to
// one of four sides) and GroupBox (the header above a framed content).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/controls/content_control.h"
#include "ui/layout/dock_panel.h"

namespace ostrel::ui {

class HeaderedContentControl : public ContentControl {
  OSTREL_KLASSE(HeaderedContentControl, ContentControl)

 public:
  static OstrelProperty<Wert>* const HeaderProperty;
  static OstrelProperty<DataTemplatePtr>* const HeaderTemplateProperty;
  static OstrelProperty<std::optional<std::u16string>>* const HeaderStringFormatProperty;
  static const OstrelPropertyKey<bool>* const HasHeaderPropertyKey;
  static const OstrelProperty<bool>* const HasHeaderProperty;

  Wert get_Header() const { return GetValue(HeaderProperty); }
  void set_Header(Wert kopf) { SetValue(HeaderProperty, std::move(kopf)); }
  bool get_HasHeader() const { return GetValue(HasHeaderProperty); }

  // The header presenter part "PART_Kopf"; null context: NullArgumentFehler "k".
  static std::shared_ptr<ContentPresenter> Kopfdarsteller(VorlagenKontext* k);
  static void KopfGewechselt(HeaderedContentControl& control, const Wert& neu);
  // The name comes from the header, not from the content.
  void OnContentChanged(const Wert&) override {}

 private:
  std::u16string letzterKopf_;
};

enum class ExpandDirection : std::uint8_t { Down = 0, Up = 1, Left = 2, Right = 3 };
std::string_view NameVon(ExpandDirection r) noexcept;

class Expander : public HeaderedContentControl {
  OSTREL_KLASSE(Expander, HeaderedContentControl)

 public:
  static RoutedEvent<RoutedEventArgs>* const ExpandedEvent;
  static RoutedEvent<RoutedEventArgs>* const CollapsedEvent;
  static OstrelProperty<bool>* const IsExpandedProperty;
  static OstrelProperty<ExpandDirection>* const ExpandDirectionProperty;
  static constexpr std::int32_t HoechsteKette = 1024;

  Expander();

  bool get_IsExpanded() const { return GetValue(IsExpandedProperty); }
  void set_IsExpanded(bool offen) { SetValue(IsExpandedProperty, offen); }

  ControlTemplatePtr get_StandardVorlage() const override;
  // The header row around a chevron; null context "k", null chevron "zeichen".
  static std::shared_ptr<DockPanel> Aufbau(VorlagenKontext* k, std::shared_ptr<FrameworkElement> zeichen);
  // The chevron's form: 3 up, 4 down, 5 left, 6 right.
  static std::int32_t Zeichen(const Expander& expander);
  bool ImKopf(const Visual* element) const;
  void Gewechselt(bool offen);
};

class GroupBox : public HeaderedContentControl {
  OSTREL_KLASSE(GroupBox, HeaderedContentControl)

 public:
  GroupBox();
  static std::shared_ptr<DockPanel> Aufbau(VorlagenKontext* k);
  ControlTemplatePtr get_StandardVorlage() const override;
};

}  // namespace ostrel::ui
