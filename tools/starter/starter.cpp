// A stand-in for the starter program that the installer carries and calls. The real
// starter lies outside this project; this one keeps to its contract (command lines,
// exit codes, the shared product lock, its log) so that the engine can be run and
// tested end to end.
//
//   ostrel --einrichten
//   ostrel --installiere studio [--desktop]
//   ostrel --entferne studio
//   ostrel --starte studio
//
// "--entferne studio" takes everything of the product from the base folder (versions,
// shortcuts, the installer copy, the starter itself, the folders left empty) and keeps
// the log folder.
//
// The base folder is the folder the program lies in (it is installed as <Basis>/ostrel);
// OSTREL_STARTER_BASIS overrides it. Exit code 0, or the code a test chose through
// OSTREL_STARTER_CODE (every call) or OSTREL_STARTER_CODE_<BEFEHL> (EINRICHTEN,
// INSTALLIERE, ENTFERNE, STARTE). OSTREL_STARTER_WARTE_MS keeps the lock that long.
// Exit code 2: unknown command line; 3: the product lock is held elsewhere.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "base/text.h"
#include "setup/installationsort.h"
#include "update/fassungsnummer.h"

namespace fs = std::filesystem;

namespace {

constexpr int CodeAufruf = 2;
constexpr int CodeGesperrt = 3;

std::string EigenerOrdner(const char* argv0) {
  if (const char* b = std::getenv("OSTREL_STARTER_BASIS"); b && *b) return b;
  std::error_code f;
#if defined(__APPLE__)
  char puffer[4096];
  std::uint32_t groesse = sizeof puffer;
  if (_NSGetExecutablePath(puffer, &groesse) == 0) {
    auto p = fs::canonical(puffer, f);
    if (!f) return p.parent_path().string();
  }
#else
  auto p = fs::read_symlink("/proc/self/exe", f);
  if (!f) return p.parent_path().string();
#endif
  return fs::absolute(argv0).parent_path().string();
}

std::string Jetzt() {
  std::time_t t = std::time(nullptr);
  std::tm lokal{};
  ::localtime_r(&t, &lokal);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &lokal);
  return text;
}

void Protokolliere(const ostrel::setup::Installationsort& ort, const std::string& zeile) {
  std::error_code f;
  fs::create_directories(fs::path(ort.get_StarterProtokoll()).parent_path(), f);
  std::ofstream aus(ort.get_StarterProtokoll(), std::ios::app | std::ios::binary);
  aus << Jetzt() << ' ' << zeile << '\n';
}

int GewaehlterCode(const std::string& befehl) {
  std::string eigen = "OSTREL_STARTER_CODE_" + befehl;
  if (const char* c = std::getenv(eigen.c_str()); c && *c) return std::atoi(c);
  if (const char* c = std::getenv("OSTREL_STARTER_CODE"); c && *c) return std::atoi(c);
  return 0;
}

void SchreibeVerknuepfung(const fs::path& datei, const ostrel::setup::Installationsort& ort) {
  fs::create_directories(datei.parent_path());
  std::ofstream aus(datei, std::ios::binary | std::ios::trunc);
  aus << (fs::path(ort.get_Ort()) / "stand.json").string() << '\n';
}

// A program file and what replacing it may have left beside it: "<name>.neu" of an
// interrupted write, "<name>.alt-<id>" of a file that was in use when it was replaced.
void EntferneProgramm(const fs::path& datei) {
  fs::remove(datei);
  fs::remove(fs::path(datei) += ".neu");
  const fs::path ordner = datei.parent_path();
  std::error_code f;
  if (!fs::is_directory(ordner, f)) return;
  const std::string beiseite = datei.filename().string() + ".alt-";
  std::vector<fs::path> reste;
  for (const auto& e : fs::directory_iterator(ordner))
    if (e.path().filename().string().starts_with(beiseite)) reste.push_back(e.path());
  for (const auto& r : reste) fs::remove(r);
}

// Only a folder that nothing else lives in goes: what the user or another product put
// there stays, and so does the folder.
void EntferneWennLeer(const fs::path& ordner) {
  std::error_code f;
  if (fs::is_directory(ordner, f) && fs::is_empty(ordner, f) && !f) fs::remove(ordner);
}

// Everything of the product below the base folder, files before folders: the versions
// and the shortcuts, the installer copy (the installer that asked may be that copy and
// still running: its file can be unlinked, as can this program's own), this program,
// and last the folders that are empty by then. The log folder stays: it holds the lines of this removal
// and the installer's own line after it.
void Entferne(const ostrel::setup::Installationsort& ort) {
  const fs::path basis = ort.Basis;
  const fs::path verknuepfungen = basis / "verknuepfungen";
  fs::remove_all(ort.get_Ort());
  fs::remove(verknuepfungen / "studio.menue");
  fs::remove(verknuepfungen / "studio.desktop");
  EntferneProgramm(ort.get_InstallerPfad());
  EntferneProgramm(ort.get_StarterPfad());
  EntferneWennLeer(verknuepfungen);
  EntferneWennLeer(fs::path(ort.get_Ort()).parent_path());
  EntferneWennLeer(fs::path(ort.get_InstallerPfad()).parent_path());
  EntferneWennLeer(basis);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string zeile = ostrel::Verkette(args, " ");

  std::string befehl;
  bool desktop = false;
  if (args == std::vector<std::string>{"--einrichten"}) {
    befehl = "EINRICHTEN";
  } else if (args.size() >= 2 && args[1] == "studio" && args[0] == "--installiere" &&
             (args.size() == 2 || (args.size() == 3 && args[2] == "--desktop"))) {
    befehl = "INSTALLIERE";
    desktop = args.size() == 3;
  } else if (args == std::vector<std::string>{"--entferne", "studio"}) {
    befehl = "ENTFERNE";
  } else if (args == std::vector<std::string>{"--starte", "studio"}) {
    befehl = "STARTE";
  } else {
    std::cerr << "Aufruf: ostrel --einrichten | --installiere studio [--desktop] | --entferne studio | --starte studio\n";
    return CodeAufruf;
  }

  const ostrel::setup::Installationsort ort{EigenerOrdner(argv[0]), ostrel::update::Rid::get_Eigene()};
  auto sperre = ort.Sperren();
  if (!sperre) {
    Protokolliere(ort, zeile + ": gesperrt, Code " + std::to_string(CodeGesperrt));
    return CodeGesperrt;
  }

  const fs::path verknuepfungen = fs::path(ort.Basis) / "verknuepfungen";
  int code = GewaehlterCode(befehl);
  try {
    if (code == 0 && befehl == "EINRICHTEN") {
      fs::create_directories(verknuepfungen);
    } else if (code == 0 && befehl == "INSTALLIERE") {
      SchreibeVerknuepfung(verknuepfungen / "studio.menue", ort);
      if (desktop) SchreibeVerknuepfung(verknuepfungen / "studio.desktop", ort);
    } else if (code == 0 && befehl == "ENTFERNE") {
      Entferne(ort);
    }
  } catch (const fs::filesystem_error& e) {
    Protokolliere(ort, zeile + ": " + e.what());
    code = 1;
  }
  if (const char* w = std::getenv("OSTREL_STARTER_WARTE_MS"); w && *w) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(w)));
  }
  Protokolliere(ort, zeile + ": Code " + std::to_string(code));
  sperre->Dispose();
  return code;
}
