#pragma once
// The guard of the readers of optional font features (kerning, ligatures, colour glyphs):
// a damaged table ends the reading and what was read before stays in use. It catches
// exactly the kinds the font readers raise — invalid data of the guarded sfnt reads,
// argument and out-of-range errors, invalid operations — and lets all else through.
// A disposed mapping is not damage: its ObjektEntsorgt reaches the caller.

#include <stdexcept>

#include "base/fehler.h"

namespace ostrel::fonts {

// True when f ran to its end, false when the guard stopped it.
template <class F>
bool Nachsichtig(F&& f) {
  try {
    f();
    return true;
  } catch (const ObjektEntsorgt&) {
    throw;
  } catch (const UngueltigeDaten&) {
  } catch (const ArgumentFehler&) {
  } catch (const UngueltigeOperation&) {
  } catch (const std::out_of_range&) {
  }
  return false;
}

// Coverage and class tables address 16-bit glyph ids, so a valid table never expands to
// more entries than this; a damaged one with huge overlapping ranges stops here.
inline constexpr std::int64_t HoechstensGlyphenJeTabelle = 65'536;

}  // namespace ostrel::fonts
