/*
 * Keeps one flag, whether a composition is open, and derives from it which events a report turns
 * into. Vorlaeufig opens the composition, and Uebernimm or Breche closes it, so an end event is
 * never sent without a begin.
 */
#include "ui/hosts/kompositionsfolge.h"

#include "base/fehler.h"
#include "ui/hosts/textumwandlung.h"

namespace ostrel::ui {

Kompositionsfolge::Kompositionsfolge(Ziel ziel) : ziel_(std::move(ziel)) {
  if (!ziel_) throw NullArgumentFehler("ziel");
}

void Kompositionsfolge::Sende(EingabeArt art, std::u16string_view text, std::int32_t cursor, std::int64_t zeit) {
  ziel_(EingabeEreignis::Komposition(art, text, cursor, zeit));
}

void Kompositionsfolge::Vorlaeufig(std::u16string_view text, std::int32_t cursor, std::int64_t zeit) {
  if (!komponiert_) {
    // Inside a composition an empty text is still sent, as a change.
    if (text.empty()) return;
    komponiert_ = true;
    Sende(EingabeArt::KompositionBeginn, {}, -1, zeit);
  }
  Sende(EingabeArt::KompositionAenderung, text, cursor, zeit);
}

void Kompositionsfolge::Uebernimm(std::u16string_view text, std::int64_t zeit, ModifierKeys modifikatoren) {
  if (komponiert_) {
    // Cleared before the event goes out, so a callback that calls back in finds the composition
    // closed.
    komponiert_ = false;
    Sende(EingabeArt::KompositionEnde, text, -1, zeit);
    return;
  }
  const std::u16string_view teil = Textumwandlung::Schneide(text, EingabeEreignis::HoechstensKompositionstext);
  for (std::size_t i = 0; i < teil.size(); ++i) {
    std::int32_t zeichen = teil[i];
    if (zeichen >= 0xD800 && zeichen <= 0xDBFF && i + 1 < teil.size() && teil[i + 1] >= 0xDC00 && teil[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 10000 + F400 + 200 = 1F600 (hex); ++i skips its second half.
      zeichen = 0x10000 + ((zeichen - 0xD800) << 10) + (teil[++i] - 0xDC00);
    }
    // A lone surrogate stays its unit here; the event stores it as U+FFFD.
    if (zeichen > 31 && zeichen != 127) ziel_(EingabeEreignis::Text(zeichen, modifikatoren, zeit));
  }
}

void Kompositionsfolge::Breche(std::int64_t zeit) {
  if (!komponiert_) return;
  komponiert_ = false;
  Sende(EingabeArt::KompositionEnde, {}, -1, zeit);
}

}  // namespace ostrel::ui
