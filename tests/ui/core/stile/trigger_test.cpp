// Triggers and the live style state: activation at the trigger level, fall-back between
// triggers at one and at two levels, the cascade limit, replacing and removing a style,
// failing trigger tests, subscriptions.
#include <gtest/gtest.h>

#include "tests/ui/core/stile/stil_hilfen.h"
#include "ui/core/stil_zustand_intern.h"
#include "ui/core/style.h"

namespace ostrel::ui {
namespace {

using namespace test;

const auto kRot = RessourcenSchluessel<double>::Neu(u"rot");
const auto kBlau = RessourcenSchluessel<double>::Neu(u"blau");
// Put into no dictionary in these tests, so a setter that uses this key finds no value even while
// its trigger is active.
const auto kFehlt = RessourcenSchluessel<double>::Neu(u"fehlt");

// Builds the standard trigger of these tests: while p is true, Staerke takes the resource under k.
// The trigger is still open and can be extended or added to a style.
std::shared_ptr<Trigger> Wenn(const OstrelProperty<bool>* p, const std::shared_ptr<const RessourcenSchluessel<double>>& k) {
  auto t = std::make_shared<Trigger>();
  t->Und(p, true).Setze(Feld::StaerkeProperty, k);
  return t;
}

// An element with its own dictionary, in which rot is 10.0 and blau is 20.0. The lookups therefore
// succeed without a tree or a theme, and the number read shows which key supplied it.
struct Aufbau {
  std::shared_ptr<Feld> e = std::make_shared<Feld>();
  Aufbau() {
    auto d = ResourceDictionary::Neu();
    d->Setze(kRot, 10.0);
    d->Setze(kBlau, 20.0);
    e->set_Resources(d);
  }
};

TEST(Trigger, AktivierungSchreibtAufDerTriggerstufeUndZurueck) {
  Aufbau a;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  // The plain setter gives the base value 2.0 at the style level. The trigger writes its 10.0 one
  // level above, so both values exist at once.
  stil->Setze(Feld::StaerkeProperty, 2.0);
  stil->get_Triggers().Add(Wenn(Feld::SchalterProperty, kRot));
  a.e->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 2.0);
  a.e->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 10.0);
  a.e->ClearValue(Feld::StaerkeProperty, Vorrang::Trigger);  // the style level still holds the setter
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 2.0);
  // Deactivating must cope with a trigger level that was already cleared by hand; the base value
  // is simply still there.
  a.e->SetValue(Feld::SchalterProperty, false);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 2.0);
  a.e->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 10.0);
  EXPECT_TRUE(a.e->get_StilZustand()->get_IstAktiv(0));
  a.e->SetValue(Feld::StaerkeProperty, 7.0);  // local beats every style level
  // The trigger goes off underneath the local value, so nothing changes in what is read.
  a.e->SetValue(Feld::SchalterProperty, false);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 7.0);
}

