/*
 * Checks Resultat, which holds either a value or a message, and its void form, which holds success
 * or a message. Halbiere supplies both outcomes: even numbers give the half, odd ones a message.
 * The tests read results through Gut, the bool conversion, Wert, Meldung and the pointer
 * operators, compare them, and move a value out.
 */
#include "base/resultat.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"

namespace ostrel {
namespace {

Resultat<int> Halbiere(int n) {
  // Comparing with 0 and not with 1 also catches negative odd numbers, since -3 % 2 is -1.
  if (n % 2 != 0) return Fehlmeldung{"Die Zahl " + std::to_string(n) + " ist ungerade."};
  return n / 2;
}

TEST(Resultat, HoldsEitherTheValueOrTheMessage) {
  struct Fall {
    int eingabe;
    bool gut;
    int wert;
    const char* meldung;
  } faelle[] = {
      {4, true, 2, nullptr},
      {0, true, 0, nullptr},
      {3, false, 0, "Die Zahl 3 ist ungerade."},
  };
  for (const auto& f : faelle) {
    const Resultat<int> r = Halbiere(f.eingabe);
    EXPECT_EQ(r.Gut(), f.gut) << f.eingabe;
    EXPECT_EQ(static_cast<bool>(r), f.gut) << f.eingabe;
    if (f.gut) {
      EXPECT_EQ(r.Wert(), f.wert);
      EXPECT_EQ(*r, f.wert);
      // Asking a success for its message is misuse as well and throws.
      EXPECT_THROW((void)r.Meldung(), UngueltigeOperation);
    } else {
      EXPECT_EQ(r.Meldung(), f.meldung);
      // Reading the value of a failure is a usage error that carries the message.
      try {
        (void)r.Wert();
        ADD_FAILURE() << "no exception";
      } catch (const UngueltigeOperation& e) {
        // The text must only contain the message, so words around it are allowed.
        EXPECT_NE(e.Meldung().find(f.meldung), std::string::npos) << e.Meldung();
      }
    }
  }
}

TEST(Resultat, ComparesByValueAndMessage) {
  EXPECT_EQ(Halbiere(4), Resultat<int>(2));
  EXPECT_NE(Halbiere(4), Halbiere(6));
  EXPECT_EQ(Halbiere(3), Resultat<int>(Fehlmeldung{"Die Zahl 3 ist ungerade."}));
  EXPECT_NE(Halbiere(3), Halbiere(5));
  // A value and a message never compare equal, even when the texts match.
  EXPECT_NE(Resultat<std::string>("x"), Resultat<std::string>(Fehlmeldung{"x"}));
}

TEST(Resultat, MovesItsValueOutAndReachesMembers) {
  Resultat<std::unique_ptr<std::string>> r = std::make_unique<std::string>("inhalt");
  EXPECT_EQ((*r)->size(), 6u);
  // A unique_ptr cannot be copied, so this compiles only if Wert on an rvalue hands the value out
  // by move.
  std::unique_ptr<std::string> genommen = std::move(r).Wert();
  EXPECT_EQ(*genommen, "inhalt");

  Resultat<std::vector<int>> liste = std::vector<int>{1, 2, 3};
  EXPECT_EQ(liste->size(), 3u);
  // A null pointer is a value, not a failure: absence stays distinct from failing.
  const Resultat<std::shared_ptr<int>> leer = std::shared_ptr<int>();
  EXPECT_TRUE(leer.Gut());
  EXPECT_EQ(*leer, nullptr);
}

TEST(Resultat, VoidKnowsOnlySuccessOrTheMessage) {
  // Default construction means success; the failure below is built from a Fehlmeldung.
  const Resultat<void> gut;
  EXPECT_TRUE(gut.Gut());
  EXPECT_THROW((void)gut.Meldung(), UngueltigeOperation);
  const Resultat<void> schlecht = Fehlmeldung{"Nein."};
  EXPECT_FALSE(schlecht);
  EXPECT_EQ(schlecht.Meldung(), "Nein.");
  EXPECT_EQ(gut, Resultat<void>());
  EXPECT_NE(gut, schlecht);
}

}  // namespace
}  // namespace ostrel
