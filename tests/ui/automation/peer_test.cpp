// The peer base, the default peer and its action adapter, the guard, tooltips as help
// text, peers that outlive their element, and the one-call answer against the slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fehler.h"
#include "tests/ui/automation/hilfen.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/automation/automation_peer.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/toggle_button.h"
#include "ui/controls/tool_tip.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/shape.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/peers/automation_peers.h"
#include "ui/controls/peers/listenhilfe.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Drives peers through real elements: a test sets properties or `AutomationDaten` on an element,
// fetches its peer with `Peer`, and checks what the peer answers or what an action does. The first
// fetch creates the peer and later ones return the same object, so ids and pattern pointers can be
// compared. A peer does not keep its element alive, which the later tests use by dropping the
// element first: values then fall back to defaults, while actions throw. Actions run through
// patterns, whose conditions are checked again at each call.
TEST(AutomationPeer, FortlaufendeIdsUndEinPeerJeElement) {
  auto a = NeuesFeld("a");
  auto b = NeuesFeld("b");
  auto pa = Peer(a.get());
  auto pb = Peer(b.get());
  // Holds only because both peers are created back to back. A peer created between them would take
  // the next number.
  EXPECT_EQ(pb->get_Id(), pa->get_Id() + 1);
  EXPECT_GE(pa->get_Id(), 1);
  EXPECT_EQ(Peer(a.get()), pa);
  EXPECT_EQ(Peer(a.get())->get_Id(), pa->get_Id());
  EXPECT_EQ(pa->get_Owner(), a.get());
  EXPECT_EQ(a->get_AutomationPeer(), pa);
  // The exception is caught by hand because the parameter name matters too: the factory blames
  // `element`, the constructor `owner`. `ADD_FAILURE` reports the case in which nothing is thrown.
  try {
    Peer(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "element");
  }
  try {
    UIElementAutomationPeer p(nullptr);
    ADD_FAILURE();
  } catch (const NullArgumentFehler& f) {
    EXPECT_EQ(f.Parameter(), "owner");
  }
}

// An element whose override makes a peer for another element.
class Falsch : public Feld {
  OSTREL_KLASSE(Falsch, Feld)

 public:
  Falsch() : Feld("falsch") {}
  // Owned by this object so that the peer made below points at a living element and is refused for
  // its owner alone.
  std::shared_ptr<UIElement> anderes = NeuesFeld("anderes");
  // Counts the requests, which shows whether a refused peer is asked for again.
  int aufrufe = 0;
  std::shared_ptr<AutomationPeer> OnCreateAutomationPeer() override {
    ++aufrufe;
    return std::make_shared<UIElementAutomationPeer>(anderes.get());
  }
};

TEST(AutomationPeer, FremderPeerWirdAbgewiesenUndNichtGemerkt) {
  auto f = std::make_shared<Falsch>();
  // The second round proves that the refusal leaves nothing behind: the override is called again,
  // the count reaches 2, and the element still has no peer.
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(Meldung([&] { Peer(f.get()); }), "OnCreateAutomationPeer hat einen Peer für ein anderes Element geliefert.");
    EXPECT_EQ(f->aufrufe, i);
    EXPECT_EQ(f->get_AutomationPeer(), nullptr);
  }
}

