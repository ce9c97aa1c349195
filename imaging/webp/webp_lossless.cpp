// The lossless WebP bitstream: header, transforms, prefix codes, colour cache, LZ77
// and the inverse transforms, read least significant bit first.
//
// Prefix codes are walked one code bit at a time through the counts per length, as the
// canonical code is defined; the reader takes whole bytes but never loads one that the
// bits consumed do not need, so the point where a short stream fails is the one a
// byte-by-byte reader has.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/jpeg/bitleser.h"
#include "imaging/lz77_distanzen.h"
#include "imaging/praefixcode_intern.h"
#include "imaging/vormultipliziert_intern.h"
#include "imaging/webp/vp8l_intern.h"
#include "imaging/webp/vp8l_tabellen.h"
#include "imaging/webp/webp_decoder.h"

namespace ostrel::imaging {
namespace vp8l {
namespace {

constexpr std::uint8_t Signatur = 0x2F;
// A stream may end this many bytes early when the bits it lacks would be zeros.
constexpr std::int64_t NullbytesNachDemEnde = 9;
constexpr int HoechstensBitsJeLesen = 24;
constexpr int HoechstensCodelaenge = 15;
constexpr int HoechstensCacheBits = 11;
// Five codes per group; more than this many codes in one image are refused.
constexpr std::int64_t HoechstensCodes = 100'000;
constexpr int CodesJeGruppe = 5;
constexpr int LiteralSymbole = 256;
constexpr int LaengenSymbole = 24;
constexpr int DistanzSymbole = 40;
constexpr int CodeLaengenSymbole = 19;
constexpr int StartLaenge = 8;  // the previous non-zero length before any was read

[[noreturn]] void Kaputt(const std::string& meldung) { throw BeschaedigteDaten(meldung); }

class BitReader {
 public:
  // `tabellen`: prefix codes also get a lookup table (see HuffmanTree). Both ways decode
  // the same symbols and fail at the same bit; the bit-serial walk stays as the
  // reference they are compared against.
  explicit BitReader(Bytes daten, bool tabellen = true) : daten_(daten), tabellen_(tabellen) {}
  bool MitTabellen() const noexcept { return tabellen_; }

  std::uint32_t ReadBits(int n) {
    if (n == 0) return 0;
    if (n > HoechstensBitsJeLesen) Kaputt("VP8L: unzulaessige Bitanzahl " + std::to_string(n) + ".");
    if (vorrat_.Anzahl < n) Fuelle(n);
    return vorrat_.Nimm(n);
  }

  // Loads until at least `n` bits (n <= 56) are buffered or the allowance is used up,
  // without failing: the caller consumes and fails only on bits it really needs.
  void FuelleSoweitMoeglich(int n) {
    while (vorrat_.Anzahl < n) {
      if (position_ + 8 <= Groesse() && vorrat_.Anzahl <= 56 - 8) {
        LadeAcht();
        continue;
      }
      if (position_ >= Groesse() + NullbytesNachDemEnde) return;
      if (position_ < Groesse()) {
        vorrat_.Lege(daten_[static_cast<std::size_t>(position_)]);
      } else {
        vorrat_.LegeNullen();
      }
      ++position_;
    }
  }

  std::uint64_t Puffer() const noexcept { return vorrat_.Wert; }
  int Bits() const noexcept { return vorrat_.Anzahl; }
  void Verbrauche(int n) noexcept { vorrat_.Verbrauche(n); }
  [[noreturn]] static void ZuEnde() { Kaputt("VP8L: Bitstrom vorzeitig zu Ende."); }

 private:
  std::int64_t Groesse() const noexcept { return static_cast<std::int64_t>(daten_.size()); }

  void Fuelle(int n) {
    FuelleSoweitMoeglich(n);
    if (vorrat_.Anzahl < n) ZuEnde();
  }

  // Whole bytes that fit into the buffer, taken at once where the data has them.
  void LadeAcht() {
    std::uint64_t wert;
    std::memcpy(&wert, daten_.data() + position_, 8);
    if constexpr (std::endian::native == std::endian::big) wert = __builtin_bswap64(wert);
    const int bytes = (63 - vorrat_.Anzahl) >> 3;
    vorrat_.LegeAcht(wert, bytes);
    position_ += bytes;
  }

  Bytes daten_;
  bool tabellen_ = true;
  std::int64_t position_ = 0;
  bitleser::Bitvorrat<Bitfolge::LsbZuerst> vorrat_;
};

struct HuffmanTree {
  int Kind = 0;  // 1 one symbol (no bits), 2 two symbols (one bit), 0 canonical
  int Symbol0 = 0;
  int Symbol1 = 0;
  std::array<std::int32_t, 16> Counts{};
  std::vector<std::uint16_t> Symbols;

  static HuffmanTree Simple(int kind, int s0, int s1) {
    HuffmanTree t;
    t.Kind = kind;
    t.Symbol0 = s0;
    t.Symbol1 = s1;
    return t;
  }

  // Lookup of the next TabellenBits stream bits: the symbol in the low 16 bits and its
  // code length above them, or 0 where the word is free, which the bit-serial walk then
  // refuses exactly as without the table. A word longer than the root's bits continues
  // in a second table for its first TabellenBits bits: the root entry holds Verweis, the
  // second table's bits at 16 and its start in the low 16 bits (at most 256 + 256 * 128
  // entries); its entries are the root's kind with the word's full length.
  static constexpr std::uint32_t Verweis = 0x80000000u;
  std::vector<std::uint32_t> Tabelle;
  int TabellenBits = 0;

