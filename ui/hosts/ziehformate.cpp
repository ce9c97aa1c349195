/*
 * Turns the payloads of a platform drop into a DataObject. AusTypen asks the lookup for each MIME
 * type it knows. A URI list is decoded by Utf8, split by LiesUriListe and parsed line by line in
 * LiesZeile, which sends local file URIs to Pfade and other schemes to Adressen. Text and HTML
 * only pass through Utf8. There is no shared state, and a line that cannot be used is dropped
 * without failing the drop.
 */
#include "ui/hosts/ziehformate.h"

#include <uriparser/Uri.h>

#include <cstring>

#include "base/ascii.h"
#include "base/fehler.h"
#include "base/text.h"
#include "ui/input/datei.h"

namespace ostrel::ui {

namespace {

std::string_view Teil(const UriTextRangeA& t) {
  if (!t.first || !t.afterLast) return {};
  return std::string_view(t.first, std::size_t(t.afterLast - t.first));
}

// Unescapes one %XX-encoded piece; uriparser's own unescaping stops at a decoded zero.
std::string Entschluessele(std::string_view roh) {
  // A '%' without two hex digits after it stays as it is: "a%20b%2" becomes "a b%2".
  std::string aus;
  aus.reserve(roh.size());
  for (std::size_t i = 0; i < roh.size(); ++i) {
    if (roh[i] == '%' && i + 2 < roh.size() && IstHexZiffer(roh[i + 1]) && IstHexZiffer(roh[i + 2])) {
      aus += char(HexWert(roh[i + 1]) << 4 | HexWert(roh[i + 2]));
      i += 2;
    } else {
      aus += roh[i];
    }
  }
  return aus;
}

// The decoded local path of a file URI, or empty when it is no usable absolute path.
std::string LokalerPfad(const UriUriA& uri) {
  const bool mitAutoritaet = uri.hostText.first != nullptr;
  if (!mitAutoritaet && !uri.absolutePath) return {};
  if (!uri.pathHead) return std::string(1, '/');
  std::string pfad;
  for (const UriPathSegmentA* s = uri.pathHead; s; s = s->next) {
    pfad += '/';
    pfad += Entschluessele(Teil(s->text));
  }
  if (pfad.find('\0') != std::string::npos) return {};
  return pfad;
}

void LiesZeile(std::string_view zeile, Ziehformate::UriListe& aus) {
  UriUriA uri;
  const char* fehler = nullptr;
  if (uriParseSingleUriExA(&uri, zeile.data(), zeile.data() + zeile.size(), &fehler) != URI_SUCCESS) return;
  struct Frei {
    UriUriA* u;
    ~Frei() { uriFreeUriMembersA(u); }
  } frei{&uri};
  // The ranges in uri point into zeile, so they are valid only while the caller's string lives.
  const std::string_view schema = Teil(uri.scheme);
  if (schema.empty()) return;  // relative references are no addresses
  if (!GleichOhneFall(schema, "file")) {
    aus.Adressen.push_back(Utf8ZuUtf16(zeile));
    return;
  }
  const std::string_view host = Teil(uri.hostText);
  if (!host.empty() && !GleichOhneFall(host, "localhost")) return;
  const std::string pfad = LokalerPfad(uri);
  if (!pfad.empty()) aus.Pfade.push_back(Utf8ZuUtf16(pfad));
}

}  // namespace

std::u16string Ziehformate::Utf8(std::span<const std::uint8_t> bytes) {
  const void* null = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
  // The bytes 'a', 'b', 0, 'c' give n = 2 and so "ab".
  const std::size_t n = null ? std::size_t(static_cast<const std::uint8_t*>(null) - bytes.data()) : bytes.size();
  return Utf8ZuUtf16(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

Ziehformate::UriListe Ziehformate::LiesUriListe(std::u16string_view text) {
  UriListe aus;
  std::size_t zeilen = 0;
  // Blank and comment lines count towards the limit too, which bounds the work and not just the
  // results. With <= an end position equal to the size is still read, as one last empty line.
  for (std::size_t anfang = 0; anfang <= text.size() && zeilen < HoechstensZeilen; ++zeilen) {
    std::size_t ende = text.find(u'\n', anfang);
    if (ende == std::u16string_view::npos) ende = text.size();
    const std::u16string zeile = Trimme(text.substr(anfang, ende - anfang));
    anfang = ende + 1;
    if (zeile.empty() || zeile.front() == u'#') continue;
    LiesZeile(Utf16ZuUtf8(zeile), aus);
  }
  return aus;
}

std::shared_ptr<DataObject> Ziehformate::AusTypen(const Typsuche& typen) {
  if (!typen) throw NullArgumentFehler("typen");
  auto daten = std::make_shared<DataObject>();
  std::span<const std::uint8_t> nutzlast;
  if (typen(TypUriListe, nutzlast)) {
    const UriListe liste = LiesUriListe(Utf8(nutzlast));
    if (!liste.Pfade.empty()) {
      // The same paths are stored as strings and as file items, so a target can read whichever
      // form it knows.
      daten->SetFiles(liste.Pfade);
      std::vector<DateiPtr> dateien;
      dateien.reserve(liste.Pfade.size());
      for (const auto& p : liste.Pfade) dateien.push_back(std::make_shared<Pfaddatei>(p));
      daten->SetDateien(dateien);
    }
    if (!liste.Adressen.empty()) daten->SetAdressen(liste.Adressen);
  }
  for (std::string_view typ : TextTypen) {
    if (typen(typ, nutzlast)) {
      daten->SetText(Utf8(nutzlast));
      // The first type offered wins even when its payload is empty.
      break;
    }
  }
  if (typen(TypHtml, nutzlast)) daten->SetData(DataObject::FormatHtml, Utf8(nutzlast));
  return daten;
}

}  // namespace ostrel::ui
