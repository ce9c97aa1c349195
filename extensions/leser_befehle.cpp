// Entry readers of the points that tie a plugin into the IDE's commands and chrome:
// "befehle", "menues", "untermenues", "leisten", "leistenauswahl", "kuerzel",
// "statusleiste", "dateisymbole" and "verweise". A reader that stops returns nothing;
// the fields after the stop stay unread and draw no further messages.

#include <algorithm>

#include "base/text.h"
#include "extensions/leser_hilfen_intern.h"
#include "extensions/manifest_leser_intern.h"
#include "extensions/zeichen.h"

namespace ostrel::extensions::leser {

using hilfen::Feld;
using hilfen::IstWahr;

namespace {

// Turns one JSON object from a manifest list into one typed contribution, or into nothing when a
// required field is missing or a rule is broken. The readers take their fields in a fixed order
// through shared helpers such as Text, Id and Bedingung, which write their own messages into the
// Meldungen passed in; a reader adds a message only for limits of its own kind. A missing id,
// title or command is reported where it is read but tested late, so one pass can report several
// problems of an entry. The readers share no state besides that message sink.
constexpr std::size_t HoechstensMenuetitel = 128;
constexpr std::size_t HoechstensLeistenname = 256;
constexpr std::size_t HoechstensKurzinfo = 1000;
constexpr std::size_t HoechstensStatustext = 256;
constexpr std::size_t HoechstensDateiart = 64;
constexpr std::size_t HoechstensPraefix = 256;
constexpr int HoechsteBreite = 600;
constexpr int HoechsterVorrang = 10000;
constexpr std::string_view Ansichtsvorsatz = "ansicht/";
constexpr std::string_view StandardLeiste = "standard";


// An absent text measures 0, so callers can hold an optional field against an upper limit without
// testing for its presence first.
std::size_t Laenge(const std::optional<std::string>& text) { return text ? Utf16Laenge(*text) : 0; }

// A whole 32-bit number clamped into [unten, oben]; anything else counts as 0.
int Geklemmt(const JsonWert& element, std::string_view name, int unten, int oben) {
  const JsonWert* wert = element.Finde(name);
  if (!wert) return 0;
  auto zahl = wert->AlsInt32();
  // With the range 0 to 600, 900 gives 600 and -5 gives 0, but 3000000000 does not fit 32 bits and
  // gives 0 rather than 600. No message is written in any of these cases, so the entry is kept
  // with the adjusted number.
  return zahl ? std::clamp(*zahl, unten, oben) : 0;
}


// The bar name rule: name characters, where "ansicht/" may stand anywhere.
bool IstLeistenname(std::string_view ort) {
  // An empty name runs through no loop step and counts as valid; Leiste relies on Text having
  // refused an empty "ort" before.
  std::size_t pos = 0;
  while (pos < ort.size()) {
    // The prefix is tested before the single character, because its slash is accepted only as part
    // of the whole word. "ansicht/x" jumps from position 0 to 8 and then checks just the "x".
    if (ort.substr(pos).starts_with(Ansichtsvorsatz)) {
      pos += Ansichtsvorsatz.size();
      continue;
    }
    if (!zeichen::IstNamenszeichen(ort[pos])) return false;
    ++pos;
  }
  return true;
}

// scheme "://" rest, with an own scheme (not file) and no white space or control
// character anywhere.
bool IstVerweispraefix(std::string_view praefix) {
  if (Utf16Laenge(praefix) > HoechstensPraefix) return false;
  std::size_t trenner = praefix.find("://");
  if (trenner == std::string_view::npos || trenner == 0 || trenner + 3 >= praefix.size()) return false;
  std::string_view schema = praefix.substr(0, trenner);
  if (!IstAsciiBuchstabe(schema[0])) return false;
  if (!std::all_of(schema.begin(), schema.end(), [](char c) {
        return IstAsciiBuchstabe(c) || IstAsciiZiffer(c) || c == '+' || c == '-' || c == '.';
      }))
    return false;
  if (GleichOhneFall(schema, "file")) return false;
  return !zeichen::HatLeerraum(praefix) && !zeichen::HatSteuerzeichen(praefix);
}

}  // namespace

// Only "id" and "titel" are required, and they are tested after the other fields so that their
// messages do not hide those of the conditions. A condition that does not parse discards the whole
// command, because dropping just the condition would make the command available more widely than
// the manifest says.
std::optional<BefehlsBeitrag> Befehl(const JsonWert& element, Meldungen& meldungen,
                                                    std::string_view praefix) {
  auto id = Id(element, "id", meldungen, praefix);
  auto titel = Text(element, "titel", meldungen, praefix, true);
  auto kategorie = Text(element, "kategorie", meldungen, praefix, false);
  auto symbol = Text(element, "symbol", meldungen, praefix, false);
  std::optional<std::string> freigabe, wenn;
  // A faulty "freigabe" stops the reader here, so "wenn" and "ersetzt" of the same entry are not
  // examined.
  if (!Bedingung(element, "freigabe", meldungen, praefix, freigabe)) return std::nullopt;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn)) return std::nullopt;
  std::optional<std::string> ersetzt;
  // Id treats its field as required, hence the test with Finde; without it, every command lacking
  // "ersetzt" would draw a message. An invalid value is reported and the command stays, without a
  // replacement.
  if (element.Finde("ersetzt")) ersetzt = Id(element, "ersetzt", meldungen, praefix);
  if (!id || !titel) return std::nullopt;
  return BefehlsBeitrag{std::move(*id), std::move(*titel), std::move(kategorie), std::move(symbol),
                        std::move(freigabe), std::move(ersetzt), std::move(wenn)};
}

