#include "ui/controls/text/text_ansicht.h"
#include "ui/controls/text/text_ansicht_intern.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "base/fehler.h"
#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"
#include "graphics/stift.h"
#include "graphics/zeichenkontext.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/text_element.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {
constexpr double Unendlich = std::numeric_limits<double>::infinity();
// Layouts kept for formatting into: a keystroke needs one, a paste a few.
constexpr std::size_t HoechstFrei = 4;

bool GleichNaN(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool HarterUmbruch16(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// How much of the free room an unwrapped line moves by: without a width every line is
// aligned within the widest line of the whole text, which a paragraph alone cannot know.
double Anteil(text::TextAusrichtung a, bool rnl) {
  switch (a) {
    case text::TextAusrichtung::Links: return 0;
    case text::TextAusrichtung::Mitte: return 0.5;
    case text::TextAusrichtung::Rechts: return 1;
    case text::TextAusrichtung::Ende: return rnl ? 0 : 1;
    case text::TextAusrichtung::Anfang:
    case text::TextAusrichtung::Blocksatz: return rnl ? 1 : 0;
  }
  return 0;
}

// The same over entries read through `lies` (n of them, the end sentinel included).
template <class F>
int LetzterVon(std::size_t n, F lies, int wert) {
  std::size_t lo = 0, hi = n - 1;  // the first entry above wert lies in [lo, hi]
  while (lo < hi) {
    const std::size_t m = lo + (hi - lo) / 2;
    if (lies(m) > wert)
      hi = m;
    else
      lo = m + 1;
  }
  return lo == 0 ? 0 : static_cast<int>(lo) - 1;
}

template <class T>
int Letzter(const std::vector<T>& anfaenge, T wert) {
  // The last entry before the end sentinel that is not above wert; 0 below the first.
  const auto ende = anfaenge.end() - 1;
  const auto it = std::upper_bound(anfaenge.begin(), ende, wert);
  return it == anfaenge.begin() ? 0 : static_cast<int>(it - anfaenge.begin()) - 1;
}
}  // namespace

// ----- the layout per paragraph -------------------------------------------------------

namespace {
// The edit buffer read as the formatting reads a text: units one by one and the pieces
// it formats, each in one piece only while it is formatted.
struct Puffertext {
  const TextPuffer& p;
  std::size_t size() const noexcept { return static_cast<std::size_t>(p.Laenge); }
  char16_t operator[](std::size_t i) const noexcept { return p.Zeichen(static_cast<std::int32_t>(i)); }
  std::u16string_view substr(std::size_t von, std::size_t n) const noexcept {
    return p.Bereich(static_cast<std::int32_t>(von), static_cast<std::int32_t>(von + n));
  }
};
}  // namespace

int AbsatzLayout::Setze(const text::TextFormatierer& f, std::u16string_view text, const text::SchriftPtr& schrift,
                        text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne,
                        int hinten) {
  return SetzeAus(f, text, schrift, ausrichtung, groesse, maxBreite, alle, vorne, hinten);
}

int AbsatzLayout::Setze(const text::TextFormatierer& f, const TextPuffer& text, const text::SchriftPtr& schrift,
                        text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne,
                        int hinten) {
  return SetzeAus(f, Puffertext{text}, schrift, ausrichtung, groesse, maxBreite, alle, vorne, hinten);
}

template <class Text>
int AbsatzLayout::SetzeAus(const text::TextFormatierer& f, const Text& text, const text::SchriftPtr& schrift,
                           text::TextAusrichtung ausrichtung, double groesse, double maxBreite, bool alle, int vorne,
                           int hinten) {
  const int n = static_cast<int>(text.size());
  std::size_t i0 = 0, i1 = absaetze_.size();
  int von = 0, bis = n;
  zeilenGesetzt_ = 0;
  if (!alle && !absaetze_.empty()) {
    const int alt = Textlaenge();
    const int grenze = std::min(alt, n);
    const int p = std::clamp(vorne, 0, grenze);
    if (p == alt && p == n) {
      entfernt_ = eingefuegt_ = 0;
      return 0;
    }
    const int s = std::clamp(hinten, 0, grenze - p);
    // A line feed that follows a carriage return joins the paragraph before: that one
    // is formatted again too. Any other change leaves the paragraphs before it alone.
    const bool verbindet = p > 0 && p < n && text[static_cast<std::size_t>(p) - 1] == u'\r' &&
                           text[static_cast<std::size_t>(p)] == u'\n';
    i0 = static_cast<std::size_t>(AbsatzVon16(verbindet ? p - 1 : p));
    i1 = static_cast<std::size_t>(AbsatzVon16(alt - s)) + 1;
    von = S16(i0);
    bis = S16(i1) + (n - alt);
    altUmfang_ = Umfang(static_cast<int>(i0), static_cast<int>(i1));
  }
  maxBreite_ = maxBreite;
  ausrichtung_ = ausrichtung;

  std::vector<Absatz>& neu = neu_;
  neu.clear();
  auto formatiere = [&](int m, int ende, bool letzter) {
    Absatz a;
    if (!frei_.empty()) {
      a.l = std::move(frei_.back());
      frei_.pop_back();
    }
    f.Formatiere(text.substr(static_cast<std::size_t>(m), static_cast<std::size_t>(ende - m)), schrift, ausrichtung,
                 groesse, maxBreite, a.l);
    a.zeilen = static_cast<int>(a.l.Zeilen.size());
    a.hoehe = a.l.Hoehe;
    if (!letzter && a.zeilen > 1) {
      --a.zeilen;
      a.hoehe -= a.l.Zeilen.back().Hoehe;
    }
    zeilenGesetzt_ += a.zeilen;
    neu.push_back(std::move(a));
  };
  for (int m = von;;) {
    int e = m;
    while (e < bis && !HarterUmbruch16(text[static_cast<std::size_t>(e)])) ++e;
    if (e >= bis) {
      formatiere(m, bis, true);
      break;
    }
    const int ende = text[static_cast<std::size_t>(e)] == u'\r' && e + 1 < n && text[static_cast<std::size_t>(e) + 1] == u'\n'
                         ? e + 2
                         : e + 1;
    formatiere(m, ende, false);
    m = ende;
    // The paragraphs after the region stay; a region up to the end needs its last one.
    if (m == bis && i1 < absaetze_.size()) break;
  }
  const int anzahl = static_cast<int>(neu.size());
  const auto rnl = [](const Absatz& a) { return !a.l.Zeilen.empty() && a.l.Zeilen.front().RechtsNachLinks; };
  for (std::size_t i = i0; i < i1; ++i) rnlAbsaetze_ -= rnl(absaetze_[i]);
  for (const Absatz& a : neu) rnlAbsaetze_ += rnl(a);
  // The widest line stays known without a look at every paragraph, unless a replaced
  // paragraph may have held it.
  double wegBreite = 0, neuBreite = 0;
  for (std::size_t i = i0; i < i1; ++i) wegBreite = std::max(wegBreite, absaetze_[i].l.Breite);
  for (const Absatz& a : neu) neuBreite = std::max(neuBreite, a.l.Breite);
  // Replaced paragraphs at least as wide as the widest one they may have held leave the
  // new paragraphs the widest: typing at the end of the longest line looks at no other.
  const bool absuchen = alle || i1 - i0 == absaetze_.size() || (!(wegBreite < breite_) && neuBreite < wegBreite);
  // One paragraph for one: kept aside, so that the first glyph that differs is known.
  std::optional<text::TextLayout> vorher;
  double vorherX = 0;
  abweichungX_ = -Unendlich;
  if (i1 - i0 == neu.size()) {
    if (!alle && neu.size() == 1) {
      vorherX = VersatzX(static_cast<int>(i0));
      vorher.emplace(std::move(absaetze_[i0].l));
    }
    std::move(neu.begin(), neu.end(), absaetze_.begin() + static_cast<std::ptrdiff_t>(i0));
  } else {
    absaetze_.erase(absaetze_.begin() + static_cast<std::ptrdiff_t>(i0), absaetze_.begin() + static_cast<std::ptrdiff_t>(i1));
    absaetze_.insert(absaetze_.begin() + static_cast<std::ptrdiff_t>(i0), std::make_move_iterator(neu.begin()),
                     std::make_move_iterator(neu.end()));
  }
  Summen(i0, i1 - i0, neu.size());
  breite_ = absuchen ? 0 : std::max(breite_, neuBreite);
  if (absuchen)
    for (const Absatz& a : absaetze_) breite_ = std::max(breite_, a.l.Breite);
  tinteBekannt_ = false;
  tinte_ = {};
  if (vorher) {
    std::size_t lauf = 0, glyphe = 0;
    const double neuX = VersatzX(static_cast<int>(i0)), oben = VersatzY(static_cast<int>(i0));
    abweichungX_ = ErsteAbweichung(*vorher, vorherX, absaetze_[i0].l, neuX, lauf, glyphe);
    if (std::isfinite(abweichungX_))
      tinteBekannt_ = Tinte(*vorher, vorherX, oben, lauf, glyphe, tinte_) &&
                      Tinte(absaetze_[i0].l, neuX, oben, lauf, glyphe, tinte_);
  }
  if (vorher && frei_.size() < HoechstFrei) frei_.push_back(std::move(*vorher));
  neu.clear();
  geaendertAb_ = static_cast<int>(i0);
  entfernt_ = static_cast<int>(i1 - i0);
  eingefuegt_ = anzahl;
  return anzahl;
}

void AbsatzLayout::Summen(std::size_t ab, std::size_t weg, std::size_t neu) {
  // Entries ab + 1 to ab + weg gave way to ab + 1 to ab + neu; the last of those starts
  // the paragraphs that stayed, whose entries move by the difference alone instead of
  // being summed again from paragraphs spread over the whole text.
  const auto ersetze = [&](auto& v) {
    using W = typename std::decay_t<decltype(v)>::value_type;
    const W altEnde = v[ab + weg];
    const auto p = v.begin() + static_cast<std::ptrdiff_t>(ab) + 1;
    if (weg > neu) {
      v.erase(p, p + static_cast<std::ptrdiff_t>(weg - neu));
    } else if (neu > weg) {
      v.insert(p, neu - weg, W{});
    }
    return altEnde;
  };
  // Typing on in the paragraph before a pending shift only adds to it; anything else
  // applies it first.
  const bool weiter = weg == neu && ab + neu == schubAb_;
  if (!weiter) LoeseSchub();
  const int alt16 = ersetze(start16_), altCp = ersetze(startCp_), altZeile = ersetze(startZeile_);
  const double altY = ersetze(y_);
  for (std::size_t i = ab; i < ab + neu; ++i) {
    const Absatz& a = absaetze_[i];
    start16_[i + 1] = start16_[i] + a.l.Textlaenge();
    startCp_[i + 1] = startCp_[i] + a.l.Anzahl;
    startZeile_[i + 1] = startZeile_[i] + a.zeilen;
    y_[i + 1] = y_[i] + a.hoehe;
  }
  const std::size_t ende = ab + neu, n = absaetze_.size();
  const auto verschiebe = [&](std::vector<int>& v, int alt) {
    const int d = v[ende] - alt;
    if (d != 0)
      for (std::size_t i = ende + 1; i <= n; ++i) v[i] += d;
  };
  // The starts behind move by the difference only when read: typing in one paragraph
  // of a long text walks no other paragraph's entry.
  const int d16 = start16_[ende] - alt16, dCp = startCp_[ende] - altCp;
  if (d16 != 0 || dCp != 0) {
    schubAb_ = ende;
    schub16_ += d16;
    schubCp_ += dCp;
  }
  verschiebe(startZeile_, altZeile);
  // Tops are summed again only when they moved, so they stay the same sums as ever.
  if (y_[ende] != altY)
    for (std::size_t i = ende; i < n; ++i) y_[i + 1] = y_[i] + absaetze_[i].hoehe;
}

void AbsatzLayout::LoeseSchub() {
  if (schubAb_ == KeinSchub) return;
  for (std::size_t i = schubAb_ + 1; i < start16_.size(); ++i) {
    start16_[i] += schub16_;
    startCp_[i] += schubCp_;
  }
  schubAb_ = KeinSchub;
  schub16_ = schubCp_ = 0;
}

double AbsatzLayout::ErsteAbweichung(const text::TextLayout& a, double ax, const text::TextLayout& b, double bx,
                                     std::size_t& lauf, std::size_t& glyphe) {
  lauf = glyphe = 0;
  // Only one line each, at the same place: otherwise the whole paragraph differs.
  if (a.Zeilen.empty() || b.Zeilen.empty() || a.Zeilen.front().X + ax != b.Zeilen.front().X + bx ||
      a.Zeilen.front().Y != b.Zeilen.front().Y || a.Zeilen.front().Grundlinie != b.Zeilen.front().Grundlinie)
    return -Unendlich;
  const text::TextZeile& za = a.Zeilen.front();
  const text::TextZeile& zb = b.Zeilen.front();
  const double x0 = za.X + ax;
  std::size_t n = 0;
  // Further lines are the empty one after the paragraph's break; any other wrap leaves
  // the whole paragraph to be repainted.
  auto eineZeile = [](const text::TextLayout& l) {
    return l.Zeilen.size() == 1 || (l.Zeilen.size() == 2 && l.Zeilen[1].Laeufe.empty());
  };
  if (!eineZeile(a) || !eineZeile(b)) return -Unendlich;
  for (; n < za.Laeufe.size() && n < zb.Laeufe.size(); ++n) {
    const text::GlyphenLauf& la = za.Laeufe[n];
    const text::GlyphenLauf& lb = zb.Laeufe[n];
    lauf = n;
    if (la.Schrift != lb.Schrift || la.Groesse != lb.Groesse || la.Kennung != lb.Kennung || la.X != lb.X)
      return x0 + std::min(la.X, lb.X);
    const std::size_t m = std::min(la.Glyphen.size(), lb.Glyphen.size());
    for (std::size_t g = 0; g < m; ++g)
      if (la.Glyphen[g] != lb.Glyphen[g] || !(la.Positionen[g] == lb.Positionen[g])) {
        glyphe = g;
        return x0 + la.X + std::min(la.Positionen[g].X, lb.Positionen[g].X);
      }
    if (la.Glyphen.size() != lb.Glyphen.size()) {
      const auto& laenger = la.Glyphen.size() > m ? la : lb;
      glyphe = m;
      return x0 + laenger.X + laenger.Positionen[m].X;
    }
  }
  lauf = n;
  if (n < za.Laeufe.size()) return x0 + za.Laeufe[n].X;
  if (n < zb.Laeufe.size()) return x0 + zb.Laeufe[n].X;
  // The same glyphs at the same places: nothing of it changed.
  return Unendlich;
}

bool AbsatzLayout::Tinte(const text::TextLayout& l, double dx, double dy, std::size_t lauf, std::size_t glyphe,
                         graphics::Rect& tinte) {
  if (l.Zeilen.empty()) return true;
  const text::TextZeile& z = l.Zeilen.front();
  for (std::size_t n = lauf; n < z.Laeufe.size(); ++n) {
    const text::GlyphenLauf& r = z.Laeufe[n];
    if (!r.Schrift) return false;
    // Colour glyphs are drawn from layers or pictures, not from the outline measured here.
    if (r.Schrift->get_Farbart() != 0) return false;
    const double upem = r.Schrift->get_EinheitenJeEm();
    if (!(upem >= 1)) return false;
    const double skala = r.Groesse / upem;
    const double ox = dx + z.X + r.X, oy = dy + z.Grundlinie;
    for (std::size_t g = n == lauf ? glyphe : 0; g < r.Glyphen.size(); ++g) {
      const auto id = static_cast<std::uint32_t>(r.Glyphen[g]);
      graphics::GeometryPtr umriss;
      if (!r.Schrift->TryGetGlyphOutline(id, umriss) || !umriss) {
        if (r.Schrift->HatFarbbild(id)) return false;
        continue;  // nothing drawn
      }
      const graphics::Rect b = umriss->get_Bounds();
      if (b.IsEmpty()) continue;
      const double x = ox + r.Positionen[g].X, y = oy + r.Positionen[g].Y;
      const graphics::Rect t{x + skala * b.X, y - skala * (b.Y + b.Height), skala * b.Width, skala * b.Height};
      tinte = tinte.IsEmpty() ? t : tinte.Union(t);
    }
  }
  return true;
}

graphics::Rect AbsatzLayout::Umfang(int von, int bis) const {
  bis = std::min(bis, AbsatzAnzahl());
  if (von >= bis) return {};
  double links = Unendlich, rechts = -Unendlich;
  for (int i = von; i < bis; ++i) {
    const text::TextLayout& l = AbsatzBei(i);
    const double dx = VersatzX(i);
    links = std::min(links, dx);
    rechts = std::max(rechts, dx + l.Breite);
    for (const text::TextZeile& z : l.Zeilen) {
      links = std::min(links, dx + z.X);
      rechts = std::max(rechts, dx + z.X + z.Breite);
    }
  }
  const double oben = VersatzY(von);
  return {links, oben, rechts - links, VersatzY(bis) - oben};
}

int AbsatzLayout::AbsatzVon16(int index) const {
  return LetzterVon(start16_.size(), [this](std::size_t i) { return S16(i); }, index);
}
int AbsatzLayout::AbsatzVonCp(int cp) const {
  return LetzterVon(startCp_.size(), [this](std::size_t i) { return SCp(i); }, cp);
}
int AbsatzLayout::AbsatzVonZeile(int k) const { return Letzter(startZeile_, k); }

int AbsatzLayout::AbsatzVonY(double y) const {
  if (absaetze_.empty()) return 0;
  const auto it = std::upper_bound(y_.begin() + 1, y_.end(), y);
  const int i = static_cast<int>(it - (y_.begin() + 1));
  return std::min(i, AbsatzAnzahl() - 1);
}

double AbsatzLayout::VersatzX(int i) const {
  if (std::isfinite(maxBreite_)) return 0;
  const text::TextLayout& l = AbsatzBei(i);
  const bool rnl = !l.Zeilen.empty() && l.Zeilen.front().RechtsNachLinks;
  return Anteil(ausrichtung_, rnl) * (breite_ - l.Breite);
}

AbsatzLayout::Zeile AbsatzLayout::ZeileBei(int k) const {
  const int i = AbsatzVonZeile(k);
  const text::TextZeile& z = AbsatzBei(i).Zeilen[static_cast<std::size_t>(k - startZeile_[static_cast<std::size_t>(i)])];
  const double dx = VersatzX(i), dy = VersatzY(i);
  return {z.X + dx, z.Y + dy, z.Grundlinie + dy, z.Hoehe, z.Breite,
          z.Start + SCp(static_cast<std::size_t>(i)), z.Laenge, z.RechtsNachLinks};
}

int AbsatzLayout::CodepunktVon(int index) const {
  index = std::clamp(index, 0, Textlaenge());
  const int i = AbsatzVon16(index);
  const std::size_t a = static_cast<std::size_t>(i);
  return SCp(a) + AbsatzBei(i).CodepunktVon[static_cast<std::size_t>(index - S16(a))];
}

int AbsatzLayout::ZeileVonCp(int cp) const {
  if (absaetze_.empty()) return 0;
  const int i = AbsatzVonCp(cp);
  const Absatz& a = absaetze_[static_cast<std::size_t>(i)];
  const int lokal = a.l.ZeileVonCp(cp - SCp(static_cast<std::size_t>(i)));
  return startZeile_[static_cast<std::size_t>(i)] + std::min(lokal, a.zeilen - 1);
}

graphics::Rect AbsatzLayout::Caret(int index) const {
  if (absaetze_.empty()) return {};
  index = std::clamp(index, 0, Textlaenge());
  const int i = AbsatzVon16(index);
  const graphics::Rect c = AbsatzBei(i).Caret(index - S16(static_cast<std::size_t>(i)));
  return {c.X + VersatzX(i), c.Y + VersatzY(i), 0, c.Height};
}

int AbsatzLayout::IndexBei(double x, double y) const {
  if (absaetze_.empty()) return 0;
  if (std::isnan(x)) x = 0;
  if (std::isnan(y)) y = 0;
  const int i = AbsatzVonY(y);
  const Absatz& a = absaetze_[static_cast<std::size_t>(i)];
  double yl = y - VersatzY(i);
  // A point at the paragraph's bottom edge must not reach the empty line after its break,
  // which belongs to the next paragraph.
  if (a.zeilen < static_cast<int>(a.l.Zeilen.size())) {
    const text::TextZeile& z = a.l.Zeilen[static_cast<std::size_t>(a.zeilen - 1)];
    if (!(z.Y + z.Hoehe > yl)) yl = z.Y;
  }
  return S16(static_cast<std::size_t>(i)) + a.l.IndexBei(x - VersatzX(i), yl);
}

void AbsatzLayout::Auswahl(int a, int b, std::vector<graphics::Rect>* ziel) const {
  if (ziel == nullptr) throw NullArgumentFehler("ziel");
  if (absaetze_.empty()) return;
  a = std::clamp(a, 0, Textlaenge());
  b = std::clamp(b, 0, Textlaenge());
  const int s = std::min(a, b), e = std::max(a, b);
  if (s >= e) return;
  for (int i = AbsatzVon16(s); i < AbsatzAnzahl() && S16(static_cast<std::size_t>(i)) < e; ++i) {
    const int anfang = S16(static_cast<std::size_t>(i));
    const std::size_t vorher = ziel->size();
    AbsatzBei(i).Auswahl(std::max(s, anfang) - anfang, std::min(e, S16(static_cast<std::size_t>(i) + 1)) - anfang, ziel);
    const double dx = VersatzX(i), dy = VersatzY(i);
    for (std::size_t k = vorher; k < ziel->size(); ++k) {
      (*ziel)[k].X += dx;
      (*ziel)[k].Y += dy;
    }
  }
}

// Blocks of consecutive paragraphs, placed relative to the group's top, which is the
// top of its first block.
class TextAnsicht::Zeilengruppe : public FrameworkElement {
  OSTREL_KLASSE(Zeilengruppe, FrameworkElement)

 public:
  Zeilengruppe() { SetValue(UseLayoutRoundingProperty, false); }
  ~Zeilengruppe() override { Leere(); }
  void Nimm(Zeilenblock& b) {
    AddVisualChild(&b);
    bloecke.push_back(&b);
    b.Gruppe = this;
  }
  void Gib(Zeilenblock& b) {
    RemoveVisualChild(&b);
    bloecke.erase(std::find(bloecke.begin(), bloecke.end(), &b));
    b.Gruppe = nullptr;
    Neu = true;
  }
  void Leere() {
    for (Zeilenblock* b : bloecke) {
      RemoveVisualChild(b);
      b->Gruppe = nullptr;
    }
    bloecke.clear();
  }
  graphics::Size MeasureOverride(double, double) override {
    for (Zeilenblock* b : bloecke) b->Measure(Unendlich, Unendlich);
    return {0, 0};
  }
  graphics::Size ArrangeOverride(double width, double height) override {
    for (Zeilenblock* b : bloecke) b->Arrange(b->Platz.X, b->Platz.Y, b->Platz.Width, b->Platz.Height);
    return {width, height};
  }
  bool HitTestCore(double, double) override { return false; }
  bool get_BleibtUngespiegelt() const noexcept override { return true; }
  void KindEntfernt(Visual&) override {}

  std::vector<Zeilenblock*> bloecke;
  // Its blocks' places are to be worked out again at the next arrangement.
  bool Neu = true;
};

void TextAnsicht::CaretStrich::OnRender(DrawingContext& kontext) {
  if (!pinsel_) return;
  const Rect& r = get_Lage();
  kontext.DrawRectangle(pinsel_, nullptr, Rect{0, 0, r.Width, r.Height});
}

void TextAnsicht::Zeilenblock::OnRender(DrawingContext& kontext) {
  const AbsatzLayout* l = ansicht_.get_Layout();
  if (!l || Anfang >= l->AbsatzAnzahl()) return;
  const double rand = ansicht_.Rand();
  ansicht_.Zeichne(kontext, TextElement::WirksamerVordergrund(&ansicht_.besitzer_.get_BesitzerElement()), Anfang,
                   Anfang + Anzahl, -rand, l->VersatzY(Anfang) - rand);
}

TextAnsicht::TextAnsicht(ITextAnsichtBesitzer& besitzer)
    : besitzer_(besitzer), caret_(std::make_shared<CaretStrich>()), auswahltext_(std::make_shared<Auswahltext>(*this)) {
  AddVisualChild(auswahltext_.get());
  AddVisualChild(caret_.get());
}

TextAnsicht::~TextAnsicht() {
  LeereGruppen();
  RemoveVisualChild(auswahltext_.get());
  RemoveVisualChild(caret_.get());
}

void TextAnsicht::AuswahlNeu() {
  markenNeu_ = true;
  // Within the layout pass the arrangement that compares the marks is still to come.
  if (!ordnet_) InvalidateArrange();
}

TextAnsicht::Pinsel TextAnsicht::WirksamePinsel() const {
  Pinsel p;
  p.Vordergrund = TextElement::WirksamerVordergrund(&besitzer_.get_BesitzerElement());
  p.Auswahl = besitzer_.get_AuswahlPinsel();
  p.Caret = besitzer_.get_CaretPinsel(p.Vordergrund);
  p.AuswahlText = besitzer_.get_AuswahltextPinsel();
  return p;
}

void TextAnsicht::Marken(std::vector<graphics::Rect>& eigene, std::vector<graphics::Rect>& auswahl) {
  eigene.clear();
  auswahl.clear();
  if (!layout_) return;
  if (besitzer_.get_HatFokus() && besitzer_.get_Auswahl().second > 0 && AuswahlFlaeche()) {
    auswahl.assign(rechtecke_.begin(), rechtecke_.end());
    eigene.assign(rechtecke_.begin(), rechtecke_.end());
  }
  const auto [start, laenge] = besitzer_.get_Komposition();
  if (laenge > 0) {
    weitere_.clear();
    layout_->Auswahl(start, start + laenge, &weitere_);
    for (const graphics::Rect& r : weitere_) eigene.push_back({r.X, r.Y + r.Height - 1, r.Width, 1});
  }
  if (besitzer_.get_RechtschreibungAn()) {
    const std::int32_t n = layout_->Textlaenge();
    for (const rechtschreibung::Rechtschreibfehler& f : besitzer_.Fehlstellen()) {
      if (static_cast<std::int64_t>(f.Start) + f.Laenge > n) break;
      layout_->Auswahl(f.Start, f.Start + f.Laenge, &eigene);
    }
  }
}

namespace {
// Wide enough for the antialiased edges and the wave's pen.
constexpr double Saum = 2;

graphics::Rect Umrandet(const graphics::Rect& r) {
  return {r.X - Saum, r.Y - Saum, r.Width + 2 * Saum, r.Height + 2 * Saum};
}

bool Vor(const graphics::Rect& a, const graphics::Rect& b) {
  if (a.Y != b.Y) return a.Y < b.Y;
  if (a.X != b.X) return a.X < b.X;
  if (a.Height != b.Height) return a.Height < b.Height;
  return a.Width < b.Width;
}

// The rectangles in only one of a and b (both are sorted), widened by the seam.
void Unterschied(std::vector<graphics::Rect>& a, std::vector<graphics::Rect>& b, std::vector<graphics::Rect>& ziel) {
  ziel.clear();
  std::sort(a.begin(), a.end(), Vor);
  std::sort(b.begin(), b.end(), Vor);
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (j == b.size() || (i < a.size() && Vor(a[i], b[j]))) {
      ziel.push_back(Umrandet(a[i++]));
    } else if (i == a.size() || Vor(b[j], a[i])) {
      ziel.push_back(Umrandet(b[j++]));
    } else {
      ++i;
      ++j;
    }
  }
}
}  // namespace

