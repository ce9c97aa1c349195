#pragma once
// The font bytes: a read-only window over memory owned elsewhere. The owner is a
// Bytequelle shared by every window over it: a plain buffer, or a memory-mapped file of
// the text engine.
//
// Disposal: the owner of a mapping may dispose it while fonts still point at it. The
// mapping then only marks itself disposed; the memory stays mapped until the last window
// lets go of the source, so a reader that is in the middle of a read never touches
// unmapped memory, and every read that starts afterwards fails with ObjektEntsorgt,
// because Bytes() checks the mark once per operation.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ostrel::fonts {

class Bytequelle {
 public:
  virtual ~Bytequelle() = default;
  // The bytes; readable for the whole life of this object, also after disposal.
  virtual std::span<const std::uint8_t> Bytes() const noexcept = 0;
  // The name an ObjektEntsorgt error gives.
  virtual std::string Name() const { return "Schriftdaten"; }
  bool IstEntsorgt() const noexcept { return entsorgt_.load(std::memory_order_acquire); }

 protected:
  void MarkiereEntsorgt() noexcept { entsorgt_.store(true, std::memory_order_release); }

 private:
  std::atomic<bool> entsorgt_{false};
};

class Schriftdaten {
 public:
  Schriftdaten() = default;
  // The whole source, or the window [start, start + laenge) of it (refused when it leaves the source).
  explicit Schriftdaten(std::shared_ptr<const Bytequelle> quelle);
  Schriftdaten(std::shared_ptr<const Bytequelle> quelle, std::size_t start, std::size_t laenge);

  // A fresh buffer holding these bytes (unpacked WOFF fonts, written fonts, tests).
  static Schriftdaten Uebernimm(std::vector<std::uint8_t> bytes);
  static Schriftdaten Kopiere(std::span<const std::uint8_t> bytes);

  // The bytes of the window; ObjektEntsorgt once the source was disposed.
  std::span<const std::uint8_t> Bytes() const;
  std::size_t Laenge() const noexcept { return laenge_; }

 private:
  std::shared_ptr<const Bytequelle> quelle_;
  std::size_t start_ = 0;
  std::size_t laenge_ = 0;
};

}  // namespace ostrel::fonts
