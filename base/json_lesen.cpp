// The JSON reader. It is written by hand rather than on a library tokenizer because
// the tree must know each value's byte range in the source (raw text and positions
// for messages), which a callback tokenizer that hands out decoded strings cannot tell.
//
// The reader is iterative: open containers live on an explicit stack, so the depth
// limit and not the machine stack bounds the nesting. Elements and members of open
// containers collect on two scratch stacks and move into an exactly sized vector when
// their container closes, so each container costs one allocation.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ascii.h"
#include "base/json.h"
#include "base/text.h"

namespace ostrel {

std::string_view NameVon(JsonArt art) {
  switch (art) {
    case JsonArt::Null: return "Null";
    case JsonArt::Wahrheitswert: return "Wahrheitswert";
    case JsonArt::Zahl: return "Zahl";
    case JsonArt::Text: return "Text";
    case JsonArt::Liste: return "Liste";
    case JsonArt::Objekt: return "Objekt";
  }
  return "?";
}

namespace {

// Bytes that stand for themselves inside a string: printable ASCII except " and \.
// Everything else (end quote, escape, control characters, UTF-8 lead bytes) leaves
// the fast loop.
constexpr auto kSchlicht = [] {
  struct Tabelle {
    bool wert[256] = {};
  } t;
  for (int c = 0x20; c < 0x80; ++c) t.wert[c] = c != '"' && c != '\\';
  return t;
}();

// The length of the well-formed UTF-8 sequence at p (shortest form, no surrogates,
// at most U+10FFFF), or 0. The same rule as LiesCodepunkt of base/text.h, but only the
// length: strings dense in non-ASCII text read about a quarter faster than through
// the out-of-line decoder, which also builds the value this loop never needs.
std::size_t Utf8Folge(const unsigned char* p, const unsigned char* ende) {
  const unsigned char c = p[0];
  const std::size_t rest = static_cast<std::size_t>(ende - p);
  auto folge = [&](std::size_t i) { return i < rest && (p[i] & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return folge(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!folge(1) || !folge(2)) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;   // overlong
    if (c == 0xED && p[1] >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!folge(1) || !folge(2) || !folge(3)) return 0;
    if (c == 0xF0 && p[1] < 0x90) return 0;   // overlong
    if (c == 0xF4 && p[1] >= 0x90) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

bool IstZiffer(unsigned char c) { return IstAsciiZiffer(c); }

// Length of the JSON number at the start of [p, ende), or 0 when none starts there.
std::size_t ZahlLaenge(const unsigned char* p, const unsigned char* ende) {
  const unsigned char* q = p;
  if (q < ende && *q == '-') ++q;
  if (q == ende || !IstZiffer(*q)) return 0;
  if (*q == '0') {
    ++q;
  } else {
    while (q < ende && IstZiffer(*q)) ++q;
  }
  if (q < ende && *q == '.') {
    ++q;
    if (q == ende || !IstZiffer(*q)) return 0;
    while (q < ende && IstZiffer(*q)) ++q;
  }
  if (q < ende && (*q == 'e' || *q == 'E')) {
    ++q;
    if (q < ende && (*q == '+' || *q == '-')) ++q;
    if (q == ende || !IstZiffer(*q)) return 0;
    while (q < ende && IstZiffer(*q)) ++q;
  }
  return static_cast<std::size_t>(q - p);
}

bool IstJsonZahl(std::string_view text) {
  auto* p = reinterpret_cast<const unsigned char*>(text.data());
  return !text.empty() && ZahlLaenge(p, p + text.size()) == text.size();
}

bool IstGanzzahlform(std::string_view zahl) {
  return zahl.find_first_of(".eE") == std::string_view::npos;
}

std::optional<std::int64_t> GanzzahlAus(std::string_view zahl) {
  if (!IstGanzzahlform(zahl)) return std::nullopt;
  std::int64_t wert = 0;
  auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return std::nullopt;
  return wert;
}

std::optional<double> DoubleAus(std::string_view zahl) {
  double wert = 0;
  auto [ende, fehler] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), wert);
  if (fehler != std::errc() || ende != zahl.data() + zahl.size()) return std::nullopt;
  return wert;
}

std::string MitPosition(std::string_view vorne, std::size_t position, std::string_view hinten) {
  std::string m(vorne);
  m += std::to_string(position);
  m += hinten;
  return m;
}

// How a typed read names the value it refused.
std::string Beschreibe(const JsonWert& wert) {
  switch (wert.Art()) {
    case JsonArt::Null: return "null";
    case JsonArt::Wahrheitswert: return wert.Wahrheitswert() ? "true" : "false";
    case JsonArt::Zahl: return "die Zahl " + std::string(wert.Zahlentext());
    case JsonArt::Text: return "der Text „" + Kuerze(wert.Text(), 64) + "“";
    case JsonArt::Liste: return "eine Liste";
    case JsonArt::Objekt: return "ein Objekt";
  }
  return "?";
}

}  // namespace

void WirfUnpassend(const JsonWert& wert, std::string_view erwartet) {
  throw JsonFehler(MitPosition("An Position ", wert.Position(), " wird ") + std::string(erwartet) +
                       " erwartet, nicht " + Beschreibe(wert) + ".",
                   wert.Position());
}

namespace {
[[noreturn]] void Unpassend(const JsonWert& wert, std::string_view erwartet) { WirfUnpassend(wert, erwartet); }

}  // namespace

// ----- The tree --------------------------------------------------------------------

void JsonWert::SetzeText(JsonArt art, std::string text) noexcept {
  new (&text_) std::string(std::move(text));
  art_ = art;
}

void JsonWert::SetzeElemente(std::vector<JsonWert> elemente) noexcept {
  new (&elemente_) std::vector<JsonWert>(std::move(elemente));
  art_ = JsonArt::Liste;
}

void JsonWert::SetzeMitglieder(std::vector<JsonMitglied> mitglieder) noexcept {
  new (&mitglieder_) std::vector<JsonMitglied>(std::move(mitglieder));
  art_ = JsonArt::Objekt;
}

// Inline: the reader moves every entry once, from its scratch stack into its container.
// The source's emptied payload ends here, so the source is null and its destructor has
// nothing to do.
inline void JsonWert::UebernimmInhalt(JsonWert&& von) noexcept {
  position_ = von.position_;
  ende_ = von.ende_;
  wahr_ = von.wahr_;
  switch (von.art_) {
    case JsonArt::Zahl:
    case JsonArt::Text:
      new (&text_) std::string(std::move(von.text_));
      von.text_.~basic_string();
      break;
    case JsonArt::Liste:
      new (&elemente_) std::vector<JsonWert>(std::move(von.elemente_));
      von.elemente_.~vector();
      break;
    case JsonArt::Objekt:
      new (&mitglieder_) std::vector<JsonMitglied>(std::move(von.mitglieder_));
      von.mitglieder_.~vector();
      break;
    case JsonArt::Null:
    case JsonArt::Wahrheitswert: break;
  }
  art_ = von.art_;
  von.art_ = JsonArt::Null;
}

void JsonWert::Leere() noexcept {
  switch (art_) {
    case JsonArt::Zahl:
    case JsonArt::Text: text_.~basic_string(); break;
    case JsonArt::Liste: elemente_.~vector(); break;
    case JsonArt::Objekt: mitglieder_.~vector(); break;
    case JsonArt::Null:
    case JsonArt::Wahrheitswert: break;
  }
  art_ = JsonArt::Null;
}

JsonWert::JsonWert(JsonWert&& w) noexcept { UebernimmInhalt(std::move(w)); }

JsonWert::JsonWert(const JsonWert& w) : position_(w.position_), ende_(w.ende_), wahr_(w.wahr_) {
  switch (w.art_) {
    case JsonArt::Zahl:
    case JsonArt::Text: new (&text_) std::string(w.text_); break;
    case JsonArt::Liste: new (&elemente_) std::vector<JsonWert>(w.elemente_); break;
    case JsonArt::Objekt: new (&mitglieder_) std::vector<JsonMitglied>(w.mitglieder_); break;
    case JsonArt::Null:
    case JsonArt::Wahrheitswert: break;
  }
  art_ = w.art_;
}

// `w` may be a part of this value (a = a.Elemente()[0]): it is taken out before this
// value's payload ends.
JsonWert& JsonWert::operator=(JsonWert&& w) noexcept {
  if (this != &w) {
    if (art_ > JsonArt::Wahrheitswert) {
      JsonWert neu(std::move(w));
      Leere();
      UebernimmInhalt(std::move(neu));
    } else {
      UebernimmInhalt(std::move(w));
    }
  }
  return *this;
}

JsonWert& JsonWert::operator=(const JsonWert& w) {
  if (this != &w) *this = JsonWert(w);
  return *this;
}

bool JsonWert::Wahrheitswert() const {
  if (art_ != JsonArt::Wahrheitswert) Unpassend(*this, "ein Wahrheitswert");
  return wahr_;
}

const std::string& JsonWert::Text() const {
  if (art_ != JsonArt::Text) Unpassend(*this, "ein Text");
  return text_;
}

std::string_view JsonWert::Zahlentext() const {
  if (art_ != JsonArt::Zahl) Unpassend(*this, "eine Zahl");
  return text_;
}

const std::vector<JsonWert>& JsonWert::Elemente() const {
  if (art_ != JsonArt::Liste) Unpassend(*this, "eine Liste");
  return elemente_;
}

const std::vector<JsonMitglied>& JsonWert::Mitglieder() const {
  if (art_ != JsonArt::Objekt) Unpassend(*this, "ein Objekt");
  return mitglieder_;
}

const JsonWert* JsonWert::Finde(std::string_view name) const {
  if (art_ != JsonArt::Objekt) return nullptr;
  for (auto it = mitglieder_.rbegin(); it != mitglieder_.rend(); ++it) {
    if (it->Name == name) return &it->Wert;
  }
  return nullptr;
}

const JsonWert* JsonWert::FindeOhneFall(std::string_view name) const {
  if (art_ != JsonArt::Objekt) return nullptr;
  for (auto it = mitglieder_.rbegin(); it != mitglieder_.rend(); ++it) {
    if (GleichOhneFall(it->Name, name)) return &it->Wert;
  }
  return nullptr;
}

std::optional<std::int64_t> JsonWert::AlsInt64() const noexcept {
  if (art_ != JsonArt::Zahl) return std::nullopt;
  return GanzzahlAus(text_);
}

std::optional<std::int32_t> JsonWert::AlsInt32() const noexcept {
  auto w = AlsInt64();
  if (!w || *w < INT32_MIN || *w > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*w);
}

std::optional<double> JsonWert::AlsDouble() const noexcept {
  if (art_ != JsonArt::Zahl) return std::nullopt;
  return DoubleAus(text_);
}

JsonWert JsonWert::AusWahrheitswert(bool wert) {
  JsonWert w;
  w.art_ = JsonArt::Wahrheitswert;
  w.wahr_ = wert;
  return w;
}

JsonWert JsonWert::AusText(std::string text) {
  JsonWert w;
  w.SetzeText(JsonArt::Text, std::move(text));
  return w;
}

JsonWert JsonWert::AusZahl(std::int64_t wert) { return AusZahlentext(std::to_string(wert)); }

JsonWert JsonWert::AusZahlentext(std::string zahlentext) {
  if (!IstJsonZahl(zahlentext)) {
    throw ArgumentFehler("„" + zahlentext + "“ ist keine JSON-Zahl.", "zahlentext");
  }
  JsonWert w;
  w.SetzeText(JsonArt::Zahl, std::move(zahlentext));
  return w;
}

JsonWert JsonWert::AusListe(std::vector<JsonWert> elemente) {
  JsonWert w;
  w.SetzeElemente(std::move(elemente));
  return w;
}

JsonWert JsonWert::AusObjekt(std::vector<JsonMitglied> mitglieder) {
  JsonWert w;
  w.SetzeMitglieder(std::move(mitglieder));
  return w;
}

// ----- The reader ------------------------------------------------------------------

namespace {

// Where an open container's value will stand: the root, or an entry of the scratch
// stack of its parent (an index, because the stacks move as they grow).
enum class Ort : std::uint8_t { Wurzel, Mitglied, Element };
struct Rahmen {
  bool objekt;
  Ort ort;
  std::uint32_t platz;   // index of its own entry on the parent's stack
  std::uint32_t anfang;  // first own entry on its scratch stack
};

// The scratch stacks of a read. Each thread keeps one set between reads, because
// growing fresh stacks cost every read of a small text several allocations; a set that
// grew beyond kBehalten entries is given back afterwards, so one huge text does not
// keep its memory. A read calls no outside code, so the thread's set is free whenever a
// read starts; the reader still brings its own set if it ever were not.
struct Stapel {
  static constexpr std::size_t kBehalten = 256;
  std::vector<Rahmen> rahmen;
  std::vector<JsonWert> elemente;
  std::vector<JsonMitglied> mitglieder;
  bool belegt = false;

