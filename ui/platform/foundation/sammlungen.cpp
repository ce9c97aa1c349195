// NSArray, NSMutableArray, NSDictionary, NSNumber, NSDate and NSURL: the value classes the
// host builds and reads. Collections retain what they hold and release it when they go.

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;

struct Liste : objc::Zustand {
  std::vector<id> objekte;
  ~Liste() override {
    for (id o : objekte) Gib(o);
  }
};
Liste& L(id self) { return ZustandNeu<Liste>(self); }

id ListeLeer(id self, SEL) { return Sende<id>(Sende<id>(Sende<id>(self, "alloc"), "init"), "autorelease"); }
id ListeMitObjekt(id self, SEL, id o) {
  id l = Sende<id>(Sende<id>(self, "alloc"), "init");
  // A nil object gives an empty array, not a nil result.
  if (o) L(l).objekte.push_back(Behalte(o));
  return Sende<id>(l, "autorelease");
}
id ListeMitObjekten(id self, SEL, const id* o, std::uint64_t n) {
  id l = Sende<id>(Sende<id>(self, "alloc"), "init");
  // Nil entries are skipped, so the count can be below n: {a, nil, b} gives an array of two.
  for (std::uint64_t i = 0; i < n; ++i)
    if (o[i]) L(l).objekte.push_back(Behalte(o[i]));
  return Sende<id>(l, "autorelease");
}
id ListeInit(id self, SEL) {
  L(self);
  return self;
}
std::uint64_t Anzahl(id self, SEL) { return L(self).objekte.size(); }
id ObjektBei(id self, SEL, std::uint64_t i) {
  auto& v = L(self).objekte;
  if (i >= v.size()) return nullptr;  // Foundation raises here; the platform answers nil
  return v[i];
}
id Erstes(id self, SEL) { return L(self).objekte.empty() ? nullptr : L(self).objekte.front(); }
BOOL Enthaelt(id self, SEL, id o) {
  for (id x : L(self).objekte)
    if (x == o || Sende<bool>(x, "isEqual:", o)) return true;
  return false;
}
void Fuege(id self, SEL, id o) {
  if (o) L(self).objekte.push_back(Behalte(o));
}
// An index equal to the count appends; a larger one is ignored. With three objects, index 3 adds
// at the end and index 4 does nothing.
void FuegeEin(id self, SEL, id o, std::uint64_t i) {
  auto& v = L(self).objekte;
  if (o && i <= v.size()) v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), Behalte(o));
}
void EntferneBei(id self, SEL, std::uint64_t i) {
  auto& v = L(self).objekte;
  if (i >= v.size()) return;
  id o = v[i];
  // The entry leaves the vector before its release, so code that runs when the object is freed
  // finds no dangling pointer in the list.
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
  Gib(o);
}
void EntferneObjekt(id self, SEL, id o) {
  auto& v = L(self).objekte;
  // Removes each entry that is this very object; unlike containsObject: it doesn't ask isEqual:.
  // Walking from the back keeps the indices still to be visited valid after an erase, and each
  // removed entry gives back its own reference.
  for (std::size_t i = v.size(); i-- > 0;)
    if (v[i] == o) {
      v.erase(v.begin() + static_cast<std::ptrdiff_t>(i));
      Gib(o);
    }
}
void EntferneAlle(id self, SEL) {
  std::vector<id> alt;
  // The list is already empty when the releases run, so nothing reached from them can see or
  // change entries that are being released.
  alt.swap(L(self).objekte);
  for (id o : alt) Gib(o);
}

