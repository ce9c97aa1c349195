// The property system against GObject's property machinery on equivalent properties:
// reading a locally set value, reading one of many properties across 1,000 objects,
// writing a value that notifies one subscriber, and an inherited value changed at the
// root of a 10,000-object tree. Each pair runs in the same process so that the ratio
// is what one reads.
#include <benchmark/benchmark.h>
#include <glib-object.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/zuteilungen.h"
#include "ui/core/ostrel_object.h"

namespace {

using namespace ostrel::ui;

class BenchKnoten : public OstrelObject {
  OSTREL_KLASSE(BenchKnoten, OstrelObject)

 public:
  std::vector<OstrelObject*> kinder;
  std::int32_t get_VererbungsKinderAnzahl() const override { return static_cast<std::int32_t>(kinder.size()); }
  OstrelObject* VererbungsKind(std::int32_t i) const override { return kinder[static_cast<std::size_t>(i)]; }
};

OstrelProperty<std::int32_t>* const Wert = OstrelProperty<>::Register<BenchKnoten, std::int32_t>(u"Wert");
OstrelProperty<std::int32_t>* const Erbwert =
    OstrelProperty<>::Register<BenchKnoten, std::int32_t>(u"Erbwert", {.Erbt = true});
// A few more properties so that the read searches a realistic store array.
OstrelProperty<double>* const Fuell[] = {
    OstrelProperty<>::Register<BenchKnoten, double>(u"F1"), OstrelProperty<>::Register<BenchKnoten, double>(u"F2"),
    OstrelProperty<>::Register<BenchKnoten, double>(u"F3"), OstrelProperty<>::Register<BenchKnoten, double>(u"F4"),
    OstrelProperty<>::Register<BenchKnoten, double>(u"F5"), OstrelProperty<>::Register<BenchKnoten, double>(u"F6")};

void Fuelle(BenchKnoten& k) {
  for (auto* p : Fuell) k.SetValue(p, 1.0);
}

// ----- the GObject equivalent: one int property "wert" -----------------------------

struct GBench {
  GObject parent;
  gint wert;
};
struct GBenchClass {
  GObjectClass parent_class;
};
G_DEFINE_TYPE(GBench, g_bench, G_TYPE_OBJECT)

void GBenchSet(GObject* o, guint id, const GValue* v, GParamSpec* ps) {
  if (id == 1)
    reinterpret_cast<GBench*>(o)->wert = g_value_get_int(v);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}
void GBenchGet(GObject* o, guint id, GValue* v, GParamSpec* ps) {
  if (id == 1)
    g_value_set_int(v, reinterpret_cast<GBench*>(o)->wert);
  else
    G_OBJECT_WARN_INVALID_PROPERTY_ID(o, id, ps);
}
void g_bench_class_init(GBenchClass* k) {
  GObjectClass* o = G_OBJECT_CLASS(k);
  o->set_property = GBenchSet;
  o->get_property = GBenchGet;
  g_object_class_install_property(o, 1,
                                  g_param_spec_int("wert", "wert", "wert", G_MININT, G_MAXINT, 0, G_PARAM_READWRITE));
}
void g_bench_init(GBench*) {}

void GBenachrichtigt(GObject*, GParamSpec*, gpointer zaehler) { ++*static_cast<long*>(zaehler); }

// ----- reading a locally set value ----------------------------------------------------

void BM_Lesen_Ostrel(benchmark::State& state) {
  BenchKnoten k;
  Fuelle(k);
  k.SetValue(Wert, 42);
  const long vorher = zuteilungen.load();
  for (auto _ : state) benchmark::DoNotOptimize(k.GetValue(Wert));
  state.counters["Zuteilungen"] = double(zuteilungen.load() - vorher);
}
BENCHMARK(BM_Lesen_Ostrel);

void BM_Lesen_Ostrel_FremderThread(benchmark::State& state) {
  std::unique_ptr<BenchKnoten> k;
  std::thread([&] {
    k = std::make_unique<BenchKnoten>();
    Fuelle(*k);
    k->SetValue(Wert, 42);
  }).join();
  const long vorher = zuteilungen.load();
  for (auto _ : state) benchmark::DoNotOptimize(k->GetValue(Wert));
  state.counters["Zuteilungen"] = double(zuteilungen.load() - vorher);
}
BENCHMARK(BM_Lesen_Ostrel_FremderThread);

void BM_Lesen_GObject(benchmark::State& state) {
  GObject* o = G_OBJECT(g_object_new(g_bench_get_type(), nullptr));
  g_object_set(o, "wert", 42, nullptr);
  for (auto _ : state) {
    gint v = 0;
    g_object_get(o, "wert", &v, nullptr);
    benchmark::DoNotOptimize(v);
  }
  g_object_unref(o);
}
BENCHMARK(BM_Lesen_GObject);

// ----- reading one of many properties on one of 1,000 objects --------------------------
// A sheet of controls: each object holds `n` of 64 properties, and the reads go to a
// random object and property, seven in ten to a stored one, the rest to a default. The
// cost is the search of the object's store array, cold in cache as on a full sheet.

constexpr int Vielzahl = 64, Objekte = 1000, Fragen = 4096;

std::vector<OstrelProperty<std::int32_t>*> RegistriereViele() {
  std::vector<OstrelProperty<std::int32_t>*> v;
  for (int i = 0; i < Vielzahl; ++i) {
    const std::string name = "V" + std::to_string(i);
    v.push_back(OstrelProperty<>::Register<BenchKnoten, std::int32_t>(std::u16string(name.begin(), name.end())));
  }
  return v;
}
const std::vector<OstrelProperty<std::int32_t>*> viele = RegistriereViele();

struct Frage {
  std::uint32_t objekt, eigenschaft;
};
// Which properties each object holds, and the reads; the same for both sides.
struct Blatt {
  std::vector<std::vector<std::uint32_t>> gehalten;
  std::vector<Frage> fragen;
  explicit Blatt(int n) {
    std::mt19937 zufall(51);
    for (int o = 0; o < Objekte; ++o) {
      std::vector<std::uint32_t> alle(Vielzahl);
      std::iota(alle.begin(), alle.end(), 0u);
      std::shuffle(alle.begin(), alle.end(), zufall);
      alle.resize(static_cast<std::size_t>(n));
      gehalten.push_back(alle);
    }
    for (int q = 0; q < Fragen; ++q) {
      const auto o = static_cast<std::uint32_t>(zufall() % Objekte);
      const auto& g = gehalten[o];
      const bool gespeichert = zufall() % 10 < 7;
      const auto e = static_cast<std::uint32_t>(gespeichert ? g[zufall() % g.size()] : zufall() % Vielzahl);
      fragen.push_back({o, e});
    }
  }
};

void BM_Suche_Ostrel(benchmark::State& state) {
  const Blatt blatt(static_cast<int>(state.range(0)));
  std::vector<std::unique_ptr<BenchKnoten>> objekte;
  for (const auto& g : blatt.gehalten) {
    objekte.push_back(std::make_unique<BenchKnoten>());
    for (std::uint32_t e : g) objekte.back()->SetValue(viele[e], static_cast<std::int32_t>(e));
  }
  std::size_t q = 0;
  for (auto _ : state) {
    const Frage f = blatt.fragen[q++ % Fragen];
    benchmark::DoNotOptimize(objekte[f.objekt]->GetValue(viele[f.eigenschaft]));
  }
}
BENCHMARK(BM_Suche_Ostrel)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

// GObject's equivalent: a class with 64 int properties, read by their specs on 1,000 objects.
struct GViel {
  GObject parent;
  gint werte[Vielzahl];
};
struct GVielClass {
  GObjectClass parent_class;
};
G_DEFINE_TYPE(GViel, g_viel, G_TYPE_OBJECT)
GParamSpec* vielSpecs[Vielzahl];

void GVielSet(GObject* o, guint id, const GValue* v, GParamSpec*) {
  reinterpret_cast<GViel*>(o)->werte[id - 1] = g_value_get_int(v);
}
void GVielGet(GObject* o, guint id, GValue* v, GParamSpec*) { g_value_set_int(v, reinterpret_cast<GViel*>(o)->werte[id - 1]); }
void g_viel_class_init(GVielClass* k) {
  GObjectClass* o = G_OBJECT_CLASS(k);
  o->set_property = GVielSet;
  o->get_property = GVielGet;
  for (int i = 0; i < Vielzahl; ++i) {
    const std::string name = "v" + std::to_string(i);
    vielSpecs[i] = g_param_spec_int(g_intern_string(name.c_str()), nullptr, nullptr, G_MININT, G_MAXINT, 0,
                                    static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS));
    g_object_class_install_property(o, static_cast<guint>(i + 1), vielSpecs[i]);
  }
}
void g_viel_init(GViel*) {}

