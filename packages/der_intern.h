#pragma once
// The one reader of ASN.1 encodings from outside: revocation lists, time-stamp tokens
// and the parts of certificates that the checks compare byte for byte. Every access to
// input bytes goes through the byte cursor (`Lesezeiger`) over this reader's window; it
// never reads past it and refuses every length that does not fit. Faults raise
// UngueltigeDaten ("ASN.1: …").

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "base/lesezeiger.h"
#include "base/zeit.h"
#include "packages/bytefolge.h"

namespace ostrel::packages {

namespace tag {
inline constexpr std::uint8_t Ganzzahl = 0x02;
inline constexpr std::uint8_t Bitfolge = 0x03;
inline constexpr std::uint8_t Oktette = 0x04;
inline constexpr std::uint8_t Null = 0x05;
inline constexpr std::uint8_t Oid = 0x06;
inline constexpr std::uint8_t Ia5 = 0x16;
inline constexpr std::uint8_t UtcZeit = 0x17;
inline constexpr std::uint8_t AllgemeineZeit = 0x18;
inline constexpr std::uint8_t Sequenz = 0x30;
inline constexpr std::uint8_t Menge = 0x31;
// Context-specific [n]: constructed, and primitive (implicitly tagged primitives).
constexpr std::uint8_t Kontext(unsigned n) { return static_cast<std::uint8_t>(0xA0 | n); }
constexpr std::uint8_t KontextPrimitiv(unsigned n) { return static_cast<std::uint8_t>(0x80 | n); }
}  // namespace tag

struct DerElement {
  std::uint8_t Tag = 0;
  ByteSpan Inhalt;  // the content octets (for an indefinite length: up to the end-of-contents)
  ByteSpan Ganz;    // tag, length and content (and end-of-contents) as they stand
};

class DerLeser {
 public:
  // DER: definite, minimal lengths only. BER: also indefinite lengths and long forms,
  // as signers of CMS structures may write them.
  enum class Regeln : std::uint8_t { Der, Ber };

  explicit DerLeser(ByteSpan daten, Regeln regeln = Regeln::Der) : z_(daten, Ende), regeln_(regeln) {}

  bool HatMehr() const noexcept { return z_.Enthaelt(pos_, 1); }
  // The tag of the next element; false at the end.
  bool NaechsterTagIst(std::uint8_t tag) const noexcept { return HatMehr() && z_.Daten()[static_cast<std::size_t>(pos_)] == tag; }
  std::uint8_t NaechsterTag() const;

  DerElement Lies();
  DerElement Lies(std::uint8_t tag);  // the next element must carry this tag
  void Ueberspringe() { Lies(); }

  // A reader over the content of the next element with the given tag (same rules).
  DerLeser Betrete(std::uint8_t tag = tag::Sequenz);
  DerLeser Innen(const DerElement& e) const { return DerLeser(e.Inhalt, regeln_); }

  std::string LiesOid();                   // dotted text "1.2.840…"
  ByteSpan LiesGanzzahl();                 // content bytes of an INTEGER, big-endian
  Bytes LiesOktette();                     // OCTET STRING; under BER also constructed
  ByteSpan LiesBitfolge();                 // BIT STRING content after the unused-bits octet
  Zeitpunkt LiesZeit();                      // UTCTime or GeneralizedTime

  // Nothing may follow.
  void PruefeEnde() const;

  Regeln get_Regeln() const noexcept { return regeln_; }

 private:
  static constexpr Leseverstoss Ende = Leseverstoss::Daten("ASN.1: Unerwartetes Ende der Daten.");

  [[noreturn]] static void Fehlerhaft(const char* was);
  // Total size of an indefinite-length element's content up to (not including) its
  // end-of-contents octets, found by walking its children.
  std::int64_t UnbestimmteLaenge(std::int64_t start, int tiefe) const;
  DerElement LiesAb(std::int64_t& pos, int tiefe) const;
  Bytes LiesOktetteAb(int tiefe);

  Lesezeiger z_;
  std::int64_t pos_ = 0;
  Regeln regeln_;
};

// An AlgorithmIdentifier's object identifier; the parameters, if any, are skipped.
std::string LiesAlgorithmus(DerLeser& leser);

// Object identifier content octets as dotted text; UngueltigeDaten when malformed.
std::string OidText(ByteSpan inhalt);

// UTCTime (years 50–99 are 1950–1999, 00–49 are 2000–2049) or GeneralizedTime with an
// optional fraction of a second; both must end in "Z".
Zeitpunkt AsnZeit(std::uint8_t tag, ByteSpan inhalt);

}  // namespace ostrel::packages
