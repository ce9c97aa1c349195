// AppKit's accessibility side: the answers of NSAccessibilityElement before a subclass
// says more, the encodings a subclass must keep, the record of posted notifications (what
// it keeps alive and for how long), the role descriptions, and what a window and its
// views tell a screen reader.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/platform/appkit/nachricht_hilfen.h"
#include "tests/ui/platform/appkit/xvfb.h"
#include "base/lader.h"
#include "base/text.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/barriere.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;

// Sends the questions and actions of the accessibility protocol to AppKit objects as Objective-C
// messages and compares the answers, first on bare elements, then on a real window with a content
// view. Subclasses made at run time show which method encodings registration accepts. The
// notification tests share one process-wide record, so they empty it first and compare running
// totals with a value read beforehand. Reference counts are checked exactly, which is why
// temporaries live in inner pools. The comma expression fixes the order of set-up: strict mode,
// then the platform's classes, then the test display with the call that closes it.
const bool registriert = (SetzeStreng(true), RegistrierePlattform(),
                          testen::Xvfb::Umgebung([] { appkit::SchliesseAnzeige(); }), true);

using namespace testen_nachricht;

// The string comes from a convenience constructor and is autoreleased by Cocoa's rules, so a
// caller needs an open Pool and must not release it.
id Text(const char* utf8) { return Sende<id>(Klasse("NSString"), "stringWithUTF8String:", utf8); }
// Goes through UTF-16, the form TextVon returns, so that answers can be compared with the plain
// literals in this file, umlauts included.
std::string Utf8(id s) { return Utf16ZuUtf8(foundation::TextVon(s)); }

// What an element answers to every question and action, before a subclass says more.
TEST(AppKitBarriere, AnElementOfItsOwnAnswersTheDefaults) {
  Pool p;
  // alloc gives the test its own reference, which the pool does not cover; Gib at the end balances
  // it.
  id e = Sende<id>(Sende<id>(Klasse("NSAccessibilityElement"), "alloc"), "init");
  EXPECT_TRUE(Sende<BOOL>(e, "isAccessibilityElement"));
  EXPECT_EQ(Utf8(Sende<id>(e, "accessibilityRole")), "AXUnknown");
  for (const char* s : {"accessibilitySubrole", "accessibilityRoleDescription", "accessibilityLabel",
                        "accessibilityHelp", "accessibilityValue", "accessibilityMinValue", "accessibilityMaxValue",
                        "accessibilityParent", "accessibilityChildren", "accessibilitySelectedChildren",
                        "accessibilitySelectedRows", "accessibilityRows", "accessibilityColumnHeaderUIElements",
                        "accessibilityFocusedUIElement"})
    EXPECT_EQ(Sende<id>(e, s), nullptr) << s;
  // An element that has been told nothing has an empty frame at the origin, not a missing one: a
  // struct answer has no nil.
  R r = Rechteck(e, "accessibilityFrame");
  EXPECT_EQ(r.x + r.y + r.b + r.h, 0);
  for (const char* s : {"accessibilityRowCount", "accessibilityColumnCount", "accessibilityDisclosureLevel",
                        "accessibilityOrientation", "accessibilityIndex", "accessibilityNumberOfCharacters"})
    EXPECT_EQ(Sende<std::int64_t>(e, s), 0) << s;
  for (const char* s : {"accessibilityRowIndexRange", "accessibilityColumnIndexRange", "accessibilitySelectedTextRange"}) {
    NsBereich b = Sende<NsBereich>(e, s);
    EXPECT_EQ(b.ort + b.laenge, 0u) << s;
  }
  EXPECT_TRUE(Sende<BOOL>(e, "isAccessibilityEnabled"));
  for (const char* s : {"isAccessibilityFocused", "isAccessibilitySelected", "isAccessibilityExpanded",
                        "accessibilityPerformPress", "accessibilityPerformIncrement", "accessibilityPerformDecrement"})
    EXPECT_FALSE(Sende<BOOL>(e, s)) << s;
  EXPECT_EQ(Sende<id>(e, "accessibilityStringForRange:", NsBereich{0, 3}), nullptr);
  EXPECT_EQ(Sende<id>(e, "accessibilityAttributedStringForRange:", NsBereich{0, 3}), nullptr);
  EXPECT_EQ(Sende<std::int64_t>(e, "accessibilityLineForIndex:", std::int64_t{4}), 0);
  NsBereich zeile = Sende<NsBereich>(e, "accessibilityRangeForLine:", std::int64_t{0});
  // This is the largest signed 64-bit value, Foundation's NSNotFound. It tells "no such line"
  // apart from an empty range at position 0, which the range questions above answer.
  EXPECT_EQ(zeile.ort, 9223372036854775807u);
  EXPECT_EQ(zeile.laenge, 0u);
  // The point (5, 5) lies outside the element's empty frame, yet the element answers itself: the
  // default makes no geometry check, so a container has to bring its own search.
  EXPECT_EQ(Sende<id>(e, "accessibilityHitTest:", P{5, 5}), e);
  // Setters of an element that keeps nothing change nothing.
  Sende<void>(e, "setAccessibilityValue:", Text("x"));
  Sende<void>(e, "setAccessibilityFocused:", true);
  Sende<void>(e, "setAccessibilitySelected:", true);
  Sende<void>(e, "setAccessibilityExpanded:", true);
  Sende<void>(e, "setAccessibilitySelectedTextRange:", NsBereich{1, 1});
  // Value and focus are read back after all the setters have run, so a setter that stored
  // something for either of them would show here.
  EXPECT_EQ(Sende<id>(e, "accessibilityValue"), nullptr);
  EXPECT_FALSE(Sende<BOOL>(e, "isAccessibilityFocused"));
  Gib(e);
}

