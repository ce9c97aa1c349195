/*
 * Decides whether a package carries a valid signature from a trusted publisher, and gives the
 * reason when it does not. The overloads of Pruefe narrow the input step by step: the path one
 * opens the file, the stream one the ZIP, the archive one fetches the two reserved files, and the
 * one on bytes runs the numbered checks. Kette serves both the signer and the time-stamp
 * authority. The stamp has to be judged first, because its time becomes the time at which the
 * signer's chain is checked.
 */
#include "packages/paketsignatur.h"

#include <openssl/err.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "base/ascii.h"
#include "base/druckform.h"
#include "base/json.h"
#include "base/text.h"
#include "packages/krypto.h"
#include "packages/zeitstempel.h"

namespace ostrel::packages {

// Unsigniert shares the final return, so a value outside the enumeration gets that name as well.
std::string_view NameVon(Pruefstufe s) {
  switch (s) {
    case Pruefstufe::Gueltig: return "Gueltig";
    case Pruefstufe::SperreNichtPruefbar: return "SperreNichtPruefbar";
    case Pruefstufe::Ungueltig: return "Ungueltig";
    case Pruefstufe::Unsigniert: break;
  }
  return "Unsigniert";
}

// Sets only the stage and the reason. Publisher, fingerprint and entries stay at their defaults
// even when a check fails late, after the certificates were read.
Pruefergebnis Pruefergebnis::Ungueltig(std::string grund) {
  Pruefergebnis e;
  e.Stufe = Pruefstufe::Ungueltig;
  e.Grund = std::move(grund);
  return e;
}

// Kept apart from Ungueltig: the archive overload returns it only when the signature file is
// missing. A signature file that is present but unreadable makes the package Ungueltig.
Pruefergebnis Pruefergebnis::Unsigniert() {
  Pruefergebnis e;
  e.Stufe = Pruefstufe::Unsigniert;
  e.Grund = "Das Paket ist nicht signiert.";
  return e;
}

std::string Pruefergebnis::ToString() const {
  return Druckform("Pruefergebnis")
      .Feld("Stufe", Stufe)
      .Feld("Grund", Grund)
      .Feld("Herausgeber", Herausgeber)
      .Feld("Fingerabdruck", Fingerabdruck)
      .Feld("Signiert", Signiert)
      .Feld("Eintraege", Eintraege)
      .Feld("Vertrauenswuerdig", get_Vertrauenswuerdig())
      .Fertig();
}

std::string Paketsignatur::Signaturdatei::ToString() const {
  return Druckform("Signaturdatei").Feld("Zertifikate", Zertifikate).Feld("Wert", Wert).Feld("Zeitstempel", Zeitstempel).Fertig();
}

// ----- signatur.json ----------------------------------------------------------------

std::optional<Paketsignatur::Signaturdatei> Paketsignatur::LiesSignatur(ByteSpan signatur, std::string& fehler) {
  auto Scheitere = [&](const char* text) -> std::optional<Signaturdatei> {
    fehler = text;
    return std::nullopt;
  };
  constexpr const char* Unlesbar = "Die Signatur ist unlesbar.";
  JsonWert wurzel;
  try {
    wurzel = LiesJson(std::string_view(reinterpret_cast<const char*>(signatur.data()), signatur.size()),
                      JsonOptionen::Streng(Paketinhalt::HoechsteJsonTiefe));
  } catch (const JsonFehler&) {
    return Scheitere(Unlesbar);
  }
  if (!wurzel.IstObjekt()) return Scheitere("Unbekanntes Format der Signatur.");
  const JsonWert* format = wurzel.Finde("format");
  // A wrong type raises instead of setting `fehler`. The overload on bytes lets the exception
  // through; the stream overload turns it into a result.
  if (format && !format->IstZahl()) throw UngueltigeOperation("„format“ ist keine Zahl.");
  if (!format || format->AlsInt64() != 1) return Scheitere("Unbekanntes Format der Signatur.");
  const JsonWert* zertifikate = wurzel.Finde("zertifikate");
  const JsonWert* wert = wurzel.Finde("signatur");
  // Pruefe takes the first certificate as the signer's, so an empty list must not get past this
  // test. The upper bound limits how many certificates are decoded.
  if (!zertifikate || !zertifikate->IstListe() || zertifikate->Elemente().empty() ||
      zertifikate->Elemente().size() > HoechstensZertifikate || !wert || !wert->IstText())
    return Scheitere("Der Signatur fehlen Zertifikate oder Signaturwert.");
  std::vector<Zertifikat> liste;
  for (const JsonWert& e : zertifikate->Elemente()) {
    if (!e.IstText()) return Scheitere(Unlesbar);
    const std::optional<Bytes> der = Base64Dekodiere(e.Text());
    if (!der) return Scheitere(Unlesbar);
    // One unreadable certificate rejects the whole signature file, even if the path could be built
    // without it.
    std::optional<Zertifikat> z = Zertifikat::Versuche(*der);
    if (!z) return Scheitere(Unlesbar);
    liste.push_back(std::move(*z));
  }
  Liste<std::uint8_t> zeitstempel;
  // The time stamp is optional: when it is absent or not text, zeitstempel keeps its default. Text
  // that is not base64 is an error, not a missing stamp.
  if (const JsonWert* zs = wurzel.Finde("zeitstempel"); zs && zs->IstText()) {
    std::optional<Bytes> token = Base64Dekodiere(zs->Text());
    if (!token) return Scheitere(Unlesbar);
    zeitstempel = MacheListe(std::move(*token));
  }
  std::optional<Bytes> bytes = Base64Dekodiere(wert->Text());
  if (!bytes) return Scheitere(Unlesbar);
  return Signaturdatei{MacheListe(std::move(liste)), MacheListe(std::move(*bytes)), std::move(zeitstempel)};
}

// ----- the chain ----------------------------------------------------------------------

namespace {

using Store = std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)>;
using StoreCtx = std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)>;
using Stapel = std::unique_ptr<STACK_OF(X509), decltype([](STACK_OF(X509)* s) { sk_X509_free(s); })>;

