// Terminal and code records: derived properties, equality, hashes and the printed forms.

#include <gtest/gtest.h>

#include <unordered_set>

#include "ui/controls/text/code_daten.h"
#include "ui/controls/text/terminal_zelle.h"

namespace ostrel::ui {
namespace {

// Pins down the value types behind the terminal and code controls: what is derived from a packed
// colour, what counts as equal, and the exact text of ToString. The printed forms are compared
// letter by letter, including True and False with capitals, the order of the fields and nested
// records. Adding, renaming or reordering a field therefore means changing the expected texts
// here.
TEST(TerminalZelle, ColourKindsAndPrintedForms) {
  struct Fall {
    std::uint32_t wert;
    bool vorgabe, palette, rgb;
    int index;
    std::uint32_t farbe;
  } faelle[] = {
      {0x01000007, false, true, false, 7, 7},
      {0x02123456, false, false, true, 0x56, 0x123456},
      {0x00ABCDEF, true, false, false, 0xEF, 0xABCDEF},
      {0x03000001, false, false, false, 1, 1},
  };
  // The top byte gives the kind: 0 default, 1 palette, 2 RGB, and 3 is none of them. Index and Rgb
  // only mask the low 8 and 24 bits without looking at the kind, so 0x02123456 has index 0x56 and
  // the default 0x00ABCDEF still yields a colour.
  for (const auto& f : faelle) {
    const TerminalFarbe c{f.wert};
    EXPECT_EQ(c.IstVorgabe(), f.vorgabe) << std::hex << f.wert;
    EXPECT_EQ(c.IstPalette(), f.palette) << std::hex << f.wert;
    EXPECT_EQ(c.IstRgb(), f.rgb) << std::hex << f.wert;
    EXPECT_EQ(c.Index(), f.index);
    EXPECT_EQ(c.Rgb(), f.farbe);
    EXPECT_EQ(std::hash<TerminalFarbe>{}(c), f.wert);
  }
  // 0x01000000 + 7 is 16777223, the packed value printed as Wert.
  EXPECT_EQ(TerminalFarbe::Palette(7).ToString(),
            "TerminalFarbe { Wert = 16777223, IstVorgabe = False, IstPalette = True, IstRgb = False, Index = 7, Rgb = 7 }");
  // A Zeichen of -1 marks a continuation cell. The foreground packs to 0x02FF0000, which is
  // 50266112, and its index is 0 because the low byte of FF0000 is 0.
  const TerminalZelle z{-1, TerminalMerkmal::Fett | TerminalMerkmal::Geschuetzt, TerminalFarbe::Rgb24(0xFF0000),
                        TerminalFarbe::Vorgabe(), 3};
  EXPECT_TRUE(z.IstFortsetzung());
  EXPECT_EQ(z.ToString(),
            "TerminalZelle { Zeichen = -1, Merkmale = Fett, Geschuetzt, Vordergrund = TerminalFarbe { Wert = 50266112, "
            "IstVorgabe = False, IstPalette = False, IstRgb = True, Index = 0, Rgb = 16711680 }, Hintergrund = "
            "TerminalFarbe { Wert = 0, IstVorgabe = True, IstPalette = False, IstRgb = False, Index = 0, Rgb = 0 }, "
            "Verweis = 3, IstFortsetzung = True }");
  EXPECT_EQ(NamenVon(TerminalMerkmal::Keine), "Keine");
  // Bits without a name are not lost: 0x8001 prints the known flag and then the remaining 0x8000
  // as 32768.
  EXPECT_EQ(NamenVon(static_cast<TerminalMerkmal>(0x8001)), "Fett, 32768");
  EXPECT_FALSE(TerminalZelle{}.IstFortsetzung());
  // Each field takes part in equality and hash.
  TerminalZelle a{U'x', TerminalMerkmal::Kursiv, TerminalFarbe::Palette(1), TerminalFarbe::Palette(2), 9};
  std::unordered_set<TerminalZelle> menge{a};
  // The plus turns each lambda into a plain function pointer, so that the list has one type.
  for (auto aendere : {+[](TerminalZelle& c) { c.Zeichen = U'y'; }, +[](TerminalZelle& c) { c.Merkmale = {}; },
                       +[](TerminalZelle& c) { c.Vordergrund = {}; }, +[](TerminalZelle& c) { c.Hintergrund = {}; },
                       +[](TerminalZelle& c) { c.Verweis = 0; }}) {
    // Starts again from the original, so that b differs from a in a single field.
    TerminalZelle b = a;
    aendere(b);
    EXPECT_NE(a, b);
    EXPECT_FALSE(menge.contains(b));
  }
  EXPECT_TRUE(menge.contains(a));
}

TEST(CodeDaten, PrintedFormsAndEquality) {
  // A missing message prints as nothing, which leaves two spaces before the closing brace.
  EXPECT_EQ((CodeDiagnose{3, 5, CodeSchwere::Fehler, std::nullopt}).ToString(),
            "CodeDiagnose { Anfang = 3, Laenge = 5, Schwere = Fehler, Meldung =  }");
  EXPECT_EQ((CodeSuchOptionen{false, false, true}).ToString(),
            "CodeSuchOptionen { GrossKlein = False, GanzesWort = False, Regex = True }");
  EXPECT_EQ((CodeAenderung{1, 2, 3, 4, -1}).ToString(),
            "CodeAenderung { Von = 1, AltLaenge = 2, NeuLaenge = 3, ErsteZeile = 4, ZeilenDelta = -1 }");
  EXPECT_EQ((CodeFaltbereich{2, 9}).ToString(), "CodeFaltbereich { ErsteZeile = 2, LetzteZeile = 9 }");
  EXPECT_EQ((CodeAbschnitt{0, 4, CodeArt::Schnittstelle}).ToString(),
            "CodeAbschnitt { Anfang = 0, Laenge = 4, Art = Schnittstelle }");
  // Covers 16-bit text with a non-ASCII letter, a missing description and a false flag in one
  // record.
  const CodeVorschlag v{u"für", CodeVorschlagArt::Ausschnitt, std::nullopt, u"for ($1)", u"b", u"f", false};
  EXPECT_EQ(v.ToString(),
            "CodeVorschlag { Text = für, Art = Ausschnitt, Beschreibung = , Einfuegen = for ($1), Sortierung = b, "
            "Filter = f, Schnipsel = False }");
  // Differs only in the last field, so neither equality nor the hash may leave it out.
  CodeVorschlag w = v;
  w.Schnipsel = true;
  EXPECT_NE(v, w);
  EXPECT_NE(std::hash<CodeVorschlag>{}(v), std::hash<CodeVorschlag>{}(w));
  CodeDiagnose leer{1, 1, CodeSchwere::Hinweis, std::nullopt}, leerText{1, 1, CodeSchwere::Hinweis, u""};
  EXPECT_EQ(leer, (CodeDiagnose{1, 1, CodeSchwere::Hinweis, std::nullopt}));
  EXPECT_NE(leer, leerText);  // absent is not the empty text
  EXPECT_EQ(NameVon(CodeArt::Makro), "Makro");
  EXPECT_EQ(NameVon(CodeVorschlagArt::Text), "Text");
  // Fixes the numeric values: an enumerator inserted before these would shift them and fail here.
  EXPECT_EQ(static_cast<int>(CodeArt::Makro), 17);
  EXPECT_EQ(static_cast<int>(CodeVorschlagArt::Ausschnitt), 7);
  // The severity must stay one byte wide.
  EXPECT_EQ(sizeof(CodeSchwere), 1u);
}

}  // namespace
}  // namespace ostrel::ui
