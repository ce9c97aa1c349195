#include "ui/controls/hyperlink.h"

#include <idn2.h>
#include <uriparser/Uri.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "base/text.h"

namespace ostrel::ui {

namespace {

bool IstSchemaZeichen(char c, bool erstes) {
  const bool buchstabe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return erstes ? buchstabe : buchstabe || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// What RFC 3986 allows literally stays; everything else (bytes of non-ASCII
// characters, spaces, quotes, angle brackets …) is percent-encoded, as a browser's
// address bar does before it parses.
std::string Maskiere(std::string_view s) {
  static const char* const hex = "0123456789ABCDEF";
  std::string aus;
  aus.reserve(s.size());
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    const bool erlaubt = c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' &&
                         c != '`' && c != '{' && c != '|' && c != '}';
    if (erlaubt) {
      aus += ch;
    } else {
      aus += '%';
      aus += hex[c >> 4];
      aus += hex[c & 15];
    }
  }
  return aus;
}

std::string Text(const UriTextRangeA& r) { return r.first ? std::string(r.first, r.afterLast) : std::string(); }

// Letters, digits and hyphens in labels of 1 to 63 characters.
bool IstDnsName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  std::size_t laenge = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      if (laenge == 0 ? i != host.size() || host.empty() : laenge > 63) return false;
      laenge = 0;
      continue;
    }
    const char c = host[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return false;
    ++laenge;
  }
  return true;
}

// The punycode form under UTS #46 non-transitional processing, or none.
std::optional<std::string> Punycode(const std::string& host) {
  char* aus = nullptr;
  if (idn2_to_ascii_8z(host.c_str(), &aus, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) != IDN2_OK) return std::nullopt;
  std::unique_ptr<char, decltype(&idn2_free)> halt(aus, &idn2_free);
  return std::string(aus);
}

struct Zerlegt {
  std::string form;
  std::string host;
  bool nutzer = false;
  bool grundart = true;  // the host is neither an IP address nor a DNS name
};

// The absolute form of an absolute URI, or none when it does not parse.
std::optional<Zerlegt> Absolut(const std::string& text) {
  UriUriA uri;
  const char* fehler = nullptr;
  if (uriParseSingleUriA(&uri, text.c_str(), &fehler) != URI_SUCCESS) return std::nullopt;
  std::unique_ptr<UriUriA, void (*)(UriUriA*)> halt(&uri, [](UriUriA* u) { uriFreeUriMembersA(u); });
  if (!uri.scheme.first) return std::nullopt;
  if (uriNormalizeSyntaxA(&uri) != URI_SUCCESS) return std::nullopt;
  Zerlegt z;
  const std::string schema = Text(uri.scheme);
  z.form = schema + ":";
  const bool mitHost = uri.hostText.first != nullptr;
  if (mitHost) {
    z.form += "//";
    const std::string nutzer = Text(uri.userInfo);
    if (!nutzer.empty()) {
      z.form += nutzer + "@";
      z.nutzer = true;
    }
    const bool klammern = uri.hostData.ip6 || uri.hostData.ipFuture.first;
    z.host = klammern ? "[" + Text(uri.hostText) + "]" : Text(uri.hostText);
    z.grundart = !(uri.hostData.ip4 || uri.hostData.ip6 || IstDnsName(z.host));
    z.form += z.host;
    const std::string port = Text(uri.portText);
    const bool standard = (port == "80" && (schema == "http" || schema == "ws")) ||
                          (port == "443" && (schema == "https" || schema == "wss")) || (port == "21" && schema == "ftp");
    if (!port.empty() && !standard) z.form += ":" + port;
    if (!uri.pathHead) z.form += "/";
  } else if (uri.absolutePath) {
    z.form += "/";
  }
  bool erstes = true;
  for (const UriPathSegmentA* s = uri.pathHead; s; s = s->next) {
    if (mitHost || !erstes) z.form += "/";
    z.form += Text(s->text);
    erstes = false;
  }
  if (uri.query.first) z.form += "?" + Text(uri.query);
  if (uri.fragment.first) z.form += "#" + Text(uri.fragment);
  return z;
}

}  // namespace

std::u16string Hyperlink::Zieladresse(std::u16string_view eingabe) {
  if (eingabe.size() > HoechsteLaenge) return std::u16string(eingabe);
  const std::string text = Utf16ZuUtf8(eingabe);
  // The scheme; without one the text is relative and shown as written.
  std::size_t doppelpunkt = 0;
  while (doppelpunkt < text.size() && IstSchemaZeichen(text[doppelpunkt], doppelpunkt == 0)) ++doppelpunkt;
  if (doppelpunkt == 0 || doppelpunkt >= text.size() || text[doppelpunkt] != ':') return std::u16string(eingabe);

  // The host as written, so that an international one can go to punycode before the
  // rest is masked.
  std::string vorHost = text.substr(0, doppelpunkt + 1), host, nachHost;
  std::size_t p = doppelpunkt + 1;
  if (text.compare(p, 2, "//") == 0) {
    const std::size_t ende = text.find_first_of("/?#", p + 2);
    const std::string autoritaet = text.substr(p + 2, ende == std::string::npos ? std::string::npos : ende - p - 2);
    const std::size_t at = autoritaet.rfind('@');
    const std::size_t hostAnfang = at == std::string::npos ? 0 : at + 1;
    std::size_t hostEnde = autoritaet.size();
    if (autoritaet.compare(hostAnfang, 1, "[") != 0)
      if (const std::size_t port = autoritaet.rfind(':'); port != std::string::npos && port >= hostAnfang) hostEnde = port;
    vorHost = Maskiere(text.substr(0, p + 2 + hostAnfang));
    host = autoritaet.substr(hostAnfang, hostEnde - hostAnfang);
    nachHost = Maskiere(text.substr(p + 2 + hostEnde));
  } else {
    nachHost = Maskiere(text.substr(p));
  }

  bool ascii = true;
  for (const char c : host) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  const bool klammern = !host.empty() && host.front() == '[';
  std::optional<std::string> puny;
  if (!host.empty() && !klammern) puny = Punycode(host);
  // An international host that has no punycode form is no host at all.
  if (!ascii && !puny) return std::u16string(eingabe);

  std::optional<Zerlegt> z = Absolut(vorHost + (ascii ? host : *puny) + nachHost);
  if (!z) return std::u16string(eingabe);
  if (puny && *puny != z->host && !z->grundart) {
    // Rebuilt with the punycode host; a form that does not parse keeps the first.
    if (auto neu = Absolut(vorHost + *puny + nachHost)) z = std::move(neu);
  }
  std::string ergebnis = z->form;
  if (z->nutzer && !z->grundart) ergebnis = "Host " + z->host + ": " + ergebnis;
  return Utf8ZuUtf16(ergebnis);
}

}  // namespace ostrel::ui