TEST(AutomationPeer, BasiswerteAusDenDaten) {
  auto e = NeuesFeld("e");
  // A reference into the element's own data, valid only while the element lives. The peer reads it
  // on each call, so changes made after `Peer` show at once.
  auto& d = AutomationDaten::Von(e.get());
  d.set_Rolle(AutomationRolle::Gruppe);
  d.set_Name(u"Name");
  d.set_LiveSetting(AutomationLiveSetting::Polite);
  auto p = Peer(e.get());
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Gruppe);
  EXPECT_EQ(p->GetName(), u"Name");
  EXPECT_EQ(p->GetLiveSetting(), AutomationLiveSetting::Polite);
  // Nothing sets these values, so they are the base defaults: no orientation, no position, no
  // active descendant.
  EXPECT_EQ(p->GetOrientation(), AutomationOrientation::None);
  EXPECT_EQ(p->GetPositionInSet(), 0);
  EXPECT_EQ(p->GetSizeOfSet(), 0);
  EXPECT_EQ(p->GetFokusNachfahre(), nullptr);
  EXPECT_FALSE(p->SetFocus());  // no input manager

  // A disabled, focusable element that states Aktiv itself still lacks it.
  d.set_Zustand(AutomationZustand::Aktiv | AutomationZustand::Fokussiert | AutomationZustand::Mehrzeilig);
  // Three sources meet in the state. Enabled and focusable come from the element's properties,
  // focus from the actual input focus, and the rest from the data. The stated `Aktiv` and
  // `Fokussiert` are thus dropped while `Mehrzeilig` passes through.
  e->SetValue(UIElement::FocusableProperty, true);
  e->SetValue(UIElement::IsEnabledProperty, false);
  EXPECT_EQ(p->GetZustand(), AutomationZustand::Fokussierbar | AutomationZustand::Mehrzeilig);
  // Enabling the element brings `Aktiv` back. `Fokussiert` stays away although the data still
  // states it, because the element does not hold the focus.
  e->SetValue(UIElement::IsEnabledProperty, true);
  EXPECT_EQ(p->GetZustand(), AutomationZustand::Aktiv | AutomationZustand::Fokussierbar | AutomationZustand::Mehrzeilig);
}

TEST(AutomationPeer, FokusImFenster) {
  auto e = NeuesFeld("e");
  e->SetValue(UIElement::FocusableProperty, true);
  // Puts the element into a window, without which `SetFocus` returns false. It has to live until
  // the end of the test, since the focused state is read afterwards.
  Fensterbank bank(e);
  auto p = Peer(e.get());
  EXPECT_TRUE(p->SetFocus());
  EXPECT_TRUE(Hat(p->GetZustand(), AutomationZustand::Fokussiert));
}

TEST(DatenMuster, MusterNurMitRueckruf) {
  auto e = NeuesFeld("e");
  auto& d = AutomationDaten::Von(e.get());
  auto p = Peer(e.get());
  d.set_Aktionen(AutomationAktionen::Ausloesen | AutomationAktionen::Umschalten | AutomationAktionen::AufZuklappen);
  for (auto art : {PatternInterface::Invoke, PatternInterface::Toggle, PatternInterface::ExpandCollapse})
    EXPECT_EQ(p->GetPattern(art), nullptr);  // no callback: no pattern whatever Aktionen says

  std::vector<AutomationAktionen> gerufen;
  d.set_Aktion([&](AutomationAktionen a) { gerufen.push_back(a); });
  // A callback alone is not enough either: a pattern appears only for an action the element names,
  // so `Invoke` is there and `Toggle` is not.
  d.set_Aktionen(AutomationAktionen::Ausloesen);
  IMuster* m = p->GetPattern(PatternInterface::Invoke);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(p->GetPattern(PatternInterface::Toggle), nullptr);
  EXPECT_EQ(p->GetPattern(PatternInterface::Scroll), nullptr);
  EXPECT_EQ(p->GetPattern(PatternInterface::Invoke), m);  // the one adapter
  // `Muster` turns the plain pattern pointer into the provider interface wanted. The callback
  // receives the action that was called, which lets one callback serve several.
  Muster<IInvokeProvider>(m)->Invoke();
  EXPECT_EQ(gerufen, std::vector<AutomationAktionen>{AutomationAktionen::Ausloesen});

  // The element withdrew the action after the client saw the pattern.
  d.set_Aktionen(AutomationAktionen::Keine);
  // Handing out a pattern is no lasting promise: the offered actions are checked again at the
  // call. The pointer fetched for `Invoke` also serves `Toggle` because one adapter implements
  // both interfaces.
  EXPECT_EQ(Meldung([&] { Muster<IInvokeProvider>(m)->Invoke(); }), "Das Element bietet diese Aktion nicht mehr an.");
  EXPECT_EQ(Meldung([&] { Muster<IToggleProvider>(m)->Toggle(); }), "Das Element bietet diese Aktion nicht mehr an.");
}

