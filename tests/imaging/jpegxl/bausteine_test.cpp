// Byte-built streams: the bit reader, the container, headers, entropy codes, modular
// pieces and the frame loop's arithmetic, each at the edges its format leaves open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/fehler.h"
#include "imaging/jpegxl/jxl_decoder_intern.h"
#include "tests/imaging/jpegxl/testhilfe.h"

namespace ostrel::imaging {
namespace {

using jxltest::BitSchreiber;
using Bytes8 = std::vector<std::uint8_t>;

using jxltest::Meldung;

// ---------------------------------------------------------------- bit reader

TEST(JpegXlBitReader, FelderUndGrenzen) {
  // Fields are taken from the lowest bit upwards and may span bytes. After the low nibble 5 of
  // 0xA5, the next eight bits are its high nibble A plus the low nibble 1 of 0x01 placed above it,
  // which gives 0x1A. That leaves 4 of 16 bits, so a request for 5 must fail, while 33 is refused
  // for its width with a different message.
  const Bytes8 d = {0xA5, 0x01};
  JpegXlBitReader r(d);
  EXPECT_EQ(r.Read(0), 0u);
  EXPECT_EQ(r.Position(), 0);
  EXPECT_EQ(r.Read(4), 0x5u);
  EXPECT_EQ(r.Read(8), 0x1Au);
  EXPECT_EQ(Meldung([&] { r.Read(33); }), "JPEG XL: 33 Bits sind keine gueltige Leseanforderung.");
  EXPECT_EQ(Meldung([&] { r.Read(5); }), "JPEG XL: Lesen ueber das Ende des Bitstroms hinaus.");
  EXPECT_EQ(r.Position(), 12);  // a failed read consumes nothing
  EXPECT_EQ(Meldung([&] { r.Skip(5); }), "JPEG XL: Ueberspringen ueber das Ende des Bitstroms hinaus.");
}

// Ten skipped bits leave the upper six bits of 0xB7, which are 0x2D. A 16-bit peek must return
// these with zeros above instead of failing, because a table lookup may want more bits than the
// stream still holds. ReadLenient returns the same value but does move past the end, and
// UeberDemEnde is how a caller finds that out.
TEST(JpegXlBitReader, PeekBitsAmEndeMitNullenDarueber) {
  const Bytes8 d = {0xFF, 0xB7};
  JpegXlBitReader r(d);
  r.Skip(10);
  EXPECT_EQ(r.PeekBits(16), 0xB7u >> 2);
  EXPECT_EQ(r.PeekBits(0), 0u);
  EXPECT_EQ(r.ReadLenient(16), 0xB7u >> 2);
  EXPECT_TRUE(r.UeberDemEnde());
}

// The cases cover one, negative zero, the smallest subnormal 2^-24, a negative number and the
// largest finite half float. 0x7C00 has the top exponent and is refused as infinity.
TEST(JpegXlBitReader, F16) {
  struct Fall { std::uint16_t bits; float wert; };
  for (const Fall f : {Fall{0x3C00, 1.0f}, Fall{0x8000, -0.0f}, Fall{0x0001, std::ldexp(1.0f, -24)},
                       Fall{0xC000, -2.0f}, Fall{0x7BFF, 65504.0f}}) {
    // The bit reader takes the low bits first, so the low byte of the half float has to come
    // first.
    const Bytes8 d = {static_cast<std::uint8_t>(f.bits), static_cast<std::uint8_t>(f.bits >> 8)};
    JpegXlBitReader r(d);
    const float v = r.ReadF16();
    EXPECT_EQ(v, f.wert) << f.bits;
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_EQ(std::signbit(v), std::signbit(f.wert)) << f.bits;
  }
  const Bytes8 d = {0x00, 0x7C};
  JpegXlBitReader r(d);
  EXPECT_EQ(Meldung([&] { r.ReadF16(); }), "JPEG XL: F16 laesst weder unendlich noch 'keine Zahl' zu.");
}

// A two-bit selector opens each of the three numbers. For U64, selector 3 takes 12 bits and then a
// continuation bit, here 0 to stop at 0x123; selector 2 takes 8 bits and adds 17. The enum's
// selector 3 takes 6 bits and adds 18, so 5 is read as 23.
TEST(JpegXlBitReader, U64UndU32) {
  BitSchreiber w;
  w.Schreibe(3, 2);
  w.Schreibe(0x123, 12);
  w.Schreibe(0, 1);
  w.Schreibe(2, 2);
  w.Schreibe(200, 8);  // 17 + 200
  w.Schreibe(3, 2);
  w.Schreibe(5, 6);  // BitsOffset(6, 18)
  JpegXlBitReader r(w.Bytes());
  EXPECT_EQ(r.ReadU64(), 0x123u);
  EXPECT_EQ(r.ReadU64(), 217u);
  EXPECT_EQ(r.ReadEnum(), 23u);
}

// ---------------------------------------------------------------- container

Bytes8 Box(const char* typ, const Bytes8& inhalt) {
  // The length field counts its own eight header bytes too and is stored with the high byte first,
  // so an empty box has length 8.
  const std::uint32_t n = static_cast<std::uint32_t>(8 + inhalt.size());
  Bytes8 b(n);
  b[0] = static_cast<std::uint8_t>(n >> 24);
  b[1] = static_cast<std::uint8_t>(n >> 16);
  b[2] = static_cast<std::uint8_t>(n >> 8);
  b[3] = static_cast<std::uint8_t>(n);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(typ[i]);
  std::copy(inhalt.begin(), inhalt.end(), b.begin() + 8);
  return b;
}

// The signature is a complete box of 12 bytes: length 0x0C, type "JXL " and four fixed payload
// bytes. The container tests append their boxes behind it.
Bytes8 Signatur() { return {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A}; }

// Builds one piece of a split codestream: a four-byte index, high byte first, stands before the
// data. The top bit of the index marks the last piece, so it must be masked off before pieces are
// ordered.
Bytes8 Teil(std::uint32_t index, const Bytes8& daten) {
  Bytes8 b = {static_cast<std::uint8_t>(index >> 24), static_cast<std::uint8_t>(index >> 16),
              static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)};
  b.insert(b.end(), daten.begin(), daten.end());
  return Box("jxlp", b);
}

TEST(JpegXlContainer, Faelle) {
  const Bytes8 nackt = {0xFF, 0x0A};
  EXPECT_TRUE(JpegXlContainer::IsBareCodestream(nackt));
  EXPECT_EQ(JpegXlContainer::ExtractCodestream(nackt), nackt);

  Bytes8 p = Signatur();
  // The pieces are stored as 2, 0, 1, with the end mark on 2, and hold 'c', 'a', 'b'. The result
  // "abc" shows that the index decides the order, and that reading must go on after a marked piece
  // that is stored first.
  for (std::uint32_t i : {2u | 0x80000000u, 0u, 1u}) {
    const Bytes8 t = Teil(i, {static_cast<std::uint8_t>('a' + (i & 3))});
    p.insert(p.end(), t.begin(), t.end());
  }
  EXPECT_EQ(JpegXlContainer::ExtractCodestream(p), (Bytes8{'a', 'b', 'c'}));

  Bytes8 c = Signatur();
  // A codestream box without content counts as found, so the answer is an empty stream and not the
  // "no codestream" error.
  const Bytes8 leer = Box("jxlc", {});
  c.insert(c.end(), leer.begin(), leer.end());
  EXPECT_TRUE(JpegXlContainer::ExtractCodestream(c).empty());

  Bytes8 bis = Signatur();
  // A box length of 0 means that the box runs to the end of the data, so the three bytes after the
  // type form the whole codestream.
  const Bytes8 kopf = {0, 0, 0, 0, 'j', 'x', 'l', 'c', 1, 2, 3};
  bis.insert(bis.end(), kopf.begin(), kopf.end());
  EXPECT_EQ(JpegXlContainer::ExtractCodestream(bis), (Bytes8{1, 2, 3}));

  Bytes8 gross = Signatur();
  // A length of 1 announces a 64-bit length after the type, here 2^32. The box claims far more
  // than the 18 bytes present and so yields no codestream. Its low 32 bits are zero, so cutting
  // the length to 32 bits would turn it into a different, seemingly valid value.
  const Bytes8 lang = {0, 0, 0, 1, 'j', 'x', 'l', 'c', 0, 0, 0, 1, 0, 0, 0, 0, 0xFF, 0x0A};
  gross.insert(gross.end(), lang.begin(), lang.end());
  EXPECT_EQ(Meldung([&] { JpegXlContainer::ExtractCodestream(gross); }),
            "JPEG XL: der Behaelter enthaelt keinen Codestream.");
  EXPECT_EQ(Meldung([] { JpegXlContainer::ExtractCodestream(Bytes8{1, 2, 3}); }),
            "JPEG XL: weder nackter Codestream noch Behaelter.");
}

// ---------------------------------------------------------------- image header

// FF 0A and a size header; `rest` writes the metadata.
template <class F>
Bytes8 Kopf(F&& rest) {
  // The callback takes over directly after the two signature bytes, so it has to write the size
  // header as well as the metadata and the transform data.
  BitSchreiber w;
  w.Schreibe(0xFF, 8);
  w.Schreibe(0x0A, 8);
  rest(w);
  w.Fuelle();
  return w.Bytes();
}

// Nine bits for an 8 x 8 image: the small form is on, the height is (0 + 1) * 8, and aspect ratio
// 1 makes the width equal to the height, so no width is written.
void KleineGroesse8(BitSchreiber& w) {
  w.Schreibe(1, 1);
  w.Schreibe(0, 5);
  w.Schreibe(1, 3);
}

// Metadata that is not all-default: no extra fields, integer bits, `n` extra channels
// written by `kanal`, then xyb and the colour encoding by `farbe`.
template <class K, class C>
void Metadaten(BitSchreiber& w, std::uint32_t n, K&& kanal, bool xyb, C&& farbe) {
  w.Schreibe(0, 1);  // all_default
  w.Schreibe(0, 1);  // extra_fields
  w.Schreibe(0, 1);  // integer
  w.Schreibe(0, 2);  // 8 bits
  w.Schreibe(0, 1);  // modular_16_bit_buffers
  if (n == 0) {
    w.Schreibe(0, 2);
  } else {
    // Selector 3 stores the count minus one in 12 bits, so this helper can express 1 to 4096
    // channels. Zero needs its own selector, because n - 1 would wrap.
    w.Schreibe(3, 2);
    w.Schreibe(n - 1, 12);
  }
  for (std::uint32_t i = 0; i < n; ++i) kanal(w);
  w.Schreibe(xyb, 1);
  farbe(w);
  // The extension field is a U64 whose selector 0 stands for the value 0. The transform data after
  // it is left to the caller.
  w.Schreibe(0, 2);  // extensions
}

TEST(JpegXlImageHeader, KleinsterKopf) {
  const Bytes8 d = Kopf([](BitSchreiber& w) {
    KleineGroesse8(w);
    w.Schreibe(1, 1);  // all-default metadata
    w.Schreibe(1, 1);  // all-default transform data
  });
  const auto [info, r] = JpegXlImageHeader::ReadHeaders(d);
  EXPECT_EQ(info.Width, 8);
  EXPECT_EQ(info.Height, 8);
  EXPECT_TRUE(info.XybEncoded);
  EXPECT_EQ(info.ColourChannels, 3);
  EXPECT_EQ(info.BitsPerSample, 8);
  EXPECT_EQ(info.ExtraChannels(), 0);
  // The header takes 16 + 9 + 2 = 27 bits, so a position divisible by 8 shows that ReadHeaders
  // also skips the padding before the frame data.
  EXPECT_EQ(r.Position() % 8, 0);
  EXPECT_EQ(info.ToString().rfind("JpegXlImageInfo { Width = 8, Height = 8, ColourChannels = 3", 0), 0u) << info.ToString();
}

// With a ratio code the width is computed from the height: code 2 is 12:10, so 100 gives 120, and
// code 7 is 2:1, so 100 gives 200. A height of 2^30 with code 7 would give 2^31, one more than a
// signed 32-bit width can hold, and must be refused.
TEST(JpegXlImageHeader, Seitenverhaeltnisse) {
  struct Fall { std::uint32_t hoehe, verhaeltnis; std::int64_t breite; const char* fehler; };
  for (const Fall f : {Fall{100, 2, 120, ""}, Fall{100, 7, 200, ""}, Fall{100, 1, 100, ""},
                       Fall{1u << 30, 7, 0, "JPEG XL: die Masse sind unbrauchbar gross."}}) {
    const Bytes8 d = Kopf([&](BitSchreiber& w) {
      w.Schreibe(0, 1);
      w.Schreibe(3, 2);
      // Selector 3 stores the height minus one in 30 bits; 2^30 is therefore the largest height
      // this field can carry.
      w.Schreibe(f.hoehe - 1, 30);
      w.Schreibe(f.verhaeltnis, 3);
      w.Schreibe(1, 1);
      w.Schreibe(1, 1);
    });
    if (*f.fehler) {
      EXPECT_EQ(Meldung([&] { JpegXlImageHeader::ReadHeaders(d); }), f.fehler);
    } else {
      const auto info = JpegXlImageHeader::ReadHeaders(d).first;
      EXPECT_EQ(info.Width, f.breite);
      EXPECT_EQ(info.Height, static_cast<std::int32_t>(f.hoehe));
    }
  }
}

TEST(JpegXlImageHeader, ZusatzkanaeleUndNamen) {
  // A single 1 bit makes an extra channel all-default, and likewise the colour encoding, so 256
  // channels cost 256 bits.
  auto standard = [](BitSchreiber& w) { w.Schreibe(1, 1); };
  auto farbeStandard = [](BitSchreiber& w) { w.Schreibe(1, 1); };
  const Bytes8 d256 = Kopf([&](BitSchreiber& w) {
    KleineGroesse8(w);
    Metadaten(w, 256, standard, false, farbeStandard);
    w.Schreibe(1, 1);
  });
  EXPECT_EQ(JpegXlImageHeader::ReadHeaders(d256).first.ExtraChannels(), 256);
  // One channel over the limit. The count field itself could hold 257, so the refusal comes from a
  // limit in the reader and not from the format's field width.
  const Bytes8 d257 = Kopf([&](BitSchreiber& w) {
    KleineGroesse8(w);
    Metadaten(w, 257, standard, false, farbeStandard);
    w.Schreibe(1, 1);
  });
  EXPECT_EQ(Meldung([&] { JpegXlImageHeader::ReadHeaders(d257); }),
            "JPEG XL: 257 Zusatzkanaele sind unbrauchbar viele.");
  // The longest name the field can carry: 48 + 1023 bytes.
  const Bytes8 name = Kopf([&](BitSchreiber& w) {
    KleineGroesse8(w);
    Metadaten(
        w, 1,
        [](BitSchreiber& k) {
          k.Schreibe(0, 1);
          k.Schreibe(0, 2);  // Alpha
          k.Schreibe(0, 1);
          k.Schreibe(0, 2);  // 8 bits
          k.Schreibe(0, 2);  // no shift
          // Selector 3 stores the name length in 10 bits with an offset of 48: 1023 + 48 = 1071
          // bytes follow. The association flag stands behind the name, so it also proves that the
          // whole name was consumed.
          k.Schreibe(3, 2);
          k.Schreibe(1023, 10);
          for (int i = 0; i < 1071; ++i) k.Schreibe('n', 8);
          k.Schreibe(1, 1);  // associated
        },
        false, farbeStandard);
    w.Schreibe(1, 1);
  });
  const auto info = JpegXlImageHeader::ReadHeaders(name).first;
  ASSERT_EQ(info.ExtraChannels(), 1);
  EXPECT_EQ(info.ExtraChannelList[0].Name, std::string(1071, 'n'));
  EXPECT_TRUE(info.ExtraChannelList[0].AlphaAssociated);
  EXPECT_TRUE(info.HasAlpha());
}

// The exponent width is stored minus one, so four zero bits mean 1. The stream holds no further
// fields, so the check has to strike as soon as the width is known.
TEST(JpegXlImageHeader, EinExponentenbit) {
  const Bytes8 d = Kopf([](BitSchreiber& w) {
    KleineGroesse8(w);
    w.Schreibe(0, 1);
    w.Schreibe(0, 1);
    w.Schreibe(1, 1);  // float
    w.Schreibe(0, 2);  // 32 bits
    w.Schreibe(0, 4);  // 1 exponent bit
  });
  EXPECT_EQ(Meldung([&] { JpegXlImageHeader::ReadHeaders(d); }), "JPEG XL: 1 Exponentenbits sind unzulaessig.");
}

TEST(JpegXlImageHeader, FarbkodierungenLesenIhreFelder) {
  // Xyb: colour space, then only the rendering intent; Grey: white point and transfer.
  struct Fall { std::uint32_t raum; std::vector<std::pair<std::uint32_t, int>> felder; const char* fehler; int kanaele; };
  const std::vector<Fall> faelle = {
      {2, {{0, 2}}, "", 3},                              // intent
      {1, {{1, 2}, {0, 1}, {2, 2}, {11, 4}, {0, 2}}, "", 1},  // D65, no gamma, transfer 13, intent
      {0, {{2, 2}, {1, 4}}, "JPEG XL: unbekannter Weisspunkt.", 3},  // white point 3
  };
  for (const Fall& f : faelle) {
    const Bytes8 d = Kopf([&](BitSchreiber& w) {
      KleineGroesse8(w);
      Metadaten(w, 0, [](BitSchreiber&) {}, false, [&](BitSchreiber& k) {
        k.Schreibe(0, 1);       // not all default
        k.Schreibe(0, 1);       // no ICC
        k.Schreibe(f.raum, 2);  // Enum: Val(0..1) directly, or 2 = BitsOffset(4, 2)
        // The four zero bits add 0 to the offset 2, which gives colour space 2. Values 0 and 1 are
        // complete with their selector.
        if (f.raum == 2) k.Schreibe(0, 4);
        for (auto [v, n] : f.felder) k.Schreibe(v, n);
      });
      w.Schreibe(1, 1);
    });
    if (*f.fehler) {
      EXPECT_EQ(Meldung([&] { JpegXlImageHeader::ReadHeaders(d); }), f.fehler);
    } else {
      const auto info = JpegXlImageHeader::ReadHeaders(d).first;
      EXPECT_EQ(info.ColourChannels, f.kanaele);
      EXPECT_EQ(static_cast<int>(info.ColourSpace), static_cast<int>(f.raum));
    }
  }
}

// ---------------------------------------------------------------- entropy

TEST(JpegXlEntropy, Histogramme) {
  // VarLenUint8 gives 2, and the alphabet is one larger, so there are 3 symbols. A flat histogram
  // shares out 4096: 4096 / 3 is 1365 with 1 left over, and the remainder goes to the first
  // symbols. The sum must stay exactly 4096 for rANS.
  BitSchreiber w;
  w.Schreibe(0, 1);  // not simple
  w.Schreibe(1, 1);  // flat
  w.Schreibe(1, 1);  // VarLenUint8: n = 1 -> 2 + 0 bit
  w.Schreibe(1, 3);
  w.Schreibe(0, 1);
  JpegXlBitReader r(w.Bytes());
  EXPECT_EQ(JpegXlEntropy::LiesHistogramm(r), (std::vector<std::int32_t>{1366, 1365, 1365}));

  // Both symbols are written the same way: a 1 bit, then n = 2, then two raw bits holding 1, so 4
  // + 1 = 5 each time. Two equal symbols cannot share out the probability and must be refused.
  BitSchreiber z;
  z.Schreibe(1, 1);  // simple
  z.Schreibe(1, 1);  // two symbols
  z.Schreibe(1, 1);  // 5 = 2^2 + 1
  z.Schreibe(2, 3);
  z.Schreibe(1, 2);
  z.Schreibe(1, 1);
  z.Schreibe(2, 3);
  z.Schreibe(1, 2);
  JpegXlBitReader rz(z.Bytes());
  EXPECT_EQ(Meldung([&] { JpegXlEntropy::LiesHistogramm(rz); }), "JPEG XL: das Histogramm nennt ein Symbol doppelt.");
}

// A code set of n contexts in one cluster whose rANS histogram has the single symbol s.
Bytes8 EinSymbol(std::uint32_t s) {
  // The symbol is stored as 2^2 plus two raw bits, so s must lie between 4 and 7. No context map
  // is written, since a single context needs none. With the split exponent equal to the log of the
  // alphabet size, every token is its own value.
  BitSchreiber w;
  w.Schreibe(0, 1);  // no LZ77
  w.Schreibe(0, 1);  // rANS
  w.Schreibe(3, 2);  // log alphabet 8
  w.Schreibe(8, 4);  // split exponent = 8 (no msb/lsb)
  w.Schreibe(1, 1);  // simple histogram, one symbol
  w.Schreibe(0, 1);
  w.Schreibe(1, 1);
  w.Schreibe(2, 3);
  w.Schreibe(s - 4, 2);
  w.Schreibe(0x130000, 32);  // initial state
  return w.Bytes();
}

// The lone symbol owns all 4096 slots, so a decoding step computes 4096 * (x >> 12) + (x & 4095),
// which is x again. The stream starts at 0x130000, the state that a finished stream must reach, so
// the end check still holds after ten reads and no bits are used up.
TEST(JpegXlEntropy, EinzelsymbolAendertDenZustandNicht) {
  const Bytes8 d = EinSymbol(5);
  JpegXlBitReader r(d);
  auto code = JpegXlEntropy::ReadHistograms(r, 1, false);
  EXPECT_EQ(code->SingleSymbol[0], 5);
  JpegXlAnsReader ans(code, r, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ans.ReadHybridUintClustered(0, r), 5u);
  EXPECT_TRUE(ans.IstEndzustand());
}

// The context map is itself entropy coded with a nested code set. For two contexts that nested set
// may not use LZ77, for three it may. The bits are the same in both rounds, so the outer context
// count alone decides.
TEST(JpegXlEntropy, Lz77InKleinenKontextabbildungenVerboten) {
  for (std::uint8_t n : {2, 3}) {
    BitSchreiber w;
    w.Schreibe(0, 1);  // no LZ77 for the outer set
    w.Schreibe(0, 1);  // map not simple
    w.Schreibe(0, 1);  // no move-to-front
    w.Schreibe(1, 1);  // nested set uses LZ77
    w.Schreibe(0, 2);  // MinSymbol 224
    w.Schreibe(0, 2);  // MinLength 3
    w.Schreibe(8, 4);  // length config split 8
    // Filler, so that the reader does not run out of bits before it reaches the rule under test.
    // The zeros are not meant to form a complete code for n = 3, which is why that round merely
    // excludes one message and accepts any other outcome.
    for (int i = 0; i < 64; ++i) w.Schreibe(0, 1);
    JpegXlBitReader r(w.Bytes());
    const std::string m = Meldung([&] { JpegXlEntropy::ReadHistograms(r, n, false); });
    if (n == 2) EXPECT_EQ(m, "JPEG XL: LZ77 ist an dieser Stelle unzulaessig.");
    else EXPECT_NE(m, "JPEG XL: LZ77 ist an dieser Stelle unzulaessig.");
  }
}

TEST(JpegXlEntropy, Lz77KopieAmAnfangLiefertNullen) {
  // LZ77 on; one cluster for the literals and the distance context; every token is 224
  // (a copy of 3) with a distance token 0.
  BitSchreiber w;
  // With LZ77 on, the distance gets a context of its own, so one requested context becomes two and
  // a context map must follow.
  w.Schreibe(1, 1);
  w.Schreibe(0, 2);  // MinSymbol 224
  w.Schreibe(0, 2);  // MinLength 3
  w.Schreibe(8, 4);  // length config: split 8
  w.Schreibe(1, 1);  // simple context map
  w.Schreibe(0, 2);  // all entries 0
  w.Schreibe(1, 1);  // prefix codes
  // For prefix codes 15 is the full alphabet log, so tokens stand for themselves and carry no
  // extra bits.
  w.Schreibe(15, 4); // split exponent 15
  w.Schreibe(1, 1);  // alphabet size: VarLenUint16 = 2^8 + 0 -> 257
  w.Schreibe(8, 4);
  w.Schreibe(0, 8);
  w.Schreibe(1, 2);  // simple prefix code
  w.Schreibe(1, 2);  // two symbols
  w.Schreibe(224, 9);
  w.Schreibe(0, 9);
  // The smaller symbol gets the smaller code, so bit 0 is symbol 0 and bit 1 is symbol 224,
  // although 224 was written first. Token 224 is the first copy token and means the minimum length
  // 3. One pair thus supplies all three values read below; as nothing was decoded before it, they
  // must be zeros.
  for (int i = 0; i < 8; ++i) w.Schreibe(i % 2 ? 0 : 1, 1);  // 224, then distance 0, repeatedly
  JpegXlBitReader r(w.Bytes());
  auto code = JpegXlEntropy::ReadHistograms(r, 1, false);
  JpegXlAnsReader ans(code, r, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ans.ReadHybridUintClustered(0, r), 0u);
}

// Small distance codes name a neighbour in the image, as dx + dy * width. Code 0 is the sample
// above (100), code 1 the one to the left (1), and code 3 the one above and to the right, 100 - 1
// = 99. With width 0 code 3 would become -1 and is raised to 1, since a copy cannot reach
// forwards.
TEST(JpegXlEntropy, BesondereAbstaende) {
  EXPECT_EQ(JpegXlEntropy::SpecialDistance(0, 100), 100);
  EXPECT_EQ(JpegXlEntropy::SpecialDistance(1, 100), 1);
  EXPECT_EQ(JpegXlEntropy::SpecialDistance(3, 100), 99);
  EXPECT_EQ(JpegXlEntropy::SpecialDistance(3, 0), 1);  // at least 1
}

// An alphabet of one symbol costs no bits, neither for the code description nor for each symbol.
// The unchanged position proves it, and the set bits in the stream must not influence the result.
TEST(JpegXlPrefixCode, AlphabetAusEinemSymbolUndDoppelteSymbole) {
  const Bytes8 leer = {0xFF};
  JpegXlBitReader r(leer);
  const JpegXlPrefixCode c = JpegXlPrefixCode::Read(r, 1);
  EXPECT_EQ(r.Position(), 0);
  EXPECT_EQ(c.ReadSymbol(r), 0u);
  EXPECT_EQ(r.Position(), 0);
  BitSchreiber w;
  w.Schreibe(1, 2);
  w.Schreibe(1, 2);
  // For an alphabet of 8 each symbol takes 3 bits. Both are 3, which would give one symbol two
  // codes.
  w.Schreibe(3, 3);
  w.Schreibe(3, 3);
  JpegXlBitReader r2(w.Bytes());
  EXPECT_EQ(Meldung([&] { JpegXlPrefixCode::Read(r2, 8); }), "JPEG XL: der einfache Code nennt ein Symbol doppelt.");
}

// Each Lehmer digit picks from the values still unused, in ascending order. For {3, 0, 1, 0}:
// digit 3 from 0,1,2,3 is 3, digit 0 from 0,1,2 is 0, digit 1 from 1,2 is 2, and 1 remains. The
// context is the bit length of the value, capped at 7, so 1000 with its 10 bits gives 7.
TEST(JpegXlPermutation, Lehmer) {
  EXPECT_EQ(JpegXlPermutation::DecodeLehmer({3, 0, 1, 0}), (std::vector<std::int32_t>{3, 0, 2, 1}));
  EXPECT_EQ(JpegXlPermutation::DecodeLehmer({0, 0, 0}), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(JpegXlPermutation::Context(0), 0);
  EXPECT_EQ(JpegXlPermutation::Context(1), 1);
  EXPECT_EQ(JpegXlPermutation::Context(1000), 7);
}

// ---------------------------------------------------------------- frame header

JpegXlImageInfo Info(bool xyb, std::int32_t b = 1000, std::int32_t h = 1000) {
  // Only these three fields are set; everything else keeps the defaults of JpegXlImageInfo.
  JpegXlImageInfo i;
  i.Width = b;
  i.Height = h;
  i.XybEncoded = xyb;
  return i;
}

// One set bit is a complete all-default frame header. 1000 pixels make 4 groups of 256 per side,
// hence 16, and 125 blocks of 8, while one DC group covers 2048 pixels. An edge of exactly 256
// must not open a second group, and upsampling by 2 rounds 1001 / 2 up to 501.
TEST(JpegXlFrameHeader, StandardkopfUndMasse) {
  const Bytes8 eins = {0x01};
  JpegXlBitReader r(eins);
  const JpegXlFrameHeader h = JpegXlFrameReader::Read(r, Info(true));
  EXPECT_EQ(h.Encoding, 0);
  EXPECT_EQ(h.NumPasses, 1);
  EXPECT_TRUE(h.IsLast);
  EXPECT_TRUE(h.LoopFilter.Gab);
  EXPECT_EQ(h.LoopFilter.EpfIters, 2);
  const JpegXlFrameDimensions d = JpegXlFrameDimensions::From(1000, 1000, h);
  EXPECT_EQ(d.GroupsX * d.GroupsY, 16);
  EXPECT_EQ(d.BlocksX, 125);
  EXPECT_EQ(d.NumDcGroups(), 1);
  EXPECT_EQ(2 + d.NumDcGroups() + d.NumGroups(), 19);
  EXPECT_EQ(JpegXlFrameDimensions::From(256, 256, h).NumGroups(), 1);
  JpegXlFrameHeader hoch;
  hoch.Upsampling = 2;
  EXPECT_EQ(JpegXlFrameDimensions::From(1001, 10, hoch).Width, 501);
}

// A non-default frame header up to and including `nach`, the rest default.
template <class F>
JpegXlFrameHeader Rahmenkopf(const JpegXlImageInfo& info, std::uint32_t art, bool modular, F&& nach) {
  // `art` is the two-bit frame type. What `nach` must write depends on `info` and `modular`: the
  // YCbCr bit, for example, is present because the callers pass an image that is not XYB.
  BitSchreiber w;
  w.Schreibe(0, 1);
  w.Schreibe(art, 2);
  w.Schreibe(modular, 1);
  w.Schreibe(0, 2);  // flags
  nach(w);
  // Every field behind `nach` reads zero bits; the 64 are enough slack to keep the reader from
  // reaching the end first.
  for (int i = 0; i < 64; ++i) w.Schreibe(0, 1);
  JpegXlBitReader r(w.Bytes());
  return JpegXlFrameReader::Read(r, info);
}

TEST(JpegXlFrameHeader, Unterabtastung420) {
  const JpegXlFrameHeader h = Rahmenkopf(Info(false), 0, false, [](BitSchreiber& w) {
    w.Schreibe(1, 1);  // YCbCr
    // Sampling code 1 doubles the first channel in both directions, the other two have code 0. The
    // shifts are relative to the highest factor, so the first channel gets 0 and the others 1.
    w.Schreibe(1, 2);
    w.Schreibe(0, 2);
    w.Schreibe(0, 2);
  });
  EXPECT_EQ(h.ColourTransform, 1);
  EXPECT_EQ(h.HShift, (std::array<std::int32_t, 3>{0, 1, 1}));
  EXPECT_EQ(h.VShift, (std::array<std::int32_t, 3>{0, 1, 1}));
  // 100 pixels need 13 blocks, but chroma at half resolution covers two luma blocks per block, so
  // the count has to be rounded up to an even number.
  EXPECT_EQ(JpegXlFrameDimensions::From(100, 100, h).BlocksX % 2, 0);
}

TEST(JpegXlFrameHeader, ZuschnittUndMischart) {
  const JpegXlFrameHeader h = Rahmenkopf(Info(false, 100, 50), 0, true, [](BitSchreiber& w) {
    w.Schreibe(0, 1);   // no YCbCr
    w.Schreibe(0, 2);   // upsampling 1
    w.Schreibe(1, 2);   // group size shift
    w.Schreibe(0, 2);   // one pass
    w.Schreibe(1, 1);   // crop
    w.Schreibe(0, 2);
    // Offsets are stored as zigzag numbers: an odd value v means -(v + 1) / 2, so 19 is -10. With
    // width 110 the frame spans -10 to 100 and covers the whole 100 x 50 image. It therefore does
    // not count as partial, although a crop is present.
    w.Schreibe(19, 8);  // X0 = -10
    w.Schreibe(0, 2);
    w.Schreibe(0, 8);   // Y0 = 0
    w.Schreibe(0, 2);
    w.Schreibe(110, 8);
    w.Schreibe(0, 2);
    w.Schreibe(50, 8);
  });
  EXPECT_EQ(h.X0, -10);
  EXPECT_FALSE(h.Partial);
  EXPECT_EQ(Meldung([] {
              Rahmenkopf(Info(false), 0, true, [](BitSchreiber& w) {
                w.Schreibe(0, 1);
                w.Schreibe(0, 2);
                w.Schreibe(1, 2);
                w.Schreibe(0, 2);
                w.Schreibe(0, 1);  // no crop
                w.Schreibe(3, 2);
                // Selector 3 adds an offset of 3 to two raw bits, so the field can express 3 to 6,
                // whereas 4 is the highest mode that exists.
                w.Schreibe(2, 2);  // mode 3 + 2
              });
            }),
            "JPEG XL: 5 ist keine gueltige Mischart.");
}

// The count must be checked before the first bit is read or anything is allocated for it; the
// position staying at 0 shows the former.
TEST(JpegXlFrameHeader, ZuVieleVerzeichniseintraege) {
  const Bytes8 d(16, 0);
  JpegXlBitReader r(d);
  EXPECT_EQ(Meldung([&] { JpegXlFrameReader::ReadToc(r, 65537); }),
            "JPEG XL: 65537 Verzeichniseintraege sind unbrauchbar.");
  EXPECT_EQ(r.Position(), 0);
}

// ---------------------------------------------------------------- modular transforms

JpegXlModularImage Bild3(std::vector<std::vector<std::int32_t>> kanaele, std::int32_t breite) {
  JpegXlModularImage b;
  for (auto& k : kanaele) {
    // The height follows from the sample count by integer division, so each list must be a
    // multiple of `breite`. All channels get the same width and no subsampling.
    JpegXlModularChannel c(breite, static_cast<std::int32_t>(k.size()) / breite, 0, 0);
    c.Samples = k;
    b.Channels.push_back(std::move(c));
  }
  return b;
}

TEST(JpegXlModularTransforms, Rct) {
  JpegXlModularImage b = Bild3({{10}, {4}, {2}}, 1);
  JpegXlTransform t;
  // Type 6 is the lifting form of YCgCo. With Y = 10, Co = 4 and Cg = 2: 10 - (2 >> 1) = 9, green
  // is 9 + 2 = 11, blue is 9 - (4 >> 1) = 7, and red is 7 + 4 = 11.
  t.RctType = 6;
  JpegXlModularTransforms::InvRct(b, t);
  EXPECT_EQ(b.Channels[0].Samples[0], 11);
  EXPECT_EQ(b.Channels[1].Samples[0], 11);
  EXPECT_EQ(b.Channels[2].Samples[0], 7);
  // The type splits into type / 7 for the channel order and type % 7 for the arithmetic. Multiples
  // of 7 have no arithmetic, so the values may change places but must all survive; type 0 leaves
  // even the order alone.
  for (std::int32_t typ : {0, 7, 14, 21, 28, 35}) {
    JpegXlModularImage p = Bild3({{1}, {2}, {3}}, 1);
    t.RctType = typ;
    JpegXlModularTransforms::InvRct(p, t);
    std::vector<std::int32_t> werte = {p.Channels[0].Samples[0], p.Channels[1].Samples[0], p.Channels[2].Samples[0]};
    std::sort(werte.begin(), werte.end());
    EXPECT_EQ(werte, (std::vector<std::int32_t>{1, 2, 3})) << typ;
  }
  JpegXlModularImage null = Bild3({{1}, {2}, {3}}, 1);
  t.RctType = 0;
  JpegXlModularTransforms::InvRct(null, t);
  EXPECT_EQ(null.Channels[1].Samples[0], 2);
}

TEST(JpegXlModularTransforms, Palettenwerte) {
  // The palette has one row per channel and one column per colour, so colour 1 of channel 2 is 100
  // + 2 * 4 + 1 = 109. Indices from 4 upwards lie behind the stored colours and are computed from
  // a colour cube, and negative ones come from a built-in delta table that repeats.
  JpegXlModularChannel pal(4, 3, -1, -1);
  for (int i = 0; i < 12; ++i) pal.Samples[i] = 100 + i;
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, 4, 0, 4, 8), 32);  // cube corner 2^(8-3)
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, 4, 2, 4, 8), 32);
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, -1, 0, 4, 8), 0);
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, -2, 0, 4, 8), 4);
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, -3, 0, 4, 8), -4);
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, -2 - 143, 0, 4, 8), 4);  // period 143
  EXPECT_EQ(JpegXlModularTransforms::Palettenwert(pal, 1, 2, 4, 8), 109);

  // One channel, no deltas: indices are clamped into the palette.
  JpegXlModularImage b;
  JpegXlModularChannel p1(4, 1, -1, -1);
  p1.Samples = {10, 20, 30, 40};
  b.Channels.push_back(p1);
  JpegXlModularChannel idx(2, 1, 0, 0);
  // Index -5 is clamped to 0 and gives 10, index 7 is clamped to 3 and gives 40. The delta table
  // and the cube do not apply in this case.
  idx.Samples = {-5, 4 + 3};
  b.Channels.push_back(idx);
  // The palette stands in front as a meta channel. InvPalette has to consume it, which is why one
  // channel is left at the end.
  b.MetaChannels = 1;
  JpegXlTransform t;
  t.Kind = 1;
  t.NumChannels = 1;
  t.NumColours = 4;
  JpegXlModularTransforms::InvPalette(b, t, {});
  ASSERT_EQ(b.Channels.size(), 1u);
  EXPECT_EQ(b.Channels[0].Samples, (std::vector<std::int32_t>{10, 40}));
}

