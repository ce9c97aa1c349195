/*
 * Runs a font's GSUB lookups over a glyph list and keeps a cluster list or a mask list parallel to
 * it. ApplyTracked and ApplyLookups both end in Durchlaufe, which sets the per-call state and
 * takes the lookups in the order given. ApplyLookup walks the glyphs from first to last: types 2
 * and 4 are copied into a new list, the other types change the list in place through
 * ApplySubtable. Context rules re-enter ApplySubtable through ApplyNestedLookups, with a depth
 * limit and an operation budget. Reader, list pointers and buffers are members, so calls on one
 * engine must not overlap.
 */
#include "text/gsub_engine_intern.h"

#include <algorithm>

#include "base/fehler.h"
#include "base/schonend.h"
#include "text/layout_lesen_intern.h"

namespace ostrel::text {

using layout::ClassOf;

std::unique_ptr<GsubEngine> GsubEngine::Build(const fonts::TrueTypeFont& font) {
  auto t = OpenTypeTabelle::Lies(font, "GSUB", 7);
  if (!t) return nullptr;
  return std::unique_ptr<GsubEngine>(new GsubEngine(std::move(*t)));
}

std::vector<std::int32_t> GsubEngine::ApplyTracked(std::span<const std::int32_t> glyphs,
                                                   std::vector<std::int32_t>* clusters,
                                                   std::span<const std::string_view> features, Script script) {
  // The length test comes before the empty test, so an empty glyph list with a non-empty cluster
  // list throws too. No mask is set here: Durchlaufe has cleared masken_ after the previous pass,
  // so Darf allows each position.
  if (clusters && clusters->size() != glyphs.size()) throw ArgumentFehler(ClusterMeldung, "cluster");
  std::vector<std::int32_t> g(glyphs.begin(), glyphs.end());
  if (g.empty()) return g;
  tabelle_.SammleLookups(script, features, indizes_);
  Durchlaufe(g, clusters, indizes_);
  return g;
}

void GsubEngine::ApplyLookups(std::vector<std::int32_t>& glyphs, std::span<const std::int32_t> lookups,
                              std::vector<std::uint32_t>* masken, std::uint32_t bit) {
  // This return has to come before masken_ is set. Durchlaufe leaves early on an empty lookup
  // list, before its clean-up object exists, and the pointer would stay behind for the next call.
  if (glyphs.empty() || lookups.empty()) return;
  if (masken && masken->size() != glyphs.size()) throw ArgumentFehler(ClusterMeldung, "masken");
  masken_ = masken;
  bit_ = bit;
  Durchlaufe(glyphs, nullptr, lookups);
}

void GsubEngine::Durchlaufe(std::vector<std::int32_t>& g, std::vector<std::int32_t>* clusters,
                            std::span<const std::int32_t> lookups) {
  if (lookups.empty()) return;
  z_ = Lesezeiger(tabelle_.Bytes(), fonts::JenseitsDerDatei);
  clusters_ = clusters;
  // Reset once per call and not per lookup, so all lookups of one call share the budget for nested
  // operations.
  operationen_ = 0;
  tiefe_ = 0;
  // The destructor also runs when a lookup throws. The pointers refer to the caller's lists, which
  // may be gone by the next call, and a leftover mask would restrict an ApplyTracked call that has
  // none.
  struct Vergiss {
    GsubEngine* e;
    ~Vergiss() {
      e->clusters_ = nullptr;
      e->masken_ = nullptr;
    }
  } vergiss{this};
  for (const std::int32_t index : lookups) ApplyLookup(index, g);
}

void GsubEngine::ApplyLookup(std::int32_t index, std::vector<std::int32_t>& g) {
  const auto& lookups = tabelle_.Lookups();
  // Indices outside the lookup list are ignored. ErstglyphenVon indexes without a test of its own
  // and relies on this one.
  if (index < 0 || index >= static_cast<std::int32_t>(lookups.size())) return;
  const Lookup& l = lookups[static_cast<std::size_t>(index)];
  const std::int64_t n = static_cast<std::int64_t>(g.size());
  if (n == 0) return;
  const layout::Erstglyphen& erst = ErstglyphenVon(index);
  if (l.Type == 2 || l.Type == 4) return KopierenderDurchlauf(l, erst, g);
  // A lookup that keeps inserting cannot run away: the pass ends quietly after 4n + 16 steps.
  const std::int64_t grenze = 4 * n + 16;
  std::int64_t pos = 0;
  for (std::int64_t schritte = 0; schritte < grenze; ++schritte) {
    // The number of glyphs the first fitting subtable wants passed over; 0 means none applied and
    // the pass moves on by one. A context rule with three input glyphs that fits at 5 resumes at
    // 8.
    int weiter = 0;
    if (erst.Enthaelt(g[static_cast<std::size_t>(pos)]) && Darf(pos))
      for (const std::int64_t sub : l.SubOffsets)
        if ((weiter = ApplySubtable(l.Type, sub, g, pos)) > 0) break;
    pos += weiter > 0 ? weiter : 1;
    // Nested lookups may have lengthened or shortened the list in this step, so the end is the
    // current size and not n. The test also guards the g[pos] access of the next turn.
    if (pos >= static_cast<std::int64_t>(g.size())) break;
  }
}

int GsubEngine::ApplySubtable(int type, std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  // ApplyLookup has already asked this for its own position, but a nested lookup arrives with
  // another position of the rule and must be asked here.
  if (!Darf(pos)) return 0;
  return Schonend(
      [&] {
        switch (type) {
          case 1: return ApplySingle(o, g, pos);
          // Types 2 and 4 get here only as nested lookups, since ApplyLookup hands them to
          // KopierenderDurchlauf.
          case 2: return ApplyMultiple(o, g, pos);
          case 4: return ApplyLigature(o, g, pos);
          case 5: return ApplyContext(o, g, pos);
          case 6:
            switch (z_.U16(o)) {
              case 1: return ApplyChainFormat1(o, g, pos);
              case 2: return ApplyChainFormat2(o, g, pos);
              case 3: return ApplyChainFormat3(o, g, pos);
              default: return 0;
            }
          default: return 0;
        }
      },
      [] { return 0; });
}

int GsubEngine::ApplySingle(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]);
  if (index < 0) return 0;
  const std::uint16_t format = z_.U16(o);
  if (format == 1) {
    // The delta is signed and the sum wraps at 16 bits: glyph 5 with delta -10 becomes 65531.
    g[pos] = (g[pos] + z_.S16(o + 4)) & 0xFFFF;
  } else if (format == 2) {
    // The coverage may name more glyphs than there are substitutes; the surplus ones stay
    // unchanged.
    if (index >= z_.U16(o + 4)) return 0;
    g[pos] = z_.U16(o + 6 + 2 * std::int64_t{index});
  } else {
    return 0;
  }
  return 1;
}

