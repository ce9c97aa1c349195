// The package check beside its physical floor. Each figure stands next to the
// reference in the same run:
//  - Paketinhalt::Lies over 256 MiB of stored entries beside `openssl dgst -sha256` of
//    the same file (hardware-accelerated SHA-256 is the floor);
//  - Lies over deflated entries beside `unzip -p | openssl dgst -sha256`;
//  - the whole check of a typical package (200 files, 50 MiB, time stamp, revocation
//    answered from cached lists), in both forms a package comes in: stored entries
//    ("TypischGespeichert") beside hashing its content alone in memory, and deflated
//    entries ("TypischDeflate") beside `unzip -p | openssl dgst -sha256` of the same
//    package, since inflating is most of that case's cost.
// Fixtures come from tools/testpki into a temporary folder at start.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "packages/paketsignatur.h"

using namespace ostrel;
using namespace ostrel::packages;

namespace {

struct Fixtur {
  std::string ordner;
  std::string gespeichert, deflate, typisch, typisch_gespeichert;
  std::shared_ptr<const Vertrauen> vertrauen;
  Bytes crlZwischen, crlRoot;
  Zertifikat zwischen, root;
};

void Fuehre(const std::string& befehl) {
  if (std::system(befehl.c_str()) != 0) {
    std::fprintf(stderr, "fehlgeschlagen: %s\n", befehl.c_str());
    std::exit(1);
  }
}

Bytes Lies(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

Fixtur& F() {
  static Fixtur* f = [] {
    auto* x = new Fixtur;
    x->ordner = (std::filesystem::temp_directory_path() / ("ostrel-packages-bench-" + std::to_string(getpid()))).string();
    const std::string gen = "/usr/bin/python3 '" OSTREL_SOURCE_DIR "/tools/testpki/testpki.py' ";
    const std::string pki = x->ordner + "/pki";
    Fuehre(gen + "pki --aus " + pki);
    Fuehre(gen + "sperrdienst --pki " + pki + " --port 1 --aus " + x->ordner + "/sperr");
    x->gespeichert = x->ordner + "/gespeichert.zip";
    x->deflate = x->ordner + "/deflate.zip";
    x->typisch = x->ordner + "/typisch.zip";
    x->typisch_gespeichert = x->ordner + "/typisch_gespeichert.zip";
    const std::string zs = " --zeitstempel 2026-01-01T00:00:00Z";
    Fuehre(gen + "beispiel --pki " + pki + " --aus " + x->gespeichert + " --dateien 16 --bytes 268435456 --gespeichert");
    Fuehre(gen + "beispiel --pki " + pki + " --aus " + x->deflate + " --dateien 64 --bytes 67108864");
    Fuehre(gen + "beispiel --pki " + pki + " --aus " + x->typisch + " --dateien 200 --bytes 52428800" + zs);
    Fuehre(gen + "beispiel --pki " + pki + " --aus " + x->typisch_gespeichert + " --dateien 200 --bytes 52428800 --gespeichert" + zs);
    x->zwischen = Zertifikat::AusDer(Lies(pki + "/zwischen.der"));
    x->root = Zertifikat::AusDer(Lies(pki + "/root.der"));
    x->crlZwischen = Lies(x->ordner + "/sperr/gut.crl");
    x->crlRoot = Lies(x->ordner + "/sperr/root.crl");
    // Revocation "from the cache": what a cache hit costs, the check of the kept list.
    x->vertrauen = std::make_shared<const Vertrauen>(
        std::vector<Zertifikat>{x->root}, [x](const Zertifikat& z, const Zertifikat& aussteller) {
          std::optional<Zeitpunkt> n;
          return Sperrliste::Pruefe(aussteller == x->zwischen ? x->crlZwischen : x->crlRoot, aussteller, z,
                                    Zeitpunkt::JetztUtc(), n);
        });
    std::atexit([] { std::filesystem::remove_all(F().ordner); });
    return x;
  }();
  return *f;
}

std::uint64_t Groesse(const std::string& pfad) { return std::filesystem::file_size(pfad); }

void LiesPaket(benchmark::State& state, const std::string& pfad) {
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    std::ifstream f(pfad, std::ios::binary);
    auto archiv = ZipArchiv::Oeffne(f);
    const auto dateien = Paketinhalt::Lies(*archiv);
    bytes = 0;
    for (const auto& d : dateien) bytes += static_cast<std::uint64_t>(d.Groesse);
    benchmark::DoNotOptimize(dateien.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void Befehl(benchmark::State& state, const std::string& befehl, std::uint64_t bytes) {
  for (auto _ : state) Fuehre(befehl + " > /dev/null");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

std::uint64_t Entpackt(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  auto archiv = ZipArchiv::Oeffne(f);
  std::uint64_t n = 0;
  for (std::uint64_t i = 0; i < archiv->Anzahl(); ++i) n += archiv->Eintrag(i).Groesse;
  return n;
}

void BM_Lies_Gespeichert256MiB(benchmark::State& s) { LiesPaket(s, F().gespeichert); }
void BM_OpensslDgst_Gespeichert256MiB(benchmark::State& s) {
  Befehl(s, "openssl dgst -sha256 " + F().gespeichert, Groesse(F().gespeichert));
}
void BM_Lies_Deflate64MiB(benchmark::State& s) { LiesPaket(s, F().deflate); }
void BM_UnzipOpenssl_Deflate64MiB(benchmark::State& s) {
  Befehl(s, "unzip -p " + F().deflate + " | openssl dgst -sha256", Entpackt(F().deflate));
}

// Hashing the typical package's content alone: SHA-256 of every file's bytes, in memory.
void BM_NurHash_TypischGespeichert(benchmark::State& state) {
  std::ifstream f(F().typisch_gespeichert, std::ios::binary);
  auto archiv = ZipArchiv::Oeffne(f);
  std::vector<Bytes> dateien;
  for (std::uint64_t i = 0; i < archiv->Anzahl(); ++i) {
    auto e = archiv->Eintrag(i);
    if (e.Name == Inhaltsname || e.Name == Signaturname) continue;
    dateien.push_back(*Paketinhalt::LiesBegrenzt(*archiv, e, 1ull << 30));
  }
  std::uint64_t bytes = 0;
  for (const auto& d : dateien) bytes += d.size();
  for (auto _ : state) {
    for (const auto& d : dateien) {
      unsigned char h[32];
      unsigned int n = 0;
      EVP_Digest(d.data(), d.size(), h, &n, EVP_sha256(), nullptr);
      benchmark::DoNotOptimize(h);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}

void Pruefe(benchmark::State& state, const std::string& pfad) {
  for (auto _ : state) {
    const Pruefergebnis e = Paketsignatur::Pruefe(std::filesystem::path(pfad), F().vertrauen);
    if (e.Stufe != Pruefstufe::Gueltig) {
      state.SkipWithError(e.Grund.value_or("?").c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(Entpackt(pfad) * state.iterations()));
}
void BM_Pruefe_TypischDeflate(benchmark::State& s) { Pruefe(s, F().typisch); }
void BM_Lies_TypischDeflate(benchmark::State& s) { LiesPaket(s, F().typisch); }
void BM_UnzipOpenssl_TypischDeflate(benchmark::State& s) {
  Befehl(s, "unzip -p " + F().typisch + " | openssl dgst -sha256", Entpackt(F().typisch));
}
void BM_Pruefe_TypischGespeichert(benchmark::State& s) { Pruefe(s, F().typisch_gespeichert); }
void BM_Lies_TypischGespeichert(benchmark::State& s) { LiesPaket(s, F().typisch_gespeichert); }

}  // namespace

BENCHMARK(BM_Lies_Gespeichert256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslDgst_Gespeichert256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lies_Deflate64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipOpenssl_Deflate64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NurHash_TypischGespeichert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lies_TypischGespeichert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pruefe_TypischGespeichert)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipOpenssl_TypischDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Lies_TypischDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pruefe_TypischDeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
