/*
 * Provides the colour helpers of the family writers and runs those writers in sequence over one
 * theme. The helpers convert packed colours to brushes, vary a brush's alpha and judge the
 * background from the text colour. TrageFamilien passes the theme through each writer, and
 * TrageAenderungen then fills gaps in the resulting dictionary.
 */
#include "ui/themes/gestalt.h"

#include "ui/themes/gestalt_intern.h"

namespace ostrel::ui {

std::int32_t Gestalt::Spalte(std::uint8_t designart) noexcept {
  // For example kind 2 gives column 1 and kind 7 gives column 6, while 0, 1 and 8 give 0.
  return designart >= 2 && designart <= 7 ? designart - 1 : 0;
}

graphics::Color Gestalt::Argb(std::uint32_t argb) noexcept {
  // Each cast keeps the low eight bits of the shifted value: 0x80FF4000 becomes A 128, R 255, G
  // 64, B 0.
  return {static_cast<std::uint8_t>(argb >> 24), static_cast<std::uint8_t>(argb >> 16),
          static_cast<std::uint8_t>(argb >> 8), static_cast<std::uint8_t>(argb)};
}

graphics::BrushPtr Gestalt::Pinsel(std::uint32_t argb) {
  return std::make_shared<const graphics::SolidColorBrush>(Argb(argb));
}

graphics::BrushPtr Gestalt::Akzentanteil(const graphics::BrushPtr& pinsel, std::uint8_t alpha) {
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(pinsel.get());
  if (!voll) return nullptr;
  graphics::Color c = voll->get_Color();
  // Alpha is replaced, not multiplied, and only in the copy; the source brush may be shared and
  // stays unchanged.
  c.A = alpha;
  return std::make_shared<const graphics::SolidColorBrush>(c);
}

bool Gestalt::IstDunklerGrund(const ResourceDictionary& d) {
  graphics::BrushPtr text;
  if (!d.TryGet(ThemeFarben::Alle().FluentTextPrimaer, text)) return false;
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(text.get());
  if (!voll) return false;
  const graphics::Color c = voll->get_Color();
  // The weights add up to 1, so a grey of 200 yields 200 and counts as light text. Alpha plays no
  // part.
  return 0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B > 128;
}

void Gestalt::TrageFamilien(Theme& theme, const Systemfarben* kontrast) {
  TrageEingabe(theme, kontrast);
  TrageListen(theme, kontrast);
  TrageBilder(theme, kontrast);
  TrageGitter(theme, kontrast);
  TrageTeiler(theme, kontrast);
  TrageVerweise(theme, kontrast);
  TrageDialoge(theme, kontrast);
  TrageKalender(theme, kontrast);
  TrageDatumsfelder(theme, kontrast);
  TrageZeitauswahl(theme, kontrast);
  TrageTextauswahl(theme, kontrast);
  TrageVorschlaege(theme, kontrast);
  TrageKlappknoepfe(theme, kontrast);
  TrageAuswahlknoepfe(theme, kontrast);
  TrageDrehknoepfe(theme, kontrast);
  TrageBereichsregler(theme, kontrast);
  TrageBewertung(theme, kontrast);
  TrageFarbwahl(theme, kontrast);
  TrageLeisten(theme, kontrast);
  TrageAndocken(theme, kontrast);
  TrageCodeGrund(theme, kontrast);
  TrageSemantisch(theme, kontrast);
  TrageDiagramm(theme, kontrast);
  theme.get_Woerterbuch().Setze<bool>(ThemeFarben::Alle().AssistentKreise, theme.get_Designart() == 5);
  // Runs last so that change colours set by a family writer take precedence.
  TrageAenderungen(theme.get_Woerterbuch());
}

void Gestalt::TrageAenderungen(ResourceDictionary& d) {
  const auto& F = ThemeFarben::Alle();
  const std::pair<const PinselSchluessel*, const PinselSchluessel*> paare[] = {
      {&F.Hinzugefuegt, &F.FluentErfolg}, {&F.Geaendert, &F.FluentAkzent}, {&F.Entfernt, &F.FluentKritisch}};
  for (const auto& [ziel, quelle] : paare) {
    graphics::BrushPtr pinsel;
    if (d.TryGet(*ziel, pinsel)) continue;
    // The target shares the source's brush object; if the source is missing too, the target stays
    // without an entry.
    if (d.TryGet(*quelle, pinsel)) d.Setze<const graphics::Brush>(*ziel, std::move(pinsel));
  }
}

}  // namespace ostrel::ui
