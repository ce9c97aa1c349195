// The JSON writer. Its escaping keeps every written text plain printable ASCII with
// nothing that an HTML or script context would take as markup, so state files and
// manifests can be shown or embedded anywhere without a second encoding step.

#include <charconv>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where the run of bytes that stand for themselves, from i on, ends: sixteen at a time
// while none of them needs escaping, then by the table.
std::size_t EndeUnveraendert(std::string_view text, std::size_t i) noexcept {
  const std::size_t n = text.size();
#if defined(__SSE2__)
  const __m128i leer = _mm_set1_epi8(0x20), entf = _mm_set1_epi8(0x7F);
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    // Signed bytes: below 0x20 takes the controls and everything from 0x80 up.
    __m128i schlecht = _mm_or_si128(_mm_cmplt_epi8(v, leer), _mm_cmpeq_epi8(v, entf));
    for (char c : {'"', '&', '\'', '+', '<', '>', '`', '\\'})
      schlecht = _mm_or_si128(schlecht, _mm_cmpeq_epi8(v, _mm_set1_epi8(c)));
    if (_mm_movemask_epi8(schlecht) != 0) break;
    i += 16;
  }
#endif
  while (i < n && kUnveraendert.wert[static_cast<unsigned char>(text[i])]) ++i;
  return i;
}

}  // namespace

void HaengeJsonTextAn(std::string& aus, std::string_view text) {
  aus += '"';
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::size_t anfang = i;
    i = EndeUnveraendert(text, i);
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

namespace {

// The buffer a finished writer leaves to the next one on its thread: a long text then
// grows in memory that is already mapped instead of being moved on every doubling, and
// Fertig hands out one exact copy. Buffers above the limit are given back.
constexpr std::size_t GroessterVorrat = 8u << 20;
thread_local std::string vorrat;

}  // namespace

JsonSchreiber::JsonSchreiber(bool eingerueckt) : aus_(std::move(vorrat)), eingerueckt_(eingerueckt) {
  vorrat = std::string();
  aus_.clear();
}

JsonSchreiber::~JsonSchreiber() {
  if (aus_.capacity() > vorrat.capacity() && aus_.capacity() <= GroessterVorrat) vorrat = std::move(aus_);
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
  char ziffern[24];
  const auto ende = std::to_chars(ziffern, ziffern + sizeof ziffern, wert).ptr;
  aus_.append(ziffern, ende);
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
  std::string aus(aus_);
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
