/*
 * Reads ASN.1 elements from a byte range, under strict DER or the looser BER rules, and decodes
 * object identifiers and times. LiesAb does the parsing: it checks tag and length and returns
 * views of the content and of the whole element. The typed readers build on Lies, which moves the
 * reader forward, and Betrete opens a nested element as a reader of its own. Malformed input ends
 * in UngueltigeDaten. The views point into the data being read, which must outlive them.
 */
#include "packages/der_intern.h"

#include "base/ascii.h"
#include <string_view>

namespace ostrel::packages {

namespace {
// Deeper nesting than any structure we read is an attack on the stack, not data.
constexpr int HoechsteTiefe = 64;
}  // namespace

// Does not return: callers go on without a return or else branch after it.
void DerLeser::Fehlerhaft(const char* was) { throw UngueltigeDaten(std::string("ASN.1: ") + was); }

std::uint8_t DerLeser::NaechsterTag() const { return z_.U8(pos_); }

// Works on a copy of the position, so a failed read throws and leaves the reader where it was.
DerElement DerLeser::Lies() {
  std::int64_t pos = pos_;
  DerElement e = LiesAb(pos, 0);
  pos_ = pos;
  return e;
}

// Compares the tag before reading, so a mismatch does not consume the element.
DerElement DerLeser::Lies(std::uint8_t erwartet) {
  if (NaechsterTag() != erwartet) Fehlerhaft("Unerwartetes Element.");
  return Lies();
}

// Advances the caller's pos and not the reader's own, which lets UnbestimmteLaenge use it to look
// ahead.
DerElement DerLeser::LiesAb(std::int64_t& pos, int tiefe) const {
  if (tiefe > HoechsteTiefe) Fehlerhaft("Zu tief verschachtelt.");
  const std::int64_t anfang = pos;
  const std::uint8_t t = z_.U8(pos);
  ++pos;
  // High tag numbers never occur in the structures we read.
  if ((t & 0x1F) == 0x1F) Fehlerhaft("Mehrbytige Tags werden nicht unterstützt.");
  const std::uint8_t l = z_.U8(pos);
  ++pos;
  std::uint64_t laenge = 0;
  if (l < 0x80) {
    laenge = l;
  } else if (l == 0x80) {
    if (regeln_ != Regeln::Ber) Fehlerhaft("Unbestimmte Länge ist in DER nicht erlaubt.");
    if ((t & 0x20) == 0) Fehlerhaft("Unbestimmte Länge bei einfachem Element.");
    const std::int64_t inhalt = UnbestimmteLaenge(pos, tiefe + 1);
    DerElement e;
    e.Tag = t;
    e.Inhalt = z_.Teil(pos, inhalt);
    // Skips the two zero octets that end the content. They belong to Ganz but not to Inhalt.
    pos += inhalt + 2;
    e.Ganz = z_.Teil(anfang, pos - anfang);
    return e;
  } else {
    // The low seven bits give the number of length octets: 82 01 00 means two octets and a length
    // of 256. More than eight would not fit into laenge.
    const unsigned n = l & 0x7F;
    if (n == 0x7F || n > sizeof(std::uint64_t)) Fehlerhaft("Länge zu gross.");
    for (const std::uint8_t b : z_.Teil(pos, n)) laenge = (laenge << 8) | b;
    pos += n;
    // DER allows one encoding per length: 81 05 is refused because 05 suffices, 82 00 90 because
    // its first octet is zero. BER accepts both.
    if (regeln_ == Regeln::Der) {
      // Minimal form: no leading zero octet, no long form for short lengths.
      if (laenge < 0x80 || (n > 1 && (laenge >> (8 * (n - 1))) == 0)) Fehlerhaft("Länge nicht minimal kodiert.");
    }
  }
  // Compared as unsigned and before the cast below, so a huge length is refused here instead of
  // turning negative.
  if (laenge > static_cast<std::uint64_t>(z_.Groesse() - pos)) Fehlerhaft("Länge über das Ende der Daten.");
  DerElement e;
  e.Tag = t;
  e.Inhalt = z_.Teil(pos, static_cast<std::int64_t>(laenge));
  pos += static_cast<std::int64_t>(laenge);
  e.Ganz = z_.Teil(anfang, pos - anfang);
  return e;
}

// Finds the end by reading whole elements, since zeros may also be content. In 04 01 00 00 00 the
// first zero belongs to the string, so the result is 3. The end marker is tested first, because 00
// 00 would otherwise pass as an empty element.
std::int64_t DerLeser::UnbestimmteLaenge(std::int64_t start, int tiefe) const {
  std::int64_t pos = start;
  for (;;) {
    if (z_.Enthaelt(pos, 2) && z_.U8(pos) == 0 && z_.U8(pos + 1) == 0) return pos - start;
    if (!z_.Enthaelt(pos, 1)) Fehlerhaft("Fehlendes Ende einer unbestimmten Länge.");
    LiesAb(pos, tiefe);
  }
}

// Moves this reader past the whole element; the returned one covers just its content and keeps the
// same rules.
DerLeser DerLeser::Betrete(std::uint8_t t) { return DerLeser(Lies(t).Inhalt, regeln_); }

std::string DerLeser::LiesOid() { return OidText(Lies(tag::Oid).Inhalt); }

// Returns the content octets as encoded, including a leading zero that keeps a number positive: 00
// 80 comes back as both octets.
ByteSpan DerLeser::LiesGanzzahl() {
  DerElement e = Lies(tag::Ganzzahl);
  if (e.Inhalt.empty()) Fehlerhaft("Leere Ganzzahl.");
  return e.Inhalt;
}

Bytes DerLeser::LiesOktette() { return LiesOktetteAb(0); }

Bytes DerLeser::LiesOktetteAb(int tiefe) {
  // Pieces of pieces are read by recursion: a definite length costs only two bytes per
  // level, so 64 KiB of input would otherwise be 20,000 frames on the stack.
  if (tiefe > HoechsteTiefe) Fehlerhaft("Zu tief verschachtelt.");
  const std::uint8_t t = NaechsterTag();
  if (t == tag::Oktette) {
    DerElement e = Lies();
    return Bytes(e.Inhalt.begin(), e.Inhalt.end());
  }
  // BER allows an OCTET STRING in pieces: a constructed string of strings.
  if (t == (tag::Oktette | 0x20) && regeln_ == Regeln::Ber) {
    DerLeser innen = Innen(Lies());
    Bytes aus;
    while (innen.HatMehr()) {
      // Reads each piece with the same function, so a piece may itself be in pieces; the results
      // are joined in order.
      Bytes teil = innen.LiesOktetteAb(tiefe + 1);
      aus.insert(aus.end(), teil.begin(), teil.end());
    }
    return aus;
  }
  Fehlerhaft("OCTET STRING erwartet.");
}

ByteSpan DerLeser::LiesBitfolge() {
  DerElement e = Lies(tag::Bitfolge);
  if (e.Inhalt.empty()) Fehlerhaft("Leere Bitfolge.");
  // The first octet states how many bits of the last one are unused and is not part of the bits:
  // 00 30 0D returns 30 0D.
  return e.Inhalt.subspan(1);
}

Zeitpunkt DerLeser::LiesZeit() {
  const std::uint8_t t = NaechsterTag();
  DerElement e = Lies();
  return AsnZeit(t, e.Inhalt);
}

void DerLeser::PruefeEnde() const {
  if (HatMehr()) Fehlerhaft("Unerwartete Daten nach dem Ende.");
}

// Leaves leser behind the whole structure; parameters after the identifier are not read.
std::string LiesAlgorithmus(DerLeser& leser) {
  DerLeser alg = leser.Betrete();
  return alg.LiesOid();
}

// Each number is stored in groups of seven bits, with the high bit set on all but its last octet.
// 2A 86 48 gives 42, hence "1.2", then 6 × 128 + 72 = 840, so "1.2.840".
std::string OidText(ByteSpan inhalt) {
  if (inhalt.empty()) throw UngueltigeDaten("ASN.1: Leere Objektkennung.");
  std::string aus;
  std::uint64_t wert = 0;
  bool erster = true;
  bool mitten = false;
  for (std::size_t i = 0; i < inhalt.size(); ++i) {
    const std::uint8_t b = inhalt[i];
    if (!mitten && b == 0x80) throw UngueltigeDaten("ASN.1: Objektkennung nicht minimal kodiert.");
    // Tested before the shift, which would otherwise push high bits out unnoticed.
    if (wert > (UINT64_MAX >> 7)) throw UngueltigeDaten("ASN.1: Objektkennung zu gross.");
    wert = (wert << 7) | (b & 0x7F);
    mitten = (b & 0x80) != 0;
    if (mitten) continue;
    if (erster) {
      // The first value packs two numbers as 40 × a + b. From 80 upwards a is 2, however large b
      // gets: 85 gives "2.5".
      const std::uint64_t a = wert < 40 ? 0 : (wert < 80 ? 1 : 2);
      aus += std::to_string(a) + "." + std::to_string(wert - 40 * a);
      erster = false;
    } else {
      aus += "." + std::to_string(wert);
    }
    wert = 0;
  }
  if (mitten) throw UngueltigeDaten("ASN.1: Objektkennung abgeschnitten.");
  return aus;
}

namespace {

// Does not check the length of s; AsnZeit makes sure beforehand that the digits are there.
int Ziffern(std::string_view s, std::size_t pos, std::size_t n) {
  int w = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') throw UngueltigeDaten("ASN.1: Ungültige Zeitangabe.");
    w = w * 10 + (s[i] - '0');
  }
  return w;
}

}  // namespace

