/*
 * Wires the Devanagari feature list and the reph pair into the shared syllable former, with a
 * substitution engine that MotorSpeicher supplies for the font.
 */
#include "text/devanagari_shaper_intern.h"

#include "base/fehler.h"
#include "text/motor_speicher_intern.h"

namespace ostrel::text {

namespace {
// Static storage keeps the address handed to the base class valid.
constexpr indisch::RephZeichen DevanagariReph{DevanagariShaper::Ra, DevanagariShaper::Virama};
}  // namespace

DevanagariShaper::DevanagariShaper(const fonts::TrueTypeFont& font, GsubEngine* gsub)
    : SilbenFormer(font, gsub, Script::Devanagari, Substitutionen, &DevanagariReph) {}

DevanagariShaper DevanagariShaper::For(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  if (!font) throw NullArgumentFehler("font");
  return DevanagariShaper(*font, MotorSpeicher::Gsub(font));
}

}  // namespace ostrel::text
