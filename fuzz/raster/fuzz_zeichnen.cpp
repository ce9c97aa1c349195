// Drawing lists built from bytes reach the rasteriser: NaN, huge and degenerate
// geometry, every brush and pen kind, unbalanced pushes, clips, opacity masks and
// blend modes. Nothing may crash, and no pixel outside the clip rectangle may change.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "base/fehler.h"
#include "graphics/pfadbauer.h"
#include "graphics/zeichenliste.h"
#include "raster/rasterisierer.h"

using namespace ostrel::graphics;

namespace {

// Turns the input into a drawing list, renders it once onto a 40 x 40 surface and aborts if a
// pixel outside the clip has changed. A single byte reader goes by reference through the builders,
// which call one another for geometry, brushes, pens and nested mask lists, so each read shifts
// the meaning of the bytes after it. An exhausted reader yields zeros and the list then stops
// growing, so short inputs still reach the rasteriser. A brush, pen or glyph run that the library
// refuses leaves its field null or unset, and the command still joins the list.
class Leser {
 public:
  Leser(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool Leer() const { return i_ >= n_; }
  std::uint8_t Byte() { return i_ < n_ ? d_[i_++] : 0; }
  // Bytes below 240 give a coordinate near the surface, from -49.2 to about 49.8, with a second
  // byte as the fraction: 130 and 128 give 10 * 0.41 + 0.5 = 4.6. The 16 values from 240 up pick
  // from 12 special numbers without a second byte, so the first four come up twice.
  double Zahl() {
    static const double besondere[] = {std::numeric_limits<double>::quiet_NaN(),
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       1e300, -1e300, 1e7, -1e7, 16777216.5, 1e-300, 0.0005, 2e9, -2e9};
    const std::uint8_t b = Byte();
    if (b < 240) return (b - 120) * 0.41 + Byte() / 256.0;
    return besondere[(b - 240) % std::size(besondere)];
  }

 private:
  const std::uint8_t* d_;
  std::size_t n_;
  std::size_t i_ = 0;
};

class Schrift final : public IGlyphTypeface {
 public:
  explicit Schrift(GeometryPtr g) : g_(std::move(g)) {}
  // Ids divisible by 3 have no outline and the others share one geometry, so a single run can mix
  // both: 6 fails, 7 succeeds.
  bool TryGetGlyphOutline(std::uint32_t glyph, GeometryPtr& umriss) const override {
    umriss = glyph % 3 ? g_ : nullptr;
    return umriss != nullptr;
  }

