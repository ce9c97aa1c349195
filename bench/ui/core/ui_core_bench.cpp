// The property system against GObject's property machinery on equivalent properties:
// reading a locally set value, reading one of many properties across 1,000 objects,
// writing a value that notifies one subscriber, and an inherited value changed at the
// root of a 10,000-object tree. Ours and the anchor alternate call by call in one
// process (bench/paarung.h); a call of the nanosecond operations is a batch of 1,000,
// and the table gives a batch's milliseconds (so microseconds read as nanoseconds per
// operation). A read is paired with each of GObject's ways to read an int property:
//   g_object_get           by name through varargs: the name looked up in the class's
//                          specs, a GValue made, the class's get_property called, the
//                          value collected into the pointer
//   g_object_get_property  by name into a GValue the caller set up for G_TYPE_INT once:
//                          the same lookup and get_property, no varargs
//   typed accessor         the C getter a GObject class offers beside its property
//                          (as gtk_widget_get_opacity does): a checked instance cast
//                          and the field read, called out of line as from a library
// "Zuteilungen" counts our side's heap allocations over all its calls.
// Figures of 30 December 2026 (7 repetitions, load 27 to 50; per operation): a read
// 5.0 ns, 0.083x g_object_get (62 ns), 0.10x g_object_get_property (49 ns), 2.26x the
// typed accessor (2.3 ns); the search over 1,000 objects 0.25x to 0.46x (8 to 64
// properties held); the notifying write 0.039x; the 10,000-object tree 0.084x.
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

#include "bench/paarung.h"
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

// The class's typed accessor.
[[gnu::noinline]] gint g_bench_get_wert(GBench* self) {
  g_return_val_if_fail(G_TYPE_CHECK_INSTANCE_TYPE(self, g_bench_get_type()), 0);
  return self->wert;
}

void GBenachrichtigt(GObject*, GParamSpec*, gpointer zaehler) { ++*static_cast<long*>(zaehler); }

// ----- reading a locally set value ----------------------------------------------------

constexpr int Stapel = 1000;

// Ours' side of a pair, counting its allocations.
template <class F>
auto Gezaehlt(long& zaehler, F f) {
  return [&zaehler, f]() mutable {
    const long vorher = zuteilungen.load();
    f();
    zaehler += zuteilungen.load() - vorher;
  };
}

template <class A>
void Lesen(benchmark::State& state, const char* name, A anker) {
  BenchKnoten k;
  Fuelle(k);
  k.SetValue(Wert, 42);
  long zugeteilt = 0;
  ostrel::bank::Paarweise(state, name, Gezaehlt(zugeteilt, [&] {
                            for (int i = 0; i < Stapel; ++i) benchmark::DoNotOptimize(k.GetValue(Wert));
                          }),
                          anker);
  state.counters["Zuteilungen"] = double(zugeteilt);
}

GObject* NeuesGBench() {
  GObject* o = G_OBJECT(g_object_new(g_bench_get_type(), nullptr));
  g_object_set(o, "wert", 42, nullptr);
  return o;
}

void BM_Lesen_GObjectGet(benchmark::State& state) {
  GObject* o = NeuesGBench();
  Lesen(state, "Lesen_g_object_get", [&] {
    for (int i = 0; i < Stapel; ++i) {
      gint v = 0;
      g_object_get(o, "wert", &v, nullptr);
      benchmark::DoNotOptimize(v);
    }
  });
  g_object_unref(o);
}
BENCHMARK(BM_Lesen_GObjectGet)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Lesen_GObjectGetProperty(benchmark::State& state) {
  GObject* o = NeuesGBench();
  GValue wert = G_VALUE_INIT;
  g_value_init(&wert, G_TYPE_INT);
  Lesen(state, "Lesen_g_object_get_property", [&] {
    for (int i = 0; i < Stapel; ++i) {
      g_object_get_property(o, "wert", &wert);
      benchmark::DoNotOptimize(g_value_get_int(&wert));
    }
  });
  g_value_unset(&wert);
  g_object_unref(o);
}
BENCHMARK(BM_Lesen_GObjectGetProperty)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Lesen_GObjectAccessor(benchmark::State& state) {
  GObject* o = NeuesGBench();
  Lesen(state, "Lesen_typed_accessor", [&] {
    for (int i = 0; i < Stapel; ++i) benchmark::DoNotOptimize(g_bench_get_wert(reinterpret_cast<GBench*>(o)));
  });
  g_object_unref(o);
}
BENCHMARK(BM_Lesen_GObjectAccessor)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Ours alone: the value set on another thread (no pair; the read takes no lock).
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

