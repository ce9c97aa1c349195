#pragma once
// File-system primitives of the engine (version store, installer engine, state files).
// A path is a UTF-8 std::string throughout, "/"-separated. Every failure of the file
// system is an EAFehler (a refused permission a ZugriffVerweigert) with a German message
// naming the path, so callers can catch I/O narrowly and turn it into their texts.
// Hashing is in base/sha256.h, the crash-safe writer in base/sicher_schreiben.h.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Read/hash/copy buffer. Large enough that a system call moves a useful amount, small
// enough that several workers together stay far below a mebibyte each.
constexpr std::size_t PufferGroesse = 256 * 1024;

// Raises the failure of a system call on `was` as "<was>: <system text>.": a
// ZugriffVerweigert for a refused permission or a read-only file system, else an EAFehler.
[[noreturn]] void WirfEA(const std::string& was, int fehlernummer);

// Length of a regular file, absent when nothing (or not a file) is there.
std::optional<std::int64_t> DateiLaenge(const std::string& pfad);
bool IstDatei(const std::string& pfad);
bool IstOrdner(const std::string& pfad);
bool Existiert(const std::string& pfad);

// Copies a file's content and gives the target the source's permission bits. With
// `ueberschreiben` the target is created fresh (whatever stands there, a link included,
// is removed, never written through; a failed copy leaves no target); without it an
// existing target is an error. A source longer than `hoechstens` bytes is an EAFehler,
// and nothing beyond the bound is written.
void KopiereDatei(const std::string& von, const std::string& nach, bool ueberschreiben,
                  const std::stop_token& abbruch = {}, std::optional<std::int64_t> hoechstens = std::nullopt);

// Reads a whole small file; refuses one longer than `hoechstens` bytes. A UTF-8
// byte-order mark is dropped.
std::string LiesTextDatei(const std::string& pfad, std::size_t hoechstens);

// Writes `inhalt` to a file created fresh at the name (what stood there, a link
// included, is removed, never written through). With `sichern` the data reach the disk
// (fsync) before the call returns.
void SchreibeDatei(const std::string& pfad, std::string_view inhalt, bool sichern);

// Creates the folder with its parents.
void ErzeugeOrdner(const std::string& pfad);
// Creates the missing folders along the absolute form of `pfad`, each with mode 0700
// (private to the user); folders that exist already are left as they are.
void ErzeugeOrdnerPrivat(const std::string& pfad);

// Removes a folder with everything in it, or a file; nothing when nothing is there.
void Entferne(const std::string& pfad);

// Renames; with `ohneErsetzen` an existing target is an error (also an empty folder).
void Benenne(const std::string& von, const std::string& nach, bool ohneErsetzen);

// Names in a folder (not "." and ".."), unsorted. `nurOrdner` keeps folders only,
// `nurDateien` regular files only.
std::vector<std::string> Eintraege(const std::string& ordner, bool nurOrdner, bool nurDateien);

// Adds owner read, write and execute; the other bits stay.
void MacheAusfuehrbar(const std::string& pfad);

// Joins a base and a "/"-separated relative path.
std::string Verbinde(const std::string& basis, std::string_view relativ);

// Parent folder of a path ("" when it has none).
std::string Elternordner(const std::string& pfad);

// Absolute, lexically normalised form of a path.
std::string VollerPfad(const std::string& pfad);

}  // namespace ostrel
