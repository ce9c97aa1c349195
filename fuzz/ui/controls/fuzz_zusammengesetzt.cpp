// Composite formats on number and text content: the formatter either gives a text or
// raises its format error (which the presenter turns into the plain string form);
// nothing else escapes, and a result stays within its length limit.
//
// Byte 0 chooses the value's kind and culture, the next 8 bytes are the value, the rest
// is the format text as UTF-16 code units, little-endian, lone surrogates included.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "ui/core/textformat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::ui;
  if (groesse < 9) return 0;
  const std::uint8_t wahl = daten[0];
  std::uint64_t bits = 0;
  std::memcpy(&bits, daten + 1, 8);
  Wert wert;
  switch (wahl % 4) {
    case 0: {
      double d;
      std::memcpy(&d, &bits, 8);
      wert = Wert(d);
      break;
    }
    case 1: wert = Wert(static_cast<std::int64_t>(bits)); break;
    case 2: wert = Wert(std::u16string(1, static_cast<char16_t>(bits))); break;
    default: break;  // absent
  }
  static const char16_t* const kulturen[] = {u"de-DE", u"en-US", u"fr", u"it-IT", u""};
  const char16_t* kultur = kulturen[(wahl / 4) % 5];
  std::u16string format((groesse - 9) / 2, u'\0');
  for (std::size_t i = 0; i < format.size(); ++i)
    format[i] = static_cast<char16_t>(daten[9 + 2 * i] | (daten[10 + 2 * i] << 8));
  const Wert werte[] = {wert, Wert(1.5)};
  try {
    const std::u16string aus = Textformat::Formatiere(kultur, Textformat::Zusammengesetzt(format), werte);
    if (aus.size() > Textformat::HoechsteLaenge) std::abort();
  } catch (const ostrel::FormatFehler&) {
  }
  return 0;
}
