#include "ui/core/cursor.h"

#include <algorithm>
#include <array>

#include "base/fehler.h"

namespace ostrel::ui {

namespace {
constexpr std::array<std::string_view, AnzahlCursorArten> Namen = {
    "Arrow", "IBeam", "Hand", "Wait", "AppStarting", "Cross", "Help", "No", "SizeAll",
    "SizeNS", "SizeWE", "SizeNESW", "SizeNWSE", "None"};
}  // namespace

std::string_view NameVon(CursorArt art) noexcept {
  auto i = static_cast<std::size_t>(art);
  return i < Namen.size() ? Namen[i] : std::string_view();
}

CursorPtr Cursors::Neu(CursorArt art, graphics::BitmapPtr bild, std::int32_t x, std::int32_t y) {
  return CursorPtr(new Cursor(art, std::move(bild), x, y));
}

const CursorPtr& Cursors::Standard(CursorArt art) {
  static const std::array<CursorPtr, AnzahlCursorArten> alle = [] {
    std::array<CursorPtr, AnzahlCursorArten> a;
    for (int i = 0; i < AnzahlCursorArten; ++i) a[i] = Neu(static_cast<CursorArt>(i), nullptr, 0, 0);
    return a;
  }();
  auto i = static_cast<std::size_t>(art);
  if (i >= alle.size())
    throw BereichsFehler("art", std::to_string(i), "Keine Art eines Standard-Cursors.");
  return alle[i];
}

CursorPtr Cursor::AusBild(graphics::BitmapPtr bild, std::int32_t x, std::int32_t y) {
  if (!bild) throw NullArgumentFehler("bild");
  const std::int32_t b = bild->get_PixelWidth(), h = bild->get_PixelHeight();
  if (b < 1 || b > GroessteSeite || h < 1 || h > GroessteSeite) {
    std::string mass = std::to_string(b) + " × " + std::to_string(h);
    throw BereichsFehler("bild", mass, "Ein Cursor-Bild hat 1 bis 256 Pixel je Seite, nicht " + mass + ".");
  }
  return Cursors::Neu(CursorArt::Arrow, std::move(bild), std::clamp(x, 0, b - 1), std::clamp(y, 0, h - 1));
}

std::string Cursor::ToString() const {
  if (!bild_) return std::string(NameVon(art_));
  return "Bild " + std::to_string(bild_->get_PixelWidth()) + " × " + std::to_string(bild_->get_PixelHeight()) +
         " (" + std::to_string(x_) + ", " + std::to_string(y_) + ")";
}

}  // namespace ostrel::ui