struct Woerterbuch : objc::Zustand {
  // A vector searched from the front with isEqual:, so a lookup takes time in proportion to the
  // count, and the pairs stay in the order in which their keys were first set.
  std::vector<std::pair<id, id>> paare;  // keys copied in, values retained
  ~Woerterbuch() override {
    for (auto& [s, w] : paare) Gib(s), Gib(w);
  }
};
Woerterbuch& W(id self) { return ZustandNeu<Woerterbuch>(self); }
id WbInit(id self, SEL) {
  W(self);
  return self;
}
id WbLeer(id self, SEL) { return Sende<id>(Sende<id>(Sende<id>(self, "alloc"), "init"), "autorelease"); }
// Replaces the value of an equal key or adds a new pair, which keeps keys unique. A nil key or
// value changes nothing; in particular a nil value does not remove the key.
void WbSetze(id self, SEL, id wert, id schluessel) {
  if (!wert || !schluessel) return;
  auto& p = W(self).paare;
  for (auto& [s, w] : p)
    if (Sende<bool>(s, "isEqual:", schluessel)) {
      id alt = w;
      // The stored key stays and only the value changes. The new value is retained before the old
      // one is released, in case both are the same object.
      w = Behalte(wert);
      Gib(alt);
      return;
    }
  // The dictionary owns both references added here: the one that copy returns for the key and the
  // one from Behalte for the value. The destructor gives both back.
  p.emplace_back(Sende<id>(schluessel, "copy"), Behalte(wert));
}
id WbMit(id self, SEL, id wert, id schluessel) {
  id d = Sende<id>(Sende<id>(self, "alloc"), "init");
  WbSetze(d, nullptr, wert, schluessel);
  return Sende<id>(d, "autorelease");
}
// The value is handed out without an extra reference, so a caller that keeps it beyond the
// dictionary's life must retain it. An unknown key answers nil.
id WbHole(id self, SEL, id schluessel) {
  for (auto& [s, w] : W(self).paare)
    if (Sende<bool>(s, "isEqual:", schluessel)) return w;
  return nullptr;
}
std::uint64_t WbAnzahl(id self, SEL) { return W(self).paare.size(); }
// Pairs with a nil key or value are left out (Foundation raises on them).
id WbMitPaaren(id self, SEL, const id* werte, const id* schluessel, std::uint64_t n) {
  id d = Sende<id>(Sende<id>(self, "alloc"), "init");
  // Set one after another, so when a key appears twice the later value wins. A null array gives an
  // empty dictionary.
  for (std::uint64_t i = 0; werte && schluessel && i < n; ++i) WbSetze(d, nullptr, werte[i], schluessel[i]);
  return Sende<id>(d, "autorelease");
}
id WbSchluessel(id self, SEL) {
  std::vector<id> s;
  for (auto& [k, w] : W(self).paare) s.push_back(k);
  // Calls the array constructor directly with the class as self. The new array retains the keys,
  // so it stays valid when the dictionary changes or goes.
  return ListeMitObjekten(reinterpret_cast<id>(ostrel_objc_getClass("NSArray")), nullptr, s.data(), s.size());
}

// Keeps the value in both forms. For whole numbers q is exact, while d may be rounded above 2^53;
// ganz tells GanzWert which one to read.
struct Zahl : objc::Zustand {
  double d = 0;
  std::int64_t q = 0;
  bool ganz = false;
};
Zahl& Z(id self) { return ZustandNeu<Zahl>(self); }
id ZahlAus(id klasse, double d, std::int64_t q, bool ganz) {
  id n = Sende<id>(Sende<id>(klasse, "alloc"), "init");
  Z(n) = Zahl{};
  Z(n).d = d, Z(n).q = q, Z(n).ganz = ganz;
  return Sende<id>(n, "autorelease");
}
id MitDouble(id self, SEL, double d) { return ZahlAus(self, d, 0, false); }
id MitGanz(id self, SEL, std::int64_t q) { return ZahlAus(self, static_cast<double>(q), q, true); }
id MitBool(id self, SEL, bool b) { return ZahlAus(self, b ? 1 : 0, b ? 1 : 0, true); }
double DoubleWert(id self, SEL) { return Z(self).d; }
// Whole numbers come back exactly from q. For the others the fraction is cut off, so 2.9 gives 2
// and -2.9 gives -2, while NaN and the infinities give 0.
std::int64_t GanzWert(id self, SEL) {
  auto& z = Z(self);
  if (z.ganz) return z.q;
  return std::isfinite(z.d) ? static_cast<std::int64_t>(z.d) : 0;
}
// The second test catches what the integer form loses: 0.5 becomes 0 there but still counts as
// true. NaN counts as false.
BOOL BoolWert(id self, SEL) { return GanzWert(self, nullptr) != 0 || (Z(self).d != 0 && !std::isnan(Z(self).d)); }
BOOL ZahlGleich(id self, SEL, id o) {
  // The class check comes before Z(o), so the state of an object of another class is never read as
  // a Zahl.
  if (!o || !Sende<bool>(o, "isKindOfClass:", ostrel_object_getClass(self))) return false;
  return Z(self).d == Z(o).d && Z(self).q == Z(o).q;
}

