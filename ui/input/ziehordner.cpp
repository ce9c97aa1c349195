/*
 * Recognises marker files from the path's text: IstMarke checks the file name first and only then
 * builds the marker folder to compare with.
 */
#include "ui/input/ziehordner.h"

#include "base/ascii.h"
#include "base/benutzerordner.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {
// Drops a single trailing slash, so "/tmp/" and "/tmp" compare equal.
std::u16string_view OhneTrenner(std::u16string_view p) {
  if (!p.empty() && p.back() == u'/') p.remove_suffix(1);
  return p;
}
}  // namespace

std::u16string Ziehordner::get_Marken() {
  std::u16string t = Utf8ZuUtf16(TemporaererOrdner());
  if (t.empty() || t.back() != u'/') t += u'/';  // TMPDIR may be "/" itself
  return t + u"Ostrel.UI/Ziehen";
}

bool Ziehordner::Gleich(std::u16string_view a, std::u16string_view b) { return GleichOhneFall(a, b); }

bool Ziehordner::IstMarke(std::u16string_view pfad) {
  if (pfad.empty()) return false;
  pfad = OhneTrenner(pfad);
  const auto schnitt = pfad.find_last_of(u'/');
  if (schnitt == std::u16string_view::npos) return false;
  const std::u16string_view name = pfad.substr(schnitt + 1);
  // The prefix has 17 characters, so only names of exactly 49 pass. Its case must match, unlike
  // that of the folder compared below.
  if (name.size() != Markenanfang.size() + Markenziffern || !name.starts_with(Markenanfang)) return false;
  for (const char16_t c : name.substr(Markenanfang.size()))
    if (!IstHexZiffer(c)) return false;
  const std::u16string marken = get_Marken();
  // Both sides lose a trailing slash before they are compared.
  return Gleich(OhneTrenner(pfad.substr(0, schnitt)), OhneTrenner(marken));
}

}  // namespace ostrel::ui
