// The root class NSObject and the runtime's registration with the loader.

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "base/lader.h"
#include "ui/platform/objc/laufzeit.h"
#include "ui/platform/objc/laufzeit_intern.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {

namespace objc {

// Builds the root class from plain C++ functions and gives the runtime's entry points to the
// loader under the path of libobjc. A class is made in a fixed order: NeueKlasse allocates it,
// Methode adds methods to it or to its metaclass, Fertig registers it. A failure noticed on the
// way aborts the process, since no later code could work with half a class. The method functions
// mostly forward to the runtime, and some first find out whether the receiver is a class or an
// instance. RegistriereObjc runs all this once, the class before the exports.
void Methode(Class k, const char* selektor, IMP umsetzung, const char* typen, bool klassenmethode) {
  Class ziel = klassenmethode ? ostrel_object_getClass(reinterpret_cast<id>(k)) : k;
  if (!ostrel_class_addMethod(ziel, Sel(selektor), umsetzung, typen)) {
    std::fprintf(stderr, "Plattform: %c[%s %s] ist doppelt.\n", klassenmethode ? '+' : '-', ostrel_class_getName(k),
                 selektor);
    std::abort();
  }
}

// The superclass is found by name, so it has to be registered first. Only a null `oberklasse`
// makes a root class; a name that is not found aborts instead of quietly making one.
Class NeueKlasse(const char* name, const char* oberklasse, bool mitZustand) {
  Class ober = oberklasse ? Klasse(oberklasse) : nullptr;
  if (oberklasse && !ober) {
    std::fprintf(stderr, "Plattform: die Oberklasse %s von %s fehlt.\n", oberklasse, name);
    std::abort();
  }
  Class k = ostrel_objc_allocateClassPair(ober, name, 0);
  if (!k) {
    std::fprintf(stderr, "Plattform: die Klasse %s gibt es schon.\n", name);
    std::abort();
  }
  if (mitZustand) MitZustand(k);
  return k;
}

// The result of registering is not looked at; finding the class by its name afterwards is the
// check.
void Fertig(Class k) {
  ostrel_objc_registerClassPair(k);
  if (!ostrel_objc_getClass(ostrel_class_getName(k))) std::abort();
}

}  // namespace objc

namespace {

using namespace objc;

// Sits on the metaclass, so `self` is the class itself and the cast holds.
id Alloc(id self, SEL) { return ostrel_class_createInstance(reinterpret_cast<Class>(self), 0); }
// Both steps go by message, so a subclass's own alloc or init takes part.
id New(id self, SEL) { return Sende<id>(Sende<id>(self, "alloc"), "init"); }
id Init(id self, SEL) { return self; }
id Selbst(id self, SEL) { return self; }
id Retain(id self, SEL) { return ostrel_objc_retain(self); }
void Release(id self, SEL) { ostrel_objc_release(self); }
id Autorelease(id self, SEL) { return ostrel_objc_autorelease(self); }
std::uint64_t RetainCount(id self, SEL) { return static_cast<std::uint64_t>(Zaehler(self)); }
void Dealloc(id self, SEL) { Entsorge(self); }
// For a class as receiver the class of `self` is its metaclass, so the answer is about class
// methods. InstanzenAntworten asks the class itself instead.
BOOL Antwortet(id self, SEL, SEL sel) { return ostrel_class_respondsToSelector(ostrel_object_getClass(self), sel); }
BOOL InstanzenAntworten(id self, SEL, SEL sel) {
  return ostrel_class_respondsToSelector(reinterpret_cast<Class>(self), sel);
}
id KlasseVon(id self, SEL) {
  Class k = ostrel_object_getClass(self);
  // A class answers itself, an instance its class.
  return ostrel_class_isMetaClass(k) ? self : reinterpret_cast<id>(k);
}
// A class has to start from itself: its metaclass's superclass would be another metaclass. The
// root class answers null.
id Oberklasse(id self, SEL) {
  Class k = ostrel_object_getClass(self);
  Class eigene = ostrel_class_isMetaClass(k) ? reinterpret_cast<Class>(self) : k;
  return reinterpret_cast<id>(ostrel_class_getSuperclass(eigene));
}
// The walk begins at the receiver's own class, so a class counts as its own kind. A null `klasse`
// gives false, as the loop ends before comparing null.
BOOL IstArt(id self, SEL, id klasse) {
  for (Class k = ostrel_object_getClass(self); k; k = ostrel_class_getSuperclass(k))
    if (reinterpret_cast<id>(k) == klasse) return true;
  return false;
}
BOOL IstGenau(id self, SEL, id klasse) { return reinterpret_cast<id>(ostrel_object_getClass(self)) == klasse; }
// For a class as receiver the question goes to the class itself, not to its metaclass.
BOOL Folgt(id self, SEL, ObjcProtokoll* p) {
  Class k = ostrel_object_getClass(self);
  if (ostrel_class_isMetaClass(k)) k = reinterpret_cast<Class>(self);
  return ostrel_class_conformsToProtocol(k, p);
}
BOOL Gleich(id self, SEL, id anderes) { return self == anderes; }
// Fits isEqual:, which compares addresses: equal objects have equal hashes. An override of one
// needs a matching override of the other. Example: 0x1010 gives 0x101.
std::uint64_t Streuwert(id self, SEL) { return reinterpret_cast<std::uintptr_t>(self) >> 4; }

void BaueNSObject() {
  Class k = NeueKlasse("NSObject", nullptr, false);
  Methode(k, "alloc", &Alloc, "@@:", true);
  Methode(k, "new", &New, "@@:", true);
  Methode(k, "instancesRespondToSelector:", &InstanzenAntworten, "B@::", true);
  Methode(k, "init", &Init, "@@:");
  Methode(k, "self", &Selbst, "@@:");
  Methode(k, "retain", &Retain, "@@:");
  Methode(k, "release", &Release, "v@:");
  Methode(k, "autorelease", &Autorelease, "@@:");
  Methode(k, "retainCount", &RetainCount, "Q@:");
  Methode(k, "dealloc", &Dealloc, "v@:");
  Methode(k, "respondsToSelector:", &Antwortet, "B@::");
  Methode(k, "class", &KlasseVon, "#@:");
  Methode(k, "superclass", &Oberklasse, "#@:");
  Methode(k, "isKindOfClass:", &IstArt, "B@:#");
  Methode(k, "isMemberOfClass:", &IstGenau, "B@:#");
  Methode(k, "conformsToProtocol:", &Folgt, "B@:@");
  Methode(k, "isEqual:", &Gleich, "B@:@");
  Methode(k, "hash", &Streuwert, "Q@:");
  Fertig(k);
  // What the platform calls on every object: an override must keep these signatures.
  for (auto [s, t] : {std::pair{"dealloc", "v@:"}, {"init", "@@:"}, {"release", "v@:"}, {"retain", "@@:"},
                      {"autorelease", "@@:"}, {"respondsToSelector:", "B@::"}})
    ErwarteKodierung(s, t);
}

}  // namespace

