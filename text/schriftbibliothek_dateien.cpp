// Filling the font library from the file system: walking the font folders, reading or
// mapping each font file within the caps, and handing its bytes to Registriere. Every
// problem becomes a message; no error leaves a scan.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "base/dateien.h"
#include "base/fehler.h"
#include "base/systemtext.h"
#include "base/text.h"
#include "fonts/sfnt_writer.h"
#include "text/abgebildete_datei_intern.h"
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

// ----- Identity without the whole file ---------------------------------------------------
//
// A face's identity (family, style, weight, width, italic) lives in its table directory and
// in head, hhea, maxp, name and OS/2, a few kilobytes of a file of megabytes. These are read
// with pread and written into a small sfnt of just those tables, which the font object parses
// like any other: names, classes and flags come from the same code as on a whole read. Every
// doubt (WOFF, a directory or table the whole read would reject or read differently) answers
// nothing, and the caller reads the file whole, with that path's messages.

constexpr std::int64_t Kopf = 12;     // sfnt offset table
constexpr std::int64_t Eintrag = 16;  // table record
constexpr std::int64_t HoechstensKennungsbytes = 1 << 20;

// The fields the whole parse reads from head, hhea and maxp end within these lengths.
struct Kennungstabelle {
  std::string_view tag;
  std::int64_t mindestens;  // 0: may be missing
};
constexpr Kennungstabelle Kennungstabellen[] = {{"head", 52}, {"hhea", 36}, {"maxp", 6}, {"name", 0}, {"OS/2", 0}};

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

bool LiesGenau(int fd, std::int64_t stelle, std::int64_t laenge, std::int64_t dateilaenge,
               std::vector<std::uint8_t>& aus) {
  if (stelle < 0 || laenge < 0 || stelle > dateilaenge || laenge > dateilaenge - stelle) return false;
  aus.resize(static_cast<std::size_t>(laenge));
  std::size_t gelesen = 0;
  while (gelesen < aus.size()) {
    const ssize_t n = ::pread(fd, aus.data() + gelesen, aus.size() - gelesen, static_cast<off_t>(stelle + gelesen));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    gelesen += static_cast<std::size_t>(n);
  }
  return true;
}

// Every name record and its string inside the table: the whole parse reads names against
// the whole file, so a record reaching beyond its table could read other bytes here.
bool NamenInnerhalb(const std::vector<std::uint8_t>& name) {
  const std::int64_t groesse = static_cast<std::int64_t>(name.size());
  if (groesse < 6) return false;
  const std::int64_t anzahl = U16(&name[2]);
  const std::int64_t texte = U16(&name[4]);
  if (6 + 12 * anzahl > groesse) return false;
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::uint8_t* satz = &name[static_cast<std::size_t>(6 + 12 * i)];
    if (texte + U16(satz + 10) + U16(satz + 8) > groesse) return false;
  }
  return true;
}