TEST(JpegXlModularTransforms, SqueezeEinerSpalte) {
  JpegXlModularImage b = Bild3({{1, 2, 3}}, 1);
  JpegXlTransform t;
  t.Kind = 2;
  t.SqueezeSteps = {{0, 1, true, true}};
  // MetaSqueeze just lays out the channels: a width of 1 splits into an average of (1 + 1) / 2 = 1
  // column and a residual of 0 columns. InvSqueeze must cope with the empty residual, pass the
  // averages through and undo the raised shift.
  JpegXlModularTransforms::MetaSqueeze(b, t);
  b.Channels[0].Samples = {1, 2, 3};  // what the decoder would have filled in
  ASSERT_EQ(b.Channels.size(), 2u);
  EXPECT_EQ(b.Channels[0].Width, 1);
  EXPECT_EQ(b.Channels[1].Width, 0);
  JpegXlModularTransforms::InvSqueeze(b, t);
  ASSERT_EQ(b.Channels.size(), 1u);
  EXPECT_EQ(b.Channels[0].HShift, 0);
  EXPECT_EQ(b.Channels[0].Samples, (std::vector<std::int32_t>{1, 2, 3}));
}

// ---------------------------------------------------------------- tree

TEST(JpegXlModularTree, Validierung) {
  // Root splits property 2 at 5; its left child (values > 5) may not split at or below 5.
  auto baum = [](std::int32_t links) {
    // Property -1 marks a leaf. Node 1 tests the same property as the root, so its range is
    // already narrowed: with values above 5, a test "greater than 5" would always hold and its
    // right child could never be reached, whereas 6 still separates something.
    JpegXlTree t(5);
    t[0] = {2, 5, 1, 2, 0, 0, 1};
    t[1] = {2, links, 3, 4, 0, 0, 1};
    t[2] = {-1, 0, 0, 0, 0, 0, 1};
    t[3] = {-1, 0, 1, 0, 0, 0, 1};
    t[4] = {-1, 0, 2, 0, 0, 0, 1};
    return t;
  };
  EXPECT_NO_THROW(JpegXlModularTree::Validate(baum(6)));
  EXPECT_EQ(Meldung([&] { JpegXlModularTree::Validate(baum(5)); }),
            "JPEG XL: ein Baum-Schwellwert liegt ausserhalb des Bereichs.");
  JpegXlTree rechts = baum(6);
  // Swapping the children puts the inner node on the side with values up to 5. There "greater than
  // 5" can never hold, so the upper bound is refused as well.
  rechts[0].LeftChild = 2;
  rechts[0].RightChild = 1;
  rechts[1].SplitValue = 5;  // right subtree: values <= 5, so 5 is the upper bound
  EXPECT_EQ(Meldung([&] { JpegXlModularTree::Validate(rechts); }),
            "JPEG XL: ein Baum-Schwellwert liegt ausserhalb des Bereichs.");
}