// Reads the replacement sequence into `folge` without touching g, so the in-place and the copying
// pass can share it. True with an empty `folge` means that the glyph is to be deleted. `laenge` is
// the list length before the replacement, the glyph at pos included.
bool GsubEngine::FindeFolge(std::int64_t o, std::span<const std::int32_t> g, std::int64_t pos, std::int64_t laenge,
                           std::vector<std::int32_t>& folge) const {
  if (z_.U16(o) != 1) return false;
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]);
  if (index < 0 || index >= z_.U16(o + 4)) return false;
  const std::int64_t tabelle = o + z_.U16(o + 6 + 2 * std::int64_t{index});
  const std::int64_t n = z_.U16(tabelle);
  // One glyph goes and n come: at length 65,536 a sequence of two is refused, because it would
  // give 65,537, while a sequence of one still fits.
  if (laenge + n - 1 > HoechstensGlyphen) return false;
  folge.resize(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) folge[static_cast<std::size_t>(k)] = z_.U16(tabelle + 2 + 2 * k);
  return true;
}

// Candidates are tried in the order of the font and the first fit wins. `c` is also written for
// rejected candidates, so it means something only after a true result.
bool GsubEngine::FindeLigatur(std::int64_t o, std::span<const std::int32_t> g, std::int64_t pos, std::int32_t& glyph,
                              std::int64_t& c) const {
  if (z_.U16(o) != 1) return false;
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]);
  if (index < 0 || index >= z_.U16(o + 4)) return false;
  const std::int64_t satz = o + z_.U16(o + 6 + 2 * std::int64_t{index});
  const std::uint16_t anzahl = z_.U16(satz);
  const auto laenge = static_cast<std::int64_t>(g.size());
  for (std::int64_t i = 0; i < anzahl; ++i) {
    const std::int64_t lig = satz + z_.U16(satz + 2 + 2 * i);
    c = z_.U16(lig + 2);
    // A count of 0 would consume nothing and leave the copying pass standing at the same position.
    // The second test keeps g[pos + k] inside the list.
    if (c == 0 || pos + c > laenge) continue;
    bool passt = true;
    // The stored components leave out the first glyph, which the coverage has matched: with c = 3,
    // g[pos + 1] is compared with the value at lig + 4 and g[pos + 2] with the one at lig + 6.
    for (std::int64_t k = 1; k < c && passt; ++k) passt = z_.U16(lig + 4 + 2 * (k - 1)) == g[pos + k] && Darf(pos + k);
    if (!passt) continue;
    glyph = z_.U16(lig);
    return true;
  }
  return false;
}

