// TIFF directories: header rules, entries inline or elsewhere, value types, bounds.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "imaging/tiff_verzeichnis.h"

namespace ostrel::imaging {
namespace {

// A small TIFF writer for byte-built cases: header, then one IFD at offset 8 (classic)
// or 16 (BigTIFF) whose entries are given raw, then free bytes.
struct Tiffbau {
  // True writes the mark MM and puts the most significant byte first; false writes II and the
  // least significant byte first.
  bool be = false;
  bool big = false;
  // The file so far. Its size is the offset of the next byte written, so a case has to append its
  // parts in file order.
  std::vector<std::uint8_t> b;

  // Writes the low n bytes of v in the chosen order and drops the rest: 0x0102 with n = 2 becomes
  // 01 02 when be is set, otherwise 02 01. With n at most 8 the largest shift is 56, which stays
  // within the 64-bit value.
  void Zahl(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * (be ? n - 1 - i : i))));
  }
  // Has to come first, on an empty b, because the offset it names is absolute: the classic header
  // fills 8 bytes and points at 8, the BigTIFF one fills 16 and points at 16. Anzahl must follow
  // directly.
  void Kopf() {
    b.push_back(be ? 'M' : 'I');
    b.push_back(be ? 'M' : 'I');
    if (big) {
      Zahl(43, 2);
      Zahl(8, 2);
      Zahl(0, 2);
      Zahl(16, 8);
    } else {
      Zahl(42, 2);
      Zahl(8, 4);
    }
  }
  // Entries start right behind this count, at 10 in a classic file and at 24 in a BigTIFF. Nothing
  // ties n to the number of Eintrag calls, so each case keeps the two in step itself.
  void Anzahl(std::uint64_t n) { Zahl(n, big ? 8 : 2); }
  // The value field is given as a number written in the file's byte order in the field's
  // full width, or as raw bytes.
  void Eintrag(int tag, int typ, std::uint64_t anzahl, std::uint64_t feld) {
    Zahl(tag, 2);
    Zahl(typ, 2);
    Zahl(anzahl, big ? 8 : 4);
    Zahl(feld, big ? 8 : 4);
  }
};

TEST(TiffDirectory, ReadsTheSameEntryInBothByteOrdersAndLayouts) {
  for (const bool be : {false, true}) {
    for (const bool big : {false, true}) {
      Tiffbau t{be, big, {}};
      t.Kopf();
      t.Anzahl(1);
      // Values are left-justified in the field: in a big-endian 8-byte field the LONG
      // is the high half.
      t.Eintrag(256, 4, 1, be && big ? 1234ull << 32 : 1234);
      bool dateiBe = false, dateiBig = false;
      std::int64_t erstes = 0;
      ASSERT_TRUE(TiffDirectory::TryReadHeader(t.b, dateiBe, erstes, dateiBig)) << be << big;
      EXPECT_EQ(dateiBe, be);
      EXPECT_EQ(dateiBig, big);
      EXPECT_EQ(erstes, big ? 16 : 8);
      const TiffIfd ifd = TiffDirectory::Read(t.b, erstes, be, big);
      ASSERT_EQ(ifd.size(), 1u);
      const TiffTagEntry& e = ifd.at(256);
      EXPECT_TRUE(e.Inline);
      // The offset is that of the value field inside the entry: header, entry count, then the 8
      // bytes (BigTIFF: 12) of tag, type and value count.
      EXPECT_EQ(e.ValueOffset, big ? 16 + 8 + 12 : 8 + 2 + 8);
      EXPECT_EQ(TiffDirectory::ReadValues(t.b, e, be), std::vector<std::int64_t>{1234});
    }
  }
}

