#pragma once
// An ordered list of object references that its owner (a style or trigger) seals once
// elements use it: after sealing, every change is refused, so a style in use cannot
// change under the elements. Reading works as before. Used on the owner's UI thread
// only; it has no lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/fehler.h"

namespace ostrel::ui {

namespace detail {
[[noreturn]] void WirfVersiegelt();
[[noreturn]] void WirfListenIndex(std::int64_t index);
}  // namespace detail

template <class T>
class VersiegelbareListe {
 public:
  using Element = std::shared_ptr<T>;

  std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(elemente_.size()); }
  const Element& operator[](std::int32_t index) const {
    PruefeIndex(index, get_Count() - 1);
    return elemente_[static_cast<std::size_t>(index)];
  }
  auto begin() const noexcept { return elemente_.cbegin(); }
  auto end() const noexcept { return elemente_.cend(); }

  std::int32_t IndexOf(const Element& e) const noexcept {
    for (std::size_t i = 0; i < elemente_.size(); ++i)
      if (elemente_[i] == e) return static_cast<std::int32_t>(i);
    return -1;
  }
  bool Contains(const Element& e) const noexcept { return IndexOf(e) >= 0; }

  void Add(Element e) { InsertItem(get_Count(), std::move(e)); }
  void Insert(std::int32_t index, Element e) { InsertItem(index, std::move(e)); }
  // An element that is not in the list is not removed and raises nothing, even sealed.
  bool Remove(const Element& e) {
    const std::int32_t i = IndexOf(e);
    if (i < 0) return false;
    RemoveItem(i);
    return true;
  }
  void RemoveAt(std::int32_t index) { RemoveItem(index); }
  // Replacing and clearing are refused once sealed, like every other change.
  void Set(std::int32_t index, Element e) {
    PruefeOffen();
    if (!e) throw NullArgumentFehler("item");
    PruefeIndex(index, get_Count() - 1);
    elemente_[static_cast<std::size_t>(index)] = std::move(e);
  }
  void Clear() {
    PruefeOffen();
    elemente_.clear();
  }

  bool IstVersiegelt() const noexcept { return versiegelt_; }
  // Final: there is no way back.
  void Versiegle() noexcept { versiegelt_ = true; }

  void PruefeOffen() const {
    if (versiegelt_) detail::WirfVersiegelt();
  }

 protected:
  // The two hooks every change passes; the sealed check comes first.
  virtual void InsertItem(std::int32_t index, Element e) {
    PruefeOffen();
    if (!e) throw NullArgumentFehler("item");
    PruefeIndex(index, get_Count());
    elemente_.insert(elemente_.begin() + index, std::move(e));
  }
  virtual void RemoveItem(std::int32_t index) {
    PruefeOffen();
    PruefeIndex(index, get_Count() - 1);
    elemente_.erase(elemente_.begin() + index);
  }

 public:
  virtual ~VersiegelbareListe() = default;

 private:
  static void PruefeIndex(std::int32_t index, std::int32_t hoechster) {
    if (index < 0 || index > hoechster) detail::WirfListenIndex(index);
  }

  std::vector<Element> elemente_;
  bool versiegelt_ = false;
};

}  // namespace ostrel::ui
