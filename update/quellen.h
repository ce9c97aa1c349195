#pragma once
// Update sources: an HTTPS server or a local folder with the same layout
//   "ziel.json"                      the newest version
//   "fassungen/<V>/<rid>.json"       the platform order of version V
//   "fassungen/<V>/<datei>"          the version's signed package
//   "dateien/<sha256>"               content-addressed files of any version

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "base/aufgabe.h"
#include "update/auftrag.h"

namespace ostrel::update {

// What a source says about its newest version: the order (absent when it offers
// nothing usable) and whether it answered at all, so a caller can tell a source that
// offers nothing from one that cannot be reached.
struct ZielAntwort {
  std::optional<FassungsAuftrag> Auftrag;
  bool Beantwortet = false;
  bool operator==(const ZielAntwort&) const = default;
};

class IQuelle {
 public:
  virtual ~IQuelle() = default;
  virtual Aufgabe<ZielAntwort> ZielAsync(std::string rid, std::stop_token abbruch) = 0;
  // Fetches the file at the relative path into `ziel` (created fresh: what stands there,
  // a link included, is replaced, never written through); true only when the whole file
  // arrived. With `hoechstens` (the size a signed manifest fixes, or the largest a valid
  // package can have) a longer body is cut off at once and gives false; no byte beyond
  // the bound reaches the file.
  virtual Aufgabe<bool> HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                                   std::optional<std::int64_t> hoechstens = std::nullopt) = 0;
  virtual void Dispose() {}
};

// A source whose requests block (a file copy, a libcurl transfer): its tasks run the
// blocking forms on the pool.
class BlockierendeQuelle : public IQuelle {
 public:
  Aufgabe<ZielAntwort> ZielAsync(std::string rid, std::stop_token abbruch) final;
  Aufgabe<bool> HolenAsync(std::string relativ, std::string ziel, std::stop_token abbruch,
                           std::optional<std::int64_t> hoechstens = std::nullopt) final;

  virtual ZielAntwort Ziel(const std::string& rid, const std::stop_token& abbruch) = 0;
  virtual bool Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
                     std::optional<std::int64_t> hoechstens = std::nullopt) = 0;
};

// What both kinds of source share: paths and the reading of the two small documents.
struct Quellaufbau {
  static std::string Angaben(std::string_view fassung, std::string_view rid);
  static std::optional<std::string> LiesZiel(std::optional<std::string_view> text);
  static std::optional<FassungsAuftrag> LiesAuftrag(std::string_view fassung, std::optional<std::string_view> text);
  static bool Relativ(std::string_view pfad);
};

// Settings of the HTTPS client. The defaults are the product's; tests shorten the
// inactivity limit and add their own CA. Certificate verification is never switched off.
struct HttpsEinstellungen {
  // PEM bundle of extra trusted roots, used instead of the system's (test CA only).
  std::optional<std::string> CaDatei;
  // Whole-request limit of the small JSON documents.
  std::chrono::milliseconds JsonZeitlimit{30000};
  // A transfer that receives no byte for this long fails (a stalled server must not
  // hang a run that holds the product lock).
  std::chrono::milliseconds Untaetigkeit{60000};
  // A transfer that moves fewer than `MindestRate` bytes per second over
  // `MindestRateFenster` ends as unreachable (libcurl's low-speed rule). A source that
  // drips a byte now and then would otherwise hold a silent run, and the product lock,
  // for as long as it likes; a slow but moving download still finishes, since there is
  // no overall time limit.
  long MindestRate = 1024;
  std::chrono::seconds MindestRateFenster{60};
  // JSON answers are small; a larger one is not read.
  std::size_t JsonHoechstens = 1024 * 1024;
  // Redirects followed per request, each only to https (http only to a loopback host).
  int HoechstensUmleitungen = 10;
};

class HttpsQuelle final : public BlockierendeQuelle {
 public:
  // Refuses an absent address (null argument "adresse") and any address that is not
  // https or http to a loopback host ("Nur https (http nur lokal).").
  explicit HttpsQuelle(const std::string& adresse, HttpsEinstellungen einstellungen = {});
  ~HttpsQuelle() override;

  void Dispose() override;

  ZielAntwort Ziel(const std::string& rid, const std::stop_token& abbruch) override;
  bool Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
             std::optional<std::int64_t> hoechstens = std::nullopt) override;

  const std::string& Basis() const { return basis_; }

  struct Verbindungen;

 private:
  std::string basis_;
  HttpsEinstellungen einstellungen_;
  std::unique_ptr<Verbindungen> verbindungen_;
};

class OrdnerQuelle final : public BlockierendeQuelle {
 public:
  explicit OrdnerQuelle(std::string ordner) : ordner_(std::move(ordner)) {}

  ZielAntwort Ziel(const std::string& rid, const std::stop_token& abbruch) override;
  bool Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
             std::optional<std::int64_t> hoechstens = std::nullopt) override;

 private:
  std::string ordner_;
};

// True for "localhost", 127.0.0.0/8 and ::1 (with or without brackets).
bool IstLoopback(std::string_view host);

}  // namespace ostrel::update
