// The default texts: the German table in use, the other three tables complete, keys
// beyond the table, the language code.
#include <gtest/gtest.h>

#include "ui/input/standardtexte.h"

namespace ostrel::ui {
namespace {

TEST(Standardtexte, DeutscheTexteUndRandfaelle) {
  struct Fall {
    Standardtext schluessel;
    const char16_t* text;
  };
  for (const auto& f : {Fall{Standardtext::Ok, u"OK"}, Fall{Standardtext::Schliessen, u"Schliessen"},
                        Fall{Standardtext::Einfuegemodus, u"Einfügen"}, Fall{Standardtext::Einfuegen, u"Einfügen"},
                        Fall{Standardtext::VerlaufEinfuegen, u"Einfügen"},
                        Fall{Standardtext::UngueltigerWert, u"„{0}“ ist kein gültiger Wert."},
                        Fall{Standardtext::Zweigbaum, u"Branchen und Tags"}})
    EXPECT_EQ(Standardtexte::Text(f.schluessel), f.text) << static_cast<int>(f.schluessel);
  EXPECT_EQ(static_cast<int>(Standardtext::Zweigbaum), 247);
  for (int v : {248, 255}) EXPECT_EQ(Standardtexte::Text(static_cast<Standardtext>(v)), u"") << v;
  EXPECT_EQ(Standardtexte::get_Sprache(), u"de");
}

TEST(Standardtexte, AndereSprachenVollstaendig) {
  struct Zeile {
    Standardtext schluessel;
    const char16_t *en, *fr, *it;
  };
  const Zeile gedruckt[] = {
      {Standardtext::Beenden, u"Abort", u"Abandonner", u"Interrompi"},
      {Standardtext::Tageszeit, u"AM/PM", u"AM/PM", u"AM/PM"},
      {Standardtext::Suchfeld, u"search box", u"zone de recherche", u"casella di ricerca"},
      {Standardtext::GanttWoche, u"W{0}", u"S{0}", u"S{0}"},
      {Standardtext::GanttQuartal, u"Q{0}", u"T{0}", u"T{0}"},
      {Standardtext::Minimieren, u"Minimize", u"Réduire", u"Riduci a icona"},
      {Standardtext::UngueltigerWert, u"\"{0}\" is not a valid value.", u"« {0} » n'est pas une valeur valide.",
       u"«{0}» non è un valore valido."},
  };
  for (const auto& z : gedruckt) {
    EXPECT_EQ(Standardtexte::TextIn(1, z.schluessel), z.en);
    EXPECT_EQ(Standardtexte::TextIn(2, z.schluessel), z.fr);
    EXPECT_EQ(Standardtexte::TextIn(3, z.schluessel), z.it);
  }
  // Every entry of every table is there, and a pattern keeps its placeholders.
  for (std::size_t s = 0; s < 4; ++s) {
    for (std::size_t k = 0; k < Standardtexte::Anzahl; ++k) {
      const auto schluessel = static_cast<Standardtext>(k);
      const auto text = Standardtexte::TextIn(s, schluessel);
      EXPECT_FALSE(text.empty()) << s << " " << k;
      for (const char16_t* p : {u"{0}", u"{1}", u"{2}", u"{3}"})
        EXPECT_EQ(text.find(p) == std::u16string_view::npos,
                  Standardtexte::TextIn(0, schluessel).find(p) == std::u16string_view::npos)
            << s << " " << k;
    }
  }
  EXPECT_EQ(Standardtexte::TextIn(4, Standardtext::Ok), u"");
}

}  // namespace
}  // namespace ostrel::ui
