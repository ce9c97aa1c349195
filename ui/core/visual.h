#pragma once
// The node of the element tree. A visual has one parent (or none: then it is a root)
// and an ordered list of children, which it owns: a child held by a shared_ptr stays
// alive while it is attached. The parent link, the inheritance link and the routes
// of routed events do not own. Walks that call application code (drawing, hit
// testing, routes, detaching) keep alive what they still read: the children array is
// copied on write while a snapshot (KinderStand) is open, and a snapshot holds the
// array it was taken from together with the children in it.
//
// Drawing, extents, dirty reporting and hit testing walk explicit per-thread stacks
// (ui/core/visual_intern.h), never recursion, and stop at depth 1024.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <mutex>
#include <string_view>
#include <vector>

#include "graphics/bild.h"
#include "graphics/geometrie.h"
#include "graphics/pfad.h"
#include "graphics/zeichenkontext.h"
#include "graphics/zeichenliste.h"
#include "ui/core/kinderspiegel.h"
#include "ui/core/ostrel_object.h"

namespace ostrel::ui {

struct InstanzHandler;  // ui/core/routed_event.h

using graphics::DrawingContext;
using graphics::DrawingList;
using graphics::GeometryPtr;
using graphics::Matrix;
using graphics::Rect;

enum class Visibility : std::uint8_t { Visible = 0, Hidden = 1, Collapsed = 2 };
std::string_view NameVon(Visibility v) noexcept;

class Schmutzbereiche;
class Bildfolgen;  // ui/core/animation/bildfolgen_intern.h

class Visual : public OstrelObject, public std::enable_shared_from_this<Visual>, public graphics::IBildfolgenWahl {
  OSTREL_KLASSE(Visual, OstrelObject)

 public:
  static OstrelProperty<Matrix>* const RenderTransformProperty;
  static OstrelProperty<double>* const OpacityProperty;
  static OstrelProperty<GeometryPtr>* const ClipProperty;
  static OstrelProperty<Visibility>* const VisibilityProperty;
  static OstrelProperty<bool>* const IsHitTestVisibleProperty;
  static OstrelProperty<bool>* const ClipToBoundsProperty;

  // The smallest children array; it doubles when full and halves above this many
  // places when a quarter suffices.
  static constexpr std::int32_t KleinsteKapazitaet = 4;
  static constexpr std::int32_t SchrumpfAb = 16;

  Visual();
  ~Visual() override;

  // ----- tree
  Visual* get_VisualParent() const noexcept { return eltern_; }
  // Whether this visual is a UIElement or a FrameworkElement, without a type test.
  bool get_IstElement() const noexcept { return istElement_; }
  bool get_IstRahmenelement() const noexcept { return istRahmenelement_; }
  std::int32_t get_Kinderzahl() const noexcept { return kinderzahl_; }
  std::int32_t get_KinderKapazitaet() const noexcept;
  void AddVisualChild(Visual* kind);
  void InsertVisualChild(std::int32_t index, Visual* kind);
  void RemoveVisualChild(Visual* kind);
  Visual* GetVisualChild(std::int32_t index) const;
  // The effective "Visibility" from the bits the drawing walk keeps, so that walks over
  // many visuals (the accessibility snapshot) look up no property.
  Visibility get_Sichtbarkeit() const { return static_cast<Visibility>(get_Merkmale() & MerkmalSichtbarkeit); }
  // Iterate it and dispose it (destruction does).
  KinderStand NimmKinderStand();
  void GibVererbungsStand(const Liste<OstrelObject*>& kinder, std::int64_t token, std::int64_t vorher) override;
  std::int32_t get_OffeneStaende() const noexcept { return offen_; }
  // Counts every insertion and removal of a child, so a panel's per-child table can
  // tell when it no longer matches the children.
  std::uint64_t get_KinderWechsel() const noexcept { return kinderWechsel_; }
  // The mirror of the children for measure passes (ui/core/kinderspiegel.h): one entry
  // per child in child order, rebuilt here when the children changed since it was
  // last taken; it matches the children while get_KinderWechsel() stays the same.
  const Spiegeleintrag* NimmKinderspiegel() {
    if (spiegelStand_ != kinderWechsel_) [[unlikely]]
      BaueKinderspiegel();
    return kinderspiegel_.data();
  }