int GsubEngine::ApplyMultiple(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  if (!FindeFolge(o, g, pos, static_cast<std::int64_t>(g.size()), folge_)) return 0;
  const auto p = static_cast<std::size_t>(pos);
  const auto n = static_cast<std::int64_t>(folge_.size());
  // A deletion returns 1, because 0 would tell the caller that nothing was applied.
  if (n == 0) {
    g.erase(g.begin() + pos);
    if (clusters_) clusters_->erase(clusters_->begin() + pos);
    if (masken_) masken_->erase(masken_->begin() + pos);
    return 1;
  }
  g[p] = folge_[0];
  g.insert(g.begin() + pos + 1, folge_.begin() + 1, folge_.end());
  // The added glyphs inherit cluster and mask word from the glyph they replace. The value is an
  // element of the same vector, which vector::insert with a count permits.
  if (clusters_) clusters_->insert(clusters_->begin() + pos + 1, static_cast<std::size_t>(n - 1), (*clusters_)[p]);
  if (masken_) masken_->insert(masken_->begin() + pos + 1, static_cast<std::size_t>(n - 1), (*masken_)[p]);
  return static_cast<int>(n);
}

int GsubEngine::ApplyLigature(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  std::int32_t glyph = 0;
  std::int64_t c = 0;
  if (!FindeLigatur(o, g, pos, glyph, c)) return 0;
  if (clusters_) {
    auto& cl = *clusters_;
    // The ligature takes the lowest cluster of its components, read before they are erased: 6, 4,
    // 5 becomes 4.
    cl[pos] = *std::min_element(cl.begin() + pos, cl.begin() + pos + c);
    cl.erase(cl.begin() + pos + 1, cl.begin() + pos + c);
  }
  if (masken_) masken_->erase(masken_->begin() + pos + 1, masken_->begin() + pos + c);
  g[pos] = glyph;
  g.erase(g.begin() + pos + 1, g.begin() + pos + c);
  return 1;
}

// A pass of a multiple or ligature lookup copies into a new list instead of erasing and
// inserting in place (quadratic over a long run). It visits the same positions: every
// application consumes at least one glyph, so the step limit is never reached, and a
// deletion passes over the glyph that moves up, as the in-place pass does.
const layout::Erstglyphen& GsubEngine::ErstglyphenVon(std::int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  // Sized once for all lookups and filled one by one, so a returned reference stays valid. z_ must
  // already be set, as Durchlaufe does.
  if (erstglyphen_.empty()) erstglyphen_.resize(tabelle_.Lookups().size());
  if (!erstglyphen_[i])
    erstglyphen_[i] = std::make_unique<layout::Erstglyphen>(layout::ErstglyphenVon(z_, tabelle_.Lookups()[i], false));
  return *erstglyphen_[i];
}

