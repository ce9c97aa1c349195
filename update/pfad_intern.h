#pragma once
// The safety rule of every relative path taken from outside (manifests, order files,
// the partial selection, requests to a source).

#include <optional>
#include <string_view>

namespace ostrel::update {

// Longest relative path, in UTF-16 code units.
constexpr std::size_t HoechstensPfadlaenge = 240;

// 1 to 240 UTF-16 units; no "\", ":" or control character (U+0000–U+001F,
// U+007F–U+009F); every "/"-segment non-empty, not "." or "..", not ending in a blank
// or ".".
bool PfadSicher(std::optional<std::string_view> pfad);

}  // namespace ostrel::update
