#pragma once
// The seam of the AV1 pixel decoder: one item's OBUs to a decoded frame (entropy
// decoding, reconstruction and the post filters behind it), and the frame to RGBA. The
// RGBA conversions give the pixel bytes of the frame's size (R, G, B, A; straight
// alpha): the image types live in the imaging library above this one, which wraps them.
// The seam sits alone in its object, so a test can link a decoder of its own instead.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <optional>
#include <string>
#include <vector>

#include "imaging/av1/av1_kopf.h"
#include "imaging/av1/av1_werkzeuge.h"
#include "imaging/color/farbstufe.h"

namespace ostrel::imaging {

// The samples of a plane: memory the system hands out zeroed (calloc), grown by a fresh
// zeroed block with the old samples copied in, so that a plane's new rows are zero without
// a pass that writes them and their pages cost nothing until the decode reaches them.
// Only grows.
template <class S>
class Av1Probenvektor {
 public:
  Av1Probenvektor() = default;
  Av1Probenvektor(const Av1Probenvektor& o) : Av1Probenvektor() {
    Wachse(o.groesse_);
    if (o.groesse_ > 0) std::memcpy(daten_, o.daten_, o.groesse_ * sizeof(S));
  }
  Av1Probenvektor(Av1Probenvektor&& o) noexcept : daten_(o.daten_), groesse_(o.groesse_) {
    o.daten_ = nullptr;
    o.groesse_ = 0;
  }
  Av1Probenvektor& operator=(Av1Probenvektor o) noexcept {
    std::swap(daten_, o.daten_);
    std::swap(groesse_, o.groesse_);
    return *this;
  }
  ~Av1Probenvektor() { std::free(daten_); }
  // To n samples, the new ones zero; never shrinks.
  void Wachse(std::size_t n) {
    if (n <= groesse_) return;
    void* neu = std::calloc(n, sizeof(S));
    if (neu == nullptr) throw std::bad_alloc();
    if (groesse_ > 0) std::memcpy(neu, daten_, groesse_ * sizeof(S));
    std::free(daten_);
    daten_ = static_cast<S*>(neu);
    groesse_ = n;
  }
  S* data() noexcept { return daten_; }
  const S* data() const noexcept { return daten_; }
  std::size_t size() const noexcept { return groesse_; }
  bool empty() const noexcept { return groesse_ == 0; }
  S* begin() noexcept { return daten_; }
  S* end() noexcept { return daten_ + groesse_; }
  const S* begin() const noexcept { return daten_; }
  const S* end() const noexcept { return daten_ + groesse_; }
  S& operator[](std::size_t i) noexcept { return daten_[i]; }
  const S& operator[](std::size_t i) const noexcept { return daten_[i]; }
  bool operator==(const Av1Probenvektor& o) const noexcept {
    return groesse_ == o.groesse_ && (groesse_ == 0 || std::memcmp(daten_, o.daten_, groesse_ * sizeof(S)) == 0);
  }