  // The table hit in line, where every pixel's four or five codes pass; the rest (two
  // symbols, free words, the end of the stream) out of line.
  [[gnu::always_inline]] int Decode(BitReader& r) const {
    if (Kind == 1) return Symbol0;
    if (Kind == 0 && TabellenBits > 0) {
      if (r.Bits() < HoechstensCodelaenge) r.FuelleSoweitMoeglich(HoechstensCodelaenge);
      if (r.Bits() >= TabellenBits) {
        const std::uint64_t bits = r.Puffer();
        std::uint32_t e = Tabelle[static_cast<std::size_t>(bits & ((1u << TabellenBits) - 1))];
        if (e & Verweis) [[unlikely]] {
          // Bits past the buffered ones read as zeros here: a word longer than what is
          // there is left to the walk, which fails on it.
          const std::uint32_t zweite = static_cast<std::uint32_t>(bits >> TabellenBits) & ((1u << ((e >> 16) & 0xF)) - 1);
          e = Tabelle[(e & 0xFFFF) + zweite];
          if (static_cast<int>(e >> 16) > r.Bits()) e = 0;
        }
        if (e != 0) {
          r.Verbrauche(static_cast<int>(e >> 16));
          return static_cast<int>(e & 0xFFFF);
        }
      }
    }
    return DecodeLangsam(r);
  }