// How Kette reacts to a fault: Zeit, Gesperrt and KeineWurzel fail with messages of their own,
// Sonstig fails with the fault's name or number, and SperreUnbekannt only sets a flag.
enum class Fehlerart { Zeit, Gesperrt, KeineWurzel, SperreUnbekannt, Sonstig };

struct Befund {
  Fehlerart art;
  const char* status;  // the fault's name for the message of the other kinds
};

// OpenSSL's verification errors in terms of the faults of a certification path.
Befund Deute(int fehler) {
  switch (fehler) {
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
      return {Fehlerart::Zeit, "NotTimeValid"};
    case X509_V_ERR_CERT_REVOKED:
      return {Fehlerart::Gesperrt, "Revoked"};
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    // A path cut off for its length has not reached a root, so it shares the message of an
    // untrusted one.
    case X509_V_ERR_CERT_CHAIN_TOO_LONG:
      return {Fehlerart::KeineWurzel, "UntrustedRoot"};
    // Kette switches the library's revocation checks off, so these codes are not expected there.
    // If one came, it would mark the state as unknown instead of failing the path.
    case X509_V_ERR_UNABLE_TO_GET_CRL:
    case X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER:
      return {Fehlerart::SperreUnbekannt, "RevocationStatusUnknown"};
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
      return {Fehlerart::Sonstig, "NotSignatureValid"};
    case X509_V_ERR_INVALID_PURPOSE:
    case X509_V_ERR_KEYUSAGE_NO_CERTSIGN:
    case X509_V_ERR_KEYUSAGE_NO_DIGITAL_SIGNATURE:
      return {Fehlerart::Sonstig, "NotValidForUsage"};
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
    case X509_V_ERR_PROXY_PATH_LENGTH_EXCEEDED:
      return {Fehlerart::Sonstig, "InvalidBasicConstraints"};
    case X509_V_ERR_INVALID_EXTENSION:
    case X509_V_ERR_INVALID_NON_CA:
      return {Fehlerart::Sonstig, "InvalidExtension"};
    case X509_V_ERR_INVALID_POLICY_EXTENSION:
      return {Fehlerart::Sonstig, "InvalidPolicyConstraints"};
    case X509_V_ERR_NO_EXPLICIT_POLICY:
      return {Fehlerart::Sonstig, "NoIssuanceChainPolicy"};
    case X509_V_ERR_PERMITTED_VIOLATION:
      return {Fehlerart::Sonstig, "HasNotPermittedNameConstraint"};
    case X509_V_ERR_EXCLUDED_VIOLATION:
      return {Fehlerart::Sonstig, "HasExcludedNameConstraint"};
    case X509_V_ERR_SUBTREE_MINMAX:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_TYPE:
    case X509_V_ERR_UNSUPPORTED_CONSTRAINT_SYNTAX:
    case X509_V_ERR_UNSUPPORTED_NAME_SYNTAX:
      return {Fehlerart::Sonstig, "HasNotSupportedNameConstraint"};
    case X509_V_ERR_CA_KEY_TOO_SMALL:
    case X509_V_ERR_CA_MD_TOO_WEAK:
    case X509_V_ERR_EE_KEY_TOO_SMALL:
      return {Fehlerart::Sonstig, "HasWeakSignature"};
    case X509_V_ERR_CERT_REJECTED:
      return {Fehlerart::Sonstig, "ExplicitDistrust"};
    case X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION:
    case X509_V_ERR_UNHANDLED_CRITICAL_CRL_EXTENSION:
      return {Fehlerart::Sonstig, "HasNotSupportedCriticalExtension"};
    default:
      // Unlisted codes fail as well. Without a name, Kette prints the number, so a code added by a
      // newer OpenSSL is not passed over.
      return {Fehlerart::Sonstig, nullptr};
  }
}