std::optional<MenueBeitrag> Menue(const JsonWert& element, Meldungen& meldungen,
                                                 std::string_view praefix) {
  auto ort = Text(element, "ort", meldungen, praefix, true);
  auto befehl = Id(element, "befehl", meldungen, praefix);
  auto gruppe = Text(element, "gruppe", meldungen, praefix, false);
  // Testing ort first keeps a missing location from being reported a second time as an invalid
  // one.
  if (ort && !IstOrt(*ort)) {
    meldungen.Melde(Feld(praefix, "ort") + " ist ungültig: " + Kurz(*ort));
    return std::nullopt;
  }
  std::optional<std::string> wenn;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn)) return std::nullopt;
  auto titel = Text(element, "titel", meldungen, praefix, false);
  // The title is optional here, so a bad one is reported and dropped while the menu entry
  // survives. An empty title arrives as a present but empty text, because Text refuses empty texts
  // only for required fields.
  if (titel && (titel->empty() || Utf16Laenge(*titel) > HoechstensMenuetitel)) {
    meldungen.Melde(Feld(praefix, "titel") + " hat 1 bis " + std::to_string(HoechstensMenuetitel) + " Zeichen.");
    titel.reset();
  }
  if (!ort || !befehl) return std::nullopt;
  return MenueBeitrag{std::move(*ort), std::move(*befehl), std::move(gruppe), std::move(wenn), std::move(titel)};
}

std::optional<UntermenueBeitrag> Untermenue(const JsonWert& element, Meldungen& meldungen,
                                                           std::string_view praefix) {
  auto ort = Text(element, "ort", meldungen, praefix, true);
  auto titel = Text(element, "titel", meldungen, praefix, true);
  auto gruppe = Text(element, "gruppe", meldungen, praefix, false);
  if (ort && !IstOrt(*ort)) {
    meldungen.Melde(Feld(praefix, "ort") + " ist ungültig: " + Kurz(*ort));
    return std::nullopt;
  }
  // Unlike in Menue, the title is required, so one that is too long costs the whole submenu. The
  // lower bound of 1 named in the message is already enforced by Text.
  if (titel && Utf16Laenge(*titel) > HoechstensMenuetitel) {
    meldungen.Melde(Feld(praefix, "titel") + " hat 1 bis " + std::to_string(HoechstensMenuetitel) + " Zeichen.");
    return std::nullopt;
  }
  std::optional<std::string> wenn;
  // Bedingung stands first in the test so that it runs, and can report, even when the location or
  // title is missing.
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn) || !ort || !titel) return std::nullopt;
  // An empty or overlong group is dropped without a message and the submenu is kept.
  if (gruppe && (gruppe->empty() || Utf16Laenge(*gruppe) > HoechstensMenuetitel)) gruppe.reset();
  return UntermenueBeitrag{std::move(*ort), std::move(*titel), std::move(gruppe), std::move(wenn)};
}