Zeitpunkt AsnZeit(std::uint8_t t, ByteSpan inhalt) {
  const std::string_view s(reinterpret_cast<const char*>(inhalt.data()), inhalt.size());
  int jahr = 0;
  std::size_t pos = 0;
  if (t == tag::UtcZeit) {
    if (s.size() != 13) throw UngueltigeDaten("ASN.1: Ungültige UTCTime.");
    const int yy = Ziffern(s, 0, 2);
    // Two-digit years cover 1950 to 2049: 50 becomes 1950, 49 becomes 2049.
    jahr = yy >= 50 ? 1900 + yy : 2000 + yy;
    pos = 2;
  } else if (t == tag::AllgemeineZeit) {
    if (s.size() < 15) throw UngueltigeDaten("ASN.1: Ungültige GeneralizedTime.");
    jahr = Ziffern(s, 0, 4);
    pos = 4;
  } else {
    throw UngueltigeDaten("ASN.1: Zeitangabe erwartet.");
  }
  const int monat = Ziffern(s, pos, 2), tag_ = Ziffern(s, pos + 2, 2), stunde = Ziffern(s, pos + 4, 2),
            minute = Ziffern(s, pos + 6, 2), sekunde = Ziffern(s, pos + 8, 2);
  pos += 10;
  std::int64_t bruch = 0;  // in 100-ns ticks
  if (t == tag::AllgemeineZeit && pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
    ++pos;
    // The first decimal is worth a tenth of a second, 1,000,000 ticks: ".25" gives 2,500,000.
    // After seven digits stelle is 0, so further ones are accepted but add nothing.
    std::int64_t stelle = 1'000'000;
    const std::size_t anfang = pos;
    while (pos < s.size() && IstAsciiZiffer(s[pos])) {
      bruch += (s[pos] - '0') * stelle;
      stelle /= 10;
      ++pos;
    }
    if (pos == anfang) throw UngueltigeDaten("ASN.1: Leerer Sekundenbruch.");
  }
  // The position is compared first, so s[pos] is not read when the fraction ran to the end of the
  // text.
  if (pos != s.size() - 1 || s[pos] != 'Z') throw UngueltigeDaten("ASN.1: Zeitangabe nicht in UTC.");
  // Values such as month 13 pass the digit checks and are refused by Zeitpunkt; its range error
  // becomes the same error type as other malformed data.
  try {
    return Zeitpunkt::Aus(jahr, monat, tag_, stunde, minute, sekunde, Zeitspanne(), bruch);
  } catch (const BereichsFehler&) {
    throw UngueltigeDaten("ASN.1: Ungültige Zeitangabe.");
  }
}

}  // namespace ostrel::packages
