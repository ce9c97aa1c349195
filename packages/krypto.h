#pragma once
// The few cryptographic primitives of the package check, on OpenSSL: SHA-2 digests and
// the two signature schemes (RSASSA-PKCS1-v1_5 and ECDSA with DER-encoded r, s). Keys
// are taken from certificates and released on every path.

#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "packages/bytefolge.h"
#include "packages/zertifikat.h"

namespace ostrel::packages {

enum class Hashart : std::uint8_t { Sha256, Sha384, Sha512 };

Bytes HashVon(Hashart art, ByteSpan daten);

// Incremental SHA-256 for streamed files.
class Sha256Strom {
 public:
  Sha256Strom();
  ~Sha256Strom();
  Sha256Strom(const Sha256Strom&) = delete;
  Sha256Strom& operator=(const Sha256Strom&) = delete;
  void Dazu(ByteSpan daten);
  std::string HexUndFertig();  // lower-case hexadecimal digest

 private:
  void* ctx_;
};

// False for a certificate without a key of the needed kind, a malformed signature or a
// wrong one; never raises for bad input.
bool PruefeRsaPkcs1(const Zertifikat& z, Hashart hash, ByteSpan daten, ByteSpan signatur) noexcept;
bool PruefeEcdsa(const Zertifikat& z, Hashart hash, ByteSpan daten, ByteSpan signatur) noexcept;

// Standard base64 with padding, no white space; absent when the text is not that.
std::optional<Bytes> Base64Dekodiere(std::string_view text);
std::string Base64Kodiere(ByteSpan daten);

}  // namespace ostrel::packages
