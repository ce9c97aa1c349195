#pragma once
// The dynamic loader of native libraries, as the hosts see it: a library is opened by its
// absolute path and an entry point or data export is found by name. On a real Mac this is
// dlopen/dlsym; here the platform layer of our own registers its libraries under the same
// paths, by one explicit call from main and the test mains (a static library drops objects
// that register themselves, since nothing references them).
//
// Thread-safe; an address found stays valid for the life of the process.

#include <string>
#include <string_view>

namespace ostrel {

class Lader {
 public:
  // An opened library; cheap to copy, valid for the life of the process.
  class Bibliothek {
   public:
    const std::string& Pfad() const noexcept;

    struct Eintraege;  // the registry's record, defined in lader.cpp

   private:
    friend class Lader;
    explicit Bibliothek(const Eintraege* e) : e_(e) {}
    const Eintraege* e_;
  };

  // BibliothekNichtGefunden "Die Bibliothek „<pfad>“ wurde nicht gefunden." when nothing
  // is registered under the path.
  static Bibliothek Lade(std::string_view pfad);
  // The address of an entry point, or of a data export; EinsprungNichtGefunden
  // "Der Einsprungpunkt „<name>“ fehlt in der Bibliothek „<pfad>“." when the library
  // does not export the name.
  static void* Symbol(const Bibliothek& bibliothek, std::string_view name);
  // Lade, then Symbol.
  static void* Symbol(std::string_view pfad, std::string_view name);

  // The platform's registration: adds or replaces one export of a library (creating the
  // library). A null address removes the export, so a test can hide one; the previous
  // address is returned so it can put it back.
  static void* Registriere(std::string_view pfad, std::string_view name, void* adresse);
  // Takes a library away, so loading it fails as not found (a platform hides a framework
  // that cannot work here, like AppKit without a display). Addresses found before stay valid.
  static void Entferne(std::string_view pfad);
  // Whether a library is registered under the path at all.
  static bool Hat(std::string_view pfad);
};

}  // namespace ostrel