  [[gnu::noinline]] int DecodeLangsam(BitReader& r) const {
    if (Kind == 2) return r.ReadBits(1) ? Symbol1 : Symbol0;
    r.FuelleSoweitMoeglich(HoechstensCodelaenge);
    const std::uint64_t bits = r.Puffer();
    const int verfuegbar = r.Bits();
    int code = 0, first = 0, index = 0;
    for (int laenge = 1; laenge <= HoechstensCodelaenge; ++laenge) {
      if (laenge > verfuegbar) BitReader::ZuEnde();
      code |= static_cast<int>((bits >> (laenge - 1)) & 1);
      const int anzahl = Counts[laenge];
      if (code - first < anzahl) {
        r.Verbrauche(laenge);
        return Symbols[static_cast<std::size_t>(index + code - first)];
      }
      index += anzahl;
      first = (first + anzahl) * 2;
      code *= 2;
    }
    Kaputt("VP8L: ungueltiger Huffman-Code.");
  }
};

HuffmanTree BuildHuffman(const std::vector<std::uint8_t>& laengen, bool tabelle) {
  const praefix::Zaehlung z = praefix::Zaehle(laengen);
  if (z.ZuLang) Kaputt("VP8L: ungueltige Huffman-Codelaenge.");
  if (z.Kodiert == 0) Kaputt("VP8L: leerer Huffman-Code.");
  if (z.Kodiert == 1) return HuffmanTree::Simple(1, z.Letztes, 0);
  if (z.Art == praefix::Fuellung::Uebervoll) Kaputt("VP8L: uebervollstaendiger Huffman-Code.");
  HuffmanTree t;
  t.Kind = 0;
  t.Counts = z.Anzahl;
  t.Symbols = praefix::KanonischeFolge(laengen, z);
  if (tabelle) {
    t.TabellenBits = std::min(z.Laengste, praefix::HoechsteWurzelBits);
    praefix::BaueTabelle(
        z, t.Symbols, t.TabellenBits, t.Tabelle,
        [](int l, int, std::uint16_t s) { return static_cast<std::uint32_t>(l) << 16 | s; },
        [](std::uint32_t, int bits, std::uint32_t start) {
          return HuffmanTree::Verweis | static_cast<std::uint32_t>(bits) << 16 | start;
        });
  }
  return t;
}

HuffmanTree ReadHuffmanCode(int alphabet, BitReader& r) {
  if (r.ReadBits(1) == 1) {
    const int zwei = static_cast<int>(r.ReadBits(1));
    const int s0 = static_cast<int>(r.ReadBits(r.ReadBits(1) == 1 ? 8 : 1));
    const int s1 = zwei ? static_cast<int>(r.ReadBits(8)) : 0;
    if (s0 >= alphabet || (zwei && s1 >= alphabet))
      Kaputt("VP8L: einfacher Huffman-Code mit Symbol ausserhalb des Alphabets.");
    // The two symbols are a code of two 1-bit lengths: the smaller symbol has word 0,
    // whichever comes first, and two equal symbols are one symbol read with no bits.
    if (!zwei || s0 == s1) return HuffmanTree::Simple(1, s0, 0);
    return HuffmanTree::Simple(2, std::min(s0, s1), std::max(s0, s1));
  }
  std::vector<std::uint8_t> clLaengen(CodeLaengenSymbole, 0);
  const int anzahl = static_cast<int>(r.ReadBits(4)) + 4;
  for (int i = 0; i < anzahl; ++i) clLaengen[CodeLaengenFolge[i]] = static_cast<std::uint8_t>(r.ReadBits(3));
  const HuffmanTree clCode = BuildHuffman(clLaengen, r.MitTabellen());

  int budget = alphabet;
  if (r.ReadBits(1) == 1) {
    const int t = static_cast<int>(r.ReadBits(3));
    budget = static_cast<int>(r.ReadBits(2 + 2 * t)) + 2;
    if (budget > alphabet) Kaputt("VP8L: max_symbol groesser als das Alphabet.");
  }
  std::vector<std::uint8_t> laengen(static_cast<std::size_t>(alphabet), 0);
  int symbol = 0, vorige = StartLaenge;
  while (symbol < alphabet && budget > 0) {
    --budget;
    const int cl = clCode.Decode(r);
    if (cl < 16) {
      laengen[static_cast<std::size_t>(symbol++)] = static_cast<std::uint8_t>(cl);
      if (cl != 0) vorige = cl;
      continue;
    }
    int wiederholung, wert = 0;
    if (cl == 16) {
      wiederholung = 3 + static_cast<int>(r.ReadBits(2));
      wert = vorige;
    } else if (cl == 17) {
      wiederholung = 3 + static_cast<int>(r.ReadBits(3));
    } else {
      wiederholung = 11 + static_cast<int>(r.ReadBits(7));
    }
    if (symbol + wiederholung > alphabet) Kaputt("VP8L: Code-Laengen-Wiederholung ueberlaeuft das Alphabet.");
    for (int k = 0; k < wiederholung; ++k) laengen[static_cast<std::size_t>(symbol++)] = static_cast<std::uint8_t>(wert);
  }
  return BuildHuffman(laengen, r.MitTabellen());
}

struct HuffmanGroup {
  HuffmanTree Green, Red, Blue, Alpha, Distance;
  bool NurGruen = false;        // red, blue and alpha are single symbols
  std::uint32_t OhneGruen = 0;  // their ARGB word then
};

HuffmanGroup ReadHuffmanGroup(int cacheGroesse, BitReader& r) {
  HuffmanGroup g;
  g.Green = ReadHuffmanCode(LiteralSymbole + LaengenSymbole + cacheGroesse, r);
  g.Red = ReadHuffmanCode(LiteralSymbole, r);
  g.Blue = ReadHuffmanCode(LiteralSymbole, r);
  g.Alpha = ReadHuffmanCode(LiteralSymbole, r);
  g.Distance = ReadHuffmanCode(DistanzSymbole, r);
  g.NurGruen = g.Red.Kind == 1 && g.Blue.Kind == 1 && g.Alpha.Kind == 1;
  if (g.NurGruen)
    g.OhneGruen = static_cast<std::uint32_t>(g.Alpha.Symbol0) << 24 | static_cast<std::uint32_t>(g.Red.Symbol0) << 16 |
                  static_cast<std::uint32_t>(g.Blue.Symbol0);
  return g;
}

int GetCopyValue(int k, BitReader& r) {
  if (k < 0) Kaputt("VP8L: negatives LZ77-Symbol.");
  if (k < 4) return k + 1;
  const int e = (k - 2) >> 1;
  return ((2 + (k & 1)) << e) + static_cast<int>(r.ReadBits(e)) + 1;
}

std::int64_t PlaneCodeToDistance(std::int32_t w, int c) {
  if (c > 120) return c - 120;
  const std::int64_t d = Distanzkarte[c - 1][0] + std::int64_t{Distanzkarte[c - 1][1]} * w;
  return d < 1 ? 1 : d;
}

inline std::uint32_t CacheIndex(std::uint32_t wort, int bits) {
  return (wort * FarbCacheFaktor) >> (32 - bits);
}

struct MetaBild {
  ArgbWoerter Pixel;
  int Bits = 0;
  std::int32_t Breite = 0;
};

ArgbWoerter DecodeImageData(std::int32_t w, std::int32_t h, int cacheBits,
                                           const std::vector<HuffmanGroup>& gruppen, const MetaBild* meta,
                                           BitReader& r) {
  const std::int64_t gesamt = std::int64_t{w} * h;
  // The loop below ends only once every pixel is written (a copy never passes the end).
  ArgbWoerter pixel(static_cast<std::size_t>(gesamt));
  std::vector<std::uint32_t> cache(cacheBits > 0 ? std::size_t{1} << cacheBits : 0, 0);
  const int cacheGroesse = static_cast<int>(cache.size());
  std::int64_t p = 0;
  std::int32_t x = 0, y = 0;
  auto rueckeVor = [&] {
    ++p;
    if (++x == w) {
      x = 0;
      ++y;
    }
  };
  // The cache takes the pixels in raster order, but only its lookups read it: pixels are
  // entered just before one, up to the current pixel, which leaves it as entering each
  // at once would. Every word is stored, without a test: the stores are independent, where
  // a test for a repeat of the last word mispredicted on photos.
  std::int64_t gemerkt = 0;
  auto holeNach = [&] {
    for (; gemerkt < p; ++gemerkt) {
      const std::uint32_t wort = pixel[static_cast<std::size_t>(gemerkt)];
      cache[CacheIndex(wort, cacheBits)] = wort;
    }
  };
  // The group changes only where a pixel starts a new tile of the meta image (its
  // column a multiple of the tile width, which a new row's first pixel is too) or where a
  // copy lands; elsewhere the previous pixel's group holds.
  const HuffmanGroup* g = &gruppen[0];
  const std::int32_t kachel = meta ? (std::int32_t{1} << meta->Bits) - 1 : 0;
  bool gelandet = true;
  while (p < gesamt) {
    if (meta && (gelandet || (x & kachel) == 0)) {
      const std::uint32_t nummer =
          (meta->Pixel[static_cast<std::size_t>((x >> meta->Bits) + std::int64_t{meta->Breite} * (y >> meta->Bits))] >> 8) &
          0xFFFF;
      if (nummer >= gruppen.size()) Kaputt("VP8L: Meta-Huffman-Index ausserhalb der Gruppen.");
      g = &gruppen[nummer];
      gelandet = false;
    }
    const int s = g->Green.Decode(r);
    if (s < LiteralSymbole) {
      std::uint32_t wort;
      if (g->NurGruen) {
        // Red, blue and alpha of one symbol each read no bits: only green varies.
        wort = g->OhneGruen | static_cast<std::uint32_t>(s) << 8;
      } else {
        const std::uint32_t rot = static_cast<std::uint32_t>(g->Red.Decode(r));
        const std::uint32_t blau = static_cast<std::uint32_t>(g->Blue.Decode(r));
        const std::uint32_t alpha = static_cast<std::uint32_t>(g->Alpha.Decode(r));
        wort = alpha << 24 | rot << 16 | static_cast<std::uint32_t>(s) << 8 | blau;
      }
      pixel[static_cast<std::size_t>(p)] = wort;
      rueckeVor();
    } else if (s < LiteralSymbole + LaengenSymbole) {
      const std::int64_t laenge = GetCopyValue(s - LiteralSymbole, r);
      const int distanzCode = GetCopyValue(g->Distance.Decode(r), r);
      const std::int64_t distanz = PlaneCodeToDistance(w, distanzCode);
      if (distanz > p || distanz < 1 || laenge > gesamt - p) Kaputt("VP8L: ungueltige LZ77-Rueckwaertsreferenz.");
      // Forward, word by word: a distance below the length repeats what this copy wrote.
      std::uint32_t* ziel = pixel.data() + p;
      const std::uint32_t* quelle = ziel - distanz;
      for (std::int64_t k = 0; k < laenge; ++k) ziel[k] = quelle[k];
      p += laenge;
      gelandet = true;
      const std::int64_t neuX = x + laenge;
      y += static_cast<std::int32_t>(neuX / w);
      x = static_cast<std::int32_t>(neuX % w);
    } else {
      const int index = s - LiteralSymbole - LaengenSymbole;
      if (index >= cacheGroesse) Kaputt("VP8L: Farb-Cache-Index ohne Farb-Cache.");
      holeNach();
      const std::uint32_t wort = cache[static_cast<std::size_t>(index)];
      pixel[static_cast<std::size_t>(p)] = wort;
      rueckeVor();
    }
  }
  return pixel;
}

inline std::int32_t Aufgerundet(std::int32_t w, int bits) { return (w + (1 << bits) - 1) >> bits; }

ArgbWoerter DecodeImageStream(std::int32_t w, std::int32_t h, bool hauptbild, BitReader& r) {
  int cacheBits = 0;
  if (r.ReadBits(1) == 1) {
    cacheBits = static_cast<int>(r.ReadBits(4));
    if (cacheBits < 1 || cacheBits > HoechstensCacheBits)
      Kaputt("Ungueltige VP8L-Farb-Cache-Bits " + std::to_string(cacheBits) + ".");
  }
  MetaBild meta;
  bool mitMeta = false;
  std::size_t gruppenZahl = 1;
  if (hauptbild && r.ReadBits(1) == 1) {
    mitMeta = true;
    meta.Bits = static_cast<int>(r.ReadBits(3)) + 2;
    meta.Breite = Aufgerundet(w, meta.Bits);
    meta.Pixel = DecodeImageStream(meta.Breite, Aufgerundet(h, meta.Bits), false, r);
    std::uint32_t groesste = 0;
    for (const std::uint32_t wort : meta.Pixel) groesste = std::max(groesste, (wort >> 8) & 0xFFFF);
    gruppenZahl = std::size_t{groesste} + 1;
    if (static_cast<std::int64_t>(gruppenZahl) * CodesJeGruppe > HoechstensCodes) Kaputt("VP8L: zu viele Huffman-Gruppen.");
  }
  std::vector<HuffmanGroup> gruppen;
  gruppen.reserve(gruppenZahl);
  const int cacheGroesse = cacheBits > 0 ? 1 << cacheBits : 0;
  for (std::size_t i = 0; i < gruppenZahl; ++i) gruppen.push_back(ReadHuffmanGroup(cacheGroesse, r));
  return DecodeImageData(w, h, cacheBits, gruppen, mitMeta ? &meta : nullptr, r);
}

// ---- Transforms --------------------------------------------------------------------

enum : int { Praediktor = 0, Farbquer = 1, GruenAbziehen = 2, Farbindex = 3 };

struct Transform {
  int Kind = 0;
  int SizeBits = 0;
  std::int32_t BlocksPerRow = 0;
  ArgbWoerter Data;
  int ColorCount = 0;
  int PackBits = 0;
  std::int32_t InputWidth = 0;
  std::int32_t OutputWidth = 0;
};

inline std::uint32_t AddPixels(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t ag = (a & 0xFF00FF00u) + (b & 0xFF00FF00u);
  const std::uint32_t rb = (a & 0x00FF00FFu) + (b & 0x00FF00FFu);
  return (ag & 0xFF00FF00u) | (rb & 0x00FF00FFu);
}

Transform ReadTransform(int kind, std::int32_t w, std::int32_t h, BitReader& r) {
  if (kind > 3) Kaputt("Unbekannte VP8L-Transformation " + std::to_string(kind) + ".");
  Transform t;
  t.Kind = kind;
  t.OutputWidth = w;
  t.InputWidth = w;
  if (kind == GruenAbziehen) return t;
  if (kind == Farbindex) {
    t.ColorCount = static_cast<int>(r.ReadBits(8)) + 1;
    t.Data = DecodeImageStream(t.ColorCount, 1, false, r);
    for (std::size_t i = 1; i < t.Data.size(); ++i) t.Data[i] = AddPixels(t.Data[i], t.Data[i - 1]);
    t.PackBits = t.ColorCount <= 2 ? 3 : t.ColorCount <= 4 ? 2 : t.ColorCount <= 16 ? 1 : 0;
    t.OutputWidth = Aufgerundet(w, t.PackBits);
    return t;
  }
  t.SizeBits = static_cast<int>(r.ReadBits(3)) + 2;
  t.BlocksPerRow = Aufgerundet(w, t.SizeBits);
  t.Data = DecodeImageStream(t.BlocksPerRow, Aufgerundet(h, t.SizeBits), false, r);
  return t;
}

inline std::uint32_t Average2(std::uint32_t a, std::uint32_t b) {
  return (((a ^ b) & 0xFEFEFEFEu) >> 1) + (a & b);
}

inline int Kanal(std::uint32_t w, int s) { return static_cast<int>((w >> s) & 0xFF); }

inline int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

inline int Sub3(int a, int b, int c) {
  const int pb = b - c;
  const int pa = a - c;
  return std::abs(pb) - std::abs(pa);
}

inline std::uint32_t Select(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  int summe = 0;
  for (int s = 0; s < 32; s += 8) summe += Sub3(Kanal(a, s), Kanal(b, s), Kanal(c, s));
  return summe <= 0 ? a : b;
}

inline std::uint32_t ClampAddSubtractFull(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t w = 0;
  for (int s = 0; s < 32; s += 8)
    w |= static_cast<std::uint32_t>(Clamp255(Kanal(a, s) + Kanal(b, s) - Kanal(c, s))) << s;
  return w;
}

inline std::uint32_t ClampAddSubtractHalf(std::uint32_t a, std::uint32_t b) {
  std::uint32_t w = 0;
  for (int s = 0; s < 32; s += 8) {
    const int ka = Kanal(a, s);
    w |= static_cast<std::uint32_t>(Clamp255(ka + (ka - Kanal(b, s)) / 2)) << s;
  }
  return w;
}

// `i` is the index of a pixel that is neither in row 0 nor in column 0.
inline std::uint32_t Predict(int modus, const std::uint32_t* px, std::int64_t i, std::int32_t w) {
  const std::uint32_t L = px[i - 1];
  const std::uint32_t T = px[i - w];
  const std::uint32_t TR = px[i - w + 1];  // at the last column: the row's first pixel
  const std::uint32_t TL = px[i - w - 1];
  switch (modus) {
    case 0: return 0xFF000000u;
    case 1: return L;
    case 2: return T;
    case 3: return TR;
    case 4: return TL;
    case 5: return Average2(Average2(L, TR), T);
    case 6: return Average2(L, TL);
    case 7: return Average2(L, T);
    case 8: return Average2(TL, T);
    case 9: return Average2(T, TR);
    case 10: return Average2(Average2(L, TL), Average2(T, TR));
    case 11: return Select(T, L, TL);
    case 12: return ClampAddSubtractFull(L, T, TL);
    case 13: return ClampAddSubtractHalf(Average2(L, T), TL);
    default: return L;  // modes beyond the defined ones predict from the left
  }
}

// One mode over a run of pixels [von, bis) of a row: the mode chosen once per block, so
// each loop is the one predictor (those without the left neighbour vectorise).
template <int Modus>
void Lauf(std::uint32_t* p, std::int64_t von, std::int64_t bis, std::int32_t w) {
  for (std::int64_t i = von; i < bis; ++i) p[i] = AddPixels(p[i], Predict(Modus, p, i, w));
}

#if defined(__SSE2__)
// The three modes that clamp or compare per channel, in SSE2 (every x86-64 has it): each
// pixel waits for its left neighbour, so the chain through it must be short. The left
// pixel stays in a register; the byte-wise add of the residual is AddPixels, the
// saturating pack the clamp to 0..255, and the sum of absolute differences over a word's
// four bytes the comparison of Select.
inline __m128i Wort(std::uint32_t w) { return _mm_cvtsi32_si128(static_cast<int>(w)); }
inline std::uint32_t AlsWort(__m128i v) { return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v)); }

template <int Modus>
void LaufSse2(std::uint32_t* p, std::int64_t von, std::int64_t bis, std::int32_t w) {
  const __m128i null = _mm_setzero_si128();
  if constexpr (Modus == 11) {
    std::uint32_t L = p[von - 1];
    for (std::int64_t i = von; i < bis; ++i) {
      const std::uint32_t T = p[i - w], TL = p[i - w - 1];
      const __m128i tl = Wort(TL);
      // Select(T, L, TL): T where L is no nearer to TL than T is, else L.
      const int abstandT = _mm_cvtsi128_si32(_mm_sad_epu8(Wort(T), tl));
      const int abstandL = _mm_cvtsi128_si32(_mm_sad_epu8(Wort(L), tl));
      L = AddPixels(p[i], abstandL <= abstandT ? T : L);
      p[i] = L;
    }
  } else if constexpr (Modus == 12) {
    __m128i L = Wort(p[von - 1]);
    for (std::int64_t i = von; i < bis; ++i) {
      const __m128i d = _mm_sub_epi16(_mm_unpacklo_epi8(Wort(p[i - w]), null), _mm_unpacklo_epi8(Wort(p[i - w - 1]), null));
      const __m128i vorhersage = _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(L, null), d), null);
      L = _mm_add_epi8(vorhersage, Wort(p[i]));
      p[i] = AlsWort(L);
    }
  } else {
    static_assert(Modus == 13);
    __m128i L = _mm_unpacklo_epi8(Wort(p[von - 1]), null);
    for (std::int64_t i = von; i < bis; ++i) {
      const __m128i t = _mm_unpacklo_epi8(Wort(p[i - w]), null);
      const __m128i tl = _mm_unpacklo_epi8(Wort(p[i - w - 1]), null);
      const __m128i mittel = _mm_srli_epi16(_mm_add_epi16(L, t), 1);
      // (mittel - tl) / 2, rounded toward zero as the integer division is.
      const __m128i d = _mm_sub_epi16(mittel, tl);
      const __m128i halb = _mm_srai_epi16(_mm_add_epi16(d, _mm_srli_epi16(d, 15)), 1);
      const __m128i vorhersage = _mm_packus_epi16(_mm_add_epi16(mittel, halb), null);
      const __m128i wort = _mm_add_epi8(vorhersage, Wort(p[i]));
      p[i] = AlsWort(wort);
      L = _mm_unpacklo_epi8(wort, null);
    }
  }
}
#endif