 private:
  S* daten_ = nullptr;
  std::size_t groesse_ = 0;
};

// One plane of samples, shared by reference between the reconstructor, the post filters
// and the decoded frame. Reads clamp into the plane, writes outside it are dropped. An
// 8-bit stream's plane holds a byte per sample (as the reference decoders keep it), a
// deeper one 16 bits; a value is stored as its low 8 or 16 bits, which every sample in
// its depth's range keeps.
class Av1FramePlane {
 public:
  enum class Art : std::uint8_t { Bits16, Bits8 };
  Av1FramePlane(std::int32_t width, std::int32_t height, Art art = Art::Bits16);
  // A plane of the given size whose samples are backed only for its first `backedRows`
  // rows; `Back` extends them. Rows not backed read as 0 (as a fresh plane's do) and
  // drop writes, so a decode that stops early never pays for rows it did not reach.
  Av1FramePlane(std::int32_t width, std::int32_t height, std::int32_t backedRows, Art art = Art::Bits16);
  void Back(std::int32_t rows);
  std::int32_t BackedRows() const noexcept {
    return static_cast<std::int32_t>((acht_ ? samples8_.size() : samples_.size()) / static_cast<std::size_t>(width_));
  }
  std::int32_t Width() const noexcept { return width_; }
  std::int32_t Height() const noexcept { return height_; }
  bool AchtBit() const noexcept { return acht_; }
  // The samples of a 16-bit plane (Samples) or an 8-bit one (Samples8); the other is empty.
  Av1Probenvektor<Av1Sample>& Samples() noexcept { return samples_; }
  const Av1Probenvektor<Av1Sample>& Samples() const noexcept { return samples_; }
  Av1Probenvektor<std::uint8_t>& Samples8() noexcept { return samples8_; }
  const Av1Probenvektor<std::uint8_t>& Samples8() const noexcept { return samples8_; }
  template <class S>
  Av1Probenvektor<S>& Proben() noexcept {
    if constexpr (sizeof(S) == 1) return samples8_;
    else return samples_;
  }
  template <class S>
  const Av1Probenvektor<S>& Proben() const noexcept {
    if constexpr (sizeof(S) == 1) return samples8_;
    else return samples_;
  }
  // Every backed sample widened to 16 bits, whatever the plane holds.
  std::vector<Av1Sample> Werte() const;
  std::int32_t At(std::int32_t x, std::int32_t y) const noexcept;
  void Set(std::int32_t x, std::int32_t y, std::int32_t wert) noexcept;
  bool operator==(const Av1FramePlane&) const = default;

 private:
  std::int32_t width_, height_;
  bool acht_ = false;
  Av1Probenvektor<Av1Sample> samples_;
  Av1Probenvektor<std::uint8_t> samples8_;
};

// `f` called with a value of the plane's sample type (std::uint8_t or Av1Sample), so one
// generic body serves both widths.
template <class F>
decltype(auto) Av1MitProben(const Av1FramePlane& e, F&& f) {
  if (e.AchtBit()) return f(std::uint8_t{});
  return f(Av1Sample{});
}

struct Av1DecodedFrame {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::int32_t BitDepth = 8;
  std::vector<std::shared_ptr<Av1FramePlane>> Planes = {};
  std::int32_t SubsamplingX = 1;
  std::int32_t SubsamplingY = 1;
  std::int32_t MatrixCoefficients = 2;
  bool Monochrome = false;
  bool FullRangeColor = false;
  bool operator==(const Av1DecodedFrame&) const = default;
};

// Planes of samples laid out as another decoder leaves them: plane i's row y starts at
// Daten[i] + y * Schritt[i] (in samples). The benchmark hands the reference decoder's
// planes to the same conversion code as ours, so both sides pay one conversion.
template <class S>
using Av1FremdeEbenen = Farbebenen<S>;

class Av1Reconstruction {
 public:
  Av1Reconstruction() = delete;
  // The frame, or nothing with `grund` set to a German sentence; damaged and
  // unsupported streams end here, never as an exception.
  static std::optional<Av1DecodedFrame> Decode(Av1Bytes daten, std::string& grund);
  static std::vector<std::uint8_t> ToRgba(const Av1DecodedFrame& frame);
  static std::vector<std::uint16_t> ToRgba64(const Av1DecodedFrame& frame);
  // ToRgba of planes held elsewhere, with the form (size, depth, subsampling, matrix,
  // range) of `form`, whose own planes are not read.
  static std::vector<std::uint8_t> ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint8_t>& ebenen);
  static std::vector<std::uint8_t> ToRgba(const Av1DecodedFrame& form, const Av1FremdeEbenen<std::uint16_t>& ebenen);
};

// The luma weights Kr and Kb of the stream's matrix coefficients that the RGBA
// conversion uses (BT.601 for any other code).
using Av1Lumagewichte = Lumagewichte;
Av1Lumagewichte Av1LumagewichteVon(int matrixCoefficients) noexcept;

}  // namespace ostrel::imaging
