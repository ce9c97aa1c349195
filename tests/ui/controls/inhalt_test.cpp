// Content controls and presenters: text, number and element content, string formats in
// two cultures and the fall-back on a format error, an element in two presenters, an
// element moving to a replaced template, data templates (explicit, selector, implicit
// by type), the reuse of the text block and its line breaking, UserControl and Validation, content set on
// elements that show none; and the composite formatter's table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

#include "tests/ui/core/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/content_control.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/textformat.h"
#include "ui/controls/tool_tip.h"
#include "ui/core/implizite_ressourcen.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Sets the UI culture for one test and restores it.
struct Kulturwahl {
  // Initialized before the constructor body runs, so it holds the culture from before set_UiKultur
  // changes it.
  std::u16string vorher = Anwendung::get_UiKultur();
  explicit Kulturwahl(std::u16string k) { Anwendung::set_UiKultur(std::move(k)); }
  // Runs on each way out of the scope, also when an ASSERT returns early, so one case's culture
  // can't reach the next.
  ~Kulturwahl() { Anwendung::set_UiKultur(vorher); }
};

// Looks up the presenter in the control's template and reads the text of the block it shows. If it
// shows an element that is no TextBlock, or nothing, the marker comes back, so a comparison fails
// with a readable value. The callers here measure the control first.
std::u16string Gezeigt(ContentControl& c) {
  auto p = c.GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
  auto* t = dynamic_cast<TextBlock*>(p->get_Gezeigt().get());
  return t ? t->get_Text() : u"<kein Text>";
}

TEST(Inhalt, TextInhaltUndAutomationsname) {
  auto c = std::make_shared<ContentControl>();
  c->set_Content(u"Weiter");
  c->Measure(200, 50);
  EXPECT_TRUE(c->get_HasContent());
  EXPECT_EQ(Gezeigt(*c), u"Weiter");
  EXPECT_EQ(AutomationDaten::Von(c.get()).get_Name(), u"Weiter");
  auto p = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  // The address is kept to prove identity later: the loop below compares it with the block in use
  // after the content was cleared and set again.
  const auto* block = p->get_TextBlock().get();
  // An empty Wert takes the content away: the presenter loses its child, but the automation name
  // is not reset with it.
  c->set_Content(Wert());
  c->Measure(200, 50);
  EXPECT_FALSE(c->get_HasContent());
  EXPECT_EQ(p->get_Kinderzahl(), 0);
  EXPECT_EQ(AutomationDaten::Von(c.get()).get_Name(), u"Weiter");  // kept
  // Text content again: the same text block, no new element.
  for (const char16_t* t : {u"a", u"b", u"c"}) {
    c->set_Content(t);
    c->Measure(200, 50);
    EXPECT_EQ(p->get_TextBlock().get(), block);
    EXPECT_EQ(Gezeigt(*c), t);
  }
  // A number is no name.
  c->set_Content(3.0);
  // The last text of the loop was "c". The number replaces the content but leaves that name
  // standing.
  EXPECT_EQ(AutomationDaten::Von(c.get()).get_Name(), u"c");
}

// The presenter hands its line breaking to the text block it shows text in, also when
// that block already exists; a tooltip's own template wraps.
TEST(Inhalt, TextumbruchErreichtDenTextblock) {
  auto c = std::make_shared<ContentControl>();
  c->set_Content(u"Ein Text");
  c->Measure(200, 50);
  auto p = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
  ASSERT_TRUE(p->get_TextBlock());
  // NoWrap is the state without any setting; the loop then starts with Wrap so that its first pass
  // is a real change.
  EXPECT_EQ(p->get_TextBlock()->GetValue(TextBlock::TextWrappingProperty), TextWrapping::NoWrap);
  for (const TextWrapping w : {TextWrapping::Wrap, TextWrapping::NoWrap}) {
    // The block exists by now, so the value has to reach it through a property change and not
    // through its creation. The second pass goes back to NoWrap, which shows that the hand-over
    // works in both directions.
    p->SetValue(ContentPresenter::TextWrappingProperty, w);
    c->Measure(200, 50);
    EXPECT_EQ(p->get_TextBlock()->GetValue(TextBlock::TextWrappingProperty), w);
  }
  auto tipp = std::make_shared<ToolTip>();
  tipp->set_Content(u"Ein langer Hinweis");
  tipp->Measure(200, 50);
  auto tp = tipp->GetTemplateChild<ContentPresenter>(u"PART_Inhalt", true);
  ASSERT_TRUE(tp && tp->get_TextBlock());
  EXPECT_EQ(tp->get_TextBlock()->GetValue(TextBlock::TextWrappingProperty), TextWrapping::Wrap);
}

