// Host input events: what the factories correct, what they refuse, how events compare
// and print, and the pointer arguments' position in an element.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "base/fehler.h"
#include "ui/core/eingabe_ereignis.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/framework_element.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/ui_element.h"

namespace ostrel::ui {
// Builds host events through the static factories of EingabeEreignis and reads them back through
// getters, comparison, hash and text form. The factories repair bad numbers and text, but throw
// BereichsFehler for a kind that does not belong to them. Drop events carry a pointer to a
// DataObject, which here has just a name and is printed through the static hook
// Nahtstellen::DatenDruckform. The last test copies an event into PointerEventArgs and converts
// its position into the coordinates of nested elements.
class DataObject {
 public:
  // Read only by the print hook in Druckform; the comparison of events does not look at it.
  std::string Name;
};
}  // namespace ostrel::ui

namespace {

using namespace ostrel;
using namespace ostrel::ui;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Fixes everything except the pressure, so two results can differ in that value alone.
EingabeEreignis Druck(float druck) {
  return EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 1, ZeigerArt::Stift, ZeigerTasten::Links,
                                 ZeigerTasten::Links, ModifierKeys::None, 10, 1, 2, druck);
}

TEST(EingabeEreignis, DruckWirdBegrenzt) {
  // Pressure is held to 0 to 1. Infinities go to the nearer limit, while NaN, which has no nearer
  // limit, becomes 0.
  struct Fall {
    float ein;
    float aus;
  } faelle[] = {{0.5f, 0.5f}, {1.5f, 1}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
                {std::numeric_limits<float>::infinity(), 1}, {-std::numeric_limits<float>::infinity(), 0},
                {0, 0}, {1, 1}};
  for (const auto& f : faelle) EXPECT_EQ(Druck(f.ein).get_Druck(), f.aus) << f.ein;
}

TEST(EingabeEreignis, RadwerteWerdenBegrenzt) {
  // Wheel values are held to -100 to 100, so 250 gives 100. Unlike pressure, an infinite value
  // becomes 0 and not the limit.
  struct Fall {
    double ein;
    double aus;
  } faelle[] = {{250, 100}, {-250, -100}, {Inf, 0}, {-Inf, 0}, {NaN, 0}, {99.5, 99.5}, {-100, -100}};
  for (const auto& f : faelle) {
    EXPECT_EQ(EingabeEreignis::Begrenze(f.ein), f.aus) << f.ein;
    // The same input goes to both axes, which shows that each is limited and that the factory
    // agrees with Begrenze.
    auto e = EingabeEreignis::Rad(1, ModifierKeys::None, 0, 0, 0, f.ein, f.ein);
    EXPECT_EQ(e.get_RadX(), f.aus);
    EXPECT_EQ(e.get_RadY(), f.aus);
    // Rad takes no pointer kind as an argument; its events report the mouse.
    EXPECT_EQ(e.get_ZeigerArt(), ZeigerArt::Maus);
    EXPECT_EQ(e.get_Art(), EingabeArt::ZeigerRad);
  }
}

