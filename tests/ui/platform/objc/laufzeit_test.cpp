// The runtime through its trampolines: every shape of arguments and results reaches the
// method intact, nil answers zero, super sends start at the superclass, and classes,
// protocols, reference counts and pools keep their rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/lader.h"
#include "ui/platform/objc/laufzeit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;

// Two 64-bit integers, 16 bytes in all, so the result comes back in a pair of integer registers on
// x86-64 and arm64 alike. The layout must stay in step with the encoding "{_NSRange=QQ}" that
// Testklasse registers for it.
struct Bereich {
  std::uint64_t ort, laenge;
};
// Four doubles are 32 bytes, too large for the result registers on x86-64, which is why
// RechteckVon sends differently there.
struct Rechteck {
  double x, y, b, h;
};

// Shared by the tests of this process and filled by Sammle while it is the message target. A test
// that counts entries has to clear it first, or it counts those of an earlier test.
std::vector<std::string> meldungen;
void Sammle(const char* m) { meldungen.emplace_back(m); }

// The comma expression exists for its side effect: RegistriereObjc runs during static
// initialisation, before any test body.
const bool registriert = (RegistriereObjc(), true);

// Methods of every shape the hosts send: integers and doubles past the argument
// registers, small structures in registers, a rectangle (in memory on x86-64).
std::int64_t ZehnGanz(id, SEL, std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, std::int64_t e,
                      std::int64_t f, std::int64_t g, std::int64_t h) {
  // The weights are powers of ten, so each argument owns one decimal digit: 1 to 8 give 87654321,
  // and a lost or swapped argument shows in its digit. Receiver and selector take two integer
  // registers first, so the last four arguments go on the stack on x86-64 and the last two on
  // arm64.
  return a + 10 * b + 100 * c + 1000 * d + 10000 * e + 100000 * f + 1000000 * g + 10000000 * h;
}
double ZehnDouble(id, SEL, double a, double b, double c, double d, double e, double f, double g, double h, double i,
                  double j) {
  // Eight doubles fit in registers; i and j travel on the stack. Different weights tell the
  // positions apart: nine times 1.0 gives 45, and j = 2.0 adds 20, hence the 65.0 the test
  // expects.
  return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}
// otherEventWithType:location:…: integers, a point, a double, a 16-bit value, all mixed.
std::int64_t Gemischt(id, SEL, std::uint64_t typ, double x, double y, std::uint64_t flags, double zeit,
                      std::int64_t fenster, id kontext, std::int16_t sub, std::int64_t d1, std::int64_t d2) {
  // The factors turn the test's fractions into whole numbers, 0.5 to 5, 0.25 to 25 and 0.125 to
  // 125. All three are exact in binary, so the casts cut nothing off. A negative sub checks that
  // the 16-bit value keeps its sign.
  return static_cast<std::int64_t>(typ) + static_cast<std::int64_t>(x * 10) + static_cast<std::int64_t>(y * 100) +
         static_cast<std::int64_t>(flags) + static_cast<std::int64_t>(zeit * 1000) + fenster +
         (kontext ? 7 : 0) + sub + d1 + d2;
}
// The halves differ on purpose: 41 gives {41, 42}, so swapped result registers would be noticed.
Bereich GibBereich(id, SEL, std::uint64_t a) { return {a, a + 1}; }
// A rectangle argument travels on the stack, its result in memory (x86-64) or d0-d3.
Rechteck GibRechteck(id, SEL, Rechteck r) { return {r.x + 1, r.y + 2, r.b + 3, r.h + 4}; }
double GibDouble(id, SEL) { return 2.5; }
float GibFloat(id, SEL) { return 1.25f; }
bool GibJa(id, SEL) { return true; }
std::uint16_t GibKurz(id, SEL) { return 0xBEEF; }
// Wer answers 1 and WerUnten 2, so the number alone tells which implementation a send reached.
std::int64_t Wer(id, SEL) { return 1; }
std::int64_t WerUnten(id, SEL) { return 2; }
// Runs on across tests and is not reset; a test notes the value beforehand and compares the
// difference.
int deallocs = 0;
// The super send names NSObject outright instead of deriving it from the object's class.
// LaufzeitTestUnten inherits this method; starting at the superclass of its instances' class would
// find this same function again and recurse without end.
void ZaehleDealloc(id self, SEL sel) {
  ++deallocs;
  SendeSuper<void>(self, Klasse("NSObject"), sel);
}