  void Raeume() noexcept {
    rahmen.clear();
    elemente.clear();
    mitglieder.clear();
    if (rahmen.capacity() > kBehalten) std::vector<Rahmen>().swap(rahmen);
    if (elemente.capacity() > kBehalten) std::vector<JsonWert>().swap(elemente);
    if (mitglieder.capacity() > kBehalten) std::vector<JsonMitglied>().swap(mitglieder);
  }
};

thread_local Stapel tStapel;

}  // namespace

class JsonLeser {
 public:
  // An empty view may carry a null pointer, on which even p + 0 … p + 1 is undefined.
  JsonLeser(std::string_view text, const JsonOptionen& optionen)
      : anfang_(reinterpret_cast<const unsigned char*>(text.data() ? text.data() : "")),
        p_(anfang_),
        ende_(anfang_ + text.size()),
        o_(optionen),
        stapel_(tStapel.belegt ? eigener_ : tStapel),
        rahmen_(stapel_.rahmen),
        elemente_(stapel_.elemente),
        mitglieder_(stapel_.mitglieder) {
    if (text.size() > UINT32_MAX) {
      throw JsonFehler("Der Text ist länger als " + std::to_string(UINT32_MAX) + " Bytes.", 0);
    }
    stapel_.belegt = true;
  }
  ~JsonLeser() {
    stapel_.Raeume();
    stapel_.belegt = false;
  }
  JsonLeser(const JsonLeser&) = delete;
  JsonLeser& operator=(const JsonLeser&) = delete;

