#pragma once
// The CPU device's shared pieces: texture memory, the recorded commands of a render
// pass, the two stages of the one program the device runs, and the fingerprint by which
// the compiler knows that program.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/metal/metal.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform::metal {

// Metal's numbers, as the API defines them.
inline constexpr std::uint64_t FormatBgra8 = 80, FormatR8 = 10, FormatRg8 = 30;
inline constexpr std::uint64_t NutzungLesen = 1, NutzungZiel = 4;
inline constexpr std::uint64_t LadenEgal = 0, LadenLaden = 1, LadenLoeschen = 2;
inline constexpr std::uint64_t DreiecksStreifen = 4;

// Bytes per pixel of a format the device keeps, 0 for any other.
int BytesJePixel(std::uint64_t format);

struct TexturDaten {
  std::uint64_t format = 0, nutzung = 0;
  std::int32_t breite = 0, hoehe = 0;
  int bpp = 0;
  std::vector<std::uint8_t> bytes;  // rows of breite × bpp, no padding
  bool null = false;  // every byte is 0 (cleared to transparent, nothing drawn or written since)
  // The last writes (Vermerke), so a copy of this texture can be brought up to date with
  // what changed since: a window's frame changes a small part of it. Writes up to
  // `vergessenBis` are no longer listed.
  struct Schreiben {
    std::uint64_t stand;
    std::int32_t x0, y0, x1, y1;
  };
  std::uint64_t stand = 0, vergessenBis = 0;
  std::vector<Schreiben> geschrieben;
  // This texture holds exactly the bytes of `kopieVon` at its stand `kopieStand`.
  std::weak_ptr<const TexturDaten> kopieVon;
  std::uint64_t kopieStand = 0;
};
// Notes a write of the pixels [x0, x1) × [y0, y1); the texture no longer holds a copy.
void Vermerke(TexturDaten& t, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
using TexturPtr = std::shared_ptr<TexturDaten>;

struct Ansichtsfeld {
  double x = 0, y = 0, breite = 0, hoehe = 0, nah = 0, fern = 1;
};

// What a pipeline state fixes of colour attachment 0.
struct Mischung {
  std::uint64_t format = 0;
  bool an = false;
  std::uint64_t quelleRgb = 1, zielRgb = 0, quelleAlpha = 1, zielAlpha = 0;
};

// One draw of the program: its uniform blocks (the first 64 bytes at index 0), its two
// textures, the viewport and the pipeline's blend.
struct Zeichnung {
  std::array<float, 16> ecke{}, pixel{};
  TexturPtr textur0, textur1;
  Ansichtsfeld feld;
  Mischung mischung;
  std::uint64_t primitiv = 0, anfang = 0, anzahl = 0;
};

// Runs the vertex stage "ecke" over the four corners and the fragment stage "pixel" over
// every covered pixel centre, blended into the target as the pipeline says. An empty text
// is success; otherwise it says why nothing was drawn (it becomes the buffer's error).
std::string FuehreAus(TexturDaten& ziel, const Zeichnung& z);
// Fills the texture with the clear colour (red, green, blue, alpha as unit floats). With
// `ueberschrieben` (UeberschreibtGanz of the pass's first draw) a transparent clear only
// marks the texture cleared, since that draw writes every byte of it.
void Loesche(TexturDaten& ziel, const std::array<double, 4>& farbe, bool ueberschrieben = false);
// Whether the draw, run on a cleared target, writes every byte of it with the source's
// texels as they are (a copy of a texture of the target's size, not of the target itself).
bool UeberschreibtGanz(const TexturDaten& ziel, const Zeichnung& z);
// Runs a pass's clear (when `loeschen`) and draws. A transparent clear and one draw that
// copies a texture of the target's size whole, onto a target holding an earlier copy of
// it, copies only the rectangles written since: the same bytes as the clear and the draw.
std::string FuehrePassAus(TexturDaten& ziel, bool loeschen, const std::array<double, 4>& farbe,
                          const std::vector<Zeichnung>& zeichnungen);

// The fingerprint of a program text: comments and runs of white space do not count.
std::uint64_t Fingerabdruck(std::string_view quelle);
// The presenter's program, the one text this device compiles.
inline constexpr std::uint64_t DarstellerProgramm = 0xc31d833d7fb35341ull;

// A drawable's presented texture becomes its layer's contents (schicht.cpp).
void ZeigeAn(id drawable);
TexturPtr TexturVon(id textur);
id NeueTextur(TexturPtr daten);  // a new MTLTexture object (+1)
// The blend of a pipeline state the device made, or null.
const Mischung* MischungVon(id pipeline);

void BaueGeraet();
void BaueBefehle();
void BaueSchicht();

}  // namespace ostrel::plattform::metal
