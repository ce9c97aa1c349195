/*
 * Turns a WOFF2 font back into a plain sfnt. Unpack sorts the errors, while UnpackCore reads the
 * directory, decompresses the one Brotli stream behind it and gives each entry its slice. The glyf
 * and loca tables are rebuilt before hmtx, which takes left side bearings from them, and
 * Reassemble then writes the tables in directory order. Entries only view their bytes, so the
 * stream and the rebuilt buffers have to live until that last step.
 */
#include "fonts/woff2_font.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "base/fehler.h"
#include "fonts/woff2_glyf_transform_intern.h"
#include "fonts/woff2_tabellen.h"

namespace ostrel::fonts {

namespace {

constexpr std::int64_t KopfGroesse = 48;

// Bytes is set after Neu because it views that buffer. A copied Entry would still view the buffer
// of its source, which is why entries are handed on by reference.
void Setze(Woff2Font::Entry& e, std::vector<std::uint8_t> neu) {
  e.Neu = std::move(neu);
  e.Bytes = e.Neu;
}

// With duplicate tags the last entry wins. The pointer holds only while the vector is not resized.
Woff2Font::Entry* Letzter(std::vector<Woff2Font::Entry>& entries, std::string_view tag) {
  Woff2Font::Entry* gefunden = nullptr;
  for (auto& e : entries)
    if (e.Tag == tag) gefunden = &e;
  return gefunden;
}

}  // namespace

bool Woff2Font::IsWoff2(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "wOF2", 4) == 0;
}

// Reads seven bits per byte, highest first; a set top bit means that another byte follows. 0x84
// 0x10 gives 4 * 128 + 16 = 528.
std::uint32_t Woff2Font::ReadBase128(Lesezeiger& zeiger) {
  std::uint32_t wert = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t b = zeiger.LiesU8();
    if (i == 0 && b == 0x80) throw BeschaedigteDaten("WOFF2: UIntBase128 mit fuehrender Null.");
    // Checked before the shift, which would drop high bits silently: 0x1FFFFFF has 25 bits, the
    // most that still fit 32 after moving up by 7.
    if (wert > 0x1FFFFFF) throw BeschaedigteDaten("WOFF2: UIntBase128 zu gross.");
    wert = wert << 7 | (b & 0x7F);
    if (!(b & 0x80)) return wert;
  }
  throw BeschaedigteDaten("WOFF2: UIntBase128 laenger als 5 Byte.");
}

