/*
 * Gathers ligature rules from a font's GSUB table and merges glyph runs by them. Build has
 * ReadGsub walk from the chosen features to their lookups, and ReadLigatureSubst files each rule
 * under its first glyph. Build then sorts the rules and notes the longest, which the later steps
 * rely on: Passend returns the first fit, and Apply steps back by that length after a merge. Apply
 * and MergeOnce only read the finished table.
 */
#include "fonts/glyph_substitution.h"

#include <algorithm>

#include "base/druckform.h"
#include "base/schonend.h"
#include "fonts/opentype_common.h"
#include "fonts/truetype_font.h"

namespace ostrel::fonts {

namespace {
constexpr std::uint16_t LigatureSubstitution = 4, Extension = 7;
}

std::string GlyphSubstitution::Run::ToString() const {
  return Druckform("Run").Feld("Glyph", Glyph).Feld("FirstIndex", FirstIndex).Feld("Length", Length).Fertig();
}

std::unique_ptr<GlyphSubstitution> GlyphSubstitution::Build(const TrueTypeFont& font,
                                                             std::span<const std::string> features,
                                                             std::span<const std::string> scriptTags) {
  static const std::string liga[] = {"liga"};
  if (features.empty()) features = liga;
  auto tabelle = std::make_unique<GlyphSubstitution>();
  std::int32_t offset = 0, laenge = 0;
  if (font.TryGetTable("GSUB", offset, laenge)) {
    const Lesezeiger z(font.Data().Bytes(), JenseitsDerDatei);
    Schonend([&] { tabelle->ReadGsub(z, offset, features, scriptTags); });
  }
  // Longer rules must come first because Passend stops at the first fit: of the rules f f i and f
  // f, the three-glyph one has to be tried first. The sort is stable, so rules of equal length
  // keep their reading order. A list is created only by adding a rule to it, so front() exists.
  for (auto& [erst, liste] : tabelle->ligatures_) {
    std::stable_sort(liste.begin(), liste.end(),
                     [](const Ligature& a, const Ligature& b) { return a.Components.size() > b.Components.size(); });
    tabelle->laengste_ = std::max(tabelle->laengste_, liste.front().Components.size());
  }
  if (tabelle->ligatures_.empty()) return nullptr;
  return tabelle;
}

void GlyphSubstitution::ReadGsub(const Lesezeiger& z, std::int64_t gsub, std::span<const std::string> features,
                                 std::span<const std::string> scriptTags) {
  const std::int64_t featureList = gsub + z.U16(gsub + 6), lookupList = gsub + z.U16(gsub + 8);
  std::vector<bool> erlaubt;  // feature indices of the script's default language system
  if (!scriptTags.empty()) {
    erlaubt = opentype::FeaturesDerSchrift(z, gsub, scriptTags);
    // An empty list must end the read here, because the filter below takes an empty list as no
    // restriction and would admit the features of other scripts.
    if (erlaubt.empty()) return;
  }
  const auto indizes = opentype::LookupsDerFeatures(z, featureList, [&](std::int64_t index, std::span<const std::uint8_t> tag) {
    if (!erlaubt.empty() && !erlaubt[static_cast<std::size_t>(index)]) return false;
    const std::string_view text(reinterpret_cast<const char*>(tag.data()), 4);
    return std::any_of(features.begin(), features.end(), [&](const std::string& f) { return f == text; });
  });
  const std::uint16_t lookupCount = z.U16(lookupList);
  for (std::uint16_t index : indizes) {
    if (index >= lookupCount) continue;
    const std::int64_t lookup = lookupList + z.U16(lookupList + 2 + 2 * std::int64_t{index});
    const std::uint16_t typ = z.U16(lookup), anzahl = z.U16(lookup + 4);
    if (typ != LigatureSubstitution && typ != Extension) continue;
    for (std::int64_t i = 0; i < anzahl; ++i) {
      const std::int64_t sub = lookup + z.U16(lookup + 6 + 2 * i);
      // An extension subtable holds the real lookup type at byte 2 and, at byte 4, a 32-bit offset
      // counted from the extension subtable itself.
      if (typ == LigatureSubstitution)
        ReadLigatureSubst(z, sub);
      else if (z.U16(sub + 2) == LigatureSubstitution)
        ReadLigatureSubst(z, sub + z.U32(sub + 4));
    }
  }
}

std::vector<std::int32_t> GlyphSubstitution::ReadCoverageList(const Lesezeiger& z, std::int64_t offset) {
  return opentype::Coverage(z, offset);
}

void GlyphSubstitution::ReadLigatureSubst(const Lesezeiger& z, std::int64_t s) {
  if (z.U16(s) != 1) return;
  const auto glyphen = ReadCoverageList(z, s + z.U16(s + 2));
  // Set i belongs to covered glyph i, so only indices present in both lists are read: 5 sets with
  // 3 covered glyphs give 3.
  const std::int64_t n = std::min<std::int64_t>(z.U16(s + 4), static_cast<std::int64_t>(glyphen.size()));
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t set = s + z.U16(s + 6 + 2 * i);
    const std::uint16_t anzahl = z.U16(set);
    for (std::int64_t k = 0; k < anzahl; ++k) {
      const std::int64_t lig = set + z.U16(set + 2 + 2 * k);
      Ligature ligatur;
      ligatur.Glyph = z.U16(lig);
      const std::uint16_t componentCount = z.U16(lig + 2);
      // The count includes the first glyph, which comes from the coverage, so a count of 3 reads
      // two glyphs, at lig + 4 and lig + 6. A count of 1 gives a rule that replaces a single
      // glyph.
      if (componentCount == 0) continue;
      for (std::int64_t c = 1; c < componentCount; ++c) ligatur.Components.push_back(z.U16(lig + 2 + 2 * c));
      ligatures_[glyphen[static_cast<std::size_t>(i)]].push_back(std::move(ligatur));
    }
  }
}

