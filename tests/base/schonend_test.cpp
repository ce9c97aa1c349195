// Damaged outside bytes apart from misuse: the damage mark keeps the kind the format
// names, and the one absorbing guard takes the mark and nothing else.
#include "base/schonend.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/lesezeiger.h"

namespace ostrel {
namespace {

// Too short for each read in the tables: a 32-bit read at 0 needs four bytes, a 16-bit read at 1
// would end at byte 3, and an 8-bit read at 2 starts behind the data.
const std::array<std::uint8_t, 2> ZweiBytes{1, 2};

// Each row expects the kind chosen when the cursor or exception was made. The catch by
// Beschaedigung works whatever that kind is, so damage can be told apart without listing kinds.
TEST(Beschaedigung, KeepsTheKindTheFormatNamesAndItsMessage) {
  struct Fall {
    const char* name;
    std::function<void()> wirf;
    const char* art;
    const char* meldung;
  };
  const std::vector<Fall> faelle = {
      {"cursor, invalid data", [] { Lesezeiger(ZweiBytes, Leseverstoss::Daten("Abgeschnitten.")).LiesU32(); },
       "UngueltigeDaten", "Abgeschnitten."},
      {"cursor, out of range", [] { Lesezeiger(ZweiBytes, Leseverstoss::Bereich("offset", "Jenseits.")).U16(1); },
       "BereichsFehler", "Jenseits."},
      {"cursor made with a message", [] { Lesezeiger(ZweiBytes, "Zu kurz.").Teil(0, 3); }, "UngueltigeDaten",
       "Zu kurz."},
      {"thrown by a reader", [] { throw BeschaedigteDaten("Kopf fehlt."); }, "UngueltigeDaten", "Kopf fehlt."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    try {
      f.wirf();
      ADD_FAILURE();
    } catch (const Beschaedigung& b) {
      EXPECT_STREQ(b.AlsFehler().Art(), f.art);
      EXPECT_EQ(b.AlsFehler().Meldung(), f.meldung);
      // The kind looked up from the exception in flight must match the one reached through the
      // mark, so a report names the format's kind and not the mark.
      EXPECT_EQ(ArtVon(std::current_exception()), f.art);
    }
  }
  // Catchers by kind see it as before.
  EXPECT_THROW(throw BeschaedigteDaten("x"), UngueltigeDaten);
  // The same damage is caught here as a plain BereichsFehler. It keeps the parameter name but has
  // no actual value, as Leseverstoss::Bereich was given none.
  try {
    Lesezeiger(ZweiBytes, Leseverstoss::Bereich("offset", "Jenseits.")).U32(0);
    FAIL();
  } catch (const BereichsFehler& f) {
    EXPECT_EQ(f.Parameter(), "offset");
    EXPECT_EQ(f.Istwert(), std::nullopt);
  }
}

TEST(Beschaedigung, CarriesItsCauseWhenNested) {
  try {
    try {
      throw BeschaedigterBereich("offset", std::nullopt, "Jenseits.");
    } catch (const BereichsFehler&) {
      // std::throw_with_nested stores the exception being handled, so it has to run inside this
      // catch block.
      std::throw_with_nested(BeschaedigteDaten("Beschaedigt."));
    }
  } catch (const Beschaedigung& aussen) {
    EXPECT_EQ(aussen.AlsFehler().Meldung(), "Beschaedigt.");
    // AlsFehler has to refer to the thrown object itself; a copy cut down to the base class would
    // have lost the nested cause.
    EXPECT_THROW(std::rethrow_if_nested(aussen.AlsFehler()), BeschaedigterBereich);
  }
}

// Absorbing goes by the damage mark and not by the kind. BeschaedigteDaten and a plain
// UngueltigeDaten report the same kind, yet only the first is absorbed; std::out_of_range from
// at(3) reports BereichsFehler and still passes through.
TEST(Schonend, AbsorbsDamagedBytesAndLetsEveryFaultOfTheCodeThrough) {
  struct Fall {
    const char* name;
    std::function<void()> wirf;
    const char* art;  // nullptr: absorbed; otherwise the kind that comes through
  };
  // Captured by reference in the table, so it must be declared before faelle and outlive it.
  std::vector<int> leer;
  const std::vector<Fall> faelle = {
      {"read past the data", [] { Lesezeiger(ZweiBytes, "Zu kurz.").U32(0); }, nullptr},
      {"read past the data, out of range", [] { Lesezeiger(ZweiBytes, Leseverstoss::Bereich("o", "J.")).U8(2); },
       nullptr},
      {"damaged bytes a reader found", [] { throw BeschaedigteDaten("Kaputt."); }, nullptr},
      {"null argument", [] { throw NullArgumentFehler("font"); }, "NullArgumentFehler"},
      {"argument", [] { throw ArgumentFehler("Falsch.", "glyph"); }, "ArgumentFehler"},
      {"out of range of the code", [] { throw BereichsFehler("index", "9", "Zu gross."); }, "BereichsFehler"},
      {"standard out of range", [&] { (void)leer.at(3); }, "BereichsFehler"},
      {"logic error", [] { throw std::logic_error("Fehler im Ablauf"); }, "Fehler"},
      {"invalid operation", [] { throw UngueltigeOperation("Nicht jetzt."); }, "UngueltigeOperation"},
      {"disposed object", [] { throw ObjektEntsorgt("Schriftdaten"); }, "ObjektEntsorgt"},
      {"invalid data that is no damaged bytes", [] { throw JsonFehler("Kein JSON.", 3); }, "JsonFehler"},
      {"plain invalid data", [] { throw UngueltigeDaten("Ungueltig."); }, "UngueltigeDaten"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    bool weiter = false;
    try {
      // 1 means the action ran to its end, 2 that the fallback supplied the result.
      const int ergebnis = Schonend(
          [&] {
            f.wirf();
            return 1;
          },
          [] { return 2; });
      weiter = true;
      EXPECT_EQ(f.art, nullptr);
      EXPECT_EQ(ergebnis, 2);
      EXPECT_FALSE(Schonend(f.wirf));
    } catch (...) {
      // Stops the test before a null kind would be compared below.
      ASSERT_NE(f.art, nullptr) << MeldungVon(std::current_exception());
      EXPECT_EQ(ArtVon(std::current_exception()), f.art);
    }
    EXPECT_EQ(weiter, f.art == nullptr);
  }
  // Without an exception the action's own value comes back and the fallback's is not used.
  EXPECT_EQ(Schonend([] { return 7; }, [] { return 2; }), 7);
  EXPECT_TRUE(Schonend([] {}));
}

}  // namespace
}  // namespace ostrel
