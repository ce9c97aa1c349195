/*
 * Checks how offered payloads, looked up by type name, become one data object. A URI list is split
 * into local paths and other addresses, and the text is taken from the preferred type on offer.
 * Angebot plays the offering side, and AusTypen queries it through the lookup function it
 * supplies.
 */
#include "ui/hosts/ziehformate.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <string>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {
namespace {

using Texte = std::vector<std::u16string>;

TEST(ZiehformateUriListe, PathsAddressesAndSkippedLines) {
  struct Fall {
    const char* name;
    std::u16string text;
    Texte pfade, adressen;
  };
  // A file address becomes a path only with an empty host or localhost, in upper or lower case,
  // and after percent decoding. A line that fails is skipped alone: "a%00b" decodes to a zero byte
  // and is dropped, yet /tmp/c behind it is still read.
  const Fall faelle[] = {
      {"Kommentar, Leerzeile, localhost, Web",
       u"# von der Ablage\r\n\r\nfile://localhost/home/a/Bericht.pdf\r\nhttps://ostrel.example/x?y=1\r\n",
       {u"/home/a/Bericht.pdf"},
       {u"https://ostrel.example/x?y=1"}},
      {"leerer Host, Prozente", u"file:///tmp/mit%20Leer/%C3%BC.txt", {u"/tmp/mit Leer/ü.txt"}, {}},
      {"Gross geschrieben", u"FILE://LocalHost/etc/hosts", {u"/etc/hosts"}, {}},
      {"anderer Host", u"file://server/freigabe/a.txt", {}, {}},
      {"Nullbyte im Pfad", u"file:///tmp/a%00b\nfile:///tmp/c", {u"/tmp/c"}, {}},
      {"ohne Schema", u"/tmp/a\nkein uri\nrelativ/pfad", {}, {}},
      {"Leerraum drum herum", u"  \tmailto:a@b.example  \n", {}, {u"mailto:a@b.example"}},
      {"kein absoluter Pfad", u"file:relativ.txt", {}, {}},
      {"ungueltige Zeichen", u"http://a b/", {}, {}},
  };
  for (const auto& f : faelle) {
    const auto liste = Ziehformate::LiesUriListe(f.text);
    EXPECT_EQ(liste.Pfade, f.pfade) << f.name;
    EXPECT_EQ(liste.Adressen, f.adressen) << f.name;
  }
}

TEST(ZiehformateUriListe, ReadsAtMostTenThousandLines) {
  std::u16string text;
  // The lines run from 0 to 10000, one more than the limit, so the last path kept is /d/9999.
  for (int i = 0; i < 10'001; ++i) text += u"file:///d/" + Utf8ZuUtf16(std::to_string(i)) + u"\n";
  const auto liste = Ziehformate::LiesUriListe(text);
  ASSERT_EQ(liste.Pfade.size(), 10'000u);
  EXPECT_EQ(liste.Pfade.back(), u"/d/9999");
}

struct Angebot {
  std::map<std::string, std::string, std::less<>> typen;
  // The function captures this and hands out views into the stored strings. The Angebot must
  // outlive it, and an entry must not change while its payload is being read.
  Ziehformate::Typsuche Suche() const {
    return [this](std::string_view typ, std::span<const std::uint8_t>& nutzlast) {
      auto it = typen.find(typ);
      if (it == typen.end()) return false;
      nutzlast = {reinterpret_cast<const std::uint8_t*>(it->second.data()), it->second.size()};
      return true;
    };
  }
};

TEST(ZiehformateAusTypen, FilesAddressesTextAndHtml) {
  Angebot a;
  a.typen["text/uri-list"] = "file:///home/a/x.txt\nhttps://ostrel.example/\n";
  a.typen["text/plain"] = "schlicht";
  a.typen["UTF8_STRING"] = "utf8";
  // The explicit length of 16 keeps the zero byte and "Rest" in the payload; the decoded text ends
  // at the zero byte.
  a.typen["text/html"] = std::string("<b>fett</b>\0Rest", 16);
  const auto d = Ziehformate::AusTypen(a.Suche());
  ASSERT_NE(d->GetFiles(), nullptr);
  EXPECT_EQ(*d->GetFiles(), Texte{u"/home/a/x.txt"});
  ASSERT_NE(d->GetDateien(), nullptr);
  ASSERT_EQ(d->GetDateien()->size(), 1u);
  EXPECT_EQ(*(*d->GetDateien())[0]->get_Pfad(), u"/home/a/x.txt");
  EXPECT_EQ(*d->GetAdressen(), Texte{u"https://ostrel.example/"});
  EXPECT_EQ(d->GetText(), u"utf8");  // UTF8_STRING before text/plain
  EXPECT_EQ(std::any_cast<std::u16string>(d->GetData(u"text/html")), u"<b>fett</b>");

  // The type that names its charset goes before UTF8_STRING, which is still on offer here.
  a.typen["text/plain;charset=utf-8"] = std::string("zuerst\0danach", 13);
  EXPECT_EQ(Ziehformate::AusTypen(a.Suche())->GetText(), u"zuerst");
}

// The list is on offer, but its comment and its foreign host yield neither path nor address. The
// object then has no entry at all, not an entry with an empty list.
TEST(ZiehformateAusTypen, NothingOfferedGivesAnEmptyObject) {
  Angebot a;
  a.typen["text/uri-list"] = "# nur ein Kommentar\nfile://anderer/x\n";
  const auto d = Ziehformate::AusTypen(a.Suche());
  EXPECT_EQ(d->get_Anzahl(), 0u);
  EXPECT_THROW(Ziehformate::AusTypen(nullptr), NullArgumentFehler);
  EXPECT_EQ(Ziehformate::Utf8({}), u"");
}

}  // namespace
}  // namespace ostrel::ui
