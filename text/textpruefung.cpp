/*
 * Cuts the text into words with Woerterbuch::Zerlege, asks the checker about those that hold a
 * letter and collects the unknown ones with their position in UTF-16 units.
 */
#include "text/textpruefung.h"

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/unicode.h"
#include "text/woerterbuch.h"

namespace ostrel::rechtschreibung {

std::string Rechtschreibfehler::ToString() const {
  return Druckform("Rechtschreibfehler").Feld("Start", Start).Feld("Laenge", Laenge).Feld("Wort", Wort).Fertig();
}

namespace {
bool HatBuchstaben(std::u16string_view wort) {
  for (const char16_t c : wort)
    if ((c < 0xD800 || c > 0xDFFF) && unicode::IstBuchstabe(c)) return true;
  return false;
}
}  // namespace

std::vector<Rechtschreibfehler> Textpruefung::PruefeText(IRechtschreibpruefer* pruefer, std::u16string_view text,
                                                         int maximum) {
  if (pruefer == nullptr) throw NullArgumentFehler("pruefer");
  std::vector<Rechtschreibfehler> fehler;
  for (const Wortstelle w : Woerterbuch::Zerlege(text, {})) {
    const auto wort = text.substr(static_cast<std::size_t>(w.Start), static_cast<std::size_t>(w.Laenge));
    if (HatBuchstaben(wort) && !pruefer->IstBekannt(wort))
      fehler.push_back({w.Start, w.Laenge, std::u16string(wort)});
    // Compared as signed: against the unsigned size, a maximum of -1 would turn into a huge limit
    // and the loop would run through the whole text.
    if (static_cast<long long>(fehler.size()) >= maximum) break;
  }
  return fehler;
}

}  // namespace ostrel::rechtschreibung