// A handler that runs before the style's own replaces the style while a condition
// changes: the notification goes on over the handler list it took, which still holds
// the old state's handler. That handler must not reach the old state (gone) nor write
// its values; the new style's trigger speaks.
TEST(Trigger, ErsetzterStilImBedingungswechselBleibtStumm) {
  Aufbau a;
  auto alt = std::make_shared<Style>(&Feld::KlassenTyp());
  alt->get_Triggers().Add(Wenn(Feld::SchalterProperty, kRot));
  auto neu = std::make_shared<Style>(&Feld::KlassenTyp());
  neu->get_Triggers().Add(Wenn(Feld::SchalterProperty, kBlau));
  // Subscribed before the style is set, because handlers run in the order of subscription here:
  // this one has to replace the style before the style's own handler gets its turn. It acts only
  // on the change to true, so switching back later leaves the new style in place.
  Abmeldung vorher = a.e->Abonniere(Feld::SchalterProperty, [&](OstrelObject&, const bool&, const bool& jetzt) {
    if (jetzt) a.e->SetValue(FrameworkElement::StyleProperty, neu);
  });
  a.e->SetValue(FrameworkElement::StyleProperty, alt);
  // Begins recording only after the old style is applied, so the list holds just what the switch
  // of the condition causes.
  Verlauf<double> staerke(*a.e, Feld::StaerkeProperty);
  a.e->SetValue(Feld::SchalterProperty, true);
  // One change, straight to the 20.0 of the new style. A 10.0 in the list would mean that the old
  // state had still written its trigger value.
  EXPECT_EQ(staerke.werte, (std::vector<double>{20.0}));
  EXPECT_EQ(a.e->get_StilZustand()->get_Style(), neu);
  EXPECT_TRUE(a.e->get_StilZustand()->get_IstAktiv(0));
  a.e->SetValue(Feld::SchalterProperty, false);
  // The new style has no plain setter for Staerke, so switching its trigger off leads back to the
  // default 1.0.
  EXPECT_EQ(staerke.werte, (std::vector<double>{20.0, 1.0}));
}

TEST(Trigger, RueckfallAufFruehereTriggerBeiEinerUndZweiStufen) {
  // Trigger 0 finds its resource, trigger 1 (later, so preferred) does not.
  struct Fall {
    const char* name;
    bool themeStufe;  // both levels Theme (a theme style) or Style/Trigger
    bool ersterAktiv;
    double erwartet;
  };
  // With Schalter on, trigger 0 supplies 10.0 in place of the missing resource of trigger 1. With
  // Schalter off nothing but the plain setter is left, which gives 2.0, on one level as on two.
  const Fall faelle[] = {
      {"zwei Stufen, frueherer aktiv", false, true, 10.0},
      {"zwei Stufen, keiner findet", false, false, 2.0},
      {"eine Stufe, frueherer aktiv", true, true, 10.0},
      {"eine Stufe, Grundwert zurueck", true, false, 2.0},
  };
  for (const auto& f : faelle) {
    Aufbau a;
    auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
    stil->Setze(Feld::StaerkeProperty, 2.0);
    stil->get_Triggers().Add(Wenn(Feld::SchalterProperty, kRot));
    stil->get_Triggers().Add(Wenn(Feld::ZweiterProperty, kFehlt));
    a.e->SetValue(Feld::SchalterProperty, f.ersterAktiv);
    // Both conditions are set before the state is applied, so the fall-back is decided in the
    // first evaluation and not by a later change.
    a.e->SetValue(Feld::ZweiterProperty, true);
    const Vorrang stufe = f.themeStufe ? Vorrang::Theme : Vorrang::Style;
    // With a theme style the base value and the trigger value share one level. A trigger that
    // finds nothing must then put the base value back there, whereas with two levels it is enough
    // to clear the upper one.
    const Vorrang trigger = f.themeStufe ? Vorrang::Theme : Vorrang::Trigger;
    // Creates the state directly instead of setting a StyleProperty, because only this way can the
    // test choose the two levels itself.
    auto z = StilZustand::Neu(*a.e, stil, stufe, trigger);
    z->Wende();
    EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), f.erwartet) << f.name;
    if (!f.themeStufe) {
      // The trigger level alone: the fallen-back trigger value, or nothing.
      a.e->ClearValue(Feld::StaerkeProperty, Vorrang::Style);
      // With the base value out of the way, 10.0 can only come from the trigger level. The default
      // 1.0 shows that this level is empty when no trigger finds a value.
      EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), f.ersterAktiv ? 10.0 : 1.0) << f.name;
    }
    // Detaching takes back what the state wrote, so the default 1.0 must be read again in every
    // row.
    z->Loese(nullptr);
    EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 1.0) << f.name;
  }
}

