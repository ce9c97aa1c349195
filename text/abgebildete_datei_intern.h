#pragma once
// A font file mapped read-only into memory, the byte source behind a font's Schriftdaten.
//
// Mapping is offered only for files that nobody but root can change: a mapped file that
// is truncated or rewritten in place makes the next read raise SIGBUS, which kills the
// process, and any program of the user can change the user's own font folders. Oeffne
// therefore maps a file only when it is a regular file owned by root, not writable by
// group or others, and every folder above it is likewise; for any other file it raises
// NichtUnterstuetzt, and the font library reads the file into memory instead.
//
// Dispose only marks the owner disposed: fonts still reading finish on mapped memory,
// every later read of a Schriftdaten window fails with ObjektEntsorgt, and the memory is
// unmapped when the last holder lets go.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fonts/schriftdaten.h"

namespace ostrel::text {

class AbgebildeteDatei final : public fonts::Bytequelle {
 public:
  static constexpr std::int64_t HoechsteLaenge = 2'147'483'647;
  static constexpr std::string_view NurRootMeldung =
      "Nur Dateien, die allein root ändern kann, werden abgebildet.";

  // Maps the first laenge bytes of the open file; the caller keeps owning the handle
  // (the mapping survives its close). handle < 0: NullArgumentFehler "handle"; laenge
  // outside 1 … 2147483647 or beyond the file's end: BereichsFehler "laenge"; a file
  // others can change: NichtUnterstuetzt; failures of the system's mapping: EAFehler.
  static std::shared_ptr<AbgebildeteDatei> Oeffne(int handle, std::int64_t laenge);

  ~AbgebildeteDatei() override;
  AbgebildeteDatei(const AbgebildeteDatei&) = delete;
  AbgebildeteDatei& operator=(const AbgebildeteDatei&) = delete;

  // ObjektEntsorgt after Dispose.
  std::span<const std::uint8_t> GetSpan() const;
  // The address of byte elementIndex (0 … length); ObjektEntsorgt after Dispose,
  // BereichsFehler "elementIndex" beyond the length.
  const std::uint8_t* Pin(std::int32_t elementIndex) const;
  // Safe against concurrent calls; later calls do nothing.
  void Dispose() noexcept { MarkiereEntsorgt(); }

  std::span<const std::uint8_t> Bytes() const noexcept override { return {adresse_, laenge_}; }
  std::string Name() const override { return "AbgebildeteDatei"; }
  std::int64_t get_Laenge() const noexcept { return static_cast<std::int64_t>(laenge_); }

  // Whether the file behind the handle, and every folder above it, only root can change.
  // The text of the refusal when not, empty when it may be mapped.
  static std::string PruefeNurRoot(int handle);

 private:
  AbgebildeteDatei(const std::uint8_t* adresse, std::size_t laenge) noexcept : adresse_(adresse), laenge_(laenge) {}

  const std::uint8_t* adresse_;
  std::size_t laenge_;
};

}  // namespace ostrel::text
