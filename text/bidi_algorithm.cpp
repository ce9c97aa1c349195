/*
 * Computes the embedding level of each code point in a paragraph and the order in which they
 * appear from left to right. The constructor classifies the text, pairs the isolates and fixes the
 * paragraph level; Ergebnis then assigns explicit levels, resolves the isolating run sequences,
 * resets trailing white space and reorders, and each step needs the levels left by the one before.
 * The original classes in klasse_ stay unchanged, while arbeit_ takes overrides and stufe_ turns
 * from explicit into final levels. Left-to-right text without right-to-left or explicit classes
 * skips the resolving steps.
 */
#include "text/bidi_algorithm.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/klammern_intern.h"

namespace ostrel::text {
namespace {

using K = BidiClass;
using Stufe = std::uint8_t;  // levels reach BidiAlgorithm::MaxDepth + 1 at most

// One bit per class, so a set test is a single AND; this needs fewer than 33 classes.
constexpr std::uint32_t Bit(K k) { return 1u << static_cast<unsigned>(k); }
bool In(K k, std::uint32_t menge) { return (Bit(k) & menge) != 0; }

constexpr std::uint32_t Isolierer = Bit(K::LRI) | Bit(K::RLI) | Bit(K::FSI);
constexpr std::uint32_t Isolate = Isolierer | Bit(K::PDI);
// Removed by X9: kept in the text, passed over by the resolving rules.
constexpr std::uint32_t Entfernt = Bit(K::BN) | Bit(K::LRE) | Bit(K::LRO) | Bit(K::RLE) | Bit(K::RLO) | Bit(K::PDF);
constexpr std::uint32_t NeutraleOderIsolate = Bit(K::B) | Bit(K::S) | Bit(K::WS) | Bit(K::ON) | Isolate;
constexpr std::uint32_t ZeilenendeLeerraum = Bit(K::WS) | Isolate | Entfernt;
// Classes that can make any level other than the paragraph's.
constexpr std::uint32_t Rechtslaeufig = Bit(K::R) | Bit(K::AL) | Bit(K::AN);
// Isolates belong here because they raise levels without any right-to-left letter: LRI in a level
// 0 paragraph puts its content at level 2.
constexpr std::uint32_t Explizit = Bit(K::LRE) | Bit(K::LRO) | Bit(K::RLE) | Bit(K::RLO) | Bit(K::PDF) | Isolate;

bool IstEntfernt(K k) { return In(k, Entfernt); }
bool IsNeutralOrIsolate(K k) { return In(k, NeutraleOderIsolate); }
// EN and AN count as R where only the direction matters.
K DirectionClass(K k) { return k == K::EN || k == K::AN ? K::R : k; }
// Odd levels run right to left, even ones left to right.
K RichtungDerStufe(int stufe) { return (stufe & 1) ? K::R : K::L; }

// U+3008/U+3009 are canonically equivalent to U+2329/U+232A, so either pairs with either.
int CanonicalBracket(int c) {
  if (c == 0x3008) return 0x2329;
  if (c == 0x3009) return 0x232A;
  return c;
}

// One entry of the directional status stack.
struct StatusEntry {
  Stufe stufe;
  K ueberschreibung;  // L, R, or ON for none
  bool isolat;
};

// One call's working state; the scratch vectors of the sequences are reused.
class Aufloesung {
 public:
  Aufloesung(std::span<const int> cp, int angefordert) : cp_(cp), n_(int(cp.size())) {
    klasse_.resize(n_);
    std::uint32_t vorhanden = 0;
    for (int i = 0; i < n_; ++i) {
      klasse_[i] = BidiClassTable::Of(cp_[i]);
      vorhanden |= Bit(klasse_[i]);
    }
    vorhanden_ = vorhanden;
    // Must precede ErstesStarkes, which jumps by partner_. Without isolates partner_ stays empty,
    // so it may be indexed only after the class at that position has proved to be an isolate.
    if (vorhanden & Isolate) ComputeMatchingIsolates();
    absatz_ = angefordert == 0 || angefordert == 1 ? angefordert : ErstesStarkes(0, n_);
  }

