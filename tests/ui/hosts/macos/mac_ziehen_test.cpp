/*
 * Runs the static conversions between drag operation masks and DragDropEffects over tables of
 * values, in both directions, and pins the order of the dragged types.
 */
#include "ui/hosts/macos/mac_ziehen.h"

#include <gtest/gtest.h>

namespace ostrel::ui::macos {
namespace {

using E = DragDropEffects;

TEST(MacZiehenTest, OperationsToEffects) {
  // Bits 4 and 16 both read as Move, so 20 (16 + 4) is still a single Move, while 23 (16 + 4 + 2 +
  // 1) gives the three effects together.
  const std::pair<NSDragOperation, E> faelle[] = {
      {0, E::None}, {1, E::Copy}, {2, E::Link}, {4, E::Move}, {16, E::Move},
      {20, E::Move}, {23, E::Copy | E::Move | E::Link}, {8, E::None},  // Private alone means nothing here
  };
  for (auto [op, e] : faelle) EXPECT_EQ(MacZiehen::Wirkungen(op), e) << op;
}

TEST(MacZiehenTest, EffectsToTheOneOperationAndToTheMask) {
  struct Fall {
    E wirkungen;
    NSDragOperation operation, maske;
  };
  // operation is one choice, maske the whole offer: Copy | Move gives 16 as operation but 21 (16 +
  // 4 + 1) as mask. Move goes before Copy, and Copy before Link.
  const Fall faelle[] = {
      {E::None, 0, 0},
      {E::Copy, 1, 1},
      {E::Link, 2, 2},
      {E::Move, 16, 20},
      {E::Copy | E::Move, 16, 21},
      {E::Copy | E::Link, 1, 3},
      {E::Copy | E::Move | E::Link, 16, 23},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(MacZiehen::Operation(f.wirkungen), f.operation) << int(f.wirkungen);
    EXPECT_EQ(MacZiehen::Maske(f.wirkungen), f.maske) << int(f.wirkungen);
    // What a source offers reads back as what it allows.
    EXPECT_EQ(MacZiehen::Wirkungen(MacZiehen::Maske(f.wirkungen)), f.wirkungen);
  }
}

TEST(MacZiehenTest, DraggedTypesInRegistrationOrder) {
  EXPECT_EQ(MacZiehen::Ziehtypen.size(), 4u);
  EXPECT_EQ(MacZiehen::Ziehtypen[0], "public.file-url");
  EXPECT_EQ(MacZiehen::Ziehtypen[1], "public.url");
  EXPECT_EQ(MacZiehen::Ziehtypen[2], "public.utf8-plain-text");
  EXPECT_EQ(MacZiehen::Ziehtypen[3], "public.html");
}

}  // namespace
}  // namespace ostrel::ui::macos
