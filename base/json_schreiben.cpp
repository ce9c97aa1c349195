// The JSON writer. Its escaping keeps every written text plain printable ASCII with
// nothing that an HTML or script context would take as markup, so state files and
// manifests can be shown or embedded anywhere without a second encoding step.

#include <string>

#include "base/json.h"
#include "base/text.h"

namespace ostrel {

namespace {

// Printable ASCII that stands for itself; everything else is escaped.
constexpr auto kUnveraendert = [] {
  struct Tabelle {
    bool wert[256] = {};
  } t;
  for (int c = 0x20; c < 0x7F; ++c) t.wert[c] = true;
  for (unsigned char c : {'"', '&', '\'', '+', '<', '>', '`', '\\'}) t.wert[c] = false;
  return t;
}();

void HaengeEscapeAn(std::string& aus, unsigned wert) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char e[6] = {'\\', 'u', kHex[(wert >> 12) & 0xF], kHex[(wert >> 8) & 0xF], kHex[(wert >> 4) & 0xF],
               kHex[wert & 0xF]};
  aus.append(e, 6);
}

}  // namespace

void HaengeJsonTextAn(std::string& aus, std::string_view text) {
  aus += '"';
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t anfang = i;
    while (i < n && kUnveraendert.wert[static_cast<unsigned char>(text[i])]) ++i;
    aus.append(text.data() + anfang, i - anfang);
    if (i == n) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n': aus += "\\n"; ++i; continue;
      case '\r': aus += "\\r"; ++i; continue;
      case '\t': aus += "\\t"; ++i; continue;
      case '\b': aus += "\\b"; ++i; continue;
      case '\f': aus += "\\f"; ++i; continue;
      case '\\': aus += "\\\\"; ++i; continue;
      default: break;
    }
    if (c < 0x80) {
      HaengeEscapeAn(aus, c);
      ++i;
      continue;
    }
    Codepunkt cp = LiesCodepunkt(text, i);  // invalid UTF-8 reads as U+FFFD
    i += cp.laenge;
    if (cp.wert >= 0x10000) {
      const unsigned v = static_cast<unsigned>(cp.wert) - 0x10000;
      HaengeEscapeAn(aus, 0xD800 + (v >> 10));
      HaengeEscapeAn(aus, 0xDC00 + (v & 0x3FF));
    } else {
      HaengeEscapeAn(aus, static_cast<unsigned>(cp.wert));
    }
  }
  aus += '"';
}

void JsonSchreiber::Zeilenumbruch() {
  if (!eingerueckt_) return;
  aus_ += '\n';
  aus_.append(2 * tiefe_, ' ');
}

void JsonSchreiber::VorWert() {
  if (nachSchluessel_) {
    nachSchluessel_ = false;
    return;
  }
  if (tiefe_ > 0) {
    if (!erstes_) aus_ += ',';
    Zeilenumbruch();
  }
  erstes_ = false;
}

void JsonSchreiber::BeginneObjekt() {
  VorWert();
  aus_ += '{';
  ++tiefe_;
  erstes_ = true;
}

void JsonSchreiber::EndeObjekt() {
  --tiefe_;
  if (!erstes_) Zeilenumbruch();
  aus_ += '}';
  erstes_ = false;
}

void JsonSchreiber::BeginneListe() {
  VorWert();
  aus_ += '[';
  ++tiefe_;
  erstes_ = true;
}

void JsonSchreiber::EndeListe() {
  --tiefe_;
  if (!erstes_) Zeilenumbruch();
  aus_ += ']';
  erstes_ = false;
}

void JsonSchreiber::Schluessel(std::string_view name) {
  VorWert();
  HaengeJsonTextAn(aus_, name);
  aus_ += eingerueckt_ ? ": " : ":";
  nachSchluessel_ = true;
}

void JsonSchreiber::Null() {
  VorWert();
  aus_ += "null";
}

void JsonSchreiber::Wahrheitswert(bool wert) {
  VorWert();
  aus_ += wert ? "true" : "false";
}

void JsonSchreiber::Zahl(std::int64_t wert) {
  VorWert();
  aus_ += std::to_string(wert);
}

void JsonSchreiber::Zahlentext(std::string_view zahlentext) {
  VorWert();
  aus_ += zahlentext;
}

void JsonSchreiber::Text(std::string_view text) {
  VorWert();
  HaengeJsonTextAn(aus_, text);
}

void JsonSchreiber::TextUnmaskiert(std::string_view text) {
  VorWert();
  aus_ += '"';
  aus_ += text;
  aus_ += '"';
}

void JsonSchreiber::Wert(const JsonWert& wert) {
  switch (wert.Art()) {
    case JsonArt::Null: Null(); break;
    case JsonArt::Wahrheitswert: Wahrheitswert(wert.Wahrheitswert()); break;
    case JsonArt::Zahl: Zahlentext(wert.Zahlentext()); break;
    case JsonArt::Text: Text(wert.Text()); break;
    case JsonArt::Liste:
      BeginneListe();
      for (const auto& e : wert.Elemente()) Wert(e);
      EndeListe();
      break;
    case JsonArt::Objekt:
      BeginneObjekt();
      for (const auto& m : wert.Mitglieder()) {
        Schluessel(m.Name);
        Wert(m.Wert);
      }
      EndeObjekt();
      break;
  }
}

std::string JsonSchreiber::Fertig() {
  std::string aus = std::move(aus_);
  aus_.clear();
  tiefe_ = 0;
  erstes_ = true;
  nachSchluessel_ = false;
  return aus;
}

std::string SchreibeJson(const JsonWert& wert, bool eingerueckt) {
  JsonSchreiber s(eingerueckt);
  s.Wert(wert);
  return s.Fertig();
}

}  // namespace ostrel
