#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ascii.h"
#include "base/fehler.h"
#include "base/dateien.h"
#include "base/sicher_schreiben.h"
#include "update/quellen.h"

namespace ostrel::update {

namespace {

constexpr std::string_view AdressMeldung = "Nur https (http nur lokal).";

void InitialisiereCurl() {
  static std::once_flag einmal;
  std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlFrei {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using Url = std::unique_ptr<CURLU, UrlFrei>;

std::optional<std::string> Teil(CURLU* u, CURLUPart teil) {
  char* wert = nullptr;
  if (curl_url_get(u, teil, &wert, 0) != CURLUE_OK || !wert) return std::nullopt;
  std::string s = wert;
  curl_free(wert);
  return s;
}

std::string Klein(std::string s) {
  for (char& c : s) c = AsciiKlein(c);
  return s;
}

// Parses an absolute address; absent when curl cannot read it.
Url LiesUrl(const std::string& text) {
  Url u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  return u;
}

// https anywhere, http only to a loopback host: the rule of the base address and of
// every redirect.
bool Erlaubt(CURLU* u) {
  const auto schema = Teil(u, CURLUPART_SCHEME);
  const auto host = Teil(u, CURLUPART_HOST);
  if (!schema || !host) return false;
  const std::string s = Klein(*schema);
  return s == "https" || (s == "http" && IstLoopback(*host));
}

// Percent-encodes each segment so that a name from an order file can never add a query,
// a fragment or another path level to the request.
std::string Kodiere(std::string_view relativ) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string aus;
  for (unsigned char c : relativ) {
    const bool frei = IstAsciiBuchstabeOderZiffer(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (frei) {
      aus += static_cast<char>(c);
    } else {
      aus += '%';
      aus += hex[c >> 4];
      aus += hex[c & 15];
    }
  }
  return aus;
}

// What one transfer collects; the callbacks run on the thread of curl_easy_perform.
struct Transfer {
  CURL* h = nullptr;
  const std::stop_token* abbruch = nullptr;
  std::chrono::milliseconds untaetigkeit{};
  std::chrono::steady_clock::time_point zuletzt{};
  curl_off_t empfangen = -1;
  bool inaktiv = false;

  // JSON answers go to `text`, downloads to the file `zielPfad`.
  std::string* text = nullptr;
  std::size_t hoechstens = 0;
  bool zuGross = false;

  const std::string* zielPfad = nullptr;
  std::optional<FrischeDatei> datei;
  std::optional<std::int64_t> grenze;  // bound of the body's length
  bool zuLang = false;
  std::int64_t geschrieben = 0;
  std::exception_ptr fehler;
  bool schreibfehler = false;

  long Status() const {
    long s = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &s);
    return s;
  }
};

int Fortschritt(void* p, curl_off_t, curl_off_t jetzt, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(p);
  if (t->abbruch->stop_requested()) return 1;
  const auto nun = std::chrono::steady_clock::now();
  if (jetzt != t->empfangen) {
    t->empfangen = jetzt;
    t->zuletzt = nun;
  } else if (nun - t->zuletzt > t->untaetigkeit) {
    t->inaktiv = true;
    return 1;
  }
  return 0;
}

std::size_t Schreibe(char* daten, std::size_t, std::size_t n, void* p) {
  auto* t = static_cast<Transfer*>(p);
  t->empfangen = -2;  // any byte counts as activity, also of a redirect's body
  t->zuletzt = std::chrono::steady_clock::now();
  const long status = t->Status();
  if (status < 200 || status > 299) return n;  // bodies of redirects and errors are dropped
  if (t->text) {
    if (t->text->size() + n > t->hoechstens) {
      t->zuGross = true;
      return CURL_WRITEFUNC_ERROR;
    }
    t->text->append(daten, n);
    return n;
  }
  if (t->grenze) {
    // Cut off at once: a body announced or arriving longer than the bound never reaches
    // the disk beyond it.
    curl_off_t angesagt = -1;
    curl_easy_getinfo(t->h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &angesagt);
    if (angesagt > *t->grenze || t->geschrieben + static_cast<std::int64_t>(n) > *t->grenze) {
      t->zuLang = true;
      return CURL_WRITEFUNC_ERROR;
    }
  }
  if (!t->datei) {
    // The target is created only once a success status has arrived.
    try {
      t->datei.emplace(*t->zielPfad);
    } catch (...) {
      t->fehler = std::current_exception();
      return CURL_WRITEFUNC_ERROR;
    }
  }
  try {
    t->datei->Schreibe(daten, n);
  } catch (const EAFehler&) {
    t->schreibfehler = true;
    return CURL_WRITEFUNC_ERROR;
  }
  t->geschrieben += static_cast<std::int64_t>(n);
  return n;
}

struct Ergebnis {
  bool erfolgreich = false;  // the transfer completed without a request error
  long status = 0;
  curl_off_t inhaltslaenge = -1;
};

}  // namespace

struct HttpsQuelle::Verbindungen {
  std::mutex m;
  std::vector<CURL*> frei;  // kept so that connections and TLS sessions are reused

