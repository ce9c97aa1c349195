/*
 * Writes content to a new file and renames it over the target only after fsync and close have
 * succeeded. Both SchreibeSicher forms take this path through FrischeDatei. Until fertig_ is set
 * the destructor unlinks the file, so an exception before the rename leaves the target as it was.
 */
#include "base/sicher_schreiben.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/dateien.h"
#include "base/dateien_intern.h"
#include "base/fehler.h"

namespace ostrel {

namespace {

constexpr std::string_view NeuEndung = ".neu";

}  // namespace

FrischeDatei::FrischeDatei(std::string pfad, unsigned modus) : pfad_(std::move(pfad)) {
  Entferne(pfad_);
  do {
    fd_ = ::open(pfad_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(modus));
  } while (fd_ < 0 && errno == EINTR);
  // Throwing here skips the destructor, so a file that someone else created after Entferne
  // (EEXIST) is not unlinked.
  if (fd_ < 0) WirfEA("Datei „" + pfad_ + "“ lässt sich nicht anlegen", errno);
}

FrischeDatei::~FrischeDatei() {
  if (fd_ >= 0) ::close(fd_);
  if (!fertig_) ::unlink(pfad_.c_str());
}

void FrischeDatei::Schreibe(const char* daten, std::size_t n) { detail::SchreibeAlles(fd_, daten, n, pfad_); }

void FrischeDatei::Kopiere(const std::string& von, const std::stop_token& abbruch) {
  detail::Fd quelle(detail::OeffneLesen(von));
  detail::KopiereInhalt(quelle.get(), fd_, von, pfad_, std::nullopt, abbruch);
}

void FrischeDatei::SetzeModus(unsigned modus) {
  if (::fchmod(fd_, static_cast<mode_t>(modus)) != 0) WirfEA("Rechte von „" + pfad_ + "“ lassen sich nicht setzen", errno);
}

void FrischeDatei::Schliesse(bool sichern) {
  // Makes a repeated close harmless, as when BenenneUeber follows Sichere.
  if (fd_ < 0) return;
  if (sichern && ::fsync(fd_) != 0) WirfEA("Datei „" + pfad_ + "“ lässt sich nicht sichern", errno);
  // fd_ becomes -1 before the result is checked, so the destructor cannot close the same number
  // twice.
  if (::close(std::exchange(fd_, -1)) != 0) WirfEA("Datei „" + pfad_ + "“ lässt sich nicht schreiben", errno);
}

void FrischeDatei::Behalte(bool sichern) {
  Schliesse(sichern);
  fertig_ = true;
}

void FrischeDatei::Sichere() { Schliesse(true); }

void FrischeDatei::BenenneUeber(const std::string& ziel) {
  Schliesse(true);
  if (::rename(pfad_.c_str(), ziel.c_str()) != 0) WirfEA("Datei „" + pfad_ + "“ lässt sich nicht umbenennen", errno);
  // Set before the folder flush: pfad_ no longer names our file, and if SyncOrdner throws, the
  // target already holds the new content.
  fertig_ = true;
  detail::SyncOrdner(Elternordner(ziel));
}

void SchreibeSicher(const std::string& pfad, std::string_view inhalt) {
  FrischeDatei neu(pfad + std::string(NeuEndung));
  neu.Schreibe(inhalt);
  neu.BenenneUeber(pfad);
}

void SchreibeSicher(const std::string& pfad, std::string_view inhalt, std::string_view neuName) {
  // A slash could put the temporary in another folder, perhaps on another file system, where
  // rename fails with EXDEV.
  if (neuName.empty() || neuName == "." || neuName == ".." || neuName.find('/') != std::string_view::npos) {
    throw ArgumentFehler("Der Name der Zwischendatei muss ein Dateiname ohne „/“ sein.", "neuName");
  }
  FrischeDatei neu(Verbinde(Elternordner(pfad), neuName));
  neu.Schreibe(inhalt);
  neu.BenenneUeber(pfad);
}

}  // namespace ostrel