TEST(EingabeEreignis, FalscheArtenWerdenAbgelehnt) {
  struct Fall {
    // The call is wrapped in a function so that it throws inside the try block below and not while
    // the table is being built.
    std::function<void()> bau;
    const char* meldung;
  } faelle[] = {
      {[] { Druck(0).Zeiger(EingabeArt::ZeigerRad, 1, ZeigerArt::Maus, {}, {}, {}, 0, 0, 0, 0); },
       "Keine Zeigerart (für das Rad gilt EingabeEreignis.Rad)."},
      {[] { EingabeEreignis::Zeiger(EingabeArt::Text, 1, ZeigerArt::Maus, {}, {}, {}, 0, 0, 0, 0); },
       "Keine Zeigerart (für das Rad gilt EingabeEreignis.Rad)."},
      {[] { EingabeEreignis::Komposition(EingabeArt::Text, u"a", 0, 0); }, "Keine Kompositionsart."},
      {[] { EingabeEreignis::Komposition(EingabeArt::Zurueck, u"a", 0, 0); }, "Keine Kompositionsart."},
      {[] { EingabeEreignis::Ablage(EingabeArt::ZeigerBewegt, nullptr, {}, {}, 0, 0, 0); },
       "Keine Art einer Ablage."},
  };
  for (const auto& f : faelle) {
    try {
      f.bau();
      ADD_FAILURE() << f.meldung;
    } catch (const BereichsFehler& e) {
      EXPECT_STREQ(e.what(), f.meldung);
      EXPECT_EQ(e.Parameter(), "art");
    }
  }
  // The counterpart to the refusals: these five kinds must pass through Zeiger, so the check on
  // the kind cannot be tightened by accident.
  for (auto art : {EingabeArt::ZeigerGedrueckt, EingabeArt::ZeigerBewegt, EingabeArt::ZeigerLosgelassen,
                   EingabeArt::ZeigerVerlassen, EingabeArt::ZeigerAbgebrochen})
    EXPECT_NO_THROW(EingabeEreignis::Zeiger(art, 1, ZeigerArt::Maus, {}, {}, {}, 0, 0, 0, 0));
}

TEST(EingabeEreignis, TastenUndAblage) {
  // Repetition is passed as true but must read false, because only a press can repeat.
  auto los = EingabeEreignis::Taste(false, Key::A, ModifierKeys::Shift, true, 5, 0x12345);
  EXPECT_EQ(los.get_Art(), EingabeArt::TasteLosgelassen);
  EXPECT_FALSE(los.get_Wiederholung());
  // Only the low 16 bits of the scan code are kept: 0x12345 becomes 0x2345, and -1 below becomes
  // 0xFFFF.
  EXPECT_EQ(los.get_Scancode(), 0x2345);
  auto runter = EingabeEreignis::Taste(true, Key::A, ModifierKeys::Shift, true, 5, -1);
  EXPECT_TRUE(runter.get_Wiederholung());
  EXPECT_EQ(runter.get_Scancode(), 0xFFFF);
  auto ablage = EingabeEreignis::Ablage(EingabeArt::AblageAbgelegt, nullptr, static_cast<DragDropEffects>(0xFF),
                                        ModifierKeys::None, 0, 3, 4);
  // Whatever bits 0xFF sets, the event must report exactly All.
  EXPECT_EQ(ablage.get_Erlaubt(), DragDropEffects::All);
  // A drop has a position too, yet does not count as a pointer event.
  EXPECT_FALSE(ablage.get_IstZeiger());
  EXPECT_TRUE(Druck(0).get_IstZeiger());
}

// A host may hand over anything as a character; what is no scalar value becomes U+FFFD.
TEST(EingabeEreignis, TextSpeichertNurSkalarwerte) {
  // The cases sit on the edges: 0xD7FF and 0xE000 are the neighbours of the surrogate range and
  // stay, 0xD800 to 0xDFFF are replaced, and 0x10FFFF is the last valid code point.
  struct Fall {
    std::int32_t ein;
    std::int32_t aus;
  } faelle[] = {{'a', 'a'},         {0xE4, 0xE4},         {0xD800, 0xFFFD},     {0xDBFF, 0xFFFD},
                {0xDC00, 0xFFFD},   {0xDFFF, 0xFFFD},     {0xD7FF, 0xD7FF},     {0xE000, 0xE000},
                {0x10FFFF, 0x10FFFF}, {0x110000, 0xFFFD}, {-1, 0xFFFD},         {0x1F600, 0x1F600}};
  for (const auto& f : faelle) {
    auto e = EingabeEreignis::Text(f.ein, ModifierKeys::None, 0);
    EXPECT_EQ(e.get_Zeichen(), f.aus) << f.ein;
    // A replaced character still yields a text event; the input is neither refused nor dropped.
    EXPECT_EQ(e.get_Art(), EingabeArt::Text);
  }
}