// One body serves for every selector, whatever its encoding says. That works because the tests
// only add it to classes and register them; no instance is made and no message reaches it.
IMP Leer() { return reinterpret_cast<IMP>(+[](id, SEL) -> id { return nullptr; }); }

// A subclass registers the element methods with the encodings AppKit calls them with; one
// that differs is refused with the class left unregistered.
TEST(AppKitBarriere, SubclassesMustKeepTheElementEncodings) {
  // An encoding names the return type first, then self (@) and the selector (:), then the
  // arguments. So "@@:{_NSRange=QQ}" returns an object and takes a range, and "v@:B" returns
  // nothing and takes a BOOL. Q for q and c for B are refused too, although they also encode
  // integer types.
  struct Fall {
    const char* selektor;
    const char* typen;
    bool angenommen;
  } faelle[] = {
      {"accessibilityRole", "@@:", true},
      {"accessibilityFrame", "{CGRect={CGPoint=dd}{CGSize=dd}}@:", true},
      {"accessibilityFrame", "@@:", false},
      {"accessibilityRowCount", "q@:", true},
      {"accessibilityRowCount", "Q@:", false},
      {"accessibilitySelectedTextRange", "{_NSRange=QQ}@:", true},
      {"accessibilityStringForRange:", "@@:{_NSRange=QQ}", true},
      {"accessibilityStringForRange:", "@@:@", false},
      {"accessibilityLineForIndex:", "q@:q", true},
      {"accessibilityRangeForLine:", "{_NSRange=QQ}@:q", true},
      {"setAccessibilityFocused:", "v@:B", true},
      {"setAccessibilityFocused:", "v@:@", false},
      {"setAccessibilitySelectedTextRange:", "v@:{_NSRange=QQ}", true},
      {"accessibilityHitTest:", "@@:{CGPoint=dd}", true},
      {"isAccessibilityEnabled", "B@:", true},
      {"isAccessibilityEnabled", "c@:", false},
  };
  std::vector<std::string> meldungen;
  // Static because the message target below is a lambda without captures: it can name a static,
  // but not the local vector itself.
  static std::vector<std::string>* ziel;
  // Set anew on each run, since the vector it points to lives only as long as this test body.
  ziel = &meldungen;
  SetzeMeldungsziel([](const char* m) { ziel->push_back(m); });
  int nr = 0;
  for (const auto& f : faelle) {
    // Class names are global to the Objective-C runtime, so every row needs its own: PruefElement0
    // for the first up to PruefElement15 for the last of the sixteen.
    std::string name = "PruefElement" + std::to_string(nr++);
    Class k = ostrel_objc_allocateClassPair(Klasse("NSAccessibilityElement"), name.c_str(), 0);
    ASSERT_TRUE(k);
    // Adding succeeds even with a wrong encoding. The comparison with the superclass happens at
    // registration, so the refusal is looked for only after that call.
    ASSERT_TRUE(ostrel_class_addMethod(k, Sel(f.selektor), Leer(), f.typen));
    // Drops what earlier rows reported, so that the checks below see the messages of this
    // registration alone.
    meldungen.clear();
    ostrel_objc_registerClassPair(k);
    // Registration returns nothing, so the outcome is read from the runtime: a class that was
    // refused cannot be found by its name.
    EXPECT_EQ(ostrel_objc_getClass(name.c_str()) != nullptr, f.angenommen) << f.selektor << " " << f.typen;
    // A message must come exactly when the class is refused; an accepted class has to register
    // silently.
    EXPECT_EQ(meldungen.empty(), f.angenommen) << f.selektor;
    // The emptiness test keeps meldungen[0] from being read when the expectation above has already
    // failed.
    if (!f.angenommen && !meldungen.empty()) {
      EXPECT_NE(meldungen[0].find(f.selektor), std::string::npos) << meldungen[0];
    }
  }
  // Takes the callback back before meldungen goes out of scope; a later message would otherwise be
  // written through a dangling pointer.
  SetzeMeldungsziel(nullptr);
}

