// Foundation, the run loop, CoreGraphics and QuartzCore of the platform: what they keep,
// what they refuse, and that everything they retain is released.

#include "ui/platform/foundation/foundation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "base/lader.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;
using Uhr = std::chrono::steady_clock;

// The comma expression runs both calls during static initialisation, so the classes are registered
// before the first test looks one up by name.
const bool registriert = (SetzeStreng(true), RegistrierePlattform(), true);

// Whatever is autoreleased while a Pool lives is released at its closing brace. Tests that compare
// counts open it in an inner block and read the final count after that block.
struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};

// The result belongs to the enclosing pool, so a Pool must be open, and a string needed after the
// pool has gone must be taken with Behalte.
id Text(const char* utf8) { return Sende<id>(Klasse("NSString"), "stringWithUTF8String:", utf8); }

TEST(Foundation, StringsDecodeTheirEncodingsOrRefuse) {
  Pool pool;
  struct Fall {
    // Held as std::string because some rows contain zero bytes and need an explicit length. The
    // split literals end a hex escape: without the break, "\x9F" followed by "e" would be read as
    // one longer escape.
    std::string bytes;
    std::uint64_t kodierung;
    bool gibt;
    std::u16string text;
  } faelle[] = {
      {"Gr\xC3\xBC\xC3\x9F" "e", 4, true, u"Grüße"},
      {"\xF0\x9F\x98\x80", 4, true, u"\U0001F600"},
      {"\xC3", 4, false, u""},          // cut in the middle of a character
      {"\xED\xA0\x80", 4, false, u""},  // an encoded surrogate
      {"abc", 1, true, u"abc"},
      {"\xE4", 1, false, u""},          // not ASCII
      {"\xE4", 5, true, u"ä"},          // Latin-1
      {std::string("\xFF\xFE" "a\0", 4), 10, true, u"a"},
      {std::string("\xFE\xFF\0a", 4), 10, true, u"a"},
      {std::string("a\0b", 3), 10, false, u""},  // odd length
      {"", 4, true, u""},
      {"x", 99, false, u""},            // an encoding the platform does not know
  };
  for (const auto& f : faelle) {
    id s = Sende<id>(Klasse("NSString"), "alloc");
    // The empty row passes a null pointer with length 0 and must still give a string, not a
    // refusal. The result of init replaces the one of alloc, so after a refusal there is nothing
    // left here to release.
    s = Sende<id>(s, "initWithBytes:length:encoding:", f.bytes.empty() ? nullptr : f.bytes.data(),
                  static_cast<std::uint64_t>(f.bytes.size()), f.kodierung);
    EXPECT_EQ(s != nullptr, f.gibt) << f.bytes;
    if (!s) continue;
    EXPECT_EQ(foundation::TextVon(s), f.text);
    Gib(s);
  }
  id a = Text("ä😀");
  // Length counts UTF-16 units: one for "ä" and two for the emoji's surrogate pair.
  EXPECT_EQ(Sende<std::uint64_t>(a, "length"), 3u);
  EXPECT_STREQ(Sende<const char*>(a, "UTF8String"), "ä😀");
  EXPECT_TRUE(Sende<bool>(a, "isEqual:", Text("ä😀")));
  EXPECT_FALSE(Sende<bool>(a, "isEqual:", Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 1.0)));
  EXPECT_FALSE(Sende<bool>(a, "respondsToSelector:", Sel("string")));  // only attributed strings
}

TEST(Foundation, CollectionsRetainWhatTheyHoldAndReleaseItOnce) {
  id s;
  {
    Pool pool;
    // Text leaves one reference with the pool and Behalte adds the test's own, which lets the
    // count be read after the pool has gone. Adding the string twice then makes 2 + 2 = 4.
    s = Behalte(Text("x"));
    id liste = Sende<id>(Sende<id>(Klasse("NSMutableArray"), "alloc"), "init");
    Sende<void>(liste, "addObject:", s);
    Sende<void>(liste, "addObject:", s);
    EXPECT_EQ(Zaehler(s), 4);  // ours, the pool's, two in the list
    EXPECT_EQ(Sende<std::uint64_t>(liste, "count"), 2u);
    EXPECT_EQ(Sende<id>(liste, "objectAtIndex:", std::uint64_t{1}), s);
    // With two entries, index 2 is just past the end and answers null.
    EXPECT_EQ(Sende<id>(liste, "objectAtIndex:", std::uint64_t{2}), nullptr);
    Sende<void>(liste, "removeObjectAtIndex:", std::uint64_t{0});
    EXPECT_EQ(Zaehler(s), 3);
    id d = Sende<id>(Klasse("NSDictionary"), "dictionaryWithObject:forKey:", liste, Text("schluessel"));
    EXPECT_EQ(Sende<id>(d, "objectForKey:", Text("schluessel")), liste);
    EXPECT_EQ(Sende<id>(d, "objectForKey:", Text("anders")), nullptr);
    // This gives up the reference from alloc. Only the dictionary's remains, so the next line's
    // message reaches a live list that still holds one entry.
    Gib(liste);  // the dictionary keeps it
    EXPECT_EQ(Sende<std::uint64_t>(liste, "count"), 1u);
  }
  // The closing pool dropped its own reference to the string and the dictionary, which took the
  // list and the list's last reference with it. From 3, that leaves the test's 1.
  EXPECT_EQ(Zaehler(s), 1);
  Gib(s);
}