// Each row sets a culture, a content and a format and compares the text shown after a measure. The
// decimal sign tells the two paths apart: under de-DE the formatter gives "1,5", while the plain
// string form used without a format or after a format error gives "1.5".
TEST(Inhalt, StringFormatKulturUndRueckfall) {
  struct Fall {
    const char16_t* kultur;
    Wert inhalt;
    // Three states count: no value and an empty string both mean that nothing is formatted, any
    // other string is tried as a format.
    std::optional<std::u16string> format;
    const char16_t* erwartet;
  };
  // In the first row "N2" has no braces and is applied to the content as if it were "{0:N2}", so
  // 1234.5 becomes "1.234,50" in German and "1,234.50" in English. "D2" is meant for whole numbers
  // and fails on 1.5, whereas the int32 7 is padded to "007" by "D3".
  const Fall faelle[] = {
      {u"de-DE", Wert(1234.5), u"N2", u"1.234,50"},
      {u"en-US", Wert(1234.5), u"N2", u"1,234.50"},
      {u"de-DE", Wert(1234.5), u"{0:N2} €", u"1.234,50 €"},  // braced: used unchanged
      {u"de-DE", Wert(1.5), u"D2", u"1.5"},                   // format error: plain string form
      {u"de-DE", Wert(std::int32_t{7}), u"D3", u"007"},
      {u"de-DE", Wert(u"Text"), u"N2", u"Text"},  // texts ignore number formats
      {u"de-DE", Wert(1.5), u"{1}", u"1.5"},       // no second value: error, fallback
      {u"de-DE", Wert(1.5), u"", u"1.5"},          // empty: no format
      {u"de-DE", Wert(1.5), std::nullopt, u"1.5"},
      {u"de-DE", Wert(1.5), u"{0}", u"1,5"},  // the culture's general form
  };
  for (const auto& f : faelle) {
    // Lives for one pass only and must come before the measure, which produces the text under this
    // culture.
    Kulturwahl k(f.kultur);
    auto c = std::make_shared<ContentControl>();
    c->set_Content(f.inhalt);
    c->SetValue(ContentControl::ContentStringFormatProperty, f.format);
    c->Measure(500, 50);
    // The "-" stands for a missing format in the failure message only, to tell it from an empty
    // one.
    EXPECT_EQ(Gezeigt(*c), f.erwartet) << Utf16ZuUtf8(f.format.value_or(u"-"));
  }
}

// An element can have one visual parent. Giving it to two controls as content is accepted at
// first; after both have been measured there is exactly one report, and the control measured first
// keeps the element.
TEST(Inhalt, ElementInZweiDarstellern) {
  Meldungen m;
  m.markiere = true;
  auto e = NeuesFeld("e", 10, 10);
  auto a = std::make_shared<ContentControl>(), b = std::make_shared<ContentControl>();
  a->set_Content(e);
  b->set_Content(e);
  a->Measure(100, 100);
  b->Measure(100, 100);
  ASSERT_EQ(m.gesehen.size(), 1u);
  try {
    // The recorder holds an exception_ptr, so it is thrown again to get at its type and message.
    // An exception of another type would leave the test body and fail it.
    std::rethrow_exception(m.gesehen[0]);
  } catch (const UngueltigeOperation& f) {
    EXPECT_STREQ(f.what(),
                 "Das Element hat schon einen Elternteil (ContentPresenter) und kann nicht zusätzlich im "
                 "ContentPresenter stehen.");
  }
  // The refused presenter stays empty, and the failed attempt has not torn the element from the
  // first one.
  EXPECT_EQ(b->GetTemplateChild<ContentPresenter>(u"PART_Inhalt")->get_Kinderzahl(), 0);
  EXPECT_EQ(e->get_VisualParent(), a->GetTemplateChild<ContentPresenter>(u"PART_Inhalt").get());
  // Unhandled, it propagates.
  m.markiere = false;
  // With marking switched off, the same conflict leaves Measure as an exception to the caller.
  auto c = std::make_shared<ContentControl>();
  c->set_Content(e);
  EXPECT_THROW(c->Measure(100, 100), UngueltigeOperation);
}

