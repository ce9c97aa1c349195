#pragma once
// JSON: one reader for every dialect the system reads, one writer for every layout it
// writes.
//
// The reader builds a document tree. Its dialect is chosen by options: strict RFC 8259
// with a depth limit (the default), comments and trailing commas for hand-written files,
// the whole text or only its first value. Objects keep their members in document order,
// duplicates included; every value knows its byte range in the source, so a caller can
// quote a value's raw text or report where it stands. Lookups by key (exact or ignoring
// case) and typed reads (integers that must be whole and in range, numbers given as
// strings) are helpers over the tree, so each file format applies its own rules.
//
// Every fault of the text raises JsonFehler with a German description that names the
// byte position; the position is also in JsonFehler::Position().

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fehler.h"

namespace ostrel {

enum class JsonArt : std::uint8_t { Null, Wahrheitswert, Zahl, Text, Liste, Objekt };
std::string_view NameVon(JsonArt art);

// The dialect of one read.
struct JsonOptionen {
  // Containers may nest this deep; one level more is an error. The root array or
  // object is level 1.
  std::size_t Hoechsttiefe = 64;
  // "//" to the end of the line and "/* … */" count as white space.
  bool Kommentare = false;
  // A "," right before "]" or "}" is allowed.
  bool NachgestellteKommas = false;
  // Reading stops after the root value; what follows is not looked at. Otherwise only
  // white space (and comments, when allowed) may follow it.
  bool NurErsterWert = false;

  // RFC 8259 with a depth limit.
  static JsonOptionen Streng(std::size_t hoechsttiefe = 64) {
    JsonOptionen o;
    o.Hoechsttiefe = hoechsttiefe;
    return o;
  }
  // Hand-written files: comments and trailing commas.
  static JsonOptionen Nachsichtig(std::size_t hoechsttiefe = 64) {
    JsonOptionen o;
    o.Hoechsttiefe = hoechsttiefe;
    o.Kommentare = true;
    o.NachgestellteKommas = true;
    return o;
  }
};

struct JsonMitglied;

// One value of a document tree. A value owns its data: copies outlive the document
// they came from (only the raw text needs the document, see JsonDokument::Roh).
//
// A value is small (48 bytes): its kind, 32-bit positions and one payload that is the
// string, the list or the member list, whichever its kind needs. Moving is cheap; a
// moved-from value is null.
class JsonWert {
 public:
  JsonWert() noexcept {}  // null
  JsonWert(const JsonWert&);
  JsonWert(JsonWert&&) noexcept;
  JsonWert& operator=(const JsonWert&);
  JsonWert& operator=(JsonWert&&) noexcept;
  ~JsonWert() {
    if (art_ > JsonArt::Wahrheitswert) Leere();
  }

  JsonArt Art() const noexcept { return art_; }
  bool IstNull() const noexcept { return art_ == JsonArt::Null; }
  bool IstWahrheitswert() const noexcept { return art_ == JsonArt::Wahrheitswert; }
  bool IstZahl() const noexcept { return art_ == JsonArt::Zahl; }
  bool IstText() const noexcept { return art_ == JsonArt::Text; }
  bool IstListe() const noexcept { return art_ == JsonArt::Liste; }
  bool IstObjekt() const noexcept { return art_ == JsonArt::Objekt; }

  // Byte range of the value in its source: Position() is the offset of its first
  // character, Ende() the offset just past its last. Values built by hand have 0, 0.
  std::size_t Position() const noexcept { return position_; }
  std::size_t Ende() const noexcept { return ende_; }

  // Access by kind. A value of another kind raises JsonFehler at the value's position.
  bool Wahrheitswert() const;
  const std::string& Text() const;              // the decoded string (UTF-8)
  std::string_view Zahlentext() const;          // a number exactly as written ("1.50")
  const std::vector<JsonWert>& Elemente() const;        // a list
  const std::vector<JsonMitglied>& Mitglieder() const;  // an object, in document order
  // The owner of a tree may take its parts apart (move values out) instead of copying.
  std::vector<JsonWert>& Elemente() { return const_cast<std::vector<JsonWert>&>(std::as_const(*this).Elemente()); }
  std::vector<JsonMitglied>& Mitglieder() {
    return const_cast<std::vector<JsonMitglied>&>(std::as_const(*this).Mitglieder());
  }

  // Member lookup on objects; null when the value is no object or has no such member.
  // A repeated key finds its last occurrence.
  const JsonWert* Finde(std::string_view name) const;
  // Ignoring case: ordinal after invariant simple upper-casing (GleichOhneFall).
  const JsonWert* FindeOhneFall(std::string_view name) const;
  JsonWert* Finde(std::string_view name) { return const_cast<JsonWert*>(std::as_const(*this).Finde(name)); }

  // Numbers without raising: empty unless the value is a number that fits. The
  // integer forms take only integer literals ("1.0" and "1e3" are not integers).
  std::optional<std::int64_t> AlsInt64() const noexcept;
  std::optional<std::int32_t> AlsInt32() const noexcept;
  std::optional<double> AlsDouble() const noexcept;

  // Building values by hand (tests, writers that go through a tree).
  static JsonWert Null();
  static JsonWert AusWahrheitswert(bool wert);
  static JsonWert AusText(std::string text);
  static JsonWert AusZahl(std::int64_t wert);
  // `zahlentext` must be a JSON number; it is written unchanged.
  static JsonWert AusZahlentext(std::string zahlentext);
  static JsonWert AusListe(std::vector<JsonWert> elemente);
  static JsonWert AusObjekt(std::vector<JsonMitglied> mitglieder);

