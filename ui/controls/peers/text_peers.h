#pragma once
// The peers of the two text controls: the text box (value and text pattern) and the
// selectable text block (text pattern). Positions and lengths count UTF-16 code units,
// as the controls do.

#include "ui/automation/automation_peer.h"

namespace ostrel::ui {

class TextBox;
class SelectableTextBlock;

class TextBoxAutomationPeer : public UIElementAutomationPeer, public IValueProvider, public ITextProvider {
  OSTREL_KLASSE(TextBoxAutomationPeer, UIElementAutomationPeer)

 public:
  static constexpr const char* Schreibgeschuetzt = " ist nicht möglich: Das Feld ist schreibgeschützt.";

  explicit TextBoxAutomationPeer(TextBox* box);
  IMuster* GetPattern(PatternInterface art) override;
  AutomationZustand GetZustand() const override;
  // The base help text, else the placeholder as it stands.
  std::u16string GetHelpText() const override;

  std::u16string get_Value() const override;
  bool get_IsReadOnly() const override;
  void SetValue(const std::u16string& wert) override;
  std::int32_t get_TextLength() const override;
  std::int32_t get_SelectionStart() const override;
  std::int32_t get_SelectionLength() const override;
  void Select(std::int32_t start, std::int32_t length) override;
  // The buffer's caret and the laid-out character's box.
  std::int32_t get_Caret() const override;
  graphics::Rect ZeichenRechteck(std::int32_t index) override;
};

class SelectableTextBlockAutomationPeer : public UIElementAutomationPeer, public ITextProvider {
  OSTREL_KLASSE(SelectableTextBlockAutomationPeer, UIElementAutomationPeer)

 public:
  explicit SelectableTextBlockAutomationPeer(SelectableTextBlock* block);
  IMuster* GetPattern(PatternInterface art) override;
  std::int32_t get_TextLength() const override;
  // The selection may run backwards: the smaller end and the distance.
  std::int32_t get_SelectionStart() const override;
  std::int32_t get_SelectionLength() const override;
  void Select(std::int32_t start, std::int32_t length) override;
  // The moving end of the selection, and the laid-out character's box.
  std::int32_t get_Caret() const override;
  graphics::Rect ZeichenRechteck(std::int32_t index) override;
};

}  // namespace ostrel::ui