// Carries the faults from the C callback back to Kette, which keeps it on its stack and passes its
// address through the context's app data. It must therefore exist for as long as X509_verify_cert
// runs.
struct Sammlung {
  std::vector<int> fehler;  // in the order the builder reports them
};

// OpenSSL calls this with ok 0 for a fault and also with ok 1 for certificates that pass; only
// faults are recorded. Because each fault is overridden, the return value of X509_verify_cert does
// not tell whether the path is valid. The collected list does.
int Sammle(int ok, X509_STORE_CTX* ctx) {
  if (!ok) {
    auto* s = static_cast<Sammlung*>(X509_STORE_CTX_get_app_data(ctx));
    if (s) s->fehler.push_back(X509_STORE_CTX_get_error(ctx));
  }
  return 1;  // go on: every fault is collected and judged in order below
}

// Seconds since 1970 of an instant, as the library's check time.
time_t UnixZeit(const Zeitpunkt& t) {
  constexpr std::int64_t Epoche = 621'355'968'000'000'000;  // 1970-01-01 in ticks since 0001-01-01
  const std::int64_t ticks = t.get_UtcTicks() - Epoche;
  // Division truncates towards zero, so instants before 1970 need the correction below: one tick
  // before the epoch divides to 0 and is then lowered to -1.
  std::int64_t s = ticks / TicksProSekunde;
  if (ticks % TicksProSekunde < 0) --s;
  return static_cast<time_t>(s);
}

X509* Roh(const Zertifikat& z) { return z.Roh(); }

// OpenSSL's security level for every key and signature of a path (2: 112-bit security).
constexpr int Sicherheitsstufe = 2;

}  // namespace

