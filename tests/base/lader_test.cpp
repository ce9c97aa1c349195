#include "base/lader.h"

#include <gtest/gtest.h>

#include "base/fehler.h"

namespace ostrel {
namespace {

int Eins() { return 1; }
int Zwei() { return 2; }
int datum = 7;

TEST(Lader, FindsWhatIsRegisteredAndNamesWhatIsMissing) {
  const char* pfad = "/test/lader/libeins.dylib";
  Lader::Registriere(pfad, "eins", reinterpret_cast<void*>(&Eins));
  Lader::Registriere(pfad, "datum", &datum);
  auto b = Lader::Lade(pfad);
  EXPECT_EQ(b.Pfad(), pfad);
  EXPECT_EQ(reinterpret_cast<int (*)()>(Lader::Symbol(b, "eins"))(), 1);
  EXPECT_EQ(*static_cast<int*>(Lader::Symbol(pfad, "datum")), 7);

  try {
    Lader::Symbol(b, "zwei");
    FAIL();
  } catch (const EinsprungNichtGefunden& e) {
    EXPECT_STREQ(e.what(), "Der Einsprungpunkt „zwei“ fehlt in der Bibliothek „/test/lader/libeins.dylib“.");
  }
  try {
    Lader::Lade("/test/lader/fehlt.dylib");
    FAIL();
  } catch (const BibliothekNichtGefunden& e) {
    EXPECT_STREQ(e.what(), "Die Bibliothek „/test/lader/fehlt.dylib“ wurde nicht gefunden.");
  }
  EXPECT_FALSE(Lader::Hat("/test/lader/fehlt.dylib"));
}

TEST(Lader, AFakeReplacesAnExportAndANullHidesIt) {
  const char* pfad = "/test/lader/libersatz.dylib";
  Lader::Registriere(pfad, "f", reinterpret_cast<void*>(&Eins));
  auto b = Lader::Lade(pfad);
  void* vorher = Lader::Registriere(pfad, "f", reinterpret_cast<void*>(&Zwei));
  EXPECT_EQ(vorher, reinterpret_cast<void*>(&Eins));
  EXPECT_EQ(reinterpret_cast<int (*)()>(Lader::Symbol(b, "f"))(), 2);
  EXPECT_EQ(Lader::Registriere(pfad, "f", nullptr), reinterpret_cast<void*>(&Zwei));
  EXPECT_THROW(Lader::Symbol(b, "f"), EinsprungNichtGefunden);
  // The library stays open after its last export went.
  EXPECT_TRUE(Lader::Hat(pfad));
  Lader::Registriere(pfad, "f", vorher);
  EXPECT_EQ(reinterpret_cast<int (*)()>(Lader::Symbol(b, "f"))(), 1);
}

TEST(Lader, ALibraryTakenAwayIsNotFoundWhileOldHandlesStayValid) {
  const char* pfad = "/test/lader/libweg.dylib";
  Lader::Registriere(pfad, "eins", reinterpret_cast<void*>(&Eins));
  auto b = Lader::Lade(pfad);
  Lader::Entferne(pfad);
  Lader::Entferne(pfad);  // a second time, and a path never registered, change nothing
  Lader::Entferne("/test/lader/nie.dylib");
  EXPECT_FALSE(Lader::Hat(pfad));
  EXPECT_THROW(Lader::Lade(pfad), BibliothekNichtGefunden);
  EXPECT_THROW(Lader::Symbol(pfad, "eins"), BibliothekNichtGefunden);
  EXPECT_EQ(b.Pfad(), pfad);
  EXPECT_EQ(reinterpret_cast<int (*)()>(Lader::Symbol(b, "eins"))(), 1);
  // Registering again makes a new library.
  Lader::Registriere(pfad, "zwei", reinterpret_cast<void*>(&Zwei));
  EXPECT_EQ(reinterpret_cast<int (*)()>(Lader::Symbol(pfad, "zwei"))(), 2);
  EXPECT_THROW(Lader::Symbol(pfad, "eins"), EinsprungNichtGefunden);
}

}  // namespace
}  // namespace ostrel
