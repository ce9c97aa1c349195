#include "base/systemtext.h"

#include <cerrno>
#include <cstddef>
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
    // What a connection reports.
    {ECONNREFUSED, "Verbindung abgewiesen"},
    {ECONNRESET, "Verbindung von der Gegenseite zurückgesetzt"},
    {ECONNABORTED, "Verbindung abgebrochen"},
    {ENETUNREACH, "Netz nicht erreichbar"},
    {EHOSTUNREACH, "Rechner nicht erreichbar"},
    {ENETDOWN, "Das Netz ist nicht verfügbar"},
    {ETIMEDOUT, "Zeitüberschreitung"},
    {EPIPE, "Die Gegenseite hat die Verbindung geschlossen"},
    {EADDRNOTAVAIL, "Die Adresse ist hier nicht verfügbar"},
};

// libcurl's result codes (CURLcode) and libzip's error codes (ZIP_ER_*) by number: base
// links neither library, and both keep these numbers fixed across releases (they are part
// of their documented interfaces). The tests check every row against the headers.
struct Bibliothekseintrag {
  int nummer;
  std::string_view text;
  bool mitSystem;  // the library passes the system's error along
};

constexpr Bibliothekseintrag CurlTabelle[] = {
    {1, "Das Protokoll der Adresse wird nicht unterstützt", false},       // UNSUPPORTED_PROTOCOL
    {3, "Die Adresse ist ungültig", false},                               // URL_MALFORMAT
    {5, "Der Name des Proxys lässt sich nicht auflösen", false},          // COULDNT_RESOLVE_PROXY
    {6, "Der Servername lässt sich nicht auflösen (falscher Name oder keine Netzverbindung)",
     false},                                                              // COULDNT_RESOLVE_HOST
    {7, "Keine Verbindung zum Server", true},                             // COULDNT_CONNECT
    {8, "Die Antwort des Servers ist unverständlich", false},             // WEIRD_SERVER_REPLY
    {16, "Fehler im HTTP/2-Protokoll", false},                            // HTTP2
    {18, "Die Übertragung brach vor dem Ende der Daten ab", false},       // PARTIAL_FILE
    {23, "Die empfangenen Daten ließen sich nicht ablegen", false},       // WRITE_ERROR
    {26, "Die zu sendenden Daten ließen sich nicht lesen", false},        // READ_ERROR
    {27, "Nicht genug Speicher", false},                                  // OUT_OF_MEMORY
    {28, "Zeitüberschreitung", false},                                    // OPERATION_TIMEDOUT
    {35, "Der TLS-Verbindungsaufbau ist gescheitert", false},             // SSL_CONNECT_ERROR
    {42, "Abgebrochen", false},                                           // ABORTED_BY_CALLBACK
    {47, "Zu viele Umleitungen", false},                                  // TOO_MANY_REDIRECTS
    {52, "Der Server hat nichts geantwortet", false},                     // GOT_NOTHING
    {55, "Senden an den Server gescheitert", true},                       // SEND_ERROR
    {56, "Empfang vom Server gescheitert", true},                         // RECV_ERROR
    {58, "Das eigene TLS-Zertifikat ist unbrauchbar", false},             // SSL_CERTPROBLEM
    {59, "Keine mit dem Server gemeinsame TLS-Verschlüsselung", false},   // SSL_CIPHER
    {60, "Das Zertifikat des Servers ist nicht vertrauenswürdig oder gilt nicht für seinen Namen",
     false},                                                              // PEER_FAILED_VERIFICATION
    {61, "Die Antwort hat eine unbekannte Inhaltskodierung", false},      // BAD_CONTENT_ENCODING
    {77, "Die Stammzertifikate des Systems lassen sich nicht laden", false},  // SSL_CACERT_BADFILE
    {80, "Die TLS-Verbindung ließ sich nicht sauber beenden", false},     // SSL_SHUTDOWN_FAILED
    {83, "Der Aussteller des Serverzertifikats stimmt nicht", false},     // SSL_ISSUER_ERROR
    {90, "Der Schlüssel des Servers ist nicht der erwartete", false},     // SSL_PINNEDPUBKEYNOTMATCH
    {91, "Der Sperrstatus des Serverzertifikats ist ungültig", false},    // SSL_INVALIDCERTSTATUS
    {92, "Fehler in einem HTTP/2-Datenstrom", false},                     // HTTP2_STREAM
    {97, "Der Proxy hat die Verbindung abgelehnt", false},                // PROXY
    {98, "Der Server verlangt ein Client-Zertifikat", false},             // SSL_CLIENTCERT
};

