#pragma once
// What the font readers' cursors (`Lesezeiger`) raise for a read outside the font's
// bytes. Callers catch by kind: the sfnt and text readers raise invalid data, the
// variation, axis, colour, CFF2 and WOFF 2.0 readers raise out-of-range. Both carry
// the damage mark, so `Schonend` absorbs them and no fault of the code.

#include "base/lesezeiger.h"

namespace ostrel::fonts {

inline constexpr Leseverstoss JenseitsDerDatei = Leseverstoss::Daten("sfnt: Lesezugriff jenseits der Datei.");
inline constexpr Leseverstoss JenseitsDerSchriftdaten =
    Leseverstoss::Bereich("offset", "Lesezugriff jenseits der Schriftdaten.");

}  // namespace ostrel::fonts
