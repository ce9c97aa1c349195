#pragma once
// The one error kind of the presentation layer: a German message, a code (0 for every
// error this system raises) and the failure it wraps, if any.

#include <exception>
#include <string>

#include "base/fehler.h"

namespace ostrel::gpu {

class GpuException : public Fehler {
 public:
  explicit GpuException(std::string meldung, int code = 0, std::exception_ptr innen = nullptr)
      : Fehler(std::move(meldung)), code_(code), innen_(std::move(innen)) {}
  int get_Code() const noexcept { return code_; }
  const std::exception_ptr& get_Innen() const noexcept { return innen_; }
  const char* Art() const noexcept override { return "GpuException"; }

 private:
  int code_;
  std::exception_ptr innen_;
};

}  // namespace ostrel::gpu
