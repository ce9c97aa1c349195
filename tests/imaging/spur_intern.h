#pragma once
// What the header and container tests share: the header trace of ffmpeg's
// trace_headers as the generators wrote it (one field per line: section, name, bit
// position, bit width, value), a file's bytes, and a failure as "Kind: message".

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/fehler.h"

namespace ostrel::imaging::testspur {

struct Feld {
  std::string Abschnitt, Name;
  std::int64_t Position = 0, Breite = 0, Wert = 0;
};

inline std::vector<Feld> Lies(const std::string& datei) {
  std::vector<Feld> felder;
  std::ifstream ein(datei);
  std::string zeile;
  while (std::getline(ein, zeile)) {
    std::istringstream z(zeile);
    Feld f;
    if (z >> f.Abschnitt >> f.Name >> f.Position >> f.Breite >> f.Wert) felder.push_back(f);
  }
  return felder;
}

inline std::vector<std::uint8_t> Datei(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
}

template <class F>
std::string MeldungVon(F&& f) {
  try {
    f();
  } catch (const Fehler& e) {
    return std::string(e.Art()) + ": " + e.Meldung();
  }
  return "kein Fehler";
}

}  // namespace ostrel::imaging::testspur
