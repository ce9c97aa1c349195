/*
 * Pins down text entry between a host and the toolkit: composition events, the marked text that
 * drives them, the plan for an on-screen keyboard, and bounded decoding of UTF-8. Mitschrift owns
 * the sequence under test and logs what it emits; MarkierterText works on that same sequence, so a
 * test can act through either and compare one log. The keyboard plan carries state from step to
 * step, so its table only holds in the listed order. The decoding functions are checked with
 * independent calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/hosts/kompositionsfolge.h"
#include "ui/hosts/markierter_text.h"
#include "ui/hosts/tastaturplan.h"
#include "ui/hosts/textumwandlung.h"

namespace ostrel::ui {
namespace {

// Events in a short readable form: "B", "A:text@cursor", "E:text", "T:codepoint".
struct Mitschrift {
  std::vector<std::string> zeilen;
  std::vector<EingabeEreignis> ereignisse;
  // The callback holds this object's address, so a Mitschrift has to stay where it was built. The
  // sequence is declared after both vectors, so they exist before it and are destroyed after it.
  Kompositionsfolge folge{[this](const EingabeEreignis& e) {
    ereignisse.push_back(e);
    const std::string text = Utf16ZuUtf8(e.get_KompositionsText());
    switch (e.get_Art()) {
      case EingabeArt::KompositionBeginn: zeilen.push_back("B" + text); break;
      case EingabeArt::KompositionAenderung:
        zeilen.push_back("A:" + text + "@" + std::to_string(e.get_KompositionsCursor()));
        break;
      case EingabeArt::KompositionEnde: zeilen.push_back("E:" + text); break;
      default: zeilen.push_back("T:" + std::to_string(e.get_Zeichen()));
    }
  }};
};

using Zeilen = std::vector<std::string>;

TEST(KompositionsfolgeTest, RefusesAnEmptyTarget) {
  EXPECT_THROW(Kompositionsfolge(nullptr), NullArgumentFehler);
}

TEST(KompositionsfolgeTest, SequencesAreWellFormed) {
  {
    Mitschrift m;
    MarkierterText markiert(m.folge);
    markiert.Markiere(u"k", 1, 10);
    markiert.Markiere(u"ka", 2, 11);
    // Inserting during a composition ends it with the inserted text: か replaces the marked "ka" in
    // the end event, and no character events follow.
    markiert.Fuege(u"か", 12, ModifierKeys::None);
    EXPECT_EQ(m.zeilen, (Zeilen{"B", "A:k@1", "A:ka@2", "E:か"}));
    EXPECT_FALSE(markiert.get_HatMarkierung());
    EXPECT_EQ(m.ereignisse.back().get_Zeit(), 12);
  }
  {
    Mitschrift m;
    // Outside a composition each code point becomes its own character event. Tab, DEL and 0x1F are
    // control characters and are dropped, which leaves 97 and 98, both with the modifiers and time
    // of the call.
    m.folge.Uebernimm(u"a\tb\x7f\x1f", 5, ModifierKeys::Shift);
    EXPECT_EQ(m.zeilen, (Zeilen{"T:97", "T:98"}));
    EXPECT_EQ(m.ereignisse[0].get_Modifikatoren(), ModifierKeys::Shift);
    EXPECT_EQ(m.ereignisse[1].get_Zeit(), 5);
  }
  {
    Mitschrift m;
    MarkierterText markiert(m.folge);
    markiert.Markiere(u"", 0, 1);  // not composing: nothing
    m.folge.Vorlaeufig(u"", 0, 1);
    m.folge.Breche(1);
    EXPECT_TRUE(m.zeilen.empty());
    markiert.Markiere(u"ab", 9, 2);  // selection clamped to the length
    EXPECT_EQ(markiert.get_Auswahl(), 2);
    markiert.Markiere(u"", 0, 3);  // an empty mark cancels
    EXPECT_EQ(m.zeilen, (Zeilen{"B", "A:ab@2", "E:"}));
  }
  {
    Mitschrift m;
    MarkierterText markiert(m.folge);
    markiert.Entmarkiere(1);  // nothing marked, not composing: nothing
    markiert.Markiere(u"xy", 1, 2);
    markiert.Entmarkiere(3);  // commits the marked text through the end event
    EXPECT_EQ(m.zeilen, (Zeilen{"B", "A:xy@1", "E:xy"}));
    markiert.Markiere(u"z", 1, 4);
    m.folge.Breche(5);  // the toolkit ended it
    // The cancel went to the sequence, not through the marked text, so Gleiche is the step that
    // lets the marked text catch up and drop its mark.
    markiert.Gleiche();
    EXPECT_FALSE(markiert.get_HatMarkierung());
  }
  {
    Mitschrift m;
    m.folge.Uebernimm(u"😀", 1, ModifierKeys::None);  // a pair is one character
    EXPECT_EQ(m.zeilen, (Zeilen{"T:128512"}));
  }
}

TEST(KompositionsfolgeTest, LongCommitsAreCutAtTheLimitWithoutSplittingAPair) {
  struct Fall {
    const char* name;
    std::u16string text;
    std::size_t ereignisse;
  };
  // The emoji takes two units, so its low half would be unit 4097, just past the limit. Cutting at
  // 4096 would leave half a pair, so the cut moves back to 4095. The 900 units behind it are
  // dropped, not sent in a second batch.
  std::u16string mitPaar(4095, u'a');
  mitPaar += u"😀";  // unit 4096 is the high half
  mitPaar += std::u16string(900, u'b');
  const Fall faelle[] = {
      {"5000 Einheiten", std::u16string(5000, u'a'), 4096},
      {"Paar an der Grenze", mitPaar, 4095},
      {"genau 4096", std::u16string(4096, u'a'), 4096},
  };
  for (const auto& f : faelle) {
    Mitschrift m;
    m.folge.Uebernimm(f.text, 0, ModifierKeys::None);
    EXPECT_EQ(m.ereignisse.size(), f.ereignisse) << f.name;
  }
  Mitschrift m;
  MarkierterText markiert(m.folge);
  // Marked text obeys the same limit. The text passed in has 4097 + 900 = 4997 units, but the
  // selection of 5000 is clamped to the 4095 that remain after the cut.
  markiert.Markiere(mitPaar, 5000, 0);
  EXPECT_EQ(markiert.get_Text().size(), 4095u);
  EXPECT_EQ(markiert.get_Auswahl(), 4095);
}

// Melde answers 1 when the keyboard has to be shown, 2 when a shown one has to be updated and 0
// when there is nothing to do now. Losing the wish for a keyboard only marks a hide as pending,
// and the plan still counts it as shown. A field that wants it again therefore gets 2 instead of
// 1, even if its state is the same as before the hide.
TEST(TastaturplanTest, ShowUpdateAndPendingHide) {
  TexteingabeZustand text{true, true, {}, Tastaturart::Text};
  TexteingabeZustand ziffern{true, true, {}, Tastaturart::Ziffern};
  TexteingabeZustand keine{true, true, {}, Tastaturart::Keine};
  TexteingabeZustand aus;
  TexteingabeZustand andererCaret = text;
  andererCaret.Caret = {5, 5, 1, 10};
  TexteingabeZustand kennwort = text;
  kennwort.Kennwort = true;
  struct Schritt {
    const TexteingabeZustand* zustand;
    int ergebnis;
    bool gezeigt, ausstehend;
  };
  const Schritt schritte[] = {
      {&aus, 0, false, false},           {&keine, 0, false, false},     {&text, 1, true, false},
      {&andererCaret, 0, true, false},  // only the caret moved
      {&ziffern, 2, true, false},        {&kennwort, 2, true, false},   {&kennwort, 0, true, false},
      {&keine, 0, true, true},           {&kennwort, 2, true, false},  // pending hide, same state
      {&aus, 0, true, true},             {&aus, 0, true, true},
  };
  Tastaturplan plan;
  int i = 0;
  for (const auto& s : schritte) {
    EXPECT_EQ(plan.Melde(*s.zustand), s.ergebnis) << i;
    EXPECT_EQ(plan.get_Gezeigt(), s.gezeigt) << i;
    EXPECT_EQ(plan.get_VerbergenAusstehend(), s.ausstehend) << i;
    // The last state is stored on steps that answer 0 too, such as a pure caret move.
    EXPECT_EQ(plan.get_Letzter(), *s.zustand) << i;
    ++i;
  }
  // The steps end with the keyboard shown and a hide pending. After the reset the plan starts
  // over, so the same wish means a first show again.
  plan.Zuruecksetzen();
  EXPECT_EQ(plan.Melde(text), 1);
  // An active field can still want no keyboard: Tastaturart::Keine counts like an inactive state.
  EXPECT_FALSE(Tastaturplan::WillTastatur(keine));
  EXPECT_FALSE(Tastaturplan::WillTastatur(aus));
}

TEST(TexteingabeZustandTest, PrintsItsFieldsInOrder) {
  // The fields are filled by position. Neighbouring flags differ, so swapping Aktiv with
  // ImeErlaubt or Mehrzeilig with Kennwort would change the printed text.
  TexteingabeZustand z{true, false, {1, 2, 3, 4}, Tastaturart::EMail, Eingabeaktion::Senden, true, false};
  EXPECT_EQ(z.ToString(),
            "TexteingabeZustand { Aktiv = True, ImeErlaubt = False, Caret = " + (graphics::Rect{1, 2, 3, 4}).ToString() +
                ", Tastatur = EMail, Aktion = Senden, Mehrzeilig = True, Kennwort = False }");
}

// A negative anzahl means the whole string, measured by size() and not up to a terminator, so zero
// bytes inside it reach the decoder.
std::u16string Aus(std::string_view bytes, std::int32_t hoechstens, std::int32_t anzahl = -1) {
  return Textumwandlung::AusUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                 anzahl < 0 ? std::int32_t(bytes.size()) : anzahl, hoechstens);
}

// The limit is applied twice: first as three bytes per allowed unit, then as units of the result.
// For "ab€" with limit 1 the three bytes end inside "€", so the cut moves back to "ab" and the
// unit limit leaves "a". An emoji needs two units, so limit 1 yields nothing instead of half a
// pair.
TEST(TextumwandlungTest, BoundedDecoding) {
  struct Fall {
    const char* name;
    std::string bytes;
    std::int32_t hoechstens;
    std::u16string erwartet;
  };
  const Fall faelle[] = {
      {"leer", "", 10, u""},
      {"Grenze 0", "abc", 0, u""},
      {"Grenze negativ", "abc", -5, u""},
      {"einfach", "grüß", 10, u"grüß"},
      {"auf Einheiten gekürzt", "abcdef", 4, u"abcd"},
      // 2 × 3 bytes keep "€" whole ("€" is 3 bytes); the cut never splits a sequence.
      {"Bytegrenze vor einer Folge", "a\xE2\x82\xAC\xE2\x82\xAC", 2, u"a€"},
      {"Bytegrenze mitten in einer Folge", "ab\xE2\x82\xAC", 1, u"a"},
      {"Paar nicht geteilt", "\xF0\x9F\x98\x80xyz", 1, u""},
      {"Paar ganz", "\xF0\x9F\x98\x80xyz", 2, u"😀"},
      {"kaputt wird U+FFFD", "a\xFF" "b", 10, u"a\uFFFDb"},
      {"Null mitten drin bleibt", std::string("a\0b", 3), 10, std::u16string(u"a\0b", 3)},
  };
  for (const auto& f : faelle) EXPECT_EQ(Aus(f.bytes, f.hoechstens), f.erwartet) << f.name;
  // A null pointer gives empty text even when the count claims five bytes.
  EXPECT_EQ(Textumwandlung::AusUtf8(nullptr, 5, 5), u"");
  EXPECT_EQ(Aus("abc", 10, 0), u"");
}

TEST(TextumwandlungTest, PointersReadToTheZeroByteOrTheMaximum) {
  // There is no zero byte here, so only the maximum ends the read; a fifth byte would lie outside
  // the array.
  const char ohneNull[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(Textumwandlung::Laenge(ohneNull, 4), 4);
  EXPECT_EQ(Textumwandlung::AusUtf8Zeiger(ohneNull, 3), u"abc");
  EXPECT_EQ(Textumwandlung::AusUtf8Zeiger(ohneNull, 4), u"abcd");
  // The zero byte wins over the larger maximum: the length is 2, and "cd" is never decoded.
  EXPECT_EQ(Textumwandlung::Laenge("ab\0cd", 5), 2);
  EXPECT_EQ(Textumwandlung::AusUtf8Zeiger("ab\0cd", 5), u"ab");
  EXPECT_EQ(Textumwandlung::Laenge(nullptr, 5), 0);
  EXPECT_EQ(Textumwandlung::Laenge("abc", 0), 0);
  EXPECT_EQ(Textumwandlung::AusUtf8Zeiger(nullptr, 5), u"");
  EXPECT_EQ(Textumwandlung::AusUtf8Zeiger("abc", -1), u"");
}

}  // namespace
}  // namespace ostrel::ui
