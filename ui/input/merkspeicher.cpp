#include "ui/input/merkspeicher.h"

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ascii.h"
#include "base/benutzerordner.h"
#include "base/dateien.h"
#include "base/fehler.h"
#include "base/kennung.h"
#include "base/sicher_schreiben.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view NeuEndung = ".neu";

bool IstHex(std::string_view s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// "<key>.txt.<32 lower-case hex>.neu": the temporary of one write.
bool IstZwischendatei(std::string_view n) {
  constexpr std::size_t Kennung = 32;
  constexpr std::string_view Mitte = ".txt.";
  if (!n.ends_with(NeuEndung) || n.size() < Mitte.size() + Kennung + NeuEndung.size() + 1) return false;
  n.remove_suffix(NeuEndung.size());
  if (!IstHex(n.substr(n.size() - Kennung))) return false;
  n.remove_suffix(Kennung);
  if (!n.ends_with(Mitte)) return false;
  n.remove_suffix(Mitte.size());
  return Merkspeicher::IstSchluessel(std::u16string(n.begin(), n.end()));
}

// A writer holds a lock on its temporary from creation until the rename, so a
// temporary that can be locked belongs to a writer that died: it is removed. One that
// is locked is left to its writer. Nothing here touches a key's own file, and failures
// only leave a stray behind.
void RaeumeVerwaiste(const std::string& ordner) {
  DIR* d = ::opendir(ordner.c_str());
  if (!d) return;
  const int dfd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!IstZwischendatei(name)) continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // Once renamed the name is gone, so unlinking it then fails harmlessly.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

// Closes on every path out of Lies.
struct Deskriptor {
  int fd;
  ~Deskriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

bool Merkspeicher::IstSchluessel(std::u16string_view s) noexcept {
  if (s.empty() || s.size() > HoechsteSchluessellaenge || s.front() == u'.') return false;
  for (const char16_t c : s)
    if (!IstAsciiBuchstabeOderZiffer(c) && c != u'.' && c != u'_' && c != u'-') return false;
  return true;
}

void Merkspeicher::PruefeSchluessel(std::u16string_view s) {
  if (!IstSchluessel(s))
    throw ArgumentFehler("„" + Utf16ZuUtf8(s) + "“ ist kein Merkschlüssel (1 bis 64 Zeichen aus A–Z, 0–9, . _ -).",
                         "schluessel");
}

void Merkspeicher::PruefeWert(std::optional<std::u16string_view> wert) {
  if (wert && wert->size() > HoechsteWertlaenge) throw ArgumentFehler(WertZuLang, "wert");
}

DateiMerkspeicher::DateiMerkspeicher(std::string ordner) : ordner_(std::move(ordner)) {
  if (ordner_.empty()) throw ArgumentFehler("Der Ordner des Merkspeichers darf nicht leer sein.", "ordner");
}

std::unique_ptr<DateiMerkspeicher> DateiMerkspeicher::FuerAnwendung(std::u16string_view anwendung) {
  Merkspeicher::PruefeSchluessel(anwendung);
  return std::make_unique<DateiMerkspeicher>(
      Verbinde(Verbinde(OstrelBasisordner(), Utf16ZuUtf8(anwendung)), "Merkspeicher"));
}

std::string DateiMerkspeicher::Pfad(std::u16string_view schluessel) const {
  Merkspeicher::PruefeSchluessel(schluessel);
  return Verbinde(ordner_, Utf16ZuUtf8(schluessel) + ".txt");
}

std::optional<std::u16string> DateiMerkspeicher::Entschluessele(std::string_view bytes) {
  if (bytes.starts_with(Bom)) bytes.remove_prefix(Bom.size());
  // A valid value has at most 3 bytes per unit; every byte is at most one unit.
  if (bytes.size() > HoechsteDateilaenge) return std::nullopt;
  std::u16string text = Utf8ZuUtf16(bytes);
  if (text.size() > Merkspeicher::HoechsteWertlaenge) return std::nullopt;
  return text;
}

std::optional<std::u16string> DateiMerkspeicher::Lies(std::u16string_view schluessel) {
  const std::string pfad = Pfad(schluessel);
  // Non-blocking, so a FIFO planted at the key's name does not wait for a writer.
  Deskriptor d{::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (d.fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > HoechsteDateilaenge) return std::nullopt;
  // One byte more than allowed tells a file that grew since fstat.
  std::string bytes(HoechsteDateilaenge + 1, '\0');
  std::size_t gelesen = 0;
  while (gelesen < bytes.size()) {
    const ssize_t n = ::read(d.fd, bytes.data() + gelesen, bytes.size() - gelesen);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  if (gelesen > HoechsteDateilaenge) return std::nullopt;
  bytes.resize(gelesen);
  return Entschluessele(bytes);
}

void DateiMerkspeicher::Schreibe(std::u16string_view schluessel, std::optional<std::u16string_view> wert) {
  const std::string pfad = Pfad(schluessel);
  Merkspeicher::PruefeWert(wert);
  if (!wert) {
    if (::unlink(pfad.c_str()) != 0 && errno != ENOENT) WirfEA("Datei „" + pfad + "“ lässt sich nicht löschen", errno);
    return;
  }
  if (!IstOrdner(ordner_)) ErzeugeOrdner(ordner_);
  RaeumeVerwaiste(ordner_);
  // Reading takes one leading byte-order mark as the file's own; a value that itself
  // begins with U+FEFF is therefore written behind one, so it keeps its first character.
  std::string bytes = Utf16ZuUtf8(*wert);
  if (!wert->empty() && wert->front() == u'\uFEFF') bytes.insert(0, Bom);
  for (;;) {
    // Two writers of one key never share a temporary: each names its own, and holds a
    // lock on it until the rename, which tells it from a dead writer's.
    FrischeDatei neu(Verbinde(ordner_, Utf16ZuUtf8(schluessel) + ".txt." + NeueKennung() + std::string(NeuEndung)));
    if (::flock(neu.Fd(), LOCK_EX) != 0) WirfEA("Datei „" + neu.Pfad() + "“ lässt sich nicht sperren", errno);
    struct stat st {};
    // Another writer found it before the lock was held and cleared it: a fresh one.
    if (::fstat(neu.Fd(), &st) == 0 && st.st_nlink == 0) continue;
    // The rename closes the temporary's descriptor first; a second one of the same open
    // file keeps the lock until the name is gone.
    Deskriptor halten{::fcntl(neu.Fd(), F_DUPFD_CLOEXEC, 0)};
    if (halten.fd < 0) WirfEA("Datei „" + neu.Pfad() + "“ lässt sich nicht sperren", errno);
    neu.Schreibe(bytes);
    neu.BenenneUeber(pfad);
    return;
  }
}

}  // namespace ostrel::ui
