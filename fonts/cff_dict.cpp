/*
 * Reads one DICT word, an operator or an operand, and reports its kind, its value and where the
 * next word starts. The caller loops over the words and must check for Abgeschnitten before using
 * Ende, which a cut operand leaves unset.
 */
#include "fonts/cff_dict_intern.h"

namespace ostrel::fonts {

CffDictWort LiesCffDictWort(const Lesezeiger& z, std::int64_t pos, std::int64_t ende) {
  CffDictWort w;
  w.Anfang = pos;
  const std::uint8_t b = z.U8(pos);
  w.Byte = b;
  // An operand of n bytes: cut when it reaches past the DICT or past the bytes.
  auto passt = [&](std::int64_t n) {
    if (pos + n <= ende && z.Enthaelt(pos, n)) {
      w.Ende = pos + n;
      return true;
    }
    w.Art = CffDictWort::Art::Abgeschnitten;
    return false;
  };
  if (b <= 27) {
    w.Art = CffDictWort::Art::Operator;
    w.Ende = pos + 1;
    if (b == 12) {
      if (pos + 2 > ende) {
        w.Art = CffDictWort::Art::Abgeschnitten;
        return w;
      }
      w.Zweites = z.U8(pos + 1);
      w.Ende = pos + 2;
    }
  } else if (b == 28) {
    if (passt(3)) {
      w.Art = CffDictWort::Art::Zahl;
      w.Wert = z.S16(pos + 1);
    }
  } else if (b == 29) {
    if (passt(5)) {
      w.Art = CffDictWort::Art::Zahl;
      w.Wert = z.S32(pos + 1);
    }
  } else if (b == 30) {
    // The digits are only skipped, up to the first half-byte F. Beendet stays unset when the DICT
    // ends before one is found.
    w.Art = CffDictWort::Art::Real;
    std::int64_t p = pos + 1;
    while (p < ende) {
      const std::uint8_t n = z.U8(p++);
      if ((n >> 4) == 0x0F || (n & 0x0F) == 0x0F) {
        w.Beendet = true;
        break;
      }
    }
    w.Ende = p;
  } else if (b >= 32 && b <= 246) {
    w.Art = CffDictWort::Art::Zahl;
    w.Wert = b - 139;
    w.Ende = pos + 1;
  } else if (b >= 247 && b <= 250) {
    if (passt(2)) {
      w.Art = CffDictWort::Art::Zahl;
      // The bytes 250 and 124 give 3 * 256 + 124 + 108 = 1000.
      w.Wert = (b - 247) * 256 + z.U8(pos + 1) + 108;
    }
  } else if (b >= 251 && b <= 254) {
    if (passt(2)) {
      w.Art = CffDictWort::Art::Zahl;
      // The mirror image of the form above: 254 and 124 give -1000.
      w.Wert = -(b - 251) * 256 - z.U8(pos + 1) - 108;
    }
  } else {
    w.Art = CffDictWort::Art::Fremd;  // 31 and 255
    w.Ende = pos + 1;
  }
  return w;
}

}  // namespace ostrel::fonts