  // ----- placement and transforms
  const Rect& get_Lage() const noexcept { return lage_; }
  void SetzeLage(double x, double y, double width, double height);
  Matrix get_LokalZuEltern() const;
  Matrix get_LokalZuWurzel() const;
  bool get_Gespiegelt() const {
    const bool eigen = !linksNachRechts_ && get_DarstellungRechtsNachLinks();
    return eigen != (eltern_ && !eltern_->linksNachRechts_ && eltern_->get_DarstellungRechtsNachLinks());
  }
  bool get_AufSchirmGespiegelt() const;
  void MeldeSpiegelung();
  // The mirroring this visual was last drawn with.
  bool get_ZuletztGespiegelt() const noexcept { return zuletztGespiegelt_; }
  static Rect Transformiere(const Matrix& m, const Rect& r) noexcept;
  void TransformGeaendert(const Matrix& alt);

  // ----- virtual slots (after OstrelObject's four inheritance operations)
  virtual bool get_DarstellungRechtsNachLinks() const = 0;
  virtual Visual* get_RoutenEltern() const { return eltern_; }
  virtual void OnRender(DrawingContext& kontext);
  virtual void KindEntfernt(Visual& kind) = 0;
  virtual bool HitTestCore(double x, double y);
  virtual Rect get_Zeichenbereich() const;
  virtual void SichtbarkeitGeaendert(Visibility alt, Visibility neu);
  virtual void SichtbarWieder() {}

  // ----- drawing
  void InvalidateVisual();
  bool get_ZeichnetGerade() const noexcept { return zeichnetGerade_; }  // its OnRender is running
  // Records anew but reports only `teile` (in this visual's space): for a visual that
  // knows its drawing changed nowhere else, so a small change does not repaint it whole.
  void InvalidateVisualIn(std::span<const Rect> teile);
  // The bookkeeping of the animated images this visual draws; null before the first.
  Bildfolgen* get_Bildfolgen() const noexcept { return bildfolgen_.get(); }
  Bildfolgen& HoleBildfolgen();
  void Zeichne(DrawingContext* ziel);
  // Outermost with anzahl > 0: subtrees whose drawn extents meet none of the visible
  // rectangles (root coordinates) are skipped.
  void Zeichne(DrawingContext* ziel, const Rect* sichtbar, std::int32_t anzahl);
  // The frame walk over start's subtree at a depth and mirroring, without culling, for
  // drawing a scroll layer's content into the layer's own context. Frames it leaves
  // on error are closed into ziel.
  static void ZeichneTeilbaum(DrawingContext& ziel, Visual& start, std::int32_t tiefe, bool gespiegelt);
  // As above, culled: with rectangles (in the coordinates start is placed in), subtrees
  // below start whose drawn extents meet none of them are skipped and counted as
  // skipped; without any, nothing is culled.
  static void ZeichneTeilbaum(DrawingContext& ziel, Visual& start, std::int32_t tiefe, bool gespiegelt,
                              std::span<const Rect> sicht);
  // The renderer's list of viewers drawn through a scroll layer in this thread's
  // passes; null (the default) draws every content directly.
  static void set_Ebenenliste(std::vector<Visual*>* liste) noexcept;
  static std::vector<Visual*>* get_Ebenenliste() noexcept;
  std::shared_ptr<const DrawingList> EigeneZeichnung(bool gespiegelt);
  graphics::ImagePtr Waehle(const graphics::BitmapPtr& quelle) override;
  bool get_HatGueltigeZeichnung() const noexcept { return static_cast<bool>(gueltig_); }

