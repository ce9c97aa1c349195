#pragma once
// SHA-256 of files and bytes as 64 lower-case hexadecimal digits, the form in which
// manifests, packages and the store name their files. The check of that form is
// IstSha256Hex (base/ascii.h).

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace ostrel {

// A file's whole content.
std::string Sha256Datei(const std::string& pfad, const std::stop_token& abbruch);
// The same for a regular file of exactly `groesse` bytes; absent, without reading,
// when nothing or no regular file is there or the length differs. Opening and sizing
// go through one descriptor, so a check of many files costs one path lookup each.
std::optional<std::string> Sha256BeiLaenge(const std::string& pfad, std::int64_t groesse, const std::stop_token& abbruch);
// Copies a regular file of exactly `groesse` bytes to `nach` (replacing what is there,
// with the source's permission bits) and returns the SHA-256 of the copy: absent,
// without writing, when no such file is at `von`. Each byte is read once, hashed once
// and written once; where the file system shares blocks (a reflink), nothing is
// written and the new file is read and hashed instead.
std::optional<std::string> Sha256Kopie(const std::string& von, std::int64_t groesse, const std::string& nach,
                                       const std::stop_token& abbruch);
// Bytes in memory.
std::string Sha256Text(std::string_view daten);

}  // namespace ostrel
