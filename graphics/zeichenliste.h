#pragma once
// Drawing lists: the one interface between elements and renderers. A list is a flat
// array of commands with bracketed pushes and pops. Immutable lists never change and are
// read from any thread; reusable lists are re-recorded by their element every frame,
// reusing their command array and a pool of own geometries, so redrawing allocates
// nothing once the sizes have settled.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/bild.h"
#include "graphics/deckmaske.h"
#include "graphics/geometrie.h"
#include "graphics/glyphen.h"
#include "graphics/mischmodus.h"
#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "graphics/stift.h"

namespace ostrel::graphics {

enum class DrawingCommandKind : std::uint8_t {
  DrawGeometry = 0,
  PushTransform = 1,
  PushClip = 2,
  PushOpacity = 3,
  Pop = 4,
  DrawGlyphRun = 5,
  DrawImage = 6,
  PushBlendMode = 7,     // not recorded by DrawingContext; every consumer accepts it
  PushOpacityMask = 8,   // likewise
  VerweisAnfang = 200,   // start of a referenced list: consumers skip every kind above 8
  VerweisEnde = 201,
};

std::string_view NameVon(DrawingCommandKind art) noexcept;

// The last kind consumers execute; every kind above it is a bracket they skip.
inline constexpr DrawingCommandKind LetzteAusgefuehrteArt = DrawingCommandKind::PushOpacityMask;

class DrawingList;

struct DrawingCommand {
  DrawingCommandKind Kind = DrawingCommandKind::DrawGeometry;
  GeometryPtr Geometry;
  BrushPtr Brush;
  PenPtr Pen;
  Matrix Transform = Matrix::Identity;
  double Opacity = 1;
  GlyphRunPtr GlyphRun;
  ImagePtr Image;
  BitmapScalingMode Scaling = BitmapScalingMode::Unspecified;
  BlendMode Blend = BlendMode::Normal;
  MaskPtr Mask;
  // Only on VerweisAnfang; compared, not printed.
  std::shared_ptr<const DrawingList> Verweis;

  friend bool operator==(const DrawingCommand& a, const DrawingCommand& b) noexcept {
    return a.Kind == b.Kind && a.Geometry == b.Geometry && a.Brush == b.Brush && a.Pen == b.Pen &&
           a.Transform == b.Transform && ZahlGleich(a.Opacity, b.Opacity) && a.GlyphRun == b.GlyphRun &&
           a.Image == b.Image && a.Scaling == b.Scaling && a.Blend == b.Blend && a.Mask == b.Mask &&
           a.Verweis == b.Verweis;
  }
  std::string ToString() const;
};

using DrawingListPtr = std::shared_ptr<DrawingList>;

class DrawingList final {
 public:
  // Stands for bounds that cannot be computed finitely; no bounds are ever NaN.
  static constexpr Rect Unbegrenzt{-1e15, -1e15, 2e15, 2e15};

  // An immutable list over the given commands.
  explicit DrawingList(std::vector<DrawingCommand> befehle);
  DrawingList(const DrawingList&) = delete;
  DrawingList& operator=(const DrawingList&) = delete;

  static DrawingListPtr CreateReusable();
  // The one immutable list without commands.
  static const std::shared_ptr<const DrawingList>& Empty();

  std::span<const DrawingCommand> get_Commands() const noexcept { return {befehle_.data(), anzahl_}; }
  bool get_Wiederverwendbar() const noexcept { return wiederverwendbar_; }
  // Each recording into a reusable list counts one version; bounds are computed once a version.
  std::int64_t get_Version() const noexcept { return version_; }

  // The bounds of all commands in the list's own space; cached per version.
  Rect Grenzen() const;
  // The next own geometry of the running recording: the n-th pooled shape of one
  // recording reuses the n-th of the previous one when it has that form.
  const EigeneGeometriePtr& EigeneGeometrie(Form form);
  // Takes over the commands of a finished recording (moving them out of befehle).
  void Uebernimm(std::span<DrawingCommand> befehle);

  // The bounds walk and its operations.
  static Rect Berechne(std::span<const DrawingCommand> befehle);
  // The box of a run's glyphs under t, walked glyph by glyph as Berechne does for a run
  // it has not met; false when a glyph has no finite box.
  static bool Laufgrenzen(const GlyphRun& lauf, const Matrix& t, Rect& grenzen);
  // The axis-aligned box of r's corners under m; false when an edge is not finite.
  static bool Lege(const Matrix& m, const Rect& r, Rect& box) noexcept;
  static Rect Weite(const Rect& r, double e) noexcept { return {r.X - e, r.Y - e, r.Width + 2 * e, r.Height + 2 * e}; }
  static Rect Vereinige(const Rect& a, const Rect& b) noexcept;
  // Converts a width widened in device space back to local units along the direction
  // the matrix shrinks most; infinity when it cannot.
  static double Streckungsverhaeltnis(const Matrix& m) noexcept;

 private:
  friend class DrawingContext;
  struct Wiederverwendbar {};
  explicit DrawingList(Wiederverwendbar);

  std::vector<DrawingCommand> befehle_;  // may be longer than anzahl_
  std::size_t anzahl_ = 0;
  std::vector<EigeneGeometriePtr> pool_;
  std::size_t poolIndex_ = 0;
  std::int64_t version_ = 0;
  bool wiederverwendbar_ = false;
  // A closed immutable list is measured from any thread: every thread computes the same
  // value, published by the cached version.
  mutable std::atomic<std::int64_t> grenzenVersion_{-1};
  mutable std::atomic<double> grenzen_[4]{};  // x, y, width, height (atomares_rechteck_intern.h)
};

}  // namespace ostrel::graphics
