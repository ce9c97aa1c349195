#pragma once
// The HTTP client of the revocation-list service: GET only, over http and https only
// (redirects too), with a time-out for the whole transfer. The body is handed over in
// pieces as it arrives, after the status and the declared length, so that a caller can
// stop a transfer that grows beyond its limit without holding it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "packages/bytefolge.h"

namespace ostrel::packages {

struct HttpKopf {
  long Status = 0;
  std::optional<std::uint64_t> Laenge;  // Content-Length, when declared
};

class IHttpKlient {
 public:
  virtual ~IHttpKlient() = default;
  // `kopf` sees the final response's head once; each `stueck` a piece of the body.
  // Either returning false ends the transfer quietly. Failures of the transfer (no
  // connection, time-out, refused scheme) raise EAFehler or Zeitueberschreitung.
  virtual void Hole(const std::string& adresse, std::chrono::milliseconds zeitlimit,
                    const std::function<bool(const HttpKopf&)>& kopf,
                    const std::function<bool(ByteSpan)>& stueck) = 0;
};

// libcurl; each call uses its own handle, so one instance serves every thread.
class CurlHttpKlient final : public IHttpKlient {
 public:
  CurlHttpKlient();
  void Hole(const std::string& adresse, std::chrono::milliseconds zeitlimit,
            const std::function<bool(const HttpKopf&)>& kopf, const std::function<bool(ByteSpan)>& stueck) override;
};

}  // namespace ostrel::packages