TEST(Foundation, NumbersDatesAndUrls) {
  Pool pool;
  id n = Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 2.75);
  EXPECT_EQ(Sende<double>(n, "doubleValue"), 2.75);
  // The integer reading cuts the fraction off: 2.75 gives 2, not 3.
  EXPECT_EQ(Sende<std::int64_t>(n, "longLongValue"), 2);
  EXPECT_TRUE(Sende<bool>(Sende<id>(Klasse("NSNumber"), "numberWithBool:", true), "boolValue"));
  id fern = Sende<id>(Klasse("NSDate"), "distantFuture");
  EXPECT_EQ(fern, Sende<id>(Klasse("NSDate"), "distantFuture"));
  // 6e10 seconds are about 1900 years.
  EXPECT_GT(Sende<double>(fern, "timeIntervalSinceNow"), 6e10);
  // A steady clock counting nanoseconds in 64 bits spans only about 292 years, so a date this far
  // off must become the largest time point instead of overflowing.
  EXPECT_EQ(foundation::AlsUhrzeit(Sende<double>(fern, "timeIntervalSinceReferenceDate")), Uhr::time_point::max());
  id u = Sende<id>(Klasse("NSURL"), "fileURLWithPath:", Text("/tmp/a b.txt"));
  EXPECT_TRUE(Sende<bool>(u, "isFileURL"));
  EXPECT_EQ(foundation::TextVon(Sende<id>(u, "path")), u"/tmp/a b.txt");
  id w = Sende<id>(Klasse("NSURL"), "URLWithString:", Text("https://ostrel.example/pfad?x"));
  EXPECT_FALSE(Sende<bool>(w, "isFileURL"));
  EXPECT_EQ(foundation::TextVon(Sende<id>(w, "absoluteString")), u"https://ostrel.example/pfad?x");
  EXPECT_EQ(Sende<id>(Klasse("NSURL"), "URLWithString:", Text("")), nullptr);
}

// Shared by both timer tests: each sets the counter to 0 before its passes. The object below
// carries a reference taken by the last firing, which the test gives back before another firing
// overwrites the pointer.
int feuer = 0;
id imFeuer = nullptr;
// Receiver and selector come first, as in every Objective-C method, then the timer. This matches
// the "v@:@" it is registered with.
void Feuere(id, SEL, id timer) {
  ++feuer;
  // Autoreleased inside the pass: freed when the pass's pool pops.
  imFeuer = Behalte(Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 1.0));
  EXPECT_TRUE(Sende<bool>(timer, "isValid"));
}
Class Zielklasse() {
  // A class name can be registered only once per process, so the static builds the class on first
  // use and both timer tests share it. The method is added before the class is registered.
  static Class k = [] {
    Class c = ostrel_objc_allocateClassPair(Klasse("NSObject"), "TimerZiel", 0);
    Methode(c, "feuere:", &Feuere, "v@:@");
    ostrel_objc_registerClassPair(c);
    return c;
  }();
  return k;
}
// The symbol is the address of a variable that holds the string object, hence the one dereference.
id Modus(const char* name) { return *static_cast<id*>(Lader::Symbol(PfadFoundation, name)); }