using LaufFunktion = void (*)(std::uint32_t*, std::int64_t, std::int64_t, std::int32_t);
constexpr LaufFunktion LaeufeSkalar[14] = {Lauf<0>, Lauf<1>, Lauf<2>,  Lauf<3>,  Lauf<4>,  Lauf<5>,  Lauf<6>,
                                           Lauf<7>, Lauf<8>, Lauf<9>, Lauf<10>, Lauf<11>, Lauf<12>, Lauf<13>};
#if defined(__SSE2__)
constexpr LaufFunktion Laeufe[14] = {Lauf<0>, Lauf<1>, Lauf<2>,  Lauf<3>,  Lauf<4>,  Lauf<5>,  Lauf<6>,
                                     Lauf<7>, Lauf<8>, Lauf<9>, Lauf<10>, LaufSse2<11>, LaufSse2<12>, LaufSse2<13>};
#else
constexpr const LaufFunktion (&Laeufe)[14] = LaeufeSkalar;
#endif

// Row y of the predictor; rows above hold the predictor's output already.
void InversePredictorZeile(const Transform& t, std::uint32_t* p, std::int32_t w, std::int32_t y) {
  if (y == 0) {
    p[0] = AddPixels(p[0], 0xFF000000u);
    for (std::int32_t x = 1; x < w; ++x) p[x] = AddPixels(p[x], p[x - 1]);
    return;
  }
  const std::int64_t zeile = std::int64_t{y} * w;
  p[zeile] = AddPixels(p[zeile], p[zeile - w]);
  const std::uint32_t* modi = t.Data.data() + std::int64_t{t.BlocksPerRow} * (y >> t.SizeBits);
  for (std::int32_t x = 1; x < w;) {
    const std::int32_t block = x >> t.SizeBits;
    const std::int32_t ende = static_cast<std::int32_t>(std::min<std::int64_t>(w, std::int64_t{block + 1} << t.SizeBits));
    const int modus = static_cast<int>((modi[block] >> 8) & 0xFF);
    // Modes beyond the defined ones predict from the left.
    Laeufe[modus < 14 ? modus : 1](p, zeile + x, zeile + ende, w);
    x = ende;
  }
}