constexpr int ZipZlib = 13;  // ZIP_ER_ZLIB: the extra code is zlib's
constexpr Bibliothekseintrag ZipTabelle[] = {
    {1, "Mehrteilige ZIP-Archive werden nicht unterstützt", false},       // MULTIDISK
    {2, "Die temporäre Datei ließ sich nicht umbenennen", true},          // RENAME
    {3, "Das Archiv ließ sich nicht schließen", true},                    // CLOSE
    {4, "Fehler beim Positionieren in der Datei", true},                  // SEEK
    {5, "Lesefehler", true},                                              // READ
    {6, "Schreibfehler", true},                                           // WRITE
    {7, "Die Prüfsumme (CRC) eines Eintrags stimmt nicht", false},        // CRC
    {8, "Das Archiv ist schon geschlossen", false},                       // ZIPCLOSED
    {9, "Datei nicht gefunden", false},                                   // NOENT
    {10, "Die Datei besteht schon", false},                               // EXISTS
    {11, "Die Datei lässt sich nicht öffnen", true},                      // OPEN
    {12, "Die temporäre Datei lässt sich nicht anlegen", true},           // TMPOPEN
    {ZipZlib, "Fehler beim Entpacken", false},                            // ZLIB
    {14, "Nicht genug Speicher", false},                                  // MEMORY
    {15, "Der Eintrag wurde geändert", false},                            // CHANGED
    {16, "Das Kompressionsverfahren wird nicht unterstützt", false},      // COMPNOTSUPP
    {17, "Die Datei endet vorzeitig", false},                             // EOF
    {18, "Ungültiges Argument", false},                                   // INVAL
    {19, "Das ist kein ZIP-Archiv", false},                               // NOZIP
    {20, "Interner Fehler der ZIP-Bibliothek", false},                    // INTERNAL
    {21, "Das ZIP-Archiv ist in sich widersprüchlich", false},            // INCONS
    {22, "Die Datei lässt sich nicht entfernen", true},                   // REMOVE
    {23, "Der Eintrag wurde gelöscht", false},                            // DELETED
    {24, "Das Verschlüsselungsverfahren wird nicht unterstützt", false},  // ENCRNOTSUPP
    {25, "Das Archiv ist nur lesbar", false},                             // RDONLY
    {26, "Kein Kennwort angegeben", false},                               // NOPASSWD
    {27, "Falsches Kennwort", false},                                     // WRONGPASSWD
    {28, "Vorgang nicht unterstützt", false},                             // OPNOTSUPP
    {29, "Noch in Gebrauch", false},                                      // INUSE
    {30, "Die Position in der Datei lässt sich nicht bestimmen", true},   // TELL
    {31, "Die komprimierten Daten sind beschädigt", false},               // COMPRESSED_DATA
    {32, "Abgebrochen", false},                                           // CANCELLED
};

template <std::size_t N>
const Bibliothekseintrag* Suche(const Bibliothekseintrag (&tabelle)[N], int nummer) {
  for (const Bibliothekseintrag& e : tabelle)
    if (e.nummer == nummer) return &e;
  return nullptr;
}

// The text of an entry, with the system's error after a colon where the library passed one.
std::string MitSystem(const Bibliothekseintrag& e, int systemnummer) {
  std::string s(e.text);
  if (e.mitSystem && systemnummer != 0) s += ": " + Systemtext(systemnummer);
  return s;
}

}  // namespace

std::string Systemtext(int fehlernummer) {
  for (const Eintrag& e : Tabelle) {
    if (e.nummer == fehlernummer) return std::string(e.text);
  }
  return "Systemfehler " + std::to_string(fehlernummer);
}

std::string Curltext(int code, int systemnummer) {
  if (const Bibliothekseintrag* e = Suche(CurlTabelle, code)) return MitSystem(*e, systemnummer);
  return "Netzwerkfehler (curl-Code " + std::to_string(code) + ")";
}

std::string Ziptext(int code, int zusatz) {
  const Bibliothekseintrag* e = Suche(ZipTabelle, code);
  if (!e) return "ZIP-Fehler " + std::to_string(code);
  if (code == ZipZlib && zusatz != 0) {
    // Z_DATA_ERROR and Z_MEM_ERROR are the two a damaged or huge package meets.
    if (zusatz == -3) return std::string(e->text) + ": Die Daten sind beschädigt";
    if (zusatz == -4) return std::string(e->text) + ": Nicht genug Speicher";
    return std::string(e->text) + " (zlib-Code " + std::to_string(zusatz) + ")";
  }
  return MitSystem(*e, zusatz);
}

}  // namespace ostrel