  BidiResult Ergebnis() {
    BidiResult r;
    r.ParagraphLevel = absatz_;
    stufe_.assign(n_, Stufe(absatz_));
    // If this fails, every level is 0 already: numbers follow an L context and become L. A
    // paragraph at level 1 has to be resolved even for plain Latin text, which rises to level 2.
    if ((vorhanden_ & (Rechtslaeufig | Explizit)) || absatz_ == 1) {
      arbeit_ = klasse_;
      DetermineExplicitLevels();
      // Before the runs are built, so that a removed character does not split a level run.
      EntfernteFolgen();
      BuildIsolatingRunSequences();
      // Again afterwards, since resolving skips removed characters and leaves them at the old
      // level. In R BN at paragraph level 0, R rises to 1 and BN follows only here.
      EntfernteFolgen();
    }
    ApplyL1();
    r.Levels.assign(stufe_.begin(), stufe_.end());
    r.VisualOrder = ComputeReorder();
    return r;
  }

  // P2/P3 over [von, bis): isolates are skipped whole; an unmatched initiator hides the rest.
  int ErstesStarkes(int von, int bis) const {
    for (int i = von; i < bis; ++i) {
      const K k = klasse_[i];
      if (k == K::L) return 0;
      if (k == K::R || k == K::AL) return 1;
      if (In(k, Isolierer)) {
        const int ende = partner_[i];
        if (ende >= bis) return 0;
        // Lands on the PDI itself; the loop's increment then moves past it.
        i = ende;
      }
    }
    return 0;
  }

 private:
  // BD9: each initiator's matching PDI (n when none) and each PDI's initiator (-1).
  void ComputeMatchingIsolates() {
    partner_.assign(n_, -1);
    // A stack, so a PDI closes the innermost open initiator. RLI LRI PDI gives the partners 3, 2,
    // 1: the outer RLI stays unmatched and holds n.
    std::vector<int> offen;
    for (int i = 0; i < n_; ++i) {
      const K k = klasse_[i];
      if (In(k, Isolierer)) {
        partner_[i] = n_;
        offen.push_back(i);
      } else if (k == K::PDI && !offen.empty()) {
        partner_[i] = offen.back();
        partner_[offen.back()] = i;
        offen.pop_back();
      }
    }
  }

  // X1-X8.
  void DetermineExplicitLevels() {
    // Each push raises the level by at least one and none exceeds MaxDepth, so the base entry and
    // all pushes fit.
    std::array<StatusEntry, BidiAlgorithm::MaxDepth + 2> stapel;
    int oben = 0;
    stapel[0] = {Stufe(absatz_), K::ON, false};
    // Initiators that would go too deep are counted instead of pushed, so that their closing
    // characters can be matched without popping an entry that belongs to something else.
    int ueberlaufIsolate = 0, ueberlaufEinbettungen = 0, gueltigeIsolate = 0;
    for (int i = 0; i < n_; ++i) {
      const K k = klasse_[i];
      switch (k) {
        case K::BN:
          // Provisional, as for the embedding characters below: EntfernteFolgen overwrites it.
          stufe_[i] = stapel[oben].stufe;
          break;
        case K::B:
          oben = 0;
          ueberlaufIsolate = ueberlaufEinbettungen = gueltigeIsolate = 0;
          stufe_[i] = Stufe(absatz_);
          break;
        case K::RLE:
        case K::LRE:
        case K::RLO:
        case K::LRO: {
          const int t = stapel[oben].stufe;
          stufe_[i] = Stufe(t);
          const bool rechts = k == K::RLE || k == K::RLO;
          // The next odd or next even level above t: from 1, right-to-left gives 3 and
          // left-to-right gives 2.
          const int neu = rechts ? (t + 1) | 1 : (t + 2) & ~1;
          if (neu > BidiAlgorithm::MaxDepth || ueberlaufIsolate || ueberlaufEinbettungen) {
            // Inside an overflowed isolate embeddings are not counted, because the PDI that ends
            // the isolate ends them too.
            if (!ueberlaufIsolate) ++ueberlaufEinbettungen;
          } else {
            const K ue = k == K::RLO ? K::R : k == K::LRO ? K::L : K::ON;
            stapel[++oben] = {Stufe(neu), ue, false};
          }
          break;
        }
        case K::PDF:
          if (ueberlaufIsolate) {
          } else if (ueberlaufEinbettungen) {
            --ueberlaufEinbettungen;
          } else if (!stapel[oben].isolat && oben >= 1) {
            // The base entry and an isolate's entry are not popped here; a PDF cannot close an
            // isolate opened around it.
            --oben;
          }
          stufe_[i] = stapel[oben].stufe;
          break;
        case K::RLI:
        case K::LRI:
        case K::FSI: {
          const int t = stapel[oben].stufe;
          stufe_[i] = Stufe(t);
          // The initiator belongs to the surrounding text, so it takes the level and override in
          // force before its own entry is pushed.
          if (stapel[oben].ueberschreibung != K::ON) arbeit_[i] = stapel[oben].ueberschreibung;
          bool rechts = k == K::RLI;
          // FSI takes its direction from its content up to the matching PDI, or up to the end of
          // the text when it has none.
          if (k == K::FSI) rechts = ErstesStarkes(i + 1, partner_[i]) == 1;
          const int neu = rechts ? (t + 1) | 1 : (t + 2) & ~1;
          if (neu > BidiAlgorithm::MaxDepth || ueberlaufIsolate || ueberlaufEinbettungen) {
            ++ueberlaufIsolate;
          } else {
            stapel[++oben] = {Stufe(neu), K::ON, true};
            ++gueltigeIsolate;
          }
          break;
        }
        case K::PDI:
          if (ueberlaufIsolate) {
            --ueberlaufIsolate;
          } else if (gueltigeIsolate) {
            // Embeddings left open inside the isolate end with it. The loop stops because
            // gueltigeIsolate above 0 means that an isolate entry is on the stack.
            ueberlaufEinbettungen = 0;
            while (!stapel[oben].isolat) --oben;
            --oben;
            --gueltigeIsolate;
          }
          // Read after the pop, which gives the PDI the same level as its initiator; their runs
          // can then be joined into one sequence.
          stufe_[i] = stapel[oben].stufe;
          if (stapel[oben].ueberschreibung != K::ON) arbeit_[i] = stapel[oben].ueberschreibung;
          break;
        default:
          stufe_[i] = stapel[oben].stufe;
          if (stapel[oben].ueberschreibung != K::ON) arbeit_[i] = stapel[oben].ueberschreibung;
          break;
      }
    }
  }

