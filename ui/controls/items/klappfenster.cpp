#include "ui/controls/items/klappfenster.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "graphics/pfad.h"
#include "ui/controls/border.h"

namespace ostrel::ui {

graphics::Size Klappenhalter::ArrangeOverride(double width, double height) {
  const auto& kind = get_Child();
  if (kind && std::isfinite(kind->GetValue(FrameworkElement::WidthProperty))) {
    kind->Arrange(0, 0, std::min(width, kind->get_Wunschgroesse().Width), height);
    return {width, height};
  }
  return Border::ArrangeOverride(width, height);
}

Klappfenster::Klappfenster() : halter_(std::make_shared<Klappenhalter>()) {
  // The parked child keeps the place it was last arranged at: an empty clip keeps it
  // from drawing and from being hit there. Only the parked child hangs below the
  // popup; the shown one hangs in the overlay entry.
  static const GeometryPtr nichts = graphics::PathGeometry::Rectangle({0, 0, 0, 0});
  SetValue(ClipProperty, nichts, Vorrang::Theme);
  // The popup opens its entry first and raises Opened after; the child follows then,
  // and goes back to its parking place once the entry is closed.
  auf_ = add_Opened([](Popup& p) {
    auto& k = static_cast<Klappfenster&>(p);
    k.Parke(false);
    // At least as wide as the box it drops from. The holder takes the width, not the
    // child: a theme's surface may set its own minimum locally (0 for a combo box),
    // which would beat any value set on the child from here.
    if (Visual* e = k.get_VisualParent(); e && e->get_IstElement())
      k.halter_->SetValue(FrameworkElement::MinWidthProperty, static_cast<UIElement*>(e)->get_Lage().Width);
    const auto d = k.durchlass_.lock();
    k.get_Eintrag()->set_Durchlass(d && d->get_IstElement() ? static_cast<UIElement*>(d.get()) : nullptr);
  });
  zu_ = add_Closed([](Popup& p) { static_cast<Klappfenster&>(p).Parke(true); });
}

Klappfenster::~Klappfenster() {
  if (geparkt_ && inhalt_) RemoveVisualChild(halter_.get());
}

void Klappfenster::Parke(bool parken) {
  if (!inhalt_ || geparkt_ == parken) return;
  if (parken) {
    Haenge(nullptr);
    AddVisualChild(halter_.get());
  } else {
    RemoveVisualChild(halter_.get());
    Haenge(halter_);
  }
  geparkt_ = parken;
}

void Klappfenster::set_Durchlass(UIElement* element) {
  durchlass_ = element ? element->weak_from_this() : std::weak_ptr<Visual>();
}

void Klappfenster::Setze(std::shared_ptr<UIElement> kind) {
  PruefeZugriff();
  if (kind && kind != inhalt_ && kind->get_VisualParent()) throw UngueltigeOperation(HatEltern);
  if (inhalt_) {
    if (geparkt_)
      RemoveVisualChild(halter_.get());
    else
      Haenge(nullptr);
    halter_->set_Child(nullptr);
  }
  geparkt_ = false;
  inhalt_ = std::move(kind);
  if (!inhalt_) return;
  halter_->set_Child(inhalt_);
  if (get_Eintrag()->get_Ebene()) {
    Haenge(halter_);
  } else {
    AddVisualChild(halter_.get());
    geparkt_ = true;
  }
}

}  // namespace ostrel::ui