std::optional<LeistenBeitrag> Leiste(const JsonWert& element, Meldungen& meldungen,
                                                    std::string_view praefix) {
  auto ort = Text(element, "ort", meldungen, praefix, true);
  // The length is tested before the characters, and both tests come before "befehl" is read, so a
  // bad bar name hides any problem of the command.
  if (ort && (Utf16Laenge(*ort) > HoechstensLeistenname || !IstLeistenname(*ort))) {
    meldungen.Melde(Feld(praefix, "ort") + " ist keine Kennung: " + Kurz(*ort));
    return std::nullopt;
  }
  auto befehl = Id(element, "befehl", meldungen, praefix);
  std::optional<std::string> wenn;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn) || !ort || !befehl) return std::nullopt;
  return LeistenBeitrag{std::move(*ort), std::move(*befehl), std::move(wenn)};
}

std::optional<LeistenauswahlBeitrag> Leistenauswahl(const JsonWert& element, Meldungen& meldungen,
                                                                   std::string_view praefix) {
  auto id = Id(element, "id", meldungen, praefix);
  // The default bar also steps in when "ort" is null or not a text, in the latter case after a
  // message from Text. An empty text is not replaced: it is present, so the check below refuses
  // it.
  std::string ort = Text(element, "ort", meldungen, praefix, false).value_or(std::string(StandardLeiste));
  // The name goes through NurNamenszeichen and not through IstLeistenname, so the special
  // treatment of "ansicht/" in Leiste does not apply here.
  if (ort.empty() || ort.size() > HoechstensLeistenname || !zeichen::NurNamenszeichen(ort)) {
    meldungen.Melde(Feld(praefix, "ort") + " ist keine Leiste: " + Kurz(ort));
    return std::nullopt;
  }
  std::optional<std::string> befehl;
  // The command is optional: it is read only when the field exists, and an invalid one leaves the
  // entry without a command instead of discarding it.
  if (element.Finde("befehl")) befehl = Id(element, "befehl", meldungen, praefix);
  auto kurzinfo = Text(element, "kurzinfo", meldungen, praefix, false);
  int breite = Geklemmt(element, "breite", 0, HoechsteBreite);
  int vorrang = Geklemmt(element, "vorrang", -HoechsterVorrang, HoechsterVorrang);
  // An overlong tooltip discards the entry, whereas width and priority outside their ranges were
  // merely clamped above.
  if (Laenge(kurzinfo) > HoechstensKurzinfo) {
    meldungen.Melde(Feld(praefix, "kurzinfo") + " hat höchstens " + std::to_string(HoechstensKurzinfo) + " Zeichen.");
    return std::nullopt;
  }
  std::optional<std::string> wenn;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn) || !id) return std::nullopt;
  return LeistenauswahlBeitrag{std::move(*id), std::move(ort), std::move(befehl), std::move(kurzinfo),
                               breite, vorrang, std::move(wenn)};
}

// The key text is passed on as written; this reader checks only that it is a non-empty text within
// the general length limit.
std::optional<KuerzelBeitrag> Kuerzel(const JsonWert& element, Meldungen& meldungen,
                                                     std::string_view praefix) {
  auto befehl = Id(element, "befehl", meldungen, praefix);
  auto taste = Text(element, "taste", meldungen, praefix, true);
  std::optional<std::string> wenn;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn) || !befehl || !taste) return std::nullopt;
  return KuerzelBeitrag{std::move(*befehl), std::move(*taste), std::move(wenn)};
}