std::vector<std::uint8_t> Woff2Font::BrotliDecompress(std::span<const std::uint8_t> bytes, std::size_t erwartet) {
  std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> zustand(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!zustand) throw std::bad_alloc();
  std::vector<std::uint8_t> aus;
  aus.reserve(std::min(erwartet, HoechstensBytes) + Leseschritt);
  std::size_t verfuegbarEin = bytes.size();
  const std::uint8_t* ein = bytes.data();
  BrotliDecoderResult ergebnis;
  do {
    const std::size_t alt = aus.size();
    aus.resize(alt + Leseschritt);
    std::size_t verfuegbarAus = Leseschritt;
    // Taken anew in each round, since the resize may have moved the buffer.
    std::uint8_t* ziel = aus.data() + alt;
    ergebnis = BrotliDecoderDecompressStream(zustand.get(), &verfuegbarEin, &ein, &verfuegbarAus, &ziel, nullptr);
    // Cuts off what the decoder left unused: with 60000 of the 65536 bytes still free, 5536 stay.
    aus.resize(alt + Leseschritt - verfuegbarAus);
    // Checking in every round keeps the output from passing the limit by more than one step.
    if (aus.size() > HoechstensBytes) throw BeschaedigteDaten("WOFF2: dekomprimierte Daten zu gross.");
  } while (ergebnis == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  // The whole input was offered from the first call, so a decoder asking for more input means a
  // truncated stream and fails here too.
  if (ergebnis != BROTLI_DECODER_RESULT_SUCCESS)
    throw Beschaedigt<UngueltigeOperation>("Brotli: Datenstrom fehlerhaft.");
  return aus;
}

std::vector<std::uint8_t> Woff2Font::Unpack(std::span<const std::uint8_t> bytes) {
  // The explicit messages pass unchanged; every other damage (a read past the input or
  // the rebuilt glyf table, a Brotli stream its decoder refuses) is this one message. A
  // fault of the code is no damage and keeps its kind.
  try {
    return UnpackCore(bytes);
  } catch (const UngueltigeDaten&) {
    throw;
  } catch (const Beschaedigung&) {
    throw BeschaedigteDaten("WOFF2: fehlerhafter Aufbau.");
  }
}

std::vector<std::uint8_t> Woff2Font::UnpackCore(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < KopfGroesse || !IsWoff2(bytes)) throw BeschaedigteDaten("Keine WOFF-2.0-Datei (Signatur fehlt).");
  Lesezeiger z(bytes, JenseitsDerSchriftdaten);
  const std::uint32_t flavor = z.U32(4);
  const std::uint16_t numTables = z.U16(12);
  const std::uint32_t totalCompressedSize = z.U32(20);
  if (numTables == 0 || numTables > HoechstensTabellen)
    throw BeschaedigteDaten("WOFF2: ungueltige Tabellenzahl " + std::to_string(numTables) + ".");
  // A collection has a second directory after this one, which is not read.
  if (flavor == 0x74746366) throw NichtUnterstuetzt("WOFF2: Schriftsammlungen werden nicht unterstuetzt.");
  std::vector<Entry> entries(numTables);
  z.Setze(KopfGroesse);
  for (Entry& e : entries) {
    e.Flags = z.LiesU8();
    // The low six bits are the index and the top two the transform version. 0xFF gives index 63,
    // whose tag follows as four bytes, and version 3.
    const int index = e.Flags & 0x3F;
    if (index == 63) {
      const auto tag = z.LiesTeil(4);
      // Bytes outside ASCII stay '?', so the tag keeps its four characters.
      e.Tag.assign(4, '?');
      for (int i = 0; i < 4; ++i)
        if (tag[i] <= 0x7F) e.Tag[i] = static_cast<char>(tag[i]);
    } else {
      e.Tag = woff2::BekannteTags[index];
    }
    e.OrigLength = ReadBase128(z);
    const bool glyfOderLoca = e.Tag == "glyf" || e.Tag == "loca";
    // The version reads the other way round for glyf and loca: there 0 means transformed, while
    // for other tables 0 means stored as is.
    e.Transformed = glyfOderLoca ? e.TransformVersion() == 0 : e.TransformVersion() != 0;
    // The second length is present only for transformed tables; reading it for others would shift
    // the rest of the directory.
    e.TransformLength = e.Transformed ? ReadBase128(z) : e.OrigLength;
  }
  std::size_t angekuendigt = 0;
  for (const Entry& e : entries) angekuendigt += e.TransformLength;
  const auto strom = BrotliDecompress(z.Teil(z.Position(), totalCompressedSize), angekuendigt);
  std::size_t stelle = 0;
  for (Entry& e : entries) {
    // stelle never exceeds the stream size, so the subtraction cannot wrap. With 100 bytes and
    // stelle at 80, a length of 30 is refused.
    if (e.TransformLength > strom.size() - stelle) throw BeschaedigteDaten("WOFF2: Tabellendaten abgeschnitten.");
    e.Bytes = std::span(strom).subspan(stelle, e.TransformLength);
    stelle += e.TransformLength;
  }
  for (const Entry& e : entries)
    if (e.Transformed && e.Tag != "glyf" && e.Tag != "loca" && e.Tag != "hmtx")
      throw BeschaedigteDaten("WOFF2: Tabelle '" + e.Tag + "' hat eine unbekannte Transformation.");
  if (Letzter(entries, "glyf")) ReconstructGlyf(entries);
  // Must follow ReconstructGlyf, because the bearings are read through plain glyf and loca tables.
  ReconstructHmtx(entries);
  return Reassemble(flavor, entries);
}

void Woff2Font::ReconstructGlyf(std::vector<Entry>& entries) {
  Entry* glyf = Letzter(entries, "glyf");
  Entry* loca = Letzter(entries, "loca");
  // The flag of glyf decides for both tables: if it is not transformed, loca stays as it came.
  if (!glyf || !glyf->Transformed) return;
  auto neu = Woff2GlyfTransform::Rebuild(glyf->Bytes);
  Setze(*glyf, std::move(neu.Glyf));
  if (loca) Setze(*loca, std::move(neu.Loca));
  for (Entry& e : entries)
    if (e.Tag == "head" && e.Bytes.size() > 51) {
      // The rebuilt loca may use another offset width than head states, so the format at bytes 50
      // and 51 is rewritten. This needs a copy, because the slice is read-only.
      std::vector<std::uint8_t> head(e.Bytes.begin(), e.Bytes.end());
      SfntWriter::SchreibeU16(head, 50, static_cast<std::uint16_t>(neu.LocaFormat));
      Setze(e, std::move(head));
    }
}