// The element methods a bridge registers on its subclass, with the encodings it registers
// them with: the class is accepted whole.
TEST(AppKitBarriere, ABridgesFortyOneElementMethodsAreAccepted) {
  const std::pair<const char*, const char*> methoden[] = {
      {"isAccessibilityElement", "B@:"},
      {"accessibilityRole", "@@:"},
      {"accessibilitySubrole", "@@:"},
      {"accessibilityRoleDescription", "@@:"},
      {"accessibilityLabel", "@@:"},
      {"accessibilityHelp", "@@:"},
      {"accessibilityValue", "@@:"},
      {"accessibilityMinValue", "@@:"},
      {"accessibilityMaxValue", "@@:"},
      {"accessibilityFrame", "{CGRect={CGPoint=dd}{CGSize=dd}}@:"},
      {"accessibilityParent", "@@:"},
      {"accessibilityChildren", "@@:"},
      {"accessibilitySelectedChildren", "@@:"},
      {"accessibilitySelectedRows", "@@:"},
      {"accessibilityRows", "@@:"},
      {"accessibilityRowCount", "q@:"},
      {"accessibilityColumnCount", "q@:"},
      {"accessibilityColumnHeaderUIElements", "@@:"},
      {"accessibilityRowIndexRange", "{_NSRange=QQ}@:"},
      {"accessibilityColumnIndexRange", "{_NSRange=QQ}@:"},
      {"isAccessibilityEnabled", "B@:"},
      {"isAccessibilityFocused", "B@:"},
      {"isAccessibilitySelected", "B@:"},
      {"isAccessibilityExpanded", "B@:"},
      {"accessibilityDisclosureLevel", "q@:"},
      {"accessibilityOrientation", "q@:"},
      {"accessibilityIndex", "q@:"},
      {"accessibilityNumberOfCharacters", "q@:"},
      {"accessibilitySelectedTextRange", "{_NSRange=QQ}@:"},
      {"accessibilityStringForRange:", "@@:{_NSRange=QQ}"},
      {"accessibilityAttributedStringForRange:", "@@:{_NSRange=QQ}"},
      {"accessibilityLineForIndex:", "q@:q"},
      {"accessibilityRangeForLine:", "{_NSRange=QQ}@:q"},
      {"accessibilityPerformPress", "B@:"},
      {"accessibilityPerformIncrement", "B@:"},
      {"accessibilityPerformDecrement", "B@:"},
      {"setAccessibilityValue:", "v@:@"},
      {"setAccessibilityFocused:", "v@:B"},
      {"setAccessibilitySelected:", "v@:B"},
      {"setAccessibilityExpanded:", "v@:B"},
      {"setAccessibilitySelectedTextRange:", "v@:{_NSRange=QQ}"},
  };
  // Pins the size of the table, so a row lost or added by accident fails here and not unnoticed.
  ASSERT_EQ(std::size(methoden), 41u);
  Class k = ostrel_objc_allocateClassPair(Klasse("NSAccessibilityElement"), "PruefBrueckenElement", 0);
  ASSERT_TRUE(k);
  for (auto [sel, typen] : methoden) ASSERT_TRUE(ostrel_class_addMethod(k, Sel(sel), Leer(), typen)) << sel;
  ostrel_objc_registerClassPair(k);
  // All the methods sit on one class, so a single refused encoding would be enough to make this
  // lookup fail.
  EXPECT_TRUE(ostrel_objc_getClass("PruefBrueckenElement"));
  // And the view's five, on a subclass of NSView.
  Class v = ostrel_objc_allocateClassPair(Klasse("NSView"), "PruefBrueckenAnsicht", 0);
  ASSERT_TRUE(v);
  // Only the first entry spells out std::pair; the element type of the list is deduced from it and
  // the bare braces after it convert to that.
  for (auto [sel, typen] : {std::pair{"isAccessibilityElement", "B@:"}, {"accessibilityRole", "@@:"},
                            {"accessibilityChildren", "@@:"}, {"accessibilityHitTest:", "@@:{CGPoint=dd}"},
                            {"accessibilityFocusedUIElement", "@@:"}})
    ASSERT_TRUE(ostrel_class_addMethod(v, Sel(sel), Leer(), typen)) << sel;
  ostrel_objc_registerClassPair(v);
  EXPECT_TRUE(ostrel_objc_getClass("PruefBrueckenAnsicht"));
}

