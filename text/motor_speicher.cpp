/*
 * Keeps one map per thread from font to its engines and hands out raw pointers into it. Gsub and
 * Gpos go through Hole for the font's record and fill it on first demand, so the returned pointers
 * live no longer than that record.
 */
#include "text/motor_speicher_intern.h"

#include <map>

#include "base/fehler.h"
#include "text/arabic_shaper_intern.h"

namespace ostrel::text {

namespace {

using Tabelle = std::map<std::weak_ptr<const fonts::TrueTypeFont>, MotorSpeicher::Satz,
                         std::owner_less<std::weak_ptr<const fonts::TrueTypeFont>>>;

Tabelle& DieserFaden() {
  thread_local Tabelle tabelle;
  return tabelle;
}

}  // namespace

// Defaulted here rather than in the header, where ArabicShaper is only declared: destroying its
// unique_ptr needs the complete type.
MotorSpeicher::Satz::Satz() = default;
MotorSpeicher::Satz::Satz(Satz&&) noexcept = default;
MotorSpeicher::Satz::~Satz() = default;

MotorSpeicher::Satz& MotorSpeicher::Hole(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  if (!font) throw NullArgumentFehler("font");
  Tabelle& t = DieserFaden();
  const std::weak_ptr<const fonts::TrueTypeFont> schluessel = font;
  if (const auto it = t.find(schluessel); it != t.end()) return it->second;
  // Only a miss pays for this sweep. Map nodes stay put, so references to the records of live
  // fonts survive it.
  std::erase_if(t, [](const auto& eintrag) { return eintrag.first.expired(); });
  return t[schluessel];
}

GsubEngine* MotorSpeicher::Gsub(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  Satz& s = Hole(font);
  if (!s.SubstitutionGebaut) {
    // Set before the build, so neither a null result nor an exception leads to a second attempt.
    s.SubstitutionGebaut = true;
    s.Substitution = GsubEngine::Build(*font);
  }
  return s.Substitution.get();
}

GposEngine* MotorSpeicher::Gpos(const std::shared_ptr<const fonts::TrueTypeFont>& font) {
  Satz& s = Hole(font);
  if (!s.PositionierungGebaut) {
    s.PositionierungGebaut = true;
    s.Positionierung = GposEngine::Build(*font);
  }
  return s.Positionierung.get();
}

std::size_t MotorSpeicher::AnzahlEintraege() { return DieserFaden().size(); }

}  // namespace ostrel::text