void InversePredictor(const Transform& t, ArgbWoerter& px, std::int32_t w, std::int32_t h) {
  for (std::int32_t y = 0; y < h; ++y) InversePredictorZeile(t, px.data(), w, y);
}

inline int AlsVorzeichen(std::uint32_t b) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(b)); }

// Loops of a fixed eight pixels: those the compiler vectorises at any optimisation
// level that vectorises at all, where a loop of unknown length would stay scalar.
constexpr std::int32_t Achter = 8;

// The colour transform over n pixels with one block's factors (green to red in the low
// byte, green to blue, red to blue).
void FarbquerSkalar(std::uint32_t faktoren, std::uint32_t* p, std::int64_t n) {
  const int gruenZuRot = AlsVorzeichen(faktoren), gruenZuBlau = AlsVorzeichen(faktoren >> 8),
            rotZuBlau = AlsVorzeichen(faktoren >> 16);
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint32_t wort = p[i];
    const int gruen = AlsVorzeichen(wort >> 8);
    const int rot = (Kanal(wort, 16) + ((gruenZuRot * gruen) >> 5)) & 0xFF;
    const int blau = (Kanal(wort, 0) + ((gruenZuBlau * gruen) >> 5) + ((rotZuBlau * AlsVorzeichen(static_cast<std::uint32_t>(rot))) >> 5)) & 0xFF;
    p[i] = (wort & 0xFF00FF00u) | static_cast<std::uint32_t>(rot) << 16 | static_cast<std::uint32_t>(blau);
  }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, two per pixel: the low one blue (green above
// it), the high one red. A signed byte times a signed byte fits 16 bits, so each product
// and its arithmetic shift are the scalar ones; the sums keep only their low bytes.
void FarbquerSse2(std::uint32_t faktoren, std::uint32_t* p, std::int64_t n) {
  const std::int16_t gruenZuRot = static_cast<std::int16_t>(AlsVorzeichen(faktoren));
  const std::int16_t gruenZuBlau = static_cast<std::int16_t>(AlsVorzeichen(faktoren >> 8));
  const std::int16_t rotZuBlau = static_cast<std::int16_t>(AlsVorzeichen(faktoren >> 16));
  const __m128i ausGruen = _mm_set_epi16(gruenZuRot, gruenZuBlau, gruenZuRot, gruenZuBlau, gruenZuRot, gruenZuBlau,
                                         gruenZuRot, gruenZuBlau);
  const __m128i ausRot = _mm_set1_epi32(static_cast<std::uint16_t>(rotZuBlau));
  const __m128i agMaske = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
  std::int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed green in both lanes of each pixel.
    __m128i gruen = _mm_srai_epi16(x, 8);
    gruen = _mm_shufflehi_epi16(_mm_shufflelo_epi16(gruen, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
    __m128i summe = _mm_add_epi16(x, _mm_srai_epi16(_mm_mullo_epi16(gruen, ausGruen), 5));
    // The new red, signed, down into the blue lane.
    const __m128i rot = _mm_srli_epi32(_mm_srai_epi16(_mm_slli_epi16(summe, 8), 8), 16);
    summe = _mm_add_epi16(summe, _mm_srai_epi16(_mm_mullo_epi16(rot, ausRot), 5));
    const __m128i wort = _mm_or_si128(_mm_and_si128(x, agMaske), _mm_andnot_si128(agMaske, summe));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), wort);
  }
  FarbquerSkalar(faktoren, p + i, n - i);
}
#endif

