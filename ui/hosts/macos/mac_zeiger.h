#pragma once
// Pointer shapes on macOS: standard kinds are AppKit's shared system cursors, image
// cursors are built once per window and display scale and kept in a small cache. Main
// thread only.

#include <cstdint>
#include <map>

#include "ui/core/cursor.h"
#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos {

class MacCursor {
 public:
  struct Masse {
    double Breite = 0, Hoehe = 0, X = 0, Y = 0;
    friend bool operator==(const Masse&, const Masse&) = default;
  };
  // The NSCursor class method of a standard kind; null for None (an invisible image).
  static const char* Selektor(CursorArt art) noexcept;
  // Image size and hot spot in points at a scale clamped to 0.25 … 16.
  static Masse MasseVon(const Cursor& cursor, double skalierung);
};

class MacZeiger {
 public:
  // The cache is trimmed to the last choice in one step when it reaches this size.
  static constexpr std::size_t HoechstensBilder = 32;
  // The bitmap info of the image's pixels: premultiplied alpha first, 32-bit little-endian.
  static constexpr std::uint32_t BitmapInfo = 8194;

  MacZeiger() = default;
  ~MacZeiger() { Dispose(); }
  MacZeiger(const MacZeiger&) = delete;
  MacZeiger& operator=(const MacZeiger&) = delete;

  // The NSCursor to show for a cursor at a backing scale; never nil while AppKit runs.
  Handle Setze(const CursorPtr& cursor, double skalierung);
  // An owned image cursor, or 0.
  static Handle Erzeuge(const Cursor& cursor, double skalierung);
  void GibBilderFrei();
  void Dispose() { GibBilderFrei(); }

  std::size_t get_ImCache() const noexcept { return cache_.size(); }

 private:
  std::map<CursorPtr, Handle, std::owner_less<CursorPtr>> cache_;
  double skalierung_ = 1.0;
  Handle zuletzt_ = 0;
};

}  // namespace ostrel::ui::macos
