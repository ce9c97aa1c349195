#pragma once
// The word checker the application supplies, and the record of one misspelled word.
// The system contains no checker and asks no platform one: the text boxes take one
// from a property or a global default and underline what the driver returns.

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::rechtschreibung {

// Called on the caller's thread (the UI thread); the checker decides its own thread
// safety. Words are UTF-16, exactly as they stand in the text.
class IRechtschreibpruefer {
 public:
  virtual ~IRechtschreibpruefer() = default;
  // Changes whenever the checker's judgement may have changed (dictionary edited,
  // words ignored): callers cache results per text, checker and this value.
  virtual int get_Stand() const = 0;
  // True when the word is spelled correctly, known or ignored.
  virtual bool IstBekannt(std::u16string_view wort) = 0;
  // Replacement suggestions, best first; may be empty.
  virtual std::vector<std::u16string> Vorschlaege(std::u16string_view wort) = 0;
  virtual void Hinzufuegen(std::u16string_view wort) = 0;
  virtual void Ignoriere(std::u16string_view wort) = 0;
};

// One misspelled word: its UTF-16 start and length in the text, and the word itself.
struct Rechtschreibfehler {
  int Start = 0;
  int Laenge = 0;
  std::u16string Wort;

  bool operator==(const Rechtschreibfehler&) const = default;
  // "Rechtschreibfehler { Start = 0, Laenge = 5, Wort = Hallo }"
  std::string ToString() const;
};

}  // namespace ostrel::rechtschreibung