  // Per-thread figures of the drawing pass.
  static std::int64_t get_Durchgang() noexcept;
  static std::int32_t get_Uebersprungen() noexcept;
  static std::int32_t get_Zeichentiefe() noexcept;
  // Heights of the thread's three frame stacks (all 0 between walks).
  static std::int32_t get_Stapelhoehe() noexcept;

  // While a routed raise runs on the thread, what the tree lets go of (a detached
  // child, a replaced handler array) is kept until the outermost raise ends, so routes
  // and handler arrays can be read without taking a reference per element.
  static void HalteBisNachDemAusloesen(std::shared_ptr<const void> objekt);
  static void EndeDesAusloesens() noexcept;

  // ----- extents and dirty reporting
  struct Ausdehnung {
    Rect Layout;
    Rect Gezeichnet;
    bool Vollstaendig = true;
    bool OhneZeichnung = false;
  };
  Ausdehnung Ausdehnungen();
  bool get_AusdehnungGueltig() const noexcept { return ausGueltig_; }
  void VerwirfAusdehnung();
  void MeldeFlaeche();
  void MeldeFlaeche(const Matrix& m, const Rect& r);
  void MeldeTeilbaum();
  // a joined with b, where b counts even at zero width or height away from the origin.
  static Rect VereinigeGrenzen(const Rect& a, const Rect& b) noexcept;
  // While a visual arranges its children, their dirty reports are joined and climb to
  // the root once, when BeendeSammeln ends the collection. One visual collects at a
  // time per thread: beginning flushes the one before, and so does anything that could
  // change how the collecting visual maps to its root (a move other than of one of its
  // children, a transform, mirroring or a change of the tree) before it happens.
  Visual* BeginneSammeln();
  void BeendeSammeln(Visual* vorher);
  // anders, when it lies on the way, maps by the render transform alt (its transform
  // is being replaced and the collected areas were reported under the old one).
  static void EntleereSammlung(const Visual* anders = nullptr, const Matrix* alt = nullptr);

  // ----- root dirty state (the host's side)
  using Bildanforderung = std::shared_ptr<const std::function<void()>>;
  // From any thread; handlers compare by identity.
  void add_BildAngefordert(Bildanforderung rueckruf);
  void remove_BildAngefordert(const Bildanforderung& rueckruf);
  void set_SammeltSchmutzbereiche(bool wert);
  bool get_SammeltSchmutzbereiche() const noexcept;
  std::vector<Rect> get_SchmutzBereiche() const;
  // The same regions without a copy, valid until the next change or reset; a renderer
  // reads them every frame and must not allocate for it.
  std::span<const Rect> get_SchmutzBereicheAnsicht() const noexcept;
  const Rect& get_Schmutzbereich() const noexcept { return schmutz_; }
  Rect NimmSchmutzBereich();

  // ----- hit testing (point in the parent's space)
  // The result keeps the visual alive: a self-test may have detached and dropped it
  // during the walk. A visual that nobody owns through a shared_ptr comes back unowned.
  std::shared_ptr<Visual> HitTest(double x, double y);

 protected:
  std::weak_ptr<const void> GeteiltesLeben() const noexcept override { return weak_from_this(); }
  // Raises the frame request of this root.
  void RufeBildAn();
  // SetzeLage for a caller that has checked the owner thread itself (an element's
  // Arrange has, from a field on the lines it reads anyway); inline in
  // ui/core/visual_intern.h, with its common case: true when it has placed the visual.
  void SetzeLageGeprueft(double x, double y, double width, double height);
  bool BewegeImSammler(double x, double y, double width, double height);
  void SetzeLageAllgemein(double x, double y, double width, double height);

 private:
  friend class UIElement;
  struct Kinderfeld;
  struct ZeichenRahmen;
  struct TrefferRahmen;
  struct AusdehnungsRahmen;
  struct Zustand;
  static Zustand& Faden();

  void FuegeEin(std::int32_t index, Visual* kind);
  void Ersetze(std::int32_t kapazitaet);
  void BaueKinderspiegel();
  Liste<OstrelObject*> ListeJetzt() const;
  Matrix LokalZuElternMit(const Matrix& transform, bool gespiegelt) const;
  void LeereWurzelzustand() noexcept;
  void WeckeNachkommen(std::int32_t tiefe);

