/*
 * Sets up two fields in a window and turns scripted contacts into a readable log. Gestenbank
 * places a and b in inhalt before it creates the Fensterbank, whose constructor runs the first
 * layout. Its pointer calls send host events through f with the caller's own timestamps and leave
 * the counter of the bench alone. Gestures that bubble up from a field reach inhalt, where p adds
 * a line and, for most kinds, keeps a copy of the arguments; the tracker state behind them is read
 * through V.
 */
#pragma once
// Gesture tests: a window of two fields side by side ("a" left, "b" right, each
// 400 × 600), pointers scripted with explicit times, and a record of every gesture
// event the fields heard.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/input/fensterbank.h"
#include "ui/input/gesten.h"

namespace ostrel::ui::test {

struct Gestenprotokoll {
  std::vector<std::string> zeilen;
  std::vector<ManipulationDeltaEventArgs> deltas;
  std::vector<ManipulationCompletedEventArgs> abschluesse;
  std::vector<ManipulationStartedEventArgs> starts;
  std::vector<TappedEventArgs> tipps;
  std::vector<GewischtEventArgs> wische;

  // Every gesture event that reaches the element (bubbling ones once, at it or below).
  void Hoere(UIElement& e, const std::string& name) {
    // Copied into each handler below together with this and name: the log has to outlive the
    // events, the string passed in does not.
    const auto zeile = [this, name](const char* was) { zeilen.push_back(name + ":" + was); };
    e.AddHandler(UIElement::TappedEvent, [=, this](UIElement&, TappedEventArgs& a) {
      zeile("Tapped");
      tipps.push_back(a);
    });
    // Double taps share tipps with single ones, so a tap followed by a double tap leaves two
    // entries.
    e.AddHandler(UIElement::DoubleTappedEvent, [=, this](UIElement&, TappedEventArgs& a) {
      zeile("DoubleTapped");
      tipps.push_back(a);
    });
    e.AddHandler(UIElement::GewischtEvent, [=, this](UIElement&, GewischtEventArgs& a) {
      zeile("Gewischt");
      wische.push_back(a);
    });
    e.AddHandler(UIElement::ManipulationStartedEvent, [=, this](UIElement&, ManipulationStartedEventArgs& a) {
      zeile("Started");
      starts.push_back(a);
    });
    e.AddHandler(UIElement::ManipulationDeltaEvent, [=, this](UIElement&, ManipulationDeltaEventArgs& a) {
      // Writes one line per run of the same kind: three finger deltas and five inertia deltas give
      // "Delta" and "Delta(t)", while deltas holds eight. The test has to precede push_back, or
      // the delta would be compared with itself. When two elements are heard, the second finds the
      // first one's entry and adds no line.
      if (deltas.empty() || deltas.back().IstTraegheit != a.IstTraegheit) zeile(a.IstTraegheit ? "Delta(t)" : "Delta");
      deltas.push_back(a);
    });
    e.AddHandler(UIElement::ManipulationInertiaStartingEvent,
                 [=](UIElement&, ManipulationInertiaStartingEventArgs&) { zeile("InertiaStarting"); });
    e.AddHandler(UIElement::ManipulationCompletedEvent, [=, this](UIElement&, ManipulationCompletedEventArgs& a) {
      zeile(a.IstTraegheit ? "Completed(t)" : "Completed");
      abschluesse.push_back(a);
    });
  }
  std::string Text() const {
    std::string s;
    for (const auto& z : zeilen) s += (s.empty() ? "" : " ") + z;
    return s;
  }
};

struct Gestenbank {
  std::shared_ptr<Feld> inhalt = NeuesFeld("inhalt", 800, 600);
  std::shared_ptr<Feld> a = NeuesFeld("a");
  std::shared_ptr<Feld> b = NeuesFeld("b");
  std::unique_ptr<Fensterbank> f;
  Gestenprotokoll p;

  Gestenbank() {
    // The child is handed over as a bare pointer; the shared_ptr members keep the fields alive.
    inhalt->AddVisualChild(a.get());
    inhalt->AddVisualChild(b.get());
    // Needed before the Fensterbank exists, because its constructor lays out at once. With these
    // rectangles x = 399 lies in a and x = 400 in b.
    inhalt->lagen = {{0, 0, 400, 600}, {400, 0, 400, 600}};
    f = std::make_unique<Fensterbank>(inhalt, 800, 600);
    // Listening at the parent catches bubbling gestures of both fields, so lines read "inhalt:"
    // even when a was touched.
    p.Hoere(*inhalt, "inhalt");
  }
  ~Gestenbank() {
    // The fields go before the window; they are taken out of it first.
    inhalt->RemoveVisualChild(a.get());
    inhalt->RemoveVisualChild(b.get());
  }

  void Modus(UIElement& e, ManipulationModes m) { e.SetValue(UIElement::ManipulationModeProperty, m); }

  // A press names the left button as held and as changed. Zu keeps it held with no change, and Auf
  // reports the change with nothing held.
  bool Ab(double x, double y, std::int64_t t, std::uint32_t id = 7, ZeigerArt art = ZeigerArt::Touch) {
    return f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, id, art, ZeigerTasten::Links,
                                            ZeigerTasten::Links, ModifierKeys::None, t, x, y, 0.5f));
  }
  bool Zu(double x, double y, std::int64_t t, std::uint32_t id = 7, ZeigerArt art = ZeigerArt::Touch) {
    return f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, id, art, ZeigerTasten::Links,
                                            ZeigerTasten::Keine, ModifierKeys::None, t, x, y, 0.5f));
  }
  bool Auf(double x, double y, std::int64_t t, std::uint32_t id = 7, ZeigerArt art = ZeigerArt::Touch) {
    return f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, id, art, ZeigerTasten::Keine,
                                            ZeigerTasten::Links, ModifierKeys::None, t, x, y, 0.5f));
  }
  // A contact-less move (hover), and a cancelled contact.
  bool Schwebe(double x, double y, std::int64_t t, std::uint32_t id = 7, ZeigerArt art = ZeigerArt::Touch) {
    return f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerBewegt, id, art, ZeigerTasten::Keine,
                                            ZeigerTasten::Keine, ModifierKeys::None, t, x, y, 0.5f));
  }
  bool Abbruch(std::int64_t t, std::uint32_t id = 7, ZeigerArt art = ZeigerArt::Touch) {
    return f->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerAbgebrochen, id, art, ZeigerTasten::Keine,
                                            ZeigerTasten::Keine, ModifierKeys::None, t, 0, 0, 0.5f));
  }
  Gesten::Verfolgung* V() const { return Gesten::Von(*f->wurzel); }
};

}  // namespace ostrel::ui::test
