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

int HexWert(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IstZiffer(unsigned char c) { return c >= '0' && c <= '9'; }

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

JsonWert::JsonWert(const JsonWert&) = default;
JsonWert::JsonWert(JsonWert&&) noexcept = default;
JsonWert& JsonWert::operator=(const JsonWert&) = default;
JsonWert& JsonWert::operator=(JsonWert&&) noexcept = default;
JsonWert::~JsonWert() = default;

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
  w.art_ = JsonArt::Text;
  w.text_ = std::move(text);
  return w;
}

JsonWert JsonWert::AusZahl(std::int64_t wert) { return AusZahlentext(std::to_string(wert)); }

JsonWert JsonWert::AusZahlentext(std::string zahlentext) {
  if (!IstJsonZahl(zahlentext)) {
    throw ArgumentFehler("„" + zahlentext + "“ ist keine JSON-Zahl.", "zahlentext");
  }
  JsonWert w;
  w.art_ = JsonArt::Zahl;
  w.text_ = std::move(zahlentext);
  return w;
}

JsonWert JsonWert::AusListe(std::vector<JsonWert> elemente) {
  JsonWert w;
  w.art_ = JsonArt::Liste;
  w.elemente_ = std::move(elemente);
  return w;
}

JsonWert JsonWert::AusObjekt(std::vector<JsonMitglied> mitglieder) {
  JsonWert w;
  w.art_ = JsonArt::Objekt;
  w.mitglieder_ = std::move(mitglieder);
  return w;
}

// ----- The reader ------------------------------------------------------------------

class JsonLeser {
 public:
  // An empty view may carry a null pointer, on which even p + 0 … p + 1 is undefined.
  JsonLeser(std::string_view text, const JsonOptionen& optionen)
      : anfang_(reinterpret_cast<const unsigned char*>(text.data() ? text.data() : "")),
        p_(anfang_),
        ende_(anfang_ + text.size()),
        o_(optionen) {}

  JsonWert Lies();
  std::size_t Gelesen() const { return static_cast<std::size_t>(p_ - anfang_); }

 private:
  struct Rahmen {
    bool objekt;
    std::size_t anfang;    // first own entry on the scratch stack
    std::size_t position;  // of the opening bracket
  };

  std::size_t Pos(const unsigned char* p) const { return static_cast<std::size_t>(p - anfang_); }
  [[noreturn]] void Fehler(const unsigned char* p, std::string_view vorne, std::string_view hinten) const {
    throw JsonFehler(MitPosition(vorne, Pos(p), hinten), Pos(p));
  }
  [[noreturn]] void Unerwartet(const unsigned char* p) const;