void GsubEngine::KopierenderDurchlauf(const Lookup& l, const layout::Erstglyphen& erst, std::vector<std::int32_t>& g) {
  // Most lookups of an Indic syllable's many small calls start on none of its glyphs.
  if (std::none_of(g.begin(), g.end(), [&](std::int32_t x) { return erst.Enthaelt(x); })) return;
  // The old lists stay untouched during the pass, because FindeLigatur and Darf look ahead in them
  // at pos + k. Results therefore gather in lists of their own.
  std::vector<std::int32_t> aus, ausCluster;
  std::vector<std::uint32_t> ausMasken;
  aus.reserve(g.size());
  if (clusters_) ausCluster.reserve(g.size());
  if (masken_) ausMasken.reserve(g.size());
  const auto n = static_cast<std::int64_t>(g.size());
  auto kopiere = [&](std::int64_t p) {
    aus.push_back(g[p]);
    if (clusters_) ausCluster.push_back((*clusters_)[p]);
    if (masken_) ausMasken.push_back((*masken_)[p]);
  };
  for (std::int64_t pos = 0; pos < n;) {
    bool angewandt = false;
    if (!erst.Enthaelt(g[static_cast<std::size_t>(pos)]) || !Darf(pos)) {
      kopiere(pos++);
      continue;
    }
    for (const std::int64_t sub : l.SubOffsets) {
      std::int32_t glyph = 0;
      std::int64_t c = 0;
      const bool treffer = Schonend(
          [&] {
            // The length given to FindeFolge is what has been written plus what is unread, the
            // current glyph included: 10 written, n = 8 and pos = 3 give 15.
            return l.Type == 4 ? FindeLigatur(sub, g, pos, glyph, c)
                               : FindeFolge(sub, g, pos, static_cast<std::int64_t>(aus.size()) + n - pos, folge_);
          },
          [] { return false; });
      if (!treffer) continue;
      angewandt = true;
      if (l.Type == 4) {
        aus.push_back(glyph);
        if (clusters_) ausCluster.push_back(*std::min_element(clusters_->begin() + pos, clusters_->begin() + pos + c));
        if (masken_) ausMasken.push_back((*masken_)[pos]);
        pos += c;
      } else if (folge_.empty()) {
        // With A deleted from A B C, B is copied untested and C is tested next. After a deleted
        // last glyph there is nothing to copy.
        if (++pos < n) kopiere(pos++);
      } else {
        aus.insert(aus.end(), folge_.begin(), folge_.end());
        if (clusters_) ausCluster.insert(ausCluster.end(), folge_.size(), (*clusters_)[pos]);
        if (masken_) ausMasken.insert(ausMasken.end(), folge_.size(), (*masken_)[pos]);
        ++pos;
      }
      break;
    }
    if (!angewandt) kopiere(pos++);
  }
  g = std::move(aus);
  if (clusters_) *clusters_ = std::move(ausCluster);
  if (masken_) *masken_ = std::move(ausMasken);
}