TEST(DatenMuster, ZustaendeUndAufZuklappen) {
  auto e = NeuesFeld("e");
  auto& d = AutomationDaten::Von(e.get());
  int rufe = 0;
  // Expanding and collapsing arrive as the same action, so the callback cannot tell the direction.
  // It only counts and leaves the state alone, which is why the test sets the state itself between
  // calls.
  d.set_Aktion([&](AutomationAktionen a) {
    EXPECT_EQ(a, AutomationAktionen::AufZuklappen);
    ++rufe;
  });
  d.set_Aktionen(AutomationAktionen::AufZuklappen | AutomationAktionen::Umschalten);
  auto p = Peer(e.get());
  auto* klappe = Muster<IExpandCollapseProvider>(p->GetPattern(PatternInterface::ExpandCollapse));
  auto* schalter = Muster<IToggleProvider>(p->GetPattern(PatternInterface::Toggle));
  ASSERT_TRUE(klappe && schalter);

  struct Fall {
    AutomationZustand z;
    ToggleState t;
    ExpandCollapseState k;
  };
  // Toggle and expansion are read from the same flags, independently of each other. When
  // `Angekreuzt` and `Unbestimmt` are both set, checked wins and the answer is `On`.
  for (const Fall& f : {Fall{AutomationZustand::Keiner, ToggleState::Off, ExpandCollapseState::Collapsed},
                        Fall{AutomationZustand::Unbestimmt, ToggleState::Indeterminate, ExpandCollapseState::Collapsed},
                        Fall{AutomationZustand::Angekreuzt | AutomationZustand::Unbestimmt, ToggleState::On,
                             ExpandCollapseState::Collapsed},
                        Fall{AutomationZustand::Aufgeklappt, ToggleState::Off, ExpandCollapseState::Expanded}}) {
    d.set_Zustand(f.z);
    EXPECT_EQ(schalter->get_ToggleState(), f.t);
    EXPECT_EQ(klappe->get_ExpandCollapseState(), f.k);
  }
  d.set_Zustand(AutomationZustand::Aufgeklappt);
  // The adapter has to filter this call itself. The action carries no direction, so passing it on
  // would ask an open element to change over, which means closing it.
  klappe->Expand();  // already expanded: nothing
  EXPECT_EQ(rufe, 0);
  klappe->Collapse();
  EXPECT_EQ(rufe, 1);
  // Replaces what a real element would do after the collapse. Without it the next `Collapse` would
  // still see an expanded element and call the callback a second time.
  d.set_Zustand(AutomationZustand::Keiner);
  klappe->Collapse();  // collapsed: nothing
  EXPECT_EQ(rufe, 1);
  klappe->Expand();
  EXPECT_EQ(rufe, 2);
}