void TextAnsicht::GleicheMarkenAb() {
  if (!markenNeu_) return;
  markenNeu_ = false;
  Marken(neueEigene_, neueAuswahl_);
  const Pinsel p = WirksamePinsel();
  if (!eigeneGezeichnet_ || p.Auswahl != eigenePinsel_.Auswahl || p.Vordergrund != eigenePinsel_.Vordergrund ||
      p.Caret != eigenePinsel_.Caret) {
    InvalidateVisual();
  } else {
    Unterschied(eigeneMarken_, neueEigene_, bericht_);
    if (!bericht_.empty()) InvalidateVisualIn(bericht_);
  }
  if (!auswahlGezeichnet_ || p.AuswahlText != auswahlPinsel_.AuswahlText) {
    auswahltext_->InvalidateVisual();
  } else if (auswahlVersion_ != version_) {
    // The text beneath the highlight changed: all of it, before and after.
    bericht_.clear();
    for (const graphics::Rect& r : auswahlMarken_) bericht_.push_back(Umrandet(r));
    for (const graphics::Rect& r : neueAuswahl_) bericht_.push_back(Umrandet(r));
    if (!bericht_.empty()) auswahltext_->InvalidateVisualIn(bericht_);
  } else {
    Unterschied(auswahlMarken_, neueAuswahl_, bericht_);
    if (!bericht_.empty()) auswahltext_->InvalidateVisualIn(bericht_);
  }
}

