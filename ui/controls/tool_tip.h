#pragma once
// Tooltips: any element carries one through ToolTipService.ToolTip. One service per
// overlay layer watches the pointer from the window root; when the pointer rests on an
// element with a tooltip, the tooltip opens after a delay as an overlay entry below (or
// above) the pointer and closes after a while, when the pointer leaves the element, or
// on any press, wheel turn or key. A value that is not a ToolTip is shown inside the
// service's own ToolTip. UI thread only; driven by pointer events and frame ticks.

#include <cstdint>
#include <limits>
#include <memory>

#include "base/fehler.h"
#include "ui/controls/content_control.h"
#include "ui/core/takt_teilnehmer.h"
#include "ui/input/overlay_ebene.h"

namespace ostrel::ui {

class ToolTip : public ContentControl {
  OSTREL_KLASSE(ToolTip, ContentControl)

 public:
  ToolTip();
  ControlTemplatePtr get_StandardVorlage() const override;
  // The content presenter of every tooltip template: text content wraps within the
  // tooltip's width.
  static std::shared_ptr<ContentPresenter> Textdarsteller(VorlagenKontext& k);
};

class ToolTipService {
 public:
  // The type the element tree registers "ToolTip" under, so this service's properties
  // share one owner.
  static const Typ& KlassenTyp() { return ToolTipBesitzer::KlassenTyp(); }
  virtual const Typ& get_Typ() const { return KlassenTyp(); }

  static constexpr std::int32_t HoechsteKette = 1024;
  static constexpr std::int32_t HoechsteVerzoegerung = 60000;
  // "Far in the past": differences to any event time stay far from overflow.
  static constexpr std::int64_t LangeHer = std::numeric_limits<std::int64_t>::min() / 4;

  // FrameworkElement::ToolTipProperty, registered by the tree below.
  static OstrelProperty<Wert>* const ToolTipProperty;
  static OstrelProperty<std::int32_t>* const InitialShowDelayProperty;
  static OstrelProperty<std::int32_t>* const ShowDurationProperty;
  static OstrelProperty<std::int32_t>* const BetweenShowDelayProperty;

  class ToolTipEintrag : public OverlayEintrag {
    OSTREL_KLASSE(ToolTipEintrag, OverlayEintrag)

   public:
    explicit ToolTipEintrag(UIElement* besitzer) : OverlayEintrag(besitzer) {}
    graphics::Point Zeiger;  // where the pointer was when the tooltip was asked for
    graphics::Point Platziere(double breite, double hoehe, double kindBreite, double kindHoehe) override;
    void OnBesitzerVerloren() override;
  };

  class Dienst final : public ITaktTeilnehmer, public std::enable_shared_from_this<Dienst> {
   public:
    explicit Dienst(OverlayEbene& ebene);
    // A pointer move seen at the window root `wurzel`.
    void Bewegt(UIElement& wurzel, PointerEventArgs& e);
    void Verberge();
    bool Takt(std::int64_t zeit) override;
    void Zeige(UIElement& ziel, std::int64_t zeit);
    // Hides and forgets the target when it is `element`.
    void Verlassen(const UIElement& element);
    // Hides and forgets a disabled target that lies below `element`: a disabled element
    // sees no pointer exit of its own, its enabled ancestor does.
    void VerlassenUeber(const UIElement& element);

    UIElement* get_Ziel() const noexcept;
    UIElement* get_Gezeigt() const noexcept;
    bool get_Wartet() const noexcept { return wartet_; }
    bool get_Angemeldet() const noexcept { return angemeldet_; }
    ToolTip& get_EigenerToolTip() const noexcept { return *eigener_; }
    const std::shared_ptr<ToolTipEintrag>& get_Eintrag() const noexcept { return eintrag_; }

   private:
    UIElement* Finde(OstrelObject* quelle) const;
    UIElement* FindeUnterZeiger(UIElement& wurzel, const PointerEventArgs& e) const;
    std::weak_ptr<Visual> ebene_;
    std::shared_ptr<ToolTip> eigener_;
    // Elements are held weakly: a target may leave the tree and go while it is shown.
    std::weak_ptr<Visual> ziel_;
    std::weak_ptr<Visual> gezeigt_;
    std::shared_ptr<ToolTipEintrag> eintrag_;
    std::int64_t stempel_ = 0;
    std::int64_t zuletzt_ = 0;
    std::int64_t geschlossen_ = LangeHer;
    bool wartet_ = false;
    bool angemeldet_ = false;
    graphics::Point zeiger_;
  };

  virtual ~ToolTipService() = default;

  // NullArgumentFehler "element" for null.
  static void SetToolTip(UIElement* element, Wert wert);
  template <class T>
  static T Lies(const UIElement* element, const OstrelProperty<T>* eigenschaft);
  // The service of a window root's layer, made when missing; null for anything else.
  static Dienst* Von(Visual* fensterwurzel);
  // The service of the element's layer if one exists (none is made).
  static Dienst* Finde(const Visual* element);
  static void Verlassen(UIElement& element);
  static void HilfetextNachfuehren(UIElement& element, const Wert& alt, const Wert& neu);
  // Installs the class handlers (done by the first tooltip set; idempotent).
  static void Registriere();
};

template <class T>
T ToolTipService::Lies(const UIElement* element, const OstrelProperty<T>* eigenschaft) {
  if (!element) throw NullArgumentFehler("element");
  return element->GetValue(eigenschaft);
}

}  // namespace ostrel::ui
