// ICC profiles as an image carries them: the reader, its text tags, then every transform
// and converter of every intent on a few colours, NaN and +-1e30 among them. Only the
// library's own error kinds may leave.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "base/fehler.h"
#include "imaging/color/icc_profile.h"
#include "imaging/color/icc_standard_profiles.h"
#include "imaging/color/icc_transform.h"

using namespace ostrel::imaging;

namespace {

constexpr double kWerte[] = {0.0, 0.5, 1.0, std::numeric_limits<double>::quiet_NaN(), 1e30, -1e30};

void Vorwaerts(const IccColorTransform& t) {
  std::vector<double> ein(static_cast<std::size_t>(t.get_Channels()));
  for (double w : kWerte) {
    for (std::size_t i = 0; i < ein.size(); ++i) ein[i] = i % 2 ? 0.25 : w;
    volatile double x = t.ToConnectionSpace(ein).X;
    (void)x;
  }
}

void Rueckwaerts(const IccBackwardTransform& r) {
  // Tables of another input count refuse the triple with an argument error.
  if (r.get_Lut().get_InputChannels() != 3) return;
  std::vector<double> aus(static_cast<std::size_t>(r.get_Lut().get_OutputChannels()));
  for (double w : kWerte) {
    r.FromConnectionSpace(w, 0.5, w, aus);
    volatile double y = aus[0];
    (void)y;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const IccProfile srgb = IccProfile::Parse(IccStandardProfiles::BuildMatrixTrcRgb());
  try {
    const IccProfile p = IccProfile::Parse(std::span<const std::uint8_t>(data, size));
    (void)p.ToString();
    (void)p.TextOf("cprt");
    for (int i = 0; i < 5; ++i) {
      const auto intent = static_cast<IccRenderingIntent>(i);
      if (const auto t = IccColorTransform::Create(p, intent)) Vorwaerts(*t);
      if (const auto r = IccBackwardTransform::Create(p, intent)) Rueckwaerts(*r);
      if (const auto k = IccColorConverter::Create(srgb, p, intent)) {
        Vorwaerts(k->get_Forward());
        Rueckwaerts(k->get_Backward());
      }
      if (const auto k = IccColorConverter::Create(p, p, intent)) Vorwaerts(k->get_Forward());
    }
  } catch (const ostrel::Fehler&) {
  }
  return 0;
}