TEST(Trigger, ZweiStufenLassenDenGrundwertAufDerStilstufe) {
  Aufbau a;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  stil->Setze(Feld::StaerkeProperty, 2.0);
  stil->get_Triggers().Add(Wenn(Feld::SchalterProperty, kFehlt));
  // The trigger is active from the start but its resource is missing, so the style has no value
  // for the trigger level.
  a.e->SetValue(Feld::SchalterProperty, true);
  a.e->SetValue(Feld::StaerkeProperty, 40.0, Vorrang::Trigger);  // stale trigger value
  a.e->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 2.0);  // trigger level cleared, base value stays
}

// A condition on "Schalter" that counts its tests.
class Zaehlend final : public Bedingung<void> {
 public:
  // Mutable because Gilt is const and still has to count its calls.
  mutable int tests = 0;
  Zaehlend() : Bedingung<void>(Feld::SchalterProperty) {}
  bool Gilt(const FrameworkElement& e) const override {
    ++tests;
    return e.GetValue(Feld::SchalterProperty);
  }
  Beobachtung Beobachte(WertspeicherBasis& s, const StilZustand& z) const override {
    // Leaves the observing to an ordinary condition on the same property. Both must name the same
    // property, otherwise the test would not run again when the value that it reads changes.
    return Bedingung<bool>(Feld::SchalterProperty, true).Beobachte(s, z);
  }
};

TEST(Trigger, OhneBedingungNieAktivUndEinAboJeEigenschaft) {
  Aufbau a;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  // A trigger without conditions. It must stay inactive rather than count as fulfilled because
  // nothing speaks against it.
  auto leer = std::make_shared<Trigger>();
  leer->Setze(Feld::StaerkeProperty, kRot);
  stil->get_Triggers().Add(leer);
  auto zaehlend = std::make_shared<Zaehlend>();
  auto gezaehlt = std::make_shared<Trigger>();
  // The counting condition is a type of its own, so it goes directly into the list of conditions
  // instead of through Und.
  gezaehlt->get_Bedingungen().Add(zaehlend);
  gezaehlt->Setze(Feld::StaerkeProperty, kRot);
  stil->get_Triggers().Add(gezaehlt);
  stil->get_Triggers().Add(Wenn(Feld::SchalterProperty, kBlau));
  a.e->SetValue(FrameworkElement::StyleProperty, stil);
  EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 1.0);
  EXPECT_FALSE(a.e->get_StilZustand()->get_IstAktiv(0));
  Verlauf<double> staerke(*a.e, Feld::StaerkeProperty);
  // Applying the style may already have run the test, so only the difference from this count is
  // compared.
  const int vorher = zaehlend->tests;
  a.e->SetValue(Feld::SchalterProperty, true);
  // One subscription for two conditions on the property: one evaluation.
  EXPECT_EQ(zaehlend->tests - vorher, 1);
  // Both triggers on Schalter become active in the same evaluation, yet only the final value is
  // reported: the 10.0 of the earlier one does not appear in between.
  EXPECT_EQ(staerke.werte, (std::vector<double>{20.0}));  // the later trigger wins
  EXPECT_FALSE(a.e->get_StilZustand()->get_IstAktiv(0));
}

// Two triggers that switch each other through their setters.
std::shared_ptr<Style> Schaukel() {
  // Follow it from both properties false: wieder sets Schalter to true, an then sets Zweiter to
  // true, which ends wieder and starts aus. That one sets Schalter to false, an ends, Zweiter
  // falls back to false, and the round begins again. No assignment satisfies all three triggers,
  // so only the cascade limit stops it.
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  auto an = std::make_shared<Trigger>();
  an->Und(Feld::SchalterProperty, true);
  an->get_Setters().Add(std::make_shared<Setter<bool>>(Feld::ZweiterProperty, true));
  auto aus = std::make_shared<Trigger>();
  aus->Und(Feld::ZweiterProperty, true);
  aus->get_Setters().Add(std::make_shared<Setter<bool>>(Feld::SchalterProperty, false));
  auto wieder = std::make_shared<Trigger>();
  wieder->Und(Feld::ZweiterProperty, false);
  wieder->get_Setters().Add(std::make_shared<Setter<bool>>(Feld::SchalterProperty, true));
  stil->get_Triggers().Add(an);
  stil->get_Triggers().Add(aus);
  stil->get_Triggers().Add(wieder);
  return stil;
}

