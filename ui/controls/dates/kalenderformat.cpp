/*
 * Turns dates and times into localised text and week numbers, from one bundle of names, patterns
 * and week rule per culture. The constructor checks what it is given, so the formatting code can
 * index the names without further checks. Formatting has Musterzerleger cut a pattern into fields
 * and literal text, and a Schreiber puts each piece into the caller's buffer. Ready-made formats
 * are built once from the static name sets and shared; the current one is chosen from the language
 * of Standardtexte on every call. A language change goes to the subscribers in one mutex-guarded
 * table, which holds their targets weakly.
 */
#include "ui/controls/dates/kalenderformat.h"

#include <mutex>

#include <fmt/format.h>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/unicode.h"
#include "ui/controls/dates/muster.h"
#include "ui/core/signal_args.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

std::string_view NameVon(Wochenzaehlung w) {
  switch (w) {
    case Wochenzaehlung::Iso: return "Iso";
    case Wochenzaehlung::ErsterTag: return "ErsterTag";
    case Wochenzaehlung::ViertageWoche: return "ViertageWoche";
    case Wochenzaehlung::VolleWoche: return "VolleWoche";
  }
  // Reached only by a value cast from a number outside the enumeration; the switch has no default,
  // so a compiler can still warn when a new enumerator is not handled.
  return "";
}

// ---------------------------------------------------------------- name sets

std::string Kalendertexte::Sprachtexte::ToString() const {
  return Druckform("Sprachtexte")
      .Feld("Sprache", Sprache)
      .Feld("Monate", Monate)
      .Feld("MonateKurz", MonateKurz)
      .Feld("Wochentage", Wochentage)
      .Feld("WochentageKurz", WochentageKurz)
      .Feld("WochentageKnapp", WochentageKnapp)
      .Feld("WochentageBuchstabe", WochentageBuchstabe)
      .Feld("WocheKurz", WocheKurz)
      .Fertig();
}

// The initialiser is positional, so the lists must stay in the declaration order of the fields.
// Months start at January and weekdays at Sunday, because Teil indexes them with month - 1 and
// with the DayOfWeek value. The static is built on the first call and the returned reference stays
// valid until static teardown.
const Kalendertexte::Sprachtexte& Kalendertexte::Deutsch() {
  static const Sprachtexte s{
      u"de",
      {u"Januar", u"Februar", u"März", u"April", u"Mai", u"Juni", u"Juli", u"August", u"September", u"Oktober",
       u"November", u"Dezember"},
      {u"Jan", u"Feb", u"Mär", u"Apr", u"Mai", u"Jun", u"Jul", u"Aug", u"Sep", u"Okt", u"Nov", u"Dez"},
      {u"Sonntag", u"Montag", u"Dienstag", u"Mittwoch", u"Donnerstag", u"Freitag", u"Samstag"},
      {u"So.", u"Mo.", u"Di.", u"Mi.", u"Do.", u"Fr.", u"Sa."},
      {u"So", u"Mo", u"Di", u"Mi", u"Do", u"Fr", u"Sa"},
      {u"S", u"M", u"D", u"M", u"D", u"F", u"S"},
      u"KW"};
  return s;
}

const Kalendertexte::Sprachtexte& Kalendertexte::Oesterreichisch() {
  static const Sprachtexte s = [] {
    // Starts from a copy, so Sprache remains "de": Baue then treats the Austrian set as German and
    // leaves the morning and afternoon texts empty. Only the first month differs.
    Sprachtexte t = Deutsch();
    t.Monate[0] = u"Jänner";
    t.MonateKurz[0] = u"Jän";
    return t;
  }();
  return s;
}

