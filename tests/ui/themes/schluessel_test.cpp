// Every key of both Fluent variants as published: value and type, the very brush object
// where an entry takes another's, the four keys left out, the empty focus-border brush;
// the holders' key lists; keys found by identity, through both holders and from an
// element without theme or resources.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/ui/themes/erwartung.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/border.h"
#include "ui/controls/card.h"
#include "ui/controls/symbole.h"
#include "ui/themes/fluent.h"
#include "ui/themes/gestalt.h"
#include "ui/controls/theme_schluessel.h"

namespace ostrel::ui {
namespace {

using test::Art;
using test::Erwartung;
using test::Erwartungen;

// Casts a key from the untyped lists to its typed form, or yields null when its value type is
// another one. The tests use it both as the type check and to get the typed key that TryGet needs.
template <class T>
const RessourcenSchluessel<T>* Als(const RessourcenSchluesselBasis* k) {
  return dynamic_cast<const RessourcenSchluessel<T>*>(k);
}

// Packs a solid brush's colour into one word, alpha highest: A=FF, R=10, G=20, B=30 gives
// 0xFF102030, the form the expectation rows use. A null brush also fails the cast and takes the
// marker value, so nothing is dereferenced.
std::uint32_t Wort(const graphics::BrushPtr& p) {
  const auto* voll = dynamic_cast<const graphics::SolidColorBrush*>(p.get());
  if (!voll) return 0x12345678;  // not a solid brush: never an expected colour
  const auto c = voll->get_Color();
  return std::uint32_t(c.A) << 24 | std::uint32_t(c.R) << 16 | std::uint32_t(c.G) << 8 | c.B;
}

// Narrows the UTF-16 name one unit at a time, which keeps ASCII readable. It serves failure
// messages, never a comparison.
std::string Name(const Erwartung& e) { return std::string(e.name.begin(), e.name.end()); }

// Found anywhere under any of the key's possible types.
bool Gefunden(const ResourceDictionary& d, const RessourcenSchluesselBasis* k) {
  // The typed lookup needs the key's exact type, so each candidate is tried in turn. The value
  // found is dropped, since the answer is whether an entry exists.
  if (auto* s = Als<const graphics::Brush>(k)) { graphics::BrushPtr p; return d.TryGet(s, p); }
  if (auto* s = Als<double>(k)) { double x; return d.TryGet(s, x); }
  if (auto* s = Als<const std::u16string>(k)) { std::shared_ptr<const std::u16string> x; return d.TryGet(s, x); }
  // A key of another type cannot be looked up here. Returning true makes the caller's EXPECT_FALSE
  // fail too, so such a row can't pass as absent.
  ADD_FAILURE() << "unerwartete Art";
  return true;
}

// Checks one variant in three passes: each row against the dictionary, the holders' lists against
// the rows, then which keys share a brush object. It returns void because the ASSERT macros leave
// the function on failure; the later passes therefore run only when every asserted lookup has
// succeeded.
void PruefeVariante(bool dunkel) {
  const ThemePtr& theme = dunkel ? Fluent::Standardtheme(true) : Fluent::get_Hell();
  const ResourceDictionary& d = theme->get_Woerterbuch();
  // Maps each key to its row for the passes below. It keeps row addresses beyond the loop, so it
  // relies on Erwartungen() handing out a table that outlives the call.
  std::map<const RessourcenSchluesselBasis*, const Erwartung*> zeilen;
  for (const auto& e : Erwartungen()) {
    SCOPED_TRACE(Name(e) + (dunkel ? " dunkel" : " hell"));
    ASSERT_NE(e.schluessel, nullptr);
    EXPECT_EQ(e.schluessel->get_Name(), e.name);
    // emplace refuses a key that is already present, so a second row for the same key object is
    // reported here.
    EXPECT_TRUE(zeilen.emplace(e.schluessel, &e).second) << "doppelt";
    const auto& w = e.wert.v;
    switch (e.art) {
      case Art::Farbe:
      case Art::Leer: {
        auto* k = Als<const graphics::Brush>(e.schluessel);
        ASSERT_NE(k, nullptr);
        graphics::BrushPtr p;
        ASSERT_TRUE(d.TryGet(k, p));
        // An empty entry is present with a null value: TryGet has to succeed and still deliver no
        // brush. That differs from Fehlt, where the lookup itself has to fail.
        if (e.art == Art::Leer) {
          EXPECT_EQ(p, nullptr);
          break;
        }
        EXPECT_EQ(Wort(p), dunkel ? e.dunkel : e.hell) << std::hex << Wort(p);
        // Equal colour is not enough where a row names a source key: both keys must yield the same
        // object, so the pointers are compared.
        if (e.wie) {
          graphics::BrushPtr quelle;
          ASSERT_TRUE(d.TryGet(Als<const graphics::Brush>(e.wie), quelle));
          EXPECT_EQ(p.get(), quelle.get()) << "nicht derselbe Pinsel wie " << std::string(e.wie->get_Name().begin(), e.wie->get_Name().end());
        }
        break;
      }
      case Art::Fehlt: EXPECT_FALSE(Gefunden(d, e.schluessel)); break;
      case Art::Zahl: {
        auto* k = Als<double>(e.schluessel);
        ASSERT_NE(k, nullptr);
        double x = -1;
        ASSERT_TRUE(d.TryGet(k, x));
        EXPECT_EQ(x, w[0]);
        break;
      }
      case Art::Ganz: {
        auto* k = Als<std::int32_t>(e.schluessel);
        ASSERT_NE(k, nullptr);
        std::int32_t x = -1;
        ASSERT_TRUE(d.TryGet(k, x));
        EXPECT_EQ(x, w[0]);
        break;
      }
      case Art::Flag: {
        auto* k = Als<bool>(e.schluessel);
        ASSERT_NE(k, nullptr);
        // Starts at the opposite of the expected flag, so a TryGet that reported success without
        // writing would be noticed: for w[0] = 1, x begins false and must become true.
        bool x = w[0] == 0;
        ASSERT_TRUE(d.TryGet(k, x));
        EXPECT_EQ(x, w[0] != 0);
        break;
      }
      case Art::Radius: {
        auto* k = Als<CornerRadius>(e.schluessel);
        ASSERT_NE(k, nullptr);
        CornerRadius x;
        ASSERT_TRUE(d.TryGet(k, x));
        EXPECT_EQ(x, CornerRadius(w[0], w[1], w[2], w[3])) << x.ToString();
        break;
      }
      case Art::Dicke: {
        auto* k = Als<Thickness>(e.schluessel);
        ASSERT_NE(k, nullptr);
        Thickness x;
        ASSERT_TRUE(d.TryGet(k, x));
        EXPECT_EQ(x, Thickness(w[0], w[1], w[2], w[3])) << x.ToString();
        break;
      }
      case Art::Geometrie: {
        auto* k = Als<const graphics::PathGeometry>(e.schluessel);
        ASSERT_NE(k, nullptr);
        graphics::GeometryPtr g;
        ASSERT_TRUE(d.TryGet(k, g));
        // For geometries the number picks the shared symbol, 1 for Kalender and any other value
        // for Uhrzeit. The comparison is by object, not by shape.
        EXPECT_EQ(g.get(), (w[0] == 1 ? Symbole::Kalender() : Symbole::Uhrzeit()).get());
        break;
      }
    }
  }
  // Every key of the three holders has its row.
  std::size_t zahl = 0;
  for (auto liste : {Fluent::Farben::Alle().get_Liste(), ThemeFarben::Alle().get_Liste(), ThemeMasse::Alle().get_Liste()})
    for (const auto* k : liste) {
      ++zahl;
      EXPECT_TRUE(zeilen.count(k)) << std::string(k->get_Name().begin(), k->get_Name().end());
    }
  // Each listed key was found among the rows above. With no key listed twice, equal counts also
  // rule out a row whose key belongs to none of the holders.
  EXPECT_EQ(zahl, zeilen.size());

  // Brush objects: shared exactly along the "same brush as" rows; every constant is new.
  const auto wurzel = [&](const RessourcenSchluesselBasis* k) {
    // Follows the source keys to the one that owns the brush: if A takes B's and B takes C's, all
    // three give C. The step limit ends the walk should rows refer to each other in a circle, and
    // at() throws if a source key has no row.
    for (int schritte = 0; zeilen.at(k)->wie && schritte < 10; ++schritte) k = zeilen.at(k)->wie;
    return k;
  };
  std::map<const graphics::Brush*, const RessourcenSchluesselBasis*> besitzer;
  for (const auto& e : Erwartungen()) {
    // Empty and absent entries have no brush object. Letting them in would make unrelated keys
    // appear to share the null pointer.
    if (e.art != Art::Farbe) continue;
    graphics::BrushPtr p;
    d.TryGet(Als<const graphics::Brush>(e.schluessel), p);
    // The first key seen with a brush records its root. For a later key with the same brush,
    // emplace keeps the old record, so the roots must agree; two unrelated keys of equal colour
    // therefore need separate objects.
    auto [it, neu] = besitzer.emplace(p.get(), wurzel(e.schluessel));
    EXPECT_EQ(it->second, wurzel(e.schluessel)) << Name(e) << " teilt einen Pinsel mit "
                                                << std::string(it->second->get_Name().begin(), it->second->get_Name().end());
  }
  // And the three text resources of the theme class.
  graphics::BrushPtr text, primaer;
  ASSERT_TRUE(d.TryGet(Theme::Textfarbe(), text));
  ASSERT_TRUE(d.TryGet(Fluent::Farben::Alle().TextPrimaer, primaer));
  EXPECT_EQ(text.get(), primaer.get());
  std::shared_ptr<const std::u16string> familie;
  ASSERT_TRUE(d.TryGet(Theme::Schriftfamilie(), familie));
  EXPECT_EQ(*familie, u"Segoe UI Variable");
  double groesse = 0;
  ASSERT_TRUE(d.TryGet(Theme::Schriftgroesse(), groesse));
  EXPECT_EQ(groesse, 14.0);
  // The text box's three brushes are the palette's own objects.
  const std::pair<const std::shared_ptr<const RessourcenSchluessel<const graphics::Brush>>*, const PinselSchluessel*>
      textfeld[] = {{&TextBoxBase::AuswahlSchluessel(), &Fluent::Farben::Alle().Akzent},
                    {&TextBoxBase::AuswahlTextSchluessel(), &Fluent::Farben::Alle().TextAufAkzent},
                    {&TextBoxBase::CaretSchluessel(), &Fluent::Farben::Alle().TextPrimaer}};
  for (const auto& [schluessel, quelle] : textfeld) {
    graphics::BrushPtr eigen, palette;
    ASSERT_TRUE(d.TryGet(*schluessel, eigen));
    ASSERT_TRUE(d.TryGet(*quelle, palette));
    EXPECT_EQ(eigen.get(), palette.get());
  }
}

TEST(FluentSchluessel, JederSchluesselBeiderVariantenWieVeroeffentlicht) {
  // A fatal assertion in the light variant leaves just that call, so the dark one is still
  // checked.
  PruefeVariante(false);
  PruefeVariante(true);
}

TEST(FluentSchluessel, ErfolgUndWarnungSindDieNeuenPinselDerLeisten) {
  for (bool dunkel : {false, true}) {
    auto t = std::make_shared<Theme>(u"Probe");
    t->set_Designart(1);
    t->set_IstDunkel(dunkel);
    auto& d = t->get_Woerterbuch();
    // The order matters: Befuelle enters the first pair of brushes, which must be read before
    // TrageFamilien puts new ones under the same keys.
    Fluent::Befuelle(d, dunkel, std::nullopt, Fluent::Schriftfamilie);
    const auto& F = ThemeFarben::Alle();
    graphics::BrushPtr erfolg, warnung, erfolgNeu, warnungNeu, hinzu;
    ASSERT_TRUE(d.TryGet(F.FluentErfolg, erfolg));
    ASSERT_TRUE(d.TryGet(F.FluentWarnung, warnung));
    Gestalt::TrageFamilien(*t);
    ASSERT_TRUE(d.TryGet(F.FluentErfolg, erfolgNeu));
    ASSERT_TRUE(d.TryGet(F.FluentWarnung, warnungNeu));
    // The old brushes are still held by erfolg and warnung, so their addresses can't be reused and
    // differing pointers really mean new objects. The colours must stay equal.
    EXPECT_NE(erfolg.get(), erfolgNeu.get());
    EXPECT_NE(warnung.get(), warnungNeu.get());
    EXPECT_EQ(Wort(erfolg), Wort(erfolgNeu));
    EXPECT_EQ(Wort(warnung), Wort(warnungNeu));
    ASSERT_TRUE(d.TryGet(F.Hinzugefuegt, hinzu));
    // Hinzugefuegt has to share the brush entered by TrageFamilien, not the earlier one of the
    // same colour.
    EXPECT_EQ(hinzu.get(), erfolgNeu.get());
  }
}

TEST(FluentSchluessel, ListenDerHalterInDeklarationsfolge) {
  // Expected number of keys per holder and value type. The sums return below: 142 + 1 = 143 for
  // ThemeFarben and 63 + 23 + 13 + 25 + 3 + 2 + 1 = 130 for ThemeMasse.
  const std::map<std::string, std::size_t> zahlen = {
      {"Fluent::Farben|Brush", 33}, {"ThemeFarben|Brush", 142}, {"ThemeFarben|bool", 1}, {"ThemeMasse|double", 63},
      {"ThemeMasse|CornerRadius", 23}, {"ThemeMasse|Thickness", 13}, {"ThemeMasse|bool", 25}, {"ThemeMasse|int", 3},
      {"ThemeMasse|PathGeometry", 2}, {"ThemeMasse|string", 1}};
  std::set<std::u16string> alleNamen;
  for (const auto& l : test::Typlisten()) {
    SCOPED_TRACE(l.halter + " " + l.typ);
    // at() throws for a pair of holder and type not in the table, so the fallback branches of the
    // two selections below see known names only.
    EXPECT_EQ(l.namen.size(), zahlen.at(l.halter + "|" + l.typ));
    const auto liste = l.halter == "Fluent::Farben" ? Fluent::Farben::Alle().get_Liste()
                       : l.halter == "ThemeFarben"  ? ThemeFarben::Alle().get_Liste()
                                                    : ThemeMasse::Alle().get_Liste();
    std::vector<std::u16string_view> vonTyp;
    for (const auto* k : liste) {
      const bool passt = l.typ == "Brush"          ? Als<const graphics::Brush>(k) != nullptr
                         : l.typ == "bool"         ? Als<bool>(k) != nullptr
                         : l.typ == "double"       ? Als<double>(k) != nullptr
                         : l.typ == "CornerRadius" ? Als<CornerRadius>(k) != nullptr
                         : l.typ == "Thickness"    ? Als<Thickness>(k) != nullptr
                         : l.typ == "int"          ? Als<std::int32_t>(k) != nullptr
                         : l.typ == "PathGeometry" ? Als<const graphics::PathGeometry>(k) != nullptr
                                                   : Als<const std::u16string>(k) != nullptr;
      if (passt) vonTyp.push_back(k->get_Name());
    }
    // Filtering keeps the list's order, so this compares sequence as well as names.
    EXPECT_EQ(vonTyp, l.namen);
    for (auto n : l.namen) EXPECT_TRUE(alleNamen.emplace(n).second) << "doppelter Name";
  }
  // Names must be unique across all holders, not just within one: 33 + 143 + 130 = 306. A type
  // list missing from Typlisten() would also show up here as a smaller total.
  EXPECT_EQ(alleNamen.size(), 33u + 143u + 130u);
  EXPECT_EQ(Fluent::Farben::Alle().get_Liste().size(), 33u);
  EXPECT_EQ(ThemeFarben::Alle().get_Liste().size(), 143u);
  EXPECT_EQ(ThemeMasse::Alle().get_Liste().size(), 130u);
}

TEST(FluentSchluessel, GefundenWirdNurMitDemSchluesselObjekt) {
  // Two keys of one name are two keys.
  const auto a = RessourcenSchluessel<double>::Neu(u"Theme.FeldHoehe");
  auto d = ResourceDictionary::Neu();
  d->Setze<double>(a, 7);
  double x = 0;
  EXPECT_TRUE(d->TryGet(a, x));
  EXPECT_FALSE(d->TryGet(ThemeMasse::Alle().FeldHoehe, x));
  // The palette keys through both holders are one object each; so is the card's.
  const auto& f = Fluent::Farben::Alle();
  const auto& t = ThemeFarben::Alle();
  EXPECT_EQ(t.FluentTextPrimaer.get(), f.TextPrimaer.get());
  EXPECT_EQ(t.FluentKnopfFlaeche.get(), f.KnopfFlaeche.get());
  const auto pinsel = Fluent::Pinsel(0xFF102030);
  // Stored through one holder's key and read back through the other's, which works because both
  // members point to the same key object.
  d->Setze<const graphics::Brush>(t.FluentAkzent, pinsel);
  graphics::BrushPtr p;
  ASSERT_TRUE(d->TryGet(f.Akzent, p));
  EXPECT_EQ(p.get(), pinsel.get());
  EXPECT_EQ(f.Rand.get(), Card::Rand().get());
  EXPECT_EQ(f.Flaeche.get(), Card::Flaeche().get());
  EXPECT_EQ(f.FlaecheUeber.get(), Card::FlaecheUeber().get());
}

TEST(FluentSchluessel, ElementOhneThemeFindetJedenGefuelltenSchluessel) {
  Fluent::Installiere();
  // This Border gets no parent, theme or dictionary of its own, so whatever it finds must come
  // from what Installiere set up beforehand.
  auto e = std::make_shared<Border>();
  for (const auto& z : Erwartungen()) {
    SCOPED_TRACE(Name(z));
    bool gefunden = false;
    const auto* k = z.schluessel;
    // Tries every value type the rows use. A key matching none leaves gefunden false, which fails
    // unless its row expects absence.
    if (auto* s = Als<const graphics::Brush>(k)) { graphics::BrushPtr p; gefunden = e->TryFindResource(s, p); }
    else if (auto* s = Als<double>(k)) { double x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<bool>(k)) { bool x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<std::int32_t>(k)) { std::int32_t x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<CornerRadius>(k)) { CornerRadius x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<Thickness>(k)) { Thickness x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<const graphics::PathGeometry>(k)) { graphics::GeometryPtr x; gefunden = e->TryFindResource(s, x); }
    else if (auto* s = Als<const std::u16string>(k)) { std::shared_ptr<const std::u16string> x; gefunden = e->TryFindResource(s, x); }
    // Rows with an empty brush count as found, because the entry exists although its value is
    // null.
    EXPECT_EQ(gefunden, z.art != Art::Fehlt);
  }
}

}  // namespace
}  // namespace ostrel::ui