template <class Folge>
const GlyphSubstitution::Ligature* GlyphSubstitution::Passend(const Folge& runs, std::size_t i,
                                                              std::size_t anzahl) const {
  const auto it = ligatures_.find(runs(i).Glyph);
  if (it == ligatures_.end()) return nullptr;
  for (const Ligature& l : it->second) {
    // The last run needed is i + Components.size(). Among 4 runs, a rule with 2 components can
    // start at 1 but not at 2.
    if (i + l.Components.size() >= anzahl) continue;
    bool passt = true;
    for (std::size_t k = 0; k < l.Components.size() && passt; ++k) passt = runs(i + 1 + k).Glyph == l.Components[k];
    if (passt) return &l;
  }
  return nullptr;
}

bool GlyphSubstitution::MergeOnce(std::vector<Run>& runs) const {
  const auto bei = [&](std::size_t i) -> const Run& { return runs[i]; };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Ligature* l = Passend(bei, i, runs.size());
    if (!l) continue;
    // The lengths are summed before the erase removes the parts. Runs of lengths 2 and 1 from
    // index 4 become one run with FirstIndex 4 and Length 3.
    Run neu{l->Glyph, runs[i].FirstIndex, 0};
    for (std::size_t k = 0; k <= l->Components.size(); ++k) neu.Length += runs[i + k].Length;
    runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i + 1),
               runs.begin() + static_cast<std::ptrdiff_t>(i + 1 + l->Components.size()));
    runs[i] = neu;
    return true;
  }
  return false;
}

std::vector<GlyphSubstitution::Run> GlyphSubstitution::Apply(std::span<const std::int32_t> glyphs) const {
  // links: the runs before the scan position, in order; rechts: the runs from it on, in
  // reverse order, so that the run at the scan position is rechts.back() and a merge
  // only pops and pushes there.
  std::vector<Run> links, rechts;
  links.reserve(glyphs.size());
  rechts.reserve(glyphs.size());
  for (std::size_t i = glyphs.size(); i-- > 0;) rechts.push_back({glyphs[i], static_cast<std::int32_t>(i), 1});
  const auto bei = [&](std::size_t k) -> const Run& { return rechts[rechts.size() - 1 - k]; };
  std::size_t zusammengefuegt = 0;
  // A rule can produce a glyph that starts the same rule again, so merging might not end by
  // itself. Once this cap is reached, Passend is no longer asked and the remaining runs move over
  // unchanged.
  const std::size_t hoechstens = glyphs.size() + 1;
  while (!rechts.empty()) {
    const Ligature* l = zusammengefuegt < hoechstens ? Passend(bei, 0, rechts.size()) : nullptr;
    if (!l) {
      links.push_back(rechts.back());
      rechts.pop_back();
      continue;
    }
    Run neu{l->Glyph, rechts.back().FirstIndex, 0};
    for (std::size_t k = 0; k <= l->Components.size(); ++k) {
      neu.Length += rechts.back().Length;
      rechts.pop_back();
    }
    rechts.push_back(neu);
    ++zusammengefuegt;
    // The new glyph may complete a rule that starts further left, so up to laengste_ runs are put
    // back. With laengste_ 2 and a merge at position 5, the scan resumes at position 3.
    for (std::size_t k = 0; k < laengste_ && !links.empty(); ++k) {
      rechts.push_back(links.back());
      links.pop_back();
    }
  }
  return links;
}

}  // namespace ostrel::fonts
