#include "base/json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel {
namespace {

std::size_t FehlerPosition(std::string_view text, const JsonOptionen& o = {}) {
  try {
    LiesJson(text, o);
  } catch (const JsonFehler& e) {
    return e.Position();
  }
  ADD_FAILURE() << "kein Fehler für " << text;
  return SIZE_MAX;
}

std::string Verschachtelt(std::size_t tiefe) {
  return std::string(tiefe, '[') + std::string(tiefe, ']');
}

struct Fall {
  const char* text;
  bool streng;       // reads in the strict dialect
  bool nachsichtig;  // reads with comments and trailing commas
};

TEST(JsonLeser, AcceptsAndRefusesByDialect) {
  const Fall faelle[] = {
      {"{}", true, true},
      {" [1, 2.5e-3, -0, \"x\", true, false, null] ", true, true},
      {"\"\\u00fc\\ud83d\\ude00\\n\\/\"", true, true},
      {"0", true, true},
      {"", false, false},
      {"   ", false, false},
      {"[1,]", false, true},
      {"{\"a\":1,}", false, true},
      {"[,]", false, false},
      {"[1,,2]", false, false},
      {"{,}", false, false},
      {"// k\n[1]", false, true},
      {"[1 /* k */, 2]", false, true},
      {"[1] // am Ende", false, true},
      {"/* offen", false, false},
      {"[1]/", false, false},
      {"[1] 2", false, false},
      {"{\"a\" 1}", false, false},
      {"{a:1}", false, false},
      {"[01]", false, false},
      {"[1.]", false, false},
      {"[.5]", false, false},
      {"[+1]", false, false},
      {"[1e]", false, false},
      {"[tru]", false, false},
      {"[\"a\tb\"]", false, false},       // raw control character
      {"[\"\\x\"]", false, false},        // unknown escape
      {"[\"\\ud800\"]", false, false},    // lone high surrogate
      {"[\"\\udc00\"]", false, false},    // lone low surrogate
      {"[\"\xC3\"]", false, false},       // truncated UTF-8
      {"[\"\xC0\xAF\"]", false, false},   // overlong
      {"[\"\xED\xA0\x80\"]", false, false},  // encoded surrogate
      {"[\"\xF4\x90\x80\x80\"]", false, false},  // beyond U+10FFFF
      {"\xEF\xBB\xBF{}", false, false},   // byte-order mark
      {"[\"\xC3\xBC\xF0\x9F\x98\x80\"]", true, true},
      {"\"offen", false, false},
      {"[1", false, false},
      {"{\"a\":", false, false},
  };
  for (const Fall& f : faelle) {
    auto liest = [&](const JsonOptionen& o) {
      try {
        LiesJson(f.text, o);
        return true;
      } catch (const JsonFehler&) {
        return false;
      }
    };
    EXPECT_EQ(liest(JsonOptionen::Streng()), f.streng) << f.text;
    EXPECT_EQ(liest(JsonOptionen::Nachsichtig()), f.nachsichtig) << f.text;
  }
}

TEST(JsonLeser, LimitsNestingDepth) {
  EXPECT_NO_THROW(LiesJson(Verschachtelt(64)));
  EXPECT_THROW(LiesJson(Verschachtelt(65)), JsonFehler);
  EXPECT_NO_THROW(LiesJson(Verschachtelt(32), JsonOptionen::Nachsichtig(32)));
  EXPECT_THROW(LiesJson(Verschachtelt(33), JsonOptionen::Nachsichtig(32)), JsonFehler);
  EXPECT_EQ(FehlerPosition(Verschachtelt(65)), 64u);
  // Deep input far beyond the limit fails at the limit, not on the machine stack.
  EXPECT_THROW(LiesJson(std::string(1'000'000, '[')), JsonFehler);
  try {
    LiesJson("{\"a\":" + Verschachtelt(64) + "}");
    FAIL();
  } catch (const JsonFehler& e) {
    EXPECT_NE(e.Meldung().find("tiefer als 64 Ebenen"), std::string::npos) << e.Meldung();
  }
}

TEST(JsonLeser, ReportsGermanMessageWithBytePosition) {
  struct {
    const char* text;
    std::size_t position;
    const char* teil;
  } faelle[] = {
      {"[1, 2,]", 5, "Komma"},
      {"[1] x", 4, "folgt"},
      {"{\"a\" // k\n:1}", 5, "Kommentar"},
      {"", 0, "Ende"},
      {"[\"ab\ncd\"]", 4, "Steuerzeichen"},
      {"{\"a\":1 \"b\":2}", 7, "„,“ oder „}“"},
      {"[1 2]", 3, "„,“ oder „]“"},
      {"[@]", 1, "„@“"},
      {"[-x]", 1, "Zahl"},
  };
  for (const auto& f : faelle) {
    try {
      LiesJson(f.text);
      ADD_FAILURE() << f.text;
    } catch (const JsonFehler& e) {
      EXPECT_EQ(e.Position(), f.position) << f.text;
      EXPECT_NE(e.Meldung().find(f.teil), std::string::npos) << e.Meldung();
      EXPECT_NE(e.Meldung().find("Position " + std::to_string(f.position)), std::string::npos) << e.Meldung();
    }
  }
}

TEST(JsonLeser, AnEmptyViewWithoutStorageIsAnEmptyText) {
  // A default string_view has a null data pointer; the reader must not step from it.
  EXPECT_THROW(LiesJson(std::string_view()), JsonFehler);
  EXPECT_THROW(LiesJson(std::string_view(), JsonOptionen::Nachsichtig()), JsonFehler);
}

TEST(JsonLeser, FirstValueOnlyStopsAfterTheRoot) {
  JsonOptionen o;
  o.NurErsterWert = true;
  auto d = JsonDokument::Lies("{\"a\":1} Rest, der kein JSON ist", o);
  EXPECT_EQ(d.Gelesen(), 7u);
  EXPECT_EQ(d.Wurzel().Finde("a")->AlsInt64(), 1);
  EXPECT_EQ(JsonDokument::Lies("  [1]  ").Gelesen(), 7u);
}

TEST(JsonLeser, KeepsDuplicateMembersInDocumentOrder) {
  auto w = LiesJson(R"({"b":1,"a":2,"b":3,"B":4})");
  const auto& m = w.Mitglieder();
  ASSERT_EQ(m.size(), 4u);
  std::vector<std::string> namen;
  for (const auto& x : m) namen.push_back(x.Name);
  EXPECT_EQ(namen, (std::vector<std::string>{"b", "a", "b", "B"}));
  EXPECT_EQ(w.Finde("b")->AlsInt64(), 3);  // the last occurrence
  EXPECT_EQ(w.FindeOhneFall("b")->AlsInt64(), 4);
  EXPECT_EQ(w.Finde("c"), nullptr);
  EXPECT_EQ(LiesJson("[1]").Finde("a"), nullptr);
}

TEST(JsonLeser, LooksUpKeysIgnoringCaseByInvariantUpperCase) {
  auto w = LiesJson(R"({"Produkt":"x","gro\u017f\u017fe":1,"\u212a":2})");
  EXPECT_EQ(w.FindeOhneFall("produkt")->Text(), "x");
  EXPECT_EQ(w.Finde("produkt"), nullptr);
  // Long s upper-cases to S, so it matches; the Kelvin sign stays itself.
  EXPECT_NE(w.FindeOhneFall("GROSSE"), nullptr);
  EXPECT_EQ(w.FindeOhneFall("k"), nullptr);
}

TEST(JsonLeser, KnowsEachValuesRawTextAndPosition) {
  const std::string text = "{ \"a\" : [ 1 , {\"b\": \"x\\u0041\"} ] , \"z\": 1.50 }";
  auto d = JsonDokument::Lies(text);
  const JsonWert& a = *d.Wurzel().Finde("a");
  EXPECT_EQ(d.Roh(a), "[ 1 , {\"b\": \"x\\u0041\"} ]");
  EXPECT_EQ(a.Position(), text.find('['));
  const JsonWert& b = *a.Elemente()[1].Finde("b");
  EXPECT_EQ(d.Roh(b), "\"x\\u0041\"");
  EXPECT_EQ(b.Text(), "xA");
  EXPECT_EQ(d.Roh(*d.Wurzel().Finde("z")), "1.50");
  EXPECT_EQ(d.Wurzel().Finde("z")->Zahlentext(), "1.50");
  EXPECT_EQ(d.Roh(d.Wurzel()), text);
  // A copy keeps its data after the document is gone.
  JsonWert kopie;
  {
    auto d2 = JsonDokument::Lies(text);
    kopie = *d2.Wurzel().Finde("a");
  }
  EXPECT_EQ(SchreibeJson(kopie), R"([1,{"b":"xA"}])");
}

TEST(JsonWert, APartAssignedToItsWholeSurvivesTheWholesOldContent) {
  // Assigning a value's own part to it ends the old content only after the part is
  // taken out, whether it is moved or copied, and from a list or an object.
  const std::string text = R"({"a": [{"b": "ein Text, der länger ist als ein kurzer"}, 2]})";
  JsonWert w = LiesJson(text);
  w = std::move(*w.Finde("a"));
  EXPECT_EQ(SchreibeJson(w), R"([{"b":"ein Text, der l\u00E4nger ist als ein kurzer"},2])");
  EXPECT_EQ(w.Position(), text.find('['));
  w = w.Elemente()[0];
  EXPECT_EQ(SchreibeJson(w), R"({"b":"ein Text, der l\u00E4nger ist als ein kurzer"})");
  w = std::move(*w.Finde("b"));
  EXPECT_EQ(w.Text(), "ein Text, der länger ist als ein kurzer");
  const JsonWert& selbst = w;  // self-assignment, without the compiler seeing it
  w = selbst;
  EXPECT_EQ(w.Text(), "ein Text, der länger ist als ein kurzer");

  // Values taken apart by moving keep the rest of the tree intact; a copy is
  // independent of its origin.
  JsonWert baum = LiesJson(R"([[1, "x"], {"k": [true]}, null])");
  JsonWert kopie = baum;
  std::vector<JsonWert> teile = std::move(baum.Elemente());
  ASSERT_EQ(teile.size(), 3u);
  EXPECT_EQ(SchreibeJson(teile[1]), R"({"k":[true]})");
  EXPECT_EQ(SchreibeJson(kopie), R"([[1,"x"],{"k":[true]},null])");
  JsonWert bewegt = std::move(kopie.Elemente()[0]);
  EXPECT_EQ(SchreibeJson(bewegt), R"([1,"x"])");
  EXPECT_EQ(SchreibeJson(teile[0]), R"([1,"x"])");
}

TEST(JsonLeser, DecodesStrings) {
  struct {
    const char* json;
    std::string text;
  } faelle[] = {
      {R"("")", ""},
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u00FC\u00fc")", "üü"},
      {R"("\uD83D\uDE00")", "😀"},
      {"\"ü😀\"", "ü😀"},
      {R"("\u0000")", std::string(1, '\0')},
  };
  for (const auto& f : faelle) EXPECT_EQ(LiesJson(f.json).Text(), f.text) << f.json;
}

