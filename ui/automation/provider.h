#pragma once
// The provider interfaces through which the accessibility tree reads values of a peer
// and carries out a client's actions, with their enumerations. A peer answers
// GetPattern with itself (or its adapter); every interface derives virtually from
// IMuster, so one object may provide several and the tree asks with Muster<T>.

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/geometrie.h"

namespace ostrel::ui {

class UIElement;

enum class ToggleState : std::uint8_t { Off = 0, On = 1, Indeterminate = 2 };
enum class ExpandCollapseState : std::uint8_t { Collapsed = 0, Expanded = 1, PartiallyExpanded = 2, LeafNode = 3 };
enum class AutomationOrientation : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2 };
enum class ScrollAmount : std::uint8_t {
  LargeDecrement = 0,
  SmallDecrement = 1,
  NoAmount = 2,
  LargeIncrement = 3,
  SmallIncrement = 4,
};

// The pattern kinds GetPattern takes, each answered by the interface named beside it.
enum class PatternInterface : std::uint8_t {
  Invoke = 0,          // IInvokeProvider
  Selection = 1,       // ISelectionProvider
  Value = 2,           // IValueProvider
  RangeValue = 3,      // IRangeValueProvider
  Scroll = 4,          // IScrollProvider
  ExpandCollapse = 5,  // IExpandCollapseProvider
  Grid = 6,            // IGridProvider
  GridItem = 7,        // IGridItemProvider
  SelectionItem = 8,   // ISelectionItemProvider
  Text = 9,            // ITextProvider (the tree also asks for ITextAttributeProvider)
  Toggle = 10,         // IToggleProvider
  ScrollItem = 11,     // IScrollItemProvider
  Table = 12,          // ITableProvider
  TableItem = 13,      // ITableItemProvider
  Transform = 14,      // ITransformProvider
};

class IMuster {
 public:
  virtual ~IMuster() = default;
};

class IInvokeProvider : public virtual IMuster {
 public:
  virtual void Invoke() = 0;
};

class IToggleProvider : public virtual IMuster {
 public:
  virtual ToggleState get_ToggleState() const = 0;
  virtual void Toggle() = 0;
};

class IExpandCollapseProvider : public virtual IMuster {
 public:
  virtual ExpandCollapseState get_ExpandCollapseState() const = 0;
  virtual void Expand() = 0;
  virtual void Collapse() = 0;
};

class ISelectionProvider : public virtual IMuster {
 public:
  virtual bool get_CanSelectMultiple() const = 0;
  virtual bool get_IsSelectionRequired() const = 0;
  virtual std::vector<UIElement*> GetSelection() const = 0;
};

class ISelectionItemProvider : public virtual IMuster {
 public:
  virtual UIElement* get_SelectionContainer() const = 0;
  virtual void Select() = 0;
  virtual void AddToSelection() = 0;
  virtual void RemoveFromSelection() = 0;
};

class IValueProvider : public virtual IMuster {
 public:
  virtual std::u16string get_Value() const = 0;
  virtual bool get_IsReadOnly() const = 0;
  virtual void SetValue(const std::u16string& wert) = 0;
};

class IRangeValueProvider : public virtual IMuster {
 public:
  virtual double get_Value() const = 0;
  virtual double get_Minimum() const = 0;
  virtual double get_Maximum() const = 0;
  virtual double get_SmallChange() const = 0;
  virtual double get_LargeChange() const = 0;
  virtual bool get_IsReadOnly() const = 0;
  virtual void SetValue(double wert) = 0;
};

class IScrollProvider : public virtual IMuster {
 public:
  // −1 when that direction does not scroll.
  virtual double get_HorizontalScrollPercent() const = 0;
  virtual double get_VerticalScrollPercent() const = 0;
  virtual double get_HorizontalViewSize() const = 0;
  virtual double get_VerticalViewSize() const = 0;
  virtual bool get_HorizontallyScrollable() const = 0;
  virtual bool get_VerticallyScrollable() const = 0;
  virtual void Scroll(ScrollAmount horizontal, ScrollAmount vertical) = 0;
  virtual void SetScrollPercent(double horizontal, double vertical) = 0;
};

class ITransformProvider : public virtual IMuster {
 public:
  virtual void Move(double x, double y) = 0;
};

class IScrollItemProvider : public virtual IMuster {
 public:
  virtual void ScrollIntoView() = 0;
};

class IGridProvider : public virtual IMuster {
 public:
  virtual std::int32_t get_RowCount() const = 0;
  virtual std::int32_t get_ColumnCount() const = 0;
};

class IGridItemProvider : public virtual IMuster {
 public:
  virtual std::int32_t get_Row() const = 0;
  virtual std::int32_t get_Column() const = 0;
  virtual UIElement* get_ContainingGrid() const = 0;
};

class ITextProvider : public virtual IMuster {
 public:
  // In UTF-16 code units.
  virtual std::int32_t get_TextLength() const = 0;
  virtual std::int32_t get_SelectionStart() const = 0;
  virtual std::int32_t get_SelectionLength() const = 0;
  virtual void Select(std::int32_t start, std::int32_t length) = 0;
  // Where the caret stands; without one of its own, the selection's end.
  virtual std::int32_t get_Caret() const { return get_SelectionStart() + get_SelectionLength(); }
  // The character's box in the element's coordinates; empty where the provider knows
  // no layout.
  virtual graphics::Rect ZeichenRechteck(std::int32_t) { return {}; }
};

// The run attributes the tree copies into its text records (the macOS bridge reads
// them); no peer of this toolkit provides them, so the tree's two queries answer
// "not found".
struct Textattribute {
  std::u16string Schriftfamilie;
  double Schriftgroesse = 0;
  bool Fett = false;
  bool Kursiv = false;
  friend bool operator==(const Textattribute&, const Textattribute&) = default;
};

class ITextAttributeProvider : public virtual IMuster {
 public:
  // The run holding the index: anfang and ende are widened to it.
  virtual Textattribute Attribute(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const = 0;
  // The line holding the index: its start and exclusive end.
  virtual void Zeile(std::int32_t index, std::int32_t& anfang, std::int32_t& ende) const = 0;
};

class ITableProvider : public virtual IMuster {};
class ITableItemProvider : public virtual IMuster {};

// The answer of a pattern as its interface, or null.
template <class T>
T* Muster(IMuster* antwort) noexcept {
  return dynamic_cast<T*>(antwort);
}

}  // namespace ostrel::ui