// Builds both test classes once, on the first call, since a second allocation under a taken name
// returns null. A test must call this before it uses "LaufzeitTest" or "LaufzeitTestUnten" by
// name. The upper class is returned; the lower one is reached through its name.
Class Testklasse() {
  static Class k = [] {
    Class c = ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitTest", 0);
    // An encoding lists the result, then @ for the receiver and : for the selector, then the
    // arguments. Eight q after the colon match the eight colons in the selector.
    Methode(c, "zehn:b:c:d:e:f:g:h:", &ZehnGanz, "q@:qqqqqqqq");
    Methode(c, "zehnD:b:c:d:e:f:g:h:i:j:", &ZehnDouble, "d@:dddddddddd");
    Methode(c, "gemischt:x:y:f:z:n:k:s:a:b:", &Gemischt, "q@:QddQdq@sqq");
    Methode(c, "bereich:", &GibBereich, "{_NSRange=QQ}@:Q");
    Methode(c, "rechteck:", &GibRechteck, "{CGRect={CGPoint=dd}{CGSize=dd}}@:{CGRect={CGPoint=dd}{CGSize=dd}}");
    Methode(c, "doppelt", &GibDouble, "d@:");
    Methode(c, "einfach", &GibFloat, "f@:");
    Methode(c, "ja", &GibJa, "B@:");
    Methode(c, "kurz", &GibKurz, "S@:");
    Methode(c, "wer", &Wer, "q@:");
    Methode(c, "dealloc", &ZaehleDealloc, "v@:");
    ostrel_objc_registerClassPair(c);
    // Overrides "wer" alone; the other methods, the counting dealloc among them, are inherited.
    Class u = ostrel_objc_allocateClassPair(c, "LaufzeitTestUnten", 0);
    Methode(u, "wer", &WerUnten, "q@:");
    ostrel_objc_registerClassPair(u);
    return c;
  }();
  return k;
}

// The caller owns one reference and has to balance it, with Gib or an autorelease.
id Neu(const char* klasse) { return Sende<id>(Sende<id>(Klasse(klasse), "alloc"), "init"); }

// Sends a message whose result is a rectangle. On x86-64 the address of the result is a hidden
// first argument that moves receiver and selector one register on, so the stret trampoline is
// called with that signature written out. Elsewhere the ordinary send does.
Rechteck RechteckVon(id o, SEL sel, Rechteck r) {
#if defined(__x86_64__)
  // Zeroed first because a nil receiver leaves this memory untouched; the zeroes are then the
  // answer.
  Rechteck aus{};
  reinterpret_cast<void (*)(Rechteck*, id, SEL, Rechteck)>(&ostrel_objc_msgSend_stret)(&aus, o, sel, r);
  return aus;
#else
  return Sende<Rechteck>(o, sel, r);
#endif
}

TEST(Laufzeit, EveryArgumentShapeArrivesIntactAlsoOnTheStack) {
  Testklasse();
  id o = Neu("LaufzeitTest");
  // Twice: the first call takes the slow path, the second the cache.
  for (int durchgang = 0; durchgang < 2; ++durchgang) {
    EXPECT_EQ((Sende<std::int64_t>(o, "zehn:b:c:d:e:f:g:h:", std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                                   std::int64_t{4}, std::int64_t{5}, std::int64_t{6}, std::int64_t{7},
                                   std::int64_t{8})),
              87654321);
    EXPECT_EQ((Sende<double>(o, "zehnD:b:c:d:e:f:g:h:i:j:", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0)), 65.0);
    EXPECT_EQ((Sende<std::int64_t>(o, "gemischt:x:y:f:z:n:k:s:a:b:", std::uint64_t{1}, 0.5, 0.25, std::uint64_t{10},
                                   0.125, std::int64_t{100}, o, std::int16_t{-3}, std::int64_t{1000},
                                   std::int64_t{10000})),
              1 + 5 + 25 + 10 + 125 + 100 + 7 - 3 + 1000 + 10000);
    Bereich b = Sende<Bereich>(o, "bereich:", std::uint64_t{41});
    EXPECT_EQ(b.ort, 41u);
    EXPECT_EQ(b.laenge, 42u);
    Rechteck r = RechteckVon(o, Sel("rechteck:"), {10, 20, 30, 40});
    EXPECT_EQ(r.x, 11);
    EXPECT_EQ(r.y, 22);
    EXPECT_EQ(r.b, 33);
    EXPECT_EQ(r.h, 44);
    EXPECT_EQ(Sende<double>(o, "doppelt"), 2.5);
    EXPECT_EQ(Sende<float>(o, "einfach"), 1.25f);
    EXPECT_TRUE(Sende<bool>(o, "ja"));
    EXPECT_EQ(Sende<std::uint16_t>(o, "kurz"), 0xBEEF);
  }
  Gib(o);
}

