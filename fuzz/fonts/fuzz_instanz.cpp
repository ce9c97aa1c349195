// VariableFont::Instantiate of glyf and CFF2 fonts at the default and at extreme axis
// values; the instance must parse again. Only the specified kinds may come out.

#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "fuzz/fonts/schrift_lesen.h"
#include "fonts/truetype_font.h"
#include "fonts/variable_font.h"

using namespace ostrel;
using namespace ostrel::fonts;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto font = fuzz::Lade(daten, groesse);
  if (!font) return 0;
  for (const VariableFont::UserCoords& werte :
       {VariableFont::UserCoords{}, VariableFont::UserCoords{{"wght", 1e9}, {"wdth", -1e9}}}) {
    try {
      auto instanz = VariableFont::Instantiate(font, werte);
      TrueTypeFont::Parse(Schriftdaten::Uebernimm(std::move(instanz)));
    } catch (const UngueltigeDaten&) {
    } catch (const BeschaedigterBereich&) {
    } catch (const NichtUnterstuetzt&) {
    }
  }
  return 0;
}