 private:
  GeometryPtr g_;
};

GeometryPtr Geometrie(Leser& l) {
  PathBuilder b;
  // With n = 0 the figure is a lone point, closed or open depending on a later byte.
  const int n = l.Byte() % 12;
  b.MoveTo(l.Zahl(), l.Zahl());
  for (int i = 0; i < n; ++i) {
    switch (l.Byte() % 6) {
      case 0: b.QuadraticTo(l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl()); break;
      case 1: b.CubicTo(l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl()); break;
      case 2:
        b.Close();
        b.MoveTo(l.Zahl(), l.Zahl());
        break;
      case 3: b.MoveTo(l.Zahl(), l.Zahl()); break;
      default: b.LineTo(l.Zahl(), l.Zahl()); break;
    }
  }
  if (l.Byte() % 2) b.Close();
  return b.Build(l.Byte() % 2 ? FillRule::Nonzero : FillRule::EvenOdd);
}

Color Farbe(Leser& l) { return {l.Byte(), l.Byte(), l.Byte(), l.Byte()}; }

BrushPtr Pinsel(Leser& l);

// Brushes refuse what their constructors check (stop offsets must be finite).
BrushPtr Geprueft(Leser& l) {
  try {
    return Pinsel(l);
  } catch (const ostrel::Fehler&) {
    return nullptr;
  }
}

BrushPtr Pinsel(Leser& l) {
  // Both stops are read before the kind is chosen, so null, mesh and solid brushes use up these
  // bytes too.
  const std::vector<GradientStop> stops = {{l.Zahl(), Farbe(l)}, {l.Zahl(), Farbe(l)}};
  switch (l.Byte() % 6) {
    case 0: return nullptr;
    case 1: return std::make_shared<const LinearGradientBrush>(stops, Point{l.Zahl(), l.Zahl()}, Point{l.Zahl(), l.Zahl()});
    case 2:
      return std::make_shared<const RadialGradientBrush>(stops, Point{l.Zahl(), l.Zahl()}, Point{l.Zahl(), l.Zahl()},
                                                         l.Zahl(), l.Zahl(), l.Zahl());
    case 3: {
      std::vector<MeshTriangle> d;
      for (int i = l.Byte() % 4; i > 0; --i)
        d.push_back({{l.Zahl(), l.Zahl()}, Farbe(l), {l.Zahl(), l.Zahl()}, Farbe(l), {l.Zahl(), l.Zahl()}, Farbe(l)});
      return std::make_shared<const MeshGradientBrush>(std::move(d));
    }
    default: return std::make_shared<const SolidColorBrush>(Farbe(l));
  }
}

PenPtr Stift(Leser& l) {
  if (l.Byte() % 3 == 0) return nullptr;
  std::vector<double> striche;
  // fabs only drops the sign: NaN and infinity still reach the pen's constructor, whose refusal
  // becomes a null pen.
  for (int i = l.Byte() % 4; i > 0; --i) striche.push_back(std::fabs(l.Zahl()));
  try {
    return std::make_shared<const Pen>(std::make_shared<const SolidColorBrush>(Farbe(l)), std::fabs(l.Zahl()),
                                       static_cast<PenLineJoin>(l.Byte() % 3), static_cast<PenLineCap>(l.Byte() % 3),
                                       1 + std::fabs(l.Zahl()), striche, l.Zahl());
  } catch (const ostrel::Fehler&) {
    return nullptr;
  }
}

std::shared_ptr<const DrawingList> Liste(Leser& l, int tiefe);

DrawingCommand Befehl(Leser& l, int tiefe) {
  DrawingCommand c;
  switch (l.Byte() % 10) {
    case 0:
    case 1:
      c.Kind = DrawingCommandKind::DrawGeometry;
      c.Geometry = Geometrie(l);
      c.Brush = Geprueft(l);
      c.Pen = Stift(l);
      break;
    case 2:
      c.Kind = DrawingCommandKind::PushTransform;
      c.Transform = {l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl()};
      break;
    case 3:
      c.Kind = DrawingCommandKind::PushClip;
      c.Geometry = Geometrie(l);
      break;
    case 4:
      // Gives kind 3, 7 or 8. The second byte is read only if the first is not divisible by 3:
      // bytes 1 and 2 give 3 + 5 = 8.
      c.Kind = static_cast<DrawingCommandKind>(3 + (l.Byte() % 3 == 0 ? 0 : l.Byte() % 2 ? 4 : 5));
      c.Opacity = l.Zahl();
      c.Blend = static_cast<BlendMode>(l.Byte() % 18);
      // The depth test bounds the recursion: lists exist at depths 0, 1 and 2, and a mask command
      // at depth 2 keeps its default Mask.
      if (c.Kind == DrawingCommandKind::PushOpacityMask && tiefe < 2)
        c.Mask = std::make_shared<const OpacityMask>(Liste(l, tiefe + 1), l.Byte() % 2);
      break;
    case 5:
    // Pops ignore whether a push is open, so a list may pop too often or end with pushes still
    // open.
    case 6: c.Kind = DrawingCommandKind::Pop; break;
    case 7: {
      c.Kind = DrawingCommandKind::DrawGlyphRun;
      const std::uint32_t ids[] = {l.Byte(), l.Byte(), l.Byte()};
      const Point lagen[] = {{l.Zahl(), l.Zahl()}, {l.Zahl(), l.Zahl()}, {l.Zahl(), l.Zahl()}};
      try {
        // The arguments are read before the constructor runs, so a refusal leaves the reader where
        // success would have left it.
        c.GlyphRun = std::make_shared<const GlyphRun>(std::make_shared<const Schrift>(Geometrie(l)), ids, lagen,
                                                      std::fabs(l.Zahl()) + 0.01, l.Zahl(), l.Zahl());
      } catch (const ostrel::Fehler&) {
      }
      c.Brush = Geprueft(l);
      break;
    }
    case 8: {
      c.Kind = DrawingCommandKind::DrawImage;
      const int w = 1 + l.Byte() % 5, h = 1 + l.Byte() % 5;
      std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
      for (auto& p : px) {
        const std::uint32_t a = l.Byte();
        // Colours are premultiplied, so no channel exceeds alpha: alpha 128 and byte 200 give 200
        // * 128 / 255 = 100.
        p = a << 24 | (l.Byte() * a / 255) << 16 | (l.Byte() * a / 255) << 8 | (l.Byte() * a / 255);
      }
      c.Image = BitmapSource::Create(w, h, px, 96, 96);
      const Rect r{l.Zahl(), l.Zahl(), l.Zahl(), l.Zahl()};
      c.Geometry = PathGeometry::Rectangle(r);
      // Maps the unit square onto r, the same rectangle that serves as the geometry.
      c.Transform = {r.Width, 0, 0, r.Height, r.X, r.Y};
      c.Scaling = static_cast<BitmapScalingMode>(l.Byte() % 4);
      break;
    }
    default: c.Kind = static_cast<DrawingCommandKind>(l.Byte() % 2 ? 200 : 201); break;
  }
  return c;
}

std::shared_ptr<const DrawingList> Liste(Leser& l, int tiefe) {
  std::vector<DrawingCommand> befehle;
  // Nested mask lists draw on the same reader, so a mask can use up the bytes that would have fed
  // the outer list.
  for (int n = 0; n < 24 && !l.Leer(); ++n) befehle.push_back(Befehl(l, tiefe));
  return std::make_shared<const DrawingList>(std::move(befehle));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Leser l(daten, groesse);
  constexpr int Seite = 40;
  // The origin runs from -5 to 44 and the size from 0 to 44, so the clip can be empty, overlap an
  // edge or miss the surface entirely.
  const ostrel::raster::PixelRechteck clip{l.Byte() % 50 - 5, l.Byte() % 50 - 5, l.Byte() % 45, l.Byte() % 45};
  const double skala = 0.25 + (l.Byte() % 16) * 0.25;
  const auto liste = Liste(l, 0);
  ostrel::raster::PixelFlaeche f(Seite, Seite);
  // Each pixel starts with a different value, so a pixel copied from a neighbour shows up as well
  // as a painted one.
  for (std::size_t i = 0; i < f.get_Pixel().size(); ++i) f.get_Pixel()[i] = 0x80402010u + static_cast<std::uint32_t>(i);
  // One rasteriser serves all inputs of the process, so whatever state it keeps carries over, even
  // from a drawing that was refused.
  static ostrel::raster::Rasterisierer r;
  try {
    r.Zeichne(*liste, f, clip, skala);
  } catch (const ostrel::Fehler&) {
  }
  // The check also runs after a refusal, so partial drawing must respect the clip too. With X = -5
  // and width 20, columns 0 to 14 may change and column 15 onwards may not.
  const auto innen = clip.Schnitt(f.get_Gesamt());
  for (int y = 0; y < Seite; ++y)
    for (int x = 0; x < Seite; ++x) {
      const bool drin = x >= innen.X && x < innen.get_Rechts() && y >= innen.Y && y < innen.get_Unten();
      if (!drin && f.get_Pixel()[y * Seite + x] != 0x80402010u + static_cast<std::uint32_t>(y * Seite + x)) std::abort();
    }
  return 0;
}
