/*
 * Parses a condition by recursive descent. TryLies checks the text's size and starts at Oder,
 * which descends through Und, Nicht and Vergleich to Wert; a parenthesis in Wert leads back to
 * Oder. The levels share one read position and one error slot in Leser. A null node means that an
 * error has already been recorded, so callers just pass it up.
 */
#include "extensions/wenn_ausdruck.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/text.h"
#include "base/unicode.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions {

namespace {

// Words run across "-" and ".", so "a-b" is one key and not a subtraction, and "-1.5" reaches the
// number readers in one piece.
bool IstWortzeichen(char c) { return zeichen::IstNamenszeichen(c); }

// The whole word as a signed 32-bit number: an optional "-" and decimal digits.
std::optional<std::int32_t> AlsGanzzahl(std::string_view wort) {
  // Skips the sign for the digit check only; from_chars reads it again below. An empty word and a
  // lone "-" end here.
  std::size_t i = (!wort.empty() && wort[0] == '-') ? 1 : 0;
  if (i == wort.size()) return std::nullopt;
  for (std::size_t j = i; j < wort.size(); ++j)
    if (!IstAsciiZiffer(wort[j])) return std::nullopt;
  std::int32_t wert = 0;
  auto [ende, fehler] = std::from_chars(wort.data(), wort.data() + wort.size(), wert);
  // A value beyond 32 bits is refused here, and Wert then tries it as a floating-point number:
  // 2147483647 stays an integer, 2147483648 becomes a double.
  if (fehler != std::errc() || ende != wort.data() + wort.size()) return std::nullopt;
  return wert;
}

// The whole word as a finite floating-point number: "-"? digits ("." digits)?
// (("e"|"E") "-"? digits)?, with at least one digit before the exponent. A word cannot
// hold "+", so an exponent sign can only be "-".
std::optional<double> AlsGleitzahl(std::string_view wort) {
  std::size_t i = 0;
  if (i < wort.size() && wort[i] == '-') ++i;
  std::size_t ganz = 0, fuehrendeNullen = 0, bruchNullen = 0;
  // True as long as only zeros were read. The zeros before the first other digit are counted
  // apart, because the out-of-range case below needs the number's true magnitude.
  bool nochNull = true;
  for (; i < wort.size() && IstAsciiZiffer(wort[i]); ++i, ++ganz) {
    if (nochNull && wort[i] == '0') ++fuehrendeNullen; else nochNull = false;
  }
  std::size_t bruch = 0;
  if (i < wort.size() && wort[i] == '.') {
    ++i;
    for (; i < wort.size() && IstAsciiZiffer(wort[i]); ++i, ++bruch) {
      if (nochNull && wort[i] == '0') ++bruchNullen; else nochNull = false;
    }
  }
  // Refuses "-" and "-.", but lets "5." and "-.5" through.
  if (ganz + bruch == 0) return std::nullopt;
  long long exponent = 0;
  if (i < wort.size() && (wort[i] == 'e' || wort[i] == 'E')) {
    ++i;
    bool negativ = false;
    if (i < wort.size() && wort[i] == '-') { negativ = true; ++i; }
    std::size_t ziffern = 0;
    // Stops growing once it has reached 100000, so it stays below a million and cannot overflow,
    // while the remaining digits are still consumed. "1e999999999" ends with 999999, far out of
    // range anyway.
    for (; i < wort.size() && IstAsciiZiffer(wort[i]); ++i, ++ziffern)
      if (exponent < 100000) exponent = exponent * 10 + (wort[i] - '0');
    if (ziffern == 0) return std::nullopt;
    if (negativ) exponent = -exponent;
  }
  if (i != wort.size()) return std::nullopt;

  // from_chars wants a digit before a trailing point; "5." means 5.
  std::string text(wort);
  if (text.find('.') != std::string::npos) {
    // The inserted zero also serves a point before an exponent: "5.e3" becomes "5.0e3".
    std::size_t punkt = text.find('.');
    if (punkt + 1 == text.size() || !IstAsciiZiffer(text[punkt + 1])) text.insert(punkt + 1, "0");
  }
  double wert = 0;
  auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
  if (fehler == std::errc::result_out_of_range) {
    // Out of range is either an overflow (not finite: refused) or an underflow, which
    // rounds to zero and is a finite number.
    if (nochNull) return 0.0;
    // The decimal magnitude: integer digits without leading zeros, or minus the zeros right after
    // the point. "1e400" gives 1 + 400, above zero and so an overflow; "0.001e-400" gives -2 -
    // 400, an underflow.
    long long groesse = ganz > fuehrendeNullen ? static_cast<long long>(ganz - fuehrendeNullen)
                                               : -static_cast<long long>(bruchNullen);
    if (groesse + exponent > 0) return std::nullopt;
    return wort[0] == '-' ? -0.0 : 0.0;
  }
  if (fehler != std::errc() || ende != text.data() + text.size() || !std::isfinite(wert)) return std::nullopt;
  return wert;
}

// Takes the whole code point at the byte position, so that a message does not quote half a UTF-8
// sequence.
std::string ZeichenAn(std::string_view text, std::size_t pos) {
  std::string aus;
  HaengeAn(aus, LiesCodepunkt(text, pos).wert);
  return aus;
}


}  // namespace

