/*
 * Shortens a path to a width by trying candidates with ever fewer leading segments, then cutting
 * text at its end when none fits. Kuerze measures the whole path first, then walks the candidate
 * sequence, which splits the path once and builds each string only when it is dereferenced. What
 * is still too wide goes to AmEnde, whose binary search relies on the measured width not shrinking
 * as the prefix grows.
 */
#include "ui/controls/text/pfadkuerzung.h"

#include <algorithm>

#include "base/fehler.h"

namespace ostrel::ui {

namespace {
bool IstTiefesSurrogat(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }
bool IstAsciiBuchstabe(char16_t c) noexcept { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
}  // namespace

char16_t Pfadkuerzung::Trenner(std::u16string_view pfad) noexcept {
  return pfad.find(u'\\') != std::u16string_view::npos ? u'\\' : u'/';
}

// For \\srv\share\a the result is 12, the closing backslash included. A share without one yields
// 0, so its parts count as ordinary segments.
int Pfadkuerzung::WurzelLaenge(std::u16string_view pfad, char16_t trenner) noexcept {
  const std::size_t n = pfad.size();
  if (n >= 2 && pfad[0] == u'\\' && pfad[1] == u'\\') {
    const auto server = pfad.find(u'\\', 2);
    if (server == std::u16string_view::npos) return 0;
    const auto freigabe = pfad.find(u'\\', server + 1);
    if (freigabe == std::u16string_view::npos) return 0;
    return static_cast<int>(freigabe + 1);
  }
  if (n >= 2 && pfad[1] == u':' && IstAsciiBuchstabe(pfad[0])) return n >= 3 && pfad[2] == trenner ? 3 : 2;
  if (n >= 1 && pfad[0] == trenner) return 1;
  if (n >= 2 && pfad[0] == u'~' && pfad[1] == trenner) return 2;
  return 0;
}

Pfadkuerzung::Kandidatenfolge::Kandidatenfolge(std::u16string pfad) : pfad_(std::move(pfad)) {
  trenner_ = Trenner(pfad_);
  wurzel_ = WurzelLaenge(pfad_, trenner_);
  const int n = static_cast<int>(pfad_.size());
  // Empty segments from doubled or trailing separators are skipped: C:\a\\b yields (3, 1) and (6,
  // 1).
  for (int i = wurzel_; i < n;) {
    int j = i;
    while (j < n && pfad_[j] != trenner_) ++j;
    if (j > i) segmente_.emplace_back(i, j - i);
    i = j + 1;
  }
}

// Keeps the segments from k on: for C:\a\b\c, k = 1 gives C:\…\b\c and k = 2 gives C:\…\c.
std::u16string Pfadkuerzung::Kandidatenfolge::Baue(std::size_t k) const {
  std::u16string s(pfad_, 0, wurzel_);
  s += Auslassung;
  for (std::size_t i = k; i < segmente_.size(); ++i) {
    s += trenner_;
    s.append(pfad_, segmente_[i].first, segmente_[i].second);
  }
  return s;
}

std::u16string Pfadkuerzung::Kandidatenfolge::Iterator::operator*() const { return folge_->Baue(k_); }

Pfadkuerzung::Kandidatenfolge Pfadkuerzung::Kandidaten(std::u16string_view pfad) {
  return Kandidatenfolge(std::u16string(pfad));
}

int Pfadkuerzung::LaengsterSchnitt(std::u16string_view text, const std::function<bool(int)>& passt, int runden,
                                   int unten) {
  int lo = std::clamp(unten, 0, static_cast<int>(text.size())), hi = static_cast<int>(text.size());
  for (int runde = 0; runde < runden && lo < hi; ++runde) {
    // Rounding up keeps mid above lo, so a fit moves lo on: with lo = 4 and hi = 5 it asks for 5,
    // where rounding down would repeat 4.
    int mid = (lo + hi + 1) / 2;
    // Inside a surrogate pair, try the cut before the pair, or after it when the cut
    // before is known to fit already; stepping back alone would end the search early.
    if (mid < static_cast<int>(text.size()) && IstTiefesSurrogat(text[static_cast<std::size_t>(mid)])) {
      if (mid - 1 > lo) --mid;
      else if (mid + 1 <= hi) ++mid;
      else break;
    }
    if (mid <= lo) break;
    if (passt(mid)) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

std::u16string Pfadkuerzung::AmEnde(std::u16string_view text, const BreiteVon& breiteVon, double breite) {
  if (!breiteVon) throw NullArgumentFehler("breiteVon");
  std::u16string kandidat;
  const int lo = LaengsterSchnitt(text, [&](int n) {
    kandidat.assign(text.substr(0, static_cast<std::size_t>(n)));
    kandidat += Auslassung;
    return breiteVon(kandidat) <= breite;
  });
  // The buffer holds the cut asked for last, which need not have fitted, so the result is built
  // again from lo.
  std::u16string ergebnis(text.substr(0, static_cast<std::size_t>(lo)));
  ergebnis += Auslassung;
  return ergebnis;
}

std::u16string Pfadkuerzung::Kuerze(std::u16string_view pfad, const BreiteVon& breiteVon, double breite) {
  if (!breiteVon) throw NullArgumentFehler("breiteVon");
  std::u16string ganz(pfad);
  if (ganz.empty() || breiteVon(ganz) <= breite) return ganz;
  const auto folge = Kandidaten(pfad);
  for (auto kandidat : folge)
    if (breiteVon(kandidat) <= breite) return kandidat;
  // Fewer than two segments give no candidates; the whole path is cut then.
  return AmEnde(folge.empty() ? ganz : folge.Letzter(), breiteVon, breite);
}

}  // namespace ostrel::ui
