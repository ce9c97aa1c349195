#include "base/dateien.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <sys/stat.h>

#include "base/dateien_intern.h"
#include "base/fehler.h"
#include "base/systemtext.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

unsigned Modus(const std::string& pfad) {
  struct stat st {};
  return ::lstat(pfad.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(Dateien, PrivateFoldersAreNewOnesWithMode0700AndExistingOnesStayAsTheyAre) {
  std::string muster = (fs::temp_directory_path() / "ostrel-dateien-XXXXXX").string();
  const std::string wurzel = ::mkdtemp(muster.data());
  ::chmod(wurzel.c_str(), 0755);
  struct Fall {
    std::string pfad;
    std::string neu;  // the folders this call creates, each to be 0700
  } faelle[] = {
      {wurzel + "/a/b/c", wurzel + "/a"},
      {wurzel + "/a/b/c", ""},               // all there: nothing changes
      {wurzel + "/a/b/c/", ""},              // a trailing separator names the same folder
      {wurzel + "/a/x/../d", wurzel + "/a/x"},  // taken as written, as the load's folders are
  };
  for (const auto& f : faelle) {
    ErzeugeOrdnerPrivat(f.pfad);
    EXPECT_TRUE(IstOrdner(f.pfad)) << f.pfad;
    if (!f.neu.empty()) {
      EXPECT_EQ(Modus(f.neu), 0700u) << f.neu;
    }
  }
  for (const char* teil : {"/a", "/a/b", "/a/b/c", "/a/d"}) EXPECT_EQ(Modus(wurzel + teil), 0700u) << teil;
  EXPECT_EQ(Modus(wurzel), 0755u);

  // A file in the way is an I/O error naming the place.
  fs::create_directories(wurzel + "/f");
  { std::ofstream(wurzel + "/f/datei") << "x"; }
  try {
    ErzeugeOrdnerPrivat(wurzel + "/f/datei/unter");
    ADD_FAILURE() << "no exception";
  } catch (const EAFehler& e) {
    EXPECT_NE(e.Meldung().find(wurzel + "/f/datei/unter"), std::string::npos) << e.Meldung();
  }
  fs::remove_all(wurzel);
}

std::string LiesAlles(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void SchreibeAlles(const std::string& pfad, const std::string& inhalt) {
  std::ofstream(pfad, std::ios::binary | std::ios::trunc) << inhalt;
}

// The C library's texts follow the locale, English on most machines, and stood inside
// German messages; the file primitives and MeldungVon speak German for the common
// failures, each as it really happens here (rights and read-only file systems cannot be
// provoked for root, so those read from the table alone).
TEST(Dateien, SystemFailuresReadInGerman) {
  std::string muster = (fs::temp_directory_path() / "ostrel-systemtext-XXXXXX").string();
  const std::string w = ::mkdtemp(muster.data());
  std::ofstream(w + "/datei") << "x";
  fs::create_directories(w + "/ordner");
  struct Fall {
    const char* name;
    std::function<void()> tue;
    std::string meldung;
  };
  const std::vector<Fall> faelle = {
      {"fehlt", [&] { (void)LiesTextDatei(w + "/fehlt", 10); },
       "Datei „" + w + "/fehlt“ lässt sich nicht öffnen: Datei oder Ordner nicht gefunden."},
      {"kein Ordner", [&] { ErzeugeOrdner(w + "/datei/neu"); },
       "Ordner „" + w + "/datei/neu“ lässt sich nicht anlegen: Ein Teil des Pfads ist kein Ordner."},
      {"besteht", [&] { Benenne(w + "/datei", w + "/ordner", true); },
       "„" + w + "/datei“ lässt sich nicht nach „" + w + "/ordner“ verschieben: Datei oder Ordner besteht schon."},
      {"voll", [&] {
         const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
         ASSERT_GE(fd, 0);
         struct Zu { int fd; ~Zu() { ::close(fd); } } zu{fd};
         detail::SchreibeAlles(fd, "x", 1, "/dev/full");
       },
       "Datei „/dev/full“ lässt sich nicht schreiben: Kein Platz mehr auf dem Datenträger."},
      // What the standard library raises carries its English in what(); the paths and
      // the number are enough for the German sentence.
      {"Bibliothek", [&] { fs::create_directories(w + "/datei/neu"); },
       "„" + w + "/datei/neu“: Ein Teil des Pfads ist kein Ordner."},
      {"Bibliothek, zwei Pfade", [&] { fs::copy_file(w + "/datei", w + "/datei"); },
       "„" + w + "/datei“, „" + w + "/datei“: Datei oder Ordner besteht schon."},
      {"Systemaufruf", [] { throw std::system_error(EMFILE, std::generic_category(), "open"); },
       "Zu viele offene Dateien."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::exception_ptr e;
    try {
      f.tue();
    } catch (...) {
      e = std::current_exception();
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(MeldungVon(e), f.meldung);
  }
  const std::vector<std::pair<int, std::string>> tabelle = {
      {EACCES, "Zugriff verweigert"},
      {EPERM, "Vorgang nicht erlaubt"},
      {EROFS, "Das Dateisystem ist nur lesbar"},
      {EISDIR, "Das ist ein Ordner"},
      {ENFILE, "Zu viele offene Dateien im System"},
      {ECONNREFUSED, "Verbindung abgewiesen"},
      {EHOSTUNREACH, "Rechner nicht erreichbar"},
      {ETIMEDOUT, "Zeitüberschreitung"},
      {0x7fff, "Systemfehler 32767"},
      {-3, "Systemfehler -3"},
  };
  for (const auto& [nummer, text] : tabelle) EXPECT_EQ(Systemtext(nummer), text) << nummer;
  // A refused right stays its own kind.
  EXPECT_THROW(WirfEA("x", EACCES), ZugriffVerweigert);
  EXPECT_THROW(WirfEA("x", EROFS), ZugriffVerweigert);
  fs::remove_all(w);
}

TEST(Dateien, WritersReplaceWhatStandsAtTheTargetAndNeverWriteThroughIt) {
  // A symbolic link and a second hard link of a file outside: the outside file keeps its
  // bytes, the target becomes a regular file of its own.
  std::string muster = (fs::temp_directory_path() / "ostrel-dateien-XXXXXX").string();
  const std::string wurzel = ::mkdtemp(muster.data());
  const std::string quelle = wurzel + "/quelle", draussen = wurzel + "/draussen", ziel = wurzel + "/ziel";
  SchreibeAlles(quelle, "neu");
  struct Fall {
    const char* was;
    void (*schreibe)(const std::string& von, const std::string& nach);
  } faelle[] = {
      {"copy", [](const std::string& von, const std::string& nach) { KopiereDatei(von, nach, true); }},
      {"bounded copy", [](const std::string& von, const std::string& nach) { KopiereDatei(von, nach, true, {}, 3); }},
      {"write", [](const std::string&, const std::string& nach) { SchreibeDatei(nach, "neu", true); }},
  };
  for (const auto& f : faelle) {
    for (const bool hart : {false, true}) {
      SchreibeAlles(draussen, "bleibt");
      fs::remove(ziel);
      if (hart) {
        fs::create_hard_link(draussen, ziel);
      } else {
        fs::create_symlink(draussen, ziel);
      }
      f.schreibe(quelle, ziel);
      EXPECT_EQ(LiesAlles(draussen), "bleibt") << f.was << hart;
      EXPECT_EQ(LiesAlles(ziel), "neu") << f.was << hart;
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(ziel))) << f.was << hart;
    }
  }
  // Past the bound: an error, and no target is left.
  fs::remove(ziel);
  EXPECT_THROW(KopiereDatei(quelle, ziel, true, {}, 2), EAFehler);
  EXPECT_FALSE(fs::exists(fs::symlink_status(ziel)));
  fs::remove_all(wurzel);
}

}  // namespace
}  // namespace ostrel