void BM_Suche_GObject(benchmark::State& state) {
  const Blatt blatt(static_cast<int>(state.range(0)));
  std::vector<GObject*> objekte;
  for (const auto& g : blatt.gehalten) {
    objekte.push_back(G_OBJECT(g_object_new(g_viel_get_type(), nullptr)));
    for (std::uint32_t e : g) g_object_set(objekte.back(), vielSpecs[e]->name, static_cast<gint>(e), nullptr);
  }
  std::size_t q = 0;
  GValue wert = G_VALUE_INIT;
  g_value_init(&wert, G_TYPE_INT);
  for (auto _ : state) {
    const Frage f = blatt.fragen[q++ % Fragen];
    g_object_get_property(objekte[f.objekt], vielSpecs[f.eigenschaft]->name, &wert);
    benchmark::DoNotOptimize(g_value_get_int(&wert));
  }
  g_value_unset(&wert);
  for (GObject* o : objekte) g_object_unref(o);
}
BENCHMARK(BM_Suche_GObject)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

// ----- writing a value that notifies one subscriber -----------------------------------

void BM_Schreiben_Ostrel(benchmark::State& state) {
  BenchKnoten k;
  Fuelle(k);
  long gemeldet = 0;
  auto abo = k.Abonniere(Wert, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++gemeldet; });
  std::int32_t i = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) k.SetValue(Wert, ++i);
  state.counters["Zuteilungen"] = double(zuteilungen.load() - vorher);
  if (gemeldet != i) state.SkipWithError("not every write was notified");
}
BENCHMARK(BM_Schreiben_Ostrel);

