/*
 * Scroll requests from the wheel, a finger, the bars, inertia and bring-into-view meet in
 * ScrolleZu, which clamps the target and stores it or hands it to the content. The next
 * ArrangeOverride places the content, updates the bars and raises ScrollChanged if something
 * changed. The offset lives in versatz_ for ordinary content, or in the content itself when it
 * implements IVerschiebendeKinder, so it is read through get_Offset. A pan runs from FingerAuf
 * through FingerBewegt to FingerAb, which may start inertia that Takt continues until the speed
 * runs out.
 */
#pragma once
// Shows one content element through a viewport, moved by an offset that stays in the
// scrollable range, with bars kept above the content. A scroll layer lets the
// renderer shift rendered pixels instead of drawing the content again.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/core/ereignis_args.h"
#include "ui/core/routed_event.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/input/finger_schieber.h"
#include "ui/core/framework_element.h"
#include "ui/layout/bildlaufleiste.h"
#include "ui/layout/verschiebeebene.h"

namespace ostrel::ui {

// Disabled alone switches scrolling off for an axis; the other three differ only in when a bar is
// shown. The values must stay 0 to 3, the range the property check accepts.
enum class ScrollBarVisibility : std::uint8_t { Disabled = 0, Auto = 1, Hidden = 2, Visible = 3 };
std::string_view NameVon(ScrollBarVisibility s) noexcept;

class ScrollChangedEventArgs : public RoutedEventArgs {
  OSTREL_KLASSE(ScrollChangedEventArgs, RoutedEventArgs)

 public:
  using RoutedEventArgs::RoutedEventArgs;
  double HorizontalOffset = 0, VerticalOffset = 0, ExtentWidth = 0, ExtentHeight = 0, ViewportWidth = 0,
         ViewportHeight = 0;
  double HorizontalChange = 0, VerticalChange = 0, ExtentWidthChange = 0, ExtentHeightChange = 0,
         ViewportWidthChange = 0, ViewportHeightChange = 0;
  // The six values and their changes since the previous report.
  void Setze(const double (&neu)[6], const double (&alt)[6]) noexcept;
};

// A content that scrolls its children itself (the list controls' virtualizing panel).
class IVerschiebendeKinder {
 public:
  // From the panel's coordinates into its scroll layer's.
  virtual graphics::Point get_KinderVersatz() const = 0;
  // Asked before a layer is created; with false the viewer goes on without one.
  virtual bool get_EbeneMoeglich() const = 0;
  // May change without the viewer being told; it compares the value at each arrange.
  virtual graphics::Point get_Offset() const = 0;
  // Only the vertical component counts; the panel clamps it.
  virtual void set_Offset(graphics::Point offset) = 0;
  virtual graphics::Size get_Extent() const = 0;

 protected:
  // Protected and not virtual: the content cannot be deleted through this interface, which the
  // viewer uses only as a view of it.
  ~IVerschiebendeKinder() = default;
};

class EingabeVerwaltung;

class ScrollViewer : public FrameworkElement, public ITaktTeilnehmer, public IFingerSchieber {
  OSTREL_KLASSE(ScrollViewer, FrameworkElement)

 public:
  // Input: wheel step, pan threshold, velocity limit and inertia rules.
  static constexpr double Radschritt = 48;
  // Units the finger must exceed on one axis before a pan starts; it is tested per axis, not as a
  // distance.
  static constexpr double Schwelle = 8;
  // Units per second on each axis.
  static constexpr double HoechsteGeschwindigkeit = 20'000;
  // Milliseconds between the last measured move and the release; at exactly 100 the speed still
  // counts.
  static constexpr std::int64_t Ruhezeit = 100;
  static constexpr double KleinsteGeschwindigkeit = 20;
  // Seconds. Together with the speed limit, one tick moves the content by at most 20000 * 0.1 =
  // 2000 units.
  static constexpr double GroessterSchritt = 0.1;
  static constexpr std::int32_t Leertakte = 16;
  static constexpr std::int32_t HoechsteInSichtTiefe = 24;
  // Bounds each walk up the visual parents; an ancestor further away counts as not found.
  static constexpr std::int32_t HoechsteSchritte = 1024;

  static OstrelProperty<ScrollBarVisibility>* const HorizontalScrollBarVisibilityProperty;
  static OstrelProperty<ScrollBarVisibility>* const VerticalScrollBarVisibilityProperty;
  static RoutedEvent<ScrollChangedEventArgs>* const ScrollChangedEvent;
  static constexpr double Kleinschritt = 16;

  ScrollViewer();
  ~ScrollViewer() override;

  UIElement* get_Content() const noexcept { return inhalt_; }
  void set_Content(UIElement* inhalt);

  graphics::Point get_Offset() const;
  const graphics::Size& get_Extent() const noexcept { return extent_; }
  const graphics::Size& get_Viewport() const noexcept { return viewport_; }
  void ScrolleZu(double x, double y);
  void ScrolleUm(double dx, double dy);
  void ScrollIntoView(double x, double y, double width, double height);
  // Works with the extent and viewport of the last arrange, so a change in content size takes
  // effect only after the next one.
  graphics::Point Begrenze(double x, double y, double behalteX, double behalteY) const;

