#include "ui/controls/items/klappfenster.h"

namespace ostrel::ui {

class Klappfenster::Eintrag final : public OverlayEintrag {
 public:
  explicit Eintrag(Klappfenster* k) : OverlayEintrag(k), k_(k) {}
  graphics::Point Platziere(double, double, double, double) override {
    UIElement* ziel = k_->get_PlacementTarget();
    if (!ziel) ziel = k_;
    const Matrix m = ziel->get_LokalZuWurzel();
    return m.Transform(0, ziel->get_Lage().Height);
  }
  void OnSchliessenVerlangt() override { k_->set_IsOpen(false); }
  void OnBesitzerVerloren() override { k_->set_IsOpen(false); }

 private:
  Klappfenster* k_;
};

OstrelProperty<bool>* const Klappfenster::IsOpenProperty = OstrelProperty<>::Register<Klappfenster, bool>(
    u"IsOpen", {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) { static_cast<Klappfenster&>(o).Gewechselt(neu); }});
OstrelProperty<bool>* const Klappfenster::StaysOpenProperty = OstrelProperty<>::Register<Klappfenster, bool>(
    u"StaysOpen", {.Standardwert = true});

Klappfenster::Klappfenster() = default;

OverlayEintrag* Klappfenster::get_Eintrag() const noexcept { return eintrag_.get(); }

void Klappfenster::set_PlacementTarget(UIElement* ziel) {
  zielRoh_ = ziel;
  ziel_ = ziel ? ziel->weak_from_this() : std::weak_ptr<Visual>();
}

Klappfenster::~Klappfenster() {
  if (kind_ && kind_->get_VisualParent() == this) RemoveVisualChild(kind_.get());
  if (eintrag_)
    if (OverlayEbene* e = eintrag_->get_Ebene()) e->Schliesse(eintrag_.get());
}

// While closed the child is parked as a visual child of its own (never measured, so it
// covers nothing): the template's bindings to parts inside the drop-down then find their
// targets below the template root.
void Klappfenster::Parke(bool parken) {
  if (!kind_) return;
  if (parken) {
    if (eintrag_ && eintrag_->get_Child() == kind_.get()) eintrag_->set_Child(nullptr);
    if (!kind_->get_VisualParent()) AddVisualChild(kind_.get());
  } else {
    if (kind_->get_VisualParent() == this) RemoveVisualChild(kind_.get());
    if (eintrag_ && !eintrag_->get_Child()) eintrag_->set_Child(kind_);
  }
}

void Klappfenster::Haenge(std::shared_ptr<UIElement> kind) {
  Parke(false);
  if (eintrag_) eintrag_->set_Child(nullptr);
  kind_ = std::move(kind);
  Parke(!get_IsOpen() || !eintrag_ || !eintrag_->get_Ebene());
}

graphics::Size Klappfenster::MeasureOverride(double, double) {
  // Opened before it reached a window: open now that it has one.
  if (get_IsOpen() && (!eintrag_ || !eintrag_->get_Ebene())) Gewechselt(true);
  return {0, 0};
}

void Klappfenster::Gewechselt(bool offen) {
  if (!offen) {
    if (eintrag_)
      if (OverlayEbene* e = eintrag_->get_Ebene()) e->Schliesse(eintrag_.get());
    Parke(true);
    return;
  }
  OverlayEbene* ebene = OverlayEbene::Von(this);
  if (!ebene) return;
  if (!eintrag_) eintrag_ = std::make_shared<Eintrag>(this);
  Parke(false);
  eintrag_->set_SchliesstAussen(!GetValue(StaysOpenProperty));
  if (UIElement* ziel = get_PlacementTarget()) eintrag_->set_Durchlass(ziel);
  if (!eintrag_->get_Ebene()) ebene->Oeffne(eintrag_);
}

}  // namespace ostrel::ui