  JsonWert Lies();
  std::size_t Gelesen() const { return static_cast<std::size_t>(p_ - anfang_); }

 private:
  std::size_t Pos(const unsigned char* p) const { return static_cast<std::size_t>(p - anfang_); }
  [[noreturn]] void Fehler(const unsigned char* p, std::string_view vorne, std::string_view hinten) const {
    throw JsonFehler(MitPosition(vorne, Pos(p), hinten), Pos(p));
  }
  [[noreturn]] void Unerwartet(const unsigned char* p) const;

  void Leerraum() {
    for (;;) {
      const unsigned char* q = p_;
      while (q < ende_ && (*q == ' ' || *q == '\n' || *q == '\r' || *q == '\t')) ++q;
      p_ = q;
      if (p_ + 1 < ende_ && *p_ == '/' && (p_[1] == '/' || p_[1] == '*')) {
        Kommentar();
        continue;
      }
      return;
    }
  }
  // The end of the run of plain string bytes from q. The loops of the hot scans walk a
  // local pointer: a byte read through p_ could alias p_ itself, which would make the
  // compiler store p_ on every step.
  const unsigned char* Schlicht(const unsigned char* q) const {
    while (q < ende_ && kSchlicht.wert[*q]) ++q;
    return q;
  }
  void Kommentar();
  void Oeffne(bool objekt, JsonWert& ziel);
  void Schliesse();
  JsonWert& Schluessel();
  JsonWert& Element();
  void Skalar(JsonWert& ziel);
  std::string LiesText();
  template <class T>
  static void Platz(std::vector<T>& stapel) {
    if (stapel.size() == stapel.capacity()) stapel.reserve(stapel.empty() ? 32 : 2 * stapel.size());
  }

