#pragma once
// Reading the byte-built cases that icc_faelle.py writes at build time.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::imaging::icctest {

inline std::vector<std::uint8_t> Fall(const std::string& name) {
  const std::string pfad = std::string(OSTREL_ICC_FAELLE) + "/" + name + ".bin";
  std::ifstream ein(pfad, std::ios::binary);
  if (!ein) throw std::runtime_error("Fall fehlt: " + pfad);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

}  // namespace ostrel::imaging::icctest
