#pragma once
// The signed package format: a ZIP archive with the table of contents "inhalt.json",
// the signature file "signatur.json" and the content files. These readers turn the
// archive and the two JSON files into checked values; the order in which the package
// check calls them is in paketsignatur.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/bytefolge.h"
#include "packages/zip_archiv.h"

namespace ostrel::packages {

inline constexpr std::string_view Inhaltsname = "inhalt.json";
inline constexpr std::string_view Signaturname = "signatur.json";

// One file of a package, as listed in the table of contents or as found in the archive.
struct Paketeintrag {
  std::string Pfad;
  std::int64_t Groesse = 0;
  std::string Sha256;  // 64 lower-case hexadecimal digits

  bool operator==(const Paketeintrag&) const = default;
  std::string ToString() const;
};

struct Paketinhalt {
  static constexpr std::uint64_t HoechstensReservierteBytes = 1'048'576;  // each of the two JSON files
  static constexpr std::size_t HoechstensDateien = 2000;
  static constexpr std::uint64_t HoechstensEntpackt = 268'435'456;        // 256 MiB, inclusive
  static constexpr std::size_t HoechstensVerzeichniseintraege = 2000;
  static constexpr std::size_t HoechstePfadlaenge = 260;                  // UTF-16 units
  static constexpr std::size_t HoechsteJsonTiefe = 8;
  static constexpr std::size_t Kurzlaenge = 60;
  // The largest file a valid package can be, so a download of one is cut off past it:
  // the content cap, the two reserved files at their cap, and room for the archive's own
  // structure. That room holds, for at most 2002 entries, local and central headers with
  // names of up to 260 characters (780 bytes of UTF-8 each) and modest extra fields, data
  // descriptors and Zip64 records, the end records, and the 5 bytes per 64 KiB that
  // deflate adds to incompressible data; 16 MiB is several times what that needs.
  static constexpr std::uint64_t ArchivZuschlag = 16 * 1024 * 1024;
  static constexpr std::uint64_t HoechstensPaket = HoechstensEntpackt + 2 * HoechstensReservierteBytes + ArchivZuschlag;
  // Content files are hashed while streamed in pieces of this size.
  static constexpr std::size_t Stueckgroesse = 81'920;

  // The content files that the archive really holds, hashed, sorted by path in
  // ordinal order. Raises UngueltigeDaten with one of the reader's messages, or
  // ZipFehler for a damaged entry.
  static std::vector<Paketeintrag> Lies(const ZipArchiv& archiv);

  // The table of contents, in array order; absent with `fehler` set for bad input. A
  // "format" or "groesse" that is present but not a number raises UngueltigeOperation.
  static std::optional<std::vector<Paketeintrag>> AusVerzeichnis(ByteSpan inhalt, std::string& fehler);

  // Why a path may not stand in a package; absent when it may.
  static std::optional<std::string> PfadFehler(std::string_view pfad);

  // At most 60 UTF-16 units, else the first 60 and "…". Every quoted path goes through it.
  static std::string Kurz(std::string_view text);

  // The entry's bytes, or absent when the archive declares more than `grenze` bytes or
  // more come out (read in pieces of 8192 bytes).
  static std::optional<Bytes> LiesBegrenzt(const ZipArchiv& archiv, const ZipEintrag& eintrag, std::uint64_t grenze);
};

}  // namespace ostrel::packages
