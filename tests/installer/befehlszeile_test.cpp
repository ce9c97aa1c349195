// The command line: every option, every fault and the examples of the parser.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "installer/befehlszeile.h"

namespace ostrel::installer {
namespace {

// Runs Befehlszeile::Lies on argument lists and checks the Auftrag that comes out. Each Fall row
// pairs arguments with the expected order, and one parameterised test compares the two field by
// field; whatever a row leaves out expects empty lists, Desktop off and no source. Two plain tests
// cover what the rows can't hold: a null list, and how orders compare and print.
struct Fall {
  std::vector<std::string> args;
  Art art;
  std::vector<std::string> lasten = {};
  std::vector<std::string> plugins = {};
  bool desktop = false;
  std::optional<std::string> quelle = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fall.
// The quotes tell an empty argument, [ "" ], from no arguments, [ ].
void PrintTo(const Fall& f, std::ostream* aus) {
  *aus << "[";
  for (const auto& a : f.args) *aus << " \"" << a << "\"";
  *aus << " ]";
}

class BefehlszeileFall : public ::testing::TestWithParam<Fall> {};

TEST_P(BefehlszeileFall, GivesTheOrderOfTheArguments) {
  const Fall& f = GetParam();
  const Auftrag a = Befehlszeile::Lies(f.args);
  EXPECT_EQ(a.Art, f.art);
  // Compared through the pointers: the equality of Auftrag goes by list identity and would fail on
  // equal contents.
  EXPECT_EQ(*a.Arbeitslasten, f.lasten);
  EXPECT_EQ(*a.Plugins, f.plugins);
  EXPECT_EQ(a.Desktop, f.desktop);
  EXPECT_EQ(a.Quelle, f.quelle);
  // Every fault gives the one invalid order; nothing collected before it is kept.
  if (f.art == Art::Falsch) {
    // Because lists compare by identity, this holds only if a fault hands back the very lists that
    // Ungueltig() carries, not merely empty ones.
    EXPECT_EQ(a, Auftrag::Ungueltig());
  }
}

// Lists are split at commas, trimmed and stripped of empty parts: "web, daten,," gives web and
// daten, and trimming covers the no-break space and the tab. A repeated list or source replaces
// the earlier one, so "a" then "b,c" leaves b and c, while a source keeps its blanks. The source's
// value may begin with one dash but not two. Test names carry the row's index from 0, so a row
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Beispiele, BefehlszeileFall,
    ::testing::Values(
        Fall{{}, Art::Fenster},
        Fall{{"--aendern"}, Art::Aendern},
        Fall{{"--aendern", "--quelle", "/srv/quelle"}, Art::Aendern, {}, {}, false, "/srv/quelle"},
        Fall{{"--still", "--arbeitslasten", "web, daten,,", "--desktop"}, Art::StillInstallieren, {"web", "daten"}, {},
             true},
        Fall{{"--still", "--entfernen", "--aktualisieren"}, Art::Falsch},
        Fall{{"--arbeitslasten", "web"}, Art::Falsch},
        Fall{{"--quelle", "--still"}, Art::Falsch},
        Fall{{"--still"}, Art::StillInstallieren},
        Fall{{"--still", "--aktualisieren"}, Art::StillAktualisieren},
        Fall{{"--still", "--reparieren"}, Art::StillReparieren},
        Fall{{"--still", "--entfernen"}, Art::StillEntfernen},
        Fall{{"--still", "--reparieren", "--reparieren"}, Art::Falsch},
        Fall{{"--still", "--aendern"}, Art::Falsch},
        Fall{{"--aktualisieren"}, Art::Falsch},
        Fall{{"--plugins", ""}, Art::Fenster},
        Fall{{"--plugins", " , ,"}, Art::Fenster},
        Fall{{"--plugins", "a"}, Art::Falsch},
        Fall{{"--still", "--aktualisieren", "--arbeitslasten", "a"}, Art::StillAktualisieren, {"a"}},
        Fall{{"--still", "--plugins", "p\u00A0,\tq "}, Art::StillInstallieren, {}, {"p", "q"}},
        Fall{{"--quelle"}, Art::Falsch},
        Fall{{"--quelle", "-"}, Art::Fenster, {}, {}, false, "-"},
        Fall{{"--quelle", "-x"}, Art::Fenster, {}, {}, false, "-x"},
        Fall{{"--quelle", ""}, Art::Fenster, {}, {}, false, ""},
        Fall{{"--quelle", "--"}, Art::Falsch},
        Fall{{"--quelle", "a", "--quelle", " b "}, Art::Fenster, {}, {}, false, " b "},
        Fall{{"--still", "--plugins", "a", "--plugins", "b,c"}, Art::StillInstallieren, {}, {"b", "c"}},
        Fall{{"--desktop", "--desktop", "--still", "--still"}, Art::StillInstallieren, {}, {}, true},
        Fall{{"--desktop"}, Art::Fenster, {}, {}, true},
        Fall{{"--Still"}, Art::Falsch},
        Fall{{"--still=1"}, Art::Falsch},
        Fall{{"-still"}, Art::Falsch},
        Fall{{"still"}, Art::Falsch},
        Fall{{""}, Art::Falsch},
        Fall{{"--still", "web"}, Art::Falsch},
        Fall{{"--quelle=/srv"}, Art::Falsch},
        Fall{{"--ohne-pruefung"}, Art::Falsch},
        Fall{{"--still", "--ohne-pruefung"}, Art::Falsch},
        Fall{{"--still", "--quelle", "/q", "--ohne-pruefung"}, Art::Falsch},
        Fall{{"--aendern", "--ohne-pruefung"}, Art::Falsch}),
    [](const ::testing::TestParamInfo<Fall>& info) { return "Fall" + std::to_string(info.index); });

TEST(Befehlszeile, RefusesAnAbsentList) {
  try {
    Befehlszeile::Lies(nullptr);
    // Reached only when Lies returns normally. An exception of another type passes the catch and
    // GoogleTest reports it as a failure.
    FAIL();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "args");
  }
}

TEST(Auftrag, ComparesItsListsByIdentityAndPrintsAsARecord) {
  const Auftrag a = Befehlszeile::Lies(std::vector<std::string>{"--still", "--plugins", "p"});
  const Auftrag b = Befehlszeile::Lies(std::vector<std::string>{"--still", "--plugins", "p"});
  EXPECT_EQ(*a.Plugins, *b.Plugins);
  // Same arguments and same contents, but each call builds its own lists, so the orders differ.
  EXPECT_NE(a, b);
  EXPECT_EQ(a, a);
  // An absent source prints as nothing, which leaves two blanks before the closing brace.
  EXPECT_EQ(a.ToString(), "Auftrag { Art = StillInstallieren, Arbeitslasten = [], Plugins = [p], Desktop = False, Quelle =  }");
  EXPECT_EQ(Befehlszeile::Lies(std::vector<std::string>{"--quelle", "/q"}).ToString(),
            "Auftrag { Art = Fenster, Arbeitslasten = [], Plugins = [], Desktop = False, Quelle = /q }");
  // Pins the number itself, so a change to the enum that moves Falsch shows up here.
  EXPECT_EQ(static_cast<int>(Art::Falsch), 6);
}

}  // namespace
}  // namespace ostrel::installer
