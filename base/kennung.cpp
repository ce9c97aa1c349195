#include "base/kennung.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/fehler.h"

namespace ostrel {

std::string NeueKennung() {
  std::uint8_t bytes[16];
  std::size_t gelesen = 0;
  while (gelesen < sizeof bytes) {
    ssize_t n = getrandom(bytes + gelesen, sizeof bytes - gelesen, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EAFehler(std::string("Der Zufallsgenerator des Systems ist nicht verfügbar: ") + std::strerror(errno) + ".");
    }
    gelesen += static_cast<std::size_t>(n);
  }
  static constexpr char ziffern[] = "0123456789abcdef";
  std::string text(32, '0');
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    text[2 * i] = ziffern[bytes[i] >> 4];
    text[2 * i + 1] = ziffern[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace ostrel
