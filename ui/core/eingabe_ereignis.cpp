/*
 * Builds input events through one factory per group of kinds and gives them equality, a hash and a
 * printed form. A factory that serves several kinds first refuses one outside its group; doubtful
 * values such as wheel deltas, pressure, characters and cursors are then corrected instead of
 * refused. Fields that do not belong to a kind keep their defaults, so comparing, hashing and
 * printing can treat every event alike and go through the whole field list.
 */
#include "ui/core/eingabe_ereignis.h"

#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

namespace {

// High surrogates are the first half of a UTF-16 pair, low surrogates the second.
bool IstHoch(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IstTief(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Throws with the kind's number when it is not in the list: ZeigerRad passed to Zeiger is reported
// as 3.
void PruefeArt(EingabeArt art, std::initializer_list<EingabeArt> erlaubt, const char* meldung) {
  for (EingabeArt a : erlaubt)
    if (art == a) return;
  throw BereichsFehler("art", std::to_string(static_cast<int>(art)), meldung);
}

}  // namespace

double EingabeEreignis::Begrenze(double delta) noexcept {
  // Must come first: NaN would pass both comparisons below unchanged. An infinite delta also
  // becomes 0 and not the largest wheel value.
  if (!std::isfinite(delta)) return 0;
  if (delta < -GroessterRadwert) return -GroessterRadwert;
  if (delta > GroessterRadwert) return GroessterRadwert;
  return delta;
}

// Replaces what is not a Unicode scalar value, namely negative numbers, values above 0x10FFFF and
// lone surrogate halves. 0x10FFFF itself is kept, 0xD800 is not.
std::int32_t EingabeEreignis::Skalarwert(std::int32_t z) noexcept {
  if (z < 0 || z > 0x10FFFF || (z >= 0xD800 && z <= 0xDFFF)) return static_cast<std::int32_t>(Ersatzzeichen);
  return z;
}

EingabeEreignis EingabeEreignis::Zeiger(EingabeArt art, std::uint32_t zeigerId, ZeigerArt zeigerArt,
                                        ZeigerTasten tasten, ZeigerTasten geaenderteTaste,
                                        ModifierKeys modifikatoren, std::int64_t zeit, double x, double y,
                                        float druck) {
  PruefeArt(art,
            {EingabeArt::ZeigerGedrueckt, EingabeArt::ZeigerBewegt, EingabeArt::ZeigerLosgelassen,
             EingabeArt::ZeigerVerlassen, EingabeArt::ZeigerAbgebrochen},
            "Keine Zeigerart (für das Rad gilt EingabeEreignis.Rad).");
  EingabeEreignis e;
  e.art_ = art;
  e.zeit_ = zeit;
  e.zeigerId_ = zeigerId;
  e.zeigerArt_ = zeigerArt;
  e.position_ = {x, y};
  e.tasten_ = tasten;
  e.geaendert_ = geaenderteTaste;
  // The negated comparison catches NaN together with negative pressure, and both become 0; 1.5
  // becomes 1.
  e.druck_ = !(druck >= 0) ? 0.0f : druck > 1 ? 1.0f : druck;
  e.modifikatoren_ = modifikatoren;
  return e;
}

EingabeEreignis EingabeEreignis::Rad(std::uint32_t zeigerId, ModifierKeys modifikatoren, std::int64_t zeit,
                                     double x, double y, double radX, double radY) {
  EingabeEreignis e;
  e.art_ = EingabeArt::ZeigerRad;
  e.zeit_ = zeit;
  e.zeigerId_ = zeigerId;
  e.position_ = {x, y};
  // Each axis is limited on its own, so an unusable value on one leaves the other as it was.
  e.radX_ = Begrenze(radX);
  e.radY_ = Begrenze(radY);
  e.modifikatoren_ = modifikatoren;
  return e;
}

EingabeEreignis EingabeEreignis::Taste(bool gedrueckt, Key taste, ModifierKeys modifikatoren, bool wiederholung,
                                       std::int64_t zeit, std::int32_t scancode) {
  EingabeEreignis e;
  e.art_ = gedrueckt ? EingabeArt::TasteGedrueckt : EingabeArt::TasteLosgelassen;
  e.zeit_ = zeit;
  e.key_ = taste;
  e.modifikatoren_ = modifikatoren;
  // A release is never marked as a repeat, whatever the caller passes.
  e.wiederholung_ = gedrueckt && wiederholung;
  // Keeps the low 16 bits, so the stored code lies between 0 and 65535: 0x1E01D becomes 0xE01D.
  e.scancode_ = scancode & 0xFFFF;
  return e;
}

EingabeEreignis EingabeEreignis::Text(std::int32_t zeichen, ModifierKeys modifikatoren, std::int64_t zeit) {
  EingabeEreignis e;
  e.art_ = EingabeArt::Text;
  e.zeit_ = zeit;
  e.modifikatoren_ = modifikatoren;
  // Zero is a valid scalar value and stays 0, which PrintMembers prints as no character.
  e.zeichen_ = Skalarwert(zeichen);
  return e;
}

EingabeEreignis EingabeEreignis::Zurueck(std::int64_t zeit) {
  EingabeEreignis e;
  e.art_ = EingabeArt::Zurueck;
  e.zeit_ = zeit;
  return e;
}

EingabeEreignis EingabeEreignis::Komposition(EingabeArt art, std::u16string_view text, std::int32_t cursor,
                                             std::int64_t zeit) {
  PruefeArt(art, {EingabeArt::KompositionBeginn, EingabeArt::KompositionAenderung, EingabeArt::KompositionEnde},
            "Keine Kompositionsart.");
  if (text.size() > HoechstensKompositionstext) {
    std::size_t n = HoechstensKompositionstext;
    // The unit after the cut would be the low half of this pair, so the high half goes too and the
    // text ends one unit below the limit.
    if (IstHoch(text[n - 1])) --n;  // never split a surrogate pair
    text = text.substr(0, n);
  }
  const auto laenge = static_cast<std::int32_t>(text.size());
  // Counted in UTF-16 units and checked against the text after the cut. A cursor outside it, such
  // as -1 or one that pointed into the removed part, goes to the end.
  if (cursor < 0 || cursor > laenge) cursor = laenge;
  // Moves a cursor between the halves of a pair to before it: in a text of one pair, 1 becomes 0.
  // The bounds are tested first because both neighbours are read.
  if (cursor > 0 && cursor < laenge && IstHoch(text[cursor - 1]) && IstTief(text[cursor])) --cursor;
  EingabeEreignis e;
  e.art_ = art;
  e.zeit_ = zeit;
  e.text_.assign(text);
  e.cursor_ = cursor;
  return e;
}

EingabeEreignis EingabeEreignis::Ablage(EingabeArt art, DataObjectPtr daten, DragDropEffects erlaubt,
                                        ModifierKeys modifikatoren, std::int64_t zeit, double x, double y) {
  PruefeArt(art, {EingabeArt::AblageDarueber, EingabeArt::AblageVerlassen, EingabeArt::AblageAbgelegt},
            "Keine Art einer Ablage.");
  EingabeEreignis e;
  e.art_ = art;
  e.zeit_ = zeit;
  e.position_ = {x, y};
  e.modifikatoren_ = modifikatoren;
  e.daten_ = std::move(daten);
  // Drops bits outside the three effects, so 12 (4 + 8) is stored as Link.
  e.erlaubt_ = erlaubt & DragDropEffects::All;
  return e;
}

// Compares every stored field, including those the kind does not use. Dropped data counts as equal
// by pointer, not by content.
bool operator==(const EingabeEreignis& a, const EingabeEreignis& b) noexcept {
  using graphics::ZahlGleich;
  return a.art_ == b.art_ && a.zeit_ == b.zeit_ && a.zeigerId_ == b.zeigerId_ && a.zeigerArt_ == b.zeigerArt_ &&
         a.position_ == b.position_ && a.tasten_ == b.tasten_ && a.geaendert_ == b.geaendert_ &&
         ZahlGleich(a.druck_, b.druck_) && ZahlGleich(a.radX_, b.radX_) && ZahlGleich(a.radY_, b.radY_) &&
         a.key_ == b.key_ && a.modifikatoren_ == b.modifikatoren_ && a.wiederholung_ == b.wiederholung_ &&
         a.scancode_ == b.scancode_ && a.zeichen_ == b.zeichen_ && a.text_ == b.text_ && a.cursor_ == b.cursor_ &&
         a.daten_ == b.daten_ && a.erlaubt_ == b.erlaubt_;
}

// Mixes the same fields that operator== compares, so equal events get equal hashes; a new field
// that is hashed must be compared as well. Floating-point fields go through ZahlHash because
// equality uses ZahlGleich, and the data object contributes its address.
std::size_t EingabeEreignis::GetHashCode() const noexcept {
  using graphics::MischeHash;
  using graphics::ZahlHash;
  std::size_t h = static_cast<std::size_t>(art_);
  for (std::size_t w :
       {static_cast<std::size_t>(zeit_), static_cast<std::size_t>(zeigerId_), static_cast<std::size_t>(zeigerArt_),
        position_.Hash(), static_cast<std::size_t>(tasten_), static_cast<std::size_t>(geaendert_), ZahlHash(druck_),
        ZahlHash(radX_), ZahlHash(radY_), static_cast<std::size_t>(key_), static_cast<std::size_t>(modifikatoren_),
        static_cast<std::size_t>(wiederholung_), static_cast<std::size_t>(scancode_),
        static_cast<std::size_t>(zeichen_), std::hash<std::u16string>{}(text_), static_cast<std::size_t>(cursor_),
        std::hash<const void*>{}(daten_.get()), static_cast<std::size_t>(erlaubt_)})
    h = MischeHash(h, w);
  return h;
}

// Appends "Name = value" pairs to the caller's string without braces, which ToString adds. All
// fields are printed for every kind, in a fixed order.
void EingabeEreignis::PrintMembers(std::string& aus) const {
  bool erst = true;
  auto feld = [&aus, &erst](std::string_view name, std::string_view wert) {
    // The flag, not the state of the string, decides about the comma, so text already in the
    // caller's string does not cause a leading one.
    if (!erst) aus += ", ";
    erst = false;
    aus += name;
    aus += " = ";
    aus += wert;
  };
  feld("Art", NameVon(art_));
  feld("Zeit", std::to_string(zeit_));
  feld("ZeigerId", std::to_string(zeigerId_));
  feld("ZeigerArt", NameVon(zeigerArt_));
  feld("Position", position_.ToString());
  feld("Tasten", FlagText(tasten_));
  feld("GeaenderteTaste", FlagText(geaendert_));
  feld("Druck", ZahlText(druck_));
  feld("RadX", ZahlText(radX_));
  feld("RadY", ZahlText(radY_));
  std::string_view name = NameVon(key_);
  // A key value outside the enumeration prints as its number, for example 200, so it stays
  // visible.
  feld("Key", name.empty() ? std::to_string(static_cast<int>(key_)) : std::string(name));
  feld("Modifikatoren", FlagText(modifikatoren_));
  feld("Wiederholung", wiederholung_ ? "True" : "False");
  feld("Scancode", std::to_string(scancode_));
  // No character (0, the value of every other kind) prints nothing rather than a NUL.
  std::string zeichen;
  if (zeichen_ != 0) HaengeAn(zeichen, static_cast<char32_t>(zeichen_));
  feld("Zeichen", zeichen);
  feld("KompositionsText", Utf16ZuUtf8(text_));
  feld("KompositionsCursor", std::to_string(cursor_));
  // The printing function is a hook that may be unset. Without it, or without data, the field
  // stays empty, and the data is dereferenced only after both tests.
  feld("Daten", daten_ && Nahtstellen::DatenDruckform ? Nahtstellen::DatenDruckform(*daten_) : std::string());
  feld("Erlaubt", FlagText(erlaubt_));
  feld("IstZeiger", get_IstZeiger() ? "True" : "False");
}

std::string EingabeEreignis::ToString() const {
  std::string aus;
  PrintMembers(aus);
  return "EingabeEreignis { " + aus + " }";
}

}  // namespace ostrel::ui