  void Leerraum() {
    for (;;) {
      while (p_ < ende_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (p_ + 1 < ende_ && *p_ == '/' && (p_[1] == '/' || p_[1] == '*')) {
        Kommentar();
        continue;
      }
      return;
    }
  }
  void Kommentar();
  void Oeffne(bool objekt);
  JsonWert Schliesse();
  void Schluessel();
  JsonWert Skalar();
  void LiesText(std::string& ziel);

  const unsigned char* const anfang_;
  const unsigned char* p_;
  const unsigned char* const ende_;
  const JsonOptionen& o_;
  std::vector<Rahmen> rahmen_;
  std::vector<JsonWert> elemente_;
  std::vector<JsonMitglied> mitglieder_;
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

void JsonLeser::Oeffne(bool objekt) {
  if (rahmen_.size() >= o_.Hoechsttiefe) {
    Fehler(p_, "Die Verschachtelung an Position ",
           " ist tiefer als " + std::to_string(o_.Hoechsttiefe) + " Ebenen.");
  }
  rahmen_.push_back({objekt, objekt ? mitglieder_.size() : elemente_.size(), Pos(p_)});
  ++p_;
}

JsonWert JsonLeser::Schliesse() {
  const Rahmen r = rahmen_.back();
  rahmen_.pop_back();
  ++p_;
  JsonWert w;
  w.position_ = r.position;
  w.ende_ = Pos(p_);
  if (r.objekt) {
    w.art_ = JsonArt::Objekt;
    auto von = mitglieder_.begin() + static_cast<std::ptrdiff_t>(r.anfang);
    w.mitglieder_.assign(std::make_move_iterator(von), std::make_move_iterator(mitglieder_.end()));
    mitglieder_.erase(von, mitglieder_.end());
  } else {
    w.art_ = JsonArt::Liste;
    auto von = elemente_.begin() + static_cast<std::ptrdiff_t>(r.anfang);
    w.elemente_.assign(std::make_move_iterator(von), std::make_move_iterator(elemente_.end()));
    elemente_.erase(von, elemente_.end());
  }
  return w;
}

void JsonLeser::Schluessel() {
  if (p_ == ende_ || *p_ != '"') {
    if (p_ < ende_ && *p_ == '}') Unerwartet(p_);
    Fehler(p_, "An Position ", " wird ein Schlüssel in Anführungszeichen erwartet.");
  }
  mitglieder_.emplace_back();
  LiesText(mitglieder_.back().Name);
  Leerraum();
  if (p_ == ende_ || *p_ != ':') Fehler(p_, "An Position ", " wird „:“ erwartet.");
  ++p_;
  Leerraum();
}

void JsonLeser::LiesText(std::string& ziel) {
  const unsigned char* start = ++p_;  // after the opening quote
  const unsigned char* stueck = start;
  bool kopiert = false;  // an escape made ziel differ from the source
  for (;;) {
    while (p_ < ende_ && kSchlicht.wert[*p_]) ++p_;
    if (p_ == ende_) Fehler(start - 1, "Der Text an Position ", " endet nicht.");
    const unsigned char c = *p_;
    if (c == '"') {
      if (kopiert) {
        ziel.append(reinterpret_cast<const char*>(stueck), static_cast<std::size_t>(p_ - stueck));
      } else {
        ziel.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
      }
      ++p_;
      return;
    }
    if (c >= 0x80) {
      std::size_t n = Utf8Folge(p_, ende_);
      if (n == 0) Fehler(p_, "Ungültiges UTF-8 an Position ", ".");
      p_ += n;
      continue;
    }
    if (c < 0x20) Fehler(p_, "Unmaskiertes Steuerzeichen im Text an Position ", ".");
    // c == '\\'
    if (!kopiert) {
      ziel.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p_ - start));
      kopiert = true;
    } else {
      ziel.append(reinterpret_cast<const char*>(stueck), static_cast<std::size_t>(p_ - stueck));
    }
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

JsonWert JsonLeser::Skalar() {
  JsonWert w;
  w.position_ = Pos(p_);
  auto wort = [&](std::string_view w) {
    return static_cast<std::size_t>(ende_ - p_) >= w.size() && std::memcmp(p_, w.data(), w.size()) == 0;
  };
  switch (*p_) {
    case '"':
      w.art_ = JsonArt::Text;
      LiesText(w.text_);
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
      w.art_ = JsonArt::Zahl;
      w.text_.assign(reinterpret_cast<const char*>(p_), n);
      p_ += n;
      break;
    }
  }
  w.ende_ = Pos(p_);
  return w;
}

JsonWert JsonLeser::Lies() {
  Leerraum();
  JsonWert wert;
  for (;;) {
    // A value starts at p_.
    if (p_ == ende_) Unerwartet(p_);
    if (*p_ == '{') {
      Oeffne(true);
      Leerraum();
      if (p_ < ende_ && *p_ == '}') {
        wert = Schliesse();
      } else {
        Schluessel();
        continue;
      }
    } else if (*p_ == '[') {
      Oeffne(false);
      Leerraum();
      if (p_ < ende_ && *p_ == ']') {
        wert = Schliesse();
      } else {
        continue;
      }
    } else {
      wert = Skalar();
    }

    // `wert` is complete: hand it to its container, then close every container that
    // ends here, until one wants its next entry or the root is done.
    for (;;) {
      if (rahmen_.empty()) {
        if (!o_.NurErsterWert) {
          Leerraum();
          if (p_ != ende_) Fehler(p_, "Nach dem Wert folgt an Position ", " noch Text.");
        }
        return wert;
      }
      const bool objekt = rahmen_.back().objekt;
      if (objekt) {
        mitglieder_.back().Wert = std::move(wert);
      } else {
        elemente_.push_back(std::move(wert));
      }
      Leerraum();
      if (p_ == ende_) Unerwartet(p_);
      const unsigned char zu = objekt ? '}' : ']';
      if (*p_ == zu) {
        wert = Schliesse();
        continue;
      }
      if (*p_ != ',') {
        Fehler(p_, "An Position ", objekt ? " wird „,“ oder „}“ erwartet." : " wird „,“ oder „]“ erwartet.");
      }
      const unsigned char* komma = p_++;
      Leerraum();
      if (p_ < ende_ && *p_ == zu) {
        if (!o_.NachgestellteKommas) Fehler(komma, "Das Komma an Position ", " vor dem Ende ist nicht erlaubt.");
        wert = Schliesse();
        continue;
      }
      if (objekt) Schluessel();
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
