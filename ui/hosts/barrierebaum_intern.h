#pragma once
// The accessibility tree's machinery: the handler lists swapped whole by
// compare-and-swap, the published snapshot, the builder's working state kept between
// builds, the announcement queue and the action counter.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui/automation/automation_peer.h"
#include "ui/hosts/barrierebaum.h"

namespace ostrel::ui {

class Dispatcher;
class Visual;

// A shared value published across threads without locks: readers take a reference
// from the current holder while they count themselves as readers; a replaced holder is
// freed only when no reader is counted, so nothing a reader may still touch goes away
// and a pointer compared by a compare-and-swap is never one that was freed and reused.
// Replacing is a compare-and-swap from any thread.
template <class T>
class Veroeffentlicht {
 public:
  Veroeffentlicht() = default;
  Veroeffentlicht(const Veroeffentlicht&) = delete;
  Veroeffentlicht& operator=(const Veroeffentlicht&) = delete;
  ~Veroeffentlicht() {
    delete aktuell_.load(std::memory_order_acquire);
    Befreie(ausgemustert_.exchange(nullptr, std::memory_order_acquire));
  }

  std::shared_ptr<T> Lies() const {
    Lesend l(*this);
    const Halter* h = aktuell_.load(std::memory_order_seq_cst);
    return h ? h->wert : nullptr;
  }
  void Setze(std::shared_ptr<T> neu) {
    Halter* h = neu ? new Halter{std::move(neu)} : nullptr;
    Mustere(aktuell_.exchange(h, std::memory_order_seq_cst));
    Raeume();
  }
  // Replaces the value by aendere(old) until no other thread replaced it meanwhile.
  template <class F>
  void Aendere(F&& aendere) {
    {
      Lesend l(*this);
      Halter* alt = aktuell_.load(std::memory_order_seq_cst);
      for (;;) {
        std::shared_ptr<T> neu = aendere(alt ? alt->wert : std::shared_ptr<T>());
        Halter* h = neu ? new Halter{std::move(neu)} : nullptr;
        if (aktuell_.compare_exchange_weak(alt, h, std::memory_order_seq_cst)) {
          Mustere(alt);
          break;
        }
        delete h;
      }
    }
    Raeume();
  }

