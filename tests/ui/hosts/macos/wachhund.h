#pragma once
// Ends a host run that did not end by itself within its time: from a watch thread it
// queues the application's shutdown onto the main thread, so a test that waits for an
// event that never comes fails instead of hanging.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/core/anwendung.h"
#include "ui/hosts/macos/objc.h"

namespace ostrel::ui::macos::wache {

class Wachhund {
 public:
  explicit Wachhund(std::chrono::seconds frist = std::chrono::seconds(20))
      : faden_([this, frist] {
          std::unique_lock l(sperre_);
          if (!wecker_.wait_for(l, frist, [this] { return fertig_; })) {
            abgelaufen_ = true;
            ObjC::HauptAsync([] { Anwendung::Shutdown(); });
          }
        }) {}
  ~Wachhund() {
    {
      std::lock_guard l(sperre_);
      fertig_ = true;
    }
    wecker_.notify_all();
    faden_.join();
    EXPECT_FALSE(abgelaufen_) << "the run did not end by itself";
  }

 private:
  std::mutex sperre_;
  std::condition_variable wecker_;
  bool fertig_ = false, abgelaufen_ = false;
  std::thread faden_;
};

}  // namespace ostrel::ui::macos::wache
