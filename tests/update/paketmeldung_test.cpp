// A package that cannot be read says why in German: each libzip code with its cause, the
// system's error where libzip passes one, and the real failures of opening a package.
#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/systemtext.h"
#include "update/ablage.h"

namespace ostrel::update {
namespace {

namespace fs = std::filesystem;

// What `zusatz` means depends on `code`: an errno value for the file errors, a zlib code for
// `ZIP_ER_ZLIB`. With 0 the part after the colon is left out, as the two kinds of `ZIP_ER_OPEN`
// row show. A value without a wording of its own keeps its number, so ESPIPE becomes "Systemfehler
// 29" and Z_VERSION_ERROR "(zlib-Code -6)".
TEST(Ziptext, EveryCodeNamesItsCauseAndTheSystemsErrorWhereItCarriesOne) {
  struct Fall {
    int code, zusatz;
    const char* text;
  } faelle[] = {
      {ZIP_ER_MULTIDISK, 0, "Mehrteilige ZIP-Archive werden nicht unterstützt"},
      {ZIP_ER_RENAME, EXDEV, "Die temporäre Datei ließ sich nicht umbenennen: Verschieben zwischen Dateisystemen geht nicht"},
      {ZIP_ER_CLOSE, ENOSPC, "Das Archiv ließ sich nicht schließen: Kein Platz mehr auf dem Datenträger"},
      {ZIP_ER_SEEK, EINVAL, "Fehler beim Positionieren in der Datei: Ungültiges Argument"},
      {ZIP_ER_READ, EIO, "Lesefehler: Ein- oder Ausgabefehler"},
      {ZIP_ER_READ, EISDIR, "Lesefehler: Das ist ein Ordner"},
      {ZIP_ER_WRITE, ENOSPC, "Schreibfehler: Kein Platz mehr auf dem Datenträger"},
      {ZIP_ER_CRC, 0, "Die Prüfsumme (CRC) eines Eintrags stimmt nicht"},
      {ZIP_ER_ZIPCLOSED, 0, "Das Archiv ist schon geschlossen"},
      {ZIP_ER_NOENT, 0, "Datei nicht gefunden"},
      {ZIP_ER_EXISTS, 0, "Die Datei besteht schon"},
      {ZIP_ER_OPEN, ENOENT, "Die Datei lässt sich nicht öffnen: Datei oder Ordner nicht gefunden"},
      {ZIP_ER_OPEN, EACCES, "Die Datei lässt sich nicht öffnen: Zugriff verweigert"},
      {ZIP_ER_OPEN, 0, "Die Datei lässt sich nicht öffnen"},
      {ZIP_ER_TMPOPEN, EROFS, "Die temporäre Datei lässt sich nicht anlegen: Das Dateisystem ist nur lesbar"},
      {ZIP_ER_ZLIB, Z_DATA_ERROR, "Fehler beim Entpacken: Die Daten sind beschädigt"},
      {ZIP_ER_ZLIB, Z_MEM_ERROR, "Fehler beim Entpacken: Nicht genug Speicher"},
      {ZIP_ER_ZLIB, Z_VERSION_ERROR, "Fehler beim Entpacken (zlib-Code -6)"},
      {ZIP_ER_MEMORY, 0, "Nicht genug Speicher"},
      {ZIP_ER_CHANGED, 0, "Der Eintrag wurde geändert"},
      {ZIP_ER_COMPNOTSUPP, 0, "Das Kompressionsverfahren wird nicht unterstützt"},
      {ZIP_ER_EOF, 0, "Die Datei endet vorzeitig"},
      {ZIP_ER_INVAL, 0, "Ungültiges Argument"},
      {ZIP_ER_NOZIP, 0, "Das ist kein ZIP-Archiv"},
      {ZIP_ER_INTERNAL, 0, "Interner Fehler der ZIP-Bibliothek"},
      {ZIP_ER_INCONS, 0, "Das ZIP-Archiv ist in sich widersprüchlich"},
      {ZIP_ER_REMOVE, EBUSY, "Die Datei lässt sich nicht entfernen: Belegt"},
      {ZIP_ER_DELETED, 0, "Der Eintrag wurde gelöscht"},
      {ZIP_ER_ENCRNOTSUPP, 0, "Das Verschlüsselungsverfahren wird nicht unterstützt"},
      {ZIP_ER_RDONLY, 0, "Das Archiv ist nur lesbar"},
      {ZIP_ER_NOPASSWD, 0, "Kein Kennwort angegeben"},
      {ZIP_ER_WRONGPASSWD, 0, "Falsches Kennwort"},
      {ZIP_ER_OPNOTSUPP, 0, "Vorgang nicht unterstützt"},
      {ZIP_ER_INUSE, 0, "Noch in Gebrauch"},
      {ZIP_ER_TELL, ESPIPE, "Die Position in der Datei lässt sich nicht bestimmen: Systemfehler 29"},
      {ZIP_ER_COMPRESSED_DATA, 0, "Die komprimierten Daten sind beschädigt"},
      {ZIP_ER_CANCELLED, 0, "Abgebrochen"},
      // A code without a system part ignores what comes with it; unknown codes keep the number.
      {ZIP_ER_NOZIP, ENOENT, "Das ist kein ZIP-Archiv"},
      {4711, 0, "ZIP-Fehler 4711"},
  };
  // These texts have no full stop; the package message below ends with one.
  for (const Fall& f : faelle) EXPECT_EQ(Ziptext(f.code, f.zusatz), f.text) << f.code << " " << f.zusatz;
}

TEST(Paketmeldung, AnUnreadablePackageSaysWhyInGerman) {
  // The space in the name puts every path below through a folder name with a space. `mkdtemp`
  // overwrites the six X in place, so the string must be writable and end in them.
  std::string muster = (fs::temp_directory_path() / "ostrel paket-XXXXXX").string();
  const std::string w = ::mkdtemp(muster.data());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // package is read.
  std::ofstream(w + "/kein.zip") << "Das ist Text, kein Archiv.";
  // For a folder the message goes straight to the cause, without the "Lesefehler" that `Ziptext`
  // puts before it for `ZIP_ER_READ`.
  fs::create_directory(w + "/ordner.zip");
  // A real archive written by libzip, then cut in half as an interrupted download leaves it.
  {
    int code = 0;
    zip_t* z = zip_open((w + "/ganz.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr);
    // libzip reads the buffer only when the archive is closed, so it must live until then.
    static const char inhalt[] = R"({"produkt": "studio"})";
    // The `- 1` keeps the terminating null out of the entry, and the last 0 tells libzip not to
    // free the buffer.
    zip_source_t* q = zip_source_buffer(z, inhalt, sizeof inhalt - 1, 0);
    // On success the archive owns the source, so it is not freed here.
    ASSERT_GE(zip_file_add(z, "manifest.json", q, 0), 0);
    // Closing is what writes the file; before this there is nothing on disk to copy.
    ASSERT_EQ(zip_close(z), 0);
    fs::copy_file(w + "/ganz.zip", w + "/halb.zip");
    // A ZIP keeps its directory at the end, so the first half has lost it. That is why a cut
    // download gets the same message as plain text and not one about a damaged archive.
    fs::resize_file(w + "/halb.zip", fs::file_size(w + "/ganz.zip") / 2);
  }
  const struct {
    std::string pfad, meldung;
  } faelle[] = {
      {w + "/fehlt.zip", "Das Paket lässt sich nicht lesen: Datei nicht gefunden."},
      {w + "/kein.zip", "Das Paket lässt sich nicht lesen: Das ist kein ZIP-Archiv."},
      {w + "/ordner.zip", "Das Paket lässt sich nicht lesen: Das ist ein Ordner."},
      {w + "/halb.zip", "Das Paket lässt sich nicht lesen: Das ist kein ZIP-Archiv."},
  };
  for (const auto& f : faelle) {
    const Resultat<Fassungsmanifest> r = Fassungsbau::LiesManifest(f.pfad);
    // Stops here if the read succeeds, because the message is meaningful only for a failed result.
    ASSERT_FALSE(r) << f.pfad;
    EXPECT_EQ(r.Meldung(), f.meldung) << f.pfad;
  }
  fs::remove_all(w);
}

}  // namespace
}  // namespace ostrel::update
