/*
 * Hosts a Calendar in a test window and lets tests find and click its days by date. Constructing a
 * Kalenderprobe replaces DateTime's time source, sets up the control and lays it out; destroying
 * it puts the former source back, so probes that overlap must end in reverse order.
 */
#pragma once
// A calendar in a window root with a fixed today (2024-03-15, UTC) and the German
// format, laid out once so that its stand-in template is built.

#include <cstdlib>
#include <ctime>
#include <memory>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/dates/calendar.h"

namespace ostrel::ui::test {

// Handed out by reference so that a test can move today; each new Kalenderprobe sets it back.
inline std::int64_t& HeuteTicks() {
  static std::int64_t t = DateTime(2024, 3, 15, 10, 0, 0).get_Ticks();
  return t;
}
inline std::int64_t HeuteQuelle() { return HeuteTicks(); }

struct Kalenderprobe {
  Zeitquelle vorher;
  std::shared_ptr<Calendar> k;
  std::unique_ptr<Fensterbank> bank;

  explicit Kalenderprobe(DateTime anzeige = DateTime(2024, 3, 1), std::int32_t spalten = 1, std::int32_t zeilen = 1,
                         double breite = 320, double hoehe = 340) {
    setenv("TZ", "UTC", 1);
    tzset();
    HeuteTicks() = DateTime(2024, 3, 15, 10, 0, 0).get_Ticks();
    // Set before the Calendar is created, so that a today read during its setup is already the
    // fixed date.
    vorher = DateTime::SetzeZeitquelle(&HeuteQuelle);
    k = std::make_shared<Calendar>();
    k->SetValue(Control::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    k->SetValue(Control::FontSizeProperty, 13.0);
    k->SetValue(Calendar::KalenderformatProperty, Kalenderformat::StandardFuer(u"de"));
    k->set_Monatsspalten(spalten);
    k->set_Monatszeilen(zeilen);
    k->set_DisplayDate(anzeige);
    bank = std::make_unique<Fensterbank>(k, breite, hoehe);
    bank->Layout();
  }
  ~Kalenderprobe() {
    // The window goes first, while the fixed time source is still in place.
    bank.reset();
    DateTime::SetzeZeitquelle(vorher);
  }
  const Monatsblock& Block(std::size_t i = 0) const { return k->get_Monatsbloecke().at(i); }
  CalendarDayButton& Tag(std::int32_t zelle, std::size_t block = 0) const {
    return *Block(block).Tage.at(static_cast<std::size_t>(zelle));
  }
  // The day button showing the date in block 0 (or the given block).
  CalendarDayButton* Knopf(const DateTime& d) const {
    for (const auto& b : k->get_Monatsbloecke()) {
      for (const auto& t : b.Tage) {
        if (t && t->get_InGebrauch() && t->get_Datum() == d) return t.get();
      }
    }
    return nullptr;
  }
  void Klick(const DateTime& d, ModifierKeys tasten = ModifierKeys::None) const {
    CalendarDayButton* t = Knopf(d);
    // A failed ASSERT leaves only Klick; the calling test goes on.
    ASSERT_NE(t, nullptr) << d.ToString();
    // The press carries the modifier keys, which OnClick is not given, so it has to come first.
    k->TagGedrueckt(*t, tasten);
    t->OnClick();
  }
};

}  // namespace ostrel::ui::test
