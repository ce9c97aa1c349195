/*
 * Drives a Fensterwurzel and its EingabeVerwaltung from test code. The short pointer and key calls
 * of Fensterbank build an EingabeEreignis and pass through Sende into eingabe, while Rahmen runs a
 * tick and then the layout. Feld gives the content a fixed desired size and child rectangles
 * chosen by the test, so it is known which field a position hits. Results collect in the vectors
 * of Fensterbank, through its subscriptions, and in Protokoll, through handlers on the fields that
 * keep a pointer to it.
 */
#pragma once
// A stand-in for the window binding until the hosts build it: wraps a content element
// in a window root with its input manager, feeds host events, runs frame ticks and
// layout, reports insets and records the three notifications.

#include <memory>
#include <string>
#include <vector>

#include "ui/core/framework_element.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui::test {

// An element of a fixed size that records what it heard.
class Feld : public FrameworkElement {
  OSTREL_KLASSE(Feld, FrameworkElement)

 public:
  explicit Feld(std::string name, double w = 0, double h = 0) : name(std::move(name)), groesse{w, h} {}
  std::string name;
  graphics::Size groesse;
  // The base result is dropped: the desired size is groesse whatever the children need or the
  // parent offers.
  graphics::Size MeasureOverride(double w, double h) override {
    FrameworkElement::MeasureOverride(w, h);
    return groesse;
  }
  // Children are placed where their Tag-less position says: at (x, y) of `lagen`.
  std::vector<Rect> lagen;
  graphics::Size ArrangeOverride(double w, double h) override {
    for (std::int32_t i = 0; i < get_Kinderzahl(); ++i) {
      auto* v = GetVisualChild(i);
      if (!v->get_IstElement()) continue;
      // The index counts visual children that are not elements too, so a skipped one uses up its
      // entry. Children past the end of lagen get the whole area: with two entries the third child
      // fills w × h.
      const Rect r = static_cast<std::size_t>(i) < lagen.size() ? lagen[static_cast<std::size_t>(i)] : Rect{0, 0, w, h};
      static_cast<UIElement*>(v)->Arrange(r.X, r.Y, r.Width, r.Height);
    }
    return {w, h};
  }
  // Left and top edges belong to the field, right and bottom ones do not: at width 400, x = 0 hits
  // and x = 400 misses, so neighbours share no edge.
  bool HitTestCore(double x, double y) override { return x >= 0 && y >= 0 && x < get_Lage().Width && y < get_Lage().Height; }
};

inline std::shared_ptr<Feld> NeuesFeld(std::string name, double w = 0, double h = 0) {
  return std::make_shared<Feld>(std::move(name), w, h);
}

struct Fensterbank {
  explicit Fensterbank(std::shared_ptr<UIElement> inhalt, double breite = 800, double hoehe = 600)
      : inhalt(inhalt), wurzel(std::make_shared<Fensterwurzel>(inhalt)), eingabe(wurzel), breite(breite), hoehe(hoehe) {
    // Subscribed before the first layout, so that what it reports is recorded too. The callbacks
    // hold this, so the bench has to stay at its address.
    abos.push_back(eingabe.add_TexteingabeGeaendert([this](const TexteingabeZustand& z) { texte.push_back(z); }));
    abos.push_back(eingabe.add_CursorGeaendert([this](const CursorPtr& c) { cursor.push_back(c); }));
    abos.push_back(eingabe.add_TaktAngefordert([this] { ++taktAnforderungen; }));
    Layout();
  }
  ~Fensterbank() { wurzel->LoeseInhalt(); }

  bool Layout() { return LayoutManager::Aktualisiere(wurzel.get(), breite, hoehe); }
  // Ticking before the layout lets changes made by the tick show in the same frame. The result is
  // that of the tick.
  bool Rahmen(std::int64_t zeit) {
    const bool weiter = eingabe.Takt(zeit);
    Layout();
    return weiter;
  }
  bool Sende(const EingabeEreignis& e) { return eingabe.Verarbeite(e); }
  bool Maus(EingabeArt art, double x, double y, ZeigerTasten tasten = ZeigerTasten::Keine,
            ZeigerTasten geaendert = ZeigerTasten::Keine, std::uint32_t id = 1, ZeigerArt za = ZeigerArt::Maus) {
    // Pointer and key events advance the same counter, so their times rise strictly in the order
    // of sending.
    return Sende(EingabeEreignis::Zeiger(art, id, za, tasten, geaendert, ModifierKeys::None, ++zeit, x, y, 0.5f));
  }
  bool Druecke(double x, double y, std::uint32_t id = 1, ZeigerArt za = ZeigerArt::Maus) {
    return Maus(EingabeArt::ZeigerGedrueckt, x, y, ZeigerTasten::Links, ZeigerTasten::Links, id, za);
  }
  bool Lasse(double x, double y, std::uint32_t id = 1, ZeigerArt za = ZeigerArt::Maus) {
    return Maus(EingabeArt::ZeigerLosgelassen, x, y, ZeigerTasten::Keine, ZeigerTasten::Links, id, za);
  }
  bool Bewege(double x, double y, std::uint32_t id = 1, ZeigerArt za = ZeigerArt::Maus,
              ZeigerTasten tasten = ZeigerTasten::Keine) {
    return Maus(EingabeArt::ZeigerBewegt, x, y, tasten, ZeigerTasten::Keine, id, za);
  }
  bool Taste(Key k, ModifierKeys m = ModifierKeys::None) {
    return Sende(EingabeEreignis::Taste(true, k, m, false, ++zeit, 0));
  }

  std::shared_ptr<UIElement> inhalt;
  std::shared_ptr<Fensterwurzel> wurzel;
  EingabeVerwaltung eingabe;
  double breite, hoehe;
  std::int64_t zeit = 0;
  std::vector<TexteingabeZustand> texte;
  std::vector<CursorPtr> cursor;
  int taktAnforderungen = 0;
  // Declared last and so destroyed first: the subscriptions go before the vectors they write to
  // and before eingabe.
  std::vector<Abo> abos;
};

// Records events as "Name:Ereignis" lines.
struct Protokoll {
  std::vector<std::string> zeilen;
  void Hoere(const std::shared_ptr<Feld>& f, const RoutedEvent<PointerEventArgs>* e, std::string was,
             bool behandle = false) {
    f->AddHandler(e, [this, n = f->name, was, behandle](UIElement&, PointerEventArgs& a) {
      zeilen.push_back(n + ":" + was);
      if (behandle) a.set_Handled(true);
    });
  }
  template <class TArgs>
  void HoereAlle(const std::shared_ptr<Feld>& f, const RoutedEvent<TArgs>* e, std::string was) {
    // The final true also asks for events that were already handled, which is how a line can end
    // in "(h)".
    f->AddHandler(e, [this, n = f->name, was](UIElement&, TArgs& a) {
      zeilen.push_back(n + ":" + was + (a.get_Handled() ? "(h)" : ""));
    }, true);
  }
  std::string Text() const {
    std::string s;
    for (const auto& z : zeilen) s += (s.empty() ? "" : " ") + z;
    return s;
  }
};

}  // namespace ostrel::ui::test
