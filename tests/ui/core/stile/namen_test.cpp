// Element names: the "Name" rule by Unicode category (against python3's unicodedata)
// and FindName through the containers that own or pass on names.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/text.h"
#include "tests/ui/core/stile/stil_hilfen.h"

namespace ostrel::ui {
namespace {

using namespace test;

TEST(Namen, Regeltabelle) {
  struct Fall {
    std::u16string name;
    bool gueltig;
  };
  const Fall faelle[] = {
      {u"", true},           {u"a1", true},     {u"_abc", true},     {u"\u00E4", true},  {u"_", true},
      {u"x\u0663", true},    // a decimal digit of another script
      {u"a\u0308", false},   // combining mark
      {u"1a", false},        {u"a-b", false},   {u"a b", false},     {u" a", false},     {u"\u2160", false},  // Nl
      {std::u16string(u"a") + char16_t(0xD800), false},  // lone surrogate
      {u"\U0001D400x", true},  // a letter beyond the BMP
  };
  for (const auto& f : faelle) EXPECT_EQ(FrameworkElement::IstName(f.name), f.gueltig) << Utf16ZuUtf8(f.name);

  auto e = std::make_shared<Feld>();
  EXPECT_EQ(FehlerText([&] { e->SetValue(FrameworkElement::NameProperty, std::u16string(u"1a")); }),
            "Der Wert „1a“ ist für FrameworkElement.Name ungültig.");
  e->SetValue(FrameworkElement::NameProperty, std::optional<std::u16string>());
}

TEST(Namen, JedeKategorieWiePythonsUnicodedata) {
  std::ifstream ein(OSTREL_NAMEN_MODELL);
  ASSERT_TRUE(ein) << OSTREL_NAMEN_MODELL;
  std::string zeile;
  int geprueft = 0;
  while (std::getline(ein, zeile)) {
    if (zeile.empty() || zeile[0] == '#') continue;
    std::istringstream z(zeile);
    std::string hex, kategorie;
    z >> hex >> kategorie;
    const auto c = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    const bool buchstabe = kategorie[0] == 'L';
    const bool ziffer = kategorie == "Nd";
    std::u16string allein, dahinter = u"a";
    HaengeAn(allein, c);
    HaengeAn(dahinter, c);
    const bool unterstrich = c == U'_';
    EXPECT_EQ(FrameworkElement::IstName(allein), buchstabe || unterstrich) << hex << " " << kategorie;
    EXPECT_EQ(FrameworkElement::IstName(dahinter), buchstabe || ziffer || unterstrich) << hex << " " << kategorie;
    ++geprueft;
  }
  EXPECT_GT(geprueft, 1000);
}

TEST(Namen, FindNameDurchBenutzerteilInhaltUndAufklapp) {
  auto wurzel = Mit<Schlicht>(u"wurzel");
  auto teil = Mit<Benutzerteil>(u"teil");
  auto innen = Mit<Feld>(u"innen");
  wurzel->AddVisualChild(teil.get());
  teil->AddVisualChild(innen.get());
  EXPECT_EQ(wurzel->FindName(u"wurzel"), wurzel.get());
  EXPECT_EQ(wurzel->FindName(u"teil"), teil.get());
  EXPECT_EQ(wurzel->FindName(u"innen"), nullptr);  // the user control's own names
  EXPECT_EQ(teil->FindName(u"innen"), innen.get());
  EXPECT_EQ(wurzel->FindName(u""), nullptr);

  // The content of a content control before any template, and a popup's child.
  auto inhalt = Mit<Inhaltsteil>(u"huelle");
  inhalt->inhalt = Mit<Feld>(u"inhalt");
  auto aufklapp = Mit<Aufklapp>(u"aufklapp");
  aufklapp->kind = Mit<Feld>(u"kind");
  wurzel->AddVisualChild(inhalt.get());
  wurzel->AddVisualChild(aufklapp.get());
  EXPECT_EQ(wurzel->FindName(u"inhalt"), inhalt->inhalt.get());
  EXPECT_EQ(wurzel->FindName(u"kind"), aufklapp->kind.get());

  // Visual children are searched in order, depth first.
  auto zwei = Mit<Feld>(u"doppelt");
  auto eins = Mit<Feld>(u"doppelt");
  auto tief = Mit<Feld>(u"tief");
  auto baum = Mit<Schlicht>(u"baum");
  baum->AddVisualChild(tief.get());
  tief->AddVisualChild(eins.get());
  baum->AddVisualChild(zwei.get());
  EXPECT_EQ(baum->FindName(u"doppelt"), eins.get());
}

}  // namespace
}  // namespace ostrel::ui
