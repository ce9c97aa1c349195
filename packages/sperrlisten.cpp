/*
 * Answers whether a certificate was revoked, using the revocation lists (CRLs) named in the
 * certificate itself. Sperrlisten::Pruefe takes the addresses from Sperrliste::Adressen, gets each
 * list from a cache shared between threads or over HTTP, and hands the bytes to
 * Sperrliste::Pruefe, which checks signature, issuer and dates before looking for the serial
 * number. A list that cannot be fetched, decoded or verified leads to the next address, and to
 * Unbekannt when none is left. Gesperrt therefore comes only from a list that the issuer's key
 * signed.
 */
#include "packages/sperrlisten.h"

#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>

#include "base/text.h"
#include "packages/der_intern.h"
#include "packages/krypto.h"

namespace ostrel::packages {

std::string_view NameVon(Sperrstand s) {
  switch (s) {
    case Sperrstand::Gut: return "Gut";
    case Sperrstand::Gesperrt: return "Gesperrt";
    case Sperrstand::Unbekannt: break;
  }
  return "Unbekannt";
}

// Drops leading zero bytes so that serial numbers compare by value: 00 8F becomes 8F. The last
// byte always stays, so 00 00 becomes 00, and an empty span stays empty.
ByteSpan Sperrliste::Kurz(ByteSpan z) noexcept {
  std::size_t i = 0;
  while (i + 1 < z.size() && z[i] == 0) ++i;
  return z.subspan(i);
}

namespace {

// X.509 allows either time type. In a CRL this also tells the optional nextUpdate from the
// SEQUENCE of revoked entries that may follow thisUpdate directly.
bool IstZeit(std::uint8_t tag) noexcept { return tag == tag::UtcZeit || tag == tag::AllgemeineZeit; }
Zeitpunkt Zeit(DerLeser& leser) { return leser.LiesZeit(); }

bool BeginntOhneFall(std::string_view text, std::string_view anfang) {
  return text.size() >= anfang.size() && GleichOhneFall(text.substr(0, anfang.size()), anfang);
}

}  // namespace

std::vector<std::string> Sperrliste::Adressen(const Zertifikat& zertifikat) {
  if (!zertifikat) throw NullArgumentFehler("zertifikat");
  std::vector<std::string> aus;
  // No such extension means no addresses, which the caller ends up reporting as Unbekannt, not as
  // Gut.
  const int i = X509_get_ext_by_NID(zertifikat.Roh(), NID_crl_distribution_points, -1);
  if (i < 0) return aus;
  const ASN1_OCTET_STRING* wert = X509_EXTENSION_get_data(X509_get_ext(zertifikat.Roh(), i));
  if (!wert) return aus;
  try {
    DerLeser ext(ByteSpan(ASN1_STRING_get0_data(wert), static_cast<std::size_t>(ASN1_STRING_length(wert))));
    DerLeser punkte = ext.Betrete();
    while (punkte.HatMehr()) {
      DerLeser punkt = punkte.Betrete();
      if (!punkt.NaechsterTagIst(tag::Kontext(0))) continue;  // empty, or no distributionPoint
      DerLeser name = punkt.Betrete(tag::Kontext(0));
      if (!name.NaechsterTagIst(tag::Kontext(0))) continue;   // nameRelativeToCRLIssuer
      DerLeser namen = name.Betrete(tag::Kontext(0));
      while (namen.HatMehr()) {
        const DerElement n = namen.Lies();
        if (n.Tag != tag::KontextPrimitiv(6)) continue;        // not a URI
        std::string adresse(reinterpret_cast<const char*>(n.Inhalt.data()), n.Inhalt.size());
        if (BeginntOhneFall(adresse, "http://") || BeginntOhneFall(adresse, "https://")) aus.push_back(std::move(adresse));
      }
    }
  } catch (const UngueltigeDaten&) {
    // What decoded up to the fault still counts.
  }
  return aus;
}

// The OID selects both key type and hash. An algorithm outside this table, such as RSA with SHA-1
// (1.2.840.113549.1.1.5), counts as a signature that does not match, so the list yields Unbekannt.
bool Sperrliste::SignaturStimmt(std::string_view alg, ByteSpan signiert, ByteSpan signatur,
                                const Zertifikat& aussteller) noexcept {
  if (alg == "1.2.840.113549.1.1.11") return PruefeRsaPkcs1(aussteller, Hashart::Sha256, signiert, signatur);
  if (alg == "1.2.840.113549.1.1.12") return PruefeRsaPkcs1(aussteller, Hashart::Sha384, signiert, signatur);
  if (alg == "1.2.840.113549.1.1.13") return PruefeRsaPkcs1(aussteller, Hashart::Sha512, signiert, signatur);
  if (alg == "1.2.840.10045.4.3.2") return PruefeEcdsa(aussteller, Hashart::Sha256, signiert, signatur);
  if (alg == "1.2.840.10045.4.3.3") return PruefeEcdsa(aussteller, Hashart::Sha384, signiert, signatur);
  if (alg == "1.2.840.10045.4.3.4") return PruefeEcdsa(aussteller, Hashart::Sha512, signiert, signatur);
  return false;
}

Sperrstand Sperrliste::Pruefe(ByteSpan liste, const Zertifikat& aussteller, const Zertifikat& zertifikat, Zeitpunkt jetzt,
                              std::optional<Zeitpunkt>& naechste) {
  // The null checks stand before the try block, so they reach the caller instead of turning into
  // Unbekannt.
  if (!aussteller) throw NullArgumentFehler("aussteller");
  if (!zertifikat) throw NullArgumentFehler("zertifikat");
  naechste.reset();
  if (liste.empty() || liste.size() > HoechstensBytes) return Sperrstand::Unbekannt;
  try {
    // CertificateList ::= SEQUENCE { tbsCertList, signatureAlgorithm, signatureValue }
    DerLeser ganz(liste);
    DerLeser cl = ganz.Betrete();
    ganz.PruefeEnde();
    const DerElement tbsElement = cl.Lies(tag::Sequenz);
    const std::string algorithmus = LiesAlgorithmus(cl);
    const ByteSpan signatur = cl.LiesBitfolge();
    cl.PruefeEnde();
    // The signature covers the whole tbsCertList element, tag and length included, hence Ganz. Its
    // fields are read only after this check passes.
    if (!SignaturStimmt(algorithmus, tbsElement.Ganz, signatur, aussteller)) return Sperrstand::Unbekannt;

    DerLeser tbs = cl.Innen(tbsElement);
    // The version is optional; the next element skipped is the inner copy of the signature
    // algorithm.
    if (tbs.NaechsterTagIst(tag::Ganzzahl)) tbs.Ueberspringe();
    tbs.Ueberspringe();
    const ByteSpan name = tbs.Lies(tag::Sequenz).Ganz;
    const ByteSpan subjekt = aussteller.SubjektRoh();
    // Names are compared byte for byte in their DER form, so the same name in another encoding
    // does not match.
    if (!std::equal(name.begin(), name.end(), subjekt.begin(), subjekt.end())) return Sperrstand::Unbekannt;
    const Zeitpunkt diese = Zeit(tbs);
    std::optional<Zeitpunkt> naechsteAktualisierung;
    if (tbs.HatMehr() && IstZeit(tbs.NaechsterTag())) naechsteAktualisierung = Zeit(tbs);
    // thisUpdate may lie ahead of the clock by up to Vorlauf; nextUpdate gets no such allowance,
    // but a list is still accepted at exactly that instant.
    if (diese > jetzt + Vorlauf || (naechsteAktualisierung && *naechsteAktualisierung < jetzt)) return Sperrstand::Unbekannt;

    const ByteSpan serie = Kurz(zertifikat.SeriennummerRoh());
    // The SEQUENCE of entries is absent when nothing is revoked, and the result is then Gut.
    if (tbs.NaechsterTagIst(tag::Sequenz)) {
      DerLeser gesperrt = tbs.Betrete();
      while (gesperrt.HatMehr()) {
        DerLeser eintrag = gesperrt.Betrete();
        const ByteSpan nummer = Kurz(eintrag.LiesGanzzahl());
        if (std::equal(nummer.begin(), nummer.end(), serie.begin(), serie.end())) {
          naechste = naechsteAktualisierung;
          return Sperrstand::Gesperrt;
        }
      }
    }
    naechste = naechsteAktualisierung;
    return Sperrstand::Gut;
  } catch (const UngueltigeDaten&) {
  } catch (const KryptoFehler&) {
  } catch (const ArgumentFehler&) {
  } catch (const UngueltigeOperation&) {
  }
  naechste.reset();
  return Sperrstand::Unbekannt;
}

Sperrlisten::Sperrlisten(std::shared_ptr<IHttpKlient> http, Uhr uhr) : http_(std::move(http)), uhr_(std::move(uhr)) {
  if (!http_) throw NullArgumentFehler("http");
  if (!uhr_) uhr_ = [] { return Zeitpunkt::JetztUtc(); };
}

Sperrlisten& Sperrlisten::Geteilt() {
  // Never destroyed: checks may still run on other threads while the process ends.
  static Sperrlisten* geteilt = new Sperrlisten(std::make_shared<CurlHttpKlient>());
  return *geteilt;
}

// Expired entries are counted too, since they stay until replaced, erased or cleared.
std::size_t Sperrlisten::ImCache() const {
  std::lock_guard lock(sperre_);
  return cache_.size();
}

std::optional<Bytes> Sperrlisten::Hole(const std::string& adresse, Zeitspanne zeitlimit) {
  Bytes koerper;
  bool gut = true;
  try {
    // A zero or negative limit is raised to 1 ms, because libcurl reads a timeout of 0 as no
    // limit.
    http_->Hole(
        adresse, std::chrono::milliseconds(std::max<std::int64_t>(zeitlimit.get_GesamtMillisekunden(), 1)),
        [&](const HttpKopf& k) {
          if (k.Status < 200 || k.Status > 299 || (k.Laenge && *k.Laenge > Sperrliste::HoechstensBytes)) gut = false;
          return gut;
        },
        [&](ByteSpan stueck) {
          // The announced length may be missing, so the size is checked again before each append
          // and the buffer never grows past the limit.
          if (koerper.size() + stueck.size() > Sperrliste::HoechstensBytes) gut = false;
          else koerper.insert(koerper.end(), stueck.begin(), stueck.end());
          return gut;
        });
  } catch (const EAFehler&) {
    return std::nullopt;
  } catch (const Zeitueberschreitung&) {
    return std::nullopt;
  } catch (const Abgebrochen&) {
    return std::nullopt;
  } catch (const UngueltigeOperation&) {
    return std::nullopt;
  } catch (const NichtUnterstuetzt&) {
    return std::nullopt;
  }
  // A refused status or size is remembered in gut, so a partial body is never returned, whichever
  // way the transfer ended.
  if (!gut) return std::nullopt;
  return koerper;
}

Sperrstand Sperrlisten::Pruefe(const Zertifikat& zertifikat, const Zertifikat& aussteller, Zeitspanne zeitlimit) {
  if (!zertifikat) throw NullArgumentFehler("zertifikat");
  if (!aussteller) throw NullArgumentFehler("aussteller");
  // One clock reading serves both the cache expiry and the list's dates, so they cannot disagree
  // within a call.
  const Zeitpunkt jetzt = uhr_();
  // The first address that gives Gut or Gesperrt decides. Each download is handed the full
  // zeitlimit, so several slow addresses add up.
  for (const std::string& adresse : Sperrliste::Adressen(zertifikat)) {
    std::shared_ptr<const Bytes> liste;
    bool ausCache = false;
    {
      std::lock_guard lock(sperre_);
      auto it = cache_.find(adresse);
      if (it != cache_.end() && jetzt < it->second.ablauf) {
        // The shared pointer keeps the bytes alive after the lock is released, even if another
        // thread erases or clears the entry meanwhile.
        liste = it->second.liste;
        ausCache = true;
      }
    }
    if (!liste) {
      // Downloads run outside the lock: at worst two threads fetch the same list.
      std::optional<Bytes> geholt = Hole(adresse, zeitlimit);
      if (!geholt) continue;
      liste = std::make_shared<const Bytes>(std::move(*geholt));
    }
    std::optional<Zeitpunkt> naechste;
    // Cached bytes are checked in full again, because the cache is keyed by address alone and says
    // nothing about issuer or serial number.
    const Sperrstand stand = Sperrliste::Pruefe(*liste, aussteller, zertifikat, jetzt, naechste);
    std::lock_guard lock(sperre_);
    if (stand == Sperrstand::Unbekannt) {
      // An unusable list must not stay, or later calls would meet it again until it expired;
      // erasing an address that was not cached does nothing.
      cache_.erase(adresse);
      continue;
    }
    // A list from the cache keeps the expiry of its download: storing it again would push
    // the expiry forward on every use, and a list without nextUpdate that is asked at
    // least hourly would never be fetched again.
    if (ausCache) return stand;
    // A full cache is emptied completely, which costs only new downloads.
    if (cache_.size() >= HoechstensImCache) cache_.clear();
    Zeitpunkt ablauf = naechste ? *naechste : jetzt + OhneNaechsteAktualisierung;
    // The cap bounds how long a new revocation can go unseen when nextUpdate lies far ahead.
    if (ablauf >= jetzt + HoechstensZwischengespeichert) ablauf = jetzt + HoechstensZwischengespeichert;
    cache_[adresse] = Eintrag{std::move(liste), ablauf};
    return stand;
  }
  return Sperrstand::Unbekannt;
}

}  // namespace ostrel::packages