void TextAnsicht::LeereGruppen() {
  for (const auto& g : gruppen_) {
    g->Leere();
    RemoveVisualChild(g.get());
  }
  gruppen_.clear();
}

void TextAnsicht::Bloecke(bool alle, double breiteVorher) {
  const int n = layout_->AbsatzAnzahl();
  if (alle || bloecke_.empty()) {
    LeereGruppen();
    // The blocks go beneath the selected text and the caret.
    RemoveVisualChild(auswahltext_.get());
    RemoveVisualChild(caret_.get());
    bloecke_.clear();
    for (int a = 0; a < n; a += AbsaetzeJeBlock) {
      if (bloecke_.size() % BloeckeJeGruppe == 0) {
        gruppen_.push_back(std::make_shared<Zeilengruppe>());
        AddVisualChild(gruppen_.back().get());
      }
      auto b = std::make_shared<Zeilenblock>(*this);
      b->Anfang = a;
      b->Anzahl = std::min(AbsaetzeJeBlock, n - a);
      gruppen_.back()->Nimm(*b);
      b->Measure(Unendlich, Unendlich);
      bloecke_.push_back(std::move(b));
    }
    for (const auto& g : gruppen_) g->Measure(Unendlich, Unendlich);
    AddVisualChild(auswahltext_.get());
    AddVisualChild(caret_.get());
    return;
  }
  const int ab = layout_->get_GeaendertAb(), weg = layout_->get_Entfernt(), neu = layout_->get_Eingefuegt();
  if (weg == 0 && neu == 0) return;
  auto it = std::upper_bound(bloecke_.begin(), bloecke_.end(), ab,
                             [](int a, const std::shared_ptr<Zeilenblock>& b) { return a < b->Anfang; });
  const std::size_t k = it == bloecke_.begin() ? 0 : static_cast<std::size_t>(it - bloecke_.begin()) - 1;
  // The replaced paragraphs may reach into later blocks: those join the first.
  std::size_t j = k;
  int summe = bloecke_[k]->Anzahl;
  while (j + 1 < bloecke_.size() && bloecke_[j + 1]->Anfang < ab + weg) summe += bloecke_[++j]->Anzahl;
  bloecke_[k]->Anzahl = summe - weg + neu;
  for (std::size_t i = k + 1; i <= j; ++i) {
    Zeilengruppe* g = bloecke_[i]->Gruppe;
    g->Gib(*bloecke_[i]);
    if (!g->bloecke.empty()) continue;
    RemoveVisualChild(g);
    gruppen_.erase(std::find_if(gruppen_.begin(), gruppen_.end(), [g](const auto& p) { return p.get() == g; }));
  }
  bloecke_.erase(bloecke_.begin() + static_cast<std::ptrdiff_t>(k) + 1, bloecke_.begin() + static_cast<std::ptrdiff_t>(j) + 1);
  if (neu != weg)
    for (std::size_t i = k + 1; i < bloecke_.size(); ++i) bloecke_[i]->Anfang += neu - weg;
  Zeilenblock& block = *bloecke_[k];
  // Paragraphs replaced by as many of the same height leave the rest of the block where
  // it is: only where the old and the new lines lie is repainted. Otherwise the block
  // changes its height and reports all of itself anyway.
  const graphics::Rect alt = layout_->get_AltUmfang(), jetzt = layout_->Umfang(ab, ab + neu);
  if (j == k && weg == neu && block.Vermessen && !rechtsNachLinks_ && alt.Y + alt.Height == jetzt.Y + jetzt.Height) {
    const double rand = Rand();
    const graphics::Rect beide = alt.Union(jetzt);
    const double oben = layout_->VersatzY(std::min(block.Anfang, n));
    // Left of the first glyph that differs the line is drawn as before; the margin
    // keeps the changed glyphs' overhangs to the left inside.
    const double links = std::max(beide.X, layout_->get_AbweichungX());
    const double rechts = beide.X + beide.Width + 2 * rand;
    graphics::Rect teil{links, beide.Y - oben, rechts - links, beide.Height + 2 * rand};
    bool etwas = links < rechts;
    if (etwas && layout_->get_TinteBekannt()) {
      // Where the glyphs that differ put ink, old and new, with a seam for the
      // antialiased edges; in the block's space, which starts a margin above and left.
      const graphics::Rect& t = layout_->get_Tinte();
      etwas = !t.IsEmpty();
      teil = {t.X + rand - Saum, t.Y - oben + rand - Saum, t.Width + 2 * Saum, t.Height + 2 * Saum};
    }
    // The same glyphs in the same places: recorded anew, nothing repainted.
    block.InvalidateVisualIn(std::span<const graphics::Rect>(&teil, etwas ? 1 : 0));
  } else {
    block.InvalidateVisual();
  }
  block.Vermessen = false;
  block.Gruppe->Neu = true;
  // Unwrapped lines align within the widest line: when it changed, every block moves.
  if (std::isfinite(breite_) || layout_->get_Breite() == breiteVorher) return;
  // Unless no paragraph aligns by more than its left edge: then no block is looked at,
  // which in a long text is a walk over thousands of them.
  const int rnl = layout_->get_RechtsNachLinksAbsaetze();
  if ((Anteil(ausrichtung_, false) == 0 || rnl == n) && (Anteil(ausrichtung_, true) == 0 || rnl == 0)) return;
  for (const auto& b : bloecke_) {
    // A measured block knows whether it moves: typing that widens the widest line of a
    // long left-aligned text looks at no paragraph.
    if (b->Vermessen && !b->FolgtBreite) continue;
    for (int i = b->Anfang; i < std::min(b->Anfang + b->Anzahl, n); ++i) {
      const text::TextLayout& l = layout_->AbsatzBei(i);
      if (Anteil(ausrichtung_, !l.Zeilen.empty() && l.Zeilen.front().RechtsNachLinks) != 0) {
        b->InvalidateVisual();
        b->Vermessen = false;
        b->Gruppe->Neu = true;
        break;
      }
    }
  }
}

