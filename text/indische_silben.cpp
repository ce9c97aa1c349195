#include "text/indische_silben.h"

#include <algorithm>

#include "text/motor_speicher.h"
#include "text/text_shaper.h"

namespace ostrel::text::indisch {

namespace {

using K = unicode::Silbenklasse;

K Klasse(int c) { return IndicCategory::Syllabic(IndicCategory::Raw(c)); }

}  // namespace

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

int SyllableEnd(std::span<const int> cp, int start) {
  const int n = static_cast<int>(cp.size());
  auto an = [&](int i) { return cp[static_cast<std::size_t>(i)]; };
  int i = start + 1;
  if (!IstSilbenanfang(an(start))) {
    if (!IstVokalanfang(an(start))) return start + 1;
  } else {
    if (i < n && IstNukta(an(i))) ++i;
    // A joiner is no consonant, so it ends the conjunct before it.
    while (i < n && IsVirama(an(i))) {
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
    : font_(&font), gsub_(gsub) {
  if (!gsub_) return;
  std::vector<std::int32_t> lookups;
  for (const std::string_view f : substitutionen) {
    gsub_->Tabelle().SammleLookups(script, std::span(&f, 1), lookups);
    if (!lookups.empty()) merkmalLookups_.push_back(lookups);
  }
  if (!reph) return;
  // The reph is the one glyph rphf makes of Ra and virama alone; the same for every
  // syllable, so it is asked once.
  constexpr std::string_view rphf[] = {"rphf"};
  const std::int32_t paar[] = {Nominal(reph->Ra), Nominal(reph->Virama)};
  const auto aus = gsub_->ApplyTracked(paar, nullptr, rphf, script);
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
    ShapeSyllable(cp, start, ende, aus);
    if (clusters) {
      const std::int32_t quelle = quellen.empty() ? start : quellen[static_cast<std::size_t>(start)];
      clusters->insert(clusters->end(), aus.size() - vorher, quelle);
    }
    start = ende;
  }
  return aus;
}

void SilbenFormer::ShapeSyllable(std::span<const int> cp, int start, int end, std::vector<std::int32_t>& output) {
  silbe_.assign(cp.begin() + start, cp.begin() + end);
  const bool reph = mitReph_ && silbe_.size() >= 3 && silbe_[0] == ra_ && IsVirama(silbe_[1]) && IsConsonant(silbe_[2]);
  if (reph) silbe_.erase(silbe_.begin(), silbe_.begin() + 2);

  // Pre-base vowel signs after the first consonant go in front of it, in their order.
  const auto erster = std::find_if(silbe_.begin(), silbe_.end(), [](int c) { return IsConsonant(c); });
  if (erster != silbe_.end()) {
    auto ziel = erster;
    for (auto j = erster + 1; j != silbe_.end(); ++j)
      if (IstVorbasisVokalzeichen(*j)) std::rotate(ziel++, j, j + 1);
  }

  glyphen_.clear();
  for (const int c : silbe_) glyphen_.push_back(Nominal(c));
  if (gsub_)
    for (const auto& lookups : merkmalLookups_) gsub_->ApplyLookups(glyphen_, lookups);
  if (reph) glyphen_.push_back(rephGlyphe_);
  output.insert(output.end(), glyphen_.begin(), glyphen_.end());
}

std::vector<ShapedGlyph> Positioniere(std::span<const std::int32_t> glyphs,
                                      const std::shared_ptr<const fonts::TrueTypeFont>& font,
                                      std::span<const std::string_view> features, Script script) {
  auto saetze = MitVorschub(glyphs, *font);
  if (GposEngine* gpos = MotorSpeicher::Gpos(font)) return gpos->Apply(saetze, false, features, script);
  return saetze;
}

}  // namespace ostrel::text::indisch