// A tree of one leaf with shift 5 and multiplier bits `bits` (at most 2^26 - 1): six
// contexts in six clusters, each a one-symbol prefix code whose token the hybrid uint
// (split exponent 0) turns into 2^n plus n raw bits.
Bytes8 BlattMitFaktor(std::uint32_t bits) {
  // `bits` must be at least 2^25, because the code writes its difference to 2^25 into 25 bits.
  // With split exponent 0, token t stands for 2^(t - 1) plus t - 1 raw bits: token 3 gives 4 + 1 =
  // 5 for the shift, token 26 gives 2^25 plus 25 bits.
  BitSchreiber w;
  w.Schreibe(0, 1);  // no LZ77
  w.Schreibe(1, 1);  // simple context map
  w.Schreibe(3, 2);  // 3 bits per entry
  for (int k = 0; k < 6; ++k) w.Schreibe(k, 3);
  w.Schreibe(1, 1);  // prefix codes
  for (int k = 0; k < 6; ++k) w.Schreibe(0, 4);  // split exponent 0
  for (int k = 0; k < 4; ++k) w.Schreibe(0, 1);  // alphabets of 1: the value 0
  w.Schreibe(1, 1);  // alphabet 4 = 3 + 1
  w.Schreibe(1, 4);
  w.Schreibe(1, 1);
  w.Schreibe(1, 1);  // alphabet 27 = 26 + 1
  w.Schreibe(4, 4);
  w.Schreibe(10, 4);
  w.Schreibe(1, 2);  // simple code, one symbol: token 3
  w.Schreibe(0, 2);
  w.Schreibe(3, 2);
  w.Schreibe(1, 2);  // simple code, one symbol: token 26
  w.Schreibe(0, 2);
  w.Schreibe(26, 5);
  // One-symbol codes cost no bits, so the leaf's zero values leave no trace in the stream and the
  // raw bits of the shift follow the code set directly.
  w.Schreibe(1, 2);  // shift: 2^2 + 1
  w.Schreibe(bits - (1u << 25), 25);  // bits: 2^25 + raw
  for (int i = 0; i < 32; ++i) w.Schreibe(0, 1);
  return w.Bytes();
}

