#pragma once
// What the GSUB and GPOS engines share: the lookup list with extension lookups resolved,
// and the features a run of one script may use. The table is read in place from the
// font's shared bytes (kept alive by holding their Schriftdaten), never copied.
//
// Features come from the run's script only: its OpenType script tags, else DFLT, dflt,
// latn; of that script the default language system with its required feature. Another
// script's or a language's features (locl of Turkish, say) never reach a run. The map for
// a script is built on its first use; the table belongs to one thread's engine.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fonts/leseverstoss.h"
#include "fonts/schriftdaten.h"
#include "text/zeicheneigenschaften.h"

namespace ostrel::fonts {
class TrueTypeFont;
}

namespace ostrel::text {

// The lookup's type (an extension already replaced by the type it wraps) and the
// absolute offsets of its subtables in the font's bytes.
struct OpenTypeLookup {
  int Type = 0;
  std::vector<std::int64_t> SubOffsets;
  bool operator==(const OpenTypeLookup&) const = default;
};

class OpenTypeTabelle {
 public:
  // Subtables over all lookups and lookup indices over all feature records.
  static constexpr std::int64_t HoechstensUntertabellen = 65'536;
  static constexpr std::int64_t HoechstensLookupIndizes = 65'536;

  // The table `tag` ("GSUB" or "GPOS") with `extensionType` (7 or 9); none when the font
  // has no such table, it is unreadable, over a limit, or has no feature or no lookup.
  static std::optional<OpenTypeTabelle> Lies(const fonts::TrueTypeFont& font, std::string_view tag,
                                             int extensionType);

  const std::vector<OpenTypeLookup>& Lookups() const noexcept { return lookups_; }
  // The bytes the offsets index; ObjektEntsorgt once the font's source was disposed.
  std::span<const std::uint8_t> Bytes() const { return daten_.Bytes(); }

  // The lookup indices of the requested features for a run of `script`, ascending and
  // each once, the required feature's always among them.
  void SammleLookups(Script script, std::span<const std::string_view> features,
                     std::vector<std::int32_t>& indizes) const;

  // The tag of the ScriptList entry a run of `script` uses; empty when none fits.
  std::string GewaehlteSkriptKennung(Script script) const;

  static std::uint32_t Kennung(std::string_view tag);

 private:
  struct Merkmale {
    std::unordered_map<std::uint32_t, std::vector<std::int32_t>> jeKennung;  // ascending, unique
    std::vector<std::int32_t> pflicht;
  };
  OpenTypeTabelle() = default;
  std::int64_t SkriptTabelle(const Lesezeiger& z, Script script, std::uint32_t* kennung) const;
  const Merkmale& MerkmaleFuer(Script script) const;

  fonts::Schriftdaten daten_;
  std::int64_t scriptList_ = 0;  // absolute; 0 when the header has none
  std::int64_t featureList_ = 0;
  std::vector<OpenTypeLookup> lookups_;
  mutable std::unordered_map<int, Merkmale> jeSkript_;
};

}  // namespace ostrel::text
