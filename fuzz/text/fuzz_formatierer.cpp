// The text formatter on random text, sections, alignment, paragraph form and width,
// over DejaVu Sans and Noto Sans Arabic of the system. Header bytes: width, alignment,
// direction, indent and line height, then up to four sections (length, size, tag,
// object); the rest is UTF-16 text (little-endian, lone surrogates read as U+FFFD).
// Nothing may crash; the lines cover the text in order; every code point has finite
// edges; IndexBei at a grapheme start's caret lands on that caret (an earlier start at
// the same place wins a tie).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fonts/schriftdaten.h"
#include "text/schrift.h"
#include "text/text_formatierer.h"

using namespace ostrel;
using namespace ostrel::text;

namespace {

constexpr std::size_t Kopf = 5 + 4 * 4;
constexpr std::size_t HoechstensEinheiten = 4096;  // keeps one run in milliseconds

SchriftPtr Lade(const char* pfad) {
  std::ifstream f(pfad, std::ios::binary);
  if (!f) return nullptr;
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  return Schrift::Laden(fonts::Schriftdaten::Uebernimm(std::move(bytes)), 0);
}

const SchriftPtr& Latein() {
  static const SchriftPtr s = Lade("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  return s;
}
const SchriftPtr& Arabisch() {
  static const SchriftPtr s = Lade("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf");
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  if (n < Kopf || !Latein() || !Arabisch()) return 0;
  static const double breiten[] = {0, 1, 17.5, 60, 200, 1000, -3, INFINITY};
  const double breite = breiten[d[0] & 7] * (1 + (d[0] >> 3) / 8.0);
  const auto ausrichtung = static_cast<TextAusrichtung>(d[1] % 7);  // 6: an unknown value aligns like Links
  const bool rnl = d[2] & 1;
  const bool mitWahl = d[2] & 2;
  AbsatzForm form;
  form.Einzug = (static_cast<int>(d[3]) - 128) / 4.0;
  form.Zeilenhoehe = (d[4] & 0x7F) / 2.0;
  form.ZeilenhoeheErzwingen = d[4] & 0x80;

  std::vector<TextAbschnitt> abschnitte;
  for (int k = 0; k < 4; ++k) {
    const std::uint8_t* a = d + 5 + 4 * k;
    if (k > 0 && (a[0] & 0x80)) break;
    TextAbschnitt s{a[0] & 0x3F, (a[3] & 1) ? Arabisch() : Latein(), 1 + a[1] / 4.0, static_cast<std::int8_t>(a[2])};
    if (a[3] & 2) {
      s.ObjektBreite = a[3] >> 2;
      s.ObjektHoehe = a[1] / 2.0;
    }
    abschnitte.push_back(s);
  }

  std::u16string text((n - Kopf) / 2, u'\0');
  if (text.size() > HoechstensEinheiten) text.resize(HoechstensEinheiten);
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = char16_t(d[Kopf + 2 * i] | (d[Kopf + 2 * i + 1] << 8));

  const TextFormatierer f(mitWahl ? TextFormatierer::Ersatzwahl([](int c, const SchriftPtr&) -> SchriftPtr {
                            return c >= 0x0600 && c < 0x0700 ? Arabisch() : nullptr;
                          })
                                  : TextFormatierer::Ersatzwahl(),
                          rnl);
  const TextLayout l = f.Formatiere(text, abschnitte, ausrichtung, form, breite);

  if (l.Zeilen.empty() || l.Zeilen.front().Start != 0) std::abort();
  for (std::size_t k = 0; k + 1 < l.Zeilen.size(); ++k)
    if (l.Zeilen[k].Start + l.Zeilen[k].Laenge != l.Zeilen[k + 1].Start) std::abort();
  if (l.Zeilen.back().Start + l.Zeilen.back().Laenge != l.Anzahl) std::abort();
  if (static_cast<int>(l.CodepunktVon.size()) != static_cast<int>(text.size()) + 1) std::abort();
  for (int c = 0; c < l.Anzahl; ++c)
    if (!std::isfinite(l.LinkeKante[c]) || !std::isfinite(l.RechteKante[c]) || l.LinkeKante[c] > l.RechteKante[c])
      std::abort();
  if (!std::isfinite(l.Hoehe) || !std::isfinite(l.Breite)) std::abort();

  for (int c = 0; c <= l.Anzahl; ++c) {
    if (!l.Graphemanfang[c]) continue;
    const auto caret = l.Caret(l.Utf16Index[c]);
    const int i = l.IndexBei(caret.X, caret.Y + caret.Height / 2);
    const auto treffer = l.Caret(i);
    if (std::abs(treffer.X - caret.X) > 1e-6 * (1 + std::abs(caret.X)) || treffer.Y != caret.Y) std::abort();
  }
  std::vector<graphics::Rect> auswahl;
  l.Auswahl(0, static_cast<int>(text.size()), &auswahl);
  return 0;
}
