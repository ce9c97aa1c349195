// The text shown for a link target: plain links, international hosts (punycode from the
// idn2 tool, made at build time), a user part that spells another host, an IPv4 host
// with a user part, relative and broken targets shown as written.
#include <gtest/gtest.h>

#include "idn_erwartet.h"
#include "base/text.h"
#include "ui/controls/hyperlink.h"

namespace ostrel::ui {
namespace {

std::u16string U(std::string_view s) { return Utf8ZuUtf16(s); }

TEST(Hyperlink, Zieladresse) {
  struct Fall {
    const char* uri;
    std::string erwartet;
  };
  const std::vector<Fall> faelle = {
      {"https://www.ostrel.example/hilfe?x=1#teil", "https://www.ostrel.example/hilfe?x=1#teil"},
      {"HTTP://Www.Ostrel.Example", "http://www.ostrel.example/"},
      {"http://ostrel.example:80/a/./b/../c", "http://ostrel.example/a/c"},
      {"http://ostrel.example:8080/a b", "http://ostrel.example:8080/a%20b"},
      {"https://bücher.de/regal", std::string("https://") + IDN_BUECHER + "/regal"},
      {"https://straße.de/", std::string("https://") + IDN_FASS + "/"},
      {"https://www.bank.de@evil.example/login", "Host evil.example: https://www.bank.de@evil.example/login"},
      {"https://www.bank.de@bänk.example/", std::string("Host ") + IDN_BANK + ": https://www.bank.de@" + IDN_BANK + "/"},
      {"http://nutzer@192.168.0.1/", "Host 192.168.0.1: http://nutzer@192.168.0.1/"},
      {"mailto:hilfe@ostrel.example", "mailto:hilfe@ostrel.example"},
      {"hilfe/seite.html", "hilfe/seite.html"},
      {"/hilfe/seite.html", "/hilfe/seite.html"},
      {"", ""},
      {"http://[::1", "http://[::1"},
      {"http://exa mple.de/", "http://exa mple.de/"},
  };
  for (const auto& f : faelle) EXPECT_EQ(Utf16ZuUtf8(Hyperlink::Zieladresse(U(f.uri))), f.erwartet) << f.uri;
}

}  // namespace
}  // namespace ostrel::ui
