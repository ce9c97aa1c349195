#pragma once
// Records what an element draws. Closing yields a drawing list: a new immutable one, or
// the reusable list that Open was given, which then takes over the commands. Belongs to
// the UI thread; every refused call leaves the recording unchanged.

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/zeichenliste.h"

namespace ostrel::graphics {

class DrawingContext final {
 public:
  DrawingContext() = default;
  DrawingContext(const DrawingContext&) = delete;
  DrawingContext& operator=(const DrawingContext&) = delete;

  // Starts re-recording into a reusable list, which shows its previous commands until Close.
  void Open(const DrawingListPtr& reusable);
  // Refused while pushes are open ("<n> Push ohne passendes Pop."); the recording stays.
  DrawingListPtr Close();

  void DrawGeometry(const BrushPtr& brush, const PenPtr& pen, const GeometryPtr& geometry);
  void DrawRectangle(const BrushPtr& brush, const PenPtr& pen, const Rect& rect);
  void DrawRoundedRectangle(const BrushPtr& brush, const PenPtr& pen, const Rect& rect, double radiusX,
                            double radiusY);
  void DrawLine(const PenPtr& pen, Point point0, Point point1);
  void DrawGlyphRun(const BrushPtr& brush, const GlyphRunPtr& glyphRun);
  void DrawImage(const ImagePtr& imageSource, const Rect& rect, BitmapScalingMode scalingMode);
  // Copies all commands of another list into this recording.
  void DrawDrawing(const std::shared_ptr<const DrawingList>& drawing);
  // In reference mode, the copy between VerweisAnfang and VerweisEnde brackets, so that a
  // consumer keeping lists of its own recognises each element's sub-list.
  void DrawVerweis(const std::shared_ptr<const DrawingList>& drawing);

  void PushTransform(const Matrix& transform);
  void PushClip(const GeometryPtr& clip);
  void PushClip(const Rect& rect);
  // NaN and values below 0 become 0, values above 1 become 1.
  void PushOpacity(double opacity);
  void Pop();

  // True while the current transform mirrors the start orientation.
  bool get_IstGespiegelt() const noexcept { return gespiegelt_ != (spiegel_.size() % 2 == 1); }
  // The image to record: an animated bitmap's current frame when a chooser is set.
  ImagePtr Jetzt(const ImagePtr& image) const;

  bool get_Gespiegelt() const noexcept { return gespiegelt_; }
  void set_Gespiegelt(bool wert) noexcept { gespiegelt_ = wert; }
  IBildfolgenWahl* get_Bildfolgenwahl() const noexcept { return bildfolgenwahl_; }
  void set_Bildfolgenwahl(IBildfolgenWahl* wahl) noexcept { bildfolgenwahl_ = wahl; }
  bool get_Verweismodus() const noexcept { return verweismodus_; }
  void set_Verweismodus(bool wert) noexcept { verweismodus_ = wert; }

  std::int32_t get_Tiefe() const noexcept { return tiefe_; }

 private:
  bool IstUntaetig() const noexcept { return !offen_ && befehle_.empty() && tiefe_ == 0; }
  GeometryPtr Rechteck(const Rect& rect);
  void PruefeListe(const std::shared_ptr<const DrawingList>& drawing) const;
  DrawingCommand& Neu(DrawingCommandKind art);
  void Geschoben() { ++tiefe_; }

  std::vector<DrawingCommand> befehle_;
  DrawingListPtr offen_;
  std::int32_t tiefe_ = 0;
  std::vector<std::int32_t> spiegel_;
  bool gespiegelt_ = false;
  IBildfolgenWahl* bildfolgenwahl_ = nullptr;
  bool verweismodus_ = false;
};

}  // namespace ostrel::graphics
