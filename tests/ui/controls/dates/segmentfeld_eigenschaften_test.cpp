// Random digits, letters, keys and wheel steps on random patterns keep the value inside
// Minimum … Maximum and every cell showing its part formatted alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include "ui/controls/dates/segmentfeld.h"
#include "ui/controls/text/zelltext.h"

namespace ostrel::ui {
namespace {

// RapidCheck draws a new pattern, format, range and input sequence for each run. The handlers are
// called directly on the field, so no window or focus is involved.
RC_GTEST_PROP(Segmentfeld, EingabenBleibenImBereichUndZeigenIhrenTeil, ()) {
  // Neighbouring picks can merge into longer runs, "d" and "dd" into "ddd", so the patterns reach
  // beyond this list. Quoted, escaped and lone "%" pieces are mixed in too.
  static const char16_t* felder[] = {u"d", u"dd", u"ddd", u"dddd", u"M", u"MM", u"MMM", u"MMMM", u"y", u"yy",
                                     u"yyyy", u"yyyyy", u"H", u"HH", u"h", u"hh", u"m", u"mm", u"s", u"ss", u"t",
                                     u"tt", u".", u"/", u" ", u"'KW'", u"\\d", u"%"};
  std::u16string muster;
  const int n = *rc::gen::inRange(1, 10);
  for (int i = 0; i < n; ++i) muster += felder[*rc::gen::inRange<std::size_t>(0, std::size(felder))];
  // The upper end of inRange is exclusive, hence the + 1 that lets the highest tick value be
  // drawn.
  const std::int64_t a = *rc::gen::inRange<std::int64_t>(0, DateTime::HoechsteTicks + 1);
  const std::int64_t b = *rc::gen::inRange<std::int64_t>(0, DateTime::HoechsteTicks + 1);
  auto f = std::make_shared<Segmentfeld>();
  f->set_Kalenderformat(Kalenderformat::Vorlagen()[*rc::gen::inRange<std::size_t>(0, Kalenderformat::AnzahlVorlagen)]);
  f->set_Muster(muster);
  // The two draws are sorted first, because a setter throws when the bounds would cross.
  f->set_Maximum(DateTime(std::max(a, b)));
  f->set_Minimum(DateTime(std::min(a, b)));
  f->ApplyTemplate();
  const int schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    switch (*rc::gen::inRange(0, 5)) {
      case 0: {
        TextInputEventArgs e(UIElement::TextInputEvent);
        e.Zeichen = *rc::gen::element<int>('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'p', 'm', 'J', 'x');
        Segmentfeld::Zeichen(*f, e);
        break;
      }
      case 1: {
        KeyEventArgs e(UIElement::KeyDownEvent);
        e.Key = *rc::gen::element(Key::Up, Key::Down, Key::Left, Key::Right, Key::Home, Key::End, Key::Enter);
        Segmentfeld::Taste(*f, e);
        break;
      }
      case 2: {
        PointerWheelEventArgs e(UIElement::PointerWheelChangedEvent);
        e.RadY = *rc::gen::element(-120.0, 120.0);
        Segmentfeld::RadGedreht(*f, e);
        break;
      }
      // Draws from -1 up to the part count itself, so one index on either side of the valid ones
      // is tried as well.
      case 3: f->Aktiviere(*rc::gen::inRange(-1, f->get_TeilAnzahl() + 1)); break;
      default: {
        // A plain number, one beyond 32 bits, a month's beginning, a half of the day and nonsense;
        // whichever part they hit, the range must hold.
        const std::u16string text = *rc::gen::element<std::u16string>(u"12", u"99999999999", u"mär", u"PM", u"x");
        f->SetzeSegmentText(*rc::gen::inRange(0, f->get_TeilAnzahl() + 1), text);
        break;
      }
    }
    // Checked after every step, so the value must also stay in range while typed digits are still
    // pending.
    RC_ASSERT(f->get_Wert() >= f->get_Minimum());
    RC_ASSERT(f->get_Wert() <= f->get_Maximum());
  }
  // Pending digits close; then each cell shows its part of the pattern formatted alone.
  KeyEventArgs enter(UIElement::KeyDownEvent);
  // Without Enter a cell may still show unfinished digits, such as "0007" over a year of 2010, and
  // the comparison below would fail.
  enter.Key = Key::Enter;
  Segmentfeld::Taste(*f, enter);
  RC_ASSERT(f->get_Wert() >= f->get_Minimum() && f->get_Wert() <= f->get_Maximum());
  for (std::int32_t i = 0; i < f->get_TeilAnzahl(); ++i) {
    const Segmentteil& t = f->Teil(i);
    const auto teil = std::u16string_view(f->get_WirksamesMuster()).substr(t.Anfang, t.Ende - t.Anfang);
    const std::u16string soll = f->get_WirksamesFormat().Formatiere(f->get_Wert(), teil);
    // TextVon keeps ordinary spaces; only the text in the cell has them replaced.
    RC_ASSERT(f->TextVon(i) == soll);
    // A literal's spaces show as no-break spaces, which keep their width in the cell.
    std::u16string gezeigt = soll;
    if (t.Art == Segmentart::Literal) std::replace(gezeigt.begin(), gezeigt.end(), u' ', u'\u00A0');
    RC_ASSERT(f->Zelle(i)->get_Text()->get_Text() == gezeigt);
  }
}

}  // namespace
}  // namespace ostrel::ui