  // drawing pass
  static void ZeichneAb(DrawingContext& ziel, Visual& start, bool kulling, std::int32_t tiefe = 0,
                        bool gespiegelt = false);
  static void BetreteZeichnen(DrawingContext& ziel, Visual& v, std::int32_t tiefe, bool gespiegelt,
                              const Matrix& elternTransform, bool kulling);
  static void SchliesseZeichnen(DrawingContext& ziel);
  static bool AusserhalbDerSicht(Visual& v, const Matrix& elternTransform);
  const GeometryPtr& RandClip();
  // dirty reporting: r of this visual's space in the parent's; R (in the parent's
  // space) up to the root
  Rect InsEltern(const Rect& r) const {
    // Most visuals only move: a translation by their place, exactly what the matrix
    // would give, without building it. Inline, as every moved child reports twice.
    if (!transformGesetzt_ && !get_Gespiegelt()) [[likely]]
      return {r.X + lage_.X, r.Y + lage_.Y, r.Width, r.Height};
    return Transformiere(get_LokalZuEltern(), r);
  }
  void MeldeAufwaerts(Rect R);
  // MeldeTeilbaum's and MeldeAufwaerts' bodies, inlined where a move reports twice.
  void MeldeTeilbaumHier();
  void MeldeAufwaertsHier(const Rect& R);
  // The climb from ancestor a (R in its coordinates), n ancestors climbed before.
  Rect BeschneideBericht(const Rect& R, std::uint8_t merkmale) const;
  static void Steige(Visual* a, Visual* oben, Rect R, std::int32_t n, const Visual* anders = nullptr,
                     const Matrix* alt = nullptr);
  static void SendeSammlung(Visual& v, const Rect& R, const Visual* anders, const Matrix* alt);
  // extents
  Rect EigeneGrenzen(bool eigen) const;
  static void BetreteAusdehnung(Visual& v, std::int32_t tiefe);
  // A leaf's own extents, cached on the owner thread.
  Ausdehnung BlattAusdehnung();
  static void TrageBei(AusdehnungsRahmen& ziel, const Visual& kind, const Rect& layout, const Rect& gezeichnet,
                       bool vollstaendig, bool ohne);
  // hit testing
  static Visual* TreffeAb(Visual& start, double x, double y);
  static bool TrifftSelbst(Visual& v, double x, double y);

  // The fields of the tree walks and layout passes are together at the end (see there);
  // these are read less often.
  std::shared_ptr<Kinderfeld> feld_;
  std::unique_ptr<Bildfolgen> bildfolgen_;
  std::int32_t offen_ = 0;
  // The flags of the groups below, together so that none pads a line of its own.
  bool zuletztGespiegelt_ = false;
  bool gueltigGespiegelt_ = false;  // of gueltig_
  bool zeichnetGerade_ = false;
  bool ausOhne_ = false;  // of the extents cache
  std::uint64_t kinderWechsel_ = 0;
  // The children's mirror and the kinderWechsel_ it was built for (none yet: never).
  std::vector<Spiegeleintrag> kinderspiegel_;
  std::uint64_t spiegelStand_ = ~std::uint64_t{0};
  std::int64_t neuester_ = 0;
  std::int64_t zaehler_ = 0;

  // recorded drawing: the valid one and the double buffer
  std::shared_ptr<const DrawingList> gueltig_;
  graphics::DrawingListPtr aktuell_;
  graphics::DrawingListPtr vorher_;
  std::int64_t aktuellDurchgang_ = 0;
  std::int64_t vorherDurchgang_ = 0;

  // extents cache (the layout extents are with the hot fields)
  Rect ausGezeichnet_;