  CURL* Nimm() {
    {
      std::lock_guard l(m);
      if (!frei.empty()) {
        CURL* h = frei.back();
        frei.pop_back();
        return h;
      }
    }
    CURL* h = curl_easy_init();
    if (!h) throw EAFehler("Die HTTP-Verbindung lässt sich nicht anlegen.");
    return h;
  }
  void Gib(CURL* h) {
    curl_easy_reset(h);
    std::lock_guard l(m);
    frei.push_back(h);
  }
  ~Verbindungen() {
    for (CURL* h : frei) curl_easy_cleanup(h);
  }
};

bool IstLoopback(std::string_view host) {
  std::string h(host);
  if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  if (Klein(h) == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

HttpsQuelle::HttpsQuelle(const std::string& adresse, HttpsEinstellungen einstellungen)
    : einstellungen_(std::move(einstellungen)), verbindungen_(std::make_unique<Verbindungen>()) {
  InitialisiereCurl();
  Url u = LiesUrl(adresse);
  if (!u || !Erlaubt(u.get())) throw ArgumentFehler(std::string(AdressMeldung), "adresse");
  curl_url_set(u.get(), CURLUPART_QUERY, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
  auto text = Teil(u.get(), CURLUPART_URL);
  if (!text) throw ArgumentFehler(std::string(AdressMeldung), "adresse");
  basis_ = *text;
  if (basis_.back() != '/') basis_ += '/';
}

HttpsQuelle::~HttpsQuelle() { Dispose(); }

void HttpsQuelle::Dispose() { verbindungen_.reset(); }

namespace {

// One GET with manual redirects, so that each hop is checked against the rule.
Ergebnis Hole(HttpsQuelle::Verbindungen& v, const HttpsEinstellungen& e, std::string url, Transfer& t, bool json) {
  CURL* h = v.Nimm();
  struct Zurueck {
    HttpsQuelle::Verbindungen& v;
    CURL* h;
    ~Zurueck() { v.Gib(h); }
  } zurueck{v, h};
  t.h = h;
  Ergebnis erg;
  for (int hop = 0; hop <= e.HoechstensUmleitungen; ++hop) {
    curl_easy_reset(h);
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (e.CaDatei) curl_easy_setopt(h, CURLOPT_CAINFO, e.CaDatei->c_str());
    if (json) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(e.JsonZeitlimit.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, e.MindestRate);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(e.MindestRateFenster.count()));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, Fortschritt);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Schreibe);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "ostrel-studio-installer");
    t.zuletzt = std::chrono::steady_clock::now();
    t.empfangen = -1;
    const CURLcode code = curl_easy_perform(h);
    if (t.abbruch->stop_requested()) throw Abgebrochen();
    if (t.fehler) std::rethrow_exception(t.fehler);
    if (code != CURLE_OK) return erg;
    erg.status = t.Status();
    if (erg.status >= 300 && erg.status <= 399) {
      char* weiter = nullptr;
      curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &weiter);
      if (!weiter) return erg;
      Url ziel = LiesUrl(weiter);
      if (!ziel || !Erlaubt(ziel.get())) return erg;  // a downgrade to http is a request error
      url = weiter;
      continue;
    }
    curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &erg.inhaltslaenge);
    erg.erfolgreich = true;
    return erg;
  }
  return erg;  // too many redirects
}

