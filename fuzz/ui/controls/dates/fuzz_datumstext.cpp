// Arbitrary UTF-16 text typed into a date: the reader either gives no date or a valid
// one inside the range, and its check ends in one of its four outcomes; a segment field
// given the text as one part's text keeps its value within Minimum … Maximum and every
// cell text equal to its part formatted alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/muster.h"
#include "ui/controls/dates/segmentfeld.h"

using namespace ostrel;
using namespace ostrel::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 2) return 0;
  const auto& format = *Kalenderformat::Vorlagen()[daten[0] % Kalenderformat::AnzahlVorlagen];
  const std::int32_t teil = daten[1] % 8;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < groesse; i += 2) text += static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));
  const DateTime heute(2025, 6, 15);

  const auto d = Datumsleser::Lies(text, format, format.get_KurzesDatum(), heute);
  if (d && (d->get_Ticks() < 0 || d->get_Ticks() % TicksProTag != 0)) std::abort();
  const DateTime min(2000, 1, 1), max(2030, 12, 31);
  const auto e = Datumsleser::Pruefe(text, format, format.get_LangesDatum(), heute, min, max, nullptr);
  if (static_cast<int>(e.Fehler) > 3) std::abort();
  if (e.Datum && (*e.Datum < min || *e.Datum > max)) std::abort();

  static Segmentfeld* feld = [] {
    auto* f = new Segmentfeld();
    f->set_Muster(u"dddd dd.MMM.yy HH:mm:ss tt");
    f->set_Minimum(DateTime(1990, 1, 1));
    f->set_Maximum(DateTime(2040, 12, 31, 23, 59, 59));
    return f;
  }();
  feld->set_Kalenderformat(Kalenderformat::Vorlagen()[daten[0] % Kalenderformat::AnzahlVorlagen]);
  feld->SetzeSegmentText(teil, text);
  if (feld->get_Wert() < feld->get_Minimum() || feld->get_Wert() > feld->get_Maximum()) std::abort();
  for (std::int32_t i = 0; i < feld->get_TeilAnzahl(); ++i) {
    const Segmentteil& t = feld->Teil(i);
    const auto muster = std::u16string_view(feld->get_WirksamesMuster()).substr(t.Anfang, t.Ende - t.Anfang);
    if (feld->TextVon(i) != feld->get_WirksamesFormat().Formatiere(feld->get_Wert(), muster)) std::abort();
  }
  return 0;
}