using Poste = void (*)(id, id);
using PosteMit = void (*)(id, id, id);
using Beschreibe = id (*)(id, id);
// Looks the function up by name in the loaded framework, as a program without a link-time
// reference does. The result may be null, so the test asserts both pointers before it calls
// through them.
Poste poste() { return reinterpret_cast<Poste>(Lader::Symbol(PfadAppKit, "NSAccessibilityPostNotification")); }
PosteMit posteMit() {
  return reinterpret_cast<PosteMit>(Lader::Symbol(PfadAppKit, "NSAccessibilityPostNotificationWithUserInfo"));
}

TEST(AppKitBarriere, PostedNotificationsKeepTheirTargetUntilRead) {
  ASSERT_TRUE(poste() && posteMit());
  // Other tests in this process may have posted already. Emptying the record makes the indices 0
  // to 2 below belong to this test.
  appkit::NimmMitteilungen();
  // The total keeps counting over the whole process, so only its growth from here on says
  // anything.
  std::uint64_t vorher = appkit::MitteilungenGesamt();
  id e = Sende<id>(Sende<id>(Klasse("NSAccessibilityElement"), "alloc"), "init");
  id info = nullptr;
  {
    // The inner pool drains before the counts are read. What the record still holds afterwards it
    // holds by itself, not by way of a pending autorelease.
    Pool p;
    id k[] = {Text("AXAnnouncementKey"), Text("AXPriorityKey")};
    id w[] = {Text("Fertig"), Sende<id>(Klasse("NSNumber"), "numberWithInteger:", std::int64_t{90})};
    // The dictionary is autoreleased and would go with the inner pool. Behalte adds a reference of
    // the test's own, which is given back further down once the counts are checked.
    info = Behalte(Sende<id>(Klasse("NSDictionary"), "dictionaryWithObjects:forKeys:count:", w, k, std::uint64_t{2}));
    poste()(e, Text("AXValueChanged"));
    posteMit()(e, Text("AXAnnouncementRequested"), info);
    // Without an element or a name nothing is recorded.
    poste()(nullptr, Text("AXLayoutChanged"));
    poste()(e, nullptr);
    poste()(e, Text("AXUIElementDestroyed"));
  }
  EXPECT_EQ(Zaehler(e), 4);  // ours and the three records'
  Gib(e);                    // the owner drops it right after posting
  Gib(info);
  // Five posts were made, but the one without an element and the one without a name do not count,
  // which leaves three.
  EXPECT_EQ(appkit::MitteilungenGesamt(), vorher + 3);
  {
    Pool p;
    // The records move out of AppKit's store into m, and their references to the element move with
    // them. From here on the element lives as long as m does.
    auto m = appkit::NimmMitteilungen();
    ASSERT_EQ(m.size(), 3u);
    // The name strings were autoreleased in the pool that has drained by now, so a correct name
    // shows that the record does not depend on the poster's string.
    EXPECT_EQ(m[0].Name(), u"AXValueChanged");
    EXPECT_EQ(m[0].Info(), nullptr);
    EXPECT_EQ(m[1].Name(), u"AXAnnouncementRequested");
    ASSERT_TRUE(m[1].Info());
    EXPECT_EQ(Utf8(Sende<id>(m[1].Info(), "objectForKey:", Text("AXAnnouncementKey"))), "Fertig");
    EXPECT_EQ(Sende<std::int64_t>(Sende<id>(m[1].Info(), "objectForKey:", Text("AXPriorityKey")), "integerValue"), 90);
    EXPECT_EQ(m[2].Name(), u"AXUIElementDestroyed");
    // The element its owner let go still answers while the record holds it.
    EXPECT_EQ(m[2].Ziel(), m[0].Ziel());
    EXPECT_EQ(Utf8(Sende<id>(m[2].Ziel(), "accessibilityRole")), "AXUnknown");
    // The count was 4 with the test's own reference. That one is gone, and the three records in m
    // account for the rest.
    EXPECT_EQ(Zaehler(m[2].Ziel()), 3);
  }
  // Taking the records emptied the store. By this point m is gone as well, and with it the last
  // references this test knows of, so e must not be used any more.
  EXPECT_TRUE(appkit::NimmMitteilungen().empty());
}

TEST(AppKitBarriere, AFullRecordLetsTheOldestGo) {
  appkit::NimmMitteilungen();
  // Discards are a running total as well, so the test compares against the value from before its
  // own posts.
  std::uint64_t verworfen = appkit::VerworfeneMitteilungen();
  id e = Sende<id>(Sende<id>(Klasse("NSAccessibilityElement"), "alloc"), "init");
  {
    Pool p;
    id erster = Text("AXTitleChanged");
    id spaeter = Text("AXValueChanged");
    poste()(e, erster);
    // With the first post this makes one more than the record can hold, so exactly one has to go.
    // The first carries a different name, which shows later which one it was.
    for (std::size_t i = 0; i < appkit::HoechstensMitteilungen; ++i) poste()(e, spaeter);
  }
  EXPECT_EQ(appkit::VerworfeneMitteilungen(), verworfen + 1);
  // One reference for each record kept, plus the test's own. Had the discarded record not let go
  // of its target, the count would be one higher.
  EXPECT_EQ(Zaehler(e), static_cast<std::int64_t>(appkit::HoechstensMitteilungen) + 1);
  auto m = appkit::NimmMitteilungen();
  ASSERT_EQ(m.size(), appkit::HoechstensMitteilungen);
  // The title change was posted first; a value change at the front means the oldest record left
  // and not the newest.
  EXPECT_EQ(m.front().Name(), u"AXValueChanged");
  m.clear();
  // Clearing the taken records releases the element once for each of them and leaves only the
  // test's reference.
  EXPECT_EQ(Zaehler(e), 1);
  Gib(e);
}

