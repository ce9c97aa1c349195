#pragma once
// The three drag cursors: the arrow with a box below and right of it, dashed for move,
// with a plus for copy, with an up-right arrow for link. 32 × 32 premultiplied pixels at
// 96 dpi, hotspot at the arrow's tip (0, 0), and the cursors made of them.

#include <cstdint>

#include "graphics/bild.h"
#include "graphics/geometrie.h"
#include "ui/core/cursor.h"

namespace ostrel::ui {

enum class Ziehcursor : std::uint8_t;

enum class Ziehzeigerart : std::uint8_t { Verschieben = 0, Kopieren = 1, Verknuepfen = 2 };

struct Ziehzeigerbild {
  graphics::BitmapPtr Bild;
  graphics::Point Hotspot;
};

class Ziehzeiger {
 public:
  static constexpr std::int32_t Groesse = 32;
  static constexpr double Dpi = 96;
  static constexpr std::uint32_t Schwarz = 0xFF000000;
  static constexpr std::uint32_t Weiss = 0xFFFFFFFF;

  // The arrow, one text per pixel row: "#" black, "." white, blank transparent.
  static constexpr const char* Pfeil[] = {
      "#",           "##",          "#.#",         "#..#",         "#...#",      "#....#",     "#.....#",
      "#......#",    "#.......#",   "#........#",  "#.........#",  "#......#####", "#...#..#",  "#..##..#",
      "#.#  #..#",   "##   #..#",   "#     #..#",  "      #..#",   "       ##"};

  static Ziehzeigerbild Erzeuge(Ziehzeigerart art);
  // The three drag cursors, made once for the process; the standard "No" for Nein.
  static const CursorPtr& CursorFuer(Ziehcursor art);
};

}  // namespace ostrel::ui
