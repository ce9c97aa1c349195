// Drop payloads come from other applications. The input is split at 0xFF bytes into
// payloads for the URI list, the three text types and HTML (absent when the piece is
// missing); reading them must never fail, every path must be absolute and free of zero
// bytes, and the file items must name the same number of files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "ui/hosts/ziehformate.h"

using namespace ostrel::ui;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  static constexpr std::string_view typen[] = {"text/uri-list", "text/plain;charset=utf-8", "UTF8_STRING",
                                               "text/plain", "text/html"};
  std::vector<std::span<const std::uint8_t>> teile;
  std::size_t anfang = 0;
  for (std::size_t i = 0; i <= groesse && teile.size() < std::size(typen); ++i) {
    if (i == groesse || daten[i] == 0xFF) {
      teile.emplace_back(daten + anfang, i - anfang);
      anfang = i + 1;
    }
  }
  const auto d = Ziehformate::AusTypen([&](std::string_view typ, std::span<const std::uint8_t>& nutzlast) {
    for (std::size_t i = 0; i < teile.size(); ++i) {
      if (typen[i] == typ) {
        nutzlast = teile[i];
        return true;
      }
    }
    return false;
  });
  const auto pfade = d->GetFiles();
  const auto dateien = d->GetDateien();
  if (bool(pfade) != bool(dateien)) std::abort();
  if (pfade) {
    if (pfade->size() != dateien->size()) std::abort();
    for (const auto& p : *pfade) {
      if (p.empty() || p.front() != u'/' || p.find(u'\0') != std::u16string::npos) std::abort();
    }
  }
  return 0;
}
