#include "ui/core/schutz.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "ui/core/faden.h"

namespace ostrel::ui::detail {

std::int32_t VergibKennung() noexcept {
  static std::atomic<std::int32_t> naechste{1};
  return naechste.fetch_add(1, std::memory_order_relaxed);
}

namespace {

struct Knoten {
  const void* zeiger;
  void (*loesche)(const void*);
};

// Process-wide and never destroyed: thread-exit handlers of the last threads still use it.
struct Bereich {
  std::atomic<SchutzEintrag*> eintraege{nullptr};
  std::atomic<int> anzahl{0};
  std::mutex waisenSperre;
  std::vector<Knoten> waisen;  // left by threads that ended while readers held them
  std::atomic<bool> waisenDa{false};
};

Bereich& DerBereich() {
  static Bereich* b = new Bereich;
  return *b;
}

SchutzEintrag* NimmEintrag() {
  Bereich& b = DerBereich();
  for (SchutzEintrag* e = b.eintraege.load(std::memory_order_acquire); e; e = e->naechster) {
    bool frei = false;
    if (!e->belegt.load(std::memory_order_relaxed) &&
        e->belegt.compare_exchange_strong(frei, true, std::memory_order_acq_rel))
      return e;
  }
  auto* e = new SchutzEintrag;
  e->belegt.store(true, std::memory_order_relaxed);
  SchutzEintrag* kopf = b.eintraege.load(std::memory_order_relaxed);
  do {
    e->naechster = kopf;
  } while (!b.eintraege.compare_exchange_weak(kopf, e, std::memory_order_acq_rel, std::memory_order_relaxed));
  b.anzahl.fetch_add(1, std::memory_order_relaxed);
  return e;
}

void Befreie(std::vector<Knoten>& liste) {
  Bereich& b = DerBereich();
  if (b.waisenDa.load(std::memory_order_acquire)) {
    std::lock_guard g(b.waisenSperre);
    liste.insert(liste.end(), b.waisen.begin(), b.waisen.end());
    b.waisen.clear();
    b.waisenDa.store(false, std::memory_order_release);
  }
  // Pairs with the readers' seq_cst announce-then-reload: a reader that is not seen
  // here re-loads the source after the node was unpublished and never touches it.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  std::vector<const void*> gehalten;
  gehalten.reserve(static_cast<std::size_t>(b.anzahl.load(std::memory_order_relaxed)) * SchutzEintrag::Plaetze);
  for (SchutzEintrag* e = b.eintraege.load(std::memory_order_acquire); e; e = e->naechster)
    for (auto& p : e->platz)
      if (const void* z = p.load(std::memory_order_seq_cst)) gehalten.push_back(z);
  std::sort(gehalten.begin(), gehalten.end());
  std::size_t behalten = 0;
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (std::binary_search(gehalten.begin(), gehalten.end(), liste[i].zeiger))
      liste[behalten++] = liste[i];
    else
      liste[i].loesche(liste[i].zeiger);
  }
  liste.resize(behalten);
}

struct EigenerZustand {
  SchutzEintrag* eintrag = nullptr;
  std::vector<Knoten> abfall;

  ~EigenerZustand() {
    if (!abfall.empty()) Befreie(abfall);
    if (!abfall.empty()) {
      Bereich& b = DerBereich();
      std::lock_guard g(b.waisenSperre);
      b.waisen.insert(b.waisen.end(), abfall.begin(), abfall.end());
      b.waisenDa.store(true, std::memory_order_release);
    }
    if (eintrag) eintrag->belegt.store(false, std::memory_order_release);
  }
};

thread_local EigenerZustand zustand;

}  // namespace

SchutzEintrag& EigenerSchutzEintrag() {
  if (!zustand.eintrag) zustand.eintrag = NimmEintrag();
  return *zustand.eintrag;
}

void Zurueckstellen(const void* knoten, void (*loesche)(const void*)) {
  auto& abfall = zustand.abfall;
  abfall.push_back({knoten, loesche});
  // Amortised: a round runs when the list has grown well past the number of slots
  // that could hold nodes, so each round frees most of what it looks at.
  const std::size_t schwelle =
      64 + 2 * static_cast<std::size_t>(DerBereich().anzahl.load(std::memory_order_relaxed)) * SchutzEintrag::Plaetze;
  if (abfall.size() >= schwelle) Befreie(abfall);
}

void RaeumeAuf() { Befreie(zustand.abfall); }

std::size_t ZurueckgestellteAnzahl() { return zustand.abfall.size(); }

}  // namespace ostrel::ui::detail
