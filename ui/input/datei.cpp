/*
 * Derives a display name from a file item's path and brings absolute paths into one lexical form,
 * which the Pfaddatei constructor applies after rejecting relative ones.
 */
#include "ui/input/datei.h"

#include <vector>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {

// A path without a slash is returned whole; the root "/" gives an empty name.
std::u16string Datei::ToString() const {
  const auto p = get_Pfad();
  if (!p) return {};
  const auto schnitt = p->find_last_of(u'/');
  return schnitt == std::u16string::npos ? *p : p->substr(schnitt + 1);
}

// Collects the parts on a stack, so ".." pops the last one: "/a//b/../c/" becomes "/a/c". With no
// parts left the result is "/".
std::u16string Pfaddatei::VollerForm(std::u16string_view pfad) {
  std::vector<std::u16string_view> teile;
  std::size_t i = 0;
  while (i < pfad.size()) {
    while (i < pfad.size() && pfad[i] == u'/') ++i;
    const std::size_t anfang = i;
    while (i < pfad.size() && pfad[i] != u'/') ++i;
    const std::u16string_view teil = pfad.substr(anfang, i - anfang);
    if (teil.empty() || teil == u".") continue;
    if (teil == u"..") {
      if (!teile.empty()) teile.pop_back();
      continue;
    }
    teile.push_back(teil);
  }
  if (teile.empty()) return u"/";
  std::u16string aus;
  for (const auto t : teile) {
    aus += u'/';
    aus += t;
  }
  return aus;
}

Pfaddatei::Pfaddatei(std::u16string_view pfad) {
  if (pfad.empty() || IstNurLeerraum(pfad) || pfad.front() != u'/')
    throw ArgumentFehler("Eine Pfaddatei braucht einen vollen Pfad.", "pfad");
  pfad_ = VollerForm(pfad);
}

}  // namespace ostrel::ui