  // X9 with the characters kept: each takes the level of the nearest preceding character
  // that is not removed (the paragraph level at the start); its working class is BN.
  void EntfernteFolgen() {
    Stufe davor = Stufe(absatz_);
    for (int i = 0; i < n_; ++i) {
      if (IstEntfernt(klasse_[i])) {
        arbeit_[i] = K::BN;
        stufe_[i] = davor;
      } else {
        davor = stufe_[i];
      }
    }
  }

  // The first and last character of [a, b) that is not removed, or -1.
  int ErsterBleibender(int a, int b) const {
    for (int i = a; i < b; ++i)
      if (!IstEntfernt(klasse_[i])) return i;
    return -1;
  }
  int LetzterBleibender(int a, int b) const {
    for (int i = b; i-- > a;)
      if (!IstEntfernt(klasse_[i])) return i;
    return -1;
  }

  // BD13/X10: level runs joined across matched isolates into isolating run sequences.
  // A run's start and end are judged by its first and last character that X9 did not
  // remove, so a BN right after an initiator does not cut the sequence short of its PDI.
  void BuildIsolatingRunSequences() {
    laeufe_.clear();
    for (int i = 0; i < n_;) {
      int j = i + 1;
      while (j < n_ && stufe_[j] == stufe_[i]) ++j;
      // Runs are half-open ranges in ascending order, as the binary search below requires.
      laeufe_.push_back({i, j});
      i = j;
    }
    // All sequences with their sos and eos first: those read the explicit levels, which
    // resolving a sequence overwrites.
    std::vector<bool> benutzt(laeufe_.size(), false);
    struct RunSequence {
      std::size_t erstes, anzahl;  // its level runs in glieder
      K sos, eos;
    };
    std::vector<std::pair<int, int>> glieder;
    std::vector<RunSequence> sequenzen;
    for (std::size_t r = 0; r < laeufe_.size(); ++r) {
      if (benutzt[r]) continue;
      const int erster = ErsterBleibender(laeufe_[r].first, laeufe_[r].second);
      // A run that begins with a matched PDI continues its initiator's sequence and is added from
      // there, so it must not start one of its own.
      if (erster >= 0 && klasse_[erster] == K::PDI && partner_[erster] >= 0) continue;
      const std::size_t anfang = glieder.size();
      std::size_t lauf = r;
      bool offenesEnde = false;  // ends with an initiator that has no matching PDI
      while (true) {
        benutzt[lauf] = true;
        glieder.push_back(laeufe_[lauf]);
        const int letzter = LetzterBleibender(laeufe_[lauf].first, laeufe_[lauf].second);
        if (letzter < 0 || !In(klasse_[letzter], Isolierer)) break;
        const int pdi = partner_[letzter];
        if (pdi >= n_) {
          offenesEnde = true;
          break;
        }
        // The last run starting at or before the PDI contains it. For L RLI R PDI L at paragraph
        // level 0 the runs are [0,2), [2,3) and [3,5); the PDI at 3 leads to the third run, so the
        // outer text forms one sequence and the R another.
        const auto it = std::upper_bound(laeufe_.begin(), laeufe_.end(), pdi,
                                         [](int p, const std::pair<int, int>& l) { return p < l.first; });
        lauf = std::size_t(it - laeufe_.begin()) - 1;
        if (benutzt[lauf]) break;
      }
      const int stufe = stufe_[laeufe_[r].first];
      const int ende = glieder.back().second;
      // The borders take the direction of the higher of the two levels that meet there. In the
      // example above, the inner run at level 1 between level 0 text gets R on both sides. After
      // an unmatched initiator the paragraph level counts, not the level of the text that follows.
      sequenzen.push_back({anfang, glieder.size() - anfang,
                           RichtungDerStufe(std::max(stufe, PreviousNonRemoved(laeufe_[r].first))),
                           RichtungDerStufe(std::max(stufe, offenesEnde ? absatz_ : NextNonRemoved(ende)))});
    }
    for (const auto& q : sequenzen)
      ResolveSequence(std::span(glieder).subspan(q.erstes, q.anzahl), q.sos, q.eos);
  }