TEST(Inhalt, ElementZiehtInDieNeueVorlage) {
  auto e = NeuesFeld("e", 10, 10);
  auto c = std::make_shared<ContentControl>();
  c->set_Content(e);
  c->Measure(100, 100);
  // Holding the old presenter keeps it alive past the template change, so its state can be checked
  // below and its address can't be reused by the new one.
  auto alt = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  ASSERT_EQ(e->get_VisualParent(), alt.get());
  // The new template puts a field around a fresh presenter. Passing the context to Darsteller is
  // what lets the lookup of PART_Inhalt below find this presenter, since nothing else here gives
  // it that name.
  auto huelle = ControlTemplate::Fuer<ContentControl>([](ContentControl&, VorlagenKontext& k) {
    auto rand = NeuesFeld("rand");
    auto p = ContentControl::Darsteller(&k);
    rand->AddVisualChild(p.get());
    return std::static_pointer_cast<FrameworkElement>(rand);
  });
  c->SetValue(Control::TemplateProperty, huelle);
  // One measure has to do both: release the element from the old presenter and take it into the
  // new one. In the wrong order the element would still have a parent and be refused, as in the
  // test with two presenters.
  c->Measure(100, 100);  // the old root is detached in the same measure
  auto neu = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  ASSERT_NE(neu, alt);
  EXPECT_EQ(e->get_VisualParent(), neu.get());
  // The old presenter must have let go of its child and count as detached; the new one must not be
  // marked that way.
  EXPECT_EQ(alt->get_Kinderzahl(), 0);
  EXPECT_TRUE(alt->get_IstAbgehaengt());
  EXPECT_FALSE(neu->get_IstAbgehaengt());
  // Nothing is called x yet, so the lookup yields null. Naming the element afterwards leaves it in
  // place as the control's content visual.
  EXPECT_EQ(c->FindName(u"x"), nullptr);
  e->SetValue(FrameworkElement::NameProperty, std::u16string(u"x"));
  EXPECT_EQ(c->get_InhaltsVisual(), e.get());
}

// A content value that is neither text nor an element. Two of them are equal when their tags are,
// so going from Datum{1} to Datum{2} is a real change of content.
struct Datum {
  int tag = 0;
  friend bool operator==(const Datum&, const Datum&) = default;
  std::string ToString() const { return "Datum " + std::to_string(tag); }
};

