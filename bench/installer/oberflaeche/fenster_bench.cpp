// The installer's window as a process under the benchmark fixture's Xvfb, each beside a
// Qt 5 widgets program (xcb) of the selection page's structure in the same run:
//   StartBisErstesBild   from the spawn of the program to the first frame of its window
//                        that the server holds (more than one colour), on the
//                        installer's side the question page; the counter "Auswahl_ms"
//                        is the time to the selection page after the load, exactly as
//                        the same page drawn on the headless host.
//   KlickBisBild         from a tile click through XTest (press and release, the pointer
//                        already resting on it) to the frame that shows the tile
//                        toggled; beside it the same on a QCheckBox. Counters: median and
//                        99th percentile of all clicks of the run, in microseconds.
// Both sides are watched the same way: this program reads the window's pixels back on its
// own X connection (XGetImage) until the wanted frame is there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/ui/platform/testing/xvfb_bank.h"
#include "installer/oberflaeche/seiten.h"
#include "tests/installer/fenster/vorlage.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;
using ostrel::installer::test::Rechteck;
using ostrel::installer::test::Rolle;
using ostrel::installer::test::Vorlage;

constexpr const char* InstallerTitel = "Ostrel Studio Installer";
constexpr const char* QtTitel = "Qt Auswahlseite";

