/*
 * Builds bitmaps and refuses bad input before one exists. Still images come from the public
 * constructor, which shares the caller's array, or from Create, which copies the pixels first.
 * CreateAnimated checks a list of frames and passes it to the private constructor, which checks
 * nothing itself. An animation is thus a bitmap that shows its first frame's pixels and carries
 * the whole list.
 */
#include "graphics/bild.h"

#include "base/druckform.h"
#include "base/fehler.h"
#include "graphics/pruefung_intern.h"

namespace ostrel::graphics {

namespace {
// One empty list shared by the still images, so frames_ is not null and get_Frames can dereference
// it without a test.
const Liste<BitmapFrame>& KeineBilder() {
  static const Liste<BitmapFrame> leer = MacheListe<BitmapFrame>();
  return leer;
}
}  // namespace

std::string BitmapFrame::ToString() const {
  return Druckform("BitmapFrame").Feld("Image", Image ? "BitmapSource" : "").Feld("Duration", Duration).Fertig();
}

std::string_view NameVon(BitmapScalingMode modus) noexcept {
  switch (modus) {
    case BitmapScalingMode::Unspecified: return "Unspecified";
    case BitmapScalingMode::NearestNeighbor: return "NearestNeighbor";
    case BitmapScalingMode::Linear: return "Linear";
    case BitmapScalingMode::HighQuality: return "HighQuality";
  }
  return "?";
}

std::string_view NameVon(Stretch art) noexcept {
  switch (art) {
    case Stretch::None: return "None";
    case Stretch::Fill: return "Fill";
    case Stretch::Uniform: return "Uniform";
    case Stretch::UniformToFill: return "UniformToFill";
  }
  return "?";
}

// The sides may pass while the product fails: 20,000 × 10,000 gives 200,000,000 pixels, above the
// limit. A 4 × 3 image with 11 pixels is refused too, as the count must match exactly.
void BitmapSource::PruefeGroesse(std::int64_t width, std::int64_t height, std::int64_t count) {
  // Each factor is bounded first, so the 64-bit product cannot overflow.
  if (width > 0 && height > 0 && width <= HoechstensPixel && height <= HoechstensPixel &&
      width * height <= HoechstensPixel && count == width * height)
    return;
  throw BereichsFehler("breite", std::to_string(width) + " × " + std::to_string(height),
                       "Unzulässiges Bild " + std::to_string(width) + " × " + std::to_string(height) + " mit " +
                           std::to_string(count) + " Pixeln.");
}

void BitmapSource::PruefeDpi(const char* name, double value) {
  if (value >= KleinsteDpi && value <= GroessteDpi) return;  // NaN fails both
  throw BereichsFehler(name, ZahlText(value), "Unzulässige Auflösung " + ZahlText(value) + " DPI.");
}

BitmapSource::BitmapSource(std::int32_t width, std::int32_t height, Pixelfeld pixels, double dpiX, double dpiY)
    : breite_(width), hoehe_(height), pixel_(std::move(pixels)), dpiX_(dpiX), dpiY_(dpiY), frames_(KeineBilder()) {
  // The checks read the member because the parameter has been moved from, and the null test comes
  // first because the next line dereferences the array.
  PruefeNichtNull(pixel_, "pixels");
  PruefeGroesse(width, height, static_cast<std::int64_t>(pixel_->size()));
  PruefeDpi("dpiX", dpiX);
  PruefeDpi("dpiY", dpiY);
}

// Relies on CreateAnimated having checked the frames. The pixel array is shared with the first
// frame, but anhang_ starts empty, so data derived for that frame is not carried over.
BitmapSource::BitmapSource(const BitmapSource& erstes, Liste<BitmapFrame> frames, std::int32_t loopCount)
    : breite_(erstes.breite_),
      hoehe_(erstes.hoehe_),
      pixel_(erstes.pixel_),
      dpiX_(erstes.dpiX_),
      dpiY_(erstes.dpiY_),
      frames_(std::move(frames)),
      loopCount_(loopCount) {}

BitmapPtr BitmapSource::Create(std::int32_t width, std::int32_t height, std::span<const std::uint32_t> pixels,
                               double dpiX, double dpiY) {
  // Checked before the copy, so a refused size allocates nothing; the constructor then repeats the
  // checks.
  PruefeGroesse(width, height, static_cast<std::int64_t>(pixels.size()));
  PruefeDpi("dpiX", dpiX);
  PruefeDpi("dpiY", dpiY);
  return std::make_shared<const BitmapSource>(
      width, height, std::make_shared<std::vector<std::uint32_t>>(pixels.begin(), pixels.end()), dpiX, dpiY);
}

BitmapPtr BitmapSource::CreateAnimated(const Liste<BitmapFrame>& frames, std::int32_t loopCount) {
  if (!frames) throw NullArgumentFehler("frames");
  if (loopCount < 0) WirfNegativ("loopCount", loopCount);
  if (frames->empty()) throw ArgumentFehler("Eine Bildfolge braucht mindestens ein Bild.", "frames");
  // The loop checks the same list that the new bitmap will hold, not the caller's.
  auto kopie = MacheListe(*frames);
  const BitmapSource* erstes = nullptr;
  for (const BitmapFrame& f : *kopie) {
    if (!f.Image) throw NullArgumentFehler("frames");
    // A plain pointer is enough: the list's frames own the image, and they outlive the constructor
    // call below.
    if (!erstes) erstes = f.Image.get();
    // Only the sizes must agree. Resolutions may differ, and the animation takes the first
    // frame's.
    if (f.Image->breite_ != erstes->breite_ || f.Image->hoehe_ != erstes->hoehe_)
      throw ArgumentFehler("Alle Bilder einer Folge müssen gleich gross sein.", "frames");
    if (f.Duration <= Zeitspanne())
      throw BereichsFehler("frames", f.Duration.ToString(), "Jedes Bild braucht eine Dauer über 0.");
  }
  // The constructor is private, so make_shared cannot reach it.
  return BitmapPtr(new BitmapSource(*erstes, std::move(kopie), loopCount));
}

}  // namespace ostrel::graphics
