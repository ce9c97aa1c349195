#pragma once
// The control-family writer: once the base palette is in a theme's dictionary, fills in
// the sizes, flags and colours of the individual control families (inputs, lists, grids,
// dialogs, calendars, pickers, bars, docking, diagrams), the code colours and the change
// markers. Most family colours are the palette's very brush objects, alpha variants of
// the accent, or constants of the design tables (gestalt_tabellen_intern.h).
//
// The tables have seven design columns; only column 0, the Fluent design, is used by a
// theme of this system. Columns 1 to 6, and their code palettes, are left open: they hold
// column 0's values until a design of its own needs them.
//
// The optional high-contrast colours are accepted and not used yet: the Fluent builder
// never passes any.

#include <cstdint>

#include "graphics/pinsel.h"
#include "ui/core/theme.h"
#include "ui/hosts/plattform_merkmale.h"

namespace ostrel::ui {

class Gestalt {
 public:
  // Design kinds 2 to 7 have columns 1 to 6; every other kind (Fluent is 1) column 0.
  static std::int32_t Spalte(std::uint8_t designart) noexcept;
  // A new brush of #AARRGGBB.
  static graphics::BrushPtr Pinsel(std::uint32_t argb);
  static graphics::Color Argb(std::uint32_t argb) noexcept;
  // A new brush of the solid brush's R, G, B with the given alpha; empty for an absent or
  // non-solid brush.
  static graphics::BrushPtr Akzentanteil(const graphics::BrushPtr& pinsel, std::uint8_t alpha);
  // True when "Fluent.TextPrimaer" holds a solid brush whose luminance
  // 0.2126 R + 0.7152 G + 0.0722 B exceeds 128: light text, so a dark background. The
  // code colours follow the text, not the theme's dark flag.
  static bool IstDunklerGrund(const ResourceDictionary& d);

  // All family writers in their fixed order (later ones copy earlier entries), the code
  // and semantic colours, the diagram colours, "Theme.AssistentKreise", then the change
  // markers.
  static void TrageFamilien(Theme& theme, const Systemfarben* kontrast = nullptr);
  // The 21 general sizes (corner radius, button height, focus widths, bars, quick info).
  static void TrageMasse(ResourceDictionary& d, std::uint8_t designart);
  // "Theme.Hinzugefuegt", "Theme.Geaendert", "Theme.Entfernt" from the success, accent
  // and critical brushes, each only when it has no entry yet.
  static void TrageAenderungen(ResourceDictionary& d);

  static void TrageEingabe(Theme& t, const Systemfarben* kontrast);
  static void TragePlatzhalter(const Theme& t, const Systemfarben* kontrast);
  static void TrageListen(const Theme& t, const Systemfarben* kontrast);
  static void TrageBilder(const Theme& t, const Systemfarben* kontrast);
  static void TrageGitter(const Theme& t, const Systemfarben* kontrast);
  static void TrageTeiler(const Theme& t, const Systemfarben* kontrast);
  static void TrageVerweise(const Theme& t, const Systemfarben* kontrast);
  static void TrageDialoge(const Theme& t, const Systemfarben* kontrast);
  static void TrageKalender(const Theme& t, const Systemfarben* kontrast);
  static void TrageDatumsfelder(const Theme& t, const Systemfarben* kontrast);
  static void TrageZeitauswahl(const Theme& t, const Systemfarben* kontrast);
  static void TrageTextauswahl(const Theme& t, const Systemfarben* kontrast);
  static void TrageVorschlaege(const Theme& t, const Systemfarben* kontrast);
  static void TrageKlappknoepfe(const Theme& t, const Systemfarben* kontrast);
  static void TrageAuswahlknoepfe(const Theme& t, const Systemfarben* kontrast);
  static void TrageDrehknoepfe(const Theme& t, const Systemfarben* kontrast);
  static void TrageBereichsregler(const Theme& t, const Systemfarben* kontrast);
  static void TrageBewertung(const Theme& t, const Systemfarben* kontrast);
  static void TrageFarbwahl(const Theme& t, const Systemfarben* kontrast);
  static void TrageLeisten(const Theme& t, const Systemfarben* kontrast);
  static void TrageAndocken(const Theme& t, const Systemfarben* kontrast);
  static void TrageCodeGrund(const Theme& t, const Systemfarben* kontrast);
  static void TrageSemantisch(const Theme& t, const Systemfarben* kontrast);
  static void TrageDiagramm(const Theme& t, const Systemfarben* kontrast);
};

}  // namespace ostrel::ui
