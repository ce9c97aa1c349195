// The installer's window as a process under the benchmark fixture's Xvfb, each beside a
// Qt 5 widgets program (xcb) of the selection page's structure, ours and the anchor
// alternating call by call (bench/paarung.h):
//   Start_bis_Auswahlseite   from the spawn of the program to the frame of its window
//                            that shows its selection page whole: on the installer's
//                            side the page after the source is loaded, exactly as the
//                            headless host draws it; on Qt's the page as it rests (taken
//                            once before the rounds). Beside it the time to each side's
//                            first frame of more than one colour (the installer's
//                            loading page, Qt's page), as counters, and each process's
//                            VmRSS and VmHWM the moment its page is there (a fresh
//                            process every round; "VmRSS_MiB", "anker_VmRSS_MiB").
//   Klick_erstes_Bild        from the release of a tile click through XTest (the pointer
//                            resting on it, the press shown) to the first frame that
//                            changes the tile; beside it the same on a QCheckBox. Both
//                            windows stand side by side on a screen wide enough.
//   Klick_fertiges_Bild      the same clicks timed to the frame that shows the new state
//                            as it rests (an animation's end).
//   Klick_Schaden            the same clicks timed by the X server's word: from the release
//                            to the first DAMAGE event over the tile (the QCheckBox) after
//                            which its pixels differ from the pressed frame's, so the time
//                            does not include the rounds of reading the pixels back.
// Both sides are watched the same way: this program reads the window's pixels back on its
// own X connection (XGetImage) until the wanted frame is there, and listens there to both
// windows' DAMAGE (raw rectangles). The installer reads and checks the demo source before
// its page; the Qt program is given the counts.

// Figures of 30 December 2026 (3 repetitions, load 26 to 27): Start_bis_Auswahlseite
// 1.02x (9 rounds; 114 ms beside 111 ms; first frames 82 ms, the loading page, and
// 109 ms); Klick_erstes_Bild 14.3x (60 rounds; 2.7 ms beside 0.20 ms),
// Klick_fertiges_Bild 430x (85 ms, the end of the tile's animation, beside 0.20 ms: the
// QCheckBox has none).
// Figures of 31 December 2026 (3 repetitions, 60 rounds each, load 4 to 21), the build
// before and after the event wait on the X connection itself, the kept selector lookups
// and the main thread's posts without a wake, run by turns in four pairs of runs:
// Klick_Schaden 4.41x, 4.39x, 4.80x, 4.63x before (1.85 to 2.17 ms beside 0.38 to
// 0.47 ms), 4.07x, 3.99x, 4.10x, 4.27x after (1.68 to 1.98 ms beside 0.40 to 0.48 ms);
// Klick_erstes_Bild 4.9x to 5.3x before, 4.5x to 4.6x after. What is left of a click is
// the toolkit's frame (drawing the changed region, about half of the installer's time in
// a click) and the presentation's copies of the changed rectangles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/paarung.h"
#include "bench/ui/platform/testing/xvfb_bank.h"
#include "installer/oberflaeche/seiten.h"
#include "tests/installer/fenster/vorlage.h"
// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;
using Uhr = std::chrono::steady_clock;
using ostrel::installer::test::Rechteck;
using ostrel::installer::test::Rolle;
using ostrel::installer::test::Vorlage;

constexpr const char* InstallerTitel = "Ostrel Studio Installer";
constexpr const char* QtTitel = "Qt Auswahlseite";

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
  pid_t get_Pid() const noexcept { return pid_; }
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
    int fehler = 0;
    schaden_ = XDamageQueryExtension(d_, &schadenEreignis_, &fehler);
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
  // Where `w` lies on the screen.
  std::pair<int, int> Lage(Window w) {
    int rx = 0, ry = 0;
    Window kind = 0;
    XTranslateCoordinates(d_, w, DefaultRootWindow(d_), 0, 0, &rx, &ry, &kind);
    return {rx, ry};
  }
  void Verschiebe(Window w, int x, int y) {
    XMoveWindow(d_, w, x, y);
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

  // DAMAGE of `w` as events on this connection (false without the extension).
  bool BeobachteSchaden(Window w) {
    if (!schaden_) return false;
    XDamageCreate(d_, w, XDamageReportRawRectangles);
    XSync(d_, False);
    return true;
  }
  // Drops every event that came so far.
  void VergissEreignisse() {
    XSync(d_, False);
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
    }
  }
  // Until the server reports damage of `w` over `r` (or `bis`); true when it did.
  bool WarteAufSchaden(Window w, const Rechteck& r, Uhr::time_point bis) {
    for (;;) {
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type != schadenEreignis_ + XDamageNotify) continue;
        const auto& n = reinterpret_cast<const XDamageNotifyEvent&>(e);
        if (n.drawable == w && n.area.x < r.X + r.Breite && n.area.x + n.area.width > r.X &&
            n.area.y < r.Y + r.Hoehe && n.area.y + n.area.height > r.Y)
          return true;
      }
      const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(bis - Uhr::now()).count();
      if (rest <= 0) return false;
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(rest));
    }
  }

 private:
  Display* d_;
  bool schaden_ = false;
  int schadenEreignis_ = 0;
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