// A second run would abort in NeueKlasse, because NSObject exists by then; the once_flag lets
// callers ask repeatedly and from several threads.
void RegistriereObjc() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    BaueNSObject();
    const char* pfad = "/usr/lib/libobjc.A.dylib";
    auto reg = [&](const char* name, auto* f) { Lader::Registriere(pfad, name, reinterpret_cast<void*>(f)); };
    reg("objc_getClass", &ostrel_objc_getClass);
    reg("sel_registerName", &ostrel_sel_registerName);
    reg("sel_getName", &ostrel_sel_getName);
    reg("objc_getProtocol", &ostrel_objc_getProtocol);
    reg("objc_allocateClassPair", &ostrel_objc_allocateClassPair);
    reg("objc_registerClassPair", &ostrel_objc_registerClassPair);
    reg("class_addMethod", &ostrel_class_addMethod);
    reg("class_addProtocol", &ostrel_class_addProtocol);
    reg("class_respondsToSelector", &ostrel_class_respondsToSelector);
    reg("class_conformsToProtocol", &ostrel_class_conformsToProtocol);
    reg("class_getSuperclass", &ostrel_class_getSuperclass);
    reg("class_getName", &ostrel_class_getName);
    reg("class_isMetaClass", &ostrel_class_isMetaClass);
    reg("object_getClass", &ostrel_object_getClass);
    reg("class_createInstance", &ostrel_class_createInstance);
    reg("objc_autoreleasePoolPush", &ostrel_objc_autoreleasePoolPush);
    reg("objc_autoreleasePoolPop", &ostrel_objc_autoreleasePoolPop);
    reg("objc_retain", &ostrel_objc_retain);
    reg("objc_release", &ostrel_objc_release);
    reg("objc_autorelease", &ostrel_objc_autorelease);
    reg("objc_msgSend", &ostrel_objc_msgSend);
    reg("objc_msgSendSuper", &ostrel_objc_msgSendSuper);
#if defined(__x86_64__)
    // On x86-64 a large struct result is written through a pointer passed ahead of the receiver,
    // which needs its own trampoline.
    reg("objc_msgSend_stret", &ostrel_objc_msgSend_stret);
#endif
  });
}

}  // namespace ostrel::plattform
