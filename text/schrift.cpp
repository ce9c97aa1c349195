/*
 * Turns one parsed TrueTypeFont into a shared face: the constructor reads identity and metrics
 * from the font tables once, and const methods fill the caches on demand. Loading runs from the
 * bytes through the collection check to the parser. Shaping asks the run cache first, and an error
 * there ends in nominal glyphs. Outlines sit in one atomic slot per glyph, where the first
 * published result wins. Instances live in the cache of their variable base face, which must be
 * owned by a shared_ptr for Instanz to return anything but null.
 */
#include "text/schrift.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/runden.h"
#include "base/schonend.h"
#include "base/unicode.h"
#include "fonts/leseverstoss.h"
#include "graphics/pfadbauer.h"
#include "text/formungsspeicher_intern.h"
#include "text/text_shaper.h"
#include "text/umriss_sammler.h"

namespace ostrel::text {

namespace {

// One shared empty map for faces without axis values. It keeps achswerte_ non-null, which
// get_Achswerte relies on when it dereferences the pointer.
const std::shared_ptr<const Schrift::Achsenwerte>& LeereAchswerte() {
  static const auto leer = std::make_shared<const Schrift::Achsenwerte>();
  return leer;
}

// Big-endian read without a bounds check: the caller must have proved that at + 1 lies inside the
// table. Bytes 0x02 0xBC give 700.
std::int32_t LiesU16(std::span<const std::uint8_t> t, std::size_t at) {
  return static_cast<std::int32_t>(t[at] << 8 | t[at + 1]);
}

// Values 1 to 9 are taken as hundreds, so 7 becomes 700. A short table, 0 or anything above 1000
// counts as 400.
std::int32_t Gewichtsklasse(std::span<const std::uint8_t> os2) {
  if (os2.size() < 6) return 400;
  const std::int32_t w = LiesU16(os2, 4);
  if (w == 0 || w > 1000) return 400;
  if (w <= 9) return w * 100;
  return w;
}

std::int32_t Breitenklasse(std::span<const std::uint8_t> os2) {
  if (os2.size() < 8) return 5;
  const std::int32_t w = LiesU16(os2, 6);
  return w < 1 || w > 9 ? 5 : w;
}

}  // namespace

Schrift::Schrift(std::shared_ptr<const fonts::TrueTypeFont> font, SchriftPtr basis,
                 std::shared_ptr<const Achsenwerte> achswerte)
    : font_(font ? std::move(font) : throw NullArgumentFehler("font")),
      formungsspeicher_(std::make_unique<Formungsspeicher>()),
      achswerte_(LeereAchswerte()) {
  familie_ = font_->get_FamilyName().value_or("");
  stil_ = font_->get_SubfamilyName().value_or("");
  const double u = font_->UnitsPerEm();
  // u is a double so that these quotients keep their fraction: an ascender of 1536 at 2048 units
  // per em gives 0.75.
  aufstieg_ = font_->Ascender() / u;
  abstieg_ = font_->Descender() / u;
  const auto hhea = Tabelle(*font_, "hhea");
  if (hhea.size() >= 10) {
    // LiesU16 yields 0 to 65535, so the cast restores the sign: 0xFFF6 becomes -10, which then
    // counts as no gap.
    const auto luecke = static_cast<std::int16_t>(LiesU16(hhea, 8));
    zeilenabstand_ = luecke <= 0 ? 0 : luecke / u;
  }
  const auto os2 = Tabelle(*font_, "OS/2");
  gewicht_ = Gewichtsklasse(os2);
  breite_ = Breitenklasse(os2);
  // The style bits of OS/2 occupy bytes 62 and 63, so a shorter table falls back to the italic bit
  // in head. The mask 0x201 accepts either italic (bit 0) or oblique (bit 9).
  if (os2.size() < 64) {
    const auto head = Tabelle(*font_, "head");
    kursiv_ = head.size() >= 46 && (LiesU16(head, 44) & 0x2) != 0;
  } else {
    kursiv_ = (LiesU16(os2, 62) & 0x201) != 0;
  }
  if (basis && achswerte) {
    // The weak pointer has to be set before the move, which leaves basis empty. From here on the
    // instance's axis values override the classes read from the tables.
    basis_ = basis;
    basisHalt_ = std::move(basis);
    achswerte_ = std::move(achswerte);
    if (auto w = achswerte_->find("wght"); w != achswerte_->end())
      gewicht_ = w->second <= 0 ? 1 : w->second > 1000 ? 1000 : RundeHalbGerade<std::int32_t>(w->second);
    if (auto w = achswerte_->find("wdth"); w != achswerte_->end()) breite_ = BreiteAusProzent(w->second);
    // These axes can only switch italic on; a flag already set from the tables stays set even with
    // ital at 0.
    const auto ital = achswerte_->find("ital");
    const auto slnt = achswerte_->find("slnt");
    if ((ital != achswerte_->end() && ital->second >= 0.5) || (slnt != achswerte_->end() && slnt->second < 0))
      kursiv_ = true;
  }
}

Schrift::~Schrift() {
  // The array exists only once some outline was asked for. Relaxed loads suffice because no other
  // thread may still use the face during destruction.
  if (auto* plaetze = umrissspeicher_.load(std::memory_order_acquire)) {
    for (std::size_t i = 0; i < font_->NumGlyphs(); ++i) delete plaetze[i].load(std::memory_order_relaxed);
    delete[] plaetze;
  }
}

// ----- Loading --------------------------------------------------------------------

bool Schrift::IstSammlung(std::span<const std::uint8_t> b) noexcept {
  return b.size() >= 4 && b[0] == 't' && b[1] == 't' && b[2] == 'c' && b[3] == 'f';
}

std::int32_t Schrift::AnzahlInSammlung(std::span<const std::uint8_t> b) {
  if (!IstSammlung(b)) return 1;
  if (b.size() < 12) throw BeschaedigteDaten("Der Kopf der Schriftsammlung ist abgeschnitten.");
  const std::uint32_t n = Lesezeiger(b, fonts::JenseitsDerDatei).U32(8);
  // The count is capped before it sizes the offset list. With n = 2 the header needs 12 + 8 = 20
  // bytes.
  if (n == 0 || n > 256 || b.size() < 12 + 4 * static_cast<std::size_t>(n))
    throw BeschaedigteDaten("Die Schriftsammlung nennt eine ungültige Zahl von Schriften.");
  return static_cast<std::int32_t>(n);
}

SchriftPtr Schrift::Laden(fonts::Schriftdaten data, std::int32_t index) {
  // This is a view into data, so it is read for the last time before data is moved into the
  // parser.
  const auto bytes = data.Bytes();
  if (IstSammlung(bytes)) {
    if (index >= 0 && index < AnzahlInSammlung(bytes))
      return std::make_shared<const Schrift>(fonts::TrueTypeFont::ParseCollectionMember(std::move(data), index));
    throw UngueltigeDaten("Die Sammlung enthält keine Schrift Nummer " + std::to_string(index) + ".");
  }
  if (index == 0) return std::make_shared<const Schrift>(fonts::TrueTypeFont::Parse(std::move(data)));
  throw UngueltigeDaten("Die Datei ist keine Sammlung; Schrift Nummer " + std::to_string(index) +
                        " gibt es nicht.");
}

std::span<const std::uint8_t> Schrift::Tabelle(const fonts::TrueTypeFont& font, std::string_view tag) {
  std::int32_t offset = 0, laenge = 0;
  if (!font.TryGetTable(tag, offset, laenge) || offset < 0 || laenge <= 0) return {};
  const auto bytes = font.Data().Bytes();
  // The sum is formed in 64 bits because two large 32-bit values could overflow and slip past the
  // comparison.
  if (static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(laenge) > bytes.size()) return {};
  return bytes.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(laenge));
}

