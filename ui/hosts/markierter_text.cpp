/*
 * Keeps a local copy of the marked text and its selection in step with the composition sequence,
 * to which each change is passed on.
 */
#include "ui/hosts/markierter_text.h"

#include <algorithm>

#include "ui/hosts/textumwandlung.h"

namespace ostrel::ui {

void MarkierterText::Markiere(std::u16string_view text, std::int32_t auswahl, std::int64_t zeit) {
  text_ = std::u16string(Textumwandlung::Schneide(text, EingabeEreignis::HoechstensKompositionstext));
  auswahl_ = std::clamp(auswahl, 0, std::int32_t(text_.size()));
  if (text_.empty()) {
    folge_->Breche(zeit);
  } else {
    folge_->Vorlaeufig(text_, auswahl_, zeit);
  }
}

void MarkierterText::Fuege(std::u16string_view text, std::int64_t zeit, ModifierKeys modifikatoren) {
  // Cleared first, so get_HatMarkierung is already false while the sequence takes the text over.
  Leere();
  folge_->Uebernimm(text, zeit, modifikatoren);
}

void MarkierterText::Gleiche() {
  if (!text_.empty() && !folge_->get_Komponiert()) Leere();
}

void MarkierterText::Entmarkiere(std::int64_t zeit) {
  Gleiche();
  if (text_.empty()) {
    folge_->Breche(zeit);
    return;
  }
  // Moved out before Leere, which would otherwise wipe the text to be committed.
  const std::u16string text = std::move(text_);
  Leere();
  folge_->Uebernimm(text, zeit, ModifierKeys::None);
}

}  // namespace ostrel::ui
