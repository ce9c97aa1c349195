/*
 * Cuts Indic text into syllables and turns each one into glyphs. SilbenFormer collects the lookups
 * of each feature once, together with the places where the feature may act. FormeSilben then takes
 * SyllableEnd's pieces in turn, and ShapeSyllable reorders the code points, maps them to glyphs,
 * marks their places and applies the features in order. The members silbe_, glyphen_ and orte_
 * hold the current syllable, and orte_ has to stay as long as glyphen_, since it is passed to the
 * GSUB engine as its mask list. Positioniere adds advances and GPOS positioning afterwards.
 */
#include "text/indische_silben_intern.h"

#include <algorithm>

#include "text/motor_speicher_intern.h"
#include "text/text_shaper.h"

namespace ostrel::text::indisch {

namespace {

using K = unicode::Silbenklasse;

K Klasse(int c) { return IndicCategory::Syllabic(IndicCategory::Raw(c)); }

// Where a glyph stands in its syllable; one bit each, so a feature's allowed places are a mask.
enum Ort : std::uint32_t {
  VorBasis = 1,
  BasisOrt = 2,
  NachBasis = 4,
  VokalVor = 8,
  VokalNach = 16,
  Zeichen = 32,
  // No restricted feature mask in OrteVon holds this bit, so only features allowed everywhere can
  // act on the reph.
  RephOrt = 64,
  Ueberall = 0xFFFFFFFFu,
};

std::uint32_t OrteVon(std::string_view tag) {
  if (tag == "half") return VorBasis;
  if (tag == "blwf") return VorBasis | NachBasis;
  if (tag == "abvf" || tag == "pstf" || tag == "pref") return NachBasis;
  return Ueberall;
}

// The first of these features in the list marks the point at which ShapeSyllable puts the reph in.
bool IstDarstellung(std::string_view tag) {
  for (const std::string_view t : {"init", "pres", "abvs", "blws", "psts", "haln", "calt", "clig"})
    if (tag == t) return true;
  return false;
}

constexpr int Zwj = 0x200D;

}  // namespace

// Narrower than IsConsonant: subjoined and medial consonants can follow a virama inside a syllable
// but do not open one.
bool IstSilbenanfang(int c) {
  const K k = Klasse(c);
  return k == K::Consonant || k == K::Consonant_Dead || k == K::Consonant_Placeholder;
}

bool IsConsonant(int c) {
  const K k = Klasse(c);
  return k == K::Consonant || k == K::Consonant_Dead || k == K::Consonant_Placeholder ||
         k == K::Consonant_Subjoined || k == K::Consonant_Medial;
}

bool IstVokalanfang(int c) {
  const K k = Klasse(c);
  return k == K::Vowel || k == K::Vowel_Independent;
}

bool IsVirama(int c) {
  const K k = Klasse(c);
  return k == K::Virama || k == K::Pure_Killer || k == K::Invisible_Stacker;
}

bool IstNukta(int c) { return Klasse(c) == K::Nukta; }

bool IstNachzeichen(int c) {
  switch (Klasse(c)) {
    case K::Vowel_Dependent:
    case K::Nukta:
    case K::Bindu:
    case K::Visarga:
    case K::Cantillation_Mark:
    case K::Gemination_Mark:
    case K::Syllable_Modifier:
    case K::Tone_Mark: return true;
    default: return false;
  }
}

bool IstVorbasisVokalzeichen(int c) {
  const std::uint16_t roh = IndicCategory::Raw(c);
  return IndicCategory::Syllabic(roh) == K::Vowel_Dependent &&
         IndicCategory::Positional(roh) == unicode::Zeichenposition::Left;
}

// Returns the end, exclusive, and needs start < cp.size(). For U+0915 U+094D U+0937 U+093F the
// virama and the consonant after it move i from 1 to 3, and the vowel sign makes the end 4.
int SyllableEnd(std::span<const int> cp, int start) {
  const int n = static_cast<int>(cp.size());
  auto an = [&](int i) { return cp[static_cast<std::size_t>(i)]; };
  int i = start + 1;
  if (!IstSilbenanfang(an(start))) {
    // Anything that is neither consonant nor vowel forms a syllable of one code point, a stray
    // sign or a joiner included.
    if (!IstVokalanfang(an(start))) return start + 1;
  } else {
    if (i < n && IstNukta(an(i))) ++i;
    // A joiner is no consonant, so it ends the conjunct before it.
    while (i < n && IsVirama(an(i))) {
      // A virama without a consonant after it still belongs to this syllable, but ends the
      // conjunct.
      if (i + 1 >= n || !IsConsonant(an(i + 1))) {
        ++i;
        break;
      }
      i += 2;
      if (i >= n) break;
      if (IstNukta(an(i))) ++i;
    }
  }
  while (i < n && IstNachzeichen(an(i))) ++i;
  return std::max(i, start + 1);
}

SilbenFormer::SilbenFormer(const fonts::TrueTypeFont& font, GsubEngine* gsub, Script script,
                           std::span<const std::string_view> substitutionen, const RephZeichen* reph)
    : font_(&font), gsub_(gsub), script_(script) {
  if (!gsub_) return;
  std::vector<std::int32_t> lookups;
  for (const std::string_view f : substitutionen) {
    // Collected feature by feature, not in one go, because each feature needs its own mask.
    // merkmale_ keeps the caller's order, which is the order of application; features without
    // lookups drop out.
    gsub_->Tabelle().SammleLookups(script, std::span(&f, 1), lookups);
    if (!lookups.empty()) merkmale_.push_back({lookups, OrteVon(f), IstDarstellung(f)});
  }
  if (!reph) return;
  rephVorVokalzeichen_ = reph->VorNachgestelltenVokalzeichen;
  // The reph is the one glyph rphf makes of Ra and virama alone; the same for every
  // syllable, so it is asked once.
  constexpr std::string_view rphf[] = {"rphf"};
  const std::int32_t paar[] = {Nominal(reph->Ra), Nominal(reph->Virama)};
  const auto aus = gsub_->ApplyTracked(paar, nullptr, rphf, script);
  // If the font does not make a single glyph of the pair, Ra and virama go through the ordinary
  // features like other letters.
  if (aus.size() == 1) {
    mitReph_ = true;
    rephGlyphe_ = aus[0];
    ra_ = reph->Ra;
  }
}

std::int32_t SilbenFormer::Nominal(int c) const {
  return c < 0 ? 0 : font_->GidForCodepoint(static_cast<std::uint32_t>(c));
}

std::vector<std::int32_t> SilbenFormer::FormeSilben(std::span<const int> cp, std::span<const std::int32_t> quellen,
                                                    std::vector<std::int32_t>* clusters) {
  std::vector<std::int32_t> aus;
  aus.reserve(cp.size());
  const int n = static_cast<int>(cp.size());
  for (int start = 0; start < n;) {
    const int ende = SyllableEnd(cp, start);
    const std::size_t vorher = aus.size();
    ShapeSyllable(cp, start, ende, aus, ende < n ? cp[static_cast<std::size_t>(ende)] : -1);
    // All glyphs of a syllable share the source of its first code point, since reordering blurs
    // finer origins. Without `quellen` that is its index: syllables starting at 0 and 4 with three
    // glyphs and one give 0, 0, 0, 4. The values are appended to `clusters`.
    if (clusters) {
      const std::int32_t quelle = quellen.empty() ? start : quellen[static_cast<std::size_t>(start)];
      clusters->insert(clusters->end(), aus.size() - vorher, quelle);
    }
    start = ende;
  }
  return aus;
}

bool SilbenFormer::HatNachform(int virama, int konsonant) {
  // A code point fits in 21 bits, so the two halves of the key cannot overlap.
  const std::int64_t schluessel = (std::int64_t{virama} << 21) | konsonant;
  const auto it = nachform_.find(schluessel);
  if (it != nachform_.end()) return it->second;
  constexpr std::string_view formen[] = {"blwf", "pstf"};
  const std::int32_t hv[] = {Nominal(virama), Nominal(konsonant)};
  const std::int32_t vh[] = {hv[1], hv[0]};
  const auto a = gsub_->ApplyTracked(hv, nullptr, formen, script_);
  const auto b = gsub_->ApplyTracked(vh, nullptr, formen, script_);
  // Both orders are tried, virama first and consonant first; a change in either counts, a shorter
  // result included. Needs gsub_, which Basis tests before calling.
  const bool ja = !std::equal(a.begin(), a.end(), std::begin(hv), std::end(hv)) ||
                  !std::equal(b.begin(), b.end(), std::begin(vh), std::end(vh));
  nachform_.emplace(schluessel, ja);
  return ja;
}

// The last consonant that is not a below- or post-base form after a virama; the first
// consonant when all later ones are; -1 without a consonant.
int SilbenFormer::Basis() {
  int basis = -1;
  for (int j = static_cast<int>(silbe_.size()) - 1; j >= 0; --j) {
    const int c = silbe_[static_cast<std::size_t>(j)];
    if (!IsConsonant(c)) continue;
    // Set before the test below, so the first consonant remains when all later ones have such
    // forms. In Ka, virama, Ra the result is 0 if Ra has one and 2 if not.
    basis = j;
    const int vor = j > 0 ? silbe_[static_cast<std::size_t>(j - 1)] : -1;
    if (gsub_ && vor >= 0 && IsVirama(vor) && HatNachform(vor, c)) continue;
    break;
  }
  return basis;
}

void SilbenFormer::SetzeOrte(int basis, bool halbErzwungen) {
  const int n = static_cast<int>(silbe_.size());
  // An explicit half form: every consonant stands before a base that never comes.
  if (halbErzwungen) basis = n;
  // One place per code point, matching the one glyph each gets in ShapeSyllable. With basis 2,
  // consonant, virama, consonant become VorBasis, VorBasis, BasisOrt; with basis 0 the last two
  // become NachBasis.
  orte_.assign(silbe_.size(), Ueberall);
  for (int j = 0; j < n; ++j) {
    const int c = silbe_[static_cast<std::size_t>(j)];
    std::uint32_t& ort = orte_[static_cast<std::size_t>(j)];
    if (IstVorbasisVokalzeichen(c))
      ort = basis >= 0 && j < basis ? VokalVor : VokalNach;
    else if (Klasse(c) == K::Vowel_Dependent)
      ort = VokalNach;
    else if (IsConsonant(c) || IsVirama(c) || IstNukta(c))
      ort = basis < 0 || j == basis || (j == basis + 1 && IstNukta(c)) ? BasisOrt : j < basis ? VorBasis : NachBasis;
    else if (IstNachzeichen(c))
      ort = Zeichen;
    else
      ort = BasisOrt;
  }
}

// The reph goes in front of the first glyph that stands after its place; the glyphs'
// places came through the basic features with them.
void SilbenFormer::SetzeReph() {
  // For the places BasisOrt, VokalNach, Zeichen the reph lands at index 1 with the flag and at 2
  // without it. If no such place exists, it goes to the end.
  const std::uint32_t danach = rephVorVokalzeichen_ ? (VokalNach | Zeichen) : Zeichen;
  std::size_t ziel = glyphen_.size();
  for (std::size_t j = 0; j < orte_.size(); ++j)
    if (orte_[j] & danach) {
      ziel = j;
      break;
    }
  glyphen_.insert(glyphen_.begin() + static_cast<std::ptrdiff_t>(ziel), rephGlyphe_);
  // Must follow the glyph insertion, since ApplyLookups throws when the two lists differ in
  // length.
  orte_.insert(orte_.begin() + static_cast<std::ptrdiff_t>(ziel), RephOrt);
}

void SilbenFormer::ShapeSyllable(std::span<const int> cp, int start, int end, std::vector<std::int32_t>& output,
                                 int folgt) {
  silbe_.assign(cp.begin() + start, cp.begin() + end);
  // A consonant must follow the pair; Ra and virama on their own stay ordinary letters.
  const bool reph = mitReph_ && silbe_.size() >= 3 && silbe_[0] == ra_ && IsVirama(silbe_[1]) && IsConsonant(silbe_[2]);
  if (reph) silbe_.erase(silbe_.begin(), silbe_.begin() + 2);

  // Pre-base vowel signs after the first consonant go in front of it, in their order.
  const auto erster = std::find_if(silbe_.begin(), silbe_.end(), [](int c) { return IsConsonant(c); });
  if (erster != silbe_.end()) {
    // `ziel` moves on with each sign, so several keep their order. Consonant, virama, consonant,
    // left sign becomes left sign, consonant, virama, consonant.
    auto ziel = erster;
    for (auto j = erster + 1; j != silbe_.end(); ++j)
      if (IstVorbasisVokalzeichen(*j)) std::rotate(ziel++, j, j + 1);
  }

  glyphen_.clear();
  for (const int c : silbe_) glyphen_.push_back(Nominal(c));
  // A closing virama followed by a zero width joiner asks for the half form. silbe_ is not empty
  // here: a syllable has at least one code point, and taking off the reph leaves one.
  SetzeOrte(Basis(), folgt == Zwj && IsVirama(silbe_.back()));
  bool rephGesetzt = !reph;
  if (gsub_)
    for (const Merkmal& m : merkmale_) {
      if (m.Darstellung && !rephGesetzt) {
        SetzeReph();
        rephGesetzt = true;
      }
      gsub_->ApplyLookups(glyphen_, m.Lookups, &orte_, m.Orte);
    }
  // Reached with the reph still pending when the font has no lookups for a presentation feature.
  if (!rephGesetzt) SetzeReph();
  output.insert(output.end(), glyphen_.begin(), glyphen_.end());
}

std::vector<ShapedGlyph> Positioniere(std::span<const std::int32_t> glyphs,
                                      const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                      std::span<const std::string_view> features, Script script) {
  auto saetze = MitVorschub(glyphs, *font);
  // Without a GPOS engine the glyphs keep the plain advances from MitVorschub. The `false` stands
  // for left-to-right text.
  if (GposEngine* gpos = MotorSpeicher::Gpos(font)) return gpos->Apply(saetze, false, features, script);
  return saetze;
}

}  // namespace ostrel::text::indisch
