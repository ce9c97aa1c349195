// Popup placement with the entry's clamp over random targets, sizes, modes, offsets and
// flows: inside the layer whenever the child fits it, on the named side when that side
// has room, otherwise on the other side when that has room.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/popup.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Draws random placements, asks the popup for its unclamped position, and recomputes the expected
// one from the same numbers. A field with a set rectangle serves as target and the popup hangs
// below it; the window root has to exist before the position is asked for, because it lays out the
// target. All inputs are whole numbers, so the results can be compared exactly.
constexpr double W = 400, H = 300;

// The ranges exclude their upper end. A target may stick out of the layer (379 + 59 = 438) and a
// child may be larger than it (449 × 349), so the cases without room do occur.
RC_GTEST_PROP(PopupEigenschaften, LageMitKlemme, ()) {
  const double tx = *rc::gen::inRange(0, 380), ty = *rc::gen::inRange(0, 280);
  const double tw = *rc::gen::inRange(1, 60), th = *rc::gen::inRange(1, 40);
  const double w = *rc::gen::inRange(1, 450), h = *rc::gen::inRange(1, 350);
  const double ho = *rc::gen::inRange(-20, 20), vo = *rc::gen::inRange(-20, 20);
  // The numbers 0 to 3 have to be the four side modes, since the last branch below takes whatever
  // is not Bottom or Top for Left or Right.
  const auto modus = static_cast<PlacementMode>(*rc::gen::inRange(0, 4));
  const bool rtl = *rc::gen::arbitrary<bool>();

  auto wurzel = NeuesFeld("w");
  auto ziel = NeuesFeld("z", tw, th);
  auto popup = std::make_shared<Popup>();
  wurzel->lagen = {Rect{tx, ty, tw, th}};
  wurzel->AddVisualChild(ziel.get());
  ziel->AddVisualChild(popup.get());
  popup->SetValue(Popup::PlacementProperty, modus);
  popup->SetValue(Popup::HorizontalOffsetProperty, ho);
  popup->SetValue(Popup::VerticalOffsetProperty, vo);
  if (rtl) ziel->SetValue(FrameworkElement::FlowDirectionProperty, FlowDirection::RightToLeft);
  Fensterbank fenster(wurzel, W, H);
  const graphics::Point p = popup->Lage(W, H, w, h);
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow; an oversized child lands at 0.
  const double x = std::clamp(p.X, 0.0, std::max(0.0, W - w)), y = std::clamp(p.Y, 0.0, std::max(0.0, H - h));
  if (w <= W) RC_ASSERT(x >= 0 && x + w <= W);
  if (h <= H) RC_ASSERT(y >= 0 && y + h <= H);
  if (modus == PlacementMode::Bottom || modus == PlacementMode::Top) {
    // The offset pushes away from the target on either side, so it is added below and subtracted
    // above.
    const double unten = ty + th + vo, oben = ty - h - vo;
    const bool untenPasst = unten + h <= H, obenPasst = oben >= 0;
    const bool lieberUnten = modus == PlacementMode::Bottom;
    if (lieberUnten ? untenPasst : obenPasst)
      RC_ASSERT(p.Y == (lieberUnten ? unten : oben));
    else if (lieberUnten ? obenPasst : untenPasst)
      RC_ASSERT(p.Y == (lieberUnten ? oben : unten));
    else
      RC_ASSERT(p.Y == (lieberUnten ? unten : oben));
    // Right-to-left flow aligns the right edges and counts the offset leftwards.
    RC_ASSERT(p.X == (rtl ? tx + tw - w - ho : tx + ho));
  } else {
    const double rechts = tx + tw + ho, links = tx - w - ho;
    const bool rechtsPasst = rechts + w <= W, linksPasst = links >= 0;
    // Right-to-left flow swaps the preferred side: Right then tries the left first.
    const bool lieberRechts = (modus == PlacementMode::Right) != rtl;
    if (lieberRechts ? rechtsPasst : linksPasst)
      RC_ASSERT(p.X == (lieberRechts ? rechts : links));
    else if (lieberRechts ? linksPasst : rechtsPasst)
      RC_ASSERT(p.X == (lieberRechts ? links : rechts));
    else
      RC_ASSERT(p.X == (lieberRechts ? rechts : links));
    RC_ASSERT(p.Y == ty + vo);
  }
}

}  // namespace
}  // namespace ostrel::ui