// Builds and judges the path from one certificate to a given root. The library's faults come
// first, then the key usage of the first certificate, the comparison with the roots, and last the
// revocation state of each link. The first real fault fills Fehler and ends the work; an unknown
// revocation state only sets SperreUnbekannt. Callers must look at both, since an unset Fehler
// alone does not mean that revocation could be checked. `name` opens the fault messages and says
// whose chain failed.
Paketsignatur::Kettenergebnis Paketsignatur::Kette(const Zertifikat& zertifikat, const std::vector<Zertifikat>& weitere,
                                                   const Vertrauen& vertrauen, Zeitpunkt zeit, std::string_view name) {
  const std::string n(name);
  Kettenergebnis ergebnis;
  if (!zertifikat) throw NullArgumentFehler("zertifikat");

  // Only the given roots: a fresh store, never the system's default paths.
  Store store(X509_STORE_new(), X509_STORE_free);
  // Holds borrowed pointers: the deleter frees only the stack, and `weitere` keeps the
  // certificates alive during the call.
  Stapel zwischen(sk_X509_new_null());
  // Declared after store and zwischen, so it is destroyed before them; the context refers to both
  // without owning them.
  StoreCtx ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  if (!store || !zwischen || !ctx) throw KryptoFehler("Die Zertifikatsprüfung lässt sich nicht einrichten.");
  // The store takes a reference of its own to each root, so adding one does not hand over the
  // Zertifikat's.
  for (const Zertifikat& w : *vertrauen.get_Wurzeln())
    if (X509_STORE_add_cert(store.get(), Roh(w)) != 1) ERR_clear_error();  // a duplicate root is harmless
  // These certificates can complete a path but give no trust. The checked certificate may be among
  // them, as Pruefe passes the signature file's whole list.
  for (const Zertifikat& z : weitere)
    if (z && sk_X509_push(zwischen.get(), Roh(z)) <= 0) throw KryptoFehler("Speichermangel in der Zertifikatsprüfung.");
  if (X509_STORE_CTX_init(ctx.get(), store.get(), Roh(zertifikat), zwischen.get()) != 1)
    throw KryptoFehler("Die Zertifikatsprüfung lässt sich nicht einrichten.");
  Sammlung sammlung;
  X509_STORE_CTX_set_app_data(ctx.get(), &sammlung);
  X509_STORE_CTX_set_verify_cb(ctx.get(), &Sammle);
  X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
  // Replaces the system clock, so a stamped signature can still be verified after its certificate
  // has expired.
  X509_VERIFY_PARAM_set_time(param, UnixZeit(zeit));  // also sets X509_V_FLAG_USE_CHECK_TIME
  // The library checks key sizes and signature digests only at an authentication level
  // above 0, and a fresh context has none: without it a SHA-1 (even MD5) signature or a
  // 1024-bit key anywhere in the path would pass. 112-bit security: RSA of 2048 bits or
  // more, no SHA-1.
  X509_VERIFY_PARAM_set_auth_level(param, Sicherheitsstufe);
  // No revocation checking by the library (we ask the revocation lists ourselves), no
  // network, and no partial chains: a path ends at a self-signed root of the store.
  X509_VERIFY_PARAM_clear_flags(param, X509_V_FLAG_CRL_CHECK | X509_V_FLAG_CRL_CHECK_ALL | X509_V_FLAG_PARTIAL_CHAIN);
  const int ok = X509_verify_cert(ctx.get());
  // A negative value is an internal failure, not a verdict on the certificates; validity is read
  // from sammlung below.
  if (ok < 0) throw KryptoFehler("Die Zertifikatsprüfung ist fehlgeschlagen.");
  // Overridden faults can leave entries in this thread's error queue, where later OpenSSL code
  // could take them for its own.
  ERR_clear_error();

  // With several faults, the first one that is not SperreUnbekannt decides the message. An expired
  // certificate reported before a missing root gives the message about time.
  for (const int f : sammlung.fehler) {
    const Befund b = Deute(f);
    switch (b.art) {
      case Fehlerart::Zeit:
        // Shows the date part of the time that was checked, not the limits of the certificate.
        ergebnis.Fehler = n + ": ein Zertifikat war am " + zeit.ZuIso().substr(0, 10) + " nicht gültig.";
        return ergebnis;
      case Fehlerart::Gesperrt:
        ergebnis.Fehler = n + ": ein Zertifikat ist gesperrt.";
        return ergebnis;
      case Fehlerart::KeineWurzel:
        ergebnis.Fehler = n + " endet nicht bei einer vertrauten Wurzel.";
        return ergebnis;
      case Fehlerart::SperreUnbekannt:
        ergebnis.SperreUnbekannt = true;
        break;
      case Fehlerart::Sonstig:
        ergebnis.Fehler = n + " ist ungültig (" + (b.status ? std::string(b.status) : "X509-Fehler " + std::to_string(f)) + ").";
        return ergebnis;
    }
  }

  // The first certificate is always a signer's (the package's or the time-stamp
  // authority's). Without a purpose the library judges no key usage of it, and OpenSSL 3.0
  // has no purpose for code signing: a key that its CA allowed only for other uses
  // (encipherment, say) must not sign. Without the extension every use is allowed.
  if ((X509_get_key_usage(Roh(zertifikat)) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0) {
    ergebnis.Fehler = n + " ist ungültig (NotValidForUsage).";
    return ergebnis;
  }

  // The path as built, from the leaf upwards.
  std::vector<Zertifikat> pfad;
  // The chain still belongs to ctx. Each certificate is encoded and parsed again to give a
  // Zertifikat, the type that the root comparison and the revocation check take.
  STACK_OF(X509)* kette = X509_STORE_CTX_get0_chain(ctx.get());
  for (int i = 0; kette && i < sk_X509_num(kette); ++i) {
    X509* x = sk_X509_value(kette, i);
    // Given a null pointer, i2d_X509 allocates the buffer itself; halter releases it, also when
    // AusDer raises.
    unsigned char* der = nullptr;
    const int laenge = i2d_X509(x, &der);
    if (laenge <= 0) throw KryptoFehler("Ein Zertifikat der Kette lässt sich nicht kodieren.");
    std::unique_ptr<unsigned char, decltype([](unsigned char* p) { OPENSSL_free(p); })> halter(der);
    pfad.push_back(Zertifikat::AusDer(ByteSpan(der, static_cast<std::size_t>(laenge))));
  }
  // Confirms the trust apart from the library's verdict: the last certificate must equal one of
  // the given roots. An empty path fails here too.
  bool beiWurzel = false;
  if (!pfad.empty())
    for (const Zertifikat& w : *vertrauen.get_Wurzeln())
      if (w == pfad.back()) beiWurzel = true;
  if (!beiWurzel) {
    ergebnis.Fehler = n + " endet nicht bei einer vertrauten Wurzel.";
    return ergebnis;
  }

  // Pairs each certificate with its issuer. Leaf, intermediate and root give the pairs 0–1 and
  // 1–2; the root, as the last one, is not asked about, and a path of one certificate asks
  // nothing.
  for (std::size_t i = 0; i + 1 < pfad.size(); ++i) {
    // A check supplied in Vertrauen replaces the shared revocation lists altogether; the time
    // limit is passed only to the lists.
    const Sperrstand stand = vertrauen.get_Sperrpruefung()
                                 ? vertrauen.get_Sperrpruefung()(pfad[i], pfad[i + 1])
                                 : Sperrlisten::Geteilt().Pruefe(pfad[i], pfad[i + 1], vertrauen.get_Zeitlimit());
    if (stand == Sperrstand::Gesperrt) {
      ergebnis.Fehler = n + ": ein Zertifikat ist gesperrt.";
      return ergebnis;
    }
    // The loop goes on, because a later link may still turn out to be revoked, and that weighs
    // more.
    if (stand == Sperrstand::Unbekannt) ergebnis.SperreUnbekannt = true;
  }
  return ergebnis;
}

// ----- publisher ------------------------------------------------------------------------

std::optional<std::string> Paketsignatur::Normalisiere(std::optional<std::string_view> text) {
  if (!text || IstNurLeerraum(*text)) return std::nullopt;
  // Lower-casing first means that only small letters need a case below. "Müller & Söhne GmbH"
  // becomes "mueller-soehne-gmbh": the "&" is dropped, and the second space adds no hyphen because
  // one is already there.
  const std::string klein = KleinInvariant(*text);
  std::string aus;
  for (std::size_t i = 0; i < klein.size();) {
    const Codepunkt c = LiesCodepunkt(klein, i);
    i += c.laenge;
    const char32_t z = c.wert;
    if (IstAsciiKleinbuchstabe(z) || IstAsciiZiffer(z)) aus += static_cast<char>(z);
    else if (z == U'ä') aus += "ae";
    else if (z == U'ö') aus += "oe";
    else if (z == U'ü') aus += "ue";
    else if (z == U'ß') aus += "ss";
    else if ((z == ' ' || z == '-' || z == '.' || z == '_') && !aus.empty() && aus.back() != '-') aus += '-';
  }
  while (!aus.empty() && aus.back() == '-') aus.pop_back();
  std::size_t anfang = 0;
  while (anfang < aus.size() && aus[anfang] == '-') ++anfang;
  aus.erase(0, anfang);
  // Text without a usable character, such as "&&&", counts as no name instead of yielding an empty
  // one.
  if (aus.empty()) return std::nullopt;
  return aus;
}

// Takes the organisation from the certificate's subject, not the common name, and returns it
// normalised. Absent when no single-valued organisation entry exists, when its text cannot be
// converted, or when normalising leaves nothing.
std::optional<std::string> Paketsignatur::Herausgeber(const Zertifikat& zertifikat) {
  if (!zertifikat) throw NullArgumentFehler("zertifikat");
  const X509_NAME* name = X509_get_subject_name(zertifikat.Roh());
  if (!name) return std::nullopt;
  // From the last relative distinguished name to the first; a multi-valued one does not count.
  int i = X509_NAME_entry_count(name) - 1;
  // Entries of one multi-valued name share a set number. For the sets 0, 1, 1, 2 the walk takes
  // entry 3 as single, moves anfang from 2 to 1 and skips that pair, then looks at entry 0.
  while (i >= 0) {
    const int menge = X509_NAME_ENTRY_set(X509_NAME_get_entry(name, i));
    int anfang = i;
    while (anfang > 0 && X509_NAME_ENTRY_set(X509_NAME_get_entry(name, anfang - 1)) == menge) --anfang;
    if (anfang == i) {
      const X509_NAME_ENTRY* e = X509_NAME_get_entry(name, i);
      if (OBJ_obj2nid(X509_NAME_ENTRY_get_object(e)) == NID_organizationName) {
        unsigned char* utf8 = nullptr;
        // Converts whichever string type the certificate uses into a newly allocated UTF-8 buffer.
        // A negative result leaves nothing to free.
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(e));
        if (n < 0) return std::nullopt;
        const std::string wert(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(n));
        OPENSSL_free(utf8);
        // The first match in this backward walk is final: earlier organisation entries are not
        // tried, even if nothing is left after normalising.
        return Normalisiere(wert);
      }
    }
    i = anfang - 1;
  }
  return std::nullopt;
}

