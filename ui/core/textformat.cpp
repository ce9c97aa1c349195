/*
 * Formats values as text by culture: numbers by a letter with an optional precision, other values
 * by their own text. Formatiere scans a composite format and hands each placeholder to
 * FormatiereWert, which parses letter and precision and leaves numbers to Zahl. There a number
 * becomes decimal digits with an exponent (Ziffern), and rounding to a precision works on those
 * digits instead of on the double. Fest, Wissenschaftlich and Allgemein lay the digits out. A
 * format that cannot be applied ends in Fehler, which throws.
 */
#include "ui/core/textformat.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {

struct Kultur {
  char16_t komma = u'.';
  std::u16string gruppe = u",";
  std::u16string prozent = u"%";  // after the number, with its spacing
};

Kultur KulturVon(std::u16string_view name) {
  // Only the part before the first - or _ counts, so de-DE and de_AT both give de; without a
  // separator, min turns npos into the whole length.
  const std::u16string_view sprache = name.substr(0, std::min(name.find_first_of(u"-_"), name.size()));
  auto ist = [&](std::u16string_view s) { return GleichOhneFall(sprache, s); };
  if (ist(u"de")) return {u',', u".", u"\u00A0%"};
  if (ist(u"fr")) return {u',', u"\u202F", u"\u00A0%"};
  if (ist(u"it")) return {u',', u".", u"%"};
  return {};
}

[[noreturn]] void Fehler(std::u16string_view format, std::string grund) {
  throw FormatFehler("Das Format „" + Utf16ZuUtf8(format) + "“ ist nicht anwendbar: " + std::move(grund));
}

// The exact decimal digits of a finite magnitude: value = 0.d1d2d3… × 10^exponent
// (digits without leading zeros; "" for zero).
struct Ziffern {
  std::string d;
  std::int32_t exponent = 0;
  bool negativ = false;

  // Brings the digits to one normal form: 0050 with exponent 3 becomes 5 with exponent 1. Zero
  // ends as no digits and exponent 0, which the layout functions recognise by d.empty().
  void Kuerze() {
    while (!d.empty() && d.back() == '0') d.pop_back();
    std::size_t i = 0;
    while (i < d.size() && d[i] == '0') ++i;
    d.erase(0, i);
    exponent -= static_cast<std::int32_t>(i);
    if (d.empty()) exponent = 0;
  }
  // Rounds half away from zero so that `anzahl` digits remain (anzahl may be <= 0).
  void RundeAuf(std::int32_t anzahl) {
    // The value is below a tenth of the last kept place and cannot reach its half: 0.0009 to two
    // decimals arrives with -1 and becomes zero.
    if (anzahl < 0) {
      d.clear();
      exponent = 0;
      return;
    }
    if (static_cast<std::size_t>(anzahl) >= d.size()) return;
    // The first dropped digit alone decides. For 0.5 without decimals no digit is kept, so the
    // carry loop does not run and the 1 inserted below is the result.
    const bool auf = d[static_cast<std::size_t>(anzahl)] >= '5';
    d.resize(static_cast<std::size_t>(anzahl));
    if (auf) {
      std::int32_t i = anzahl - 1;
      for (; i >= 0; --i) {
        if (d[static_cast<std::size_t>(i)] == '9') {
          d[static_cast<std::size_t>(i)] = '0';
        } else {
          ++d[static_cast<std::size_t>(i)];
          break;
        }
      }
      // The carry passed through nothing but nines: 9.99 to one decimal goes from 99 to 00, then
      // to 100 with exponent 2, which Kuerze shortens to 1, meaning 10.
      if (i < 0) {
        d.insert(d.begin(), '1');
        ++exponent;
      }
    }
    Kuerze();
  }
  // The digit at decimal position p (0 = first digit left of the point counting
  // leftwards is -1 …): digit of 10^k.
  char Stelle(std::int32_t k) const {
    // 12.5 is 125 with exponent 2: k = 1 gives index 0 and k = -1 index 2. Places outside the
    // stored digits read as 0.
    const std::int32_t i = exponent - 1 - k;
    return i >= 0 && static_cast<std::size_t>(i) < d.size() ? d[static_cast<std::size_t>(i)] : '0';
  }
};

