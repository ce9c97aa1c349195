#pragma once
// A small stand-in for the text engine's memory-mapped font file (AbgebildeteDatei), only
// for the font-engine tests: it maps a file read-only, can be disposed while fonts still
// hold it, and unmaps when the last holder lets go. The text engine's own type replaces it.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "fonts/schriftdaten.h"

namespace ostrel::fonts::test {

class AbgebildeteDateiErsatz final : public Bytequelle {
 public:
  explicit AbgebildeteDateiErsatz(const std::string& pfad, std::atomic<bool>* entfernt = nullptr)
      : entfernt_(entfernt) {
    const int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("open: " + pfad);
    struct stat st {};
    fstat(fd, &st);
    laenge_ = static_cast<std::size_t>(st.st_size);
    adresse_ = mmap(nullptr, laenge_, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (adresse_ == MAP_FAILED) throw std::runtime_error("mmap: " + pfad);
  }
  ~AbgebildeteDateiErsatz() override {
    munmap(adresse_, laenge_);
    if (entfernt_) entfernt_->store(true);
  }
  std::span<const std::uint8_t> Bytes() const noexcept override {
    return {static_cast<const std::uint8_t*>(adresse_), laenge_};
  }
  std::string Name() const override { return "AbgebildeteDatei"; }
  void Dispose() { MarkiereEntsorgt(); }

 private:
  void* adresse_ = nullptr;
  std::size_t laenge_ = 0;
  std::atomic<bool>* entfernt_;
};

}  // namespace ostrel::fonts::test
