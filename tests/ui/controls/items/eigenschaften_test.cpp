// Properties over random inputs: the selection model against a plain vector model
// (gestures, calls, mode changes, index shifts, clean-ups and injected throws), the
// row-height store against an array of heights, an items control over a live source
// that changes at random, and the virtualizing panel under random scrolls and changes.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "tests/ui/controls/items/meldungen.h"
#include "ui/controls/items/auswahlmodell.h"
#include "ui/controls/items/selector.h"
#include "ui/controls/items/virtualizing_stack_panel.h"
#include "ui/controls/items/zeilenhoehen.h"

namespace ostrel::ui {
namespace {

// ----- the selection model

struct Vorbild {
  explicit Vorbild(std::int32_t anzahl) : n(anzahl) {}
  std::int32_t n;
  SelectionMode modus = SelectionMode::Single;
  // In all three, -1 stands for "none"; otherwise they are row indices.
  std::int32_t aktuell = -1, anker = -1, zuletzt = -1;
  // The selected items in the order they were chosen, without duplicates. An item's value equals
  // its row index throughout this test, so indices and items can be compared directly.
  std::vector<std::int64_t> reihe;

  bool Hat(std::int64_t x) const { return std::find(reihe.begin(), reihe.end(), x) != reihe.end(); }
  // An item already selected keeps its place in the order instead of moving to the end.
  void Nimm(std::int64_t x) {
    if (!Hat(x)) reihe.push_back(x);
  }
  void Lass(std::int64_t x) { std::erase(reihe, x); }
  bool Gueltig(std::int32_t i) const { return i >= 0 && i < n; }
  // Does no range check: callers pass a valid index, apart from the one step that passes -1 just
  // to reset zuletzt and then overwrites reihe.
  void Setze(std::int32_t i) {
    zuletzt = i;
    reihe = {i};
  }
  // Switching a row off leaves zuletzt as it was, even if it names that very row.
  void Schalte(std::int32_t i) {
    if (Hat(i)) {
      Lass(i);
    } else {
      Nimm(i);
      zuletzt = i;
    }
  }
  // The ends may come in either order. Without behalte, rows outside the range are dropped, but
  // survivors keep their place: with {5, 2} selected, a range from 4 to 1 gives {2, 1, 3, 4}. A
  // range names no single last row, so zuletzt is cleared.
  void Bereich(std::int32_t a, std::int32_t b, bool behalte) {
    const std::int32_t lo = std::min(a, b), hi = std::max(a, b);
    if (!behalte) std::erase_if(reihe, [&](std::int64_t x) { return x < lo || x > hi; });
    for (std::int32_t x = lo; x <= hi; ++x) Nimm(x);
    zuletzt = -1;
  }
  void Klicke(std::int32_t i, std::uint32_t m) {
    if (!Gueltig(i)) return;
    // Bit 2 is strg and bit 4 is umsch. A range needs Extended mode and an anchor; without an
    // anchor the click falls through to the toggle or plain branch.
    const bool strg = m & 2, umsch = m & 4, bereich = modus == SelectionMode::Extended && umsch && anker >= 0;
    if (modus == SelectionMode::Single) {
      if (strg && Hat(i))
        Lass(i);
      else
        Setze(i);
    } else if (modus == SelectionMode::Multiple) {
      Schalte(i);
    } else if (bereich) {
      Bereich(anker, i, strg);
    } else if (strg) {
      Schalte(i);
    } else {
      Setze(i);
    }
    aktuell = i;
    // A range click leaves the anchor, so the next one starts from the same row: with the anchor
    // at 3, a click on 6 selects 3 to 6 and a following click on 1 selects 1 to 3.
    if (!bereich) anker = i;
  }
  // Out-of-range targets are clamped here, whereas Klicke ignores them: -1 goes to the first row
  // and n + 1 to the last. With no rows nothing changes.
  void Navigiere(std::int32_t i, std::uint32_t m) {
    if (n <= 0) return;
    i = std::clamp(i, 0, n - 1);
    const bool strg = m & 2, umsch = m & 4;
    if (modus == SelectionMode::Single) {
      Setze(i);
      anker = i;
    } else if (modus == SelectionMode::Multiple) {
      // In Multiple mode navigation changes no selection, only the current row and, without umsch,
      // the anchor.
      if (!umsch) anker = i;
    } else if (umsch && anker >= 0) {
      Bereich(anker, i, strg);
    } else if (!strg) {
      // With strg held, Extended mode skips this branch, so only the current row moves and both
      // selection and anchor stay.
      Setze(i);
      anker = i;
    }
    aktuell = i;
  }
  void Leertaste(std::uint32_t m) {
    const std::int32_t i = aktuell;
    if (!Gueltig(i)) return;
    // Toggles only in Multiple mode or in Extended mode with strg. In every other case the current
    // row is selected alone, so pressing again never clears it.
    if (modus == SelectionMode::Multiple || (modus == SelectionMode::Extended && (m & 2)))
      Schalte(i);
    else
      Setze(i);
    anker = i;
  }
  void Alle() {
    if (modus == SelectionMode::Single || n <= 0) return;
    // Keeping the old selection preserves its order; the missing rows are appended in ascending
    // order. The current row and anchor stay untouched.
    Bereich(0, n - 1, true);
  }
  // Moves only the three indices, because the selection holds items and not positions. For a
  // removal of rows 3 and 4 (start 3, delta -2), index 2 stays, 3 and 4 become 2, and 5 becomes 3.
  void Verschiebe(std::int32_t start, std::int32_t delta) {
    auto f = [&](std::int32_t v) {
      if (v < start) return v;
      if (delta < 0 && v <= start - delta - 1) return start - 1;
      return v + delta;
    };
    aktuell = f(aktuell);
    anker = f(anker);
    zuletzt = f(zuletzt);
  }
  void Bereinige(const std::set<std::int64_t>& weg, std::int32_t ersatz) {
    // With no rows left, n - 1 is -1, so clamping yields "none" by itself.
    if (aktuell >= n) aktuell = n - 1;
    if (anker >= n) anker = n - 1;
    if (zuletzt >= n) zuletzt = -1;
    zuletzt = -1;
    std::erase_if(reihe, [&](std::int64_t x) { return weg.count(x) > 0; });
    // The replacement is used only if the clean-up emptied the selection, or found it empty, and
    // only if it is a valid row.
    if (reihe.empty() && Gueltig(ersatz)) Setze(ersatz);
  }
  void Modus(SelectionMode m) {
    modus = m;
    // Going to Single keeps the item chosen first, not the one with the lowest index. zuletzt is
    // reset only if something was cut.
    if (m == SelectionMode::Single && reihe.size() > 1) {
      reihe.erase(reihe.begin() + 1, reihe.end());
      zuletzt = -1;
    }
  }
};

// Wraps the real model with a fake item source, an injectable failure and a log of its events.
// Members are initialised in declaration order: n and the flags that the callbacks read come
// before m, and abo comes after it, so the subscription is destroyed before the model.
struct Pruefling {
  std::int32_t n;
  // Arms a single failure for the next item lookup. geworfen tells afterwards whether it went off,
  // since a step that looks up no item never triggers it.
  bool wirf = false;
  bool geworfen = false;
  std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>> ereignisse;
  Auswahlmodell m;
  Abo abo;
  explicit Pruefling(std::int32_t anzahl)
      : n(anzahl),
        m([this] { return n; },
          [this](std::int32_t i) {
            if (wirf) {
              // Disarmed before throwing, so later lookups succeed again.
              wirf = false;
              geworfen = true;
              throw std::runtime_error("eingeschleust");
            }
            return Wert(std::int64_t{i});
          }) {
    // Each event is stored as a pair, added items first and removed items second, unboxed to plain
    // integers for comparison.
    abo = m.add_Geaendert([this](const Liste<Wert>& h, const Liste<Wert>& w) {
      auto z = [](const Liste<Wert>& l) {
        std::vector<std::int64_t> v;
        for (const Wert& x : *l) v.push_back(*x.Als<std::int64_t>());
        return v;
      };
      ereignisse.push_back({z(h), z(w)});
    });
  }
  std::vector<std::int64_t> Reihe() {
    std::vector<std::int64_t> v;
    for (const Wert& x : m.Gewaehlte()) v.push_back(*x.Als<std::int64_t>());
    return v;
  }
};

RC_GTEST_PROP(AuswahlEigenschaft, WieDasVorbild, ()) {
  test::Meldungen meldungen;  // injected throws are reported and handled
  // The upper bound is exclusive: 0 to 13 rows, with the empty list included.
  const std::int32_t n = *rc::gen::inRange(0, 14);
  Pruefling p(n);
  Vorbild v(n);
  const auto schritte = *rc::gen::inRange(1, 60);
  RC_CLASSIFY(schritte > 30, "lang");
  for (int s = 0; s < schritte; ++s) {
    const int art = *rc::gen::inRange(0, 12);
    // Reaches one below the first row and up to two past the last valid index, so the handling of
    // invalid rows is compared too.
    const std::int32_t i = *rc::gen::inRange(-1, n + 2);
    // The values 1 and 8 set neither of the two bits the model reads and must act like no modifier
    // at all.
    const std::uint32_t mod = static_cast<std::uint32_t>(*rc::gen::element(0, 2, 4, 6, 1, 8));
    p.wirf = *rc::gen::inRange(0, 8) == 0;
    // Copied before the step, both to roll the plain model back after an injected throw and to
    // work out the expected event.
    const Vorbild vorher = v;
    const auto reiheVorher = p.Reihe();
    const auto zahl = p.ereignisse.size();
    p.geworfen = false;
    switch (art) {
      case 0: p.m.Klicke(i, mod); v.Klicke(i, mod); break;
      case 1: p.m.Navigiere(i, mod); v.Navigiere(i, mod); break;
      case 2: p.m.Leertaste(mod); v.Leertaste(mod); break;
      case 3: p.m.AlleAuswaehlen(); v.Alle(); break;
      case 4: {
        // Waehle gets item and index from the caller, so only valid pairs are handed in.
        if (!v.Gueltig(i)) break;
        p.m.Waehle(Wert(std::int64_t{i}), i);
        v.Setze(i);
        v.aktuell = v.anker = i;
        break;
      }
      case 5: {
        if (!v.Gueltig(i)) break;
        p.m.Fuege(Wert(std::int64_t{i}));
        // In Single mode adding replaces the selection and clears zuletzt, which the call with -1
        // does before reihe is overwritten. In the other modes zuletzt stays.
        if (v.modus == SelectionMode::Single)
          v.Setze(-1), v.reihe = {i};
        else
          v.Nimm(i);
        break;
      }
      case 6: p.m.Entferne(Wert(std::int64_t{i})); v.Lass(i); break;
      case 7: p.m.Leere(); v.reihe.clear(); break;
      case 8: {
        const std::int32_t delta = *rc::gen::inRange(-3, 4);
        p.m.Verschiebe(i, delta);
        v.Verschiebe(i, delta);
        break;
      }
      case 9: {
        std::set<std::int64_t> weg;
        for (std::int32_t x = 0; x < n; ++x)
          if (*rc::gen::inRange(0, 3) == 0) weg.insert(x);
        const std::int32_t ersatz = *rc::gen::inRange(-1, n + 1);
        // The predicates are opposite: the real model asks which items stay, the plain one is
        // given those that go.
        p.m.Bereinige([&](const Wert& w) { return weg.count(*w.Als<std::int64_t>()) == 0; },
                      [ersatz] { return ersatz; });
        v.Bereinige(weg, ersatz);
        break;
      }
      case 10:
      case 11: {
        const auto m = static_cast<SelectionMode>(*rc::gen::inRange(0, 3));
        p.m.set_Modus(m);
        v.Modus(m);
        break;
      }
    }
    if (p.geworfen) {
      // Nothing changed: the model is as before the call, and no event was raised.
      v = vorher;
      v.modus = p.m.get_Modus();  // the mode is stored before its transaction
      RC_ASSERT(p.ereignisse.size() == zahl);
      RC_ASSERT(p.Reihe() == reiheVorher);
    }
    // A failure the step did not use must not go off during the reads below.
    p.wirf = false;
    RC_ASSERT(p.Reihe() == v.reihe);
    RC_ASSERT(p.m.get_Aktuell() == v.aktuell);
    RC_ASSERT(p.m.get_Anker() == v.anker);
    RC_ASSERT(p.m.get_ZuletztGewaehlt() == v.zuletzt);
    // The net event is the difference of the selection.
    std::vector<std::int64_t> hinzu, weg;
    // Order counts: added items come in the order of the new selection, removed ones in that of
    // the old. From {1, 2} to {3, 1}, the event is {3} added and {2} removed.
    for (auto x : v.reihe)
      if (std::find(reiheVorher.begin(), reiheVorher.end(), x) == reiheVorher.end()) hinzu.push_back(x);
    for (auto x : reiheVorher)
      if (std::find(v.reihe.begin(), v.reihe.end(), x) == v.reihe.end()) weg.push_back(x);
    if (hinzu.empty() && weg.empty()) {
      // A step that leaves the same items selected must stay silent; any other raises exactly one
      // event, however many rows it touched.
      RC_ASSERT(p.ereignisse.size() == zahl);
    } else {
      RC_ASSERT(p.ereignisse.size() == zahl + 1);
      RC_ASSERT(p.ereignisse.back().first == hinzu);
      RC_ASSERT(p.ereignisse.back().second == weg);
    }
  }
}

// ----- row heights

RC_GTEST_PROP(ZeilenhoehenEigenschaft, WieEinFeldVonHoehen, ()) {
  const double grund = *rc::gen::element(1.0, 20.0, 24.0, 0.5);
  const std::int32_t n = *rc::gen::inRange(1, 300);
  // Sometimes a store just below one of its caps, so that the next separate row (range
  // cap) or the next deviating row (deviation cap) starts it over.
  // (A store of a million deviations takes a second to fill: seldom.)
  const int deckel = *rc::gen::weightedElement<int>({{15, 0}, {6, 1}, {1, 2}});
  const bool amDeckel = deckel != 0;
  Zeilenhoehen z;
  z.set_Grundhoehe(grund);
  // Random rows start behind the prefilled ones. The gap keeps the first of them from joining the
  // last prefilled range, and the range case needs twice the rows since it fills only every second
  // one.
  const std::int32_t versatz = deckel == 1   ? 2 * Zeilenhoehen::HoechsteBereiche + 10
                               : deckel == 2 ? Zeilenhoehen::HoechsteAbweichungen + 10
                                             : 0;
  z.set_Anzahl(versatz + n);
  std::map<std::int32_t, double> gemessen;  // row → height
  // Leaves one range free: the first random row fills it, the next separate one goes over the cap.
  // The base height is used so that these rows count as measured but not as deviating.
  if (deckel == 1) {
    for (std::int32_t r = 0; r < Zeilenhoehen::HoechsteBereiche - 1; ++r) {
      z.Setze(2 * r, grund);
      gemessen[2 * r] = grund;
    }
  } else if (deckel == 2) {
    // Adjacent rows form one single range, so only the deviation cap is reached, and exactly: one
    // more deviating row starts the store over.
    for (std::int32_t r = 0; r < Zeilenhoehen::HoechsteAbweichungen; ++r) {
      z.Setze(r, grund * 3);
      gemessen.emplace_hint(gemessen.end(), r, grund * 3);
    }
  }
  auto abweichende = [&] {
    std::int64_t k = 0;
    for (const auto& [r, h] : gemessen) k += h != grund;
    return k;
  };
  auto bereiche = [&] {
    // Counts runs of neighbouring rows: 0, 1, 4 give two. Starting at -2 makes row 0 open a run,
    // which -1 would not.
    std::int32_t b = 0, vorige = -2;
    for (const auto& [r, h] : gemessen) {
      if (r != vorige + 1) ++b;
      vorige = r;
    }
    return b;
  };
  bool neuAngefangen = false;
  const auto schritte = *rc::gen::inRange(1, 40);
  for (int s = 0; s < schritte; ++s) {
    const std::int32_t r = versatz + *rc::gen::inRange(0, n);
    const double h = *rc::gen::element(grund, grund * 2, grund * 0.5, 3.0, 0.0, -1.0, 1e9);
    // Zero and negative heights are expected to be stored as 0. The real store gets the raw value
    // below, so it has to do this itself.
    const double wert = h > 0 && std::isfinite(h) ? h : 0;
    // Both flags must be read before the assignment below, which creates the entry.
    const bool neu = !gemessen.count(r);
    const bool warAbweichend = !neu && gemessen[r] != grund;
    gemessen[r] = wert;
    if (neu && bereiche() > Zeilenhoehen::HoechsteBereiche) {
      gemessen = {{r, wert}};
      // The cheap conditions stand first because the count walks the whole map, which may hold a
      // very large number of entries. After a restart only the row just set remains.
      neuAngefangen = true;
    } else if (!warAbweichend && wert != grund && abweichende() > Zeilenhoehen::HoechsteAbweichungen) {
      gemessen = {{r, wert}};
      neuAngefangen = true;
    }
    z.Setze(r, h);
  }
  if (amDeckel) RC_TAG(deckel == 1 ? "Bereiche" : "Abweichungen", neuAngefangen ? "Deckel erreicht" : "unter dem Deckel");
  // The estimate and the tops from the plain array.
  double summe = 0;
  for (const auto& [r, h] : gemessen) summe += h - grund;
  // Base height plus the mean deviation of the measured rows: with a base of 20 and heights 20, 40
  // and 10 the sum is 10, giving about 23.33.
  const double schaetzung = gemessen.empty() || summe == 0 ? grund : grund + summe / double(gemessen.size());
  RC_ASSERT(std::abs(z.get_Schaetzung() - schaetzung) <= 1e-9 * std::max(1.0, std::abs(schaetzung)));
  double oben = 0;
  const std::int32_t alle = versatz + n;
  for (std::int32_t r = 0; r <= alle; ++r) {
    // Prefilled rows are only sampled, while every row in the random part is checked. The running
    // sum stays uncapped and is limited only for the comparison.
    if (r % 97 == 0 || r >= versatz || r == alle) {
      const double ist = z.Oben(r), soll = std::min(oben, Zeilenhoehen::HoechsteLage);
      RC_ASSERT(std::abs(ist - soll) <= 1e-9 * std::max(1.0, std::abs(soll)));
    }
    if (r < alle) oben += gemessen.count(r) ? gemessen[r] : schaetzung;
  }
  oben = std::min(oben, Zeilenhoehen::HoechsteLage);
  for (int k = 0; k < 20; ++k) {
    // At most 999 thousandths of the total height, so y never lies past the last row.
    const double y = *rc::gen::inRange(0, 1000) * (oben / 1000.0);
    const std::int32_t i = z.IndexBei(y);
    RC_ASSERT(i >= 0 && i < alle);
    RC_ASSERT(z.Oben(i) <= y + 1e-9 * std::max(1.0, y));
  }
}

// ----- an items control over a live source

struct Buchhalter : Selector {
  // Prepared minus cleared containers must equal the live ones after each change. A container
  // cleared twice or forgotten shows up as a difference.
  std::int32_t bereitet = 0, geraeumt = 0;
  void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
    ++bereitet;
    Selector::PrepareContainerForItemOverride(c, item);
  }
  void ClearContainerForItemOverride(UIElement& c, const Wert& item) override {
    ++geraeumt;
    Selector::ClearContainerForItemOverride(c, item);
  }
};

RC_GTEST_PROP(ItemsEigenschaft, ContainerFolgenDerQuelle, ()) {
  auto s = std::make_shared<Buchhalter>();
  auto q = std::make_shared<BeobachtbareListe>();
  // Each inserted value is new, so comparing items also proves their position; duplicates could
  // hide a mix-up.
  std::int64_t naechste = 0;
  const int anfang = *rc::gen::inRange(0, 8);
  for (int i = 0; i < anfang; ++i) q->Add(Wert(naechste++));
  s->set_ItemsSource(q);
  s->get_Auswahl().set_Modus(SelectionMode::Multiple);
  // The only layout pass, needed to get the host. All later changes are checked right after the
  // source reports them.
  s->Measure(100, 100);
  Panel& host = *s->get_ItemsHost();
  const auto schritte = *rc::gen::inRange(1, 40);
  for (int k = 0; k < schritte; ++k) {
    // Inserting may also happen at n, behind the last item. The other steps need an existing index
    // and are skipped on an empty source.
    const std::int32_t n = q->get_Count();
    switch (*rc::gen::inRange(0, 8)) {
      case 0: q->Insert(*rc::gen::inRange(0, n + 1), Wert(naechste++)); break;
      case 1: if (n) q->RemoveAt(*rc::gen::inRange(0, n)); break;
      case 2: if (n) q->Replace(*rc::gen::inRange(0, n), Wert(naechste++)); break;
      case 3: if (n) q->Move(*rc::gen::inRange(0, n), *rc::gen::inRange(0, n)); break;
      // Clears in about one of 32 steps, so that lists have a chance to grow in between.
      case 4: if (*rc::gen::inRange(0, 4) == 0) q->Clear(); break;
      case 5: q->InsertRange(*rc::gen::inRange(0, n + 1), {Wert(naechste++), Wert(naechste++)}); break;
      default: if (n) s->get_Auswahl().Klicke(*rc::gen::inRange(0, n), 0); break;
    }
    RC_ASSERT(host.get_Kinderzahl() == q->get_Count());
    for (std::int32_t i = 0; i < host.get_Kinderzahl(); ++i) {
      auto* c = dynamic_cast<UIElement*>(host.GetVisualChild(i));
      const Wert item = c->GetValue(ItemsControl::ElementDesContainersProperty);
      RC_ASSERT(item == q->get_Item(i));
      RC_ASSERT(Selector::GetIsSelected(c) == s->get_Auswahl().IstGewaehlt(item));
    }
    RC_ASSERT(s->bereitet - s->geraeumt == host.get_Kinderzahl());
  }
}

// ----- the virtualizing panel

struct Zeile : FrameworkElement {
  graphics::Size MeasureOverride(double width, double) override {
    // The item itself is the row's height, which gives the panel rows of known, differing sizes. A
    // container without such an item falls back to 24.
    const auto* h = GetValue(ItemsControl::ElementDesContainersProperty).Als<std::int64_t>();
    return {std::isfinite(width) ? width : 10, h ? static_cast<double>(*h) : 24};
  }
};
struct Zeilenliste : ItemsControl {
  std::shared_ptr<UIElement> GetContainerForItemOverride() override { return std::make_shared<Zeile>(); }
  void PrepareContainerForItemOverride(UIElement& c, const Wert& item) override {
    ItemsControl::PrepareContainerForItemOverride(c, item);
    // A container reused for another item could otherwise keep the height measured for the
    // previous one.
    c.InvalidateMeasure();
  }
};

RC_GTEST_PROP(PanelEigenschaft, ZeilenBleibenLueckenlos, ()) {
  const bool fest = *rc::gen::arbitrary<bool>();
  const std::int32_t puffer = *rc::gen::inRange(0, 4);
  auto c = std::make_shared<Zeilenliste>();
  c->SetValue(ItemsControl::ItemsPanelProperty, std::make_shared<const ItemsPanelTemplate>([fest, puffer] {
                auto v = std::make_shared<VirtualizingStackPanel>();
                if (fest) v->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 20.0);
                v->SetValue(VirtualizingStackPanel::PufferProperty, puffer);
                return std::static_pointer_cast<Panel>(v);
              }));
  auto q = std::make_shared<BeobachtbareListe>();
  // Half of the choices are 20, so uniform stretches occur next to shorter and taller rows.
  auto hoehe = [] { return Wert(std::int64_t{*rc::gen::element(20, 20, 20, 35, 8, 60)}); };
  const int anfang = *rc::gen::inRange(0, 400);
  for (int i = 0; i < anfang; ++i) q->Add(hoehe());
  c->set_ItemsSource(q);
  const double sicht = 200;
  const auto schritte = *rc::gen::inRange(1, 30);
  RC_CLASSIFY(q->get_Count() > 100, "lang");
  for (int k = 0; k < schritte; ++k) {
    // As the window's layout does: again while a pass leaves measure marked.
    for (int lauf = 0; lauf < 16 && (lauf == 0 || c->get_MessenNoetig()); ++lauf) {
      c->Measure(150, sicht);
      c->Arrange(0, 0, 150, sicht);
    }
    auto* p = c->get_VirtuellerHost();
    const std::int32_t n = q->get_Count();
    // Offset in range, rows contiguous over the viewport plus the buffer.
    RC_ASSERT(p->get_Offset().Y >= 0);
    // Content shorter than the viewport would make the difference negative, so the largest allowed
    // offset is then 0.
    RC_ASSERT(p->get_Offset().Y <= std::max(0.0, p->get_Gesamthoehe() - sicht) + 1e-9);
    const auto& aktive = p->get_Aktive();
    for (std::size_t i = 1; i < aktive.size(); ++i) RC_ASSERT(aktive[i].Index == aktive[i - 1].Index + 1);
    if (n > 0) {
      RC_ASSERT(!aktive.empty());
      // With rows of 20, offset 110 and a buffer of 2, the viewport meets rows 5 to 15, so rows 3
      // to 17 must be realised. At the ends of the list the buffer is cut off.
      const std::int32_t oben = p->Karte().IndexBei(p->get_Offset().Y);
      const std::int32_t unten = p->Karte().IndexBei(p->get_Offset().Y + sicht);
      RC_ASSERT(aktive.front().Index == std::max(0, oben - puffer));
      RC_ASSERT(aktive.back().Index == std::min(n - 1, unten + puffer));
    }
    // Bounds the spare containers by the buffer alone, so long jumps or large lists cannot make
    // the pool grow.
    RC_ASSERT(p->get_Vorrat().size() <= static_cast<std::size_t>(2 * puffer + 4));
    std::set<const Visual*> realisiert, gepoolt;
    for (const auto& e : aktive) realisiert.insert(e.Container.get());
    for (const auto& v : p->get_Vorrat()) gepoolt.insert(v.get());
    for (std::int32_t i = 0; i < p->get_Kinderzahl(); ++i) {
      const Visual* kind = p->GetVisualChild(i);
      const Visibility sichtbar = kind->GetValue(Visual::VisibilityProperty);
      RC_ASSERT((realisiert.count(kind) && sichtbar == Visibility::Visible) ||
                (gepoolt.count(kind) && sichtbar == Visibility::Collapsed));
    }
    // Together with the loop above this shows a clean split: each child is either realised and
    // visible or pooled and collapsed, and neither list holds a container that is not a child.
    RC_ASSERT(static_cast<std::size_t>(p->get_Kinderzahl()) == realisiert.size() + gepoolt.size());
    switch (*rc::gen::inRange(0, 6)) {
      // Reaches below zero and often past the end on purpose; the next layout has to bring the
      // offset back into range before it is checked.
      case 0: p->set_Offset({0, double(*rc::gen::inRange(-100, 12'000))}); break;
      // Small steps of at most 60 either way move the window by a few rows, so most containers
      // stay in use while some are exchanged.
      case 1: p->set_Offset({0, p->get_Offset().Y + *rc::gen::inRange(-60, 61)}); break;
      case 2: q->Insert(*rc::gen::inRange(0, n + 1), hoehe()); break;
      case 3: if (n) q->RemoveAt(*rc::gen::inRange(0, n)); break;
      case 4: if (n) q->Replace(*rc::gen::inRange(0, n), hoehe()); break;
      default: if (n) c->BringIndexIntoView(*rc::gen::inRange(0, n)); break;
    }
  }
}

}  // namespace
}  // namespace ostrel::ui
