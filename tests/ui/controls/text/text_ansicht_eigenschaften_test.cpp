// The text view's layout per paragraph against one layout of the whole text after
// random edits: the same lines, carets, code points, hit points, selection rectangles
// and pixels, in every alignment, wrapped or not, in both directions. And the point of
// it: a keystroke in a long text formats one paragraph.

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "tests/ui/input/fensterbank.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/text_ansicht.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_element.h"
#include "ui/controls/text/text_puffer.h"

namespace ostrel::ui {
namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();
constexpr double Nah = 1e-9;

constexpr std::u16string_view Teile[] = {u"a",  u"Wort", u" ",      u"  ",    u"\n",          u"\r",
                                         u"\r\n", u"\u2029", u"\u2028", u"שלום", u"\U0001F600", u"e\u0301",
                                         u"\u05D0 12", u"lang und breit"};
constexpr double Breiten[] = {Unendlich, 0, 37.5, 120, 300};
constexpr text::TextAusrichtung Ausrichtungen[] = {text::TextAusrichtung::Links,  text::TextAusrichtung::Mitte,
                                                   text::TextAusrichtung::Rechts, text::TextAusrichtung::Anfang,
                                                   text::TextAusrichtung::Ende,   text::TextAusrichtung::Blocksatz};

// The font and library a text box resolves, shared by both layouts.
struct Umgebung {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  text::SchriftPtr schrift;
  Umgebung() {
    box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    box->SetValue(TextBox::FontSizeProperty, 14.0);
    schrift = TextElement::LoeseSchrift(box.get());
  }
  text::TextFormatierer Formatierer(bool rnl) const {
    return text::TextFormatierer(TextElement::WirksameBibliothek(box.get()), rnl);
  }
};

const Umgebung& Welt() {
  static const Umgebung u;
  return u;
}

bool IstNiedrig(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A position that does not split a surrogate pair.
std::size_t Stelle(const std::u16string& t, unsigned wahl) {
  std::size_t i = wahl % (t.size() + 1);
  if (i > 0 && i < t.size() && IstNiedrig(t[i])) --i;
  return i;
}

void Rasterisiere(const AbsatzLayout* teile, const text::TextLayout* ganz, raster::PixelFlaeche& bild) {
  graphics::DrawingContext dc;
  const graphics::BrushPtr pinsel = std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0});
  if (ganz) text::TextZeichner::DrawTextLayout(&dc, pinsel, ganz, 3, 2);
  if (teile)
    for (int i = 0; i < teile->AbsatzAnzahl(); ++i)
      text::TextZeichner::DrawTextLayout(&dc, pinsel, &teile->AbsatzBei(i), 3 + teile->VersatzX(i), 2 + teile->VersatzY(i));
  raster::Rasterisierer().Zeichne(*dc.Close(), bild, bild.get_Gesamt(), 1.0);
}

