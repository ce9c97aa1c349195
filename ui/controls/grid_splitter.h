#pragma once
// A thumb in a grid cell that resizes the two rows or columns beside it: live while
// dragged, or once at the end behind a preview bar in the overlay layer; the arrow
// keys move it by KeyboardIncrement and Escape cancels a drag.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>

#include "ui/controls/thumb.h"
#include "ui/input/overlay_ebene.h"
#include "ui/layout/grid.h"

namespace ostrel::ui {

enum class GridResizeDirection : std::uint8_t { Auto = 0, Columns = 1, Rows = 2 };
enum class GridResizeBehavior : std::uint8_t {
  BasedOnAlignment = 0,
  CurrentAndNext = 1,
  PreviousAndCurrent = 2,
  PreviousAndNext = 3
};
std::string_view NameVon(GridResizeDirection r) noexcept;
std::string_view NameVon(GridResizeBehavior r) noexcept;

class GridSplitter : public Thumb {
  OSTREL_KLASSE(GridSplitter, Thumb)

 public:
  static OstrelProperty<GridResizeDirection>* const ResizeDirectionProperty;
  static OstrelProperty<GridResizeBehavior>* const ResizeBehaviorProperty;
  static OstrelProperty<bool>* const ShowsPreviewProperty;
  static OstrelProperty<StylePtr>* const PreviewStyleProperty;
  static OstrelProperty<double>* const DragIncrementProperty;
  static OstrelProperty<double>* const KeyboardIncrementProperty;
  static const OstrelPropertyKey<bool>* const IstSpaltenTeilerPropertyKey;
  static const OstrelProperty<bool>* const IstSpaltenTeilerProperty;

  // The widening of the hit area is at most this on each side; the theme size is
  // taken up to 1000.
  static constexpr double HoechsteVerbreiterung = 8;
  static constexpr double HoechsteTreffergroesse = 1000;
  // The splitter role of the accessibility layer.
  static constexpr std::int32_t Teilerrolle = 34;

  // The preview bar and its overlay entry.
  class Vorschauleiste : public Control {
    OSTREL_KLASSE(Vorschauleiste, Control)

   public:
    Vorschauleiste();
    ControlTemplatePtr get_StandardVorlage() const override;
  };
  class VorschauEintrag : public OverlayEintrag {
    OSTREL_KLASSE(VorschauEintrag, OverlayEintrag)

   public:
    using OverlayEintrag::OverlayEintrag;
  };

  // What a drag or a key step works on.
  struct Kontext {
    std::weak_ptr<Visual> Raster;
    std::shared_ptr<DefinitionBase> Erste;
    std::shared_ptr<DefinitionBase> Zweite;
    double ErsteGroesse = 0;
    double ZweiteGroesse = 0;
    double KleinsterVersatz = 0;
    double GroessterVersatz = 0;
    double GroesstePosition = std::numeric_limits<double>::infinity();
    bool Spalten = false;
    std::int32_t Art = 0;  // 0 both star, 1 first not star, 2 first star and second not
    GridLength ErsteLaenge;
    GridLength ZweiteLaenge;
  };

  // The preview fallback: grey 0x80 at alpha 0x80; the theme keys "Theme.TeilerVorschau"
  // and "Theme.TeilerTreffer".
  static const graphics::BrushPtr& Vorschaupinsel();
  static const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>& TeilerVorschau();
  static const std::shared_ptr<const RessourcenSchluessel<double>>& TeilerTreffer();

  GridSplitter();
  ~GridSplitter() override;

  // Optional hooks of an owning control: a veto on the first track's new size, and a
  // call after every completed move.
  std::function<bool(double ersteGroesse)> PruefeVerschiebung;
  std::function<void()> Verschoben;

  bool SpaltenRichtung(double width, double height) const;
  bool SpaltenRichtung() const { return SpaltenRichtung(get_Lage().Width, get_Lage().Height); }
  GridResizeBehavior WirksamesVerhalten(bool spalten) const;

  graphics::Size ArrangeOverride(double width, double height) override;
  CursorPtr get_StandardCursor() const override;
  bool HitTestCore(double x, double y) override;

  bool Ermittle(Kontext& k) const;
  static bool Gehoert(const Kontext& k);
  static void Setze(const Kontext& k, double erste, double zweite);
  static void Zuruecksetzen(const Kontext& k);
  bool Verschiebe(const Kontext& k, double versatz);
  bool LiesBereich(double& position, double& minimum, double& maximum) const;
  void SetzeBereich(double position);

  void ZiehenBeginnt(ZiehArgs& e);
  void Gezogen(ZiehArgs& e);
  void ZiehenEnde(ZiehArgs& e);
  void Taste(KeyEventArgs& e);
  void Bewege(double versatz);

  void OeffneVorschau();
  void AktualisiereVorschau();
  void SchliesseVorschau();

  bool get_KontextGueltig() const noexcept { return gueltig_; }
  bool get_ZeigtVorschau() const noexcept { return vorschau_; }
  const std::shared_ptr<VorschauEintrag>& get_Vorschau() const noexcept { return eintrag_; }
  double get_Versatz() const noexcept { return versatz_; }

 private:
  Kontext kontext_;
  bool gueltig_ = false;
  double versatz_ = 0;
  bool bewegt_ = false;
  bool vorschau_ = false;
  std::shared_ptr<VorschauEintrag> eintrag_;
};

}  // namespace ostrel::ui
