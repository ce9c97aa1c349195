// The hvcC record, the removal of emulation-prevention bytes and the Exp-Golomb reader.
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "imaging/hevc/hevc_kopf.h"

namespace ostrel::imaging {

namespace {
// The NAL arrays start right after these 23 bytes. The last two of them, at offsets 21 and 22,
// hold the length-size field and the array count.
constexpr std::int64_t HvcCKopf = 23;
constexpr int NalVps = 32, NalSps = 33, NalPps = 34;
}  // namespace

HevcConfiguration HevcConfiguration::Parse(HevcBytes hvcC) {
  const Lesezeiger z(hvcC, "hvcC: zu kurz.");
  if (z.Groesse() < HvcCKopf) throw BeschaedigteDaten("hvcC: zu kurz.");
  HevcConfiguration c;
  // The low two bits hold the size minus one, so a byte of 0xFF gives 3 + 1 = 4.
  c.NalLengthSize = (z.U8(21) & 3) + 1;
  const int felder = z.U8(22);
  std::int64_t pos = HvcCKopf;
  for (int a = 0; a < felder; ++a) {
    if (!z.Enthaelt(pos, 3)) throw BeschaedigteDaten("hvcC: NAL-Array-Kopf abgeschnitten.");
    // The type is in the low six bits; 0xA1 and 0x21 both give 33, an SPS.
    const int typ = z.U8(pos) & 0x3F;
    const int anzahl = z.U16(pos + 1);
    pos += 3;
    for (int i = 0; i < anzahl; ++i) {
      if (!z.Enthaelt(pos, 2)) throw BeschaedigteDaten("hvcC: NAL-Laenge abgeschnitten.");
      const std::int64_t laenge = z.U16(pos);
      pos += 2;
      if (!z.Enthaelt(pos, laenge)) throw BeschaedigteDaten("hvcC: NAL-Einheit abgeschnitten.");
      const auto einheit = z.Teil(pos, laenge);
      pos += laenge;
      // Units of other types are dropped here, but pos has already moved past them, so the next
      // length is read from the right place. Several arrays of one type add to the same list in
      // file order.
      std::vector<HevcNalUnit>* ziel = typ == NalVps   ? &c.VideoParameterSets
                                       : typ == NalSps ? &c.SequenceParameterSets
                                       : typ == NalPps ? &c.PictureParameterSets
                                                       : nullptr;
      if (ziel) ziel->emplace_back(einheit.begin(), einheit.end());
    }
  }
  return c;
}

namespace {
// Gives the sizes instead of the bytes, for example "[Byte[24], Byte[41]]", and "[]" for an empty
// list.
std::string Groessen(const std::vector<HevcNalUnit>& liste) {
  std::string text = "[";
  for (std::size_t i = 0; i < liste.size(); ++i) text += (i ? ", Byte[" : "Byte[") + std::to_string(liste[i].size()) + "]";
  return text + "]";
}
}  // namespace

std::string HevcConfiguration::ToString() const {
  return Druckform("HevcConfiguration")
      .Feld("VideoParameterSets", Groessen(VideoParameterSets))
      .Feld("SequenceParameterSets", Groessen(SequenceParameterSets))
      .Feld("PictureParameterSets", Groessen(PictureParameterSets))
      .Feld("NalLengthSize", NalLengthSize)
      .Fertig();
}

HevcNal::Rbsp HevcNal::RemoveEmulationPrevention(HevcBytes daten) {
  Rbsp aus;
  aus.Bytes.reserve(daten.size());
  bitleser::Emulationsschutz regel;
  std::uint8_t b = 0;
  std::size_t i = 0;
  // Schritt returns how many input bytes it used, and 0 ends the loop. A 2 means that the byte at
  // i was dropped and b is the one after it: for 00 00 03 01, position 2 is recorded and 00 00 01
  // is written.
  while (const int n = regel.Schritt(daten, i, b)) {
    if (n == 2) aus.RemovedPositions.push_back(static_cast<std::int32_t>(i));
    aus.Bytes.push_back(b);
    i += static_cast<std::size_t>(n);
  }
  return aus;
}

namespace {
// Runs in the constructor's initialiser list, so a null pointer is reported before it would be
// dereferenced for bits_.
const std::vector<std::uint8_t>& NichtNull(const std::vector<std::uint8_t>* rbsp) {
  if (rbsp == nullptr) throw NullArgumentFehler("rbsp");
  return *rbsp;
}
[[noreturn]] void UeberDasEnde() { throw BeschaedigteDaten("HEVC-Bitleser: ueber das Ende hinaus gelesen."); }
}  // namespace

HevcBitReader::HevcBitReader(const std::vector<std::uint8_t>* rbsp) : bits_(NichtNull(rbsp)) {}

std::uint32_t HevcBitReader::ReadBit() {
  if (!bits_.Hat(1)) UeberDasEnde();
  return bits_.LiesFrei(1);
}

std::uint32_t HevcBitReader::ReadBits(std::int32_t n) {
  // Zero is a valid count: ReadUe asks for 0 bits when the code is a single 1.
  if (n < 0 || n > 32) throw BeschaedigteDaten("HEVC-Bitleser: ungueltige Bitzahl.");
  if (!bits_.Hat(n)) UeberDasEnde();
  return bits_.LiesFrei(n);
}

// Counts the zeros before the first 1, then reads as many bits after it. For 00101 there are two
// zeros, so the value is 3 + 1 = 4.
std::uint32_t HevcBitReader::ReadUe() {
  std::int32_t nullen = 0;
  while (ReadBit() == 0) {
    // With 31 zeros the largest value is 2^32 - 2, which still fits the return type.
    if (++nullen > 31) throw BeschaedigteDaten("HEVC-Bitleser: ue(v) ausser Reichweite.");
  }
  const std::uint64_t wert = (std::uint64_t{1} << nullen) - 1 + ReadBits(nullen);
  return static_cast<std::uint32_t>(wert);
}

// Odd codes are positive and even ones negative: 1, 2, 3, 4 become 1, -1, 2, -2.
std::int32_t HevcBitReader::ReadSe() {
  const std::int64_t k = ReadUe();
  // k up to 2^32 - 2 maps to +-2^31 at most; the one value 2^31 wraps, as stored values do.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(k & 1 ? (k + 1) / 2 : -(k / 2)));
}

}  // namespace ostrel::imaging