TEST(EingabeEreignis, KompositionKuerztOhnePaarZuTrennen) {
  // Longer than the 4096 UTF-16 units that an event keeps.
  std::u16string lang(5000, u'x');
  // Cutting at 4096 would keep the high half of the pair and lose the low one, so the text must
  // end at 4095.
  std::u16string paar = std::u16string(4095, u'x') + u"\U0001F600" + u"yyy";  // pair at units 4095/4096
  // Here the pair fills the last two places, so all 4096 units stay.
  std::u16string genau = std::u16string(4094, u'x') + u"\U0001F600" + u"yyy";  // pair at 4094/4095
  // Lengths and cursors count UTF-16 units. A cursor of -1 or one past the end goes to the end of
  // the kept text, so 5000 becomes 4096 for the long text. In a, emoji, b, cursor 2 lies between
  // the halves of the pair and moves back to 1, while 3 lies behind it and stays.
  struct Fall {
    std::u16string text;
    std::int32_t cursor;
    std::size_t laenge;
    std::int32_t cursorAus;
  } faelle[] = {
      {lang, 3, 4096, 3},      {paar, 0, 4095, 0},     {genau, 0, 4096, 0}, {u"abc", -1, 3, 3},
      {u"abc", 10000, 3, 3},   {u"abc", 3, 3, 3},      {u"abc", 0, 3, 0},   {u"a\U0001F600b", 2, 4, 1},
      {u"a\U0001F600b", 3, 4, 3}, {u"", 5, 0, 0},       {lang, 5000, 4096, 4096},
  };
  for (const auto& f : faelle) {
    auto e = EingabeEreignis::Komposition(EingabeArt::KompositionAenderung, f.text, f.cursor, 0);
    EXPECT_EQ(e.get_KompositionsText().size(), f.laenge) << f.text.size() << " " << f.cursor;
    EXPECT_EQ(e.get_KompositionsCursor(), f.cursorAus) << f.text.size() << " " << f.cursor;
  }
}

TEST(EingabeEreignis, GleichheitNaNUndDatenNachIdentitaet) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  // The NaN position is the point here: NaN never equals itself under ==, so a plain comparison of
  // the coordinates would make these two events differ.
  auto a = EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, {}, {}, {}, 1, NaN, 2, nan);
  auto b = EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, {}, {}, {}, 1, NaN, 2, nan);
  EXPECT_EQ(a, b);
  // Equal events must have equal hashes, so the hash has to treat NaN the way the comparison does.
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  // Pressure NaN is stored as 0, and so is pressure 0.
  EXPECT_EQ(Druck(std::numeric_limits<float>::quiet_NaN()), Druck(0));
  // Guards against a comparison that leaves the pressure out.
  EXPECT_NE(Druck(0.5f), Druck(0));

  auto d1 = std::make_shared<DataObject>();
  auto d2 = std::make_shared<DataObject>();
  // Only the data pointer varies between these events, so a difference can come from nothing else.
  auto ab = [](DataObjectPtr d) {
    return EingabeEreignis::Ablage(EingabeArt::AblageDarueber, std::move(d), DragDropEffects::Copy, {}, 0, 0, 0);
  };
  EXPECT_EQ(ab(d1), ab(d1));
  EXPECT_NE(ab(d1), ab(d2));  // equal contents, different objects
  EXPECT_NE(ab(d1), ab(nullptr));
  // The composition text takes part in the comparison by content.
  EXPECT_NE(EingabeEreignis::Komposition(EingabeArt::KompositionEnde, u"a", 0, 0),
            EingabeEreignis::Komposition(EingabeArt::KompositionEnde, u"b", 0, 0));
}

