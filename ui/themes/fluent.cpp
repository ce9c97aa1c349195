#include "ui/themes/fluent.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>

#include "base/fehler.h"
#include "ui/controls/fluent_naht.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/nahtstellen.h"
#include "ui/themes/fluent_glyphe.h"
#include "ui/themes/fluent_intern.h"
#include "ui/themes/fluent_palette_intern.h"
#include "ui/themes/fluent_eingabe.h"
#include "ui/themes/fluent_vorlagen.h"
#include "ui/themes/gestalt.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {

namespace {

struct Zwischenspeicher {
  std::mutex sperre;
  ThemePtr slots[2];  // light, dark; each filled once with a frozen theme, never cleared
  std::atomic<bool> hellBereit{false};
};

Zwischenspeicher& Speicher() {
  static Zwischenspeicher s;
  return s;
}

thread_local bool baut = false;

// Set for the build steps and cleared however Baue leaves.
struct Bauflagge {
  Bauflagge() noexcept { baut = true; }
  ~Bauflagge() { baut = false; }
  Bauflagge(const Bauflagge&) = delete;
  Bauflagge& operator=(const Bauflagge&) = delete;
};

std::uint32_t MitAlpha(graphics::Color c, std::uint8_t alpha) noexcept {
  return std::uint32_t(alpha) << 24 | std::uint32_t(c.R) << 16 | std::uint32_t(c.G) << 8 | c.B;
}

}  // namespace

const ThemePtr& Fluent::get_Hell() {
  auto& s = Speicher();
  if (s.hellBereit.load(std::memory_order_acquire)) return s.slots[0];
  return Standardtheme(false);
}

const ThemePtr& Fluent::Standardtheme(bool dunkel) {
  PruefeWiedereintritt();
  auto& s = Speicher();
  std::lock_guard lock(s.sperre);
  ThemePtr& slot = s.slots[dunkel ? 1 : 0];
  if (!slot) {
    slot = Baue(dunkel, std::nullopt, Schriftfamilie);
    if (!dunkel) s.hellBereit.store(true, std::memory_order_release);
  }
  return slot;
}

void Fluent::PruefeWiedereintritt() {
  if (baut) throw UngueltigeOperation(std::string(MeldungWiedereintritt));
}

ThemePtr Fluent::Baue(bool dunkel, std::optional<graphics::Color> akzent, std::u16string_view schriftfamilie) {
  Bauflagge flagge;
  auto theme = std::make_shared<Theme>(dunkel ? u"Fluent dunkel" : u"Fluent hell");
  theme->set_Designart(1);
  theme->set_IstDunkel(dunkel);
  Befuelle(theme->get_Woerterbuch(), dunkel, akzent, schriftfamilie);
  if (fluent::NachBefuellen) fluent::NachBefuellen(*theme);
  FluentVorlagen::Trage(*theme);
  // The family resources copy entries of the palette, so they come after it.
  Gestalt::TrageFamilien(*theme, nullptr);
  FluentEingabe::Trage(*theme);
  theme->get_Woerterbuch().FriereEin();
  return theme;
}

void Fluent::Befuelle(ResourceDictionary& ziel, bool dunkel, std::optional<graphics::Color> akzent,
                      std::u16string_view schriftfamilie) {
  const auto& farben = Farben::Alle();
  for (const auto& zeile : fluent::Palette)
    ziel.Setze<const graphics::Brush>(farben.*zeile.Schluessel, Pinsel(dunkel ? zeile.Dunkel : zeile.Hell));

  const graphics::Color a = akzent ? Abgeleitet(*akzent, dunkel) : (dunkel ? AkzentDunkel : AkzentHell);
  ziel.Setze<const graphics::Brush>(farben.Akzent, Pinsel(MitAlpha(a, a.A)));
  ziel.Setze<const graphics::Brush>(farben.AkzentUeber, Pinsel(MitAlpha(a, 0xE6)));
  ziel.Setze<const graphics::Brush>(farben.AkzentGedrueckt, Pinsel(MitAlpha(a, 0xCC)));

  // The text colour and the text box's three brushes are the very palette brushes they
  // follow, so they never drift apart (an empty value where the palette has none).
  graphics::BrushPtr text;
  ziel.TryGet(farben.TextPrimaer, text);
  ziel.Setze<const graphics::Brush>(Theme::Textfarbe(), text);
  graphics::BrushPtr akzentPinsel, aufAkzent;
  ziel.TryGet(farben.Akzent, akzentPinsel);
  ziel.TryGet(farben.TextAufAkzent, aufAkzent);
  ziel.Setze<const graphics::Brush>(TextBoxBase::AuswahlSchluessel(), akzentPinsel);
  ziel.Setze<const graphics::Brush>(TextBoxBase::AuswahlTextSchluessel(), aufAkzent);
  ziel.Setze<const graphics::Brush>(TextBoxBase::CaretSchluessel(), text);

  ziel.Setze<const std::u16string>(Theme::Schriftfamilie(), std::make_shared<const std::u16string>(schriftfamilie));
  ziel.Setze<double>(Theme::Schriftgroesse(), Schriftgroesse);

  const auto& theme = ThemeFarben::Alle();
  for (const auto& zeile : fluent::Allgemein)
    ziel.Setze<const graphics::Brush>(theme.*zeile.Schluessel, Pinsel(dunkel ? zeile.Dunkel : zeile.Hell));

  Gestalt::TrageMasse(ziel, 1);
}

graphics::Color Fluent::Abgeleitet(graphics::Color farbe, bool dunkel) noexcept {
  const auto kanal = [dunkel](std::uint8_t c) {
    const double x = c;
    return static_cast<std::uint8_t>(std::lround(dunkel ? (255 - x) * 0.6 + x : x - x * 0.2));
  };
  return {0xFF, kanal(farbe.R), kanal(farbe.G), kanal(farbe.B)};
}

graphics::BrushPtr Fluent::Pinsel(std::uint32_t argb) { return Gestalt::Pinsel(argb); }

void Fluent::Installiere() noexcept {
  Nahtstellen::HellesTheme = &Fluent::get_Hell;
  FluentNaht::NeueGlyphe = [] { return std::static_pointer_cast<FrameworkElement>(std::make_shared<FluentGlyphe>()); };
  FluentNaht::GlypheForm = FluentGlyphe::FormProperty;
  FluentNaht::GlypheFuellung = FluentGlyphe::FuellungProperty;
  FluentNaht::Fokusrahmen = &FluentVorlagen::Fokusrahmen;
}

}  // namespace ostrel::ui
