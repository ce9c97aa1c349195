// NSString and NSAttributedString: immutable UTF-16 text, as Foundation keeps it; the
// UTF-8 form is made once, when asked for, and lives as long as the string.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "ui/platform/foundation/foundation_intern.h"

namespace ostrel::plattform::foundation {

namespace {

using namespace objc;

// A string made from UTF-8 keeps its bytes and makes the UTF-16 form only when asked,
// as a string read back as UTF-8 (the host's common case) then needs no conversion.
struct TextZustand : objc::Zustand {
  std::u16string text;
  std::string utf8;
  // mitUtf8 and mitText say which form is current, and at least one of them always holds. A fresh
  // state is the empty text with mitText set, so a string that never had a text set is still
  // valid.
  bool mitUtf8 = false;
  bool mitText = true;
  // Read the UTF-16 form through here, not from the field: for a string made from UTF-8 the field
  // is empty until the first call.
  const std::u16string& Text() {
    if (!mitText) {
      text = Utf8ZuUtf16(utf8);
      mitText = true;
    }
    return text;
  }
  void Setze(std::u16string t) {
    text = std::move(t);
    mitText = true;
    // The old bytes may remain in utf8, but the cleared flag makes the next UTF8String build them
    // again.
    mitUtf8 = false;
  }
};

// The encodings the host uses and the common single-byte ones; others are refused.
constexpr std::uint64_t KodierungAscii = 1;
constexpr std::uint64_t KodierungUtf8 = 4;
constexpr std::uint64_t KodierungLatin1 = 5;
// Follows a leading byte order mark and reads little-endian when there is none.
constexpr std::uint64_t KodierungUtf16 = 10;
// Does not look for a byte order mark: leading bytes FF FE stay in the text as the unit U+FEFF.
constexpr std::uint64_t KodierungUtf16LE = 0x94000100;

// Null until BaueTexte has run; until then IstText answers false for every object.
Class textKlasse = nullptr;
Class attributiertKlasse = nullptr;

// nil for bytes that are not text of the encoding, as Foundation answers.
bool Dekodiere(const std::uint8_t* b, std::uint64_t n, std::uint64_t kodierung, std::u16string& aus) {
  // A null pointer is accepted with length 0, which gives the empty text.
  if (n && !b) return false;
  switch (kodierung) {
    case KodierungUtf8: {
      std::string_view s(reinterpret_cast<const char*>(b), n);
      if (!IstGueltigesUtf8(s)) return false;
      aus = Utf8ZuUtf16(s);
      return true;
    }
    case KodierungAscii:
    case KodierungLatin1:
      aus.resize(n);
      for (std::uint64_t i = 0; i < n; ++i) {
        // ASCII ends at 0x7F. Latin-1 takes all 256 values, as each byte equals its Unicode code
        // point.
        if (kodierung == KodierungAscii && b[i] > 0x7F) return false;
        aus[i] = b[i];
      }
      return true;
    case KodierungUtf16:
    case KodierungUtf16LE: {
      // Each unit takes two bytes, so an odd length cannot be UTF-16.
      if (n % 2) return false;
      std::uint64_t i = 0;
      bool gross = false;
      if (kodierung == KodierungUtf16 && n >= 2) {
        // The mark picks the byte order and is skipped. FE FF 00 41 and FF FE 41 00 both give the
        // single unit 0x0041.
        if (b[0] == 0xFE && b[1] == 0xFF) gross = true, i = 2;
        else if (b[0] == 0xFF && b[1] == 0xFE) i = 2;
      }
      for (; i < n; i += 2) aus += static_cast<char16_t>(gross ? (b[i] << 8) | b[i + 1] : b[i] | (b[i + 1] << 8));
      return true;
    }
    default:
      return false;
  }
}

TextZustand& Text(id self) { return ZustandNeu<TextZustand>(self); }

// Takes over the reference from alloc. On failure it releases self and answers nil, so the caller
// must use the result and not the pointer it sent the message to.
id InitBytes(id self, SEL, const void* bytes, std::uint64_t laenge, std::uint64_t kodierung) {
  if (kodierung == KodierungUtf8) {
    std::string_view s(static_cast<const char*>(bytes), bytes ? laenge : 0);
    // Checked now, although the conversion may come much later or not at all, because only an
    // initialiser can still answer nil.
    if ((laenge && !bytes) || !IstGueltigesUtf8(s)) {
      Gib(self);
      return nullptr;
    }
    auto& z = Text(self);
    // The bytes are copied, so the caller's buffer may go after the call.
    z.utf8.assign(s);
    z.mitUtf8 = true;
    z.mitText = false;
    return self;
  }
  std::u16string t;
  if (!Dekodiere(static_cast<const std::uint8_t*>(bytes), laenge, kodierung, t)) {
    Gib(self);
    return nullptr;
  }
  Text(self).Setze(std::move(t));
  return self;
}
// The text must end with a NUL byte, as its length comes from strlen. A null pointer releases self
// and answers nil.
id InitUtf8(id self, SEL sel, const char* s) {
  if (!s) {
    Gib(self);
    return nullptr;
  }
  return InitBytes(self, sel, s, std::strlen(s), KodierungUtf8);
}
id InitText(id self, SEL, id anderer) {
  // Anything that is not a string counts as empty text here, so the result is an empty string and
  // not nil.
  Text(self).Setze(TextVon(anderer));
  return self;
}
id InitZeichen(id self, SEL, const char16_t* z, std::uint64_t n) {
  Text(self).Setze(std::u16string(z, z ? n : 0));
  return self;
}
// The caller owns the result; KlasseLeer is the variant that hands it to the autorelease pool.
id Leer(id self, SEL) { return Sende<id>(Sende<id>(self, "alloc"), "init"); }
id KlasseMitUtf8(id self, SEL, const char* s) {
  return Sende<id>(Sende<id>(Sende<id>(self, "alloc"), "initWithUTF8String:", s), "autorelease");
}
id KlasseLeer(id self, SEL) { return Sende<id>(Leer(self, nullptr), "autorelease"); }
const char* Utf8(id self, SEL) {
  auto& z = Text(self);
  if (!z.mitUtf8) {
    z.utf8 = Utf16ZuUtf8(z.text);
    z.mitUtf8 = true;
  }
  return z.utf8.c_str();
}
std::uint64_t Laenge(id self, SEL) {
  auto& z = Text(self);
  // Counts UTF-16 units without converting: a two-byte é counts 1, and a character beyond U+FFFF
  // counts 2.
  return z.mitText ? z.text.size() : Utf16Laenge(z.utf8);
}
// Answers a UTF-16 unit, which may be one half of a surrogate pair. An index past the end gives 0.
std::uint16_t ZeichenBei(id self, SEL, std::uint64_t i) {
  auto& t = Text(self).Text();
  return i < t.size() ? t[i] : 0;
}
BOOL GleicherTextM(id self, SEL, id anderer) { return GleicherText(self, anderer); }
// The IstText check is needed because TextVon answers empty text for nil and foreign objects,
// which would otherwise equal an empty string.
BOOL Gleich(id self, SEL, id anderer) { return IstText(anderer) && GleicherText(self, anderer); }
// Hashes the UTF-16 form whichever form the string was made from, so equal strings have equal
// hashes.
std::uint64_t Streuwert(id self, SEL) { return std::hash<std::u16string>{}(Text(self).Text()); }
// Immutable: a copy is the same object.
id Kopie(id self, SEL) { return Behalte(self); }

// Attributed strings keep their attributes as runs that cover the text without gaps, each
// with its own (key, value) pairs; adding attributes splits the runs at the range's ends,
// so a run's range is where its attributes were set together.
struct Lauf {
  // Half-open: ende is the first position after the run.
  std::uint64_t anfang = 0, ende = 0;
  std::vector<std::pair<id, id>> paare;  // keys copied in, values retained
};
struct AttZustand : TextZustand {
  std::vector<Lauf> laeufe;
  ~AttZustand() override {
    for (auto& l : laeufe)
      for (auto& [s, w] : l.paare) Gib(s), Gib(w);
  }
};
AttZustand& Att(id self) { return ZustandNeu<AttZustand>(self); }
struct NsBereich {
  std::uint64_t ort = 0, laenge = 0;
};

id AttInit(id self, SEL, id text) {
  auto& z = Att(self);
  z.Setze(TextVon(text));
  // An empty text has no runs at all; any other starts as one run without attributes.
  if (!z.text.empty()) z.laeufe.push_back(Lauf{0, z.text.size(), {}});
  return self;
}
id AttText(id self, SEL) { return Sende<id>(NeuerText(Att(self).Text()), "autorelease"); }
std::uint64_t AttLaenge(id self, SEL) { return Att(self).Text().size(); }

// The run that begins at `stelle`, split off the one holding it when needed.
std::size_t TeileBei(AttZustand& z, std::uint64_t stelle) {
  for (std::size_t i = 0; i < z.laeufe.size(); ++i) {
    Lauf& l = z.laeufe[i];
    if (l.anfang == stelle) return i;
    if (l.anfang < stelle && stelle < l.ende) {
      Lauf rechts{stelle, l.ende, l.paare};
      // Both halves now name the same objects, and the destructor releases the pairs of each run,
      // so the new half needs references of its own.
      for (auto& [s, w] : rechts.paare) Behalte(s), Behalte(w);
      // Must come before the insert, which may move the vector's storage and leave l dangling.
      // Splitting a run 0 to 10 at 4 leaves 0 to 4 and 4 to 10, and the result is index 1.
      l.ende = stelle;
      z.laeufe.insert(z.laeufe.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rechts));
      return i + 1;
    }
  }
  // Reached for the end of the text, where no run begins. The result then serves as the end bound
  // of a loop over the runs.
  return z.laeufe.size();
}

void SetzePaar(Lauf& l, id schluessel, id wert) {
  for (auto& [s, w] : l.paare)
    if (Sende<bool>(s, "isEqual:", schluessel)) {
      id alt = w;
      w = Behalte(wert);
      Gib(alt);
      return;
    }
  l.paare.emplace_back(Sende<id>(schluessel, "copy"), Behalte(wert));
}

// A range outside the text is refused whole (Foundation raises), so nothing is half set.
void AttFuegeHinzu(id self, SEL, id attribute, NsBereich r) {
  auto& z = Att(self);
  std::uint64_t n = z.Text().size();
  // Compares with n - r.ort and not with the sum, which could overflow for a huge length. The test
  // before it ensures that the subtraction does not wrap.
  if (!attribute || r.laenge == 0 || r.ort > n || r.laenge > n - r.ort) return;
  id schluessel = Sende<id>(attribute, "allKeys");
  std::uint64_t k = Sende<std::uint64_t>(schluessel, "count");
  // The start is split first, since a split there shifts the later indices. With one run over 10
  // units and the range {2, 3}, von is 1 and then bis is 2, so only the run 2 to 5 gets the
  // attributes.
  std::size_t von = TeileBei(z, r.ort);
  std::size_t bis = TeileBei(z, r.ort + r.laenge);
  for (std::size_t i = von; i < bis; ++i)
    for (std::uint64_t j = 0; j < k; ++j) {
      id s = Sende<id>(schluessel, "objectAtIndex:", j);
      SetzePaar(z.laeufe[i], s, Sende<id>(attribute, "objectForKey:", s));
    }
}

id AttAttributeBei(id self, SEL, std::uint64_t stelle, NsBereich* wirksam) {
  auto& z = Att(self);
  id d = Sende<id>(ostrel_objc_getClass("NSMutableDictionary"), "dictionary");
  for (auto& l : z.laeufe)
    if (l.anfang <= stelle && stelle < l.ende) {
      for (auto& [s, w] : l.paare) Sende<void>(d, "setObject:forKey:", w, s);
      // The range is that of the whole run, not just the part from stelle onwards.
      if (wirksam) *wirksam = NsBereich{l.anfang, l.ende - l.anfang};
      return d;
    }
  // Past the end the answer is an empty dictionary with an empty range, not nil.
  if (wirksam) *wirksam = NsBereich{stelle, 0};
  return d;
}

}  // namespace