// ----- the check ----------------------------------------------------------------------

namespace {
std::string Zitat(std::string_view pfad) { return "„" + Paketinhalt::Kurz(pfad) + "“"; }
}  // namespace

// Runs the checks in an order that must be kept. The table of contents is treated as plain bytes
// until its signature and the signer's chain hold, and `dateien` is a callback so that nothing is
// unpacked or hashed before that. UngueltigeDaten from the callback becomes a result here.
Pruefergebnis Paketsignatur::Pruefe(ByteSpan inhalt, ByteSpan signatur,
                                    const std::function<std::vector<Paketeintrag>()>& dateien,
                                    const std::shared_ptr<const Vertrauen>& vertrauen) {
  if (!vertrauen) throw NullArgumentFehler("vertrauen");
  std::string fehler;
  // 1. the signature file
  const std::optional<Signaturdatei> datei = LiesSignatur(signatur, fehler);
  if (!datei) return Pruefergebnis::Ungueltig(fehler);
  // The first certificate is the signer's; LiesSignatur has made sure that there is one. The
  // reference points into datei, which lasts until the end of the function.
  const Zertifikat& blatt = datei->Zertifikate->front();
  // 2. the signature over the exact bytes of the table of contents, RSA only
  if (!PruefeRsaPkcs1(blatt, Hashart::Sha256, inhalt, *datei->Wert))
    return Pruefergebnis::Ungueltig("Die Signatur passt nicht zum Inhaltsverzeichnis.");
  // 3. the signer's usage
  if (!HatVerwendung(blatt, Codesignatur)) return Pruefergebnis::Ungueltig("Das Zertifikat ist nicht für Codesignatur bestimmt.");
  // 4. the time stamp and its authority's chain at the stamped time
  bool sperreUnbekannt = false;
  std::optional<Zeitpunkt> signiert;
  if (datei->Zeitstempel) {
    // PruefeToken is given the signature value, not the table, since the stamp attests when the
    // signature existed.
    std::optional<Zeitstempeltoken> token;
    std::optional<std::string> zsFehler;
    if (!Zeitstempel::PruefeToken(*datei->Zeitstempel, *datei->Wert, token, zsFehler))
      return Pruefergebnis::Ungueltig("Zeitstempel: " + zsFehler.value_or(""));
    // The authority is judged at its own stamped time and with the certificates from the token,
    // not with those of the signature file.
    const Kettenergebnis k = Kette(token->Stelle, *token->Zertifikate, *vertrauen, token->Zeit, KetteZeitstempelstelle);
    if (k.Fehler) return Pruefergebnis::Ungueltig(*k.Fehler);
    sperreUnbekannt |= k.SperreUnbekannt;
    // Set only after the authority's chain has held, because this time then governs the signer's
    // chain. Without a stamp, the time fixed in Vertrauen applies, and failing that the present.
    signiert = token->Zeit;
  }
  // 5., 6. the signer's chain at the verification time
  const Zeitpunkt zeit = signiert ? *signiert : vertrauen->get_Zeitpunkt().value_or(Zeitpunkt::JetztUtc());
  const Kettenergebnis k = Kette(blatt, *datei->Zertifikate, *vertrauen, zeit, KetteHerausgeber);
  if (k.Fehler) return Pruefergebnis::Ungueltig(*k.Fehler);
  // Either chain can set the flag, so one unknown revocation state is enough to lower the final
  // stage.
  sperreUnbekannt |= k.SperreUnbekannt;
  // 7. the table of contents; only now, with a trusted signer, is its content looked at
  const std::optional<std::vector<Paketeintrag>> verzeichnis = Paketinhalt::AusVerzeichnis(inhalt, fehler);
  if (!verzeichnis) return Pruefergebnis::Ungueltig(fehler);
  // 8. the real files
  std::vector<Paketeintrag> echte;
  try {
    echte = dateien();
  } catch (const UngueltigeDaten& f) {
    return Pruefergebnis::Ungueltig(f.Meldung());
  }
  // 9.–11. table and files must be the same set, exactly
  std::unordered_map<std::string_view, const Paketeintrag*> nachPfad;
  // The keys are views into the paths of verzeichnis, which must stay unchanged while the map is
  // in use. Equal paths are found by exact comparison.
  for (const Paketeintrag& e : *verzeichnis)
    if (!nachPfad.emplace(e.Pfad, &e).second) return Pruefergebnis::Ungueltig("Das Inhaltsverzeichnis nennt einen Pfad doppelt.");
  // Each file found is struck from the map, so what remains is listed but missing. With a and b in
  // the table, the files a and c fail at c as not listed, while a alone leaves b as missing.
  for (const Paketeintrag& e : echte) {
    const auto it = nachPfad.find(e.Pfad);
    if (it == nachPfad.end()) return Pruefergebnis::Ungueltig(Zitat(e.Pfad) + " steht nicht im Inhaltsverzeichnis.");
    if (it->second->Groesse != e.Groesse || it->second->Sha256 != e.Sha256)
      return Pruefergebnis::Ungueltig(Zitat(e.Pfad) + " wurde verändert.");
    nachPfad.erase(it);
  }
  // Walks the table and not the map, so that the first missing path is reported in the table's
  // order instead of an arbitrary hash order.
  for (const Paketeintrag& e : *verzeichnis)
    if (nachPfad.count(e.Pfad)) return Pruefergebnis::Ungueltig(Zitat(e.Pfad) + " fehlt im Paket.");
  // 12.
  Pruefergebnis e;
  // An unknown revocation state is no failure: the result gets a stage and reason of its own, but
  // the publisher, fingerprint and entries are filled in as for a valid package.
  e.Stufe = sperreUnbekannt ? Pruefstufe::SperreNichtPruefbar : Pruefstufe::Gueltig;
  if (sperreUnbekannt) e.Grund = "Die Sperre der Zertifikate liess sich nicht prüfen.";
  e.Herausgeber = Herausgeber(blatt);
  e.Fingerabdruck = Zertifikatsbauer::Fingerabdruck(blatt);
  e.Signiert = signiert;
  e.Eintraege = MacheListe(std::move(echte));
  return e;
}