// One face's identity from the directory at `verzeichnis`; null when in doubt.
SchriftPtr Kennung(int fd, std::int64_t dateilaenge, std::int64_t verzeichnis, bool sammlung) {
  std::vector<std::uint8_t> kopf;
  if (!LiesGenau(fd, verzeichnis, Kopf, dateilaenge, kopf)) return nullptr;
  const std::uint32_t version = U32(kopf.data());
  const std::int64_t anzahl = U16(&kopf[4]);
  std::vector<std::uint8_t> saetze;
  if (!LiesGenau(fd, verzeichnis + Kopf, Eintrag * anzahl, dateilaenge, saetze)) return nullptr;
  std::map<std::string, std::pair<std::int64_t, std::int64_t>, std::less<>> tabellen;
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::uint8_t* satz = &saetze[static_cast<std::size_t>(Eintrag * i)];
    std::string tag(4, '?');
    for (int k = 0; k < 4; ++k)
      if (satz[k] <= 0x7F) tag[k] = static_cast<char>(satz[k]);
    const std::uint32_t offset = U32(satz + 8), laenge = U32(satz + 12);
    if (offset >= 0x80000000u || laenge >= 0x80000000u) return nullptr;
    // A collection rejects a face with any table outside the file.
    if (sammlung && std::int64_t{offset} + laenge > dateilaenge) return nullptr;
    tabellen.insert_or_assign(std::move(tag), std::pair<std::int64_t, std::int64_t>{offset, laenge});
  }
  std::vector<std::vector<std::uint8_t>> inhalte;
  std::vector<fonts::SfntWriter::Table> auszug;
  inhalte.reserve(std::size(Kennungstabellen));
  std::int64_t summe = 0;
  for (const auto& [tag, mindestens] : Kennungstabellen) {
    const auto t = tabellen.find(tag);
    if (t == tabellen.end()) {
      if (mindestens > 0) return nullptr;
      continue;
    }
    const auto [offset, laenge] = t->second;
    summe += laenge;
    if (laenge < mindestens || summe > HoechstensKennungsbytes) return nullptr;
    auto& inhalt = inhalte.emplace_back();
    if (!LiesGenau(fd, offset, laenge, dateilaenge, inhalt)) return nullptr;
    if (tag == "name" && !NamenInnerhalb(inhalt)) return nullptr;
    auszug.push_back({std::string(tag), inhalt});
  }
  return Schrift::Laden(fonts::Schriftdaten::Uebernimm(fonts::SfntWriter::Write(version, auszug)), 0);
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
        Melde(pfad, "Ordner „" + pfad + "“ lässt sich nicht lesen: " + Systemtext(errno) + ".");
      continue;
    }
    while (true) {
      errno = 0;
      const dirent* e = ::readdir(verzeichnis.get());
      if (!e) {
        if (errno != 0) Melde(pfad, "Ordner „" + pfad + "“ lässt sich nicht lesen: " + Systemtext(errno) + ".");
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

namespace {

// The identities of every face of the file, or nothing when the whole read has to decide
// (a file the whole read would skip, WOFF, a damaged collection header or directory).
std::optional<std::vector<SchriftPtr>> Kennungen(const std::string& pfad, const Schriftbibliothek& b) {
  int fd;
  do {
    fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return std::nullopt;
  Handle handle(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return std::nullopt;
  const std::int64_t laenge = st.st_size;
  if (laenge >= b.get_Abbildschwelle() ? laenge > b.get_Abbilddeckel() : laenge > b.get_Lesedeckel())
    return std::nullopt;
  std::vector<std::uint8_t> kopf;
  if (!LiesGenau(fd, 0, Kopf, laenge, kopf)) return std::nullopt;
  std::vector<std::int64_t> verzeichnisse{0};
  const bool sammlung = Schrift::IstSammlung(kopf);
  if (sammlung) {
    const std::int64_t n = U32(&kopf[8]);
    if (n == 0 || n > 256) return std::nullopt;
    std::vector<std::uint8_t> stellen;
    if (!LiesGenau(fd, Kopf, 4 * n, laenge, stellen)) return std::nullopt;
    verzeichnisse.clear();
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t v = U32(&stellen[static_cast<std::size_t>(4 * i)]);
      if (v < Kopf || v > laenge - Kopf) return std::nullopt;
      verzeichnisse.push_back(v);
    }
  } else if (U32(kopf.data()) == 0x774F4646u || U32(kopf.data()) == 0x774F4632u) {  // wOFF, wOF2
    return std::nullopt;
  }
  std::vector<SchriftPtr> gesichter;
  try {
    for (const auto v : verzeichnisse) {
      auto s = Kennung(fd, laenge, v, sammlung);
      if (!s) return std::nullopt;
      gesichter.push_back(std::move(s));
    }
  } catch (const std::exception& f) {
    if (!GehoertZu(f, DatenFehler | ArgumentFehlerArt | BereichFehlerArt | UeberlaufFehler | Dateifehler)) throw;
    return std::nullopt;
  }
  return gesichter;
}

}  // namespace

std::int32_t Schriftbibliothek::HinzufuegenDatei(const std::string& pfad, std::int32_t herkunft) {
  if (!ganzLesen_.load(std::memory_order_relaxed)) {
    if (auto gesichter = Kennungen(pfad, *this)) {
      std::int32_t registriert = 0;
      for (std::size_t i = 0; i < gesichter->size(); ++i) {
        auto eintrag = std::make_shared<SchriftEintrag>((*gesichter)[i], herkunft, pfad, static_cast<std::int32_t>(i),
                                                        false);
        if (!Anhaengen(std::move(eintrag), pfad)) break;
        ++registriert;
      }
      return registriert;
    }
  }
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
