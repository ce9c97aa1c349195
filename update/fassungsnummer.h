#pragma once
// Version numbers ("2025.1.0.17": four groups of 1 to 9 ASCII digits) and platform
// identifiers. Version numbers stay texts everywhere (folder names, JSON values,
// state entries); only their order is numeric.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::update {

struct Fassungsnummer {
  // True when the text is a version number. Never raises.
  static bool Gueltig(std::string_view text);
  template <class S>  // an absent text is no version number
  static bool Gueltig(const std::optional<S>& text) {
    return text && Gueltig(std::string_view(*text));
  }

  // -1, 0 or 1: the first is older, equal, newer; groups compare as numbers, so
  // 1.10.0.0 is newer than 1.9.0.0 and 1.02.0.0 equals 1.2.0.0. Raises ArgumentFehler
  // when either text is not a version number.
  static int Vergleiche(std::string_view a, std::string_view b);

  // The same order as a reusable comparer: sorting with it puts the oldest first.
  struct Vergleicher {
    int Compare(std::string_view a, std::string_view b) const { return Vergleiche(a, b); }
    bool operator()(std::string_view a, std::string_view b) const { return Vergleiche(a, b) < 0; }
  };
  static const Vergleicher& get_Vergleicher();
};

struct Rid {
  // The known platform identifiers, in their fixed order. Comparison is exact.
  static constexpr std::array<std::string_view, 6> Bekannte = {"win-x64",   "win-arm64",  "osx-x64",
                                                               "osx-arm64", "linux-x64", "linux-arm64"};
  static bool IstBekannt(std::string_view rid);

  // The identifier of the running program, by the machine's (not the process's)
  // processor architecture: "osx-arm64" on Arm64, "osx-x64" on every other. The product
  // ships one build per machine kind, named by these two identifiers whatever system
  // runs it.
  static const std::string& get_Eigene();
  // The rule itself, for a machine name as uname reports it ("aarch64", "x86_64").
  static std::string FuerMaschine(std::string_view maschine);
};

}  // namespace ostrel::update
