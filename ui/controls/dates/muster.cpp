/*
 * Cuts date patterns into tokens and turns typed text into a date with their help. Lies splits the
 * text into runs of digits and letters, takes the month name out of the words and deals the
 * numbers to day, month and year in the order that Reihenfolge reads from the pattern through
 * Naechster. ZweistelligesJahr completes a short year. Pruefe adds the range and block checks and
 * reports a failure kind, which Meldung turns into text. Nothing is kept between calls; today's
 * date comes from the caller.
 */
#include "ui/controls/dates/muster.h"

#include <array>

#include "base/text.h"
#include "base/unicode.h"
#include "ui/controls/dates/kalenderformat.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

// The caller starts at position 0 and repeats until false. A token's Ende lies at least one past
// its Anfang, so such a loop ends on any pattern.
bool Musterzerleger::Naechster(std::u16string_view muster, std::int32_t& position, bool ganzesJahr,
                               Token& token) noexcept {
  const auto n = static_cast<std::int32_t>(muster.size());
  if (position < 0) position = 0;
  if (position >= n) return false;
  const std::int32_t p = position;
  const char16_t c = muster[static_cast<std::size_t>(p)];
  token = Token{};
  token.Anfang = p;
  if (IstFeld(c)) {
    // Outside whole-year mode a longer run splits: "yyyyyy" gives a field of 5 and one of 1, "HHH"
    // gives 2 and 1.
    const bool ohneGrenze = ganzesJahr && c == u'y';
    const std::int32_t grenze = MaxLauf(c);
    std::int32_t e = p + 1;
    while (e < n && muster[static_cast<std::size_t>(e)] == c && (ohneGrenze || e - p < grenze)) ++e;
    token.IstFeld = true;
    token.Buchstabe = c;
    token.Lauf = e - p;
    token.Ende = e;
  } else if (c == u'\'' || c == u'"') {
    // An unclosed quote takes the rest of the pattern as text; the other quote character inside is
    // plain text.
    std::int32_t e = p + 1;
    while (e < n && muster[static_cast<std::size_t>(e)] != c) ++e;
    token.TextAnfang = p + 1;
    token.TextEnde = e;
    token.Ende = e < n ? e + 1 : n;
  } else if (c == u'%') {
    // A percent sign makes the next letter a field of length 1 whatever follows, so "%dd" is two
    // fields "d". Before anything else it yields an empty literal.
    if (p + 1 < n && IstFeld(muster[static_cast<std::size_t>(p + 1)])) {
      token.IstFeld = true;
      token.Buchstabe = muster[static_cast<std::size_t>(p + 1)];
      token.Lauf = 1;
      token.Ende = p + 2;
    } else {
      token.TextAnfang = token.TextEnde = p + 1;
      token.Ende = p + 1;
    }
  } else if (c == u'\\' && p + 1 < n) {
    token.TextAnfang = p + 1;
    token.TextEnde = p + 2;
    token.Ende = p + 2;
  } else {
    token.TextAnfang = p;
    token.TextEnde = p + 1;
    token.Ende = p + 1;
  }
  position = token.Ende;
  return true;
}

std::int32_t Datumsleser::ZweistelligesJahr(std::int32_t zweistellig, std::int32_t tag, std::int32_t monat,
                                            const DateTime& heute) noexcept {
  int hj, hm, ht;
  heute.Datum(hj, hm, ht);
  // The pivot: today 80 years ago (29 February moves to the 28th in a common year).
  int pj = 1, pm = 1, pt = 1;
  if (hj > 80) {
    pj = hj - 80;
    pm = hm;
    pt = ht > DateTime::TageImMonat(pj, pm) ? DateTime::TageImMonat(pj, pm) : ht;
  }
  // With today 10 May 2024 the pivot is 10 May 1944: 44 first becomes 1944, stays there from 10
  // May on and moves to 2044 for 9 May and earlier; 43 becomes 2043.
  std::int32_t jahr = pj - pj % 100 + zweistellig;
  const bool davor = jahr < pj || (jahr == pj && (monat < pm || (monat == pm && tag < pt)));
  if (davor) jahr += 100;
  return jahr;
}

