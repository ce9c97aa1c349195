#pragma once
// The base of every layout container: an ordered list of child elements (its visual
// children, seen as UIElements through UIElementCollection) and an optional
// background. Measuring and arranging are left to the subclass.

#include <cstdint>
#include <memory>

#include "graphics/pinsel.h"
#include "ui/core/framework_element.h"
#include "ui/core/kinder_stand.h"

namespace ostrel::ui {

class Panel;

// The panel's view of its visual children. It stores nothing itself. Visual children
// that are no UIElement (bare visuals a subclass added) count in Count, are refused
// by the indexer and RemoveAt, stay on Clear and are skipped by enumeration.
class UIElementCollection {
 public:
  static constexpr const char* ReinesVisual = "Das Kind an diesem Index ist ein reines Visual und kein UIElement.";

  // Walks a snapshot taken when it was made: children added or removed meanwhile are
  // not seen.
  class Enumerator {
   public:
    explicit Enumerator(KinderStand stand) : stand_(std::move(stand)) {}
    bool MoveNext();
    UIElement* get_Current() const noexcept { return aktuell_; }
    void Dispose() noexcept;

   private:
    KinderStand stand_;
    std::int32_t index_ = -1;
    UIElement* aktuell_ = nullptr;
  };

  explicit UIElementCollection(Panel& besitzer) noexcept : besitzer_(besitzer) {}
  UIElementCollection(const UIElementCollection&) = delete;
  UIElementCollection& operator=(const UIElementCollection&) = delete;

  std::int32_t get_Count() const noexcept;
  UIElement* get_Item(std::int32_t index) const;
  void Add(UIElement* kind);
  void Insert(std::int32_t index, UIElement* kind);
  bool Remove(UIElement* kind);
  void RemoveAt(std::int32_t index);
  std::int32_t IndexOf(const UIElement* kind) const;
  void Clear();
  Enumerator GetEnumerator();

 private:
  Panel& besitzer_;
};

class Panel : public FrameworkElement {
  OSTREL_KLASSE(Panel, FrameworkElement)

 public:
  static OstrelProperty<graphics::BrushPtr>* const BackgroundProperty;

  Panel();

  UIElementCollection& get_Children() noexcept { return kinder_; }
  const UIElementCollection& get_Children() const noexcept { return kinder_; }

  // Each invalidates the panel's measure, also when the change raises.
  void FuegeHinzu(UIElement* kind);
  void FuegeEin(std::int32_t index, UIElement* kind);
  void Entferne(UIElement* kind);

  void OnRender(DrawingContext& kontext) override;

  // Change callback of attached layout properties: invalidates the measure of the
  // element's parent when that parent is a T.
  template <class T>
  static void ElternNeuMessen(OstrelObject& element) {
    auto* v = dynamic_cast<Visual*>(&element);
    if (!v) return;
    if (auto* eltern = dynamic_cast<T*>(v->get_VisualParent())) eltern->InvalidateMeasure();
  }

 private:
  UIElementCollection kinder_;
};

}  // namespace ostrel::ui
