/*
 * Hands out faces of installed system fonts by path and collection index, each pair read from disk
 * once and then shared by its later callers. A static map behind a mutex keeps the faces between
 * calls.
 */
#pragma once
// Fonts of the system (Debian's packages, tools/setup) for the layout tests, loaded once.

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/schriftdaten.h"
#include "text/schrift.h"

namespace ostrel::text::test {

inline const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string NotoArabisch = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline const std::string NotoHebraeisch = "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf";
inline const std::string NotoDevanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
inline const std::string NotoThai = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
inline const std::string NotoCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
inline const std::string NotoEmoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// The face, or null when the file is missing (the caller skips).
inline SchriftPtr Systemschrift(const std::string& pfad, int index = 0) {
  static std::mutex lock;
  static std::map<std::pair<std::string, int>, SchriftPtr> geladen;
  std::lock_guard l(lock);
  // operator[] puts a null entry in place before anything is read, so a missing file leaves null
  // behind and the next call tries again. The lock stays held while the face loads, which keeps
  // two threads from loading one face twice.
  auto& s = geladen[{pfad, index}];
  if (!s) {
    std::ifstream f(pfad, std::ios::binary);
    if (!f) return nullptr;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
    s = Schrift::Laden(fonts::Schriftdaten::Uebernimm(std::move(bytes)), index);
  }
  return s;
}

}  // namespace ostrel::text::test