// The full text with its limit of 16, expected both in the report and in the thrown error; a
// change to the limit or the wording has to be repeated here.
const std::string kKaskade =
    "Die Trigger des Styles für Feld lösen einander über 16 Stufen aus; die weitere Auswertung entfällt.";

TEST(Trigger, KaskadeEndetNach16StufenBehandeltUndUnbehandelt) {
  for (const bool behandelt : {true, false}) {
    Meldungen meldungen;
    meldungen.markiere = behandelt;
    // Element and style are new in each round, so the second round does not start from the state
    // in which the broken-off cascade left the first.
    auto e = std::make_shared<Feld>();
    auto stil = Schaukel();
    std::string fehler = "(kein Fehler)";
    try {
      // The whole cascade runs inside this one call, which is why an unhandled error comes out of
      // it.
      e->SetValue(FrameworkElement::StyleProperty, stil);
    } catch (const std::exception& x) {
      fehler = x.what();
    }
    // The limit is reported once, however many triggers were still waiting to switch.
    ASSERT_EQ(meldungen.gesehen.size(), 1u) << behandelt;
    EXPECT_EQ(MeldungVon(meldungen.gesehen[0]), kKaskade);
    EXPECT_EQ(fehler, behandelt ? "(kein Fehler)" : kKaskade);
  }
}

TEST(Trigger, ErsetzterStilMitGleicherEigenschaftMeldetKeinenZwischenwert) {
  auto e = std::make_shared<Feld>();
  auto alt = std::make_shared<Style>(&Feld::KlassenTyp());
  // The old style sets two properties and the new one only Staerke. That covers both cases of a
  // replacement: a value that is taken over by the successor and one that has to go.
  alt->Setze(Feld::StaerkeProperty, 2.0).Setze(Feld::ZahlProperty, 5);
  auto neu = std::make_shared<Style>(&Feld::KlassenTyp());
  neu->Setze(Feld::StaerkeProperty, 3.0);
  e->SetValue(FrameworkElement::StyleProperty, alt);
  Verlauf<double> staerke(*e, Feld::StaerkeProperty);
  Verlauf<std::int32_t> zahl(*e, Feld::ZahlProperty);
  e->SetValue(FrameworkElement::StyleProperty, neu);
  // Straight from 2.0 to 3.0. If the old values were removed before the new ones were written, the
  // default 1.0 would appear in between.
  EXPECT_EQ(staerke.werte, (std::vector<double>{3.0}));
  EXPECT_EQ(zahl.werte, (std::vector<std::int32_t>{0}));  // not set again: the old value goes

  // Removing the style ends its subscriptions: a former condition changes nothing.
  auto mitTrigger = std::make_shared<Style>(&Feld::KlassenTyp());
  mitTrigger->get_Triggers().Add(Wenn(Feld::SchalterProperty, kRot));
  auto d = ResourceDictionary::Neu();
  d->Setze(kRot, 10.0);
  e->set_Resources(d);
  e->SetValue(FrameworkElement::StyleProperty, mitTrigger);
  e->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 10.0);
  e->ClearValue(FrameworkElement::StyleProperty);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 1.0);
  // Off and on again, because only a change could wake a leftover subscription. One that was still
  // alive would write the 10.0 of the resource again.
  e->SetValue(Feld::SchalterProperty, false);
  e->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(e->GetValue(Feld::StaerkeProperty), 1.0);
}

