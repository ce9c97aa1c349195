#pragma once
// Reading the Unicode conformance and property files of the system's Unicode data
// (Debian's unicode-data, an older version than the tables), so that a test can skip
// the lines whose characters have changed since.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ostrel::text::testdaten {

// "/usr/share/unicode/<name>"; fails the test (ADD_FAILURE) and returns an empty list
// when the file is missing.
std::vector<std::string> Zeilen(const std::string& name);

// Fields of a data line, separated by `trenner`, trimmed, the comment removed.
std::vector<std::string> Felder(std::string_view zeile, char trenner = ';');
std::vector<std::string> Woerter(std::string_view text);
int Hex(std::string_view text);

// An enumerated property file ("cp..cp ; Value"), with its "@missing" defaults: the
// value name of every code point.
class Eigenschaft {
 public:
  // `aliase` renames values (the long names of some @missing lines to the short ones).
  explicit Eigenschaft(const std::string& datei, const std::unordered_map<std::string, std::string>& aliase = {});
  const std::string& Von(int c) const { return namen_[werte_[c]]; }

 private:
  std::vector<std::string> namen_;
  std::vector<std::uint8_t> werte_;
};

// Whether a code point's Grapheme_Cluster_Break or Extended_Pictographic value in the
// system's (older) data differs from our tables, so that a line of
// GraphemeBreakTest.txt holding it cannot be compared.
std::function<bool(int)> GraphemGeaendert();

// BidiBrackets.txt: each bracket's partner and whether it opens.
struct Klammer {
  int partner;
  bool oeffnend;
};
std::unordered_map<int, Klammer> Klammern(const std::string& datei);

}  // namespace ostrel::text::testdaten
