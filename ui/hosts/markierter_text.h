#pragma once
// The marked text a native text-input client answers the system's queries from (the
// macOS view's marked range), driving a composition sequence. UI thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/hosts/kompositionsfolge.h"

namespace ostrel::ui {

class MarkierterText {
 public:
  // Borrows the sequence, which must outlive this object.
  explicit MarkierterText(Kompositionsfolge& folge) noexcept : folge_(&folge) {}

  // Marks the text (cut to 4096 units) with the selection clamped into it; an empty
  // text cancels the composition.
  void Markiere(std::u16string_view text, std::int32_t auswahl, std::int64_t zeit);
  // Inserts committed text, clearing what was marked.
  void Fuege(std::u16string_view text, std::int64_t zeit, ModifierKeys modifikatoren);
  // Commits what is marked, or cancels when nothing is.
  void Entmarkiere(std::int64_t zeit);
  // Forgets the marked text once the toolkit has ended the composition itself.
  void Gleiche();

  const std::u16string& get_Text() const noexcept { return text_; }
  std::int32_t get_Auswahl() const noexcept { return auswahl_; }
  bool get_HatMarkierung() const noexcept { return !text_.empty(); }

 private:
  void Leere() noexcept {
    text_.clear();
    auswahl_ = 0;
  }

  Kompositionsfolge* folge_;
  std::u16string text_;
  std::int32_t auswahl_ = 0;
};

}  // namespace ostrel::ui