  // root dirty state
  Rect schmutz_;
  // What few visuals hold (the frame requests and dirty areas of a root, the clip of
  // "ClipToBounds"), beside the visual, made at first use from any thread and
  // published once (ui/core/visual_intern.h).
  struct Selten;
  mutable std::atomic<Selten*> selten_{nullptr};
  Selten& Seltenes() const;
  Selten* FindeSeltenes() const noexcept { return selten_.load(std::memory_order_acquire); }

  // This visual's entry in its parent's mirror of the children, while the parent keeps
  // one that includes it; cleared when it leaves the parent. Measures and
  // invalidations write it, arranges do not read it.
  Spiegeleintrag* spiegel_ = nullptr;
  // A UIElement's instance handler entries (in step with its array; empty for other
  // visuals), a few bytes before the parent link: a raise that walks the link to build
  // its route reaches every element's handlers without two more dependent loads.
  const InstanzHandler* handlerAnfang_ = nullptr;
  const InstanzHandler* handlerEnde_ = nullptr;

  // Last, the fields a layout pass reads and writes, continued by UIElement's, so that
  // the arrange of a moved child touches three or four lines of it besides the first.
 protected:
  // UIElement and FrameworkElement set them, so the walks need no type test.
  bool istElement_ = false;
  bool istRahmenelement_ = false;
  // A UIElement's cached layout properties are current (ui/core/ui_element.h); here
  // so that the "Visibility" callback can drop them before any override runs.
  mutable bool layoutwerteGueltig_ = false;
  // get_DarstellungRechtsNachLinks() is false for sure: FrameworkElement keeps this
  // with its flow direction, so the walks that climb the tree call no virtual function
  // for left-to-right elements.
  bool linksNachRechts_ = false;
  // The seams that decide how a child's move and dirty areas are reported
  // (Nahtstellen::LageImEltern, EbeneMelde) are asked about this visual's children
  // only when set; the visuals that answer them (the scroll viewer) set it, so every
  // other move costs no seam call.
  bool fragtNachKindern_ = false;
 private:
  // "RenderTransform" is not the identity; kept by its change callback, so the walks
  // that climb the tree read the property only where one is set.
  bool transformGesetzt_ = false;
  bool ausGueltig_ = false;
  // What the drawing and hit walks ask of every visual ("Visibility", "Opacity" 1 or not
  // above 0, "Clip" set, "ClipToBounds", "IsHitTestVisible" false), kept by the
  // properties' change callbacks, so that a walk over many visuals looks up no property
  // where these are at their defaults (all bits clear). A type may give a property
  // another default (the tooltip is not hit-testable), so the first walk on the owner
  // thread reads them once (MerkmaleOffen). Written by the owner only; relaxed atomics,
  // so a reader on another thread sees one value or the other.
  mutable std::atomic<std::uint8_t> merkmale_{0x80};
  static constexpr std::uint8_t MerkmalSichtbarkeit = 0x03;  // the Visibility value
  static constexpr std::uint8_t MerkmalNichtTreffbar = 0x04;
  static constexpr std::uint8_t MerkmalClip = 0x08;
  static constexpr std::uint8_t MerkmalRandClip = 0x10;
  static constexpr std::uint8_t MerkmalDurchscheinend = 0x20;  // opacity not 1
  static constexpr std::uint8_t MerkmalUnsichtbar = 0x40;      // opacity not above 0
  void SetzeMerkmal(std::uint8_t maske, std::uint8_t wert) noexcept {
    const std::uint8_t alt = merkmale_.load(std::memory_order_relaxed);
    merkmale_.store(static_cast<std::uint8_t>((alt & ~maske) | (wert & maske)), std::memory_order_relaxed);
  }
  static constexpr std::uint8_t MerkmaleOffen = 0x80;
  std::uint8_t get_Merkmale() const {
    const std::uint8_t m = merkmale_.load(std::memory_order_relaxed);
    return m & MerkmaleOffen ? LiesMerkmale() : m;
  }
  std::uint8_t LiesMerkmale() const;
  std::int32_t kinderzahl_ = 0;
  Visual* eltern_ = nullptr;
  Rect lage_;
  Rect ausLayout_;
};

}  // namespace ostrel::ui
