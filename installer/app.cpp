#include "installer/app.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/fehler.h"
#include "installer/befehlszeile.h"
#include "installer/protokoll.h"
#include "installer/still.h"
#include "installer/umgebung.h"

namespace ostrel::installer {

namespace {
std::atomic<int> fenstercode{0};
}  // namespace

void App::SetzeFenstercode(int code) noexcept { fenstercode.store(code); }

int App::Fenstercode(int hostcode) noexcept { return hostcode != 0 ? hostcode : fenstercode.load(); }

App::App(const std::vector<std::string>& argumente) {
  fenstercode.store(0);
  const std::vector<std::string> ohneProgramm(argumente.empty() ? argumente.end() : argumente.begin() + 1,
                                              argumente.end());
  auftrag_ = Befehlszeile::Lies(ohneProgramm);
}

bool App::get_MitHauptfenster() const { return auftrag_.Art == Art::Fenster || auftrag_.Art == Art::Aendern; }

int App::LaufeStill(const Auftrag& auftrag) {
  auto umgebung = std::make_shared<const Umgebung>(Umgebung::Eigene(auftrag));
  const std::string datei = umgebung->Ort.get_Protokoll();
  Meldefunktion protokolliere = [datei](const std::string& text) { Protokoll::Protokolliere(datei, text); };
  try {
    std::filesystem::create_directories(std::filesystem::path(datei).parent_path());
    // One pool task without a synchronisation context; this thread only waits.
    auto lauf = [](std::shared_ptr<const Auftrag> a, std::shared_ptr<const Umgebung> u,
                   Meldefunktion melde) -> Aufgabe<std::int32_t> {
      co_await AufPool();
      co_return co_await Still::LaufeAsync(std::move(a), std::move(u), std::move(melde), {});
    };
    return WarteAuf(lauf(std::make_shared<const Auftrag>(auftrag), umgebung, protokolliere));
  } catch (...) {
    const std::exception_ptr e = std::current_exception();
    protokolliere(ArtVon(e) + ": " + MeldungVon(e));
    return 1;
  }
}

void App::BeimStart(ui::IOstrelHost&) {
  if (get_MitHauptfenster()) return;
  const int code = LaufeStill(auftrag_);
  std::fflush(nullptr);
  std::exit(code);
}

namespace {
std::atomic<App::Fensterfabrik> fensterfabrik{nullptr};
}  // namespace

void App::SetzeFensterfabrik(Fensterfabrik fabrik) noexcept { fensterfabrik.store(fabrik); }

std::shared_ptr<ui::IHauptfenster> App::ErzeugeHauptfenster() {
  const Fensterfabrik fabrik = fensterfabrik.load();
  if (!fabrik)
    throw NichtUnterstuetzt("Das Hauptfenster gehört nicht zu diesem Build; ohne Fenster läuft der Installer mit --still.");
  return fabrik(Umgebung::Eigene(auftrag_), auftrag_.Art == Art::Aendern);
}

}  // namespace ostrel::installer