  const unsigned char* const anfang_;
  const unsigned char* p_;
  const unsigned char* const ende_;
  const JsonOptionen& o_;
  JsonWert wurzel_;
  Stapel eigener_;
  Stapel& stapel_;
  std::vector<Rahmen>& rahmen_;
  std::vector<JsonWert>& elemente_;
  std::vector<JsonMitglied>& mitglieder_;
};

void JsonLeser::Unerwartet(const unsigned char* p) const {
  if (p >= ende_) Fehler(p, "Unerwartetes Ende des Textes an Position ", ".");
  const unsigned char c = *p;
  std::string zeichen;
  if (c >= 0x21 && c < 0x7F) {
    zeichen = "„" + std::string(1, static_cast<char>(c)) + "“";
  } else if (std::size_t n = Utf8Folge(p, ende_); c >= 0x80 && n > 0) {
    auto cp = LiesCodepunkt(std::string_view(reinterpret_cast<const char*>(p), n), 0);
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp.wert));
    zeichen = hex;
  } else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%02X", c);
    zeichen = std::string("Byte ") + hex;
  }
  Fehler(p, "Unerwartetes Zeichen " + zeichen + " an Position ", ".");
}

void JsonLeser::Kommentar() {
  const unsigned char* start = p_;
  if (!o_.Kommentare) Fehler(start, "Kommentar an Position ", " ist nicht erlaubt.");
  if (p_[1] == '/') {
    p_ += 2;
    while (p_ < ende_ && *p_ != '\n' && *p_ != '\r') ++p_;
    return;
  }
  p_ += 2;
  for (;;) {
    auto* stern = static_cast<const unsigned char*>(std::memchr(p_, '*', static_cast<std::size_t>(ende_ - p_)));
    if (stern == nullptr || stern + 1 >= ende_) {
      Fehler(start, "Der Kommentar an Position ", " endet nicht.");
    }
    p_ = stern + 1;
    if (*p_ == '/') {
      ++p_;
      return;
    }
  }
}