TEST(EingabeEreignis, Druckform) {
  // The text form lists every field in a fixed order whatever the kind; fields the kind does not
  // use show 0, None, Keine, False or nothing. Combined flags are joined by a comma, as in "Links,
  // Mitte". The character is printed as itself and not as a number, so the stored replacement for
  // 0xD800 appears as U+FFFD.
  struct Fall {
    EingabeEreignis e;
    std::string text;
  } faelle[] = {
      {EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 1, ZeigerArt::Maus,
                               ZeigerTasten::Links | ZeigerTasten::Mitte, ZeigerTasten::Mitte,
                               ModifierKeys::Control | ModifierKeys::Shift, 1234, 10.5, -2, 0.25f),
       "EingabeEreignis { Art = ZeigerGedrueckt, Zeit = 1234, ZeigerId = 1, ZeigerArt = Maus, Position = Point { X = 10.5, Y = -2 }, "
       "Tasten = Links, Mitte, GeaenderteTaste = Mitte, Druck = 0.25, RadX = 0, RadY = 0, Key = None, "
       "Modifikatoren = Control, Shift, Wiederholung = False, Scancode = 0, Zeichen = , KompositionsText = , "
       "KompositionsCursor = 0, Daten = , Erlaubt = None, IstZeiger = True }"},
      {EingabeEreignis::Taste(true, Key::OemPlus, ModifierKeys::None, true, 7, 24),
       "EingabeEreignis { Art = TasteGedrueckt, Zeit = 7, ZeigerId = 0, ZeigerArt = Maus, Position = Point { X = 0, Y = 0 }, "
       "Tasten = Keine, GeaenderteTaste = Keine, Druck = 0, RadX = 0, RadY = 0, Key = OemPlus, "
       "Modifikatoren = None, Wiederholung = True, Scancode = 24, Zeichen = , KompositionsText = , "
       "KompositionsCursor = 0, Daten = , Erlaubt = None, IstZeiger = False }"},
      {EingabeEreignis::Text(0x1F600, ModifierKeys::None, 1),
       "EingabeEreignis { Art = Text, Zeit = 1, ZeigerId = 0, ZeigerArt = Maus, Position = Point { X = 0, Y = 0 }, "
       "Tasten = Keine, GeaenderteTaste = Keine, Druck = 0, RadX = 0, RadY = 0, Key = None, "
       "Modifikatoren = None, Wiederholung = False, Scancode = 0, Zeichen = \U0001F600, KompositionsText = , "
       "KompositionsCursor = 0, Daten = , Erlaubt = None, IstZeiger = False }"},
      {EingabeEreignis::Text(0xD800, ModifierKeys::None, 1),
       "EingabeEreignis { Art = Text, Zeit = 1, ZeigerId = 0, ZeigerArt = Maus, Position = Point { X = 0, Y = 0 }, "
       "Tasten = Keine, GeaenderteTaste = Keine, Druck = 0, RadX = 0, RadY = 0, Key = None, "
       "Modifikatoren = None, Wiederholung = False, Scancode = 0, Zeichen = \uFFFD, KompositionsText = , "
       "KompositionsCursor = 0, Daten = , Erlaubt = None, IstZeiger = False }"},
      {EingabeEreignis::Komposition(EingabeArt::KompositionEnde, u"äb", 1, 9),
       "EingabeEreignis { Art = KompositionEnde, Zeit = 9, ZeigerId = 0, ZeigerArt = Maus, Position = Point { X = 0, Y = 0 }, "
       "Tasten = Keine, GeaenderteTaste = Keine, Druck = 0, RadX = 0, RadY = 0, Key = None, "
       "Modifikatoren = None, Wiederholung = False, Scancode = 0, Zeichen = , KompositionsText = äb, "
       "KompositionsCursor = 1, Daten = , Erlaubt = None, IstZeiger = False }"},
      {EingabeEreignis::Ablage(EingabeArt::AblageAbgelegt, nullptr, DragDropEffects::Copy | DragDropEffects::Link,
                               ModifierKeys::Alt, 3, 1, 2),
       "EingabeEreignis { Art = AblageAbgelegt, Zeit = 3, ZeigerId = 0, ZeigerArt = Maus, Position = Point { X = 1, Y = 2 }, "
       "Tasten = Keine, GeaenderteTaste = Keine, Druck = 0, RadX = 0, RadY = 0, Key = None, "
       "Modifikatoren = Alt, Wiederholung = False, Scancode = 0, Zeichen = , KompositionsText = , "
       "KompositionsCursor = 0, Daten = , Erlaubt = Copy, Link, IstZeiger = False }"},
  };
  // None of these events carries data, so the table needs no print hook.
  for (const auto& f : faelle) EXPECT_EQ(f.e.ToString(), f.text);

  // The data object prints through its owner's form.
  Nahtstellen::DatenDruckform = [](const DataObject& d) { return "DataObject { " + d.Name + " }"; };
  auto d = std::make_shared<DataObject>();
  d->Name = "x";
  auto e = EingabeEreignis::Ablage(EingabeArt::AblageDarueber, d, DragDropEffects::All, {}, 0, 0, 0);
  // Searches for one piece only, since the table above already pins the whole form.
  EXPECT_NE(e.ToString().find("Daten = DataObject { x }, Erlaubt = All"), std::string::npos) << e.ToString();
  // The hook is static and would outlive this test, so it is cleared for the tests that run after
  // it in the same process.
  Nahtstellen::DatenDruckform = nullptr;
}