TEST(Laufzeit, NilAnswersZeroInEveryResultRegister) {
  Testklasse();
  id nil = nullptr;
  EXPECT_EQ((Sende<std::int64_t>(nil, "zehn:b:c:d:e:f:g:h:", std::int64_t{1}, std::int64_t{2}, std::int64_t{3},
                                 std::int64_t{4}, std::int64_t{5}, std::int64_t{6}, std::int64_t{7}, std::int64_t{8})),
            0);
  EXPECT_EQ(Sende<double>(nil, "doppelt"), 0.0);
  EXPECT_EQ(Sende<float>(nil, "einfach"), 0.0f);
  EXPECT_FALSE(Sende<bool>(nil, "ja"));
  // On x86-64 the argument 41 sits in rdx, which is also the second result register. If the nil
  // path cleared just the first one, laenge would come back as 41.
  Bereich b = Sende<Bereich>(nil, "bereich:", std::uint64_t{41});
  EXPECT_EQ(b.ort, 0u);
  EXPECT_EQ(b.laenge, 0u);
  Rechteck r = RechteckVon(nil, Sel("rechteck:"), {10, 20, 30, 40});
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.h, 0);
#if defined(__x86_64__)
  // The trampoline leaves a result in memory alone: the caller's zeroes are the answer.
  Rechteck vorbelegt{1, 2, 3, 4};
  reinterpret_cast<void (*)(Rechteck*, id, SEL, Rechteck)>(&ostrel_objc_msgSend_stret)(&vorbelegt, nil,
                                                                                         Sel("rechteck:"), r);
  EXPECT_EQ(vorbelegt.x, 1);
#endif
  // The pointer-sized results with something in both halves of a register pair.
  ObjcSuper s{nullptr, Testklasse()};
  EXPECT_EQ((reinterpret_cast<Bereich (*)(ObjcSuper*, SEL, std::uint64_t)>(&ostrel_objc_msgSendSuper)(
                 &s, Sel("bereich:"), 5))
                .laenge,
            0u);
}

TEST(Laufzeit, SuperSendsStartAtTheSuperclassAndClassesAnswerRootMethods) {
  Class oben = Testklasse();
  id unten = Neu("LaufzeitTestUnten");
  EXPECT_EQ(Sende<std::int64_t>(unten, "wer"), 2);
  // The lookup begins in the class passed in, so the receiver's own override, which answered 2 to
  // the plain send, is skipped.
  EXPECT_EQ(SendeSuper<std::int64_t>(unten, oben, Sel("wer")), 1);
  EXPECT_TRUE(Sende<bool>(unten, "isKindOfClass:", oben));
  EXPECT_FALSE(Sende<bool>(unten, "isMemberOfClass:", oben));
  EXPECT_EQ(Sende<id>(unten, "class"), reinterpret_cast<id>(Klasse("LaufzeitTestUnten")));
  EXPECT_EQ(Sende<id>(Klasse("LaufzeitTestUnten"), "superclass"), reinterpret_cast<id>(oben));
  // A class object answers the root's instance methods through its metaclass chain.
  EXPECT_TRUE(Sende<bool>(Klasse("LaufzeitTestUnten"), "respondsToSelector:", Sel("alloc")));
  // "wer" was added for instances, and the metaclass chain ends in NSObject, which has no such
  // method.
  EXPECT_FALSE(Sende<bool>(Klasse("LaufzeitTestUnten"), "respondsToSelector:", Sel("wer")));
  EXPECT_TRUE(Sende<bool>(unten, "respondsToSelector:", Sel("wer")));
  EXPECT_FALSE(Sende<bool>(unten, "respondsToSelector:", Sel("gibtEsNicht")));
  int vorher = deallocs;
  Gib(unten);
  EXPECT_EQ(deallocs, vorher + 1);  // the override ran, and its super call freed the object
}

