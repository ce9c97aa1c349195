// ReadBoxes returns any list of sound boxes as written, in order: sizes of 0 (the last),
// 1 (64-bit) and plain, any types, any content.
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

#include "imaging/heif/heif_intern.h"

namespace ostrel::imaging {
namespace {

using namespace heif_intern;

RC_GTEST_PROP(HeifBoxen, GesundeListenInReihenfolge, ()) {
  const auto anzahl = *rc::gen::inRange<int>(0, 12);
  std::vector<std::uint8_t> datei;
  std::vector<Box> erwartet;
  bool letzteNull = false;
  for (int i = 0; i < anzahl; ++i) {
    const auto typ = *rc::gen::container<std::vector<std::uint8_t>>(4, rc::gen::arbitrary<std::uint8_t>());
    const auto inhalt = *rc::gen::inRange<int>(0, 40);
    const int form = *rc::gen::inRange<int>(0, i == anzahl - 1 ? 3 : 2);  // 0 plain, 1 64-bit, 2 size 0
    letzteNull = form == 2;
    const std::int64_t start = static_cast<std::int64_t>(datei.size());
    const std::int64_t kopf = form == 1 ? 16 : 8;
    const std::uint64_t groesse = kopf + inhalt;
    const std::uint32_t feld = form == 0 ? static_cast<std::uint32_t>(groesse) : form == 1 ? 1 : 0;
    for (int s = 24; s >= 0; s -= 8) datei.push_back(static_cast<std::uint8_t>(feld >> s));
    datei.insert(datei.end(), typ.begin(), typ.end());
    if (form == 1) {
      for (int s = 56; s >= 0; s -= 8) datei.push_back(static_cast<std::uint8_t>(groesse >> s));
    }
    datei.insert(datei.end(), static_cast<std::size_t>(inhalt), 0xAB);
    std::string name;
    for (std::uint8_t b : typ) name += b > 127 ? '?' : static_cast<char>(b);
    erwartet.push_back({name, static_cast<std::int32_t>(start + kopf), static_cast<std::int32_t>(start + kopf + inhalt)});
  }
  const auto rest = *rc::gen::inRange<int>(0, 8);  // fewer than 8 trailing bytes are ignored...
  datei.insert(datei.end(), static_cast<std::size_t>(rest), 0);
  if (letzteNull) erwartet.back().End = static_cast<std::int32_t>(datei.size());  // ...or a size-0 box takes them
  const Lesezeiger z = Zeiger(datei);
  RC_ASSERT(ReadBoxes(z, 0, z.Groesse()) == erwartet);
}

}  // namespace
}  // namespace ostrel::imaging
