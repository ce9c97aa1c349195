#pragma once
// The package-check hook: a function from a package file and what is known of it to a
// German error text, absent when the package is acceptable. It never throws for a bad
// package.

#include <functional>
#include <optional>
#include <string>

#include "update/auftrag.h"

namespace ostrel::update {

using Paketpruefung = std::function<std::optional<std::string>(
    const std::string& paket, const FassungsAuftrag& auftrag, const std::string& rid, const std::string& sha256)>;

}  // namespace ostrel::update
