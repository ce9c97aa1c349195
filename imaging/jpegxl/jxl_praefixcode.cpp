// Prefix codes as Brotli writes them: simple codes of up to four symbols, or code lengths
// coded with a code-length code; canonical codes in an 8-bit root table with
// second-level tables for longer words (the shared builder).
#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_entropie_intern.h"
#include "imaging/jpegxl/jxl_tabellen_intern.h"
#include "imaging/praefixcode_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

}  // namespace

// Accepts only complete codes: lengths 1, 2, 2 fill 1/2 + 1/4 + 1/4 = 1, while 1, 2 leaves a gap
// and returns false. It reports failure instead of throwing so that the caller can say which code
// was broken.
bool JpegXlPrefixCode::BaueTabelle(const std::vector<std::uint8_t>& laengen, std::vector<JpegXlHuffmanCode>& tabelle) {
  const praefix::Zaehlung z = praefix::Zaehle(laengen);
  if (z.ZuLang || z.Art != praefix::Fuellung::Vollstaendig) return false;
  // A root entry of a long word's prefix holds the subtable's total bits and its start
  // relative to the prefix; a subtable entry holds the bits after the root's eight.
  praefix::BaueTabelle(
      z, praefix::KanonischeFolge(laengen, z), praefix::HoechsteWurzelBits, tabelle,
      [](int l, int tiefe, std::uint16_t s) { return JpegXlHuffmanCode{static_cast<std::uint8_t>(l - tiefe), s}; },
      [](std::uint32_t p, int bits, std::uint32_t start) {
        return JpegXlHuffmanCode{static_cast<std::uint8_t>(praefix::HoechsteWurzelBits + bits), static_cast<std::uint16_t>(start - p)};
      });
  return true;
}

