// A text box repaints only what an edit, a caret move, a selection or a scroll changed:
// after random input, the frame drawn from the dirty regions alone equals a whole
// repaint of an identical box fed the same input. And a keystroke's frame is small.

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include "raster/pixel_flaeche.h"
#include "tests/graphics/png_schreiben.h"
#include "ui/core/framework_element.h"
#include "ui/controls/text/text_ansicht_intern.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {
namespace {

constexpr double B = 260, H = 150;

std::u16string Zeilen(int n) {
  std::u16string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += u'\n';
    s += u"Zeile ";
    for (char c : std::to_string(i)) s += static_cast<char16_t>(c);
    s += i % 3 == 0 ? u" lorem ipsum dolor sit amet, Fehlr wrt" : u" kurz";
  }
  return s;
}

struct Fenster {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::shared_ptr<Fensterwurzel> wurzel;
  std::unique_ptr<EingabeVerwaltung> eingabe;
  Fenster(bool umbruch, bool rechtschreibung, int zeilen, text::TextAusrichtung ausrichtung = text::TextAusrichtung::Anfang) {
    box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    box->SetValue(TextBox::FontSizeProperty, 13.0);
    box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
    box->SetValue(TextBoxBase::TextWrappingProperty, umbruch ? TextWrapping::Wrap : TextWrapping::NoWrap);
    box->SetValue(TextBoxBase::IsSpellCheckEnabledProperty, rechtschreibung);
    box->SetValue(TextBoxBase::TextAlignmentProperty, ausrichtung);
    box->set_Text(Zeilen(zeilen));
    wurzel = std::make_shared<Fensterwurzel>(box);
    eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
    Layout();
    box->Focus();
    Layout();
  }
  // The body runs before the members are destroyed in the order eingabe, wurzel, box, so the
  // content is released while the three still exist.
  ~Fenster() { wurzel->LoeseInhalt(); }
  void Layout() { LayoutManager::Aktualisiere(wurzel.get(), B, H); }
};

// One step of input, given to both windows alike.
struct Schritt {
  // art picks the case in Fuehre, where wert is reduced by a modulo that fits the case. x and y
  // matter to pointer and wheel steps alone.
  int art = 0;
  int wert = 0;
  double x = 0, y = 0;
};

