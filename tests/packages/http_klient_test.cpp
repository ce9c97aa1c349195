// The HTTP client's failures in German: each curl code a user meets names its cause, and
// the real failures of a transfer on 127.0.0.1 arrive as such sentences.
#include "packages/http_klient.h"

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "base/fehler.h"
#include "base/systemtext.h"

namespace ostrel::packages {
namespace {

// Compares whole sentences from Curltext without any transfer, so one changed word fails its row.
// For connect, send and receive failures a nonzero system number must appear as its text after a
// colon: CURLE_COULDNT_CONNECT with ECONNREFUSED gives "Keine Verbindung zum Server: Verbindung
// abgewiesen", with 0 the sentence stops before the colon.
TEST(Curltext, EveryCodeAUserMeetsNamesItsCause) {
  struct Fall {
    int code;  // not CURLcode: a number outside the enumeration is a case too
    int system;
    const char* text;
  } faelle[] = {
      {CURLE_UNSUPPORTED_PROTOCOL, 0, "Das Protokoll der Adresse wird nicht unterstützt"},
      {CURLE_URL_MALFORMAT, 0, "Die Adresse ist ungültig"},
      {CURLE_COULDNT_RESOLVE_PROXY, 0, "Der Name des Proxys lässt sich nicht auflösen"},
      {CURLE_COULDNT_RESOLVE_HOST, 0,
       "Der Servername lässt sich nicht auflösen (falscher Name oder keine Netzverbindung)"},
      {CURLE_COULDNT_CONNECT, 0, "Keine Verbindung zum Server"},
      {CURLE_COULDNT_CONNECT, ECONNREFUSED, "Keine Verbindung zum Server: Verbindung abgewiesen"},
      {CURLE_COULDNT_CONNECT, ENETUNREACH, "Keine Verbindung zum Server: Netz nicht erreichbar"},
      {CURLE_WEIRD_SERVER_REPLY, 0, "Die Antwort des Servers ist unverständlich"},
      {CURLE_HTTP2, 0, "Fehler im HTTP/2-Protokoll"},
      {CURLE_PARTIAL_FILE, 0, "Die Übertragung brach vor dem Ende der Daten ab"},
      {CURLE_WRITE_ERROR, 0, "Die empfangenen Daten ließen sich nicht ablegen"},
      {CURLE_READ_ERROR, 0, "Die zu sendenden Daten ließen sich nicht lesen"},
      {CURLE_OUT_OF_MEMORY, 0, "Nicht genug Speicher"},
      {CURLE_OPERATION_TIMEDOUT, 0, "Zeitüberschreitung"},
      {CURLE_SSL_CONNECT_ERROR, 0, "Der TLS-Verbindungsaufbau ist gescheitert"},
      {CURLE_ABORTED_BY_CALLBACK, 0, "Abgebrochen"},
      {CURLE_TOO_MANY_REDIRECTS, 0, "Zu viele Umleitungen"},
      {CURLE_GOT_NOTHING, 0, "Der Server hat nichts geantwortet"},
      {CURLE_SEND_ERROR, EPIPE, "Senden an den Server gescheitert: Die Gegenseite hat die Verbindung geschlossen"},
      {CURLE_RECV_ERROR, ECONNRESET, "Empfang vom Server gescheitert: Verbindung von der Gegenseite zurückgesetzt"},
      {CURLE_SSL_CERTPROBLEM, 0, "Das eigene TLS-Zertifikat ist unbrauchbar"},
      {CURLE_SSL_CIPHER, 0, "Keine mit dem Server gemeinsame TLS-Verschlüsselung"},
      {CURLE_PEER_FAILED_VERIFICATION, 0,
       "Das Zertifikat des Servers ist nicht vertrauenswürdig oder gilt nicht für seinen Namen"},
      {CURLE_BAD_CONTENT_ENCODING, 0, "Die Antwort hat eine unbekannte Inhaltskodierung"},
      {CURLE_SSL_CACERT_BADFILE, 0, "Die Stammzertifikate des Systems lassen sich nicht laden"},
      {CURLE_SSL_SHUTDOWN_FAILED, 0, "Die TLS-Verbindung ließ sich nicht sauber beenden"},
      {CURLE_SSL_ISSUER_ERROR, 0, "Der Aussteller des Serverzertifikats stimmt nicht"},
      {CURLE_SSL_PINNEDPUBKEYNOTMATCH, 0, "Der Schlüssel des Servers ist nicht der erwartete"},
      {CURLE_SSL_INVALIDCERTSTATUS, 0, "Der Sperrstatus des Serverzertifikats ist ungültig"},
      {CURLE_HTTP2_STREAM, 0, "Fehler in einem HTTP/2-Datenstrom"},
      {CURLE_PROXY, 0, "Der Proxy hat die Verbindung abgelehnt"},
      {CURLE_SSL_CLIENTCERT, 0, "Der Server verlangt ein Client-Zertifikat"},
      // Codes that carry no system error ignore one; the rest keep curl's number.
      {CURLE_SSL_CONNECT_ERROR, ECONNRESET, "Der TLS-Verbindungsaufbau ist gescheitert"},
      {CURLE_LOGIN_DENIED, 0, "Netzwerkfehler (curl-Code 67)"},
      {4711, 0, "Netzwerkfehler (curl-Code 4711)"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(Curltext(f.code, f.system), f.text) << f.code << " " << f.system;
}

// A port on 127.0.0.1 that nobody listens on: bound, never listening, so the kernel refuses.
struct ToterPort {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Stays 0 when a step of the setup failed, so a test must check it before building an address.
  int port = 0;
  ToterPort() {
    // Zeroing also sets sin_port to 0, which asks the kernel for a free port; a fixed number could
    // clash with another program.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // The chain stops at the first failure. getsockname overwrites a with the address really
    // bound, which is how the port chosen by the kernel becomes known.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    port = ntohs(a.sin_port);
  }
  // The socket stays open as long as the object lives, which keeps the port taken, so no other
  // program starts listening there during the request.
  ~ToterPort() {
    if (fd >= 0) ::close(fd);
  }
};

// A server on 127.0.0.1 that answers every connection with a few bytes of plain text, which
// a TLS client cannot take for a server hello.
struct Klartextserver {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port = 0;
  std::thread faden;
  Klartextserver() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    // Once listen has returned, the kernel queues connections, so a client may connect before the
    // thread reaches accept.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
      return;
    port = ntohs(a.sin_port);
    // The thread reaches fd through this, so the object must stay where it is until the join. It
    // takes one connection, answers it and ends.
    faden = std::thread([this] {
      const int k = ::accept(fd, nullptr, nullptr);
      if (k < 0) return;
      char puffer[512];
      (void)::recv(k, puffer, sizeof puffer, 0);
      // sizeof counts the array's closing zero byte, hence the minus one below. MSG_NOSIGNAL turns
      // a client that has already left into an error code instead of a SIGPIPE that would end the
      // test program.
      const char antwort[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
      (void)::send(k, antwort, sizeof antwort - 1, MSG_NOSIGNAL);
      ::close(k);
    });
  }
  ~Klartextserver() {
    ::shutdown(fd, SHUT_RDWR);
    // The shutdown above wakes a thread still waiting in accept when no client came; without it
    // this join would hang. Closing fd comes last, since the thread may use it until it has ended.
    if (faden.joinable()) faden.join();
    ::close(fd);
  }
};

// Makes one real request and returns the message of its failure. An EAFehler is turned into text;
// another exception would leave the function and fail the test.
std::string FehlerVon(const std::string& adresse) {
  CurlHttpKlient klient;
  try {
    klient.Hole(adresse, std::chrono::seconds(10), [](const HttpKopf&) { return true; }, [](ByteSpan) { return true; });
  } catch (const EAFehler& e) {
    return e.Meldung();
  }
  return "kein Fehler";
}

TEST(CurlHttpKlient, RealFailuresReadInGerman) {
  ToterPort tot;
  ASSERT_NE(tot.port, 0);
  const std::string zu = "http://127.0.0.1:" + std::to_string(tot.port) + "/liste.crl";
  EXPECT_EQ(FehlerVon(zu), "Die Adresse „" + zu + "“ lässt sich nicht abrufen: Keine Verbindung zum Server: "
                           "Verbindung abgewiesen.");
  Klartextserver klar;
  ASSERT_NE(klar.port, 0);
  // The scheme is https but the server speaks plain text, so curl reports a failed TLS handshake.
  // No system text follows the cause.
  const std::string tls = "https://127.0.0.1:" + std::to_string(klar.port) + "/liste.crl";
  EXPECT_EQ(FehlerVon(tls), "Die Adresse „" + tls + "“ lässt sich nicht abrufen: Der TLS-Verbindungsaufbau ist "
                            "gescheitert.");
}

}  // namespace
}  // namespace ostrel::packages
