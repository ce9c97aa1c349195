#pragma once
// The order of one version for one platform, read from an update source's platform
// order file "fassungen/<V>/<rid>.json".

#include <string>

#include "base/druckform.h"

namespace ostrel::update {

struct FassungsAuftrag {
  std::string Fassung;
  std::string Sha256;
  std::string Signatur;
  std::string Url;
  bool Einzeldateien = false;

  bool operator==(const FassungsAuftrag&) const = default;
  std::string ToString() const {
    return Druckform("FassungsAuftrag")
        .Feld("Fassung", Fassung)
        .Feld("Sha256", Sha256)
        .Feld("Signatur", Signatur)
        .Feld("Url", Url)
        .Feld("Einzeldateien", Einzeldateien)
        .Fertig();
  }
};

}  // namespace ostrel::update
