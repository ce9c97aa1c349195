#pragma once
// Cursors: a standard shape or a small image with a hot spot. Elements set one, the
// input manager chooses one per window and the host shows it. Cursors are immutable
// and compared by identity; the standard ones exist once per process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/typ.h"
#include "graphics/bild.h"

namespace ostrel::ui {

enum class CursorArt : std::uint8_t {
  Arrow = 0, IBeam, Hand, Wait, AppStarting, Cross, Help, No, SizeAll, SizeNS, SizeWE, SizeNESW, SizeNWSE,
  None,  // no cursor shown
};
inline constexpr int AnzahlCursorArten = 14;
std::string_view NameVon(CursorArt art) noexcept;

class Cursor;
using CursorPtr = std::shared_ptr<const Cursor>;

class Cursor {
  OSTREL_WURZELKLASSE(Cursor)
 public:
  // An image side may have 1 to this many pixels.
  static constexpr std::int32_t GroessteSeite = 256;

  virtual ~Cursor() = default;

  // Refuses a null image (NullArgumentFehler "bild") and one with a side outside
  // 1 … 256 (BereichsFehler "bild"); the hot spot is clamped into the image.
  static CursorPtr AusBild(graphics::BitmapPtr bild, std::int32_t hotspotX, std::int32_t hotspotY);

  CursorArt get_Art() const noexcept { return art_; }
  // Null for a standard cursor.
  const graphics::BitmapPtr& get_Bild() const noexcept { return bild_; }
  std::int32_t get_HotspotX() const noexcept { return x_; }
  std::int32_t get_HotspotY() const noexcept { return y_; }

  // The member name of a standard cursor; "Bild 32 × 32 (4, 4)" for an image cursor.
  std::string ToString() const;

 private:
  friend struct Cursors;
  Cursor(CursorArt art, graphics::BitmapPtr bild, std::int32_t x, std::int32_t y)
      : art_(art), bild_(std::move(bild)), x_(x), y_(y) {}

  CursorArt art_;
  graphics::BitmapPtr bild_;
  std::int32_t x_;
  std::int32_t y_;
};

// The 14 standard cursors, made once for the process on first use.
struct Cursors {
  static const CursorPtr& Standard(CursorArt art);
  static const CursorPtr& Arrow() { return Standard(CursorArt::Arrow); }
  static const CursorPtr& IBeam() { return Standard(CursorArt::IBeam); }
  static const CursorPtr& Hand() { return Standard(CursorArt::Hand); }
  static const CursorPtr& Wait() { return Standard(CursorArt::Wait); }
  static const CursorPtr& AppStarting() { return Standard(CursorArt::AppStarting); }
  static const CursorPtr& Cross() { return Standard(CursorArt::Cross); }
  static const CursorPtr& Help() { return Standard(CursorArt::Help); }
  static const CursorPtr& No() { return Standard(CursorArt::No); }
  static const CursorPtr& SizeAll() { return Standard(CursorArt::SizeAll); }
  static const CursorPtr& SizeNS() { return Standard(CursorArt::SizeNS); }
  static const CursorPtr& SizeWE() { return Standard(CursorArt::SizeWE); }
  static const CursorPtr& SizeNESW() { return Standard(CursorArt::SizeNESW); }
  static const CursorPtr& SizeNWSE() { return Standard(CursorArt::SizeNWSE); }
  static const CursorPtr& None() { return Standard(CursorArt::None); }

 private:
  friend class Cursor;
  static CursorPtr Neu(CursorArt art, graphics::BitmapPtr bild, std::int32_t x, std::int32_t y);
};

}  // namespace ostrel::ui
