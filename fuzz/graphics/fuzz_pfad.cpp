// Path data from anywhere (icons, element properties) reaches PathGeometry::Parse. Every
// input must give a geometry or the format error, nothing else.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/fehler.h"
#include "base/text.h"
#include "graphics/pfad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::u16string text =
      ostrel::Utf8ZuUtf16(std::string_view(reinterpret_cast<const char*>(daten), groesse));
  try {
    const auto g = ostrel::graphics::PathGeometry::Parse(text);
    // What was read must be usable: the walks see consistent verbs and points.
    g->EngeGrenzen();
    g->Contains(0.5, 0.5);
  } catch (const ostrel::FormatFehler&) {
  }
  return 0;
}
