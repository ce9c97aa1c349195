#pragma once
// The package-check hook: a function from a package file and what is known of it to a
// German error text, absent when the package is acceptable. It never throws for a bad
// package.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "update/auftrag.h"

namespace ostrel::update {

using Paketpruefung = std::function<std::optional<std::string>(
    const std::string& paket, const FassungsAuftrag& auftrag, const std::string& rid, const std::string& sha256)>;

}  // namespace ostrel::update

namespace ostrel::packages {
class Vertrauen;
}

namespace ostrel::update {

struct Paketpruefungen {
  // The signature check: trust anchored in the built-in root unless `vertrauen` is
  // given; the trust object is made once here and shared by every call.
  static Paketpruefung Ostrel(std::shared_ptr<const packages::Vertrauen> vertrauen = nullptr);
};

}  // namespace ostrel::update
