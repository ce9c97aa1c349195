#pragma once
// Our own Objective-C runtime: objects that begin with their class pointer, classes with
// method caches and superclass chains, interned selectors, protocols as named records,
// reference counts and per-thread autorelease pools, classes built at run time. The
// entry points have the C signatures of the system runtime and are registered with the
// loader under its library path and names (RegistriereObjc); the platform's frameworks
// call them directly.
//
// Messages go through the assembly trampolines (nachricht_x86_64.S, nachricht_aarch64.S):
// they pass every argument register and the stack through untouched, and answer a nil
// receiver with zeroed result registers.

#include <cstddef>
#include <cstdint>

namespace ostrel::plattform {

struct ObjcKlasse;
struct ObjcSelektor;
struct ObjcProtokoll;

// Every object begins with its class; a class is an object whose class is its metaclass.
struct ObjcObjekt {
  ObjcKlasse* isa;
};

using id = ObjcObjekt*;
using Class = ObjcKlasse*;
using SEL = const ObjcSelektor*;
using IMP = void (*)();
using BOOL = bool;

// The record a super send passes: where the search starts and who receives the message.
struct ObjcSuper {
  id empfaenger;
  Class oberklasse;
};

extern "C" {

// The system runtime's entry points (the loader names them without the prefix).
Class ostrel_objc_getClass(const char* name);
SEL ostrel_sel_registerName(const char* name);
const char* ostrel_sel_getName(SEL sel);
ObjcProtokoll* ostrel_objc_getProtocol(const char* name);
Class ostrel_objc_allocateClassPair(Class oberklasse, const char* name, std::size_t extraBytes);
void ostrel_objc_registerClassPair(Class klasse);
BOOL ostrel_class_addMethod(Class klasse, SEL sel, IMP umsetzung, const char* typen);
BOOL ostrel_class_addProtocol(Class klasse, ObjcProtokoll* protokoll);
BOOL ostrel_class_respondsToSelector(Class klasse, SEL sel);
BOOL ostrel_class_conformsToProtocol(Class klasse, ObjcProtokoll* protokoll);
Class ostrel_class_getSuperclass(Class klasse);
const char* ostrel_class_getName(Class klasse);
BOOL ostrel_class_isMetaClass(Class klasse);
Class ostrel_object_getClass(id objekt);
id ostrel_class_createInstance(Class klasse, std::size_t extraBytes);
void* ostrel_objc_autoreleasePoolPush(void);
void ostrel_objc_autoreleasePoolPop(void* token);
id ostrel_objc_retain(id objekt);
void ostrel_objc_release(id objekt);
id ostrel_objc_autorelease(id objekt);

// The trampolines. Cast to the called method's C signature before calling.
void ostrel_objc_msgSend(void);
void ostrel_objc_msgSendSuper(void);
#if defined(__x86_64__)
// Results in memory (structures above 16 bytes: CGRect): the result address comes first.
// A nil receiver leaves that memory as the caller initialised it.
void ostrel_objc_msgSend_stret(void);
#endif

}  // extern "C"

// What the platform's own code needs beyond the system's entry points.
namespace objc {

// The type encoding of the method a class answers a selector with (inherited ones
// included), or null.
const char* Kodierung(Class klasse, SEL sel);
// The protocol of that name, made when it does not exist yet (the frameworks declare
// theirs: NSMenuDelegate, NSTextInputClient, …).
ObjcProtokoll* Protokoll(const char* name);
const char* ProtokollName(const ObjcProtokoll* p);

// The platform calls a selector of the host's classes with this signature: a method the
// host adds for it must have this encoding (frame offsets and qualifiers ignored), or
// objc_registerClassPair refuses the class. Overrides of platform methods must match the
// overridden method's encoding too.
void ErwarteKodierung(const char* selektor, const char* typen);
// The encodings registered above, for the inventory test.
const char* ErwarteteKodierung(SEL sel);

// Strict mode (tests; OSTREL_OBJC_STRENG=1): an unknown selector aborts naming class and
// selector. Otherwise it is logged once per class and selector and answered with zeros.
void SetzeStreng(bool streng);
bool IstStreng();
// Where the runtime's messages go (unknown selectors, refused classes); null: stderr.
using Meldungsziel = void (*)(const char* meldung);
void SetzeMeldungsziel(Meldungsziel ziel);

// Reference count of an object (immortal objects and classes answer a large number).
std::int64_t Zaehler(id objekt);
// Marks an object as never released (constant strings, shared singletons).
id Unsterblich(id objekt);
// Objects waiting in the calling thread's pools, for tests of the pools.
std::size_t WartendeObjekte();

// Per-object C++ state of the platform's classes: the object's first word after isa
// holds a pointer to it, and NSObject's dealloc deletes it.
struct Zustand {
  virtual ~Zustand() = default;
};
// Makes instances of the class (and its subclasses) carry a Zustand slot.
void MitZustand(Class klasse);
Zustand* ZustandVon(id objekt);
void SetzeZustand(id objekt, Zustand* zustand);

}  // namespace objc

// Registers libobjc's entry points with the loader under "/usr/lib/libobjc.A.dylib" and
// builds the root class NSObject. Idempotent.
void RegistriereObjc();

}  // namespace ostrel::plattform
