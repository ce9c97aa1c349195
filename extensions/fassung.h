#pragma once
// The package checks that the manifest shares with the update model: identifiers,
// publisher names and the version read out of a range text.
// STAND-IN until update/paketkopf.h lands; replaced by aliases then.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::extensions {

struct Fassung {
  std::vector<std::int32_t> Teile;
  bool operator==(const Fassung&) const = default;
  std::string ToString() const;
};

struct Paketkopf {
  static bool IstGueltigeId(std::string_view text);
  static bool IstHerausgeber(std::string_view text);
  static bool TryFassung(std::string_view text, Fassung& fassung);
};

}  // namespace ostrel::extensions
