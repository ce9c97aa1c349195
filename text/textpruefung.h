#pragma once
// The spell-check driver: the misspelled words of a text, asked one by one of the
// application's checker. Keeps nothing between calls; exceptions of the checker pass
// through.

#include <string_view>
#include <vector>

#include "text/rechtschreibung.h"

namespace ostrel::rechtschreibung {

class Textpruefung {
 public:
  // The misspelled words in text order. Words without a letter (numbers, lone marks) are
  // never passed to the checker. Stops after the word that brings the list to
  // `maximum`; the test comes after the word's check, so a maximum of 0 or less still
  // gives the first misspelled word. A null checker: NullArgumentFehler "pruefer".
  static std::vector<Rechtschreibfehler> PruefeText(IRechtschreibpruefer* pruefer, std::u16string_view text,
                                                    int maximum);
};

}  // namespace ostrel::rechtschreibung