// kurz: the shortest digits that read back as the same double, else the exact ones.
Ziffern AusDouble(double w, bool kurz) {
  Ziffern z;
  z.negativ = std::signbit(w);
  w = std::fabs(w);
  if (w == 0) return z;
  // 767 significant digits hold every double exactly.
  char puffer[900];
  auto [ende, fehler] = kurz ? std::to_chars(puffer, puffer + sizeof puffer, w, std::chars_format::scientific)
                             : std::to_chars(puffer, puffer + sizeof puffer, w, std::chars_format::scientific, 770);
  (void)fehler;
  const std::string_view t(puffer, static_cast<std::size_t>(ende - puffer));
  const std::size_t e = t.find('e');
  // 15 arrives as 1.5e+01: digits 1 and 5 are joined without the point, and as the form here is
  // 0.15 × 10^2, the exponent is one higher than written. A lone digit, as in 5e+00, has no point
  // to skip.
  z.d = std::string(1, t[0]) + (e > 2 ? std::string(t.substr(2, e - 2)) : std::string());
  z.exponent = std::stoi(std::string(t.substr(e + 1))) + 1;
  z.Kuerze();
  return z;
}

Ziffern AusGanzzahl(std::int64_t w) {
  Ziffern z;
  z.negativ = w < 0;
  // Negating in unsigned arithmetic also covers the smallest int64, whose magnitude does not fit
  // the signed type.
  const std::uint64_t betrag = w < 0 ? ~static_cast<std::uint64_t>(w) + 1 : static_cast<std::uint64_t>(w);
  z.d = std::to_string(betrag);
  z.exponent = static_cast<std::int32_t>(z.d.size());
  z.Kuerze();
  return z;
}

// Integer part with optional groups, then `stellen` decimals.
std::u16string Fest(const Ziffern& z0, std::int32_t stellen, bool gruppen, const Kultur& k) {
  Ziffern z = z0;
  // exponent + stellen counts the digits down to the last decimal. The highest place is read
  // afterwards, because rounding can add one: 999.6 without decimals becomes 1000.
  z.RundeAuf(z.exponent + stellen);
  std::u16string aus;
  const std::int32_t hoechste = std::max(z.exponent, 1);
  for (std::int32_t p = hoechste - 1; p >= 0; --p) {
    aus += static_cast<char16_t>(z.Stelle(p));
    if (gruppen && p > 0 && p % 3 == 0) aus += k.gruppe;
  }
  if (stellen > 0) {
    aus += k.komma;
    for (std::int32_t p = -1; p >= -stellen; --p) aus += static_cast<char16_t>(z.Stelle(p));
  }
  return aus;
}

std::u16string Exponent(std::int32_t e, bool gross, std::int32_t mindest) {
  std::u16string aus(1, gross ? u'E' : u'e');
  aus += e < 0 ? u'-' : u'+';
  std::string t = std::to_string(e < 0 ? -e : e);
  while (static_cast<std::int32_t>(t.size()) < mindest) t.insert(t.begin(), '0');
  return aus + Utf8ZuUtf16(t);
}

// d.ddd…E+xxx with `stellen` decimals (z already rounded when `runden`).
std::u16string Wissenschaftlich(Ziffern z, std::int32_t stellen, bool runden, bool gross, std::int32_t mindest,
                                const Kultur& k) {
  // Rounding comes before the exponent is read, since it can raise it: 9.99 with one decimal
  // becomes 1.0E+001.
  if (runden) z.RundeAuf(stellen + 1);
  std::u16string aus;
  const std::int32_t e = z.d.empty() ? 0 : z.exponent - 1;
  aus += static_cast<char16_t>(z.d.empty() ? '0' : z.d[0]);
  if (stellen > 0) {
    aus += k.komma;
    for (std::int32_t i = 1; i <= stellen; ++i)
      aus += static_cast<char16_t>(static_cast<std::size_t>(i) < z.d.size() ? z.d[static_cast<std::size_t>(i)] : '0');
  }
  return aus + Exponent(e, gross, mindest);
}

