// Paths from the system's drag data (dropped files, file items) reach Pfaddatei and the
// marker test. Any text must give the argument error or a full form that is absolute,
// free of ".", ".." and empty parts, and unchanged by normalising again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/datei.h"
#include "ui/input/ziehordner.h"

using namespace ostrel::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  std::u16string pfad(groesse / 2, u'\0');
  for (std::size_t i = 0; i < pfad.size(); ++i) pfad[i] = char16_t(daten[2 * i] | (daten[2 * i + 1] << 8));
  (void)Ziehordner::IstMarke(pfad);
  try {
    const Pfaddatei p(pfad);
    const std::u16string voll = *p.get_Pfad();
    if (voll.empty() || voll.front() != u'/') std::abort();
    if (voll != u"/" && voll.back() == u'/') std::abort();
    if (voll.find(u"//") != std::u16string::npos) std::abort();
    if (voll.find(u"/./") != std::u16string::npos || voll.find(u"/../") != std::u16string::npos) std::abort();
    if (voll.ends_with(u"/.") || voll.ends_with(u"/..")) std::abort();
    if (Pfaddatei::VollerForm(voll) != voll) std::abort();
    (void)Ziehordner::IstMarke(voll);
    (void)p.ToString();
  } catch (const ostrel::ArgumentFehler&) {
  }
  return 0;
}
