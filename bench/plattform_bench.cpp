// The platform layer's costs beside their anchors in the same run: a message through the
// trampoline with its selector cached beside a C++ virtual call, and a 1 KiB text through
// NSString and back beside copying the std::u16string.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/lader.h"
#include "plattform_anker.h"
#include "ui/hosts/macos/objc.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/platform/appkit/appkit.h"

namespace {

using ostrel::ui::macos::Handle;
using ostrel::ui::macos::ObjC;
using ostrel::ui::macos::ObjCKlasse;

// Does the same work as the anchor's Wert, so the loops differ in dispatch; the two unused
// parameters are the receiver and selector that every Objective-C method is passed.
std::int64_t Wert(Handle, Handle, std::int64_t x) { return x + 1; }


void BM_Nachricht(benchmark::State& state) {
  // The encoding has to match Wert's signature: 64-bit result, receiver, selector, 64-bit
  // argument.
  Handle k = ObjCKlasse::Baue("BankProbe", "NSObject", {{"wert:", "q@:q", reinterpret_cast<std::intptr_t>(&Wert)}}, {});
  Handle o = ObjC::Id(ObjC::Id(k, ObjC::Sel("alloc")), ObjC::Sel("init"));
  Handle sel = ObjC::Sel("wert:");
  using F = std::int64_t (*)(Handle, Handle, std::int64_t);
  // objc_msgSend must be called through a pointer of the method's exact type, or arguments and
  // result may be passed wrongly.
  auto* senden = reinterpret_cast<F>(ostrel::Lader::Symbol(ObjC::PfadObjc, "objc_msgSend"));
  std::int64_t x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(senden);
    // Feeding x back makes each call wait for the previous result, so the calls cannot overlap
    // fully.
    x = senden(o, sel, x);
  }
  benchmark::DoNotOptimize(x);
  // Balances the ownership that alloc and init gave this function.
  ObjC::V(o, ObjC::SelRelease());
}
BENCHMARK(BM_Nachricht);

void BM_VirtuellerAufruf(benchmark::State& state) {
  std::unique_ptr<PlattformAnker> b = NeuerPlattformAnker();
  PlattformAnker* p = b.get();
  std::int64_t x = 0;
  for (auto _ : state) {
    // Treats p as changed each round, so the table lookup stays inside the loop.
    benchmark::DoNotOptimize(p);
    x = p->Wert(x);
  }
  benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_VirtuellerAufruf);

std::u16string Kilobyte() {
  std::u16string t;
  const std::u16string_view satz = u"Größere Änderungen übernehmen „Ostrel Studio“ – ";
  while (t.size() < 512) t += satz;
  // Eleven copies of the 48-unit sentence give 528, cut here to 512 units of two bytes.
  t.resize(512);  // 1 KiB of UTF-16
  return t;
}

void BM_TextRundreise(benchmark::State& state) {
  const std::u16string t = Kilobyte();
  for (auto _ : state) {
    // Built inside the loop, so its set-up and teardown are timed too.
    ObjC::Pool pool;
    std::u16string zurueck = ObjC::LiesText(ObjC::Text(t), 1 << 20);
    benchmark::DoNotOptimize(zurueck.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(t.size() * 2));
}
BENCHMARK(BM_TextRundreise);

void BM_U16Kopie(benchmark::State& state) {
  const std::u16string t = Kilobyte();
  for (auto _ : state) {
    // Too long for the small-string buffer, so each round also pays for a heap allocation and its
    // release.
    std::u16string kopie = t;
    benchmark::DoNotOptimize(kopie.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(t.size() * 2));
}
BENCHMARK(BM_U16Kopie);

}  // namespace

int main(int argc, char** argv) {
  ostrel::plattform::RegistrierePlattform();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
