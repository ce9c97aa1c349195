#include "base/ascii.h"
#include "base/text.h"

#include <algorithm>
#include <cstring>

#include "base/unicode.h"

namespace ostrel {

namespace {

constexpr bool IstFolgebyte(unsigned char b) { return (b & 0xC0) == 0x80; }
constexpr bool IstHoch(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
constexpr bool IstTief(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
constexpr bool IstSurrogat(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

constexpr char32_t Paar(char16_t hoch, char16_t tief) {
  return 0x10000 + ((char32_t(hoch) - 0xD800) << 10) + (char32_t(tief) - 0xDC00);
}

// The position of a code point in UTF-16 code-unit order. Code points order as their
// values except that the supplementary ones (lead surrogates D800–DBFF) come before
// U+E000–U+FFFF. Decoded code points are never surrogates.
constexpr std::uint32_t Utf16Rang(char32_t c) {
  if (c < 0xD800) return c;
  if (c >= 0x10000) return c - 0x10000 + 0xD800;
  return c + 0x100000;
}

inline std::uint64_t Lade8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

constexpr int Vorzeichen(std::uint32_t a, std::uint32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

inline char32_t GrossSchnell(char32_t c) {
  if (c < 0x80) return AsciiGross(c);
  return unicode::Gross(c);
}

inline bool IstLeerraumSchnell(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return unicode::IstLeerraum(c);
}

// Reads a code point in either form at i and advances i.
inline char32_t Naechster(std::string_view t, std::size_t& i) {
  unsigned char b = static_cast<unsigned char>(t[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  Codepunkt c = LiesCodepunkt(t, i);
  i += c.laenge;
  return c.wert;
}
inline char32_t Naechster(std::u16string_view t, std::size_t& i) {
  char16_t u = t[i];
  if (IstHoch(u) && i + 1 < t.size() && IstTief(t[i + 1])) {
    i += 2;
    return Paar(u, t[i - 1]);
  }
  ++i;
  return u;  // a lone surrogate stays itself for ordering and case purposes
}

// Applies f to each code point; bytes of invalid UTF-8 pass through unchanged.
template <class F>
std::string AbbildenUtf8(std::string_view text, F f) {
  std::string aus;
  aus.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      aus += static_cast<char>(f(char32_t(b)));
      ++i;
      continue;
    }
    Codepunkt c = LiesCodepunkt(text, i);
    if (!c.gueltig)
      aus.append(text.substr(i, c.laenge));
    else
      HaengeAn(aus, f(c.wert));
    i += c.laenge;
  }
  return aus;
}

template <class F>
std::u16string AbbildenUtf16(std::u16string_view text, F f) {
  std::u16string aus;
  aus.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    char32_t c = Naechster(text, i);
    if (IstSurrogat(c))
      aus += text[start];
    else
      HaengeAn(aus, f(c));
  }
  return aus;
}

// The upper-cased UTF-16 code units of a text, one at a time, so that two texts can be
// compared without building their upper-case copies.
class GrossEinheiten {
 public:
  explicit GrossEinheiten(std::u16string_view t) : t_(t) {}
  bool Naechste(char16_t& u) {
    if (rest_) {
      u = rest_;
      rest_ = 0;
      return true;
    }
    if (i_ >= t_.size()) return false;
    char16_t e = t_[i_];
    if (e < 0x80) {
      ++i_;
      u = AsciiGross(e);
      return true;
    }
    char32_t c = Naechster(t_, i_);
    if (!IstSurrogat(c)) c = unicode::Gross(c);
    if (c >= 0x10000) {
      c -= 0x10000;
      u = static_cast<char16_t>(0xD800 + (c >> 10));
      rest_ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      u = static_cast<char16_t>(c);
    }
    return true;
  }

 private:
  std::u16string_view t_;
  std::size_t i_ = 0;
  char16_t rest_ = 0;
};

// Start of the trailing white space of a UTF-8 text (from `anfang` on).
std::size_t EndeOhneLeerraum(std::string_view t, std::size_t anfang) {
  std::size_t ende = t.size();
  while (ende > anfang) {
    unsigned char b = static_cast<unsigned char>(t[ende - 1]);
    if (b < 0x80) {
      if (!IstLeerraumSchnell(b)) break;
      --ende;
      continue;
    }
    // White space is never longer than three bytes; a lead byte always starts a piece.
    std::size_t k = ende - 1;
    while (k > anfang && ende - k < 4 && IstFolgebyte(static_cast<unsigned char>(t[k]))) --k;
    Codepunkt c = LiesCodepunkt(t, k);
    if (k + c.laenge != ende || !unicode::IstLeerraum(c.wert)) break;
    ende = k;
  }
  return ende;
}

std::size_t AnfangOhneLeerraum(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size()) {
    std::size_t vor = i;
    if (!IstLeerraumSchnell(Naechster(t, i))) return vor;
  }
  return i;
}

std::size_t EndeOhneLeerraum(std::u16string_view t, std::size_t anfang) {
  std::size_t ende = t.size();
  // White space is all in the BMP, so a surrogate unit ends the trimming.
  while (ende > anfang && IstLeerraumSchnell(t[ende - 1]) && !IstSurrogat(t[ende - 1])) --ende;
  return ende;
}

std::size_t AnfangOhneLeerraum(std::u16string_view t) {
  std::size_t i = 0;
  while (i < t.size() && !IstSurrogat(t[i]) && IstLeerraumSchnell(t[i])) ++i;
  return i;
}

}  // namespace

// ----- Code points -----------------------------------------------------------------

Codepunkt LiesCodepunkt(std::string_view t, std::size_t pos) {
  const unsigned char b0 = static_cast<unsigned char>(t[pos]);
  if (b0 < 0x80) return {b0, 1};
  // The well-formed byte sequences of the Unicode standard (table 3-7): the second
  // byte's range depends on the lead, which rules out overlong forms, surrogates and
  // values above U+10FFFF.
  int folge;
  unsigned char min = 0x80, max = 0xBF;
  char32_t wert;
  if (b0 < 0xC2) {
    return {Ersatzzeichen, 1, false};  // a stray continuation byte, or an overlong lead C0/C1
  } else if (b0 < 0xE0) {
    folge = 1;
    wert = b0 & 0x1F;
  } else if (b0 < 0xF0) {
    folge = 2;
    wert = b0 & 0x0F;
    if (b0 == 0xE0) min = 0xA0;
    if (b0 == 0xED) max = 0x9F;
  } else if (b0 < 0xF5) {
    folge = 3;
    wert = b0 & 0x07;
    if (b0 == 0xF0) min = 0x90;
    if (b0 == 0xF4) max = 0x8F;
  } else {
    return {Ersatzzeichen, 1, false};
  }
  std::size_t i = pos + 1;
  for (int k = 0; k < folge; ++k, ++i) {
    if (i >= t.size()) return {Ersatzzeichen, static_cast<std::uint32_t>(i - pos), false};
    const unsigned char b = static_cast<unsigned char>(t[i]);
    if (b < min || b > max) return {Ersatzzeichen, static_cast<std::uint32_t>(i - pos), false};
    wert = (wert << 6) | (b & 0x3F);
    min = 0x80;
    max = 0xBF;
  }
  return {wert, static_cast<std::uint32_t>(folge + 1)};
}

Codepunkt LiesCodepunkt(std::u16string_view t, std::size_t pos) {
  const char16_t u = t[pos];
  if (!IstSurrogat(u)) return {u, 1};
  if (IstHoch(u) && pos + 1 < t.size() && IstTief(t[pos + 1])) return {Paar(u, t[pos + 1]), 2};
  return {Ersatzzeichen, 1, false};
}

void HaengeAn(std::string& aus, char32_t c) {
  if (c < 0x80) {
    aus += static_cast<char>(c);
    return;
  }
  if (IstSurrogat(c) || c > 0x10FFFF) c = Ersatzzeichen;
  char puffer[4];
  int n;
  if (c < 0x800) {
    puffer[0] = static_cast<char>(0xC0 | (c >> 6));
    puffer[1] = static_cast<char>(0x80 | (c & 0x3F));
    n = 2;
  } else if (c < 0x10000) {
    puffer[0] = static_cast<char>(0xE0 | (c >> 12));
    puffer[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    puffer[2] = static_cast<char>(0x80 | (c & 0x3F));
    n = 3;
  } else {
    puffer[0] = static_cast<char>(0xF0 | (c >> 18));
    puffer[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    puffer[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    puffer[3] = static_cast<char>(0x80 | (c & 0x3F));
    n = 4;
  }
  aus.append(puffer, n);
}

void HaengeAn(std::u16string& aus, char32_t c) {
  if (IstSurrogat(c) || c > 0x10FFFF) c = Ersatzzeichen;
  if (c < 0x10000) {
    aus += static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    aus += static_cast<char16_t>(0xD800 + (c >> 10));
    aus += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

// ----- Conversion and length -------------------------------------------------------

std::u16string Utf8ZuUtf16(std::string_view t) {
  // No byte yields more than one unit (four bytes yield two), so the text fits in as many
  // units as it has bytes: write into that and cut it to what was written.
  const std::size_t n = t.size();
  std::u16string aus(n, u'\0');
  char16_t* p = aus.data();
  const auto* b = reinterpret_cast<const unsigned char*>(t.data());
  std::size_t i = 0;
  while (i < n) {
    // Most texts are mostly ASCII: copy runs of it without decoding.
    while (i + 8 <= n && (Lade8(t.data() + i) & 0x8080808080808080ull) == 0)
      for (int k = 0; k < 8; ++k) *p++ = b[i++];
    if (i >= n) break;
    if (b[i] < 0x80) {
      *p++ = b[i++];
      continue;
    }
    // A well-formed two-byte sequence (lead C2 to DF, one continuation byte).
    if (b[i] >= 0xC2 && b[i] <= 0xDF && i + 1 < n && (b[i + 1] & 0xC0) == 0x80) {
      *p++ = static_cast<char16_t>(((b[i] & 0x1F) << 6) | (b[i + 1] & 0x3F));
      i += 2;
      continue;
    }
    Codepunkt c = LiesCodepunkt(t, i);
    if (c.wert >= 0x10000) {
      *p++ = static_cast<char16_t>(0xD800 + ((c.wert - 0x10000) >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + ((c.wert - 0x10000) & 0x3FF));
    } else {
      *p++ = static_cast<char16_t>(c.wert);
    }
    i += c.laenge;
  }
  aus.resize(static_cast<std::size_t>(p - aus.data()));
  return aus;
}

std::string Utf16ZuUtf8(std::u16string_view t) {
  // At most three bytes per unit (a pair's four bytes come from two units): write into
  // a buffer of that size and cut it to what was written.
  std::string aus(t.size() * 3, '\0');
  char* p = aus.data();
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = t[i];
    if (u < 0x80) {
      *p++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *p++ = static_cast<char>(0xC0 | (u >> 6));
      *p++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (!IstSurrogat(u) || (IstHoch(u) && i + 1 < n && IstTief(t[i + 1]))) {
      char32_t c = IstSurrogat(u) ? Paar(u, t[++i]) : char32_t(u);
      if (c >= 0x10000) {
        *p++ = static_cast<char>(0xF0 | (c >> 18));
        *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      } else {
        *p++ = static_cast<char>(0xE0 | (c >> 12));
      }
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // A lone surrogate becomes U+FFFD.
      *p++ = static_cast<char>(0xEF);
      *p++ = static_cast<char>(0xBF);
      *p++ = static_cast<char>(0xBD);
    }
  }
  aus.resize(static_cast<std::size_t>(p - aus.data()));
  return aus;
}

bool IstGueltigesUtf8(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size()) {
    const auto b0 = static_cast<unsigned char>(t[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < t.size() && (static_cast<unsigned char>(t[i + 1]) & 0xC0) == 0x80) {
      i += 2;
      continue;
    }
    Codepunkt c = LiesCodepunkt(t, i);
    if (!c.gueltig) return false;
    i += c.laenge;
  }
  return true;
}

std::size_t Utf16Laenge(std::string_view t) {
  std::size_t einheiten = 0, i = 0;
  while (i < t.size()) {
    if (i + 8 <= t.size() && (Lade8(t.data() + i) & 0x8080808080808080ull) == 0) {
      i += 8;
      einheiten += 8;
      continue;
    }
    if (static_cast<unsigned char>(t[i]) < 0x80) {
      ++i;
      ++einheiten;
      continue;
    }
    Codepunkt c = LiesCodepunkt(t, i);
    einheiten += c.wert >= 0x10000 ? 2 : 1;
    i += c.laenge;
  }
  return einheiten;
}

// ----- Order and comparison --------------------------------------------------------

int OrdinalVergleich(std::string_view a, std::string_view b) {
  // Invariant: a[0, i) and b[0, j) convert to the same UTF-16 units, and i, j are the
  // starts of code points.
  std::size_t i = 0, j = 0;
  for (;;) {
    if (i == j) {
      const std::size_t n = std::min(a.size(), b.size());
      std::size_t m = i;
      while (m + 8 <= n && Lade8(a.data() + m) == Lade8(b.data() + m)) m += 8;
      while (m < n && a[m] == b[m]) ++m;
      if (m == a.size() && m == b.size()) return 0;
      // Back up to where the code point holding the first difference begins: a byte
      // that is not a continuation byte always starts one; after three continuation
      // bytes the one before m is complete, so m itself is a start.
      std::size_t p = m;
      for (std::size_t k = 1; k <= 3 && k <= m; ++k) {
        if (!IstFolgebyte(static_cast<unsigned char>(a[m - k]))) {
          p = m - k;
          break;
        }
      }
      i = j = std::max(p, i);
    }
    if (i >= a.size() || j >= b.size()) return (i < a.size()) - (j < b.size());
    char32_t ca = Naechster(a, i);
    char32_t cb = Naechster(b, j);
    if (ca != cb) return Vorzeichen(Utf16Rang(ca), Utf16Rang(cb));
  }
}

int OrdinalVergleich(std::u16string_view a, std::u16string_view b) {
  int r = a.compare(b);  // char16_t is unsigned: this is code-unit order
  return (r > 0) - (r < 0);
}

namespace {
// Without a branch on the letter, which would be mispredicted on mixed-case text.
constexpr unsigned AsciiGrossOhneSprung(unsigned c) { return c ^ (unsigned(c - 'a' < 26u) << 5); }
}  // namespace

// Eight ASCII bytes upper-cased at once: a byte gets bit 7 when it is 'a'..'z' (no carry
// crosses bytes because every byte is below 0x80), and that bit shifted to 0x20 clears
// the lower-case bit.
// The same for four UTF-16 units (16-bit lanes).
template <std::uint64_t eins>
inline std::uint64_t AsciiGrossBahnen(std::uint64_t w) {
  constexpr std::uint64_t hoch = eins * 0x80;
  const std::uint64_t abA = w + eins * (0x80 - 'a');
  const std::uint64_t nachZ = w + eins * (0x80 - 'z' - 1);
  return w ^ (((abA & ~nachZ) & hoch) >> 2);
}
inline std::uint64_t AsciiGross8(std::uint64_t w) { return AsciiGrossBahnen<0x0101010101010101ull>(w); }
inline std::uint64_t AsciiGross4x16(std::uint64_t w) { return AsciiGrossBahnen<0x0001000100010001ull>(w); }

int VergleicheOhneFall(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (i + 8 <= a.size() && j + 8 <= b.size()) {
      const std::uint64_t wa = Lade8(a.data() + i), wb = Lade8(b.data() + j);
      if (((wa | wb) & 0x8080808080808080ull) == 0 && AsciiGross8(wa) == AsciiGross8(wb)) {
        i += 8;
        j += 8;
        continue;
      }
    }
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if ((x | y) < 0x80) {  // the common case: two ASCII letters
      const unsigned gx = AsciiGrossOhneSprung(x), gy = AsciiGrossOhneSprung(y);
      if (gx != gy) return gx < gy ? -1 : 1;
      ++i;
      ++j;
      continue;
    }
    char32_t ca = GrossSchnell(Naechster(a, i));
    char32_t cb = GrossSchnell(Naechster(b, j));
    if (ca != cb) return Vorzeichen(Utf16Rang(ca), Utf16Rang(cb));
  }
  return (i < a.size()) - (j < b.size());
}

bool GleichOhneFall(std::string_view a, std::string_view b) {
  if (a.size() == b.size() && a == b) return true;
  return VergleicheOhneFall(a, b) == 0;
}

int VergleicheOhneFall(std::u16string_view a, std::u16string_view b) {
  // An ASCII prefix needs no decoding; every position in it starts a code point.
  std::size_t i = 0;
  const std::size_t n = std::min(a.size(), b.size());
  for (; i + 4 <= n; i += 4) {
    std::uint64_t wa, wb;
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    if (((wa | wb) & 0xFF80FF80FF80FF80ull) != 0 || AsciiGross4x16(wa) != AsciiGross4x16(wb)) break;
  }
  for (; i < n; ++i) {
    const char16_t x = a[i], y = b[i];
    if ((x | y) >= 0x80) break;
    const unsigned gx = AsciiGrossOhneSprung(x), gy = AsciiGrossOhneSprung(y);
    if (gx != gy) return gx < gy ? -1 : 1;
  }
  GrossEinheiten ga(a.substr(i)), gb(b.substr(i));
  for (;;) {
    char16_t ua, ub;
    bool ha = ga.Naechste(ua), hb = gb.Naechste(ub);
    if (!ha || !hb) return int(ha) - int(hb);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
}

bool GleichOhneFall(std::u16string_view a, std::u16string_view b) {
  if (a == b) return true;
  return VergleicheOhneFall(a, b) == 0;
}

namespace {
template <class Text>
std::size_t HashOhneFallVon(Text t) {
  // FNV-1a over the upper-cased code points, so both forms of a text hash alike.
  std::uint64_t h = 0xcbf29ce484222325ull;
  std::size_t i = 0;
  while (i < t.size()) {
    char32_t c = GrossSchnell(Naechster(t, i));
    for (int k = 0; k < 3; ++k) {
      h ^= (c >> (8 * k)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  }
  return static_cast<std::size_t>(h);
}
}  // namespace

std::size_t HashOhneFall(std::string_view t) { return HashOhneFallVon(t); }
std::size_t HashOhneFall(std::u16string_view t) { return HashOhneFallVon(t); }

// ----- Case ------------------------------------------------------------------------

std::string GrossInvariant(std::string_view t) { return AbbildenUtf8(t, GrossSchnell); }
std::u16string GrossInvariant(std::u16string_view t) { return AbbildenUtf16(t, GrossSchnell); }

namespace {
inline char32_t KleinSchnell(char32_t c) {
  if (c < 0x80) return AsciiKlein(c);
  return unicode::Klein(c);
}
}  // namespace

std::string KleinInvariant(std::string_view t) { return AbbildenUtf8(t, KleinSchnell); }
std::u16string KleinInvariant(std::u16string_view t) { return AbbildenUtf16(t, KleinSchnell); }

// ----- Shortening ------------------------------------------------------------------

std::string Kuerze(std::string_view t, std::size_t n) {
  std::size_t einheiten = 0, i = 0;
  while (i < t.size()) {
    std::size_t vor = i;
    char32_t c = Naechster(t, i);
    einheiten += c >= 0x10000 ? 2 : 1;
    if (einheiten > n) {
      std::string aus(t.substr(0, vor));
      aus += Auslassung;
      return aus;
    }
  }
  return std::string(t);
}

std::u16string Kuerze(std::u16string_view t, std::size_t n) {
  if (t.size() <= n) return std::u16string(t);
  std::size_t schnitt = n;
  if (schnitt > 0 && IstHoch(t[schnitt - 1]) && IstTief(t[schnitt])) --schnitt;
  std::u16string aus(t.substr(0, schnitt));
  aus += Auslassung16;
  return aus;
}

// ----- White space -----------------------------------------------------------------

std::string_view TrimmeAnsicht(std::string_view t) {
  std::size_t a = AnfangOhneLeerraum(t);
  return t.substr(a, EndeOhneLeerraum(t, a) - a);
}
std::u16string_view TrimmeAnsicht(std::u16string_view t) {
  std::size_t a = AnfangOhneLeerraum(t);
  return t.substr(a, EndeOhneLeerraum(t, a) - a);
}
std::string Trimme(std::string_view t) { return std::string(TrimmeAnsicht(t)); }
std::u16string Trimme(std::u16string_view t) { return std::u16string(TrimmeAnsicht(t)); }
std::string TrimmeAnfang(std::string_view t) { return std::string(t.substr(AnfangOhneLeerraum(t))); }
std::u16string TrimmeAnfang(std::u16string_view t) { return std::u16string(t.substr(AnfangOhneLeerraum(t))); }
std::string TrimmeEnde(std::string_view t) { return std::string(t.substr(0, EndeOhneLeerraum(t, 0))); }
std::u16string TrimmeEnde(std::u16string_view t) { return std::u16string(t.substr(0, EndeOhneLeerraum(t, 0))); }

bool IstNurLeerraum(std::string_view t) { return AnfangOhneLeerraum(t) == t.size(); }
bool IstNurLeerraum(std::u16string_view t) { return AnfangOhneLeerraum(t) == t.size(); }

}  // namespace ostrel
