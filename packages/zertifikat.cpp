/*
 * Loads a certificate twice from one copy of its bytes: OpenSSL parses it for keys, extensions and
 * printing, and our own cursor notes where issuer, subject and serial number lie. Both views sit
 * in one shared Daten block that is const once AusDer returns, so handles can be copied cheaply.
 * The extension lookup and the fingerprint build on these two views.
 */
#include "packages/zertifikat.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include "base/fehler.h"
#include "packages/der_intern.h"

namespace ostrel::packages {

// The spans point into `der`, so it is filled before they are set and must not change afterwards.
struct Zertifikat::Daten {
  std::unique_ptr<X509, decltype(&X509_free)> x509{nullptr, X509_free};
  Bytes der;
  // Offsets into `der`, read once by our own cursor.
  ByteSpan aussteller, subjekt, serie;
};

Zertifikat Zertifikat::AusDer(ByteSpan der) {
  auto d = std::make_shared<Daten>();
  d->der.assign(der.begin(), der.end());
  // d2i_X509 moves `p` past what it has read. `d->der` itself stays put, and comparing `p` with
  // its end reveals trailing bytes.
  const unsigned char* p = d->der.data();
  d->x509.reset(d2i_X509(nullptr, &p, static_cast<long>(d->der.size())));
  if (!d->x509 || p != d->der.data() + d->der.size()) throw KryptoFehler("Das Zertifikat lässt sich nicht laden.");
  try {
    // Certificate ::= SEQUENCE { tbsCertificate SEQUENCE { [0] version?, serial, signature,
    //                            issuer, validity, subject, … }, … }
    DerLeser zert(d->der, DerLeser::Regeln::Ber);
    DerLeser tbs = zert.Betrete().Betrete();
    // The version is left out for v1 certificates, where the serial number comes first.
    if (tbs.NaechsterTagIst(tag::Kontext(0))) tbs.Ueberspringe();
    d->serie = tbs.LiesGanzzahl();
    // Skips the signature algorithm; the skip after the issuer passes over the validity.
    tbs.Ueberspringe();
    d->aussteller = tbs.Lies(tag::Sequenz).Ganz;
    tbs.Ueberspringe();
    d->subjekt = tbs.Lies(tag::Sequenz).Ganz;
  } catch (const UngueltigeDaten&) {
    // Callers of AusDer get one error type, whichever of the two parsers refused the bytes.
    throw KryptoFehler("Das Zertifikat lässt sich nicht laden.");
  }
  Zertifikat z;
  z.d_ = std::move(d);
  return z;
}

std::optional<Zertifikat> Zertifikat::Versuche(ByteSpan der) noexcept {
  try {
    return AusDer(der);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

X509* Zertifikat::Roh() const noexcept { return d_ ? d_->x509.get() : nullptr; }

const Zertifikat::Daten& Zertifikat::Vorhanden() const {
  if (!d_) throw NullArgumentFehler("zertifikat");
  return *d_;
}

const Bytes& Zertifikat::Der() const { return Vorhanden().der; }
ByteSpan Zertifikat::AusstellerRoh() const { return Vorhanden().aussteller; }
ByteSpan Zertifikat::SubjektRoh() const { return Vorhanden().subjekt; }
ByteSpan Zertifikat::SeriennummerRoh() const { return Vorhanden().serie; }

std::string Zertifikat::ToString() const {
  if (!d_) return {};
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
  if (!bio || X509_print(bio.get(), d_->x509.get()) != 1) return {};
  char* text = nullptr;
  // The text belongs to the BIO and is not relied on to end in a zero byte, so it is copied by
  // length before the BIO is freed.
  const long n = BIO_get_mem_data(bio.get(), &text);
  return std::string(text, static_cast<std::size_t>(n));
}

bool operator==(const Zertifikat& a, const Zertifikat& b) noexcept {
  // Covers copies of one handle and also two absent certificates, which are equal. Separately
  // loaded ones are compared by their bytes.
  if (a.d_ == b.d_) return true;
  if (!a.d_ || !b.d_) return false;
  return a.d_->der == b.d_->der;
}

bool HatErweiterteVerwendung(const Zertifikat& z, std::string_view oid) noexcept {
  if (!z) return false;
  try {
    const int n = X509_get_ext_count(z.Roh());
    for (int i = 0; i < n; ++i) {
      X509_EXTENSION* ext = X509_get_ext(z.Roh(), i);
      const ASN1_OBJECT* art = X509_EXTENSION_get_object(ext);
      const ASN1_OCTET_STRING* wert = X509_EXTENSION_get_data(ext);
      if (!art || !wert || OBJ_obj2nid(art) != NID_ext_key_usage) continue;
      DerLeser liste(ByteSpan(ASN1_STRING_get0_data(wert), static_cast<std::size_t>(ASN1_STRING_length(wert))));
      DerLeser verwendungen = liste.Betrete();
      while (verwendungen.HatMehr())
        if (verwendungen.LiesOid() == oid) return true;
      return false;  // only the first such extension counts
    }
  } catch (const std::exception&) {
  }
  // Reached without such an extension and after a decoding error alike; both count as "not
  // listed".
  return false;
}

std::string Zertifikatsbauer::Fingerabdruck(const Zertifikat& z) {
  if (!z) throw NullArgumentFehler("z");
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (EVP_Digest(z.Der().data(), z.Der().size(), hash, &n, EVP_sha256(), nullptr) != 1)
    throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string aus;
  // 32 pairs of digits and 31 colons: 64 + 31 = 95.
  aus.reserve(95);
  for (unsigned int i = 0; i < n; ++i) {
    if (i) aus += ':';
    // High half first: the byte 0x0A becomes "0A", so each byte gives exactly two digits.
    aus += Hex[hash[i] >> 4];
    aus += Hex[hash[i] & 15];
  }
  return aus;
}

}  // namespace ostrel::packages
