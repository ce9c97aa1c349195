#pragma once
// An X.509 certificate: the parsed OpenSSL object together with its DER bytes and the
// raw encodings of the fields that the checks compare byte for byte (issuer, subject,
// serial number), read with our own cursor rather than re-encoded by the library.
//
// A Zertifikat is a shared, immutable handle; a default-constructed one is absent
// (the null certificate). Copies share the same certificate.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packages/bytefolge.h"

typedef struct x509_st X509;

namespace ostrel::packages {

class Zertifikat {
 public:
  Zertifikat() = default;

  // Exactly one DER certificate, nothing after it; KryptoFehler otherwise.
  static Zertifikat AusDer(ByteSpan der);
  // Absent instead of an error.
  static std::optional<Zertifikat> Versuche(ByteSpan der) noexcept;

  explicit operator bool() const noexcept { return static_cast<bool>(d_); }

  X509* Roh() const noexcept;  // the library object, owned by this handle
  const Bytes& Der() const;
  ByteSpan AusstellerRoh() const;     // the issuer Name's encoding
  ByteSpan SubjektRoh() const;        // the subject Name's encoding
  ByteSpan SeriennummerRoh() const;   // the serial number's INTEGER content bytes

  // The detailed text form (the library's printout), for the printable form of records.
  std::string ToString() const;

  // Certificates compare by their encoding.
  friend bool operator==(const Zertifikat& a, const Zertifikat& b) noexcept;

 private:
  struct Daten;
  const Daten& Vorhanden() const;  // NullArgumentFehler("zertifikat") when absent
  std::shared_ptr<const Daten> d_;
};

// True when the certificate's first extended-key-usage extension (2.5.29.37) lists the
// usage. Without the extension: false (unlike the general X.509 rule that its absence
// allows every use).
bool HatErweiterteVerwendung(const Zertifikat& z, std::string_view oid) noexcept;

struct Zertifikatsbauer {
  // SHA-256 over the DER encoding as 32 upper-case hexadecimal pairs joined by ":".
  static std::string Fingerabdruck(const Zertifikat& z);
};

using Zertifikatsliste = std::shared_ptr<const std::vector<Zertifikat>>;

}  // namespace ostrel::packages
