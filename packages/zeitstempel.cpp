/*
 * Checks an RFC 3161 token from the outside in and reports the first rule it breaks. PruefeToken
 * limits the size and turns exceptions into an error text; Pruefe does the work in one pass over
 * the CMS structure. The proof is a chain: the RSA signature covers the signed attributes, these
 * carry the hash of the TSTInfo, and the TSTInfo carries the hash of the caller's data. The
 * signer's certificate comes from the token itself, so success says nothing yet about who issued
 * it. The result is filled in only after the last step.
 */
#include "packages/zeitstempel.h"

#include <openssl/objects.h>
#include <openssl/x509.h>

#include "base/druckform.h"
#include "base/liste.h"
#include "packages/der_intern.h"

namespace ostrel::packages {

namespace {
constexpr std::string_view OidSignedData = "1.2.840.113549.1.7.2";
constexpr std::string_view OidTstInfo = "1.2.840.113549.1.9.16.1.4";
constexpr std::string_view OidInhaltsart = "1.2.840.113549.1.9.3";
constexpr std::string_view OidNachrichtenhash = "1.2.840.113549.1.9.4";
constexpr std::string_view OidZeitstempelung = "1.3.6.1.5.5.7.3.8";

// Plain rsaEncryption stands beside the RSA-with-hash identifiers because a CMS signer may name
// just the key type. The hash is taken from digestAlgorithm in either case.
bool IstRsaSignatur(std::string_view oid) {
  return oid == "1.2.840.113549.1.1.1" || oid == "1.2.840.113549.1.1.11" || oid == "1.2.840.113549.1.1.12" ||
         oid == "1.2.840.113549.1.1.13";
}

// The four-iterator form makes ranges of different length unequal instead of reading past the
// shorter one.
bool Gleich(ByteSpan a, ByteSpan b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }
}  // namespace

std::string Zeitstempeltoken::ToString() const {
  return Druckform("Zeitstempeltoken").Feld("Zeit", Zeit).Feld("Stelle", Stelle).Feld("Zertifikate", Zertifikate).Fertig();
}

// As RFC 3161 (2.3) demands of an authority and `openssl ts -verify` checks: the usage
// extension is critical and names time stamping alone. A key that may also sign code
// could otherwise stamp its own packages with a time when its certificate was still
// valid, and so sign for ever after it expired.
bool Zeitstempel::FuerZeitstempel(const Zertifikat& z) {
  if (!z) return false;
  // Starting at -1 searches from the first extension; a further one of the same kind is not looked
  // at.
  const int i = X509_get_ext_by_NID(z.Roh(), NID_ext_key_usage, -1);
  X509_EXTENSION* ext = i < 0 ? nullptr : X509_get_ext(z.Roh(), i);
  const ASN1_OCTET_STRING* wert = ext ? X509_EXTENSION_get_data(ext) : nullptr;
  if (!wert || X509_EXTENSION_get_critical(ext) != 1) return false;
  try {
    DerLeser ext_leser(ByteSpan(ASN1_STRING_get0_data(wert), static_cast<std::size_t>(ASN1_STRING_length(wert))));
    DerLeser verwendungen = ext_leser.Betrete();
    // Both halves are needed: a list of time stamping followed by code signing passes the first
    // test and fails on HatMehr.
    return verwendungen.LiesOid() == OidZeitstempelung && !verwendungen.HatMehr();
  } catch (const UngueltigeDaten&) {
    return false;
  }
}


// Used for the signer's digest and for the message imprint, so a hash not listed here, such as
// SHA-1, is refused in both places.
std::optional<Hashart> Zeitstempel::HashName(std::string_view oid) {
  if (oid == "2.16.840.1.101.3.4.2.1") return Hashart::Sha256;
  if (oid == "2.16.840.1.101.3.4.2.2") return Hashart::Sha384;
  if (oid == "2.16.840.1.101.3.4.2.3") return Hashart::Sha512;
  return std::nullopt;
}

bool Zeitstempel::PruefeToken(ByteSpan token, ByteSpan daten, std::optional<Zeitstempeltoken>& ergebnis,
                              std::optional<std::string>& fehler) noexcept {
  ergebnis.reset();
  fehler.reset();
  // The limit is inclusive, 65,536 bytes still pass, and it is tested before any parsing.
  if (token.empty() || token.size() > HoechstensBytes) {
    fehler = "Das Zeitstempel-Token fehlt oder ist zu gross.";
    return false;
  }
  try {
    fehler = Pruefe(token, daten, ergebnis);
  } catch (const UngueltigeDaten&) {
    fehler = "Das Zeitstempel-Token ist unlesbar.";
  } catch (const KryptoFehler&) {
    fehler = "Das Zeitstempel-Token ist unlesbar.";
  } catch (const std::exception&) {
    // Out of memory and the like: still an answer, never an escape from a noexcept check.
    fehler = "Das Zeitstempel-Token ist unlesbar.";
  }
  // Keeps the two outputs exclusive: either a token or an error text, never both.
  if (fehler) ergebnis.reset();
  return !fehler;
}

std::optional<std::string> Zeitstempel::Pruefe(ByteSpan token, ByteSpan daten, std::optional<Zeitstempeltoken>& ergebnis) {
  ergebnis.reset();
  // 1. ContentInfo ::= SEQUENCE { contentType, [0] EXPLICIT content }
  DerLeser aussen(token, DerLeser::Regeln::Ber);
  DerLeser inhalt = aussen.Betrete();
  if (inhalt.LiesOid() != OidSignedData) return "Das Zeitstempel-Token ist keine SignedData.";
  DerLeser sd = inhalt.Betrete(tag::Kontext(0)).Betrete();

  // 2. SignedData: version, digestAlgorithms, encapContentInfo
  sd.Ueberspringe();
  sd.Ueberspringe();
  DerLeser encap = sd.Betrete();
  if (encap.LiesOid() != OidTstInfo) return "Das Zeitstempel-Token enthält keine TSTInfo.";
  DerLeser econtent = encap.Betrete(tag::Kontext(0));
  // Only the content octets, without their tag and length, because that is what the messageDigest
  // attribute is computed over.
  const Bytes tstinfo = econtent.LiesOktette();

  // 3. certificates [0] IMPLICIT, crls [1]
  std::vector<Zertifikat> zertifikate;
  if (sd.NaechsterTagIst(tag::Kontext(0))) {
    DerLeser menge = sd.Betrete(tag::Kontext(0));
    while (menge.HatMehr()) {
      const DerElement e = menge.Lies();
      if (e.Tag != tag::Sequenz) continue;  // other CertificateChoices
      zertifikate.push_back(Zertifikat::AusDer(e.Ganz));
      // Tested after the insertion: 20 certificates pass, the 21st ends the check. Skipped
      // elements do not count.
      if (zertifikate.size() > HoechstensZertifikate) return "Das Zeitstempel-Token hat zu viele Zertifikate.";
    }
  }
  if (sd.NaechsterTagIst(tag::Kontext(1))) sd.Ueberspringe();

  // 4. signerInfos: exactly one
  DerLeser signierer = sd.Betrete(tag::Menge);
  DerLeser si = signierer.Betrete();
  if (signierer.HatMehr()) return "Das Zeitstempel-Token hat mehr als eine Signatur.";

  // 5. SignerInfo: version, sid
  si.Ueberspringe();
  if (!si.NaechsterTagIst(tag::Sequenz))
    return "Das Zeitstempel-Token nennt sein Zertifikat nicht über Aussteller und Seriennummer.";
  DerLeser sid = si.Betrete();
  // The issuer is taken with tag and length, the serial number as content bytes alone, matching
  // what AusstellerRoh and SeriennummerRoh return.
  const ByteSpan aussteller = sid.Lies(tag::Sequenz).Ganz;
  const ByteSpan serie = sid.LiesGanzzahl();

  // 6. the authority's certificate
  const Zertifikat* stelle = nullptr;
  // The first match wins. `stelle` points into the vector, which must not grow or be moved from
  // while the pointer is in use.
  for (const Zertifikat& z : zertifikate) {
    if (Gleich(z.AusstellerRoh(), aussteller) && Gleich(z.SeriennummerRoh(), serie)) {
      stelle = &z;
      break;
    }
  }
  if (!stelle) return "Das Zertifikat der Zeitstempelstelle fehlt im Token.";

  // 7. digestAlgorithm
  const std::optional<Hashart> hash = HashName(LiesAlgorithmus(si));
  if (!hash) return "Das Zeitstempel-Token benutzt ein unbekanntes Hashverfahren.";

  // 8. signedAttrs [0] IMPLICIT, kept whole
  if (!si.NaechsterTagIst(tag::Kontext(0))) return "Dem Zeitstempel-Token fehlen die signierten Attribute.";
  // Tag and length are kept because the signature check in step 13 needs the complete encoding,
  // not just the attributes inside.
  const ByteSpan attributroh = si.Lies().Ganz;

  // 9. signatureAlgorithm, signature
  if (!IstRsaSignatur(LiesAlgorithmus(si))) return "Das Zeitstempel-Token ist nicht mit RSA signiert.";
  const Bytes signatur = si.LiesOktette();

  // 10. the attributes, strictly as DER
  std::optional<std::string> inhaltsart;
  std::optional<Bytes> nachrichtenhash;
  {
    DerLeser attr(attributroh);
    DerLeser menge = attr.Betrete(tag::Kontext(0));
    // Nothing may follow the attribute set inside the bytes that get signed.
    attr.PruefeEnde();
    while (menge.HatMehr()) {
      DerLeser a = menge.Betrete();
      const std::string art = a.LiesOid();
      DerLeser werte = a.Betrete(tag::Menge);
      if (art == OidInhaltsart) inhaltsart = werte.LiesOid();
      else if (art == OidNachrichtenhash) nachrichtenhash = werte.LiesOktette();
    }
  }
  // 11., 12.
  if (inhaltsart != OidTstInfo) return "Die Inhaltsart des Zeitstempel-Tokens stimmt nicht.";
  // This comparison ties the TSTInfo to the signature, which covers the attributes alone. Without
  // it any TSTInfo could be put beside a genuine signature.
  if (!nachrichtenhash || *nachrichtenhash != HashDaten(*hash, tstinfo))
    return "Der Nachrichtenhash des Zeitstempel-Tokens stimmt nicht.";

  // 13. The signature covers the attributes as a SET (RFC 5652, 5.4), with the hash of
  // the digest algorithm whatever the signature algorithm names.
  Bytes signiert(attributroh.begin(), attributroh.end());
  // In the token the set carries the implicit tag [0], byte A0; the signer hashed it with the SET
  // tag, byte 31. The length and the contents are the same in both forms, so one byte in a copy is
  // enough.
  signiert[0] = tag::Menge;
  if (!PruefeRsaPkcs1(*stelle, *hash, signiert, signatur)) return "Die Signatur des Zeitstempel-Tokens ist falsch.";

  // 14.
  if (!FuerZeitstempel(*stelle)) return "Das Zertifikat der Zeitstempelstelle ist nicht für Zeitstempel bestimmt.";

  // 15. TSTInfo ::= SEQUENCE { version, policy, messageImprint, serialNumber, genTime, … }
  DerLeser tst_aussen(tstinfo);
  DerLeser tst = tst_aussen.Betrete();
  // Version and policy are passed over; neither influences the answer.
  tst.Ueberspringe();
  tst.Ueberspringe();
  DerLeser abdruck = tst.Betrete();
  const std::optional<Hashart> abdruckhash = HashName(LiesAlgorithmus(abdruck));
  if (!abdruckhash) return "Der Zeitstempel gilt für andere Daten.";
  const Bytes erwartet = abdruck.LiesOktette();
  // The imprint names its own hash, which may differ from the signer's: a token signed with
  // SHA-512 can carry a SHA-256 imprint of the data.
  if (erwartet != HashDaten(*abdruckhash, daten)) return "Der Zeitstempel gilt für andere Daten.";
  tst.Ueberspringe();
  if (!tst.NaechsterTagIst(tag::AllgemeineZeit)) throw UngueltigeDaten("ASN.1: genTime erwartet.");
  const Zeitpunkt zeit = tst.LiesZeit();

  // 16.
  Zertifikat unterzeichner = *stelle;  // before the list it points into moves
  // The only place that fills the result, so every earlier return leaves it absent.
  ergebnis = Zeitstempeltoken{zeit, std::move(unterzeichner), MacheListe(std::move(zertifikate))};
  return std::nullopt;
}

}  // namespace ostrel::packages