void WennAusdruck::Leser::Melde(std::string text) {
  if (!fehler_) fehler_ = std::move(text);
}

// With "äb" the "b" is at byte 2, but the prefix is one UTF-16 unit long, so the message says
// position 2.
std::size_t WennAusdruck::Leser::Stelle(std::size_t byte) const {
  return Utf16Laenge(text_.substr(0, byte)) + 1;
}

// Levels count from 0, so 16 nested openings pass and the 17th is refused. Callers ask before they
// recurse, which bounds the call stack.
bool WennAusdruck::Leser::Erlaube(int stufe) {
  if (stufe < HoechstensStufen) return true;
  Melde("Der Ausdruck ist tiefer als " + std::to_string(HoechstensStufen) + " Stufen.");
  return false;
}

void WennAusdruck::Leser::Leer() {
  while (pos_ < text_.size()) {
    auto b = static_cast<unsigned char>(text_[pos_]);
    if (b < 0x80) {
      if (!unicode::IstLeerraum(b)) return;
      ++pos_;
      continue;
    }
    Codepunkt c = LiesCodepunkt(text_, pos_);
    if (!unicode::IstLeerraum(c.wert)) return;
    pos_ += c.laenge;
  }
}

// White space is skipped even when the token does not match; the next reader would skip it anyway,
// and error positions then point at a visible character.
bool WennAusdruck::Leser::Nimm(std::string_view token) {
  Leer();
  if (text_.substr(pos_).starts_with(token)) {
    pos_ += token.size();
    return true;
  }
  return false;
}

bool WennAusdruck::Leser::get_AmEnde() {
  Leer();
  return pos_ >= text_.size();
}

// Chains lean left: "a || b || c" becomes Oder(Oder(a, b), c). The loop passes the same level on,
// so a long chain uses up no nesting depth. Each side is a full Und, which makes "&&" bind
// tighter.
WennAusdruck::KnotenZeiger WennAusdruck::Leser::Oder(int stufe) {
  auto links = Und(stufe);
  if (!links) return nullptr;
  while (Nimm("||")) {
    auto rechts = Und(stufe);
    if (!rechts) return nullptr;
    auto k = std::make_shared<WennAusdruck::Oder>();
    k->Links = std::move(links);
    k->Rechts = std::move(rechts);
    links = std::move(k);
  }
  return links;
}

WennAusdruck::KnotenZeiger WennAusdruck::Leser::Und(int stufe) {
  auto links = Nicht(stufe);
  if (!links) return nullptr;
  while (Nimm("&&")) {
    auto rechts = Nicht(stufe);
    if (!rechts) return nullptr;
    auto k = std::make_shared<WennAusdruck::Und>();
    k->Links = std::move(links);
    k->Rechts = std::move(rechts);
    links = std::move(k);
  }
  return links;
}

WennAusdruck::KnotenZeiger WennAusdruck::Leser::Nicht(int stufe) {
  Leer();
  // "!=" is a comparison operator, not a negation; the value reader refuses its "!".
  bool negation = pos_ < text_.size() && text_[pos_] == '!' &&
                  !(pos_ + 1 < text_.size() && text_[pos_ + 1] == '=');
  if (!negation) return Vergleich(stufe);
  if (!Erlaube(stufe)) return nullptr;
  ++pos_;
  // The operand goes through Nicht again and from there to Vergleich, so "!!a" works and "!a == b"
  // negates the whole comparison, not just the key.
  auto operand = Nicht(stufe + 1);
  if (!operand) return nullptr;
  auto k = std::make_shared<WennAusdruck::Nicht>();
  k->Operand = std::move(operand);
  return k;
}