// Applies one step, then lays out. zeit moves on with the events sent, and the caller keeps one
// clock per window: both start at 0 and take the same steps, so the two boxes see equal times and
// count clicks alike.
void Fuehre(Fenster& f, const Schritt& s, std::int64_t& zeit) {
  auto& e = *f.eingabe;
  auto zeiger = [&](EingabeArt a, ZeigerTasten t, ZeigerTasten g, double x, double y) {
    e.Verarbeite(EingabeEreignis::Zeiger(a, 1, ZeigerArt::Maus, t, g, ModifierKeys::None, zeit += 1000, x, y, 0.5f));
  };
  auto taste = [&](Key k, ModifierKeys m) {
    e.Verarbeite(EingabeEreignis::Taste(true, k, m, false, zeit += 1000, 0));
    e.Verarbeite(EingabeEreignis::Taste(false, k, m, false, zeit += 1, 0));
  };
  // The order carries meaning. Plain keys use all eleven, Shift takes the first six (the caret
  // moves) and Control the first four (the arrows), so a key inserted near the front changes which
  // modifiers the others meet.
  static constexpr Key Tasten[] = {Key::Left, Key::Right, Key::Up,  Key::Down,   Key::Home,     Key::End,
                                   Key::Back, Key::Delete, Key::Enter, Key::PageDown, Key::PageUp};
  static constexpr char16_t Zeichen[] = {u'x', u' ', u'W', u'\u05D0', u'e', u'\u0301'};
  switch (s.art) {
    case 0: e.Verarbeite(EingabeEreignis::Text(Zeichen[s.wert % 6], ModifierKeys::None, zeit += 1000)); break;
    case 1: taste(Tasten[s.wert % 11], ModifierKeys::None); break;
    case 2: taste(Tasten[s.wert % 6], ModifierKeys::Shift); break;
    case 3: taste(Tasten[s.wert % 4], ModifierKeys::Control); break;
    case 4:
      zeiger(EingabeArt::ZeigerGedrueckt, ZeigerTasten::Links, ZeigerTasten::Links, s.x, s.y);
      zeiger(EingabeArt::ZeigerLosgelassen, ZeigerTasten::Keine, ZeigerTasten::Links, s.x, s.y);
      break;
    // A drag ends at the point mirrored through the frame's centre: a press at (20, 30) is
    // released at (240, 120).
    case 5:
      zeiger(EingabeArt::ZeigerGedrueckt, ZeigerTasten::Links, ZeigerTasten::Links, s.x, s.y);
      zeiger(EingabeArt::ZeigerBewegt, ZeigerTasten::Links, ZeigerTasten::Keine, B - s.x, H - s.y);
      zeiger(EingabeArt::ZeigerLosgelassen, ZeigerTasten::Keine, ZeigerTasten::Links, B - s.x, H - s.y);
      break;
    case 6:
      e.Verarbeite(EingabeEreignis::Rad(1, ModifierKeys::None, zeit += 1000, s.x, s.y, 0, s.wert % 2 ? 120 : -120));
      break;
    // wert % 3 decides the phase: 0 sends a beginning and a change, 1 a change alone, 2 an end.
    // Random lists may therefore hold an end without a beginning, or a composition that is never
    // ended.
    case 7:
      if (s.wert % 3 == 0) e.Verarbeite(EingabeEreignis::Komposition(EingabeArt::KompositionBeginn, u"", 0, zeit += 1000));
      e.Verarbeite(EingabeEreignis::Komposition(s.wert % 3 == 2 ? EingabeArt::KompositionEnde : EingabeArt::KompositionAenderung,
                                                s.wert % 2 ? u"かな" : u"漢字", 1, zeit += 1000));
      break;
    // The start reaches 59 * 7 = 413, past the end of a one-line box with its 45 units, so
    // out-of-range selections are tried too.
    case 8: f.box->Select(s.wert * 7, s.wert % 5); break;
    default: taste(Key::A, ModifierKeys::Control); break;
  }
  f.Layout();
}

void showValue(const Schritt& s, std::ostream& os) { os << "{" << s.art << ", " << s.wert << ", " << s.x << ", " << s.y << "}"; }