bool TextAnsicht::LinksBuendig(text::TextAusrichtung a) const {
  return a == text::TextAusrichtung::Links ||
         (a == text::TextAusrichtung::Anfang &&
          besitzer_.get_BesitzerElement().GetValue(FrameworkElement::FlowDirectionProperty) !=
              FlowDirection::RightToLeft);
}

const AbsatzLayout* TextAnsicht::Setze(double w) {
  const FrameworkElement& element = besitzer_.get_BesitzerElement();
  // Every font property affects measure, so a change of one marks the view to be
  // measured: the font is resolved anew then (and while measuring), and arranging and
  // the caret queries between use the one resolved last, since reading the family name
  // costs an allocation each time.
  text::SchriftPtr schrift =
      schrift_ && layout_ && !messend_ && !get_MessenNoetig() ? schrift_ : TextElement::LoeseSchrift(&element);
  if (!schrift) {
    layout_.reset();
    return nullptr;
  }
  const double groesse = TextElement::WirksameGroesse(&element);
  const text::TextAusrichtung a = besitzer_.get_Ausrichtung();
  if (w < 0) w = 0;
  const bool rnl = element.GetValue(FrameworkElement::FlowDirectionProperty) == FlowDirection::RightToLeft;
  const TextPuffer& puffer = besitzer_.get_Lesepuffer();
  const std::uint64_t version = puffer.Version;
  const bool gleicheEingaben = layout_ && schrift == schrift_ && groesse == groesse_ && GleichNaN(w, breite_) &&
                               a == ausrichtung_ && rnl == rechtsNachLinks_;
  if (gleicheEingaben && version == version_) return &*layout_;
  text::TextFormatierer f(TextElement::WirksameBibliothek(&element), rnl);
  const bool neu = !layout_;
  if (neu) layout_.emplace();
  const double breiteVorher = layout_->get_Breite();
  const TextPuffer::Aenderungen aenderungen = puffer.get_Aenderungen();
  const int formatiert = layout_->Setze(f, puffer, schrift, a, groesse, w, !gleicheEingaben,
                                        aenderungen.Vorne, aenderungen.Hinten);
  absaetzeFormatiert_ += formatiert;
  zeilenFormatiert_ += layout_->get_ZeilenGesetzt();
  // Only now: a formatting that threw leaves the changes to the next one.
  besitzer_.get_Schreibpuffer().VergissAenderungen();
  ++formatiert_;
  version_ = version;
  schrift_ = std::move(schrift);
  groesse_ = groesse;
  breite_ = w;
  ausrichtung_ = a;
  rechtsNachLinks_ = rnl;
  Bloecke(neu || !gleicheEingaben, breiteVorher);
  // Other glyphs beneath an unchanged highlight: the selected text is drawn anew whole.
  if (neu || !gleicheEingaben) auswahlGezeichnet_ = false;
  AuswahlNeu();
  return &*layout_;
}