Pruefergebnis Paketsignatur::Pruefe(const ZipArchiv& archiv, const std::shared_ptr<const Vertrauen>& vertrauen) {
  if (!vertrauen) throw NullArgumentFehler("vertrauen");
  // Looked up before the table of contents, so a package that has neither file is reported as
  // unsigned and not as invalid.
  const std::optional<ZipEintrag> signatur = archiv.Finde(Signaturname);
  if (!signatur) return Pruefergebnis::Unsigniert();
  const std::optional<ZipEintrag> inhalt = archiv.Finde(Inhaltsname);
  if (!inhalt) return Pruefergebnis::Ungueltig("Dem Paket fehlt das Inhaltsverzeichnis.");
  const std::optional<Bytes> inhaltBytes = Paketinhalt::LiesBegrenzt(archiv, *inhalt, Paketinhalt::HoechstensReservierteBytes);
  // An absent value here means only that the limit was exceeded.
  if (!inhaltBytes) return Pruefergebnis::Ungueltig("Inhaltsverzeichnis oder Signatur sind zu gross.");
  const std::optional<Bytes> signaturBytes =
      Paketinhalt::LiesBegrenzt(archiv, *signatur, Paketinhalt::HoechstensReservierteBytes);
  if (!signaturBytes) return Pruefergebnis::Ungueltig("Inhaltsverzeichnis oder Signatur sind zu gross.");
  // The lambda borrows archiv and runs within this call, so the reference stays valid. It is what
  // delays the unpacking until step 8.
  return Pruefe(*inhaltBytes, *signaturBytes, [&] { return Paketinhalt::Lies(archiv); }, vertrauen);
}