// Takes at most one operator. In "a == b == c" the second "==" stays unread and TryLies reports it
// as unexpected. Both sides are plain values, so a negation on the right needs parentheses: "a ==
// (!b)".
WennAusdruck::KnotenZeiger WennAusdruck::Leser::Vergleich(int stufe) {
  auto links = Wert(stufe);
  if (!links) return nullptr;
  bool gleich;
  if (Nimm("==")) gleich = true;
  else if (Nimm("!=")) gleich = false;
  else return links;
  auto rechts = Wert(stufe);
  if (!rechts) return nullptr;
  auto k = std::make_shared<WennAusdruck::Vergleich>();
  k->Links = std::move(links);
  k->Rechts = std::move(rechts);
  k->Gleich = gleich;
  return k;
}

WennAusdruck::KnotenZeiger WennAusdruck::Leser::Wert(int stufe) {
  Leer();
  if (pos_ >= text_.size()) {
    Melde("Am Ende fehlt ein Wert.");
    return nullptr;
  }
  char c = text_[pos_];
  if (c == '(') {
    if (!Erlaube(stufe)) return nullptr;
    ++pos_;
    auto innen = Oder(stufe + 1);
    if (!innen) return nullptr;
    if (!Nimm(")")) {
      // For "(a b" this names position 4, the "b", since the failed Nimm has already passed the
      // space.
      Melde("An Stelle " + std::to_string(Stelle(pos_)) + " fehlt „)“.");
      return nullptr;
    }
    return innen;
  }
  if (c == '\'') {
    std::size_t anfang = pos_;
    // There is no escape, so the text ends at the next quote and cannot contain one; '' gives an
    // empty text. The byte search suits UTF-8, where a quote byte is never part of a longer
    // sequence.
    std::size_t ende = text_.find('\'', anfang + 1);
    if (ende == std::string_view::npos) {
      Melde("Der Text ab Stelle " + std::to_string(Stelle(anfang)) + " ist nicht geschlossen.");
      return nullptr;
    }
    auto k = std::make_shared<WennAusdruck::Fest>();
    k->Wert = std::string(text_.substr(anfang + 1, ende - anfang - 1));
    pos_ = ende + 1;
    return k;
  }
  if (IstWortzeichen(c)) {
    std::size_t anfang = pos_;
    while (pos_ < text_.size() && IstWortzeichen(text_[pos_])) ++pos_;
    std::string_view wort = text_.substr(anfang, pos_ - anfang);
    // Case matters: "True" is an ordinary key.
    if (wort == "true" || wort == "false") {
      auto k = std::make_shared<WennAusdruck::Fest>();
      k->Wert = wort == "true";
      return k;
    }
    // A word that starts this way must be a number; "3d" is an error and not a key. The integer
    // reader goes first, so "5" is kept as an integer and "5.0" as a double.
    if (IstAsciiZiffer(c) || c == '-') {
      auto k = std::make_shared<WennAusdruck::Fest>();
      if (auto ganz = AlsGanzzahl(wort)) {
        k->Wert = *ganz;
      } else if (auto gleit = AlsGleitzahl(wort)) {
        k->Wert = *gleit;
      } else {
        Melde("„" + std::string(wort) + "“ ist keine Zahl.");
        return nullptr;
      }
      return k;
    }
    auto k = std::make_shared<WennAusdruck::Schluessel>();
    k->Name = std::string(wort);
    return k;
  }
  Melde("An Stelle " + std::to_string(Stelle(pos_)) + " wird ein Wert erwartet, nicht „" +
        ZeichenAn(text_, pos_) + "“.");
  return nullptr;
}

bool WennAusdruck::TryLies(std::string_view text, std::optional<WennAusdruck>& ausdruck,
                           std::optional<std::string>& fehler) {
  ausdruck.reset();
  fehler.reset();
  if (IstNurLeerraum(text)) {
    fehler = "Der Ausdruck ist leer.";
    return false;
  }
  // Checked before parsing, as this is what bounds the long operator chains that do not count as
  // nesting.
  if (Utf16Laenge(text) > HoechstensZeichen) {
    fehler = "Der Ausdruck hat mehr als " + std::to_string(HoechstensZeichen) + " Zeichen.";
    return false;
  }
  Leser leser(text);
  auto wurzel = leser.Oder(0);
  // A root alone is not enough, as the grammar stops at the first thing it cannot continue with.
  // get_AmEnde skips trailing white space first, so Position then gives the offending character.
  if (wurzel && !leser.get_AmEnde())
    leser.Melde("Unerwartetes Zeichen an Stelle " + std::to_string(leser.Stelle(leser.Position())) + ".");
  if (leser.Fehler()) {
    fehler = leser.Fehler();
    return false;
  }
  ausdruck = WennAusdruck{std::move(wurzel), std::string(text)};
  return true;
}

}  // namespace ostrel::extensions
