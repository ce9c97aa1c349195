// JPEG 2000 decoding of a 12-megapixel (4000 x 3000) photo stand-in, 5/3 lossless and
// 9/7 at rate 10 (opj_compress -I -r 10), through Decode beside libopenjp2's opj_decode
// with one thread on the same bytes, the two alternating call by call (bench/paarung.h).
// The first round compares the samples of both sides.
//
// Peak memory: each side decodes once in a fresh process (this program started again
// with "--spitze"), which reports its own VmHWM. A child's rusage would not do: Linux
// carries the peak a process had before exec into what it execs. A third child only reads
// the file, so the floor both sides share (program and input bytes) is shown apart.
#include <benchmark/benchmark.h>
#include <openjpeg.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/paarung.h"
#include "imaging/jpeg2000_decoder.h"

namespace {

const char* const Namen[2] = {"verlustfrei.j2k", "i97_r10.j2k"};
const char* const Etiketten[2] = {"5/3 verlustfrei", "9/7 -r 10"};

std::vector<std::uint8_t> Lies(const char* name) {
  std::ifstream f(std::string(OSTREL_J2K_BENCH_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Each file is read when first asked for, so a child holds only its own.
const std::vector<std::uint8_t>& Datei(int i) {
  static std::vector<std::uint8_t> d[2];
  if (d[i].empty()) d[i] = Lies(Namen[i]);
  return d[i];
}

struct Speicher {
  const std::vector<std::uint8_t>* d;
  std::size_t pos = 0;
};

OPJ_SIZE_T LiesStrom(void* puffer, OPJ_SIZE_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  if (s->pos >= s->d->size()) return static_cast<OPJ_SIZE_T>(-1);
  const std::size_t k = std::min<std::size_t>(n, s->d->size() - s->pos);
  std::memcpy(puffer, s->d->data() + s->pos, k);
  s->pos += k;
  return k;
}
OPJ_OFF_T Ueberspringe(OPJ_OFF_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  s->pos = std::min<std::size_t>(s->d->size(), s->pos + static_cast<std::size_t>(n));
  return n;
}
OPJ_BOOL Suche(OPJ_OFF_T n, void* u) {
  auto* s = static_cast<Speicher*>(u);
  if (n < 0 || static_cast<std::size_t>(n) > s->d->size()) return OPJ_FALSE;
  s->pos = static_cast<std::size_t>(n);
  return OPJ_TRUE;
}

// One decode by libopenjp2 with one thread; the image (nullptr on failure) belongs to the
// caller.
opj_image_t* OpjDekodiere(const std::vector<std::uint8_t>& d) {
  Speicher sp{&d};
  opj_stream_t* strom = opj_stream_default_create(OPJ_TRUE);
  opj_stream_set_user_data(strom, &sp, nullptr);
  opj_stream_set_user_data_length(strom, d.size());
  opj_stream_set_read_function(strom, LiesStrom);
  opj_stream_set_skip_function(strom, Ueberspringe);
  opj_stream_set_seek_function(strom, Suche);
  opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
  opj_dparameters_t p;
  opj_set_default_decoder_parameters(&p);
  opj_setup_decoder(codec, &p);
  opj_codec_set_threads(codec, 1);
  opj_image_t* bild = nullptr;
  const bool gut = opj_read_header(strom, codec, &bild) && opj_decode(codec, strom, bild) &&
                   opj_end_decompress(codec, strom);
  opj_destroy_codec(codec);
  opj_stream_destroy(strom);
  if (!gut && bild) {
    opj_image_destroy(bild);
    bild = nullptr;
  }
  return bild;
}

// Share of samples in which the two results differ, and the largest difference; -1 when
// their shapes differ.
struct Vergleich {
  double anteil = -1;
  long groesste = -1;
};

Vergleich Vergleiche(const ostrel::imaging::Jpeg2000Image& u, const opj_image_t* a) {
  Vergleich v;
  if (!a || a->numcomps != static_cast<OPJ_UINT32>(u.Components)) return v;
  std::size_t anders = 0, alle = 0;
  long groesste = 0;
  for (int c = 0; c < u.Components; ++c) {
    const auto& k = a->comps[c];
    const auto& e = (*u.Samples)[static_cast<std::size_t>(c)];
    if (k.w != static_cast<OPJ_UINT32>(u.Width) || k.h != static_cast<OPJ_UINT32>(u.Height)) return v;
    for (std::size_t i = 0; i < e.size(); ++i) {
      const long d = std::labs(static_cast<long>(e[i]) - static_cast<long>(k.data[i]));
      anders += d != 0;
      groesste = std::max(groesste, d);
    }
    alle += e.size();
  }
  v.anteil = alle ? static_cast<double>(anders) / static_cast<double>(alle) : 0;
  v.groesste = groesste;
  return v;
}

void Paar(benchmark::State& state) {
  const int i = static_cast<int>(state.range(0));
  const auto& d = Datei(i);
  bool erstes = true;
  ostrel::imaging::Jpeg2000Image unser;
  opj_image_t* anker = nullptr;
  ostrel::bank::Paarweise(
      state, std::string("JPEG 2000 ") + Etiketten[i],
      [&] {
        auto bild = ostrel::imaging::Jpeg2000ImageDecoder::Decode(d);
        benchmark::DoNotOptimize(bild.Samples);
        if (erstes) unser = std::move(bild);
      },
      [&] {
        opj_image_t* bild = OpjDekodiere(d);
        if (!bild) state.SkipWithError("opj_decode schlug fehl");
        benchmark::DoNotOptimize(bild);
        if (erstes && !anker)
          anker = bild;
        else if (bild)
          opj_image_destroy(bild);
      });
  if (anker) {
    const Vergleich v = Vergleiche(unser, anker);
    state.counters["anders"] = v.anteil;
    state.counters["groesste"] = static_cast<double>(v.groesste);
    opj_image_destroy(anker);
  }
  state.SetLabel(Etiketten[i]);
}

// ---- peak memory ------------------------------------------------------------------------

long EigeneSpitzeKiB() {
  std::ifstream status("/proc/self/status");
  std::string zeile;
  while (std::getline(status, zeile))
    if (zeile.rfind("VmHWM:", 0) == 0) return std::strtol(zeile.c_str() + 6, nullptr, 10);
  return -1;
}

// The child: decodes file `i` once on side `seite` ("unser", "anker" or "leer" for only
// reading it) and prints its peak in KiB.
int Kind(const std::string& seite, int i) {
  const auto& d = Datei(i);
  if (seite == "unser") {
    auto bild = ostrel::imaging::Jpeg2000ImageDecoder::Decode(d);
    benchmark::DoNotOptimize(bild.Samples);
  } else if (seite == "anker") {
    opj_image_t* bild = OpjDekodiere(d);
    if (!bild) return 1;
    opj_image_destroy(bild);
  } else if (seite != "leer") {
    return 2;
  }
  std::printf("%ld\n", EigeneSpitzeKiB());
  return 0;
}

// Starts this program as the child for (seite, i) and returns its peak in KiB, or -1.
long SpitzeImKind(const std::string& seite, int i) {
  int rohr[2];
  if (::pipe(rohr) != 0) return -1;
  const std::string datei = std::to_string(i);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::dup2(rohr[1], 1);
    ::close(rohr[0]);
    ::close(rohr[1]);
    const char* argv[] = {"jpeg2000_bench", "--spitze", seite.c_str(), datei.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  ::close(rohr[1]);
  std::string aus;
  char puffer[64];
  ssize_t n;
  while ((n = ::read(rohr[0], puffer, sizeof puffer)) > 0) aus.append(puffer, static_cast<std::size_t>(n));
  ::close(rohr[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtol(aus.c_str(), nullptr, 10);
}

struct SpitzenZeile {
  std::string name;
  std::vector<double> unser, anker, boden;  // MiB per round
};
std::vector<SpitzenZeile>& Spitzen() {
  static std::vector<SpitzenZeile> z;
  return z;
}

void Spitze(benchmark::State& state) {
  const int i = static_cast<int>(state.range(0));
  const std::string name = std::string("JPEG 2000 ") + Etiketten[i];
  auto& z = Spitzen();
  auto it = std::find_if(z.begin(), z.end(), [&](const SpitzenZeile& s) { return s.name == name; });
  if (it == z.end()) it = z.insert(z.end(), SpitzenZeile{name, {}, {}, {}});
  for (auto _ : state) {
    const long u = SpitzeImKind("unser", i), a = SpitzeImKind("anker", i), b = SpitzeImKind("leer", i);
    if (u < 0 || a < 0 || b < 0) {
      state.SkipWithError("ein Kindprozess schlug fehl");
      break;
    }
    it->unser.push_back(static_cast<double>(u) / 1024);
    it->anker.push_back(static_cast<double>(a) / 1024);
    it->boden.push_back(static_cast<double>(b) / 1024);
  }
  if (it->unser.empty()) return;
  state.counters["unser_MiB"] = it->unser.back();
  state.counters["anker_MiB"] = it->anker.back();
  state.counters["boden_MiB"] = it->boden.back();
  state.counters["ratio"] = it->unser.back() / it->anker.back();
  state.SetLabel(Etiketten[i]);
}

void SpitzenTabelle() {
  if (Spitzen().empty()) return;
  std::printf("\nPeak memory (VmHWM of a fresh process decoding once; floor = the same process only reading "
              "the file; medians):\n%-36s %6s %10s %10s %10s %8s %14s\n",
              "file", "runs", "ours_MiB", "anchor_MiB", "floor_MiB", "ratio", "ratio_o_floor");
  for (const auto& s : Spitzen()) {
    const double u = ostrel::bank::Median(s.unser), a = ostrel::bank::Median(s.anker), b = ostrel::bank::Median(s.boden);
    std::printf("%-36s %6zu %10.1f %10.1f %10.1f %7.3fx %13.3fx\n", s.name.c_str(), s.unser.size(), u, a, b, u / a,
                (u - b) / (a - b));
  }
}

}  // namespace

BENCHMARK(Paar)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(Spitze)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--spitze") == 0) return Kind(argv[2], std::atoi(argv[3]));
  const int r = ostrel::bank::PaarMain(argc, argv);
  SpitzenTabelle();
  return r;
}
