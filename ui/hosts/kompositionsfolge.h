#pragma once
// Turns a host's input-method reports into the toolkit's composition and text events in
// a well-formed order: one begin, changes, one end; outside a composition one text event
// per typed character. Used on the window's UI thread.

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/core/eingabe_arten.h"
#include "ui/core/eingabe_ereignis.h"

namespace ostrel::ui {

class Kompositionsfolge {
 public:
  using Ziel = std::function<void(const EingabeEreignis&)>;

  // NullArgumentFehler "ziel" for an empty callback.
  explicit Kompositionsfolge(Ziel ziel);

  // A provisional text; the first non-empty one begins the composition.
  void Vorlaeufig(std::u16string_view text, std::int32_t cursor, std::int64_t zeit);
  // Committed text: inside a composition it travels in the end event; outside, each
  // character above U+001F except U+007F of its first 4096 units becomes a text event.
  void Uebernimm(std::u16string_view text, std::int64_t zeit, ModifierKeys modifikatoren);
  // The composition was cancelled.
  void Breche(std::int64_t zeit);

  bool get_Komponiert() const noexcept { return komponiert_; }

 private:
  void Sende(EingabeArt art, std::u16string_view text, std::int32_t cursor, std::int64_t zeit);

  Ziel ziel_;
  bool komponiert_ = false;
};

}  // namespace ostrel::ui