// A condition whose test throws.
class Wirft final : public Bedingung<void> {
 public:
  Wirft() : Bedingung<void>(Feld::SchalterProperty) {}
  // Throws on every evaluation, while observing the property works as usual, so the failure lies
  // in the test alone and not in the subscription.
  bool Gilt(const FrameworkElement&) const override { throw UngueltigeOperation("Bedingung kaputt"); }
  Beobachtung Beobachte(WertspeicherBasis& s, const StilZustand& z) const override {
    return Bedingung<bool>(Feld::SchalterProperty, true).Beobachte(s, z);
  }
};

TEST(Trigger, WerfenderTestMachtNurSeinenTriggerUntaetig) {
  Aufbau a;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  // A plain setter beside the failing trigger, to show that the rest of the style is applied
  // regardless.
  stil->Setze(Feld::ZahlProperty, 4);
  auto kaputt = std::make_shared<Trigger>();
  kaputt->get_Bedingungen().Add(std::make_shared<Wirft>());
  kaputt->Setze(Feld::StaerkeProperty, kBlau);
  stil->get_Triggers().Add(kaputt);
  // Stands after the failing trigger, so it becomes active only if the evaluation goes on past the
  // error.
  stil->get_Triggers().Add(Wenn(Feld::ZweiterProperty, kRot));
  a.e->SetValue(Feld::ZweiterProperty, true);
  for (const bool behandelt : {true, false}) {
    Meldungen meldungen;
    meldungen.markiere = behandelt;
    auto z = StilZustand::Neu(*a.e, stil, Vorrang::Style, Vorrang::Trigger);
    // When the error is not handled, Wende throws it, but the checks below hold in both rounds:
    // the values and the other trigger are in place by the time the call ends.
    const std::string fehler = FehlerText([&] { z->Wende(); });
    EXPECT_EQ(fehler, behandelt ? "(kein Fehler)" : "Bedingung kaputt");
    EXPECT_EQ(meldungen.gesehen.size(), 1u);
    EXPECT_FALSE(z->get_IstAktiv(0));
    EXPECT_TRUE(z->get_IstAktiv(1));
    // 10.0 belongs to the working trigger; the failing one would have brought 20.0.
    EXPECT_EQ(a.e->GetValue(Feld::StaerkeProperty), 10.0);
    EXPECT_EQ(a.e->GetValue(Feld::ZahlProperty), 4);
    // Takes the values back before the next round, so that the second state has to write them
    // itself and cannot pass on what the first one left.
    z->Loese(nullptr);
  }
}

TEST(Trigger, EreignisSetterHaengtAnUndAb) {
  auto e = std::make_shared<Feld>();
  int gerufen = 0;
  auto h = FrameworkElement::RequestBringIntoViewEvent->NeuerHandler([&](UIElement&, RoutedEventArgs&) { ++gerufen; });
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  stil->get_EventSetters().Add(std::make_shared<EventSetter>(FrameworkElement::RequestBringIntoViewEvent, h));
  e->SetValue(FrameworkElement::StyleProperty, stil);
  e->BringIntoView(0, 0, 1, 1);
  // One call proves that the handler was attached exactly once. The same count after the style is
  // removed and the event is raised again proves that it was detached.
  EXPECT_EQ(gerufen, 1);
  e->ClearValue(FrameworkElement::StyleProperty);
  e->BringIntoView(0, 0, 1, 1);
  EXPECT_EQ(gerufen, 1);
  // Both arguments are null, and the message names routedEvent, so the event is checked first.
  EXPECT_EQ(FehlerText([] { EventSetter(nullptr, nullptr); }), "Der Wert darf nicht fehlen. (Parameter „routedEvent“)");
}

}  // namespace
}  // namespace ostrel::ui