const AbsatzLayout* TextAnsicht::AktuellesLayout() {
  if (std::isnan(breite_) && !layout_) return nullptr;
  return Setze(breite_);
}

void TextAnsicht::Verwirf() {
  layout_.reset();
  flaeche_.reset();
  flaecheLayout_ = nullptr;
  flaecheAnfang_ = -1;
  InvalidateMeasure();
  InvalidateVisual();
  auswahltext_->InvalidateVisual();
}

double TextAnsicht::get_ZeilenHoehe() const {
  if (!layout_ || layout_->ZeilenAnzahl() == 0) return 0;
  return layout_->ZeileBei(0).Hoehe;
}

graphics::Rect TextAnsicht::CaretBei(std::int32_t index) const {
  if (!layout_) return {0, 0, 0, 0};
  const graphics::Rect c = layout_->Caret(std::clamp(index, 0, layout_->Textlaenge()));
  return {std::max(0.0, c.X - 0.5), c.Y, 1, c.Height};
}

namespace {
// Marks the view as within its own layout pass, also when an error leaves it.
struct Ordnend {
  bool& wert;
  bool vorher;
  explicit Ordnend(bool& w) : wert(w), vorher(w) { wert = true; }
  ~Ordnend() { wert = vorher; }
  Ordnend(const Ordnend&) = delete;
  Ordnend& operator=(const Ordnend&) = delete;
};
}  // namespace