namespace {

// Backtrack, input (from the second glyph on, or from the first) and lookahead of one
// rule compared by `gleich(k-th value of a sequence, glyph)`.
template <class Gleich>
bool Passt(const Lesezeiger& z, const std::vector<std::int32_t>& g, std::int64_t pos, std::int64_t rueck,
           std::int64_t& o, std::int64_t& eingabe, Gleich&& gleich) {
  // On entry `o` stands at the backtrack count, on success at the record count after the
  // lookahead. `rueck` is 1 when the stored input omits the first glyph, else 0. One backtrack
  // value, three input glyphs with `rueck` 1 and no lookahead move `o` by 4 + 6 + 2 = 12 bytes.
  const auto n = static_cast<std::int64_t>(g.size());
  const std::uint16_t rn = z.U16(o);
  for (std::int64_t k = 0; k < rn; ++k) {
    // Backtrack values are stored nearest first, so k = 0 belongs to the glyph directly before
    // pos.
    const std::int64_t p = pos - 1 - k;
    if (p < 0 || !gleich(0, z.U16(o + 2 + 2 * k), g[p])) return false;
  }
  o += 2 + 2 * std::int64_t{rn};
  eingabe = z.U16(o);
  if (eingabe == 0 || pos + eingabe > n) return false;
  for (std::int64_t k = 0; k + rueck < eingabe; ++k)
    if (!gleich(1, z.U16(o + 2 + 2 * k), g[pos + rueck + k])) return false;
  o += 2 + 2 * (eingabe - rueck);
  const std::uint16_t vn = z.U16(o);
  for (std::int64_t k = 0; k < vn; ++k) {
    const std::int64_t p = pos + eingabe + k;
    if (p >= n || !gleich(2, z.U16(o + 2 + 2 * k), g[p])) return false;
  }
  o += 2 + 2 * std::int64_t{vn};
  return true;
}

}  // namespace

// A context rule holds its input count and record count before the input, unlike a
// chained rule, whose every sequence is preceded by its own count.
int GsubEngine::ApplyContext(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  const std::uint16_t format = z_.U16(o);
  const auto n = static_cast<std::int64_t>(g.size());
  if (format == 3) {
    // Format 3 has one coverage per input glyph: for two glyphs the offsets lie at o + 6 and o +
    // 8, and the records begin at o + 10.
    const std::int64_t eingabe = z_.U16(o + 2);
    if (eingabe == 0 || pos + eingabe > n) return 0;
    for (std::int64_t k = 0; k < eingabe; ++k)
      if (abdeckung_.Index(z_, o + z_.U16(o + 6 + 2 * k), g[pos + k]) < 0) return 0;
    ApplyNestedLookups(o + 6 + 2 * eingabe, z_.U16(o + 4), g, pos);
    return static_cast<int>(eingabe);
  }
  if (format != 1 && format != 2) return 0;
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]);
  if (index < 0) return 0;
  // Format 1 picks the rule set by coverage index and compares glyphs; format 2 picks it by the
  // class of the first glyph and compares classes. The class table's offset pushes the set count
  // from o + 4 to o + 6.
  const std::int64_t klassen = format == 2 ? o + z_.U16(o + 4) : 0;
  const std::int64_t saetze = format == 2 ? o + 6 : o + 4;
  const std::int32_t satzIndex = format == 2 ? ClassOf(z_, klassen, g[pos]) : index;
  if (satzIndex >= z_.U16(saetze)) return 0;
  const std::uint16_t satzOffset = z_.U16(saetze + 2 + 2 * std::int64_t{satzIndex});
  // Offset 0 stands for a set without rules; following it would read the subtable's own header as
  // rules.
  if (satzOffset == 0) return 0;
  const std::int64_t satz = o + satzOffset;
  const std::uint16_t regeln = z_.U16(satz);
  for (std::int64_t r = 0; r < regeln; ++r) {
    const std::int64_t q = satz + z_.U16(satz + 2 + 2 * r);
    const std::int64_t eingabe = z_.U16(q);
    if (eingabe == 0 || pos + eingabe > n) continue;
    bool passt = true;
    for (std::int64_t k = 1; k < eingabe && passt; ++k) {
      const std::int32_t wert = z_.U16(q + 4 + 2 * (k - 1)), glyph = g[pos + k];
      passt = format == 2 ? ClassOf(z_, klassen, glyph) == wert : glyph == wert;
    }
    if (!passt) continue;
    // With three input glyphs two values are stored, at q + 4 and q + 6, so the records begin at q
    // + 8.
    ApplyNestedLookups(q + 4 + 2 * (eingabe - 1), z_.U16(q + 2), g, pos);
    return static_cast<int>(eingabe);
  }
  return 0;
}

