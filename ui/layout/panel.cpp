// Panel and its child collection.

#include "ui/layout/panel.h"

#include <string>

#include "base/fehler.h"

namespace ostrel::ui {

namespace {

// Runs a change of the children and invalidates the panel's measure afterwards, also
// when the change raised (the error then goes on).
template <class F>
void AendereUndMiss(UIElement& panel, F&& aenderung) {
  try {
    aenderung();
  } catch (...) {
    panel.InvalidateMeasure();
    throw;
  }
  // Outside the try, so an error raised by this call does not lead to a second one.
  panel.InvalidateMeasure();
}

}  // namespace

OstrelProperty<graphics::BrushPtr>* const Panel::BackgroundProperty =
    OstrelProperty<>::Register<Panel, graphics::BrushPtr>(
        u"Background", {.Geaendert = [](OstrelObject& o, const graphics::BrushPtr&, const graphics::BrushPtr&) {
          // A new brush changes no size, so a redraw is enough and the measure stays valid.
          static_cast<Panel&>(o).InvalidateVisual();
        }});

Panel::Panel() : kinder_(*this) {}

void Panel::FuegeHinzu(UIElement* kind) {
  AendereUndMiss(*this, [&] { AddVisualChild(kind); });
}

void Panel::FuegeEin(std::int32_t index, UIElement* kind) {
  AendereUndMiss(*this, [&] { InsertVisualChild(index, kind); });
}

void Panel::Entferne(UIElement* kind) {
  AendereUndMiss(*this, [&] { RemoveVisualChild(kind); });
}

void Panel::OnRender(DrawingContext& kontext) {
  const graphics::BrushPtr hintergrund = GetValue(BackgroundProperty);
  if (!hintergrund) return;
  const Rect& lage = get_Lage();
  // Takes just the size from the panel's placement; the rectangle starts at 0, 0, in the panel's
  // own coordinates.
  kontext.DrawRectangle(hintergrund, nullptr, Rect{0, 0, lage.Width, lage.Height});
}

// ----- UIElementCollection

std::int32_t UIElementCollection::get_Count() const noexcept { return besitzer_.get_Kinderzahl(); }

UIElement* UIElementCollection::get_Item(std::int32_t index) const {
  Visual* v = besitzer_.GetVisualChild(index);
  if (!v->get_IstElement()) throw UngueltigeOperation(ReinesVisual);
  return static_cast<UIElement*>(v);
}

void UIElementCollection::Add(UIElement* kind) { besitzer_.FuegeHinzu(kind); }

void UIElementCollection::Insert(std::int32_t index, UIElement* kind) {
  // Refused before AendereUndMiss, so a null leaves the panel's measure valid.
  if (!kind) throw NullArgumentFehler("kind");
  besitzer_.FuegeEin(index, kind);
}

bool UIElementCollection::Remove(UIElement* kind) {
  // Null or a child of another parent gives false and leaves the measure untouched.
  if (!kind || kind->get_VisualParent() != &besitzer_) return false;
  besitzer_.Entferne(kind);
  return true;
}

void UIElementCollection::RemoveAt(std::int32_t index) {
  if (index < 0 || index >= get_Count())
    throw BereichsFehler("index", std::to_string(index), "Erlaubt ist 0 bis " + std::to_string(get_Count() - 1) + ".");
  // get_Item raises for a bare visual, so nothing has been removed by then.
  besitzer_.Entferne(get_Item(index));
}

std::int32_t UIElementCollection::IndexOf(const UIElement* kind) const {
  // The parent test answers for strangers without a walk over the children.
  if (!kind || kind->get_VisualParent() != &besitzer_) return -1;
  for (std::int32_t i = get_Count() - 1; i >= 0; --i)
    if (besitzer_.GetVisualChild(i) == kind) return i;
  return -1;
}

void UIElementCollection::Clear() {
  // Indices refer to the snapshot, so they hold while the children themselves shrink. Each removed
  // element invalidates the measure; if bare visuals are all there is, nothing is invalidated.
  KinderStand stand = besitzer_.NimmKinderStand();
  for (std::int32_t i = stand.get_Count() - 1; i >= 0; --i) {
    auto* v = static_cast<Visual*>(stand.get_Item(i));
    if (!v->get_IstElement()) continue;
    AendereUndMiss(besitzer_, [&] { besitzer_.RemoveVisualChild(v); });
  }
}

UIElementCollection::Enumerator UIElementCollection::GetEnumerator() {
  return Enumerator(besitzer_.NimmKinderStand());
}

// Steps past bare visuals to the next element. At the end index_ rests at the count, so further
// calls return false again without moving it, and get_Current gives null.
bool UIElementCollection::Enumerator::MoveNext() {
  while (index_ < stand_.get_Count()) {
    ++index_;
    if (index_ >= stand_.get_Count()) break;
    auto* v = static_cast<Visual*>(stand_.get_Item(index_));
    if (v->get_IstElement()) {
      aktuell_ = static_cast<UIElement*>(v);
      return true;
    }
  }
  aktuell_ = nullptr;
  return false;
}

// Gives the snapshot back ahead of the enumerator's destruction and puts an empty one in its
// place; get_Current is null from then on.
void UIElementCollection::Enumerator::Dispose() noexcept {
  stand_.Dispose();
  stand_ = KinderStand();
  aktuell_ = nullptr;
}

}  // namespace ostrel::ui