graphics::Size TextAnsicht::MeasureOverride(double width, double) {
  const Ordnend ordnend(ordnet_);
  const Ordnend messend(messend_);
  const bool wrap = besitzer_.get_BrichtUm();
  const auto* l = Setze(wrap ? width - 1 : Unendlich);
  caret_->Measure(1, get_ZeilenHoehe());
  for (const auto& g : gruppen_) g->Measure(Unendlich, Unendlich);
  auswahltext_->Measure(Unendlich, Unendlich);
  if (!l) return {0, 0};
  return {l->get_Breite() + 1, l->get_Hoehe()};
}

graphics::Size TextAnsicht::ArrangeOverride(double width, double height) {
  const Ordnend ordnend(ordnet_);
  const bool breit = besitzer_.get_BrichtUm() || !LinksBuendig(besitzer_.get_Ausrichtung());
  Setze(breit ? width - 1 : Unendlich);
  const graphics::Rect c = CaretBei(besitzer_.get_Lesepuffer().Caret);
  caret_->Arrange(c.X, c.Y, c.Width, c.Height);
  if (layout_) {
    const int n = layout_->AbsatzAnzahl();
    const double rand = Rand();
    for (const auto& g : gruppen_) {
      if (g->bloecke.empty()) continue;
      const double oben = layout_->VersatzY(std::min(g->bloecke.front()->Anfang, n));
      const bool neu = g->Neu;
      if (neu) {
        // Only a group whose blocks changed places them; the others keep their blocks
        // where they are and move as a whole.
        for (Zeilenblock* b : g->bloecke) {
          const int von = std::min(b->Anfang, n), bis = std::min(b->Anfang + b->Anzahl, n);
          if (!b->Vermessen) {
            // As wide as its own lines: a block resized records anew, and the view's width
            // follows the widest line of all.
            // Its height summed from its own paragraphs: the difference of two tops would
            // round differently each time the block moves.
            double rechts = 0, summe = 0;
            bool folgt = false;
            for (int i = von; i < bis; ++i) {
              // A line aligned within the wrapping width may end right of the widest line.
              const text::TextLayout& l = layout_->AbsatzBei(i);
              double ende = l.Breite;
              for (const text::TextZeile& z : l.Zeilen) ende = std::max(ende, z.X + z.Breite);
              rechts = std::max(rechts, layout_->VersatzX(i) + ende);
              summe += layout_->HoeheVon(i);
              folgt = folgt || Anteil(ausrichtung_, !l.Zeilen.empty() && l.Zeilen.front().RechtsNachLinks) != 0;
            }
            b->Rechts = rechts;
            // Room for about a quarter more, and given back only when the lines shrank
            // to half of it.
            if (rechts > b->Weite || rechts < b->Weite / 2) b->Weite = rechts + std::max(rechts / 4, 4 * groesse_);
            b->Hoehe = summe;
            b->FolgtBreite = folgt;
            b->Vermessen = true;
          }
          b->Platz = {-rand, layout_->VersatzY(von) - oben - rand, b->Weite + 2 * rand, b->Hoehe + 2 * rand};
        }
        g->Neu = false;
      }
      // Without a size of its own: a block growing does not resize the group, which
      // would report all of its blocks as changed.
      g->Arrange(0, oben, 0, 0);
      // A group that kept its place does not arrange its blocks again: they are placed
      // here (what is in place already costs nothing).
      if (neu)
        for (Zeilenblock* b : g->bloecke) b->Arrange(b->Platz.X, b->Platz.Y, b->Platz.Width, b->Platz.Height);
    }
  }
  auswahltext_->Arrange(0, 0, width, height);
  GleicheMarkenAb();
  return {width, height};
}

