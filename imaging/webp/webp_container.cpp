// The RIFF container of WebP: the first image chunk of a still, and the canvas, loop
// count and frames of an animation.

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/grenzen.h"
#include "imaging/ueber_intern.h"
#include "imaging/vormultipliziert_intern.h"
#include "imaging/webp/vp8_decoder_intern.h"
#include "imaging/webp/vp8l_intern.h"
#include "imaging/webp/webp_alpha_intern.h"
#include "imaging/webp/webp_decoder.h"

namespace ostrel::imaging {
namespace {

// Walks the chunk list of a RIFF/WEBP file and hands image payloads to the lossless or lossy
// decoder. A still is the first image chunk at the top level, joined with an alpha chunk that
// precedes it. For an animation, each frame's chunks are wrapped as a small still file, sent
// through the same still path and painted onto one canvas that persists between frames; a copy of
// the canvas becomes the finished frame. When no animation results, the still path supplies a
// single frame.
constexpr std::size_t RiffKopf = 12;
constexpr std::size_t ChunkKopf = 8;
// The minimum sizes reach just past the last field read from each payload: 7 + 3 for VP8X, 4 + 2
// for ANIM, 15 + 1 for ANMF.
constexpr std::uint32_t VP8XMindestens = 10;
constexpr std::uint32_t AnimMindestens = 6;
constexpr std::uint32_t AnmfMindestens = 16;
constexpr std::uint8_t AnmfNichtMischen = 0x02;
constexpr std::uint8_t AnmfLoeschen = 0x01;

constexpr const char* KeinWebP = "Kein WebP (RIFF/WEBP-Kopf fehlt).";
constexpr const char* Abgeschnitten = "WebP-Chunk abgeschnitten.";

// The four-character code at `pos`, which the caller knows to lie in the bytes.
bool IstName(const Lesezeiger& z, std::int64_t pos, const char (&erwartet)[5]) {
  // The array parameter admits only literals of four characters plus terminator, so "VP8 " needs
  // its trailing blank; the terminator is not compared.
  return std::memcmp(z.Teil(pos, 4).data(), erwartet, 4) == 0;
}

// The cursor over the whole file, once its RIFF/WEBP header is there.
Lesezeiger Datei(Bytes datei) {
  const Lesezeiger z(datei, Abgeschnitten);
  // The length test must come first, since the name comparisons read bytes 0 to 11. The RIFF size
  // in bytes 4 to 7 is not looked at, which lets DecodeFrames reuse this header for a shorter
  // file.
  if (!z.Enthaelt(0, RiffKopf) || !IstName(z, 0, "RIFF") || !IstName(z, 8, "WEBP")) throw BeschaedigteDaten(KeinWebP);
  return z;
}

// Little-endian: the bytes 7F 02 00 give 0x00027F = 639, which as a stored width minus one means
// 640.
std::uint32_t U24(const Lesezeiger& z, std::int64_t pos) { return z.U16LE(pos) | (std::uint32_t{z.U8(pos + 2)} << 16); }

// Where the next chunk starts: after the payload and, for an odd size, its pad byte.
std::size_t Naechster(std::size_t pos, std::uint64_t groesse) {
  // A chunk at 12 with 5 payload bytes is followed by one at 12 + 8 + 5 + 1 = 26; with 6 bytes the
  // next also starts at 26, without padding.
  return pos + ChunkKopf + static_cast<std::size_t>(groesse) + (groesse & 1);
}

// A lossy image with the alpha chunk that came before it at the same level.
RgbaImage MitAlpha(RgbaImage bild, Bytes alph) {
  // The plane is decoded with the colour image's own dimensions, so it has one byte per pixel and
  // index 4 * i + 3 stays within the RGBA bytes.
  const std::vector<std::uint8_t> a = webp::DekodiereAlpha(alph, bild.get_Width(), bild.get_Height());
  std::vector<std::uint8_t> rgba = bild.get_Rgba();
  for (std::size_t i = 0; i < a.size(); ++i) rgba[4 * i + 3] = a[i];
  return RgbaImage(bild.get_Width(), bild.get_Height(), std::move(rgba));
}

}  // namespace

std::string WebPAnimation::ToString() const {
  return Druckform("WebPAnimation")
      .Feld("Width", Width)
      .Feld("Height", Height)
      .Feld("Frames", Frames)
      .Feld("LoopCount", LoopCount)
      .Fertig();
}

namespace {

// The first "VP8L" or "VP8 " chunk at the top level, handed to `verlustfrei(nutzdaten)`
// or `verlustbehaftet(nutzdaten, alph)` with the alpha chunk before it, if any.
template <class Verlustfrei, class Verlustbehaftet>
auto ErstesBild(Bytes datei, Verlustfrei&& verlustfrei, Verlustbehaftet&& verlustbehaftet) {
  // Both callables must return the same type, because the return type is deduced from both calls.
  const Lesezeiger z = Datei(datei);
  std::optional<Bytes> alph;
  std::size_t pos = RiffKopf;
  while (true) {
    // Running out of chunks means no image was found, which is reported differently from a chunk
    // whose payload is cut off. ANMF chunks are stepped over whole, so images inside them are not
    // found here.
    if (!z.Enthaelt(pos, ChunkKopf)) throw NichtUnterstuetzt("WebP ohne dekodierbares VP8L- oder VP8-Bild.");
    // Sizes from 2^31 upwards turn negative here and are rejected as truncated.
    const std::int32_t groesse = static_cast<std::int32_t>(z.U32LE(pos + 4));
    if (groesse < 0 || !z.Enthaelt(pos + ChunkKopf, static_cast<std::uint32_t>(groesse))) throw BeschaedigteDaten(Abgeschnitten);
    const Bytes nutzdaten = z.Teil(pos + ChunkKopf, static_cast<std::uint32_t>(groesse));
    if (IstName(z, pos, "VP8L")) return verlustfrei(nutzdaten);
    if (IstName(z, pos, "VP8 ")) return verlustbehaftet(nutzdaten, alph);
    // A later ALPH replaces an earlier one; one that follows the image is never reached.
    if (IstName(z, pos, "ALPH")) alph = nutzdaten;
    pos = Naechster(pos, static_cast<std::uint32_t>(groesse));
  }
}

}  // namespace

RgbaImage WebPDecoder::Decode(Bytes datei) {
  return ErstesBild(datei, DecodeVp8l, [](Bytes nutzdaten, const std::optional<Bytes>& alph) {
    RgbaImage bild = Vp8LossyDecoder::Decode(nutzdaten);
    // Two returns, not a conditional: its lvalue arm would copy the whole image.
    if (alph) return MitAlpha(std::move(bild), *alph);
    return bild;
  });
}

BgraBild WebPDecoder::DecodeBgra(Bytes datei) {
  return ErstesBild(datei, vp8l::DekodiereVp8lBgra, [](Bytes nutzdaten, const std::optional<Bytes>& alph) {
    if (!alph) return Vp8LossyDecoder::DecodeBgra(nutzdaten);
    // With its alpha plane the image is premultiplied whole, as it comes rarely.
    const RgbaImage bild = MitAlpha(Vp8LossyDecoder::Decode(nutzdaten), *alph);
    // One 32-bit word per four RGBA bytes; the vector gets its full length here because the next
    // call writes through a raw pointer.
    BgraBild b{bild.get_Width(), bild.get_Height(), std::vector<std::uint32_t>(bild.get_Rgba().size() / 4)};
    VormultipliziereZeile(bild.get_Rgba().data(), b.Pixels.size(), b.Pixels.data());
    return b;
  });
}

WebPAnimation WebPDecoder::DecodeAnimation(Bytes datei, std::int64_t budget) {
  // An empty result means "not an animation", not damage: the file is then decoded as a still,
  // with duration 0 and loop count 0. Exceptions from DecodeFrames pass through.
  if (std::optional<WebPAnimation> a = DecodeFrames(datei, budget)) return std::move(*a);
  auto bild = std::make_shared<const RgbaImage>(Decode(datei));
  // Read before the next statement moves the pointer away.
  const std::int32_t bw = bild->get_Width(), bh = bild->get_Height();
  return WebPAnimation{bw, bh, MacheListe(std::vector<AnimationFrame>{AnimationFrame{std::move(bild), 0}}), 0};
}

// Yields a value only if an ANIM chunk was seen and at least one frame was finished. Chunks of
// other names, or too short for their fixed fields, are skipped.
std::optional<WebPAnimation> WebPDecoder::DecodeFrames(Bytes datei, std::int64_t budget) {
  const Lesezeiger z = Datei(datei);
  std::int64_t W = 0, H = 0;
  std::int32_t schleifen = 0;
  bool animGesehen = false;
  std::vector<AnimationFrame> frames;
  std::vector<std::uint8_t> leinwand;
  std::vector<std::uint8_t> einzeln;  // the frame as a stand-alone file

  std::size_t pos = RiffKopf;
  while (z.Enthaelt(pos, ChunkKopf)) {
    std::uint64_t groesse = z.U32LE(pos + 4);
    // 0xFFFFFFFF, for example, becomes 2147483647, and the bounds check then asks for that many
    // bytes.
    groesse = std::min<std::uint64_t>(groesse, std::numeric_limits<std::int32_t>::max());
    if (!z.Enthaelt(pos + ChunkKopf, groesse)) throw BeschaedigteDaten(Abgeschnitten);
    // Offsets into this cursor count from the payload's start, not from the file's.
    const Lesezeiger p(z.Teil(pos + ChunkKopf, groesse), Abgeschnitten);
    if (IstName(z, pos, "VP8X") && groesse >= VP8XMindestens) {
      W = std::int64_t{U24(p, 4)} + 1;
      H = std::int64_t{U24(p, 7)} + 1;
    } else if (IstName(z, pos, "ANIM") && groesse >= AnimMindestens) {
      schleifen = p.U16LE(4);
      animGesehen = true;
    } else if (IstName(z, pos, "ANMF") && groesse >= AnmfMindestens) {
      // Offsets are stored halved, so a stored 5 means column 10; width and height are stored
      // minus one.
      const std::int64_t x = 2 * std::int64_t{U24(p, 0)};
      const std::int64_t y = 2 * std::int64_t{U24(p, 3)};
      const std::int64_t w = std::int64_t{U24(p, 6)} + 1;
      const std::int64_t h = std::int64_t{U24(p, 9)} + 1;
      const std::int32_t dauer = static_cast<std::int32_t>(U24(p, 12));
      const std::uint8_t flags = p.U8(15);
      // Without a canvas size from VP8X, the first frame's far corner sets it: x = 10 and w = 100
      // give W = 110. Later frames then keep that value.
      if (W <= 0 || H <= 0) {
        W = x + w;
        H = y + h;
      }
      if (UeberBildpunktgrenze(W, H)) throw GrenzeUeberschritten("WebP-Flaeche ueberschreitet den Pixel-Deckel.");
      // Ends the walk without an error; frames finished so far are still returned.
      if (!PasstInsBudget(budget, W, H, static_cast<std::int64_t>(frames.size()))) break;
      if (leinwand.empty()) leinwand.assign(static_cast<std::size_t>(W * H * 4), 0);

      // The bytes after the 16 fixed ones are themselves chunks, so putting the file's 12-byte
      // header before them gives a file that Decode can read.
      const Bytes kopf = z.Teil(0, RiffKopf), bilddaten = p.Teil(AnmfMindestens, p.Groesse() - AnmfMindestens);
      einzeln.assign(kopf.begin(), kopf.end());
      einzeln.insert(einzeln.end(), bilddaten.begin(), bilddaten.end());
      const RgbaImage bild = Decode(einzeln);
      // Male takes its extent from the decoded image, Loesche from the ANMF header; equal sizes
      // make both cover the same rectangle.
      if (bild.get_Width() != w || bild.get_Height() != h)
        throw BeschaedigteDaten("WebP: der ANMF-Kopf nennt " + std::to_string(w) + "x" + std::to_string(h) +
                              ", das Bild ist aber " + std::to_string(bild.get_Width()) + "x" +
                              std::to_string(bild.get_Height()) + ".");
      const auto bw = static_cast<std::int32_t>(W), bh = static_cast<std::int32_t>(H);
      Male(leinwand.data(), bw, bh, bild, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
           (flags & AnmfNichtMischen) != 0);
      // Each frame holds a full canvas copy, however small the painted part, so memory grows by W
      // * H * 4 bytes per frame.
      frames.push_back(AnimationFrame{std::make_shared<const RgbaImage>(bw, bh, leinwand), dauer});
      // After the copy: the frame shows its pixels, only later frames see the cleared area.
      if (flags & AnmfLoeschen)
        Loesche(leinwand.data(), bw, bh, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    }
    pos = Naechster(pos, groesse);
  }
  if (animGesehen && !frames.empty())
    return WebPAnimation{static_cast<std::int32_t>(W), static_cast<std::int32_t>(H), MacheListe(std::move(frames)),
                         schleifen};
  return std::nullopt;
}

// Paints one frame at (x, y), either replacing the canvas bytes, alpha included, or laying each
// pixel over what is there.
void WebPDecoder::Male(std::uint8_t* leinwand, std::int32_t breite, std::int32_t hoehe, const RgbaImage& bild,
                       std::int32_t x, std::int32_t y, bool ohneMischen) {
  const std::int32_t w = bild.get_Width(), h = bild.get_Height();
  const std::uint8_t* quelle = bild.get_Rgba().data();
  // Only the part of the frame that lies on the canvas.
  const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t{x});
  // Columns are counted within the frame: on a canvas 100 wide, a frame 20 wide at x = 90 keeps
  // columns 0 to 9.
  const std::int64_t j1 = std::min<std::int64_t>(w, std::int64_t{breite} - x);
  const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t{y});
  const std::int64_t i1 = std::min<std::int64_t>(h, std::int64_t{hoehe} - y);
  // A frame wholly beside the canvas would otherwise give memcpy a negative length converted to a
  // huge one. Rows need no such test, as the loop simply does not run.
  if (j1 <= j0) return;
  for (std::int64_t i = i0; i < i1; ++i) {
    // Source rows are w pixels apart, canvas rows `breite` pixels, hence the two separate row
    // offsets.
    const std::uint8_t* s = quelle + (i * w + j0) * 4;
    std::uint8_t* d = leinwand + ((y + i) * std::int64_t{breite} + x + j0) * 4;
    if (ohneMischen) {
      std::memcpy(d, s, static_cast<std::size_t>((j1 - j0) * 4));
    } else {
      for (std::int64_t j = 0; j < j1 - j0; ++j) LegeUeber(d + 4 * j, s + 4 * j);
    }
  }
}

// Sets the frame's rectangle, clipped to the canvas, to transparent black. Unlike in Male, the
// bounds here are canvas coordinates.
void WebPDecoder::Loesche(std::uint8_t* leinwand, std::int32_t breite, std::int32_t hoehe, std::int32_t x,
                          std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int64_t x0 = std::max<std::int64_t>(x, 0), y0 = std::max<std::int64_t>(y, 0);
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + w, breite);
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + h, hoehe);
  // Keeps the memset length from going negative when no column lies on the canvas.
  if (x1 <= x0) return;
  for (std::int64_t i = y0; i < y1; ++i)
    std::memset(leinwand + (i * breite + x0) * 4, 0, static_cast<std::size_t>((x1 - x0) * 4));
}

}  // namespace ostrel::imaging