void FarbquerLaufen(std::uint32_t faktoren, std::uint32_t* p, std::int64_t n) {
#if defined(__SSE2__)
  FarbquerSse2(faktoren, p, n);
#else
  FarbquerSkalar(faktoren, p, n);
#endif
}

void InverseColorZeile(const Transform& t, std::uint32_t* zeile, std::int32_t w, std::int32_t y) {
  const std::uint32_t* bloecke = t.Data.data() + std::int64_t{t.BlocksPerRow} * (y >> t.SizeBits);
  for (std::int32_t x = 0; x < w;) {
    const std::int32_t ende = std::min(w, ((x >> t.SizeBits) + 1) << t.SizeBits);
    FarbquerLaufen(bloecke[x >> t.SizeBits], zeile + x, ende - x);
    x = ende;
  }
}

void InverseColorTransform(const Transform& t, ArgbWoerter& px, std::int32_t w, std::int32_t h) {
  for (std::int32_t y = 0; y < h; ++y) InverseColorZeile(t, px.data() + std::int64_t{y} * w, w, y);
}

void InverseSubtractGreenZeile(std::uint32_t* zeile, std::int32_t w) {
  const auto eins = [](std::uint32_t& wort) {
    const std::uint32_t gruen = (wort >> 8) & 0xFF;
    wort = AddPixels(wort, gruen << 16 | gruen);
  };
  std::int32_t x = 0;
  for (; x + Achter <= w; x += Achter)
    for (std::int32_t k = 0; k < Achter; ++k) eins(zeile[x + k]);
  for (; x < w; ++x) eins(zeile[x]);
}

