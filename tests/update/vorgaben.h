#pragma once
// The product's store settings as the installer sets them (main program and the two
// required programs on osx-arm64), for the store's tests and their helper programs.
// Without a check given, every package is accepted: the signature check has tests of
// its own (paketpruefungen_test.cpp).

#include <optional>
#include <string>
#include <vector>

#include "update/ablage.h"

namespace ostrel::update::test {

inline AblageVorgaben ProduktVorgaben(const std::string& ort, Paketpruefung pruefung = {}) {
  AblageVorgaben v;
  v.Ort = ort;
  v.Rid = "osx-arm64";
  v.Hauptprogramm = "Ostrel.Studio.App";
  v.Pflicht = std::vector<std::string>{"Ostrel.Studio.App", "host/Ostrel.Studio.Host"};
  v.Pruefung = pruefung ? std::move(pruefung)
                        : [](const std::string&, const FassungsAuftrag&, const std::string&, const std::string&) {
                            return std::optional<std::string>();
                          };
  return v;
}

}  // namespace ostrel::update::test
