#pragma once
// A formatted text: lines of positioned glyph runs and, per code point, its caret edges,
// direction and cluster start, with the operations editing and selection need. Public
// indices are UTF-16 indices into the formatted string (0 to its length); inside, every
// operation works on code points through the two index maps. Nothing changes it once
// made but formatting into it again (TextFormatierer), which its owner does only while
// nobody reads it; otherwise readable from any thread.

#include <cstdint>
#include <vector>

#include "graphics/geometrie.h"
#include "text/glyphen_lauf.h"

namespace ostrel::text {

struct TextZeile {
  std::vector<GlyphenLauf> Laeufe;  // visual order, left to right
  double X = 0;                     // origin (left end of the first run) after alignment
  double Y = 0;                     // top
  double Grundlinie = 0;            // Y plus the ascent
  double Hoehe = 0;                 // ascent plus descent
  double Breite = 0;                // visible content (a justified line: its room)
  int Start = 0;                    // first code point
  int Laenge = 0;                   // code points, trailing whitespace and break characters included
  bool RechtsNachLinks = false;     // the paragraph's direction
};

class TextLayout {
 public:
  std::vector<TextZeile> Zeilen;
  int Anzahl = 0;      // code points
  double Breite = 0;   // widest line, the first with its indent
  double Hoehe = 0;    // sum of the line heights

  // Per code point (Graphemanfang and Utf16Index have one more entry, for the end).
  std::vector<double> LinkeKante, RechteKante;
  std::vector<std::uint8_t> RechtsNachLinksFlags, Graphemanfang, HarterUmbruch;
  std::vector<int> Utf16Index;      // Anzahl + 1 entries; the last is the text length
  std::vector<int> CodepunktVon;    // text length + 1 entries; the last is Anzahl

  int Textlaenge() const noexcept { return static_cast<int>(CodepunktVon.size()) - 1; }

  // The caret of a text index: (x, line top, 0, line height). Inside a surrogate pair
  // or a cluster, the caret of the cluster's start; the wrap index is at the start of
  // the next line.
  graphics::Rect Caret(int index) const;
  // The text index nearest the point; far outside, the first or last line and the
  // nearest caret position there.
  int IndexBei(double x, double y) const;
  // Appends the selection rectangles between a and b (either order), in logical order;
  // a null list: NullArgumentFehler "ziel".
  void Auswahl(int a, int b, std::vector<graphics::Rect>* ziel) const;

  int ZeileVonCp(int cp) const;
  int GraphemAnfang(int cp) const;
  double CaretX(const TextZeile& zeile, int cp) const;
};

}  // namespace ostrel::text