// ----- pointer arguments

class Kasten : public FrameworkElement {
  OSTREL_KLASSE(Kasten, FrameworkElement)
};

TEST(PointerEventArgs, UebernimmtUndRechnetInsElement) {
  PointerEventArgs a(UIElement::PreviewPointerPressedEvent);
  // The numbers all differ, so an argument copied into the wrong field shows up below.
  auto e = EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 7, ZeigerArt::Touch, ZeigerTasten::Links,
                                   ZeigerTasten::Links, ModifierKeys::Alt, 99, 30, 40, 0.5f);
  a.Uebernimm(e);
  EXPECT_EQ(a.ZeigerId, 7u);
  EXPECT_EQ(a.ZeigerArt, ZeigerArt::Touch);
  EXPECT_EQ(a.Tasten, ZeigerTasten::Links);
  EXPECT_EQ(a.GeaenderteTaste, ZeigerTasten::Links);
  EXPECT_EQ(a.Zeit, 99);
  EXPECT_EQ(a.Druck, 0.5f);
  EXPECT_EQ(a.Modifikatoren, ModifierKeys::Alt);
  EXPECT_EQ(a.Position, (graphics::Point{30, 40}));

  auto wurzel = std::make_shared<Kasten>();
  auto kind = std::make_shared<Kasten>();
  wurzel->AddVisualChild(kind.get());
  // The root lies at the origin, so its coordinates match those of the event.
  wurzel->SetzeLage(0, 0, 200, 200);
  kind->SetzeLage(10, 20, 50, 50);
  // The child lies at (10, 20), so the point (30, 40) becomes (30 - 10, 40 - 20) = (20, 20).
  EXPECT_EQ(a.PositionIn(kind.get()), (graphics::Point{20, 20}));
  EXPECT_EQ(a.PositionIn(wurzel.get()), (graphics::Point{30, 40}));
  // A scale of 0 in x flattens the child to a line, and such a matrix has no inverse. The
  // conversion must then answer NaN for both coordinates instead of throwing.
  kind->SetValue(Visual::RenderTransformProperty, graphics::Matrix::CreateScale(0, 1));
  auto p = a.PositionIn(kind.get());
  // Needs isnan, because comparing with a NaN point through == would fail even for the right
  // result.
  EXPECT_TRUE(std::isnan(p.X) && std::isnan(p.Y));
  EXPECT_THROW(a.PositionIn(nullptr), NullArgumentFehler);
}

}  // namespace
