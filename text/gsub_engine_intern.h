#pragma once
// Glyph substitution (GSUB lookup types 1 single, 2 multiple, 4 ligature, 5 contexts and
// 6 chained contexts of formats 1 to 3, extensions resolved when built) for the features of one
// run's script, optionally keeping a cluster list in step. Lookup flags are not honoured.
// One engine serves one thread: it keeps per-call state; MotorSpeicher gives each thread its own.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/layout_lesen_intern.h"
#include "text/opentype_tabelle_intern.h"

namespace ostrel::text {

class GsubEngine {
 public:
  using Lookup = OpenTypeLookup;

  static constexpr std::int64_t HoechstensGlyphen = 65'536;       // after a multiple substitution
  static constexpr int HoechsteTiefe = 16;                         // nested chained lookups
  static constexpr std::int64_t HoechstensOperationen = 1'048'576;  // nested operations per call
  static constexpr const char* ClusterMeldung = "Je Glyphe ist genau ein Cluster noetig.";

  // None when the font has no usable GSUB table. Never fails.
  static std::unique_ptr<GsubEngine> Build(const fonts::TrueTypeFont& font);
  bool get_HasAny() const { return !tabelle_.Lookups().empty(); }

  // The substituted glyphs; `clusters`, when given, is changed in place to stay parallel.
  // A cluster list of another length: ArgumentFehler(ClusterMeldung, "cluster").
  std::vector<std::int32_t> ApplyTracked(std::span<const std::int32_t> glyphs, std::vector<std::int32_t>* clusters,
                                         std::span<const std::string_view> features, Script script);

  // What ApplyTracked does without clusters for features whose lookups the caller
  // collected once (OpenTypeTabelle::SammleLookups), in place: the Indic shapers apply
  // one feature at a time to every syllable and would otherwise look the feature up again
  // for each.
  //
  // With `masken` (one word per glyph, kept in step through insertions and ligatures) a
  // lookup starts only on a glyph whose word has `bit`, and a ligature needs it on every
  // component: the Indic shapers give each feature the positions it may act on.
  void ApplyLookups(std::vector<std::int32_t>& glyphs, std::span<const std::int32_t> lookups,
                    std::vector<std::uint32_t>* masken = nullptr, std::uint32_t bit = 0);

  const OpenTypeTabelle& Tabelle() const noexcept { return tabelle_; }

 private:
  explicit GsubEngine(OpenTypeTabelle t) : tabelle_(std::move(t)) {}
  void Durchlaufe(std::vector<std::int32_t>& g, std::vector<std::int32_t>* clusters,
                  std::span<const std::int32_t> lookups);
  bool Darf(std::int64_t pos) const {
    return !masken_ || ((*masken_)[static_cast<std::size_t>(pos)] & bit_) != 0;
  }
  void ApplyLookup(std::int32_t index, std::vector<std::int32_t>& g);
  int ApplySubtable(int type, std::int64_t offset, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplySingle(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  bool FindeFolge(std::int64_t o, std::span<const std::int32_t> g, std::int64_t pos, std::int64_t laenge,
                  std::vector<std::int32_t>& folge) const;
  bool FindeLigatur(std::int64_t o, std::span<const std::int32_t> g, std::int64_t pos, std::int32_t& glyph,
                    std::int64_t& c) const;
  void KopierenderDurchlauf(const Lookup& l, const layout::Erstglyphen& erst, std::vector<std::int32_t>& g);
  const layout::Erstglyphen& ErstglyphenVon(std::int32_t index);
  int ApplyMultiple(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplyLigature(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplyContext(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplyChainFormat1(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplyChainFormat2(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  int ApplyChainFormat3(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos);
  void ApplyNestedLookups(std::int64_t records, std::int64_t count, std::vector<std::int32_t>& g, std::int64_t pos);

  OpenTypeTabelle tabelle_;
  // Per call.
  Lesezeiger z_{{}, fonts::JenseitsDerDatei};
  mutable layout::Abdeckung abdeckung_;
  std::vector<std::int32_t>* clusters_ = nullptr;
  std::vector<std::uint32_t>* masken_ = nullptr;
  std::uint32_t bit_ = 0;
  std::int64_t operationen_ = 0;
  int tiefe_ = 0;
  std::vector<std::int32_t> indizes_;
  std::vector<std::int32_t> folge_;
  std::vector<std::unique_ptr<layout::Erstglyphen>> erstglyphen_;  // by lookup index, each on first use
};

}  // namespace ostrel::text
