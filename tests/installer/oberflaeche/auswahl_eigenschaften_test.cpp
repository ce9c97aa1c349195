// The selection page over generated catalogues with the real choice behind it: after any
// sequence of ticks, card clicks and search texts the marks are the choice's, the
// details and the total are what a plain model renders, and exactly the matches show.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <cctype>

#include "installer/oberflaeche/bausteine.h"
#include "tests/installer/oberflaeche/bank.h"
#include "ui/controls/card.h"

namespace ostrel::installer::test {
namespace {

// Both lists are copied into the page's shared vectors, so the test keeps its own plain data to
// compare with.
struct Katalogdaten {
  std::vector<setup::PluginEintrag> plugins;  // sorted by id
  std::vector<setup::Arbeitslast> lasten;
};

// Length runs from `von` up to but not including `bis`: Text(1, 6, …) gives 1 to 5 characters,
// Text(0, 3, …) gives 0 to 2.
rc::Gen<std::string> Text(std::size_t von, std::size_t bis, const std::string& zeichen) {
  return rc::gen::exec([=] {
    return *rc::gen::container<std::string>(*rc::gen::inRange<std::size_t>(von, bis), rc::gen::elementOf(zeichen));
  });
}

// Few letters in both cases plus a blank, so names repeat, differ only by case or are all blanks;
// lookups therefore go by id.
rc::Gen<std::string> Name() { return Text(1, 6, "abAB xyZ"); }

// Builds 1 to 8 plugins and 1 to 4 workloads; a plugin may belong to several workloads or to none.
rc::Gen<Katalogdaten> Katalog() {
  return rc::gen::exec([] {
    Katalogdaten k;
    const int n = *rc::gen::inRange(1, 9);
    for (int i = 0; i < n; ++i) {
      setup::PluginEintrag p;
      p.Id = "p" + std::to_string(i);
      p.Name = *Name();
      p.Beschreibung = "B" + std::to_string(i);
      p.Fassung = "1.0.0";
      std::vector<std::string> abh;
      // A plugin needs only plugins with a lower index, so there are no cycles: p2 can need p0 and
      // p1, each with a chance of one in four.
      for (int j = 0; j < i; ++j)
        if (*rc::gen::inRange(0, 4) == 0) abh.push_back("p" + std::to_string(j));
      std::sort(abh.begin(), abh.end());
      p.Abhaengigkeiten = std::make_shared<const std::vector<std::string>>(abh);
      k.plugins.push_back(p);
    }
    // The order is by text, not number. It matches creation order only while the indexes have one
    // digit; "p10" would sort before "p2".
    std::sort(k.plugins.begin(), k.plugins.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
    const int m = *rc::gen::inRange(1, 5);
    for (int i = 0; i < m; ++i) {
      setup::Arbeitslast l;
      l.Id = i == 0 ? "grundausstattung" : "last" + std::to_string(i);
      l.Name = "Last " + std::to_string(i);
      l.Vorgewaehlt = *rc::gen::arbitrary<bool>();
      std::vector<std::string> ps;
      for (const auto& p : k.plugins)
        if (*rc::gen::inRange(0, 3) == 0) ps.push_back(p.Id);
      l.Plugins = std::make_shared<const std::vector<std::string>>(ps);
      k.lasten.push_back(l);
    }
    return k;
  });
}

// Takes copies, so lowering leaves the caller's strings alone. An empty `teil` is found in every
// text.
bool EnthaeltOhneFall(std::string text, std::string teil) {
  auto klein = [](std::string& s) {
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  klein(text);
  klein(teil);
  return text.find(teil) != std::string::npos;
}

class AuswahlEigenschaften : public Seitenbank {};

// One window serves all generated cases; each case builds its own page and choice, so no ticks
// carry over.
TEST_F(AuswahlEigenschaften, MarksDetailsTotalAndSearchFollowTheChoice) {
  auto f = Oeffne(Eigene({"--quelle", h.Pfad() + "/keine"}));
  const bool ok = rc::check([&] {
    const Katalogdaten daten = *Katalog();
    auto inhalt = std::make_shared<setup::Quelleninhalt>();
    inhalt->Fassung = "1.0.0.1";
    inhalt->Katalog = std::make_shared<const std::vector<setup::PluginEintrag>>(daten.plugins);
    inhalt->Lasten = std::make_shared<const std::vector<setup::Arbeitslast>>(daten.lasten);
    // The page and the test share this object. The test only reads it, so every change to it after
    // this comes through the page.
    std::shared_ptr<setup::Komponentenwahl> wahl = setup::Komponentenwahl::Vorgabe(inhalt->Lasten, inhalt->Katalog);
    auto seite = std::make_shared<AuswahlSeite>(f.get(), inhalt, wahl, false);
    std::string suche;

    const int schritte = *rc::gen::inRange(0, 12);
    for (int s = 0; s < schritte; ++s) {
      switch (*rc::gen::inRange(0, 3)) {
        case 0: {  // a component box ticked or unticked
          const auto& p = *rc::gen::elementOf(daten.plugins);
          auto& k = *seite->get_KomponentenKaesten().at(p.Id);
          // set_IsChecked is called from code, so the test itself must skip disabled boxes as a
          // user would have to. Boxes hidden by the search are still toggled.
          if (k.GetValue(ui::UIElement::IsEnabledProperty)) k.set_IsChecked(!(k.get_IsChecked() == true));
          break;
        }
        case 1: {  // a card clicked
          const auto& l = *rc::gen::elementOf(daten.lasten);
          // Calls the handler directly, without pointer input or layout; cards of fixed workloads
          // are clicked too.
          static_cast<ui::Card&>(*seite->get_Karten().at(l.Id)).OnClick();
          break;
        }
        default:
          // Each search replaces the last, and an empty one ends it. "0" and "p" are included so
          // that ids can match, not just names.
          suche = *Text(0, 3, "abAB0p");
          seite->Suche(UiText(suche));
      }
    }

    // Marks: the choice's.
    for (const auto& l : daten.lasten) {
      const auto& k = *seite->get_KachelKaesten().at(l.Id);
      // Comparing with a filled optional also rejects a box left in the undetermined state.
      RC_ASSERT(k.get_IsChecked() == std::optional<bool>(wahl->get_GewaehlteLasten().count(l.Id) > 0));
      RC_ASSERT(k.GetValue(ui::UIElement::IsEnabledProperty) == !wahl->IstFest(l.Id));
    }
    for (const auto& p : daten.plugins) {
      const setup::PluginStand st = wahl->Stand(p.Id);
      const auto& k = *seite->get_KomponentenKaesten().at(p.Id);
      RC_ASSERT(k.get_IsChecked() == std::optional<bool>(st.Installiert));
      RC_ASSERT(k.GetValue(ui::UIElement::IsEnabledProperty) == !st.Gesperrt);
      RC_ASSERT(st.Installiert == (wahl->get_Plugins().count(p.Id) > 0));
    }
    // Details: a plain rendering of the choice.
    auto name = [&](const std::string& id) {
      for (const auto& p : daten.plugins)
        if (p.Id == id) return p.Name;
      return id;
    };
    std::vector<std::string> modell;
    std::set<std::string> gelistet;
    for (const auto& l : daten.lasten) {
      if (!wahl->get_GewaehlteLasten().count(l.Id)) continue;
      modell.push_back("▾ " + l.Name);
      for (const auto& p : *l.Plugins) {
        // Recorded even when the plugin is not chosen, which does no harm since the section below
        // walks chosen plugins only. A plugin in two chosen workloads is listed under both.
        gelistet.insert(p);
        if (wahl->get_Plugins().count(p)) modell.push_back("    ✓ " + name(p));
      }
    }
    bool kopf = false;
    for (const auto& p : wahl->get_Plugins()) {  // ids are plain ASCII: byte order is ordinal
      if (gelistet.count(p)) continue;
      // The heading comes just before the first unlisted plugin, so it is missing when the
      // workloads cover everything chosen.
      if (!kopf) modell.push_back("▾ Einzelne Komponenten");
      kopf = true;
      std::string z = "    ✓ " + name(p);
      const auto st = wahl->Stand(p);
      if (st.Gesperrt) {
        std::vector<std::string> n;
        // Names keep the order of GebrauchtVon: a locked "xy" needed by "aB" and "Z", in that
        // order, gives "    ✓ xy (für aB, Z)".
        for (const auto& g : *st.GebrauchtVon) n.push_back(name(g));
        z += " (für " + Verkette(n, ", ") + ")";
      }
      modell.push_back(z);
    }
    std::vector<std::string> gezeigt;
    auto& kinder = seite->get_Details().get_Children();
    for (std::int32_t i = 0; i < kinder.get_Count(); ++i) gezeigt.push_back(Utf16ZuUtf8(TextVon(*kinder.get_Item(i))));
    RC_ASSERT(gezeigt == modell);
    // The amount comes from the page's own get_Bedarf, so this checks that the line is current and
    // formatted, not the sizes behind it.
    RC_ASSERT(Utf16ZuUtf8(seite->get_Gesamt().GetValue(ui::TextBlock::TextProperty)) ==
              "Benötigt: " + Umgebung::Groesse(seite->get_Bedarf().Fuer(wahl->get_Plugins())));
    // Search: exactly the matches show.
    for (const auto& p : daten.plugins) {
      const bool sichtbar = seite->get_KomponentenKaesten().at(p.Id)->GetValue(ui::Visual::VisibilityProperty) ==
                            ui::Visibility::Visible;
      // Either name or id is enough: "P0" is not generated, but "p0" finds plugin p0 whatever its
      // name, and "ab" finds "xAB".
      RC_ASSERT(sichtbar == (suche.empty() || EnthaeltOhneFall(p.Name, suche) || EnthaeltOhneFall(p.Id, suche)));
    }
  });
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace ostrel::installer::test