// ----- Drawing and shaping ---------------------------------------------------------

bool Schrift::KannZeichnen(std::int32_t codepoint) const {
  // Mapping to a glyph is not enough: glyph 0 is the missing-glyph box, and a mapped glyph may
  // have nothing to draw. The tests run from outline to colour layers or bitmap.
  if (codepoint < 0) return false;
  const std::int32_t g = font_->GidForCodepoint(static_cast<std::uint32_t>(codepoint));
  if (g <= 0) return false;
  // Surrogates and values above 0x10FFFF skip the category lookup. Separators, control and format
  // characters count as drawable without ink, otherwise a space would be reported as missing.
  if (codepoint <= 0x10FFFF && (codepoint < 0xD800 || codepoint > 0xDFFF)) {
    using K = unicode::Allgemeinkategorie;
    const K k = unicode::Kategorie(static_cast<char32_t>(codepoint));
    if (k == K::Zs || k == K::Zl || k == K::Zp || k == K::Cc || k == K::Cf) return true;
  }
  graphics::GeometryPtr umriss;
  if (TryGetGlyphOutline(static_cast<std::uint32_t>(g), umriss)) return true;
  if (get_Farbart() > 0) return !Ebenen(static_cast<std::uint32_t>(g))->empty();
  return HatFarbbild(static_cast<std::uint32_t>(g));
}