TEST(JsonLeser, ReadsNumbersAsWritten) {
  struct {
    const char* json;
    std::optional<std::int64_t> int64;
    std::optional<std::int32_t> int32;
  } faelle[] = {
      {"0", 0, 0},
      {"-0", 0, 0},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 2147483648LL, std::nullopt},
      {"-2147483648", -2147483648LL, INT32_MIN},
      {"9223372036854775807", INT64_MAX, std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"-9223372036854775808", INT64_MIN, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"1.0", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
  };
  for (const auto& f : faelle) {
    auto w = LiesJson(f.json);
    EXPECT_EQ(w.AlsInt64(), f.int64) << f.json;
    EXPECT_EQ(w.AlsInt32(), f.int32) << f.json;
  }
  EXPECT_EQ(LiesJson("2.5e-3").AlsDouble(), 2.5e-3);
  EXPECT_EQ(LiesJson("1e400").AlsDouble(), std::nullopt);
  EXPECT_EQ(LiesJson("\"1\"").AlsInt64(), std::nullopt);
}

TEST(JsonTypisiert, ReadsIntegersAlsoFromStringsWhenAsked) {
  struct {
    const char* json;
    std::optional<std::int64_t> nurZahl;
    std::optional<std::int64_t> auchText;
  } faelle[] = {
      {"2048", 2048, 2048},
      {"\"2048\"", std::nullopt, 2048},
      {"\"-1\"", std::nullopt, -1},
      {"1.5", std::nullopt, std::nullopt},
      {"\"1.5\"", std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt},
      {"\"viel\"", std::nullopt, std::nullopt},
      {"\" 2048\"", std::nullopt, std::nullopt},
      {"\"2048 \"", std::nullopt, std::nullopt},
      {"\"+5\"", std::nullopt, std::nullopt},
      {"\"\"", std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt},
      {"[1]", std::nullopt, std::nullopt},
      {"99999999999999999999", std::nullopt, std::nullopt},
  };
  for (const auto& f : faelle) {
    auto w = LiesJson(f.json);
    auto lies = [&](Zahlform form) -> std::optional<std::int64_t> {
      try {
        return LiesInt64(w, form);
      } catch (const JsonFehler&) {
        return std::nullopt;
      }
    };
    EXPECT_EQ(lies(Zahlform::NurZahl), f.nurZahl) << f.json;
    EXPECT_EQ(lies(Zahlform::AuchText), f.auchText) << f.json;
  }
  EXPECT_THROW(LiesInt32(LiesJson("2147483648")), JsonFehler);
  EXPECT_EQ(LiesInt32(LiesJson("\"-7\""), Zahlform::AuchText), -7);
  EXPECT_EQ(LiesDouble(LiesJson("\"1.5\""), Zahlform::AuchText), 1.5);
}

