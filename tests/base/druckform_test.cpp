#include "base/druckform.h"

#include <gtest/gtest.h>

#include <limits>

namespace ostrel {
namespace {

enum class Farbe { Rot, Gruen };
std::string_view NameVon(Farbe f) { return f == Farbe::Rot ? "Rot" : "Gruen"; }

struct Innen {
  int A;
  std::string ToString() const { return Druckform("Innen").Feld("A", A).Fertig(); }
};

TEST(Druckform, PrintsEveryMemberKindAsThePlatformDoes) {
  std::optional<int> leer;
  std::optional<int> voll = 7;
  auto liste = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"a", "b"});
  std::string text = Druckform("Probe")
                         .Feld("Wahr", true)
                         .Feld("Falsch", false)
                         .Feld("Zahl", -12)
                         .Feld("Halb", 0.5)
                         .Feld("Leer", leer)
                         .Feld("Voll", voll)
                         .Feld("Text", std::string("ä"))
                         .Feld("U16", std::u16string(u"ü"))
                         .Feld("Art", Farbe::Gruen)
                         .Feld("Liste", liste)
                         .Feld("Innen", Innen{3})
                         .Fertig();
  EXPECT_EQ(text,
            "Probe { Wahr = True, Falsch = False, Zahl = -12, Halb = 0.5, Leer = , Voll = 7, Text = ä, "
            "U16 = ü, Art = Gruen, Liste = [a, b], Innen = Innen { A = 3 } }");
}

TEST(Druckform, RecordWithoutMembers) { EXPECT_EQ(Druckform("Nichts").Fertig(), "Nichts { }"); }

TEST(Druckform, NumbersUseShortestRoundTripForm) {
  struct Fall {
    double wert;
    const char* text;
  } faelle[] = {
      {1.0, "1"},
      {0.1, "0.1"},
      {1e20, "1E+20"},
      {-2.5, "-2.5"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "∞"},
      {-std::numeric_limits<double>::infinity(), "-∞"},
  };
  for (const auto& f : faelle) EXPECT_EQ(ZahlText(f.wert), f.text) << f.text;
}

}  // namespace
}  // namespace ostrel