std::shared_ptr<const std::vector<ShapedGlyph>> Schrift::Forme(std::span<const int> codepoints, std::int32_t direction) const {
  Formungsspeicher::GlyphenPtr glyphen;
  // Two threads may miss together and both shape the run; the results are equal, so this costs
  // only time.
  if (formungsspeicher_->Versuche(codepoints, direction, glyphen)) return glyphen;
  glyphen = std::make_shared<const std::vector<ShapedGlyph>>(FormeNeu(codepoints, direction));
  // The cache leaves runs above its length out by itself.
  formungsspeicher_->Merke(codepoints, direction, glyphen);
  return glyphen;
}

std::vector<ShapedGlyph> Schrift::FormeNeu(std::span<const int> codepoints, std::int32_t direction) const {
  return Schonend([&] { return TextShaper::ShapeVisual(codepoints, font_, direction, true); },
                  [&] { return FormeNominal(codepoints); });
}

std::vector<ShapedGlyph> Schrift::FormeNominal(std::span<const int> codepoints) const {
  std::vector<ShapedGlyph> nominal;
  nominal.reserve(codepoints.size());
  for (std::size_t i = 0; i < codepoints.size(); ++i) {
    const int cp = codepoints[i];
    // A negative code point becomes glyph 0 instead of wrapping to a huge unsigned value.
    const std::int32_t g = cp < 0 ? 0 : font_->GidForCodepoint(static_cast<std::uint32_t>(cp));
    nominal.push_back({g, font_->AdvanceWidth(g), 0, 0, static_cast<std::int32_t>(i)});
  }
  return nominal;
}

const graphics::GeometryPtr& Schrift::LeererUmriss() {
  // The address of this one object is the mark for "no outline": callers compare pointers, so an
  // empty geometry built elsewhere would not be recognised.
  static const graphics::GeometryPtr leer = graphics::PathBuilder().Build(graphics::FillRule::Nonzero);
  return leer;
}

std::atomic<Schrift::Umrissplatz*>* Schrift::Umrissspeicher() const {
  auto* plaetze = umrissspeicher_.load(std::memory_order_acquire);
  if (plaetze) return plaetze;
  // The trailing parentheses set the slots to null, which means "not read yet". If another thread
  // publishes first, the failed exchange puts its array into plaetze and ours is deleted.
  auto* neu = new std::atomic<Umrissplatz*>[font_->NumGlyphs()]();
  if (umrissspeicher_.compare_exchange_strong(plaetze, neu, std::memory_order_acq_rel)) return neu;
  delete[] neu;
  return plaetze;
}

bool Schrift::TryGetGlyphOutline(std::uint32_t glyph, graphics::GeometryPtr& umriss) const {
  umriss = LeererUmriss();
  if (glyph >= font_->NumGlyphs()) return false;
  auto& platz = Umrissspeicher()[glyph];
  Umrissplatz* inhalt = platz.load(std::memory_order_acquire);
  // Reading happens before publication, so threads may read the same glyph twice, but only one
  // slot object survives. Empty results are stored too and are not read again. A filled slot stays
  // unchanged until the destructor.
  if (!inhalt) {
    auto* neu = new Umrissplatz{LeseUmriss(glyph)};
    if (platz.compare_exchange_strong(inhalt, neu, std::memory_order_acq_rel)) {
      inhalt = neu;
    } else {
      delete neu;
    }
  }
  if (inhalt->Umriss == LeererUmriss()) return false;
  umriss = inhalt->Umriss;
  return true;
}

