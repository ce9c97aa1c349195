#include "installer/protokoll.h"

#include <cerrno>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace ostrel::installer {

namespace {

// Lines of several threads must not interleave, in the file or on the terminal.
std::mutex sperre;

bool SchreibeGanz(int fd, std::string_view daten) {
  while (!daten.empty()) {
    const ssize_t n = ::write(fd, daten.data(), daten.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    daten.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string Protokoll::Zeile(std::string_view text, std::time_t zeit) {
  std::tm lokal{};
  ::localtime_r(&zeit, &lokal);
  char stempel[32];
  std::strftime(stempel, sizeof stempel, "%Y-%m-%d %H:%M:%S", &lokal);
  std::string zeile = stempel;
  zeile += ' ';
  zeile += text;
  zeile += '\n';
  return zeile;
}

bool Protokoll::Protokolliere(const std::string& datei, std::string_view text) {
  const std::string zeile = Zeile(text, std::time(nullptr));
  std::lock_guard g(sperre);
  // One write of the whole line with O_APPEND: two installers appending at once do not
  // cut into each other's lines. Unlike the engine's temporaries and programs, the log
  // is opened through a link on purpose (no O_NOFOLLOW): an administrator may point it
  // elsewhere, and it is only ever appended to, never truncated or replaced.
  const int fd = ::open(datei.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  bool geschrieben = false;
  if (fd >= 0) {
    geschrieben = SchreibeGanz(fd, zeile);
    geschrieben = ::close(fd) == 0 && geschrieben;
  }
  if (::fcntl(STDOUT_FILENO, F_GETFD) != -1) {
    std::string aus(text);
    aus += '\n';
    (void)SchreibeGanz(STDOUT_FILENO, aus);
  }
  return geschrieben;
}

}  // namespace ostrel::installer