 private:
  struct Halter {
    std::shared_ptr<T> wert;
    Halter* naechster = nullptr;
  };
  struct Lesend {
    explicit Lesend(const Veroeffentlicht& v) : v_(v) { v_.leser_.fetch_add(1, std::memory_order_seq_cst); }
    ~Lesend() { v_.leser_.fetch_sub(1, std::memory_order_seq_cst); }
    const Veroeffentlicht& v_;
  };
  void Mustere(Halter* h) {
    if (!h) return;
    h->naechster = ausgemustert_.load(std::memory_order_relaxed);
    while (!ausgemustert_.compare_exchange_weak(h->naechster, h, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }
  void Raeume() {
    if (leser_.load(std::memory_order_seq_cst) != 0) return;
    Befreie(ausgemustert_.exchange(nullptr, std::memory_order_acquire));
  }
  static void Befreie(Halter* h) {
    while (h) delete std::exchange(h, h->naechster);
  }

  std::atomic<Halter*> aktuell_{nullptr};
  mutable std::atomic<std::int32_t> leser_{0};
  std::atomic<Halter*> ausgemustert_{nullptr};
};

// An immutable list of handlers, replaced whole on every change.
template <class F>
class Abonnentenliste {
 public:
  using Liste = std::vector<std::pair<std::uint64_t, F>>;

  std::uint64_t Hinzu(F f) {
    const std::uint64_t id = naechste_.fetch_add(1, std::memory_order_relaxed);
    liste_.Aendere([&](const std::shared_ptr<const Liste>& alt) {
      auto neu = std::make_shared<Liste>(alt ? *alt : Liste());
      neu->emplace_back(id, f);
      return std::shared_ptr<const Liste>(std::move(neu));
    });
    return id;
  }
  void Entferne(std::uint64_t id) {
    liste_.Aendere([&](const std::shared_ptr<const Liste>& alt) -> std::shared_ptr<const Liste> {
      if (!alt) return nullptr;
      auto neu = std::make_shared<Liste>(*alt);
      std::erase_if(*neu, [id](const auto& e) { return e.first == id; });
      if (neu->empty()) return nullptr;
      return neu;
    });
  }
  // Null when nobody listens.
  std::shared_ptr<const Liste> Stand() const { return liste_.Lies(); }

 private:
  Veroeffentlicht<const Liste> liste_;
  std::atomic<std::uint64_t> naechste_{1};
};

// The nodes and peers of one build by node id, kept between builds so that a build
// that changes nothing allocates nothing: the entries in the order they came, found
// through an open-addressing index of 8-byte places (id, entry), which a walk of
// 10,000 nodes probes in cache. Ids are never 0. A reference or pointer to an entry
// holds until the next `Setze`.
class Arbeitstabelle {
 public:
  struct Platz {
    std::int32_t id = 0;  // 0: removed
    BarriereKnotenPtr knoten;
    std::shared_ptr<AutomationPeer> peer;
  };

  // Empties the table and makes room for about `erwartet` entries.
  void Leere(std::size_t erwartet) {
    eintraege_.clear();
    eintraege_.reserve(erwartet);
    std::size_t n = index_.size();
    if (n < 16 || n < 2 * erwartet) {
      n = 16;
      while (n < 2 * erwartet) n *= 2;
      index_.assign(n, Fach{});
    } else if (anzahl_ != 0 || !leer_) {
      std::fill(index_.begin(), index_.end(), Fach{});
    }
    anzahl_ = 0;
    leer_ = true;
  }
  std::size_t size() const noexcept { return anzahl_; }
  Platz* Finde(std::int32_t id) noexcept {
    if (index_.empty() || id == 0) return nullptr;
    for (std::size_t k = Start(id);; k = (k + 1) & Maske()) {
      if (index_[k].id == id) return &eintraege_[index_[k].stelle];
      if (index_[k].id == 0) return nullptr;
    }
  }
  const Platz* Finde(std::int32_t id) const noexcept { return const_cast<Arbeitstabelle*>(this)->Finde(id); }
  bool contains(std::int32_t id) const noexcept { return Finde(id) != nullptr; }
  Platz& Setze(std::int32_t id) {
    if (index_.empty() || 2 * (anzahl_ + 1) > index_.size()) Wachse();
    std::size_t k = Start(id);
    while (index_[k].id != 0 && index_[k].id != id) k = (k + 1) & Maske();
    if (index_[k].id == 0) {
      eintraege_.push_back(Platz{id, nullptr, nullptr});
      index_[k] = {id, static_cast<std::uint32_t>(eintraege_.size() - 1)};
      ++anzahl_;
      leer_ = false;
    }
    return eintraege_[index_[k].stelle];
  }
  void Entferne(std::int32_t id) noexcept {
    if (index_.empty() || id == 0) return;
    std::size_t leer = Start(id);
    while (index_[leer].id != id) {
      if (index_[leer].id == 0) return;
      leer = (leer + 1) & Maske();
    }
    eintraege_[index_[leer].stelle] = Platz{};
    index_[leer] = Fach{};
    --anzahl_;
    // Moves later places of the run back into the gap, so that every search still
    // finds them before an empty place.
    for (std::size_t k = (leer + 1) & Maske(); index_[k].id != 0; k = (k + 1) & Maske()) {
      const std::size_t start = Start(index_[k].id);
      const bool dahinter = leer <= k ? (start <= leer || start > k) : (start <= leer && start > k);
      if (dahinter) {
        index_[leer] = index_[k];
        index_[k] = Fach{};
        leer = k;
      }
    }
  }

 private:
  struct Fach {
    std::int32_t id = 0;
    std::uint32_t stelle = 0;
  };
  std::size_t Maske() const noexcept { return index_.size() - 1; }
  // As the node list's index: the id itself as the place, so a walk in id order
  // probes neighbouring lines.
  std::size_t Start(std::int32_t id) const noexcept { return static_cast<std::uint32_t>(id) & Maske(); }
  void Wachse() {
    index_.assign(std::max<std::size_t>(16, index_.size() * 2), Fach{});
    for (std::size_t n = 0; n < eintraege_.size(); ++n) {
      const std::int32_t id = eintraege_[n].id;
      if (!id) continue;
      std::size_t k = Start(id);
      while (index_[k].id != 0) k = (k + 1) & Maske();
      index_[k] = {id, static_cast<std::uint32_t>(n)};
    }
  }

  std::vector<Platz> eintraege_;
  std::vector<Fach> index_;
  std::size_t anzahl_ = 0;
  bool leer_ = true;  // no place of the index was written since it was cleared
};

struct Barrierebaum::Innen {

  struct Ansage {
    std::shared_ptr<AutomationPeer> peer;  // the element's peer; it forgets the element when that goes
    std::u16string text;
    AutomationLiveSetting dringlichkeit;
  };

  Abonnentenliste<std::function<void()>> angefordert;
  Abonnentenliste<BarriereEreignisse> ereignisse;

  std::atomic<std::int32_t> aktiv{0};
  std::atomic<std::int32_t> uiFaden{0};
  Veroeffentlicht<Dispatcher> dispatcher;
  Veroeffentlicht<const BarriereStand> stand;
  std::atomic<std::uint64_t> fassung{0};  // Barrierebaum::get_Fassung, stored after `stand`

  // ----- builder state
  Arbeitstabelle peers;  // the current snapshot's nodes with their peers (actions use them)
  Arbeitstabelle bau;    // the build under way; becomes `peers` when it publishes
  // Insertions (id) and removals (-id) of the build in their order: the published
  // table is made by the same sequence, so its order is that of a build from scratch.
  std::vector<std::int32_t> folge;
  // The sequence and table size that made the published list's order (a later build
  // with the same ones takes that order without making a table).
  std::vector<std::int32_t> ordnungFolge;
  std::size_t ordnungReserve = 0;
  // Nodes whose element reported a change since the last build (sorted at its start).
  std::vector<std::int32_t> beruehrt;
  std::vector<std::int32_t> beruehrtBau;  // those the build under way reads again
  bool gestalt = false;                   // a place, children or visibility changed
  // Nodes whose peers are read at every build (they may change without a report), of
  // the last build (sorted once that was done) and of the one under way.
  std::vector<std::int32_t> fluechtig, fluechtigBau;
  bool fremd = false;  // the node just read took something of another object (Bau::Fluechtig)
  // Nodes read again when another node is noted (source, dependent), of the last build
  // (sorted) and of the one under way: an item after its selection container, a field
  // after the node nearest its label.
  std::vector<std::pair<std::int32_t, std::int32_t>> abhaengig, abhaengigBau;
  // Fields whose last read asked for their label (sorted), and of the build under way.
  std::vector<std::int32_t> beschriftet, beschriftetBau;
  // The labels read in the build under way, resolved to their nodes once it is done.
  std::vector<std::pair<std::int32_t, std::weak_ptr<Visual>>> beschriftungen;
  bool fragteBeschriftung = false;          // the node just read asked for its label
  const UIElement* beschriftung = nullptr;  // the element that label was read from
  std::vector<std::int32_t> auffrischen;        // the nodes read again where they stand
  std::vector<BarriereKnotenPtr> aufgefrischt;  // those that came out different
  BarriereStandPtr jetzt;                 // the published snapshot, for the notes above
  std::vector<std::pair<std::size_t, std::int64_t>> stellen;  // scratch of the table order
  std::vector<std::pair<std::int64_t, std::int32_t>> sortiert;
  std::unordered_set<std::int32_t> gescheitertVorher, gescheitertJetzt;
  std::unordered_set<const UIElement*> elementeVorher, elementeJetzt;
  BarriereStand::Knotentabelle* tabelle = nullptr;  // the table under construction
  std::vector<std::int32_t> kinderliste;
  // The node being read and its peer's answer, kept so that a node that came out as
  // the last snapshot's costs no allocation.
  BarriereKnoten entwurf;
  PeerAntwort antwort;
  // The visuals the walk is inside, and the references held on the first of them.
  std::vector<Visual*> pfad;
  std::vector<std::shared_ptr<Visual>> gehalten;
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> ueberlagert;
  std::int32_t knotenzahl = 0;
  bool gekuerzt = false;
  bool kuerzungGemeldet = false;
  std::int64_t nummer = 0;
  std::int64_t aktualisierungen = 0;

  // ----- updates
  std::vector<BarriereEreignis> puffer;
  std::deque<Ansage> ansagen;
  std::int32_t offeneAnsagen = 0;

  // ----- actions
  std::atomic<std::int32_t> wartend{0};
  std::atomic<bool> ueberlaufGemeldet{false};
};

}  // namespace ostrel::ui
