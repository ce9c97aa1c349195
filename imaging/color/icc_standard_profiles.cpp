/*
 * Builds a complete sRGB profile in memory, in the byte layout IccProfile::Parse reads. Small
 * helpers encode each tag's data as its own block; Assemble then places the blocks behind the tag
 * table, stores equal blocks once and fills in the header. Integers are written big-endian into
 * buffers that already have their final size, so the write helpers neither grow nor check them.
 */
#include "imaging/color/icc_standard_profiles.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "base/text.h"

namespace ostrel::imaging {

namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteUInt32(Bytes& bytes, std::size_t position, std::uint32_t value) {
  bytes[position] = static_cast<std::uint8_t>(value >> 24);
  bytes[position + 1] = static_cast<std::uint8_t>(value >> 16);
  bytes[position + 2] = static_cast<std::uint8_t>(value >> 8);
  bytes[position + 3] = static_cast<std::uint8_t>(value);
}

// The low byte of each character; callers pass ASCII (see TextDescription).
void WriteAsciiInto(Bytes& bytes, std::size_t position, std::u16string_view text) {
  for (char16_t c : text) bytes[position++] = static_cast<std::uint8_t>(c);
}

// Signed 16.16 fixed point, rounded: 0.8249 * 65536 = 54060.6 becomes 54061.
std::uint32_t Fixed16(double wert) { return static_cast<std::uint32_t>(std::lround(wert * 65536)); }

Bytes XyzType(double x, double y, double z) {
  Bytes b(20, 0);
  WriteAsciiInto(b, 0, u"XYZ ");
  WriteUInt32(b, 8, Fixed16(x));
  WriteUInt32(b, 12, Fixed16(y));
  WriteUInt32(b, 16, Fixed16(z));
  return b;
}

Bytes GammaCurve(double gamma) {
  Bytes b(14, 0);
  WriteAsciiInto(b, 0, u"curv");
  WriteUInt32(b, 8, 1);
  // Unsigned 8.8 fixed point: 2.2 * 256 = 563.2 is stored as 563, which reads back as about
  // 2.1992.
  const auto wert = static_cast<std::uint16_t>(std::lround(gamma * 256));
  b[12] = static_cast<std::uint8_t>(wert >> 8);
  b[13] = static_cast<std::uint8_t>(wert);
  return b;
}

Bytes TextDescription(std::string_view utf8) {
  // Encoded as ASCII: a character beyond it is stored as "?".
  std::u16string text;
  for (char16_t c : Utf8ZuUtf16(utf8)) text += c > 127 ? u'?' : c;
  // The 91 bytes are 12 before the text, 1 closing NUL, 8 for the empty Unicode part and 70 for
  // the ScriptCode part. The count at byte 8 includes the NUL.
  Bytes b(text.size() + 91, 0);
  WriteAsciiInto(b, 0, u"desc");
  WriteUInt32(b, 8, static_cast<std::uint32_t>(text.size() + 1));
  WriteAsciiInto(b, 12, text);
  // The empty Unicode part (language 0, count 0) and ScriptCode part (code, count and
  // its 67 bytes) stay zero.
  return b;
}

Bytes Assemble(std::u16string_view klasse, std::u16string_view raum, std::u16string_view verbindung,
               const std::vector<std::pair<std::u16string_view, Bytes>>& tags) {
  const std::size_t anzahl = tags.size();
  std::vector<std::size_t> versatz(anzahl);
  std::vector<std::size_t> bloecke;  // index of the tag whose data was placed
  std::size_t frei = 132 + 12 * anzahl;
  for (std::size_t i = 0; i < anzahl; ++i) {
    bool geteilt = false;
    for (std::size_t j : bloecke) {
      // Only blocks already placed are compared, so versatz[j] is set. The three equal curves thus
      // take 16 bytes instead of 48.
      if (tags[j].second == tags[i].second) {
        versatz[i] = versatz[j];
        geteilt = true;
        break;
      }
    }
    if (geteilt) continue;
    versatz[i] = frei;
    bloecke.push_back(i);
    // Rounds up to a multiple of 4, so a 113-byte block takes 116; the tag table still records
    // 113, and the padding stays zero.
    frei += (tags[i].second.size() + 3) / 4 * 4;
  }
  // Header fields not set below stay zero, among them the intent at byte 64, which Parse reads as
  // Perceptual.
  Bytes b(frei, 0);
  WriteAsciiInto(b, 12, klasse);
  WriteAsciiInto(b, 16, raum);
  WriteAsciiInto(b, 20, verbindung);
  WriteAsciiInto(b, 36, u"acsp");
  WriteUInt32(b, 0, static_cast<std::uint32_t>(frei));
  b[8] = 2;
  b[9] = 0x40;
  WriteUInt32(b, 68, 63190);
  WriteUInt32(b, 72, Fixed16(1.0));
  WriteUInt32(b, 76, Fixed16(0.8249));
  WriteUInt32(b, 128, static_cast<std::uint32_t>(anzahl));
  for (std::size_t i = 0; i < anzahl; ++i) {
    const std::size_t e = 132 + 12 * i;
    WriteAsciiInto(b, e, tags[i].first);
    WriteUInt32(b, e + 4, static_cast<std::uint32_t>(versatz[i]));
    WriteUInt32(b, e + 8, static_cast<std::uint32_t>(tags[i].second.size()));
  }
  for (std::size_t j : bloecke) std::copy(tags[j].second.begin(), tags[j].second.end(), b.begin() + versatz[j]);
  return b;
}

}  // namespace

std::vector<std::uint8_t> IccStandardProfiles::BuildMatrixTrcRgb() {
  const Bytes trc = GammaCurve(2.2);
  // The three colorant columns add up to about the white point: X is 0.436066 + 0.385147 +
  // 0.143066 = 0.9643 against 0.9642. Changing one of them alone shifts white.
  return Assemble(u"mntr", u"RGB ", u"XYZ ",
                  {{u"desc", TextDescription("sRGB (Ostrel built-in)")},
                   {u"wtpt", XyzType(0.9642, 1.0, 0.8249)},
                   {u"rXYZ", XyzType(0.436066, 0.222488, 0.013916)},
                   {u"gXYZ", XyzType(0.385147, 0.716873, 0.097076)},
                   {u"bXYZ", XyzType(0.143066, 0.060623, 0.714096)},
                   {u"rTRC", trc},
                   {u"gTRC", trc},
                   {u"bTRC", trc},
                   {u"cprt", TextDescription("Public Domain \u2014 frei verwendbar")}});
}

}  // namespace ostrel::imaging