void JsonLeser::Oeffne(bool objekt, JsonWert& ziel) {
  if (rahmen_.size() >= o_.Hoechsttiefe) {
    Fehler(p_, "Die Verschachtelung an Position ",
           " ist tiefer als " + std::to_string(o_.Hoechsttiefe) + " Ebenen.");
  }
  Rahmen r{objekt, Ort::Wurzel, 0, static_cast<std::uint32_t>(objekt ? mitglieder_.size() : elemente_.size())};
  if (!rahmen_.empty()) {
    r.ort = rahmen_.back().objekt ? Ort::Mitglied : Ort::Element;
    r.platz = static_cast<std::uint32_t>(rahmen_.back().objekt ? mitglieder_.size() - 1 : elemente_.size() - 1);
  }
  ziel.position_ = static_cast<std::uint32_t>(Pos(p_));
  rahmen_.push_back(r);
  ++p_;
}

// The entries of the closing container move from the scratch stack into one vector of
// their exact number, which becomes the payload of the container's own entry.
void JsonLeser::Schliesse() {
  const Rahmen r = rahmen_.back();
  rahmen_.pop_back();
  ++p_;
  JsonWert& w = r.ort == Ort::Wurzel    ? wurzel_
                : r.ort == Ort::Mitglied ? mitglieder_[r.platz].Wert
                                         : elemente_[r.platz];
  w.ende_ = static_cast<std::uint32_t>(Pos(p_));
  if (r.objekt) {
    auto von = mitglieder_.begin() + r.anfang;
    new (&w.mitglieder_) std::vector<JsonMitglied>(std::make_move_iterator(von), std::make_move_iterator(mitglieder_.end()));
    w.art_ = JsonArt::Objekt;
    mitglieder_.erase(von, mitglieder_.end());
  } else {
    auto von = elemente_.begin() + r.anfang;
    new (&w.elemente_) std::vector<JsonWert>(std::make_move_iterator(von), std::make_move_iterator(elemente_.end()));
    w.art_ = JsonArt::Liste;
    elemente_.erase(von, elemente_.end());
  }
}

