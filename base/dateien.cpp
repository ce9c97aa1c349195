#include "base/dateien.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/aufgabe.h"
#include "base/dateien_intern.h"
#include "base/fehler.h"
#include "base/sicher_schreiben.h"
#include "base/systemtext.h"

namespace ostrel {

namespace fs = std::filesystem;
using detail::Fd;
using detail::OeffneLesen;
using detail::SchreibeAlles;

[[noreturn]] void WirfEA(const std::string& was, int fehlernummer) {
  std::string text = was + ": " + Systemtext(fehlernummer) + ".";
  if (fehlernummer == EACCES || fehlernummer == EPERM || fehlernummer == EROFS) throw ZugriffVerweigert(text);
  throw EAFehler(text);
}

namespace detail {

int OeffneLesen(const std::string& pfad) {
  int fd;
  do {
    fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht öffnen", errno);
  return fd;
}

void SchreibeAlles(int fd, const char* p, std::size_t n, const std::string& pfad) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      WirfEA("Datei „" + pfad + "“ lässt sich nicht schreiben", errno);
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void SyncOrdner(const std::string& ordner) {
  const int fd = ::open(ordner.empty() ? "." : ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename itself succeeded; flushing the entry is best effort
  ::fsync(fd);
  ::close(fd);
}

// Copies everything from `quelle` into `ziel`; more than `hoechstens` bytes end the copy
// with an EAFehler, and no byte beyond the bound is written.
void KopiereInhalt(int quelle, int ziel, const std::string& von, const std::string& nach,
                   std::optional<std::int64_t> hoechstens, const std::stop_token& abbruch) {
  constexpr std::int64_t KernStueck = 64 * 1024 * 1024;
  bool kernkopie = true;
  std::unique_ptr<char[]> puffer;
  std::int64_t kopiert = 0;
  for (;;) {
    WirfWennAbgebrochen(abbruch);
    const std::int64_t rest = hoechstens ? *hoechstens - kopiert : KernStueck;
    ssize_t n;
    if (rest == 0) {
      // At the bound one more byte is only read, to learn whether the source goes on.
      char mehr;
      do {
        n = ::read(quelle, &mehr, 1);
      } while (n < 0 && errno == EINTR);
      if (n < 0) WirfEA("Datei „" + von + "“ lässt sich nicht lesen", errno);
      if (n > 0) throw EAFehler("Datei „" + von + "“ ist grösser als " + std::to_string(*hoechstens) + " Bytes.");
      break;
    }
#if defined(__linux__)
    if (kernkopie) {
      n = ::copy_file_range(quelle, nullptr, ziel, nullptr, static_cast<std::size_t>(std::min(rest, KernStueck)), 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        kernkopie = false;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) WirfEA("Datei „" + von + "“ lässt sich nicht nach „" + nach + "“ kopieren", errno);
      if (n == 0) break;
      kopiert += n;
      continue;
    }
#endif
    kernkopie = false;
    if (!puffer) puffer = std::make_unique<char[]>(PufferGroesse);
    n = ::read(quelle, puffer.get(), static_cast<std::size_t>(std::min<std::int64_t>(rest, PufferGroesse)));
    if (n < 0) {
      if (errno == EINTR) continue;
      WirfEA("Datei „" + von + "“ lässt sich nicht lesen", errno);
    }
    if (n == 0) break;
    SchreibeAlles(ziel, puffer.get(), static_cast<std::size_t>(n), nach);
    kopiert += n;
  }
}

}  // namespace detail

std::optional<std::int64_t> DateiLaenge(const std::string& pfad) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(st.st_size);
}

bool IstDatei(const std::string& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IstOrdner(const std::string& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Existiert(const std::string& pfad) {
  struct stat st {};
  return ::lstat(pfad.c_str(), &st) == 0;
}

void KopiereDatei(const std::string& von, const std::string& nach, bool ueberschreiben, const std::stop_token& abbruch,
                  std::optional<std::int64_t> hoechstens) {
  Fd quelle(OeffneLesen(von));
  struct stat st {};
  if (::fstat(quelle.get(), &st) != 0) WirfEA("Datei „" + von + "“ lässt sich nicht lesen", errno);
  if (!S_ISREG(st.st_mode)) WirfEA("„" + von + "“ ist keine Datei", EISDIR);
  if (hoechstens && st.st_size > *hoechstens) {
    throw EAFehler("Datei „" + von + "“ ist grösser als " + std::to_string(*hoechstens) + " Bytes.");
  }
  if (ueberschreiben) {
    // What stands at the target is replaced, never written through (a planted link or a
    // second name of another file keeps its content).
    FrischeDatei ziel(nach, st.st_mode & 0777);
    detail::KopiereInhalt(quelle.get(), ziel.Fd(), von, nach, hoechstens, abbruch);
    ziel.Behalte(false);
    return;
  }
  Fd ziel(::open(nach.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777));
  if (ziel.get() < 0) WirfEA("Datei „" + nach + "“ lässt sich nicht anlegen", errno);
  detail::KopiereInhalt(quelle.get(), ziel.get(), von, nach, hoechstens, abbruch);
  if (ziel.Schliesse() != 0) WirfEA("Datei „" + nach + "“ lässt sich nicht schreiben", errno);
}

std::string LiesTextDatei(const std::string& pfad, std::size_t hoechstens) {
  Fd fd(OeffneLesen(pfad));
  std::string inhalt;
  char puffer[16384];
  for (;;) {
    const ssize_t r = ::read(fd.get(), puffer, sizeof puffer);
    if (r < 0) {
      if (errno == EINTR) continue;
      WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    }
    if (r == 0) break;
    if (inhalt.size() + static_cast<std::size_t>(r) > hoechstens) {
      throw EAFehler("Datei „" + pfad + "“ ist grösser als " + std::to_string(hoechstens) + " Bytes.");
    }
    inhalt.append(puffer, static_cast<std::size_t>(r));
  }
  if (inhalt.size() >= 3 && inhalt.compare(0, 3, "\xEF\xBB\xBF") == 0) inhalt.erase(0, 3);
  return inhalt;
}

void SchreibeDatei(const std::string& pfad, std::string_view inhalt, bool sichern) {
  FrischeDatei datei(pfad);
  datei.Schreibe(inhalt);
  datei.Behalte(sichern);
}

void ErzeugeOrdner(const std::string& pfad) {
  std::error_code ec;
  fs::create_directories(pfad, ec);
  if (ec) WirfEA("Ordner „" + pfad + "“ lässt sich nicht anlegen", ec.value());
  if (!IstOrdner(pfad)) WirfEA("Ordner „" + pfad + "“ lässt sich nicht anlegen", ENOTDIR);
}

void ErzeugeOrdnerPrivat(const std::string& pfad) {
  fs::path teil;
  for (const auto& stueck : fs::absolute(pfad)) {
    teil /= stueck;
    if (::mkdir(teil.c_str(), 0700) != 0 && errno != EEXIST) {
      WirfEA("Ordner „" + teil.string() + "“ lässt sich nicht anlegen", errno);
    }
  }
}

void Entferne(const std::string& pfad) {
  struct stat st {};
  if (::lstat(pfad.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return;
    WirfEA("„" + pfad + "“ lässt sich nicht entfernen", errno);
  }
  std::error_code ec;
  if (S_ISDIR(st.st_mode)) {
    fs::remove_all(pfad, ec);
  } else {
    fs::remove(pfad, ec);
  }
  if (ec) WirfEA("„" + pfad + "“ lässt sich nicht entfernen", ec.value());
}

void Benenne(const std::string& von, const std::string& nach, bool ohneErsetzen) {
  int r;
#if defined(__linux__)
  r = ohneErsetzen ? ::renameat2(AT_FDCWD, von.c_str(), AT_FDCWD, nach.c_str(), RENAME_NOREPLACE)
                   : ::rename(von.c_str(), nach.c_str());
#elif defined(__APPLE__)
  r = ohneErsetzen ? ::renamex_np(von.c_str(), nach.c_str(), RENAME_EXCL) : ::rename(von.c_str(), nach.c_str());
#else
  if (ohneErsetzen && Existiert(nach)) {
    errno = EEXIST;
    r = -1;
  } else {
    r = ::rename(von.c_str(), nach.c_str());
  }
#endif
  if (r != 0) WirfEA("„" + von + "“ lässt sich nicht nach „" + nach + "“ verschieben", errno);
}

std::vector<std::string> Eintraege(const std::string& ordner, bool nurOrdner, bool nurDateien) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(ordner.c_str()), ::closedir);
  if (!d) WirfEA("Ordner „" + ordner + "“ lässt sich nicht lesen", errno);
  std::vector<std::string> namen;
  while (const dirent* e = ::readdir(d.get())) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (nurOrdner || nurDateien) {
      struct stat st {};
      if (::lstat((ordner + "/" + name).c_str(), &st) != 0) continue;
      if (nurOrdner && !S_ISDIR(st.st_mode)) continue;
      if (nurDateien && !S_ISREG(st.st_mode)) continue;
    }
    namen.push_back(name);
  }
  return namen;
}

void MacheAusfuehrbar(const std::string& pfad) {
  struct stat st {};
  if (::stat(pfad.c_str(), &st) != 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
  if (::chmod(pfad.c_str(), (st.st_mode & 07777) | 0700) != 0) WirfEA("Rechte von „" + pfad + "“ lassen sich nicht setzen", errno);
}

std::string Verbinde(const std::string& basis, std::string_view relativ) {
  if (basis.empty()) return std::string(relativ);
  if (basis.back() == '/') return basis + std::string(relativ);
  return basis + "/" + std::string(relativ);
}

std::string Elternordner(const std::string& pfad) {
  const auto p = pfad.find_last_of('/');
  if (p == std::string::npos) return {};
  if (p == 0) return "/";
  return pfad.substr(0, p);
}

std::string VollerPfad(const std::string& pfad) {
  std::error_code ec;
  fs::path p = fs::absolute(pfad, ec);
  if (ec) WirfEA("Pfad „" + pfad + "“ lässt sich nicht auflösen", ec.value());
  std::string s = p.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace ostrel