// The multiplier is (bits + 1) << shift. For 2^26 - 2 that is (2^26 - 1) * 32 = 2^31 - 32, which
// is still accepted; one more gives exactly 2^31 and must be refused.
TEST(JpegXlModularTree, FaktorAnDerGrenze) {
  const Bytes8 gut = BlattMitFaktor((1u << 26) - 2);
  JpegXlBitReader r(gut);
  const JpegXlTree baum = JpegXlModularTree::Decode(r, 100);
  ASSERT_EQ(baum.size(), 1u);
  EXPECT_EQ(baum[0].Multiplier, (1u << 31) - (1u << 5));
  const Bytes8 schlecht = BlattMitFaktor((1u << 26) - 1);
  JpegXlBitReader r2(schlecht);
  EXPECT_EQ(Meldung([&] { JpegXlModularTree::Decode(r2, 100); }), "JPEG XL: unbrauchbarer Faktor im Baum.");
}

TEST(JpegXlModularDecoder, OhneGesamtbaum) {
  JpegXlModularImage b = Bild3({{0, 0}}, 2);
  BitSchreiber w;
  // The three header fields are complete and valid, so the refusal can only come from the two null
  // arguments at the end of the call.
  w.Schreibe(1, 1);  // use the global tree
  w.Schreibe(1, 1);  // default weighted header
  w.Schreibe(0, 2);  // no transforms
  JpegXlBitReader r(w.Bytes());
  EXPECT_EQ(Meldung([&] { JpegXlModularDecoder::Decode(r, b, 0, {}, nullptr, nullptr); }),
            "JPEG XL: ein Teilstrom verlangt den Gesamtbaum, es gibt aber keinen.");
}

