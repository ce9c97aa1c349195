#pragma once
// The MIME-typed payloads a platform offers for a drop, made into a DataObject: a URI
// list gives local file paths (as paths and as file items) and web addresses, plain
// text and HTML give text entries. Every payload is UTF-8 and ends at its first zero
// byte, or at its end when it has none.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/input/data_object.h"

namespace ostrel::ui {

class Ziehformate {
 public:
  static constexpr std::size_t HoechstensZeilen = 10'000;

  static constexpr std::string_view TypUriListe = "text/uri-list";
  // Text comes from the first of these that is offered.
  static constexpr std::string_view TextTypen[3] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
  static constexpr std::string_view TypHtml = "text/html";

  // Sets `nutzlast` and returns true when the type is offered.
  using Typsuche = std::function<bool(std::string_view typ, std::span<const std::uint8_t>& nutzlast)>;

  struct UriListe {
    std::vector<std::u16string> Pfade;    // local paths of file URIs
    std::vector<std::u16string> Adressen;  // every other absolute URI, as written
  };

  // NullArgumentFehler "typen" for an empty lookup.
  static std::shared_ptr<DataObject> AusTypen(const Typsuche& typen);
  // At most the first HoechstensZeilen lines; blank lines, "#" comments and lines that
  // are no absolute URI are skipped, and so are file URIs naming another host than
  // "localhost" and file URIs whose decoded path is not absolute or holds a zero byte
  // (no file name can hold one, and a path cut there would name another file).
  static UriListe LiesUriListe(std::u16string_view text);
  // The bytes up to the first zero byte; ill-formed pieces read as U+FFFD.
  static std::u16string Utf8(std::span<const std::uint8_t> bytes);
};

}  // namespace ostrel::ui
