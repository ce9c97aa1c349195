// Key gesture texts as settings and manifests store them: reading never throws, and
// what reads as a gesture writes back to a text that reads as the same gesture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/input/key_gesture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  // The bytes are UTF-16 code units, little-endian, lone surrogates included.
  std::u16string text(groesse / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(daten[2 * i] | (daten[2 * i + 1] << 8));
  ostrel::ui::KeyGesture g;
  const bool gut = ostrel::ui::KeyGesture::TryParse(text, g);
  if (!gut) {
    if (!(g == ostrel::ui::KeyGesture{})) std::abort();
    return 0;
  }
  if (g.Key == ostrel::ui::Key::None) std::abort();
  ostrel::ui::KeyGesture zurueck;
  if (!ostrel::ui::KeyGesture::TryParse(g.ToString(), zurueck) || !(zurueck == g)) std::abort();
  (void)ostrel::ui::KeyGesture::Anzeige(g, true);
  (void)ostrel::ui::KeyGesture::Anzeige(g, false);
  return 0;
}