TEST(TiffDirectory, HeaderRules) {
  struct Fall {
    const char* name;
    std::vector<std::uint8_t> kopf;
    bool gut;
  };
  // The short rows stop one byte before a complete header, 7 of 8 and 15 of 16. In the negative
  // row the final 0x80 is the top byte of the little-endian 64-bit offset and so sets its sign
  // bit.
  const std::vector<Fall> faelle = {
      {"zu kurz", {'I', 'I', 42, 0, 8, 0, 0}, false},
      {"falsche Ordnung", {'I', 'M', 42, 0, 8, 0, 0, 0}, false},
      {"Kennung 41", {'I', 'I', 41, 0, 8, 0, 0, 0}, false},
      {"klassisch", {'I', 'I', 42, 0, 8, 0, 0, 0}, true},
      {"BigTIFF kurz", {'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0}, false},
      {"BigTIFF Bytegroesse 4", {'I', 'I', 43, 0, 4, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0}, false},
      {"BigTIFF Wort 6 nicht 0", {'I', 'I', 43, 0, 8, 0, 1, 0, 16, 0, 0, 0, 0, 0, 0, 0}, false},
      {"BigTIFF negativ", {'I', 'I', 43, 0, 8, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0x80}, false},
      {"BigTIFF", {'M', 'M', 0, 43, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16}, true},
  };
  for (const Fall& f : faelle) {
    // The outputs start with values a refusal must not leave behind, so the checks below prove
    // that a failed read resets them.
    bool be = true, big = true;
    std::int64_t erstes = 99;
    EXPECT_EQ(TiffDirectory::TryReadHeader(f.kopf, be, erstes, big), f.gut) << f.name;
    if (!f.gut) {
      EXPECT_FALSE(be || big) << f.name;
      EXPECT_EQ(erstes, 0) << f.name;
    }
  }
}

// Compares the whole message, which EXPECT_THROW could not do. An exception that is not an
// UngueltigeDaten passes through and fails the test.
template <class Fn>
void ErwarteFehler(Fn&& fn, const std::string& meldung) {
  try {
    fn();
    ADD_FAILURE() << "kein Fehler, erwartet: " << meldung;
  } catch (const UngueltigeDaten& f) {
    EXPECT_EQ(f.Meldung(), meldung);
  }
}

TEST(TiffDirectory, DirectoryBounds) {
  Tiffbau t;
  t.Kopf();
  t.Anzahl(1);
  t.Eintrag(256, 3, 1, 5);
  // The file is 22 bytes long. Offset 4 lies inside the header, and offset 21 leaves one byte
  // where the entry count needs two.
  ErwarteFehler([&] { TiffDirectory::Read(t.b, 4, false, false); }, "TIFF-IFD liegt ausserhalb der Datei.");
  ErwarteFehler([&] { TiffDirectory::Read(t.b, 21, false, false); }, "TIFF-IFD liegt ausserhalb der Datei.");
  auto abgeschnitten = t.b;
  abgeschnitten.pop_back();  // the last entry ends one byte beyond the file
  ErwarteFehler([&] { TiffDirectory::Read(abgeschnitten, 8, false, false); }, "TIFF-IFD ist abgeschnitten oder leer.");
  Tiffbau leer;
  leer.Kopf();
  leer.Anzahl(0);
  // The padding leaves plenty of bytes behind the count, so the refusal comes from the zero count
  // and not from a short file.
  leer.b.resize(40);
  ErwarteFehler([&] { TiffDirectory::Read(leer.b, 8, false, false); }, "TIFF-IFD ist abgeschnitten oder leer.");
}

TEST(TiffDirectory, EntriesAndValues) {
  for (const bool be : {false, true}) {
    Tiffbau t{be, false, {}};
    t.Kopf();
    t.Anzahl(9);
    // The first byte behind the nine entries, 118. The values placed elsewhere are appended from
    // here in the order of their offsets: 6 bytes of SHORTs, two rationals of 8 bytes, then the
    // text at +22.
    const std::uint64_t frei = 8 + 2 + 9 * 12;
    t.Eintrag(300, 3, 2, be ? 0x00070009u : 0x00090007u);  // SHORT x2 inline: 7, 9
    t.Eintrag(301, 3, 3, frei);                              // SHORT x3 elsewhere
    t.Eintrag(302, 9, 1, 0xFFFFFFFFu);                       // SLONG -1
    t.Eintrag(303, 5, 1, frei + 6);                          // RATIONAL 1/0
    t.Eintrag(304, 10, 1, frei + 14);                        // SRATIONAL -3/2
    t.Eintrag(305, 13, 4, 77);                               // IFD: size 1, inline
    t.Eintrag(306, 2, 6, frei + 22);  // ASCII "Hallo\0"
    t.Eintrag(300, 4, 1, 5);  // a second entry of 300 loses
    t.Eintrag(307, 11, 1, std::bit_cast<std::uint32_t>(1.5f));
    // If an entry is added without adjusting the count and frei, every offset above would point at
    // the wrong bytes; this stops the test first.
    ASSERT_EQ(t.b.size(), frei);
    t.Zahl(1, 2);
    t.Zahl(2, 2);
    t.Zahl(3, 2);
    t.Zahl(1, 4);
    t.Zahl(0, 4);
    t.Zahl(static_cast<std::uint32_t>(-3), 4);
    t.Zahl(2, 4);
    for (char c : std::string("Hallo")) t.b.push_back(static_cast<std::uint8_t>(c));
    t.b.push_back(0);

    const TiffIfd ifd = TiffDirectory::Read(t.b, 8, be, false);
    // Nine entries were written, but tag 300 appears twice and the first one is kept.
    EXPECT_EQ(ifd.size(), 8u);
    EXPECT_EQ(ifd.at(300), (TiffTagEntry{3, 2, 8 + 2 + 8, true}));
    EXPECT_EQ(ifd.at(300).ToString(), "TiffTagEntry { Type = 3, Count = 2, ValueOffset = 18, Inline = True }");
    EXPECT_EQ(TiffDirectory::ReadValues(t.b, ifd.at(300), be), (std::vector<std::int64_t>{7, 9}));
    EXPECT_FALSE(ifd.at(301).Inline);
    EXPECT_EQ(TiffDirectory::ReadValues(t.b, ifd.at(301), be), (std::vector<std::int64_t>{1, 2, 3}));
    // ReadValues returns the 32 bits of the SLONG unsigned, whereas ReadRationals below keeps the
    // sign of an SRATIONAL.
    EXPECT_EQ(TiffDirectory::ReadValues(t.b, ifd.at(302), be), std::vector<std::int64_t>{4294967295});
    EXPECT_EQ(TiffDirectory::ReadRationals(t.b, ifd.at(303), be), std::vector<double>{0.0});
    EXPECT_EQ(TiffDirectory::ReadRationals(t.b, ifd.at(304), be), std::vector<double>{-1.5});
    EXPECT_EQ(TiffDirectory::ReadRationals(t.b, ifd.at(307), be), std::vector<double>{1.5});
    EXPECT_EQ(TiffDirectory::ReadRationals(t.b, ifd.at(301), be), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(ifd.at(305).Inline);
    ErwarteFehler([&] { TiffDirectory::ReadValues(t.b, ifd.at(305), be); },
                  "TIFF-Tag hat einen fuer diesen Zweck ungeeigneten Typ.");
    ErwarteFehler([&] { TiffDirectory::ReadValues(t.b, ifd.at(303), be); },
                  "TIFF-Tag hat einen fuer diesen Zweck ungeeigneten Typ.");
    EXPECT_EQ(TiffDirectory::ReadBytes(t.b, ifd, 306), (std::vector<std::uint8_t>{'H', 'a', 'l', 'l', 'o', 0}));
    EXPECT_EQ(TiffDirectory::ReadBytes(t.b, ifd, 300).size(), 2u);  // count, not count x size
    EXPECT_TRUE(TiffDirectory::ReadBytes(t.b, ifd, 999).empty());
  }
}

TEST(TiffDirectory, ValueBounds) {
  Tiffbau t;
  t.Kopf();
  t.Anzahl(4);
  t.Eintrag(1, 4, 2, 1000);           // elsewhere, beyond the file
  // The offset 8 is inside the file, so the length must cause the refusal: 0x40000000 SHORTs take
  // 2^31 bytes, one more than a signed 32-bit number can hold.
  t.Eintrag(2, 3, 0x40000000, 8);     // more values than the file has bytes
  t.Eintrag(3, 12, 0, 8);             // DOUBLE, none: empty
  t.Eintrag(4, 1, 5, 0xFFFFFFF0u);
  for (int tag : {1, 2})
    ErwarteFehler([&] { TiffDirectory::ReadValues(t.b, TiffDirectory::Read(t.b, 8, false, false).at(tag), false); },
                  "TIFF-Tag verweist ausserhalb der Datei.");
  // Reading the directory accepts all four entries; their bounds are checked only when the values
  // are fetched.
  const TiffIfd ifd = TiffDirectory::Read(t.b, 8, false, false);
  EXPECT_TRUE(TiffDirectory::ReadValues(t.b, ifd.at(3), false).empty());
  ErwarteFehler([&] { TiffDirectory::ReadBytes(t.b, ifd, 4); }, "Tag 4 liegt ausserhalb der Datei.");
  ErwarteFehler([&] { TiffDirectory::ReadUInt16(t.b, -1, false); }, "TIFF: Lesen ueber das Dateiende hinaus.");
  // Three bytes remain at this offset, one fewer than the read needs.
  ErwarteFehler([&] { TiffDirectory::ReadUInt32(t.b, static_cast<std::int64_t>(t.b.size()) - 3, false); },
                "TIFF: Lesen ueber das Dateiende hinaus.");
  EXPECT_EQ(TiffDirectory::TypeSize(13), 1);
  EXPECT_EQ(TiffDirectory::TypeSize(99), 1);
  EXPECT_EQ(TiffDirectory::TypeSize(8), 2);
  EXPECT_EQ(TiffDirectory::TypeSize(11), 4);
  EXPECT_EQ(TiffDirectory::TypeSize(18), 8);
  EXPECT_EQ(TiffDirectory::Ratio(1, 0), 0.0);
}

TEST(TiffDirectory, BigTiffInlineAtEightBytes) {
  Tiffbau t{true, true, {}};
  t.Kopf();
  t.Anzahl(2);
  t.Eintrag(273, 16, 1, 0x0102030405060708ull);  // LONG8 inline
  // Four times 2 bytes is exactly the field's width, the largest size still inline; in a classic
  // file the same entry would have to point elsewhere.
  t.Eintrag(274, 3, 4, 0x0001000200030004ull);   // four SHORTs fill the 8-byte field
  const TiffIfd ifd = TiffDirectory::Read(t.b, 16, true, true);
  EXPECT_EQ(TiffDirectory::ReadValues(t.b, ifd.at(273), true), std::vector<std::int64_t>{0x0102030405060708});
  EXPECT_TRUE(ifd.at(274).Inline);
  EXPECT_EQ(TiffDirectory::ReadValues(t.b, ifd.at(274), true), (std::vector<std::int64_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace ostrel::imaging
