#pragma once
// Each thread's substitution and positioning engines per font. The table is keyed by a
// weak reference to the font, never by its address: a font that died cannot be mistaken
// for a new one at the same address, and entries of dead fonts are dropped the next time
// the thread meets a font it has not seen. Engines are never shared between threads, so
// shaping takes no lock.

#include <memory>

#include "fonts/truetype_font.h"
#include "text/gpos_engine_intern.h"
#include "text/gsub_engine_intern.h"

namespace ostrel::text {

class ArabicShaper;

class MotorSpeicher {
 public:
  struct Satz {
    std::unique_ptr<GsubEngine> Substitution;
    std::unique_ptr<GposEngine> Positionierung;
    bool SubstitutionGebaut = false;
    bool PositionierungGebaut = false;
    // The Arabic shaper's tables, read on the thread's first Arabic run in this font.
    std::unique_ptr<ArabicShaper> Arabisch;

    Satz();
    Satz(Satz&&) noexcept;
    ~Satz();
  };

  // The calling thread's record for `font`, created empty on first use. Null: NullArgumentFehler "font".
  static Satz& Hole(const std::shared_ptr<const fonts::TrueTypeFont>& font);
  // Built on the first call per thread and font; a build that gave none is not retried.
  static GsubEngine* Gsub(const std::shared_ptr<const fonts::TrueTypeFont>& font);
  static GposEngine* Gpos(const std::shared_ptr<const fonts::TrueTypeFont>& font);
  // Entries of this thread's table, live or not yet dropped (tests).
  static std::size_t AnzahlEintraege();
};

}  // namespace ostrel::text
