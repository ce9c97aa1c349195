// Random edits against a plain std::u16string model.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/controls/text/text_puffer.h"
#include "ui/controls/text/text_puffer_intern.h"
#include "ui/controls/text/wortgrenzen.h"

namespace ostrel::ui {
namespace {

using Art = TextPuffer::Schrittart;

// Pieces that exercise pairs, clusters, breaks and words.
const std::u16string stuecke[] = {u"a", u"b", u" ", u"\r\n", u"\n", u"\U0001F600", u"e\u0301",
                                  u"\U0001F468\u200D\U0001F469", u"\u05E9\u05DC", u"wort ", u"\t"};

// Reduces each number to an index into the 11 pieces, so 11 would pick piece 0 again. Surrogate
// pairs sit whole inside their pieces, so joining them never leaves a lone half.
std::u16string Baue(const std::vector<int>& teile) {
  std::u16string s;
  for (int t : teile) s += stuecke[static_cast<std::size_t>(t) % std::size(stuecke)];
  return s;
}

// True when i lies between the high and the low half of a pair. The range test comes first because
// t[i - 1] and t[i] exist only for 0 < i < Laenge.
bool ImPaar(const TextPuffer& p, std::int32_t i) {
  auto t = p.get_Text();
  return i > 0 && i < p.Laenge && t[i] >= 0xDC00 && t[i] <= 0xDFFF && t[i - 1] >= 0xD800 && t[i - 1] <= 0xDBFF;
}

RC_GTEST_PROP(TextPufferEigenschaften, GleichDemModell, ()) {
  TextPuffer p;
  std::u16string modell;
  const std::u16string basis = Baue(*rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 11)));
  p.SetzeText(basis);
  modell = basis;
  // Set once history steps may have been dropped; undoing everything then need not lead back to
  // basis.
  bool gekuerzt = false;
  const int n = *rc::gen::inRange(1, 60);
  for (int schritt = 0; schritt < n; ++schritt) {
    const int was = *rc::gen::inRange(0, 9);
    // Read before the edit, which moves the selection; the model needs the old range.
    const std::int32_t s = p.get_AuswahlAnfang(), e = p.get_AuswahlEnde();
    switch (was) {
      case 0:
      case 1: {
        const std::u16string neu = Baue(*rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 11)));
        const Art art = was == 0 ? Art::Tippen : Art::Ersetzen;
        // Room left once the selection is gone. It turns negative when MaxLaenge was set below the
        // present length: limit 5, length 10, no selection gives -5, which counts as 0 below.
        const std::int64_t platz = (p.MaxLaenge <= 0 ? TextPuffer::MaxText : p.MaxLaenge) + (e - s) - p.Laenge;
        std::int32_t k = static_cast<std::int64_t>(neu.size()) > platz
                             ? TextPuffer::Gekuerzt(neu, static_cast<std::int32_t>(std::max<std::int64_t>(0, platz)))
                             : static_cast<std::int32_t>(neu.size());
        const bool geaendert = p.Ersetze(neu, art);
        // Removing a selection counts as a change even if no new unit fits.
        RC_ASSERT(geaendert == (k > 0 || s != e));
        if (geaendert) modell = modell.substr(0, s) + neu.substr(0, k) + modell.substr(e);
        break;
      }
      case 2:
      case 3: {
        const bool wort = *rc::gen::arbitrary<bool>();
        std::int32_t von = s, bis = e;
        // A selection is deleted as it stands, whatever the direction or wort. Without one, the
        // expected range runs from the caret to the next boundary, worked out on the model before
        // the buffer changes.
        if (s == e) {
          const int c = p.Caret;
          if (was == 2)
            von = wort ? Wortgrenzen::VorigesWort(modell.data(), static_cast<int>(modell.size()), c)
                       : Wortgrenzen::VorigeGrenze(modell.data(), static_cast<int>(modell.size()), c);
          else
            bis = wort ? Wortgrenzen::NaechstesWort(modell.data(), static_cast<int>(modell.size()), c)
                       : Wortgrenzen::NaechsteGrenze(modell.data(), static_cast<int>(modell.size()), c);
        }
        if (was == 2) p.LoescheRueckwaerts(wort); else p.LoescheVorwaerts(wort);
        modell = modell.substr(0, von) + modell.substr(bis);
        break;
      }
      // Positions beyond both ends are tried on purpose; the upper bound of inRange is exclusive.
      case 4: p.Waehle(*rc::gen::inRange(-3, p.Laenge + 3), *rc::gen::inRange(-3, p.Laenge + 3)); break;
      // The model has no history, so it adopts the buffer's text here. The undo run at the end
      // compares against basis instead.
      case 5: p.Rueckgaengig(); modell = p.ToString(); break;
      case 6: p.Wiederholen(); modell = p.ToString(); break;
      case 7: {
        const int grenze = *rc::gen::inRange(0, 12);
        gekuerzt = true;
        p.set_RueckgaengigGrenze(grenze);
        break;
      }
      // Only later input is limited; the model keeps its text, so the buffer must too.
      case 8: p.MaxLaenge = *rc::gen::inRange(0, 40); break;
    }
    // Read while the gap is where the change left it: unit by unit, and a piece that
    // may hold the gap.
    RC_ASSERT(p.Laenge == static_cast<std::int32_t>(modell.size()));
    for (std::int32_t i = 0; i < p.Laenge; ++i) RC_ASSERT(p.Zeichen(i) == modell[static_cast<std::size_t>(i)]);
    // The + 1 lets a range end at Laenge and lets it be empty.
    const std::int32_t von = *rc::gen::inRange(0, p.Laenge + 1);
    const std::int32_t bis = *rc::gen::inRange(von, p.Laenge + 1);
    RC_ASSERT(p.Bereich(von, bis) == std::u16string_view(modell).substr(static_cast<std::size_t>(von),
                                                                        static_cast<std::size_t>(bis - von)));
    RC_ASSERT(p.ToString() == modell);
    RC_ASSERT(!ImPaar(p, p.Anker));
    RC_ASSERT(!ImPaar(p, p.Caret));
    RC_ASSERT(p.get_Schritte() <= p.get_RueckgaengigGrenze());
    auto schritte = TextPuffer::Innen::Schritte(p);
    // The new text of the last step ends the used part of the store: start 4 and length 3 give 7.
    const std::int32_t ende = schritte.empty() ? 0 : schritte.back().NeuAnfang + schritte.back().NeuLaenge;
    RC_ASSERT(TextPuffer::Innen::Benutzt(p) == ende);
    auto ablage = TextPuffer::Innen::Ablage(p);
    RC_ASSERT(std::all_of(ablage.begin() + ende, ablage.end(), [](char16_t c) { return c == 0; }));
    auto feld = TextPuffer::Innen::TextFeld(p);
    RC_ASSERT(std::all_of(feld.begin() + p.Laenge, feld.end(), [](char16_t c) { return c == 0; }));
    // At a full history the next step may push out the oldest, so the flag is set already now.
    if (p.get_Schritte() >= p.get_RueckgaengigGrenze() && p.get_Schritte() > 0) gekuerzt = true;
  }
  if (!gekuerzt) {
    while (p.Rueckgaengig()) {}
    RC_ASSERT(p.ToString() == basis);
  }
}

}  // namespace
}  // namespace ostrel::ui
