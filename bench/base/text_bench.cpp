// Throughput of the text helpers beside the C library's own routines on the same bytes:
// glibc's iconv for UTF-8 → UTF-16, strcasecmp (ASCII only) for ignore-case compares.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <strings.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace {

using namespace ostrel;

// A manifest-like ASCII text, a German text with umlauts, and a mixed text with CJK and
// emoji (surrogate pairs), each about 64 KiB.
std::string Text(int art) {
  const char* stueck[] = {
      "{\"pfad\": \"bin/ostrel.studio.dll\", \"groesse\": 2048, \"sha256\": \"0f3a\"},\n",
      "Die Grösse der Datei „Übersicht“ stimmt nicht; Prüfsumme überprüfen. ",
      "名前 \xF0\x9F\x98\x80 Ostrel 設定 \xF0\x9F\x93\x81 données ",
  };
  // Whole pieces are appended, so no multi-byte character is cut; the text ends up to one piece
  // beyond 65536 bytes.
  std::string t;
  while (t.size() < 65536) t += stueck[art];
  return t;
}

// Each pass builds a new result string, so the cost of creating and freeing it is part of the
// measured time.
void Utf8NachUtf16(benchmark::State& state) {
  std::string t = Text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::u16string u = Utf8ZuUtf16(t);
    benchmark::DoNotOptimize(u.data());
  }
  // The rate counts UTF-8 input bytes, as in the iconv benchmark, so the two figures can be set
  // side by side.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size()));
}
BENCHMARK(Utf8NachUtf16)->Arg(0)->Arg(1)->Arg(2);

void Utf8NachUtf16Iconv(benchmark::State& state) {
  std::string t = Text(static_cast<int>(state.range(0)));
  iconv_t cd = iconv_open("UTF-16LE", "UTF-8");
  // One 16-bit unit per input byte is enough: sequences of one to three bytes give one unit, those
  // of four bytes give two. The buffer is reused, so no allocation is timed here.
  std::u16string u(t.size(), u'\0');
  for (auto _ : state) {
    // iconv advances the pointers and lowers the counts it is given, so all four are set anew for
    // each pass.
    char* ein = t.data();
    std::size_t einRest = t.size();
    char* aus = reinterpret_cast<char*>(u.data());
    std::size_t ausRest = u.size() * 2;
    // This call with null buffers puts the descriptor back into its initial state before the next
    // conversion.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &ein, &einRest, &aus, &ausRest);
    benchmark::DoNotOptimize(u.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size()));
}
BENCHMARK(Utf8NachUtf16Iconv)->Arg(0)->Arg(1)->Arg(2);

void Utf16NachUtf8(benchmark::State& state) {
  std::u16string t = Utf8ZuUtf16(Text(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string u = Utf16ZuUtf8(t);
    benchmark::DoNotOptimize(u.data());
  }
  // size() counts 16-bit units; doubled, it gives the input bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(t.size() * 2));
}
BENCHMARK(Utf16NachUtf8)->Arg(0)->Arg(1)->Arg(2);

// Pairs of paths that are equal ignoring case, as the duplicate checks compare them.
std::vector<std::pair<std::string, std::string>> Pfadpaare(bool ascii) {
  std::vector<std::pair<std::string, std::string>> paare;
  for (int i = 0; i < 1000; ++i) {
    std::string a = "lib/Ostrel.Studio/Erweiterungen/" + std::to_string(i) + (ascii ? "/Modul.dll" : "/Übersicht.dll");
    // The second path is the upper-case form of the first, so a comparison finds no mismatch that
    // would let it stop early.
    paare.emplace_back(a, GrossInvariant(a));
  }
  return paare;
}

void GleichOhneFallUtf8(benchmark::State& state) {
  // Argument 0 selects the pure ASCII paths, 1 those containing an umlaut.
  auto paare = Pfadpaare(state.range(0) == 0);
  std::size_t bytes = 0;
  // Only one side of each pair is counted, so the rate is bytes per side, not the total read.
  for (const auto& p : paare) bytes += p.first.size();
  for (auto _ : state)
    for (const auto& [a, b] : paare) benchmark::DoNotOptimize(GleichOhneFall(a, b));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(GleichOhneFallUtf8)->Arg(0)->Arg(1);

void GleichOhneFallUtf16(benchmark::State& state) {
  std::vector<std::pair<std::u16string, std::u16string>> paare;
  std::size_t bytes = 0;
  for (const auto& [a, b] : Pfadpaare(state.range(0) == 0)) {
    paare.emplace_back(Utf8ZuUtf16(a), Utf8ZuUtf16(b));
    // Counts the UTF-8 length although UTF-16 is compared, which keeps the rate on the same scale
    // as GleichOhneFallUtf8.
    bytes += a.size();
  }
  for (auto _ : state)
    for (const auto& [a, b] : paare) benchmark::DoNotOptimize(GleichOhneFall(a, b));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(GleichOhneFallUtf16)->Arg(0)->Arg(1);

void GleichOhneFallStrcasecmp(benchmark::State& state) {
  // Only the ASCII paths are used, since strcasecmp works on single bytes and cannot fold
  // multi-byte letters.
  auto paare = Pfadpaare(true);
  std::size_t bytes = 0;
  for (const auto& p : paare) bytes += p.first.size();
  for (auto _ : state)
    for (const auto& [a, b] : paare) benchmark::DoNotOptimize(strcasecmp(a.c_str(), b.c_str()) == 0);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(GleichOhneFallStrcasecmp);

void OrdinalVergleichUtf8(benchmark::State& state) {
  auto paare = Pfadpaare(state.range(0) == 0);
  // The second string is the first plus one character, so the difference shows only after the
  // whole common prefix.
  for (auto& p : paare) p.second = p.first + "x";
  for (auto _ : state)
    for (const auto& [a, b] : paare) benchmark::DoNotOptimize(OrdinalVergleich(a, b));
  // Reports comparisons per second rather than bytes.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paare.size()));
}
BENCHMARK(OrdinalVergleichUtf8)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