void Gleich(const AbsatzLayout& a, const text::TextLayout& g, std::uint32_t saat, bool pixel) {
  RC_ASSERT(a.Textlaenge() == g.Textlaenge());
  RC_ASSERT(a.Anzahl() == g.Anzahl);
  RC_ASSERT(std::abs(a.get_Breite() - g.Breite) < Nah);
  RC_ASSERT(std::abs(a.get_Hoehe() - g.Hoehe) < Nah);
  RC_ASSERT(a.ZeilenAnzahl() == static_cast<int>(g.Zeilen.size()));
  for (int k = 0; k < a.ZeilenAnzahl(); ++k) {
    const AbsatzLayout::Zeile z = a.ZeileBei(k);
    const text::TextZeile& w = g.Zeilen[static_cast<std::size_t>(k)];
    RC_ASSERT(std::abs(z.X - w.X) < Nah);
    RC_ASSERT(std::abs(z.Y - w.Y) < Nah);
    RC_ASSERT(std::abs(z.Grundlinie - w.Grundlinie) < Nah);
    RC_ASSERT(std::abs(z.Hoehe - w.Hoehe) < Nah);
    RC_ASSERT(std::abs(z.Breite - w.Breite) < Nah);
    RC_ASSERT(z.Start == w.Start);
    RC_ASSERT(z.Laenge == w.Laenge);
    RC_ASSERT(z.RechtsNachLinks == w.RechtsNachLinks);
  }
  for (int i = -1; i <= g.Textlaenge() + 1; ++i) {
    const graphics::Rect c = a.Caret(i), w = g.Caret(i);
    RC_ASSERT(std::abs(c.X - w.X) < Nah);
    RC_ASSERT(std::abs(c.Y - w.Y) < Nah);
    RC_ASSERT(std::abs(c.Height - w.Height) < Nah);
    if (i >= 0 && i <= g.Textlaenge()) RC_ASSERT(a.CodepunktVon(i) == g.CodepunktVon[static_cast<std::size_t>(i)]);
  }
  for (int cp = -1; cp <= g.Anzahl + 1; ++cp) RC_ASSERT(a.ZeileVonCp(cp) == g.ZeileVonCp(cp));

  // Random points, and the line edges where a paragraph ends and the next begins.
  std::uint32_t z = saat | 1;
  auto zufall = [&z](double von, double bis) {
    z = z * 1664525u + 1013904223u;
    return von + (bis - von) * (static_cast<double>(z >> 8) / static_cast<double>(1u << 24));
  };
  const double breite = std::max(g.Breite, 50.0);
  for (int k = 0; k < 40; ++k) {
    const double x = zufall(-20, breite + 20), y = zufall(-10, g.Hoehe + 10);
    RC_ASSERT(a.IndexBei(x, y) == g.IndexBei(x, y));
  }
  for (const text::TextZeile& w : g.Zeilen)
    for (const double y : {w.Y, w.Y + w.Hoehe / 2, w.Y + w.Hoehe})
      for (const double x : {-5.0, w.X + w.Breite / 3, w.X + w.Breite + 5}) RC_ASSERT(a.IndexBei(x, y) == g.IndexBei(x, y));
  RC_ASSERT(a.IndexBei(std::nan(""), std::nan("")) == g.IndexBei(std::nan(""), std::nan("")));

  std::vector<graphics::Rect> ra, rg;
  for (int k = 0; k < 12; ++k) {
    const int von = static_cast<int>(zufall(-2, g.Textlaenge() + 2)), bis = static_cast<int>(zufall(-2, g.Textlaenge() + 2));
    ra.clear();
    rg.clear();
    a.Auswahl(von, bis, &ra);
    g.Auswahl(von, bis, &rg);
    RC_ASSERT(ra.size() == rg.size());
    for (std::size_t r = 0; r < ra.size(); ++r) {
      RC_ASSERT(std::abs(ra[r].X - rg[r].X) < Nah);
      RC_ASSERT(std::abs(ra[r].Y - rg[r].Y) < Nah);
      RC_ASSERT(std::abs(ra[r].Width - rg[r].Width) < Nah);
      RC_ASSERT(std::abs(ra[r].Height - rg[r].Height) < Nah);
    }
  }

  if (pixel) {
    const int w = static_cast<int>(std::min(std::ceil(g.Breite) + 8, 420.0));
    const int h = static_cast<int>(std::min(std::ceil(g.Hoehe) + 6, 300.0));
    raster::PixelFlaeche pa(w, h), pg(w, h);
    Rasterisiere(&a, nullptr, pa);
    Rasterisiere(nullptr, &g, pg);
    RC_ASSERT(std::equal(pa.get_Pixel().begin(), pa.get_Pixel().end(), pg.get_Pixel().begin()));
  }
}

using Bearbeitung = std::tuple<unsigned, unsigned, unsigned>;  // where, how much to delete, what to insert