void InverseSubtractGreen(ArgbWoerter& px) {
  for (std::uint32_t& wort : px) {
    const std::uint32_t gruen = (wort >> 8) & 0xFF;
    wort = AddPixels(wort, gruen << 16 | gruen);
  }
}

ArgbWoerter InverseColorIndex(const Transform& t, const ArgbWoerter& px, std::int32_t h) {
  ArgbWoerter aus(static_cast<std::size_t>(std::int64_t{t.InputWidth} * h));
  const int bitsJePixel = 8 >> t.PackBits;
  const std::uint32_t maske = (1u << bitsJePixel) - 1;
  const int proWort = (1 << t.PackBits) - 1;
  auto farbe = [&](std::uint32_t index) {
    return index < static_cast<std::uint32_t>(t.ColorCount) ? t.Data[index] : 0u;
  };
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint32_t* ein = px.data() + std::int64_t{y} * t.OutputWidth;
    std::uint32_t* ziel = aus.data() + std::int64_t{y} * t.InputWidth;
    for (std::int32_t x = 0; x < t.InputWidth; ++x) {
      const std::uint32_t gruen = (ein[x >> t.PackBits] >> 8) & 0xFF;
      ziel[x] = t.PackBits == 0 ? farbe(gruen) : farbe((gruen >> ((x & proWort) * bitsJePixel)) & maske);
    }
  }
  return aus;
}

std::int32_t ApplyInverseTransform(const Transform& t, ArgbWoerter& px, std::int32_t w, std::int32_t h) {
  switch (t.Kind) {
    case Praediktor: InversePredictor(t, px, w, h); return w;
    case Farbquer: InverseColorTransform(t, px, w, h); return w;
    case GruenAbziehen: InverseSubtractGreen(px); return w;
    case Farbindex: px = InverseColorIndex(t, px, h); return t.InputWidth;
    default: Kaputt("Unbekannte VP8L-Transformation.");
  }
}

// Transforms read, main image decoded, inverse transforms applied; `fertig(y, zeile)` gets
// each row of `breite` final ARGB words in order. Without colour indexing (whose rows
// change width) the transforms run row by row, each row through all of them and on to
// `fertig` while in cache: those applied before the predictor on row y as it is reached,
// those after it one row late, as the predictor of row y reads row y - 1 in its own output.
template <class Fertig>
void DekodiereMitLeser(BitReader& r, std::int32_t breite, std::int32_t hoehe, ArgbWoerter& px, Fertig&& fertig) {
  std::vector<Transform> transforms;
  std::array<bool, 4> gelesen{};
  std::int32_t w = breite;
  while (r.ReadBits(1) == 1) {
    const int kind = static_cast<int>(r.ReadBits(2));
    if (gelesen[static_cast<std::size_t>(kind)]) Kaputt("VP8L: doppelte Transformation.");
    gelesen[static_cast<std::size_t>(kind)] = true;
    transforms.push_back(ReadTransform(kind, w, hoehe, r));
    w = transforms.back().OutputWidth;
  }
  px = DecodeImageStream(w, hoehe, true, r);
  if (gelesen[Farbindex]) {
    for (auto it = transforms.rbegin(); it != transforms.rend(); ++it) w = ApplyInverseTransform(*it, px, w, hoehe);
    if (w != breite) Kaputt("VP8L: Breite nach den Transformationen inkonsistent.");
    for (std::int32_t y = 0; y < hoehe; ++y) fertig(y, px.data() + std::int64_t{y} * w);
    return;
  }
  // In the order they apply; the predictor splits them.
  std::vector<const Transform*> vorher, nachher;
  const Transform* praediktor = nullptr;
  for (auto it = transforms.rbegin(); it != transforms.rend(); ++it) {
    if (it->Kind == Praediktor)
      praediktor = &*it;
    else
      (praediktor ? nachher : vorher).push_back(&*it);
  }
  const auto zeilenweise = [&](const std::vector<const Transform*>& liste, std::int32_t y) {
    std::uint32_t* zeile = px.data() + std::int64_t{y} * w;
    for (const Transform* t : liste) {
      if (t->Kind == Farbquer)
        InverseColorZeile(*t, zeile, w, y);
      else
        InverseSubtractGreenZeile(zeile, w);
    }
  };
  for (std::int32_t y = 0; y < hoehe; ++y) {
    zeilenweise(vorher, y);
    if (!praediktor) {
      fertig(y, px.data() + std::int64_t{y} * w);
      continue;
    }
    InversePredictorZeile(*praediktor, px.data(), w, y);
    if (y > 0) {
      zeilenweise(nachher, y - 1);
      fertig(y - 1, px.data() + std::int64_t{y - 1} * w);
    }
  }
  if (praediktor) {
    zeilenweise(nachher, hoehe - 1);
    fertig(hoehe - 1, px.data() + std::int64_t{hoehe - 1} * w);
  }
}

ArgbWoerter DekodiereMitLeser(BitReader& r, std::int32_t breite, std::int32_t hoehe) {
  ArgbWoerter px;
  DekodiereMitLeser(r, breite, hoehe, px, [](std::int32_t, const std::uint32_t*) {});
  return px;
}

}  // namespace

