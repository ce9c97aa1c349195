/*
 * Reads the shared header, script, feature and lookup lists of a GSUB or GPOS table and answers
 * which lookups a run needs. Lies checks the size limits and turns the lookup list into absolute
 * subtable offsets once. SammleLookups then asks MerkmaleFuer for the script's features, which
 * SkriptTabelle locates and jeSkript_ caches. Offsets in the font are relative to the structure
 * holding them, so each step adds its own base.
 */
#include "text/opentype_tabelle_intern.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/schonend.h"
#include "fonts/truetype_font.h"
#include "text/skriptkennungen_intern.h"

namespace ostrel::text {

namespace {

// Keeps `ziel` ascending and free of duplicates: {1, 4} with {2, 4} gives {1, 2, 4}.
void Vereinige(std::vector<std::int32_t>& ziel, std::span<const std::int32_t> neu) {
  ziel.insert(ziel.end(), neu.begin(), neu.end());
  std::sort(ziel.begin(), ziel.end());
  ziel.erase(std::unique(ziel.begin(), ziel.end()), ziel.end());
}

}  // namespace

// Packs the tag big-endian, as U32 reads it from the font, so tags compare as integers. Short tags
// are padded with spaces and characters after the fourth are ignored: "abc" gives 0x61626320.
std::uint32_t OpenTypeTabelle::Kennung(std::string_view tag) {
  std::uint32_t k = 0;
  for (std::size_t i = 0; i < 4; ++i) k = k << 8 | (i < tag.size() ? static_cast<std::uint8_t>(tag[i]) : 0x20u);
  return k;
}

std::optional<OpenTypeTabelle> OpenTypeTabelle::Lies(const fonts::TrueTypeFont& font, std::string_view tag,
                                                     int extensionType) {
  return Schonend(
      [&]() -> std::optional<OpenTypeTabelle> {
        std::int32_t offset = 0, laenge = 0;
        if (!font.TryGetTable(tag, offset, laenge) || offset < 0) return std::nullopt;
        OpenTypeTabelle t;
        t.daten_ = font.Data();
        const Lesezeiger z(t.daten_.Bytes(), fonts::JenseitsDerDatei);
        const std::int64_t tabelle = offset;
        const std::uint16_t scriptList = z.U16(tabelle + 4);
        // Zero stays zero instead of becoming the table's own start, so SkriptTabelle can tell
        // that there is no script list.
        t.scriptList_ = scriptList == 0 ? 0 : tabelle + scriptList;
        t.featureList_ = tabelle + z.U16(tabelle + 6);
        const std::int64_t lookupList = tabelle + z.U16(tabelle + 8);

        const std::uint16_t lookupAnzahl = z.U16(lookupList);
        std::int64_t untertabellen = 0;
        t.lookups_.reserve(lookupAnzahl);
        for (std::int64_t i = 0; i < lookupAnzahl; ++i) {
          const std::int64_t lookup = lookupList + z.U16(lookupList + 2 + 2 * i);
          OpenTypeLookup l;
          l.Type = z.U16(lookup);
          const std::uint16_t anzahl = z.U16(lookup + 4);
          untertabellen += anzahl;
          // The running total covers all lookups and is tested before this lookup's offsets are
          // read, so the limit also bounds the memory they take.
          if (untertabellen > HoechstensUntertabellen) return std::nullopt;
          // The type as stored, kept apart because the loop overwrites l.Type with the wrapped
          // type. Testing l.Type instead would resolve only the first extension subtable. The
          // wrapped offset has 32 bits and counts from the extension subtable itself.
          const int typ = l.Type;
          for (std::int64_t k = 0; k < anzahl; ++k) {
            std::int64_t sub = lookup + z.U16(lookup + 6 + 2 * k);
            if (typ == extensionType) {
              l.Type = z.U16(sub + 2);
              sub += z.U32(sub + 4);
            }
            l.SubOffsets.push_back(sub);
          }
          t.lookups_.push_back(std::move(l));
        }

        const std::uint16_t featureAnzahl = z.U16(t.featureList_);
        std::int64_t indizes = 0;
        for (std::int64_t i = 0; i < featureAnzahl; ++i) {
          // A feature record has six bytes, the tag and then a 16-bit offset at +4; for i = 1 that
          // offset is read at featureList_ + 12. The lookup count stands at +2 of the feature
          // table it leads to.
          indizes += z.U16(t.featureList_ + z.U16(t.featureList_ + 2 + 6 * i + 4) + 2);
          if (indizes > HoechstensLookupIndizes) return std::nullopt;
        }
        if (featureAnzahl == 0 || t.lookups_.empty()) return std::nullopt;
        return t;
      },
      [] { return std::optional<OpenTypeTabelle>(); });
}

// Returns the absolute offset of the script's table, or 0 when no tag matches; `kennung` is
// written only on a match.
std::int64_t OpenTypeTabelle::SkriptTabelle(const Lesezeiger& z, Script script, std::uint32_t* kennung) const {
  if (scriptList_ == 0) return 0;
  const std::uint16_t anzahl = z.U16(scriptList_);
  auto finde = [&](std::string_view tag) -> std::int64_t {
    if (tag.empty()) return 0;
    const std::uint32_t gesucht = Kennung(tag);
    for (std::int64_t i = 0; i < anzahl; ++i) {
      const std::int64_t satz = scriptList_ + 2 + 6 * i;
      if (z.U32(satz) != gesucht) continue;
      if (kennung) *kennung = gesucht;
      return scriptList_ + z.U16(satz + 4);
    }
    return 0;
  };
  // Tag order decides, not the order in the font: each tag scans the whole list before the next is
  // tried, and the defaults come last.
  for (std::string_view tag : SkriptKennungenVon(script))
    if (const auto s = finde(tag)) return s;
  for (std::string_view tag : StandardSkriptKennungen)
    if (const auto s = finde(tag)) return s;
  return 0;
}

std::string OpenTypeTabelle::GewaehlteSkriptKennung(Script script) const {
  std::uint32_t k = 0;
  const std::int64_t skript =
      Schonend([&] { return SkriptTabelle(Lesezeiger(Bytes(), fonts::JenseitsDerDatei), script, &k); },
               [] { return std::int64_t{0}; });
  if (skript == 0) return {};
  // Undoes Kennung byte by byte; padding spaces remain in the result.
  return {static_cast<char>(k >> 24), static_cast<char>(k >> 16), static_cast<char>(k >> 8), static_cast<char>(k)};
}

// Builds the script's feature map once and caches it even when it is empty or cut short by damage,
// so a script is not read again. The returned reference stays valid when other scripts are added,
// since unordered_map does not move its elements on a rehash.
const OpenTypeTabelle::Merkmale& OpenTypeTabelle::MerkmaleFuer(Script script) const {
  const auto gefunden = jeSkript_.find(static_cast<int>(script));
  if (gefunden != jeSkript_.end()) return gefunden->second;
  Merkmale m;
  // A damaged script or feature list keeps what was read before the damage.
  Schonend([&] {
    const Lesezeiger z(Bytes(), fonts::JenseitsDerDatei);
    const std::int64_t skript = SkriptTabelle(z, script, nullptr);
    // Offset of the default language system, relative to the script table. When it is 0 the script
    // gets no features, not even a required one.
    const std::uint16_t standard = skript == 0 ? 0 : z.U16(skript);
    if (standard != 0) {
      const std::int64_t langSys = skript + standard;
      const std::uint16_t featureAnzahl = z.U16(featureList_);
      auto lookupsVon = [&](std::uint16_t feature, std::uint32_t* tag) {
        std::vector<std::int32_t> l;
        // An index past the feature list yields no lookups and leaves the tag unset; the caller
        // skips empty results, so no entry arises under tag 0 from it.
        if (feature >= featureAnzahl) return l;
        const std::int64_t satz = featureList_ + 2 + 6 * std::int64_t{feature};
        if (tag) *tag = z.U32(satz);
        const std::int64_t tabelle = featureList_ + z.U16(satz + 4);
        const std::uint16_t n = z.U16(tabelle + 2);
        for (std::int64_t k = 0; k < n; ++k) l.push_back(z.U16(tabelle + 4 + 2 * k));
        std::sort(l.begin(), l.end());
        l.erase(std::unique(l.begin(), l.end()), l.end());
        return l;
      };
      const std::uint16_t pflicht = z.U16(langSys + 2);
      // 0xFFFF marks a language system without a required feature.
      if (pflicht != 0xFFFF) m.pflicht = lookupsVon(pflicht, nullptr);
      const std::uint16_t n = z.U16(langSys + 4);
      for (std::int64_t i = 0; i < n; ++i) {
        std::uint32_t tag = 0;
        const auto l = lookupsVon(z.U16(langSys + 6 + 2 * i), &tag);
        // Several feature records may carry the same tag; their lookups are merged rather than the
        // last one winning.
        if (!l.empty()) Vereinige(m.jeKennung[tag], l);
      }
    }
  });
  return jeSkript_.emplace(static_cast<int>(script), std::move(m)).first->second;
}

void OpenTypeTabelle::SammleLookups(Script script, std::span<const std::string_view> features,
                                    std::vector<std::int32_t>& indizes) const {
  const Merkmale& m = MerkmaleFuer(script);
  // Replaces whatever the caller's vector held, while letting it reuse its capacity.
  indizes.assign(m.pflicht.begin(), m.pflicht.end());
  for (std::string_view f : features) {
    const auto it = m.jeKennung.find(Kennung(f));
    if (it != m.jeKennung.end()) indizes.insert(indizes.end(), it->second.begin(), it->second.end());
  }
  // Lookups run in lookup list order, not in the order the features were requested. With 5
  // required and features giving {7} and {3, 5}, the result is {3, 5, 7}, so a lookup shared by
  // two features appears once.
  std::sort(indizes.begin(), indizes.end());
  indizes.erase(std::unique(indizes.begin(), indizes.end()), indizes.end());
}

}  // namespace ostrel::text
