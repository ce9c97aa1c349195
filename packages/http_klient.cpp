#include "packages/http_klient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "base/fehler.h"
#include "base/systemtext.h"

namespace ostrel::packages {

namespace {

constexpr long HoechstensUmleitungen = 10;
// Pieces of the body as the revocation-list reader takes them.
constexpr long Stueckgroesse = 81'920;

struct Transfer {
  CURL* curl = nullptr;
  const std::function<bool(const HttpKopf&)>* kopf = nullptr;
  const std::function<bool(ByteSpan)>* stueck = nullptr;
  bool kopfGemeldet = false;
  bool abgebrochen = false;  // by the caller, not a failure
  std::exception_ptr fehler;

  bool MeldeKopf() {
    if (kopfGemeldet) return true;
    kopfGemeldet = true;
    HttpKopf k;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &k.Status);
    curl_off_t laenge = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &laenge) == CURLE_OK && laenge >= 0)
      k.Laenge = static_cast<std::uint64_t>(laenge);
    return (*kopf)(k);
  }
};

// The head of the final response is known when its empty line arrives; redirect
// responses before it are skipped.
size_t Kopfzeile(char* daten, size_t groesse, size_t anzahl, void* nutzer) {
  auto* t = static_cast<Transfer*>(nutzer);
  const size_t n = groesse * anzahl;
  try {
    if (n <= 2 && (n == 0 || daten[0] == '\r' || daten[0] == '\n')) {
      long status = 0;
      curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
      if (status >= 300 && status < 400) return n;  // a redirect will follow
      if (status == 100) return n;
      if (!t->MeldeKopf()) {
        t->abgebrochen = true;
        return 0;
      }
    }
  } catch (...) {
    t->fehler = std::current_exception();
    return 0;
  }
  return n;
}

size_t Koerper(char* daten, size_t groesse, size_t anzahl, void* nutzer) {
  auto* t = static_cast<Transfer*>(nutzer);
  const size_t n = groesse * anzahl;
  try {
    if (!t->MeldeKopf() || !(*t->stueck)(ByteSpan(reinterpret_cast<const std::uint8_t*>(daten), n))) {
      t->abgebrochen = true;
      return 0;  // CURL_WRITEFUNC_ERROR
    }
  } catch (...) {
    t->fehler = std::current_exception();
    return 0;
  }
  return n;
}

}  // namespace

CurlHttpKlient::CurlHttpKlient() {
  static std::once_flag einmal;
  std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlHttpKlient::Hole(const std::string& adresse, std::chrono::milliseconds zeitlimit,
                          const std::function<bool(const HttpKopf&)>& kopf, const std::function<bool(ByteSpan)>& stueck) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw EAFehler("Der HTTP-Zugriff lässt sich nicht einrichten.");
  Transfer t;
  t.curl = curl.get();
  t.kopf = &kopf;
  t.stueck = &stueck;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, adresse.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  // Only http and https, also for every redirect: a list address must not make us
  // read files, talk to other protocols or leave the web.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, HoechstensUmleitungen);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(zeitlimit.count() > 0 ? zeitlimit.count() : 1));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, Stueckgroesse);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &Kopfzeile);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Koerper);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  const CURLcode r = curl_easy_perform(c);
  if (t.fehler) std::rethrow_exception(t.fehler);
  if (t.abgebrochen) return;
  if (r == CURLE_OPERATION_TIMEDOUT) throw Zeitueberschreitung("Die Adresse „" + adresse + "“ antwortet nicht rechtzeitig.");
  if (r != CURLE_OK) {
    // curl's own text is English; the system's error of a failed connection says why.
    long systemnummer = 0;
    if (curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &systemnummer) != CURLE_OK) systemnummer = 0;
    throw EAFehler("Die Adresse „" + adresse + "“ lässt sich nicht abrufen: " +
                   Curltext(static_cast<int>(r), static_cast<int>(systemnummer)) + ".");
  }
  if (!t.MeldeKopf()) return;  // an empty body: the head still counts
}

}  // namespace ostrel::packages
