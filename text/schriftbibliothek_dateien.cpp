// Filling the font library from the file system: walking the font folders, reading or
// mapping each font file within the caps, and handing its bytes to Registriere. Every
// problem becomes a message; no error leaves a scan.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/dateien.h"
#include "base/fehler.h"
#include "base/text.h"
#include "text/fehlerarten_intern.h"
#include "text/schriftbibliothek.h"
#include "text/systemschriftordner.h"

namespace ostrel::text {

namespace {

class Handle {
 public:
  explicit Handle(int fd) noexcept : fd_(fd) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

class Verzeichnis {
 public:
  explicit Verzeichnis(const std::string& pfad) : d_(::opendir(pfad.c_str())) {}
  Verzeichnis(const Verzeichnis&) = delete;
  Verzeichnis& operator=(const Verzeichnis&) = delete;
  ~Verzeichnis() {
    if (d_) ::closedir(d_);
  }
  DIR* get() const noexcept { return d_; }

 private:
  DIR* d_;
};

constexpr unsigned Dateifehler = EAFehlerArt | ArgumentFehlerArt | NichtUnterstuetztFehler;

std::string Unter(const std::string& ordner, const char* name) {
  return ordner.ends_with('/') ? ordner + name : ordner + "/" + name;
}

}  // namespace

bool Schriftbibliothek::IstSchriftdatei(std::string_view name) {
  const auto punkt = name.find_last_of('.');
  if (punkt == std::string_view::npos || name.find('/', punkt) != std::string_view::npos) return false;
  const std::string_view endung = name.substr(punkt);
  for (const std::string_view art : {".ttf", ".otf", ".ttc", ".otc", ".woff", ".woff2"})
    if (GleichOhneFall(endung, art)) return true;
  return false;
}

bool Schriftbibliothek::IstDateifehler(const std::exception& fehler) noexcept {
  // Input/output, access, argument, not-supported; a security error has no kind of its own here.
  return GehoertZu(fehler, Dateifehler);
}

std::int32_t Schriftbibliothek::DurchsucheSystemschriften() {
  std::int32_t summe = 0;
  for (const auto& ordner : Systemschriftordner::Ermittle()) summe += DurchsucheOrdner(ordner, 1);
  return summe;
}

std::int32_t Schriftbibliothek::DurchsucheOrdner(const std::string& ordner, std::int32_t herkunft) {
  struct stat st {};
  if (::stat(ordner.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    Melde(ordner, "Ordner nicht gefunden.");
    return 0;
  }
  std::vector<std::pair<std::string, int>> stapel{{ordner, 0}};
  std::int64_t gesehen = 0;
  std::int32_t summe = 0;
  while (!stapel.empty()) {
    auto [pfad, tiefe] = std::move(stapel.back());
    stapel.pop_back();
    Verzeichnis verzeichnis(pfad);
    if (!verzeichnis.get()) {
      // Folders the user may not read are passed over silently, as the platform's
      // enumeration does; anything else is worth a message.
      if (errno != EACCES && errno != EPERM && errno != ENOENT && errno != ENOTDIR)
        Melde(pfad, "Ordner „" + pfad + "“ lässt sich nicht lesen: " + std::strerror(errno) + ".");
      continue;
    }
    while (true) {
      errno = 0;
      const dirent* e = ::readdir(verzeichnis.get());
      if (!e) {
        if (errno != 0) Melde(pfad, "Ordner „" + pfad + "“ lässt sich nicht lesen: " + std::strerror(errno) + ".");
        break;
      }
      if (e->d_name[0] == '.') continue;  // ".", ".." and hidden entries
      if (++gesehen > HoechstensEintraegeJeSuche) {
        Melde(ordner, "Deckel von 200000 Einträgen erreicht; der Rest wird übersprungen.");
        return summe;
      }
      const std::string voll = Unter(pfad, e->d_name);
      unsigned char art = e->d_type;
      if (art == DT_UNKNOWN) {
        struct stat l {};
        if (::lstat(voll.c_str(), &l) != 0) continue;
        art = S_ISDIR(l.st_mode) ? DT_DIR : S_ISLNK(l.st_mode) ? DT_LNK : DT_REG;
      }
      if (art == DT_DIR) {
        if (tiefe < HoechsteTiefe) stapel.emplace_back(voll, tiefe + 1);
        continue;
      }
      if (art == DT_LNK) {
        // A link to a folder is not followed; a link to a file counts as that file.
        struct stat ziel {};
        if (::stat(voll.c_str(), &ziel) == 0 && S_ISDIR(ziel.st_mode)) continue;
      }
      if (!IstSchriftdatei(e->d_name)) continue;
      if (EintraegeVoll()) {
        Melde(ordner, "Deckel von " + std::to_string(schriftdeckel_) + " Schriften erreicht; der Rest wird übersprungen.");
        return summe;
      }
      if (dateizahl_.fetch_add(1, std::memory_order_relaxed) + 1 > dateideckel_) {
        Melde(ordner,
              "Deckel von " + std::to_string(dateideckel_) + " Schriftdateien erreicht; der Rest wird übersprungen.");
        return summe;
      }
      try {
        summe += HinzufuegenDatei(voll, herkunft);
      } catch (const std::exception& f) {
        if (!IstDateifehler(f)) throw;
        Melde(voll, f.what());
      }
    }
  }
  return summe;
}

std::int32_t Schriftbibliothek::HinzufuegenDatei(const std::string& pfad, std::int32_t herkunft) {
  std::shared_ptr<AbgebildeteDatei> besitzer;
  const auto daten = LeseDatei(pfad, besitzer);
  if (!daten) return 0;
  struct Entsorge {
    std::shared_ptr<AbgebildeteDatei>& b;
    ~Entsorge() {
      if (b) b->Dispose();
    }
  } entsorge{besitzer};
  return Registriere(*daten, pfad, herkunft, false);
}

std::optional<fonts::Schriftdaten> Schriftbibliothek::LeseDatei(const std::string& pfad,
                                                                std::shared_ptr<AbgebildeteDatei>& besitzer) {
  besitzer.reset();
  try {
    struct stat st {};
    if (::stat(pfad.c_str(), &st) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) {
        Melde(pfad, "Datei nicht gefunden.");
        return std::nullopt;
      }
      WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    }
    if (S_ISDIR(st.st_mode)) {
      Melde(pfad, "Datei nicht gefunden.");
      return std::nullopt;
    }
    // A device, a pipe or an empty file: opening a pipe could wait for ever.
    if (!S_ISREG(st.st_mode) || st.st_size == 0) {
      Melde(pfad, "Keine lesbare reguläre Datei (Gerät oder leer); übersprungen.");
      return std::nullopt;
    }
    int fd;
    do {
      fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht öffnen", errno);
    Handle handle(fd);
    struct stat offen {};
    if (::fstat(fd, &offen) != 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    if (!S_ISREG(offen.st_mode) || offen.st_size == 0) {
      Melde(pfad, "Keine lesbare reguläre Datei (Gerät oder leer); übersprungen.");
      return std::nullopt;
    }
    return LeseInhalt(pfad, fd, offen.st_size, besitzer);
  } catch (const std::exception& f) {
    if (!IstDateifehler(f)) throw;
    Melde(pfad, f.what());
    besitzer.reset();
    return std::nullopt;
  }
}

std::optional<fonts::Schriftdaten> Schriftbibliothek::LeseInhalt(const std::string& pfad, int handle,
                                                                 std::int64_t laenge,
                                                                 std::shared_ptr<AbgebildeteDatei>& besitzer) {
  if (laenge >= abbildschwelle_) {
    if (laenge > abbilddeckel_) {
      Melde(pfad, "Datei grösser als " + std::to_string(abbilddeckel_) + " Bytes; übersprungen.");
      return std::nullopt;
    }
    try {
      besitzer = AbgebildeteDatei::Oeffne(handle, laenge);
      return fonts::Schriftdaten(besitzer);
    } catch (const std::exception& f) {
      if (!GehoertZu(f, EAFehlerArt | NichtUnterstuetztFehler)) throw;
      if (laenge > lesedeckel_) {
        Melde(pfad, "Abbilden gescheitert (" + std::string(f.what()) + "); zum Lesen zu gross, übersprungen.");
        return std::nullopt;
      }
    }
  }
  if (laenge > lesedeckel_) {
    Melde(pfad, "Datei grösser als " + std::to_string(lesedeckel_) + " Bytes; übersprungen.");
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(laenge));
  std::size_t gelesen = 0;
  while (gelesen < bytes.size()) {
    const ssize_t n = ::pread(handle, bytes.data() + gelesen, bytes.size() - gelesen, static_cast<off_t>(gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    if (n == 0) break;  // the file shrank while it was read: what arrived is the file
    gelesen += static_cast<std::size_t>(n);
  }
  bytes.resize(gelesen);
  return fonts::Schriftdaten::Uebernimm(std::move(bytes));
}

}  // namespace ostrel::text
