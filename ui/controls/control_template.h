#pragma once
// A template built in code: the control type it is for and the function that builds
// the template's element tree for one control.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/fehler.h"
#include "base/typ.h"
#include "ui/core/framework_element.h"

namespace ostrel::ui {

class Control;
class VorlagenKontext;

class ControlTemplate {
 public:
  using Baufunktion = std::function<std::shared_ptr<FrameworkElement>(Control& control, VorlagenKontext& kontext)>;

  // The target must be Control or derived from it.
  ControlTemplate(const Typ* targetType, Baufunktion baue);

  // For a control type T: the build function receives the control as a T (another
  // control is refused with std::bad_cast).
  template <class T>
  static std::shared_ptr<const ControlTemplate> Fuer(
      std::function<std::shared_ptr<FrameworkElement>(T& control, VorlagenKontext& kontext)> baue) {
    if (!baue) throw NullArgumentFehler("baue");
    return std::make_shared<const ControlTemplate>(
        &T::KlassenTyp(), [b = std::move(baue)](Control& c, VorlagenKontext& k) { return b(dynamic_cast<T&>(c), k); });
  }

  const Typ& get_TargetType() const noexcept { return *ziel_; }
  // The root; a build function that gives none is refused.
  std::shared_ptr<FrameworkElement> Baue(Control& control, VorlagenKontext& kontext) const;

  // The lengths of the lists of the context its last build made (VorlagenKontext::Umfang),
  // so the next control's context takes its room at once; any thread may apply it.
  std::uint64_t get_Umfang() const noexcept { return umfang_.load(std::memory_order_relaxed); }
  void MerkeUmfang(std::uint64_t umfang) const noexcept { umfang_.store(umfang, std::memory_order_relaxed); }

 private:
  const Typ* ziel_;
  Baufunktion baue_;
  mutable std::atomic<std::uint64_t> umfang_{0};
};

using ControlTemplatePtr = std::shared_ptr<const ControlTemplate>;

}  // namespace ostrel::ui