double Ms(Uhr::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double Us(Uhr::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The small demo source and a scratch home, made once; the installer's pages show the
// home's paths, so the headless page is laid out with the same HOME.
struct Umfeld {
  std::string wurzel, quelle, heim;
  Umfeld() {
    std::string muster = (fs::temp_directory_path() / "ostrel-fenster-bench-XXXXXX").string();
    wurzel = ::mkdtemp(muster.data());
    quelle = wurzel + "/quelle";
    heim = wurzel + "/heim";
    fs::create_directories(heim);
    ::setenv("HOME", heim.c_str(), 1);
    const std::string zeile = "/usr/bin/python3 '" + std::string(OSTREL_SOURCE_DIR) + "/tools/demo/demoquelle.py' --build '" +
                              OSTREL_BINARY_DIR + "' --quelle '" + quelle + "' --klein >/dev/null";
    if (std::system(zeile.c_str()) != 0) std::abort();
  }
  ~Umfeld() { fs::remove_all(wurzel); }
};

Umfeld& DasUmfeld() {
  static Umfeld u;
  return u;
}

// What the headless host makes of the selection page: its pixels, where the first tile
// lies, how many tiles and components it has (the Qt window's structure).
struct Auswahl {
  std::vector<std::uint32_t> pixel;
  Rechteck kachel;
  int lasten = 0, plugins = 0;
};

const Auswahl& DieAuswahl() {
  static const Auswahl a = [] {
    Auswahl w;
    Vorlage v({"--quelle", DasUmfeld().quelle});
    w.pixel = v.Pixel();
    if (auto r = v.Finde(Rolle::Karte, u"Webentwicklung")) w.kachel = *r;
    if (auto* s = dynamic_cast<ostrel::installer::AuswahlSeite*>(v.get_Fenster().get_Seite().get())) {
      w.lasten = static_cast<int>(s->get_Karten().size());
      w.plugins = static_cast<int>(s->get_KomponentenKaesten().size());
    }
    return w;
  }();
  return a;
}

// A program started with the fixture's DISPLAY and the scratch home, its output on a
// pipe; killed and reaped when it goes.
class Kind {
 public:
  Kind(std::vector<std::string> argv, const std::vector<std::string>& mehr) {
    std::vector<std::string> umgebung = mehr;
    for (char** e = environ; *e; ++e) umgebung.emplace_back(*e);
    std::vector<char*> a, u;
    for (auto& s : argv) a.push_back(s.data());
    a.push_back(nullptr);
    for (auto& s : umgebung) u.push_back(s.data());
    u.push_back(nullptr);
    int rohr[2];
    if (::pipe(rohr) != 0) std::abort();
    posix_spawn_file_actions_t aktionen;
    posix_spawn_file_actions_init(&aktionen);
    posix_spawn_file_actions_adddup2(&aktionen, rohr[1], 1);
    posix_spawn_file_actions_addclose(&aktionen, rohr[0]);
    posix_spawn_file_actions_addopen(&aktionen, 2, "/dev/null", 0x1 /* O_WRONLY */, 0);
    if (posix_spawn(&pid_, a[0], &aktionen, nullptr, a.data(), u.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&aktionen);
    ::close(rohr[1]);
    aus_ = rohr[0];
  }
  ~Kind() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    ::close(aus_);
  }
  Kind(const Kind&) = delete;
  Kind& operator=(const Kind&) = delete;
  // One line of its output (at most 30 s); empty when none came.
  std::string Zeile() {
    std::string z;
    const auto ende = Uhr::now() + std::chrono::seconds(30);
    char c = 0;
    while (Uhr::now() < ende) {
      pollfd p{aus_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      if (::read(aus_, &c, 1) != 1 || c == '\n') break;
      z += c;
    }
    return z;
  }

 private:
  pid_t pid_ = -1;
  int aus_ = -1;
};

int Still(Display*, XErrorEvent*) { return 0; }  // a window read while it goes

// The benchmark's own X connection.
class Anzeige {
 public:
  Anzeige() : d_(XOpenDisplay(nullptr)) {
    if (!d_) {
      std::fprintf(stderr, "Die Anzeige %s lässt sich nicht öffnen.\n", std::getenv("DISPLAY"));
      std::exit(1);
    }
    XSetErrorHandler(&Still);
    // The pointer off every window: no hover in the first frames.
    XTestFakeMotionEvent(d_, -1, DisplayWidth(d_, 0) - 1, DisplayHeight(d_, 0) - 1, 0);
    XSync(d_, False);
  }
  ~Anzeige() { XCloseDisplay(d_); }
  Anzeige(const Anzeige&) = delete;
  Anzeige& operator=(const Anzeige&) = delete;

  Window Fenster(const std::string& titel) { return ostrel::installer::test::FensterMitTitel(d_, titel); }
  // The pixels of a region of `w`; empty when it cannot be read (not yet mapped).
  std::vector<std::uint32_t> Pixel(Window w, int x, int y, int b, int h) {
    std::vector<std::uint32_t> p;
    XImage* bild = XGetImage(d_, w, x, y, static_cast<unsigned>(b), static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!bild) return p;
    p.resize(static_cast<std::size_t>(b) * static_cast<std::size_t>(h));
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < b; ++xx)
        p[static_cast<std::size_t>(yy * b + xx)] = 0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(bild, xx, yy)) & 0xFFFFFFu);
    XDestroyImage(bild);
    return p;
  }
  std::vector<std::uint32_t> Pixel(Window w, const Rechteck& r) {
    return Pixel(w, static_cast<int>(r.X), static_cast<int>(r.Y), static_cast<int>(r.Breite), static_cast<int>(r.Hoehe));
  }
  void Zeiger(Window w, double x, double y) {
    int rx = 0, ry = 0;
    Window kind = 0;
    XTranslateCoordinates(d_, w, DefaultRootWindow(d_), static_cast<int>(x), static_cast<int>(y), &rx, &ry, &kind);
    XTestFakeMotionEvent(d_, -1, rx, ry, 0);
    XSync(d_, False);
  }
  void Weg() {
    XTestFakeMotionEvent(d_, -1, DisplayWidth(d_, 0) - 1, DisplayHeight(d_, 0) - 1, 0);
    XSync(d_, False);
  }
  void Knopf(bool unten) {
    XTestFakeButtonEvent(d_, 1, unten ? True : False, 0);
    XSync(d_, False);
  }

 private:
  Display* d_;
};

// One connection for the whole run, opened at first use. It is never closed: the fixture
// stops the server after the benchmarks, and closing a connection to a server gone ends
// the program through Xlib's I/O error.
Anzeige& DieAnzeige() {
  static Anzeige* a = new Anzeige;
  return *a;
}

bool Einfarbig(const std::vector<std::uint32_t>& p) {
  return std::all_of(p.begin(), p.end(), [&](std::uint32_t v) { return v == p.front(); });
}

