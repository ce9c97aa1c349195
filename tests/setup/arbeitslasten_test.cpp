/*
 * Pins down how workload JSON is read: what is accepted, which message each defect gives, and
 * where the limits lie. Mit wraps entries in the outer object and Fehler keeps just the messages
 * of a parse, so most cases are one line of JSON against the expected text. Most messages are
 * compared in full, so a changed wording or limit in the parser fails here. The last test goes
 * through real files, whose messages begin with the path.
 */
#include "setup/arbeitslasten.h"

#include <gtest/gtest.h>

#include "tests/setup/hilfen.h"

namespace ostrel::setup {
namespace {

// Takes the inside of the array, so several entries need their own commas and an empty string
// gives an empty list.
std::string Mit(const std::string& lasten) { return R"({"arbeitslasten": [)" + lasten + "]}"; }

std::vector<std::string> Fehler(const std::string& json) { return *Arbeitslasten::Lies(json).Fehler; }

TEST(ArbeitslastenTest, ReadsAValidFileWithCommentsAndTrailingCommas) {
  const auto e = Arbeitslasten::Lies(R"({
    // Gruppen der Auswahlseite
    "arbeitslasten": [
      {"id": "web", "name": "Web", "beschreibung": "Für das Netz", "vorgewaehlt": true, "plugins": ["a", "a", "b"], "x": 1},
      {"id": "daten-2", "name": "Daten", "vorgewaehlt": "true", "plugins": "a"},
    ],
  })");
  ASSERT_TRUE(e.Fehler->empty()) << (*e.Fehler)[0];
  ASSERT_EQ(e.Arbeitslasten->size(), 2u);
  const Arbeitslast& w = (*e.Arbeitslasten)[0];
  EXPECT_EQ(w.Id, "web");
  EXPECT_EQ(w.Beschreibung, "Für das Netz");
  EXPECT_TRUE(w.Vorgewaehlt);
  // The repeated "a" is dropped without a message and the order of first mention stays.
  EXPECT_EQ(*w.Plugins, (std::vector<std::string>{"a", "b"}));
  const Arbeitslast& d = (*e.Arbeitslasten)[1];
  // Wrong types in these two optional fields fall back to defaults instead of failing: the string
  // "true" is not true, and the string "a" is not a list of plugins.
  EXPECT_FALSE(d.Vorgewaehlt);
  EXPECT_TRUE(d.Plugins->empty());
  EXPECT_EQ(d.Beschreibung, "");
}

TEST(ArbeitslastenTest, AnEmptyListIsNoWorkloadAndNoMessage) {
  const auto e = Arbeitslasten::Lies(Mit(""));
  EXPECT_TRUE(e.Arbeitslasten->empty());
  EXPECT_TRUE(e.Fehler->empty());
}

TEST(ArbeitslastenTest, RefusesTheWholeFileWithTheFirstProblemOfEachEntry) {
  // 41 is one over the id limit; 70 also exceeds what a message quotes, which is cut to 60
  // characters and an ellipsis.
  const std::string id41(41, 'a'), id70(70, 'a');
  struct Fall {
    std::string eintrag;
    std::string meldung;
  };
  // The order of checks shows in entries with two defects: the 70-character id also lacks a name,
  // but only the id is reported. Likewise the plugin list stops at 5, quoted as empty because it
  // is no string, and never reaches "b c".
  const std::vector<Fall> faelle = {
      {"5", "Eine Arbeitslast ist kein Objekt."},
      {R"({"id": ")" + id41 + R"(", "name": "x"})",
       "„" + id41 + "“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40)."},
      {R"({"id": "Web", "name": "x"})", "„Web“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40)."},
      {R"({"id": ")" + id70 + R"("})",
       "„" + std::string(60, 'a') + "…“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40)."},
      {R"({"id": 5, "name": "x"})", "„“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40)."},
      {R"({"id": "w\n", "name": "x"})", "„w\n“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40)."},
      {R"({"id": "w"})", "Die Arbeitslast „w“ braucht einen Namen (höchstens 60 Zeichen)."},
      {R"({"id": "w", "name": ")" + std::string(61, 'n') + R"("})",
       "Die Arbeitslast „w“ braucht einen Namen (höchstens 60 Zeichen)."},
      {R"({"id": "w", "name": "n", "beschreibung": ")" + std::string(301, 'b') + R"("})",
       "Die Beschreibung von „w“ ist länger als 300 Zeichen."},
      {R"({"id": "w", "name": "n", "plugins": [)" + [] {
         // Gives p0 to p64, 65 different names, so dropping repetitions cannot bring the list back
         // under 64.
         std::string s;
         for (int i = 0; i < 65; ++i) s += (i ? ",\"p" : "\"p") + std::to_string(i) + "\"";
         return s;
       }() + "]}",
       "Die Arbeitslast „w“ hat mehr als 64 Plugins."},
      {R"({"id": "w", "name": "n", "plugins": ["a", 5, "b c"]})", "Die Arbeitslast „w“ nennt ein ungültiges Plugin „“."},
      {R"({"id": "w", "name": "n", "plugins": ["a", "b c"]})", "Die Arbeitslast „w“ nennt ein ungültiges Plugin „b c“."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.eintrag);
    // The valid entry in front shows that one bad entry discards the good ones too.
    const auto e = Arbeitslasten::Lies(Mit(R"({"id": "gut", "name": "Gut"},)" + f.eintrag));
    EXPECT_TRUE(e.Arbeitslasten->empty());
    EXPECT_EQ(*e.Fehler, std::vector<std::string>{f.meldung});
  }
  // Exactly 300 characters still pass; the table above has 301.
  EXPECT_TRUE(Fehler(Mit(R"({"id": "w", "name": "n", "beschreibung": ")" + std::string(300, 'b') + R"("})")).empty());
}

TEST(ArbeitslastenTest, ReportsEveryFailingEntryAndEveryRepetition) {
  // Five entries give four messages in input order: the first "a" passes, and each later "a" is
  // reported again. A bad entry does not stop the reading of those after it.
  EXPECT_EQ(Fehler(Mit(R"({"id": "a", "name": "A"}, 1, {"id": "a", "name": "A2"}, {"id": "B"}, {"id": "a", "name": "A3"})")),
            (std::vector<std::string>{"Eine Arbeitslast ist kein Objekt.", "Die Arbeitslast „a“ steht doppelt.",
                                      "„B“ ist keine gültige Kennung einer Arbeitslast (a–z, 0–9, -, höchstens 40).",
                                      "Die Arbeitslast „a“ steht doppelt."}));
}

TEST(ArbeitslastenTest, RefusesTheFrame) {
  std::string viele;
  // 33 valid entries with different ids, so the count alone can be refused.
  for (int i = 0; i < 33; ++i) {
    if (i) viele += ",";
    viele.append(R"({"id": "l)").append(std::to_string(i)).append(R"(", "name": "L"})");
  }
  EXPECT_EQ(Fehler(Mit(viele)), std::vector<std::string>{"Mehr als 32 Arbeitslasten."});
  // A wrong root, a missing key, a wrong type and a key in the wrong case share one message.
  for (const char* text : {"[]", "{}", R"({"arbeitslasten": {}})", R"({"Arbeitslasten": []})"}) {
    EXPECT_EQ(Fehler(text), std::vector<std::string>{"„arbeitslasten“ fehlt oder ist keine Liste."}) << text;
  }
  // Only the prefix is compared, leaving the parser's own detail after it free to change.
  const auto kaputt = Fehler("{\"arbeitslasten\": [");
  ASSERT_EQ(kaputt.size(), 1u);
  EXPECT_TRUE(kaputt[0].starts_with("Kein gültiges JSON: ")) << kaputt[0];
  // Depth 8 is allowed, 9 is not.
  EXPECT_TRUE(Fehler(R"({"arbeitslasten": [], "x": [[[[[[[1]]]]]]]})").empty());
  // The root object is one level, so eight nested arrays reach 9 where the seven above reach 8.
  const auto tief = Fehler(R"({"arbeitslasten": [], "x": [[[[[[[[1]]]]]]]]})");
  ASSERT_EQ(tief.size(), 1u);
  EXPECT_TRUE(tief[0].starts_with("Kein gültiges JSON: ")) << tief[0];
}

TEST(ArbeitslastenTest, TheFileLimitIsExactlyTheBytes) {
  test::TempOrdner tmp;
  const std::string pfad = tmp / "arbeitslasten.json";
  std::string text = Mit(R"({"id": "a", "name": "A"})");
  // Trailing spaces are valid JSON whitespace, so the text grows to exactly 65536 bytes with its
  // content unchanged, and one more space tests the size alone.
  text += std::string(65536 - text.size(), ' ');
  test::Schreibe(pfad, text);
  EXPECT_TRUE(Arbeitslasten::LiesDatei(pfad).Fehler->empty());
  test::Schreibe(pfad, text + " ");
  EXPECT_EQ(*Arbeitslasten::LiesDatei(pfad).Fehler, std::vector<std::string>{pfad + ": grösser als 65536 Bytes."});
  EXPECT_EQ(*Arbeitslasten::Lies(text + " ").Fehler, std::vector<std::string>{"Die Datei ist grösser als 65536 Bytes."});
  // A missing file comes back as a message, not as an exception.
  EXPECT_EQ(*Arbeitslasten::LiesDatei(tmp / "fehlt.json").Fehler,
            std::vector<std::string>{tmp / "fehlt.json" + std::string(": Datei fehlt.")});
  // The complaint about the name shows that the byte order mark was skipped and the entry read; a
  // parse message gets the path in front as well.
  test::Schreibe(pfad, "\xEF\xBB\xBF" + Mit(R"({"id": "a"})"));
  EXPECT_EQ(*Arbeitslasten::LiesDatei(pfad).Fehler,
            std::vector<std::string>{pfad + ": Die Arbeitslast „a“ braucht einen Namen (höchstens 60 Zeichen)."});
}

}  // namespace
}  // namespace ostrel::setup