// The hmtx transform leaves out left side bearings that equal the glyphs' xMin; they come
// back from the (rebuilt) glyf table. Writing the stream unchanged would report corrupt
// metrics as success.
void Woff2Font::ReconstructHmtx(std::vector<Entry>& entries) {
  Entry* hmtx = Letzter(entries, "hmtx");
  if (!hmtx || !hmtx->Transformed) return;
  Entry *hhea = Letzter(entries, "hhea"), *maxp = Letzter(entries, "maxp"), *head = Letzter(entries, "head");
  Entry *glyf = Letzter(entries, "glyf"), *loca = Letzter(entries, "loca");
  if (!hhea || !maxp || !head || !glyf || !loca) throw BeschaedigteDaten("WOFF2: fehlerhafter Aufbau.");
  const Lesezeiger h(hhea->Bytes, JenseitsDerSchriftdaten), m(maxp->Bytes, JenseitsDerSchriftdaten),
      k(head->Bytes, JenseitsDerSchriftdaten), g(glyf->Bytes, JenseitsDerSchriftdaten),
      l(loca->Bytes, JenseitsDerSchriftdaten);
  const std::int64_t numberOfHMetrics = h.U16(34), numGlyphs = m.U16(4);
  const bool langeLoca = k.S16(50) != 0;
  // Without a first metric, or with more metrics than glyphs, the sizes and loops below would not
  // add up.
  if (numberOfHMetrics < 1 || numberOfHMetrics > numGlyphs) throw BeschaedigteDaten("WOFF2: fehlerhafter Aufbau.");
  Lesezeiger t(hmtx->Bytes, JenseitsDerSchriftdaten);
  const std::uint8_t flags = t.LiesU8();
  const bool ohneProportional = flags & 1, ohneMonospace = flags & 2;
  // Unknown flag bits are refused, and so is a transform that leaves out neither group of
  // bearings.
  if ((flags & 0xFC) || !(ohneProportional || ohneMonospace)) throw BeschaedigteDaten("WOFF2: fehlerhafter Aufbau.");
  // Short loca entries hold half the offset: 10 and 25 mean bytes 20 to 50, with xMin at 22 behind
  // the contour count. Equal offsets mean an empty glyph, whose bearing is 0.
  auto xMin = [&](std::int64_t glyph) -> std::int16_t {
    const std::int64_t a = langeLoca ? l.U32(4 * glyph) : 2 * std::int64_t{l.U16(2 * glyph)};
    const std::int64_t b = langeLoca ? l.U32(4 * glyph + 4) : 2 * std::int64_t{l.U16(2 * glyph + 2)};
    return b > a ? g.S16(a + 2) : 0;
  };
  // Four bytes per full metric and two per remaining bearing: 100 glyphs with 3 metrics need 12 +
  // 194 = 206.
  std::vector<std::uint8_t> aus(static_cast<std::size_t>(2 * numGlyphs + 2 * numberOfHMetrics));
  // The stream holds all advances first, then the two groups of bearings, whereas the table
  // interleaves advance and bearing. The three loops share t and must keep this order.
  for (std::int64_t i = 0; i < numberOfHMetrics; ++i) SfntWriter::SchreibeU16(aus, 4 * i, t.LiesU16());
  for (std::int64_t i = 0; i < numberOfHMetrics; ++i)
    SfntWriter::SchreibeU16(aus, 4 * i + 2, static_cast<std::uint16_t>(ohneProportional ? xMin(i) : t.LiesS16()));
  for (std::int64_t i = numberOfHMetrics; i < numGlyphs; ++i)
    SfntWriter::SchreibeU16(aus, 2 * numberOfHMetrics + 2 * i,
                            static_cast<std::uint16_t>(ohneMonospace ? xMin(i) : t.LiesS16()));
  Setze(*hmtx, std::move(aus));
}

std::vector<std::uint8_t> Woff2Font::Reassemble(std::uint32_t flavor, const std::vector<Entry>& entries) {
  std::size_t groesse = 12 + 16 * entries.size();
  for (const Entry& e : entries) {
    groesse += SfntWriter::AufVier(e.Bytes.size());
    // Tested while summing, so an oversized result is refused before its buffer is allocated.
    if (groesse > HoechstensBytes) throw BeschaedigteDaten("WOFF2: entpackte sfnt-Datei zu gross.");
  }
  // The buffer starts zeroed, so the gaps up to the next multiple of four are zero bytes.
  std::vector<std::uint8_t> aus(groesse);
  SfntWriter::SchreibeKopf(aus, flavor, static_cast<std::uint16_t>(entries.size()));
  std::size_t offset = 12 + 16 * entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.Bytes.empty()) std::memcpy(aus.data() + offset, e.Bytes.data(), e.Bytes.size());
    // The directory gets the real length; only the offset moves on by the padded one. A table of
    // 10 bytes is listed with 10, and the next starts 12 further.
    SfntWriter::SchreibeEintrag(aus, i, e.Tag, Checksum(e.Bytes), static_cast<std::uint32_t>(offset),
                                static_cast<std::uint32_t>(e.Bytes.size()));
    offset += SfntWriter::AufVier(e.Bytes.size());
  }
  return aus;
}

}  // namespace ostrel::fonts