namespace ostrel::ui {
namespace {

using namespace test;

// Records what it is run with.
class Merker final : public TriggerAction {
 public:
  // Keeps only a reference to the log, so the log has to outlive the action; the tests declare it
  // before the style that holds the action. The name is the label in the log, while kennung is
  // what a search by name compares.
  Merker(std::vector<std::string>& log, std::string name, std::u16string kennung = {})
      : log_(log), name_(std::move(name)), kennung_(std::move(kennung)) {}
  void Fuehre(const AktionsKontext& k) override {
    log_.push_back(name_ + (k.Element ? "" : " ohne Element"));
    // Suche can be empty and is therefore checked before the call. A second log line appears only
    // when the search finds an action called "benannt".
    if (k.Suche && k.Suche(u"benannt")) log_.push_back(name_ + " fand benannt");
  }
  // Returns a view into the member, valid only as long as the action lives.
  std::u16string_view get_Name() const noexcept override { return kennung_; }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  std::u16string kennung_;
};

TEST(Trigger, EintrittsUndAustrittsaktionenNachDenWerten) {
  std::vector<std::string> log;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  auto t = std::make_shared<Trigger>();
  t->Und(Feld::SchalterProperty, true);
  t->get_Setters().Add(std::make_shared<Setter<std::int32_t>>(Feld::ZahlProperty, 3));
  t->get_Eintrittsaktionen().Add(std::make_shared<Merker>(log, "ein"));
  t->get_Austrittsaktionen().Add(std::make_shared<Merker>(log, "aus", u"benannt"));
  stil->get_Triggers().Add(t);
  // Finds the exit action by its name before the style has been applied to any element.
  EXPECT_TRUE(stil->Start(u"benannt"));
  EXPECT_FALSE(stil->Start(u"anders"));

  auto e = std::make_shared<Feld>();
  Verlauf<std::int32_t> zahl(*e, Feld::ZahlProperty);
  // Already active at the first application: the entry actions run once.
  e->SetValue(Feld::SchalterProperty, true);
  e->SetValue(FrameworkElement::StyleProperty, stil);
  // The second line shows that the search handed to an entry action also reaches the exit action
  // of the same trigger, which carries the name.
  EXPECT_EQ(log, (std::vector<std::string>{"ein", "ein fand benannt"}));
  EXPECT_EQ(zahl.werte, (std::vector<std::int32_t>{3}));
  e->SetValue(Feld::SchalterProperty, false);
  // Two more lines, "aus" and "aus fand benannt", since each run of an action finds the named one.
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "aus");
  EXPECT_EQ(zahl.werte, (std::vector<std::int32_t>{3, 0}));
  // Detaching runs no actions.
  e->SetValue(Feld::SchalterProperty, true);
  EXPECT_EQ(log.size(), 6u);
  // The trigger is active at this moment, so this is the case in which leaving it could be
  // mistaken for a deactivation; the log stays at 6 lines.
  e->ClearValue(FrameworkElement::StyleProperty);
  EXPECT_EQ(log.size(), 6u);
}

TEST(Trigger, EreignisTriggerFuehrtSeineAktionen) {
  std::vector<std::string> log;
  auto stil = std::make_shared<Style>(&Feld::KlassenTyp());
  auto et = std::make_shared<EventTrigger>(FrameworkElement::RequestBringIntoViewEvent);
  et->get_Actions().Add(std::make_shared<Merker>(log, "ereignis"));
  stil->get_EventTriggers().Add(et);
  auto e = std::make_shared<Feld>();
  e->SetValue(FrameworkElement::StyleProperty, stil);
  e->BringIntoView(0, 0, 1, 1);
  // A single line, because no action in this style is called "benannt" and the search therefore
  // adds nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"ereignis"}));
  // Sealing goes down to the action list of an event trigger, so even a trigger kept outside the
  // style cannot be extended after the style was applied.
  EXPECT_EQ(FehlerText([&] { et->get_Actions().Add(std::make_shared<Merker>(log, "spaet")); }),
            "Ein angewendeter Style ist versiegelt und kann nicht mehr geändert werden.");
}

}  // namespace
}  // namespace ostrel::ui
