#include "base/sha256.h"

#include <cerrno>
#include <memory>
#include <span>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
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

// Hashes what is left of an open file.
std::string Sha256Offen(int fd, const std::string& pfad, const std::stop_token& abbruch) {
  thread_local Hashplatz platz;
  if (!platz.ctx || EVP_DigestInit_ex2(platz.ctx.get(), Sha256Verfahren(), nullptr) != 1) {
    throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  for (;;) {
    WirfWennAbgebrochen(abbruch);
    const ssize_t r = ::read(fd, platz.puffer.get(), PufferGroesse);
    if (r < 0) {
      if (errno == EINTR) continue;
      WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
    }
    if (r == 0) break;
    EVP_DigestUpdate(platz.ctx.get(), platz.puffer.get(), static_cast<std::size_t>(r));
  }
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_DigestFinal_ex(platz.ctx.get(), d, &n) != 1) throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  return HexKlein(std::span<const std::uint8_t>(d, n));
}

}  // namespace

std::string Sha256Datei(const std::string& pfad, const std::stop_token& abbruch) {
  Fd fd(detail::OeffneLesen(pfad));
  return Sha256Offen(fd.get(), pfad, abbruch);
}

std::optional<std::string> Sha256BeiLaenge(const std::string& pfad, std::int64_t groesse, const std::stop_token& abbruch) {
  int roh;
  do {
    // Non-blocking, so a pipe planted at the path cannot stall the check.
    roh = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (roh < 0 && errno == EINTR);
  if (roh < 0) {
    const int fehler = errno;
    // Only what is there as a regular file can fail to open as an error.
    if (!DateiLaenge(pfad)) return std::nullopt;
    WirfEA("Datei „" + pfad + "“ lässt sich nicht öffnen", fehler);
  }
  Fd fd(roh);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) WirfEA("Datei „" + pfad + "“ lässt sich nicht lesen", errno);
  if (!S_ISREG(st.st_mode) || static_cast<std::int64_t>(st.st_size) != groesse) return std::nullopt;
  return Sha256Offen(fd.get(), pfad, abbruch);
}

std::string Sha256Text(std::string_view daten) {
  unsigned char d[EVP_MAX_MD_SIZE];
  unsigned n = 0;
  if (EVP_Digest(daten.data(), daten.size(), d, &n, EVP_sha256(), nullptr) != 1) throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  return HexKlein(std::span<const std::uint8_t>(d, n));
}

}  // namespace ostrel