void TextAnsicht::SchreibrichtungGeaendert() {
  InvalidateMeasure();
  InvalidateVisual();
}

const std::shared_ptr<graphics::PathGeometry>& TextAnsicht::AuswahlFlaeche() {
  const auto [anfang, laenge] = besitzer_.get_Auswahl();
  const std::int32_t ende = anfang + laenge;
  const AbsatzLayout* l = layout_ ? &*layout_ : nullptr;
  if (l == flaecheLayout_ && version_ == flaecheVersion_ && anfang == flaecheAnfang_ && ende == flaecheEnde_)
    return flaeche_;
  flaecheLayout_ = l;
  flaecheVersion_ = version_;
  flaecheAnfang_ = anfang;
  flaecheEnde_ = ende;
  flaeche_.reset();
  rechtecke_.clear();
  if (l) l->Auswahl(anfang, ende, &rechtecke_);
  if (rechtecke_.empty()) return flaeche_;
  graphics::PathBuilder b;
  for (const graphics::Rect& r : rechtecke_) {
    b.MoveTo(r.X, r.Y).LineTo(r.X + r.Width, r.Y).LineTo(r.X + r.Width, r.Y + r.Height).LineTo(r.X, r.Y + r.Height).Close();
  }
  flaeche_ = b.Build(graphics::FillRule::Nonzero);
  return flaeche_;
}

