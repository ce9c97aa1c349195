/*
 * Serves the files of one folder over loopback HTTP, with an accept thread that starts a further
 * thread per connection. A connection thread reads the request head, waits while its path matches
 * the held part, then sends the file or a 404. Hold and pacing are shared with the test's thread
 * under sperre_, and wecker_ signals both a new hold and a release. Stopping sets aus_, frees held
 * threads, then joins the accept thread before the connection threads.
 */
#include "tests/installer/fenster/webdienst.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ostrel::installer::test {

namespace {

bool SendeAlles(int s, std::string_view daten) {
  std::size_t weg = 0;
  while (weg < daten.size()) {
    // send may take less than offered, hence the loop. MSG_NOSIGNAL turns a client that has gone
    // into an error return; without it SIGPIPE would end the test process.
    const ssize_t n = ::send(s, daten.data() + weg, daten.size() - weg, MSG_NOSIGNAL);
    if (n <= 0) return false;
    weg += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Webdienst::Webdienst(std::string ordner) : ordner_(std::move(ordner)) {
  lauscher_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back below.
  a.sin_port = 0;
  socklen_t l = sizeof a;
  if (lauscher_ < 0 || ::bind(lauscher_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(lauscher_, 64) != 0 || ::getsockname(lauscher_, reinterpret_cast<sockaddr*>(&a), &l) != 0)
    return;
  port_ = ntohs(a.sin_port);
  nehmer_ = std::thread([this] { Nimm(); });
}

std::string Webdienst::Adresse(const std::string& pfad) const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + pfad;
}

void Webdienst::Halte(std::string teil, int durchlassen) {
  std::lock_guard g(sperre_);
  halte_ = std::move(teil);
  durchlassen_ = durchlassen;
}

void Webdienst::Drossele(std::size_t stueck, std::chrono::milliseconds pause) {
  std::lock_guard g(sperre_);
  stueck_ = stueck;
  pause_ = pause;
}

void Webdienst::Gib() {
  {
    std::lock_guard g(sperre_);
    halte_.clear();
  }
  wecker_.notify_all();
}

bool Webdienst::WarteAufGehalten(int ms) {
  std::unique_lock l(sperre_);
  return wecker_.wait_for(l, std::chrono::milliseconds(ms), [this] { return gehalten_ > 0; });
}

void Webdienst::Stoppe() {
  // The exchange lets only the first call through, so the destructor may follow an explicit stop.
  if (aus_.exchange(true)) return;
  {
    std::lock_guard g(sperre_);
    halte_.clear();
  }
  wecker_.notify_all();
  if (lauscher_ >= 0) ::shutdown(lauscher_, SHUT_RDWR);
  if (nehmer_.joinable()) nehmer_.join();
  // Closed only after the join, so the accept thread cannot use a descriptor number that has been
  // given out again. bediener_ needs no lock from here on, as only that thread adds to it.
  if (lauscher_ >= 0) ::close(lauscher_);
  lauscher_ = -1;
  for (auto& t : bediener_) t.join();
  bediener_.clear();
}

void Webdienst::Nimm() {
  for (;;) {
    const int v = ::accept4(lauscher_, nullptr, nullptr, SOCK_CLOEXEC);
    if (v < 0) {
      if (aus_) return;
      continue;
    }
    if (aus_) {
      ::close(v);
      return;
    }
    bediener_.emplace_back([this, v] { Bediene(v); });
  }
}

void Webdienst::Bediene(int v) {
  // The request head, 64 KiB at most, each read waiting 10 s at most.
  std::string kopf;
  char puffer[4096];
  while (kopf.find("\r\n\r\n") == std::string::npos && kopf.size() < 65536) {
    pollfd p{v, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    const ssize_t n = ::recv(v, puffer, sizeof puffer, 0);
    if (n <= 0) break;
    kopf.append(puffer, static_cast<std::size_t>(n));
  }
  std::istringstream zeile(kopf.substr(0, kopf.find("\r\n")));
  std::string methode, pfad;
  zeile >> methode >> pfad;
  if (const auto q = pfad.find_first_of("?#"); q != std::string::npos) pfad.erase(q);
  {
    std::unique_lock l(sperre_);
    // The allowance is used up only by matching requests: with durchlassen_ 1, the first match
    // sees 1 and passes, the second sees 0 and is held.
    if (!halte_.empty() && pfad.find(halte_) != std::string::npos && durchlassen_-- <= 0) {
      ++gehalten_;
      wecker_.notify_all();
      // Held until released or stopped; a minute at most.
      wecker_.wait_for(l, std::chrono::seconds(60), [&] { return halte_.empty() || aus_.load(); });
    }
  }
  if (aus_) {
    ::close(v);
    return;
  }
  // The leading slash goes because an absolute right-hand path would replace ordner_. An empty
  // path must skip this, since substr(1) on it would throw.
  const std::filesystem::path datei = std::filesystem::path(ordner_) / pfad.substr(pfad.empty() ? 0 : 1);
  std::error_code f;
  if (methode != "GET" || pfad.find("..") != std::string::npos || !std::filesystem::is_regular_file(datei, f)) {
    SendeAlles(v, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  } else {
    std::ifstream in(datei, std::ios::binary);
    std::ostringstream inhalt;
    inhalt << in.rdbuf();
    const std::string k = inhalt.str();
    SendeAlles(v, "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      std::to_string(k.size()) + "\r\nConnection: close\r\n\r\n");
    std::size_t stueck = 0;
    std::chrono::milliseconds pause{0};
    {
      // Read once per answer, so a change of pace leaves a body already under way as it is.
      std::lock_guard g(sperre_);
      stueck = stueck_;
      pause = pause_;
    }
    // A slow line: piece by piece, ending early when the server stops or the client has
    // gone (a cancelled download closes its connection).
    std::size_t weg = 0;
    while (weg < k.size() && !aus_) {
      // With pieces of 4, a body of 10 bytes goes out as 4, 4 and 2 with two pauses.
      const std::size_t n = stueck == 0 ? k.size() - weg : std::min(stueck, k.size() - weg);
      if (!SendeAlles(v, std::string_view(k).substr(weg, n))) break;
      weg += n;
      gesendet_ += static_cast<std::int64_t>(n);
      if (stueck != 0 && weg < k.size()) std::this_thread::sleep_for(pause);
    }
  }
  ::shutdown(v, SHUT_WR);
  ::close(v);
}

}  // namespace ostrel::installer::test