// ---------------------------------------------------------------- ICC stream

// Output size, command size, commands, then the data (128 header bytes and `rest`).
Bytes8 IccStrom(std::uint32_t groesse, const Bytes8& befehle, const Bytes8& rest) {
  Bytes8 s;
  // Numbers go out in groups of seven bits, lowest group first, with the top bit set while more
  // follow: 168 becomes 0xA8 0x01.
  auto varint = [&](std::uint32_t v) {
    while (v >= 128) {
      s.push_back(static_cast<std::uint8_t>(v | 128));
      v >>= 7;
    }
    s.push_back(static_cast<std::uint8_t>(v));
  };
  varint(groesse);
  varint(static_cast<std::uint32_t>(befehle.size()));
  s.insert(s.end(), befehle.begin(), befehle.end());
  // The header bytes are stored as differences from a prediction. Zeros therefore yield the
  // prediction itself, which is how the output size and "acsp" appear in the result without being
  // written here.
  s.insert(s.end(), 128, 0);
  s.insert(s.end(), rest.begin(), rest.end());
  return s;
}

TEST(JpegXlIcc, Unvorhersage) {
  EXPECT_EQ(Meldung([] { JpegXlIcc::Unpredict(Bytes8{}); }), "JPEG XL: der ICC-Strom ist zu kurz.");
  const Bytes8 kopf = JpegXlIcc::Unpredict(IccStrom(128, {}, {}));
  ASSERT_EQ(kopf.size(), 128u);
  EXPECT_EQ(std::string(kopf.begin() + 36, kopf.begin() + 40), "acsp");
  EXPECT_EQ(kopf[3], 128);
  EXPECT_EQ(Meldung([] { JpegXlIcc::Unpredict(IccStrom(128, {}, {7})); }), "JPEG XL: der ICC-Strom ist nicht aufgebraucht.");
  // Tag code 3 with its start and size: rXYZ, then gXYZ and bXYZ behind it.
  const Bytes8 tags = JpegXlIcc::Unpredict(IccStrom(168, {4, 0xC3, 0xAC, 0x02, 20}, {}));
  ASSERT_EQ(tags.size(), 168u);
  auto wort = [&](std::size_t p) { return std::string(tags.begin() + p, tags.begin() + p + 4); };
  auto zahl = [&](std::size_t p) { return tags[p] << 24 | tags[p + 1] << 16 | tags[p + 2] << 8 | tags[p + 3]; };
  EXPECT_EQ(zahl(128), 3);
  EXPECT_EQ(wort(132), "rXYZ");
  EXPECT_EQ(zahl(136), 300);
  EXPECT_EQ(zahl(140), 20);
  EXPECT_EQ(wort(144), "gXYZ");
  EXPECT_EQ(zahl(148), 320);
  EXPECT_EQ(wort(156), "bXYZ");
  EXPECT_EQ(zahl(160), 340);
  // After 128 bytes, a prediction may reach back (128 - 1) >> 2 = 31 strides at most.
  EXPECT_EQ(JpegXlIcc::Unpredict(IccStrom(129, {0, 4, 0x10, 31, 1}, {5})).size(), 129u);
  EXPECT_EQ(Meldung([] { JpegXlIcc::Unpredict(IccStrom(129, {0, 4, 0x10, 32, 1}, {5})); }),
            "JPEG XL: ein ungueltiger ICC-Vorhersageschritt.");
}

