// Random finger, wheel and frame sequences through two nested scroll viewers: after
// every step each offset lies in its range; at the end, with every finger lifted and
// enough frames, no viewer pans, glides or holds a capture.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "tests/ui/input/fensterbank.h"
#include "ui/layout/scroll_viewer.h"

using namespace ostrel::ui;

namespace {

struct Lauf {
  std::shared_ptr<ScrollViewer> aussen = std::make_shared<ScrollViewer>();
  std::shared_ptr<test::Feld> stapel = test::NeuesFeld("stapel", 300, 1200);
  std::shared_ptr<ScrollViewer> innen = std::make_shared<ScrollViewer>();
  std::shared_ptr<test::Feld> inhalt = test::NeuesFeld("inhalt", 600, 900);
  std::unique_ptr<test::Fensterbank> w;
  std::int64_t zeit = 0;

  Lauf() {
    innen->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
    innen->set_Content(inhalt.get());
    stapel->AddVisualChild(innen.get());
    stapel->lagen = {{0, 300, 200, 200}};
    aussen->set_Content(stapel.get());
    w = std::make_unique<test::Fensterbank>(aussen, 300, 400);
  }

  static void ImBereich(const ScrollViewer& v) {
    const auto o = v.get_Offset();
    const auto e = v.get_Extent();
    const auto s = v.get_Viewport();
    if (o.X < 0 || o.Y < 0) std::abort();
    if (o.X > std::max(e.Width - s.Width, 0.0) || o.Y > std::max(e.Height - s.Height, 0.0)) std::abort();
  }

  void Zeiger(EingabeArt art, std::uint32_t id, ZeigerArt za, double x, double y) {
    // A lift leaves no button down, so it ends the pointer's capture.
    const bool ab = art == EingabeArt::ZeigerLosgelassen || art == EingabeArt::ZeigerAbgebrochen;
    w->Sende(EingabeEreignis::Zeiger(art, id, za, ab ? ZeigerTasten::Keine : ZeigerTasten::Links, ZeigerTasten::Links,
                                     ModifierKeys::None, zeit, x, y, 0.5f));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Lauf l;
  bool unten[3] = {false, false, false};
  for (std::size_t i = 0; i + 3 <= groesse && i < 3 * 400; i += 3) {
    const std::uint8_t art = daten[i], a = daten[i + 1], b = daten[i + 2];
    const std::uint32_t id = 10 + art % 3;
    const double x = a * 300.0 / 255, y = b * 400.0 / 255;
    l.zeit += (art >> 5) * 7;
    // Each finger's events come as a host sends them: a press, moves, one lift or cancel.
    bool& u = unten[id - 10];
    switch ((art >> 2) % 8) {
      case 0:
        if (!u) l.Zeiger(EingabeArt::ZeigerGedrueckt, id, ZeigerArt::Touch, x, y);
        u = true;
        break;
      case 1:
      case 2:
        if (u) l.Zeiger(EingabeArt::ZeigerBewegt, id, ZeigerArt::Touch, x, y);
        break;
      case 3:
      case 4:
        if (u) l.Zeiger(art & 0x20 ? EingabeArt::ZeigerAbgebrochen : EingabeArt::ZeigerLosgelassen, id, ZeigerArt::Touch,
                        x, y);
        u = false;
        break;
      case 5:
        l.w->Sende(EingabeEreignis::Rad(1, (a & 1) ? ModifierKeys::Shift : ModifierKeys::None, l.zeit, x, y,
                                        (b % 5) - 2.0, (a % 5) - 2.0));
        break;
      case 6: l.w->Rahmen(l.zeit); break;
      case 7: l.w->Layout(); break;
    }
    l.w->Layout();
    Lauf::ImBereich(*l.aussen);
    Lauf::ImBereich(*l.innen);
  }
  for (std::uint32_t k = 0; k < 3; ++k)
    if (unten[k]) l.Zeiger(EingabeArt::ZeigerLosgelassen, 10 + k, ZeigerArt::Touch, 0, 0);
  for (int n = 0; n < 400 && l.w->Rahmen(l.zeit += 16); ++n) {
  }
  for (const ScrollViewer* v : {l.aussen.get(), l.innen.get()})
    if (v->get_Schiebt() || v->get_Traege()) std::abort();
  for (std::uint32_t k = 0; k < 3; ++k)
    if (l.w->eingabe.Fang(10 + k)) std::abort();
  return 0;
}
