// Fuzz target of the update model's readers: the version manifest, "ziel.json", the
// platform order file, "stand.json" and "teilauswahl.json". The first byte picks the
// reader; none may crash, and an accepted manifest must survive its own writing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "update/modell.h"
#include "update/quellen.h"
#include "update/stand.h"
#include "update/teilauswahl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  using namespace ostrel::update;
  if (groesse == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(daten + 1), groesse - 1);
  std::optional<std::string> fehler;
  switch (daten[0] % 5) {
    case 0:
      if (auto m = Fassungsmanifest::Lies(text, fehler)) {
        std::optional<std::string> wieder;
        if (!Fassungsmanifest::Lies(m->ZuJson(), wieder)) __builtin_trap();
      }
      break;
    case 1:
      (void)Quellaufbau::LiesZiel(text);
      break;
    case 2:
      (void)Quellaufbau::LiesAuftrag("1.0.0.1", text);
      break;
    case 3: {
      const Stand s = Stand::AusJson(text);
      (void)LiesStandGeprueft(text);
      (void)Stand::AusJson(s.ZuJson());
      break;
    }
    default:
      if (auto t = Teilauswahl::Lies(text, fehler)) (void)t->ZuJson();
      break;
  }
  return 0;
}
