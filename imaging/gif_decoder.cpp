#include "imaging/gif_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/vormultipliziert_intern.h"

namespace ostrel::imaging {
namespace {

using Farbtabelle = Bytes;  // entries of R, G, B; empty when none

[[noreturn]] void Ungueltig(const char* meldung) { throw BeschaedigteDaten(meldung); }

struct Steuerung {
  std::int32_t Transparent = -1;
  std::int32_t Verzoegerung = 0;
  std::int32_t Entsorgung = 0;
};

Farbtabelle ReadColorTable(Lesezeiger& z, std::uint8_t flags) {
  const std::size_t bytes = (std::size_t{2} << (flags & 7)) * 3;
  if (!z.Hat(bytes)) Ungueltig("GIF-Farbtabelle abgeschnitten.");
  return z.LiesTeil(bytes);
}

// Position after the label.
Steuerung ReadGraphicControlFull(Lesezeiger& z) {
  if (!z.Hat(6) || z.U8(z.Position()) != 4) Ungueltig("GIF Graphic Control Extension beschaedigt.");
  const std::size_t p = z.Position();
  Steuerung s;
  const std::uint8_t gepackt = z.U8(p + 1);
  s.Verzoegerung = z.U16LE(p + 2) * 10;
  s.Transparent = (gepackt & 1) ? z.U8(p + 4) : -1;
  s.Entsorgung = (gepackt >> 2) & 7;
  z.Ueberspringe(6);  // the terminator is not examined
  return s;
}

std::int32_t ReadGraphicControl(Lesezeiger& z) { return ReadGraphicControlFull(z).Transparent; }

// Walks sub-blocks (a length byte and that many bytes) to the zero length, handing each
// block's data to `je`; the two messages name running out before the end and a block
// that runs past it.
template <class Fn>
void Unterbloecke(Lesezeiger& z, const char* endeFehlt, const char* blockZuLang, Fn&& je) {
  for (;;) {
    if (!z.Hat(1)) Ungueltig(endeFehlt);
    const std::uint8_t n = z.LiesU8();
    if (n == 0) return;
    if (!z.Hat(n)) Ungueltig(blockZuLang);
    je(z.LiesTeil(n));
  }
}

void SkipSubBlocks(Lesezeiger& z) {
  Unterbloecke(z, "GIF-Sub-Bloecke abgeschnitten.", "GIF-Sub-Block abgeschnitten.", [](Bytes) {});
}

void ReadApplicationExtension(Lesezeiger& z, std::int32_t& schleifen, bool& gelesen) {
  const std::size_t p = z.Position();
  SkipSubBlocks(z);
  static constexpr char netscape[] = "NETSCAPE2.0";
  if (!z.Enthaelt(p, 14) || z.U8(p) != 11 || std::memcmp(z.Teil(p + 1, 11).data(), netscape, 11) != 0) return;
  if (!z.Enthaelt(p, 17) || z.U8(p + 12) != 3 || z.U8(p + 13) != 1) return;
  schleifen = z.U16LE(p + 14);
  gelesen = true;
}

std::vector<std::uint8_t> GatherImageSubBlocks(Lesezeiger& z) {
  // Two passes: the total first, so the joined data is one exact allocation.
  static constexpr const char* endeFehlt = "GIF-Bild-Sub-Bloecke abgeschnitten.";
  static constexpr const char* blockZuLang = "GIF-Bild-Sub-Block abgeschnitten.";
  const std::size_t anfang = z.Position();
  std::size_t summe = 0;
  Unterbloecke(z, endeFehlt, blockZuLang, [&](Bytes teil) { summe += teil.size(); });
  std::vector<std::uint8_t> alle;
  alle.reserve(summe);
  z.Setze(anfang);
  Unterbloecke(z, endeFehlt, blockZuLang, [&](Bytes teil) { alle.insert(alle.end(), teil.begin(), teil.end()); });
  return alle;
}

void WritePixel(std::uint8_t* o, std::uint8_t index, Farbtabelle tafel, std::int32_t transparent) {
  if (std::size_t{index} * 3 < tafel.size()) {
    std::memcpy(o, tafel.data() + std::size_t{index} * 3, 3);
  } else {
    o[0] = o[1] = o[2] = 0;
  }
  o[3] = index == transparent ? 0 : 255;
}

// The stream's rows in image order (interlaced images send every eighth row first).
std::vector<std::int32_t> Zeilenfolge(std::int32_t h, bool interlaced) {
  std::vector<std::int32_t> zeilen;  // stream row -> image row
  zeilen.reserve(static_cast<std::size_t>(h));
  if (interlaced) {
    for (auto [start, schritt] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (std::int32_t y = start; y < h; y += schritt) zeilen.push_back(y);
  } else {
    for (std::int32_t y = 0; y < h; ++y) zeilen.push_back(y);
  }
  return zeilen;
}

// One image's colour indices, before they become pixels of either kind.
struct Bildstueck {
  std::vector<std::uint8_t> Indizes;  // in stream row order
  std::int32_t Links, Oben, Breite, Hoehe;
  bool Interlaced;
  Farbtabelle Tafel;
  std::int32_t Transparent;
};

RgbaImage BuildRgba(const Bildstueck& b) {
  const std::int32_t w = b.Breite, h = b.Hoehe;
  std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
  const std::vector<std::int32_t> zeilen = Zeilenfolge(h, b.Interlaced);
  // Every index's finished pixel once, then one four-byte copy per pixel.
  std::array<std::array<std::uint8_t, 4>, 256> farben;
  for (int i = 0; i < 256; ++i) WritePixel(farben[i].data(), static_cast<std::uint8_t>(i), b.Tafel, b.Transparent);
  for (std::int32_t i = 0; i < h; ++i) {
    const std::uint8_t* q = b.Indizes.data() + std::size_t(i) * w;
    std::uint8_t* o = rgba.data() + std::size_t(zeilen[i]) * w * 4;
    for (std::int32_t x = 0; x < w; ++x, o += 4) std::memcpy(o, farben[q[x]].data(), 4);
  }
  return RgbaImage(w, h, std::move(rgba));
}

// Position after the 0x2C.
Bildstueck DecodeImage(Lesezeiger& z, Farbtabelle global, std::int32_t transparent) {
  if (!z.Hat(9)) Ungueltig("GIF Image Descriptor abgeschnitten.");
  const std::int32_t links = z.LiesU16LE(), oben = z.LiesU16LE();
  const std::int32_t w = z.LiesU16LE(), h = z.LiesU16LE();
  const std::uint8_t flags = z.LiesU8();
  if (w == 0 || h == 0) Ungueltig("GIF-Bild mit Groesse 0.");
  if (UeberBildpunktgrenze(w, h))
    throw GrenzeUeberschritten("GIF ist zu gross: " + std::to_string(w) + "x" + std::to_string(h) +
                               " ueberschreitet die Grenze von " + std::to_string(Bildpunktgrenze()) + " Pixeln.");
  Farbtabelle tafel = global;
  if (flags & 0x80) tafel = ReadColorTable(z, flags);
  if (tafel.empty()) throw NichtUnterstuetzt("GIF ohne Farbtabelle (weder global noch lokal) wird nicht unterstuetzt.");
  if (!z.Hat(1)) Ungueltig("GIF-Bilddaten fehlen.");
  const int m = z.LiesU8();
  if (m < 2 || m > 8) throw BeschaedigteDaten("Ungueltige GIF-LZW-Mindestcodebreite " + std::to_string(m) + ".");
  const std::vector<std::uint8_t> daten = GatherImageSubBlocks(z);
  return {GifDecoder::LzwDecode(daten, m, std::size_t(w) * std::size_t(h)), links, oben, w, h, (flags & 0x40) != 0,
          tafel, transparent};
}

struct Kopf {
  std::int32_t Breite, Hoehe;
  Farbtabelle Global;
};

Kopf LiesKopf(Lesezeiger& z) {
  const Bytes d = z.Daten();
  if (d.size() < 13 || (std::memcmp(d.data(), "GIF87a", 6) != 0 && std::memcmp(d.data(), "GIF89a", 6) != 0))
    Ungueltig("Kein GIF (Signatur fehlt).");
  Kopf k{z.U16LE(6), z.U16LE(8), {}};
  const std::uint8_t flags = z.U8(10);
  z.Setze(13);
  if (flags & 0x80) k.Global = ReadColorTable(z, flags);
  return k;
}

[[noreturn]] void UnbekannterBlock(std::uint8_t b) {
  static const char* ziffern = "0123456789ABCDEF";
  throw BeschaedigteDaten(std::string("Unbekannter GIF-Blockkennung 0x") + ziffern[b >> 4] + ziffern[b & 15] + ".");
}

// Reads the label after 0x21.
std::uint8_t Etikett(Lesezeiger& z) {
  if (!z.Hat(1)) Ungueltig("GIF-Erweiterung abgeschnitten.");
  return z.LiesU8();
}

}  // namespace

std::string GifAnimation::ToString() const {
  return Druckform("GifAnimation")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Frames", Frames)
      .Feld("LoopCount", LoopCount)
      .Feld("HasLoopExtension", HasLoopExtension)
      .Fertig();
}

std::vector<std::uint8_t> GifDecoder::LzwDecode(Bytes bytes, int m, std::size_t n) {
  // Fixed tables; the output grows as codes decode instead of being sized from the
  // header, so a few bytes cannot claim a buffer of the full pixel count.
  struct Tafeln {
    std::array<std::int32_t, Tabellengroesse> Praefix;
    std::array<std::uint8_t, Tabellengroesse> Letztes;
    std::array<std::uint8_t, Tabellengroesse> Erstes;
    // A string's length follows from how it was made (its prefix's plus one), so a
    // string is written in place from its end instead of through a stack.
    std::array<std::uint16_t, Tabellengroesse> Laenge;
    std::array<std::uint8_t, Tabellengroesse> Stapel;
  };
  auto t = std::make_unique<Tafeln>();
  const int klar = 1 << m, ende = klar + 1;
  for (int c = 0; c < klar; ++c) {
    t->Praefix[c] = -1;
    t->Letztes[c] = t->Erstes[c] = static_cast<std::uint8_t>(c);
    t->Laenge[c] = 1;
  }
  int breite = m + 1, frei = klar + 2, vorher = -1;
  std::vector<std::uint8_t> aus;
  aus.reserve(std::min<std::size_t>(n, bytes.size() * 8 + 4096));

  const std::uint64_t bits = std::uint64_t{bytes.size()} * 8;
  std::uint64_t bitpos = 0;
  while (aus.size() < n) {
    if (bits - bitpos < static_cast<std::uint64_t>(breite)) break;
    // ReadCode: least significant bit first; three bytes hold any code at any offset.
    int code = 0;
    const std::size_t byte = static_cast<std::size_t>(bitpos >> 3);
    if (byte + 3 <= bytes.size()) {
      const std::uint32_t fenster =
          bytes[byte] | std::uint32_t{bytes[byte + 1]} << 8 | std::uint32_t{bytes[byte + 2]} << 16;
      code = static_cast<int>((fenster >> (bitpos & 7)) & ((1u << breite) - 1));
      bitpos += static_cast<std::uint64_t>(breite);
    } else {
      for (int b = 0; b < breite; ++b, ++bitpos)
        code |= ((bytes[static_cast<std::size_t>(bitpos >> 3)] >> (bitpos & 7)) & 1) << b;
    }
    if (code == klar) {
      breite = m + 1;
      frei = klar + 2;
      vorher = -1;
      continue;
    }
    if (code == ende) break;
    if (vorher < 0) {
      if (code >= klar) Ungueltig("GIF-LZW: ungueltiger erster Code.");
      aus.push_back(static_cast<std::uint8_t>(code));
      vorher = code;
      continue;
    }
    if (code > frei) Ungueltig("GIF-LZW: Code ausserhalb des Woerterbuchs.");
    // code == frei: the previous string followed by its own first byte.
    const bool neu = code == frei;
    const std::uint8_t erstes = t->Erstes[neu ? vorher : code];
    const std::size_t laenge = neu ? t->Laenge[vorher] + 1u : t->Laenge[code];
    const std::size_t basis = aus.size();
    if (laenge <= n - basis) {
      aus.resize(basis + laenge);
      std::uint8_t* z = aus.data() + basis + laenge - 1;
      int c = code;
      std::size_t k = laenge;
      if (neu) {
        *z-- = erstes;
        c = vorher;
        --k;
      }
      for (; k > 0; --k, c = t->Praefix[c]) *z-- = t->Letztes[c];
    } else {
      // The image ends inside this string: only its first bytes are kept.
      int tiefe = 0;
      if (neu) t->Stapel[tiefe++] = erstes;
      for (int c = neu ? vorher : code; c >= 0; c = t->Praefix[c]) t->Stapel[tiefe++] = t->Letztes[c];
      const std::size_t platz = n - basis;
      for (std::size_t i = 0; i < platz; ++i) aus.push_back(t->Stapel[tiefe - 1 - i]);
    }
    if (frei < Tabellengroesse) {
      t->Praefix[frei] = vorher;
      t->Letztes[frei] = erstes;
      t->Erstes[frei] = t->Erstes[vorher];
      t->Laenge[frei] = static_cast<std::uint16_t>(t->Laenge[vorher] + 1);
      ++frei;
      if (frei == (1 << breite) && breite < 12) ++breite;
    }
    vorher = code;
  }
  if (aus.size() < n) Ungueltig("GIF-Bilddaten zu kurz (LZW-Strom liefert zu wenige Pixel).");
  return aus;
}

RgbaImage GifDecoder::Decode(Bytes data) {
  Lesezeiger z(data, "GIF-Daten abgeschnitten.");
  const Kopf kopf = LiesKopf(z);
  std::int32_t transparent = -1;
  for (;;) {
    if (!z.Hat(1)) Ungueltig("GIF ohne Bildrahmen.");
    const std::uint8_t b = z.LiesU8();
    if (b == 0x21) {
      if (Etikett(z) == 0xF9)
        transparent = ReadGraphicControl(z);
      else
        SkipSubBlocks(z);
    } else if (b == 0x2C) {
      return BuildRgba(DecodeImage(z, kopf.Global, transparent));
    } else if (b == 0x3B) {
      Ungueltig("GIF endet ohne Bilddaten.");
    } else {
      UnbekannterBlock(b);
    }
  }
}

namespace {

// The frames composed on a canvas of four-byte words, whatever the words mean: `wort`
// gives the 256 words of an image's indices (0 for the transparent one, which is never
// painted; every other word is non-zero, as its alpha is 255). `bild(leinwand, letztes,
// verzoegerung)` takes each finished frame; the last may take the canvas itself, so a
// still is never copied. A frame that nothing changes after is handed over only when
// the next image starts or the file ends.
template <class Wort, class Bild>
void Zusammensetzen(Bytes data, std::int64_t budget, Wort&& wort, Bild&& bild, std::int32_t& w, std::int32_t& h,
                    std::int32_t& schleifen, bool& schleife) {
  Lesezeiger z(data, "GIF-Daten abgeschnitten.");
  const Kopf kopf = LiesKopf(z);
  w = kopf.Breite;
  h = kopf.Hoehe;
  schleifen = -1;
  schleife = false;
  Steuerung s;
  std::int64_t fertig = 0;
  bool offen = false;  // the canvas holds a frame not yet handed over
  std::int32_t offenVerzoegerung = 0;
  std::vector<std::uint32_t> leinwand;
  while (z.Hat(1)) {
    const std::uint8_t b = z.LiesU8();
    if (b == 0x3B) break;
    if (b == 0x21) {
      const std::uint8_t etikett = Etikett(z);
      if (etikett == 0xF9)
        s = ReadGraphicControlFull(z);
      else if (etikett == 0xFF)
        ReadApplicationExtension(z, schleifen, schleife);
      else
        SkipSubBlocks(z);
      continue;
    }
    if (b != 0x2C) UnbekannterBlock(b);
    if (!PasstInsBudget(budget, w, h, fertig + (offen ? 1 : 0))) break;
    if (!z.Hat(9)) Ungueltig("GIF Image Descriptor abgeschnitten.");
    const Bildstueck stueck = DecodeImage(z, kopf.Global, s.Transparent);
    if (w == 0 || h == 0) {
      w = stueck.Breite;
      h = stueck.Hoehe;
    }
    if (UeberBildpunktgrenze(w, h)) throw GrenzeUeberschritten("GIF-Flaeche ueberschreitet den Pixel-Deckel.");
    if (offen) {
      bild(leinwand, false, offenVerzoegerung);
      ++fertig;
      offen = false;
    }
    if (leinwand.empty()) leinwand.assign(std::size_t(w) * std::size_t(h), 0);
    std::vector<std::uint32_t> schnappschuss;
    if (s.Entsorgung == 3) schnappschuss = leinwand;
    const std::array<std::uint32_t, 256> woerter = wort(stueck.Tafel, stueck.Transparent);
    const std::vector<std::int32_t> zeilen = Zeilenfolge(stueck.Hoehe, stueck.Interlaced);
    // The image's rectangle clipped to the canvas.
    const std::int32_t bw = stueck.Breite;
    const std::int32_t x0 = stueck.Links, y0 = stueck.Oben;
    const std::int32_t x1 = std::min(w, x0 + bw), y1 = std::min(h, y0 + stueck.Hoehe);
    for (std::int32_t i = 0; i < stueck.Hoehe; ++i) {
      const std::int32_t y = y0 + zeilen[std::size_t(i)];
      if (y >= y1) continue;
      const std::uint8_t* q = stueck.Indizes.data() + std::size_t(i) * bw;
      std::uint32_t* o = leinwand.data() + std::size_t(y) * w;
      for (std::int32_t x = x0; x < x1; ++x)
        if (const std::uint32_t p = woerter[q[x - x0]]; p != 0) o[x] = p;
    }
    if (s.Entsorgung == 2 || s.Entsorgung == 3) {
      bild(leinwand, false, s.Verzoegerung);
      ++fertig;
      if (s.Entsorgung == 2) {
        for (std::int32_t y = y0; y < y1; ++y)
          if (x1 > x0) std::fill_n(leinwand.data() + std::size_t(y) * w + x0, x1 - x0, 0u);
      } else {
        leinwand = std::move(schnappschuss);
      }
    } else {
      offen = true;
      offenVerzoegerung = s.Verzoegerung;
    }
    s = Steuerung{};
  }
  if (offen) {
    bild(leinwand, true, offenVerzoegerung);
    ++fertig;
  }
  if (fertig == 0) Ungueltig("GIF ohne Bildrahmen.");
}

// An index's straight RGBA bytes as one word in memory order.
std::array<std::uint32_t, 256> RgbaWoerter(Farbtabelle tafel, std::int32_t transparent) {
  std::array<std::uint32_t, 256> w{};
  for (int i = 0; i < 256; ++i) {
    std::uint8_t p[4];
    WritePixel(p, static_cast<std::uint8_t>(i), tafel, transparent);
    if (p[3] != 0) std::memcpy(&w[std::size_t(i)], p, 4);
  }
  return w;
}

}  // namespace

GifAnimation GifDecoder::DecodeAnimation(Bytes data, std::int64_t budget) {
  std::vector<AnimationFrame> frames;
  std::int32_t w = 0, h = 0, schleifen = 0;
  bool schleife = false;
  Zusammensetzen(
      data, budget, RgbaWoerter,
      [&](const std::vector<std::uint32_t>& leinwand, bool, std::int32_t verzoegerung) {
        std::vector<std::uint8_t> rgba(leinwand.size() * 4);
        std::memcpy(rgba.data(), leinwand.data(), rgba.size());
        frames.push_back({std::make_shared<const RgbaImage>(w, h, std::move(rgba)), verzoegerung});
      },
      w, h, schleifen, schleife);
  return {w, h, MacheListe(std::move(frames)), schleife ? schleifen : 0, schleife};
}

GifDecoder::BgraAnimation GifDecoder::DecodeAnimationBgra(Bytes data, std::int64_t budget) {
  BgraAnimation a;
  std::int32_t schleifen = 0;
  Zusammensetzen(
      data, budget,
      [](Farbtabelle tafel, std::int32_t transparent) {
        const std::array<std::uint32_t, 256> rgba = RgbaWoerter(tafel, transparent);
        std::array<std::uint32_t, 256> w;
        VormultipliziereZeile(reinterpret_cast<const std::uint8_t*>(rgba.data()), 256, w.data());
        return w;
      },
      [&](std::vector<std::uint32_t>& leinwand, bool letztes, std::int32_t verzoegerung) {
        a.Frames.push_back({letztes ? std::move(leinwand) : leinwand, verzoegerung});
      },
      a.Width, a.Height, schleifen, a.HasLoopExtension);
  a.LoopCount = a.HasLoopExtension ? schleifen : 0;
  return a;
}

}  // namespace ostrel::imaging
