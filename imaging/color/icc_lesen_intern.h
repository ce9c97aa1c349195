#pragma once
// The colour engine's byte readers: big-endian fields through the one cursor, with the
// profile's own message for a read outside the bytes.

#include <cstdint>
#include <span>
#include <string>

#include "base/lesezeiger.h"

namespace ostrel::imaging::icc {

// A cursor over tag or profile bytes whose refused reads name the byte run.
class IccLeser {
 public:
  explicit IccLeser(std::span<const std::uint8_t> daten) noexcept
      : zeiger_(daten, "ICC-Profil: Zugriff ausserhalb der Daten.") {}

  std::int64_t Groesse() const noexcept { return zeiger_.Groesse(); }
  std::span<const std::uint8_t> Daten() const noexcept { return zeiger_.Daten(); }
  std::uint8_t U8(std::int64_t pos) const { Pruefe(pos, 1); return zeiger_.U8(pos); }
  std::uint16_t U16(std::int64_t pos) const { Pruefe(pos, 2); return zeiger_.U16(pos); }
  std::uint32_t U32(std::int64_t pos) const { Pruefe(pos, 4); return zeiger_.U32(pos); }
  // A 32-bit field read as signed, where 2^31 and more count as -1.
  std::int32_t S32OderMinusEins(std::int64_t pos) const {
    const std::uint32_t w = U32(pos);
    return w >= 0x80000000u ? -1 : static_cast<std::int32_t>(w);
  }
  double S15Fixed16(std::int64_t pos) const {
    return static_cast<std::int32_t>(U32(pos)) / 65536.0;
  }
  std::span<const std::uint8_t> Teil(std::int64_t pos, std::int64_t n) const {
    Pruefe(pos, n);
    return zeiger_.Teil(pos, n);
  }
  // ASCII of a byte run; bytes above 127 read as "?".
  std::string Ascii(std::int64_t pos, std::int64_t n) const;
  // Four bytes of a signature as a message shows them (`DruckbareKennung`).
  std::string Kennung(std::int64_t pos) const;

 private:
  void Pruefe(std::int64_t pos, std::int64_t n) const;
  Lesezeiger zeiger_;
};

// Parameters of a "para" function type 0..4; -1 for any other type.
int ParameterZahl(std::uint32_t funktionstyp);

}  // namespace ostrel::imaging::icc