constexpr int SeiteB = 1100, SeiteH = 720;

struct Startzeiten {
  double erstes = 0, seite = 0;  // seconds from the spawn
  double rssMiB = -1, hwmMiB = -1;  // the process's resident memory when its page is there
};

// A field of /proc/<pid>/status in MiB ("VmRSS:", "VmHWM:"), or -1.
double StatusMiB(pid_t pid, std::string_view feld) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return -1;
  char zeile[256];
  double mib = -1;
  while (std::fgets(zeile, sizeof zeile, f))
    if (std::string_view(zeile).starts_with(feld)) {
      mib = std::strtod(zeile + feld.size(), nullptr) / 1024.0;
      break;
    }
  std::fclose(f);
  return mib;
}

// One start of a program: spawned, its window watched to the first frame of more than one
// colour and on to the frame equal to `seite`; killed when it goes. Negative on failure.
Startzeiten Starte(Anzeige& a, const std::vector<std::string>& argv, const std::vector<std::string>& umgebung,
                   const char* titel, const std::vector<std::uint32_t>& seite) {
  Startzeiten z{-1, -1};
  const auto start = Uhr::now();
  Kind k(argv, umgebung);
  const Window w = BisErstesBild(a, titel, SeiteB, SeiteH);
  if (!w) return z;
  z.erstes = std::chrono::duration<double>(Uhr::now() - start).count();
  const auto ende = Uhr::now() + std::chrono::seconds(30);
  while (a.Pixel(w, 0, 0, SeiteB, SeiteH) != seite)
    if (Uhr::now() > ende) return z;
  z.seite = std::chrono::duration<double>(Uhr::now() - start).count();
  z.rssMiB = StatusMiB(k.get_Pid(), "VmRSS:");
  z.hwmMiB = StatusMiB(k.get_Pid(), "VmHWM:");
  // Where the memory lies, for a look at its biggest holders: OSTREL_BENCH_SMAPS names a
  // file that takes the process's /proc/<pid>/smaps ("-<pid>" appended) at that moment.
  if (const char* ziel = std::getenv("OSTREL_BENCH_SMAPS"); ziel && *ziel) {
    // A /proc file tells no size, so it is read, not copied.
    std::ifstream quelle("/proc/" + std::to_string(k.get_Pid()) + "/smaps");
    std::ofstream(std::string(ziel) + "-" + std::to_string(k.get_Pid())) << quelle.rdbuf();
  }
  return z;
}

std::vector<std::string> InstallerArgv() { return {InstallerPfad(), "--quelle", DasUmfeld().quelle}; }
std::vector<std::string> QtArgv() {
  return {OSTREL_QT_AUSWAHL_PFAD, std::to_string(DieAuswahl().lasten), std::to_string(DieAuswahl().plugins)};
}

// The Qt page as it rests, taken once from a start of its own.
const std::vector<std::uint32_t>& QtSeite() {
  static const std::vector<std::uint32_t> p = [] {
    Anzeige& a = DieAnzeige();
    Kind k(QtArgv(), {"QT_QPA_PLATFORM=xcb"});
    const Window w = BisErstesBild(a, QtTitel, SeiteB, SeiteH);
    return w ? Ruhig(a, w, {0, 0, SeiteB, SeiteH}) : std::vector<std::uint32_t>{};
  }();
  return p;
}

