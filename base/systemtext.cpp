#include "base/systemtext.h"

#include <cerrno>
#include <string_view>

namespace ostrel {

namespace {

struct Eintrag {
  int nummer;
  std::string_view text;
};

// The failures a user meets when the disk, the rights or the paths are not as expected,
// and the few others that file and process calls report in practice.
constexpr Eintrag Tabelle[] = {
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EACCES, "Zugriff verweigert"},
    {EPERM, "Vorgang nicht erlaubt"},
    {ENOSPC, "Kein Platz mehr auf dem Datenträger"},
    {EDQUOT, "Das Speicherkontingent ist erschöpft"},
    {EROFS, "Das Dateisystem ist nur lesbar"},
    {ENOTDIR, "Ein Teil des Pfads ist kein Ordner"},
    {EEXIST, "Datei oder Ordner besteht schon"},
    {EISDIR, "Das ist ein Ordner"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {ENOTEMPTY, "Der Ordner ist nicht leer"},
    {ENAMETOOLONG, "Der Name ist zu lang"},
    {ELOOP, "Zu viele verkettete Verknüpfungen"},
    {EXDEV, "Verschieben zwischen Dateisystemen geht nicht"},
    {EBUSY, "Belegt"},
    {ETXTBSY, "Die Programmdatei ist in Gebrauch"},
    {EIO, "Ein- oder Ausgabefehler"},
    {ENOMEM, "Nicht genug Speicher"},
    {EINVAL, "Ungültiges Argument"},
    {EAGAIN, "Vorübergehend nicht verfügbar"},
    {EINTR, "Unterbrochen"},
    {EBADF, "Ungültiger Dateideskriptor"},
    {ENOSYS, "Vom System nicht unterstützt"},
};

}  // namespace

std::string Systemtext(int fehlernummer) {
  for (const Eintrag& e : Tabelle) {
    if (e.nummer == fehlernummer) return std::string(e.text);
  }
  return "Systemfehler " + std::to_string(fehlernummer);
}

}  // namespace ostrel