JpegXlPrefixCode JpegXlPrefixCode::Read(JpegXlBitReader& r, std::int32_t groesse) {
  JpegXlPrefixCode code;
  // An alphabet of at most one symbol costs no bits: every table entry has length 0 and value 0,
  // and nothing is read.
  if (groesse < 2) {
    code.Table.assign(256, {0, 0});
    return code;
  }
  if (groesse > 32768) Kaputt("ein Alphabet der Groesse " + std::to_string(groesse) + " ist unzulaessig.");
  // The value 1 selects the simple form. Any other value is the number of leading entries left out
  // of the code-length code, which then stay 0.
  const std::uint32_t hskip = r.ReadLenient(2);
  std::vector<std::uint8_t> laengen(static_cast<std::size_t>(groesse), 0);
  if (hskip == 1) {
    int bits = 0;
    while ((1 << bits) < groesse) ++bits;
    // Symbols are stored in just enough bits for the alphabet, 5 bits for 18 symbols. Values up to
    // 31 can then occur, hence the range check after each read.
    const int nsym = static_cast<int>(r.ReadLenient(2)) + 1;
    int sym[4];
    for (int i = 0; i < nsym; ++i) {
      sym[i] = static_cast<int>(r.ReadLenient(bits));
      if (sym[i] >= groesse) Kaputt("ein Symbol des einfachen Codes liegt ausserhalb des Alphabets.");
    }
    // A repeated symbol would overwrite its own length in laengen and leave the code incomplete.
    for (int i = 0; i < nsym; ++i)
      for (int j = i + 1; j < nsym; ++j)
        if (sym[i] == sym[j]) Kaputt("der einfache Code nennt ein Symbol doppelt.");
    // Each row from the second on fills the code exactly, for example 1/2 + 1/4 + 1/8 + 1/8. Row 4
    // is the second shape for four symbols, chosen by one more bit.
    static constexpr std::uint8_t kLaengen[5][4] = {{0}, {1, 1}, {1, 2, 2}, {2, 2, 2, 2}, {1, 2, 3, 3}};
    int art = nsym - 1;
    if (nsym == 4 && r.ReadLenient(1)) art = 4;
    if (nsym == 1) {
      // A single symbol has a word of length 0, so all 256 root entries return it without
      // consuming anything.
      code.Table.assign(256, {0, static_cast<std::uint16_t>(sym[0])});
      return code;
    }
    for (int i = 0; i < nsym; ++i) laengen[sym[i]] = kLaengen[art][i];
    if (!BaueTabelle(laengen, code.Table)) Kaputt("der Praefix-Code laesst sich nicht aufbauen.");
    return code;
  }
  // Complex code: the lengths of the code-length code first.
  std::uint8_t cll[18] = {};
  // raum counts the free share of the code in 32nds: lengths 1, 2, 2 take 16 + 8 + 8 and bring it
  // to 0. The loop then stops and the remaining lengths stay 0.
  int raum = 32, nichtNull = 0;
  for (int i = static_cast<int>(hskip); i < 18 && raum > 0; ++i) {
    const std::uint32_t p = r.PeekBits(4);
    r.Consume(jxl::CodeLaengenCode[p][0]);
    const std::uint8_t l = jxl::CodeLaengenCode[p][1];
    cll[jxl::CodeLaengenFolge[i]] = l;
    if (l) {
      raum -= 32 >> l;
      ++nichtNull;
    }
  }
  if (nichtNull != 1 && raum != 0) Kaputt("die Code-Laengen-Laengen ergeben keinen gueltigen Code.");
  std::vector<JpegXlHuffmanCode> cllTabelle;
  if (!BaueTabelle(std::vector<std::uint8_t>(cll, cll + 18), cllTabelle))
    Kaputt("die Tabelle der Code-Laengen laesst sich nicht aufbauen.");
  // A repeat code before any non-zero length repeats 8. vorher keeps the last non-zero length, so
  // zeros in between don't change it.
  int symbol = 0, vorher = 8, wiederholung = 0, wiederholLaenge = 0;
  // Free code space in units of a 15-bit word: a length of 1 takes 16384. When it is used up, the
  // remaining symbols keep length 0.
  int platz = 32768;
  while (symbol < groesse && platz > 0) {
    const JpegXlHuffmanCode& e = cllTabelle[r.PeekBits(5)];
    r.Consume(e.Bits);
    const int cl = e.Value;
    if (cl < 16) {
      laengen[symbol++] = static_cast<std::uint8_t>(cl);
      if (cl) {
        vorher = cl;
        platz -= 32768 >> cl;
      }
      wiederholung = 0;
      continue;
    }
    // Code 16 repeats the last non-zero length with 2 extra bits; the code above it writes zeros
    // with 3.
    const int extra = cl == 16 ? 2 : 3;
    const int neu = cl == 16 ? vorher : 0;
    if (wiederholLaenge != neu) {
      wiederholung = 0;
      wiederholLaenge = neu;
    }
    const int alt = wiederholung;
    // Consecutive repeats of the same value extend one run. Code 16 with extra 3 gives 6; another
    // with extra 1 gives (4 << 2) + 1 + 3 = 20, so 14 more lengths are written.
    if (wiederholung > 0) wiederholung = (wiederholung - 2) << extra;
    wiederholung += static_cast<int>(r.ReadLenient(extra)) + 3;
    const int delta = wiederholung - alt;
    // Has to precede the writing loop, which would otherwise run past the end of laengen.
    if (delta > groesse - symbol) Kaputt("eine Wiederholung ueberschreitet das Alphabet.");
    for (int k = 0; k < delta; ++k) laengen[symbol++] = static_cast<std::uint8_t>(neu);
    if (neu) platz -= delta << (15 - neu);
  }
  // Rejects both gaps, where platz stays positive, and oversubscribed codes, where it goes
  // negative.
  if (platz != 0) Kaputt("die Code-Laengen ergeben keinen vollstaendigen Code.");
  if (!BaueTabelle(laengen, code.Table)) Kaputt("der Praefix-Code laesst sich nicht aufbauen.");
  return code;
}

}  // namespace ostrel::imaging
