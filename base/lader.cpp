/*
 * Keeps a process-wide registry from library path to exported names and their addresses.
 * Registriere and Entferne change it under the exclusive lock; Lade, Symbol and Hat read it under
 * the shared one. Lade hands out a raw pointer to a record, which works because removed records
 * are set aside and not freed.
 */
#include "base/lader.h"

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "base/fehler.h"

namespace ostrel {

struct Lader::Bibliothek::Eintraege {
  std::string pfad;
  std::map<std::string, void*, std::less<>> symbole;  // guarded by the registry's lock
};

namespace {

struct Register {
  std::shared_mutex sperre;
  // A library taken away moves to `entfernt`, so a Bibliothek handed out stays valid.
  std::map<std::string, std::unique_ptr<Lader::Bibliothek::Eintraege>, std::less<>> bibliotheken;
  std::vector<std::unique_ptr<Lader::Bibliothek::Eintraege>> entfernt;
};

Register& DasRegister() {
  // Never destroyed: platform objects may still resolve names while statics are torn down.
  static Register* r = new Register;
  return *r;
}

}  // namespace

// Takes no lock: the path is set before the record enters the registry and is not changed
// afterwards.
const std::string& Lader::Bibliothek::Pfad() const noexcept { return e_->pfad; }

Lader::Bibliothek Lader::Lade(std::string_view pfad) {
  auto& r = DasRegister();
  std::shared_lock lese(r.sperre);
  auto it = r.bibliotheken.find(pfad);
  if (it == r.bibliotheken.end())
    throw BibliothekNichtGefunden("Die Bibliothek „" + std::string(pfad) + "“ wurde nicht gefunden.");
  return Bibliothek(it->second.get());
}

// Searches the record behind the handle, not the path in the registry, so a handle opened before
// Entferne still resolves its names.
void* Lader::Symbol(const Bibliothek& bibliothek, std::string_view name) {
  auto& r = DasRegister();
  std::shared_lock lese(r.sperre);
  auto it = bibliothek.e_->symbole.find(name);
  if (it == bibliothek.e_->symbole.end())
    throw EinsprungNichtGefunden("Der Einsprungpunkt „" + std::string(name) + "“ fehlt in der Bibliothek „" +
                                 bibliothek.e_->pfad + "“.");
  return it->second;
}

void* Lader::Symbol(std::string_view pfad, std::string_view name) { return Symbol(Lade(pfad), name); }

void Lader::Entferne(std::string_view pfad) {
  auto& r = DasRegister();
  std::unique_lock schreibe(r.sperre);
  auto it = r.bibliotheken.find(pfad);
  if (it == r.bibliotheken.end()) return;
  // Moving the pointer out first keeps the record alive at its address; erase alone would destroy
  // it under open handles.
  r.entfernt.push_back(std::move(it->second));
  r.bibliotheken.erase(it);
}

// A null address for an unknown path still creates an empty record. After Entferne a new record is
// started, while old handles keep seeing the old one.
void* Lader::Registriere(std::string_view pfad, std::string_view name, void* adresse) {
  auto& r = DasRegister();
  std::unique_lock schreibe(r.sperre);
  auto it = r.bibliotheken.find(pfad);
  if (it == r.bibliotheken.end()) {
    auto e = std::make_unique<Bibliothek::Eintraege>();
    e->pfad = std::string(pfad);
    it = r.bibliotheken.emplace(std::string(pfad), std::move(e)).first;
  }
  auto& symbole = it->second->symbole;
  void* vorher = nullptr;
  if (auto s = symbole.find(name); s != symbole.end()) {
    vorher = s->second;
    if (!adresse) symbole.erase(s);
    else s->second = adresse;
  } else if (adresse) {
    symbole.emplace(std::string(name), adresse);
  }
  return vorher;
}

bool Lader::Hat(std::string_view pfad) {
  auto& r = DasRegister();
  std::shared_lock lese(r.sperre);
  return r.bibliotheken.find(pfad) != r.bibliotheken.end();
}

}  // namespace ostrel