// Takes one control through three sources of a template in turn: the explicit property, the
// resources keyed by type, and a selector. The field's name, "daten" or "implizit", tells which
// factory built what is shown.
TEST(Inhalt, Datenvorlagen) {
  int gebaut = 0;
  // The factory counts its calls, which later proves that a new datum does not build a new
  // element. The null in front means that this template is tied to no type, unlike the implicit
  // one below.
  auto vorlage = std::make_shared<const DataTemplate>(nullptr, [&](const Wert&) {
    ++gebaut;
    return std::static_pointer_cast<UIElement>(NeuesFeld("daten", 5, 5));
  });
  auto c = std::make_shared<ContentControl>();
  c->SetValue(ContentControl::ContentTemplateProperty, vorlage);
  c->set_Content(Wert::Von(Datum{1}));
  c->Measure(100, 100);
  auto p = c->GetTemplateChild<ContentPresenter>(u"PART_Inhalt");
  auto* feld = dynamic_cast<Feld*>(p->get_Gezeigt().get());
  ASSERT_NE(feld, nullptr);
  // Compares addresses: the data context has to refer to the very object held in the content, not
  // to an equal one.
  EXPECT_EQ(feld->GetValue(FrameworkElement::DataContextProperty).get(), c->get_Content().Als<Datum>());
  c->set_Content(Wert::Von(Datum{2}));
  c->Measure(100, 100);
  EXPECT_EQ(gebaut, 1);  // kept while the template stays
  EXPECT_EQ(p->get_Gezeigt().get(), feld);

  // Implicit by type: found in the control's resources once the template is dropped.
  c->ClearValue(ContentControl::ContentTemplateProperty);
  auto d = ResourceDictionary::Neu();
  auto implizit = std::make_shared<const DataTemplate>(&TypVon<Datum>(), [](const Wert&) {
    return std::static_pointer_cast<UIElement>(NeuesFeld("implizit", 7, 7));
  });
  // The key is made from the same type as the template, and this is how the presenter finds it for
  // a Datum. Text content finds no entry under its own type.
  d->Setze<const DataTemplate>(ImpliziteRessourcen::Vorlage(&TypVon<Datum>()), implizit);
  c->set_Resources(d);
  c->Measure(100, 100);
  auto* i = dynamic_cast<Feld*>(p->get_Gezeigt().get());
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->name, "implizit");
  // Other types still show as text.
  c->set_Content(u"frei");
  c->Measure(100, 100);
  EXPECT_EQ(Gezeigt(*c), u"frei");

  // A selector decides before the implicit template.
  struct Waehler : DataTemplateSelector {
    DataTemplatePtr v;
    DataTemplatePtr SelectTemplate(const Wert& w, ContentPresenter&) const override {
      // Als gives null for a value of another type, so the selector answers only for a Datum and
      // otherwise returns no template.
      return w.Als<Datum>() ? v : nullptr;
    }
  };
  auto w = std::make_shared<Waehler>();
  w->v = vorlage;
  c->SetValue(ContentControl::ContentTemplateSelectorProperty, std::shared_ptr<const DataTemplateSelector>(w));
  c->set_Content(Wert::Von(Datum{3}));
  c->Measure(100, 100);
  // The implicit template for Datum is still in the resources, so "daten" shows that the selector
  // was asked first.
  EXPECT_EQ(dynamic_cast<Feld*>(p->get_Gezeigt().get())->name, "daten");
}

// A UserControl is neither focusable nor a tab stop, while a plain ContentControl is focusable.
// For Validation the message carries the state: setting a text raises HasError, setting no value
// drops it again.
TEST(Inhalt, UserControlUndValidation) {
  auto u = std::make_shared<UserControl>();
  EXPECT_FALSE(u->GetValue(UIElement::FocusableProperty));
  EXPECT_FALSE(u->GetValue(UIElement::IsTabStopProperty));
  EXPECT_TRUE(u->get_HaeltEigeneNamen());
  EXPECT_TRUE(std::make_shared<ContentControl>()->GetValue(UIElement::FocusableProperty));

  auto e = NeuesFeld("e");
  Validation::SetzeFehler(*e, u"Pflichtfeld");
  EXPECT_TRUE(e->GetValue(Validation::HasErrorProperty));
  EXPECT_EQ(e->GetValue(Validation::FehlerProperty), u"Pflichtfeld");
  Validation::SetzeFehler(*e, std::nullopt);
  EXPECT_FALSE(e->GetValue(Validation::HasErrorProperty));
  // The presenter needs a template context, so null is refused with an exception.
  EXPECT_THROW(ContentControl::Darsteller(nullptr), NullArgumentFehler);
}

