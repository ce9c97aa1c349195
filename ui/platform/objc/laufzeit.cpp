/*
 * Builds an Objective-C runtime from shared tables: classes are made at run time, selectors
 * interned, messages resolved, objects counted and freed. A send that misses its class's cache
 * ends in Suche, which walks the superclass chain and caches the hit, or reports the selector and
 * answers zero or aborts. A class is allocated, given its methods and then registered, and lookup
 * by name finds it only after that last step. One recursive lock guards the tables; autorelease
 * pools are per thread and need none. When a count reaches zero, release sends dealloc, and
 * Entsorge frees the state and memory.
 */
#include "ui/platform/objc/laufzeit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/platform/objc/laufzeit_intern.h"

namespace ostrel::plattform {

namespace {

// The object's reference count lives in front of it, so an object is exactly its class
// pointer and its instance variables, as callers of class_createInstance expect.
struct alignas(16) Kopf {
  std::atomic<std::int64_t> zaehler;
  std::uint64_t frei;
};
// Counts at or above this value are left alone by retain and release, so an immortal object never
// reaches zero.
constexpr std::int64_t Unsterblichkeit = std::int64_t{1} << 60;

// Valid only for objects from ostrel_class_createInstance. A class is also an id but has no header
// in front of it, which is why callers test for a metaclass isa first.
Kopf* KopfVon(id o) { return reinterpret_cast<Kopf*>(reinterpret_cast<char*>(o) - sizeof(Kopf)); }

// Class, selector and protocol tables. One lock for all writes; the trampolines read the
// caches without it.
struct Tabellen {
  // Recursive, so a message sink that is called while Suche or registration holds the lock can
  // call back into the runtime on the same thread.
  std::recursive_mutex sperre;
  std::map<std::string, ObjcKlasse*, std::less<>> klassen;  // allocated or registered
  // The keys view the name copies owned by the selector records, not the caller's strings.
  std::unordered_map<std::string_view, ObjcSelektor*> selektoren;
  // Records are handed out from fixed blocks because a SEL is the record's address and must not
  // move when more are added.
  std::vector<std::unique_ptr<ObjcSelektor[]>> selektorBloecke;
  std::size_t frei = 0;  // unused records in the last block
  std::map<std::string, std::unique_ptr<ObjcProtokoll>, std::less<>> protokolle;
  std::map<SEL, std::string> erwartet;
  std::vector<ObjcCache*> alteCaches;  // replaced caches: a trampoline may still read one
  // Pairs already reported by Suche, so a repeated unknown send is logged once.
  std::set<std::pair<ObjcKlasse*, SEL>> gemeldet;
  std::atomic<int> streng{-1};  // -1: not read from the environment yet
  std::atomic<objc::Meldungsziel> ziel{nullptr};
};

Tabellen& T() {
  // Never destroyed: objects may be released while statics are torn down.
  static Tabellen* t = new Tabellen;
  return *t;
}

void Melde(const std::string& text) {
  if (auto z = T().ziel.load()) z(text.c_str());
  else std::fprintf(stderr, "%s\n", text.c_str());
}

// The capacity must be a power of two, since the mask is built from it. The mask selects a byte
// offset in steps of 16: for 8 entries it is 7 << 4 = 0x70. Zeroed memory makes each entry empty,
// as a null selector marks a free slot.
ObjcCache* NeuerCache(ObjcKlasse* besitzer, std::size_t kapazitaet) {
  std::size_t bytes = 16 + kapazitaet * sizeof(ObjcCache::Eintrag);
  void* p = std::aligned_alloc(16, bytes);
  if (!p) std::abort();
  std::memset(p, 0, bytes);
  auto* c = static_cast<ObjcCache*>(p);
  c->maske = (kapazitaet - 1) << 4;
  c->besitzer = besitzer;
  return c;
}

std::size_t Kapazitaet(const ObjcCache* c) { return (c->maske >> 4) + 1; }

// Linear probing from the selector's address: with mask 0x70, an address ending in 0xa0 gives
// offset 0x20, so slot 2, and offset 0x70 wraps to 0. A selector already present keeps its entry.
// The loop needs at least one free slot to end when the selector is new.
void Trage(ObjcCache* c, SEL sel, IMP imp) {
  std::uint64_t off = reinterpret_cast<std::uintptr_t>(sel) & c->maske;
  for (;;) {
    auto& e = c->eintraege[off >> 4];
    SEL s = e.sel.load(std::memory_order_relaxed);
    if (s == sel) return;
    if (!s) {
      e.imp.store(imp, std::memory_order_relaxed);
      // The selector is published last, with release order, so a reader that acquires it also sees
      // the implementation stored before it.
      e.sel.store(sel, std::memory_order_release);
      return;
    }
    off = (off + 16) & c->maske;
  }
}

// Under the lock. Keeps the cache at most three quarters full, so every probe ends.
void Cache(ObjcKlasse* k, SEL sel, IMP imp) {
  ObjcCache* c = k->cache.load(std::memory_order_relaxed);
  auto* in = k->innen;
  // With 8 entries, six fit (6 * 4 = 24, not above 24); the seventh gives 28 > 24 and doubles the
  // cache to 16 first.
  if ((in->belegt + 1) * 4 > Kapazitaet(c) * 3) {
    ObjcCache* neu = NeuerCache(k, Kapazitaet(c) * 2);
    for (std::size_t i = 0; i < Kapazitaet(c); ++i)
      if (SEL s = c->eintraege[i].sel.load(std::memory_order_relaxed))
        Trage(neu, s, c->eintraege[i].imp.load(std::memory_order_relaxed));
    // The larger cache goes out before its mask. A reader that still has the old mask probes only
    // the front part of the new cache, at worst missing an entry and taking the slow path.
    k->cache.store(neu, std::memory_order_release);
    k->maske.store(neu->maske, std::memory_order_release);
    T().alteCaches.push_back(c);
    c = neu;
  }
  Trage(c, sel, imp);
  // Counts insertions, including one for a selector another thread cached first, so it may run
  // above the slots in use but not below them. That can only make the cache grow early.
  ++in->belegt;
}

// Under the lock: after a method was added every class may answer differently.
void LeereAlleCaches() {
  for (auto& [name, k] : T().klassen) {
    for (ObjcKlasse* x : {k, k->innen->meta}) {
      if (!x) continue;
      ObjcCache* alt = x->cache.load(std::memory_order_relaxed);
      // Same capacity: a reader holding the current mask stays inside the new cache.
      x->cache.store(NeuerCache(x, Kapazitaet(alt)), std::memory_order_release);
      x->innen->belegt = 0;
      T().alteCaches.push_back(alt);
    }
  }
}

// Null when no class in the chain has the method. The nearest class wins, which is how overrides
// work. The result points into that class's method vector and may move when the class gains a
// method.
const ObjcMethode* Finde(ObjcKlasse* k, SEL sel) {
  for (; k; k = k->innen->ober) {
    auto it = k->innen->index.find(sel);
    if (it != k->innen->index.end()) return &k->innen->methoden[it->second];
  }
  return nullptr;
}

ObjcKlasse* NeueKlasse(ObjcKlasse* ober, const std::string& name, bool meta) {
  auto* k = new ObjcKlasse{};
  k->innen = new ObjcKlasseInnen{};
  k->innen->name = name;
  k->innen->ober = ober;
  k->innen->istMeta = meta;
  ObjcCache* c = NeuerCache(k, 8);
  k->cache.store(c, std::memory_order_relaxed);
  k->maske.store(c->maske, std::memory_order_relaxed);
  return k;
}

// The environment is read on first use only and the answer kept; a mode set earlier through
// SetzeStreng means it is not read at all.
bool Streng() {
  int s = T().streng.load(std::memory_order_relaxed);
  if (s < 0) {
    const char* e = std::getenv("OSTREL_OBJC_STRENG");
    s = e && std::strcmp(e, "1") == 0 ? 1 : 0;
    T().streng.store(s, std::memory_order_relaxed);
  }
  return s == 1;
}

IMP Suche(ObjcCache* c, SEL sel, IMP null) noexcept {
  auto& t = T();
  std::lock_guard lock(t.sperre);
  // The cache passed in may already have been replaced. It only serves to find its class; the hit
  // is written to whatever cache that class has now.
  ObjcKlasse* k = c->besitzer;
  if (const ObjcMethode* m = Finde(k, sel)) {
    Cache(k, sel, m->imp);
    return m->imp;
  }
  bool klasse = k->innen->istMeta;
  std::string text = std::string(klasse ? "+[" : "-[") + k->innen->name + " " + sel->name +
                     "]: Die Klasse „" + k->innen->name + "“ kennt den Selektor „" + sel->name + "“ nicht.";
  if (Streng()) {
    Melde(text);
    std::abort();
  }
  // Unknown selectors are not cached, so each such send comes back here and a method added later
  // is found. The key is the receiving class, so two subclasses report the same selector
  // separately.
  if (t.gemeldet.insert({k, sel}).second) Melde(text + " Die Antwort ist 0.");
  return null;
}

// Per-thread pool stack: the objects in order of autorelease, and where each pool began.
struct Pools {
  std::vector<id> objekte;
  std::vector<std::size_t> marken;
  bool gewarnt = false;
  void Leere(std::size_t bis) {
    // Releasing one object may autorelease others (a dealloc's own work): they land above
    // the mark and go in the same pop.
    while (objekte.size() > bis) {
      // Taken off the stack before the release, because dealloc may push onto the same vector.
      id o = objekte.back();
      objekte.pop_back();
      ostrel_objc_release(o);
    }
  }
  // At thread end this also releases objects that were autoreleased with no pool open.
  ~Pools() { Leere(0); }
};
thread_local Pools pools;

// Takes the lock itself. One record per name lets the rest of the runtime compare selectors by
// pointer.
SEL SelektorUnterSperre(const char* name) {
  auto& t = T();
  std::lock_guard lock(t.sperre);
  if (auto it = t.selektoren.find(name); it != t.selektoren.end()) return it->second;
  constexpr std::size_t Block = 256;
  if (t.frei == 0) {
    t.selektorBloecke.emplace_back(new ObjcSelektor[Block]);
    t.frei = Block;
  }
  // Counts up through the block: 256 free gives index 0, 255 gives index 1.
  ObjcSelektor* s = &t.selektorBloecke.back()[Block - t.frei--];
  std::size_t n = std::strlen(name);
  char* kopie = new char[n + 1];
  std::memcpy(kopie, name, n + 1);
  s->name = kopie;
  t.selektoren.emplace(std::string_view(kopie, n), s);
  return s;
}

}  // namespace

extern "C" {

IMP ostrel_objc_suche(ObjcCache* c, SEL sel) noexcept { return Suche(c, sel, &ostrel_objc_nullantwort); }
IMP ostrel_objc_suche_stret(ObjcCache* c, SEL sel) noexcept {
  return Suche(c, sel, &ostrel_objc_nullantwort_stret);
}

Class ostrel_objc_getClass(const char* name) {
  if (!name) return nullptr;
  std::lock_guard lock(T().sperre);
  auto it = T().klassen.find(std::string_view(name));
  // A class that is allocated but not registered, or was refused, stays invisible here although
  // its name is taken.
  return it != T().klassen.end() && it->second->innen->registriert ? it->second : nullptr;
}

SEL ostrel_sel_registerName(const char* name) {
  if (!name) return nullptr;
  // Selectors live for ever: each thread remembers the ones it asked for, so the frameworks'
  // sends by name take the shared table's lock only the first time.
  thread_local std::unordered_map<std::string_view, SEL> gemerkt;
  if (auto it = gemerkt.find(std::string_view(name)); it != gemerkt.end()) return it->second;
  SEL s = SelektorUnterSperre(name);
  // Keyed by the record's own copy of the name, since the caller's string may be gone by the next
  // call.
  gemerkt.emplace(std::string_view(s->name), s);
  return s;
}


const char* ostrel_sel_getName(SEL sel) { return sel ? sel->name : "<null selector>"; }

ObjcProtokoll* ostrel_objc_getProtocol(const char* name) {
  if (!name) return nullptr;
  std::lock_guard lock(T().sperre);
  auto it = T().protokolle.find(std::string_view(name));
  return it == T().protokolle.end() ? nullptr : it->second.get();
}

// Makes the class and its metaclass together; null if the name is taken, even by an unregistered
// class. The metaclass's superclass is the superclass's metaclass, so class methods inherit in
// parallel with instance methods.
Class ostrel_objc_allocateClassPair(Class ober, const char* name, std::size_t extra) {
  if (!name) return nullptr;
  auto& t = T();
  std::lock_guard lock(t.sperre);
  if (t.klassen.count(std::string_view(name))) return nullptr;
  ObjcKlasse* wurzelMeta = nullptr;
  if (ober) {
    ObjcKlasse* w = ober;
    while (w->innen->ober) w = w->innen->ober;
    wurzelMeta = w->innen->meta;
  }
  ObjcKlasse* meta = NeueKlasse(ober ? ober->innen->meta : nullptr, name, true);
  ObjcKlasse* k = NeueKlasse(ober, name, false);
  k->isa = meta;
  k->innen->meta = meta;
  // The root's metaclass inherits from the root, so classes answer the root's instance
  // methods (respondsToSelector:, release) too.
  if (!ober) meta->innen->ober = k;
  // Each metaclass is an instance of the root's metaclass, and the root's metaclass is an instance
  // of itself.
  meta->isa = wurzelMeta ? wurzelMeta : meta;
  // Instance variables follow the superclass's: a root with extra 8 has 8 + 8 = 16 bytes on a
  // 64-bit platform, and a subclass adding 8 has 24.
  k->innen->groesse = (ober ? ober->innen->groesse : sizeof(ObjcObjekt)) + extra;
  k->innen->mitZustand = ober && ober->innen->mitZustand;
  t.klassen.emplace(name, k);
  return k;
}

// Checks the methods present at this moment; those added after registration are not compared. A
// refusal leaves the class allocated, and a second call for a registered class does nothing.
void ostrel_objc_registerClassPair(Class k) {
  if (!k) return;
  auto& t = T();
  std::lock_guard lock(t.sperre);
  if (k->innen->registriert) return;
  // Reduces an encoding to its types by dropping frame offsets and qualifiers: "v24@0:8@16"
  // becomes "v@:@", so layouts that differ only in offsets compare equal.
  auto ohneZahlen = [](std::string_view s) {
    std::string r;
    for (char c : s)
      if ((c < '0' || c > '9') && !std::strchr("rnNoORV", c)) r += c;
    return r;
  };
  for (ObjcKlasse* x : {k, k->innen->meta}) {
    for (const auto& m : x->innen->methoden) {
      std::string erwartet;
      // Expected encodings apply to instance methods only and take precedence over an inherited
      // method's. With neither, the method passes unchecked.
      if (!x->innen->istMeta)
        if (auto e = t.erwartet.find(m.sel); e != t.erwartet.end()) erwartet = e->second;
      if (erwartet.empty() && x->innen->ober)
        if (const ObjcMethode* geerbt = Finde(x->innen->ober, m.sel)) erwartet = geerbt->typen;
      if (!erwartet.empty() && ohneZahlen(erwartet) != ohneZahlen(m.typen)) {
        Melde("objc_registerClassPair(" + k->innen->name + "): " + (x->innen->istMeta ? "+" : "-") +
              m.sel->name + " hat die Kodierung „" + m.typen + "“, die Plattform ruft sie mit „" + erwartet +
              "“ auf. Die Klasse wird nicht registriert.");
        return;
      }
    }
  }
  k->innen->registriert = true;
  k->innen->meta->innen->registriert = true;
}

// Returns false and keeps the existing method if this class itself already has the selector; an
// inherited one does not count and is overridden.
BOOL ostrel_class_addMethod(Class k, SEL sel, IMP imp, const char* typen) {
  if (!k || !sel || !imp) return false;
  std::lock_guard lock(T().sperre);
  auto* in = k->innen;
  if (in->index.count(sel)) return false;
  in->index.emplace(sel, in->methoden.size());
  in->methoden.push_back({sel, imp, typen ? typen : ""});
  // A new method may hide an inherited one that some cache holds.
  LeereAlleCaches();
  return true;
}

BOOL ostrel_class_addProtocol(Class k, ObjcProtokoll* p) {
  if (!k || !p) return false;
  std::lock_guard lock(T().sperre);
  auto& ps = k->innen->protokolle;
  for (auto* x : ps)
    if (x == p) return false;
  ps.push_back(p);
  return true;
}

BOOL ostrel_class_respondsToSelector(Class k, SEL sel) {
  if (!k || !sel) return false;
  std::lock_guard lock(T().sperre);
  return Finde(k, sel) != nullptr;
}

// Compares records by address, which works because Protokoll keeps one record per name.
// Superclasses' protocols count too.
BOOL ostrel_class_conformsToProtocol(Class k, ObjcProtokoll* p) {
  if (!k || !p) return false;
  std::lock_guard lock(T().sperre);
  for (; k; k = k->innen->ober)
    for (auto* x : k->innen->protokolle)
      if (x == p) return true;
  return false;
}

Class ostrel_class_getSuperclass(Class k) { return k ? k->innen->ober : nullptr; }
const char* ostrel_class_getName(Class k) { return k ? k->innen->name.c_str() : "nil"; }
BOOL ostrel_class_isMetaClass(Class k) { return k && k->innen->istMeta; }
Class ostrel_object_getClass(id o) { return o ? o->isa : nullptr; }

id ostrel_class_createInstance(Class k, std::size_t extra) {
  if (!k) return nullptr;
  std::size_t groesse = k->innen->groesse + extra;
  if (k->innen->mitZustand && groesse < 2 * sizeof(void*)) groesse = 2 * sizeof(void*);
  // Header plus object, rounded up to 16 as aligned_alloc wants: 16 + 8 bytes gives 39 / 16 * 16 =
  // 32. The zeroed memory leaves instance variables and the state slot null.
  std::size_t bytes = (sizeof(Kopf) + groesse + 15) / 16 * 16;
  void* p = std::aligned_alloc(16, bytes);
  if (!p) return nullptr;
  std::memset(p, 0, bytes);
  auto* kopf = new (p) Kopf{};
  // The creator holds the first reference and must release it.
  kopf->zaehler.store(1, std::memory_order_relaxed);
  auto* o = reinterpret_cast<id>(static_cast<char*>(p) + sizeof(Kopf));
  o->isa = k;
  return o;
}

void* ostrel_objc_autoreleasePoolPush(void) {
  pools.marken.push_back(pools.objekte.size());
  // The token is the pool's depth, counted from 1, so the first pool returns 1 and a null token
  // can be recognised as invalid.
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(pools.marken.size()));
}

void ostrel_objc_autoreleasePoolPop(void* token) {
  auto tiefe = reinterpret_cast<std::uintptr_t>(token);
  if (tiefe == 0 || tiefe > pools.marken.size()) {
    Melde("objc_autoreleasePoolPop: Der Pool " + std::to_string(tiefe) +
          " ist auf diesem Thread nicht offen; nichts wird freigegeben.");
    return;
  }
  std::size_t bis = pools.marken[tiefe - 1];
  // Popping an outer pool pops the ones inside it too.
  pools.marken.resize(tiefe - 1);
  pools.Leere(bis);
}

id ostrel_objc_retain(id o) {
  if (!o || o->isa->innen->istMeta) return o;
  Kopf* k = KopfVon(o);
  if (k->zaehler.load(std::memory_order_relaxed) < Unsterblichkeit) k->zaehler.fetch_add(1, std::memory_order_relaxed);
  return o;
}

void ostrel_objc_release(id o) {
  if (!o || o->isa->innen->istMeta) return;
  Kopf* k = KopfVon(o);
  if (k->zaehler.load(std::memory_order_relaxed) >= Unsterblichkeit) return;
  // The count before the subtraction is returned, so 1 means this was the last reference.
  // Acquire-release order makes other threads' earlier writes to the object visible to dealloc.
  if (k->zaehler.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    static SEL dealloc = ostrel_sel_registerName("dealloc");
    reinterpret_cast<void (*)(id, SEL)>(&ostrel_objc_msgSend)(o, dealloc);
  }
}

// Takes no reference: it hands the caller's to the pool, which releases it later. An object pushed
// twice is released twice.
id ostrel_objc_autorelease(id o) {
  if (!o || o->isa->innen->istMeta) return o;
  if (pools.marken.empty() && !pools.gewarnt) {
    pools.gewarnt = true;
    Melde(std::string("objc_autorelease: kein Pool offen für ein Objekt der Klasse „") + o->isa->innen->name +
          "“; es wird erst am Ende des Threads freigegeben.");
  }
  pools.objekte.push_back(o);
  return o;
}

}  // extern "C"

