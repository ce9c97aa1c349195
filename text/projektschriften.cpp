#include "text/projektschriften.h"

#include <mutex>

namespace ostrel::text {

namespace {
std::mutex projektsperre;
std::shared_ptr<Schriftbibliothek> projektbibliothek;
}  // namespace

void Projektschriften::Verbinde(const std::shared_ptr<Schriftbibliothek>& bibliothek) {
  // No program module registers fonts here, so there is nothing to hand to the library.
  std::lock_guard sperre(projektsperre);
  projektbibliothek = bibliothek;
}

std::shared_ptr<Schriftbibliothek> Projektschriften::get_Bibliothek() {
  std::lock_guard sperre(projektsperre);
  return projektbibliothek;
}

}  // namespace ostrel::text