TEST(DatenMuster, InaktivesElementVerweigertMitVerb) {
  auto e = NeuesFeld("e");
  auto& d = AutomationDaten::Von(e.get());
  int rufe = 0;
  d.set_Aktion([&](AutomationAktionen) { ++rufe; });
  d.set_Aktionen(AutomationAktionen::Ausloesen | AutomationAktionen::Umschalten | AutomationAktionen::AufZuklappen);
  e->SetValue(UIElement::IsEnabledProperty, false);
  auto p = Peer(e.get());
  // A disabled element still hands out its pattern; the refusal comes at the call. All three
  // interfaces are taken from this one pointer.
  IMuster* m = p->GetPattern(PatternInterface::Invoke);
  struct Fall {
    std::function<void()> tu;
    std::string meldung;
  };
  // The message starts with the verb of the refused action, so each entry is compared in full.
  // `Expand` is refused as disabled although the element is collapsed and could open.
  const std::vector<Fall> faelle = {
      {[&] { Muster<IInvokeProvider>(m)->Invoke(); }, "Auslösen ist nicht möglich: Das Element ist nicht aktiv."},
      {[&] { Muster<IToggleProvider>(m)->Toggle(); }, "Umschalten ist nicht möglich: Das Element ist nicht aktiv."},
      {[&] { Muster<IExpandCollapseProvider>(m)->Expand(); }, "Aufklappen ist nicht möglich: Das Element ist nicht aktiv."},
  };
  for (const Fall& f : faelle) {
    // Catching the exact type matters: any other exception would leave the loop and fail the test.
    try {
      f.tu();
      ADD_FAILURE() << f.meldung;
    } catch (const ElementNotEnabledException& x) {
      EXPECT_EQ(std::string(x.what()), f.meldung);
    }
  }
  // The check comes before the callback, so none of the three attempts reached the element.
  EXPECT_EQ(rufe, 0);
  // A missing element is a wrong argument, not a disabled element, and gets its own exception.
  EXPECT_THROW(ElementNotEnabledException::WennInaktiv(nullptr, "x"), NullArgumentFehler);
}

TEST(AutomationPeer, HilfetextAusDemTooltip) {
  auto e = NeuesFeld("e");
  auto p = Peer(e.get());
  EXPECT_EQ(p->GetHelpText(), u"");
  // The peer was fetched before the tooltip existed. It looks the property up on each call, so it
  // needs no renewal when the tooltip or its content changes.
  e->SetValue(ToolTipService::ToolTipProperty, Wert(u"als Text"));
  EXPECT_EQ(p->GetHelpText(), u"als Text");
  auto block = std::make_shared<TextBlock>();
  block->set_Text(u"im Block");
  e->SetValue(ToolTipService::ToolTipProperty, Wert(block));
  EXPECT_EQ(p->GetHelpText(), u"im Block");

  auto tip = std::make_shared<ToolTip>();
  auto innen = std::make_shared<TextBlock>();
  innen->set_Text(u"im Tooltip");
  tip->set_Content(Wert(innen));
  // Here the text lies two levels deep: the tooltip's content is a `TextBlock`, and that block's
  // text is the answer. Content given directly as a string works the same way.
  e->SetValue(ToolTipService::ToolTipProperty, Wert(tip));
  EXPECT_EQ(p->GetHelpText(), u"im Tooltip");
  tip->set_Content(Wert(u"Tooltiptext"));
  EXPECT_EQ(p->GetHelpText(), u"Tooltiptext");
  tip->set_Content(Wert(std::make_shared<Ellipse>()));  // an image: nothing
  EXPECT_EQ(p->GetHelpText(), u"");

  // The tooltip is still set but yields no text, so this answer can come only from the data.
  AutomationDaten::Von(e.get()).set_Hilfetext(u"eigen");
  EXPECT_EQ(p->GetHelpText(), u"eigen");
}

