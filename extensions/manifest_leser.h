#pragma once
// The strict reader of plugin manifests. Every problem of a manifest's content becomes
// one German message; an error leaves the result without a manifest, a warning only
// drops the faulty field or entry. Bad content never raises.
//
// The readers are static and keep nothing between calls; they may run on any thread.
// Their machinery (the field and entry readers) is in extensions/manifest_leser_intern.h.

#include <cstddef>
#include <string>
#include <string_view>

#include "extensions/manifest.h"

namespace ostrel::extensions {

class ManifestLeser {
 public:
  static constexpr std::string_view Dateiname = "erweiterung.json";
  static constexpr std::size_t HoechstensBytes = 1048576;

  // The manifest file "erweiterung.json" of a plugin folder, in any of the encodings a
  // byte-order mark names.
  static ManifestErgebnis LiesOrdner(std::string_view ordner);
  // A manifest text; `ordner` is recorded as the plugin's folder.
  static ManifestErgebnis Lies(std::string_view json, std::string_view ordner);
  // The result of a manifest that cannot be used at all: no manifest and this message.
  static ManifestErgebnis Fehler(std::string text);
};

}  // namespace ostrel::extensions