void BM_Schreiben_GObject(benchmark::State& state) {
  GObject* o = G_OBJECT(g_object_new(g_bench_get_type(), nullptr));
  long gemeldet = 0;
  g_signal_connect(o, "notify::wert", G_CALLBACK(GBenachrichtigt), &gemeldet);
  gint i = 0;
  for (auto _ : state) g_object_set(o, "wert", ++i, nullptr);
  if (gemeldet != i) state.SkipWithError("not every write was notified");
  g_object_unref(o);
}
BENCHMARK(BM_Schreiben_GObject);

// ----- an inherited value changed at the root of a 10,000-object tree -----------------

constexpr int Baumgroesse = 10000;

void BM_Baum_Ostrel(benchmark::State& state) {
  // Root, 99 children, 100 grandchildren each: 1 + 99 + 9900 = 10,000 objects.
  std::vector<std::unique_ptr<BenchKnoten>> alle;
  alle.push_back(std::make_unique<BenchKnoten>());
  BenchKnoten& wurzel = *alle.front();
  for (int i = 0; i < 99; ++i) {
    alle.push_back(std::make_unique<BenchKnoten>());
    BenchKnoten& kind = *alle.back();
    wurzel.kinder.push_back(&kind);
    kind.SetzeVererbungsEltern(&wurzel);
    for (int j = 0; j < 100; ++j) {
      alle.push_back(std::make_unique<BenchKnoten>());
      kind.kinder.push_back(alle.back().get());
      alle.back()->SetzeVererbungsEltern(&kind);
    }
  }
  long gemeldet = 0;
  std::vector<Abmeldung> abos;
  for (auto& k : alle)
    abos.push_back(k->Abonniere(Erbwert, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++gemeldet; }));
  std::int32_t i = 0;
  for (auto _ : state) wurzel.SetValue(Erbwert, ++i);
  if (alle.back()->GetValue(Erbwert) != i || gemeldet != static_cast<long>(i) * Baumgroesse)
    state.SkipWithError("the value did not reach every object");
  state.SetItemsProcessed(state.iterations() * Baumgroesse);
  state.counters["ns_je_Objekt"] =
      benchmark::Counter(double(state.iterations()) * Baumgroesse, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baum_Ostrel)->Unit(benchmark::kMicrosecond);

// GObject has no inheritance: the equivalent is setting the property on each of the
// 10,000 objects, each with one notify handler.
void BM_Baum_GObject(benchmark::State& state) {
  std::vector<GObject*> alle;
  long gemeldet = 0;
  for (int i = 0; i < Baumgroesse; ++i) {
    alle.push_back(G_OBJECT(g_object_new(g_bench_get_type(), nullptr)));
    g_signal_connect(alle.back(), "notify::wert", G_CALLBACK(GBenachrichtigt), &gemeldet);
  }
  gint i = 0;
  for (auto _ : state) {
    ++i;
    for (GObject* o : alle) g_object_set(o, "wert", i, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * Baumgroesse);
  state.counters["ns_je_Objekt"] =
      benchmark::Counter(double(state.iterations()) * Baumgroesse, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  for (GObject* o : alle) g_object_unref(o);
}
BENCHMARK(BM_Baum_GObject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