TEST(AppKitBarriere, RoleDescriptionsPreferTheSubrolesOwn) {
  auto beschreibe = reinterpret_cast<Beschreibe>(Lader::Symbol(PfadAppKit, "NSAccessibilityRoleDescription"));
  ASSERT_TRUE(beschreibe);
  struct Fall {
    const char* rolle;
    const char* unterrolle;  // null: nil
    const char* text;        // null: nil
  } faelle[] = {
      {"AXButton", nullptr, "Schaltfläche"},
      {"AXButton", "AXSortButton", "Spaltenkopf zum Sortieren"},
      {"AXButton", "AXGibtEsNicht", "Schaltfläche"},  // an unknown subrole: the role's own
      {"AXCheckBox", "AXSwitch", "Schalter"},
      {"AXCheckBox", "AXToggle", "Umschaltfläche"},
      {"AXCheckBox", nullptr, "Kontrollkästchen"},
      {"AXTextField", "AXSecureTextField", "Kennwortfeld"},
      {"AXTextField", "AXSearchField", "Suchfeld"},
      {"AXRadioButton", "AXTabButton", "Registerkarte"},
      {"AXRow", "AXOutlineRow", "Baumzeile"},
      {"AXWindow", "AXDialog", "Dialog"},
      {"AXGroup", "AXApplicationAlert", "Hinweis"},
      {"AXProgressIndicator", nullptr, "Fortschrittsanzeige"},
      {"AXUnknown", nullptr, "unbekanntes Element"},
      {"AXSortButton", nullptr, nullptr},  // a subrole is no role
      {"", nullptr, nullptr},
  };
  Pool p;
  for (const auto& f : faelle) {
    // A null subrole is passed on as nil, not as an empty string, because that is how a caller
    // says the element has none.
    id t = beschreibe(Text(f.rolle), f.unterrolle ? Text(f.unterrolle) : nullptr);
    if (!f.text) {
      EXPECT_EQ(t, nullptr) << f.rolle;
      continue;
    }
    // Asserts and does not merely expect, so that a missing description ends the test before its
    // text is read.
    ASSERT_TRUE(t) << f.rolle;
    EXPECT_EQ(Utf8(t), f.text) << f.rolle;
  }
  EXPECT_EQ(beschreibe(nullptr, nullptr), nullptr);
  // Every role the bridge's translation hands out has a description.
  for (const char* rolle :
       {"AXUnknown", "AXGroup", "AXStaticText", "AXButton", "AXCheckBox", "AXRadioButton", "AXTextArea", "AXTextField",
        "AXList", "AXRow", "AXOutline", "AXMenu", "AXMenuItem", "AXScrollBar", "AXSlider", "AXProgressIndicator",
        "AXImage", "AXHelpTag", "AXComboBox", "AXPopUpButton", "AXIncrementor", "AXTabGroup", "AXMenuBar",
        "AXSplitter", "AXScrollArea", "AXTable", "AXCell", "AXLink", "AXWindow", "AXDateField", "AXMenuButton",
        "AXRadioGroup", "AXToolbar"})
    EXPECT_FALSE(appkit::Rollenbeschreibung(Utf8ZuUtf16(rolle), u"").empty()) << rolle;
}

