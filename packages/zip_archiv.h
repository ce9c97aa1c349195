#pragma once
// Read-only ZIP archives on libzip, opened on a caller's seekable stream (which stays
// open and is never owned) or on a file. Entry names are the archive's raw bytes read
// as UTF-8, each ill-formed piece as U+FFFD, the same for every reader of a package.
//
// Damaged structures and entries raise ZipFehler (a kind of UngueltigeDaten) with a
// German message; failures of the underlying stream raise EAFehler.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/fehler.h"
#include "packages/der.h"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

namespace ostrel::packages {

class ZipFehler : public UngueltigeDaten {
 public:
  using UngueltigeDaten::UngueltigeDaten;
};

struct ZipEintrag {
  std::uint64_t Index = 0;
  std::string Name;
  std::uint64_t Groesse = 0;  // uncompressed size as the archive declares it
};

class ZipEintragsstrom;

class ZipArchiv {
 public:
  // The stream must outlive the archive.
  static std::unique_ptr<ZipArchiv> Oeffne(std::istream& strom);
  ~ZipArchiv();
  ZipArchiv(const ZipArchiv&) = delete;
  ZipArchiv& operator=(const ZipArchiv&) = delete;

  std::uint64_t Anzahl() const noexcept { return anzahl_; }
  ZipEintrag Eintrag(std::uint64_t index) const;
  // The first entry with exactly this name (case-sensitive).
  std::optional<ZipEintrag> Finde(std::string_view name) const;
  // Opens an entry for reading its uncompressed bytes.
  ZipEintragsstrom Oeffne(const ZipEintrag& eintrag) const;

 private:
  struct Quelle;
  ZipArchiv() = default;
  zip_t* zip_ = nullptr;
  std::unique_ptr<Quelle> quelle_;
  std::uint64_t anzahl_ = 0;
};

// The uncompressed bytes of one entry; closed by its destructor on every path. A
// damaged entry (bad compressed data, wrong checksum) raises ZipFehler while reading.
class ZipEintragsstrom {
 public:
  ZipEintragsstrom(ZipEintragsstrom&& o) noexcept : datei_(o.datei_), name_(std::move(o.name_)) { o.datei_ = nullptr; }
  ZipEintragsstrom& operator=(ZipEintragsstrom&&) = delete;
  ~ZipEintragsstrom();
  // Up to puffer.size() bytes; 0 at the end.
  std::size_t Lies(std::span<std::uint8_t> puffer);

 private:
  friend class ZipArchiv;
  ZipEintragsstrom(zip_file_t* datei, std::string name) : datei_(datei), name_(std::move(name)) {}
  zip_file_t* datei_;
  std::string name_;
};

}  // namespace ostrel::packages
