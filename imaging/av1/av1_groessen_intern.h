#pragma once
// The transform sizes' widths and heights read inline from the tables, for the loops that
// ask them per block and per coefficient (Av1TransformSizeInfo's own forms are calls).
#include "imaging/av1/av1_entropie.h"
#include "imaging/av1/av1_tabellen_intern.h"

namespace ostrel::imaging::av1_hilfen {

struct Groessen : Av1TransformSizeInfo {
  static int Width(Av1TransformSize t) noexcept { return Av1TxWidth[static_cast<int>(t)]; }
  static int Height(Av1TransformSize t) noexcept { return Av1TxHeight[static_cast<int>(t)]; }
  static int WidthLog2(Av1TransformSize t) noexcept { return Av1TxWidthLog2[static_cast<int>(t)]; }
  static int HeightLog2(Av1TransformSize t) noexcept { return Av1TxHeightLog2[static_cast<int>(t)]; }
};

}  // namespace ostrel::imaging::av1_hilfen
