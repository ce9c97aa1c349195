// The values a screen reader gets from an accessibility bridge: attributed strings whose
// attributes are added range by range, dictionaries made of parallel arrays, numbers, and
// sRGB colours that a dictionary keeps alive after their maker let go.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/lader.h"
#include "base/text.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/foundation/exporte.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"

namespace ostrel::plattform {
namespace {

using namespace objc;

const bool registriert = (SetzeStreng(true), RegistrierePlattform(), true);

struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};
struct NsBereich {
  std::uint64_t ort = 0, laenge = 0;
};

id Text(const char* utf8) { return Sende<id>(Klasse("NSString"), "stringWithUTF8String:", utf8); }
std::string Utf8(id s) { return Utf16ZuUtf8(foundation::TextVon(s)); }
id Zahl(std::int64_t n) { return Sende<id>(Klasse("NSNumber"), "numberWithInteger:", n); }

// "key=value,key=value" of a dictionary whose values are strings or numbers, in key order.
std::string Paare(id d) {
  id schluessel = Sende<id>(d, "allKeys");
  std::vector<std::string> v;
  for (std::uint64_t i = 0; i < Sende<std::uint64_t>(schluessel, "count"); ++i) {
    id k = Sende<id>(schluessel, "objectAtIndex:", i);
    id w = Sende<id>(d, "objectForKey:", k);
    v.push_back(Utf8(k) + "=" +
                (foundation::IstText(w) ? Utf8(w) : std::to_string(Sende<std::int64_t>(w, "integerValue"))));
  }
  std::sort(v.begin(), v.end());
  std::string aus;
  for (auto& s : v) aus += (aus.empty() ? "" : ",") + s;
  return aus;
}

// The runs of an attributed string, as a screen reader walks them: "[0,3){A=1} [3,10){}".
// A run that does not hold the index asked for, or ends at or before it, ends the walk
// with "!": each run moves at least one unit on, so a string of n units has at most n
// runs, and a faulty range cannot keep the walk (and its text) growing.
std::string Laeufe(id a) {
  std::string aus;
  const std::uint64_t n = Sende<std::uint64_t>(a, "length");
  for (std::uint64_t p = 0, schritte = 0; p < n && schritte < n; ++schritte) {
    NsBereich b;
    id d = Sende<id>(a, "attributesAtIndex:effectiveRange:", p, &b);
    if (!aus.empty()) aus += ' ';
    aus += "[" + std::to_string(b.ort) + "," + std::to_string(b.ort + b.laenge) + "){" + Paare(d) + "}";
    if (b.ort > p || b.laenge > n - b.ort || b.ort + b.laenge <= p) {
      aus += " !";
      break;
    }
    p = b.ort + b.laenge;
  }
  return aus;
}

TEST(Barrierewerte, AttributesAddedByRangeSplitRunsAndReplaceKeys) {
  struct Zusatz {
    const char* schluessel;
    std::int64_t wert;
    std::uint64_t ort, laenge;
  };
  struct Fall {
    const char* text;
    std::vector<Zusatz> zusaetze;
    const char* laeufe;
  } faelle[] = {
      {"Hallo Welt", {}, "[0,10){}"},
      {"Hallo Welt", {{"A", 1, 0, 10}}, "[0,10){A=1}"},
      {"Hallo Welt", {{"A", 1, 0, 5}}, "[0,5){A=1} [5,10){}"},
      // A range that begins inside a run splits it; the left part keeps what it had.
      {"Hallo Welt", {{"A", 1, 0, 5}, {"B", 2, 3, 4}}, "[0,3){A=1} [3,5){A=1,B=2} [5,7){B=2} [7,10){}"},
      // The same key again replaces its value, only inside the range.
      {"Hallo Welt", {{"A", 1, 0, 10}, {"A", 7, 2, 2}}, "[0,2){A=1} [2,4){A=7} [4,10){A=1}"},
      // Outside the text: refused whole, nothing half set.
      {"Hallo Welt", {{"A", 1, 8, 3}}, "[0,10){}"},
      {"Hallo Welt", {{"A", 1, 11, 0}, {"A", 1, 10, 1}}, "[0,10){}"},
      {"Hallo Welt", {{"A", 1, 4, 0}}, "[0,10){}"},
      // UTF-16 units: "ä" is one, the emoji two.
      {"ä\xF0\x9F\x98\x80x", {{"A", 1, 1, 2}}, "[0,1){} [1,3){A=1} [3,4){}"},
      {"", {{"A", 1, 0, 0}}, ""},
  };
  for (const auto& f : faelle) {
    Pool p;
    id a = Sende<id>(Sende<id>(Klasse("NSMutableAttributedString"), "alloc"), "initWithString:", Text(f.text));
    for (const auto& z : f.zusaetze) {
      id d = Sende<id>(Klasse("NSMutableDictionary"), "dictionary");
      Sende<void>(d, "setObject:forKey:", Zahl(z.wert), Text(z.schluessel));
      Sende<void>(a, "addAttributes:range:", d, NsBereich{z.ort, z.laenge});
    }
    EXPECT_EQ(Laeufe(a), f.laeufe) << f.text;
    EXPECT_EQ(Utf8(Sende<id>(a, "string")), f.text);
    Gib(a);
  }
}

TEST(Barrierewerte, AttributesAtAnIndexPastTheTextAreEmpty) {
  Pool p;
  id a = Sende<id>(Sende<id>(Klasse("NSMutableAttributedString"), "alloc"), "initWithString:", Text("ab"));
  NsBereich b{9, 9};
  id d = Sende<id>(a, "attributesAtIndex:effectiveRange:", std::uint64_t{5}, &b);
  EXPECT_EQ(Sende<std::uint64_t>(d, "count"), 0u);
  EXPECT_EQ(b.ort, 5u);
  EXPECT_EQ(b.laenge, 0u);
  Gib(a);
}

TEST(Barrierewerte, DictionariesFromParallelArraysSkipNilPairs) {
  Pool p;
  struct Fall {
    std::vector<const char*> schluessel;
    std::vector<std::int64_t> werte;  // -1: nil
    const char* paare;
  } faelle[] = {
      {{"AXAnnouncementKey", "AXPriorityKey"}, {7, 90}, "AXAnnouncementKey=7,AXPriorityKey=90"},
      {{"A", nullptr, "C"}, {1, 2, 3}, "A=1,C=3"},
      {{"A", "B"}, {-1, 2}, "B=2"},
      {{"A", "A"}, {1, 2}, "A=2"},  // a key given twice keeps the later value
      {{}, {}, ""},
  };
  for (const auto& f : faelle) {
    std::vector<id> k, w;
    for (std::size_t i = 0; i < f.schluessel.size(); ++i) {
      k.push_back(f.schluessel[i] ? Text(f.schluessel[i]) : nullptr);
      w.push_back(f.werte[i] < 0 ? nullptr : Zahl(f.werte[i]));
    }
    id d = Sende<id>(Klasse("NSDictionary"), "dictionaryWithObjects:forKeys:count:", w.data(), k.data(),
                     static_cast<std::uint64_t>(k.size()));
    EXPECT_EQ(Paare(d), f.paare);
    EXPECT_TRUE(Sende<bool>(d, "isKindOfClass:", Klasse("NSDictionary")));
  }
}

TEST(Barrierewerte, NumbersAnswerEveryReading) {
  Pool p;
  struct Fall {
    id zahl;
    double d;
    std::int64_t q;
    bool b;
  } faelle[] = {
      {Sende<id>(Klasse("NSNumber"), "numberWithInteger:", std::int64_t{50}), 50, 50, true},
      {Sende<id>(Klasse("NSNumber"), "numberWithInteger:", std::int64_t{-1}), -1, -1, true},
      {Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 9.5), 9.5, 9, true},
      {Sende<id>(Klasse("NSNumber"), "numberWithDouble:", 0.0), 0, 0, false},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(Sende<double>(f.zahl, "doubleValue"), f.d);
    EXPECT_EQ(Sende<std::int64_t>(f.zahl, "integerValue"), f.q);
    EXPECT_EQ(Sende<bool>(f.zahl, "boolValue"), f.b);
  }
}

