#pragma once
// Shared helpers of the shaping tests: fonts from files, code points from UTF-8, and
// HarfBuzz's hb-shape (its command line only) as the oracle.

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/text.h"
#include "fonts/truetype_font.h"
#include "text/shaped_glyph.h"

namespace ostrel::text::test {

inline std::shared_ptr<const fonts::TrueTypeFont> LadeSchrift(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) return nullptr;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  return fonts::TrueTypeFont::Parse(fonts::Schriftdaten::Uebernimm(std::move(bytes)));
}

inline std::vector<int> Codepunkte(std::string_view utf8) {
  std::vector<int> aus;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = LiesCodepunkt(utf8, i);
    aus.push_back(static_cast<int>(c.wert));
    i += c.laenge;
  }
  return aus;
}

// hb-shape's glyphs for `utf8` in `font`, with only the named features switched on
// (every other default feature of HarfBuzz switched off by the caller's list).
inline std::vector<ShapedGlyph> HbShape(const std::string& font, const std::string& utf8, const std::string& features,
                                        const std::string& richtung) {
  const std::string befehl = "hb-shape --no-glyph-names --output-format=json --direction=" + richtung +
                             " --features='" + features + "' '" + font + "' '" + utf8 + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(befehl.c_str(), "r"), pclose);
  std::string aus;
  std::array<char, 4096> puffer{};
  while (p && std::fgets(puffer.data(), puffer.size(), p.get())) aus += puffer.data();
  std::vector<ShapedGlyph> glyphen;
  static const std::regex satz(R"(\{"g":(\d+),"cl":(\d+),"dx":(-?\d+),"dy":(-?\d+),"ax":(-?\d+),"ay":(-?\d+)\})");
  for (std::sregex_iterator it(aus.begin(), aus.end(), satz), ende; it != ende; ++it) {
    const auto& m = *it;
    glyphen.push_back({std::stoi(m[1]), std::stoi(m[5]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[2])});
  }
  return glyphen;
}

}  // namespace ostrel::text::test
