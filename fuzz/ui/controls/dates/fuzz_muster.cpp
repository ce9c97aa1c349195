// Arbitrary bytes as a date, a format choice and a UTF-16 pattern: the tokenizer must
// cover the pattern with tokens that move forward and stay inside it, and the formatter
// must write within its buffer, agree between the buffer and the string form, and never
// report more than it wrote.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/controls/dates/kalenderformat.h"
#include "ui/controls/dates/muster.h"

using namespace ostrel;
using namespace ostrel::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 10) return 0;
  std::uint64_t t;
  std::memcpy(&t, daten, 8);
  const DateTime datum(static_cast<std::int64_t>(t % static_cast<std::uint64_t>(DateTime::HoechsteTicks + 1)));
  const auto& format = *Kalenderformat::Vorlagen()[daten[8] % Kalenderformat::AnzahlVorlagen];
  const bool ganzesJahr = daten[9] & 1;
  const std::size_t kapazitaet = daten[9] >> 1;
  std::u16string muster;
  for (std::size_t i = 10; i + 1 < groesse; i += 2) muster += static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));

  std::int32_t pos = 0;
  Musterzerleger::Token tok;
  const auto n = static_cast<std::int32_t>(muster.size());
  while (Musterzerleger::Naechster(muster, pos, ganzesJahr, tok)) {
    if (tok.Anfang >= tok.Ende || tok.Ende > n || pos != tok.Ende) std::abort();
    if (tok.IstFeld) {
      if (!Musterzerleger::IstFeld(tok.Buchstabe) || tok.Lauf < 1) std::abort();
      if (!(ganzesJahr && tok.Buchstabe == u'y') && tok.Lauf > Musterzerleger::MaxLauf(tok.Buchstabe)) std::abort();
    } else if (tok.TextAnfang > tok.TextEnde || tok.TextAnfang < tok.Anfang || tok.TextEnde > tok.Ende) {
      std::abort();
    }
  }

  char16_t puffer[300];
  for (auto& c : puffer) c = u'\xFFFF';
  const std::int32_t geschrieben = format.Formatiere(datum, muster, std::span<char16_t>(puffer, kapazitaet), ganzesJahr);
  for (std::size_t i = kapazitaet; i < std::size(puffer); ++i) {
    if (puffer[i] != u'\xFFFF') std::abort();  // written beyond the capacity
  }
  if (geschrieben > static_cast<std::int32_t>(kapazitaet) || geschrieben < -1) std::abort();
  const std::u16string text = format.Formatiere(datum, muster, ganzesJahr);
  if (geschrieben >= 0 && text != std::u16string_view(puffer, static_cast<std::size_t>(geschrieben))) {
    std::abort();
  }
  return 0;
}