  int PreviousNonRemoved(int i) const {
    const int v = LetzterBleibender(0, i);
    return v < 0 ? absatz_ : stufe_[v];
  }
  int NextNonRemoved(int i) const {
    for (int j = i; j < n_; ++j)
      if (!IstEntfernt(klasse_[j])) return stufe_[j];
    return absatz_;
  }

  void ResolveSequence(std::span<const std::pair<int, int>> folge, K sos, K eos) {
    // All runs of a sequence share one level, so the first stands for them all; it is read before
    // the end of this method overwrites it.
    const int stufe = stufe_[folge.front().first];
    idx_.clear();
    t_.clear();
    for (const auto& [a, b] : folge) {
      for (int i = a; i < b; ++i) {
        // Leaving these out makes t_ dense, so k - 1 and k + 1 are true neighbours for the rules
        // below; idx_ leads back to the text.
        if (arbeit_[i] == K::BN) continue;
        idx_.push_back(i);
        t_.push_back(arbeit_[i]);
      }
    }
    const int m = int(idx_.size());
    if (m == 0) return;
    auto& t = t_;

    // W1
    K vorher = sos;
    for (int k = 0; k < m; ++k) {
      // Because vorher is the already changed type, a whole chain of marks takes the type of the
      // character before it. At the start of the sequence that is sos.
      if (t[k] == K::NSM) t[k] = In(vorher, Isolate) ? K::ON : vorher;
      vorher = t[k];
    }
    // W2, W3
    K stark = sos;
    for (int k = 0; k < m; ++k) {
      const K x = t[k];
      if (x == K::L || x == K::R) {
        stark = x;
      } else if (x == K::AL) {
        // The letter itself becomes R, but stark remembers AL so that later digits still turn into
        // AN: AL EN ends as R AN.
        stark = K::AL;
        t[k] = K::R;
      } else if (x == K::EN && stark == K::AL) {
        t[k] = K::AN;
      }
    }
    // W4
    for (int k = 1; k + 1 < m; ++k) {
      const K x = t[k];
      if (x != K::ES && x != K::CS) continue;
      // Just a single separator between two numbers of one kind joins them. EN CS EN becomes all
      // EN, while in EN CS CS EN neither separator has a number on both sides.
      const K l = t[k - 1], r = t[k + 1];
      if (l == K::EN && r == K::EN) t[k] = K::EN;
      else if (x == K::CS && l == K::AN && r == K::AN) t[k] = K::AN;
    }
    // W5, W6
    for (int k = 0; k < m;) {
      if (t[k] != K::ET) {
        if (t[k] == K::ES || t[k] == K::CS) t[k] = K::ON;
        ++k;
        continue;
      }
      int e = k;
      while (e < m && t[e] == K::ET) ++e;
      // One EN at either edge turns the whole run: ET ET EN becomes EN EN EN.
      const K neu = (k > 0 && t[k - 1] == K::EN) || (e < m && t[e] == K::EN) ? K::EN : K::ON;
      std::fill(t.begin() + k, t.begin() + e, neu);
      k = e;
    }
    // W7
    stark = sos;
    // Runs after the terminators have joined their numbers, so a percent sign next to a digit
    // follows the preceding L together with it.
    for (int k = 0; k < m; ++k) {
      if (t[k] == K::L || t[k] == K::R) stark = t[k];
      else if (t[k] == K::EN && stark == K::L) t[k] = K::L;
    }
    const K e = RichtungDerStufe(stufe);
    // Before the neutrals, since a resolved bracket acts as strong text for its neighbours;
    // brackets left ON are picked up by the next loop.
    ResolveBrackets(sos, e);
    // N1, N2
    for (int k = 0; k < m;) {
      if (!IsNeutralOrIsolate(t[k])) {
        ++k;
        continue;
      }
      int ende = k;
      while (ende < m && IsNeutralOrIsolate(t[ende])) ++ende;
      const K davor = k == 0 ? sos : DirectionClass(t[k - 1]);
      const K danach = ende == m ? eos : DirectionClass(t[ende]);
      // In R ON EN the number counts as R, so the neutral becomes R. In L ON R the sides differ
      // and it takes the embedding direction e.
      std::fill(t.begin() + k, t.begin() + ende, davor == danach ? davor : e);
      k = ende;
    }
    // I1, I2
    for (int k = 0; k < m; ++k) {
      const K x = t[k];
      int s = stufe;
      // From level 0, R goes to 1 and numbers go to 2; from level 1, L and numbers go to 2 and R
      // stays.
      if ((stufe & 1) == 0) {
        if (x == K::R) s += 1;
        else if (x == K::AN || x == K::EN) s += 2;
      } else if (x == K::L || x == K::EN || x == K::AN) {
        s += 1;
      }
      stufe_[idx_[k]] = Stufe(s);
    }
  }

