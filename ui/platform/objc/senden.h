#pragma once
// What the platform's frameworks write their classes with: typed sends through the
// trampoline, selectors by name, methods from plain functions.

#include <cstdint>
#include <type_traits>

#include "ui/platform/objc/laufzeit.h"

namespace ostrel::plattform::objc {

inline SEL Sel(const char* name) { return ostrel_sel_registerName(name); }
inline Class Klasse(const char* name) { return ostrel_objc_getClass(name); }

// A message with the C signature R(id, SEL, A...).
template <class R = void, class... A>
inline R Sende(const void* empfaenger, SEL sel, A... a) {
  using F = R (*)(const void*, SEL, A...);
  return reinterpret_cast<F>(&ostrel_objc_msgSend)(empfaenger, sel, a...);
}
template <class R = void, class... A>
inline R Sende(const void* empfaenger, const char* sel, A... a) {
  return Sende<R, A...>(empfaenger, Sel(sel), a...);
}
template <class R = void, class... A>
inline R SendeSuper(id empfaenger, Class oberklasse, SEL sel, A... a) {
  ObjcSuper s{empfaenger, oberklasse};
  using F = R (*)(ObjcSuper*, SEL, A...);
  return reinterpret_cast<F>(&ostrel_objc_msgSendSuper)(&s, sel, a...);
}

// Adds an instance method (or, with `klassenmethode`, a class method) implemented by a
// plain function whose first two parameters are the receiver and the selector. A method
// the class has already is a programming error of the platform and aborts.
void Methode(Class klasse, const char* selektor, IMP umsetzung, const char* typen, bool klassenmethode = false);
template <class F>
inline void Methode(Class klasse, const char* selektor, F* f, const char* typen, bool klassenmethode = false) {
  Methode(klasse, selektor, reinterpret_cast<IMP>(f), typen, klassenmethode);
}

// A platform class: allocated and registered by the caller's block of Methode calls
// (Baue registers at once when `fertig` is not wanted later).
Class NeueKlasse(const char* name, const char* oberklasse, bool mitZustand);
void Fertig(Class klasse);

template <class T>
inline T* Zustand(id objekt) {
  return static_cast<T*>(ZustandVon(objekt));
}
// The state of an object, made on first use (alloc leaves the slot empty).
template <class T>
inline T& ZustandNeu(id objekt) {
  auto* z = static_cast<T*>(ZustandVon(objekt));
  if (!z) {
    z = new T{};
    SetzeZustand(objekt, z);
  }
  return *z;
}

// Retains and releases by message, so subclasses may override them.
inline id Behalte(id o) {
  static const SEL s = Sel("retain");
  return Sende<id>(o, s);
}
inline void Gib(id o) {
  static const SEL s = Sel("release");
  Sende<void>(o, s);
}

}  // namespace ostrel::plattform::objc
