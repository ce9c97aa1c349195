// Filling a theme (palette, base font, general sizes and every family) into a fresh
// dictionary, beside the same number of stores of new brushes and values into a fresh
// dictionary; re-recording 1,000 unchanged borders, beside recording the same rings
// straight into reusable lists. Allocations per iteration are reported as a counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/zuteilungen.h"
#include "graphics/zeichenkontext.h"
#include "ui/themes/fluent.h"
#include "ui/themes/fluent_rand.h"
#include "ui/themes/gestalt.h"
#include "ui/controls/theme_schluessel.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;

// Times how fast a theme's dictionary fills and how fast unchanged borders are recorded again,
// each beside an anchor that does the same stores or draws directly. The dictionary half builds a
// Theme in every iteration; its anchor takes keys, sorted by value type, from an Ankerschluessel
// made beforehand. The recording half shares Raenderfeld, whose borders are laid out once. Each of
// its benchmarks runs one pass before reading zuteilungen, so that first growth stays out of the
// count, and passes that reading on after the loop.
void Zuteilungszaehler(benchmark::State& state, long vorher) {
  // The difference covers the whole timed loop and kAvgIterations divides it by the iteration
  // count, so with 1,000 borders a value of 1000 would mean one allocation per border.
  state.counters["zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}

void BM_ThemeFuellen(benchmark::State& state) {
  const bool dunkel = state.range(0) != 0;
  for (auto _ : state) {
    // The theme dies at the end of the loop body, so its teardown is timed along with the filling;
    // BM_AnkerSetze does likewise, which keeps the two comparable.
    auto theme = std::make_shared<Theme>(dunkel ? u"Fluent dunkel" : u"Fluent hell");
    theme->set_Designart(1);
    theme->set_IstDunkel(dunkel);
    Fluent::Befuelle(theme->get_Woerterbuch(), dunkel, std::nullopt, Fluent::Schriftfamilie);
    Gestalt::TrageFamilien(*theme);
    benchmark::DoNotOptimize(theme.get());
  }
}
BENCHMARK(BM_ThemeFuellen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// As many stores as the theme makes, of the same kinds, under keys of their own: one per
// filled key of the holders (the four left out are skipped), the three text resources,
// and the two status colours that the bar writer stores a second time.
struct Ankerschluessel {
  std::vector<PinselSchluessel> pinsel;
  std::vector<Schluessel<double>> zahlen;
  std::vector<Schluessel<bool>> flaggen;
  std::vector<Schluessel<std::int32_t>> ganze;
  std::vector<Schluessel<CornerRadius>> radien;
  std::vector<Schluessel<Thickness>> dicken;
  std::vector<Schluessel<const graphics::PathGeometry>> glyphen;
  std::vector<Schluessel<const std::u16string>> texte;

  Ankerschluessel() {
    const auto& F = ThemeFarben::Alle();
    const auto& M = ThemeMasse::Alle();
    // Keys are matched by address, so this works only while the lists hold the same objects that
    // these members point to.
    const RessourcenSchluesselBasis* ausgelassen[] = {F.GriffRand.get(), F.TextGedrueckt.get(),
                                                      M.CodeSchriftfamilie.get(), M.CodeSchriftgroesse.get()};
    for (auto liste : {Fluent::Farben::Alle().get_Liste(), F.get_Liste(), M.get_Liste()})
      for (const auto* k : liste) {
        if (std::find(std::begin(ausgelassen), std::end(ausgelassen), k) != std::end(ausgelassen)) continue;
        // The suffix gives each copy a name of its own, apart from the theme's key.
        const std::u16string name = k->get_Name() + u".Anker";
        // The value type decides the vector. A key of a type not tested here is passed over
        // without notice, so a new type needs a branch, a vector, a term in Anzahl and a store
        // loop in BM_AnkerSetze.
        if (dynamic_cast<const RessourcenSchluessel<const graphics::Brush>*>(k)) Neu(pinsel, name);
        else if (dynamic_cast<const RessourcenSchluessel<double>*>(k)) Neu(zahlen, name);
        else if (dynamic_cast<const RessourcenSchluessel<bool>*>(k)) Neu(flaggen, name);
        else if (dynamic_cast<const RessourcenSchluessel<std::int32_t>*>(k)) Neu(ganze, name);
        else if (dynamic_cast<const RessourcenSchluessel<CornerRadius>*>(k)) Neu(radien, name);
        else if (dynamic_cast<const RessourcenSchluessel<Thickness>*>(k)) Neu(dicken, name);
        else if (dynamic_cast<const RessourcenSchluessel<const graphics::PathGeometry>*>(k)) Neu(glyphen, name);
      }
    // Five entries come from outside the lists: two status brushes, the text brush, the font
    // family and the font size.
    for (const char16_t* n : {u"Anker.Erfolg", u"Anker.Warnung", u"Anker.Textfarbe"}) Neu(pinsel, n);
    Neu(texte, u"Anker.Schriftfamilie");
    Neu(zahlen, u"Anker.Schriftgroesse");
  }
  template <class T>
  static void Neu(std::vector<Schluessel<T>>& v, std::u16string_view name) {
    v.push_back(RessourcenSchluessel<T>::Neu(name));
  }
  std::size_t Anzahl() const {
    return pinsel.size() + zahlen.size() + flaggen.size() + ganze.size() + radien.size() + dicken.size() +
           glyphen.size() + texte.size();
  }
};

void BM_AnkerSetze(benchmark::State& state) {
  // Keys and the glyph shape are made before the loop, so their creation is not timed.
  const Ankerschluessel k;
  const graphics::GeometryPtr glyphe = graphics::PathGeometry::Rectangle({0, 0, 16, 16});
  for (auto _ : state) {
    auto theme = std::make_shared<Theme>(u"Anker");
    auto& d = theme->get_Woerterbuch();
    // Restarts in each iteration and is raised before use, so the brushes get 0xFF000001,
    // 0xFF000002 and so on, no two keys sharing a colour.
    std::uint32_t farbe = 0xFF000000;
    for (const auto& s : k.pinsel) d.Setze<const graphics::Brush>(s, Fluent::Pinsel(++farbe));
    for (const auto& s : k.zahlen) d.Setze<double>(s, 12.0);
    for (const auto& s : k.flaggen) d.Setze<bool>(s, true);
    for (const auto& s : k.ganze) d.Setze<std::int32_t>(s, 7);
    for (const auto& s : k.radien) d.Setze<CornerRadius>(s, CornerRadius(4));
    for (const auto& s : k.dicken) d.Setze<Thickness>(s, Thickness(1));
    for (const auto& s : k.glyphen) d.Setze<const graphics::PathGeometry>(s, glyphe);
    for (const auto& s : k.texte)
      d.Setze<const std::u16string>(s, std::make_shared<const std::u16string>(Fluent::Schriftfamilie));
    benchmark::DoNotOptimize(theme.get());
  }
  state.counters["eintraege"] = static_cast<double>(k.Anzahl());
}
BENCHMARK(BM_AnkerSetze)->Unit(benchmark::kMicrosecond);

constexpr int Raender = 1000;

// Entry i of listen belongs to entry i of raender; the lists are kept across passes so that
// recording can reuse them.
struct Raenderfeld {
  std::vector<std::shared_ptr<FluentRand>> raender;
  std::vector<graphics::DrawingListPtr> listen;
  Raenderfeld() {
    for (int i = 0; i < Raender; ++i) {
      auto r = std::make_shared<FluentRand>();
      r->SetValue(FluentRand::RandProperty, Fluent::Pinsel(0x0F000000));
      r->SetValue(FluentRand::UntenProperty, Fluent::Pinsel(0x29000000));
      r->SetValue(FluentRand::CornerRadiusProperty, CornerRadius(4));
      // Widths run from 80 to 119 and heights over 28, 32, 36 and 40; i = 43 gives 83 by 40. The
      // pattern repeats every 40 borders, so the 1,000 borders have 40 different sizes.
      const double w = 80 + i % 40, h = 28 + i % 4 * 4;  // a page of buttons and fields
      // The benchmarks call OnRender directly with no layout pass before it, so the size has to be
      // settled here.
      r->Measure(w, h);
      r->Arrange(0, 0, w, h);
      raender.push_back(r);
      listen.push_back(graphics::DrawingList::CreateReusable());
    }
  }
};

void BM_RaenderNeuAufnehmen(benchmark::State& state) {
  Raenderfeld feld;
  graphics::DrawingContext dc;
  const auto alle = [&] {
    for (int i = 0; i < Raender; ++i) {
      dc.Open(feld.listen[static_cast<std::size_t>(i)]);
      feld.raender[static_cast<std::size_t>(i)]->OnRender(dc);
      (void)dc.Close();
    }
  };
  alle();
  const long vorher = zuteilungen.load();
  for (auto _ : state) alle();
  Zuteilungszaehler(state, vorher);
}
BENCHMARK(BM_RaenderNeuAufnehmen)->Unit(benchmark::kMicrosecond);

void BM_AnkerRingeGeradeAufnehmen(benchmark::State& state) {
  Raenderfeld feld;
  graphics::DrawingContext dc;
  // The same rings and brushes, recorded without the element.
  std::vector<graphics::GeometryPtr> ringe;
  std::vector<graphics::BrushPtr> pinsel;
  for (int i = 0; i < Raender; ++i) {
    auto& r = *feld.raender[static_cast<std::size_t>(i)];
    dc.Open(feld.listen[static_cast<std::size_t>(i)]);
    r.OnRender(dc);
    const auto liste = dc.Close();
    // Brush and geometry are kept in vectors of their own, because alle opens the same lists again
    // and records over them. Only command 0 is taken, so each border must record at least one
    // command.
    ringe.push_back(liste->get_Commands()[0].Geometry);
    pinsel.push_back(liste->get_Commands()[0].Brush);
  }
  const auto alle = [&] {
    for (int i = 0; i < Raender; ++i) {
      const auto k = static_cast<std::size_t>(i);
      dc.Open(feld.listen[k]);
      dc.DrawGeometry(pinsel[k], nullptr, ringe[k]);
      (void)dc.Close();
    }
  };
  alle();
  const long vorher = zuteilungen.load();
  for (auto _ : state) alle();
  Zuteilungszaehler(state, vorher);
}
BENCHMARK(BM_AnkerRingeGeradeAufnehmen)->Unit(benchmark::kMicrosecond);

// The same two into one list for all 1,000, as a panel recording its children would.
void BM_RaenderInEineListe(benchmark::State& state) {
  Raenderfeld feld;
  graphics::DrawingContext dc;
  const auto liste = graphics::DrawingList::CreateReusable();
  const auto alle = [&] {
    // Opened and closed once per pass, not 1,000 times, so the gap to BM_RaenderNeuAufnehmen shows
    // what separate lists cost.
    dc.Open(liste);
    for (const auto& r : feld.raender) r->OnRender(dc);
    (void)dc.Close();
  };
  alle();
  const long vorher = zuteilungen.load();
  for (auto _ : state) alle();
  Zuteilungszaehler(state, vorher);
}
BENCHMARK(BM_RaenderInEineListe)->Unit(benchmark::kMicrosecond);

void BM_AnkerRingeInEineListe(benchmark::State& state) {
  Raenderfeld feld;
  graphics::DrawingContext dc;
  const auto liste = graphics::DrawingList::CreateReusable();
  dc.Open(liste);
  for (const auto& r : feld.raender) r->OnRender(dc);
  const auto aufnahme = dc.Close();
  const auto kommandos = aufnahme->get_Commands();
  // A copy, because alle opens liste again while replaying these commands. Unlike the per-list
  // anchor it holds every command the borders recorded, not just the first of each.
  std::vector<graphics::DrawingCommand> befehle(kommandos.begin(), kommandos.end());
  const auto alle = [&] {
    dc.Open(liste);
    for (const auto& b : befehle) dc.DrawGeometry(b.Brush, nullptr, b.Geometry);
    (void)dc.Close();
  };
  alle();
  const long vorher = zuteilungen.load();
  for (auto _ : state) alle();
  Zuteilungszaehler(state, vorher);
}
BENCHMARK(BM_AnkerRingeInEineListe)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
