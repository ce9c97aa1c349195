/*
 * Splits CFF data into its two building blocks, DICT words and INDEX objects, reading through the
 * cursor z. LiesCffDictWort classifies one word from its first byte and sets Ende so that a caller
 * can step from word to word. LiesCffIndex checks the count, the offset size and the offset array
 * in that order, then turns neighbouring offsets into pairs of position and length.
 */
#include "fonts/cff_struktur_intern.h"

#include "base/fehler.h"

namespace ostrel::fonts {

CffDictWort LiesCffDictWort(const Lesezeiger& z, std::int64_t pos, std::int64_t ende) {
  CffDictWort w;
  w.Anfang = pos;
  const std::uint8_t b = z.U8(pos);
  w.Byte = b;
  // An operand of n bytes: cut when it reaches past the DICT or past the bytes.
  auto passt = [&](std::int64_t n) {
    // Ende is set only when the word fits. A cut word keeps Ende at 0, so a caller must look at
    // Art before stepping on.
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
    w.Art = CffDictWort::Art::Real;
    std::int64_t p = pos + 1;
    while (p < ende) {
      const std::uint8_t n = z.U8(p++);
      // Either half of a byte can hold the end mark: in 30, 0xE2, 0xA2, 0x5F the low nibble of the
      // last byte ends the word, and Ende is Anfang + 4.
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
      // Two bytes cover 108 to 1131: 247, 0 gives 108 and 250, 255 gives 768 + 255 + 108.
      w.Wert = (b - 247) * 256 + z.U8(pos + 1) + 108;
    }
  } else if (b >= 251 && b <= 254) {
    if (passt(2)) {
      w.Art = CffDictWort::Art::Zahl;
      w.Wert = -(b - 251) * 256 - z.U8(pos + 1) - 108;
    }
  } else {
    w.Art = CffDictWort::Art::Fremd;  // 31 and 255
    w.Ende = pos + 1;
  }
  return w;
}

template <class Zahl>
void LiesCffIndex(const Lesezeiger& z, std::int64_t position, const CffIndexRegeln& regeln,
                  std::vector<std::pair<Zahl, Zahl>>& objekte, std::int64_t& ende) {
  auto fehlt = [](const char* meldung) { throw BeschaedigteDaten(meldung); };
  const int zb = regeln.ZaehlerBytes;
  if (!z.Enthaelt(position, zb)) fehlt(regeln.KopfJenseits);
  const std::int64_t count = zb == 2 ? std::int64_t{z.U16(position)} : std::int64_t{z.U32(position)};
  objekte.clear();
  if (count == 0) {
    ende = position + zb;
    return;
  }
  if (!z.Enthaelt(position + zb, 1)) fehlt(regeln.OhneOffSize);
  const int offSize = z.U8(position + zb);
  if (offSize < 1 || offSize > 4) fehlt(regeln.UngueltigeOffSize);
  const std::int64_t offsets = position + zb + 1;
  // Checked before the reserve below, so a huge count fails here unless the bytes for its offsets
  // exist.
  if (!z.Enthaelt(offsets, (count + 1) * offSize)) fehlt(regeln.OffsetsJenseits);
  // Offsets count from 1, so basis is the byte before the data. With position 0, a two-byte count
  // of 2 and offSize 1, the offsets lie at 3 to 5, basis is 5 and offset 1 means byte 6.
  const std::int64_t basis = offsets + (count + 1) * offSize - 1;
  auto offset = [&](std::int64_t i) {
    std::int64_t w = 0;
    for (int k = 0; k < offSize; ++k) w = w << 8 | z.U8(offsets + i * offSize + k);
    return w;
  };
  objekte.reserve(static_cast<std::size_t>(count));
  std::int64_t vorher = offset(0);
  for (std::int64_t i = 0; i < count; ++i) {
    const std::int64_t naechst = offset(i + 1);
    if ((regeln.OffsetAbEins && vorher < 1) || !z.Enthaelt(basis + vorher, naechst - vorher))
      fehlt(regeln.ObjektJenseits);
    objekte.emplace_back(static_cast<Zahl>(basis + vorher), static_cast<Zahl>(naechst - vorher));
    vorher = naechst;
  }
  ende = basis + vorher;
}

template void LiesCffIndex(const Lesezeiger&, std::int64_t, const CffIndexRegeln&,
                           std::vector<std::pair<std::int32_t, std::int32_t>>&, std::int64_t&);
template void LiesCffIndex(const Lesezeiger&, std::int64_t, const CffIndexRegeln&,
                           std::vector<std::pair<std::int64_t, std::int64_t>>&, std::int64_t&);

}  // namespace ostrel::fonts
