#pragma once
// Revocation lists (CRLs, RFC 5280): for every certificate of a chain except the root,
// whether its issuer lists it as revoked. `Sperrliste` is the stateless work on one
// list; `Sperrlisten` fetches the lists from the certificate's distribution points and
// keeps those it could use in a small cache shared by all threads.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/zeit.h"
#include "packages/bytefolge.h"
#include "packages/http_klient.h"
#include "packages/zertifikat.h"

namespace ostrel::packages {

enum class Sperrstand : std::uint8_t { Gut = 0, Gesperrt = 1, Unbekannt = 2 };
std::string_view NameVon(Sperrstand s);

struct Sperrliste {
  static constexpr std::size_t HoechstensBytes = 16'777'216;  // 16 MiB, inclusive
  // Clocks disagree; a list issued a little "in the future" is still accepted.
  static constexpr Zeitspanne Vorlauf = Zeitspanne::AusMinuten(10);

  // The http and https addresses of the first cRLDistributionPoints extension, in order.
  static std::vector<std::string> Adressen(const Zertifikat& zertifikat);
  // Whether the list (issued and signed by `aussteller`, current at `jetzt`) names the
  // certificate. `naechste` is set to the list's nextUpdate unless the answer is Unbekannt.
  static Sperrstand Pruefe(ByteSpan liste, const Zertifikat& aussteller, const Zertifikat& zertifikat, Zeitpunkt jetzt,
                           std::optional<Zeitpunkt>& naechste);
  static bool SignaturStimmt(std::string_view algorithmus, ByteSpan signiert, ByteSpan signatur,
                             const Zertifikat& aussteller) noexcept;
  // A big-endian integer without leading zero bytes, at least one byte kept.
  static ByteSpan Kurz(ByteSpan ganzzahl) noexcept;
};

class Sperrlisten {
 public:
  using Uhr = std::function<Zeitpunkt()>;

  static constexpr std::size_t HoechstensImCache = 64;
  static constexpr Zeitspanne OhneNaechsteAktualisierung = Zeitspanne::AusStunden(1);
  static constexpr Zeitspanne HoechstensZwischengespeichert = Zeitspanne::AusStunden(24);

  // `uhr` gives the current time in UTC; absent means the system clock.
  explicit Sperrlisten(std::shared_ptr<IHttpKlient> http, Uhr uhr = {});
  Sperrlisten(const Sperrlisten&) = delete;
  Sperrlisten& operator=(const Sperrlisten&) = delete;

  // The process-wide instance, created on first use and never destroyed.
  static Sperrlisten& Geteilt();

  // Raises only NullArgumentFehler for an absent certificate.
  Sperrstand Pruefe(const Zertifikat& zertifikat, const Zertifikat& aussteller, Zeitspanne zeitlimit);
  // The body of a successful GET of at most 16 MiB within the time-out, or absent.
  std::optional<Bytes> Hole(const std::string& adresse, Zeitspanne zeitlimit);

  std::size_t ImCache() const;

 private:
  struct Eintrag {
    std::shared_ptr<const Bytes> liste;
    Zeitpunkt ablauf;
  };

  std::shared_ptr<IHttpKlient> http_;
  Uhr uhr_;
  mutable std::mutex sperre_;
  std::unordered_map<std::string, Eintrag> cache_;
};

}  // namespace ostrel::packages
