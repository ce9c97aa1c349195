// Decoded key, text, composition, pointer and paste sequences into a headless text box
// with a small MaxLength and UndoLimit. After every event: Text equals the buffer, no
// index rests inside a pair, the history store ends where the last step does and its
// unused cells are zero; a plain edit (typing or pasting) changes the text exactly as a
// u16string model says.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/ui/input/fensterbank.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_puffer_intern.h"
#include "ui/input/zwischenablage.h"

namespace {

using namespace ostrel::ui;

// Unlike assert, this still checks in builds that define NDEBUG.
void Pruefe(bool b) {
  if (!b) std::abort();
}

// A clipboard in memory, which keeps the system's own out of the run. It is empty until something
// is copied or a paste step fills text directly.
class Ablage : public IZwischenablage {
 public:
  std::optional<std::u16string> LeseText() override { return text; }
  bool SchreibeText(std::u16string t) override {
    text = std::move(t);
    return true;
  }
  std::optional<std::u16string> text;
};

const char16_t einsam[] = {0xD800, 0};  // a lone high surrogate
// Pieces that are hard to cut or step through: a line break of two units, a surrogate pair, a
// letter with a combining mark, a right-to-left letter and half a pair. Steps index it with % 8,
// so the count must match.
const char16_t* const stuecke[] = {u"a", u" ", u"\r\n", u"\U0001F600", u"e\u0301", u"\u05E9", einsam, u"wort"};

// True if i splits a surrogate pair. In "a" followed by U+1F600, index 2 is inside the pair, while
// 1 and 3 are not. The start and the end of the text never are.
bool ImPaar(std::u16string_view t, int i) {
  return i > 0 && i < static_cast<int>(t.size()) && t[i] >= 0xDC00 && t[i] <= 0xDFFF && t[i - 1] >= 0xD800 &&
         t[i - 1] <= 0xDBFF;
}

struct Stand {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::shared_ptr<Ablage> ablage = std::make_shared<Ablage>();
  std::optional<test::Fensterbank> fenster;
  Stand() {
    box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    fenster.emplace(box, 300, 80);
    fenster->eingabe.set_Zwischenablage(ablage);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  // Never destroyed: the tree's per-thread state goes before statics at exit.
  static Stand& s = *new Stand;
  TextBox& box = *s.box;
  // The box lives on between inputs, so the settings that steps change are set again here.
  box.SetValue(TextBoxBase::IsReadOnlyProperty, false);
  box.set_Text(u"");
  // Gives 0 to 23, where 0 means no limit. Inputs too short for the three header bytes fall back
  // to 0, 3 and false.
  box.SetValue(TextBoxBase::MaxLengthProperty, groesse > 0 ? daten[0] % 24 : 0);
  box.SetValue(TextBoxBase::UndoLimitProperty, groesse > 1 ? daten[1] % 6 : 3);
  box.SetValue(TextBoxBase::AcceptsReturnProperty, groesse > 2 && (daten[2] & 1));
  box.Focus();
  std::int64_t zeit = 0;
  for (std::size_t i = 3; i + 1 < groesse; i += 2) {
    const std::uint8_t art = daten[i] % 9, wert = daten[i + 1];
    box.Focus();
    const TextPuffer& p = box.get_Puffer();
    // Copied, because p refers to the live buffer and shows the new text after the event.
    const std::u16string vorher(p.get_Text());
    const std::int32_t s0 = p.get_AuswahlAnfang(), e0 = p.get_AuswahlEnde();
    // Read before the step: when case 8 lowers the limit, the text is still judged by the old one.
    const std::int32_t max = box.GetValue(TextBoxBase::MaxLengthProperty);
    std::optional<std::u16string> einfuegen;
    // Undo and redo, and a composition ending (which gives back the text it covered), may
    // bring back a text longer than MaxLength: the limit holds for insertions only.
    bool umkehr = false;
    const bool kompVorher = box.get_Komponiert();
    zeit += 1 + wert;
    switch (art) {
      case 0: {
        const char16_t c = static_cast<char16_t>(u"ab \u05E9e"[wert % 5]);
        // Decided before the event is sent. The model can foretell the result only for a focused
        // box with no composition running.
        if (!box.get_Komponiert() && box.get_Fokussiert()) einfuegen = std::u16string(1, c);
        s.fenster->Sende(EingabeEreignis::Text(c, ModifierKeys::None, zeit));
        break;
      }
      case 1:
        s.fenster->Sende(EingabeEreignis::Taste(true, static_cast<Key>(1 + wert % 16),
                                                static_cast<ModifierKeys>((wert >> 4) & 6), false, zeit, 0));
        break;
      case 2:
        // Undo and redo by Ctrl+Z and Ctrl+Y; a wert of 25 or 51 gives Z.
        umkehr = wert % 26 == static_cast<int>(Key::Z) - static_cast<int>(Key::A) ||
                 wert % 26 == static_cast<int>(Key::Y) - static_cast<int>(Key::A);
        s.fenster->Sende(EingabeEreignis::Taste(true, static_cast<Key>(static_cast<int>(Key::A) + wert % 26),
                                                ModifierKeys::Control, false, zeit, 0));
        break;
      case 3:
        // Relies on the three composition kinds being consecutive in EingabeArt.
        s.fenster->Sende(EingabeEreignis::Komposition(
            static_cast<EingabeArt>(static_cast<int>(EingabeArt::KompositionBeginn) + wert % 3), stuecke[wert % 8],
            wert % 4, zeit));
        break;
      case 4:
      case 5:
        s.fenster->Sende(EingabeEreignis::Zeiger(
            art == 4 ? EingabeArt::ZeigerGedrueckt : EingabeArt::ZeigerBewegt, 1, ZeigerArt::Maus, ZeigerTasten::Links,
            art == 4 ? ZeigerTasten::Links : ZeigerTasten::Keine, ModifierKeys::None, zeit, wert % 300, (wert % 7) * 10, 0.5f));
        break;
      case 6:
        s.ablage->text = std::u16string(stuecke[wert % 8]) + stuecke[(wert / 8) % 8];
        box.Paste();
        break;
      case 7:
        // Start runs from -3 to 13 and length from -3 to 12, so negative values and ones past the
        // end reach Select.
        box.Select(wert % 17 - 3, wert / 17 - 3);
        break;
      case 8:
        // An odd wert stays odd modulo 24, so this step sets a limit from 1 to 23 and never
        // removes it.
        if (wert & 1) box.SetValue(TextBoxBase::MaxLengthProperty, wert % 24);
        else box.SetValue(TextBoxBase::UndoLimitProperty, wert % 6);
        break;
    }
    s.fenster->Layout();
    const auto t = p.get_Text();
    Pruefe(box.PasstZumPuffer(box.get_Text()));
    Pruefe(!ImPaar(t, p.Anker) && !ImPaar(t, p.Caret));
    // Text already over the limit, say 9 units after it was lowered to 5, is exempt, as is a
    // composition still running.
    if (!umkehr && !kompVorher && max > 0 && static_cast<int>(vorher.size()) <= max) Pruefe(p.Laenge <= max || box.get_Komponiert());
    auto schritte = TextPuffer::Innen::Schritte(p);
    const std::int32_t ende = schritte.empty() ? 0 : schritte.back().NeuAnfang + schritte.back().NeuLaenge;
    Pruefe(TextPuffer::Innen::Benutzt(p) == ende);
    auto ablage = TextPuffer::Innen::Ablage(p);
    // Cells past the last step must be zero, so text of dropped steps does not linger in the
    // store.
    for (std::size_t j = static_cast<std::size_t>(ende); j < ablage.size(); ++j) Pruefe(ablage[j] == 0);
    if (einfuegen && !box.get_Komponiert()) {
      // Room left once the selection is replaced: limit 5, length 5 and 2 units selected leave 2.
      // The sum is 64 bits wide, and a negative result, when the text is already too long, counts
      // as 0 below.
      const std::int64_t platz = (max <= 0 ? TextPuffer::MaxText : max) + (e0 - s0) - static_cast<std::int64_t>(vorher.size());
      const std::int32_t k = static_cast<std::int64_t>(einfuegen->size()) > platz
                                 ? TextPuffer::Gekuerzt(*einfuegen, static_cast<std::int32_t>(std::max<std::int64_t>(0, platz)))
                                 : static_cast<std::int32_t>(einfuegen->size());
      // With nothing to insert and nothing selected the model makes no statement.
      if (k > 0 || s0 != e0) Pruefe(t == vorher.substr(0, s0) + einfuegen->substr(0, k) + vorher.substr(e0));
    }
  }
  // Ends a composition still open, so that the shared box does not carry it into the next input.
  box.UebernimmKomposition();
  Pruefe(box.PasstZumPuffer(box.get_Text()));
  return 0;
}
