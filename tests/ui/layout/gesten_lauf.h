#pragma once
// Random pointer, wheel and frame sequences through nested scroll viewers and
// manipulating elements, driven from bytes (three per step), shared by the fuzz
// target and the property test. An outer vertical viewer holds a TranslateY rail with
// a horizontal viewer inside and a card that does everything, also with the mouse.
// After every step the offsets lie in their ranges; each ManipulationStarted is
// closed by exactly one ManipulationCompleted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/input/gesten.h"
#include "ui/layout/scroll_viewer.h"

namespace ostrel::ui::test {

struct GestenLauf {
  static constexpr std::uint32_t ErsterFinger = 10;
  static constexpr std::uint32_t Fingerzahl = 3;
  static constexpr std::uint32_t Maus = 1;

  std::shared_ptr<ScrollViewer> aussen = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> stapel = NeuesFeld("stapel", 300, 1200);
  std::shared_ptr<Feld> schiene = NeuesFeld("schiene");
  std::shared_ptr<ScrollViewer> innen = std::make_shared<ScrollViewer>();
  std::shared_ptr<Feld> inhalt = NeuesFeld("inhalt", 600, 900);
  std::shared_ptr<Feld> karte = NeuesFeld("karte");
  std::unique_ptr<Fensterbank> w;
  std::int64_t zeit = 0;
  bool unten[Fingerzahl + 1] = {};  // the fingers, then the mouse's left button
  // The first broken rule, empty while all hold.
  std::string fehler;
  int starts = 0;

  GestenLauf() {
    innen->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty, ScrollBarVisibility::Auto);
    innen->set_Content(inhalt.get());
    schiene->AddVisualChild(innen.get());
    schiene->SetValue(UIElement::ManipulationModeProperty,
                      ManipulationModes::TranslateY | ManipulationModes::TranslateInertia);
    karte->SetValue(UIElement::ManipulationModeProperty, ManipulationModes::All | ManipulationModes::Maus);
    stapel->AddVisualChild(schiene.get());
    stapel->AddVisualChild(karte.get());
    stapel->lagen = {{0, 100, 200, 150}, {0, 260, 300, 250}};
    aussen->set_Content(stapel.get());
    for (Feld* f : {schiene.get(), karte.get()}) Zaehle(*f);
    w = std::make_unique<Fensterbank>(aussen, 300, 400);
  }
  ~GestenLauf() {
    w.reset();
    stapel->RemoveVisualChild(schiene.get());
    stapel->RemoveVisualChild(karte.get());
    schiene->RemoveVisualChild(innen.get());
  }

  void Zaehle(Feld& f) {
    auto offen = std::make_shared<bool>(false);
    const auto eigen = [&f](const RoutedEventArgs& a) { return a.get_Source() == &f; };
    f.AddHandler(UIElement::ManipulationStartedEvent, [this, offen, eigen](UIElement&, ManipulationStartedEventArgs& a) {
      if (!eigen(a)) return;
      if (*offen) Melde("ManipulationStarted ohne Abschluss davor");
      *offen = true;
      ++starts;
    });
    f.AddHandler(UIElement::ManipulationDeltaEvent, [this, offen, eigen](UIElement&, ManipulationDeltaEventArgs& a) {
      if (eigen(a) && !*offen) Melde("ManipulationDelta ausserhalb einer Manipulation");
    });
    f.AddHandler(UIElement::ManipulationCompletedEvent,
                 [this, offen, eigen](UIElement&, ManipulationCompletedEventArgs& a) {
                   if (!eigen(a)) return;
                   if (!*offen) Melde("ManipulationCompleted ohne Start");
                   *offen = false;
                 });
    offene.push_back(offen);
  }
  void Melde(const char* was) {
    if (fehler.empty()) fehler = was;
  }

  void ImBereich(const ScrollViewer& v) {
    const auto o = v.get_Offset();
    const auto e = v.get_Extent();
    const auto s = v.get_Viewport();
    if (o.X < 0 || o.Y < 0 || o.X > std::max(e.Width - s.Width, 0.0) || o.Y > std::max(e.Height - s.Height, 0.0))
      Melde("Versatz ausserhalb des Bereichs");
  }

