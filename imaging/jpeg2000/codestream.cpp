// The marker structure of a JPEG 2000 codestream and the box walk of JP2 files. Only
// what changes how the data are read is kept: SIZ, the main COD and QCD, SOT/SOD and
// their data. Segments that would change the reading but are not decoded (RGN, POC,
// PPM, PPT, and COC, QCC or tile COD/QCD that differ from the main header) are refused
// by name instead of being ignored into wrong pixels.
#include <algorithm>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/jpeg2000/jpeg2000_intern.h"

namespace ostrel::imaging {

namespace {

[[noreturn]] void Kaputt(const std::string& text) { throw BeschaedigteDaten("JPEG 2000: " + text); }

[[noreturn]] void MarkerNicht(const char* name) {
  throw NichtUnterstuetzt(std::string("JPEG 2000: der Marker ") + name + " wird noch nicht unterstuetzt.");
}

std::int64_t Groesse(Bytes d) { return static_cast<std::int64_t>(d.size()); }

std::vector<std::uint8_t> Koerper(Bytes d, std::int64_t p, std::int32_t laenge) {
  // p is the length field; the body follows it.
  if (laenge < 2 || p + laenge > Groesse(d)) Kaputt("Marker-Segment reicht ueber die Daten hinaus.");
  return {d.begin() + p + 2, d.begin() + p + laenge};
}

}  // namespace

std::int32_t Jpeg2000Codestream::U16(Bytes d, std::int64_t pos) {
  if (pos < 0 || pos + 2 > Groesse(d)) Kaputt("16-Bit-Feld ausserhalb.");
  return (d[pos] << 8) | d[pos + 1];
}

std::uint32_t Jpeg2000Codestream::U32(Bytes d, std::int64_t pos) {
  if (pos < 0 || pos + 4 > Groesse(d)) Kaputt("32-Bit-Feld ausserhalb.");
  return (std::uint32_t(d[pos]) << 24) | (std::uint32_t(d[pos + 1]) << 16) | (std::uint32_t(d[pos + 2]) << 8) |
         d[pos + 3];
}

std::int32_t Jpeg2000Codestream::Length(Bytes d, std::int64_t pos) {
  if (pos < 0 || pos + 2 > Groesse(d)) Kaputt("Laengenfeld ausserhalb.");
  return U16(d, pos);
}

bool Jpeg2000Codestream::IsJp2Signature(Bytes d) {
  static constexpr std::uint8_t sig[12] = {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
  return d.size() >= 12 && std::equal(sig, sig + 12, d.begin());
}

Jpeg2000Codestream::Box Jpeg2000Codestream::FindCodestreamBox(Bytes d) {
  std::int64_t pos = 0;
  const std::int64_t n = Groesse(d);
  while (pos + 8 <= n) {
    const std::uint64_t lbox = U32(d, pos);
    const std::uint32_t tbox = U32(d, pos + 4);
    std::int64_t kopf = 8;
    std::int64_t inhalt;
    if (lbox == 1) {
      if (pos + 16 > n) break;
      const std::uint64_t xl = (std::uint64_t(U32(d, pos + 8)) << 32) | U32(d, pos + 12);
      if (xl < 16 || xl > std::uint64_t(n)) break;
      kopf = 16;
      inhalt = static_cast<std::int64_t>(xl) - 16;
    } else if (lbox == 0) {
      inhalt = n - pos - 8;
    } else {
      if (lbox < 8) break;
      inhalt = static_cast<std::int64_t>(lbox) - 8;
    }
    if (inhalt > n - pos - kopf) {
      // A codestream box longer than the file is a cut file: its data run to the end.
      if (tbox == 0x6A703263) return {pos + kopf, n - pos - kopf};
      break;
    }
    if (tbox == 0x6A703263) return {pos + kopf, inhalt};
    pos += kopf + inhalt;
  }
  return {};
}

std::int32_t Jpeg2000Codestream::get_TilesAcross() const {
  if (XTsiz == 0) return 0;
  const std::int64_t spanne = std::int64_t(Xsiz) - std::int64_t(XTOsiz);
  return spanne <= 0 ? 0 : static_cast<std::int32_t>((spanne + XTsiz - 1) / XTsiz);
}

std::int32_t Jpeg2000Codestream::get_TilesDown() const {
  if (YTsiz == 0) return 0;
  const std::int64_t spanne = std::int64_t(Ysiz) - std::int64_t(YTOsiz);
  return spanne <= 0 ? 0 : static_cast<std::int32_t>((spanne + YTsiz - 1) / YTsiz);
}

std::int64_t Jpeg2000Codestream::ParseSiz(Bytes d, std::int64_t p, Jpeg2000Codestream& cs) {
  const std::int32_t l = Length(d, p);
  if (l < 38) Kaputt("SIZ zu kurz.");
  cs.Xsiz = U32(d, p + 4);
  cs.Ysiz = U32(d, p + 8);
  cs.XOsiz = U32(d, p + 12);
  cs.YOsiz = U32(d, p + 16);
  cs.XTsiz = U32(d, p + 20);
  cs.YTsiz = U32(d, p + 24);
  cs.XTOsiz = U32(d, p + 28);
  cs.YTOsiz = U32(d, p + 32);
  const std::int32_t csiz = U16(d, p + 36);
  // Differences wrap as 32-bit two's complement: unsigned subtraction, then the bits.
  cs.Width = static_cast<std::int32_t>(cs.Xsiz - cs.XOsiz);
  cs.Height = static_cast<std::int32_t>(cs.Ysiz - cs.YOsiz);
  cs.TileWidth = static_cast<std::int32_t>(cs.XTsiz);
  cs.TileHeight = static_cast<std::int32_t>(cs.YTsiz);
  cs.ImageOffsetX = static_cast<std::int32_t>(cs.XOsiz);
  cs.ImageOffsetY = static_cast<std::int32_t>(cs.YOsiz);
  cs.TileOffsetX = static_cast<std::int32_t>(cs.XTOsiz);
  cs.TileOffsetY = static_cast<std::int32_t>(cs.YTOsiz);
  if (csiz < 1 || csiz > 16384 || cs.Width <= 0 || cs.Height <= 0 || cs.TileWidth <= 0 || cs.TileHeight <= 0)
    Kaputt("ungueltige SIZ-Masse.");
  if (l < 38 + 3 * csiz || p + 38 + 3 * csiz > Groesse(d)) Kaputt("SIZ-Komponentenliste zu kurz.");
  cs.ComponentList.clear();
  for (std::int32_t i = 0; i < csiz; ++i) {
    const std::uint8_t s = d[p + 38 + 3 * i];
    cs.ComponentList.push_back({(s & 0x7F) + 1, (s & 0x80) != 0, d[p + 39 + 3 * i], d[p + 40 + 3 * i]});
  }
  return p + l;
}

Jpeg2000CodingStyle Jpeg2000Codestream::ParseCod(Bytes d, std::int64_t p) {
  if (p + 12 > Groesse(d) || Length(d, p) < 12) Kaputt("COD zu kurz.");
  const std::int32_t l = Length(d, p);
  Jpeg2000CodingStyle s;
  const std::uint8_t scod = d[p + 2];
  s.Progression = d[p + 3];
  s.Layers = U16(d, p + 4);
  s.UseMct = (d[p + 6] & 1) != 0;
  s.DecompositionLevels = d[p + 7];
  const int xcb = d[p + 8], ycb = d[p + 9];
  s.CodeBlockStyle = d[p + 10];
  s.Reversible = d[p + 11] == 1;
  s.Sop = (scod & 2) != 0;
  s.Eph = (scod & 4) != 0;
  // T.800 also bounds xcb + ycb by 8 (at most 4096 coefficients per block).
  if (s.DecompositionLevels > 32 || xcb > 8 || ycb > 8 || xcb + ycb > 8) Kaputt("ungueltige COD-Parameter.");
  s.CodeBlockWidth = 1 << (xcb + 2);
  s.CodeBlockHeight = 1 << (ycb + 2);
  if (scod & 1) {
    const std::int32_t n = s.DecompositionLevels + 1;
    // A segment cut by the end of the data carries its precincts no more than a short one.
    if (l < 12 + n || p + 12 + n > Groesse(d)) Kaputt("COD nennt Precincts, traegt sie aber nicht.");
    std::vector<std::int32_t> e(d.begin() + p + 12, d.begin() + p + 12 + n);
    s.PrecinctExponents = MacheListe(std::move(e));
  } else {
    s.PrecinctExponents = MacheListe<std::int32_t>();
  }
  return s;
}

std::int64_t Jpeg2000Codestream::ParseTilePart(Bytes d, std::int64_t p, Jpeg2000Codestream& cs) {
  if (p + 9 > Groesse(d) || Length(d, p) < 10) Kaputt("SOT zu kurz.");
  const std::int32_t lsot = Length(d, p);
  const std::int32_t isot = U16(d, p + 2);
  const std::int64_t psot = U32(d, p + 4);
  const std::int32_t tpsot = d[p + 8];
  std::int64_t o = p + lsot;
  bool sod = false;
  while (o + 2 <= Groesse(d)) {
    if (d[o] != 0xFF) Kaputt("Marker im Kachelkopf erwartet bei " + std::to_string(o) + ".");
    const std::uint8_t c = d[o + 1];
    if (c == 0x93) {
      sod = true;
      break;
    }
    const std::int32_t l = Length(d, o + 2);
    switch (c) {
      case 0x52:  // COD
        if (Koerper(d, o + 2, l) != cs.codBodies_.back()) MarkerNicht("COD");
        break;
      case 0x5C:  // QCD; without a main one the stream lacks its QCD, reported later
        if (!cs.qcdBodies_.empty() && Koerper(d, o + 2, l) != cs.qcdBodies_.back()) MarkerNicht("QCD");
        break;
      case 0x53:  // COC
      case 0x5D:  // QCC
        cs.spaeter_.emplace_back(c, Koerper(d, o + 2, l));
        cs.PruefeWiederholungen();
        cs.spaeter_.pop_back();
        break;
      case 0x5E: MarkerNicht("RGN");
      case 0x5F: MarkerNicht("POC");
      case 0x61: MarkerNicht("PPT");
      default: break;  // PLT, COM and the like only describe the data
    }
    o += l + 2;
  }
  if (!sod) Kaputt("SOD-Marker fehlt.");
  const std::int64_t s = o + 2;
  const std::int64_t rest = Groesse(d) - s;
  // A Psot shorter than the tile-part's own header contradicts the bytes before its data;
  // taking it as an empty part would read a damaged stream as a picture. A Psot past the
  // data stays a cut, as a truncated file is.
  if (psot != 0 && psot < s - (p - 2)) {
    Kaputt("der Kachelteil ist mit " + std::to_string(psot) + " Bytes kuerzer als sein Kopf (" +
           std::to_string(s - (p - 2)) + " Bytes).");
  }
  std::int64_t laenge = psot == 0 ? rest : psot - (s - (p - 2));
  if (s + laenge > Groesse(d)) laenge = rest;
  cs.TileParts.push_back({isot, tpsot, s, laenge});
  return s + laenge;
}

void Jpeg2000Codestream::PruefeWiederholungen() const {
  // A COC or QCC that says for one component what the main COD or QCD says for all is
  // harmless; any other would give that component another coding.
  const std::size_t komp = ComponentList.size() < 257 ? 1 : 2;
  for (const auto& [code, k] : spaeter_) {
    if (code == 0x53) {
      const auto& cod = codBodies_.back();
      // COC: component, Scoc, then SPcoc, which matches SPcod from its fifth byte on.
      const bool gleich = k.size() > komp && cod.size() >= 5 && (k[komp] & 1) == (cod[0] & 1) &&
                          std::equal(k.begin() + komp + 1, k.end(), cod.begin() + 5, cod.end());
      if (!gleich) MarkerNicht("COC");
    } else {
      const bool gleich = !qcdBodies_.empty() && k.size() > komp &&
                          std::equal(k.begin() + komp, k.end(), qcdBodies_.back().begin(), qcdBodies_.back().end());
      if (!gleich) MarkerNicht("QCC");
    }
  }
}

Jpeg2000Codestream Jpeg2000Codestream::Parse(Bytes data) {
  std::int64_t a = 0;
  std::int64_t ende = Groesse(data);
  if (IsJp2Signature(data)) {
    const Box box = FindCodestreamBox(data);
    a = box.Offset;
    ende = box.Offset + box.Length;
  }
  if (a < 0 || ende < a + 4) Kaputt("kein Codestream gefunden.");
  const Bytes d = data.subspan(static_cast<std::size_t>(a), static_cast<std::size_t>(ende - a));
  if (d[0] != 0xFF || d[1] != 0x4F) Kaputt("SOC-Marker (FF4F) fehlt.");
  Jpeg2000Codestream cs;
  cs.Codestrom = d;
  bool siz = false, cod = false, kopfZuEnde = false;
  std::int64_t n = 2;
  while (n + 2 <= Groesse(d)) {
    if (d[n] != 0xFF) Kaputt("Marker erwartet bei " + std::to_string(n) + ".");
    const std::uint8_t c = d[n + 1];
    const std::int64_t p = n + 2;
    if (c == 0xD9) break;
    if (c == 0x90) {
      if (!kopfZuEnde && cod) cs.PruefeWiederholungen();
      kopfZuEnde = true;
      if (!siz || !cod) break;
      n = ParseTilePart(d, p, cs);
      continue;
    }
    const std::int32_t l = Length(d, p);
    if (!kopfZuEnde) {
      switch (c) {
        case 0x51:
          ParseSiz(d, p, cs);
          siz = true;
          break;
        case 0x52:
          cs.CodingStyle = ParseCod(d, p);
          cs.codBodies_.push_back(Koerper(d, p, l));
          cod = true;
          break;
        case 0x5C:
          cs.qcdBodies_.push_back(Koerper(d, p, l));
          break;
        case 0x53:
        case 0x5D:
          cs.spaeter_.emplace_back(c, Koerper(d, p, l));
          break;
        case 0x5E: MarkerNicht("RGN");
        case 0x5F: MarkerNicht("POC");
        case 0x60: MarkerNicht("PPM");
        default: break;
      }
    }
    n = p + l;
  }
  if (!siz || !cod || cs.Width <= 0 || cs.Height <= 0) Kaputt("unvollstaendiger Kopf (SIZ/COD fehlt).");
  if (!kopfZuEnde) cs.PruefeWiederholungen();
  return cs;
}

std::string Jpeg2000Component::ToString() const {
  return Druckform("Jpeg2000Component")
      .Feld("BitDepth", BitDepth)
      .Feld("Signed", Signed)
      .Feld("SubsamplingX", SubsamplingX)
      .Feld("SubsamplingY", SubsamplingY)
      .Fertig();
}

std::string Jpeg2000CodingStyle::ToString() const {
  return Druckform("Jpeg2000CodingStyle")
      .Feld("DecompositionLevels", DecompositionLevels)
      .Feld("CodeBlockWidth", CodeBlockWidth)
      .Feld("CodeBlockHeight", CodeBlockHeight)
      .Feld("Reversible", Reversible)
      .Feld("Progression", Progression)
      .Feld("Layers", Layers)
      .Feld("UseMct", UseMct)
      .Feld("CodeBlockStyle", CodeBlockStyle)
      .Feld("PrecinctExponents", PrecinctExponents ? "Int32[]" : "")
      .Feld("Sop", Sop)
      .Feld("Eph", Eph)
      .Fertig();
}

std::string Jpeg2000TilePart::ToString() const {
  return Druckform("Jpeg2000TilePart")
      .Feld("TileIndex", TileIndex)
      .Feld("PartIndex", PartIndex)
      .Feld("DataOffset", DataOffset)
      .Feld("DataLength", DataLength)
      .Fertig();
}

}  // namespace ostrel::imaging
