// The message layer through the real trampolines: every send shape, with a receiver and
// with nil; super sends; strings; CoreGraphics; the main queue.

#include "ui/hosts/macos/objc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/fehler.h"
#include "base/lader.h"
#include "ui/hosts/macos/objc_intern.h"
#include "ui/hosts/macos/objc_klasse.h"
#include "ui/hosts/weckdienst.h"

namespace ostrel::ui::macos {
namespace {

// P, G and R have the layout of CGPoint, CGSize and CGRect: plain doubles in the same order. The
// implementations below take and return them by value, so the calling convention for structures is
// exercised too.
struct P {
  double x, y;
};
struct G {
  double b, h;
};
struct R {
  double x, y, b, h;
};

// The expected texts in the table depend on these formats: a size prints as 320x240, a rectangle
// as 1,2,3,4, a range as location+length.
std::ostream& operator<<(std::ostream& o, R r) { return o << r.x << ',' << r.y << ',' << r.b << ',' << r.h; }
std::ostream& operator<<(std::ostream& o, P p) { return o << p.x << ',' << p.y; }
std::ostream& operator<<(std::ostream& o, G g) { return o << g.b << 'x' << g.h; }
std::ostream& operator<<(std::ostream& o, NSRange r) { return o << r.location << '+' << r.length; }


// The trace shared by the implementations and the tests. Each traced method overwrites it, so a
// test must read it before the next send. It has no lock: the sends here come from the test's own
// thread.
std::string spur;
// The fold runs over the comma operator, so arguments appear in call order, each after a space.
// Without arguments just the name remains, and a bool prints as 1 or 0.
template <class... A>
void Spur(const char* was, A... a) {
  std::ostringstream o;
  o << was;
  ((o << ' ' << a), ...);
  spur = o.str();
}
using H = Handle;
// The first two parameters are the receiver and the selector the runtime passes to a method. Each
// of these Id methods returns its own number, so the answer alone shows which one was reached.
H Id0(H, H) { return Spur("Id0"), 101; }
H Id1(H, H, H a) { return Spur("Id1", a), 102; }
H Id2(H, H, H a, H b) { return Spur("Id2", a, b), 103; }
H Id3(H, H, H a, std::int64_t b, H c) { return Spur("Id3", a, b, c), 104; }
H IdD(H, H, double d) { return Spur("IdDouble", d), 105; }
// The bytes come with a length and need no terminator, so the text is built from both.
H IdBy(H, H, const char* p, std::uint64_t n, std::uint64_t k) { return Spur("IdBytes", std::string(p, n), k), 106; }
H IdR(H, H, R r) { return Spur("IdRechteck", r), 107; }
H IdRI(H, H, R r, H a) { return Spur("IdRechteckId", r, a), 108; }
H IdF(H, H, R r, std::uint64_t s, std::uint64_t b, bool d) { return Spur("IdFenster", r, s, b, d), 109; }
H IdV(H, H, R r, std::uint64_t o, H w, H i) { return Spur("IdVerfolgung", r, o, w, i), 110; }
H IdZ(H, H, double t, H z, H s, H i, bool w) { return Spur("IdZeitgeber", t, z, s, i, w), 111; }
H IdE(H, H, std::uint64_t m, H d, H mo, bool e) { return Spur("IdEreignis", m, d, mo, e), 112; }
// The widest shape. With receiver and selector it has nine integer arguments, more than the eight
// integer registers of arm64 or the six of x86-64, so the last ones travel on the stack, while the
// point and the time go in floating-point registers.
H IdAE(H, H, std::uint64_t t, P p, std::uint64_t f, double z, std::int64_t w, H k, std::int16_t s, std::int64_t d1,
       std::int64_t d2) {
  return Spur("IdAnwendungsEreignis", t, p, f, z, w, k, s, d1, d2), 113;
}
H IdIG(H, H, H a, G g) { return Spur("IdIdGroesse", a, g), 114; }
H IdIP(H, H, H a, P p) { return Spur("IdIdPunkt", a, p), 115; }
void V0(H, H) { Spur("V0"); }
void V1(H, H, H a) { Spur("V1", a); }
void V2(H, H, H a, H b) { Spur("V2", a, b); }
void VB(H, H, bool b) { Spur("VBool", b); }
void VIB(H, H, H a, bool b) { Spur("VIdBool", a, b); }
void VUf(H, H, std::uint64_t u) { Spur("VU", u); }
void VD(H, H, double d) { Spur("VDouble", d); }
void VG(H, H, G g) { Spur("VGroesse", g); }
void VP(H, H, P p) { Spur("VPunkt", p); }
void VR(H, H, R r) { Spur("VRechteck", r); }
void VBe(H, H, H a, NSRange r) { Spur("VBereich", a, r); }
bool B0(H, H) { return Spur("B0"), true; }
bool B1(H, H, H a) { return Spur("B1", a), true; }
bool B2(H, H, H a, H b) { return Spur("B2", a, b), true; }
double Df(H, H) { return Spur("D"), 2.5; }
// With 64 bits set, the answer prints as 18446744073709551615 only if it is neither narrowed nor
// read as signed, which would print -1.
std::uint64_t Uf(H, H) { return Spur("U"), 0xFFFFFFFFFFFFFFFFull; }
std::int64_t Lf(H, H) { return Spur("L"), -7; }
// The same check for a 16-bit answer: 65535 if extended with zeros, -1 if extended with the sign.
std::uint16_t KU(H, H) { return Spur("KurzU"), 0xFFFF; }
P P0(H, H) { return Spur("Punkt0"), P{1.5, -2.5}; }
// Doubling the point shows argument and result in one send: 3,4 goes in and 6,8 comes back.
P P2(H, H, P p, H a) { return Spur("Punkt2", p, a), P{p.x * 2, p.y * 2}; }
R R0(H, H) { return Spur("Rechteck"), R{1, 2, 3, 4}; }
// Adds one to each field, so a swapped or shifted field shows up: 1,2,3,4 becomes 2,3,4,5.
R RR(H, H, R r) { return Spur("RechteckMitRechteck", r), R{r.x + 1, r.y + 1, r.b + 1, r.h + 1}; }
void SuperOben(H, H) { Spur("oben"); }
void SuperUnten(H, H) { Spur("unten"); }
// The pair differs in trace and in answer, so either is enough to tell which class's method ran.
bool BSuperOben(H, H, H a) { return Spur("BSuper oben", a), true; }
bool BSuperUnten(H, H, H) { return Spur("BSuper unten"), false; }

// Accepts a function of whatever signature and keeps just its address. The compiler cannot compare
// it with the type string in the table, so a changed parameter list needs its row changed as well.
template <class F>
std::intptr_t Imp(F* f) {
  return reinterpret_cast<std::intptr_t>(f);
}
const char* rechteck = "{CGRect={CGPoint=dd}{CGSize=dd}}";

// The class is built on the first call and the handle kept in a static, so later calls give the
// same class. Its name stays registered with the runtime, and Unterklasse finds it by that name.
H Probeklasse() {
  static H k = [] {
    // A std::string, because two C strings cannot be joined with + in the rows below.
    std::string r = rechteck;
    // Each type string starts with the return type, then @: for receiver and selector. After that
    // q and Q are signed and unsigned 64-bit integers, s and S the 16-bit ones, d a double, B a
    // bool. A further : is a selector passed as an argument, as in the timer row.
    std::vector<ObjCMethode> m = {
        {"id0", "@@:", Imp(&Id0)},
        {"id1:", "@@:@", Imp(&Id1)},
        {"id2:b:", "@@:@@", Imp(&Id2)},
        {"id3:b:c:", "@@:@q@", Imp(&Id3)},
        {"idDouble:", "@@:d", Imp(&IdD)},
        {"idBytes:length:encoding:", "@@:r^vQQ", Imp(&IdBy)},
        {"idRechteck:", "@@:" + r, Imp(&IdR)},
        {"idRechteck:id:", "@@:" + r + "@", Imp(&IdRI)},
        {"fenster:stil:puffer:aufschieben:", "@@:" + r + "QQB", Imp(&IdF)},
        {"verfolgung:optionen:besitzer:info:", "@@:" + r + "Q@@", Imp(&IdV)},
        {"zeit:ziel:sel:info:wieder:", "@@:d@:@B", Imp(&IdZ)},
        {"ereignis:datum:modus:entnehmen:", "@@:Q@@B", Imp(&IdE)},
        {"typ:ort:flags:zeit:fenster:kontext:sub:d1:d2:", "@@:Q{CGPoint=dd}Qdq@sqq", Imp(&IdAE)},
        {"idId:groesse:", "@@:@{CGSize=dd}", Imp(&IdIG)},
        {"idId:punkt:", "@@:@{CGPoint=dd}", Imp(&IdIP)},
        {"v0", "v@:", Imp(&V0)},
        {"v1:", "v@:@", Imp(&V1)},
        {"v2:b:", "v@:@@", Imp(&V2)},
        {"vBool:", "v@:B", Imp(&VB)},
        {"vIdBool:b:", "v@:@B", Imp(&VIB)},
        {"vU:", "v@:Q", Imp(&VUf)},
        {"vDouble:", "v@:d", Imp(&VD)},
        {"vGroesse:", "v@:{CGSize=dd}", Imp(&VG)},
        {"vPunkt:", "v@:{CGPoint=dd}", Imp(&VP)},
        {"vRechteck:", "v@:" + r, Imp(&VR)},
        {"vBereich:b:", "v@:@{_NSRange=QQ}", Imp(&VBe)},
        {"b0", "B@:", Imp(&B0)},
        {"b1:", "B@:@", Imp(&B1)},
        {"b2:b:", "B@:@@", Imp(&B2)},
        {"d", "d@:", Imp(&Df)},
        {"u", "Q@:", Imp(&Uf)},
        {"l", "q@:", Imp(&Lf)},
        {"kurz", "S@:", Imp(&KU)},
        {"punkt", "{CGPoint=dd}@:", Imp(&P0)},
        {"punkt:von:", "{CGPoint=dd}@:{CGPoint=dd}@", Imp(&P2)},
        {"rechteck", r + "@:", Imp(&R0)},
        {"rechteck:", r + "@:" + r, Imp(&RR)},
        {"superV", "v@:", Imp(&SuperOben)},
        {"superB:", "B@:@", Imp(&BSuperOben)},
    };
    return ObjCKlasse::Baue("ObjCProbe", "NSObject", m, {});
  }();
  return k;
}
// The superclass is given by name, so Probeklasse must have run before. The two methods here
// override those of ObjCProbe; the rest are inherited.
H Unterklasse() {
  static H k = ObjCKlasse::Baue("ObjCProbeUnten", "ObjCProbe",
                                {{"superV", "v@:", Imp(&SuperUnten)}, {"superB:", "B@:@", Imp(&BSuperUnten)}}, {});
  return k;
}

// Brings handles, numbers and structures into text, so one table column can hold answers of
// different types.
template <class T>
std::string S(T t) {
  std::ostringstream o;
  o << t;
  return o.str();
}

// One send shape. sende takes the receiver as a parameter, so the same row runs once with an
// object and once with nil; a void send answers "-" both times.
struct Fall {
  const char* name;
  std::function<std::string(H r)> sende;
  std::string antwort;  // with a receiver
  std::string spur;     // what the method saw
  std::string nil;      // the answer for nil
};

TEST(ObjC, EverySendShapeReachesItsMethodAndNilAnswersZero) {
  H k = Probeklasse();
  auto s = [](const char* n) { return ObjC::Sel(n); };
  H o = ObjC::Id(ObjC::Id(k, s("alloc")), s("init"));
  // Five letters but seven bytes in UTF-8, since ü and ß take two each. The length passed must be
  // that of the bytes, or the end is cut off.
  const std::string text = "Grüße";
  std::vector<Fall> faelle = {
      {"Id", [&](H r) { return S(ObjC::Id(r, s("id0"))); }, "101", "Id0", "0"},
      {"Id 1", [&](H r) { return S(ObjC::Id(r, s("id1:"), 5)); }, "102", "Id1 5", "0"},
      {"Id 2", [&](H r) { return S(ObjC::Id(r, s("id2:b:"), 5, -6)); }, "103", "Id2 5 -6", "0"},
      {"Id 3", [&](H r) { return S(ObjC::Id(r, s("id3:b:c:"), 5, -6, 7)); }, "104", "Id3 5 -6 7", "0"},
      {"IdDouble", [&](H r) { return S(ObjC::IdDouble(r, s("idDouble:"), 0.25)); }, "105", "IdDouble 0.25", "0"},
      {"IdBytes",
       [&](H r) { return S(ObjC::IdBytes(r, s("idBytes:length:encoding:"), text.data(), text.size(), 4)); }, "106",
       "IdBytes Grüße 4", "0"},
      {"IdRechteck", [&](H r) { return S(ObjC::IdRechteck(r, s("idRechteck:"), 1, 2, 3, 4)); }, "107",
       "IdRechteck 1,2,3,4", "0"},
      {"IdRechteckId", [&](H r) { return S(ObjC::IdRechteckId(r, s("idRechteck:id:"), 1, 2, 3, 4, 9)); }, "108",
       "IdRechteckId 1,2,3,4 9", "0"},
      {"IdFenster",
       [&](H r) { return S(ObjC::IdFenster(r, s("fenster:stil:puffer:aufschieben:"), 10, 20, 800, 600, 15, 2, true)); },
       "109", "IdFenster 10,20,800,600 15 2 1", "0"},
      {"IdVerfolgung",
       [&](H r) {
         // The trace prints decimal: 0x2C1 is 512 + 192 + 1 = 705.
         return S(ObjC::IdVerfolgung(r, s("verfolgung:optionen:besitzer:info:"), 0, 0, 5, 6, 0x2C1, 11, 12));
       },
       "110", "IdVerfolgung 0,0,5,6 705 11 12", "0"},
      {"IdZeitgeber",
       [&](H r) { return S(ObjC::IdZeitgeber(r, s("zeit:ziel:sel:info:wieder:"), 1.0 / 60, 21, 22, 23, true)); },
       "111", "IdZeitgeber " + S(1.0 / 60) + " 21 22 23 1", "0"},
      {"IdEreignis",
       [&](H r) { return S(ObjC::IdEreignis(r, s("ereignis:datum:modus:entnehmen:"), ~0ull, 31, 32, true)); }, "112",
       "IdEreignis 18446744073709551615 31 32 1", "0"},
      {"IdAnwendungsEreignis",
       [&](H r) {
         // 0x100000 appears as 1048576 in the trace. The -2 goes through the 16-bit parameter and
         // has to keep its sign.
         return S(ObjC::IdAnwendungsEreignis(r, s("typ:ort:flags:zeit:fenster:kontext:sub:d1:d2:"), 15, 1.5, 2.5,
                                             0x100000, 3.25, 7, 0, -2, 41, 42));
       },
       "113", "IdAnwendungsEreignis 15 1.5,2.5 1048576 3.25 7 0 -2 41 42", "0"},
      {"IdIdGroesse", [&](H r) { return S(ObjC::IdIdGroesse(r, s("idId:groesse:"), 3, 64, 32)); }, "114",
       "IdIdGroesse 3 64x32", "0"},
      {"IdIdPunkt", [&](H r) { return S(ObjC::IdIdPunkt(r, s("idId:punkt:"), 3, 0.5, 1.5)); }, "115",
       "IdIdPunkt 3 0.5,1.5", "0"},
      {"V", [&](H r) { return ObjC::V(r, s("v0")), std::string("-"); }, "-", "V0", "-"},
      {"V 1", [&](H r) { return ObjC::V(r, s("v1:"), 3), std::string("-"); }, "-", "V1 3", "-"},
      {"V 2", [&](H r) { return ObjC::V(r, s("v2:b:"), 3, 4), std::string("-"); }, "-", "V2 3 4", "-"},
      {"VBool", [&](H r) { return ObjC::VBool(r, s("vBool:"), true), std::string("-"); }, "-", "VBool 1", "-"},
      {"VIdBool", [&](H r) { return ObjC::VIdBool(r, s("vIdBool:b:"), 8, false), std::string("-"); }, "-",
       "VIdBool 8 0", "-"},
      {"VU", [&](H r) { return ObjC::VU(r, s("vU:"), 18), std::string("-"); }, "-", "VU 18", "-"},
      {"VDouble", [&](H r) { return ObjC::VDouble(r, s("vDouble:"), 2.0), std::string("-"); }, "-", "VDouble 2",
       "-"},
      {"VGroesse", [&](H r) { return ObjC::VGroesse(r, s("vGroesse:"), 320, 240), std::string("-"); }, "-",
       "VGroesse 320x240", "-"},
      {"VPunkt", [&](H r) { return ObjC::VPunkt(r, s("vPunkt:"), -1, 1), std::string("-"); }, "-", "VPunkt -1,1",
       "-"},
      {"VRechteck", [&](H r) { return ObjC::VRechteck(r, s("vRechteck:"), 1, 2, 3, 4), std::string("-"); }, "-",
       "VRechteck 1,2,3,4", "-"},
      {"VBereich",
       [&](H r) { return ObjC::VBereich(r, s("vBereich:b:"), 6, NSRange(NSNotFound, 0)), std::string("-"); }, "-",
       "VBereich 6 9223372036854775807+0", "-"},
      {"B", [&](H r) { return S(ObjC::B(r, s("b0"))); }, "1", "B0", "0"},
      {"B 1", [&](H r) { return S(ObjC::B(r, s("b1:"), 4)); }, "1", "B1 4", "0"},
      {"B 2", [&](H r) { return S(ObjC::B(r, s("b2:b:"), 4, 5)); }, "1", "B2 4 5", "0"},
      {"D", [&](H r) { return S(ObjC::D(r, s("d"))); }, "2.5", "D", "0"},
      {"U", [&](H r) { return S(ObjC::U(r, s("u"))); }, "18446744073709551615", "U", "0"},
      {"L", [&](H r) { return S(ObjC::L(r, s("l"))); }, "-7", "L", "0"},
      {"KurzU", [&](H r) { return S(ObjC::KurzU(r, s("kurz"))); }, "65535", "KurzU", "0"},
      {"Punkt", [&](H r) { auto p = ObjC::Punkt(r, s("punkt")); return S(P{p.X, p.Y}); }, "1.5,-2.5", "Punkt0",
       "0,0"},
      {"Punkt 2",
       [&](H r) { auto p = ObjC::Punkt(r, s("punkt:von:"), 3, 4, 5); return S(P{p.X, p.Y}); }, "6,8",
       "Punkt2 3,4 5", "0,0"},
      {"Rechteck",
       [&](H r) { auto e = ObjC::Rechteck(r, s("rechteck")); return S(R{e.X, e.Y, e.Breite, e.Hoehe}); }, "1,2,3,4",
       "Rechteck", "0,0,0,0"},
      {"RechteckArm",
       [&](H r) { auto e = ObjC::RechteckArm(r, s("rechteck")); return S(R{e.X, e.Y, e.Breite, e.Hoehe}); },
       "1,2,3,4", "Rechteck", "0,0,0,0"},
      {"RechteckMitRechteckArm",
       [&](H r) {
         auto e = ObjC::RechteckMitRechteckArm(r, s("rechteck:"), 1, 2, 3, 4);
         return S(R{e.X, e.Y, e.Breite, e.Hoehe});
       },
       "2,3,4,5", "RechteckMitRechteck 1,2,3,4", "0,0,0,0"},
  };
  for (const auto& f : faelle) {
    // No method writes this word. Setting it before each send keeps the trace of the previous row
    // from passing for this one.
    spur = "nichts";
    EXPECT_EQ(f.sende(o), f.antwort) << f.name;
    EXPECT_EQ(spur, f.spur) << f.name;
    spur = "nichts";
    // With nil no method may run, so the trace stays as set. Structures have to come back zeroed
    // too, as 0,0 or 0,0,0,0, not with whatever the result memory held.
    EXPECT_EQ(f.sende(0), f.nil) << f.name << " (nil)";
    EXPECT_EQ(spur, "nichts") << f.name << " (nil)";
  }
  // Gives back the reference from alloc.
  ObjC::V(o, ObjC::SelRelease());
}

TEST(ObjC, SuperSendsReachTheSuperclassMethod) {
  // Built before Unterklasse is called, which needs this class as its superclass.
  H oben = Probeklasse();
  H u = ObjC::Id(ObjC::Id(Unterklasse(), ObjC::Sel("alloc")), ObjC::Sel("init"));
  // The plain send first shows that the override is in place; without that, reaching the upper
  // method by a super send would prove nothing.
  ObjC::V(u, ObjC::Sel("superV"));
  EXPECT_EQ(spur, "unten");
  // The class passed is where the search for the method starts. u stays the receiver, but its own
  // override is skipped.
  ObjC::Super(u, oben, ObjC::Sel("superV"));
  EXPECT_EQ(spur, "oben");
  EXPECT_TRUE(ObjC::BSuper(u, oben, ObjC::Sel("superB:"), 77));
  EXPECT_EQ(spur, "BSuper oben 77");
  // Same receiver, selector and argument as the super send before, which answered true; the plain
  // send takes the override and answers false.
  EXPECT_FALSE(ObjC::B(u, ObjC::Sel("superB:"), 77));
  spur = "nichts";
  // A super send to nil must also answer zero without running a method, even though a valid class
  // is given.
  ObjC::Super(0, oben, ObjC::Sel("superV"));
  EXPECT_FALSE(ObjC::BSuper(0, oben, ObjC::Sel("superB:"), 1));
  EXPECT_EQ(spur, "nichts");
  ObjC::V(u, ObjC::SelRelease());
}

TEST(ObjC, TextRoundTripsAndReadsWithinItsLimit) {
  // Stays open while the strings below are in use. The test releases just the attributed string by
  // hand, since that one comes from alloc.
  H pool = ObjC::PoolAuf();
  struct Fall {
    std::u16string text;
  };
  // The three texts are empty, plain ASCII, and one with characters outside the 16-bit range. The
  // last has 8 characters but 10 units, as the emoji and U+10FFFF each need a surrogate pair.
  for (const std::u16string& t : {std::u16string(), std::u16string(u"Installieren"), std::u16string(u"ä„ß“ 😀 \U0010FFFF")}) {
    H s = ObjC::Text(t);
    ASSERT_NE(s, 0);
    // NSString counts length in UTF-16 units, the same as u16string, so the sizes agree for
    // surrogate pairs as well.
    EXPECT_EQ(ObjC::U(s, ObjC::Sel("length")), t.size());
    EXPECT_EQ(ObjC::LiesText(s, 1 << 20), t);
  }
  // Nil reads as empty text.
  EXPECT_EQ(ObjC::LiesText(0, 100), u"");
  std::u16string lang(70000, u'a');
  // The text is longer than the limit: the first 65536 of 70000 units come back, and the rest is
  // cut without an error.
  EXPECT_EQ(ObjC::LiesText(ObjC::Text(lang), 65536), std::u16string(65536, u'a'));
  // An attributed string answers `string`, not UTF8String.
  H a = ObjC::Id(ObjC::Id(ObjC::Klasse("NSAttributedString"), ObjC::Sel("alloc")), ObjC::Sel("initWithString:"),
                 ObjC::Text(u"fett"));
  EXPECT_EQ(ObjC::LiesText(a, 100), u"fett");
  ObjC::V(a, ObjC::SelRelease());
  ObjC::PoolZu(pool);
  // The explicit length 3 makes the zero part of the name; built from the bare literal, the view
  // would end after a. Selector names are C strings, so such a name would be cut short, and it is
  // refused instead.
  EXPECT_THROW(ObjC::Sel(std::string_view("a\0b", 3)), ArgumentFehler);
}

TEST(ObjC, SrgbFallsBackToDeviceRgbWithoutTheExport) {
  const char* cg = ObjC::PfadCoreGraphics;
  // The first pass uses the color space the platform exports, the second hides that export. Both
  // must yield a color space that a bitmap context accepts.
  for (bool verbergen : {false, true}) {
    // Registering null makes the loader treat the symbol as missing. The call hands back the
    // former entry, which is kept for restoring.
    void* vorher = verbergen ? Lader::Registriere(cg, "kCGColorSpaceSRGB", nullptr) : nullptr;
    H raum = ObjC::Srgb();
    EXPECT_NE(raum, 0);
    // Usable: a bitmap context takes it.
    H k = ObjC::BitmapKontext(nullptr, 4, 2, 8, 16, raum, 8194);
    ASSERT_NE(k, 0);
    auto* px = static_cast<std::uint32_t*>(ObjC::BitmapDaten(k));
    px[0] = 0x80402010u;
    // Index 7 is the last of the 4 * 2 = 8 pixels, so the two writes touch both ends of the
    // memory.
    px[7] = 0xFF000000u;
    H bild = ObjC::BildAusKontext(k);
    EXPECT_NE(bild, 0);
    ObjC::BildFrei(bild);
    ObjC::KontextFrei(k);
    ObjC::FarbraumFrei(raum);
    // The loader's table is shared by the process; left hidden, the export would be missing for
    // later tests too.
    if (verbergen) Lader::Registriere(cg, "kCGColorSpaceSRGB", vorher);
  }
  // What the platform does not support it refuses, and the caller decides.
  H raum = ObjC::Srgb();
  // The same call as in the loop except for the last argument, so that value is what gets refused.
  // The answer is 0, not an exception.
  EXPECT_EQ(ObjC::BitmapKontext(nullptr, 4, 2, 8, 16, raum, 1), 0);
  // A width of zero is refused in the same way.
  EXPECT_EQ(ObjC::BitmapKontext(nullptr, 0, 2, 8, 0, raum, 8194), 0);
  ObjC::FarbraumFrei(raum);
  H farbe = ObjC::FarbeSrgb(0, 0.5, 1, 1);
  EXPECT_NE(farbe, 0);
  ObjC::FarbeFrei(farbe);
}

TEST(ObjC, AppKitLoadsOnceAndAMissingEntryPointFailsOnlyItsCall) {
  ObjC::LadeAppKit();
  ObjC::LadeAppKit();
  // The counter belongs to the process, not to this test. It stays at 1 however often LadeAppKit
  // is called, also if an earlier test loaded AppKit already.
  EXPECT_EQ(objc_intern::appKitLadungen.load(), 1);
  EXPECT_NE(ObjC::Klasse("NSMenu"), 0);
  // CALayer comes from QuartzCore, not from AppKit itself, and has to be found after the same
  // load.
  EXPECT_NE(ObjC::Klasse("CALayer"), 0);
  EXPECT_TRUE(ObjC::HauptThread());
  EXPECT_NE(Lader::Symbol(ObjC::PfadAppKit, "NSAccessibilityRoleDescription"), nullptr);
  // The same library just answered for an existing name, so the error concerns this one symbol and
  // not the loading.
  EXPECT_THROW(Lader::Symbol(ObjC::PfadAppKit, "NSAccessibilityGibtEsNicht"), EinsprungNichtGefunden);
}

}  // namespace
}  // namespace ostrel::ui::macos

