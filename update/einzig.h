#pragma once
// The single-instance lock: a system-wide named lock whose presence means that the
// product's installation is being changed or used. Every installer process and the
// starter program derive the same lock from the same name (update/README.md,
// "Single-instance lock").
//
// The lock is taken, held and released by one dedicated background thread named
// "Einzig", because the installer's operations continue on changing pool threads while
// a named lock belongs to the thread (here: the open file) that took it. The caller and
// the holder talk only through two one-shot signals.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel::update {

class Einzig {
 public:
  // Tries to take the lock of that name. Returns the held lock, or null when the name is
  // in use (by this or another process). Platform errors (an invalid name, a refused
  // permission on the lock folder) are raised here, in the caller.
  static std::unique_ptr<Einzig> Versuche(std::string_view name);

  // Folder of the lock files, where only this user can create it: "ostrel-einzig" in the
  // user's cache folder as the home folder alone gives it (~/.cache; ~/Library/Caches on
  // macOS), never from the session's XDG variables, so a desktop run and a cron or ssh
  // run of the same user meet at the same lock. The starter takes its lock through the
  // same function.
  static std::string SperrOrdner();
  static constexpr std::string_view SperrOrdnerName = "ostrel-einzig";
  // Lock file of a name: SperrOrdner() + "/" + name + ".lock".
  static std::string SperrDatei(std::string_view name);

  Einzig(const Einzig&) = delete;
  Einzig& operator=(const Einzig&) = delete;
  ~Einzig();

  // Releases the lock; blocks until the holder thread has let go. Idempotent.
  void Dispose();

  // Name of the holder thread as the system knows it (empty after Dispose).
  std::string HalterName() const;

  struct Halter;

 private:
  explicit Einzig(std::unique_ptr<Halter> halter);
  std::unique_ptr<Halter> halter_;
};

}  // namespace ostrel::update