TEST(AppKitBarriere, AWindowAndItsViewTellAScreenReaderWhereTheyAre) {
  ASSERT_TRUE(appkit::HatAnzeige());
  Pool p;
  id f = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                   R{100, 200, 320, 240}, std::uint64_t{15}, std::uint64_t{2}, false);
  // By default an NSWindow releases itself when closed. With that left on, close at the end would
  // use up the reference that Gib(f) gives back afterwards.
  Sende<void>(f, "setReleasedWhenClosed:", false);
  id v = Sende<id>(Sende<id>(Klasse("NSView"), "alloc"), "initWithFrame:", R{0, 0, 320, 240});
  // The window retains its content view, so the test still owns v separately and releases it on
  // its own at the end.
  Sende<void>(f, "setContentView:", v);

  for (const char* s : {"setAccessibilitySubrole:", "setAccessibilityModal:", "contentRectForFrameRect:"})
    EXPECT_TRUE(Sende<BOOL>(f, "respondsToSelector:", Sel(s))) << s;
  // Read before anything is set: a new window names no subrole and is not modal.
  EXPECT_EQ(Sende<id>(f, "accessibilitySubrole"), nullptr);
  EXPECT_FALSE(Sende<BOOL>(f, "isAccessibilityModal"));
  struct Fall {
    const char* unterrolle;
    bool modal;
  } faelle[] = {{"AXDialog", true}, {"AXStandardWindow", false}, {"AXDialog", true}};
  for (const auto& c : faelle) {
    Sende<void>(f, "setAccessibilitySubrole:", Text(c.unterrolle));
    Sende<void>(f, "setAccessibilityModal:", c.modal);
    EXPECT_EQ(Utf8(Sende<id>(f, "accessibilitySubrole")), c.unterrolle);
    EXPECT_EQ(Sende<BOOL>(f, "isAccessibilityModal"), c.modal);
  }
  // The cast gives the argument the type id; a bare nullptr would have a type of its own in the
  // template call.
  Sende<void>(f, "setAccessibilitySubrole:", static_cast<id>(nullptr));
  EXPECT_EQ(Sende<id>(f, "accessibilitySubrole"), nullptr);

  R rahmen = Rechteck(f, "frame");
  R inhalt{};
#if defined(__x86_64__)
  // On x86-64 a struct of four doubles is returned in memory. The _stret entry point therefore
  // takes the address of the result as its first argument, ahead of the receiver and the selector;
  // the plain entry point would read that address as the receiver.
  reinterpret_cast<void (*)(R*, id, SEL, R)>(&ostrel_objc_msgSend_stret)(&inhalt, f, Sel("contentRectForFrameRect:"),
                                                                           rahmen);
#else
  // Other processors, such as arm64, have no separate entry point for struct results, so the
  // ordinary send returns the rectangle.
  inhalt = Sende<R>(f, "contentRectForFrameRect:", rahmen);
#endif
  // No frame of ours is drawn: the content is the frame.
  EXPECT_EQ(inhalt.x, 100);
  EXPECT_EQ(inhalt.y, 200);
  EXPECT_EQ(inhalt.b, 320);
  EXPECT_EQ(inhalt.h, 240);

  EXPECT_EQ(Utf8(Sende<id>(f, "accessibilityRole")), "AXWindow");
  id kinder = Sende<id>(f, "accessibilityChildren");
  ASSERT_EQ(Sende<std::uint64_t>(kinder, "count"), 1u);
  // The window lists its content view as its child even though the view, as checked next, does not
  // call itself an accessibility element.
  EXPECT_EQ(Sende<id>(kinder, "objectAtIndex:", std::uint64_t{0}), v);

  EXPECT_FALSE(Sende<BOOL>(v, "isAccessibilityElement"));
  EXPECT_EQ(Utf8(Sende<id>(v, "accessibilityRole")), "AXGroup");
  EXPECT_EQ(Sende<id>(v, "accessibilityChildren"), nullptr);
  // The point is in screen coordinates: the view covers x from 100 to 420 and y from 200 to 440,
  // so (150, 250) lies inside. Without children of its own the view is the deepest hit.
  EXPECT_EQ(Sende<id>(v, "accessibilityHitTest:", P{150, 250}), v);
  EXPECT_EQ(Sende<id>(v, "accessibilityFocusedUIElement"), v);
  EXPECT_EQ(Sende<id>(v, "accessibilityParent"), f);
  // The view's own frame starts at (0, 0). The answer is in screen coordinates, so the window's
  // origin (100, 200) is added and the size stays.
  R vr = Rechteck(v, "accessibilityFrame");
  EXPECT_EQ(vr.x, 100);
  EXPECT_EQ(vr.y, 200);
  EXPECT_EQ(vr.b, 320);
  EXPECT_EQ(vr.h, 240);

  // Closing comes before the releases, while the test's references still keep both objects alive.
  Sende<void>(f, "close");
  Gib(v);
  Gib(f);
}

}  // namespace
}  // namespace ostrel::plattform