RC_GTEST_PROP(AbsatzLayoutEigenschaft, EqualsOneLayoutOfTheWholeTextAfterEdits,
              (const std::vector<unsigned>& anfang, const std::vector<Bearbeitung>& bearbeitungen, unsigned form,
               std::uint32_t saat)) {
  const Umgebung& u = Welt();
  std::u16string text;
  for (unsigned w : anfang) text += Teile[w % std::size(Teile)];
  if (text.size() > 200) text.resize(Stelle(text, 200));
  const double breite = Breiten[form % std::size(Breiten)];
  const text::TextAusrichtung ausrichtung = Ausrichtungen[(form / 5) % std::size(Ausrichtungen)];
  const bool rnl = (form / 30) % 2 == 1;
  const text::TextFormatierer f = u.Formatierer(rnl);

  // The edits go through a buffer, which tells the layout what they changed; a second
  // buffer and layout see three edits at a time, wherever they fell.
  TextPuffer puffer(text), selten(text);
  AbsatzLayout a, b;
  a.Setze(f, puffer.get_Text(), u.schrift, ausrichtung, 14, breite, true, 0, 0);
  b.Setze(f, selten.get_Text(), u.schrift, ausrichtung, 14, breite, true, 0, 0);
  puffer.VergissAenderungen();
  selten.VergissAenderungen();
  Gleich(a, f.Formatiere(text, u.schrift, ausrichtung, 14, breite), saat, true);
  int schritt = 0;
  for (const auto& [wo, weg, was] : bearbeitungen) {
    if (++schritt > 12) break;
    const std::size_t von = Stelle(text, wo);
    const std::size_t bis = Stelle(text, static_cast<unsigned>(von + weg % 12));
    text.erase(von, bis > von ? bis - von : 0);
    // Deleting and inserting as two changes: the layout sees what both together changed.
    for (TextPuffer* p : {&puffer, &selten}) {
      p->ErsetzeOhneProtokoll(static_cast<std::int32_t>(von), static_cast<std::int32_t>(std::max(bis, von)), u"");
      if (was % 4 != 0)
        p->ErsetzeOhneProtokoll(static_cast<std::int32_t>(von), static_cast<std::int32_t>(von),
                                Teile[was % std::size(Teile)]);
    }
    if (was % 4 != 0) text.insert(von, Teile[was % std::size(Teile)]);
    if (schritt % 3 == 0) {
      const TextPuffer::Aenderungen ae = selten.get_Aenderungen();
      b.Setze(f, selten.get_Text(), u.schrift, ausrichtung, 14, breite, false, ae.Vorne, ae.Hinten);
      selten.VergissAenderungen();
      Gleich(b, f.Formatiere(text, u.schrift, ausrichtung, 14, breite), saat, false);
    }
    // This layout reads the buffer where the edits left its gap, as the text view does.
    const TextPuffer::Aenderungen aenderungen = puffer.get_Aenderungen();
    a.Setze(f, puffer, u.schrift, ausrichtung, 14, breite, false, aenderungen.Vorne, aenderungen.Hinten);
    RC_ASSERT(puffer.get_Text() == std::u16string_view(text));
    puffer.VergissAenderungen();
    Gleich(a, f.Formatiere(text, u.schrift, ausrichtung, 14, breite), saat + static_cast<std::uint32_t>(schritt),
           schritt % 4 == 0);
  }
}