bool Erfolg(long status) { return status >= 200 && status <= 299; }

}  // namespace

ZielAntwort HttpsQuelle::Ziel(const std::string& rid, const std::stop_token& abbruch) {
  if (!verbindungen_) throw ObjektEntsorgt("HttpsQuelle");
  auto json = [&](const std::string& relativ, std::string& text) {
    Transfer t;
    t.abbruch = &abbruch;
    t.untaetigkeit = einstellungen_.Untaetigkeit;
    t.text = &text;
    t.hoechstens = einstellungen_.JsonHoechstens;
    Ergebnis e = Hole(*verbindungen_, einstellungen_, basis_ + Kodiere(relativ), t, true);
    if (t.zuGross) e.status = -1;  // answered, but not with a usable document
    return e;
  };
  std::string text;
  Ergebnis e = json("ziel.json", text);
  if (e.status == -1) return {std::nullopt, true};
  if (!e.erfolgreich) return {std::nullopt, false};
  if (!Erfolg(e.status)) return {std::nullopt, e.status == 404};
  const auto fassung = Quellaufbau::LiesZiel(text);
  if (!fassung) return {std::nullopt, true};
  std::string auftrag;
  e = json(Quellaufbau::Angaben(*fassung, rid), auftrag);
  if (e.status == -1) return {std::nullopt, true};
  if (!e.erfolgreich) return {std::nullopt, false};
  if (!Erfolg(e.status)) return {std::nullopt, true};
  return {Quellaufbau::LiesAuftrag(*fassung, auftrag), true};
}

bool HttpsQuelle::Holen(const std::string& relativ, const std::string& ziel, const std::stop_token& abbruch,
                        std::optional<std::int64_t> hoechstens) {
  if (!Quellaufbau::Relativ(relativ)) return false;
  if (!verbindungen_) throw ObjektEntsorgt("HttpsQuelle");
  Transfer t;
  t.abbruch = &abbruch;
  t.untaetigkeit = einstellungen_.Untaetigkeit;
  t.zielPfad = &ziel;
  t.grenze = hoechstens;
  // Whatever arrived stays on disk for the caller to discard (never more than the bound).
  struct Schliessen {
    Transfer& t;
    ~Schliessen() {
      if (t.datei) {
        try {
          t.datei->Behalte(false);
        } catch (const EAFehler&) {
        }
      }
    }
  } schliessen{t};
  Ergebnis e;
  try {
    e = Hole(*verbindungen_, einstellungen_, basis_ + Kodiere(relativ), t, false);
  } catch (const ZugriffVerweigert&) {
    throw;
  } catch (const EAFehler&) {
    return false;
  }
  if (!e.erfolgreich || !Erfolg(e.status) || t.schreibfehler || t.zuLang) return false;
  try {
    // A success with an empty body still makes the (empty) file.
    if (!t.datei) t.datei.emplace(ziel);
    t.datei->Behalte(false);
    t.datei.reset();
  } catch (const ZugriffVerweigert&) {
    throw;
  } catch (const EAFehler&) {
    return false;
  }
  if (e.inhaltslaenge < 0) return true;
  const auto laenge = DateiLaenge(ziel);
  return laenge && *laenge == static_cast<std::int64_t>(e.inhaltslaenge);
}

}  // namespace ostrel::update
