/*
 * Wraps OpenSSL for digests and signature checks and adds a base64 codec that works without the
 * library. Both signature checks share one helper: Schluessel picks the key out of the certificate
 * by its algorithm, and a null key simply makes the check false. Failing digests raise
 * KryptoFehler, whereas the signature checks and the decoder answer bad input with false or an
 * absent value.
 */
#include "packages/krypto.h"

#include "base/ascii.h"
#include "base/fehler.h"
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace ostrel::packages {

namespace {

// Sha256 leaves the switch, so every path returns a digest, even for a value outside the
// enumeration.
const EVP_MD* Md(Hashart art) {
  switch (art) {
    case Hashart::Sha384: return EVP_sha384();
    case Hashart::Sha512: return EVP_sha512();
    case Hashart::Sha256: break;
  }
  return EVP_sha256();
}

using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The certificate's key when it is of the wanted kind; X509_get0_pubkey keeps ownership.
EVP_PKEY* Schluessel(const Zertifikat& z, int art) {
  if (!z) return nullptr;
  EVP_PKEY* k = X509_get0_pubkey(z.Roh());
  // The kind must match exactly: an RSA-PSS key has an id of its own and does not pass as
  // EVP_PKEY_RSA.
  if (!k || EVP_PKEY_get_base_id(k) != art) return nullptr;
  return k;
}

bool Pruefe(EVP_PKEY* k, Hashart hash, ByteSpan daten, ByteSpan signatur, bool rsa) {
  if (!k) return false;
  MdCtx ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_PKEY_CTX* pctx = nullptr;  // owned by ctx
  // This call creates pctx inside ctx, so the padding can be set only after it.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), &pctx, Md(hash), nullptr, k) != 1) return false;
  if (rsa && EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1) return false;
  // Only 1 is a match. Both 0 for a mismatch and negative values for errors become false.
  return EVP_DigestVerify(ctx.get(), signatur.data(), signatur.size(), daten.data(), daten.size()) == 1;
}

}  // namespace

Bytes HashVon(Hashart art, ByteSpan daten) {
  // Sized for the largest digest, then cut to the n bytes written: 32 for SHA-256, 64 for SHA-512.
  Bytes aus(EVP_MAX_MD_SIZE);
  unsigned int n = 0;
  if (EVP_Digest(daten.data(), daten.size(), aus.data(), &n, Md(art), nullptr) != 1)
    throw KryptoFehler("Das Hashverfahren ist nicht verfügbar.");
  aus.resize(n);
  return aus;
}

Sha256Strom::Sha256Strom() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1) {
    // No destructor runs when a constructor raises, so the context is released here; freeing null
    // is allowed.
    EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_));
    throw KryptoFehler("SHA-256 ist nicht verfügbar.");
  }
}

Sha256Strom::~Sha256Strom() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256Strom::Dazu(ByteSpan daten) {
  if (EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), daten.data(), daten.size()) != 1)
    throw KryptoFehler("SHA-256 ist fehlgeschlagen.");
}

std::string Sha256Strom::HexUndFertig() {
  unsigned char hash[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // Ends the stream: neither Dazu nor a second call may follow, as the context is not initialised
  // again.
  if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), hash, &n) != 1) throw KryptoFehler("SHA-256 ist fehlgeschlagen.");
  return HexKlein(ByteSpan(hash, n));
}

bool PruefeRsaPkcs1(const Zertifikat& z, Hashart hash, ByteSpan daten, ByteSpan signatur) noexcept {
  return Pruefe(Schluessel(z, EVP_PKEY_RSA), hash, daten, signatur, true);
}

bool PruefeEcdsa(const Zertifikat& z, Hashart hash, ByteSpan daten, ByteSpan signatur) noexcept {
  return Pruefe(Schluessel(z, EVP_PKEY_EC), hash, daten, signatur, false);
}

namespace {
int Base64Wert(char c) {
  if (IstAsciiGrossbuchstabe(c)) return c - 'A';
  if (IstAsciiKleinbuchstabe(c)) return c - 'a' + 26;
  if (IstAsciiZiffer(c)) return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::optional<Bytes> Base64Dekodiere(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes aus;
  aus.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool letzte = i + 4 == text.size();
    int w[4];
    int fuell = 0;
    for (int j = 0; j < 4; ++j) {
      const char c = text[i + j];
      // Elsewhere "=" falls through to Base64Wert and is refused there.
      if (c == '=' && letzte && j >= 2) {
        w[j] = 0;
        ++fuell;
        continue;
      }
      if (fuell) return std::nullopt;  // data after padding
      w[j] = Base64Wert(c);
      if (w[j] < 0) return std::nullopt;
    }
    // Four 6-bit values make 24 bits. "TWE=" gives 19, 22, 4 and 0, hence 0x4D and 0x61; the one
    // "=" suppresses the third byte.
    const std::uint32_t v = (w[0] << 18) | (w[1] << 12) | (w[2] << 6) | w[3];
    aus.push_back(static_cast<std::uint8_t>(v >> 16));
    if (fuell < 2) aus.push_back(static_cast<std::uint8_t>(v >> 8));
    if (fuell < 1) aus.push_back(static_cast<std::uint8_t>(v));
  }
  return aus;
}

std::string Base64Kodiere(ByteSpan daten) {
  static constexpr char Zeichen[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string aus;
  aus.reserve((daten.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < daten.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, daten.size() - i);
    // Missing bytes count as zero bits: a lone 0x4D gives the indexes 19 and 16, so "TQ==".
    std::uint32_t v = daten[i] << 16;
    if (n > 1) v |= daten[i + 1] << 8;
    if (n > 2) v |= daten[i + 2];
    aus += Zeichen[(v >> 18) & 63];
    aus += Zeichen[(v >> 12) & 63];
    aus += n > 1 ? Zeichen[(v >> 6) & 63] : '=';
    aus += n > 2 ? Zeichen[v & 63] : '=';
  }
  return aus;
}

}  // namespace ostrel::packages
