/*
 * Checks the ASN.1 reader and the identifier text against byte sequences built in place. Small
 * helpers assemble the input, and each test then reads it or expects UngueltigeDaten. A reader is
 * strict unless it is given Regeln::Ber, so the same bytes can pass under one set of rules and be
 * refused under the other.
 */
#include "packages/der_intern.h"

#include <gtest/gtest.h>

namespace ostrel::packages {
namespace {

// Takes ints so that computed lengths can stand beside literals. A value above 255 would silently
// lose its upper bits.
Bytes B(std::initializer_list<int> b) {
  Bytes aus;
  for (int x : b) aus.push_back(static_cast<std::uint8_t>(x));
  return aus;
}

// The length is a single byte, so s may have at most 127 characters; from 128 on the byte would
// announce a long-form length.
Bytes Text(std::uint8_t tag, std::string_view s) {
  Bytes aus{tag, static_cast<std::uint8_t>(s.size())};
  for (const char c : s) aus.push_back(static_cast<std::uint8_t>(c));  // insert(): GCC 12's false -Warray-bounds
  return aus;
}

TEST(AsnZeit, ReadsUtcTimeAndGeneralizedTime) {
  // Two-digit years from 50 belong to 19xx and those up to 49 to 20xx. Fractions are cut after
  // seven digits, not rounded: .123456789 gives .1234567.
  const std::pair<Bytes, std::string> faelle[] = {
      {Text(0x17, "500101000000Z"), "1950-01-01T00:00:00+00:00"},
      {Text(0x17, "991231235959Z"), "1999-12-31T23:59:59+00:00"},
      {Text(0x17, "000101000000Z"), "2000-01-01T00:00:00+00:00"},
      {Text(0x17, "491231235959Z"), "2049-12-31T23:59:59+00:00"},
      {Text(0x18, "20250601120000Z"), "2025-06-01T12:00:00+00:00"},
      {Text(0x18, "20250601120000.5Z"), "2025-06-01T12:00:00.5+00:00"},
      {Text(0x18, "20250601120000.1234567Z"), "2025-06-01T12:00:00.1234567+00:00"},
      {Text(0x18, "20250601120000.123456789Z"), "2025-06-01T12:00:00.1234567+00:00"},
  };
  for (const auto& [der, iso] : faelle) {
    DerLeser l(der);
    EXPECT_EQ(l.LiesZeit().ZuIso(), iso);
  }
  // In order: no seconds, an offset instead of Z, month 13, a point without digits, hour 24 with
  // minute 60, the tag of an OCTET STRING, and year 0.
  for (const Bytes& falsch : {Text(0x17, "5001010000Z"), Text(0x17, "500101000000+0100"), Text(0x18, "20251301120000Z"),
                              Text(0x18, "20250601120000.Z"), Text(0x18, "20250601246000Z"), Text(0x04, "20250601120000Z"),
                              Text(0x18, "00000101000000Z")}) {
    DerLeser l(falsch);
    EXPECT_THROW(l.LiesZeit(), UngueltigeDaten);
  }
}

TEST(DerLeser, RefusesLengthsThatDoNotFitOrAreNotMinimal) {
  // In order: no length, five bytes promised but one present, long form for a length below 128, a
  // leading zero in the length, an indefinite length, a length far beyond the data, and a tag in
  // the multi-byte form.
  for (const Bytes& falsch : {B({0x30}), B({0x30, 0x05, 0x02}), B({0x30, 0x81, 0x05, 0, 0, 0, 0, 0}),
                              B({0x30, 0x82, 0x00, 0x01, 0x00}), B({0x30, 0x80, 0x00, 0x00}),
                              B({0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}), B({0x1F, 0x01, 0x00})}) {
    DerLeser l(falsch);
    EXPECT_THROW(l.Lies(), UngueltigeDaten);
  }
}

TEST(DerLeser, ReadsIndefiniteLengthsAndPiecewiseStringsUnderBer) {
  // SEQUENCE (indefinite) { OCTET STRING (constructed, indefinite) { "ab", "c" } }
  const Bytes ber = B({0x30, 0x80, 0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x01, 'c', 0x00, 0x00, 0x00, 0x00});
  DerLeser l(ber, DerLeser::Regeln::Ber);
  DerLeser innen = l.Betrete();
  EXPECT_EQ(innen.LiesOktette(), B({'a', 'b', 'c'}));
  // Both readers must also have consumed the 00 00 end marks, or these would show up as further
  // elements.
  EXPECT_FALSE(innen.HatMehr());
  EXPECT_FALSE(l.HatMehr());
  DerLeser streng(ber);
  EXPECT_THROW(streng.Lies(), UngueltigeDaten);
  // A missing end-of-contents and runaway nesting are refused, not followed.
  const Bytes ohneEnde = B({0x30, 0x80, 0x04, 0x00});
  DerLeser offen(ohneEnde, DerLeser::Regeln::Ber);
  EXPECT_THROW(offen.Lies(), UngueltigeDaten);
  Bytes tief;
  // Every level is closed properly, so only the depth can be the reason for the refusal.
  for (int i = 0; i < 100; ++i) tief.insert(tief.end(), {0x30, 0x80});
  for (int i = 0; i < 100; ++i) tief.insert(tief.end(), {0x00, 0x00});
  DerLeser t(tief, DerLeser::Regeln::Ber);
  EXPECT_THROW(t.Lies(), UngueltigeDaten);
}

TEST(OidText, WritesDottedIdentifiers) {
  // The first byte joins two numbers: 0x2A is 42 = 1 * 40 + 2. The others carry seven bits per
  // byte: 86 48 is 6 * 128 + 72 = 840.
  EXPECT_EQ(OidText(B({0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02})), "1.2.840.113549.1.7.2");
  EXPECT_EQ(OidText(B({0x55, 0x1D, 0x25})), "2.5.29.37");
  // The first number is at most 2, so the rest goes to the second: 8 * 128 + 55 = 1079, less 80 is
  // 999.
  EXPECT_EQ(OidText(B({0x88, 0x37})), "2.999");
  EXPECT_THROW(OidText(B({})), UngueltigeDaten);
  // Here the last byte still announces another one; in the next case a number starts with the
  // padding byte 0x80.
  EXPECT_THROW(OidText(B({0x2A, 0x86})), UngueltigeDaten);
  EXPECT_THROW(OidText(B({0x2A, 0x80, 0x01})), UngueltigeDaten);
}

}  // namespace
}  // namespace ostrel::packages

