#pragma once
// Run-time type descriptors. The property system, styles and routed events key their
// tables by type and walk base types; C++'s typeid gives neither a base chain nor a
// stable simple name, so classes that take part declare themselves with OSTREL_KLASSE.

#include <string>
#include <string_view>

namespace ostrel {

class Typ {
 public:
  Typ(std::string_view name, const Typ* basis) : name_(name), basis_(basis) {}
  Typ(const Typ&) = delete;
  Typ& operator=(const Typ&) = delete;

  // The simple name, without namespace: messages print types this way.
  const std::string& Name() const noexcept { return name_; }
  const Typ* Basis() const noexcept { return basis_; }

  // True for the type itself and for every type it derives from.
  bool IstAbgeleitetVon(const Typ& andere) const noexcept {
    for (const Typ* t = this; t; t = t->basis_)
      if (t == &andere) return true;
    return false;
  }

  // Descriptors are unique per type, so identity is equality.
  friend bool operator==(const Typ& a, const Typ& b) noexcept { return &a == &b; }

 private:
  std::string name_;
  const Typ* basis_;
};

// Simple name of a value type that is not a declared class (numbers, texts, records).
// Specialise for value types that need a name in messages.
template <class T>
struct TypName {
  static constexpr std::string_view Name = "Objekt";
};

template <class T>
const Typ& TypVon() {
  if constexpr (requires { T::KlassenTyp(); }) {
    return T::KlassenTyp();
  } else {
    static const Typ typ(TypName<T>::Name, nullptr);
    return typ;
  }
}

}  // namespace ostrel

// Inside a class body: declares the class's descriptor with its base class.
#define OSTREL_KLASSE(Klasse, BasisKlasse)                                              \
 public:                                                                               \
  static const ::ostrel::Typ& KlassenTyp() {                                           \
    static const ::ostrel::Typ typ(#Klasse, &BasisKlasse::KlassenTyp());               \
    return typ;                                                                        \
  }                                                                                    \
  const ::ostrel::Typ& get_Typ() const override { return KlassenTyp(); }               \
                                                                                       \
 private:

// For the root of a class tree.
#define OSTREL_WURZELKLASSE(Klasse)                                                     \
 public:                                                                               \
  static const ::ostrel::Typ& KlassenTyp() {                                           \
    static const ::ostrel::Typ typ(#Klasse, nullptr);                                  \
    return typ;                                                                        \
  }                                                                                    \
  virtual const ::ostrel::Typ& get_Typ() const { return KlassenTyp(); }                \
                                                                                       \
 private:
