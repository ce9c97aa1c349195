// The accessibility bridge of a host window on a private Xvfb, asked through the real
// view class and element class as a screen reader asks: the view's answers, every
// element attribute and action over probe elements whose peers answer what a case sets,
// the notifications of event batches, the limits, and the lifetime of dropped elements.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "tests/ui/hosts/barriere_hilfen.h"
#include "tests/ui/hosts/macos/wachhund.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "ui/hosts/fensterbindung.h"
#include "ui/hosts/macos/mac_barriere.h"
#include "ui/hosts/macos/mac_fenster.h"
#include "ui/hosts/macos/mac_host.h"
#include "ui/hosts/weckdienst.h"
#include "ui/input/fensterwurzel.h"
#include "ui/platform/appkit/barriere.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/objc/senden.h"
#include "ui/platform/testing/bildschirmleser.h"

namespace ostrel::ui::macos {
namespace {

namespace po = plattform::objc;
using test::NeueProbe;
using test::Probe;
using R = AutomationRolle;
using P = PatternInterface;

// Trees of probe elements are shown in real host windows, and accessibility messages are sent to
// the view and its elements as a client would send them. ImFenster runs the host, hands a Bank to
// the test body and takes the window down again. Bank refreshes the snapshot and turns answers
// into strings, so that most tests are tables of expected text. Notifications wait in a queue that
// a read empties, and the count of known elements is shared between windows, so leftovers of one
// test would show in the next. The constant here prepares the display before the tests run.
const bool server = (testen::Xvfb::Umgebung([] { plattform::appkit::SchliesseAnzeige(); }), true);

// The same size goes into the window's options and into the layout calls. The two must agree,
// because the expected screen positions are computed from the client height.
constexpr double Breite = 400, Hoehe = 300;

const void* O(Handle h) { return reinterpret_cast<const void*>(h); }
// The null check comes first, so nil belongs to no class. isKindOfClass: also accepts subclasses,
// which matters for strings, arrays and numbers, whose objects are usually of private subclasses.
bool Ist(Handle o, const char* klasse) {
  return o && po::Sende<bool>(O(o), "isKindOfClass:", po::Klasse(klasse));
}
std::string Text(Handle o) { return Utf16ZuUtf8(ObjC::LiesText(o, 1 << 20)); }
// The format %g keeps six significant digits and drops trailing zeros: 3.0 gives "3" and 2.5 gives
// "2.5". Expected frames pass through the same function, so both sides are rounded alike.
std::string Zahl(double d) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", d);
  return b;
}

// One host run with a window bound to a probe tree; the body runs on the main thread
// inside an autorelease pool.
struct Bank {
  // Both members are references to objects that ImFenster owns, so a Bank must not be kept beyond
  // the body it was handed to.
  MacFenster& fenster;
  Fensterbindung& bindung;
  Handle Ansicht() const { return fenster.get_Ansicht(); }
  Barrierebaum& Baum() const { return *bindung.get_Barriere(); }
  // Brings the snapshot up to date after a test has changed its probes. Layout comes first so that
  // the snapshot sees the new positions. The tree is marked as changed by hand because assigning a
  // probe's plain field, such as its name, tells nobody.
  void Neu() {
    LayoutManager::Aktualisiere(&bindung.get_Fensterwurzel(), Breite, Hoehe);
    Baum().set_Veraendert(true);
    Baum().Aktualisiere();
  }
  static std::int32_t Id(const UIElement& e) { return test::Baumbank::Id(e); }
  // Finds or makes the window's object for the element's id. The answer is 0 once the window holds
  // its limit of elements, as LimitsOfElementsAndArrays shows.
  Handle Element(const UIElement& e) { return MacBarriere::Element(fenster, Id(e)); }
  // What a client prints of an answer: nil, the view, elements by label, texts quoted.
  std::string Beschreibe(Handle o) {
    // The order of the checks decides the result. The view is recognised by identity before its
    // class could matter, and what no check claims is read as a string in the last line, so a new
    // kind of answer needs its own check above that.
    if (!o) return "nil";
    if (o == Ansicht()) return "Ansicht";
    // Naming an element sends it a question of its own, so the text shows the label at the time of
    // the call and not at the time the handle was obtained.
    if (Ist(o, MacBarriere::Klassenname)) return "E(" + Text(ObjC::Id(o, ObjC::Sel("accessibilityLabel"))) + ")";
    // An empty array gives "[]" and a missing one "nil". The tables rely on that difference: a
    // button without children answers "[]", an element whose node is gone answers "nil".
    if (Ist(o, "NSArray")) {
      const auto n = po::Sende<std::uint64_t>(O(o), "count");
      std::string s = "[";
      for (std::uint64_t i = 0; i < n; ++i)
        s += (i ? ", " : "") + Beschreibe(po::Sende<Handle>(O(o), "objectAtIndex:", i));
      return s + "]";
    }
    if (Ist(o, "NSNumber")) return Zahl(ObjC::D(o, ObjC::Sel("doubleValue")));
    return "\"" + Text(o) + "\"";
  }
  // An attribute read by its encoding's return type.
  std::string Frage(Handle e, const char* selektor, std::string_view typ) {
    // The type must be the method's real return type, because it selects how the message is sent
    // and how the result is read. Reading a BOOL as an object, for instance, would treat a truth
    // value as a pointer.
    const Handle s = ObjC::Sel(selektor);
    if (typ == "@") return Beschreibe(ObjC::Id(e, s));
    if (typ == "B") return ObjC::B(e, s) ? "YES" : "NO";
    if (typ == "q") return std::to_string(ObjC::L(e, s));
    if (typ == "{_NSRange=QQ}") {
      const auto r = po::Sende<NSRange>(O(e), reinterpret_cast<plattform::SEL>(s));
      return "(" + std::to_string(r.location) + ", " + std::to_string(r.length) + ")";
    }
    // Reached by whatever type string was not matched above, so a new return type has to be
    // handled before this line.
    const MacRechteck r = ObjC::Rechteck(e, s);
    return "(" + Zahl(r.X) + ", " + Zahl(r.Y) + ", " + Zahl(r.Breite) + ", " + Zahl(r.Hoehe) + ")";
  }
};

// Runs a test body against a live window. Without a display the assertion returns from this
// function before a host exists, and the body does not run.
void ImFenster(std::shared_ptr<test::Feld> inhalt, const std::function<void(Bank&)>& koerper) {
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  MacHost host;
  wache::Wachhund wachhund;
  host.Starte([&] {
    // Window and binding are created inside the callback and also end there, so the body works
    // within the host's run.
    auto fenster = host.ErzeugeMacFenster(FensterOptionen{u"Barriere", Breite, Hoehe});
    auto bindung = std::make_unique<Fensterbindung>(*fenster, inhalt);
    // The first layout happens before the body, so that elements have their places when the first
    // question arrives.
    LayoutManager::Aktualisiere(&bindung->get_Fensterwurzel(), Breite, Hoehe);
    {
      // The inner block ends before the window is taken down, so objects autoreleased by the body
      // are let go while window and binding still exist.
      ObjC::Pool pool;
      Bank b{*fenster, *bindung};
      // A failed ASSERT in the body returns from the body alone. The steps below still run, and
      // the next test finds no leftover window.
      koerper(b);
      // Takes what the body left in the queue, so that the next test does not read it as its own.
      plattform::appkit::NimmMitteilungen();
    }
    // The binding was built on a reference to the window, so it goes first and the window is
    // disposed of afterwards.
    bindung.reset();
    fenster->Dispose();
  });
}

// Empties the queue and gives one line per notification: name, target and, when there is a
// dictionary, the announcement's text and priority, as in AXAnnouncementRequested Ansicht "Fertig"
// 90. Targets are described now and not when they were posted, so a renamed element shows its new
// label.
std::vector<std::string> Mitteilungen(Bank& b) {
  std::vector<std::string> aus;
  for (const auto& m : plattform::appkit::NimmMitteilungen()) {
    std::string s = Utf16ZuUtf8(m.Name()) + " " + b.Beschreibe(reinterpret_cast<Handle>(m.Ziel()));
    if (const Handle info = reinterpret_cast<Handle>(m.Info())) {
      const Handle text = po::Sende<Handle>(O(info), "objectForKey:", ObjC::Text(u"AXAnnouncementKey"));
      const Handle prio = po::Sende<Handle>(O(info), "objectForKey:", ObjC::Text(u"AXPriorityKey"));
      s += " " + b.Beschreibe(text) + " " + b.Beschreibe(prio);
    }
    aus.push_back(std::move(s));
  }
  return aus;
}

TEST(MacBarriere, TheViewIsAContainerThatSwitchesItsTreeOn) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", R::Schaltflaeche, 100, 40), c = NeueProbe("c", R::Text, 100, 40);
  a->name = u"Erster";
  c->name = u"Zweiter";
  feld->lagen = {{10, 20, 100, 40}, {200, 100, 100, 40}};
  for (auto* p : {a.get(), c.get()}) feld->AddVisualChild(p);
  ImFenster(feld, [&](Bank& b) {
    const Handle v = b.Ansicht();
    EXPECT_EQ(b.Frage(v, "isAccessibilityElement", "B"), "NO");
    EXPECT_EQ(b.Frage(v, "accessibilityRole", "@"), "\"AXGroup\"");
    // The order of these lines matters. The tree is still off although the view has already given
    // its role, and the question for the children is what switches it on.
    EXPECT_FALSE(b.Baum().get_Aktiv());
    EXPECT_EQ(b.Frage(v, "accessibilityChildren", "@"), "[E(Erster), E(Zweiter)]");
    EXPECT_TRUE(b.Baum().get_Aktiv());
    // Nothing in the window has the focus, and the view then names itself instead of answering
    // nil.
    EXPECT_EQ(b.Frage(v, "accessibilityFocusedUIElement", "@"), "Ansicht");

    const MacFenster::Inhaltslage l = b.fenster.InhaltAufBildschirm();
    EXPECT_EQ(l.ClientHoehe, Hoehe);
    struct Fall {
      double x, y;  // in the window, top-left origin
      const char* erwartet;
    };
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // The first point lies in 10–110 by 20–60 and the second in 200–300 by 100–140. The third hits
    // neither probe, and a coordinate that is not a number must also end at the view.
    const Fall faelle[] = {{15, 25, "E(Erster)"}, {250, 120, "E(Zweiter)"}, {5, 5, "Ansicht"}, {NaN, 10, "Ansicht"}};
    for (const Fall& f : faelle) {
      // Screen coordinates grow upwards while the cases count from the top. With a height of 300,
      // y = 25 becomes 275 above the lower edge of the content.
      const double sx = l.Links + f.x, sy = l.Unten + l.ClientHoehe - f.y;
      EXPECT_EQ(b.Beschreibe(po::Sende<Handle>(O(v), "accessibilityHitTest:", MacPunkt{sx, sy})), f.erwartet)
          << f.x << ", " << f.y;
    }
    // Without a tree: no children, the view for hit test and focus.
    b.fenster.SetzeBarriere(nullptr);
    // Detaching the tree also drops the elements made for the two children, so none of them is
    // left in the shared directory.
    EXPECT_EQ(MacBarriere::get_Verzeichnisgroesse(), 0u);
    EXPECT_EQ(b.Frage(v, "accessibilityChildren", "@"), "nil");
    EXPECT_EQ(b.Beschreibe(po::Sende<Handle>(O(v), "accessibilityHitTest:", MacPunkt{l.Links + 15, l.Unten + 200})),
              "Ansicht");
    EXPECT_EQ(b.Frage(v, "accessibilityFocusedUIElement", "@"), "Ansicht");
  });
}

TEST(MacBarriere, EveryAttributeAnswersFromTheNode) {
  auto feld = test::NeuesFeld("feld");
  auto knopf = NeueProbe("knopf", R::Schaltflaeche, 100, 40);
  knopf->name = u"Installieren";
  knopf->muster = {P::Invoke};
  AutomationDaten::Von(knopf.get()).set_Hilfetext(u"Startet die Installation");
  auto regler = NeueProbe("regler", R::Schieberegler, 100, 20);
  regler->name = u"Lautstärke";
  regler->muster = {P::RangeValue};
  regler->bereich = 3;
  regler->minimum = -2;
  // An infinite limit on purpose: the table below expects the maximum to be answered as 0, while
  // the finite minimum of -2 comes through unchanged.
  regler->maximum = std::numeric_limits<double>::infinity();
  regler->ausrichtung = AutomationOrientation::Horizontal;
  auto feldText = NeueProbe("text", R::Eingabefeld, 100, 20);
  // An empty name is not the same as no name. The label must be an empty string and not nil.
  feldText->name = u"";
  feldText->muster = {P::Value, P::Text};
  feldText->wert = u"erste Zeile\nzweite";
  auto eintrag = NeueProbe("eintrag", R::Listeneintrag, 100, 20);
  eintrag->name = u"Dritter";
  eintrag->position = 3;
  AutomationDaten::Von(eintrag.get()).set_Zustand(AutomationZustand::Ausgewaehlt);
  eintrag->SetValue(UIElement::IsEnabledProperty, false);
  auto teiler = NeueProbe("teiler", R::Teiler, 4, 100);
  teiler->ausrichtung = AutomationOrientation::Vertical;
  feld->lagen = {{10, 20, 100, 40}, {10, 70, 100, 20}, {10, 100, 100, 20}, {10, 130, 100, 20}, {150, 0, 4, 100}};
  for (auto* p : {knopf.get(), regler.get(), feldText.get(), eintrag.get(), teiler.get()}) feld->AddVisualChild(p);
  ImFenster(feld, [&](Bank& b) {
    // Asking for the children switches the tree on. The elements requested below need its snapshot
    // to find their nodes.
    ASSERT_NE(b.Frage(b.Ansicht(), "accessibilityChildren", "@"), "nil");
    const MacFenster::Inhaltslage l = b.fenster.InhaltAufBildschirm();
    // Turns a rectangle counted from the window's top left into the screen's form, whose origin is
    // the lower left corner. That is why the height is subtracted too: y = 20 with height 40 in a
    // client height of 300 lies 240 above the lower edge.
    auto rahmen = [&](double x, double y, double w, double h) {
      return "(" + Zahl(l.Links + x) + ", " + Zahl(l.Unten + l.ClientHoehe - (y + h)) + ", " + Zahl(w) + ", " +
             Zahl(h) + ")";
    };
    struct Fall {
      Probe* p;
      const char* selektor;
      const char* typ;
      std::string erwartet;
    };
    // Two kinds of index meet here. The list entry has position 3, counted from one, and answers
    // 2, while button and slider have no position set and answer their place among the siblings.
    // The text length of 18 is 11 characters, the line break and 6 more.
    const Fall faelle[] = {
        {knopf.get(), "isAccessibilityElement", "B", "YES"},
        {knopf.get(), "accessibilityRole", "@", "\"AXButton\""},
        {knopf.get(), "accessibilitySubrole", "@", "nil"},
        {knopf.get(), "accessibilityLabel", "@", "\"Installieren\""},
        {feldText.get(), "accessibilityLabel", "@", "\"\""},
        {knopf.get(), "accessibilityHelp", "@", "\"Startet die Installation\""},
        {regler.get(), "accessibilityHelp", "@", "nil"},
        {knopf.get(), "accessibilityValue", "@", "nil"},
        {regler.get(), "accessibilityValue", "@", "3"},
        {feldText.get(), "accessibilityValue", "@", "\"erste Zeile\nzweite\""},
        {regler.get(), "accessibilityMinValue", "@", "-2"},
        {regler.get(), "accessibilityMaxValue", "@", "0"},
        {knopf.get(), "accessibilityFrame", "{CGRect={CGPoint=dd}{CGSize=dd}}", rahmen(10, 20, 100, 40)},
        {knopf.get(), "accessibilityParent", "@", "Ansicht"},
        {knopf.get(), "accessibilityChildren", "@", "[]"},
        {knopf.get(), "accessibilitySelectedChildren", "@", "[]"},
        {knopf.get(), "accessibilitySelectedRows", "@", "[]"},
        {knopf.get(), "accessibilityRows", "@", "[]"},
        {knopf.get(), "accessibilityRowCount", "q", "0"},
        {knopf.get(), "accessibilityColumnCount", "q", "0"},
        {knopf.get(), "accessibilityColumnHeaderUIElements", "@", "nil"},
        {knopf.get(), "accessibilityRowIndexRange", "{_NSRange=QQ}", "(0, 0)"},
        {knopf.get(), "accessibilityColumnIndexRange", "{_NSRange=QQ}", "(0, 0)"},
        {knopf.get(), "isAccessibilityEnabled", "B", "YES"},
        {knopf.get(), "isAccessibilityFocused", "B", "NO"},
        {knopf.get(), "isAccessibilitySelected", "B", "NO"},
        {eintrag.get(), "isAccessibilitySelected", "B", "YES"},
        {eintrag.get(), "isAccessibilityEnabled", "B", "NO"},
        {knopf.get(), "isAccessibilityExpanded", "B", "NO"},
        {knopf.get(), "accessibilityDisclosureLevel", "q", "0"},
        {regler.get(), "accessibilityOrientation", "q", "0"},
        {teiler.get(), "accessibilityOrientation", "q", "1"},
        {knopf.get(), "accessibilityIndex", "q", "0"},
        {regler.get(), "accessibilityIndex", "q", "1"},
        {eintrag.get(), "accessibilityIndex", "q", "2"},
        {feldText.get(), "accessibilityNumberOfCharacters", "q", "18"},
        {knopf.get(), "accessibilityNumberOfCharacters", "q", "0"},
        {feldText.get(), "accessibilitySelectedTextRange", "{_NSRange=QQ}", "(1, 2)"},
    };
    for (const Fall& f : faelle)
      EXPECT_EQ(b.Frage(b.Element(*f.p), f.selektor, f.typ), f.erwartet) << Utf16ZuUtf8(f.p->name.value_or(u"")) << " " << f.selektor;
    // The wording comes from the platform, so the test asks only that there is one.
    EXPECT_NE(b.Frage(b.Element(*knopf), "accessibilityRoleDescription", "@"), "nil");

    // Text by range: clamped to the text; lines through the peer's line lookup.
    const Handle t = b.Element(*feldText);
    struct Bereich {
      NSRange r;
      const char* erwartet;
    };
    // The text has 18 characters. A range of 100 from 12 is cut to the 6 that remain, a start of
    // 40 lies behind the end and gives an empty string, and so does a length of 0. None of these
    // answers nil.
    const Bereich bereiche[] = {{{0, 5}, "\"erste\""}, {{12, 100}, "\"zweite\""}, {{40, 3}, "\"\""}, {{6, 0}, "\"\""}};
    for (const Bereich& f : bereiche)
      EXPECT_EQ(b.Beschreibe(po::Sende<Handle>(O(t), "accessibilityStringForRange:", f.r)), f.erwartet);
    EXPECT_EQ(po::Sende<std::int64_t>(O(t), "accessibilityLineForIndex:", std::int64_t{3}), 0);
    EXPECT_EQ(po::Sende<std::int64_t>(O(t), "accessibilityLineForIndex:", std::int64_t{14}), 1);
    EXPECT_EQ(po::Sende<NSRange>(O(t), "accessibilityRangeForLine:", std::int64_t{1}), NSRange(10, 8));
    // A line that does not exist is answered with NSNotFound, so a client can tell it from an
    // empty line at the start.
    EXPECT_EQ(po::Sende<NSRange>(O(t), "accessibilityRangeForLine:", std::int64_t{7}), NSRange(NSNotFound, 0));
  });
}

TEST(MacBarriere, ActionsAndSettersReachThePeer) {
  auto feld = test::NeuesFeld("feld");
  auto p = NeueProbe("p", R::Schieberegler, 100, 40);
  p->muster = {P::Invoke, P::RangeValue, P::Value, P::SelectionItem, P::ExpandCollapse, P::Text};
  p->SetValue(UIElement::FocusableProperty, true);
  auto w = NeueProbe("w", R::Eingabefeld, 100, 40);
  w->muster = {P::Value};
  feld->lagen = {{0, 0, 100, 40}, {0, 50, 100, 40}};
  feld->AddVisualChild(p.get());
  feld->AddVisualChild(w.get());
  ImFenster(feld, [&](Bank& b) {
    ASSERT_NE(b.Frage(b.Ansicht(), "accessibilityChildren", "@"), "nil");
    const Handle e = b.Element(*p);
    struct Fall {
      std::function<void()> tue;
      std::vector<std::string> erwartet;
    };
    // Each case pairs a message with the calls the peer must have logged. A nil value and taking
    // the focus away must log nothing. NSNotFound is the largest 64-bit integer, and the peer
    // receives it limited to 2147483647, the largest 32-bit one.
    const Fall faelle[] = {
        {[&] { EXPECT_TRUE(po::Sende<bool>(O(e), "accessibilityPerformPress")); }, {"Ausloesen"}},
        {[&] { EXPECT_TRUE(po::Sende<bool>(O(e), "accessibilityPerformIncrement")); }, {"BereichSetzen 1"}},
        {[&] { EXPECT_TRUE(po::Sende<bool>(O(e), "accessibilityPerformDecrement")); }, {"BereichSetzen 0"}},
        // Both range and value: the range takes the number.
        {[&] { po::Sende<void>(O(e), "setAccessibilityValue:", MacBarriere::Zahl(7.5)); }, {"BereichSetzen 7.5"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilityValue:", Handle{0}); }, {}},
        {[&] { po::Sende<void>(O(e), "setAccessibilityFocused:", false); }, {}},
        {[&] { po::Sende<void>(O(e), "setAccessibilitySelected:", true); }, {"Waehlen"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilitySelected:", false); }, {"Abwaehlen"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilityExpanded:", true); }, {"Aufklappen"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilityExpanded:", false); }, {"Zuklappen"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilitySelectedTextRange:", NSRange(2, 3)); }, {"TextWaehlen 2 3"}},
        {[&] { po::Sende<void>(O(e), "setAccessibilitySelectedTextRange:", NSRange(NSNotFound, 1)); },
         {"TextWaehlen 2147483647 1"}},
    };
    int i = 0;
    for (const Fall& f : faelle) {
      // The log is cleared before the refresh, so a peer call made by the refresh itself would be
      // counted as well. Entries beginning with "Attribute" are filtered out below, since they
      // record questions about text and not an action.
      p->protokoll.clear();
      b.Neu();
      f.tue();
      std::vector<std::string> getan;
      for (auto& s : p->protokoll)
        if (s.rfind("Attribute", 0) != 0) getan.push_back(s);
      EXPECT_EQ(getan, f.erwartet) << "case " << i;
      ++i;
    }
    const Handle t = b.Element(*w);
    po::Sende<void>(O(t), "setAccessibilityValue:", ObjC::Text(u"neu!"));
    // This probe's log is not cleared first, so the one entry also shows that the messages sent to
    // the other element did not reach it. The new text has 4 characters and ends in "!".
    EXPECT_EQ(w->protokoll, std::vector<std::string>{"WertSetzen 4 !"});
    // The focus: YES focuses the element.
    po::Sende<void>(O(e), "setAccessibilityFocused:", true);
    // Whether an element has the focus is read from the snapshot, so the change is asked for after
    // a refresh.
    b.Neu();
    EXPECT_EQ(b.Frage(e, "isAccessibilityFocused", "B"), "YES");
    EXPECT_EQ(b.Frage(b.Ansicht(), "accessibilityFocusedUIElement", "@"), b.Beschreibe(e));
  });
}

TEST(MacBarriere, AnAttributedStringCarriesThePeersRuns) {
  auto feld = test::NeuesFeld("feld");
  auto p = NeueProbe("p", R::Eingabefeld, 100, 40);
  p->muster = {P::Value, P::Text};
  p->wert = u"abcdefghij";
  feld->AddVisualChild(p.get());
  ImFenster(feld, [&](Bank& b) {
    ASSERT_NE(b.Frage(b.Ansicht(), "accessibilityChildren", "@"), "nil");
    const Handle e = b.Element(*p);
    // From 2: the run 0–4 gives its attributes from the substring's start, then 4–8.
    p->protokoll.clear();
    const Handle a = po::Sende<Handle>(O(e), "accessibilityAttributedStringForRange:", NSRange(2, 5));
    ASSERT_NE(a, 0);
    EXPECT_EQ(Text(a), "cdefg");
    // The range covers characters 2 to 6. The first question is put at 2, the run found there ends
    // at 4, and the run from there reaches 8, so a third question is not needed.
    EXPECT_EQ(p->protokoll, (std::vector<std::string>{"Attribute 2", "Attribute 4"}));
    struct Lauf {
      std::uint64_t index;
      NSRange bereich;
      const char* schrift;
    };
    // Positions here count within the substring. Of the run 0–4 two characters remain, giving (0,
    // 2), and the run 4–8 is cut at the substring's end, giving (2, 3). Index 1 and index 4 check
    // that a run holds beyond its first character.
    const Lauf laeufe[] = {{0, {0, 2}, "\"Segoe\""}, {1, {0, 2}, "\"Segoe\""}, {2, {2, 3}, "\"Segoe-Bold\""},
                           {4, {2, 3}, "\"Segoe-Bold\""}};
    for (const Lauf& l : laeufe) {
      NSRange wirksam{};
      // The string writes the extent of the run into the last argument, which is then compared
      // with the expected range.
      const Handle attr = po::Sende<Handle>(O(a), "attributesAtIndex:effectiveRange:", l.index, &wirksam);
      // The font is a dictionary inside the attributes, so its name and size take a second lookup.
      const Handle schrift = po::Sende<Handle>(O(attr), "objectForKey:", ObjC::Text(u"AXFont"));
      EXPECT_EQ(b.Beschreibe(po::Sende<Handle>(O(schrift), "objectForKey:", ObjC::Text(u"AXFontName"))), l.schrift);
      EXPECT_EQ(b.Beschreibe(po::Sende<Handle>(O(schrift), "objectForKey:", ObjC::Text(u"AXFontSize"))), "12");
      EXPECT_EQ(wirksam, l.bereich) << l.index;
    }
    // Without a tree there is no run: the string has no attributes.
    auto baum = b.bindung.get_Barriere();
    b.fenster.SetzeBarriere(nullptr);
    // The element handle is still valid here, but the answer as a whole is nil and not a plain
    // string.
    EXPECT_EQ(po::Sende<Handle>(O(e), "accessibilityAttributedStringForRange:", NSRange(0, 3)), 0);
    b.fenster.SetzeBarriere(baum);
  });
}

TEST(MacBarriere, ADictionaryOfEveryValueKind) {
  auto feld = test::NeuesFeld("feld");
  ImFenster(feld, [&](Bank& b) {
    // One pair for each kind of value the bridge has to convert. The whole number is negative, so
    // its sign must survive, and the inner dictionary goes through the same conversion a second
    // time.
    const MacAttribute paare = {{"text", std::u16string(u"grün")},
                                {"ganz", std::int32_t{-1}},
                                {"zahl", 2.5},
                                {"farbe", MacFarbe{1, 0.5, 0, 1}},
                                {"innen", MacWoerterbuch{{"x", std::u16string(u"y")}, {"n", 4.0}}}};
    const Handle d = MacBarriere::Woerterbuch(paare);
    auto hole = [&](Handle w, const char16_t* k) { return po::Sende<Handle>(O(w), "objectForKey:", ObjC::Text(k)); };
    EXPECT_EQ(po::Sende<std::uint64_t>(O(d), "count"), 5u);
    EXPECT_EQ(b.Beschreibe(hole(d, u"text")), "\"grün\"");
    EXPECT_EQ(b.Beschreibe(hole(d, u"ganz")), "-1");
    EXPECT_EQ(b.Beschreibe(hole(d, u"zahl")), "2.5");
    EXPECT_EQ(b.Beschreibe(hole(hole(d, u"innen"), u"x")), "\"y\"");
    EXPECT_EQ(b.Beschreibe(hole(hole(d, u"innen"), u"n")), "4");
    // The colour is held by the dictionary alone.
    const Handle farbe = hole(d, u"farbe");
    ASSERT_NE(farbe, 0);
    // A count of 1 means that whoever created the colour has given up its own reference. With 2
    // the colour would outlive the dictionary.
    EXPECT_EQ(po::Zaehler(reinterpret_cast<plattform::id>(farbe)), 1);
    // A number that cannot be shown still yields an object, so it can be put into a dictionary or
    // an array, neither of which takes nil. Minus infinity reads as 0.
    EXPECT_EQ(MacBarriere::Zahl(std::numeric_limits<double>::quiet_NaN()) != 0, true);
    EXPECT_EQ(b.Beschreibe(MacBarriere::Zahl(-std::numeric_limits<double>::infinity())), "0");
  });
}

TEST(MacBarriere, TablesSelectionsAndNestedParents) {
  auto feld = test::NeuesFeld("feld");
  auto tabelle = NeueProbe("tabelle", R::Tabelle, 300, 200);
  tabelle->name = u"Pakete";
  tabelle->muster = {P::Grid, P::Selection};
  auto kopf = NeueProbe("kopf", R::Spaltenkopf, 100, 20);
  kopf->name = u"Name";
  kopf->position = 2;
  auto zeile = NeueProbe("zeile", R::Tabellenzeile, 300, 20);
  zeile->name = u"Zeile";
  zeile->position = 4;
  zeile->muster = {P::SelectionItem};
  auto zelle = NeueProbe("zelle", R::Tabellenzelle, 100, 20);
  zelle->name = u"Zelle";
  zelle->muster = {P::GridItem};
  zelle->zeile = 3;
  zelle->spalte = 1;
  tabelle->gewaehlt = {zeile.get()};
  tabelle->lagen = {{0, 0, 100, 20}, {0, 20, 300, 20}};
  zeile->lagen = {{100, 0, 100, 20}};
  zeile->AddVisualChild(zelle.get());
  tabelle->AddVisualChild(kopf.get());
  tabelle->AddVisualChild(zeile.get());
  auto kalender = NeueProbe("kalender", R::Kalender, 50, 50);
  kalender->name = u"Datum";
  auto gruppe = NeueProbe("gruppe", R::Gruppe, 50, 50);
  gruppe->name = u"Gruppe";
  feld->lagen = {{0, 0, 300, 200}, {0, 210, 50, 50}, {60, 210, 50, 50}};
  for (auto* p : {tabelle.get(), kalender.get(), gruppe.get()}) feld->AddVisualChild(p);
  ImFenster(feld, [&](Bank& b) {
    // Switches the tree on directly, without a question to the view, so the elements below are the
    // first ones asked for.
    b.Baum().Aktiviere();
    struct Fall {
      Probe* p;
      const char* selektor;
      const char* typ;
      std::string erwartet;
    };
    // Positions count from one and ranges from zero: the row at position 4 answers (3, 1) and the
    // header at position 2 answers (1, 1). The cell's row 3 and column 1 already count from zero
    // and stay as they are. The table's row count of 3 is not the number of its row children, of
    // which there is one.
    const Fall faelle[] = {
        {tabelle.get(), "accessibilityRole", "@", "\"AXTable\""},
        {tabelle.get(), "accessibilityChildren", "@", "[E(Name), E(Zeile)]"},
        {tabelle.get(), "accessibilityRows", "@", "[E(Zeile)]"},
        {tabelle.get(), "accessibilityColumnHeaderUIElements", "@", "[E(Name)]"},
        {tabelle.get(), "accessibilitySelectedChildren", "@", "[E(Zeile)]"},
        {tabelle.get(), "accessibilitySelectedRows", "@", "[E(Zeile)]"},
        {tabelle.get(), "accessibilityRowCount", "q", "3"},
        {tabelle.get(), "accessibilityColumnCount", "q", "0"},
        {zeile.get(), "accessibilityRows", "@", "[E(Zelle)]"},
        {zeile.get(), "accessibilityColumnHeaderUIElements", "@", "nil"},
        {zeile.get(), "accessibilityRowIndexRange", "{_NSRange=QQ}", "(3, 1)"},
        {zeile.get(), "accessibilityIndex", "q", "3"},
        {zeile.get(), "accessibilityParent", "@", "E(Pakete)"},
        {zelle.get(), "accessibilityParent", "@", "E(Zeile)"},
        {zelle.get(), "accessibilityRowIndexRange", "{_NSRange=QQ}", "(3, 1)"},
        {zelle.get(), "accessibilityColumnIndexRange", "{_NSRange=QQ}", "(1, 1)"},
        {zelle.get(), "accessibilityIndex", "q", "3"},
        {kopf.get(), "accessibilityColumnIndexRange", "{_NSRange=QQ}", "(1, 1)"},
        {gruppe.get(), "accessibilityIndex", "q", "2"},
        {gruppe.get(), "accessibilityRows", "@", "[]"},
    };
    for (const Fall& f : faelle)
      EXPECT_EQ(b.Frage(b.Element(*f.p), f.selektor, f.typ), f.erwartet)
          << Utf16ZuUtf8(f.p->name.value_or(u"")) << " " << f.selektor;
    // The calendar has a description of its own; others take the system's.
    EXPECT_EQ(b.Frage(b.Element(*kalender), "accessibilityRoleDescription", "@"),
              "\"" + Utf16ZuUtf8(*MacBarriereUebersetzung::Rollenbeschreibung(*b.Baum().get_Stand()->Finde(
                          Bank::Id(*kalender)))) + "\"");
    EXPECT_EQ(b.Frage(b.Element(*gruppe), "accessibilityRoleDescription", "@"),
              "\"" + Utf16ZuUtf8(plattform::appkit::Rollenbeschreibung(u"AXGroup", u"")) + "\"");
    // An element whose node is gone answers as unresolved, by each table's fallback,
    // until its pool drains.
    ObjC::Pool pool;
    // The handle is taken while the node still exists and is kept across the removal. Asking for
    // the element afterwards would look the id up anew instead of using the old object.
    const Handle weg = b.Element(*gruppe);
    feld->RemoveVisualChild(gruppe.get());
    b.Neu();
    EXPECT_EQ(b.fenster.Elemente().count(Bank::Id(*gruppe)), 0u);
    struct Rueckfall {
      const char* selektor;
      const char* typ;
      const char* erwartet;
    };
    // The role is the one text that stays, as AXUnknown. Objects become nil, numbers and ranges
    // zero, truth values NO, and lists nil instead of the empty array that a living element
    // without children gives.
    const Rueckfall rueckfaelle[] = {
        {"accessibilityRole", "@", "\"AXUnknown\""},
        {"accessibilitySubrole", "@", "nil"},
        {"accessibilityRoleDescription", "@", "nil"},
        {"accessibilityLabel", "@", "nil"},
        {"accessibilityHelp", "@", "nil"},
        {"accessibilityValue", "@", "nil"},
        {"accessibilityMinValue", "@", "nil"},
        {"accessibilityFrame", "{CGRect={CGPoint=dd}{CGSize=dd}}", "(0, 0, 0, 0)"},
        {"accessibilityParent", "@", "nil"},
        {"accessibilityChildren", "@", "nil"},
        {"accessibilitySelectedChildren", "@", "nil"},
        {"accessibilityRows", "@", "nil"},
        {"accessibilityRowCount", "q", "0"},
        {"accessibilityColumnHeaderUIElements", "@", "nil"},
        {"accessibilityRowIndexRange", "{_NSRange=QQ}", "(0, 0)"},
        {"isAccessibilityEnabled", "B", "NO"},
        {"isAccessibilityFocused", "B", "NO"},
        {"accessibilityDisclosureLevel", "q", "0"},
        {"accessibilityIndex", "q", "0"},
        {"accessibilityNumberOfCharacters", "q", "0"},
        {"accessibilitySelectedTextRange", "{_NSRange=QQ}", "(0, 0)"},
        {"accessibilityPerformPress", "B", "NO"},
        {"accessibilityPerformIncrement", "B", "NO"},
    };
    for (const Rueckfall& f : rueckfaelle) EXPECT_EQ(b.Frage(weg, f.selektor, f.typ), f.erwartet) << f.selektor;
    EXPECT_EQ(po::Sende<Handle>(O(weg), "accessibilityStringForRange:", NSRange(0, 1)), 0);
    EXPECT_EQ(po::Sende<std::int64_t>(O(weg), "accessibilityLineForIndex:", std::int64_t{5}), 0);
    EXPECT_EQ(po::Sende<NSRange>(O(weg), "accessibilityRangeForLine:", std::int64_t{0}), NSRange(NSNotFound, 0));
  });
}

TEST(MacBarriere, BatchesBecomeNotificationsAndDropGoneElements) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", R::Schaltflaeche), c = NeueProbe("c", R::Schaltflaeche), d = NeueProbe("d", R::Text);
  a->name = u"A";
  c->name = u"C";
  d->name = u"D";
  feld->lagen = {{0, 0, 10, 10}, {20, 0, 10, 10}, {40, 0, 10, 10}};
  for (auto* p : {a.get(), c.get(), d.get()}) feld->AddVisualChild(p);
  ImFenster(feld, [&](Bank& b) {
    ASSERT_EQ(b.Frage(b.Ansicht(), "accessibilityChildren", "@"), "[E(A), E(C), E(D)]");
    EXPECT_EQ(MacBarriere::get_Verzeichnisgroesse(), 3u);
    // Throws away what the start and the first question posted, so that the comparisons below see
    // their own batch and nothing else.
    Mitteilungen(b);
    const Handle ea = b.Element(*a), ed = b.Element(*d);
    // The id is noted before the removal, so that the window's map can still be asked about it
    // afterwards.
    const std::int32_t idC = Bank::Id(*c);
    EXPECT_EQ(b.Frage(ed, "accessibilityIndex", "q"), "2");
    // A name change: one notification on its element, which answers the new name (an
    // element keeps the string it answered with only while its text stays).
    EXPECT_EQ(b.Frage(ea, "accessibilityLabel", "@"), "\"A\"");
    a->name = u"A2";
    b.Neu();
    EXPECT_EQ(Mitteilungen(b), std::vector<std::string>{"AXTitleChanged E(A2)"});
    EXPECT_EQ(b.Frage(ea, "accessibilityLabel", "@"), "\"A2\"");
    // Removing C: its element is destroyed, dropped from both maps, and freed only when
    // the pool drains; the others keep their identity.
    {
      ObjC::Pool pool;
      feld->RemoveVisualChild(c.get());
      b.Neu();
      // Read directly and not through Mitteilungen, because the targets themselves are questioned
      // below and not just their descriptions.
      auto m = plattform::appkit::NimmMitteilungen();
      std::vector<std::string> namen;
      for (const auto& x : m) namen.push_back(Utf16ZuUtf8(x.Name()));
      // Searches for the one name instead of comparing the list, so other notifications caused by
      // the removal do not matter.
      EXPECT_NE(std::find(namen.begin(), namen.end(), "AXUIElementDestroyed"), namen.end());
      EXPECT_EQ(b.fenster.Elemente().count(idC), 0u);
      EXPECT_EQ(MacBarriere::get_Verzeichnisgroesse(), 2u);
      // Read after its destruction, before its pool drains: it answers as unresolved.
      for (const auto& x : m)
        if (x.Name() == u"AXUIElementDestroyed") {
          const Handle weg = reinterpret_cast<Handle>(x.Ziel());
          EXPECT_EQ(b.Frage(weg, "accessibilityRole", "@"), "\"AXUnknown\"");
          EXPECT_EQ(b.Frage(weg, "accessibilityParent", "@"), "nil");
          EXPECT_FALSE(po::Sende<bool>(O(weg), "accessibilityPerformPress"));
        }
    }
    // The handles must be the same objects as before the update. A client that remembers an
    // element would otherwise lose it whenever a neighbour goes away.
    EXPECT_EQ(b.Element(*a), ea);
    EXPECT_EQ(b.Element(*d), ed);
    // Its place among the siblings follows the snapshot.
    EXPECT_EQ(b.Frage(ed, "accessibilityIndex", "q"), "1");

    // Announcements go to the view with their text and priority.
    b.Baum().NimmMeldung(a.get(), u"Fertig", AutomationLiveSetting::Assertive);
    b.Baum().NimmMeldung(d.get(), u"Leise", AutomationLiveSetting::Polite);
    b.Neu();
    // The announcements come in the order they were made, with priority 90 for the assertive one
    // and 50 for the polite one.
    EXPECT_EQ(Mitteilungen(b), (std::vector<std::string>{"AXAnnouncementRequested Ansicht \"Fertig\" 90",
                                                         "AXAnnouncementRequested Ansicht \"Leise\" 50"}));

    // A destroyed id that never had an element posts nothing and makes nothing.
    const BarriereEreignis nie[] = {{BarriereEreignisArt::Entfernt, 987654}};
    // Calls the notifier with a hand-made event, past the tree. Looking an element up usually
    // makes one, and for a removal that must not happen.
    MacBarriere::Melde(b.fenster, b.Baum().get_Stand(), nie);
    EXPECT_EQ(Mitteilungen(b), std::vector<std::string>{});
    EXPECT_EQ(b.fenster.Elemente().count(987654), 0u);
  });
}

