#pragma once
// The visual that takes part in layout and input: input and layout properties, the
// routed input events, measure and arrange with caching, dirty marking up the tree
// with one frame request per clean-to-dirty change, layout rounding, the enabled
// state that follows the parent, and the routed-event handler table.

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "graphics/geometrie.h"
#include "ui/core/ausrichtung.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/griffe.h"
#include "ui/core/routed_event.h"
#include "ui/core/visual.h"
#include "ui/core/werte.h"
#include "ui/core/zahlenpaar.h"

namespace ostrel::ui {

class EingabeVerwaltung;
struct Animationslisten;  // ui/core/animation/animator.h
class AutomationDaten;
class AutomationPeer;  // ui/automation
class IAutomationsBeobachter;

// Manipulation modes: only the lowest eight bits are defined. Without Maus only touch
// and pen start manipulations.
enum class ManipulationModes : std::uint16_t {
  None = 0,
  TranslateX = 1,
  TranslateY = 2,
  Rotate = 4,
  Scale = 8,
  TranslateInertia = 16,
  RotateInertia = 32,
  ScaleInertia = 64,
  All = 127,
  Maus = 128,
};
constexpr ManipulationModes operator|(ManipulationModes a, ManipulationModes b) noexcept {
  return static_cast<ManipulationModes>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr ManipulationModes operator&(ManipulationModes a, ManipulationModes b) noexcept {
  return static_cast<ManipulationModes>(static_cast<std::uint16_t>(a) & static_cast<std::uint16_t>(b));
}
constexpr bool Hat(ManipulationModes menge, ManipulationModes flag) noexcept { return (menge & flag) == flag; }

class UIElement : public Visual {
  OSTREL_KLASSE(UIElement, Visual)

 public:
  // ----- properties, in registration order
  static OstrelProperty<CursorPtr>* const CursorProperty;
  static OstrelProperty<bool>* const ForceCursorProperty;
  static OstrelProperty<bool>* const IsEnabledProperty;
  static OstrelProperty<bool>* const FocusableProperty;
  static OstrelProperty<bool>* const IsTabStopProperty;
  static OstrelProperty<std::int32_t>* const TabIndexProperty;
  static const OstrelPropertyKey<bool>* const IsPointerOverPropertyKey;
  static const OstrelPropertyKey<bool>* const IsFocusedPropertyKey;
  static OstrelProperty<ManipulationModes>* const ManipulationModeProperty;
  static OstrelProperty<Objekt>* const GestenerkennerProperty;
  static OstrelProperty<bool>* const AllowDropProperty;
  static OstrelProperty<bool>* const UseLayoutRoundingProperty;
  static OstrelProperty<double>* const SkalierungProperty;

  // ----- events
  static RoutedEvent<PointerEventArgs>* const PreviewPointerPressedEvent;
  static RoutedEvent<PointerEventArgs>* const PreviewPointerMovedEvent;
  static RoutedEvent<PointerEventArgs>* const PreviewPointerReleasedEvent;
  static RoutedEvent<PointerEventArgs>* const PointerPressedEvent;
  static RoutedEvent<PointerEventArgs>* const PointerMovedEvent;
  static RoutedEvent<PointerEventArgs>* const PointerReleasedEvent;
  static RoutedEvent<PointerWheelEventArgs>* const PreviewPointerWheelChangedEvent;
  static RoutedEvent<PointerWheelEventArgs>* const PointerWheelChangedEvent;
  static RoutedEvent<PointerEventArgs>* const PointerEnteredEvent;
  static RoutedEvent<PointerEventArgs>* const PointerExitedEvent;
  static RoutedEvent<PointerEventArgs>* const PointerCaptureLostEvent;
  static RoutedEvent<KeyEventArgs>* const PreviewKeyDownEvent;
  static RoutedEvent<KeyEventArgs>* const PreviewKeyUpEvent;
  static RoutedEvent<KeyEventArgs>* const KeyDownEvent;
  static RoutedEvent<KeyEventArgs>* const KeyUpEvent;
  static RoutedEvent<TextInputEventArgs>* const PreviewTextInputEvent;
  static RoutedEvent<TextInputEventArgs>* const TextInputEvent;
  static RoutedEvent<TextCompositionEventArgs>* const PreviewTextCompositionEvent;
  static RoutedEvent<TextCompositionEventArgs>* const TextCompositionEvent;
  static RoutedEvent<RoutedEventArgs>* const GotFocusEvent;
  static RoutedEvent<RoutedEventArgs>* const LostFocusEvent;
  static RoutedEvent<ManipulationStartedEventArgs>* const ManipulationStartedEvent;
  static RoutedEvent<ManipulationDeltaEventArgs>* const ManipulationDeltaEvent;
  static RoutedEvent<ManipulationInertiaStartingEventArgs>* const ManipulationInertiaStartingEvent;
  static RoutedEvent<ManipulationCompletedEventArgs>* const ManipulationCompletedEvent;
  static RoutedEvent<TappedEventArgs>* const TappedEvent;
  static RoutedEvent<TappedEventArgs>* const DoubleTappedEvent;
  static RoutedEvent<GewischtEventArgs>* const GewischtEvent;
  static RoutedEvent<DragEventArgs>* const PreviewDragEnterEvent;
  static RoutedEvent<DragEventArgs>* const PreviewDragOverEvent;
  static RoutedEvent<DragEventArgs>* const PreviewDragLeaveEvent;
  static RoutedEvent<DragEventArgs>* const PreviewDropEvent;
  static RoutedEvent<DragEventArgs>* const DragEnterEvent;
  static RoutedEvent<DragEventArgs>* const DragOverEvent;
  static RoutedEvent<DragEventArgs>* const DragLeaveEvent;
  static RoutedEvent<DragEventArgs>* const DropEvent;
  static RoutedEvent<RoutedEventArgs>* const PreviewZurueckEvent;
  static RoutedEvent<RoutedEventArgs>* const ZurueckEvent;

  // Raises nested deeper than this on one thread are cut (a handler raising its event).
  static constexpr std::int32_t HoechsteAusloesetiefe = 64;
  static constexpr std::int32_t HoechsteRoutenlaenge = 1024;

  using InstanzHandler = ostrel::ui::InstanzHandler;

  UIElement();
  ~UIElement() override;

  // ----- layout
  void Measure(double width, double height);
  void Arrange(double x, double y, double width, double height);
  void InvalidateMeasure() { Markiere(true); }
  void InvalidateArrange() { Markiere(false); }
  void Markiere(bool messen);
  // Layout rounding of a slot, with the element's "UseLayoutRounding" and "Skalierung".
  Rect Runde(double x, double y, double width, double height) const;
  // Inline, with the rounding below: every moved child rounds its four edges.
  [[gnu::always_inline]] static Rect Runde(double x, double y, double width, double height, bool runden,
                                           double skalierung) noexcept {
    if (!runden) return {x, y, width, height};
    double x2, y2, w2, h2;
    if (skalierung == 1) {
      // AufPixel at scale 1, with the one test for the scale; both corners at once
      // where the machine can.
#if defined(__SSE2__)
      return zahlenpaar::RundeBeiEins(x, y, width, height);
#else
      x2 = RundeHalbWegSchnell(x);
      y2 = RundeHalbWegSchnell(y);
      w2 = RundeHalbWegSchnell(x + width) - x2;
      h2 = RundeHalbWegSchnell(y + height) - y2;
#endif
    } else {
      x2 = AufPixel(x, skalierung);
      y2 = AufPixel(y, skalierung);
      w2 = AufPixel(x + width, skalierung) - x2;
      h2 = AufPixel(y + height, skalierung) - y2;
    }
    if (!std::isfinite(w2) || w2 < 0) w2 = 0;
    if (!std::isfinite(h2) || h2 < 0) h2 = 0;
    return {x2, y2, w2, h2};
  }
  [[gnu::always_inline]] static double AufPixel(double wert, double skalierung) noexcept {
    // At scale 1 the product and the quotient are exact, so only the rounding is left;
    // it gives back what is not finite unchanged.
    if (skalierung == 1) return RundeHalbWegSchnell(wert);
    const double r = RundeHalbWegSchnell(wert * skalierung) / skalierung;
    return std::isfinite(r) ? r : wert;
  }
  // "Visibility" is Collapsed; read from the layout cache, so owner thread only (the
  // panels ask it in their passes).
  bool get_Eingeklappt() const {
    SichereLayoutwerte();
    return sichtbarkeit_ == Visibility::Collapsed;
  }
  // The change callback of every cached layout property: drops the cache, then marks
  // measure (or only arrange) invalid up the tree.
  void LayoutwertGeaendert(bool messen) {
    layoutwerteGueltig_ = false;
    Markiere(messen);
  }
  const graphics::Size& get_Wunschgroesse() const noexcept { return wunsch_; }
  const graphics::Size& get_Messvorgabe() const noexcept { return vorgabe_; }
  const Rect& get_Anordnung() const noexcept { return anordnung_; }
  bool get_Gemessen() const noexcept { return gemessen_; }
  bool get_MisstGerade() const noexcept { return misst_; }  // its MeasureCore is running
  bool get_MessenNoetig() const noexcept { return messenNoetig_; }
  bool get_AnordnenNoetig() const noexcept { return anordnenNoetig_; }
  void set_HatBadge(bool wert) noexcept { badge_ = wert; }

  // ----- state
  void AktualisiereIsEnabled();
  bool Focus();
  bool HasPointerCapture(std::int32_t zeiger);
  void MerkeOverlay(std::shared_ptr<OstrelObject> eintrag);
  void VergissOverlay(const OstrelObject* eintrag);
  std::vector<std::shared_ptr<OstrelObject>> get_OffeneOverlays() const {
    return overlays_ ? *overlays_ : std::vector<std::shared_ptr<OstrelObject>>{};
  }
  // The input manager's fields, mirrored into the read-only properties.
  void SetzeZeigerMaske(std::uint16_t maske);
  std::uint16_t get_ZeigerMaske() const noexcept { return zeigerMaske_; }
  void SetzeFokussiert(bool wert);

  // ----- inheritance children: visual children, then open overlays
  std::int32_t get_VererbungsKinderAnzahl() const override;
  KinderStand NimmVererbungsStand() override;
  OstrelObject* VererbungsKind(std::int32_t index) const override;

  // ----- routed events
  void AddHandler(const RoutedEvent<>* routedEvent, HandlerPtr handler, bool auchBehandelte = false);
  template <class TArgs, class F>
    requires(!std::is_convertible_v<F, HandlerPtr>)
  HandlerPtr AddHandler(const RoutedEvent<TArgs>* routedEvent, F&& f, bool auchBehandelte = false) {
    HandlerPtr h = MacheHandler<TArgs>(std::forward<F>(f));
    AddHandler(static_cast<const RoutedEvent<>*>(routedEvent), h, auchBehandelte);
    return h;
  }
  void RemoveHandler(const RoutedEvent<>* routedEvent, const HandlerPtr& handler);
  void RaiseEvent(RoutedEventArgs* e);
  const std::vector<InstanzHandler>& get_Handler() const noexcept { return *handler_; }
  static std::int32_t get_Ausloesetiefe() noexcept;

  // ----- virtual slots
  void KindEntfernt(Visual& kind) override;
  void SichtbarkeitGeaendert(Visibility alt, Visibility neu) override;
  virtual std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() { return nullptr; }
  // The type test of the window root (in ui/input) and its accessibility tree.
  virtual bool get_IstFensterwurzel() const noexcept { return false; }
  virtual IAutomationsBeobachter* get_AutomationsBeobachter() const noexcept { return nullptr; }
  virtual CursorPtr get_StandardCursor() const { return nullptr; }
  virtual bool get_IsEnabledCore() const { return true; }
  virtual graphics::Size MeasureCore(double width, double height) = 0;
  virtual void ArrangeCore(double x, double y, double width, double height) = 0;

  EingabeVerwaltung* get_Eingabe() const;

  // ----- automation: the data every element states (made on first use, never
  // replaced) and the peer slot, filled once by the peer factory and kept; the
  // element's destructor tells the peer its owner is gone.
  AutomationDaten& get_AutomationDaten();
  const AutomationDaten* FindeAutomationDaten() const noexcept { return automation_.get(); }
  const std::shared_ptr<AutomationPeer>& get_AutomationPeer() const noexcept { return peer_; }
  void SetzeAutomationPeer(std::shared_ptr<AutomationPeer> peer) noexcept { peer_ = std::move(peer); }
  // The input manager bound to this element as a window root; set and cleared by the
  // manager itself.
  EingabeVerwaltung* get_GebundeneEingabe() const noexcept { return gebunden_; }
  void set_GebundeneEingabe(EingabeVerwaltung* verwaltung) noexcept { gebunden_ = verwaltung; }

  // The animator's lists (running and kept runs, storyboards); null before first use.
  Animationslisten* get_Animationen() const noexcept { return animationen_.get(); }
  Animationslisten& HoleAnimationen();

 protected:
  // For a panel whose measure reads of its children only their desired sizes and
  // whether they are collapsed, besides its own properties (whose changes mark the panel
  // itself): a pass that only a descendant asked for re-measures the dirty children with
  // their last constraints, and measures the panel itself only when one of their sizes
  // changed (or one was measured with more than one constraint in the panel's last
  // measure, as a grid does). So a change is measured up to the first ancestor whose
  // size stays. Set by the constructor; derived types that read more must not keep it.
  void MisstNachKindgroessen() noexcept { wieder_ |= NachKindgroessen; }

  // The layout properties a pass reads are cached in plain fields: read once after a
  // change of any of them (every change of an effective value runs the property's
  // change callback, which drops the cache) instead of searching the value stores for
  // each child on every pass. Read lazily, not in the constructor, because a per-type
  // default depends on the final type. Owner thread only.
  void SichereLayoutwerte() const {
    if (!layoutwerteGueltig_) [[unlikely]] {
      LiesLayoutwerte();
      layoutwerteGueltig_ = true;
    }
  }
  // Reads the cached properties; FrameworkElement adds its own.
  virtual void LiesLayoutwerte() const;
  // Runde with the cached values (after SichereLayoutwerte).
  [[gnu::always_inline]] Rect RundeGecacht(double x, double y, double width, double height) const noexcept {
    return Runde(x, y, width, height, runden_, skalierung_);
  }

 private:
  friend class Visual;
  // Copies what a parent's mirror holds of this element into its entry (when it has one).
  bool EinGemessenesKindIstSchmutzig() const noexcept;
  // The skip of a measure only a descendant asked for; false when the element must be
  // measured itself.
  bool MissNurKinder();
  // Notes a measure asked by a parent that skips by its children's sizes (Mehrfach).
  void MerkeMessungImEltern(double w, double h) noexcept {
    Visual* p = get_VisualParent();
    if (!p || !p->get_IstElement()) return;
    auto* e = static_cast<UIElement*>(p);
    if (!(e->wieder_ & NachKindgroessen)) return;
    if (!e->misst_) {
      // Measured from outside with another constraint: the parent's last measure no
      // longer holds for this child, so the parent measures itself next time.
      if (!gemessen_ || !(vorgabe_ == graphics::Size{w, h})) e->wieder_ |= SelbstMessen;
      return;
    }
    const std::uint8_t lauf = (e->wieder_ & Lauf) ? ElternLauf : 0;
    if ((wieder_ & ElternLauf) != lauf)  // the first measure in this one of the parent's
      wieder_ = static_cast<std::uint8_t>((wieder_ & ~(ElternLauf | Mehrfach)) | lauf);
    else if (!gemessen_ || !(vorgabe_ == graphics::Size{w, h}))
      wieder_ |= Mehrfach;
  }
  // The end of a pass that was asked for again while it ran: dirty up to the root.
  [[gnu::cold, gnu::noinline]] void MissBeimNaechstenLauf();
  [[gnu::cold, gnu::noinline]] void OrdneBeimNaechstenLauf();
  void SchreibeSpiegel() const {
    if (!spiegel_) return;
    const bool gueltig = gemessen_ && !messenNoetig_;
    *spiegel_ = {gueltig ? vorgabe_ : KeineVorgabe, wunsch_, get_Eingeklappt(), true};
  }
  // Half away from zero like std::round, without the library call or a conversion to
  // an integer: below 2^52, adding and taking away 2^52 rounds the magnitude to the
  // nearest integer with ties to even, and the one case that differs from half away
  // is a tie that went down. Every step is exact.
  [[gnu::always_inline]] static double RundeHalbWegSchnell(double x) noexcept {
    const double a = std::fabs(x);
    if (!(a < 0x1p52)) return x;  // integral already, or not finite
    double r = (a + 0x1p52) - 0x1p52;
    r += r - a == -0.5 ? 1.0 : 0.0;
    return std::copysign(r, x);  // -0.3 rounds to -0
  }
  static void BaueRoute(UIElement& quelle, RoutingStrategy strategie, std::int32_t tiefe, std::int32_t& laenge);
  static void RufeHandler(UIElement& element, const RoutedEvent<>& ereignis, const std::vector<KlassenHandler>& klassen,
                          RoutedEventArgs& e);
  static void Rufe(UIElement& element, const RoutedEvent<>& ereignis, const RoutedEventHandlerBasis& handler,
                   RoutedEventArgs& e);
  // Replaces the instance handler array and its entries' range in Visual.
  void SetzeHandler(std::shared_ptr<const std::vector<InstanzHandler>> neu);

  // Layout first, right after the tree fields Visual keeps last: what the arrange of a
  // moved child reads and writes (a clean child's Arrange reads the flags, the owner
  // and anordnung_ only), then what measures and uncommon elements need.
  bool gemessen_ = false;
  bool messenNoetig_ = true;
  bool anordnenNoetig_ = true;
  bool badge_ = false;
  // misst_: this element's MeasureCore is running. nachmarkiert_: a mark reached it
  // meanwhile; the measure then ends dirty if a measured child is still dirty, so a
  // child a sibling invalidated after its turn is not left out of the result.
  bool misst_ = false;
  bool nachmarkiert_ = false;
  mutable Visibility sichtbarkeit_ = Visibility::Visible;
  mutable bool runden_ = true;

 protected:
  // FrameworkElement's part of the layout cache (its LiesLayoutwerte fills it): kept
  // here, in the lines of the fields above, instead of behind this class's handler
  // table and overlays. einfach_: "Margin" is +0 on all sides and the maximum width and
  // height are infinite, so an arrange need not read them.
  mutable HorizontalAlignment waagrecht_ = HorizontalAlignment::Stretch;
  mutable VerticalAlignment senkrecht_ = VerticalAlignment::Stretch;
  mutable bool einfach_ = false;

 private:
  // A pass entered again from below while it runs (a child measuring or arranging its
  // own parent): the request waits for the next pass. In what was padding, so that no
  // field the passes read moves.
  static constexpr std::uint8_t MessenGefragt = 1, OrdnetGerade = 2, OrdnenGefragt = 4;
  // Layout skipping, in the same byte: SelbstMessen, the element's own layout inputs
  // changed (a mark began at it), not only a descendant's; Lauf, flipped by each of its
  // measures; ElternLauf, the parent's Lauf at this element's last measure in it;
  // Mehrfach, measured with two constraints in the parent's last measure;
  // NachKindgroessen, see MisstNachKindgroessen.
  static constexpr std::uint8_t SelbstMessen = 8, Lauf = 16, ElternLauf = 32, Mehrfach = 64, NachKindgroessen = 128;
  std::uint8_t wieder_ = 0;
  // The owner thread again, so that a clean child's Measure and Arrange read no line
  // but these.
  const std::int32_t besitzerKopie_;
  Rect anordnung_;
  graphics::Size wunsch_;

 protected:
  graphics::Size begrenzt_;

 private:
  mutable double skalierung_ = 1;
  graphics::Size vorgabe_;

 protected:
  mutable double maxBreite_ = 0, maxHoehe_ = 0;
  mutable Thickness aussenrand_;
  mutable double minBreite_ = 0, minHoehe_ = 0;

 private:
  std::shared_ptr<const std::vector<InstanzHandler>> handler_;
  // Open popups and tooltips: held by few elements, so beside the element.
  std::unique_ptr<std::vector<std::shared_ptr<OstrelObject>>> overlays_;
  std::int32_t OverlayAnzahl() const noexcept;
  std::unique_ptr<Animationslisten> animationen_;
  std::unique_ptr<AutomationDaten> automation_;
  std::shared_ptr<AutomationPeer> peer_;
  EingabeVerwaltung* gebunden_ = nullptr;
  std::uint16_t zeigerMaske_ = 0;
  bool fokussiert_ = false;
};

}  // namespace ostrel::ui
