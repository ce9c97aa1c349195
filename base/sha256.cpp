#include "base/sha256.h"

#include <atomic>
#include <cerrno>
#include <memory>
#include <span>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <unistd.h>

#include "base/aufgabe.h"
#include "base/ascii.h"
#include "base/dateien.h"
#include "base/dateien_intern.h"
#include "base/fehler.h"

namespace ostrel {

using detail::Fd;

namespace {

// The digest is fetched from the provider once, not looked up again for every file,
// and each thread keeps its context and read buffer: checking a version hashes tens of
// thousands of files, most of them small, so per-file set-up shows.
const EVP_MD* Sha256Verfahren() {
  static EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  if (!md) throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  return md;
}

struct EvpFrei {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

struct Hashplatz {
  std::unique_ptr<EVP_MD_CTX, EvpFrei> ctx{EVP_MD_CTX_new()};
  std::unique_ptr<char[]> puffer = std::make_unique<char[]>(PufferGroesse);
};

// Hashes what is left of an open file; with a target descriptor, every block read is
// also written there, so a copy and its check cost one read of the source.
// `laenge` (when known) spares the read-ahead hint for a file that one read takes whole.
std::string Sha256Offen(int fd, const std::string& pfad, const std::stop_token& abbruch, int ziel = -1,
                        const std::string* zielPfad = nullptr, std::int64_t laenge = -1) {
  thread_local Hashplatz platz;
  if (!platz.ctx || EVP_DigestInit_ex2(platz.ctx.get(), Sha256Verfahren(), nullptr) != 1) {
    throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  }
  if (laenge < 0 || laenge > static_cast<std::int64_t>(PufferGroesse)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  for (;;) {
    WirfWennAbgebrochen(abbruch);
    const ssize_t r = ::read(fd, platz.puffer.get(), PufferGroesse);
    if (r < 0) {
      if (errno == EINTR) continue;
      WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    }
    if (r == 0) break;
    EVP_DigestUpdate(platz.ctx.get(), platz.puffer.get(), static_cast<std::size_t>(r));
    if (ziel >= 0) detail::SchreibeAlles(ziel, platz.puffer.get(), static_cast<std::size_t>(r), *zielPfad);
  }
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_DigestFinal_ex(platz.ctx.get(), d, &n) != 1) throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  return HexKlein(std::span<const std::uint8_t>(d, n));
}

// Opens a file for hashing without blocking on a planted pipe: the descriptor, or -1
// when nothing or no regular file of exactly `groesse` bytes is there. `rechte` receives
// its permission bits.
int OeffneBeiLaenge(const std::string& pfad, std::int64_t groesse, mode_t* rechte = nullptr, dev_t* geraet = nullptr) {
  int roh;
  do {
    // Non-blocking, so a pipe planted at the path cannot stall the check.
    roh = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (roh < 0 && errno == EINTR);
  if (roh < 0) {
    const int fehler = errno;
    // Only what is there as a regular file can fail to open as an error.
    if (!DateiLaenge(pfad)) return -1;
    WirfEA("Datei „" + pfad + "“ lässt sich nicht öffnen", fehler);
  }
  Fd fd(roh);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::int64_t>(st.st_size) != groesse) return -1;
  if (rechte) *rechte = st.st_mode & 0777;
  if (geraet) *geraet = st.st_dev;
  return fd.Loese();
}

}  // namespace

std::string Sha256Datei(const std::string& pfad, const std::stop_token& abbruch) {
  Fd fd(detail::OeffneLesen(pfad));
  return Sha256Offen(fd.get(), pfad, abbruch);
}

std::optional<std::string> Sha256BeiLaenge(const std::string& pfad, std::int64_t groesse, const std::stop_token& abbruch) {
  Fd fd(OeffneBeiLaenge(pfad, groesse));
  if (fd.get() < 0) return std::nullopt;
  return Sha256Offen(fd.get(), pfad, abbruch, -1, nullptr, groesse);
}

std::optional<std::string> Sha256Kopie(const std::string& von, std::int64_t groesse, const std::string& nach,
                                       const std::stop_token& abbruch) {
  mode_t rechte = 0;
  dev_t geraet = 0;
  Fd quelle(OeffneBeiLaenge(von, groesse, &rechte, &geraet));
  if (quelle.get() < 0) return std::nullopt;
  Fd ziel(::open(nach.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, rechte));
  if (ziel.get() < 0) WirfEA("Datei „" + nach + "“ lässt sich nicht anlegen", errno);
  std::string sha;
#if defined(FICLONE)
  // A file system that cannot share blocks refuses it for every file: its device is
  // remembered, so an update pays the refused call once instead of once per file.
  static std::atomic<std::uint64_t> ohneKlon{~std::uint64_t{0}};
  bool geteilt = false;
  if (ohneKlon.load(std::memory_order_relaxed) != static_cast<std::uint64_t>(geraet)) {
    geteilt = ::ioctl(ziel.get(), FICLONE, quelle.get()) == 0;
    if (!geteilt && (errno == EOPNOTSUPP || errno == ENOTTY || errno == ENOSYS)) {
      ohneKlon.store(static_cast<std::uint64_t>(geraet), std::memory_order_relaxed);
    }
  }
  // A shared copy writes nothing; the new file is then read and hashed itself, so the
  // check still proves what the new name holds.
  if (geteilt) {
    sha = Sha256Offen(ziel.get(), nach, abbruch, -1, nullptr, groesse);
  } else
#endif
  {
    sha = Sha256Offen(quelle.get(), von, abbruch, ziel.get(), &nach, groesse);
  }
  if (ziel.Schliesse() != 0) WirfEA("Datei „" + nach + "“ lässt sich nicht schreiben", errno);
  return sha;
}

std::string Sha256Text(std::string_view daten) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_Digest(daten.data(), daten.size(), d, &n, EVP_sha256(), nullptr) != 1) throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  return HexKlein(std::span<const std::uint8_t>(d, n));
}

}  // namespace ostrel