// A page change renames far more elements than one batch lists and moves the focus: the
// screen reader reads the window again and still announces the element that has the focus.
TEST(MacBarriere, AReaderHearsTheFocusMoveOfAnUpdateTooLargeToList) {
  auto feld = test::NeuesFeld("feld");
  std::vector<std::shared_ptr<Probe>> knoepfe;
  for (int i = 0; i < 70; ++i) {
    knoepfe.push_back(NeueProbe("k" + std::to_string(i), R::Schaltflaeche));
    knoepfe.back()->name = u"Alt " + Utf8ZuUtf16(std::to_string(i));
    knoepfe.back()->SetValue(UIElement::FocusableProperty, true);
    // Ten buttons per row, 20 apart. Button 69 is in column 9 of row 6, which gives the 180,120
    // expected in the reader's last line.
    feld->lagen.push_back({double(i % 10) * 20, double(i / 10) * 20, 10, 10});
    feld->AddVisualChild(knoepfe.back().get());
  }
  ImFenster(feld, [&](Bank& b) {
    plattform::testing::Bildschirmleser leser(reinterpret_cast<plattform::id>(b.fenster.get_NSWindow()));
    ASSERT_TRUE(knoepfe[0]->Focus());
    b.Neu();
    // The reader first walks the window, then takes the notifications waiting so far, and then its
    // log is cleared. What it reports below therefore comes from the second update alone.
    leser.Gehe();
    leser.Folge();
    leser.LeereProtokoll();
    for (std::size_t i = 0; i < knoepfe.size(); ++i) knoepfe[i]->name = u"Neu " + Utf8ZuUtf16(std::to_string(i));
    ASSERT_TRUE(knoepfe[69]->Focus());
    b.Neu();
    // The 70 new names are not posted one by one: a single layout change takes their place. The
    // focus change must still follow it, since the reader would otherwise not learn where the
    // focus went.
    EXPECT_EQ(leser.Folge(), (std::vector<std::u16string>{u"AXLayoutChanged", u"AXFocusedUIElementChanged"}));
    const std::vector<std::string>& zeilen = leser.Zeilen();
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(zeilen.front(), "Neu gelesen:");
    EXPECT_EQ(zeilen.back(), "Fokus: AXButton „Neu 69“ (Schaltfläche) Bereich=0…0 fokussiert Index=69 @180,120 10×10");
    EXPECT_EQ(leser.Fokus(), reinterpret_cast<plattform::id>(b.Element(*knoepfe[69])));
  });
}