// A member's key and colon; its value is read into the returned entry.
JsonWert& JsonLeser::Schluessel() {
  if (p_ == ende_ || *p_ != '"') {
    if (p_ < ende_ && *p_ == '}') Unerwartet(p_);
    Fehler(p_, "An Position ", " wird ein Schlüssel in Anführungszeichen erwartet.");
  }
  Platz(mitglieder_);
  JsonMitglied& m = mitglieder_.emplace_back(JsonMitglied{LiesText(), {}});
  Leerraum();
  if (p_ == ende_ || *p_ != ':') Fehler(p_, "An Position ", " wird „:“ erwartet.");
  ++p_;
  Leerraum();
  return m.Wert;
}

JsonWert& JsonLeser::Element() {
  Platz(elemente_);
  return elemente_.emplace_back();
}

// A string that needs no decoding is built straight from the source; one with escapes
// collects its pieces.
std::string JsonLeser::LiesText() {
  const unsigned char* start = ++p_;  // after the opening quote
  for (;;) {
    p_ = Schlicht(p_);
    if (p_ == ende_) Fehler(start - 1, "Der Text an Position ", " endet nicht.");
    const unsigned char c = *p_;
    if (c == '"') {
      ++p_;
      return std::string(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - 1 - start));
    }
    if (c == '\\') break;
    if (c < 0x20) Fehler(p_, "Unmaskiertes Steuerzeichen im Text an Position ", ".");
    std::size_t n = Utf8Folge(p_, ende_);
    if (n == 0) Fehler(p_, "Ungültiges UTF-8 an Position ", ".");
    p_ += n;
  }
  std::string ziel(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
  const unsigned char* stueck = p_;
  for (;;) {
    p_ = Schlicht(p_);
    if (p_ == ende_) Fehler(start - 1, "Der Text an Position ", " endet nicht.");
    const unsigned char c = *p_;
    if (c == '"') {
      ziel.append(reinterpret_cast<const char*>(stueck), static_cast<std::size_t>(p_ - stueck));
      ++p_;
      return ziel;
    }
    if (c >= 0x80) {
      std::size_t n = Utf8Folge(p_, ende_);
      if (n == 0) Fehler(p_, "Ungültiges UTF-8 an Position ", ".");
      p_ += n;
      continue;
    }
    if (c < 0x20) Fehler(p_, "Unmaskiertes Steuerzeichen im Text an Position ", ".");
    // c == '\\'
    ziel.append(reinterpret_cast<const char*>(stueck), static_cast<std::size_t>(p_ - stueck));
    const unsigned char* escape = p_;
    if (p_ + 1 >= ende_) Fehler(escape, "Ungültige Escape-Folge an Position ", ".");
    switch (p_[1]) {
      case '"': ziel += '"'; break;
      case '\\': ziel += '\\'; break;
      case '/': ziel += '/'; break;
      case 'b': ziel += '\b'; break;
      case 'f': ziel += '\f'; break;
      case 'n': ziel += '\n'; break;
      case 'r': ziel += '\r'; break;
      case 't': ziel += '\t'; break;
      case 'u': {
        auto vier = [&](const unsigned char* q) -> long {
          if (ende_ - q < 4) return -1;
          long w = 0;
          for (int i = 0; i < 4; ++i) {
            int h = HexWert(q[i]);
            if (h < 0) return -1;
            w = w * 16 + h;
          }
          return w;
        };
        long c1 = vier(p_ + 2);
        if (c1 < 0) Fehler(escape, "Ungültige Escape-Folge an Position ", ".");
        char32_t cp = static_cast<char32_t>(c1);
        if (c1 >= 0xDC00 && c1 <= 0xDFFF) {
          Fehler(escape, "Ein einzelnes Surrogat in der Escape-Folge an Position ", " ist kein Zeichen.");
        }
        if (c1 >= 0xD800 && c1 <= 0xDBFF) {
          long c2 = (ende_ - p_ >= 12 && p_[6] == '\\' && p_[7] == 'u') ? vier(p_ + 8) : -1;
          if (c2 < 0xDC00 || c2 > 0xDFFF) {
            Fehler(escape, "Ein einzelnes Surrogat in der Escape-Folge an Position ", " ist kein Zeichen.");
          }
          cp = 0x10000 + ((static_cast<char32_t>(c1) - 0xD800) << 10) + (static_cast<char32_t>(c2) - 0xDC00);
          p_ += 6;
        }
        HaengeAn(ziel, cp);
        p_ += 4;
        break;
      }
      default: Fehler(escape, "Ungültige Escape-Folge an Position ", ".");
    }
    p_ += 2;
    stueck = p_;
  }
}

