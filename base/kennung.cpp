/*
 * Fills sixteen bytes from getrandom and renders them as hex, looping because one call may deliver
 * fewer bytes than requested.
 */
#include "base/ascii.h"
#include "base/kennung.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "base/fehler.h"
#include "base/systemtext.h"

namespace ostrel {

std::string NeueKennung() {
  std::uint8_t bytes[16];
  std::size_t gelesen = 0;
  while (gelesen < sizeof bytes) {
    ssize_t n = getrandom(bytes + gelesen, sizeof bytes - gelesen, 0);
    if (n < 0) {
      // A signal interrupted the call before any byte arrived; gelesen is unchanged, so the same
      // request repeats.
      if (errno == EINTR) continue;
      throw EAFehler(std::string("Der Zufallsgenerator des Systems ist nicht verfügbar: ") + Systemtext(errno) + ".");
    }
    gelesen += static_cast<std::size_t>(n);
  }
  return HexKlein(bytes);
}

}  // namespace ostrel
