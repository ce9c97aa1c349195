// The class builder and its encoding check.

#include "ui/hosts/macos/objc_klasse.h"

#include <gtest/gtest.h>

#include "base/fehler.h"
#include "ui/hosts/macos/mac_klassen.h"
#include "ui/hosts/weckdienst.h"

namespace ostrel::ui::macos {
namespace {

// A type string holds the return type, then @ for the receiver and : for the selector, then one
// type per colon in the selector. mouseDown: has one colon, so v@:@ with four types fits, while
// v@: with three and v@:@@ with five do not. A block's @? counts as one type.
TEST(Kodierung, PasstChecksReceiverSelectorAndArity) {
  struct Fall {
    const char* selektor;
    const char* typen;
    bool passt;
  } faelle[] = {
      {"mouseDown:", "v@:@", true},
      {"setMarkedText:selectedRange:replacementRange:", "v@:@{_NSRange=QQ}{_NSRange=QQ}", true},
      {"doCommandBySelector:", "v@::", true},
      {"performKeyEquivalent:", "B@:@", true},
      {"draggingSession:sourceOperationMaskForDraggingContext:", "Q@:@q", true},
      {"firstRectForCharacterRange:actualRange:", "{CGRect={CGPoint=dd}{CGSize=dd}}@:{_NSRange=QQ}^{_NSRange=QQ}",
       true},
      {"isFlipped", "B@:", true},
      {"block:", "v@:@?", true},
      {"mouseDown:", "v@:", false},          // one colon, no argument type
      {"mouseDown:", "v:@@", false},         // receiver and selector swapped
      {"isFlipped", "B@", false},            // no selector code
      {"mouseDown:", "v@:{_NSRange=QQ", false},  // a structure never closed
      {"mouseDown:", "v@:@@", false},        // one type too many
      {"mouseDown:", "v@:X", false},         // no such type
      {"", "", false},
  };
  for (const auto& f : faelle) EXPECT_EQ(Kodierung::Passt(f.selektor, f.typen), f.passt) << f.selektor << " " << f.typen;
}

// The count includes return type, receiver and selector, so a fitting string has three more types
// than the selector has colons. -1 marks a string that cannot be read to its end: an open
// structure, a pointer to nothing, an unknown code. An empty string is 0, not -1.
TEST(Kodierung, TypenCountsNestedStructuresAndSkipsFrameOffsets) {
  struct Fall {
    const char* typen;
    int anzahl;
  } faelle[] = {
      {"{CGRect={CGPoint=dd}{CGSize=dd}}@:{_NSRange=QQ}^{_NSRange=QQ}", 5},
      {"v24@0:8@16", 4},  // a frame offset after each of four types
      {"B28@0:8@12Q20", 5},
      {"", 0},
      {"rv@:", 3},  // a qualifier before the return type
      {"(u=ic)@:", 3},
      {"^^{x}@:", 3},
      {"{a", -1},
      {"v@:^", -1},
      {"v@:X", -1},
  };
  for (const auto& f : faelle) EXPECT_EQ(Kodierung::Typen(f.typen), f.anzahl) << f.typen;
  EXPECT_EQ(Kodierung::SelektorArgumente("a:b:c:"), 3);
  EXPECT_EQ(Kodierung::SelektorArgumente("isFlipped"), 0);
  // Index 3 is the second @. Skipping one type must take the ? along with it, so the position
  // lands on x at 5, not on ? at 4.
  std::size_t pos = 3;
  EXPECT_TRUE(Kodierung::Ueberspringe("v@:@?x", pos));
  EXPECT_EQ(pos, 5u);
}

// The two implementations differ in their answer, so a sent wert tells which one the class holds.
std::int64_t Eins(Handle, Handle) { return 1; }
std::int64_t Zwei(Handle, Handle) { return 2; }
// The method table carries implementations as integers. The cast drops the signature, so the type
// string beside it has to describe the function correctly.
std::intptr_t Imp(std::int64_t (*f)(Handle, Handle)) { return reinterpret_cast<std::intptr_t>(f); }

TEST(ObjCKlasse, BuildsOnceAndRefusesWithTheRuntimesWords) {
  // The second protocol name stands for one the runtime does not know: the class is still built,
  // and the known protocol is adopted.
  Handle k = ObjCKlasse::Baue("BauProbe", "NSObject", {{"wert", "q@:", Imp(&Eins)}}, {"NSMenuDelegate", "GibtEsNicht"});
  ASSERT_NE(k, 0);
  Handle o = ObjC::Id(ObjC::Id(k, ObjC::Sel("alloc")), ObjC::Sel("init"));
  EXPECT_EQ(ObjC::L(o, ObjC::Sel("wert")), 1);
  EXPECT_TRUE(ObjC::B(o, ObjC::Sel("conformsToProtocol:"), ObjC::Protokoll("NSMenuDelegate")));
  ObjC::V(o, ObjC::SelRelease());
  // The same name again: the existing class, its methods unchanged.
  EXPECT_EQ(ObjCKlasse::Baue("BauProbe", "NSObject", {{"wert", "q@:", Imp(&Zwei)}, {"neu", "q@:", Imp(&Zwei)}}, {}), k);
  // Asked of the class itself, so no second object is needed. neu stood only in the second table
  // and must not have been added.
  EXPECT_FALSE(ObjC::B(k, ObjC::Sel("instancesRespondToSelector:"), ObjC::Sel("neu")));

  struct Fall {
    const char* name;
    std::vector<ObjCMethode> methoden;
    const char* meldung;
  };
  // The rows fail at different steps. BauFalsch1 has one colon but no argument type and fails the
  // encoding check; BauFalsch2 passes it and fails when wert is added a second time, because
  // class_addMethod refuses a selector the class already defines.
  for (const Fall& f : std::vector<Fall>{
           {"BauFalsch1", {{"mouseDown:", "v@:", Imp(&Eins)}}, "Kodierung „v@:“ passt nicht zu mouseDown:."},
           {"BauFalsch2",
            {{"wert", "q@:", Imp(&Eins)}, {"wert", "q@:", Imp(&Zwei)}},
            "class_addMethod(BauFalsch2 wert) ist gescheitert."},
       }) {
    try {
      ObjCKlasse::Baue(f.name, "NSObject", f.methoden, {});
      ADD_FAILURE() << f.name;
    } catch (const UngueltigeOperation& e) {
      EXPECT_EQ(std::string(e.what()), f.meldung);
    }
    EXPECT_EQ(ObjC::Klasse(f.name), 0) << "left unregistered";
  }
  // The name is taken by the unregistered pair now.
  try {
    // Depends on the loop above having used this name. With an empty method table there is no
    // encoding to refuse, so the error comes from the allocation.
    ObjCKlasse::Baue("BauFalsch1", "NSObject", {}, {});
    ADD_FAILURE();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "objc_allocateClassPair(BauFalsch1) ist gescheitert.");
  }
}

TEST(ObjCMethode, PrintsAsARecord) {
  ObjCMethode m{"isFlipped", "B@:", 4096};
  EXPECT_EQ(m.ToString(), "ObjCMethode { Selektor = isFlipped, Typen = B@:, Umsetzung = 4096 }");
  EXPECT_EQ(m, (ObjCMethode{"isFlipped", "B@:", 4096}));
  // Only the address differs here, so equality has to compare it as well as the two texts.
  EXPECT_NE(m, (ObjCMethode{"isFlipped", "B@:", 1}));
}

TEST(MacKlassen, FangeParksTheExceptionAndWakesTheLoop) {
  int geweckt = 0;
  MacKlassen::SetzeWecker([&] { ++geweckt; });
  MacKlassen::Fange(std::make_exception_ptr(UngueltigeOperation("aus dem Rückruf")));
  EXPECT_EQ(geweckt, 1);
  // A waker that throws must not let its exception out of Fange, which is called where unwinding
  // is not possible. The first exception stays the one that is handed out below.
  MacKlassen::SetzeWecker([] { throw UngueltigeOperation("Wecker kaputt"); });
  MacKlassen::Fange(std::make_exception_ptr(UngueltigeOperation("zweite")));  // swallowed, no crash
  // The waker outlives the test that set it, so the throwing one is taken out before later tests
  // run.
  MacKlassen::SetzeWecker({});
  try {
    Ausnahmefalle::WirfAusstehende();
    ADD_FAILURE();
  } catch (const UngueltigeOperation& e) {
    EXPECT_STREQ(e.what(), "aus dem Rückruf");
  }
}

}  // namespace
}  // namespace ostrel::ui::macos