std::optional<StatusleistenBeitrag> Statuseintrag(const JsonWert& element, Meldungen& meldungen,
                                                                 std::string_view praefix) {
  auto id = Id(element, "id", meldungen, praefix);
  auto text = Text(element, "text", meldungen, praefix, false);
  auto symbol = Text(element, "symbol", meldungen, praefix, false);
  auto kurzinfo = Text(element, "kurzinfo", meldungen, praefix, false);
  std::optional<std::string> befehl;
  if (element.Finde("befehl")) befehl = Id(element, "befehl", meldungen, praefix);
  bool rechts = IstWahr(element, "rechts");
  int vorrang = Geklemmt(element, "vorrang", -HoechsterVorrang, HoechsterVorrang);
  // One message covers both limits, so it names "text" and „kurzinfo“ whichever of them was
  // exceeded.
  if (Laenge(text) > HoechstensStatustext || Laenge(kurzinfo) > HoechstensKurzinfo) {
    meldungen.Melde(Feld(praefix, "text") + " hat höchstens " + std::to_string(HoechstensStatustext) +
                    ", „kurzinfo“ höchstens " + std::to_string(HoechstensKurzinfo) + " Zeichen.");
    return std::nullopt;
  }
  std::optional<std::string> wenn;
  if (!Bedingung(element, "wenn", meldungen, praefix, wenn) || !id) return std::nullopt;
  // An entry without "text" is accepted and gets an empty text, so a missing text and an empty one
  // cannot be told apart afterwards.
  return StatusleistenBeitrag{std::move(*id),      std::move(text).value_or(""), std::move(symbol),
                              std::move(kurzinfo), std::move(befehl),            rechts,
                              vorrang,             std::move(wenn)};
}

std::optional<DateisymbolBeitrag> Dateisymbol(const JsonWert& element, Meldungen& meldungen,
                                                             std::string_view praefix) {
  // Endungen reports a missing list as an error, so it is called only when the field exists. That
  // gives three outcomes: null for a faulty list, empty for an absent field, and filled for a good
  // one.
  ostrel::Liste<std::string> endungen =
      element.Finde("endungen") ? Endungen(element, meldungen, praefix) : LeereListe<std::string>();
  auto art = Text(element, "art", meldungen, praefix, false);
  auto symbol = Text(element, "symbol", meldungen, praefix, true);
  auto farbe = Text(element, "farbe", meldungen, praefix, false);
  if (!endungen || !symbol) return std::nullopt;
  bool mitEndungen = !endungen->empty();
  // Exactly one of "endungen" and "art" must be given: the inequality is false when both are
  // present and when both are absent. The size of 7 limits the colour to "#" and six digits,
  // because IstFarbe also accepts the longer #AARRGGBB used by colour schemes.
  bool gut = mitEndungen != art.has_value() && (!art || (!art->empty() && Utf16Laenge(*art) <= HoechstensDateiart)) &&
             (!farbe || (farbe->size() == 7 && FarbschemaGrenzen::IstFarbe(*farbe)));
  if (!gut) {
    meldungen.Melde(std::string(praefix) +
                    "ein Dateisymbol braucht „endungen“ oder „art“ (nicht beides), ein „symbol“ und als „farbe“ "
                    "#RRGGBB.");
    return std::nullopt;
  }
  return DateisymbolBeitrag{std::move(endungen), std::move(art), std::move(*symbol), std::move(farbe)};
}

std::optional<VerweisBeitrag> Verweis(const JsonWert& element, Meldungen& meldungen,
                                                     std::string_view praefix) {
  auto text = Text(element, "praefix", meldungen, praefix, true);
  auto befehl = Id(element, "befehl", meldungen, praefix);
  if (!text || !befehl) return std::nullopt;
  if (!IstVerweispraefix(*text)) {
    meldungen.Melde(Feld(praefix, "praefix") +
                    " braucht ein eigenes Schema mit etwas dahinter (etwa ostrel-studio://gemeinsam/): " + Kurz(*text));
    return std::nullopt;
  }
  std::size_t trenner = text->find("://");
  std::string gespeichert = KleinInvariant(std::string_view(*text).substr(0, trenner)) + text->substr(trenner);
  return VerweisBeitrag{std::move(gespeichert), std::move(*befehl)};
}

}  // namespace ostrel::extensions::leser