void JsonLeser::Skalar(JsonWert& w) {
  w.position_ = static_cast<std::uint32_t>(Pos(p_));
  auto wort = [&](std::string_view w) {
    return static_cast<std::size_t>(ende_ - p_) >= w.size() && std::memcmp(p_, w.data(), w.size()) == 0;
  };
  switch (*p_) {
    case '"':
      // Built in place: the string is constructed right in the payload, not moved there.
      new (&w.text_) std::string(LiesText());
      w.art_ = JsonArt::Text;
      break;
    case 't':
      if (!wort("true")) Unerwartet(p_);
      w.art_ = JsonArt::Wahrheitswert;
      w.wahr_ = true;
      p_ += 4;
      break;
    case 'f':
      if (!wort("false")) Unerwartet(p_);
      w.art_ = JsonArt::Wahrheitswert;
      p_ += 5;
      break;
    case 'n':
      if (!wort("null")) Unerwartet(p_);
      p_ += 4;
      break;
    default: {
      std::size_t n = ZahlLaenge(p_, ende_);
      if (n == 0) {
        if (*p_ == '-' || IstZiffer(*p_)) Fehler(p_, "Ungültige Zahl an Position ", ".");
        Unerwartet(p_);
      }
      new (&w.text_) std::string(reinterpret_cast<const char*>(p_), n);
      w.art_ = JsonArt::Zahl;
      p_ += n;
      break;
    }
  }
  w.ende_ = static_cast<std::uint32_t>(Pos(p_));
}