TEST(Laufschleife, TimersFireInTheirModesWithOnePoolPerPass) {
  id ziel = Sende<id>(Sende<id>(Zielklasse(), "alloc"), "init");
  id timer;
  {
    Pool pool;
    // The factory's result belongs to the pool. Behalte carries the timer past the block, as the
    // test still sends it messages much later.
    timer = Behalte(Sende<id>(Klasse("NSTimer"), "timerWithTimeInterval:target:selector:userInfo:repeats:", 0.001,
                              ziel, Sel("feuere:"), static_cast<id>(nullptr), true));
  }
  EXPECT_EQ(Zaehler(ziel), 2);  // the timer holds its target
  id schleife = Sende<id>(Klasse("NSRunLoop"), "mainRunLoop");
  Sende<void>(schleife, "addTimer:forMode:", timer, Modus("NSRunLoopCommonModes"));
  feuer = 0;
  // The limit is far longer than the 1 ms interval, so a timer is due well within the pass. The
  // count of 1 afterwards shows that the pass ends after firing instead of repeating until its
  // limit.
  auto bald = [] { return Uhr::now() + std::chrono::milliseconds(200); };
  // A common-modes timer fires in the event-tracking mode too.
  foundation::laufschleife::Durchgang(u"NSEventTrackingRunLoopMode", bald());
  EXPECT_EQ(feuer, 1);
  EXPECT_EQ(Zaehler(imFeuer), 1) << "the pass's pool released its autorelease";
  Gib(imFeuer);
  // Not in a mode of its own.
  foundation::laufschleife::Durchgang(u"EigenerModus", Uhr::now() + std::chrono::milliseconds(5));
  // The timer is due again during these 5 ms, but a mode outside the common ones must leave it
  // alone.
  EXPECT_EQ(feuer, 1);
  foundation::laufschleife::Durchgang(u"kCFRunLoopDefaultMode", bald());
  EXPECT_EQ(feuer, 2);
  Gib(imFeuer);
  Sende<void>(timer, "invalidate");
  EXPECT_FALSE(Sende<bool>(timer, "isValid"));
  // Invalidating drops the target at once, although the test still holds the timer itself.
  EXPECT_EQ(Zaehler(ziel), 1);
  EXPECT_EQ(foundation::laufschleife::AnzahlTimer(), 0u);
  Gib(timer);
  Gib(ziel);
}

TEST(Laufschleife, AOneShotTimerFiresOnceAndLeavesTheLoop) {
  id ziel = Sende<id>(Sende<id>(Zielklasse(), "alloc"), "init");
  {
    Pool pool;
    // Scheduling also puts the timer into the loop. The test keeps no reference, so the loop alone
    // carries it past the end of the pool.
    Sende<id>(Klasse("NSTimer"), "scheduledTimerWithTimeInterval:target:selector:userInfo:repeats:", 0.001, ziel,
              Sel("feuere:"), static_cast<id>(nullptr), false);
  }
  feuer = 0;
  id datum;
  {
    Pool pool;
    datum = Behalte(Sende<id>(Klasse("NSDate"), "dateWithTimeIntervalSinceNow:", 0.2));
  }
  EXPECT_TRUE(Sende<bool>(Sende<id>(Klasse("NSRunLoop"), "mainRunLoop"), "runMode:beforeDate:",
                          Modus("NSDefaultRunLoopMode"), datum));
  Gib(datum);
  // Feuere took this reference during the one firing.
  Gib(imFeuer);
  EXPECT_EQ(feuer, 1);
  EXPECT_EQ(foundation::laufschleife::AnzahlTimer(), 0u);
  // Having fired, the timer has let go of its target, and only the reference from alloc is left.
  EXPECT_EQ(Zaehler(ziel), 1);
  Gib(ziel);
}

// An image shares its context's buffer: no copy is made while nobody writes, and asking
// for the data once the image is gone gives the same buffer back.
TEST(CoreGraphics, ImagesShareTheBufferUntilItIsWrittenAgain) {
  auto lade = [](const char* n) { return Lader::Symbol(PfadCoreGraphics, n); };
  auto erzeuge = reinterpret_cast<id (*)(void*, std::size_t, std::size_t, std::size_t, std::size_t, id, std::uint32_t)>(
      lade("CGBitmapContextCreate"));
  auto daten = reinterpret_cast<void* (*)(id)>(lade("CGBitmapContextGetData"));
  auto bild = reinterpret_cast<id (*)(id)>(lade("CGBitmapContextCreateImage"));
  auto raum = reinterpret_cast<id (*)()>(lade("CGColorSpaceCreateDeviceRGB"))();
  // Null data makes the context allocate its own pixels. A row is 64 pixels of 4 bytes, 256 in
  // all.
  id k = erzeuge(nullptr, 64, 64, 8, 256, raum, 8194);
  auto* px = static_cast<std::uint32_t*>(daten(k));
  px[7] = 0x11223344u;
  id b = bild(k);
  std::int32_t w = 0, h = 0;
  EXPECT_EQ(coregraphics::Bildpunkte(b, w, h), px);  // shared, not copied
  reinterpret_cast<void (*)(id)>(lade("CGImageRelease"))(b);
  EXPECT_EQ(daten(k), px);  // nobody else holds it: written in place
  reinterpret_cast<void (*)(id)>(lade("CGContextRelease"))(k);
  reinterpret_cast<void (*)(id)>(lade("CGColorSpaceRelease"))(raum);
}

