#pragma once
// The runtime's records, shared by the runtime's files and read by the trampolines at
// fixed offsets (checked below).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform {

// Interned: one record per name, 16 bytes and 16-aligned, so the trampolines take the
// cache index straight from the address bits above the lowest four.
struct alignas(16) ObjcSelektor {
  const char* name;
  std::uint64_t frei;
};
static_assert(sizeof(ObjcSelektor) == 16);

// A method cache: open addressing, probed by the trampolines. Entries are written imp
// first, selector last (release), so a reader that sees the selector sees its imp. A cache
// that grows is replaced whole and the old one kept, since a reader may still be inside.
struct ObjcCache {
  std::uint64_t maske;  // (capacity - 1) << 4: the byte offset of an entry from a selector
  ObjcKlasse* besitzer;
  struct Eintrag {
    std::atomic<SEL> sel;
    std::atomic<IMP> imp;
  } eintraege[1];
};
static_assert(offsetof(ObjcCache, maske) == 0 && offsetof(ObjcCache, besitzer) == 8 &&
              offsetof(ObjcCache, eintraege) == 16 && sizeof(ObjcCache::Eintrag) == 16);

struct ObjcMethode {
  SEL sel;
  IMP imp;
  std::string typen;
};

struct ObjcKlasseInnen {
  std::string name;
  ObjcKlasse* ober = nullptr;
  ObjcKlasse* meta = nullptr;  // for a class: its metaclass; for a metaclass: null
  bool istMeta = false;
  bool registriert = false;
  bool mitZustand = false;
  std::size_t groesse = sizeof(ObjcObjekt);  // instance size
  std::vector<ObjcMethode> methoden;
  std::unordered_map<SEL, std::size_t> index;
  std::vector<ObjcProtokoll*> protokolle;
  std::size_t belegt = 0;  // cache entries in use
};

// The trampolines read the mask beside the cache pointer, one load less on every send.
// Caches only grow (or are replaced by empty ones of the same size), the pointer is
// published before the mask, and a reader loads the mask first: a mask it sees never
// belongs to a smaller cache than the one it then loads.
struct ObjcKlasse {
  ObjcKlasse* isa;
  std::atomic<ObjcCache*> cache;
  std::atomic<std::uint64_t> maske;
  ObjcKlasseInnen* innen;
};
static_assert(offsetof(ObjcKlasse, isa) == 0 && offsetof(ObjcKlasse, cache) == 8 &&
              offsetof(ObjcKlasse, maske) == 16);

struct ObjcProtokoll {
  ObjcObjekt kopf;  // a protocol is an object too
  std::string name;
};

namespace objc {
// Frees an object's memory, its state first (NSObject's dealloc).
void Entsorge(id objekt);
}  // namespace objc

extern "C" {
// The trampolines' slow path: the method for a selector, searched from the cache's
// class; an unknown selector gives the zero answer.
IMP ostrel_objc_suche(ObjcCache* cache, SEL sel) noexcept;
IMP ostrel_objc_suche_stret(ObjcCache* cache, SEL sel) noexcept;
// The zero answers (assembly): result registers cleared; for stret, memory left alone.
void ostrel_objc_nullantwort(void);
void ostrel_objc_nullantwort_stret(void);
}

}  // namespace ostrel::plattform
