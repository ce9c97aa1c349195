#include "base/ressourcen.h"

#include <map>
#include <mutex>

namespace ostrel {

namespace {

struct Verzeichnis {
  std::mutex sperre;
  std::map<std::string, std::span<const std::byte>, std::less<>> eintraege;
};

// Built on first use: registrations run from other translation units' static
// initialisers, in an order nobody controls.
Verzeichnis& Alle() {
  static Verzeichnis* v = new Verzeichnis;
  return *v;
}

}  // namespace

std::optional<std::span<const std::byte>> Ressourcen::Finde(std::string_view name) {
  auto& v = Alle();
  std::lock_guard lock(v.sperre);
  auto it = v.eintraege.find(name);
  if (it == v.eintraege.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> Ressourcen::Namen() {
  auto& v = Alle();
  std::lock_guard lock(v.sperre);
  std::vector<std::string> namen;
  for (const auto& [name, _] : v.eintraege) namen.push_back(name);
  return namen;
}

bool Ressourcen::Registriere(std::string_view name, const void* anfang, const void* ende) noexcept {
  try {
    auto* a = static_cast<const std::byte*>(anfang);
    auto* e = static_cast<const std::byte*>(ende);
    auto& v = Alle();
    std::lock_guard lock(v.sperre);
    return v.eintraege.emplace(std::string(name), std::span<const std::byte>(a, static_cast<std::size_t>(e - a))).second;
  } catch (...) {
    return false;  // out of memory during start-up; the lookup then reports nothing
  }
}

}  // namespace ostrel