TEST(Laufzeit, ClassPairsSelectorsAndProtocols) {
  // The std::string holds the same text at another address, so equal pointers show that selectors
  // are made unique by content.
  EXPECT_EQ(ostrel_sel_registerName("a:b:"), ostrel_sel_registerName(std::string("a:b:").c_str()));
  EXPECT_STREQ(ostrel_sel_getName(Sel("a:b:")), "a:b:");
  EXPECT_EQ(ostrel_objc_getClass("GibtEsNicht"), nullptr);

  Class k = ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitPaar", 8);
  ASSERT_NE(k, nullptr);
  // Allocation alone reserves the name, although a lookup does not find the class before it is
  // registered.
  EXPECT_EQ(ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitPaar", 0), nullptr);  // name taken
  EXPECT_EQ(ostrel_objc_allocateClassPair(Klasse("NSObject"), "NSObject", 0), nullptr);
  EXPECT_EQ(ostrel_objc_getClass("LaufzeitPaar"), nullptr);  // not until registered
  EXPECT_TRUE(ostrel_class_addMethod(k, Sel("wer"), reinterpret_cast<IMP>(&Wer), "q@:"));
  // A second method for the same selector on the same class is refused and the first stays, which
  // is why "wer" still answers 1 below.
  EXPECT_FALSE(ostrel_class_addMethod(k, Sel("wer"), reinterpret_cast<IMP>(&WerUnten), "q@:"));

  EXPECT_EQ(ostrel_objc_getProtocol("LaufzeitProtokoll"), nullptr);
  // Protokoll creates the protocol if the name is unknown; the lookup before it gives null, the
  // one after it the same pointer.
  ObjcProtokoll* p = Protokoll("LaufzeitProtokoll");
  EXPECT_EQ(ostrel_objc_getProtocol("LaufzeitProtokoll"), p);
  EXPECT_TRUE(ostrel_class_addProtocol(k, p));
  EXPECT_FALSE(ostrel_class_addProtocol(k, p));
  ostrel_objc_registerClassPair(k);
  EXPECT_EQ(ostrel_objc_getClass("LaufzeitPaar"), k);
  id o = Sende<id>(Sende<id>(k, "alloc"), "init");
  EXPECT_TRUE(Sende<bool>(o, "conformsToProtocol:", p));
  EXPECT_EQ(Sende<std::int64_t>(o, "wer"), 1);
  // A method added after registration is seen by the next send, past the cache.
  ostrel_class_addMethod(k, Sel("spaet"), reinterpret_cast<IMP>(&WerUnten), "q@:");
  EXPECT_EQ(Sende<std::int64_t>(o, "spaet"), 2);
  Gib(o);

  // Through the loader, under the system's names.
  auto getClass = reinterpret_cast<Class (*)(const char*)>(Lader::Symbol("/usr/lib/libobjc.A.dylib", "objc_getClass"));
  // The symbol handed out by the loader sees the class registered through the prefixed functions,
  // so both share one class table.
  EXPECT_EQ(getClass("LaufzeitPaar"), k);
}

std::int64_t Stimme3(id, SEL) { return 3; }
std::int64_t Stimme4(id, SEL) { return 4; }
std::int64_t Stimme5(id, SEL) { return 5; }

// A send through an inherited method leaves that method in the receiver's class cache
// (and in every class between); a method added later, to the class itself or to one in
// between, must be reached by the very next send, for instances and class objects alike.
TEST(Laufzeit, AMethodAddedAtRunTimeHidesTheInheritedOneAlreadyCached) {
  Class oben = ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitCacheOben", 0);
  Methode(oben, "wer", &Wer, "q@:");
  // The last argument puts the method on the metaclass, so class objects answer "wer" too.
  Methode(oben, "wer", &Wer, "q@:", true);
  ostrel_objc_registerClassPair(oben);
  Class mitte = ostrel_objc_allocateClassPair(oben, "LaufzeitCacheMitte", 0);
  ostrel_objc_registerClassPair(mitte);
  Class unten = ostrel_objc_allocateClassPair(mitte, "LaufzeitCacheUnten", 0);
  ostrel_objc_registerClassPair(unten);
  id m = Sende<id>(Sende<id>(mitte, "alloc"), "init");
  id u = Sende<id>(Sende<id>(unten, "alloc"), "init");
  // The order is instance of mitte, instance of unten, class object mitte, class object unten; the
  // danach lists below rely on it.
  auto antworten = [&] {
    return std::vector<std::int64_t>{Sende<std::int64_t>(m, "wer"), Sende<std::int64_t>(u, "wer"),
                                     Sende<std::int64_t>(reinterpret_cast<id>(mitte), "wer"),
                                     Sende<std::int64_t>(reinterpret_cast<id>(unten), "wer")};
  };
  // Twice, so the second round certainly comes from the caches.
  EXPECT_EQ(antworten(), (std::vector<std::int64_t>{1, 1, 1, 1}));
  EXPECT_EQ(antworten(), (std::vector<std::int64_t>{1, 1, 1, 1}));

  // The cases build on one another, as an added method stays: 1,1,1,1 becomes 3,3,1,1, then
  // 3,4,1,1, then 3,4,5,5. danach is the state after all cases so far, so reordering them changes
  // the expected values.
  struct Fall {
    const char* was;
    Class klasse;
    bool klassenmethode;
    IMP imp;
    std::vector<std::int64_t> danach;
  } faelle[] = {
      {"instance method on the class between", mitte, false, reinterpret_cast<IMP>(&Stimme3), {3, 3, 1, 1}},
      {"instance method on the receiver's class", unten, false, reinterpret_cast<IMP>(&Stimme4), {3, 4, 1, 1}},
      {"class method on the class between", mitte, true, reinterpret_cast<IMP>(&Stimme5), {3, 4, 5, 5}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    // Class methods live in the metaclass, which is the class of the class object.
    Class ziel = f.klassenmethode ? ostrel_object_getClass(reinterpret_cast<id>(f.klasse)) : f.klasse;
    ASSERT_TRUE(ostrel_class_addMethod(ziel, Sel("wer"), f.imp, "q@:"));
    EXPECT_EQ(antworten(), f.danach);
    // The first round would show a stale cache entry, this one a cache refilled with the wrong
    // method.
    EXPECT_EQ(antworten(), f.danach);
  }
  Gib(m);
  Gib(u);
}

TEST(Laufzeit, RegistrationRefusesAnEncodingThePlatformDoesNotCallWith) {
  meldungen.clear();
  SetzeMeldungsziel(&Sammle);
  // The expectation must be known before the classes are registered, because registerClassPair is
  // where encodings are compared.
  ErwarteKodierung("laufzeitRueckruf:", "v@:@");
  struct Fall {
    const char* klasse;
    const char* selektor;
    const char* typen;
    bool angenommen;
  };
  for (const Fall& f : std::vector<Fall>{
           {"LaufzeitKodierung1", "laufzeitRueckruf:", "v@:@", true},
           {"LaufzeitKodierung2", "laufzeitRueckruf:", "v16@0:8@16", true},  // frame offsets do not count
           {"LaufzeitKodierung3", "laufzeitRueckruf:", "B@:@", false},
           {"LaufzeitKodierung4", "dealloc", "v@:@", false},  // NSObject's own
           {"LaufzeitKodierung5", "retainCount", "q@:", false},  // an override of a platform method
           {"LaufzeitKodierung6", "eigenerSelektor:", "i@:d", true},
       }) {
    Class k = ostrel_objc_allocateClassPair(Klasse("NSObject"), f.klasse, 0);
    // The implementation is never called here; just the encoding matters.
    ostrel_class_addMethod(k, Sel(f.selektor), reinterpret_cast<IMP>(&Wer), f.typen);
    meldungen.clear();
    ostrel_objc_registerClassPair(k);
    EXPECT_EQ(ostrel_objc_getClass(f.klasse) != nullptr, f.angenommen) << f.klasse;
    EXPECT_EQ(meldungen.empty(), f.angenommen) << f.klasse;
  }
  SetzeMeldungsziel(nullptr);
  Class k = ostrel_objc_allocateClassPair(Klasse("NSObject"), "LaufzeitKodierung7", 0);
  ostrel_class_addMethod(k, Sel("laufzeitRueckruf:"), reinterpret_cast<IMP>(&Wer), "B@:@");
  SetzeMeldungsziel(&Sammle);
  meldungen.clear();
  ostrel_objc_registerClassPair(k);
  SetzeMeldungsziel(nullptr);
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0],
            "objc_registerClassPair(LaufzeitKodierung7): -laufzeitRueckruf: hat die Kodierung „B@:@“, die Plattform "
            "ruft sie mit „v@:@“ auf. Die Klasse wird nicht registriert.");
}