graphics::GeometryPtr Schrift::LeseUmriss(std::uint32_t glyph) const {
  UmrissSammler sammler;
  const bool gelesen = Schonend(
      [&] {
        // The reader is created and used under this lock alone. An error may leave sammler half
        // filled, which is harmless because gelesen is then false and its content is dropped.
        std::lock_guard sperre(umrisssperre_);
        if (!umrissleser_) umrissleser_.emplace(fonts::GlyphBoundsReader::Create(font_));
        return umrissleser_->TryGetOutline(static_cast<std::int32_t>(glyph), sammler);
      },
      [] { return false; });
  if (gelesen && sammler.get_HatInhalt()) return sammler.Baue();
  // Glyph 0 without an outline gets a drawn box, so a missing character stays visible.
  return glyph == 0 ? NotdefKasten() : LeererUmriss();
}

graphics::GeometryPtr Schrift::NotdefKasten() const {
  const double u = font_->UnitsPerEm();
  const double w = font_->AdvanceWidth(0);
  // With 1000 units per em and an advance of 500, m is 50, h is 700 and r is 450: an outer box
  // from 50 to 450 and an inner one from 100 to 400.
  const double m = u / 20;
  const double h = 0.7 * u;
  const double r = std::max(w, 0.5 * u) - m;
  graphics::PathBuilder b;
  b.MoveTo(m, 0).LineTo(m, h).LineTo(r, h).LineTo(r, 0).Close();
  // The inner box runs in the opposite direction to the outer one; under the nonzero rule that is
  // what leaves the hole.
  b.MoveTo(2 * m, m).LineTo(r - m, m).LineTo(r - m, h - m).LineTo(2 * m, h - m).Close();
  return b.Build(graphics::FillRule::Nonzero);
}

// ----- Variation axes and instances --------------------------------------------------

std::vector<fonts::VariationAxis> Schrift::LiesAchsen() const {
  return Schonend(
      [&] {
        return fonts::VariableFont::IsVariable(*font_) ? fonts::VariableFont::Axes(*font_)
                                                       : std::vector<fonts::VariationAxis>{};
      },
      [] { return std::vector<fonts::VariationAxis>{}; });
}

const std::vector<fonts::VariationAxis>& Schrift::get_Achsen() const {
  // An instance is static and has no axes of its own to offer, so it answers with those of its
  // base.
  if (auto basis = get_Basis()) return basis->get_Achsen();
  std::call_once(achsenEinmal_, [&] { achsen_ = LiesAchsen(); });
  return achsen_;
}

std::string Schrift::Instanzschluessel(const Achsenwerte& werte) {
  std::string schluessel;
  for (const auto& [tag, wert] : werte) {
    if (!schluessel.empty()) schluessel += ',';
    schluessel += tag;
    schluessel += '=';
    schluessel += ZahlText(wert);
  }
  return schluessel;
}

SchriftPtr Schrift::MitBasis(const SchriftPtr& instanz) const {
  // The cache holds its instances, and they point back at this face only weakly (a
  // strong pointer would be a cycle); what is handed out keeps the base alive.
  auto basis = weak_from_this().lock();
  if (!basis) return instanz;
  // The returned pointer addresses the instance but owns the pair, so base and instance live until
  // the last holder lets go, even after the cache has dropped its entry.
  auto halt = std::make_shared<const std::pair<SchriftPtr, SchriftPtr>>(std::move(basis), instanz);
  return SchriftPtr(halt, instanz.get());
}