void TextAnsicht::Unterstreiche(DrawingContext& kontext, const graphics::BrushPtr& vordergrund) {
  const auto [start, laenge] = besitzer_.get_Komposition();
  if (laenge <= 0) return;
  weitere_.clear();
  layout_->Auswahl(start, start + laenge, &weitere_);
  for (const graphics::Rect& r : weitere_) kontext.DrawRectangle(vordergrund, nullptr, {r.X, r.Y + r.Height - 1, r.Width, 1});
}

void TextAnsicht::Rechtschreibung(DrawingContext& kontext) {
  if (!besitzer_.get_RechtschreibungAn()) return;
  const auto& fehler = besitzer_.Fehlstellen();
  const std::int32_t n = layout_->Textlaenge();
  for (const rechtschreibung::Rechtschreibfehler& f : fehler) {
    if (static_cast<std::int64_t>(f.Start) + f.Laenge > n) break;
    weitere_.clear();
    layout_->Auswahl(f.Start, f.Start + f.Laenge, &weitere_);
    for (const graphics::Rect& r : weitere_) SpellCheck::Welle(kontext, r.X, r.Y, r.Width, r.Height);
  }
}

void TextAnsicht::Zeichne(DrawingContext& kontext, const graphics::BrushPtr& pinsel, int von, int bis, double x0,
                          double y0) const {
  if (!layout_) return;
  bis = std::min(bis, layout_->AbsatzAnzahl());
  for (int i = von; i < bis; ++i)
    text::TextZeichner::DrawTextLayout(&kontext, pinsel, &layout_->AbsatzBei(i), layout_->VersatzX(i) - x0,
                                       layout_->VersatzY(i) - y0);
}

void TextAnsicht::ZeichneAuswahltext(DrawingContext& kontext) {
  auswahlPinsel_ = WirksamePinsel();
  auswahlVersion_ = version_;
  auswahlGezeichnet_ = true;
  auswahlMarken_.clear();
  if (!layout_ || !besitzer_.get_HatFokus() || besitzer_.get_Auswahl().second <= 0) return;
  const std::shared_ptr<graphics::PathGeometry> flaeche = AuswahlFlaeche();
  if (!flaeche) return;
  auswahlMarken_.assign(rechtecke_.begin(), rechtecke_.end());
  const graphics::BrushPtr& auswahlText = auswahlPinsel_.AuswahlText;
  const auto [anfang, laenge] = besitzer_.get_Auswahl();
  kontext.PushClip(flaeche);
  Zeichne(kontext, auswahlText, layout_->AbsatzVon16(anfang), layout_->AbsatzVon16(anfang + laenge) + 1, 0, 0);
  kontext.Pop();
}

void TextAnsicht::OnRender(DrawingContext& kontext) {
  eigenePinsel_ = WirksamePinsel();
  eigeneGezeichnet_ = true;
  Marken(eigeneMarken_, neueAuswahl_);
  if (!layout_) return;
  const graphics::BrushPtr& vordergrund = eigenePinsel_.Vordergrund;
  if (eigenePinsel_.Caret != caret_->get_Pinsel()) caret_->set_Pinsel(eigenePinsel_.Caret);

  std::shared_ptr<graphics::PathGeometry> flaeche;
  if (besitzer_.get_HatFokus() && besitzer_.get_Auswahl().second > 0) flaeche = AuswahlFlaeche();
  Unterstreiche(kontext, vordergrund);
  Rechtschreibung(kontext);
  if (!flaeche) return;
  const graphics::BrushPtr& auswahl = eigenePinsel_.Auswahl;
  // The text itself lies in the blocks above this, the selected text again above them.
  kontext.DrawGeometry(auswahl, nullptr, flaeche);
}

std::int64_t TextAnsichtZaehler::ZeilenFormatiert(const TextAnsicht& ansicht) noexcept { return ansicht.zeilenFormatiert_; }

// ----- the spelling waves -------------------------------------------------------------

namespace {
thread_local RechtschreibprueferPtr standardPruefer;
}  // namespace

const RechtschreibprueferPtr& SpellCheck::get_Standard() { return standardPruefer; }
void SpellCheck::set_Standard(RechtschreibprueferPtr pruefer) { standardPruefer = std::move(pruefer); }

void SpellCheck::Punkte(double x, double y, double width, double height, std::vector<graphics::Point>& ziel) {
  ziel.clear();
  const double b = y + height - 1;
  const double ende = x + width;
  double x0 = x;
  bool unten = true;
  ziel.push_back({x0, b});
  for (std::int32_t n = 0; x0 < ende && n < HoechsteLinien; ++n) {
    const double x1 = std::min(x0 + 2, ende);
    unten = !unten;
    ziel.push_back({x1, unten ? b : b - 2});
    x0 = x1;
  }
}

void SpellCheck::Welle(graphics::DrawingContext& dc, double x, double y, double width, double height) {
  static const graphics::PenPtr stift = std::make_shared<const graphics::Pen>(
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 232, 17, 35}), 1.0,
      graphics::PenLineJoin::Miter, graphics::PenLineCap::Flat, 10.0);
  thread_local std::vector<graphics::Point> punkte;
  Punkte(x, y, width, height, punkte);
  for (std::size_t i = 1; i < punkte.size(); ++i) dc.DrawLine(stift, punkte[i - 1], punkte[i]);
}

}  // namespace ostrel::ui