// The general form: shortest for doubles without precision, else `genau` significant digits.
std::u16string Allgemein(Ziffern z, std::int32_t genau, bool gross, const Kultur& k) {
  if (genau > 0) z.RundeAuf(genau);
  const std::int32_t grenze = genau > 0 ? genau : 15;
  const std::int32_t e = z.d.empty() ? 0 : z.exponent - 1;
  // Without a precision, 1e15 becomes 1E+15 and 0.00001 becomes 1E-05, while 0.0001 stays plain.
  // With G3, 1234.5 rounds to digits 123 with e = 3, hence 1.23E+03.
  if (!z.d.empty() && (e >= grenze || e <= -5)) {
    const std::int32_t stellen = static_cast<std::int32_t>(z.d.size()) - 1;
    return Wissenschaftlich(z, stellen, false, gross, 2, k);
  }
  const std::int32_t stellen = std::max(0, static_cast<std::int32_t>(z.d.size()) - z.exponent);
  return Fest(z, stellen, false, k);
}

std::u16string Zahl(const Wert& wert, char16_t art, std::int32_t genau, bool hatGenau, std::u16string_view format,
                    const Kultur& k) {
  const bool ganz = wert.get_Art() == Wert::Art::Ganzzahl;
  const bool gross = art >= u'A' && art <= u'Z';
  const char16_t a = gross ? art : static_cast<char16_t>(art - u'a' + u'A');
  if (!ganz) {
    const double d = *wert.Als<double>();
    if (a == u'D' || a == u'X') Fehler(format, "Ganzzahlformat für eine Kommazahl.");
    // Has to come before AusDouble, which looks for an e that the text of NaN and infinity lacks.
    if (std::isnan(d)) return u"NaN";
    if (std::isinf(d)) return d > 0 ? u"∞" : u"-∞";
  }
  // Only G without a positive precision takes the shortest digits. Other forms round the exact
  // ones: the double for 2.675 lies slightly below it, so F2 gives 2.67.
  const bool kuerzeste = a == u'G' && !(hatGenau && genau > 0);
  Ziffern z = ganz ? AusGanzzahl(*wert.Als<std::int64_t>()) : AusDouble(*wert.Als<double>(), kuerzeste);
  std::u16string betrag;
  switch (a) {
    case u'N': betrag = Fest(z, hatGenau ? genau : 2, true, k); break;
    case u'F': betrag = Fest(z, hatGenau ? genau : 2, false, k); break;
    case u'P':
      // Multiplies by 100 without rounding. Zero must keep exponent 0, or Fest would print two
      // zeros before the decimal mark.
      if (!z.d.empty()) z.exponent += 2;
      betrag = Fest(z, hatGenau ? genau : 2, true, k) + k.prozent;
      break;
    case u'E': betrag = Wissenschaftlich(z, hatGenau ? genau : 6, true, gross, 3, k); break;
    case u'G': betrag = Allgemein(z, hatGenau ? genau : 0, gross, k); break;
    case u'D': {
      // The precision is a minimum digit count without the sign: -42 with D5 gives -00042.
      betrag = Fest(z, 0, false, k);
      while (static_cast<std::int32_t>(betrag.size()) < genau) betrag.insert(betrag.begin(), u'0');
      break;
    }
    case u'X': {
      const auto u = static_cast<std::uint64_t>(*wert.Als<std::int64_t>());
      char puffer[32];
      auto [ende, f] = std::to_chars(puffer, puffer + sizeof puffer, u, 16);
      (void)f;
      std::string t(puffer, ende);
      if (gross)
        for (char& c : t) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
      while (static_cast<std::int32_t>(t.size()) < genau) t.insert(t.begin(), '0');
      return Utf8ZuUtf16(t);  // the bit pattern carries its sign
    }
    default: Fehler(format, "unbekanntes Zahlformat.");
  }
  // A value that rounds to zero shows no sign.
  bool null = true;
  for (char16_t c : betrag)
    if (c >= u'1' && c <= u'9') null = false;
  return z.negativ && !null ? u"-" + betrag : betrag;
}

}  // namespace

std::u16string Textformat::Zusammengesetzt(std::u16string_view format) {
  // A bare format such as N2 becomes {0:N2}; one containing an opening brace is taken as composite
  // already.
  if (format.find(u'{') != std::u16string_view::npos) return std::u16string(format);
  return u"{0:" + std::u16string(format) + u"}";
}