void PraediktorLauf(int modus, std::uint32_t* p, std::int64_t von, std::int64_t bis, std::int32_t w, bool skalar) {
  (skalar ? LaeufeSkalar : Laeufe)[modus](p, von, bis, w);
}

void FarbquerLauf(std::uint32_t faktoren, std::uint32_t* p, std::int64_t n, bool skalar) {
  (skalar ? FarbquerSkalar : FarbquerLaufen)(faktoren, p, n);
}

ArgbWoerter DekodiereArgb(Bytes daten, std::int32_t breite, std::int32_t hoehe) {
  BitReader r(daten);
  return DekodiereMitLeser(r, breite, hoehe);
}

}  // namespace vp8l

RgbaImage WebPDecoder::DecodeVp8l(Bytes nutzdaten) { return vp8l::DekodiereVp8l(nutzdaten, true); }

namespace {

// The payload's header and its ARGB words.
// The payload's header, then each final row of ARGB words to `zeile(y, woerter)`; the
// output is made only when the first row is ready, after the data held the image.
template <class Zeile>
void Vp8lZeilen(Bytes nutzdaten, bool tabellen, std::int32_t& breite, std::int32_t& hoehe, Zeile&& zeile) {
  // The reader works on its own copy, so a caller's buffer that changes under it cannot
  // change what was checked.
  const std::vector<std::uint8_t> kopie(nutzdaten.begin(), nutzdaten.end());
  vp8l::BitReader r(kopie, tabellen);
  if (r.ReadBits(8) != vp8l::Signatur) throw BeschaedigteDaten("VP8L-Signaturbyte fehlt.");
  breite = static_cast<std::int32_t>(r.ReadBits(14)) + 1;
  hoehe = static_cast<std::int32_t>(r.ReadBits(14)) + 1;
  r.ReadBits(1);  // the alpha hint: alpha always comes from the decoded pixels
  const std::uint32_t version = r.ReadBits(3);
  if (version != 0)
    throw NichtUnterstuetzt("VP8L-Version " + std::to_string(version) + " wird nicht unterstuetzt (nur 0).");
  if (UeberBildpunktgrenze(breite, hoehe))
    throw GrenzeUeberschritten("WebP ist zu gross: " + std::to_string(breite) + "x" + std::to_string(hoehe) +
                               " ueberschreitet die Grenze von " + std::to_string(Bildpunktgrenze()) + " Pixeln.");
  vp8l::ArgbWoerter px;
  vp8l::DekodiereMitLeser(r, breite, hoehe, px, zeile);
}

}  // namespace

RgbaImage vp8l::DekodiereVp8l(Bytes nutzdaten, bool tabellen) {
  std::int32_t breite = 0, hoehe = 0;
  std::vector<std::uint8_t> rgba;
  Vp8lZeilen(nutzdaten, tabellen, breite, hoehe, [&](std::int32_t y, const std::uint32_t* q) {
    const std::size_t w = static_cast<std::size_t>(breite);
    if (y == 0) rgba.resize(w * static_cast<std::size_t>(hoehe) * 4);
    std::uint8_t* z = rgba.data() + static_cast<std::size_t>(y) * w * 4;
    if constexpr (std::endian::native == std::endian::little) {
      // Whole words: ARGB to the bytes R, G, B, A is red and blue swapped.
      const auto tausche = [](std::uint32_t v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); };
      std::size_t i = 0;
      for (; i + Achter <= w; i += Achter) {
        std::uint32_t acht[Achter];
        for (std::int32_t k = 0; k < Achter; ++k) acht[k] = tausche(q[i + std::size_t(k)]);
        std::memcpy(z + i * 4, acht, sizeof acht);
      }
      for (; i < w; ++i) {
        const std::uint32_t v = tausche(q[i]);
        std::memcpy(z + i * 4, &v, 4);
      }
    } else {
      for (std::size_t i = 0; i < w; ++i, z += 4) {
        z[0] = static_cast<std::uint8_t>(q[i] >> 16);
        z[1] = static_cast<std::uint8_t>(q[i] >> 8);
        z[2] = static_cast<std::uint8_t>(q[i]);
        z[3] = static_cast<std::uint8_t>(q[i] >> 24);
      }
    }
  });
  return RgbaImage(breite, hoehe, std::move(rgba));
}

BgraBild vp8l::DekodiereVp8lBgra(Bytes nutzdaten) {
  BgraBild b;
  Vp8lZeilen(nutzdaten, true, b.Width, b.Height, [&](std::int32_t y, const std::uint32_t* q) {
    const std::size_t w = static_cast<std::size_t>(b.Width);
    if (y == 0) b.Pixels.resize(w * static_cast<std::size_t>(b.Height));
    std::uint32_t* o = b.Pixels.data() + static_cast<std::size_t>(y) * w;
    // ARGB words are the bitmap's words once premultiplied; opaque ones stay as they are.
    std::size_t i = 0;
    for (; i + Achter <= w; i += Achter) {
      std::uint32_t alle = 0xFF000000u;
      for (std::int32_t k = 0; k < Achter; ++k) alle &= q[i + std::size_t(k)];
      if (alle != 0xFF000000u) break;
      std::memcpy(o + i, q + i, Achter * sizeof *q);
    }
    for (; i < w; ++i) {
      const std::uint32_t a = q[i] >> 24;
      if (a == 255) {
        o[i] = q[i];
      } else {
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(q[i] >> 16), static_cast<std::uint8_t>(q[i] >> 8),
                                      static_cast<std::uint8_t>(q[i]), static_cast<std::uint8_t>(a)};
        VormultipliziereZeile(rgba, 1, o + i);
      }
    }
  });
  return b;
}

}  // namespace ostrel::imaging