int GsubEngine::ApplyChainFormat1(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  const std::int32_t index = abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]);
  if (index < 0 || index >= z_.U16(o + 4)) return 0;
  const std::int64_t satz = o + z_.U16(o + 6 + 2 * std::int64_t{index});
  const std::uint16_t regeln = z_.U16(satz);
  for (std::int64_t r = 0; r < regeln; ++r) {
    // Computed afresh for each rule, because Passt may move q before it fails. After a fit q
    // stands at the record count, with the records two bytes on.
    std::int64_t q = satz + z_.U16(satz + 2 + 2 * r), eingabe = 0;
    if (!Passt(z_, g, pos, 1, q, eingabe, [](int, std::int32_t wert, std::int32_t glyph) { return wert == glyph; }))
      continue;
    ApplyNestedLookups(q + 2, z_.U16(q), g, pos);
    return static_cast<int>(eingabe);
  }
  return 0;
}

int GsubEngine::ApplyChainFormat2(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  if (abdeckung_.Index(z_, o + z_.U16(o + 2), g[pos]) < 0) return 0;
  // The order backtrack, input, lookahead must match the 0, 1 and 2 that Passt hands to the
  // comparison.
  const std::int64_t klassen[3] = {o + z_.U16(o + 4), o + z_.U16(o + 6), o + z_.U16(o + 8)};
  const std::int32_t klasse = ClassOf(z_, klassen[1], g[pos]);
  if (klasse >= z_.U16(o + 10)) return 0;
  const std::uint16_t satzOffset = z_.U16(o + 12 + 2 * std::int64_t{klasse});
  if (satzOffset == 0) return 0;
  const std::int64_t satz = o + satzOffset;
  const std::uint16_t regeln = z_.U16(satz);
  for (std::int64_t r = 0; r < regeln; ++r) {
    std::int64_t q = satz + z_.U16(satz + 2 + 2 * r), eingabe = 0;
    if (!Passt(z_, g, pos, 1, q, eingabe, [&](int art, std::int32_t wert, std::int32_t glyph) {
          return ClassOf(z_, klassen[art], glyph) == wert;
        }))
      continue;
    ApplyNestedLookups(q + 2, z_.U16(q), g, pos);
    return static_cast<int>(eingabe);
  }
  return 0;
}

int GsubEngine::ApplyChainFormat3(std::int64_t o, std::vector<std::int32_t>& g, std::int64_t pos) {
  // Coverage offsets count from o, so Passt moves the copy q and o stays the base. The first glyph
  // has its own coverage here, hence the 0 for `rueck`.
  std::int64_t q = o + 2, eingabe = 0;
  if (!Passt(z_, g, pos, 0, q, eingabe, [&](int, std::int32_t wert, std::int32_t glyph) {
        return abdeckung_.Index(z_, o + wert, glyph) >= 0;
      }))
    return 0;
  ApplyNestedLookups(q + 2, z_.U16(q), g, pos);
  return static_cast<int>(eingabe);
}

void GsubEngine::ApplyNestedLookups(std::int64_t records, std::int64_t count, std::vector<std::int32_t>& g,
                                    std::int64_t pos) {
  // Past the depth limit the rule still counts as applied; its records just do not run.
  if (tiefe_ >= HoechsteTiefe) return;
  ++tiefe_;
  // Lowers the depth again on each way out, exceptions included; otherwise later rules of the same
  // call would reach the limit too early.
  struct Zurueck {
    int& t;
    ~Zurueck() { --t; }
  } zurueck{tiefe_};
  layout::NestedRecords(z_, records, count, pos, static_cast<std::int64_t>(g.size()), tabelle_.Lookups(),
                        operationen_, HoechstensOperationen,
                        [&](int type, std::int64_t sub, std::int64_t p) { return ApplySubtable(type, sub, g, p) > 0; });
}

}  // namespace ostrel::text
