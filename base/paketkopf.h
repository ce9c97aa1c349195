#pragma once
// The syntax of package ids, publisher names and version-range texts, shared by the
// extension manifest reader, the workloads reader and the update engine; in base/ so
// that none of them needs another's library for it.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// A version value: two to four non-negative 32-bit components (major, minor, then
// optional build and revision), exactly as many as its text had.
struct Fassungswert {
  std::vector<std::int32_t> Teile;

  std::int32_t get_Major() const { return Teil(0); }
  std::int32_t get_Minor() const { return Teil(1); }
  // -1 when the component is absent.
  std::int32_t get_Build() const { return Teil(2); }
  std::int32_t get_Revision() const { return Teil(3); }

  bool operator==(const Fassungswert&) const = default;
  // Component by component; an absent component is less than any present one, so
  // 1.4 < 1.4.0 < 1.4.0.0.
  std::strong_ordering operator<=>(const Fassungswert& o) const;
  // The components present, joined by "." ("1.4").
  std::string ToString() const;

 private:
  std::int32_t Teil(std::size_t i) const { return i < Teile.size() ? Teile[i] : -1; }
};

struct Paketkopf {
  // One or more runs of ASCII letters, digits and "_", joined by single "-" or ".";
  // at most 128 characters.
  static bool IstGueltigeId(std::string_view text);
  template <class S>
  static bool IstGueltigeId(const std::optional<S>& text) {
    return text && IstGueltigeId(std::string_view(*text));
  }
  // 1 to 64 of "-", ASCII digits and a-z, not beginning or ending with "-".
  static bool IstHerausgeber(std::string_view text);
  template <class S>
  static bool IstHerausgeber(const std::optional<S>& text) {
    return text && IstHerausgeber(std::string_view(*text));
  }
  // The version at the start of a range text (">=1.4", "2.0.1-beta", ">= 2 "). False
  // and 0.0 when the text holds none.
  static bool TryFassung(std::string_view text, Fassungswert& fassung);
  template <class S>
  static bool TryFassung(const std::optional<S>& text, Fassungswert& fassung) {
    if (!text) {
      fassung = Fassungswert{{0, 0}};
      return false;
    }
    return TryFassung(std::string_view(*text), fassung);
  }

  // Longest range text that TryFassung looks at, in UTF-16 units before trimming.
  static constexpr std::size_t HoechstlaengeFassung = 40;
  static constexpr std::size_t HoechstlaengeId = 128;
  static constexpr std::size_t HoechstlaengeHerausgeber = 64;
};

}  // namespace ostrel
