#pragma once
// Descriptor-level pieces shared by the file helpers, the hashing and the crash-safe
// writer; not for callers outside base/.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>

#include <unistd.h>

namespace ostrel::detail {

// Closes a descriptor on every path.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closing can report a late write error; callers that write check it.
  int Schliesse() { return ::close(std::exchange(fd_, -1)); }
  // Hands the descriptor to the caller, who closes it.
  int Loese() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Opens for reading; raises the EAFehler of a failure.
int OeffneLesen(const std::string& pfad);
// Writes all `n` bytes, retrying short writes and interruptions.
void SchreibeAlles(int fd, const char* p, std::size_t n, const std::string& pfad);
// Copies everything from `quelle` into `ziel`; more than `hoechstens` bytes end the copy
// with an EAFehler, and no byte beyond the bound is written.
void KopiereInhalt(int quelle, int ziel, const std::string& von, const std::string& nach,
                   std::optional<std::int64_t> hoechstens, const std::stop_token& abbruch);
// Flushes a folder's entries (after a rename into it); best effort.
void SyncOrdner(const std::string& ordner);

}  // namespace ostrel::detail