// Every value is read into its final entry (the root, or its place on a scratch stack),
// so nothing is moved until its container closes.
JsonWert JsonLeser::Lies() {
  Leerraum();
  JsonWert* ziel = &wurzel_;  // valid until a stack grows: filled or opened at once
  for (;;) {
    // A value starts at p_.
    if (p_ == ende_) Unerwartet(p_);
    if (*p_ == '{' || *p_ == '[') {
      const bool objekt = *p_ == '{';
      Oeffne(objekt, *ziel);
      Leerraum();
      if (p_ < ende_ && *p_ == (objekt ? '}' : ']')) {
        Schliesse();
      } else {
        ziel = objekt ? &Schluessel() : &Element();
        continue;
      }
    } else {
      Skalar(*ziel);
    }

    // A value is complete: close every container that ends here, until one wants its
    // next entry or the root is done.
    for (;;) {
      if (rahmen_.empty()) {
        if (!o_.NurErsterWert) {
          Leerraum();
          if (p_ != ende_) Fehler(p_, "Nach dem Wert folgt an Position ", " noch Text.");
        }
        return std::move(wurzel_);
      }
      const bool objekt = rahmen_.back().objekt;
      Leerraum();
      if (p_ == ende_) Unerwartet(p_);
      const unsigned char zu = objekt ? '}' : ']';
      if (*p_ == zu) {
        Schliesse();
        continue;
      }
      if (*p_ != ',') {
        Fehler(p_, "An Position ", objekt ? " wird „,“ oder „}“ erwartet." : " wird „,“ oder „]“ erwartet.");
      }
      const unsigned char* komma = p_++;
      Leerraum();
      if (p_ < ende_ && *p_ == zu) {
        if (!o_.NachgestellteKommas) Fehler(komma, "Das Komma an Position ", " vor dem Ende ist nicht erlaubt.");
        Schliesse();
        continue;
      }
      ziel = objekt ? &Schluessel() : &Element();
      break;
    }
  }
}

JsonWert LiesJson(std::string_view text, const JsonOptionen& optionen) {
  JsonLeser leser(text, optionen);
  return leser.Lies();
}

JsonDokument JsonDokument::Lies(std::string_view text, const JsonOptionen& optionen) {
  JsonDokument d;
  d.quelle_.assign(text);
  JsonLeser leser(d.quelle_, optionen);
  d.wurzel_ = leser.Lies();
  d.gelesen_ = leser.Gelesen();
  return d;
}

std::string_view JsonDokument::Roh(const JsonWert& wert) const {
  if (wert.Ende() > quelle_.size() || wert.Position() > wert.Ende()) {
    throw ArgumentFehler("Der Wert gehört nicht zu diesem Dokument.", "wert");
  }
  return std::string_view(quelle_).substr(wert.Position(), wert.Ende() - wert.Position());
}

// ----- Typed reads -----------------------------------------------------------------

namespace {
// The number text of a value that may stand for a number: the number itself, or with
// AuchText a string whose whole content is a JSON number.
std::string_view Zahlquelle(const JsonWert& wert, Zahlform form, std::string_view erwartet) {
  if (wert.IstZahl()) return wert.Zahlentext();
  if (wert.IstText() && form == Zahlform::AuchText && IstJsonZahl(wert.Text())) return wert.Text();
  Unpassend(wert, erwartet);
}
}  // namespace

std::int64_t LiesInt64(const JsonWert& wert, Zahlform form) {
  constexpr std::string_view erwartet = "eine ganze Zahl von -9223372036854775808 bis 9223372036854775807";
  auto w = GanzzahlAus(Zahlquelle(wert, form, erwartet));
  if (!w) Unpassend(wert, erwartet);
  return *w;
}

std::int32_t LiesInt32(const JsonWert& wert, Zahlform form) {
  constexpr std::string_view erwartet = "eine ganze Zahl von -2147483648 bis 2147483647";
  auto w = GanzzahlAus(Zahlquelle(wert, form, erwartet));
  if (!w || *w < INT32_MIN || *w > INT32_MAX) Unpassend(wert, erwartet);
  return static_cast<std::int32_t>(*w);
}

double LiesDouble(const JsonWert& wert, Zahlform form) {
  constexpr std::string_view erwartet = "eine endliche Zahl";
  auto w = DoubleAus(Zahlquelle(wert, form, erwartet));
  if (!w) Unpassend(wert, erwartet);
  return *w;
}

bool LiesWahrheitswert(const JsonWert& wert) { return wert.Wahrheitswert(); }

std::optional<std::string> LiesTextOderNull(const JsonWert& wert) {
  if (wert.IstNull()) return std::nullopt;
  return wert.Text();
}

}  // namespace ostrel
