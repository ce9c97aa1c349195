#pragma once
// RFC 3161 time-stamp tokens: a time-stamping authority's signed statement that it saw
// some data (here: a package's signature value) at a given time. This checks the token
// by itself — its CMS structure, its single signer, the signed attributes, the RSA
// signature, the authority's usage and the message imprint. The authority's chain is
// the caller's business (Paketsignatur::Kette with the token's certificates).

#include <optional>
#include <string>

#include "base/zeit.h"
#include "packages/bytefolge.h"
#include "packages/krypto.h"
#include "packages/zertifikat.h"

namespace ostrel::packages {

struct Zeitstempeltoken {
  Zeitpunkt Zeit;           // genTime, offset 0
  Zertifikat Stelle;        // the authority's certificate, the one that signed
  Zertifikatsliste Zertifikate;  // every certificate of the token, in its order

  bool operator==(const Zeitstempeltoken&) const = default;
  std::string ToString() const;
};

struct Zeitstempel {
  static constexpr std::size_t HoechstensBytes = 65'536;
  static constexpr std::size_t HoechstensZertifikate = 20;

  // True when the token is valid for the data; never raises for bad tokens.
  static bool PruefeToken(ByteSpan token, ByteSpan daten, std::optional<Zeitstempeltoken>& ergebnis,
                          std::optional<std::string>& fehler) noexcept;
  // The error text, or absent when valid. A token that does not decode or a certificate
  // in it that does not load raises UngueltigeDaten or KryptoFehler.
  static std::optional<std::string> Pruefe(ByteSpan token, ByteSpan daten, std::optional<Zeitstempeltoken>& ergebnis);

  // The first extended-key-usage extension is critical and lists time stamping alone.
  static bool FuerZeitstempel(const Zertifikat& z);
  static std::optional<Hashart> HashName(std::string_view oid);
  static Bytes HashDaten(Hashart art, ByteSpan daten) { return HashVon(art, daten); }
};

}  // namespace ostrel::packages
