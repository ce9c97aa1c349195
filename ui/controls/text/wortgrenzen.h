#pragma once
// Cluster and word boundaries for editing: one step left or right, Control+arrow word
// jumps, Control+Backspace and Control+Delete, the word a double click selects. All
// positions are UTF-16 code unit indices into a text of `laenge` units; a position is
// clamped to 0..laenge. Every result lies on an extended grapheme cluster boundary.
// Words are runs of clusters of one class; there is no dictionary segmentation.
//
// Backward steps need no index of the text: they walk forwards from the last line
// break, or from at most 1025 units before the position, collecting cluster starts in
// a fixed list on the stack, so nothing here allocates.

#include <cstdint>
#include <utility>

namespace ostrel::ui {

struct Wortgrenzen {
  // Class of a code point, of a position (the code point that begins there; an
  // unpaired surrogate counts as U+FFFD) and of a cluster (its first code point).
  enum class Klasse : std::uint8_t { Leerraum = 0, Wort = 1, Anderes = 2, Zeilenumbruch = 3 };

  // Capacity of the list a backward step collects cluster starts into.
  static constexpr int SammelKapazitaet = 1026;
  // How far before the position a backward step starts walking when no line break is near.
  static constexpr int Fenster = 1025;

  static Klasse Von(char32_t c) noexcept;
  // The class at i; at or after the end, Anderes.
  static Klasse Art(const char16_t* text, int laenge, int i) noexcept;

  // Length of the extended grapheme cluster that begins at i, at least 1.
  static int GraphemBreite(const char16_t* text, int laenge, int i) noexcept;
  // The next cluster boundary after i; the length at or after the end.
  static int NaechsteGrenze(const char16_t* text, int laenge, int i) noexcept;
  // The start of the cluster that ends at or contains i - 1; 0 at or before the start.
  static int VorigeGrenze(const char16_t* text, int laenge, int i) noexcept;
  // Target of a word step forwards: over the run at i and the spaces after it; a line
  // break is one step of its own.
  static int NaechstesWort(const char16_t* text, int laenge, int i) noexcept;
  // Target of a word step backwards: back over spaces and the run before them; over a
  // line break only when no space was skipped.
  static int VorigesWort(const char16_t* text, int laenge, int i) noexcept;
  // (start, end) of the word a double click at i selects: a run of word characters, of
  // other characters or of spaces; an empty range on a line break.
  static std::pair<int, int> WortBei(const char16_t* text, int laenge, int i) noexcept;

  // The cluster starts before i, in order, into `liste` (at most `kapazitaet`, which
  // SammelKapazitaet always suffices for); returns their number.
  static int Sammle(const char16_t* text, int laenge, int i, int* liste, int kapazitaet) noexcept;
  // Moves back from i over clusters of class c; the start of the first of them.
  static int ZurueckSolange(const char16_t* text, int laenge, int i, Klasse c) noexcept;
};

}  // namespace ostrel::ui