namespace ostrel::packages {
namespace {

// Constructed OCTET STRINGs, each holding the next, innermost an empty one; at most
// `grenze` bytes in all.
Bytes GeschachtelteOktette(std::size_t grenze) {
  Bytes aus = B({0x04, 0x00});
  for (;;) {
    Bytes laenge;
    // Uses the shortest length form for each size. Two length bytes reach 65'535, so grenze must
    // not go far beyond the 65536 used below.
    if (aus.size() < 0x80) laenge = B({static_cast<int>(aus.size())});
    else if (aus.size() < 0x100) laenge = B({0x81, static_cast<int>(aus.size())});
    else laenge = B({0x82, static_cast<int>(aus.size() >> 8), static_cast<int>(aus.size() & 0xFF)});
    // Tested before wrapping, so the result is the last string that still fits.
    if (aus.size() + 1 + laenge.size() > grenze) return aus;
    Bytes neu{0x24};
    neu.insert(neu.end(), laenge.begin(), laenge.end());
    neu.insert(neu.end(), aus.begin(), aus.end());
    aus = std::move(neu);
  }
}

TEST(DerLeser, RefusesPiecewiseStringsNestedBeyondTheDepthLimit) {
  // A time-stamp token is not covered by the package signature, so anyone can put such
  // a string of 64 KiB (about 20,000 levels) into a genuine package.
  const Bytes tief = GeschachtelteOktette(65536);
  DerLeser l(tief, DerLeser::Regeln::Ber);
  EXPECT_THROW(l.LiesOktette(), UngueltigeDaten);
  // Nesting within the limit still reads.
  const Bytes flach = GeschachtelteOktette(40);
  // Each wrap adds two bytes at this size, so 40 bytes hold 19 wraps around the empty string.
  DerLeser f(flach, DerLeser::Regeln::Ber);
  EXPECT_EQ(f.LiesOktette(), Bytes{});
}

}  // namespace
}  // namespace ostrel::packages