// Seconds since 2001-01-01 00:00 UTC, Foundation's reference date.
struct Datum : objc::Zustand {
  double sekunden = 0;
};
// The 31 years hold 8 leap days: 31 * 365 + 8 = 11323 days of 86400 seconds.
constexpr double SekundenBis2001 = 978307200.0;  // 1970 → 2001
// 2000 Gregorian years after the reference date: 730485 days of 86400 seconds. Its negative, used
// for distantPast, lands at the start of the year 1.
constexpr double FerneZukunft = 63113904000.0;   // the year 4001
id DatumAus(id klasse, double s) {
  id d = Sende<id>(Sende<id>(klasse, "alloc"), "init");
  ZustandNeu<Datum>(d).sekunden = s;
  return Sende<id>(d, "autorelease");
}
id DatumJetzt(id self, SEL) { return DatumAus(self, Jetzt2001()); }
id DatumFern(id self, SEL) {
  // Made by the first call and shared by all later ones. Behalte adds the reference that outlasts
  // the autorelease in DatumAus.
  static id d = Unsterblich(Behalte(DatumAus(self, FerneZukunft)));
  return d;
}
id DatumVergangen(id self, SEL) {
  static id d = Unsterblich(Behalte(DatumAus(self, -FerneZukunft)));
  return d;
}
id DatumAbJetzt(id self, SEL, double s) { return DatumAus(self, Jetzt2001() + s); }
// Positive for a date still to come, negative for a past one. It reads the clock anew, so the
// answer falls as time passes.
double SeitJetzt(id self, SEL) { return ZustandNeu<Datum>(self).sekunden - Jetzt2001(); }
double Seit1970(id self, SEL) { return ZustandNeu<Datum>(self).sekunden + SekundenBis2001; }
double SeitReferenz(id self, SEL) { return ZustandNeu<Datum>(self).sekunden; }

struct Adresse : objc::Zustand {
  std::u16string text;
  bool datei = false;
};
id UrlAus(id klasse, std::u16string text, bool datei) {
  id u = Sende<id>(Sende<id>(klasse, "alloc"), "init");
  auto& z = ZustandNeu<Adresse>(u);
  z.text = std::move(text);
  z.datei = datei;
  return Sende<id>(u, "autorelease");
}
id UrlMitText(id self, SEL, id text) {
  std::u16string t = TextVon(text);
  // TextVon answers an empty text for anything that is not a string, so nil, foreign objects and
  // empty strings all end in nil here.
  if (!IstText(text) || t.empty()) return nullptr;
  return UrlAus(self, t, t.rfind(u"file://", 0) == 0);
}
id UrlMitPfad(id self, SEL, id pfad) {
  std::u16string p = TextVon(pfad);
  if (p.empty()) return nullptr;
  return UrlAus(self, u"file://" + p, true);
}
id UrlText(id self, SEL) { return Sende<id>(NeuerText(ZustandNeu<Adresse>(self).text), "autorelease"); }
id UrlPfad(id self, SEL) {
  auto& z = ZustandNeu<Adresse>(self);
  std::u16string t = z.text;
  if (t.rfind(u"file://", 0) == 0) t = t.substr(7);
  else if (auto p = t.find(u"://"); p != std::u16string::npos) {
    auto s = t.find(u'/', p + 3);
    t = s == std::u16string::npos ? u"" : t.substr(s);
  }
  return Sende<id>(NeuerText(t), "autorelease");
}
BOOL UrlIstDatei(id self, SEL) { return ZustandNeu<Adresse>(self).datei; }

}  // namespace

double Jetzt2001() {
  using namespace std::chrono;
  // Relies on system_clock counting from 1970, so the constant moves the result to the 2001
  // reference date.
  return duration<double>(system_clock::now().time_since_epoch()).count() - SekundenBis2001;
}

// Turns a wall-clock date into a steady_clock deadline by way of the time still left. Once made,
// the deadline no longer moves when the system time is set.
std::chrono::steady_clock::time_point AlsUhrzeit(double s) {
  using namespace std::chrono;
  double bis = s - Jetzt2001();
  auto jetzt = steady_clock::now();
  // Far dates (distantFuture) stay far without overflowing the clock.
  if (!(bis < 1e9)) return steady_clock::time_point::max();
  // A date already reached becomes the present moment, so a wait for it ends at once.
  if (bis <= 0) return jetzt;
  return jetzt + duration_cast<steady_clock::duration>(duration<double>(bis));
}

