/*
 * Gives read access to the bytes of an open file through a memory mapping, once file and folders
 * have passed an ownership check. Oeffne tests its arguments, then the permissions, then the file
 * size, and maps last, so a refusal leaves nothing to undo. The mapping lives as long as the
 * shared object; the disposed mark only makes GetSpan and Pin throw.
 */
#include "text/abgebildete_datei_intern.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fehler.h"
#include "base/systemtext.h"

namespace ostrel::text {

namespace {

// Mode 0644 owned by root passes; 0664 fails because the group's write bit is set.
bool NurRootBeschreibbar(const struct stat& st) {
  return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Reads errno, so call it directly after the failed system call, before another call can overwrite
// it.
std::string Systemfehler(const char* was) { return std::string(was) + ": " + Systemtext(errno); }

}  // namespace

std::string AbgebildeteDatei::PruefeNurRoot(int handle) {
  struct stat datei {};
  if (fstat(handle, &datei) != 0) throw EAFehler(Systemfehler("fstat"));
  if (!S_ISREG(datei.st_mode) || !NurRootBeschreibbar(datei)) return std::string(NurRootMeldung);
  // The folders are found through the path the kernel keeps for the open file: it is
  // free of symbolic links, and the check below ties it to this very file.
  char pfad[4096];
  const std::string verweis = "/proc/self/fd/" + std::to_string(handle);
  // readlink adds no terminating zero, so the string is built from the returned length. A deleted
  // file's path carries a suffix, and the comparison of device and inode below then refuses it.
  const ssize_t n = readlink(verweis.c_str(), pfad, sizeof pfad - 1);
  if (n <= 0 || pfad[0] != '/') return std::string(NurRootMeldung);
  std::string weg(pfad, static_cast<std::size_t>(n));
  struct stat dort {};
  if (stat(weg.c_str(), &dort) != 0 || dort.st_dev != datei.st_dev || dort.st_ino != datei.st_ino)
    return std::string(NurRootMeldung);
  // Climbs one folder per round: /usr/share/a.ttf leads to /usr/share, /usr and /. The root folder
  // is checked too before the empty text reports success.
  while (true) {
    const auto schnitt = weg.find_last_of('/');
    // A slash at position 0 is kept, since cutting it would leave an empty path instead of "/".
    weg.resize(schnitt == 0 ? 1 : schnitt);
    struct stat ordner {};
    // lstat does not follow links, so a symbolic link in place of a folder is refused.
    if (lstat(weg.c_str(), &ordner) != 0 || !S_ISDIR(ordner.st_mode) || !NurRootBeschreibbar(ordner))
      return std::string(NurRootMeldung);
    if (weg == "/") return {};
  }
}

std::shared_ptr<AbgebildeteDatei> AbgebildeteDatei::Oeffne(int handle, std::int64_t laenge) {
  if (handle < 0) throw NullArgumentFehler("handle");
  if (laenge < 1 || laenge > HoechsteLaenge)
    throw BereichsFehler("laenge", std::to_string(laenge),
                         "Die Länge muss zwischen 1 und 2147483647 Bytes liegen. (Parameter „laenge“)");
  if (auto nein = PruefeNurRoot(handle); !nein.empty()) throw NichtUnterstuetzt(std::move(nein));
  // Pages beyond the end of the file would fault on the first read.
  struct stat datei {};
  if (fstat(handle, &datei) != 0) throw EAFehler(Systemfehler("fstat"));
  if (laenge > datei.st_size)
    throw BereichsFehler("laenge", std::to_string(laenge),
                         "Die Länge reicht über das Ende der Datei hinaus. (Parameter „laenge“)");
  void* adresse = mmap(nullptr, static_cast<std::size_t>(laenge), PROT_READ, MAP_PRIVATE, handle, 0);
  if (adresse == MAP_FAILED) throw EAFehler(Systemfehler("mmap"));
  return std::shared_ptr<AbgebildeteDatei>(
      new AbgebildeteDatei(static_cast<const std::uint8_t*>(adresse), static_cast<std::size_t>(laenge)));
}

AbgebildeteDatei::~AbgebildeteDatei() {
  // munmap takes a non-const pointer; the bytes are not written.
  munmap(const_cast<std::uint8_t*>(adresse_), laenge_);
}

// The span does not keep the mapping alive, so the caller must hold the shared object while
// reading.
std::span<const std::uint8_t> AbgebildeteDatei::GetSpan() const {
  if (IstEntsorgt()) throw ObjektEntsorgt(Name());
  return Bytes();
}

const std::uint8_t* AbgebildeteDatei::Pin(std::int32_t elementIndex) const {
  if (IstEntsorgt()) throw ObjektEntsorgt(Name());
  // An index equal to the length is allowed and gives the end address, which must not be read:
  // with 10 bytes, 10 passes and 11 throws.
  if (elementIndex < 0 || static_cast<std::size_t>(elementIndex) > laenge_)
    throw BereichsFehler("elementIndex", std::to_string(elementIndex),
                         "Der Index liegt ausserhalb der Datei. (Parameter „elementIndex“)");
  return adresse_ + elementIndex;
}

}  // namespace ostrel::text