  // BD14-BD16 and N0 over the sequence's types t_ (positions idx_).
  void ResolveBrackets(K sos, K e) {
    auto& t = t_;
    const int m = int(t.size());
    paare_.clear();
    offen_.clear();
    for (int k = 0; k < m; ++k) {
      if (int(offen_.size()) > BidiAlgorithm::MaxBracketPairing) break;
      // A bracket under an override is L or R by now and takes no part in pairing.
      if (t[k] != K::ON) continue;
      const int nummer = KlammerNummer(CanonicalBracket(cp_[idx_[k]]));
      if (IstOeffnendeKlammer(nummer)) {
        // Stores the number of the closing bracket that would match, which is one above the
        // opening one.
        offen_.push_back({nummer + 1, k});
      } else if (IstSchliessendeKlammer(nummer)) {
        for (std::size_t s = offen_.size(); s-- > 0;) {
          if (offen_[s].first == nummer) {
            paare_.push_back({offen_[s].second, k});
            // Also drops openers above the match. In ( [ ) ] the round pair is found and the
            // square opener discarded, so the last bracket pairs with nothing.
            offen_.resize(s);
            break;
          }
        }
      }
    }
    if (paare_.empty()) return;
    // Pairs were found in order of their closing brackets but must be resolved in order of their
    // opening ones: a later pair may take its context from brackets already set.
    std::sort(paare_.begin(), paare_.end());
    const K gegen = e == K::L ? K::R : K::L;
    for (const auto& [auf, zu] : paare_) {
      bool gleich = false, entgegen = false;
      for (int k = auf + 1; k < zu && !gleich; ++k) {
        const K d = DirectionClass(t[k]);
        if (d == e) gleich = true;
        else if (d == gegen) entgegen = true;
      }
      K neu;
      if (gleich) {
        neu = e;
      } else if (entgegen) {
        // Only the opposite direction occurs inside, so the text before the opener decides. With e
        // = L, R ( R ) makes both brackets R, but L ( R ) makes them L.
        K kontext = sos;
        for (int k = auf; k-- > 0;) {
          const K d = DirectionClass(t[k]);
          if (d == K::L || d == K::R) {
            kontext = d;
            break;
          }
        }
        neu = kontext == gegen ? gegen : e;
      } else {
        // Without strong text inside, the pair stays ON for N1 and N2.
        continue;
      }
      for (const int k : {auf, zu}) {
        t[k] = neu;
        // Marks on a bracket became ON in W1 and must follow its new direction; just klasse_ still
        // shows that they were NSM.
        for (int j = k + 1; j < m && klasse_[idx_[j]] == K::NSM; ++j) t[j] = neu;
      }
    }
  }