void BaueSammlungen() {
  Class a = NeueKlasse("NSArray", "NSObject", true);
  Methode(a, "array", &ListeLeer, "@@:", true);
  Methode(a, "arrayWithObject:", &ListeMitObjekt, "@@:@", true);
  Methode(a, "arrayWithObjects:count:", &ListeMitObjekten, "@@:r^@Q", true);
  Methode(a, "init", &ListeInit, "@@:");
  Methode(a, "count", &Anzahl, "Q@:");
  Methode(a, "objectAtIndex:", &ObjektBei, "@@:Q");
  Methode(a, "firstObject", &Erstes, "@@:");
  Methode(a, "containsObject:", &Enthaelt, "B@:@");
  Fertig(a);
  // The mutable class adds only the changing methods. The reading ones are inherited and work on
  // it because both classes keep the same Liste state.
  Class m = NeueKlasse("NSMutableArray", "NSArray", true);
  Methode(m, "addObject:", &Fuege, "v@:@");
  Methode(m, "insertObject:atIndex:", &FuegeEin, "v@:@Q");
  Methode(m, "removeObjectAtIndex:", &EntferneBei, "v@:Q");
  Methode(m, "removeObject:", &EntferneObjekt, "v@:@");
  Methode(m, "removeAllObjects", &EntferneAlle, "v@:");
  Fertig(m);

  Class d = NeueKlasse("NSDictionary", "NSObject", true);
  Methode(d, "dictionary", &WbLeer, "@@:", true);
  Methode(d, "dictionaryWithObject:forKey:", &WbMit, "@@:@@", true);
  Methode(d, "init", &WbInit, "@@:");
  Methode(d, "dictionaryWithObjects:forKeys:count:", &WbMitPaaren, "@@:r^@r^@Q", true);
  Methode(d, "objectForKey:", &WbHole, "@@:@");
  Methode(d, "allKeys", &WbSchluessel, "@@:");
  Methode(d, "count", &WbAnzahl, "Q@:");
  Fertig(d);
  Class md = NeueKlasse("NSMutableDictionary", "NSDictionary", true);
  Methode(md, "setObject:forKey:", &WbSetze, "v@:@@");
  Fertig(md);

  Class n = NeueKlasse("NSNumber", "NSObject", true);
  Methode(n, "numberWithDouble:", &MitDouble, "@@:d", true);
  // Both integer constructors share one function, as both take a 64-bit signed value (q). The
  // encodings must match the C++ signatures, since callers pass arguments by them.
  Methode(n, "numberWithLongLong:", &MitGanz, "@@:q", true);
  Methode(n, "numberWithInteger:", &MitGanz, "@@:q", true);
  Methode(n, "numberWithBool:", &MitBool, "@@:B", true);
  Methode(n, "doubleValue", &DoubleWert, "d@:");
  Methode(n, "longLongValue", &GanzWert, "q@:");
  Methode(n, "integerValue", &GanzWert, "q@:");
  Methode(n, "boolValue", &BoolWert, "B@:");
  Methode(n, "isEqual:", &ZahlGleich, "B@:@");
  Fertig(n);

  Class dt = NeueKlasse("NSDate", "NSObject", true);
  Methode(dt, "date", &DatumJetzt, "@@:", true);
  Methode(dt, "distantFuture", &DatumFern, "@@:", true);
  Methode(dt, "distantPast", &DatumVergangen, "@@:", true);
  Methode(dt, "dateWithTimeIntervalSinceNow:", &DatumAbJetzt, "@@:d", true);
  Methode(dt, "timeIntervalSinceNow", &SeitJetzt, "d@:");
  Methode(dt, "timeIntervalSince1970", &Seit1970, "d@:");
  Methode(dt, "timeIntervalSinceReferenceDate", &SeitReferenz, "d@:");
  Fertig(dt);

  Class u = NeueKlasse("NSURL", "NSObject", true);
  Methode(u, "URLWithString:", &UrlMitText, "@@:@", true);
  Methode(u, "fileURLWithPath:", &UrlMitPfad, "@@:@", true);
  Methode(u, "absoluteString", &UrlText, "@@:");
  Methode(u, "path", &UrlPfad, "@@:");
  Methode(u, "isFileURL", &UrlIstDatei, "B@:");
  Fertig(u);
}

}  // namespace ostrel::plattform::foundation
