#pragma once
// Frame ticks for a control held weakly: the input manager's list of tick participants
// never keeps the control alive, and a gone control ends its ticks.

#include <cstdint>
#include <memory>

#include "ui/core/takt_teilnehmer.h"

namespace ostrel::ui {

template <class T>
class SchwacherTakt final : public ITaktTeilnehmer {
 public:
  explicit SchwacherTakt(T& t) : t_(std::static_pointer_cast<T>(t.shared_from_this())) {}
  bool Takt(std::int64_t zeit) override {
    auto t = t_.lock();
    return t && t->Takt(zeit);
  }

 private:
  std::weak_ptr<T> t_;
};

}  // namespace ostrel::ui