const Kalendertexte::Sprachtexte& Kalendertexte::Englisch() {
  static const Sprachtexte s{
      u"en",
      {u"January", u"February", u"March", u"April", u"May", u"June", u"July", u"August", u"September", u"October",
       u"November", u"December"},
      {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"},
      {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"},
      {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"},
      {u"Su", u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa"},
      {u"S", u"M", u"T", u"W", u"T", u"F", u"S"},
      u"Wk"};
  return s;
}

// Abbreviations carry their own full stop where they have one ("janv." but "mars"), since Teil
// writes a name exactly as it stands and a pattern cannot know which ones need it.
const Kalendertexte::Sprachtexte& Kalendertexte::Franzoesisch() {
  static const Sprachtexte s{
      u"fr",
      {u"janvier", u"février", u"mars", u"avril", u"mai", u"juin", u"juillet", u"août", u"septembre", u"octobre",
       u"novembre", u"décembre"},
      {u"janv.", u"févr.", u"mars", u"avr.", u"mai", u"juin", u"juil.", u"août", u"sept.", u"oct.", u"nov.",
       u"déc."},
      {u"dimanche", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi", u"samedi"},
      {u"dim.", u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam."},
      {u"di", u"lu", u"ma", u"me", u"je", u"ve", u"sa"},
      {u"D", u"L", u"M", u"M", u"J", u"V", u"S"},
      u"Sem"};
  return s;
}

const Kalendertexte::Sprachtexte& Kalendertexte::Italienisch() {
  static const Sprachtexte s{
      u"it",
      {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto", u"settembre",
       u"ottobre", u"novembre", u"dicembre"},
      {u"gen", u"feb", u"mar", u"apr", u"mag", u"giu", u"lug", u"ago", u"set", u"ott", u"nov", u"dic"},
      {u"domenica", u"lunedì", u"martedì", u"mercoledì", u"giovedì", u"venerdì", u"sabato"},
      {u"dom", u"lun", u"mar", u"mer", u"gio", u"ven", u"sab"},
      {u"do", u"lu", u"ma", u"me", u"gi", u"ve", u"sa"},
      {u"D", u"L", u"M", u"M", u"G", u"V", u"S"},
      u"Sett"};
  return s;
}

// The comparison is exact, so "DE" or "de-CH" falls through to English, and so does an empty
// optional, which equals none of the three codes. The Austrian set shares the code "de" and is
// therefore not reachable from here.
const Kalendertexte::Sprachtexte& Kalendertexte::Fuer(std::optional<std::u16string_view> sprache) {
  if (sprache == u"de") return Deutsch();
  if (sprache == u"fr") return Franzoesisch();
  if (sprache == u"it") return Italienisch();
  return Englisch();
}

// ---------------------------------------------------------------- construction

namespace {

std::string Zahl(std::size_t n) { return std::to_string(n); }

// Demands exactly the expected count, because Teil later indexes the lists without a bounds check.
// The numbers in the messages count from 1, so index 0 is reported as "Name 1". Length is measured
// in UTF-16 units, not in visible characters.
std::vector<std::u16string> Kopiere(std::span<const std::u16string> namen, std::size_t erwartet,
                                    const char* parameter) {
  if (namen.size() != erwartet) {
    throw ArgumentFehler(
        fmt::format("Erwartet werden genau {} Namen, übergeben wurden {}.", erwartet, namen.size()), parameter);
  }
  for (std::size_t i = 0; i < namen.size(); ++i) {
    if (namen[i].empty()) throw ArgumentFehler("Name " + Zahl(i + 1) + " ist leer.", parameter);
    if (namen[i].size() > Kalenderformat::HoechsteNamenslaenge) {
      throw ArgumentFehler("Name " + Zahl(i + 1) + " ist länger als 32 Zeichen.", parameter);
    }
  }
  return {namen.begin(), namen.end()};
}

// Checks the length only; which letters the pattern holds is not looked at here. The upper limit
// matches the cut made in Formatiere, so a stored pattern is never shortened there.
void PruefeMuster(std::u16string_view muster, const char* parameter) {
  if (muster.empty()) throw ArgumentFehler("Das Muster darf nicht leer sein.", parameter);
  if (muster.size() > Kalenderformat::HoechsteMusterlaenge) {
    throw ArgumentFehler("Das Muster darf höchstens 128 Zeichen haben.", parameter);
  }
}

// Finds the first character that is neither letter nor digit: "dd.MM.yyyy" gives '.', "M/d/yyyy"
// gives '/'. A pattern of letters alone, such as "yyyyMMdd", falls back to '.'.
char16_t Trenner(std::u16string_view kurzesDatum) {
  for (std::size_t i = 0; i < kurzesDatum.size(); ++i) {
    const char16_t c = kurzesDatum[i];
    if (c == u'\\' || c == u'\'') continue;  // skipped itself; the next one is still looked at
    if (!unicode::IstBuchstabeOderZiffer(static_cast<char32_t>(c))) return c;
  }
  return u'.';
}

// Looks for an unquoted lower-case h. "h:mm tt" answers true at once, while in "HH 'h' mm" the
// quoted h is jumped over and the answer is false. A backslash hides the character after it.
bool HatZwoelfstunden(std::u16string_view zeit) {
  for (std::size_t i = 0; i < zeit.size(); ++i) {
    const char16_t c = zeit[i];
    if (c == u'\\') {
      ++i;
    } else if (c == u'\'') {
      // Jumps to the closing quote, and the loop's increment then steps past it. Without a closing
      // quote the rest counts as literal text, so no hour field can follow.
      const auto e = zeit.find(u'\'', i + 1);
      if (e == std::u16string_view::npos) return false;
      i = e;
    } else if (c == u'h') {
      return true;
    }
  }
  return false;
}

}  // namespace

// Every check comes before the plain fields are filled, and a failing one throws, so no half-valid
// format can exist. An empty name and empty morning and afternoon texts are accepted; patterns and
// the entries of the name lists must not be empty.
Kalenderformat::Kalenderformat(std::u16string_view name, std::u16string_view sprache,
                               std::span<const std::u16string> monate, std::span<const std::u16string> monateKurz,
                               std::span<const std::u16string> wochentage,
                               std::span<const std::u16string> wochentageKurz,
                               std::span<const std::u16string> wochentageKnapp,
                               std::span<const std::u16string> wochentageBuchstabe, DayOfWeek ersterWochentag,
                               Wochenzaehlung wochenzaehlung, std::u16string_view kurzesDatum,
                               std::u16string_view langesDatum, std::u16string_view monatJahr,
                               std::u16string_view kurzeZeit, std::u16string_view langeZeit,
                               std::u16string_view vormittag, std::u16string_view nachmittag) {
  if (name.size() > HoechsteNamenslaenge) throw ArgumentFehler("Der Name darf höchstens 32 Zeichen haben.", "name");
  if (sprache.size() != 2) throw ArgumentFehler("Die Sprache ist ein Kürzel aus zwei Buchstaben.", "sprache");
  if (!IstWochentag(ersterWochentag)) {
    throw BereichsFehler("ersterWochentag", std::to_string(static_cast<std::int32_t>(ersterWochentag)),
                         "Kein gültiger Wochentag.");
  }
  // A scoped enum can hold any value of its underlying type through a cast. Without this check an
  // unknown value would slip into the default branches of Woche1 and ZeugenSpalte and count as
  // VolleWoche.
  if (static_cast<std::uint8_t>(wochenzaehlung) > 3) {
    throw BereichsFehler("wochenzaehlung", std::to_string(static_cast<int>(wochenzaehlung)),
                         "Keine gültige Wochenzählung.");
  }
  monate_ = Kopiere(monate, 12, "monate");
  monateKurz_ = Kopiere(monateKurz, 12, "monateKurz");
  wochentage_ = Kopiere(wochentage, 7, "wochentage");
  wochentageKurz_ = Kopiere(wochentageKurz, 7, "wochentageKurz");
  wochentageKnapp_ = Kopiere(wochentageKnapp, 7, "wochentageKnapp");
  wochentageBuchstabe_ = Kopiere(wochentageBuchstabe, 7, "wochentageBuchstabe");
  PruefeMuster(kurzesDatum, "kurzesDatum");
  PruefeMuster(langesDatum, "langesDatum");
  PruefeMuster(monatJahr, "monatJahr");
  PruefeMuster(kurzeZeit, "kurzeZeit");
  PruefeMuster(langeZeit, "langeZeit");
  if (vormittag.size() > HoechsteNamenslaenge || nachmittag.size() > HoechsteNamenslaenge) {
    throw ArgumentFehler("Vormittag und Nachmittag dürfen höchstens 32 Zeichen haben.");
  }
  name_ = name;
  sprache_ = sprache;
  kurzesDatum_ = kurzesDatum;
  langesDatum_ = langesDatum;
  monatJahr_ = monatJahr;
  kurzeZeit_ = kurzeZeit;
  langeZeit_ = langeZeit;
  vormittag_ = vormittag;
  nachmittag_ = nachmittag;
  ersterWochentag_ = ersterWochentag;
  wochenzaehlung_ = wochenzaehlung;
  // Both values are derived once from the short patterns; the long time and long date patterns
  // have no influence on them.
  zwoelfstunden_ = HatZwoelfstunden(kurzeZeit_);
  datumstrenner_ = Trenner(kurzesDatum_);
}

// Looked up by language instead of being stored per format, so a custom format with the language
// "es" gets the English "Wk".
const std::u16string& Kalenderformat::get_WocheKurz() const { return Kalendertexte::Fuer(sprache_).WocheKurz; }

// ---------------------------------------------------------------- week numbers

namespace {

// Day numbers count from 0001-01-01 (a Monday), so the weekday (Sunday 0) is (n + 1) mod 7.
constexpr int WochentagVon(std::int64_t n) { return static_cast<int>((n + 1) % 7); }

int JahrVon(std::int64_t n) {
  return DateTime(n * TicksProTag).get_Year();
}

// The first day of week 1 of the year under a Gregorian rule with the week start f.
std::int64_t Woche1(int jahr, Wochenzaehlung regel, int f) {
  const std::int64_t neujahr = DateTime::Tagesnummer(jahr, 1, 1);
  // With Monday as week start (f = 1), 1 January 2021 is a Friday (5), so davor = (5 - 1 + 7) % 7
  // = 4. Adding 7 keeps the left operand of % from going negative when the weekday is smaller than
  // f.
  const int davor = (WochentagVon(neujahr) - f + 7) % 7;  // days of the old year in the first week
  // For 2021 with davor = 4, ErsterTag goes back to 28 December 2020, while the other two rules
  // move on to 4 January. For 2020, a Wednesday start with davor = 2, ViertageWoche begins on 30
  // December 2019 because five days of that week lie in the new year, but VolleWoche waits until 6
  // January.
  switch (regel) {
    case Wochenzaehlung::ErsterTag: return neujahr - davor;
    case Wochenzaehlung::ViertageWoche: return davor <= 3 ? neujahr - davor : neujahr + (7 - davor);
    default: return davor == 0 ? neujahr : neujahr + (7 - davor);
  }
}

}  // namespace

// Under Iso the argument ersterTag is ignored, as those weeks start on Monday. Under the other
// rules an invalid ersterTag is replaced by the format's own first weekday. The time of day drops
// out through the integer division.
std::int32_t Kalenderformat::Woche(const DateTime& datum, DayOfWeek ersterTag) const noexcept {
  const std::int64_t n = datum.get_Ticks() / TicksProTag;
  if (wochenzaehlung_ == Wochenzaehlung::Iso) {
    // Moves to the Thursday of the same Monday-based week, whose year owns the whole week. Friday
    // 1 January 2021 has the Monday-based index 4, so the result is n - 4 + 3, which is 31
    // December 2020. That is day index 365 of 2020, and 365 / 7 + 1 gives week 53.
    const std::int64_t donnerstag = n - (WochentagVon(n) + 6) % 7 + 3;
    if (donnerstag < 0 || donnerstag >= DateTime::TageBis10000) return 1;
    const int jahr = JahrVon(donnerstag);
    return static_cast<std::int32_t>((donnerstag - DateTime::Tagesnummer(jahr, 1, 1)) / 7 + 1);
  }
  const int f = static_cast<int>(IstWochentag(ersterTag) ? ersterTag : ersterWochentag_);
  int jahr = datum.get_Year();
  std::int64_t beginn = Woche1(jahr, wochenzaehlung_, f);
  // With VolleWoche and Monday, 1 January 2021 lies before 4 January, so counting restarts at 6
  // January 2020: 361 / 7 + 1 = 52. Days at the end of December are not moved the other way; they
  // keep counting on in their own year.
  if (n < beginn) {
    // The days before week 1 belong to the last week of the year before.
    if (jahr == 1) return 1;
    beginn = Woche1(--jahr, wochenzaehlung_, f);
  }
  return static_cast<std::int32_t>((n - beginn) / 7 + 1);
}

// Gives the column, from 0, whose date stands for a whole calendar row when its week number is
// asked for. It matters at the turn of the year: under ViertageWoche with Monday, the row starting
// 30 December 2019 would yield 53 from its first day, but column 3, 2 January 2020, yields 1.
std::int32_t Kalenderformat::ZeugenSpalte(Wochenzaehlung regel, DayOfWeek ersterTag) noexcept {
  switch (regel) {
    case Wochenzaehlung::Iso: {
      const std::int64_t f = static_cast<std::int32_t>(ersterTag);
      // Finds the Thursday column for a row starting on weekday f: Monday (1) gives 10 % 7 = 3,
      // Sunday (0) gives 11 % 7 = 4.
      return static_cast<std::int32_t>(((11 - f) % 7 + 7) % 7);
    }
    // If a row contains 1 January, its last day is already in the new year, so column 6 yields
    // week 1.
    case Wochenzaehlung::ErsterTag: return 6;
    case Wochenzaehlung::ViertageWoche: return 3;
    default: return 0;
  }
}

// ---------------------------------------------------------------- formatting

namespace {

// Writes whole pieces or nothing: a piece that does not fit sets the overflow mark.
struct Schreiber {
  // Borrowed from the caller, who must keep it alive and writable for kapazitaet characters. No
  // terminating zero is written.
  char16_t* ziel;
  std::size_t kapazitaet;
  std::size_t anzahl = 0;
  // Once set it stays set, even if a later, shorter piece still fits; the caller must then discard
  // the content.
  bool ueberlauf = false;

  void Zeichen(char16_t c) {
    if (anzahl < kapazitaet) {
      ziel[anzahl++] = c;
    } else {
      ueberlauf = true;
    }
  }
  void Text(std::u16string_view t) {
    // The subtraction cannot wrap, because anzahl never grows beyond kapazitaet.
    if (t.size() > kapazitaet - anzahl) {
      ueberlauf = true;
      return;
    }
    for (char16_t c : t) ziel[anzahl++] = c;
  }
  // breite is a minimum width: 5 with width 2 becomes "05", while 2024 with width 2 stays "2024".
  // Negative values are written as 0.
  void Zahl(std::int64_t wert, std::int32_t breite) {
    char16_t ziffern[24];
    int n = 0;
    std::uint64_t w = static_cast<std::uint64_t>(wert < 0 ? 0 : wert);
    // Collects the digits from the lowest up, to be written out in reverse. The body runs before
    // the test so that 0 still yields one digit.
    do {
      ziffern[n++] = static_cast<char16_t>(u'0' + w % 10);
      w /= 10;
    } while (w != 0 && n < 24);
    const std::size_t laenge = static_cast<std::size_t>(breite > n ? breite : n);
    if (laenge > kapazitaet - anzahl) {
      ueberlauf = true;
      return;
    }
    for (std::size_t i = static_cast<std::size_t>(n); i < laenge; ++i) ziel[anzahl++] = u'0';
    while (n > 0) ziel[anzahl++] = ziffern[--n];
  }
};

// lauf is the length of the letter's run in the pattern. For numbers it is the minimum width; for
// M and d, three letters select the short name and four or more the full one. Letters without a
// case write nothing.
void Teil(const Kalenderformat& f, Schreiber& s, const DateTime& datum, int jahr, int monat, int tag, char16_t buchstabe,
          std::int32_t lauf, bool ganzesJahr) {
  switch (buchstabe) {
    case u'H': s.Zahl(datum.get_Hour(), lauf); break;
    case u'h': {
      const int h = datum.get_Hour() % 12;
      // Hours 0 and 12 both become 12, and 13 becomes 1.
      s.Zahl(h == 0 ? 12 : h, lauf);
      break;
    }
    case u'm': s.Zahl(datum.get_Minute(), lauf); break;
    case u's': s.Zahl(datum.get_Second(), lauf); break;
    case u'M':
      if (lauf <= 2) {
        s.Zahl(monat, lauf);
      } else {
        s.Text(lauf == 3 ? f.get_MonateKurz()[monat - 1] : f.get_Monate()[monat - 1]);
      }
      break;
    case u'd':
      if (lauf <= 2) {
        s.Zahl(tag, lauf);
      } else {
        const auto wt = static_cast<std::size_t>(datum.get_DayOfWeek());
        s.Text(lauf == 3 ? f.get_WochentageKurz()[wt] : f.get_Wochentage()[wt]);
      }
      break;
    case u'y':
      // With ganzesJahr even "yy" shows the full year, at a width held between 4 and 5. Otherwise
      // 2005 becomes "05" for "yy" and "5" for "y", and longer runs pad the full year with zeros.
      if (ganzesJahr) {
        s.Zahl(jahr, lauf < 4 ? 4 : lauf > 5 ? 5 : lauf);
      } else if (lauf <= 2) {
        s.Zahl(jahr % 100, lauf);
      } else {
        s.Zahl(jahr, lauf);
      }
      break;
    case u't': {
      const std::u16string& text = datum.get_Hour() >= 12 ? f.get_Nachmittag() : f.get_Vormittag();
      if (lauf == 1) {
        // The text may be empty, as in the German formats, and then has no first character to
        // take.
        if (!text.empty()) s.Zeichen(text[0]);
      } else {
        s.Text(text);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

// Returns the number of characters written, or -1 if any piece did not fit, in which case the
// buffer may hold fragments. An over-long pattern is cut rather than refused, as this method is
// noexcept and cannot report it by throwing.
std::int32_t Kalenderformat::Formatiere(const DateTime& datum, std::u16string_view muster, std::span<char16_t> ziel,
                                        bool ganzesJahr) const noexcept {
  if (muster.size() > HoechsteMusterlaenge) muster = muster.substr(0, HoechsteMusterlaenge);
  Schreiber s{ziel.data(), ziel.size()};
  int jahr, monat, tag;
  datum.Datum(jahr, monat, tag);
  std::int32_t pos = 0;
  Musterzerleger::Token t;
  while (Musterzerleger::Naechster(muster, pos, ganzesJahr, t)) {
    if (t.IstFeld) {
      Teil(*this, s, datum, jahr, monat, tag, t.Buchstabe, t.Lauf, ganzesJahr);
    } else {
      for (std::int32_t i = t.TextAnfang; i < t.TextEnde; ++i) s.Zeichen(muster[static_cast<std::size_t>(i)]);
    }
  }
  return s.ueberlauf ? -1 : static_cast<std::int32_t>(s.anzahl);
}

std::u16string Kalenderformat::Formatiere(const DateTime& datum, std::u16string_view muster, bool ganzesJahr) const {
  if (muster.empty()) return {};
  char16_t puffer[1024];
  // Two pattern characters, "tt", can yield 32 characters, so a permitted pattern can outgrow the
  // stack buffer. Only then is the larger string allocated and the formatting run a second time
  // from the start.
  std::int32_t n = Formatiere(datum, muster, puffer, ganzesJahr);
  if (n >= 0) return std::u16string(puffer, static_cast<std::size_t>(n));
  std::u16string gross(4096, u'\0');
  n = Formatiere(datum, muster, std::span<char16_t>(gross.data(), gross.size()), ganzesJahr);
  if (n < 0) return {};
  gross.resize(static_cast<std::size_t>(n));
  return gross;
}

// ---------------------------------------------------------------- ready-made formats

namespace {

std::shared_ptr<const Kalenderformat> Baue(std::u16string_view name, const Kalendertexte::Sprachtexte& texte,
                                           std::u16string_view kurzesDatum, std::u16string_view langesDatum,
                                           std::u16string_view kurzeZeit, std::u16string_view langeZeit,
                                           DayOfWeek ersterTag, Wochenzaehlung regel) {
  const bool deutsch = texte.Sprache == u"de";
  return std::make_shared<const Kalenderformat>(
      name, texte.Sprache, texte.Monate, texte.MonateKurz, texte.Wochentage, texte.WochentageKurz,
      texte.WochentageKnapp, texte.WochentageBuchstabe, ersterTag, regel, kurzesDatum, langesDatum, u"MMMM yyyy",
      kurzeZeit, langeZeit, deutsch ? u"" : u"AM", deutsch ? u"" : u"PM");
}

// Declared ahead because Vorlagen calls it before its definition; both unnamed namespaces are the
// same one within this source file.
void MeldeSprachwechselAn();

}  // namespace

// The order is part of the contract: StandardFuer picks entries by position, so inserting or
// moving one means adjusting its indices.
const std::array<std::shared_ptr<const Kalenderformat>, Kalenderformat::AnzahlVorlagen>& Kalenderformat::Vorlagen() {
  static const std::array<std::shared_ptr<const Kalenderformat>, AnzahlVorlagen> vorlagen = [] {
    using K = Kalendertexte;
    constexpr auto Mo = DayOfWeek::Monday;
    constexpr auto Iso = Wochenzaehlung::Iso;
    return std::array<std::shared_ptr<const Kalenderformat>, AnzahlVorlagen>{
        Baue(u"de-CH", K::Deutsch(), u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"de-DE", K::Deutsch(), u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"de-AT", K::Oesterreichisch(), u"dd.MM.yyyy", u"dddd, d. MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"fr-CH", K::Franzoesisch(), u"dd.MM.yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"fr-FR", K::Franzoesisch(), u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"it-CH", K::Italienisch(), u"dd.MM.yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"it-IT", K::Italienisch(), u"dd/MM/yyyy", u"dddd d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"en-CH", K::Englisch(), u"dd.MM.yyyy", u"dddd, d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"en-GB", K::Englisch(), u"dd/MM/yyyy", u"dddd, d MMMM yyyy", u"HH:mm", u"HH:mm:ss", Mo, Iso),
        Baue(u"en-US", K::Englisch(), u"M/d/yyyy", u"dddd, MMMM d, yyyy", u"h:mm tt", u"h:mm:ss tt",
             DayOfWeek::Sunday, Wochenzaehlung::ErsterTag),
    };
  }();
  // Runs on every call but subscribes only once.
  MeldeSprachwechselAn();
  return vorlagen;
}

// Chooses the Swiss variant for each language: index 0 is de-CH, 3 fr-CH, 5 it-CH and 7 en-CH,
// which also serves unknown and absent languages. The reference points into the static array.
const std::shared_ptr<const Kalenderformat>& Kalenderformat::StandardFuer(std::optional<std::u16string_view> sprache) {
  const auto& v = Vorlagen();
  if (sprache == u"de") return v[0];
  if (sprache == u"fr") return v[3];
  if (sprache == u"it") return v[5];
  return v[7];
}

// Nothing is cached, so the result follows a language change at the next call; keep a copy of the
// shared_ptr where one format must stay in use.
const std::shared_ptr<const Kalenderformat>& Kalenderformat::Aktuell() {
  return StandardFuer(Standardtexte::get_Sprache());
}

// ---------------------------------------------------------------- AktuellGeaendert

namespace {

struct Abonnenten {
  struct Ziel {
    // Held weakly, so a subscription does not prolong the target's life. A handler that captures a
    // shared_ptr to its own target would defeat this, as the table owns the handler.
    std::weak_ptr<const void> objekt;
    std::vector<std::function<void()>> handler;
  };
  std::mutex lock;
  std::vector<std::function<void()>> ohneZiel;
  std::vector<Ziel> ziele;

  // Drops the entries of targets that are gone; called with the lock held.
  void Raeume() {
    std::erase_if(ziele, [](const Ziel& z) { return z.objekt.expired(); });
  }
};

Abonnenten& Tabelle() {
  static Abonnenten* t = new Abonnenten();  // handlers may run while statics are torn down
  return *t;
}

void MeldeSprachwechselAn() {
  // Initialising a local static happens exactly once, even with several threads. The Abo is never
  // deleted, so its destructor does not run and cannot end the subscription.
  static const bool angemeldet = [] {
    static Abo* abo = new Abo(Standardtexte::add_SpracheGeaendert([] { Kalenderformat::SpracheHatGewechselt(); }));
    (void)abo;
    return true;
  }();
  (void)angemeldet;
}

}  // namespace

void Kalenderformat::add_AktuellGeaendert(std::function<void()> handler) {
  // An empty function would throw when called, so it is dropped here.
  if (!handler) return;
  // Done before the mutex is taken: SpracheHatGewechselt locks the same non-recursive mutex, so
  // foreign code should not run while it is held.
  MeldeSprachwechselAn();
  auto& t = Tabelle();
  std::lock_guard sperre(t.lock);
  // Entries without a target are never pruned and stay for the rest of the program.
  t.ohneZiel.push_back(std::move(handler));
}

void Kalenderformat::add_AktuellGeaendert(const std::shared_ptr<const void>& ziel, std::function<void()> handler) {
  if (!handler) return;
  if (!ziel) {
    add_AktuellGeaendert(std::move(handler));
    return;
  }
  MeldeSprachwechselAn();
  auto& t = Tabelle();
  std::lock_guard sperre(t.lock);
  for (auto& z : t.ziele) {
    // Compares owners, not addresses: if neither sorts before the other, both share one control
    // block. Several handlers of one target thus gather in a single entry.
    if (!z.objekt.owner_before(ziel) && !ziel.owner_before(z.objekt) && !z.objekt.expired()) {
      z.handler.push_back(std::move(handler));
      return;
    }
  }
  t.Raeume();
  t.ziele.push_back({ziel, {std::move(handler)}});
}

// Copies the handlers under the lock and calls them after releasing it, so a handler may itself
// subscribe without blocking. Such a new handler is first called at the next change. Handlers
// without a target run first, then those of each target in the order of registration.
void Kalenderformat::SpracheHatGewechselt() {
  std::vector<std::function<void()>> aufzurufen;
  std::vector<std::shared_ptr<const void>> halten;  // keeps targets alive while their handlers run
  {
    auto& t = Tabelle();
    std::lock_guard sperre(t.lock);
    aufzurufen = t.ohneZiel;
    t.Raeume();
    for (const auto& z : t.ziele) {
      // A target can still disappear on another thread after Raeume, so each one is locked again
      // and skipped if gone.
      auto objekt = z.objekt.lock();
      if (!objekt) continue;
      halten.push_back(std::move(objekt));
      aufzurufen.insert(aufzurufen.end(), z.handler.begin(), z.handler.end());
    }
  }
  for (const auto& h : aufzurufen) {
    // Caught per handler, so one that throws does not keep the rest from being notified.
    try {
      h();
    } catch (...) {
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
  }
}

// Counts living targets, not handlers: two handlers on one target count as 1, and those without a
// target do not count.
std::size_t Kalenderformat::ZieleAngemeldet() {
  auto& t = Tabelle();
  std::lock_guard sperre(t.lock);
  t.Raeume();
  return t.ziele.size();
}

}  // namespace ostrel::ui