// Until the window titled `titel` shows a frame of more than one colour (30 s at most);
// the window, 0 when none came.
Window BisErstesBild(Anzeige& a, const std::string& titel, int b, int h) {
  const auto ende = Uhr::now() + std::chrono::seconds(30);
  Window w = 0;
  while (Uhr::now() < ende) {
    if (!w) w = a.Fenster(titel);
    if (w) {
      const auto p = a.Pixel(w, 0, 0, b, h);
      if (!p.empty() && !Einfarbig(p)) return w;
    }
  }
  return 0;
}

// Until the region has not changed for 300 ms (10 s at most); its pixels then.
std::vector<std::uint32_t> Ruhig(Anzeige& a, Window w, const Rechteck& r) {
  auto bild = a.Pixel(w, r);
  auto seit = Uhr::now();
  const auto ende = seit + std::chrono::seconds(10);
  while (Uhr::now() - seit < std::chrono::milliseconds(300) && Uhr::now() < ende) {
    auto jetzt = a.Pixel(w, r);
    if (jetzt != bild) {
      bild = std::move(jetzt);
      seit = Uhr::now();
    }
  }
  return bild;
}

std::vector<std::string> Umgebung() { return {"HOME=" + DasUmfeld().heim}; }

// Another build of the installer in the same run (OSTREL_BENCH_INSTALLER), so that two
// builds are compared under one load instead of in runs minutes apart.
std::string InstallerPfad() {
  const char* anderes = std::getenv("OSTREL_BENCH_INSTALLER");
  return anderes && *anderes ? anderes : OSTREL_INSTALLER_PFAD;
}