// Whole repaints of b: a renderer made for one frame draws everything.
bool GleichGanz(Fenster& b, const raster::PixelFlaeche& teil) {
  Darstellung d(b.wurzel);
  d.Zeichne(B, H, 1);
  const auto& ganz = *d.get_Flaeche();
  if (ganz.get_Breite() != teil.get_Breite() || ganz.get_Hoehe() != teil.get_Hoehe()) return false;
  const auto p = ganz.get_Pixel(), q = teil.get_Pixel();
  // The bounds start inverted, so x1 stays -1 when no pixel differs. Both corners are inclusive:
  // one wrong pixel at (5, 7) is reported as 5,7 bis 5,7.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  for (int y = 0; y < ganz.get_Hoehe(); ++y)
    for (int x = 0; x < ganz.get_Breite(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(ganz.get_Breite()) + static_cast<std::size_t>(x);
      if (p[i] != q[i]) { x0 = std::min(x0, x); y0 = std::min(y0, y); x1 = std::max(x1, x); y1 = std::max(y1, y); }
    }
  if (x1 < 0) return true;
  // Both pictures, to be looked at.
  std::fprintf(stderr, "Abweichung in %d,%d bis %d,%d\n", x0, y0, x1, y1);
  graphics::test::SchreibePng("textbox_schmutz_teil.png", teil.get_Breite(), teil.get_Hoehe(), q);
  graphics::test::SchreibePng("textbox_schmutz_ganz.png", ganz.get_Breite(), ganz.get_Hoehe(), p);
  return false;
}

RC_GTEST_PROP(TextBoxSchmutz, NurDerSchmutzGleichtDemGanzenBild, ()) {
  const bool umbruch = *rc::gen::arbitrary<bool>();
  const bool rechtschreibung = *rc::gen::arbitrary<bool>();
  const int zeilen = *rc::gen::inRange(1, 40);
  const auto ausrichtung = *rc::gen::element(text::TextAusrichtung::Anfang, text::TextAusrichtung::Links,
                                             text::TextAusrichtung::Mitte, text::TextAusrichtung::Rechts);
  const auto schritte = *rc::gen::container<std::vector<Schritt>>(rc::gen::construct<Schritt>(
      rc::gen::inRange(0, 10), rc::gen::inRange(0, 60), rc::gen::map(rc::gen::inRange(0, 260), [](int v) { return v * 1.0; }),
      rc::gen::map(rc::gen::inRange(0, 150), [](int v) { return v * 1.0; })));
  // a is drawn by da alone and b by the throwaway renderers in GleichGanz, so a whole repaint
  // never touches the tree whose dirty regions are under test.
  Fenster a(umbruch, rechtschreibung, zeilen, ausrichtung), b(umbruch, rechtschreibung, zeilen, ausrichtung);
  Darstellung da(a.wurzel);
  // The first frame paints the picture that later partial frames build on. da lives across the
  // steps, so a region it misses stays wrong in its surface until something repaints it.
  da.Zeichne(B, H, 1);
  std::int64_t za = 0, zb = 0;
  for (std::size_t i = 0; i < schritte.size(); ++i) {
    Fuehre(a, schritte[i], za);
    Fuehre(b, schritte[i], zb);
    da.Zeichne(B, H, 1);
    // Checked first, because boxes with different text would fail the picture comparison without
    // any fault in the repainting.
    RC_ASSERT(a.box->get_Text() == b.box->get_Text());
    RC_ASSERT(GleichGanz(b, *da.get_Flaeche()));
  }
}

// The point of it: a character typed mid-text repaints about its line, not the window.
TEST(TextBoxSchmutz, EinTastendruckMaltWenig) {
  Fenster f(false, false, 200);
  f.box->Select(20 * 43 + 10, 0);
  f.Layout();
  Darstellung d(f.wurzel);
  d.Zeichne(B, H, 1);
  std::int64_t zeit = 0;
  for (int i = 0; i < 3; ++i) {
    f.eingabe->Verarbeite(EingabeEreignis::Text(u'x', ModifierKeys::None, zeit += 1000));
    std::int64_t flaeche = 0;
    for (const auto& r : d.Zeichne(B, H, 1)) flaeche += std::int64_t{r.Breite} * r.Hoehe;
    // A frame that repainted nothing would pass the upper limit of 260 * 150 / 2 = 19500, so it
    // has to be ruled out.
    EXPECT_GT(flaeche, 0);
    EXPECT_LT(flaeche, static_cast<std::int64_t>(B * H / 2)) << "keystroke " << i;
  }
}

// A character typed lays out its own line and no other, and the frame drawn from the
// dirty regions alone equals a fresh box's holding the same text, caret and focus.
struct Eintipp {
  const char* name;
  std::u16string text;
  std::int32_t caret;
  std::u16string zeichen;
};

TEST(TextBoxSchmutz, EinZeichenSetztNurSeineZeile) {
  const std::u16string kurz = u"Zeile eins\nZeile zwei\nZeile drei\nZeile vier\nZeile fünf";
  // Carets count UTF-16 units. In kurz the first three lines start at 0, 11 and 22, so 27 is
  // column 5 of the third line and 10 stands before the first newline. In the CR LF text 6 is the
  // start of the second line.
  const Eintipp faelle[] = {
      {"mitten in der dritten Zeile", kurz, 27, u"x"},
      {"am Anfang des Textes", kurz, 0, u"W"},
      {"am Ende der letzten Zeile", kurz, static_cast<std::int32_t>(kurz.size()), u"e"},
      {"vor einem Zeilenende", kurz, 10, u" "},
      {"nach CR LF", u"eins\r\nzwei\r\ndrei", 6, u"x"},
      {"Hebräisch in lateinischer Zeile", kurz, 16, u"\u05D0"},
      {"ein Akzent auf ein Zeichen", kurz, 13, u"\u0301"},
      {"in eine leere Zeile", u"oben\n\nunten", 5, u"x"},
      {"zwischen f und i", u"auf\ndem fliegenden Teppich", 9, u"l"},
      {"ein Grossbuchstabe mit Akzent", kurz, 20, u"\u00C9"},
      {"ein Buchstabe mit Unterlänge", kurz, 5, u"g"},
      {"zwischen A und V", u"AV\nWAVE", 1, u"x"},
  };
  for (const Eintipp& f : faelle) {
    SCOPED_TRACE(f.name);
    Fenster a(false, false, 1);
    a.box->set_Text(f.text);
    a.box->Select(f.caret, 0);
    a.Layout();
    Darstellung d(a.wurzel);
    d.Zeichne(B, H, 1);
    const TextAnsicht& ansicht = a.box->get_Ansicht();
    // The counter already holds the lines formatted for set_Text and the first layout, so only the
    // difference after typing counts.
    const std::int64_t vorher = TextAnsichtZaehler::ZeilenFormatiert(ansicht);
    std::int64_t zeit = 0;
    // Units are sent one at a time, so zeichen must not hold a surrogate pair.
    for (char16_t c : f.zeichen) a.eingabe->Verarbeite(EingabeEreignis::Text(c, ModifierKeys::None, zeit += 1000));
    d.Zeichne(B, H, 1);
    EXPECT_EQ(TextAnsichtZaehler::ZeilenFormatiert(ansicht) - vorher, static_cast<std::int64_t>(f.zeichen.size()));

    Fenster b(false, false, 1);
    b.box->set_Text(a.box->get_Text());
    b.box->Select(a.box->get_SelectionStart(), 0);
    b.Layout();
    EXPECT_TRUE(GleichGanz(b, *d.get_Flaeche()));
  }
}

// The view keeps the font it resolved between measures: a font property written after
// a layout still holds for the next caret query, before any layout pass.
TEST(TextBoxSchmutz, EineNeueSchriftGiltVorDemNaechstenDurchgang) {
  struct Fall {
    const char* name;
    std::function<void(TextBox&)> setze;
  };
  const Fall faelle[] = {
      {"Familie", [](TextBox& b) { b.SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans Mono")); }},
      {"Gewicht", [](TextBox& b) { b.SetValue(TextBox::FontWeightProperty, 700); }},
      {"Breite", [](TextBox& b) { b.SetValue(TextBox::FontStretchProperty, 3); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Fenster a(false, false, 3), b(false, false, 3);
    ASSERT_NE(a.box->get_Ansicht().AktuellesLayout(), nullptr);
    // Index 12 lies in the first line, after "Zeile 0 lore", so its x adds up the widths of twelve
    // characters.
    const double vorher = a.box->get_Ansicht().AktuellesLayout()->Caret(12).X;
    // Both boxes get the new font, but b alone is laid out afterwards and supplies the expected
    // value. The query on a has to notice the change by itself.
    f.setze(*a.box);
    f.setze(*b.box);
    b.Layout();
    const double erwartet = b.box->get_Ansicht().AktuellesLayout()->Caret(12).X;
    // If the new font left the caret where it was, the next check would also hold for a stale
    // font.
    ASSERT_NE(erwartet, vorher);
    EXPECT_EQ(a.box->get_Ansicht().AktuellesLayout()->Caret(12).X, erwartet);
  }
}

}  // namespace
}  // namespace ostrel::ui
