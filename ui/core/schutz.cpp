#include "ui/core/schutz.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "ui/core/faden.h"
#include "ui/core/ostrel_object.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTREL_KNOTEN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTREL_KNOTEN_ASAN 1
#endif
#endif
#ifdef OSTREL_KNOTEN_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace ostrel::ui::detail {

std::int32_t VergibKennung() noexcept {
  static std::atomic<std::int32_t> naechste{1};
  return naechste.fetch_add(1, std::memory_order_relaxed);
}

namespace {

struct Knoten {
  const void* zeiger;
  void (*loesche)(const void*);
  std::size_t last;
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

// The thread's kept value nodes, per size class a stack of pointers held apart from
// the nodes. The links must not live in the nodes: a kept node is poisoned under
// AddressSanitizer, and the leak checker follows no pointer stored in poisoned memory,
// so every node behind the first would count as leaked while the thread still holds
// it. Trivially destructible, so it stays usable while the thread's other
// thread-local objects go away; the thread's reclamation state empties it last.
struct Vorrat {
  enum Zustand : std::uint8_t { Unberuehrt, Offen, Geschlossen };
  void** stapel[KnotenKlassen] = {};
  std::uint32_t anzahl[KnotenKlassen] = {};
  std::uint32_t platz[KnotenKlassen] = {};
  Zustand zustand = Unberuehrt;
};
constinit thread_local Vorrat vorrat;

// The stacks grow by doubling up to BehalteneKnoten, so a thread that keeps few nodes
// holds little, and a warm thread allocates nothing.
constexpr std::uint32_t ErsterPlatz = 16;

constexpr std::size_t KlasseVon(std::size_t groesse) noexcept { return (groesse + KnotenStufe - 1) / KnotenStufe - 1; }

// Under AddressSanitizer a kept node stays poisoned, so a reader that touches a node
// after its round is still caught, as it would be after a delete.
void Sperre([[maybe_unused]] void* p, [[maybe_unused]] std::size_t k) noexcept {
#ifdef OSTREL_KNOTEN_ASAN
  ASAN_POISON_MEMORY_REGION(p, (k + 1) * KnotenStufe);
#endif
}
void Entsperre([[maybe_unused]] void* p, [[maybe_unused]] std::size_t k) noexcept {
#ifdef OSTREL_KNOTEN_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, (k + 1) * KnotenStufe);
#endif
}

void* NimmAus(std::size_t k) noexcept {
  if (vorrat.anzahl[k] == 0) return nullptr;
  void* p = vorrat.stapel[k][--vorrat.anzahl[k]];
  Entsperre(p, k);
  return p;
}

// Room for one more node of class k; false when the class is full or no memory is left
// for a larger stack (the node is then deleted, as without reuse).
bool HatPlatz(std::size_t k) noexcept {
  if (vorrat.anzahl[k] < vorrat.platz[k]) return true;
  if (vorrat.platz[k] >= BehalteneKnoten) return false;
  const std::uint32_t neu = vorrat.platz[k] ? std::min(2 * vorrat.platz[k], BehalteneKnoten) : ErsterPlatz;
  void** stapel;
  try {
    stapel = static_cast<void**>(::operator new(neu * sizeof(void*)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::copy_n(vorrat.stapel[k], vorrat.anzahl[k], stapel);
  ::operator delete(vorrat.stapel[k]);
  vorrat.stapel[k] = stapel;
  vorrat.platz[k] = neu;
  return true;
}

void LeereVorrat() noexcept {
  for (std::size_t k = 0; k < KnotenKlassen; ++k) {
    while (void* p = NimmAus(k)) ::operator delete(p);
    ::operator delete(vorrat.stapel[k]);
    vorrat.stapel[k] = nullptr;
    vorrat.platz[k] = 0;
  }
}

// Set while a round frees nodes: a deleter may retire more (a control's destructor
// clears its values), and a nested round would compact the list under the outer one.
thread_local bool befreit = false;

void Befreie(std::vector<Knoten>& liste, std::vector<const void*>& gehalten) {
  if (befreit) return;  // the nested retirements wait for the next round
  befreit = true;
  Bereich& b = DerBereich();
  if (b.waisenDa.load(std::memory_order_acquire)) {
    std::lock_guard g(b.waisenSperre);
    liste.insert(liste.end(), b.waisen.begin(), b.waisen.end());
    b.waisen.clear();
    b.waisenDa.store(false, std::memory_order_release);
  }
  // No fence: the store that unpublished each node, the readers' announce-then-reload
  // and the slot loads below are all seq_cst, and the unpublishing store happens before
  // this round (same thread, or an orphan list handed over under its lock). So a slot
  // read here as empty was announced after the unpublishing in the single order of
  // seq_cst operations, and that reader's re-load sees the new pointer and lets go.
  gehalten.clear();
  gehalten.reserve(static_cast<std::size_t>(b.anzahl.load(std::memory_order_relaxed)) * SchutzEintrag::Plaetze);
  for (SchutzEintrag* e = b.eintraege.load(std::memory_order_acquire); e; e = e->naechster)
    for (auto& p : e->platz)
      if (const void* z = p.load(std::memory_order_seq_cst)) gehalten.push_back(z);
  std::sort(gehalten.begin(), gehalten.end());
  std::size_t behalten = 0;
  const std::size_t n = liste.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Knoten k = liste[i];
    if (std::binary_search(gehalten.begin(), gehalten.end(), k.zeiger))
      liste[behalten++] = k;
    else
      k.loesche(k.zeiger);  // may append to the list
  }
  // Retired by the deleters after the scan: a reader may hold them, so they stay.
  for (std::size_t i = n; i < liste.size(); ++i) liste[behalten++] = liste[i];
  liste.resize(behalten);
  befreit = false;
}

struct EigenerZustand {
  SchutzEintrag* eintrag = nullptr;
  std::vector<Knoten> abfall;
  std::vector<const void*> gehalten;  // kept between rounds, so a round allocates nothing
  std::size_t bytes = 0;              // what `abfall` would give back
  std::size_t bytesNachRunde = 0;     // the same after the last round: held nodes stay held

  EigenerZustand() noexcept { vorrat.zustand = Vorrat::Offen; }
  ~EigenerZustand() {
    if (!abfall.empty()) Befreie(abfall, gehalten);
    if (!abfall.empty()) {
      Bereich& b = DerBereich();
      std::lock_guard g(b.waisenSperre);
      b.waisen.insert(b.waisen.end(), abfall.begin(), abfall.end());
      b.waisenDa.store(true, std::memory_order_release);
    }
    if (eintrag) eintrag->belegt.store(false, std::memory_order_release);
    LeereVorrat();
    vorrat.zustand = Vorrat::Geschlossen;
  }
};

thread_local EigenerZustand zustand;

}  // namespace

SchutzEintrag& EigenerSchutzEintrag() {
  if (!zustand.eintrag) zustand.eintrag = NimmEintrag();
  return *zustand.eintrag;
}

namespace {

// A round over this thread's list; the byte figures follow what it kept (orphans taken
// over from ended threads included).
void BefreieEigene() {
  Befreie(zustand.abfall, zustand.gehalten);
  std::size_t n = 0;
  for (const Knoten& k : zustand.abfall) n += k.last;
  zustand.bytes = zustand.bytesNachRunde = n;
}

}  // namespace

void Zurueckstellen(const void* knoten, void (*loesche)(const void*), std::size_t last) {
  auto& abfall = zustand.abfall;
  abfall.push_back({knoten, loesche, last});
  zustand.bytes += last;
  if (befreit) return;  // a deleter's retirement: the running round settles the figures
  // Amortised: a round runs when the list has grown well past the number of slots
  // that could hold nodes, so each round frees most of what it looks at; or when what
  // it waits to give back has grown by the byte limit since the last round.
  const std::size_t schwelle =
      64 + 2 * static_cast<std::size_t>(DerBereich().anzahl.load(std::memory_order_relaxed)) * SchutzEintrag::Plaetze;
  if (abfall.size() >= schwelle || zustand.bytes - zustand.bytesNachRunde >= GrenzeWartenderBytes) BefreieEigene();
}

void RaeumeAuf() { BefreieEigene(); }

void RaeumeAufSolangeOffen() {
  if (vorrat.zustand == Vorrat::Offen) BefreieEigene();
}

void* NimmKnoten(std::size_t groesse) {
  const std::size_t k = KlasseVon(groesse);
  if (k < KnotenKlassen) {
    if (void* p = NimmAus(k)) return p;
    // Before the heap, what this thread retired: most of it is free by now. Otherwise a
    // slot written every frame takes a new node whenever its class runs dry before the
    // list reaches its threshold, and its stock grows until the rounds happen to line
    // up with the writes; so it settles after one round on the nodes it already has.
    if (vorrat.zustand == Vorrat::Offen && !befreit && !zustand.abfall.empty()) {
      BefreieEigene();
      if (void* p = NimmAus(k)) return p;
    }
    groesse = (k + 1) * KnotenStufe;  // any node of the class fits the memory when it comes back
  }
  return ::operator new(groesse);
}

void GibKnoten(void* knoten, std::size_t groesse) noexcept {
  const std::size_t k = KlasseVon(groesse);
  if (k < KnotenKlassen && vorrat.zustand != Vorrat::Geschlossen) {
    // Whatever the thread keeps, its reclamation state frees when the thread ends.
    if (vorrat.zustand == Vorrat::Unberuehrt) {
      [[maybe_unused]] EigenerZustand* volatile z = &zustand;
    }
    if (HatPlatz(k)) {
      Sperre(knoten, k);
      vorrat.stapel[k][vorrat.anzahl[k]++] = knoten;
      return;
    }
  }
  ::operator delete(knoten);
}

std::size_t BehalteneAnzahl() noexcept {
  std::size_t n = 0;
  for (std::size_t k = 0; k < KnotenKlassen; ++k) n += vorrat.anzahl[k];
  return n;
}

std::size_t ZurueckgestellteAnzahl() { return zustand.abfall.size(); }
std::size_t ZurueckgestellteBytes() { return zustand.bytes; }

}  // namespace ostrel::ui::detail

namespace ostrel::ui {

void RaeumeZurueckgestelltesAuf() { detail::RaeumeAuf(); }

}  // namespace ostrel::ui
