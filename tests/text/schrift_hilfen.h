/*
 * Builds paths to fixture files and turns a file into a loaded face, with two macros naming the
 * fixture folders.
 */
#pragma once
// Fixture paths and loading for the font-object and font-library tests.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/schriftdaten.h"
#include "text/schrift.h"

namespace ostrel::text::test {

inline std::string Fixture(const std::string& name) { return std::string(OSTREL_SCHRIFT_FIXTURES) + "/" + name; }
inline std::string FontFixture(const std::string& name) { return std::string(OSTREL_FONT_FIXTURES) + "/" + name; }

// A file that cannot be opened gives an empty vector and no error, since the iterators meet the
// end at once.
inline std::vector<std::uint8_t> LiesDatei(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Reads the file again at each call and keeps nothing here, unlike a loader with a cache.
inline SchriftPtr LadeDatei(const std::string& pfad, int index = 0) {
  return Schrift::Laden(fonts::Schriftdaten::Uebernimm(LiesDatei(pfad)), index);
}

inline const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const NotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline const char* const NotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

}  // namespace ostrel::text::test
