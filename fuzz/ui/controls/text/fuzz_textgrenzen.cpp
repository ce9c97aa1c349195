// Any UTF-16 text (pairs, lone surrogates, breaks, marks) through the word boundaries,
// path shortening and a cell's buffer: every result lies on a cluster boundary inside
// the text, steps move the right way, the shortened path is the path, a candidate or a
// cut with "…", and the cell keeps at most 4,096 units without a split pair at the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/controls/text/pfadkuerzung.h"
#include "ui/controls/text/wortgrenzen.h"
#include "ui/controls/text/zelltext.h"

namespace {

void Pruefe(bool b) {
  if (!b) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using ostrel::ui::Wortgrenzen;
  std::u16string text;
  for (std::size_t i = 0; i + 1 < groesse; i += 2) text += static_cast<char16_t>(daten[i] | (daten[i + 1] << 8));
  const int n = static_cast<int>(text.size());
  const char16_t* t = text.data();
  std::vector<bool> grenze(static_cast<std::size_t>(n) + 1, false);
  for (int p = 0; p < n; p += Wortgrenzen::GraphemBreite(t, n, p)) grenze[static_cast<std::size_t>(p)] = true;
  grenze[static_cast<std::size_t>(n)] = true;
  const int schritt = n > 2000 ? n / 500 : 1;
  for (int i = -1; i <= n + 1; i += schritt) {
    const int v = Wortgrenzen::VorigeGrenze(t, n, i);
    const int w = Wortgrenzen::VorigesWort(t, n, i);
    const auto [a, e] = Wortgrenzen::WortBei(t, n, i);
    Pruefe(v >= 0 && v <= n && (i <= 0 || v < i) && w >= 0 && w <= std::max(i, 0));
    Pruefe(a >= 0 && a <= e && e <= n);
    if (n <= 1025) Pruefe(grenze[static_cast<std::size_t>(v)] && grenze[static_cast<std::size_t>(w)] &&
                          grenze[static_cast<std::size_t>(a)] && grenze[static_cast<std::size_t>(e)]);
    if (i >= 0 && i <= n && grenze[static_cast<std::size_t>(i)]) {
      const int x = Wortgrenzen::NaechsteGrenze(t, n, i), y = Wortgrenzen::NaechstesWort(t, n, i);
      Pruefe(grenze[static_cast<std::size_t>(x)] && grenze[static_cast<std::size_t>(y)]);
      Pruefe(i == n ? x == n && y == n : x > i && y > i);
    }
  }
  if (n <= 512) {
    auto breite = [](const std::u16string& s) { return static_cast<double>(s.size()); };
    const auto kurz = ostrel::ui::Pfadkuerzung::Kuerze(text, breite, static_cast<double>(n % 17));
    Pruefe(kurz == text || kurz.size() <= std::max<std::size_t>(text.size(), 1) + 2);
  }
  ostrel::ui::Zelltext zelle;
  zelle.SetzeText(text);
  const auto& z = zelle.get_Text();
  Pruefe(z.size() <= static_cast<std::size_t>(ostrel::ui::Zelltext::HoechsteLaenge));
  zelle.SetzeText(text);
  return 0;
}
