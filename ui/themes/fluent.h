#pragma once
// The built-in Fluent theme: "Fluent hell", the theme of every element without one and
// the last place of every resource lookup, and on request "Fluent dunkel". Each variant
// is built once per process (palette, accent, base font, general sizes, styles and
// templates, family resources), frozen, and then shared by every window and thread.
//
// Threads: one lock serialises building; the light slot is also read without it, which
// is safe because a slot only ever receives a finished, frozen theme. A build runs with
// a per-thread flag set: asking for the default theme on that thread while it builds
// (say, an element made inside a template looks for its theme) is refused instead of
// recursing, and a build on another thread never makes this one fail.

#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/pinsel.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

struct FluentFarben;

class Fluent {
 public:
  using Farben = FluentFarben;  // the palette's keys, ui/controls/theme_schluessel.h

  static constexpr graphics::Color AkzentHell{0xFF, 0x00, 0x5F, 0xB8};
  static constexpr graphics::Color AkzentDunkel{0xFF, 0x60, 0xCD, 0xFF};
  static constexpr std::u16string_view Schriftfamilie = u"Segoe UI Variable";
  static constexpr double Schriftgroesse = 14.0;
  static constexpr std::string_view MeldungWiedereintritt =
      "Fluent.Erzeuge wurde während des Aufbaus eines Fluent-Themes erneut aufgerufen.";

  // The light theme: one acquire read once it exists, else built under the lock.
  static const ThemePtr& get_Hell();
  // The variant's theme, built on first demand; the same object afterwards. A failed
  // build leaves the slot empty, so the next call builds afresh.
  static const ThemePtr& Standardtheme(bool dunkel);
  // UngueltigeOperation with MeldungWiedereintritt while this thread builds a theme.
  static void PruefeWiedereintritt();

  // A new frozen theme: the dictionary filled (Befuelle), the styles and templates, the
  // family resources, the input styles. An accent is derived for the variant
  // (Abgeleitet); without one the default accent of the variant is used.
  static ThemePtr Baue(bool dunkel, std::optional<graphics::Color> akzent, std::u16string_view schriftfamilie);
  // The 30 palette brushes, the three accent brushes (alpha replaced by 0xE6 and 0xCC for
  // hover and pressed), the text colour as the very primary text brush, the base font,
  // the four general colours and the general sizes.
  static void Befuelle(ResourceDictionary& ziel, bool dunkel, std::optional<graphics::Color> akzent,
                       std::u16string_view schriftfamilie);
  // A caller's accent made fit for the variant, opaque: 60 % of the way to white for
  // dark themes, 20 % darker for light ones, each channel rounded to nearest.
  static graphics::Color Abgeleitet(graphics::Color farbe, bool dunkel) noexcept;
  // A new brush of #AARRGGBB.
  static graphics::BrushPtr Pinsel(std::uint32_t argb);

  // Installs get_Hell as the element tree's light default theme, and the real glyph
  // element and the focus frame into the controls' seam (ui/controls/fluent_naht.h).
  // The toolkit's start (ui/start) and test mains call it before the first element exists.
  static void Installiere() noexcept;
};

}  // namespace ostrel::ui