namespace objc {

const char* Kodierung(Class k, SEL sel) {
  std::lock_guard lock(T().sperre);
  const ObjcMethode* m = k ? Finde(k, sel) : nullptr;
  return m ? m->typen.c_str() : nullptr;
}

// Creates a missing protocol, while ostrel_objc_getProtocol only finds existing ones.
ObjcProtokoll* Protokoll(const char* name) {
  auto& t = T();
  std::lock_guard lock(t.sperre);
  auto& p = t.protokolle[name];
  if (!p) {
    p = std::make_unique<ObjcProtokoll>();
    p->name = name;
  }
  return p.get();
}

const char* ProtokollName(const ObjcProtokoll* p) { return p ? p->name.c_str() : ""; }

void ErwarteKodierung(const char* selektor, const char* typen) {
  SEL s = ostrel_sel_registerName(selektor);
  std::lock_guard lock(T().sperre);
  T().erwartet[s] = typen;
}

const char* ErwarteteKodierung(SEL sel) {
  std::lock_guard lock(T().sperre);
  auto it = T().erwartet.find(sel);
  return it == T().erwartet.end() ? nullptr : it->second.c_str();
}

void SetzeStreng(bool streng) { T().streng.store(streng ? 1 : 0); }
bool IstStreng() { return Streng(); }
void SetzeMeldungsziel(Meldungsziel ziel) { T().ziel.store(ziel); }

std::int64_t Zaehler(id o) {
  if (!o) return 0;
  if (o->isa->innen->istMeta) return Unsterblichkeit;
  return KopfVon(o)->zaehler.load(std::memory_order_relaxed);
}

id Unsterblich(id o) {
  if (o && !o->isa->innen->istMeta) KopfVon(o)->zaehler.store(Unsterblichkeit, std::memory_order_relaxed);
  return o;
}

std::size_t WartendeObjekte() { return pools.objekte.size(); }

// Allocation copies the flag and size to a subclass, so this must be called before the subclasses
// are allocated. The size covers isa plus one pointer.
void MitZustand(Class k) {
  std::lock_guard lock(T().sperre);
  k->innen->mitZustand = true;
  if (k->innen->groesse < 2 * sizeof(void*)) k->innen->groesse = 2 * sizeof(void*);
}

Zustand* ZustandVon(id o) {
  if (!o || !o->isa->innen->mitZustand) return nullptr;
  return *reinterpret_cast<Zustand**>(reinterpret_cast<char*>(o) + sizeof(void*));
}

// The object takes ownership of z. Its class must carry the slot, which is not checked here, and z
// must not be the state already stored, as that is deleted first.
void SetzeZustand(id o, Zustand* z) {
  auto** slot = reinterpret_cast<Zustand**>(reinterpret_cast<char*>(o) + sizeof(void*));
  delete *slot;
  *slot = z;
}

// Frees an object's memory (NSObject's dealloc), its state first.
void Entsorge(id o) {
  if (!o || o->isa->innen->istMeta) return;
  // The state's destructor runs while the object's memory is still valid.
  if (o->isa->innen->mitZustand) SetzeZustand(o, nullptr);
  Kopf* k = KopfVon(o);
  k->~Kopf();
  // The allocation begins at the header, so that address is freed, not the object's.
  std::free(k);
}

}  // namespace objc

}  // namespace ostrel::plattform
