// Text peers: the text box's value and text patterns, the selectable text block's
// backward selection, both counted in UTF-16 code units.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "ui/controls/peers/text_peers.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/tool_tip.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(TextPeers, TextBoxWertUndAuswahl) {
  auto box = std::make_shared<TextBox>();
  box->set_Text(u"Grüße \U0001F600!");
  auto p = Peer(box.get());
  auto* wert = Muster<IValueProvider>(p->GetPattern(PatternInterface::Value));
  auto* text = Muster<ITextProvider>(p->GetPattern(PatternInterface::Text));
  ASSERT_TRUE(wert && text);
  EXPECT_EQ(&ArtVon(p), &typeid(TextBoxAutomationPeer));
  EXPECT_EQ(wert->get_Value(), u"Grüße \U0001F600!");
  EXPECT_EQ(text->get_TextLength(), 9);  // the emoji is two code units
  text->Select(6, 2);
  EXPECT_EQ(text->get_SelectionStart(), 6);
  EXPECT_EQ(text->get_SelectionLength(), 2);
  EXPECT_FALSE(wert->get_IsReadOnly());
  wert->SetValue(u"");
  EXPECT_EQ(box->get_Text(), u"");
  EXPECT_EQ(text->get_TextLength(), 0);
  wert->SetValue(u"neu");
  EXPECT_EQ(box->get_Text(), u"neu");
}

TEST(TextPeers, TextBoxVerweigert) {
  auto box = std::make_shared<TextBox>();
  box->set_Text(u"bleibt");
  auto p = Peer(box.get());
  auto* wert = Muster<IValueProvider>(p->GetPattern(PatternInterface::Value));
  auto* text = Muster<ITextProvider>(p->GetPattern(PatternInterface::Text));
  box->SetValue(TextBoxBase::IsReadOnlyProperty, true);
  EXPECT_TRUE(wert->get_IsReadOnly());
  EXPECT_EQ(Meldung([&] { wert->SetValue(u"x"); }), "Wert setzen ist nicht möglich: Das Feld ist schreibgeschützt.");
  box->SetValue(TextBoxBase::IsReadOnlyProperty, false);
  box->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_TRUE(wert->get_IsReadOnly());  // disabled counts as read-only
  EXPECT_EQ(Meldung([&] { wert->SetValue(u"x"); }), "Wert setzen ist nicht möglich: Das Element ist nicht aktiv.");
  EXPECT_EQ(Meldung([&] { text->Select(0, 1); }), "Auswählen ist nicht möglich: Das Element ist nicht aktiv.");
  EXPECT_EQ(box->get_Text(), u"bleibt");
}

TEST(TextPeers, TextBoxHilfeUndMehrzeilig) {
  auto box = std::make_shared<TextBox>();
  auto p = Peer(box.get());
  EXPECT_EQ(p->GetHelpText(), u"");
  box->SetValue(TextBoxBase::PlaceholderTextProperty, std::optional<std::u16string>(u"  Suche  "));
  EXPECT_EQ(p->GetHelpText(), u"  Suche  ");  // untrimmed
  box->SetValue(ToolTipService::ToolTipProperty, Wert(u"Tipp"));
  EXPECT_EQ(p->GetHelpText(), u"Tipp");
  EXPECT_FALSE(Hat(p->GetZustand(), AutomationZustand::Mehrzeilig));
  box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  EXPECT_TRUE(Hat(p->GetZustand(), AutomationZustand::Mehrzeilig));
}

TEST(TextPeers, AuswaehlbarerTextblock) {
  auto block = std::make_shared<SelectableTextBlock>();
  block->set_Text(u"Lesbarer Text");
  auto p = Peer(block.get());
  EXPECT_EQ(p->GetPattern(PatternInterface::Value), nullptr);
  auto* text = Muster<ITextProvider>(p->GetPattern(PatternInterface::Text));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_TextLength(), 13);
  block->SetValue(SelectableTextBlock::SelectionStartProperty, 8);
  block->SetValue(SelectableTextBlock::SelectionEndProperty, 3);  // right to left
  EXPECT_EQ(text->get_SelectionStart(), 3);
  EXPECT_EQ(text->get_SelectionLength(), 5);
  text->Select(0, 4);
  EXPECT_EQ(text->get_SelectionStart(), 0);
  EXPECT_EQ(text->get_SelectionLength(), 4);
  block->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(Meldung([&] { text->Select(0, 1); }), "Auswählen ist nicht möglich: Das Element ist nicht aktiv.");
}

}  // namespace
}  // namespace ostrel::ui