// What one call answers is what the slots answer one by one, for the peers that fill it
// directly (the default, button and toggle peers) and for one that asks its slots (the
// scroll viewer's); one record serves every case, so a field left from the last one
// shows too.
void PruefeAntwort(AutomationPeer& p, PeerAntwort& a, const char* fall) {
  // Adds the case name to each failure below; otherwise the six or so callers would give the same
  // line.
  SCOPED_TRACE(fall);
  // Fills the record before a slot is asked. The slots are then read from the unchanged peer, so
  // both ways see the same state.
  p.Beantworte(a);
  EXPECT_EQ(a.Rolle, p.GetRolle());
  EXPECT_EQ(a.Name, p.GetName());
  EXPECT_EQ(a.Hilfetext, p.GetHelpText());
  EXPECT_EQ(a.Zustand, p.GetZustand());
  EXPECT_EQ(a.Live, p.GetLiveSetting());
  EXPECT_EQ(a.Ausrichtung, p.GetOrientation());
  EXPECT_EQ(a.PositionImSatz, p.GetPositionInSet());
  EXPECT_EQ(a.GroesseDesSatzes, p.GetSizeOfSet());
  // The array index is the numeric value of `PatternInterface`. Pointers are compared, so both
  // ways have to hand out the same object, not merely an equal one.
  for (std::size_t k = 0; k < a.MusterJeArt.size(); ++k)
    EXPECT_EQ(a.MusterJeArt[k], p.GetPattern(static_cast<PatternInterface>(k))) << "Muster " << k;
  // Without the pattern the record still needs a value: `Off` for the toggle and `LeafNode` for
  // expansion. `LeafNode` keeps an element that cannot expand apart from one that is collapsed.
  const auto* umschalten = Muster<IToggleProvider>(p.GetPattern(PatternInterface::Toggle));
  EXPECT_EQ(a.Umschalten, umschalten ? umschalten->get_ToggleState() : ToggleState::Off);
  const auto* klappen = Muster<IExpandCollapseProvider>(p.GetPattern(PatternInterface::ExpandCollapse));
  EXPECT_EQ(a.Klappen, klappen ? klappen->get_ExpandCollapseState() : ExpandCollapseState::LeafNode);
  // A peer whose element is gone has no position, so an empty rectangle is expected instead of a
  // call through a null owner.
  const Rect r = p.get_Owner() ? AutomationPeer::Lage(*p.get_Owner()) : Rect{};
  EXPECT_EQ(a.Rechteck.X, r.X);
  EXPECT_EQ(a.Rechteck.Y, r.Y);
  EXPECT_EQ(a.Rechteck.Width, r.Width);
  EXPECT_EQ(a.Rechteck.Height, r.Height);
}

TEST(AutomationPeer, EineAntwortGleichtDenSlots) {
  // Stays ahead of the first `Peer` call in this test: an element keeps its first peer, so a later
  // installation could not replace it.
  AutomationPeers::Installiere();
  auto spalte = std::make_shared<StackPanel>();
  auto daten = NeuesFeld("daten", 120, 30);
  auto& d = AutomationDaten::Von(daten.get());
  d.set_Rolle(AutomationRolle::Umschaltflaeche);
  // Seven `char16_t` fit into the inline buffer of a libstdc++ string. This name needs heap
  // memory, and the shorter names of the following cases must replace it fully in the shared
  // record.
  d.set_Name(u"Ein längerer Name als sieben Zeichen");
  // Chosen so that toggle and expansion both leave their defaults, as `On` and `Expanded`. A later
  // peer without these patterns would reveal values left standing in the record.
  d.set_Zustand(AutomationZustand::Angekreuzt | AutomationZustand::Aufgeklappt | AutomationZustand::Fokussiert);
  d.set_LiveSetting(AutomationLiveSetting::Assertive);
  d.set_Aktionen(AutomationAktionen::Ausloesen | AutomationAktionen::Umschalten | AutomationAktionen::AufZuklappen);
  // Does nothing, but has to be there: without a callback the element would offer no patterns to
  // compare.
  d.set_Aktion([](AutomationAktionen) {});
  auto tip = std::make_shared<ToolTip>();
  tip->set_Content(Wert(u"aus dem Tooltip"));
  auto text = std::make_shared<TextBlock>();
  text->set_Text(u"Hallo");
  text->SetValue(ToolTipService::ToolTipProperty, Wert(tip));
  auto knopf = std::make_shared<Button>();
  knopf->set_Content(Wert(std::u16string(u"Weiter")));
  auto aus = std::make_shared<Button>();
  aus->set_Content(Wert(std::u16string(u"Aus")));
  aus->SetValue(UIElement::IsEnabledProperty, false);
  AutomationDaten::Von(aus.get()).set_Hilfetext(u"eigener Hilfetext");
  auto haken = std::make_shared<CheckBox>();
  haken->SetValue(ToggleButton::IsThreeStateProperty, true);
  // `nullopt` is the third state besides checked and unchecked, which is why three states are
  // switched on first.
  haken->set_IsChecked(std::nullopt);
  auto viewer = std::make_shared<ScrollViewer>();
  // Exceeds the window of 400 by 300 in one direction, so the viewer has something to scroll.
  auto innen = NeuesFeld("innen", 300, 900);
  viewer->set_Content(innen.get());
  // The list type is spelled out because the pointers have different types, and a bare list would
  // not have one element type to deduce.
  for (UIElement* e : std::initializer_list<UIElement*>{daten.get(), text.get(), knopf.get(), aus.get(), haken.get(),
                                                         viewer.get()})
    spalte->get_Children().Add(e);
  Fensterbank bank(spalte, 400, 300);

  // The order of the cases carries part of the test. The first fills the record with many values
  // unlike the defaults, and the last, a peer without an element, must leave defaults everywhere.
  PeerAntwort a;
  PruefeAntwort(*Peer(daten.get()), a, "Daten mit Aktionen");
  PruefeAntwort(*Peer(text.get()), a, "Text mit Tooltip");
  PruefeAntwort(*Peer(knopf.get()), a, "Knopf");
  PruefeAntwort(*Peer(aus.get()), a, "inaktiver Knopf mit Hilfetext");
  PruefeAntwort(*Peer(haken.get()), a, "unbestimmtes Kontrollkästchen");
  PruefeAntwort(*Peer(viewer.get()), a, "Bildlauf");
  std::shared_ptr<AutomationPeer> verwaist;
  {
    // The element dies at the end of this block while `verwaist` keeps the peer. The name is set
    // so that a peer still showing it would be noticed.
    auto weg = NeuesFeld("weg");
    AutomationDaten::Von(weg.get()).set_Name(u"weg");
    verwaist = Peer(weg.get());
  }
  PruefeAntwort(*verwaist, a, "ohne Element");
}

