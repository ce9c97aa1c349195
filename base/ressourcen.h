#pragma once
// Files built into the executable (the starter, the root certificate, fonts).
//
// `ostrel_resource(target NAME "<name>" FILE <path>)` in CMake links the file's bytes into
// `target` and registers them under the name before `main` runs; `Finde` looks them up.
// The bytes live in the read-only data of the executable for the whole process.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

class Ressourcen {
 public:
  // The bytes registered under `name`, or nothing.
  static std::optional<std::span<const std::byte>> Finde(std::string_view name);
  // Every registered name, sorted.
  static std::vector<std::string> Namen();

  // Called by the code that ostrel_resource generates, during static initialisation. A
  // second registration under a name already taken is ignored and answers false.
  static bool Registriere(std::string_view name, const void* anfang, const void* ende) noexcept;
};

}  // namespace ostrel