TEST(JsonTypisiert, NamesTheRefusedValueAndItsPosition) {
  auto w = LiesJson(R"({"groesse":  "viel"})");
  try {
    LiesInt64(*w.Finde("groesse"), Zahlform::AuchText);
    FAIL();
  } catch (const JsonFehler& e) {
    EXPECT_EQ(e.Position(), 13u);
    EXPECT_EQ(e.Meldung(),
              "An Position 13 wird eine ganze Zahl von -9223372036854775808 bis 9223372036854775807 erwartet, "
              "nicht der Text „viel“.");
  }
  EXPECT_THROW(LiesWahrheitswert(LiesJson("\"true\"")), JsonFehler);
  EXPECT_THROW(LiesJson("1").Text(), JsonFehler);
  EXPECT_THROW(LiesJson("{}").Elemente(), JsonFehler);
  EXPECT_EQ(LiesTextOderNull(LiesJson("null")), std::nullopt);
  EXPECT_EQ(LiesTextOderNull(LiesJson("\"a\"")), "a");
  EXPECT_THROW(LiesTextOderNull(LiesJson("5")), JsonFehler);
}

TEST(JsonSchreiber, EscapesEverythingButPlainPrintableAscii) {
  struct {
    std::string text;
    const char* json;
  } faelle[] = {
      {"abc XYZ 09 /:;=?@[]^_{|}~", R"("abc XYZ 09 /:;=?@[]^_{|}~")"},
      {"ü", R"("\u00FC")"},
      {"<a href='x'>&+`\"", R"("\u003Ca href=\u0027x\u0027\u003E\u0026\u002B\u0060\u0022")"},
      {"\n\r\t\b\f\\", R"("\n\r\t\b\f\\")"},
      {std::string("\x01\x1F\x7F", 3), R"("\u0001\u001F\u007F")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"\u00A0\u20AC\uFFFF", R"("\u00A0\u20AC\uFFFF")"},
      {"😀", R"("\uD83D\uDE00")"},
      {"a\xC3", R"("a\uFFFD")"},  // damaged UTF-8
  };
  for (const auto& f : faelle) {
    JsonSchreiber s;
    s.Text(f.text);
    EXPECT_EQ(s.Fertig(), f.json);
    // What it writes reads back as the text (damaged input as U+FFFD).
    if (f.text != "a\xC3") {
      EXPECT_EQ(LiesJson(f.json).Text(), f.text);
    }
  }
}

// Long texts are scanned many bytes at a time: a byte that needs escaping is found at
// every place of a run, before, across and after the first full stretch.
TEST(JsonSchreiber, FindsEscapesAtEveryPlaceOfALongText) {
  struct {
    std::string zeichen;
    const char* json;
  } faelle[] = {
      {"<", "\\u003C"}, {"\"", "\\u0022"}, {"\\", "\\\\"}, {"`", "\\u0060"},
      {std::string(1, '\x1F'), "\\u001F"}, {"\x7F", "\\u007F"}, {"ü", "\\u00FC"},
  };
  for (const auto& f : faelle)
    for (std::size_t platz = 0; platz <= 40; ++platz) {
      const std::string vorn(platz, 'a'), hinten(40 - platz, 'z');
      JsonSchreiber s(false);
      s.Text(vorn + f.zeichen + hinten);
      EXPECT_EQ(s.Fertig(), "\"" + vorn + f.json + hinten + "\"") << f.json << " at " << platz;
    }
}

// A writer started while another is open, and writers one after the other on a thread,
// each write only their own text.
TEST(JsonSchreiber, WritersInsideAndAfterEachOtherKeepTheirOwnText) {
  const std::string lang(100'000, 'x');
  for (int runde = 0; runde < 3; ++runde) {
    JsonSchreiber aussen(false);
    aussen.BeginneListe();
    aussen.Text(lang);
    {
      JsonSchreiber innen(false);
      innen.Zahl(runde);
      EXPECT_EQ(innen.Fertig(), std::to_string(runde));
    }
    aussen.Zahl(-7);
    aussen.EndeListe();
    EXPECT_EQ(aussen.Fertig(), "[\"" + lang + "\",-7]");
    JsonSchreiber danach(false);
    danach.Null();
    EXPECT_EQ(danach.Fertig(), "null");
  }
}

TEST(JsonSchreiber, IndentsByTwoBlanksWithoutFinalLineFeed) {
  JsonSchreiber s;
  s.BeginneObjekt();
  s.Schluessel("a");
  s.Text("x");
  s.Schluessel("leer");
  s.BeginneListe();
  s.EndeListe();
  s.Schluessel("leeresObjekt");
  s.BeginneObjekt();
  s.EndeObjekt();
  s.Schluessel("liste");
  s.BeginneListe();
  s.Zahl(1);
  s.BeginneObjekt();
  s.Schluessel("n");
  s.Null();
  s.EndeObjekt();
  s.Wahrheitswert(false);
  s.EndeListe();
  s.EndeObjekt();
  EXPECT_EQ(s.Fertig(),
            "{\n"
            "  \"a\": \"x\",\n"
            "  \"leer\": [],\n"
            "  \"leeresObjekt\": {},\n"
            "  \"liste\": [\n"
            "    1,\n"
            "    {\n"
            "      \"n\": null\n"
            "    },\n"
            "    false\n"
            "  ]\n"
            "}");
}

TEST(JsonSchreiber, WritesCompactTrees) {
  struct {
    const char* ein;
    const char* aus;
  } faelle[] = {
      {"5", "5"},
      {"true", "true"},
      {"null", "null"},
      {"{ \"a\" : 1 }", "{\"a\":1}"},
      {"[ 1.50 , \"<\" , [ ] , { } ]", "[1.50,\"\\u003C\",[],{}]"},
  };
  for (const auto& f : faelle) EXPECT_EQ(SchreibeJson(LiesJson(f.ein)), f.aus) << f.ein;
  EXPECT_EQ(SchreibeJson(JsonWert::AusObjekt({{"ohne", JsonWert::AusListe({JsonWert::AusText("a")})}})),
            R"({"ohne":["a"]})");
  EXPECT_THROW(JsonWert::AusZahlentext("1."), ArgumentFehler);
}

}  // namespace
}  // namespace ostrel
