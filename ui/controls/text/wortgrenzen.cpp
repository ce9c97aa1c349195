/*
 * Finds grapheme and word boundaries in a plain UTF-16 array, keeping no state between calls and
 * clamping indices into the text. Forward moves add up cluster widths from GraphemBreite. Clusters
 * cannot be read backwards, so backward moves let Sammle list the cluster starts before an index,
 * and VorigeGrenze and ZurueckSolange read that list from its end. The word functions join
 * neighbouring clusters whose first code points share a class.
 */
#include "ui/controls/text/wortgrenzen.h"

#include <algorithm>

#include "base/graphem.h"
#include "base/unicode.h"

namespace ostrel::ui {

namespace {

using K = Wortgrenzen::Klasse;

int Begrenze(int i, int laenge) noexcept { return std::clamp(i, 0, std::max(laenge, 0)); }

// The code point at i and its length in units; an unpaired surrogate reads as U+FFFD.
char32_t CodepunktBei(const char16_t* text, int laenge, int i, int& einheiten) noexcept {
  const char16_t a = text[i];
  einheiten = 1;
  if (a >= 0xD800 && a <= 0xDBFF && i + 1 < laenge) {
    const char16_t b = text[i + 1];
    if (b >= 0xDC00 && b <= 0xDFFF) {
      einheiten = 2;
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      return 0x10000 + ((char32_t(a) - 0xD800) << 10) + (char32_t(b) - 0xDC00);
    }
  }
  if (a >= 0xD800 && a <= 0xDFFF) return 0xFFFD;
  return a;
}

bool IstUmbruch(char16_t c) noexcept { return c == u'\n' || c == u'\r'; }

}  // namespace

// Line breaks are tested first, so they keep a class of their own. Marks, digits, format
// characters and connectors count as word, so "foo_bar1" is one word, while a hyphen splits.
Wortgrenzen::Klasse Wortgrenzen::Von(char32_t c) noexcept {
  using A = unicode::Allgemeinkategorie;
  if (c == U'\n' || c == U'\r') return K::Zeilenumbruch;
  if (unicode::IstLeerraum(c)) return K::Leerraum;
  switch (unicode::Kategorie(c)) {
    case A::Lu: case A::Ll: case A::Lt: case A::Lm: case A::Lo:
    case A::Mn: case A::Mc: case A::Me:
    case A::Nd: case A::Nl: case A::No:
    case A::Cf: case A::Pc:
      return K::Wort;
    default:
      return K::Anderes;
  }
}

Wortgrenzen::Klasse Wortgrenzen::Art(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  if (i >= laenge) return K::Anderes;
  int n;
  return Von(CodepunktBei(text, laenge, i, n));
}

int Wortgrenzen::GraphemBreite(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  if (i >= laenge) return 1;
  // A cluster never reaches back over a boundary, so starting fresh at i is exact.
  unicode::Graphemgrenzen g;
  int n;
  // This first call only primes the rules with the cluster's opening code point; its answer is not
  // needed.
  g.Beginnt(CodepunktBei(text, laenge, i, n));
  int p = i + n;
  while (p < laenge) {
    const char32_t c = CodepunktBei(text, laenge, p, n);
    if (g.Beginnt(c)) break;
    p += n;
  }
  return p - i;
}

int Wortgrenzen::NaechsteGrenze(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  if (i >= laenge) return std::max(laenge, 0);
  return std::min(laenge, i + GraphemBreite(text, laenge, i));
}

int Wortgrenzen::Sammle(const char16_t* text, int laenge, int i, int* liste, int kapazitaet) noexcept {
  i = Begrenze(i, laenge);
  const int w = std::max(0, i - Fenster);
  int start = -1;
  for (int p = i - 1; p >= w; --p) {
    if (IstUmbruch(text[p])) {
      start = p;
      if (text[p] == u'\n' && p > 0 && text[p - 1] == u'\r') start = p - 1;  // CR LF is one cluster
      break;
    }
  }
  // A line break is a sure cluster boundary to start from. Without one in the window the start is
  // its edge, moved off a low surrogate.
  if (start < 0) {
    start = w;
    if (w > 0 && text[w] >= 0xDC00 && text[w] <= 0xDFFF) start = w + 1;
  }
  int n = 0;
  // Widths are measured against the whole text, so a cluster reaching past i is still listed by
  // its start.
  for (int p = start; p < i && n < kapazitaet;) {
    liste[n++] = p;
    p += GraphemBreite(text, laenge, p);
  }
  return n;
}

int Wortgrenzen::VorigeGrenze(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  if (i == 0) return 0;
  int liste[SammelKapazitaet];
  const int n = Sammle(text, laenge, i, liste, SammelKapazitaet);
  return n > 0 ? liste[n - 1] : 0;
}

int Wortgrenzen::ZurueckSolange(const char16_t* text, int laenge, int i, Klasse c) noexcept {
  int p = Begrenze(i, laenge);
  int liste[SammelKapazitaet];
  while (p > 0) {
    const int n = Sammle(text, laenge, p, liste, SammelKapazitaet);
    if (n == 0) return p;
    for (int k = n - 1; k >= 0; --k) {
      if (Art(text, laenge, liste[k]) != c) return p;
      p = liste[k];
    }
  }
  return 0;
}

// Passes the run at i and the whitespace behind it: "foo bar" goes from 0 to 4, "foo, bar" from 0
// to 3. A line break is a stop of its own.
int Wortgrenzen::NaechstesWort(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  if (i >= laenge) return std::max(laenge, 0);
  const Klasse c = Art(text, laenge, i);
  if (c == K::Zeilenumbruch) return NaechsteGrenze(text, laenge, i);
  int p = i;
  if (c != K::Leerraum)
    while (p < laenge && Art(text, laenge, p) == c) p += GraphemBreite(text, laenge, p);
  while (p < laenge && Art(text, laenge, p) == K::Leerraum) p += GraphemBreite(text, laenge, p);
  return std::min(p, laenge);
}

int Wortgrenzen::VorigesWort(const char16_t* text, int laenge, int i) noexcept {
  i = Begrenze(i, laenge);
  const int d = ZurueckSolange(text, laenge, i, K::Leerraum);
  if (d == 0) return 0;
  const int f = VorigeGrenze(text, laenge, d);
  const Klasse g = Art(text, laenge, f);
  if (g != K::Zeilenumbruch) return ZurueckSolange(text, laenge, d, g);
  // In "a\n  b" the way back from 4 stops at 2, the line's start; from 2 it crosses the break to
  // 1.
  return d == i ? f : d;
}

std::pair<int, int> Wortgrenzen::WortBei(const char16_t* text, int laenge, int i) noexcept {
  if (laenge <= 0) return {0, 0};
  i = Begrenze(i, laenge);
  int f;
  if (i >= laenge) {
    f = VorigeGrenze(text, laenge, laenge);
  } else {
    // Asking from i + 1 gives the start of the cluster holding i. On a line break the cluster
    // before it counts, so a click at a line's end takes its last word.
    f = VorigeGrenze(text, laenge, i + 1);
    if (Art(text, laenge, f) == K::Zeilenumbruch) f = VorigeGrenze(text, laenge, f);
  }
  const Klasse g = Art(text, laenge, f);
  if (g == K::Zeilenumbruch) return {f, f};
  const int anfang = ZurueckSolange(text, laenge, f, g);
  int ende = f;
  while (ende < laenge && Art(text, laenge, ende) == g) ende += GraphemBreite(text, laenge, ende);
  return {anfang, std::min(ende, laenge)};
}

}  // namespace ostrel::ui