Pruefergebnis Paketsignatur::Pruefe(std::istream* zip, const std::shared_ptr<const Vertrauen>& vertrauen) {
  if (!zip) throw NullArgumentFehler("zip");
  if (!vertrauen) throw NullArgumentFehler("vertrauen");
  // The null tests stand outside this block, since the last handler would turn a caller's mistake
  // into a verdict on the package.
  try {
    const std::unique_ptr<ZipArchiv> archiv = ZipArchiv::Oeffne(*zip);
    return Pruefe(*archiv, vertrauen);
  } catch (const ZipFehler& f) {
    return Pruefergebnis::Ungueltig("Das Paket ist kein gültiges ZIP: " + f.Meldung());
  } catch (...) {
    // Names only the kind of the exception. A "format" that is not a number ends here, for
    // example.
    return Pruefergebnis::Ungueltig("Das Paket lässt sich nicht prüfen (" + ArtVon(std::current_exception()) + ").");
  }
}

namespace {

std::string OeffnenFehler(const std::string& pfad, int fehler) {
  const std::string name = "„" + Paketinhalt::Kurz(pfad) + "“";
  switch (fehler) {
    case ENOENT:
    // ENOTDIR means that an inner part of the path is no directory, so the file cannot exist and
    // the message is the same.
    case ENOTDIR: return "Die Datei " + name + " wurde nicht gefunden.";
    case EACCES:
    case EPERM: return "Der Zugriff auf " + name + " wurde verweigert.";
    case EISDIR: return name + " ist ein Ordner.";
    case ENAMETOOLONG: return "Der Pfad " + name + " ist zu lang.";
    default: return name + " lässt sich nicht öffnen (Fehler " + std::to_string(fehler) + ").";
  }
}

}  // namespace

