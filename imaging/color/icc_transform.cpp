/*
 * Turns device values into XYZ and XYZ back into device values, using the tables or the matrix and
 * curves of a profile. A forward transform prefers the table and falls back to the matrix, while a
 * backward one needs a table; IccColorConverter only pairs the two. Both directions share one
 * encoding, so the decoding after a forward table and the encoding before a backward table must
 * stay inverses of each other. Profile data rejected with UngueltigeDaten leads to the fallback or
 * an empty optional, whereas a wrong channel count in ToConnectionSpace throws.
 */
#include "imaging/color/icc_transform.h"

#include <string>

#include "base/fehler.h"
#include "imaging/color/icc_color.h"
#include "imaging/color/icc_lesen_intern.h"

namespace ostrel::imaging {

namespace {

// Version 2 tables encode Lab with 0xFF00 as 100 (L) and 127 (a, b): L, a + 128 and
// b + 128 all scale by 65535 / 65280 against the version 4 encoding.
constexpr double kLabAlt = 100.390625;
// A stored 0x8000 is 32768 / 65535 of full scale, and times this factor gives 128, which decodes
// to a neutral a or b of 0.
constexpr double kAbAlt = 65535.0 / 256;

const char* AToBTag(IccRenderingIntent intent) {
  switch (intent) {
    case IccRenderingIntent::Perceptual: return "A2B0";
    case IccRenderingIntent::Saturation: return "A2B2";
    default: return "A2B1";
  }
}

const char* BToATag(IccRenderingIntent intent) {
  switch (intent) {
    case IccRenderingIntent::Perceptual: return "B2A0";
    case IccRenderingIntent::Saturation: return "B2A2";
    default: return "B2A1";
  }
}

// The value starts after an 8-byte header and takes three 4-byte fixed-point numbers, hence the
// minimum of 20 bytes.
IccXyz ColumnXyz(const IccProfile& profile, const char* signatur) {
  const icc::IccLeser tag(profile.TagData(signatur));
  if (tag.Groesse() < 20 || tag.Ascii(0, 4) != "XYZ ")
    throw BeschaedigteDaten(std::string("Der Tag '") + signatur + "' ist kein XYZ-Wert.");
  return {tag.S15Fixed16(8), tag.S15Fixed16(12), tag.S15Fixed16(16)};
}

IccXyz DecodeLab(const double* out, bool alt) {
  const double ab = alt ? kAbAlt : 255.0;
  return IccColor::LabToXyz(out[0] * (alt ? kLabAlt : 100.0), out[1] * ab - 128, out[2] * ab - 128, IccColor::D50);
}

IccXyz DecodeXyz(const double* out) {
  // Full scale stands for 1 + 32767 / 32768, so a stored 32768 decodes to 1.0.
  constexpr double k = 65535.0 / 32768.0;
  return {out[0] * k, out[1] * k, out[2] * k};
}

double Klemme(double x) noexcept { return x > 0 ? (x < 1 ? x : 1) : 0; }

}  // namespace

std::optional<IccColorTransform> IccColorTransform::Create(const IccProfile& profile, IccRenderingIntent intent) {
  const auto daten = profile.TagData(AToBTag(intent));
  if (!daten.empty()) {
    // A table that raises UngueltigeDaten does not end the search: control leaves the block and
    // the matrix route below is tried.
    try {
      auto lut = IccMultiLut::Parse(daten);
      if (lut.get_OutputChannels() >= 3) {
        IccColorTransform t;
        t.channels_ = lut.get_InputChannels();
        t.connectionSpace_ = profile.get_ConnectionSpace();
        t.legacyLab_ = profile.get_MajorVersion() < 4;
        t.lut_ = std::make_shared<const IccMultiLut>(std::move(lut));
        return t;
      }
    } catch (const UngueltigeDaten&) {
    }
  }
  return FromMatrixTrc(profile);
}

std::optional<IccColorTransform> IccColorTransform::FromMatrixTrc(const IccProfile& profile) {
  if (profile.get_ColorSpace() != IccColorSpace::Rgb || !profile.get_HasMatrixTrc()) return std::nullopt;
  try {
    IccColorTransform t;
    t.curves_.push_back(IccToneCurve::Parse(profile.TagData("rTRC")));
    t.curves_.push_back(IccToneCurve::Parse(profile.TagData("gTRC")));
    t.curves_.push_back(IccToneCurve::Parse(profile.TagData("bTRC")));
    const IccXyz r = ColumnXyz(profile, "rXYZ");
    const IccXyz g = ColumnXyz(profile, "gXYZ");
    const IccXyz b = ColumnXyz(profile, "bXYZ");
    // Rows are X, Y and Z and columns are the three colorants, so each row sums to that component
    // of device white.
    t.matrix_ = {r.X, g.X, b.X, r.Y, g.Y, b.Y, r.Z, g.Z, b.Z};
    IccColor::Invert(t.matrix_);
    t.channels_ = 3;
    t.connectionSpace_ = IccColorSpace::Xyz;
    t.legacyLab_ = profile.get_MajorVersion() < 4;
    return t;
  } catch (const UngueltigeDaten&) {
    return std::nullopt;
  }
}

IccXyz IccColorTransform::ToConnectionSpace(std::span<const double> values) const {
  if (values.size() != static_cast<std::size_t>(channels_))
    throw ArgumentFehler("Der Geraetewert braucht " + std::to_string(channels_) + " Kanaele, geliefert wurden " +
                             std::to_string(values.size()) + ".",
                         "device");
  if (lut_) {
    // Only the first three outputs are decoded; Create has made sure that there are at least that
    // many.
    double aus[16];
    lut_->EvaluateInto(values, std::span<double>(aus, 16));
    return connectionSpace_ == IccColorSpace::Lab ? DecodeLab(aus, legacyLab_) : DecodeXyz(aus);
  }
  // The channel check above matters here too: without a table channels_ is 3, which makes the
  // three indexed values exist.
  return IccColor::MultiplyVector(matrix_, curves_[0].Evaluate(values[0]), curves_[1].Evaluate(values[1]),
                                  curves_[2].Evaluate(values[2]));
}

std::optional<IccBackwardTransform> IccBackwardTransform::Create(const IccProfile& profile,
                                                                 IccRenderingIntent intent) {
  const auto daten = profile.TagData(BToATag(intent));
  if (daten.empty()) return std::nullopt;
  try {
    IccBackwardTransform t;
    t.lut_ = std::make_shared<const IccMultiLut>(IccMultiLut::Parse(daten));
    t.connectionSpace_ = profile.get_ConnectionSpace();
    t.legacyLab_ = profile.get_MajorVersion() < 4;
    return t;
  } catch (const UngueltigeDaten&) {
    return std::nullopt;
  }
}

std::vector<double> IccBackwardTransform::FromConnectionSpace(double x, double y, double z) const {
  std::vector<double> aus(static_cast<std::size_t>(lut_->get_OutputChannels()));
  FromConnectionSpace(x, y, z, aus);
  return aus;
}

void IccBackwardTransform::FromConnectionSpace(double x, double y, double z, std::span<double> out) const {
  double kodiert[3];
  if (connectionSpace_ == IccColorSpace::Lab) {
    const IccLab lab = IccColor::XyzToLab(x, y, z, IccColor::D50);
    kodiert[0] = lab.L / (legacyLab_ ? kLabAlt : 100.0);
    const double ab = legacyLab_ ? kAbAlt : 255.0;
    kodiert[1] = (lab.A + 128) / ab;
    kodiert[2] = (lab.B + 128) / ab;
  } else {
    constexpr double k = 32768.0 / 65535.0;
    kodiert[0] = x * k;
    kodiert[1] = y * k;
    kodiert[2] = z * k;
  }
  // Out-of-range colours are cut per component before the lookup: with the version 4 encoding an a
  // of 200 becomes 328 / 255, about 1.29, and is cut to 1. NaN becomes 0.
  for (double& v : kodiert) v = Klemme(v);
  lut_->EvaluateInto(kodiert, out);
}

std::optional<IccColorConverter> IccColorConverter::Create(const IccProfile& source, const IccProfile& destination,
                                                           IccRenderingIntent intent) {
  // The same intent selects the A2B tag of the source and the B2A tag of the destination; the
  // destination is not parsed when the source already fails.
  auto vor = IccColorTransform::Create(source, intent);
  if (!vor) return std::nullopt;
  auto rueck = IccBackwardTransform::Create(destination, intent);
  if (!rueck) return std::nullopt;
  return IccColorConverter(std::move(*vor), std::move(*rueck));
}

}  // namespace ostrel::imaging