TEST(AutomationPeer, NachDemElementNurNochStandardwerte) {
  std::shared_ptr<AutomationPeer> p;
  {
    auto e = NeuesFeld("e");
    auto& d = AutomationDaten::Von(e.get());
    d.set_Name(u"weg");
    d.set_Rolle(AutomationRolle::Schaltflaeche);
    d.set_Aktionen(AutomationAktionen::Ausloesen);
    d.set_Aktion([](AutomationAktionen) {});
    p = Peer(e.get());
    ASSERT_NE(p->GetPattern(PatternInterface::Invoke), nullptr);
  }
  // Reading stays possible: the owner is null, and name, role, state and patterns fall back to
  // their defaults without an exception, although the data had set some of them.
  EXPECT_EQ(p->get_Owner(), nullptr);
  EXPECT_EQ(p->GetName(), u"");
  EXPECT_EQ(p->GetRolle(), AutomationRolle::Keine);
  EXPECT_EQ(p->GetHelpText(), u"");
  EXPECT_EQ(p->GetZustand(), AutomationZustand::Keiner);
  EXPECT_EQ(p->GetLiveSetting(), AutomationLiveSetting::Off);
  EXPECT_EQ(p->GetPattern(PatternInterface::Invoke), nullptr);
  // Moving the focus is an action and must not fail silently, so it throws. The first line checks
  // the text, the second the type.
  EXPECT_EQ(Meldung([&] { p->SetFocus(); }), "Das Element gibt es nicht mehr.");
  EXPECT_THROW(p->SetFocus(), ObjektEntsorgt);
}