bool IstText(id o) {
  static const SEL istArt = Sel("isKindOfClass:");
  // A class object is itself an object, and its class is a metaclass; it is turned away here
  // before any message is sent to it. Attributed strings are no texts either, as their class
  // descends from NSObject.
  return o && textKlasse && ostrel_class_isMetaClass(ostrel_object_getClass(o)) == false &&
         Sende<bool>(o, istArt, textKlasse);
}

// Gives a copy, and empty text for nil or anything that is not a string. Callers that must tell
// these from an empty string ask IstText first.
std::u16string TextVon(id o) {
  if (!IstText(o)) return {};
  auto* z = Zustand<TextZustand>(o);
  return z ? z->Text() : std::u16string{};
}

bool GleicherText(id a, id b) { return TextVon(a) == TextVon(b); }

// The caller owns the result and must release or autorelease it. BaueTexte has to run first, as it
// sets textKlasse.
id NeuerText(std::u16string_view text) {
  id s = Sende<id>(textKlasse, "alloc");
  Text(s).Setze(std::u16string(text));
  return s;
}

id KonstanterText(std::u16string_view text) { return Unsterblich(NeuerText(text)); }

void BaueTexte() {
  textKlasse = NeueKlasse("NSString", "NSObject", true);
  Class k = textKlasse;
  Methode(k, "string", &KlasseLeer, "@@:", true);
  Methode(k, "stringWithUTF8String:", &KlasseMitUtf8, "@@:r*", true);
  Methode(k, "initWithBytes:length:encoding:", &InitBytes, "@@:r^vQQ");
  Methode(k, "initWithUTF8String:", &InitUtf8, "@@:r*");
  Methode(k, "initWithString:", &InitText, "@@:@");
  Methode(k, "initWithCharacters:length:", &InitZeichen, "@@:r^SQ");
  Methode(k, "UTF8String", &Utf8, "r*@:");
  Methode(k, "length", &Laenge, "Q@:");
  Methode(k, "characterAtIndex:", &ZeichenBei, "S@:Q");
  Methode(k, "isEqualToString:", &GleicherTextM, "B@:@");
  Methode(k, "isEqual:", &Gleich, "B@:@");
  Methode(k, "hash", &Streuwert, "Q@:");
  Methode(k, "copy", &Kopie, "@@:");
  Fertig(k);

  attributiertKlasse = NeueKlasse("NSAttributedString", "NSObject", true);
  Methode(attributiertKlasse, "initWithString:", &AttInit, "@@:@");
  Methode(attributiertKlasse, "string", &AttText, "@@:");
  Methode(attributiertKlasse, "length", &AttLaenge, "Q@:");
  Methode(attributiertKlasse, "attributesAtIndex:effectiveRange:", &AttAttributeBei, "@@:Q^{_NSRange=QQ}");
  Fertig(attributiertKlasse);
  // Inherits initWithString: and the reading methods, and adds the one method that changes the
  // runs.
  Class veraenderlich = NeueKlasse("NSMutableAttributedString", "NSAttributedString", true);
  Methode(veraenderlich, "addAttributes:range:", &AttFuegeHinzu, "v@:@{_NSRange=QQ}");
  Fertig(veraenderlich);
}

}  // namespace ostrel::plattform::foundation