TEST(MacBarriere, LimitsOfElementsAndArrays) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", R::Schaltflaeche);
  feld->AddVisualChild(a.get());
  ImFenster(feld, [&](Bank& b) {
    b.Baum().Aktiviere();
    // 12,000 ids give 10,000 elements (ids are not checked against the snapshot).
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < 12'000; ++i) ids.push_back(100'000 + i);
    {
      ObjC::Pool pool;
      const Handle f = MacBarriere::Feld(b.fenster, ids);
      // One array is cut at 10,000 entries, so the last 2,000 ids are left out. The 10,000
      // elements it made stay in the window's map after the pool is gone.
      EXPECT_EQ(po::Sende<std::uint64_t>(O(f), "count"), 10'000u);
    }
    // Another 10,000 ids, apart from the first range, fill the window's map to its limit of
    // 20,000.
    for (std::int32_t i = 0; i < 10'000; ++i) MacBarriere::Element(b.fenster, 200'000 + i);
    EXPECT_EQ(b.fenster.Elemente().size(), 20'000u);
    // Held by the window's map alone.
    EXPECT_EQ(po::Zaehler(reinterpret_cast<plattform::id>(b.fenster.Elemente().at(200'000))), 1);
    // The map is full, so a new id gets no element and the answer is 0.
    EXPECT_EQ(MacBarriere::Element(b.fenster, 7), 0);
    // The real child is left out of the view's children now; a notification about a new
    // id is skipped.
    const std::int32_t idA = Bank::Id(*a);
    // The view's child exists in the tree but can no longer get an element. It is left out of the
    // array, because an array cannot hold nil.
    EXPECT_EQ(b.Frage(b.Ansicht(), "accessibilityChildren", "@"), "[]");
    Mitteilungen(b);
    const BarriereEreignis name[] = {{BarriereEreignisArt::EigenschaftGeaendert, idA, BarriereEigenschaft::Name}};
    MacBarriere::Melde(b.fenster, b.Baum().get_Stand(), name);
    EXPECT_EQ(Mitteilungen(b), std::vector<std::string>{});
    // Forgetting the window autoreleases each element once; the pool frees them.
    const std::size_t vorher = po::WartendeObjekte();
    {
      ObjC::Pool pool;
      MacBarriere::Vergiss(b.fenster);
      EXPECT_EQ(po::WartendeObjekte(), vorher + 20'000);
    }
    EXPECT_EQ(MacBarriere::get_Verzeichnisgroesse(), 0u);
    EXPECT_EQ(b.fenster.Elemente().size(), 0u);
    // Back to the earlier count: the pool has let go of the 20,000 elements, and none was handed
    // over twice.
    EXPECT_EQ(po::WartendeObjekte(), vorher);
  });
}

// The window's subrole and modality follow the root's dialog role, sent only when the
// role changes; a detached tree forgets it, a closed window sends nothing.
TEST(MacBarriere, TheWindowRoleFollowsTheRoot) {
  auto feld = test::NeuesFeld("feld");
  ImFenster(feld, [&](Bank& b) {
    const Handle w = b.fenster.get_NSWindow();
    BarriereKnoten dialog, fenster;
    dialog.Rolle = AutomationRolle::Dialog;
    fenster.Rolle = AutomationRolle::Fenster;
    auto rolle = [&] {
      return b.Beschreibe(ObjC::Id(w, ObjC::Sel("accessibilitySubrole"))) + " " +
             (ObjC::B(w, ObjC::Sel("isAccessibilityModal")) ? "modal" : "frei");
    };
    // Another subrole set from outside shows whether the window sent anything.
    auto fremd = [&] { ObjC::V(w, ObjC::Sel("setAccessibilitySubrole:"), ObjC::Text(u"fremd")); };
    struct Schritt {
      const BarriereKnoten* wurzel;
      bool loesen;  // detach the tree first
      const char* erwartet;
    };
    // Keeps hold of the tree, so that the same one can be attached again after it was detached.
    auto baum = b.bindung.get_Barriere();
    const Schritt schritte[] = {
        {&fenster, false, "\"fremd\" frei"},             // not a dialog, as before: nothing sent
        {&dialog, false, "\"AXDialog\" modal"},
        {&dialog, false, "\"fremd\" modal"},              // unchanged: nothing sent
        {&fenster, false, "\"AXStandardWindow\" frei"},
        {&dialog, false, "\"AXDialog\" modal"},
        {&dialog, true, "\"AXDialog\" modal"},            // forgotten: sent again
    };
    int i = 0;
    for (const Schritt& s : schritte) {
      if (s.loesen) {
        b.fenster.SetzeBarriere(nullptr);
        b.fenster.SetzeBarriere(baum);
      }
      // Overwrites the subrole before each step, so "fremd" remains when the window sends nothing.
      // The modal flag is not touched, which is why the third step reads "fremd" and still modal.
      fremd();
      b.fenster.SetzeFensterrolle(*s.wurzel);
      EXPECT_EQ(rolle(), s.erwartet) << "step " << i++;
    }
  });
}

// A question that throws (the tree refuses to be switched on from another thread)
// answers the fallback and parks the exception for that thread's loop; nothing unwinds
// into the caller.
TEST(MacBarriere, AThrowingQuestionAnswersItsFallback) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", R::Schaltflaeche, 50, 50);
  feld->AddVisualChild(a.get());
  ImFenster(feld, [&](Bank& b) {
    const Handle v = b.Ansicht();
    struct Fall {
      std::function<Handle()> frage;
      Handle erwartet;
    };
    // The expected answers differ by question: the children fall back to nil, while focus and hit
    // test fall back to the view itself.
    const Fall faelle[] = {
        {[&] { return ObjC::Id(v, ObjC::Sel("accessibilityChildren")); }, 0},
        {[&] { return ObjC::Id(v, ObjC::Sel("accessibilityFocusedUIElement")); }, v},
        {[&] { return po::Sende<Handle>(O(v), "accessibilityHitTest:", MacPunkt{10, 10}); }, v},
    };
    for (const Fall& f : faelle) {
      // Starts with a value that none of the cases expects, so an answer that was never stored
      // would be noticed.
      Handle antwort = 1;
      std::string gemeldet;
      std::thread([&] {
        antwort = f.frage();
        try {
          // Must run on the thread that asked, because the exception is parked for that thread. If
          // nothing was parked, the text stays empty and the check after the join fails. The join
          // also makes it possible to read both variables without a lock.
          Ausnahmefalle::WirfAusstehende();
        } catch (const std::exception& e) {
          gemeldet = e.what();
        }
      }).join();
      EXPECT_EQ(antwort, f.erwartet);
      EXPECT_NE(gemeldet, "");
      // The refused question must not leave the tree half switched on.
      EXPECT_FALSE(b.Baum().get_Aktiv());
    }
  });
}

// An action that closes the window: the element answers as unresolved afterwards and
// nothing is freed twice.
TEST(MacBarriere, AnActionThatClosesTheWindow) {
  auto feld = test::NeuesFeld("feld");
  auto a = NeueProbe("a", R::Schaltflaeche);
  a->muster = {P::Invoke};
  feld->AddVisualChild(a.get());
  ASSERT_TRUE(plattform::appkit::HatAnzeige());
  // The host is set up here without ImFenster, because the action itself ends binding and window,
  // and ImFenster would dispose of the window again.
  MacHost host;
  wache::Wachhund wachhund;
  // Each flag starts as the opposite of what is expected, so a message that was never sent would
  // fail the test.
  bool gedrueckt = false, danach = true;
  host.Starte([&] {
    auto fenster = host.ErzeugeMacFenster(FensterOptionen{u"Barriere", Breite, Hoehe});
    auto bindung = std::make_unique<Fensterbindung>(*fenster, feld);
    LayoutManager::Aktualisiere(&bindung->get_Fensterwurzel(), Breite, Hoehe);
    // Declared after window and binding, so it drains before they go out of scope. It also keeps
    // the element alive when the action closes the window, which the second message below depends
    // on.
    ObjC::Pool pool;
    ObjC::Id(fenster->get_Ansicht(), ObjC::Sel("accessibilityChildren"));
    const Handle e = MacBarriere::Element(*fenster, Bank::Id(*a));
    // Runs in the middle of accessibilityPerformPress, so the bridge comes back from the peer to a
    // window that is already closed. It must not use the window's element map as if it were
    // unchanged.
    a->aktion = [&](const char*) {
      bindung.reset();
      fenster->Dispose();
    };
    // The press counts as done, since the peer was reached, even though the window is gone when
    // the answer returns. The second press finds no node and answers NO.
    gedrueckt = po::Sende<bool>(O(e), "accessibilityPerformPress");
    danach = po::Sende<bool>(O(e), "accessibilityPerformPress");
    plattform::appkit::NimmMitteilungen();
  });
  EXPECT_TRUE(gedrueckt);
  EXPECT_FALSE(danach);
  EXPECT_EQ(MacBarriere::get_Verzeichnisgroesse(), 0u);
}

}  // namespace
}  // namespace ostrel::ui::macos
