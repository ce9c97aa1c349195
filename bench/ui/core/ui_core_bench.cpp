// The property system against GObject's property machinery on equivalent properties:
// reading a locally set value, writing a value that notifies one subscriber, and an
// inherited value changed at the root of a 10,000-object tree. Each pair runs in the
// same process so that the ratio is what one reads.
#include <benchmark/benchmark.h>
#include <glib-object.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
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
