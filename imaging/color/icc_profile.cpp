/*
 * Turns the bytes of an ICC profile into an IccProfile and answers lookups on it. Parse checks
 * length, signature and declared size on the caller's bytes, copies the declared part, and reads
 * the tag table and header fields from that copy. It also records the first entry of each
 * signature, which Finde and the lookups built on it use later. Those lookups need no range checks
 * of their own, because Parse accepts only tags that lie inside the copy.
 */
#include "imaging/color/icc_profile.h"

#include <array>

#include "base/ascii.h"
#include "base/druckform.h"
#include "base/fehler.h"
#include "imaging/color/icc_lesen_intern.h"

namespace ostrel::imaging {

namespace icc {

void IccLeser::Pruefe(std::int64_t pos, std::int64_t n) const {
  if (zeiger_.Enthaelt(pos, n)) return;
  throw BeschaedigteDaten("ICC-Profil: Zugriff auf Byte " + std::to_string(pos) + ".." +
                          std::to_string(pos + n) + " liegt ausserhalb der Daten.");
}

std::string IccLeser::Ascii(std::int64_t pos, std::int64_t n) const {
  const auto teil = Teil(pos, n);
  std::string text;
  text.reserve(teil.size());
  // One character per byte, so the result has n characters. NUL and trailing spaces stay, and the
  // signature comparisons below depend on those spaces: "Lab " is four characters.
  for (std::uint8_t b : teil) text += b > 127 ? '?' : static_cast<char>(b);
  return text;
}

std::string IccLeser::Kennung(std::int64_t pos) const {
  const auto teil = Teil(pos, 4);
  return DruckbareKennung(std::string_view(reinterpret_cast<const char*>(teil.data()), teil.size()));
}

}  // namespace icc

namespace {

using icc::IccLeser;

constexpr std::array<std::string_view, 7> kKlassen = {"scnr", "mntr", "prtr", "link",
                                                      "spac", "abst", "nmcl"};
constexpr std::array<std::string_view, 7> kKlassenNamen = {
    "Input", "Display", "Output", "DeviceLink", "ColorSpace", "Abstract", "NamedColor"};
// The index is the IccColorSpace value and also picks the entry of kRaumNamen, so a new space has
// to go into the enum and both arrays at the same place. "ACLR" stands at 19, which is Color10.
constexpr std::array<std::string_view, 25> kRaeume = {
    "XYZ ", "Lab ", "Luv ", "YCbr", "Yxy ", "RGB ", "GRAY", "HSV ", "HLS ",
    "CMYK", "CMY ", "2CLR", "3CLR", "4CLR", "5CLR", "6CLR", "7CLR", "8CLR",
    "9CLR", "ACLR", "BCLR", "CCLR", "DCLR", "ECLR", "FCLR"};
constexpr std::array<std::string_view, 25> kRaumNamen = {
    "Xyz", "Lab", "Luv", "YCbCr", "Yxy", "Rgb", "Gray", "Hsv", "Hls",
    "Cmyk", "Cmy", "Color2", "Color3", "Color4", "Color5", "Color6", "Color7", "Color8",
    "Color9", "Color10", "Color11", "Color12", "Color13", "Color14", "Color15"};
constexpr std::array<std::string_view, 4> kIntentNamen = {"Perceptual", "RelativeColorimetric",
                                                          "Saturation", "AbsoluteColorimetric"};

[[noreturn]] void Beschaedigt(std::string meldung) { throw BeschaedigteDaten(std::move(meldung)); }

IccDeviceClass ParseDeviceClass(const icc::IccLeser& lies, std::int64_t pos) {
  const std::string signatur = lies.Ascii(pos, 4);
  for (std::size_t i = 0; i < kKlassen.size(); ++i)
    if (signatur == kKlassen[i]) return static_cast<IccDeviceClass>(i);
  Beschaedigt("ICC-Profil: unbekannte Geraeteklasse '" + lies.Kennung(pos) + "'.");
}

IccColorSpace ParseColorSpace(const icc::IccLeser& lies, std::int64_t pos) {
  const std::string signatur = lies.Ascii(pos, 4);
  for (std::size_t i = 0; i < kRaeume.size(); ++i)
    if (signatur == kRaeume[i]) return static_cast<IccColorSpace>(i);
  Beschaedigt("ICC-Profil: unbekannter Farbraum '" + lies.Kennung(pos) + "'.");
}

IccRenderingIntent ParseIntent(std::uint32_t wert) {
  if (wert > 3) Beschaedigt("ICC-Profil: unbekannter Wiedergabe-Intent " + std::to_string(wert) + ".");
  return static_cast<IccRenderingIntent>(wert);
}

}  // namespace

std::string_view NameVon(IccDeviceClass klasse) noexcept {
  // A negative enum value becomes a huge size_t, so the single upper-bound test catches both ends
  // and yields an empty name.
  const auto i = static_cast<std::size_t>(klasse);
  return i < kKlassenNamen.size() ? kKlassenNamen[i] : std::string_view{};
}
std::string_view NameVon(IccColorSpace raum) noexcept {
  const auto i = static_cast<std::size_t>(raum);
  return i < kRaumNamen.size() ? kRaumNamen[i] : std::string_view{};
}
std::string_view NameVon(IccRenderingIntent intent) noexcept {
  const auto i = static_cast<std::size_t>(intent);
  return i < kIntentNamen.size() ? kIntentNamen[i] : std::string_view{};
}

std::int32_t IccColorSpaceExtensions::ChannelCount(IccColorSpace space) {
  const auto w = static_cast<std::int32_t>(space);
  if (w >= 0 && w <= 10) return w == static_cast<std::int32_t>(IccColorSpace::Gray)   ? 1
                                : w == static_cast<std::int32_t>(IccColorSpace::Cmyk) ? 4
                                                                                      : 3;
  // Color2 to Color15 have the values 11 to 24, so the count is the value less 9: Color10 is 19
  // and gives 10.
  if (w >= 11 && w <= 24) return w - 9;
  throw BereichsFehler("space", std::to_string(w), "Unbekannter ICC-Farbraum.");
}

std::string IccTag::ToString() const {
  return Druckform("IccTag")
      .Feld("Signature", Signature)
      .Feld("Offset", Offset)
      .Feld("Length", Length)
      .Feld("TypeSignature", TypeSignature)
      .Fertig();
}
std::string IccXyz::ToString() const {
  return Druckform("IccXyz").Feld("X", X).Feld("Y", Y).Feld("Z", Z).Fertig();
}
std::string IccLab::ToString() const {
  return Druckform("IccLab").Feld("L", L).Feld("A", A).Feld("B", B).Fertig();
}

IccProfile IccProfile::Parse(std::span<const std::uint8_t> data) {
  constexpr std::int64_t kMindest = 132;
  const IccLeser ein(data);
  const std::int64_t laenge = ein.Groesse();
  if (laenge < kMindest)
    Beschaedigt("ICC-Profil: die Daten sind mit " + std::to_string(laenge) +
                " Byte zu kurz (Kopf und Tag-Zaehler brauchen " + std::to_string(kMindest) + ").");
  if (ein.Ascii(36, 4) != "acsp")
    Beschaedigt("ICC-Profil: die Signatur 'acsp' bei Byte 36 fehlt \u2014 das sind keine ICC-Daten.");
  const std::int32_t groesse = ein.S32OderMinusEins(0);
  // A declared size below the supplied length is accepted; the copy below then drops the surplus
  // at the end.
  if (groesse < kMindest || groesse > laenge)
    Beschaedigt("ICC-Profil: die im Kopf angegebene Groesse " + std::to_string(groesse) +
                " passt nicht zu den " + std::to_string(laenge) + " gelieferten Bytes.");

  IccProfile p;
  p.size_ = groesse;
  p.data_.assign(data.begin(), data.begin() + groesse);
  // Reads from the copy, which ends at the declared size, so surplus input bytes can no longer be
  // reached through a tag offset.
  const IccLeser lies(p.data_);

  const std::int32_t anzahl = lies.S32OderMinusEins(128);
  if (anzahl < 0 || anzahl > 4096)
    Beschaedigt("ICC-Profil: unbrauchbare Tag-Anzahl " + std::to_string(anzahl) + ".");
  if (132 + 12 * std::int64_t{anzahl} > groesse)
    Beschaedigt("ICC-Profil: die Tag-Tabelle mit " + std::to_string(anzahl) +
                " Eintraegen reicht ueber das Profilende hinaus.");

  p.tags_.reserve(static_cast<std::size_t>(anzahl));
  for (std::int32_t i = 0; i < anzahl; ++i) {
    const std::int64_t stelle = 132 + 12 * std::int64_t{i};
    IccTag tag;
    tag.Signature = lies.Ascii(stelle, 4);
    tag.Offset = lies.S32OderMinusEins(stelle + 4);
    tag.Length = lies.S32OderMinusEins(stelle + 8);
    // The sum is formed in 64 bits, as offset and length can each be close to 2^31 and would
    // overflow a 32-bit int. Overlapping tags pass, because several entries may share one data
    // block, as the built-in profile's three curves do.
    if (tag.Offset < 128 || tag.Length < 0 || std::int64_t{tag.Offset} + tag.Length > groesse)
      Beschaedigt("ICC-Profil: der Tag '" + lies.Kennung(stelle) + "' zeigt mit Versatz " +
                  std::to_string(tag.Offset) + " und Laenge " + std::to_string(tag.Length) +
                  " aus dem Profil hinaus.");
    if (tag.Length >= 4) tag.TypeSignature = lies.Ascii(tag.Offset, 4);
    // try_emplace leaves an existing key alone, so the first of duplicate signatures wins. It must
    // run before push_back: size() is still the index this entry will get, and tag has not been
    // moved from.
    p.erste_.try_emplace(tag.Signature, p.tags_.size());
    p.tags_.push_back(std::move(tag));
  }

  std::string cmm = lies.Ascii(4, 4);
  while (!cmm.empty() && (cmm.back() == '\0' || cmm.back() == ' ')) cmm.pop_back();
  p.preferredCmm_ = std::move(cmm);
  p.majorVersion_ = lies.U8(8);
  // The minor version is the high half of the byte: 0x40 gives 4.
  p.minorVersion_ = lies.U8(9) >> 4;
  p.deviceClass_ = ParseDeviceClass(lies, 12);
  p.colorSpace_ = ParseColorSpace(lies, 16);
  p.connectionSpace_ = ParseColorSpace(lies, 20);
  p.renderingIntent_ = ParseIntent(lies.U32(64));
  p.illuminant_ = {lies.S15Fixed16(68), lies.S15Fixed16(72), lies.S15Fixed16(76)};
  return p;
}

bool IccProfile::TryParse(std::span<const std::uint8_t> data, std::optional<IccProfile>& profile) {
  // Cleared first, so that neither a false return nor an exception that passes through leaves the
  // caller's earlier profile in place.
  profile.reset();
  try {
    profile = Parse(data);
    return true;
  } catch (const UngueltigeDaten&) {
    return false;
  }
}

const IccTag* IccProfile::Finde(std::string_view signature) const {
  const auto it = erste_.find(signature);
  return it == erste_.end() ? nullptr : &tags_[it->second];
}

std::span<const std::uint8_t> IccProfile::TagData(std::string_view signature) const {
  const IccTag* tag = Finde(signature);
  if (!tag) return {};
  // Offset and Length are known to be non-negative and inside data_ since Parse. A tag of length 0
  // gives an empty span too, so the result does not tell it from a missing one.
  return std::span<const std::uint8_t>(data_).subspan(static_cast<std::size_t>(tag->Offset),
                                                       static_cast<std::size_t>(tag->Length));
}

// Tests presence only; the type and length of the six tags are not looked at.
bool IccProfile::get_HasMatrixTrc() const {
  for (std::string_view s : {"rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"})
    if (!Finde(s)) return false;
  return true;
}

// ChannelCount cannot throw here, since ParseColorSpace yields only values 0 to 24. The built-in
// profile prints as "sRGB (Ostrel built-in) — Display, Rgb (3 Kanaele) nach Xyz, v2.4".
std::string IccProfile::ToString() const {
  std::string text = TextOf("desc").value_or("(ohne Beschreibung)");
  text += " \u2014 ";
  text += NameVon(deviceClass_);
  text += ", ";
  text += NameVon(colorSpace_);
  text += " (" + std::to_string(IccColorSpaceExtensions::ChannelCount(colorSpace_)) + " Kanaele) nach ";
  text += NameVon(connectionSpace_);
  text += ", v" + std::to_string(majorVersion_) + "." + std::to_string(minorVersion_);
  return text;
}

}  // namespace ostrel::imaging
