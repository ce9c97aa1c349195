/*
 * Reads the headers at the front of a JPEG XL codestream and gathers them in a JpegXlImageInfo.
 * ReadHeaders drives it: signature, size, image data, transform data and, if announced, the ICC
 * profile. All the reading steps share one bit reader, and as fields have no markers, each step
 * must consume exactly its own bits, even for values nobody keeps. Most sections open with a bit
 * that says everything is at its default, in which case the member initialisers stand. Impossible
 * values end in a BeschaedigteDaten exception.
 */
#include <cstring>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/jpegxl/jxl_kopf_intern.h"

namespace ostrel::imaging {
namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG XL: " + text); }

// Bytes as UTF-8 with every malformed sequence replaced by U+FFFD.
std::string AlsUtf8(const std::vector<std::uint8_t>& b) {
  std::string aus;
  std::size_t i = 0;
  while (i < b.size()) {
    const std::uint8_t c = b[i];
    // The number of continuation bytes told by the lead byte, or -1 for a byte that cannot start a
    // sequence.
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool gut = n >= 0 && i + static_cast<std::size_t>(n) < b.size();
    for (int k = 1; gut && k <= n; ++k) gut = (b[i + k] >> 6) == 2;
    if (gut && n > 0) {
      // Strips the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two
      // or three continuation bytes. C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      std::uint32_t cp = c & (0x3Fu >> n);
      for (int k = 1; k <= n; ++k) cp = cp << 6 | (b[i + k] & 0x3Fu);
      static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
      // Rejects overlong forms, surrogates and values beyond Unicode. C0 80 decodes to 0, which is
      // below the minimum of 0x80 for two bytes.
      gut = cp >= kMin[n] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (!gut) {
      aus += "\xEF\xBF\xBD";
      // Only one byte is skipped, so the following ones are examined afresh: a cut-off E2 82 at
      // the end yields two replacement characters.
      ++i;
      continue;
    }
    aus.append(reinterpret_cast<const char*>(b.data() + i), static_cast<std::size_t>(n) + 1);
    i += static_cast<std::size_t>(n) + 1;
  }
  return aus;
}

}  // namespace

std::string JpegXlExtraChannel::ToString() const {
  return Druckform("JpegXlExtraChannel")
      .Feld("Type", static_cast<std::int32_t>(Type))
      .Feld("BitsPerSample", BitsPerSample)
      .Feld("DimensionShift", DimensionShift)
      .Feld("Name", Name)
      .Feld("AlphaAssociated", AlphaAssociated)
      .Fertig();
}

// Enumerations appear as numbers. The float tables, the colour encoding and the profile bytes are
// left out of the text, although operator== does compare them.
std::string JpegXlImageInfo::ToString() const {
  return Druckform("JpegXlImageInfo")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("ColourChannels", ColourChannels)
      .Feld("BitsPerSample", BitsPerSample)
      .Feld("ExponentBitsPerSample", ExponentBitsPerSample)
      .Feld("ColourSpace", static_cast<std::int32_t>(ColourSpace))
      .Feld("Orientation", Orientation)
      .Feld("XybEncoded", XybEncoded)
      .Feld("WantsIccProfile", WantsIccProfile)
      .Feld("HasPreview", HasPreview)
      .Feld("HasAnimation", HasAnimation)
      .Feld("ExtraChannelList", ExtraChannelList)
      .Feld("ExtraChannels", ExtraChannels())
      .Feld("HasAlpha", HasAlpha())
      .Feld("TotalChannels", TotalChannels())
      .Feld("HasTimecodes", HasTimecodes)
      .Fertig();
}

bool JpegXlImageInfo::HasAlpha() const noexcept {
  for (const auto& e : ExtraChannelList)
    if (e.Type == JpegXlExtraChannelType::Alpha) return true;
  return false;
}

bool JpegXlImageInfo::operator==(const JpegXlImageInfo& o) const {
  // Shared data is compared by content. Two null pointers are equal, one null and one set are not,
  // and identical pointers save the comparison.
  auto gleich = [](const auto& a, const auto& b) { return a == b || (a && b && *a == *b); };
  return Width == o.Width && Height == o.Height && ColourChannels == o.ColourChannels &&
         BitsPerSample == o.BitsPerSample && ExponentBitsPerSample == o.ExponentBitsPerSample &&
         ColourSpace == o.ColourSpace && Orientation == o.Orientation && XybEncoded == o.XybEncoded &&
         WantsIccProfile == o.WantsIccProfile && HasPreview == o.HasPreview &&
         HasAnimation == o.HasAnimation && ExtraChannelList == o.ExtraChannelList &&
         HasTimecodes == o.HasTimecodes && IntensityTarget == o.IntensityTarget &&
         OpsinInverseMatrix == o.OpsinInverseMatrix && OpsinBias == o.OpsinBias &&
         QuantBias == o.QuantBias && ColourEncoding == o.ColourEncoding &&
         gleich(IccProfileBytes, o.IccProfileBytes) && gleich(UpsamplingWeights, o.UpsamplingWeights);
}

// A two-bit selector picks a field of 9, 13, 18 or 30 bits. The offset of 1 makes zero impossible,
// so the range is 1 to 2^30.
std::uint32_t JpegXlImageHeader::LiesGroessenwert(JpegXlBitReader& r) {
  return r.ReadU32(BitsOffset(9, 1), BitsOffset(13, 1), BitsOffset(18, 1), BitsOffset(30, 1));
}

// The height comes first, then a three-bit aspect ratio, and a width only if that ratio is 0. The
// small form stores multiples of 8 from 8 to 256 for both sides.
std::pair<std::int32_t, std::int32_t> JpegXlImageHeader::LiesGroesse(JpegXlBitReader& r) {
  const bool klein = r.ReadBool();
  const std::uint64_t hoehe = klein ? (r.Read(5) + 1) * 8ull : LiesGroessenwert(r);
  const std::uint32_t verhaeltnis = r.Read(3);
  static constexpr std::uint64_t kZaehler[8] = {0, 1, 12, 4, 3, 16, 5, 2};
  static constexpr std::uint64_t kNenner[8] = {1, 1, 10, 3, 2, 9, 4, 1};
  std::uint64_t breite;
  // Integer arithmetic that rounds down: height 1080 with ratio 5 gives 1080 * 16 / 9 = 1920. The
  // product is formed in 64 bits.
  if (verhaeltnis) breite = hoehe * kZaehler[verhaeltnis] / kNenner[verhaeltnis];
  else breite = klein ? (r.Read(5) + 1) * 8ull : LiesGroessenwert(r);
  const auto w = static_cast<std::int32_t>(static_cast<std::uint32_t>(breite));
  const auto h = static_cast<std::int32_t>(static_cast<std::uint32_t>(hoehe));
  if (breite == 0 || hoehe == 0) Kaputt("ein Bild ohne Ausdehnung.");
  // A height of 2^30 with the ratio 2:1 reaches 2^31, one more than the signed result can hold.
  if (breite > 0x7FFFFFFF || hoehe > 0x7FFFFFFF) Kaputt("die Masse sind unbrauchbar gross.");
  return {w, h};
}

// Returns the bits per sample and the exponent bits; an exponent of 0 marks integer samples.
std::pair<std::int32_t, std::int32_t> JpegXlImageHeader::LiesBittiefe(JpegXlBitReader& r) {
  if (!r.ReadBool())
    return {static_cast<std::int32_t>(r.ReadU32(Val(8), Val(10), Val(12), BitsOffset(6, 1))), 0};
  const auto bits = static_cast<std::int32_t>(r.ReadU32(Val(32), Val(16), Val(24), BitsOffset(6, 1)));
  const auto exp = static_cast<std::int32_t>(r.Read(4)) + 1;
  if (exp < 2 || exp > 8) Kaputt(std::to_string(exp) + " Exponentenbits sind unzulaessig.");
  return {bits, exp};
}

std::string JpegXlImageHeader::LiesName(JpegXlBitReader& r) {
  // The four forms cover 0, 0 to 15, 16 to 47 and 48 to 1071 bytes. The length counts stored
  // bytes; the returned text can be longer, as a replacement character takes three.
  const std::uint32_t laenge = r.ReadU32(Val(0), Bits(4), BitsOffset(5, 16), BitsOffset(10, 48));
  if (laenge > 1071) Kaputt("ein Kanalname der Laenge " + std::to_string(laenge) + " ist unzulaessig.");
  std::vector<std::uint8_t> b(laenge);
  for (auto& c : b) c = static_cast<std::uint8_t>(r.Read(8));
  return AlsUtf8(b);
}

JpegXlExtraChannel JpegXlImageHeader::LiesZusatzkanal(JpegXlBitReader& r) {
  JpegXlExtraChannel e;
  // A set bit means a default channel, and nothing more is stored for it.
  if (r.ReadBool()) return e;
  e.Type = static_cast<JpegXlExtraChannelType>(r.ReadEnum());
  e.BitsPerSample = LiesBittiefe(r).first;
  e.DimensionShift = static_cast<std::int32_t>(r.ReadU32(Val(0), Val(3), Val(4), BitsOffset(3, 1)));
  e.Name = LiesName(r);
  // Some types carry extra fields. Those of spot colours and colour filter arrays are read and
  // dropped, because the next channel would otherwise start at the wrong bit.
  if (e.Type == JpegXlExtraChannelType::Alpha) e.AlphaAssociated = r.ReadBool();
  else if (e.Type == JpegXlExtraChannelType::SpotColour)
    for (int i = 0; i < 4; ++i) r.ReadF16();
  else if (e.Type == JpegXlExtraChannelType::ColourFilterArray)
    r.ReadU32(Val(1), Bits(2), BitsOffset(4, 3), BitsOffset(8, 19));
  return e;
}

std::pair<float, float> JpegXlImageHeader::LiesCustomXy(JpegXlBitReader& r) {
  float v[2];
  for (float& f : v) {
    const std::uint32_t u = r.ReadU32(Bits(19), BitsOffset(19, 524288), BitsOffset(20, 1048576),
                                      BitsOffset(21, 2097152));
    // Coordinates are stored as signed millionths: 312700 becomes 0.3127.
    f = static_cast<float>(UnpackSigned(u)) / 1000000.0f;
  }
  return {v[0], v[1]};
}

// Starts from the default encoding and overwrites only what the stream spells out. Value 1 for the
// white point or the primaries keeps the default.
void JpegXlImageHeader::LiesFarbkodierung(JpegXlBitReader& r, JpegXlImageInfo& info) {
  info.ColourEncoding = {};
  info.WantsIccProfile = false;
  info.ColourSpace = JpegXlColourSpace::Rgb;
  if (r.ReadBool()) return;
  info.WantsIccProfile = r.ReadBool();
  info.ColourSpace = static_cast<JpegXlColourSpace>(r.ReadEnum());
  // With an embedded profile the description ends here; the profile itself comes later and is
  // fetched by ReadHeaders.
  if (info.WantsIccProfile) return;
  JpegXlFarbkodierung& k = info.ColourEncoding;
  const bool xyb = info.ColourSpace == JpegXlColourSpace::Xyb;
  if (!xyb) {
    switch (r.ReadEnum()) {
      case 1: break;
      case 2: std::tie(k.WeissX, k.WeissY) = LiesCustomXy(r); break;
      case 10: k.WeissX = 1.0f / 3; k.WeissY = 1.0f / 3; break;
      case 11: k.WeissX = 0.314f; k.WeissY = 0.351f; break;
      default: Kaputt("unbekannter Weisspunkt.");
    }
  }
  // Grey has a white point but no primaries, and XYB stores neither, so nothing may be read for
  // them.
  if (!xyb && info.ColourSpace != JpegXlColourSpace::Grey) {
    switch (r.ReadEnum()) {
      case 1: break;
      case 2: for (auto& p : k.Primaerfarben) p = LiesCustomXy(r); break;
      case 9: k.Primaerfarben = {{{0.708f, 0.292f}, {0.170f, 0.797f}, {0.131f, 0.046f}}}; break;
      case 11: k.Primaerfarben = {{{0.680f, 0.320f}, {0.265f, 0.690f}, {0.150f, 0.060f}}}; break;
      default: Kaputt("unbekannte Primaerfarben.");
    }
  }
  if (!xyb) {
    if (r.ReadBool()) {
      // The gamma is an integer in ten-millionths, so 4545450 stands for 0.454545. Zero and values
      // above 1 are refused.
      const float g = static_cast<float>(r.Read(24)) / 10000000.0f;
      if (!(g > 0 && g <= 1)) Kaputt("ein ungueltiges Gamma.");
      k.Gamma = g;
    } else {
      k.Uebertragung = static_cast<std::int32_t>(r.ReadEnum());
    }
  }
  // One more enumeration ends the section, for XYB too. Its value is not kept, but the bits have
  // to go.
  r.ReadEnum();
}

float JpegXlImageHeader::LiesHelligkeitsabstimmung(JpegXlBitReader& r) {
  if (r.ReadBool()) return 255;
  const float ziel = r.ReadF16();
  r.ReadF16();
  r.ReadBool();
  r.ReadF16();
  // Written as a negation so that a NaN fails as well.
  if (!(ziel > 0)) Kaputt("die Zielhelligkeit ist ungueltig.");
  return ziel;
}

// The div8 form has its own set of ranges. Both callers drop the value; what counts is that the
// right number of bits is consumed.
std::uint32_t JpegXlImageHeader::LiesVorschauwert(JpegXlBitReader& r, bool div8) {
  return div8 ? r.ReadU32(Val(16), Val(32), BitsOffset(5, 1), BitsOffset(9, 33))
              : r.ReadU32(BitsOffset(6, 1), BitsOffset(8, 65), BitsOffset(10, 321), BitsOffset(12, 1345));
}

void JpegXlImageHeader::UeberspringeVorschaugroesse(JpegXlBitReader& r) {
  const bool div8 = r.ReadBool();
  LiesVorschauwert(r, div8);
  // As with the image size, a second dimension is stored only when the ratio is 0.
  if (r.Read(3) == 0) LiesVorschauwert(r, div8);
}

// Passes over the tick rate and the loop count and returns the last flag, which becomes
// HasTimecodes.
bool JpegXlImageHeader::UeberspringeAnimation(JpegXlBitReader& r) {
  r.ReadU32(Val(100), Val(1000), BitsOffset(10, 1), BitsOffset(30, 1));
  r.ReadU32(Val(1), Val(1001), BitsOffset(8, 1), BitsOffset(10, 1));
  r.ReadU32(Val(0), Bits(3), Bits(16), Bits(32));
  return r.ReadBool();
}

// A 64-bit mask comes first, then a length in bits for each set bit, and then all the contents
// together. That is why the lengths are summed and skipped in one go after the loop.
void JpegXlImageHeader::UeberspringeErweiterungen(JpegXlBitReader& r) {
  const std::uint64_t erweiterungen = r.ReadU64();
  std::uint64_t summe = 0;
  for (int i = 0; i < 64; ++i) {
    if (!((erweiterungen >> i) & 1)) continue;
    summe += r.ReadU64();
    if (summe > static_cast<std::uint64_t>(r.LaengeInBits()))
      Kaputt("unbrauchbare Laenge einer Erweiterung.");
  }
  r.Skip(static_cast<std::int64_t>(summe));
}

JpegXlImageInfo JpegXlImageHeader::LiesBildangaben(JpegXlBitReader& r, std::int32_t breite, std::int32_t hoehe) {
  JpegXlImageInfo info;
  info.Width = breite;
  info.Height = hoehe;
  if (r.ReadBool()) return info;
  // This flag governs two places: the block right below and, much later, the tone mapping data.
  const bool weitere = r.ReadBool();
  if (weitere) {
    // Three bits plus one give the orientations 1 to 8.
    info.Orientation = static_cast<std::int32_t>(r.Read(3)) + 1;
    // An additional size may follow; it is parsed to move the reader on and then dropped.
    if (r.ReadBool()) LiesGroesse(r);
    info.HasPreview = r.ReadBool();
    if (info.HasPreview) UeberspringeVorschaugroesse(r);
    info.HasAnimation = r.ReadBool();
    if (info.HasAnimation) info.HasTimecodes = UeberspringeAnimation(r);
  }
  std::tie(info.BitsPerSample, info.ExponentBitsPerSample) = LiesBittiefe(r);
  r.ReadBool();
  const std::uint32_t anzahl = r.ReadU32(Val(0), Val(1), BitsOffset(4, 2), BitsOffset(12, 1));
  // The widest form could announce 4096 channels, so the number is limited before the list grows.
  if (anzahl > 256) Kaputt(std::to_string(anzahl) + " Zusatzkanaele sind unbrauchbar viele.");
  for (std::uint32_t i = 0; i < anzahl; ++i) info.ExtraChannelList.push_back(LiesZusatzkanal(r));
  info.XybEncoded = r.ReadBool();
  LiesFarbkodierung(r, info);
  if (weitere) info.IntensityTarget = LiesHelligkeitsabstimmung(r);
  UeberspringeErweiterungen(r);
  // The channel count is derived, so it has to wait until the colour space has been read.
  info.ColourChannels = info.ColourSpace == JpegXlColourSpace::Grey ? 1 : 3;
  return info;
}

void JpegXlImageHeader::LiesTransformationsdaten(JpegXlBitReader& r, JpegXlImageInfo& info) {
  if (r.ReadBool()) return;
  // The order of the operands matters: the second flag exists in the stream only for XYB images
  // and must not be read for others.
  if (info.XybEncoded && !r.ReadBool()) {
    for (float& f : info.OpsinInverseMatrix) f = r.ReadF16();
    for (float& f : info.OpsinBias) f = r.ReadF16();
    for (float& f : info.QuantBias) f = r.ReadF16();
  }
  const std::uint32_t maske = r.Read(3);
  // One bit per table. Mask 5 reads the tables of 15 and 210 weights and leaves the middle one
  // empty; mask 0 leaves the pointer unset.
  if (maske) {
    auto gewichte = std::make_shared<std::array<std::vector<float>, 3>>();
    static constexpr int kAnzahl[3] = {15, 55, 210};
    for (int i = 0; i < 3; ++i) {
      if (!((maske >> i) & 1)) continue;
      (*gewichte)[i].resize(kAnzahl[i]);
      for (float& f : (*gewichte)[i]) f = r.ReadF16();
    }
    info.UpsamplingWeights = gewichte;
  }
}

// Expects the bare codestream, starting with its two signature bytes. The order of the calls is
// the order of the stream.
std::pair<JpegXlImageInfo, JpegXlBitReader> JpegXlImageHeader::ReadHeaders(std::span<const std::uint8_t> cs) {
  if (cs.size() < 2 || cs[0] != 0xFF || cs[1] != 0x0A) Kaputt("die Signatur FF 0A fehlt.");
  JpegXlBitReader r(cs);
  r.Skip(16);
  const auto [breite, hoehe] = LiesGroesse(r);
  JpegXlImageInfo info = LiesBildangaben(r, breite, hoehe);
  LiesTransformationsdaten(r, info);
  // The profile follows the transform data, and its presence is known only from the colour
  // encoding read before.
  if (info.WantsIccProfile)
    info.IccProfileBytes = std::make_shared<const std::vector<std::uint8_t>>(JpegXlIcc::Read(r));
  // What comes next begins on a byte boundary, so the returned reader stands there, ready for the
  // caller to go on.
  r.AlignToByte();
  return {std::move(info), r};
}

}  // namespace ostrel::imaging