// The content properties may be set on any object; on one that shows no content they
// are plain stored values. Each case runs in a child process, since a change handler
// that takes any control for a content control crashes rather than fails.
TEST(InhaltDeathTest, ContentOnAnElementThatIsNoContentControlIsAStoredValue) {
  // In this style the child process runs the test binary anew up to the statement instead of
  // continuing from a bare fork, which matters when threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Fall {
    const char* name;
    std::function<std::shared_ptr<FrameworkElement>()> neu;
    OstrelProperty<Wert>* eigenschaft;
  };
  // The first five rows use the property of ContentControl, the last two that of ContentPresenter,
  // since each can have a change handler of its own.
  const Fall faelle[] = {
      {"Control", [] { return std::make_shared<Control>(); }, ContentControl::ContentProperty},
      {"TextBlock", [] { return std::make_shared<TextBlock>(); }, ContentControl::ContentProperty},
      {"Border", [] { return std::make_shared<Border>(); }, ContentControl::ContentProperty},
      {"DataGridRow", [] { return std::make_shared<DataGridRow>(); }, ContentControl::ContentProperty},
      {"DataGridColumnHeader", [] { return std::make_shared<DataGridColumnHeader>(); }, ContentControl::ContentProperty},
      {"Control/Presenter", [] { return std::make_shared<Control>(); }, ContentPresenter::ContentProperty},
      {"Border/Presenter", [] { return std::make_shared<Border>(); }, ContentPresenter::ContentProperty},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // The child can hand back only its exit code, so the checks are folded into it: 0 if the
    // second value was read back and the property is empty after clearing. Setting twice also
    // makes the handler run with a filled old value, and measuring covers layout after the change.
    EXPECT_EXIT(
        {
          auto e = f.neu();
          e->SetValue(f.eigenschaft, Wert(u"Name"));
          e->SetValue(f.eigenschaft, Wert(std::int32_t{7}));
          const bool gespeichert = e->GetValue(f.eigenschaft) == Wert(std::int32_t{7});
          e->ClearValue(f.eigenschaft);
          e->Measure(100, 40);
          std::exit(gespeichert && !e->GetValue(f.eigenschaft).get_IstDa() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Counts the change events: the first name and the role give two, the repeated name none. The
// rejected live settings add nothing, so the valid one brings the count to three.
TEST(Automation, NurAenderungenMeldenLiveSettingGeprueft) {
  int meldungen = 0;
  auto e = NeuesFeld("e");
  auto& d = AutomationDaten::Von(e.get());
  d.AddGeaendert([&](AutomationDaten&) { ++meldungen; });
  d.set_Name(u"a");
  d.set_Name(u"a");
  d.set_Rolle(AutomationRolle::Gruppe);
  EXPECT_EQ(meldungen, 2);
  for (std::uint8_t v : {3, 255}) {
    try {
      // The cast produces values the setter must refuse. Reaching the next line means that it
      // accepted one.
      d.set_LiveSetting(static_cast<AutomationLiveSetting>(v));
      ADD_FAILURE();
    } catch (const ArgumentFehler& f) {
      EXPECT_EQ(f.Parameter(), "value");
    }
  }
  d.set_LiveSetting(AutomationLiveSetting::Assertive);
  EXPECT_EQ(d.get_LiveSetting(), AutomationLiveSetting::Assertive);
  EXPECT_EQ(meldungen, 3);
  EXPECT_EQ(std::make_shared<Control>()->OnCreateAutomationPeer(), nullptr);
}

TEST(Textformat, Tabelle) {
  // A format without braces is wrapped as the item for value 0; one that already has braces passes
  // through unchanged.
  EXPECT_EQ(Textformat::Zusammengesetzt(u"N2"), u"{0:N2}");
  EXPECT_EQ(Textformat::Zusammengesetzt(u"x {0}"), u"x {0}");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Fall {
    const char16_t* kultur;
    const char16_t* format;
    Wert wert;
    const char16_t* erwartet;  // null: FormatFehler
  };
  // Some rows hold rules that are easily lost. -0.4 rounded to no decimals drops its minus sign.
  // D5 pads the digits and not the sign, so -42 becomes "-00042". X shows an int64 of -1 in two's
  // complement, 16 digits long. G3 turns 1234.5 into "1.23E+03", because four integer digits
  // exceed the precision, but keeps 12.345 as "12.3". A positive width aligns right, a negative
  // one left.
  const Fall faelle[] = {
      {u"en", u"{0:N2}", Wert(1234567.891), u"1,234,567.89"},
      {u"de", u"{0:N2}", Wert(1234567.891), u"1.234.567,89"},
      {u"de", u"{0:N0}", Wert(-0.4), u"0"},
      {u"en", u"{0:F3}", Wert(2.0), u"2.000"},
      {u"en", u"{0:F2}", Wert(0.125), u"0.13"},  // half away from zero on the exact value
      {u"en", u"{0:F2}", Wert(0.145), u"0.14"},  // 0.145 is below the tie in binary
      {u"en", u"{0:F1}", Wert(-2.25), u"-2.3"},
      {u"en", u"{0:D5}", Wert(std::int32_t{-42}), u"-00042"},
      {u"en", u"{0:D}", Wert(2.0), nullptr},
      {u"en", u"{0:X}", Wert(std::int32_t{255}), u"FF"},
      {u"en", u"{0:x4}", Wert(std::int32_t{255}), u"00ff"},
      {u"en", u"{0:X}", Wert(std::int64_t{-1}), u"FFFFFFFFFFFFFFFF"},
      {u"en", u"{0:E}", Wert(1234.5), u"1.234500E+003"},
      {u"de", u"{0:e2}", Wert(0.000123), u"1,23e-004"},
      {u"en", u"{0:G}", Wert(0.1), u"0.1"},
      {u"en", u"{0:G}", Wert(1e15), u"1E+15"},
      {u"en", u"{0:G}", Wert(1e-5), u"1E-05"},
      {u"en", u"{0:G3}", Wert(1234.5), u"1.23E+03"},
      {u"en", u"{0:G3}", Wert(12.345), u"12.3"},
      {u"en", u"{0:P1}", Wert(0.1234), u"12.3%"},
      {u"de", u"{0:P0}", Wert(0.5), u"50\u00A0%"},
      {u"en", u"{0:N2}", Wert(nan), u"NaN"},
      {u"en", u"[{0,5}]", Wert(std::int32_t{42}), u"[   42]"},
      {u"en", u"[{0,-5}]", Wert(std::int32_t{42}), u"[42   ]"},
      {u"en", u"{{{0}}}", Wert(u"x"), u"{x}"},
      {u"en", u"{0:Q}", Wert(1.0), nullptr},
      {u"en", u"{0:N100}", Wert(1.0), nullptr},
      {u"en", u"{0", Wert(1.0), nullptr},
      {u"en", u"}", Wert(1.0), nullptr},
      {u"en", u"{a}", Wert(1.0), nullptr},
      {u"en", u"{1}", Wert(1.0), nullptr},
      {u"en", u"{0,10001}", Wert(1.0), nullptr},
      {u"en", u"{0:N{1}}", Wert(1.0), nullptr},
      {u"en", u"{0}", Wert(), u""},
      {u"en", u"{0:N2}", Wert(true), u"True"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(Utf16ZuUtf8(f.format));
    // Just one value is passed, which is why "{1}" in the table has to fail.
    const Wert werte[] = {f.wert};
    if (f.erwartet) {
      EXPECT_EQ(Textformat::Formatiere(f.kultur, f.format, werte), f.erwartet);
    } else {
      EXPECT_THROW(Textformat::Formatiere(f.kultur, f.format, werte), FormatFehler);
    }
  }
  try {
    const Wert werte[] = {Wert(1.0)};
    Textformat::Formatiere(u"de", u"{0:D}", werte);
  } catch (const FormatFehler& f) {
    // The message names the specifier alone, D and not the whole item, and gives the reason.
    EXPECT_STREQ(f.what(), "Das Format „D“ ist nicht anwendbar: Ganzzahlformat für eine Kommazahl.");
  }
}

}  // namespace
}  // namespace ostrel::ui