namespace {

struct Stueck {
  bool zahl;
  std::size_t anfang, ende;
};

bool IstZiffer(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IstBuchstabe(char16_t c) { return unicode::IstBuchstabe(static_cast<char32_t>(c)); }

// The order of day ('d'), month ('M') and year ('y') in the pattern, missing ones after.
std::array<char16_t, 3> Reihenfolge(std::u16string_view muster) {
  std::array<char16_t, 3> r{};
  int n = 0;
  auto Dazu = [&](char16_t c) {
    for (int i = 0; i < n; ++i) {
      if (r[static_cast<std::size_t>(i)] == c) return;
    }
    if (n < 3) r[static_cast<std::size_t>(n++)] = c;
  };
  std::int32_t pos = 0;
  Musterzerleger::Token t;
  while (Musterzerleger::Naechster(muster, pos, false, t)) {
    if (!t.IstFeld) continue;
    // Three or more "d" are a weekday name and say nothing about where the day number stands:
    // "dddd, MMMM d" puts the month first.
    if ((t.Buchstabe == u'd' && t.Lauf <= 2) || t.Buchstabe == u'M' || t.Buchstabe == u'y') Dazu(t.Buchstabe);
  }
  for (char16_t c : {u'd', u'M', u'y'}) Dazu(c);
  return r;
}

bool PasstName(std::u16string_view wort, std::u16string_view name) {
  if (GleichOhneFall(wort, name)) return true;
  // Words cut from the typed text hold letters only, so a short name such as "Jan." can match only
  // without its dot.
  if (!name.empty() && name.back() == u'.') return GleichOhneFall(wort, name.substr(0, name.size() - 1));
  return false;
}

}  // namespace

std::optional<DateTime> Datumsleser::Lies(std::u16string_view text, const Kalenderformat& format,
                                          std::u16string_view muster, const DateTime& heute) {
  if (text.size() > HoechsteLaenge) return std::nullopt;
  // Cut into runs of digits and runs of letters.
  std::array<Stueck, 16> stuecke{};
  std::size_t anzahl = 0;
  for (std::size_t i = 0; i < text.size();) {
    const bool zahl = IstZiffer(text[i]);
    if (!zahl && !IstBuchstabe(text[i])) {
      ++i;
      continue;
    }
    std::size_t e = i + 1;
    while (e < text.size() && (zahl ? IstZiffer(text[e]) : IstBuchstabe(text[e]))) ++e;
    if (anzahl == stuecke.size()) return std::nullopt;
    stuecke[anzahl++] = {zahl, i, e};
    i = e;
  }
  std::optional<std::int32_t> monatsname;
  std::array<std::u16string_view, 3> zahlen{};
  std::size_t zahlenAnzahl = 0;
  for (std::size_t k = 0; k < anzahl; ++k) {
    const std::u16string_view s = text.substr(stuecke[k].anfang, stuecke[k].ende - stuecke[k].anfang);
    if (stuecke[k].zahl) {
      if (zahlenAnzahl == zahlen.size()) return std::nullopt;
      zahlen[zahlenAnzahl++] = s;
      continue;
    }
    bool erkannt = false;
    for (std::int32_t m = 0; m < 12 && !erkannt; ++m) {
      // Full and short name are tested in one step, so a month spelt alike in both counts once; a
      // second month word fails the text.
      if (PasstName(s, format.get_Monate()[static_cast<std::size_t>(m)]) ||
          PasstName(s, format.get_MonateKurz()[static_cast<std::size_t>(m)])) {
        if (monatsname) return std::nullopt;
        monatsname = m + 1;
        erkannt = true;
      }
    }
    for (std::size_t w = 0; w < 7 && !erkannt; ++w) {
      erkannt = PasstName(s, format.get_Wochentage()[w]) || PasstName(s, format.get_WochentageKurz()[w]);
    }
    if (!erkannt) return std::nullopt;
  }
  const auto reihe = Reihenfolge(muster);
  std::optional<std::u16string_view> tag, monat, jahr;
  // In the order d, M, y the run "240524" gives 24, 05 and 24; in the order y, M, d "20240524"
  // gives 2024, 05 and 24.
  if (zahlenAnzahl == 1 && !monatsname && (zahlen[0].size() == 6 || zahlen[0].size() == 8)) {
    // One run of digits: two for the day, two for the month, the rest for the year, in
    // the pattern's order.
    std::size_t p = 0;
    for (char16_t f : reihe) {
      const std::size_t breite = f == u'y' ? zahlen[0].size() - 4 : 2;
      const auto teil = zahlen[0].substr(p, breite);
      p += breite;
      (f == u'd' ? tag : f == u'M' ? monat : jahr) = teil;
    }
  } else {
    std::size_t z = 0;
    for (char16_t f : reihe) {
      // A named month uses up no number: "5 Mai 2024" in the order d, M, y gives 5 to the day and
      // 2024 to the year.
      if (f == u'M' && monatsname) continue;
      if (z < zahlenAnzahl) (f == u'd' ? tag : f == u'M' ? monat : jahr) = zahlen[z++];
    }
    if (z < zahlenAnzahl) return std::nullopt;
  }
  if (!tag || (!monat && !monatsname)) return std::nullopt;
  auto Zahl = [](std::u16string_view s) -> std::int32_t {
    // Five digits at most keep the number within 32 bits; the -1 for a longer run is no valid day
    // or month.
    if (s.size() > 5) return -1;
    std::int32_t n = 0;
    for (char16_t c : s) n = n * 10 + (c - u'0');
    return n;
  };
  const std::int32_t t = Zahl(*tag);
  const std::int32_t m = monatsname ? *monatsname : Zahl(*monat);
  std::int32_t j = heute.get_Year();
  if (jahr) {
    if (jahr->size() > 4) return std::nullopt;
    j = Zahl(*jahr);
    if (jahr->size() <= 2) {
      if (m < 1 || m > 12 || t < 1 || t > 31) return std::nullopt;
      j = ZweistelligesJahr(j, t, m, heute);
    }
  }
  return DateTime::Versuche(j, m, t, 0, 0, 0, heute.get_Kind());
}

Datumsleser::Ergebnis Datumsleser::Pruefe(std::u16string_view text, const Kalenderformat& format,
                                          std::u16string_view muster, const DateTime& heute,
                                          std::optional<DateTime> minimum, std::optional<DateTime> maximum,
                                          const std::function<bool(const DateTime&)>& gesperrt) {
  Ergebnis e;
  if (TrimmeAnsicht(text).empty()) return e;
  const auto d = Lies(text, format, muster, heute);
  // Both limits are cut to their day before comparing, so a minimum of 10 May 15:00 still admits
  // 10 May. The block function comes last and sees only readable dates within the limits.
  if (!d) {
    e.Fehler = Fehler::Unlesbar;
  } else if ((minimum && *d < minimum->get_Date()) || (maximum && *d > maximum->get_Date())) {
    e.Fehler = Fehler::Ausserhalb;
  } else if (gesperrt && gesperrt(*d)) {
    e.Fehler = Fehler::Gesperrt;
  } else {
    e.Datum = d;
  }
  return e;
}

std::u16string Datumsleser::Ergebnis::Meldung() const {
  // Before "::" only types and namespaces are looked up, so the cases mean the enum although the
  // member has the same name.
  switch (Fehler) {
    case Fehler::Unlesbar: return Standardtexte::Text(Standardtext::DatumUnlesbar);
    case Fehler::Ausserhalb: return Standardtexte::Text(Standardtext::DatumAusserhalb);
    case Fehler::Gesperrt: return Standardtexte::Text(Standardtext::DatumGesperrt);
    default: return {};
  }
}

}  // namespace ostrel::ui