 private:
  friend class JsonLeser;

  // The payload of a string or number, of a list, of an object; set them only through
  // these, which construct the member and then take the kind.
  void SetzeText(JsonArt art, std::string text) noexcept;
  void SetzeElemente(std::vector<JsonWert> elemente) noexcept;
  void SetzeMitglieder(std::vector<JsonMitglied> mitglieder) noexcept;
  void UebernimmInhalt(JsonWert&& von) noexcept;  // *this holds no payload
  void Leere() noexcept;                          // ends the payload; null afterwards

  union {
    std::string text_;  // Text: the decoded text; Zahl: the literal
    std::vector<JsonWert> elemente_;
    std::vector<JsonMitglied> mitglieder_;
  };
  std::uint32_t position_ = 0;
  std::uint32_t ende_ = 0;
  JsonArt art_ = JsonArt::Null;
  bool wahr_ = false;
};

struct JsonMitglied {
  std::string Name;
  JsonWert Wert;
};

inline JsonWert JsonWert::Null() { return {}; }

// A parsed text: the tree and the source it was read from.
class JsonDokument {
 public:
  // Raises JsonFehler when the text is not JSON of the chosen dialect, or when it is
  // longer than positions count (UINT32_MAX bytes).
  static JsonDokument Lies(std::string_view text, const JsonOptionen& optionen = {});

  const JsonWert& Wurzel() const noexcept { return wurzel_; }
  const std::string& Quelle() const noexcept { return quelle_; }
  // Bytes of the source that the read took: the whole text, or with NurErsterWert the
  // text up to the end of the root value.
  std::size_t Gelesen() const noexcept { return gelesen_; }
  // The value exactly as it stands in the source. `wert` must belong to this document.
  std::string_view Roh(const JsonWert& wert) const;

 private:
  std::string quelle_;
  JsonWert wurzel_;
  std::size_t gelesen_ = 0;
};

// Only the tree, without keeping the source.
JsonWert LiesJson(std::string_view text, const JsonOptionen& optionen = {});

// ----- Typed reads ------------------------------------------------------------------
// For formats that bind JSON members to typed fields. Each raises JsonFehler with a
// German description at the value's position when the value does not fit.

enum class Zahlform : std::uint8_t {
  NurZahl,   // only a JSON number
  AuchText,  // also a JSON string that holds a JSON number ("2048")
};

std::int64_t LiesInt64(const JsonWert& wert, Zahlform form = Zahlform::NurZahl);
std::int32_t LiesInt32(const JsonWert& wert, Zahlform form = Zahlform::NurZahl);
double LiesDouble(const JsonWert& wert, Zahlform form = Zahlform::NurZahl);
bool LiesWahrheitswert(const JsonWert& wert);
// A string, or empty for null.
std::optional<std::string> LiesTextOderNull(const JsonWert& wert);

// Raises the JsonFehler of a typed read for a value that is not what the format wants:
// "An Position 12 wird {erwartet} erwartet, nicht der Text „viel“." (`erwartet` with its
// article: "eine ganze Zahl").
[[noreturn]] void WirfUnpassend(const JsonWert& wert, std::string_view erwartet);

// ----- Writing ----------------------------------------------------------------------

// Streams JSON into a text. Indented output has two blanks per level, "\n" between
// lines and no line feed at the end; an empty list or object is "[]" or "{}". Texts are
// escaped for safe embedding: every character outside printable ASCII and each of
// " & ' + < > ` becomes \uXXXX with upper-case hex digits (a character beyond U+FFFF
// as its surrogate pair); \n \r \t \b \f and \\ take their short forms. Invalid UTF-8
// is written as U+FFFD. The caller keeps the calls well nested; writing never fails.
class JsonSchreiber {
 public:
  explicit JsonSchreiber(bool eingerueckt = true);
  ~JsonSchreiber();
  JsonSchreiber(const JsonSchreiber&) = default;
  JsonSchreiber& operator=(const JsonSchreiber&) = default;

  void BeginneObjekt();
  void EndeObjekt();
  void BeginneListe();
  void EndeListe();
  void Schluessel(std::string_view name);  // inside an object, before each value

  void Null();
  void Wahrheitswert(bool wert);
  void Zahl(std::int64_t wert);
  void Zahlentext(std::string_view zahlentext);  // a JSON number, written unchanged
  void Text(std::string_view text);
  // A text of plain printable ASCII without " and \ (a formatted time, whose "+" the
  // form needs), written between quotes as it is.
  void TextUnmaskiert(std::string_view text);
  void Wert(const JsonWert& wert);  // a whole tree

  // The text written so far; the writer is empty afterwards.
  std::string Fertig();

 private:
  void VorWert();
  void Zeilenumbruch();

  std::string aus_;
  bool eingerueckt_;
  std::size_t tiefe_ = 0;
  bool erstes_ = true;         // no value yet in the open container
  bool nachSchluessel_ = false;
};

// A tree as compact JSON ({"a":1}), texts escaped as above.
std::string SchreibeJson(const JsonWert& wert, bool eingerueckt = false);
// A text as a JSON string literal with quotes, escaped as above.
void HaengeJsonTextAn(std::string& aus, std::string_view text);

}  // namespace ostrel
