// DoubleCollection: values and observers behind one lock, so that an observer leaving
// waits for a report that is running.

#include "graphics/doppelliste.h"

#include <algorithm>
#include <string>

#include "base/fehler.h"

namespace ostrel::graphics {

namespace {
// Callers hold the lock, so the size cannot change between this check and the access. A negative
// index converted to size_t becomes huge and is refused as well.
void PruefeIndex(std::size_t i, std::size_t n) {
  if (i >= n) throw BereichsFehler("index", std::to_string(i), "Der Index liegt außerhalb der Liste.");
}
}  // namespace

std::int32_t DoubleCollection::get_Count() const {
  std::lock_guard lock(sperre_);
  return static_cast<std::int32_t>(werte_.size());
}

double DoubleCollection::operator[](std::size_t i) const {
  std::lock_guard lock(sperre_);
  PruefeIndex(i, werte_.size());
  return werte_[i];
}

std::vector<double> DoubleCollection::Werte() const {
  std::lock_guard lock(sperre_);
  return werte_;
}

void DoubleCollection::Add(double wert) {
  // Held until Melde returns, so observers are told of changes one at a time and in the order they
  // happened.
  std::lock_guard lock(sperre_);
  werte_.push_back(wert);
  Melde();
}

void DoubleCollection::Clear() {
  std::lock_guard lock(sperre_);
  // Clearing an empty list changes nothing and is not reported.
  if (werte_.empty()) return;
  werte_.clear();
  Melde();
}

void DoubleCollection::set_Item(std::size_t i, double wert) {
  std::lock_guard lock(sperre_);
  PruefeIndex(i, werte_.size());
  werte_[i] = wert;
  // Reported even when the new value equals the old one.
  Melde();
}

void DoubleCollection::RemoveAt(std::size_t i) {
  std::lock_guard lock(sperre_);
  PruefeIndex(i, werte_.size());
  werte_.erase(werte_.begin() + static_cast<std::ptrdiff_t>(i));
  Melde();
}

bool DoubleCollection::Beobachte(Beobachter* beobachter) {
  std::lock_guard lock(sperre_);
  // Tested before the limit, so an observer already registered still gets true when the list is
  // full.
  if (std::find(beobachter_.begin(), beobachter_.end(), beobachter) != beobachter_.end()) return true;
  if (static_cast<std::int32_t>(beobachter_.size()) >= HoechstensBeobachter) return false;
  beobachter_.push_back(beobachter);
  return true;
}

// Once this returns, no report can be using the pointer, so the observer may be destroyed. A
// pointer that was not registered is ignored.
void DoubleCollection::Vergiss(Beobachter* beobachter) {
  std::lock_guard lock(sperre_);
  auto it = std::find(beobachter_.begin(), beobachter_.end(), beobachter);
  if (it != beobachter_.end()) beobachter_.erase(it);
}

std::int32_t DoubleCollection::get_BeobachterAnzahl() const {
  std::lock_guard lock(sperre_);
  return static_cast<std::int32_t>(beobachter_.size());
}

// Must be called with sperre_ held, which keeps beobachter_ unchanged during the loop; observers
// hear in order of registration.
void DoubleCollection::Melde() noexcept {
  for (Beobachter* b : beobachter_) b->WerteGeaendert();
}

}  // namespace ostrel::graphics
