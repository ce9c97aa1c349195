// Menu captions come from application text. The caption parser must give well-formed
// UTF-16 where the input was (no pair split), a plain text of at most 256 units, and a
// display text that parses back to the same plain text and key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/input/natives_menue.h"

using ostrel::ui::NativesMenue;

namespace {
bool IstHoch(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IstTief(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool Wohlgeformt(const std::u16string& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (IstHoch(t[i])) {
      if (i + 1 >= t.size() || !IstTief(t[i + 1])) return false;
      ++i;
    } else if (IstTief(t[i])) {
      return false;
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::u16string text(groesse / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char16_t(daten[2 * i] | (daten[2 * i + 1] << 8));
  const auto b = NativesMenue::Zerlege(text);
  if (b.Klartext.size() > NativesMenue::HoechsteTextlaenge) std::abort();
  const std::u16string k = NativesMenue::Kuerzel(text);
  if (k.size() > NativesMenue::HoechsteTextlaenge) std::abort();
  if (Wohlgeformt(text)) {
    if (!Wohlgeformt(b.Klartext) || !Wohlgeformt(b.Anzeigetext) || !Wohlgeformt(k)) std::abort();
  }
  const auto wieder = NativesMenue::Zerlege(b.Anzeigetext);
  if (wieder.Klartext != b.Klartext || wieder.Zugriffstaste != b.Zugriffstaste) std::abort();
  return 0;
}