void BM_Installer_StartBisErstesBild(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  std::vector<double> bisAuswahl;
  for (auto _ : state) {
    const auto start = Uhr::now();
    Kind k({InstallerPfad(), "--quelle", DasUmfeld().quelle}, Umgebung());
    const Window w = BisErstesBild(a, InstallerTitel, 1100, 720);
    const auto erstes = Uhr::now();
    if (!w) {
      state.SkipWithError("kein Fenster");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(erstes - start).count());
    const auto ende = Uhr::now() + std::chrono::seconds(30);
    while (a.Pixel(w, 0, 0, 1100, 720) != auswahl.pixel && Uhr::now() < ende) {
    }
    bisAuswahl.push_back(Ms(Uhr::now() - start));
  }
  std::sort(bisAuswahl.begin(), bisAuswahl.end());
  if (!bisAuswahl.empty()) state.counters["Auswahl_ms"] = bisAuswahl[bisAuswahl.size() / 2];
}
BENCHMARK(BM_Installer_StartBisErstesBild)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QtFenster_StartBisErstesBild(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  for (auto _ : state) {
    const auto start = Uhr::now();
    Kind k({OSTREL_QT_AUSWAHL_PFAD, std::to_string(auswahl.lasten), std::to_string(auswahl.plugins)},
           {"QT_QPA_PLATFORM=xcb"});
    const Window w = BisErstesBild(a, QtTitel, 1100, 720);
    const auto erstes = Uhr::now();
    if (!w) {
      state.SkipWithError("kein Fenster");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(erstes - start).count());
  }
}
BENCHMARK(BM_QtFenster_StartBisErstesBild)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One click on the region `r` of `w`, which shows `vorher`: the press, then (once the
// region shows the press, 200 ms at most) the release. From the release: the time to the
// first frame that changes the region, and to the frame that shows `soll` (both 5 s at
// most; an empty `soll` waits for the region to rest instead).
struct Klickzeiten {
  Uhr::duration erstes{}, fertig{};
  std::vector<std::uint32_t> bild;  // the region in the end
};
Klickzeiten Klick(Anzeige& a, Window w, const Rechteck& r, const std::vector<std::uint32_t>& vorher,
                  const std::vector<std::uint32_t>& soll) {
  a.Knopf(true);
  auto gedrueckt = a.Pixel(w, r);
  for (const auto bis = Uhr::now() + std::chrono::milliseconds(200); gedrueckt == vorher && Uhr::now() < bis;)
    gedrueckt = a.Pixel(w, r);
  Klickzeiten z;
  const auto start = Uhr::now();
  a.Knopf(false);
  const auto ende = start + std::chrono::seconds(5);
  while ((z.bild = a.Pixel(w, r)) == gedrueckt && Uhr::now() < ende) {
  }
  z.erstes = Uhr::now() - start;
  if (soll.empty()) {
    z.bild = Ruhig(a, w, r);
  } else {
    while (z.bild != soll && Uhr::now() < ende) z.bild = a.Pixel(w, r);
  }
  z.fertig = Uhr::now() - start;
  return z;
}

// Clicks on `r` of window `w`, the pointer resting there, each timed from the release to
// the first frame it changes; the counters are the median and 99th percentile of that and
// the median to the frame that shows the new state once it rests (an animation's end).
void Klicke(benchmark::State& state, Anzeige& a, Window w, const Rechteck& r) {
  a.Zeiger(w, r.X + r.Breite / 2, r.Y + r.Hoehe / 2);
  std::vector<std::uint32_t> bilder[2];
  bilder[0] = Ruhig(a, w, r);
  bilder[1] = Klick(a, w, r, bilder[0], {}).bild;
  if (bilder[0] == bilder[1]) {
    state.SkipWithError("der Klick zeigt nichts");
    return;
  }
  if (Klick(a, w, r, bilder[1], {}).bild != bilder[0]) {
    state.SkipWithError("der zweite Klick bringt das erste Bild nicht zurück");
    return;
  }
  std::vector<double> erste, fertige;
  int stand = 0;
  for (auto _ : state) {
    const Klickzeiten z = Klick(a, w, r, bilder[stand], bilder[1 - stand]);
    state.SetIterationTime(std::chrono::duration<double>(z.erstes).count());
    erste.push_back(Us(z.erstes));
    fertige.push_back(Us(z.fertig));
    stand = 1 - stand;
  }
  std::sort(erste.begin(), erste.end());
  std::sort(fertige.begin(), fertige.end());
  if (!erste.empty()) {
    state.counters["median_us"] = erste[erste.size() / 2];
    state.counters["p99_us"] = erste[std::min(erste.size() - 1, erste.size() * 99 / 100)];
    state.counters["fertig_median_us"] = fertige[fertige.size() / 2];
  }
}

void BM_Installer_KachelKlickBisBild(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  Kind k({InstallerPfad(), "--quelle", DasUmfeld().quelle}, Umgebung());
  const Window w = BisErstesBild(a, InstallerTitel, 1100, 720);
  const auto ende = Uhr::now() + std::chrono::seconds(30);
  while (w && a.Pixel(w, 0, 0, 1100, 720) != auswahl.pixel && Uhr::now() < ende) {
  }
  if (!w || auswahl.kachel.Breite <= 0) {
    state.SkipWithError("keine Auswahlseite");
    return;
  }
  Klicke(state, a, w, auswahl.kachel);
  a.Weg();
}
BENCHMARK(BM_Installer_KachelKlickBisBild)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_QtFenster_QCheckBoxKlickBisBild(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  Kind k({OSTREL_QT_AUSWAHL_PFAD, std::to_string(auswahl.lasten), std::to_string(auswahl.plugins)},
         {"QT_QPA_PLATFORM=xcb"});
  Rechteck r;
  if (std::sscanf(k.Zeile().c_str(), "kasten %lf %lf %lf %lf", &r.X, &r.Y, &r.Breite, &r.Hoehe) != 4) {
    state.SkipWithError("das Qt-Fenster nennt seinen Kasten nicht");
    return;
  }
  const Window w = BisErstesBild(a, QtTitel, 1100, 720);
  if (!w) {
    state.SkipWithError("kein Fenster");
    return;
  }
  Klicke(state, a, w, r);
  a.Weg();
}
BENCHMARK(BM_QtFenster_QCheckBoxKlickBisBild)->Iterations(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return ostrel::bank::MitXvfb(argc, argv, false); }