TEST(AbsatzLayout, AnUnchangedTextFormatsNothingAndAKeystrokeOneParagraph) {
  const Umgebung& u = Welt();
  const text::TextFormatierer f = u.Formatierer(false);
  std::u16string text;
  for (int i = 0; i < 50; ++i) text += u"Zeile mit etwas Text\n";
  TextPuffer p(text);
  AbsatzLayout a;
  auto setze = [&](bool alle) {
    const TextPuffer::Aenderungen aenderungen = p.get_Aenderungen();
    const int n = a.Setze(f, p.get_Text(), u.schrift, text::TextAusrichtung::Links, 14, Unendlich, alle,
                          aenderungen.Vorne, aenderungen.Hinten);
    p.VergissAenderungen();
    return n;
  };
  EXPECT_EQ(setze(true), 51);
  EXPECT_EQ(setze(false), 0);
  p.ErsetzeOhneProtokoll(10 * 21 + 4, 10 * 21 + 4, u"x");
  EXPECT_EQ(setze(false), 1);
  // Two keystrokes before one formatting: the paragraphs from the first to the second.
  p.ErsetzeOhneProtokoll(20 * 21 + 4, 20 * 21 + 4, u"x");
  p.ErsetzeOhneProtokoll(22 * 21 + 5, 22 * 21 + 5, u"y");
  EXPECT_EQ(setze(false), 3);
  // The later one earlier in the text, the first at a paragraph's start: that paragraph
  // is formatted again too, not left with the typed letter as a paragraph of its own.
  p.ErsetzeOhneProtokoll(30 * 21 + 3, 30 * 21 + 3, u"x");
  p.ErsetzeOhneProtokoll(28 * 21 + 7, 28 * 21 + 7, u"y");
  EXPECT_EQ(setze(false), 3);
  EXPECT_EQ(a.ZeilenAnzahl(), 51);
  EXPECT_EQ(a.ZeileBei(30).Start, 30 * 21 + 4);
  EXPECT_EQ(a.ZeileBei(31).Start, 31 * 21 + 5);
  // A change back to the same text is still a change.
  p.ErsetzeOhneProtokoll(4, 5, u"e");
  EXPECT_EQ(setze(false), 1);
  // A whole new text leaves nothing alike.
  p.SetzeText(std::u16string(p.get_Text()));
  EXPECT_EQ(setze(false), 51);
  // A line feed after a carriage return joins the paragraph before; the view must format
  // both again.
  p.SetzeText(u"ab\rcd");
  setze(true);
  p.ErsetzeOhneProtokoll(3, 3, u"\n");
  setze(false);
  EXPECT_EQ(a.ZeilenAnzahl(), 2);
  EXPECT_EQ(a.ZeileBei(1).Start, 4);
}

TEST(TextAnsicht, TypingInALongTextFormatsOneParagraphPerKeystroke) {
  auto box = std::make_shared<TextBox>();
  box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  box->SetValue(TextBox::FontSizeProperty, 14.0);
  box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
  constexpr std::u16string_view zeile = u"Eine Zeile von vielen, die sich nicht ändert.\n";
  const int z = static_cast<int>(zeile.size());
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += zeile;
  box->set_Text(text);
  test::Fensterbank fenster(box, 400, 300);
  box->Focus();
  fenster.Layout();
  box->Select(150 * z + 5, 0);
  fenster.Layout();
  const std::int64_t vorher = box->get_Ansicht().get_AbsaetzeFormatiert();
  std::int64_t zeit = 1000;
  for (char16_t c : std::u16string_view(u"neu")) {
    fenster.Sende(EingabeEreignis::Text(c, ModifierKeys::None, ++zeit));
    fenster.Layout();
  }
  EXPECT_EQ(box->get_Ansicht().get_AbsaetzeFormatiert() - vorher, 3);
  EXPECT_EQ(box->get_Text().substr(static_cast<std::size_t>(150 * z), 9), u"Eine neuZ");

  // Every block recorded; one more key re-records only the block of its paragraph, and
  // an Enter splits a paragraph without touching the blocks after it.
  const auto& bloecke = box->get_Ansicht().get_Bloecke();
  ASSERT_EQ(bloecke.size(), (301u + TextAnsicht::AbsaetzeJeBlock - 1) / TextAnsicht::AbsaetzeJeBlock);
  auto ungueltig = [&] {
    int n = 0;
    for (const auto& b : bloecke) n += !b->get_HatGueltigeZeichnung();
    return n;
  };
  auto zeichneAlle = [&] {
    for (const auto& b : bloecke) b->EigeneZeichnung(false);
  };
  zeichneAlle();
  EXPECT_EQ(ungueltig(), 0);
  fenster.Sende(EingabeEreignis::Text(u'!', ModifierKeys::None, ++zeit));
  fenster.Layout();
  EXPECT_EQ(ungueltig(), 1);
  zeichneAlle();
  fenster.Sende(EingabeEreignis::Taste(true, Key::Enter, ModifierKeys::None, false, ++zeit, 0));
  fenster.Layout();
  EXPECT_EQ(ungueltig(), 1);
  int summe = 0;
  for (const auto& b : bloecke) summe += b->Anzahl;
  EXPECT_EQ(summe, 302);
}

}  // namespace
}  // namespace ostrel::ui
