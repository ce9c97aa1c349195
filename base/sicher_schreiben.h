#pragma once
// The one crash-safe writer of the system's files (store state, installed manifests,
// settings, programs): the content goes to a fresh temporary file beside the target,
// reaches the disk (fsync), is renamed over the target, and the folder entry is flushed
// too. A crash at any moment leaves the old or the new file whole, never a mixture.
//
// Every temporary and staging file is created fresh (`FrischeDatei`): whatever stands at
// its name is removed first (a link is removed, never followed; a hard link loses only
// this name), and it is opened with O_CREAT | O_EXCL | O_NOFOLLOW, so nothing planted
// there receives the content. Once created it is removed again on every failure before
// the EAFehler is raised.

#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace ostrel {

// A file created fresh at its name and written in pieces. Unless it was closed with
// `Behalte` or renamed with `BenenneUeber`, the destructor removes it: the name is ours
// since the exclusive create, so what stands there is our file.
class FrischeDatei {
 public:
  // Creates `pfad` fresh with permission bits `modus` (the umask applies).
  explicit FrischeDatei(std::string pfad, unsigned modus = 0644);
  FrischeDatei(const FrischeDatei&) = delete;
  FrischeDatei& operator=(const FrischeDatei&) = delete;
  ~FrischeDatei();

  const std::string& Pfad() const { return pfad_; }
  int Fd() const { return fd_; }
  void Schreibe(const char* daten, std::size_t n);
  void Schreibe(std::string_view daten) { Schreibe(daten.data(), daten.size()); }
  // Appends the content of the file `von`, cancellable between pieces.
  void Kopiere(const std::string& von, const std::stop_token& abbruch = {});
  // Sets the permission bits exactly (no umask).
  void SetzeModus(unsigned modus);

  // Closes the file and leaves it at its name; with `sichern` the data reach the disk
  // first.
  void Behalte(bool sichern);
  // Sends the data to the disk, closes the file, renames it over `ziel` (a link standing
  // there is replaced, never followed) and flushes the folder entry.
  void BenenneUeber(const std::string& ziel);
  // As BenenneUeber, but without flushing (the caller renames again or flushes itself):
  // fsync and close only; the file stays ours until `Uebergeben`.
  void Sichere();
  // After Sichere: the caller has moved the file away; nothing is removed any more.
  void Uebergeben() { fertig_ = true; }

 private:
  void Schliesse(bool sichern);
  std::string pfad_;
  int fd_ = -1;
  bool fertig_ = false;
};

// Temporary "<name>.neu" beside the target.
void SchreibeSicher(const std::string& pfad, std::string_view inhalt);
// Temporary `neuName` beside the target: a plain file name (no "/", not empty, "." or
// ".."), else ArgumentFehler.
void SchreibeSicher(const std::string& pfad, std::string_view inhalt, std::string_view neuName);

}  // namespace ostrel
