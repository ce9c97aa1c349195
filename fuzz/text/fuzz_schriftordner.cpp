// Schriftbibliothek::HinzufuegenDatei on one font file, read the way a folder scan reads
// it (only the tables that name a face, the rest at the face's first load), then every
// registered face loaded and asked for a character: a file in a fonts folder is outside
// input, and the names-only read parses its directory and tables itself.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "text/schriftbibliothek.h"

using namespace ostrel;
using namespace ostrel::text;

namespace {

// One file per process, in a folder of its own that goes with the process.
struct Ordner {
  std::filesystem::path pfad =
      std::filesystem::temp_directory_path() / ("ostrel-fuzz-schriftordner-" + std::to_string(::getpid()));
  std::string datei;
  Ordner() {
    std::filesystem::create_directories(pfad);
    datei = (pfad / "probe.ttf").string();
  }
  ~Ordner() {
    std::error_code f;
    std::filesystem::remove_all(pfad, f);
  }
};

const std::string& Datei() {
  static const Ordner ordner;
  return ordner.datei;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  {
    std::ofstream aus(Datei(), std::ios::binary | std::ios::trunc);
    aus.write(reinterpret_cast<const char*>(daten), static_cast<std::streamsize>(groesse));
  }
  auto bibliothek = std::make_shared<Schriftbibliothek>(
      Schriftbibliothek::StandardLesedeckel, 16, 64, Schriftbibliothek::StandardAbbildschwelle,
      Schriftbibliothek::StandardAbbilddeckel);
  bibliothek->HinzufuegenDatei(Datei(), 1);
  for (const auto& eintrag : bibliothek->get_Eintraege()) {
    const SchriftPtr schrift = bibliothek->Lade(eintrag);
    if (schrift) (void)bibliothek->FuerZeichen(0x41, schrift);
  }
  (void)bibliothek->Rueckfall(400, 5, false);
  (void)bibliothek->get_Meldungen();
  return 0;
}