TEST(CoreGraphics, ContextsImagesAndLayersReleaseEverything) {
  auto lade = [](const char* n) { return Lader::Symbol(PfadCoreGraphics, n); };
  auto srgb = *static_cast<id*>(lade("kCGColorSpaceSRGB"));
  auto mitName = reinterpret_cast<id (*)(id)>(lade("CGColorSpaceCreateWithName"));
  auto erzeuge = reinterpret_cast<id (*)(void*, std::size_t, std::size_t, std::size_t, std::size_t, id, std::uint32_t)>(
      lade("CGBitmapContextCreate"));
  auto daten = reinterpret_cast<void* (*)(id)>(lade("CGBitmapContextGetData"));
  auto bild = reinterpret_cast<id (*)(id)>(lade("CGBitmapContextCreateImage"));
  auto frei = reinterpret_cast<void (*)(id)>(lade("CGImageRelease"));
  auto kontextFrei = reinterpret_cast<void (*)(id)>(lade("CGContextRelease"));
  auto raumFrei = reinterpret_cast<void (*)(id)>(lade("CGColorSpaceRelease"));
  // Taken before the pool opens and compared after it has closed. Only the difference counts, so
  // objects that already exist do not disturb the test.
  std::int64_t vorher = coregraphics::Lebende();
  {
    Pool pool;
    id raum = mitName(srgb);
    ASSERT_NE(raum, nullptr);
    EXPECT_EQ(mitName(Sende<id>(Klasse("NSString"), "stringWithUTF8String:", "kCGColorSpaceGenericCMYK")), nullptr);
    // Three pixels of 4 bytes make the 12 bytes of a row. With two rows the last pixel is index 1
    // * 3 + 2 = 5, the one written below.
    id k = erzeuge(nullptr, 3, 2, 8, 12, raum, 8194);
    ASSERT_NE(k, nullptr);
    raumFrei(raum);  // the context keeps it
    auto* px = static_cast<std::uint32_t*>(daten(k));
    px[0] = 0x80402010u;
    px[5] = 0xFFFFFFFFu;
    id b = bild(k);
    // Drawing after the image is made starts by asking for the data again: the image keeps
    // its pixels (the context moved to a copy, as the image still holds the buffer).
    auto* danach = static_cast<std::uint32_t*>(daten(k));
    EXPECT_NE(danach, px);
    // If the buffer were still shared, this zero would show up in the image's first pixel, which
    // is checked below.
    danach[0] = 0;
    std::int32_t w = 0, h = 0;
    const std::uint32_t* p = coregraphics::Bildpunkte(b, w, h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(p[0], 0x80402010u);
    EXPECT_EQ(p[5], 0xFFFFFFFFu);
    kontextFrei(k);

    id ebene = Sende<id>(Sende<id>(Klasse("CALayer"), "alloc"), "init");
    id unter = Sende<id>(Klasse("CALayer"), "layer");
    Sende<void>(ebene, "addSublayer:", unter);
    Sende<void>(unter, "setContents:", b);
    frei(b);  // the layer holds it
    Sende<void>(ebene, "setContentsScale:", 2.0);
    EXPECT_EQ(Sende<double>(ebene, "contentsScale"), 2.0);
    EXPECT_EQ(Sende<id>(unter, "superlayer"), ebene);
    EXPECT_EQ(Sende<std::uint64_t>(Sende<id>(ebene, "sublayers"), "count"), 1u);
    // The parent gives up its sublayer, but the pool still holds that one, since "layer"
    // autoreleases. The image therefore goes only when the pool closes, and the count is compared
    // after that.
    Gib(ebene);
  }
  EXPECT_EQ(coregraphics::Lebende(), vorher);
}

}  // namespace
}  // namespace ostrel::plattform