void BM_Start_bis_Auswahlseite(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  if (QtSeite().empty()) {
    state.SkipWithError("kein Qt-Fenster");
    return;
  }
  std::vector<double> unserErstes, qtErstes, unserRss, qtRss, unserHwm, qtHwm;
  ostrel::bank::Paarweise(
      state, "Start_bis_Auswahlseite",
      [&] {
        const Startzeiten z = Starte(a, InstallerArgv(), Umgebung(), InstallerTitel, auswahl.pixel);
        if (z.seite < 0) state.SkipWithError("keine Auswahlseite");
        unserErstes.push_back(z.erstes * 1e3);
        unserRss.push_back(z.rssMiB);
        unserHwm.push_back(z.hwmMiB);
        return z.seite;
      },
      [&] {
        const Startzeiten z = Starte(a, QtArgv(), {"QT_QPA_PLATFORM=xcb"}, QtTitel, QtSeite());
        if (z.seite < 0) state.SkipWithError("keine Qt-Seite");
        qtErstes.push_back(z.erstes * 1e3);
        qtRss.push_back(z.rssMiB);
        qtHwm.push_back(z.hwmMiB);
        return z.seite;
      });
  state.counters["erstes_Bild_ms"] = ostrel::bank::Median(unserErstes);
  state.counters["anker_erstes_Bild_ms"] = ostrel::bank::Median(qtErstes);
  state.counters["VmRSS_MiB"] = ostrel::bank::Median(unserRss);
  state.counters["VmHWM_MiB"] = ostrel::bank::Median(unserHwm);
  state.counters["anker_VmRSS_MiB"] = ostrel::bank::Median(qtRss);
  state.counters["anker_VmHWM_MiB"] = ostrel::bank::Median(qtHwm);
}
BENCHMARK(BM_Start_bis_Auswahlseite)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// One click on the region `r` of `w`, which shows `vorher`: the press, then (once the
// region shows the press, 200 ms at most) the release. From the release: the time to the
// first frame that changes the region, and to the frame that shows `soll` (both 5 s at
// most; an empty `soll` waits for the region to rest instead).
struct Klickzeiten {
  Uhr::duration erstes{}, fertig{};
  Uhr::duration schaden{};  // to the damage of the first changed frame, when watched
  std::vector<std::uint32_t> bild;  // the region in the end
};
Klickzeiten Klick(Anzeige& a, Window w, const Rechteck& r, const std::vector<std::uint32_t>& vorher,
                  const std::vector<std::uint32_t>& soll, bool schaden = false) {
  a.Knopf(true);
  auto gedrueckt = a.Pixel(w, r);
  for (const auto bis = Uhr::now() + std::chrono::milliseconds(200); gedrueckt == vorher && Uhr::now() < bis;)
    gedrueckt = a.Pixel(w, r);
  Klickzeiten z;
  // Damage reported before the release is the press's.
  if (schaden) a.VergissEreignisse();
  const auto start = Uhr::now();
  a.Knopf(false);
  const auto ende = start + std::chrono::seconds(5);
  // The first damage after which the region differs from the pressed frame: the reading
  // of the pixels comes after the time is taken.
  if (schaden) {
    while (a.WarteAufSchaden(w, r, ende)) {
      const auto da = Uhr::now();
      if (a.Pixel(w, r) != gedrueckt) {
        z.schaden = da - start;
        break;
      }
    }
  }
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

// A window whose region `r` toggles on a click: its two resting pictures (the pointer on
// it) and the state it is in.
struct Ziel {
  Window w = 0;
  Rechteck r;
  std::vector<std::uint32_t> bilder[2];
  int stand = 0;
  bool schaden = false;  // its DAMAGE is watched
};

// Learns the region's two pictures; an empty string when it toggles back and forth.
std::string Lerne(Anzeige& a, Ziel& z) {
  a.Zeiger(z.w, z.r.X + z.r.Breite / 2, z.r.Y + z.r.Hoehe / 2);
  z.bilder[0] = Ruhig(a, z.w, z.r);
  z.bilder[1] = Klick(a, z.w, z.r, z.bilder[0], {}).bild;
  if (z.bilder[0] == z.bilder[1]) return "der Klick zeigt nichts";
  if (Klick(a, z.w, z.r, z.bilder[1], {}).bild != z.bilder[0]) return "der zweite Klick bringt das erste Bild nicht zurück";
  return "";
}

// One click on a target whose pointer came from the other window: onto the region, until
// it rests, then the click, timed to its first changed frame and to the new state.
Klickzeiten KlickeEinmal(Anzeige& a, Ziel& z) {
  a.Zeiger(z.w, z.r.X + z.r.Breite / 2, z.r.Y + z.r.Hoehe / 2);
  const auto vorher = Ruhig(a, z.w, z.r);
  const Klickzeiten k = Klick(a, z.w, z.r, vorher, z.bilder[1 - z.stand], z.schaden);
  z.stand = 1 - z.stand;
  return k;
}

void BM_Klick(benchmark::State& state) {
  const Auswahl& auswahl = DieAuswahl();
  Anzeige& a = DieAnzeige();
  a.Weg();
  Kind unser(InstallerArgv(), Umgebung());
  Ziel u;
  u.w = BisErstesBild(a, InstallerTitel, SeiteB, SeiteH);
  const auto ende = Uhr::now() + std::chrono::seconds(30);
  while (u.w && a.Pixel(u.w, 0, 0, SeiteB, SeiteH) != auswahl.pixel && Uhr::now() < ende) {
  }
  if (!u.w || auswahl.kachel.Breite <= 0) {
    state.SkipWithError("keine Auswahlseite");
    return;
  }
  u.r = auswahl.kachel;
  Kind qt(QtArgv(), {"QT_QPA_PLATFORM=xcb"});
  Ziel q;
  if (std::sscanf(qt.Zeile().c_str(), "kasten %lf %lf %lf %lf", &q.r.X, &q.r.Y, &q.r.Breite, &q.r.Hoehe) != 4) {
    state.SkipWithError("das Qt-Fenster nennt seinen Kasten nicht");
    return;
  }
  q.w = BisErstesBild(a, QtTitel, SeiteB, SeiteH);
  if (!q.w) {
    state.SkipWithError("kein Qt-Fenster");
    return;
  }
  // Side by side: the Qt window beside ours, on whichever side has room.
  const int unserX = a.Lage(u.w).first;
  a.Verschiebe(q.w, unserX >= SeiteB + 20 ? 0 : unserX + SeiteB + 20, 0);
  (void)Ruhig(a, q.w, {0, 0, SeiteB, SeiteH});
  for (Ziel* z : {&u, &q})
    if (const std::string f = Lerne(a, *z); !f.empty()) {
      state.SkipWithError(f.c_str());
      return;
    }
  // Both or neither: the pair compares the two windows watched the same way.
  u.schaden = q.schaden = a.BeobachteSchaden(u.w) && a.BeobachteSchaden(q.w);
  std::vector<double> unserErstes, qtErstes;
  bool umgekehrt = false;
  for (auto _ : state) {
    Klickzeiten ku, kq;
    if (umgekehrt) {
      kq = KlickeEinmal(a, q);
      ku = KlickeEinmal(a, u);
    } else {
      ku = KlickeEinmal(a, u);
      kq = KlickeEinmal(a, q);
    }
    umgekehrt = !umgekehrt;
    const auto s = [](Uhr::duration d) { return std::chrono::duration<double>(d).count(); };
    state.SetIterationTime(s(ku.erstes));
    ostrel::bank::Nimm("Klick_erstes_Bild", s(ku.erstes), s(kq.erstes));
    ostrel::bank::Nimm("Klick_fertiges_Bild", s(ku.fertig), s(kq.fertig));
    if (u.schaden) ostrel::bank::Nimm("Klick_Schaden", s(ku.schaden), s(kq.schaden));
    unserErstes.push_back(Us(ku.erstes));
    qtErstes.push_back(Us(kq.erstes));
  }
  std::sort(unserErstes.begin(), unserErstes.end());
  if (!unserErstes.empty()) {
    state.counters["p99_us"] = unserErstes[std::min(unserErstes.size() - 1, unserErstes.size() * 99 / 100)];
    state.counters["anker_median_us"] = ostrel::bank::Median(qtErstes);
  }
  a.Weg();
}
BENCHMARK(BM_Klick)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// Wide enough for both windows side by side wherever ours is placed.
int main(int argc, char** argv) { return ostrel::bank::MitXvfb(argc, argv, false, 3400, 1024); }