  void Zeiger(EingabeArt art, std::uint32_t id, ZeigerArt za, double x, double y, bool kontakt) {
    w->Sende(EingabeEreignis::Zeiger(art, id, za, kontakt ? ZeigerTasten::Links : ZeigerTasten::Keine,
                                     art == EingabeArt::ZeigerBewegt ? ZeigerTasten::Keine : ZeigerTasten::Links,
                                     ModifierKeys::None, zeit, x, y, 0.5f));
  }

  // Finger 2 is a pen; each pointer keeps its kind, as a host reports it.
  static ZeigerArt ArtVon(std::uint32_t welcher) {
    if (welcher == Fingerzahl) return ZeigerArt::Maus;
    return welcher == 2 ? ZeigerArt::Stift : ZeigerArt::Touch;
  }

  void Schritt(std::uint8_t art, std::uint8_t a, std::uint8_t b) {
    const std::uint32_t welcher = art % (Fingerzahl + 1);
    const std::uint32_t id = welcher == Fingerzahl ? Maus : ErsterFinger + welcher;
    const ZeigerArt za = ArtVon(welcher);
    const double x = a * 300.0 / 255, y = b * 400.0 / 255;
    zeit += (art >> 5) * 7;
    bool& u = unten[welcher];
    switch ((art >> 2) % 8) {
      case 0:
        if (!u) Zeiger(EingabeArt::ZeigerGedrueckt, id, za, x, y, true);
        u = true;
        break;
      case 1:
      case 2:
        // Touch moves only while down; the mouse and a pen also hover.
        if (u || za != ZeigerArt::Touch) Zeiger(EingabeArt::ZeigerBewegt, id, za, x, y, u);
        break;
      case 3:
        if (u) Zeiger(art & 0x20 ? EingabeArt::ZeigerAbgebrochen : EingabeArt::ZeigerLosgelassen, id, za, x, y, false);
        u = false;
        break;
      case 4:
        w->Sende(EingabeEreignis::Rad(Maus, (a & 1) ? ModifierKeys::Shift : ModifierKeys::None, zeit, x, y,
                                      (b % 5) - 2.0, (a % 5) - 2.0));
        break;
      case 5:
      case 6: w->Rahmen(zeit); break;
      case 7: w->Layout(); break;
    }
    w->Layout();
    ImBereich(*aussen);
    ImBereich(*innen);
  }

  // All pointers up, then frames until nothing ticks; then nothing may be left.
  void Ende() {
    for (std::uint32_t k = 0; k <= Fingerzahl; ++k)
      if (unten[k]) {
        Zeiger(EingabeArt::ZeigerLosgelassen, k == Fingerzahl ? Maus : ErsterFinger + k, ArtVon(k), 0, 0, false);
        unten[k] = false;
      }
    for (int n = 0; n < 1000 && w->Rahmen(zeit += 16); ++n) {
    }
    for (const ScrollViewer* v : {aussen.get(), innen.get()})
      if (v->get_Schiebt() || v->get_Traege()) Melde("ein Viewer schiebt noch");
    for (std::uint32_t k = 0; k < Fingerzahl; ++k)
      if (w->eingabe.Fang(ErsterFinger + k)) Melde("ein Finger ist noch gefangen");
    if (w->eingabe.Fang(Maus)) Melde("die Maus ist noch gefangen");
    if (w->eingabe.get_TaktTeilnehmerZahl() != 0) Melde("ein Taktteilnehmer blieb");
    if (const Gesten::Verfolgung* g = Gesten::Von(*w->wurzel)) {
      if (g->get_Ziel() || g->get_Traegheit() || g->get_Fingerzahl() != 0) Melde("die Verfolgung ist nicht leer");
      for (std::int32_t i = 0; i < Gesten::AnzahlKontakte; ++i)
        if (g->get_Kontakt(i).Aktiv) Melde("ein Kontakt blieb");
    }
    for (const auto& o : offene)
      if (*o) Melde("ManipulationStarted ohne Abschluss");
  }

  std::vector<std::shared_ptr<bool>> offene;
};

}  // namespace ostrel::ui::test