TEST(Barrierewerte, ADictionaryKeepsAColourItsMakerReleased) {
  using Erzeuge = void* (*)(double, double, double, double);
  using Frei = void (*)(id);
  using Teile = const double* (*)(id);
  using Anzahl = std::size_t (*)(id);
  auto erzeuge = reinterpret_cast<Erzeuge>(Lader::Symbol(PfadCoreGraphics, "CGColorCreateSRGB"));
  auto frei = reinterpret_cast<Frei>(Lader::Symbol(PfadCoreGraphics, "CGColorRelease"));
  auto teile = reinterpret_cast<Teile>(Lader::Symbol(PfadCoreGraphics, "CGColorGetComponents"));
  auto anzahl = reinterpret_cast<Anzahl>(Lader::Symbol(PfadCoreGraphics, "CGColorGetNumberOfComponents"));
  ASSERT_TRUE(erzeuge && frei && teile && anzahl);
  std::int64_t vorher = coregraphics::Lebende();
  {
    Pool p;
    id d = Sende<id>(Sende<id>(Klasse("NSMutableDictionary"), "alloc"), "init");
    id farbe = static_cast<id>(erzeuge(1.0, 0.5, 0.25, 0.75));
    Sende<void>(d, "setObject:forKey:", farbe, Text("AXForegroundColor"));
    frei(farbe);  // as the bridge does right after storing it
    EXPECT_EQ(coregraphics::Lebende(), vorher + 1);
    id gelesen = Sende<id>(d, "objectForKey:", Text("AXForegroundColor"));
    ASSERT_EQ(gelesen, farbe);
    ASSERT_EQ(anzahl(gelesen), 4u);
    const double* k = teile(gelesen);
    EXPECT_EQ(k[0], 1.0);
    EXPECT_EQ(k[1], 0.5);
    EXPECT_EQ(k[2], 0.25);
    EXPECT_EQ(k[3], 0.75);
    EXPECT_EQ(anzahl(Text("keine Farbe")), 0u);
    EXPECT_EQ(teile(nullptr), nullptr);
    Gib(d);
  }
  EXPECT_EQ(coregraphics::Lebende(), vorher);
}

TEST(Barrierewerte, AnAttributedStringKeepsItsValuesUntilItGoes) {
  std::int64_t vorher = coregraphics::Lebende();
  {
    Pool p;
    id a = Sende<id>(Sende<id>(Klasse("NSMutableAttributedString"), "alloc"), "initWithString:", Text("abcd"));
    id farbe = static_cast<id>(ostrel_CGColorCreateSRGB(0, 0, 0, 1));
    id d = Sende<id>(Klasse("NSMutableDictionary"), "dictionary");
    Sende<void>(d, "setObject:forKey:", farbe, Text("AXBackgroundColor"));
    ostrel_CGColorRelease(farbe);
    Sende<void>(a, "addAttributes:range:", d, NsBereich{1, 2});  // splits into three runs
    Sende<void>(a, "addAttributes:range:", d, NsBereich{0, 4});
    EXPECT_EQ(coregraphics::Lebende(), vorher + 1);
    Gib(a);
  }
  EXPECT_EQ(coregraphics::Lebende(), vorher);
}

}  // namespace
}  // namespace ostrel::plattform