// ---------------------------------------------------------------- frame loop arithmetic

TEST(JpegXlRahmenschleife, QuantisierungUndDither) {
  JpegXlImageInfo info = Info(false, 8, 8);
  info.ExtraChannelList.push_back({});
  // The value lies halfway between 126 and 127. Colour goes up to 127 but the extra channel to
  // 126, so the two follow different rounding rules and must not be merged into one path.
  const float v = 126.5f / 255;
  auto farbe = std::make_shared<const JpegXlEbene>(64, v);
  auto zusatz = std::make_shared<const JpegXlEbene>(64, v);
  const JpegXlDecodedImage b = JpegXlRahmenschleife::Quantisiere({farbe, farbe, farbe}, {zusatz}, info, false);
  EXPECT_EQ((*b.Samples)[0], 127);
  EXPECT_EQ((*b.Samples)[3], 126);
  EXPECT_EQ(b.AlphaChannel, 0);
  // With dithering, a flat 50 % grey follows the matrix.
  auto grau = std::make_shared<const JpegXlEbene>(64, 0.5f);
  const JpegXlDecodedImage d = JpegXlRahmenschleife::Quantisiere({grau, grau, grau}, {zusatz}, info, true);
  for (int i = 0; i < 64; ++i) {
    // The offset t is centred on zero. Grey gives 127.5 + 0.5 + t: a matrix entry of 0 has t =
    // -0.492 and ends at 127, an entry of 32 has t = 0.008 and ends at 128.
    const float t = (JpegXlRahmenschleife::kDither[i] + 0.5f) / 64 - 0.5f;
    EXPECT_EQ((*d.Samples)[i * 4], static_cast<int>(std::floor(0.5f * 255 + 0.5f + t))) << i;
    EXPECT_EQ((*d.Samples)[i * 4 + 3], 126);  // extra channels are never dithered
  }
  // Sample 4 * 8 is the first pixel of the second row, so the pattern must vary by row as well.
  EXPECT_NE((*d.Samples)[0], (*d.Samples)[4 * 8 + 0]);
}