  // The viewer's peer, through the per-type table the accessibility library fills.
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override;
  graphics::Size MeasureOverride(double width, double height) override;
  graphics::Size ArrangeOverride(double width, double height) override;

  // The scroll layer.
  Verschiebeebene* get_Ebene() const noexcept { return ebene_.get(); }
  void BereiteEbeneVor();
  void VerwirfEbene() noexcept;
  graphics::Point get_EbenenUrsprung() const;
  static graphics::Rect InInhalt(const Visual& element, const graphics::Rect& r);

  // ----- input (class handlers and inertia)
  void Rad(PointerWheelEventArgs& e);
  void FingerAuf(PointerEventArgs& e);
  void FingerBewegt(PointerEventArgs& e);
  void FingerAb(PointerEventArgs& e);
  void FangVerloren(PointerEventArgs& e);
  void BringeInSicht(RequestBringIntoViewEventArgs& e);
  // Returns true while further ticks are wanted, and false once the glide has ended or none was
  // running.
  bool Takt(std::int64_t zeit) override;
  bool SchiebtFinger(std::uint32_t zeiger) const override;
  // Asked by an outer viewer of those inside it before it takes the pointer for itself.
  bool SchiebtOderFaengt(const PointerEventArgs& e) const override;
  bool KannFangen(double dx, double dy) const;
  static bool HatWeg(double delta, double offset, double groesster) noexcept;
  bool InnererUebernimmt(const PointerEventArgs& e) const;
  bool InLeiste(const Visual* element) const;
  static bool IstImInhalt(const Visual* element, const Visual* inhalt);
  void HalteAn() noexcept;
  bool get_Traege() const noexcept { return traege_; }
  graphics::Point get_Geschwindigkeit() const noexcept { return geschwindigkeit_; }
  bool get_Schiebt() const noexcept { return schiebt_; }
  static std::int32_t get_InSichtTiefe() noexcept;

  bool get_OrdnetInhalt() const noexcept { return ordnetInhalt_; }
  // The bars, null until first needed: 0 vertical, 1 horizontal.
  FrameworkElement* Leiste(std::int32_t platz) const noexcept { return leisten_[platz].get(); }

 private:
  IVerschiebendeKinder* Selbstverschiebend() const noexcept;
  void OrdneInhaltAn(UIElement& inhalt, double x, double y, double width, double height);
  void MissLeisten(double width, double height);
  void OrdneLeisten(double width, double height);
  FrameworkElement* Leiste(std::int32_t platz, bool gezeigt, Orientation o, double width, double height);
  void NeueLeiste(std::int32_t platz, Orientation o);
  void Fuehre(FrameworkElement* leiste, double extent, double viewport, double offset);
  void LeistenNachOben();
  void MeldeBildlauf();

  // Not owned: a plain pointer that set_Content keeps in step with the visual children.
  UIElement* inhalt_ = nullptr;
  // Used only for ordinary content and clamped again at each arrange.
  graphics::Point versatz_;
  graphics::Size viewport_;
  graphics::Size extent_;
  std::array<std::shared_ptr<FrameworkElement>, 2> leisten_;
  // Declared after leisten_ and therefore destroyed before it, so the subscriptions go before the
  // bars they refer to.
  std::array<Abmeldung, 2> leistenAbos_;
  std::unique_ptr<Verschiebeebene> ebene_;
  // The size the current clip was built for; it is valid only once beschnitten_ is set.
  graphics::Size beschnittFuer_;
  bool beschnitten_ = false;
  // The content's own offset as of the last arrange. BringeInSicht needs this one and not the
  // current offset, because the children's positions still match it.
  graphics::Point zuletztSelbst_;
  // Starts at zero, so a first layout in which all six numbers are 0 raises no event.
  double gemeldet_[6] = {0, 0, 0, 0, 0, 0};
  std::unique_ptr<ScrollChangedEventArgs> argumente_;
  bool ordnetInhalt_ = false;
  bool schreibtLeisten_ = false;

  // Finger tracking and inertia.
  bool verfolgt_ = false;
  // True only after the capture was obtained; verfolgt_ alone means a finger is down and its pan
  // has not started.
  bool schiebt_ = false;
  std::uint32_t zeiger_ = 0;
  graphics::Point start_;
  // The offset at the press; with start_ it gives the target for each move of the pan.
  graphics::Point startVersatz_;
  // Position and time of the last speed measurement, which move on only when time has passed.
  graphics::Point probe_;
  std::int64_t probeZeit_ = 0;
  // Speed of the offset, not of the finger, hence with the opposite sign.
  graphics::Point geschwindigkeit_;
  bool traege_ = false;
  // The input manager the glide was started with; if the viewer's manager is a different one at a
  // tick, the glide ends.
  EingabeVerwaltung* verwaltung_ = nullptr;
  bool hatTakt_ = false;
  std::int64_t taktZeit_ = 0;
  // Ticks in a row without elapsed time, reset by the first tick that has some.
  std::int32_t leertakte_ = 0;
};

}  // namespace ostrel::ui