TEST(DatenMuster, MusterUeberlebtSeinElementNicht) {
  // A client kept the adapter: after the element died every action is refused.
  IMuster* m = nullptr;
  // Declared outside the block because `m` is a bare pointer that owns nothing. The peer that
  // handed it out has to outlive the element, or the calls below would have no object to reach.
  std::shared_ptr<AutomationPeer> p;
  {
    auto e = NeuesFeld("e");
    auto& d = AutomationDaten::Von(e.get());
    d.set_Aktionen(AutomationAktionen::Ausloesen | AutomationAktionen::AufZuklappen);
    d.set_Aktion([](AutomationAktionen) {});
    p = Peer(e.get());
    m = p->GetPattern(PatternInterface::Invoke);
  }
  // The lost element has its own exception, apart from the one for a withdrawn action. `Collapse`
  // throws too, where a living collapsed element would simply do nothing.
  EXPECT_THROW(Muster<IInvokeProvider>(m)->Invoke(), ObjektEntsorgt);
  EXPECT_THROW(Muster<IExpandCollapseProvider>(m)->Expand(), ObjektEntsorgt);
  EXPECT_THROW(Muster<IExpandCollapseProvider>(m)->Collapse(), ObjektEntsorgt);
}

TEST(DatenMuster, AktionDieIhrElementEntferntUndFallenlaesst) {
  auto eltern = NeuesFeld("eltern");
  auto e = NeuesFeld("e");
  eltern->AddVisualChild(e.get());
  // Watches the element without owning it, so the test can tell when it was destroyed.
  std::weak_ptr<Feld> schwach = e;
  auto& d = AutomationDaten::Von(e.get());
  d.set_Aktionen(AutomationAktionen::Ausloesen);
  // The callback is stored in the data of the very element it drops. `Invoke` must therefore hold
  // the element until the callback has returned, or the running function would be destroyed under
  // itself. The parent is cleared first because `e.get()` is still needed for that.
  d.set_Aktion([&](AutomationAktionen) {
    eltern->RemoveVisualChild(e.get());
    e.reset();  // the last owner goes while the callback runs
  });
  auto p = Peer(e.get());
  Muster<IInvokeProvider>(p->GetPattern(PatternInterface::Invoke))->Invoke();
  // The hold lasts no longer than the call: once `Invoke` returns, the element is gone. `d` refers
  // to its data and must not be used from here on.
  EXPECT_TRUE(schwach.expired());
  EXPECT_EQ(p->get_Owner(), nullptr);
}

TEST(AutomationDaten, HandlerDerSeinElementFallenlaesst) {
  auto e = NeuesFeld("e");
  std::weak_ptr<Feld> schwach = e;
  auto& d = AutomationDaten::Von(e.get());
  int danach = 0;
  // Registered ahead of the second handler, which then has to read data whose element has already
  // lost its last outside owner.
  d.AddGeaendert([&](AutomationDaten&) { e.reset(); });
  d.AddGeaendert([&](AutomationDaten& x) {
    ++danach;
    EXPECT_EQ(x.get_Name(), u"neu");  // still alive until the last handler ran
  });
  d.set_Name(u"neu");
  // The second handler ran exactly once despite the drop, and the element is released as soon as
  // `set_Name` returns.
  EXPECT_EQ(danach, 1);
  EXPECT_TRUE(schwach.expired());
}

TEST(Listenhilfe, Kopfname) {
  // A header name comes from a string or from the text of a `TextBlock`. A number such as 3.5 is
  // not formatted but gives an empty name, as does an empty value.
  EXPECT_EQ(Listenhilfe::Kopfname(Wert(u"Spalte")), u"Spalte");
  auto block = std::make_shared<TextBlock>();
  block->set_Text(u"Kopf");
  EXPECT_EQ(Listenhilfe::Kopfname(Wert(block)), u"Kopf");
  EXPECT_EQ(Listenhilfe::Kopfname(Wert(3.5)), u"");
  EXPECT_EQ(Listenhilfe::Kopfname(Wert()), u"");
}

TEST(Form, RolleBild) {
  // No role is set on the data, so `Bild` comes from the shape itself.
  auto e = std::make_shared<Ellipse>();
  EXPECT_EQ(Peer(e.get())->GetRolle(), AutomationRolle::Bild);
}

}  // namespace
}  // namespace ostrel::ui
