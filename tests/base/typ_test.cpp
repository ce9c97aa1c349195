/*
 * Checks run-time type descriptors along the chain Wurzel, Mitte, Blatt: a query through a base
 * reference must find the dynamic type, and derivation holds upwards only.
 */
#include "base/typ.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

class Wurzel {
  OSTREL_WURZELKLASSE(Wurzel)
 public:
  virtual ~Wurzel() = default;
};
class Mitte : public Wurzel {
  OSTREL_KLASSE(Mitte, Wurzel)
};
class Blatt : public Mitte {
  OSTREL_KLASSE(Blatt, Mitte)
};

TEST(Typ, WalksBaseTypesAndKnowsSimpleNames) {
  Blatt b;
  const Wurzel& w = b;
  EXPECT_EQ(w.get_Typ().Name(), "Blatt");
  EXPECT_TRUE(w.get_Typ().IstAbgeleitetVon(TypVon<Mitte>()));
  EXPECT_TRUE(w.get_Typ().IstAbgeleitetVon(TypVon<Wurzel>()));
  EXPECT_FALSE(TypVon<Mitte>().IstAbgeleitetVon(TypVon<Blatt>()));
  // Compares addresses, so each class must have one single descriptor object.
  EXPECT_EQ(TypVon<Blatt>().Basis(), &TypVon<Mitte>());
}

}  // namespace
}  // namespace ostrel
