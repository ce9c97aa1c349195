// NSError: a domain, a code and the user info whose "NSLocalizedDescription" is the text a
// caller shows. The frameworks above hand errors out through NSError** parameters.

#include <string>

#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;

// Creates NSError objects and answers their messages. The class method fills a fresh object's
// state, the getters read it back, and the destructor drops the two references taken there.
// NeuerFehler is the way in from C++: it packs the description into a user info dictionary and
// sends the same class message, so BaueFehler must have run first.
struct FehlerZustand : objc::Zustand {
  id bereich = nullptr, info = nullptr;  // retained
  std::int64_t code = 0;
  ~FehlerZustand() override {
    Gib(bereich);
    Gib(info);
  }
};
FehlerZustand& Z(id self) { return ZustandNeu<FehlerZustand>(self); }

// Here self is the class, so alloc goes to whichever class got the message. The result is
// autoreleased; a caller that keeps it beyond the pool must retain it.
id Mit(id self, SEL, id bereich, std::int64_t code, id info) {
  id f = Sende<id>(Sende<id>(self, "alloc"), "init");
  auto& z = Z(f);
  z.bereich = bereich ? Behalte(bereich) : nullptr;
  z.info = info ? Behalte(info) : nullptr;
  z.code = code;
  return Sende<id>(f, "autorelease");
}
id Bereich(id self, SEL) { return Z(self).bereich; }
std::int64_t Code(id self, SEL) { return Z(self).code; }
id Info(id self, SEL) { return Z(self).info; }
id Beschreibung(id self, SEL) {
  auto& z = Z(self);
  if (z.info) {
    id schluessel = Sende<id>(NeuerText(u"NSLocalizedDescription"), "autorelease");
    // A user info without this key falls through to the general sentence, just like an error with
    // no user info.
    if (id t = Sende<id>(z.info, "objectForKey:", schluessel)) return t;
  }
  return Sende<id>(NeuerText(u"Der Vorgang konnte nicht abgeschlossen werden."), "autorelease");
}

}  // namespace

id NeuerFehler(std::u16string_view bereich, std::int64_t code, std::u16string_view beschreibung) {
  id b = Sende<id>(NeuerText(bereich), "autorelease");
  id t = Sende<id>(NeuerText(beschreibung), "autorelease");
  id k = Sende<id>(NeuerText(u"NSLocalizedDescription"), "autorelease");
  id info = Sende<id>(Klasse("NSDictionary"), "dictionaryWithObject:forKey:", t, k);
  return Sende<id>(Klasse("NSError"), "errorWithDomain:code:userInfo:", b, code, info);
}

void BaueFehler() {
  Class k = NeueKlasse("NSError", "NSObject", true);
  // The encoding lists result, self, selector, object, 64-bit integer, object and has to match the
  // signature of Mit.
  Methode(k, "errorWithDomain:code:userInfo:", &Mit, "@@:@q@", true);
  Methode(k, "domain", &Bereich, "@@:");
  Methode(k, "code", &Code, "q@:");
  Methode(k, "userInfo", &Info, "@@:");
  Methode(k, "localizedDescription", &Beschreibung, "@@:");
  Fertig(k);
}

}  // namespace ostrel::plattform::foundation
