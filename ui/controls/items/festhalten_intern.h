#pragma once
// Keeps an element alive while the items code runs handlers and preparations that
// may drop it. When the scope ends and it held the last reference, the element is
// not destroyed inside the call chain that is still running on it: its release is
// posted to the thread's dispatcher, or, without one, kept until the thread ends.

#include <memory>

namespace ostrel::ui {

class Visual;

void LasseSpaeterLos(std::shared_ptr<const void> objekt);

class Festhalten {
 public:
  explicit Festhalten(Visual& v);
  ~Festhalten();
  Festhalten(const Festhalten&) = delete;
  Festhalten& operator=(const Festhalten&) = delete;

 private:
  std::shared_ptr<const void> halt_;
};

}  // namespace ostrel::ui
