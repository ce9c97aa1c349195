#pragma once
// A plain HTTP server on 127.0.0.1 for the window tests: it serves one folder by GET and
// can hold every request whose path contains a given part until the test releases it
// (or stops the server). One thread per connection, each answer closes its connection.
// Every wait is bounded.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ostrel::installer::test {

class Webdienst {
 public:
  explicit Webdienst(std::string ordner);
  ~Webdienst() { Stoppe(); }
  Webdienst(const Webdienst&) = delete;
  Webdienst& operator=(const Webdienst&) = delete;

  int get_Port() const noexcept { return port_; }
  // "http://127.0.0.1:<port>/" followed by `pfad`.
  std::string Adresse(const std::string& pfad) const;

  // Requests whose path contains `teil` wait from now on until Gib or Stoppe; the first
  // `durchlassen` of them still pass.
  void Halte(std::string teil, int durchlassen = 0);
  void Gib();
  // From now on every answer's body goes out `stueck` bytes at a time with `pause`
  // between the pieces, a slow line (0 bytes: at full speed again).
  void Drossele(std::size_t stueck, std::chrono::milliseconds pause);
  // The body bytes sent so far.
  std::int64_t get_Gesendet() const noexcept { return gesendet_.load(); }
  // Waits (at most `ms`) until a request is held; false when none came.
  bool WarteAufGehalten(int ms);
  // Closes the listening socket and every held request; the port then refuses.
  void Stoppe();

 private:
  void Nimm();
  void Bediene(int verbindung);

  std::string ordner_;
  int lauscher_ = -1;
  int port_ = 0;
  std::atomic<bool> aus_{false};
  std::mutex sperre_;
  std::condition_variable wecker_;
  std::string halte_;
  int durchlassen_ = 0;
  int gehalten_ = 0;
  std::size_t stueck_ = 0;
  std::chrono::milliseconds pause_{0};
  std::atomic<std::int64_t> gesendet_{0};
  std::thread nehmer_;
  std::vector<std::thread> bediener_;
};

}  // namespace ostrel::installer::test