void BM_Suche(benchmark::State& state) {
  const Blatt blatt(static_cast<int>(state.range(0)));
  std::vector<std::unique_ptr<BenchKnoten>> unsere;
  std::vector<GObject*> gobjekte;
  for (const auto& g : blatt.gehalten) {
    unsere.push_back(std::make_unique<BenchKnoten>());
    gobjekte.push_back(G_OBJECT(g_object_new(g_viel_get_type(), nullptr)));
    for (std::uint32_t e : g) {
      unsere.back()->SetValue(viele[e], static_cast<std::int32_t>(e));
      g_object_set(gobjekte.back(), vielSpecs[e]->name, static_cast<gint>(e), nullptr);
    }
  }
  std::size_t qu = 0, qg = 0;
  GValue wert = G_VALUE_INIT;
  g_value_init(&wert, G_TYPE_INT);
  ostrel::bank::Paarweise(
      state, "Suche_g_object_get_property/" + std::to_string(state.range(0)),
      [&] {
        for (int i = 0; i < Stapel; ++i) {
          const Frage f = blatt.fragen[qu++ % Fragen];
          benchmark::DoNotOptimize(unsere[f.objekt]->GetValue(viele[f.eigenschaft]));
        }
      },
      [&] {
        for (int i = 0; i < Stapel; ++i) {
          const Frage f = blatt.fragen[qg++ % Fragen];
          g_object_get_property(gobjekte[f.objekt], vielSpecs[f.eigenschaft]->name, &wert);
          benchmark::DoNotOptimize(g_value_get_int(&wert));
        }
      });
  g_value_unset(&wert);
  for (GObject* o : gobjekte) g_object_unref(o);
}
BENCHMARK(BM_Suche)->Arg(8)->Arg(16)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ----- writing a value that notifies one subscriber -----------------------------------

void BM_Schreiben(benchmark::State& state) {
  BenchKnoten k;
  Fuelle(k);
  long gemeldet = 0, gmeldet = 0, zugeteilt = 0;
  auto abo = k.Abonniere(Wert, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++gemeldet; });
  GObject* o = G_OBJECT(g_object_new(g_bench_get_type(), nullptr));
  g_signal_connect(o, "notify::wert", G_CALLBACK(GBenachrichtigt), &gmeldet);
  std::int32_t i = 0;
  gint j = 0;
  ostrel::bank::Paarweise(state, "Schreiben_g_object_set", Gezaehlt(zugeteilt, [&] {
                            for (int n = 0; n < Stapel; ++n) k.SetValue(Wert, ++i);
                          }),
                          [&] {
                            for (int n = 0; n < Stapel; ++n) g_object_set(o, "wert", ++j, nullptr);
                          });
  state.counters["Zuteilungen"] = double(zugeteilt);
  if (gemeldet != i || gmeldet != j) state.SkipWithError("not every write was notified");
  g_object_unref(o);
}
BENCHMARK(BM_Schreiben)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ----- an inherited value changed at the root of a 10,000-object tree -----------------

constexpr int Baumgroesse = 10000;

// GObject has no inheritance: the equivalent is setting the property on each of the
// 10,000 objects, each with one notify handler.
void BM_Baum(benchmark::State& state) {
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
  long gemeldet = 0, gmeldet = 0;
  std::vector<Abmeldung> abos;
  for (auto& k : alle)
    abos.push_back(k->Abonniere(Erbwert, [&](OstrelObject&, const std::int32_t&, const std::int32_t&) { ++gemeldet; }));
  std::vector<GObject*> gobjekte;
  for (int i = 0; i < Baumgroesse; ++i) {
    gobjekte.push_back(G_OBJECT(g_object_new(g_bench_get_type(), nullptr)));
    g_signal_connect(gobjekte.back(), "notify::wert", G_CALLBACK(GBenachrichtigt), &gmeldet);
  }
  std::int32_t i = 0;
  gint j = 0;
  ostrel::bank::Paarweise(
      state, "Baum_10000_g_object_set", [&] { wurzel.SetValue(Erbwert, ++i); },
      [&] {
        ++j;
        for (GObject* o : gobjekte) g_object_set(o, "wert", j, nullptr);
      });
  if (alle.back()->GetValue(Erbwert) != i || gemeldet != static_cast<long>(i) * Baumgroesse ||
      gmeldet != static_cast<long>(j) * Baumgroesse)
    state.SkipWithError("the value did not reach every object");
  for (GObject* o : gobjekte) g_object_unref(o);
}
BENCHMARK(BM_Baum)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

OSTREL_PAAR_MAIN()
