#pragma once
// Safe reclamation for values that other threads read without a lock.
//
// Only an object's owner thread writes its property values; any thread may read them.
// Values that cannot be copied as machine words (texts, shared pointers) and the
// objects' store arrays are therefore published as immutable nodes through an atomic
// pointer. A reader on a foreign thread announces the node it is about to read in one
// of its thread's two hazard slots (`Geschuetzt::Lade`); the writer hands a replaced
// node to `Zurueckstellen`, which frees it once no hazard slot names it. The writer
// never waits: it frees what is free and keeps the rest for a later round. The owner
// thread reads its own nodes directly, since only it replaces them.
//
// Small value nodes are not given back to the heap but kept, per thread, for the next
// value written (`NimmKnoten`, `ZurueckstellenAls`): a value slot that is written every
// frame (an animation) settles on a handful of nodes and allocates nothing. A node is
// reused only once the round has found it free, exactly when it would otherwise have
// been deleted, and its value is destroyed at that moment as before.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace ostrel::ui::detail {

// One thread's record; records are never freed, only reused by later threads.
struct SchutzEintrag {
  static constexpr int Plaetze = 2;
  std::atomic<const void*> platz[Plaetze] = {};
  std::atomic<bool> belegt{false};
  SchutzEintrag* naechster = nullptr;
};

SchutzEintrag& EigenerSchutzEintrag();
inline constinit thread_local int belegtePlaetze = 0;

// Protects one node for as long as it lives; at most two at a time per thread (the
// store array and a value inside one of its stores).
class Geschuetzt {
 public:
  Geschuetzt() : platz_(EigenerSchutzEintrag().platz[belegtePlaetze++]) {}
  ~Geschuetzt() {
    platz_.store(nullptr, std::memory_order_release);
    --belegtePlaetze;
  }
  Geschuetzt(const Geschuetzt&) = delete;
  Geschuetzt& operator=(const Geschuetzt&) = delete;

  // Loads the pointer and announces it until the announcement is known to precede
  // any retirement of that node (the re-load still sees it).
  template <class P>
  const P* Lade(const std::atomic<const P*>& quelle) {
    const P* p = quelle.load(std::memory_order_relaxed);
    for (;;) {
      platz_.store(p, std::memory_order_seq_cst);
      const P* q = quelle.load(std::memory_order_seq_cst);
      if (q == p) return p;
      p = q;
    }
  }

 private:
  std::atomic<const void*>& platz_;
};

// Hands a node that is no longer published to the reclamation; `loesche` frees it.
// The store or exchange that unpublished it must be seq_cst (the rounds rely on it).
// `last` is what freeing it gives back (the node and what its value owns): a round also
// runs once the waiting nodes hold `GrenzeWartenderBytes` more than after the last
// round, so a long text written at every keystroke does not pile up dozens of copies
// while the count stays below its threshold.
inline constexpr std::size_t GrenzeWartenderBytes = std::size_t{4} << 20;
void Zurueckstellen(const void* knoten, void (*loesche)(const void*), std::size_t last = 0);

// Memory for a value node of `groesse` bytes: a kept node of its size class when the
// thread has one, otherwise from the heap. `GibKnoten` takes back such memory (its
// object already destroyed), keeping at most `BehalteneKnoten` nodes per size class.
inline constexpr std::size_t KnotenStufe = 16;
inline constexpr std::size_t KnotenKlassen = 4;  // 16, 32, 48 and 64 bytes
inline constexpr std::uint32_t BehalteneKnoten = 1024;
void* NimmKnoten(std::size_t groesse);
void GibKnoten(void* knoten, std::size_t groesse) noexcept;

// A node made in memory from NimmKnoten.
template <class K, class... A>
K* NeuerKnoten(A&&... argumente) {
  static_assert(alignof(K) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  void* roh = NimmKnoten(sizeof(K));
  try {
    return new (roh) K{std::forward<A>(argumente)...};
  } catch (...) {
    GibKnoten(roh, sizeof(K));
    throw;
  }
}
template <class K>
void LoescheKnoten(const K* knoten) noexcept {
  knoten->~K();
  GibKnoten(const_cast<K*>(knoten), sizeof(K));
}

// What a node gives back when freed: the node, and the heap block of a text or array
// value it holds.
template <class K>
std::size_t LastVon(const K& knoten) noexcept {
  std::size_t n = sizeof(K);
  if constexpr (requires { knoten.wert.capacity(); typename decltype(knoten.wert)::value_type; })
    n += knoten.wert.capacity() * sizeof(typename decltype(knoten.wert)::value_type);
  return n;
}

// Retires a node made by NeuerKnoten.
template <class K>
void ZurueckstellenAls(const K* knoten) {
  Zurueckstellen(knoten, [](const void* k) { LoescheKnoten(static_cast<const K*>(k)); }, LastVon(*knoten));
}

// Frees every retired node of this thread that no reader holds (tests and shutdown).
// The same round, only while the thread's reclamation state is alive (not before it was
// made, not after it went): for destructors that run as the thread ends.
void RaeumeAufSolangeOffen();
void RaeumeAuf();
// Nodes retired on this thread and not yet freed, and what freeing them would give back.
std::size_t ZurueckgestellteAnzahl();
std::size_t ZurueckgestellteBytes();
// Value nodes this thread keeps for reuse.
std::size_t BehalteneAnzahl() noexcept;

}  // namespace ostrel::ui::detail