Pruefergebnis Paketsignatur::Pruefe(const std::string& pfad, const std::shared_ptr<const Vertrauen>& vertrauen) {
  constexpr const char* Vorsatz = "Die Datei lässt sich nicht lesen: ";
  try {
    std::error_code fehler;
    // Tested first, because opening a directory for reading can succeed on Linux and would fail
    // only at the first read. With an error code the call does not raise; on an error it gives
    // false and leaves the fault to the open below.
    if (std::filesystem::is_directory(pfad, fehler)) return Pruefergebnis::Ungueltig(Vorsatz + OeffnenFehler(pfad, EISDIR));
    std::ifstream datei;
    // The stream itself does not say why opening failed. Clearing errno keeps an older value from
    // being taken for the cause; if it is still 0 afterwards, EIO is reported.
    errno = 0;
    datei.open(pfad, std::ios::binary);
    if (!datei) return Pruefergebnis::Ungueltig(Vorsatz + OeffnenFehler(pfad, errno ? errno : EIO));
    // Exceptions raised during the check itself have already become results in the stream
    // overload, so the handlers below do not see them.
    return Pruefe(&datei, vertrauen);
  } catch (const EAFehler& f) {
    return Pruefergebnis::Ungueltig(Vorsatz + f.Meldung());
  } catch (const ArgumentFehler& f) {
    return Pruefergebnis::Ungueltig(Vorsatz + f.Meldung());
  } catch (const std::filesystem::filesystem_error& f) {
    return Pruefergebnis::Ungueltig(Vorsatz + OeffnenFehler(pfad, f.code().value()));
  }
}

}  // namespace ostrel::packages