namespace ostrel::ui::macos {
namespace {

// A worker queues two blocks for the main thread, and neither runs until the test itself turns the
// main run loop. The test must therefore run on the main thread.
TEST(ObjC, HauptAsyncRunsOnTheMainThreadInTheNextRunLoopPass) {
  std::atomic<int> gelaufen{0};
  std::atomic<bool> aufHaupt{false};
  std::thread arbeiter([&] {
    EXPECT_FALSE(ObjC::HauptThread());
    // The block refers to locals of the test, so it has to run before the test returns; the run
    // loop pass below sees to that.
    ObjC::HauptAsync([&] {
      aufHaupt = ObjC::HauptThread();
      ++gelaufen;
    });
    ObjC::HauptAsync([] { throw UngueltigeOperation("aus der Hauptschlange"); });
  });
  // Joined before the loop is turned, so both blocks are already queued and one pass can take
  // them.
  arbeiter.join();
  // The date below is autoreleased, so a pool has to be open for it.
  ObjC::Pool pool;
  // The symbol is the address of a variable that holds the mode string, so it is read through once
  // to get the object.
  Handle modus = *static_cast<const Handle*>(
      Lader::Symbol("/System/Library/Frameworks/Foundation.framework/Foundation", "NSDefaultRunLoopMode"));
  Handle schleife = ObjC::Id(ObjC::Klasse("NSRunLoop"), ObjC::Sel("mainRunLoop"));
  // Limits the wait to one second, so the test fails instead of hanging if nothing was queued.
  Handle bald = ObjC::IdDouble(ObjC::Klasse("NSDate"), ObjC::Sel("dateWithTimeIntervalSinceNow:"), 1.0);
  // Runs the loop once in this mode. The main queue is served by the main run loop, which is how
  // the queued blocks get their turn.
  EXPECT_TRUE(ObjC::B(schleife, ObjC::Sel("runMode:beforeDate:"), modus, bald));
  EXPECT_EQ(gelaufen.load(), 1);
  EXPECT_TRUE(aufHaupt);
  // The second one threw: parked for the loop instead of unwinding into the queue.
  EXPECT_THROW(Ausnahmefalle::WirfAusstehende(), UngueltigeOperation);
}

}  // namespace
}  // namespace ostrel::ui::macos
