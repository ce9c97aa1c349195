#pragma once
// A string cut into sections becomes a TextLayout: paragraphs split at hard breaks,
// each resolved for direction, measured by shaping, broken into lines, aligned,
// reordered into visual runs and given caret edges for every code point. It never
// shortens text: callers that trim with an ellipsis format shortened strings until one
// fits. Script runs and OpenType shaping happen inside the font's shaping call; the
// formatter chooses the font per grapheme cluster and splits runs by font, section and
// bidi level.

#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "text/text_abschnitt.h"
#include "text/text_layout.h"

namespace ostrel::text {

class Schriftbibliothek;

class TextFormatierer {
 public:
  static constexpr double HoechsteGroesse = 1e6;  // em sizes, object boxes, line heights

  // Which font shows a code point when the section's font is given; null keeps the
  // section's font. The font library's FuerZeichen is the product's chooser.
  using Ersatzwahl = std::function<SchriftPtr(int codepunkt, const SchriftPtr& abschnittsschrift)>;

  // Without a library or chooser every code point uses its section's font.
  // rechtsNachLinks: every paragraph is right-to-left; otherwise each takes the direction
  // of its first strong character (left-to-right without one).
  TextFormatierer() = default;
  // Fallback fonts per character from the library (FuerZeichen); null: none.
  explicit TextFormatierer(std::shared_ptr<Schriftbibliothek> bibliothek, bool rechtsNachLinks = false);
  explicit TextFormatierer(Ersatzwahl wahl, bool rechtsNachLinks = false)
      : wahl_(std::move(wahl)), rechtsNachLinks_(rechtsNachLinks) {}

  const std::shared_ptr<Schriftbibliothek>& get_Bibliothek() const noexcept { return bibliothek_; }
  bool get_RechtsNachLinks() const noexcept { return rechtsNachLinks_; }

  // One section over the whole text (tag 0, no object), the default paragraph form.
  // A null font: NullArgumentFehler "schrift"; a bad size: BereichsFehler "groesse".
  TextLayout Formatiere(std::u16string_view text, const SchriftPtr& schrift, TextAusrichtung ausrichtung,
                        double groesse, double maxBreite) const;
  // A finite maxBreite wraps at that width (below 0 counts as 0); +infinity does not.
  TextLayout Formatiere(std::u16string_view text, std::span<const TextAbschnitt> abschnitte,
                        TextAusrichtung ausrichtung, const AbsatzForm& form, double maxBreite) const;
  // The same into `ziel`, whose arrays, lines and runs are reused, so formatting again
  // into a kept layout allocates nothing once it has room. `ziel` is replaced entirely
  // and must not be read meanwhile; an exception leaves it empty.
  void Formatiere(std::u16string_view text, const SchriftPtr& schrift, TextAusrichtung ausrichtung, double groesse,
                  double maxBreite, TextLayout& ziel) const;
  void Formatiere(std::u16string_view text, std::span<const TextAbschnitt> abschnitte, TextAusrichtung ausrichtung,
                  const AbsatzForm& form, double maxBreite, TextLayout& ziel) const;

 private:
  std::shared_ptr<Schriftbibliothek> bibliothek_;
  Ersatzwahl wahl_;
  bool rechtsNachLinks_ = false;
};

}  // namespace ostrel::text