TEST(JpegXlRahmenschleife, MischeWert) {
  JpegXlBlendInfo b;
  struct Fall { std::int32_t modus; bool klemmen; float alt, neu, alpha, soll; };
  // Mode 0 replaces, 1 adds, 2 mixes by alpha (1 * 0.5 + 3 * 0.5 = 2), 3 adds the new value times
  // alpha (1 + 2 * 0.5 = 2), and 4 multiplies. Clamping acts on different operands: in mode 4 the
  // new value 3 becomes 1, so 2 * 1 = 2, while in mode 2 alpha 2 becomes 1, which gives 3 instead
  // of 5.
  for (const Fall f : {Fall{0, false, 1, 2, 0.5f, 2}, Fall{1, false, 1, 2, 0.5f, 3}, Fall{2, false, 1, 3, 0.5f, 2},
                       Fall{3, false, 1, 2, 0.5f, 2}, Fall{4, false, 2, 3, 0, 6}, Fall{4, true, 2, 3, 0, 2},
                       Fall{2, true, 1, 3, 2, 3}}) {
    b.Mode = f.modus;
    b.Clamp = f.klemmen;
    EXPECT_FLOAT_EQ(JpegXlRahmenschleife::MischeWert(b, f.alt, f.neu, f.alpha), f.soll) << f.modus;
  }
}

}  // namespace
}  // namespace ostrel::imaging