TEST(Laufzeit, UnknownSelectorIsLoggedOnceAndAnswersZero) {
  SetzeStreng(false);
  meldungen.clear();
  SetzeMeldungsziel(&Sammle);
  Testklasse();
  id o = Neu("LaufzeitTest");
  // A nil object would answer zero to the sends below as well and make them pass for the wrong
  // reason.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(Sende<std::int64_t>(o, "gibtEsNicht"), 0);
  EXPECT_EQ(Sende<double>(o, "gibtEsNicht"), 0.0);
  EXPECT_EQ(Sende<id>(Klasse("LaufzeitTest"), "gibtEsNicht"), nullptr);
  SetzeMeldungsziel(nullptr);
  // Three sends leave two messages: the two to the instance share one, and the class object gets
  // its own, marked with + instead of -.
  ASSERT_EQ(meldungen.size(), 2u);
  EXPECT_EQ(meldungen[0],
            "-[LaufzeitTest gibtEsNicht]: Die Klasse „LaufzeitTest“ kennt den Selektor „gibtEsNicht“ nicht. Die "
            "Antwort ist 0.");
  EXPECT_EQ(meldungen[1].substr(0, 27), "+[LaufzeitTest gibtEsNicht]");
  // The mode outlives the test, so strict is set again for those that follow.
  SetzeStreng(true);
  Gib(o);
}

