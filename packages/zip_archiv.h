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
#include "packages/bytefolge.h"

typedef struct zip zip_t;
typedef struct zip_file zip_file_t;
typedef struct zip_source zip_source_t;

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
//
// A stored entry is read through libzip's own data window of the entry, so the bytes are
// exactly those that libzip's reader gives, but its CRC-32 is computed here with a
// carry-less-multiply implementation: zlib's table-driven one, which libzip uses, costs
// two thirds of a SHA-256 pass over the same bytes. libzip checks no checksum on a part
// of an entry, so the entry is read as two parts (all but the last byte, then the last
// byte) and the checksum is compared here, with libzip's message, at the end.
class ZipEintragsstrom {
 public:
  ZipEintragsstrom(ZipEintragsstrom&& o) noexcept;
  ZipEintragsstrom& operator=(ZipEintragsstrom&&) = delete;
  ~ZipEintragsstrom();
  // Up to puffer.size() bytes; 0 at the end.
  std::size_t Lies(std::span<std::uint8_t> puffer);

 private:
  friend class ZipArchiv;
  ZipEintragsstrom(zip_file_t* datei, std::string name) : datei_(datei), name_(std::move(name)) {}
  struct Teile {
    zip_t* zip;
    std::uint64_t index;
    std::uint64_t groesse;
    std::uint32_t crc;  // as the central directory declares it
  };
  ZipEintragsstrom(const Teile& teile, std::string name);
  [[noreturn]] void Wirf(int code) const;
  void OeffneTeil(std::uint64_t anfang, std::uint64_t laenge);

  zip_file_t* datei_ = nullptr;
  std::string name_;
  // Stored entries only: the open part and the progress over the whole entry.
  zip_source_t* teil_ = nullptr;
  Teile teile_{};
  std::uint64_t gelesen_ = 0;
  std::uint32_t crc_ = 0;
  bool zweiterTeil_ = false;
};

}  // namespace ostrel::packages
