/*
 * Pins down the calendar formats: the built-in templates, the choice of one by language code, the
 * constructor's checks, the properties derived from patterns, week numbers, and the notice sent
 * when the language changes. Most tests compare tables of inputs with expected results. Those on
 * the constructor start from a valid Aufbau, change what the case is about and call Baue. The
 * notification tests work on registrations kept by Kalenderformat itself, so they have to allow
 * for what other tests left there.
 */
#include "ui/controls/dates/kalenderformat.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/anwendung.h"

namespace ostrel::ui {
namespace {

using Liste = std::vector<std::u16string>;

// Finds a template by its exact name. A misspelt name throws, which GoogleTest reports as a
// failure of the calling test. The result refers to the object held by Vorlagen() and is not a
// copy.
const Kalenderformat& Vorlage(std::u16string_view name) {
  for (const auto& f : Kalenderformat::Vorlagen()) {
    if (f->get_Name() == name) return *f;
  }
  throw std::runtime_error("keine Vorlage");
}

// Reads the current format without choosing a language first, so it relies on the process running
// with German as its language.
TEST(Kalenderformat, AktuellFolgtDerDeutschenStandardsprache) {
  const auto& f = *Kalenderformat::Aktuell();
  EXPECT_EQ(f.get_Name(), u"de-CH");
  EXPECT_EQ(f.get_KurzesDatum(), u"dd.MM.yyyy");
  EXPECT_EQ(f.get_ErsterWochentag(), DayOfWeek::Monday);
  EXPECT_EQ(f.get_Wochenzaehlung(), Wochenzaehlung::Iso);
  EXPECT_EQ(f.get_Vormittag(), u"");
  EXPECT_EQ(f.get_Nachmittag(), u"");
  EXPECT_EQ(f.get_WocheKurz(), u"KW");
}

TEST(Kalenderformat, StandardFuerVergleichtExakt) {
  struct Fall {
    std::optional<std::u16string_view> code;
    std::u16string_view name;
  };
  // Only the four lower-case codes match. Other case, a missing or empty code and even a full
  // format name such as de-CH all fall back to en-CH.
  const Fall faelle[] = {{u"de", u"de-CH"}, {u"fr", u"fr-CH"}, {u"it", u"it-CH"}, {u"en", u"en-CH"},
                         {u"DE", u"en-CH"}, {std::nullopt, u"en-CH"}, {u"", u"en-CH"}, {u"de-CH", u"en-CH"}};
  for (const auto& f : faelle) {
    EXPECT_EQ(Kalenderformat::StandardFuer(f.code)->get_Name(), f.name) << Utf16ZuUtf8(f.name);
  }
  EXPECT_EQ(Kalendertexte::Fuer(u"DE").Sprache, u"en");
  EXPECT_EQ(Kalendertexte::Fuer(std::nullopt).WocheKurz, u"Wk");
  EXPECT_EQ(Kalendertexte::Fuer(u"it").WocheKurz, u"Sett");
}

TEST(Kalenderformat, DieZehnVorlagen) {
  struct Zeile {
    std::u16string_view name, kurz, lang, kurzeZeit, langeZeit, vm, monat1;
    DayOfWeek erster;
    Wochenzaehlung regel;
    char16_t trenner;
    bool zwoelf;
  };
  using W = Wochenzaehlung;
  constexpr auto Mo = DayOfWeek::Monday;
  const Zeile zeilen[] = {
      {u"de-CH", u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"", u"Januar", Mo, W::Iso, u'.', false},
      {u"de-DE", u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"", u"Januar", Mo, W::Iso, u'.', false},
      {u"de-AT", u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"", u"Jänner", Mo, W::Iso, u'.', false},
      {u"fr-CH", u"dd.MM.yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"janvier", Mo, W::Iso, u'.', false},
      {u"fr-FR", u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"janvier", Mo, W::Iso, u'/', false},
      {u"it-CH", u"dd.MM.yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"gennaio", Mo, W::Iso, u'.', false},
      {u"it-IT", u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"gennaio", Mo, W::Iso, u'/', false},
      {u"en-CH", u"dd.MM.yyyy", u"dddd, d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"January", Mo, W::Iso, u'.', false},
      {u"en-GB", u"dd/MM/yyyy", u"dddd, d MMMM yyyy", u"HH:mm", u"HH:mm:ss", u"AM", u"January", Mo, W::Iso, u'/', false},
      {u"en-US", u"M/d/yyyy", u"dddd, MMMM d, yyyy", u"h:mm tt", u"h:mm:ss tt", u"AM", u"January", DayOfWeek::Sunday,
       W::ErsterTag, u'/', true},
  };
  // Has to be an ASSERT: the loop indexes Vorlagen() by the rows of this table and would read past
  // its end if there were fewer templates.
  ASSERT_EQ(Kalenderformat::Vorlagen().size(), std::size(zeilen));
  for (std::size_t i = 0; i < std::size(zeilen); ++i) {
    const auto& z = zeilen[i];
    // Rows and templates are paired by position, so the order of Vorlagen() is tested too, and a
    // new template needs its row at the same place.
    const auto& f = *Kalenderformat::Vorlagen()[i];
    SCOPED_TRACE(Utf16ZuUtf8(z.name));
    EXPECT_EQ(f.get_Name(), z.name);
    EXPECT_EQ(f.get_KurzesDatum(), z.kurz);
    EXPECT_EQ(f.get_LangesDatum(), z.lang);
    EXPECT_EQ(f.get_MonatJahr(), u"MMMM yyyy");
    EXPECT_EQ(f.get_KurzeZeit(), z.kurzeZeit);
    EXPECT_EQ(f.get_LangeZeit(), z.langeZeit);
    EXPECT_EQ(f.get_Vormittag(), z.vm);
    // The two texts are either both empty, as in the German formats, or AM and PM. The French and
    // Italian ones have them although their time patterns contain no tt.
    EXPECT_EQ(f.get_Nachmittag(), z.vm.empty() ? u"" : u"PM");
    EXPECT_EQ(f.get_Monate()[0], z.monat1);
    EXPECT_EQ(f.get_ErsterWochentag(), z.erster);
    EXPECT_EQ(f.get_Wochenzaehlung(), z.regel);
    EXPECT_EQ(f.get_Datumstrenner(), z.trenner);
    EXPECT_EQ(f.get_Zwoelfstunden(), z.zwoelf);
    EXPECT_EQ(f.get_Monate().size(), 12u);
    EXPECT_EQ(f.get_WochentageBuchstabe().size(), 7u);
  }
  EXPECT_EQ(Vorlage(u"de-AT").get_MonateKurz()[0], u"Jän");
  EXPECT_EQ(Vorlage(u"de-AT").get_WocheKurz(), u"KW");
  // Weekday lists start with Sunday whatever the format's first weekday is, so a DayOfWeek value
  // serves as index: 0 is dimanche here, and 1 is lunedì in the next check but one.
  EXPECT_EQ(Vorlage(u"fr-CH").get_WochentageKnapp()[0], u"di");
  EXPECT_EQ(Vorlage(u"it-IT").get_Wochentage()[1], u"lunedì");
  EXPECT_EQ(Vorlage(u"en-US").get_WocheKurz(), u"Wk");
}

// The constructor's arguments, valid, so that each case breaks exactly one of them.
struct Aufbau {
  std::u16string name = u"xx-YY", sprache = u"xx";
  // Each list has its required length, 12 or 7, and its own letter, so a list that ends up in the
  // wrong place can be told from the others.
  Liste monate = Liste(12, u"M"), monateKurz = Liste(12, u"m"), wochentage = Liste(7, u"W"),
        wochentageKurz = Liste(7, u"w"), wochentageKnapp = Liste(7, u"k"), wochentageBuchstabe = Liste(7, u"b");
  DayOfWeek erster = DayOfWeek::Monday;
  Wochenzaehlung regel = Wochenzaehlung::Iso;
  std::u16string kurzesDatum = u"dd.MM.yyyy", langesDatum = u"d MMMM yyyy", monatJahr = u"MMMM yyyy",
                 kurzeZeit = u"HH:mm", langeZeit = u"HH:mm:ss", vormittag = u"", nachmittag = u"";

  // Builds a fresh format from the current fields. The arguments are positional and many share a
  // type, so a swapped pair would still compile.
  Kalenderformat Baue() const {
    return Kalenderformat(name, sprache, monate, monateKurz, wochentage, wochentageKurz, wochentageKnapp,
                          wochentageBuchstabe, erster, regel, kurzesDatum, langesDatum, monatJahr, kurzeZeit,
                          langeZeit, vormittag, nachmittag);
  }
};

TEST(Kalenderformat, PruefungenInIhrerReihenfolge) {
  struct Fall {
    const char* wozu;
    std::function<void(Aufbau&)> aendere;
    std::string art, meldung, parameter;
  };
  // One character over the limits of 32 for names and 128 for patterns.
  const std::u16string lang33(33, u'x'), lang129(129, u'y');
  // Cases with two faults fix the order of the checks, since only the first fault is reported:
  // name before language, weekday before week rule, lists before patterns, patterns before the AM
  // and PM texts. Among the lists, monateKurz comes before wochentageBuchstabe. Positions in
  // messages count from 1, so clearing wochentage[2] reports name 3.
  const Fall faelle[] = {
      {"Name", [&](Aufbau& a) { a.name = lang33; }, "ArgumentFehler", "Der Name darf höchstens 32 Zeichen haben.",
       "name"},
      {"Name vor Sprache", [&](Aufbau& a) { a.name = lang33, a.sprache = u"x"; }, "ArgumentFehler",
       "Der Name darf höchstens 32 Zeichen haben.", "name"},
      {"Sprache", [](Aufbau& a) { a.sprache = u"deu"; }, "ArgumentFehler",
       "Die Sprache ist ein Kürzel aus zwei Buchstaben.", "sprache"},
      {"Sprache leer", [](Aufbau& a) { a.sprache = u""; }, "ArgumentFehler",
       "Die Sprache ist ein Kürzel aus zwei Buchstaben.", "sprache"},
      {"Tag", [](Aufbau& a) { a.erster = static_cast<DayOfWeek>(7); }, "BereichsFehler", "Kein gültiger Wochentag.",
       "ersterWochentag"},
      {"Tag negativ", [](Aufbau& a) { a.erster = static_cast<DayOfWeek>(-1), a.regel = static_cast<Wochenzaehlung>(9); },
       "BereichsFehler", "Kein gültiger Wochentag.", "ersterWochentag"},
      {"Regel", [](Aufbau& a) { a.regel = static_cast<Wochenzaehlung>(4); }, "BereichsFehler",
       "Keine gültige Wochenzählung.", "wochenzaehlung"},
      {"11 Monate", [](Aufbau& a) { a.monate.pop_back(); }, "ArgumentFehler",
       "Erwartet werden genau 12 Namen, übergeben wurden 11.", "monate"},
      {"dritter Wochentag leer", [](Aufbau& a) { a.wochentage[2].clear(); }, "ArgumentFehler", "Name 3 ist leer.",
       "wochentage"},
      {"langer Name", [&](Aufbau& a) { a.wochentageKnapp[6] = lang33; }, "ArgumentFehler",
       "Name 7 ist länger als 32 Zeichen.", "wochentageKnapp"},
      {"Listen in Reihenfolge", [](Aufbau& a) { a.monateKurz.clear(), a.wochentageBuchstabe.clear(); },
       "ArgumentFehler", "Erwartet werden genau 12 Namen, übergeben wurden 0.", "monateKurz"},
      {"Liste vor Muster", [](Aufbau& a) { a.wochentageBuchstabe.push_back(u"x"), a.kurzesDatum.clear(); },
       "ArgumentFehler", "Erwartet werden genau 7 Namen, übergeben wurden 8.", "wochentageBuchstabe"},
      {"Muster leer", [](Aufbau& a) { a.monatJahr.clear(); }, "ArgumentFehler", "Das Muster darf nicht leer sein.",
       "monatJahr"},
      {"Muster lang", [&](Aufbau& a) { a.langeZeit = lang129; }, "ArgumentFehler",
       "Das Muster darf höchstens 128 Zeichen haben.", "langeZeit"},
      {"Muster vor Texten", [&](Aufbau& a) { a.kurzesDatum.clear(), a.vormittag = lang33; }, "ArgumentFehler",
       "Das Muster darf nicht leer sein.", "kurzesDatum"},
      {"Nachmittag", [&](Aufbau& a) { a.nachmittag = lang33; }, "ArgumentFehler",
       "Vormittag und Nachmittag dürfen höchstens 32 Zeichen haben.", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wozu);
    Aufbau a;
    f.aendere(a);
    try {
      // Reaching the line after this one means that the bad value was accepted.
      a.Baue();
      ADD_FAILURE() << "nichts geworfen";
    } catch (const ArgumentFehler& e) {
      // The BereichsFehler cases arrive in this handler as well, so that type has to derive from
      // ArgumentFehler; Art() tells the two apart.
      EXPECT_EQ(e.Art(), f.art);
      EXPECT_EQ(e.what(), f.meldung);
      EXPECT_EQ(e.Parameter(), f.parameter);
    }
  }
  // Exactly at the limits everything is accepted.
  Aufbau a;
  a.name = std::u16string(32, u'n');
  a.langeZeit = std::u16string(128, u'H');
  a.vormittag = std::u16string(32, u'v');
  a.monate[0] = std::u16string(32, u'j');
  EXPECT_NO_THROW(a.Baue());
}

TEST(Kalenderformat, ListenWerdenKopiert) {
  Aufbau a;
  const Kalenderformat f = a.Baue();
  // Changes the source list after construction; a format that only referred to it would now show
  // the new name.
  a.monate[0] = u"geändert";
  EXPECT_EQ(f.get_Monate()[0], u"M");
}

TEST(Kalenderformat, DatumstrennerUndZwoelfstunden) {
  struct Fall {
    std::u16string_view kurzesDatum;
    char16_t trenner;
  };
  // The separator is the first character of the short date that is neither letter nor digit, with
  // quotes and backslashes passed over; without one it is a full stop. In d\.M'x'-y the escaped
  // full stop comes before the hyphen and wins. Quoted characters count, as '-'yyyy shows, while é
  // and the Arabic digit are skipped as letter and digit.
  const Fall trenner[] = {{u"yyyyMMdd", u'.'},    {u"dd/MM/yyyy", u'/'}, {u"M/d/yyyy", u'/'},
                          {u"yyyy-MM-dd", u'-'},  {u"d\\.M'x'-y", u'.'},  {u"'-'yyyy", u'-'},
                          {u"ddMMéé yyyy", u' '}, {u"dd٣MM-y", u'-'}};
  for (const auto& f : trenner) {
    Aufbau a;
    a.kurzesDatum = f.kurzesDatum;
    EXPECT_EQ(a.Baue().get_Datumstrenner(), f.trenner) << Utf16ZuUtf8(f.kurzesDatum);
  }
  struct Zeit {
    std::u16string_view kurzeZeit;
    bool zwoelf;
  };
  // Twelve-hour time means an h in the short time that is neither quoted nor escaped. An unclosed
  // quote runs to the end, so 'h:mm has none, whereas in H'h'h the last h stands outside the
  // quotes and counts.
  const Zeit zeiten[] = {{u"h:mm tt", true},   {u"HH:mm", false},  {u"HH 'h' mm", false}, {u"HH\\hmm", false},
                         {u"'h:mm", false},    {u"'x' h", true},   {u"hh", true},         {u"H'h'h", true}};
  for (const auto& z : zeiten) {
    Aufbau a;
    a.kurzeZeit = z.kurzeZeit;
    EXPECT_EQ(a.Baue().get_Zwoelfstunden(), z.zwoelf) << Utf16ZuUtf8(z.kurzeZeit);
  }
}

TEST(Kalenderformat, WochenUndZeugenspalten) {
  const DateTime neujahr2021(2021, 1, 1);
  // 1 January 2021 is a Friday. The Thursday of its ISO week is 31 December 2020, so the day
  // belongs to week 53 of 2020.
  EXPECT_EQ(Vorlage(u"de-CH").Woche(neujahr2021, DayOfWeek::Monday), 53);
  EXPECT_EQ(Vorlage(u"de-CH").Woche(neujahr2021, DayOfWeek::Sunday), 53);  // ISO ignores the grid
  EXPECT_EQ(Vorlage(u"en-US").Woche(neujahr2021, DayOfWeek::Sunday), 1);
  // Under the first-day rule week 1 holds 1 January however short it is. With Sunday as first day
  // it ends on Saturday the 2nd, and the 3rd opens week 2.
  EXPECT_EQ(Vorlage(u"en-US").Woche(DateTime(2021, 1, 3), DayOfWeek::Sunday), 2);
  // A grid day outside the seven falls back to the format's own first day.
  EXPECT_EQ(Vorlage(u"en-US").Woche(DateTime(2021, 1, 3), static_cast<DayOfWeek>(9)), 2);
  // The same Sunday closes a week that starts on Monday, so it still belongs to week 1.
  EXPECT_EQ(Vorlage(u"en-US").Woche(DateTime(2021, 1, 3), DayOfWeek::Monday), 1);
  // At the ends of the range.
  EXPECT_EQ(Vorlage(u"de-CH").Woche(DateTime(1, 1, 1), DayOfWeek::Monday), 1);
  // 31 December 9999 is a Friday. Its Thursday is day 364 of the year, and 363 / 7 + 1 gives 52
  // without computing a date past the end of the range.
  EXPECT_EQ(Vorlage(u"de-CH").Woche(DateTime::MaxValue(), DayOfWeek::Monday), 52);

  using W = Wochenzaehlung;
  struct Fall {
    W regel;
    DayOfWeek tag;
    std::int32_t spalte;
  };
  // The column whose day decides the week number of a whole grid row. For ISO it is the one
  // holding Thursday, (4 - first day + 7) % 7: Monday gives 3, Friday gives 6. The other rules
  // expect the last, the fourth and the first column, and an unknown rule expects column 0.
  const Fall faelle[] = {{W::Iso, DayOfWeek::Sunday, 4},          {W::Iso, DayOfWeek::Monday, 3},
                         {W::Iso, DayOfWeek::Thursday, 0},        {W::Iso, DayOfWeek::Friday, 6},
                         {W::Iso, DayOfWeek::Saturday, 5},        {W::ErsterTag, DayOfWeek::Monday, 6},
                         {W::ViertageWoche, DayOfWeek::Friday, 3}, {W::VolleWoche, DayOfWeek::Sunday, 0},
                         {static_cast<W>(7), DayOfWeek::Sunday, 0}};
  for (const auto& f : faelle) {
    EXPECT_EQ(Kalenderformat::ZeugenSpalte(f.regel, f.tag), f.spalte)
        << NameVon(f.regel) << " " << NameVon(f.tag);
  }
}

TEST(Kalenderformat, AktuellGeaendertHaeltZieleNurSchwach) {
  // The target-less handler stays for the life of the process, so what it touches must too.
  struct Protokoll {
    std::vector<std::string> lauf;
    bool frei = true;
  };
  auto p = std::make_shared<Protokoll>();
  auto a = std::make_shared<int>(1);
  auto b = std::make_shared<int>(2);
  // Registrations belong to the process and earlier tests may have left live targets, so the
  // counts below are relative to this one.
  const auto vorher = Kalenderformat::ZieleAngemeldet();
  // The handlers capture p and not their target; a captured b would keep itself alive and could
  // never expire.
  Kalenderformat::add_AktuellGeaendert(b, [p] { p->lauf.push_back("b1"); });
  Kalenderformat::add_AktuellGeaendert(a, [p] { p->lauf.push_back("a1"); });
  Kalenderformat::add_AktuellGeaendert(b, [p] { p->lauf.push_back("b2"); });
  Kalenderformat::add_AktuellGeaendert(nullptr);  // ignored
  Kalenderformat::add_AktuellGeaendert([p] {
    if (p->frei) p->lauf.push_back("frei");
  });
  // Counts targets, not handlers: b has two handlers but adds one, and neither the null handler
  // nor the one without a target adds any.
  EXPECT_EQ(Kalenderformat::ZieleAngemeldet(), vorher + 2);

  Kalenderformat::SpracheHatGewechselt();
  // The handler without a target runs first although it was added last. Then come the targets in
  // the order of their first registration, each with all its handlers, so b2 runs before a1.
  EXPECT_EQ(p->lauf, (std::vector<std::string>{"frei", "b1", "b2", "a1"}));

  p->lauf.clear();
  b.reset();  // released without unsubscribing
  Kalenderformat::SpracheHatGewechselt();
  EXPECT_EQ(p->lauf, (std::vector<std::string>{"frei", "a1"}));
  EXPECT_EQ(Kalenderformat::ZieleAngemeldet(), vorher + 1);
  a.reset();
  // No language change happens between the release and this count, so asking for the count must
  // itself leave out dead targets.
  EXPECT_EQ(Kalenderformat::ZieleAngemeldet(), vorher);
  // The handler without a target stays registered and holds p; clearing the flag stops it from
  // adding to the log when later tests announce a change.
  p->frei = false;
}

TEST(Kalenderformat, EinWerfenderHandlerHaeltDieAnderenNichtAuf) {
  auto ziel = std::make_shared<int>(0);
  int danach = 0;
  std::vector<std::string> gemeldet;
  // Collects what the handlers throw. Marking the exception as handled keeps it from going further
  // and ending the test.
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& e) {
    gemeldet.push_back(MeldungVon(e.Exception));
    e.Handled = true;
  });
  // Registered before the counting handler, so the count of 1 shows that the round went on after
  // the throw. Both are bound to ziel, which ends with this test, as do the locals that the second
  // one captures by reference.
  Kalenderformat::add_AktuellGeaendert(ziel, [] { throw UngueltigeOperation("kaputt"); });
  Kalenderformat::add_AktuellGeaendert(ziel, [&] { ++danach; });
  Kalenderformat::SpracheHatGewechselt();
  EXPECT_EQ(danach, 1);
  EXPECT_EQ(gemeldet, std::vector<std::string>{"kaputt"});
}

}  // namespace
}  // namespace ostrel::ui