TEST(LaufzeitDeathTest, StrictModeAbortsNamingClassAndSelector) {
  // In this style the child process runs the test afresh from the start of the binary, so the
  // statement sets strict mode and builds the class itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetzeStreng(true);
        Testklasse();
        Sende<void>(Neu("LaufzeitTest"), "nichtDa:");
      },
      "LaufzeitTest nichtDa:.*kennt den Selektor „nichtDa:“ nicht");
}

TEST(Laufzeit, PoolsReleaseEachObjectOnceWhenTheyPop) {
  Testklasse();
  int vorher = deallocs;
  void* aussen = ostrel_objc_autoreleasePoolPush();
  id a = Neu("LaufzeitTest");
  Sende<id>(a, "autorelease");
  id b = Neu("LaufzeitTest");
  // With the reference from Neu, b now stands at three.
  Behalte(b);
  Behalte(b);
  Sende<id>(b, "autorelease");
  Sende<id>(b, "autorelease");  // two autoreleases, two releases at the pop
  void* innen = ostrel_objc_autoreleasePoolPush();
  id c = Neu("LaufzeitTest");
  Sende<id>(c, "autorelease");
  ostrel_objc_autoreleasePoolPop(innen);
  EXPECT_EQ(deallocs, vorher + 1);  // c only
  // Autoreleases still pending do not lower the count before their pool pops.
  EXPECT_EQ(Zaehler(b), 3);
  void* vergessen = ostrel_objc_autoreleasePoolPush();
  Sende<id>(Neu("LaufzeitTest"), "autorelease");
  (void)vergessen;
  ostrel_objc_autoreleasePoolPop(aussen);  // pops the one left open inside, too
  // The count grows by two, for a and the object in the forgotten pool. b loses two of its three
  // references and lives on.
  EXPECT_EQ(deallocs, vorher + 3);
  EXPECT_EQ(Zaehler(b), 1);
  EXPECT_EQ(WartendeObjekte(), 0u);
  Gib(b);
  EXPECT_EQ(deallocs, vorher + 4);
  // A token that is not open is refused and frees nothing.
  meldungen.clear();
  SetzeMeldungsziel(&Sammle);
  ostrel_objc_autoreleasePoolPop(aussen);
  SetzeMeldungsziel(nullptr);
  EXPECT_EQ(meldungen.size(), 1u);
}

}  // namespace
}  // namespace ostrel::plattform
