/*
 * Splits the transformed table into seven consecutive sub-streams, each with its own Reader, and
 * merges them back into one glyph record after another. Rebuild turns the header's stream sizes
 * into windows and walks the glyphs by index; a positive contour count leads to the simple path, a
 * negative one to the composite path, and both append to one shared Ausgabe. The readers keep
 * their positions from glyph to glyph and only move forward, so the order of glyphs, and of reads
 * within a stream, must stay as it is.
 */
#include "fonts/woff2_glyf_transform_intern.h"

#include <algorithm>

#include "base/fehler.h"
#include "fonts/woff2_tabellen.h"

namespace ostrel::fonts {

namespace {

constexpr std::uint16_t ArgsAreWords = 0x0001, WeHaveAScale = 0x0008, MoreComponents = 0x0020,
                        WeHaveAnXAndYScale = 0x0040, WeHaveATwoByTwo = 0x0080, WeHaveInstructions = 0x0100;

class Ausgabe {
 public:
  void U8(std::uint8_t b) { bytes.push_back(b); }
  void U16(std::uint16_t w) {
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
    bytes.push_back(static_cast<std::uint8_t>(w));
  }
  // Keeps the low 16 bits, so -1 is written as FF FF.
  void S16(std::int32_t w) { U16(static_cast<std::uint16_t>(w)); }
  void Anhaengen(std::span<const std::uint8_t> teil) { bytes.insert(bytes.end(), teil.begin(), teil.end()); }
  std::vector<std::uint8_t> bytes;
};

// Bitmaps of the bbox and overlap streams are padded to whole 32-bit words, as every
// encoder writes them; one bit per glyph, most significant bit first.
std::int64_t BitmapGroesse(std::int64_t numGlyphs) { return 4 * ((numGlyphs + 31) / 32); }
// Glyph 10 is found in byte 1 (10 >> 3), shifted right by 5 (7 - (10 & 7)).
bool Bit(std::span<const std::uint8_t> bitmap, std::int64_t i) { return bitmap[i >> 3] >> (7 - (i & 7)) & 1; }

struct Punkt {
  std::int32_t x, y;
  bool aufKurve;
};

// Decodes points to absolute coordinates first, since the box has to be written before them.
// punkte and enden are the caller's scratch buffers, refilled here so that their memory serves the
// next glyph.
void EinfacherGlyph(std::int16_t nContours, bool mitBox, bool ueberlappt, Woff2GlyfTransform::Reader& nPoints,
                    Woff2GlyfTransform::Reader& flags, Woff2GlyfTransform::Reader& glyph,
                    Woff2GlyfTransform::Reader& bbox, Woff2GlyfTransform::Reader& instr, Ausgabe& aus,
                    std::vector<Punkt>& punkte, std::vector<std::uint16_t>& enden) {
  enden.clear();
  std::int64_t summe = 0;
  for (int c = 0; c < nContours; ++c) {
    summe += nPoints.Read255();
    // The stream holds points per contour, glyf wants the index of the last one: counts 4 and 3
    // become 3 and 6.
    enden.push_back(static_cast<std::uint16_t>(summe - 1));
  }
  // One flag byte per point: bound the count by the flag stream before sizing anything.
  if (summe > flags.Rest()) throw BeschaedigteDaten("WOFF2: Teilstrom zu kurz.");
  punkte.resize(static_cast<std::size_t>(summe));
  const auto flagBytes = flags.Bytes(summe);
  std::int32_t x = 0, y = 0;
  for (std::int64_t i = 0; i < summe; ++i) {
    const std::uint8_t flag = flagBytes[static_cast<std::size_t>(i)];
    const woff2::Triplet& t = woff2::Triplets[flag & 0x7F];
    // t.Bytes includes the flag byte, which came from the other stream, hence the - 1.
    const auto daten = glyph.Bytes(t.Bytes - 1);
    std::uint32_t bits = 0;
    for (std::uint8_t b : daten) bits = bits << 8 | b;
    const int gesamt = 8 * static_cast<int>(daten.size());
    // The x bits lie above the y bits. With 4 bits each and the data byte 0x5A, rohX is 5 and rohY
    // is 10. A width of 0 leaves that coordinate unchanged.
    const std::uint32_t rohX = t.XBits ? bits >> (gesamt - t.XBits) & ((1u << t.XBits) - 1) : 0;
    const std::uint32_t rohY = t.YBits ? bits & ((1u << t.YBits) - 1) : 0;
    if (t.XBits) x += t.XVorzeichen * static_cast<std::int32_t>(rohX + t.DeltaX);
    if (t.YBits) y += t.YVorzeichen * static_cast<std::int32_t>(rohY + t.DeltaY);
    punkte[static_cast<std::size_t>(i)] = {x, y, !(flag & 0x80)};
  }
  // The instruction length follows the point data in the glyph stream, so it can be read only
  // after the loop has consumed every triplet.
  const std::uint16_t instrLaenge = glyph.Read255();
  const auto anweisungen = instr.Bytes(instrLaenge);
  std::int32_t box[4] = {0, 0, 0, 0};
  // The order is xMin, yMin, xMax, yMax. A box is taken from the stream only when the glyph's
  // bitmap bit is set; otherwise it is computed from all points, off-curve ones included.
  if (mitBox) {
    for (auto& b : box) b = bbox.S16();
  } else if (!punkte.empty()) {
    box[0] = box[2] = punkte[0].x;
    box[1] = box[3] = punkte[0].y;
    for (const Punkt& p : punkte) {
      box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
      box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
    }
  }
  aus.S16(nContours);
  for (std::int32_t b : box) aus.S16(b);
  for (std::uint16_t e : enden) aus.U16(e);
  aus.U16(instrLaenge);
  aus.Anhaengen(anweisungen);
  // One flag byte per point, without the repeat or short-vector bits, so each coordinate below
  // takes a full 16-bit word. The overlap bit goes on the first point alone.
  for (std::size_t i = 0; i < punkte.size(); ++i)
    aus.U8(static_cast<std::uint8_t>((punkte[i].aufKurve ? 0x01 : 0x00) | (i == 0 && ueberlappt ? 0x40 : 0x00)));
  // All x deltas come before all y deltas, the first counted from 0: x values 100, 150, 120 are
  // written as 100, 50, -30.
  std::int32_t vorher = 0;
  for (const Punkt& p : punkte) aus.S16(p.x - vorher), vorher = p.x;
  vorher = 0;
  for (const Punkt& p : punkte) aus.S16(p.y - vorher), vorher = p.y;
}

// Copies the component records unchanged, parsing just enough of them to find their lengths. The
// box is read unconditionally, as no points are at hand to compute one from.
void ZusammengesetzterGlyph(Woff2GlyfTransform::Reader& composite, Woff2GlyfTransform::Reader& glyph,
                            Woff2GlyfTransform::Reader& bbox, Woff2GlyfTransform::Reader& instr, Ausgabe& aus) {
  aus.S16(-1);
  aus.Anhaengen(bbox.Bytes(8));
  bool anweisungen = false;
  std::uint16_t flags;
  do {
    const auto kopf = composite.Bytes(4);
    flags = static_cast<std::uint16_t>(kopf[0] << 8 | kopf[1]);
    aus.Anhaengen(kopf);
    // Bytes after the flags and glyph index: two arguments, then the optional scale. Word
    // arguments with a two-by-two matrix give 4 + 8 = 12.
    std::int64_t n = (flags & ArgsAreWords) ? 4 : 2;
    if (flags & WeHaveAScale)
      n += 2;
    else if (flags & WeHaveAnXAndYScale)
      n += 4;
    else if (flags & WeHaveATwoByTwo)
      n += 8;
    aus.Anhaengen(composite.Bytes(n));
    anweisungen = anweisungen || (flags & WeHaveInstructions);
  } while (flags & MoreComponents);
  // Instructions follow the last component once, even if several components carry the flag.
  if (anweisungen) {
    const std::uint16_t laenge = glyph.Read255();
    aus.U16(laenge);
    aus.Anhaengen(instr.Bytes(laenge));
  }
}

}  // namespace

std::int64_t Woff2GlyfTransform::Reader::Weiter(std::int64_t n) {
  // Comparing n with what is left, rather than adding it to position_ first, keeps a huge n from
  // overflowing.
  if (n < 0 || n > ende_ - position_) throw BeschaedigteDaten("WOFF2: Teilstrom zu kurz.");
  const std::int64_t stelle = position_;
  position_ += n;
  return stelle;
}

std::uint16_t Woff2GlyfTransform::Reader::Read255() {
  const std::uint8_t code = Byte();
  // Codes up to 252 stand for themselves. 255 followed by 7 gives 260, 254 followed by 7 gives
  // 513, and 253 introduces a plain 16-bit value.
  if (code == 253) return bytes_.U16(Weiter(2));
  if (code == 254) return static_cast<std::uint16_t>(Byte() + 506);
  if (code == 255) return static_cast<std::uint16_t>(Byte() + 253);
  return code;
}

Woff2GlyfTransform::Ergebnis Woff2GlyfTransform::Rebuild(std::span<const std::uint8_t> transformed) {
  const Lesezeiger kopf(transformed, JenseitsDerSchriftdaten);
  if (kopf.Groesse() < KopfGroesse) kopf.Wirf();
  const std::uint16_t optionFlags = kopf.U16(2);
  const std::int64_t numGlyphs = kopf.U16(4);
  const std::uint16_t indexFormat = kopf.U16(6);
  std::int64_t groessen[7];
  for (int i = 0; i < 7; ++i) groessen[i] = kopf.U32(8 + 4 * i);
  std::int64_t start[8];
  start[0] = KopfGroesse;
  // Each window starts where the previous one ends; 64-bit sums hold seven 32-bit sizes without
  // wrapping. start[7], the end of the instructions, is also where the optional overlap bitmap
  // begins.
  for (int i = 0; i < 7; ++i) start[i + 1] = start[i] + groessen[i];
  Reader nContour(transformed, start[0], start[1]), nPoints(transformed, start[1], start[2]),
      flags(transformed, start[2], start[3]), glyph(transformed, start[3], start[4]),
      composite(transformed, start[4], start[5]), bbox(transformed, start[5], start[6]),
      instr(transformed, start[6], start[7]);
  const std::int64_t bitmap = BitmapGroesse(numGlyphs);
  // The bitmap heads the bbox stream, so taking it here leaves the reader at the first explicit
  // box.
  const auto bboxBitmap = bbox.Bytes(bitmap);
  std::span<const std::uint8_t> ueberlappung;
  if (optionFlags & 1) {
    Reader ueber(transformed, start[7], start[7] + bitmap);
    ueberlappung = ueber.Bytes(bitmap);
  }

  Ausgabe aus;
  aus.bytes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(transformed.size() * 2, 1 << 24)));
  std::vector<std::uint32_t> offsets(static_cast<std::size_t>(numGlyphs) + 1);
  std::vector<Punkt> punkte;
  std::vector<std::uint16_t> enden;
  for (std::int64_t i = 0; i < numGlyphs; ++i) {
    offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(aus.bytes.size());
    const std::int16_t nContours = nContour.S16();
    const bool mitBox = Bit(bboxBitmap, i);
    if (nContours > 0)
      EinfacherGlyph(nContours, mitBox, !ueberlappung.empty() && Bit(ueberlappung, i), nPoints, flags, glyph, bbox,
                     instr, aus, punkte, enden);
    else if (nContours < 0)
      ZusammengesetzterGlyph(composite, glyph, bbox, instr, aus);
    // Short loca entries store half the offset, which requires each glyph to start at an even one.
    if (aus.bytes.size() & 1) aus.U8(0);
    // Points cost the encoder one byte and the rebuilt table up to five: stop growing at the
    // size no unpacked font may exceed.
    if (aus.bytes.size() > HoechstensGlyfBytes) throw BeschaedigteDaten("WOFF2: entpackte sfnt-Datei zu gross.");
  }
  // The extra last entry gives the final glyph its end; a glyph without contours has two equal
  // offsets.
  offsets[static_cast<std::size_t>(numGlyphs)] = static_cast<std::uint32_t>(aus.bytes.size());

  Ergebnis ergebnis;
  // The largest even offset a short entry can hold is 131,070, stored as 65,535; 131,072 would
  // need 65,536.
  ergebnis.LocaFormat = indexFormat != 0 || static_cast<std::int64_t>(aus.bytes.size()) >= KurzesLocaBis ? 1 : 0;
  Ausgabe loca;
  loca.bytes.reserve(offsets.size() * (ergebnis.LocaFormat ? 4 : 2));
  for (std::uint32_t o : offsets) {
    if (ergebnis.LocaFormat) {
      loca.U16(static_cast<std::uint16_t>(o >> 16));
      loca.U16(static_cast<std::uint16_t>(o));
    } else {
      loca.U16(static_cast<std::uint16_t>(o / 2));
    }
  }
  ergebnis.Glyf = std::move(aus.bytes);
  ergebnis.Loca = std::move(loca.bytes);
  return ergebnis;
}

}  // namespace ostrel::fonts
