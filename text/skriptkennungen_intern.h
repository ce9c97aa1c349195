#pragma once
// The OpenType script tags a run of one Script looks for in a font's ScriptList, most
// specific first, and the default tags tried after them.

#include <array>
#include <span>
#include <string_view>

#include "text/zeicheneigenschaften.h"

namespace ostrel::text {

namespace detail {
struct SkriptKennungen {
  std::string_view Erste, Zweite;  // empty when absent
};
extern const SkriptKennungen SkriptKennungenTabelle[AnzahlScripts];
}  // namespace detail

// Tried after a script's own tags: the default script, its lower-case spelling some fonts
// use, and Latin, which many fonts treat as their default.
inline constexpr std::array<std::string_view, 3> StandardSkriptKennungen{"DFLT", "dflt", "latn"};

// The script's own tags (none for Common, Inherited and Unknown), e.g. {"dev2", "deva"}.
inline std::array<std::string_view, 2> SkriptKennungenVon(Script s) {
  const auto i = static_cast<int>(s);
  if (i < 0 || i >= AnzahlScripts) return {};
  return {detail::SkriptKennungenTabelle[i].Erste, detail::SkriptKennungenTabelle[i].Zweite};
}

}  // namespace ostrel::text