  // L1 by the original classes.
  void ApplyL1() {
    bool amEnde = true;  // before a segment or paragraph separator, or at the end
    // Going backwards, white space is reset until other text is met. In RLE R WS at paragraph
    // level 0 the final WS had level 1 and returns to 0.
    for (int i = n_; i-- > 0;) {
      const K k = klasse_[i];
      if (k == K::S || k == K::B) {
        stufe_[i] = Stufe(absatz_);
        amEnde = true;
      } else if (In(k, ZeilenendeLeerraum)) {
        if (amEnde) stufe_[i] = Stufe(absatz_);
      } else {
        amEnde = false;
      }
    }
  }

  // L2: from the highest level down to the lowest odd one, reverse every stretch at
  // least that high.
  std::vector<int> ComputeReorder() const {
    std::vector<int> reihe(n_);
    for (int i = 0; i < n_; ++i) reihe[i] = i;
    // Starts above any possible level, so text without odd levels is not reversed at all.
    int hoechste = 0, niedrigsteUngerade = BidiAlgorithm::MaxDepth + 2;
    for (const Stufe s : stufe_) {
      hoechste = std::max(hoechste, int(s));
      if (s & 1) niedrigsteUngerade = std::min(niedrigsteUngerade, int(s));
    }
    for (int stufe = hoechste; stufe >= niedrigsteUngerade; --stufe) {
      for (int k = 0; k < n_;) {
        // Levels are looked up through reihe, since earlier passes have already moved entries.
        // Levels 1 1 2 2 give 0 1 3 2 after the pass for 2, then 2 3 1 0: the inner pair reads
        // left to right again.
        if (stufe_[reihe[k]] < stufe) {
          ++k;
          continue;
        }
        int ende = k;
        while (ende < n_ && stufe_[reihe[ende]] >= stufe) ++ende;
        std::reverse(reihe.begin() + k, reihe.begin() + ende);
        k = ende;
      }
    }
    return reihe;
  }

  // A view of the caller's code points, which must stay alive during the call.
  std::span<const int> cp_;
  int n_;
  int absatz_ = 0;
  std::uint32_t vorhanden_ = 0;
  std::vector<K> klasse_;  // original classes
  std::vector<K> arbeit_;  // working classes
  std::vector<Stufe> stufe_;
  std::vector<int> partner_;
  std::vector<std::pair<int, int>> laeufe_;
  // scratch of one sequence
  std::vector<int> idx_;
  std::vector<K> t_;
  // Both positions index t_, not the text.
  std::vector<std::pair<int, int>> paare_;
  // The closing number awaited and the opener's position in t_.
  std::vector<std::pair<int, int>> offen_;
};

}  // namespace

BidiResult BidiAlgorithm::Resolve(std::span<const int> codepoints, int paragraphLevel) {
  return Aufloesung(codepoints, paragraphLevel).Ergebnis();
}

int BidiAlgorithm::FirstStrongLevel(std::span<const int> codepoints, int from, int to) {
  from = std::max(from, 0);
  to = std::min(to, int(codepoints.size()));
  if (from >= to) return 0;
  // Isolates are matched within the range alone, so one whose PDI lies at or after `to` hides the
  // rest. The 0 passed along spares the constructor a search of its own.
  return Aufloesung(codepoints.subspan(from, to - from), 0).ErstesStarkes(0, to - from);
}

}  // namespace ostrel::text