std::u16string Textformat::FormatiereWert(std::u16string_view kultur, const Wert& wert, std::u16string_view format) {
  const Wert::Art art = wert.get_Art();
  // For values other than numbers the format is ignored, not even checked.
  if (art != Wert::Art::Zahl && art != Wert::Art::Ganzzahl) return wert.get_Text().value_or(u"");
  const Kultur k = KulturVon(kultur);
  if (format.empty()) format = u"G";
  const char16_t buchstabe = format[0];
  std::int32_t genau = 0;
  bool hatGenau = false;
  if (format.size() > 1) {
    // Leaves precisions 0 to 99; a picture such as 0.00 is refused here.
    if (format.size() > 3) Fehler(format, "die Genauigkeit hat mehr als zwei Ziffern.");
    for (char16_t c : format.substr(1)) {
      if (c < u'0' || c > u'9') Fehler(format, "die Genauigkeit ist keine Zahl.");
      genau = genau * 10 + (c - u'0');
    }
    hatGenau = true;
  }
  return Zahl(wert, buchstabe, genau, hatGenau, format, k);
}

std::u16string Textformat::Formatiere(std::u16string_view kultur, std::u16string_view format,
                                      std::span<const Wert> werte) {
  std::u16string aus;
  const std::size_t n = format.size();
  auto ziffer = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  for (std::size_t i = 0; i < n;) {
    const char16_t c = format[i];
    if (c == u'}') {
      if (i + 1 < n && format[i + 1] == u'}') {
        aus += u'}';
        i += 2;
        continue;
      }
      Fehler(format, "eine schließende Klammer ohne öffnende.");
    }
    if (c != u'{') {
      aus += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == u'{') {
      aus += u'{';
      i += 2;
      continue;
    }
    ++i;
    if (i >= n || !ziffer(format[i])) Fehler(format, "nach „{“ fehlt die Nummer des Werts.");
    std::int64_t index = 0;
    while (i < n && ziffer(format[i])) {
      index = index * 10 + (format[i] - u'0');
      // Tested after each digit, so a long run of digits cannot overflow the index.
      if (index > HoechsterIndex) Fehler(format, "die Nummer des Werts ist zu groß.");
      ++i;
    }
    while (i < n && format[i] == u' ') ++i;
    std::int64_t breite = 0;
    if (i < n && format[i] == u',') {
      ++i;
      while (i < n && format[i] == u' ') ++i;
      const bool links = i < n && format[i] == u'-';
      if (links) ++i;
      if (i >= n || !ziffer(format[i])) Fehler(format, "nach „,“ fehlt die Breite.");
      while (i < n && ziffer(format[i])) {
        breite = breite * 10 + (format[i] - u'0');
        if (breite > HoechsteBreite) Fehler(format, "die Breite ist größer als 10000.");
        ++i;
      }
      while (i < n && format[i] == u' ') ++i;
      if (links) breite = -breite;
    }
    std::u16string_view teilformat;
    if (i < n && format[i] == u':') {
      const std::size_t anfang = ++i;
      while (i < n && format[i] != u'}') {
        if (format[i] == u'{') Fehler(format, "„{“ im Format eines Werts.");
        ++i;
      }
      teilformat = format.substr(anfang, i - anfang);
    }
    if (i >= n || format[i] != u'}') Fehler(format, "ein Platzhalter ist nicht geschlossen.");
    ++i;
    if (static_cast<std::size_t>(index) >= werte.size()) Fehler(format, "zur Nummer gibt es keinen Wert.");
    const std::u16string text = FormatiereWert(kultur, werte[static_cast<std::size_t>(index)], teilformat);
    // {0,8:N2} with 3.14159 puts four spaces before 3.14, {0,-8:N2} puts them after it. Text
    // longer than the width is kept whole.
    const std::size_t fuell = static_cast<std::size_t>(std::abs(breite)) > text.size()
                                  ? static_cast<std::size_t>(std::abs(breite)) - text.size()
                                  : 0;
    if (breite > 0) aus.append(fuell, u' ');
    aus += text;
    if (breite < 0) aus.append(fuell, u' ');
    // Tested at each placeholder to stop growth early; the test after the loop catches trailing
    // literal text.
    if (aus.size() > HoechsteLaenge) Fehler(format, "das Ergebnis ist länger als 1048576 Zeichen.");
  }
  if (aus.size() > HoechsteLaenge) Fehler(format, "das Ergebnis ist länger als 1048576 Zeichen.");
  return aus;
}

}  // namespace ostrel::ui