SchriftPtr Schrift::Instanz(const Achsenwerte* achsen) const {
  if (!achsen) throw NullArgumentFehler("achsen");
  if (auto basis = get_Basis()) {
    // An instance is not varied again: its values are merged with the new ones and the base makes
    // the result. From wdth=75, a request for wght=700 yields wdth=75,wght=700.
    Achsenwerte vereint = *achswerte_;
    for (const auto& [tag, wert] : *achsen) vereint[tag] = wert;
    return basis->Instanz(&vereint);
  }
  auto selbst = [&]() -> SchriftPtr {
    auto s = weak_from_this().lock();
    return s;
  };
  Achsenwerte werte;
  for (const auto& achse : get_Achsen()) {
    const auto gegeben = achsen->find(achse.Tag);
    if (gegeben == achsen->end() || !std::isfinite(gegeben->second)) continue;
    // An axis whose minimum lies above its maximum is damage in the font: no instance.
    if (achse.Min > achse.Max) return selbst();
    // Clamping and dropping defaults make equal requests share one key: on an axis ending at 900,
    // 1200 and 900 both become wght=900.
    const double wert = std::clamp(gegeben->second, achse.Min, achse.Max);
    if (wert != achse.Default) werte[achse.Tag] = wert;
  }
  if (werte.empty()) return selbst();
  const std::string schluessel = Instanzschluessel(werte);
  {
    std::lock_guard sperre(instanzsperre_);
    if (auto treffer = instanzspeicher_.find(schluessel); treffer != instanzspeicher_.end())
      return MitBasis(treffer->second);
  }
  auto basis = weak_from_this().lock();
  if (!basis) return nullptr;
  // Damaged variation data gives the face itself.
  const auto neu = Schonend(
      [&] {
        auto bytes = fonts::VariableFont::Instantiate(font_, werte);
        auto n = std::make_shared<Schrift>(fonts::TrueTypeFont::Parse(fonts::Schriftdaten::Uebernimm(std::move(bytes))),
                                           basis, std::make_shared<const Achsenwerte>(werte));
        // The constructor stored a strong pointer to the base. Kept in the base's own cache, it
        // would form a cycle that frees neither.
        n->basisHalt_.reset();
        return n;
      },
      [] { return std::shared_ptr<Schrift>(); });
  if (!neu) return basis;
  std::lock_guard sperre(instanzsperre_);
  // The lock was released while building, so another thread may have stored the same key; its
  // instance is then used and ours dropped.
  if (auto treffer = instanzspeicher_.find(schluessel); treffer != instanzspeicher_.end())
    return MitBasis(treffer->second);
  // A full cache is emptied whole. Instances already handed out survive through their holders.
  if (instanzspeicher_.size() >= HoechstensInstanzen) instanzspeicher_.clear();
  instanzspeicher_.emplace(schluessel, neu);
  return MitBasis(neu);
}

std::size_t Schrift::AnzahlInstanzen() const {
  std::lock_guard sperre(instanzsperre_);
  return instanzspeicher_.size();
}

Schrift::Achsenwerte Schrift::AchswerteFuer(std::int32_t gewicht, std::int32_t breite, bool kursiv) const {
  Achsenwerte werte;
  const auto& achsen = get_Achsen();
  bool hatItal = false;
  for (const auto& a : achsen) {
    if (a.Tag == "wght") werte[a.Tag] = gewicht;
    if (a.Tag == "wdth") werte[a.Tag] = BreiteInProzent(breite);
    if (a.Tag == "ital") {
      werte[a.Tag] = kursiv ? 1 : 0;
      hatItal = true;
    }
  }
  // Slant stands in for italic only when there is no ital axis, so the two are not applied
  // together. Italic takes the axis minimum, for example -10.
  if (!hatItal)
    for (const auto& a : achsen)
      if (a.Tag == "slnt" && a.Min < 0) werte[a.Tag] = kursiv ? a.Min : 0;
  return werte;
}

double Schrift::BreiteInProzent(std::int32_t c) noexcept {
  // Classes below 1 use the first entry and those above 9 the last, which keeps the index within 0
  // to 8.
  const int index = c < 1 ? 0 : c >= 10 ? 8 : c - 1;
  return Breitentabelle[index];
}

std::int32_t Schrift::BreiteAusProzent(double p) noexcept {
  // Starting at class 5 with a strict comparison lets normal win its ties: 106.25 lies 6.25 from
  // both 100 and 112.5 and stays 5, while 80 gives class 3.
  std::int32_t klasse = 5;
  if (std::isnan(p)) return klasse;
  for (std::int32_t i = 1; i <= 9; ++i)
    if (std::abs(Breitentabelle[i - 1] - p) < std::abs(Breitentabelle[klasse - 1] - p)) klasse = i;
  return klasse;
}

}  // namespace ostrel::text
