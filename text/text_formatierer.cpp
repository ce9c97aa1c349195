/*
 * Lays out text whose sections carry fonts and sizes into lines of positioned glyphs, with caret
 * edges for each code point. Formatiere checks its arguments, borrows the thread's work arrays and
 * runs a Satz over them. Its constructor fills the tables per code point; Baue then cuts the text
 * at hard breaks, lets Absatz resolve levels, measure and plan lines, and finally has Zeile place
 * every planned line. Planning and placing are separate passes because without a width limit the
 * alignment needs the widest line, which is known only once all lines are planned. Work is indexed
 * by code point throughout, and the layout holds the maps to and from UTF-16.
 */
#include "text/text_formatierer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "base/druckform.h"
#include "base/fehler.h"
#include "base/graphem.h"
#include "base/text.h"
#include "text/bidi_algorithm.h"
#include "text/formungsspeicher_intern.h"
#include "text/schrift.h"
#include "text/schriftbibliothek.h"
#include "text/zeilenumbruch.h"

namespace ostrel::text {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();
// Sums of advances compare with this slack, so that a line that fits exactly is not
// broken by rounding.
constexpr double Toleranz = 1e-9;

[[noreturn]] void Bereich(const char* parameter, double wert, const char* meldung) {
  throw BereichsFehler(parameter, ZahlText(wert), meldung);
}

// The finite test also turns away NaN.
bool GroesseGueltig(double g) { return std::isfinite(g) && g > 0 && g <= TextFormatierer::HoechsteGroesse; }

void PruefeAbschnitte(std::span<const TextAbschnitt> abschnitte) {
  if (abschnitte.empty()) throw ArgumentFehler("Es braucht mindestens einen Abschnitt.", "abschnitte");
  for (const auto& a : abschnitte) {
    if (!a.Schrift) throw NullArgumentFehler("abschnitte", "Ein Abschnitt hat keine Schrift.");
    if (a.Laenge < 0) Bereich("abschnitte", a.Laenge, "Eine Abschnittslänge ist negativ.");
    if (!GroesseGueltig(a.Groesse))
      Bereich("abschnitte", a.Groesse, "Die Grösse muss grösser als 0 und höchstens 1e6 sein.");
    // Written as a negated comparison in the manner of a NaN check; a NaN width itself means that
    // the section is text and passes.
    const bool breiteFalsch = a.IstObjekt() && (!(a.ObjektBreite >= 0) || a.ObjektBreite > TextFormatierer::HoechsteGroesse);
    // The height is checked for text sections too, although only objects use it; the default 0
    // passes.
    const bool hoeheFalsch = std::isnan(a.ObjektHoehe) || a.ObjektHoehe < 0 || a.ObjektHoehe > TextFormatierer::HoechsteGroesse;
    if (breiteFalsch || hoeheFalsch)
      Bereich("abschnitte", breiteFalsch ? a.ObjektBreite : a.ObjektHoehe,
              "Breite und Höhe eines Objekts müssen 0 bis 1e6 sein.");
  }
}

// Extents above and below the baseline, both counted away from it, so their sum is the line
// height.
struct Zeilenmass {
  double aufstieg = 0, abstieg = 0;
};

// One logical run: code points [anfang, ende) of one font, section and level.
struct Lauf {
  int anfang, ende;
};

// The bounds keep start <= sichtbar <= ende <= letzter: sichtbar stops before trailing whitespace,
// ende is where the next line of the paragraph begins, and letzter also takes in the hard break.
// For "ab " followed by a line feed they are 0, 2, 3 and 4. raum is the width on offer, breite
// that of the visible part.
struct Zeilenplan {
  int start, ende, sichtbar, letzter;  // [start, letzter): the line's code points
  double ursprung, raum, breite;
  Zeilenmass mass;
  bool umbrochen, rnl;
  int absatzStufe;
};

// The arrays of one call, kept per thread between calls: a paragraph formatted again
// and again (every keystroke) finds them with room.
struct Werkbank {
  std::vector<int> cp, abschnitt;
  // An index into schriften, so that runs compare small numbers instead of pointers.
  std::vector<std::uint16_t> schriftNr;
  std::vector<SchriftPtr> schriften;
  std::vector<Umbruch> umbruch;
  std::vector<int> stufe;
  std::vector<double> vorschub, extra;
  // hatKante says per code point whether its caret edges are set; gesehen says per code point of
  // one run whether its cluster has already had its justification space.
  std::vector<std::uint8_t> hatKante, gesehen;
  std::vector<Zeilenplan> plaene;
  std::vector<Lauf> laeufe;
  bool belegt = false;
};

// The thread's bench, or a fresh one while the thread's is in use further out (a font
// chooser that formats).
class Bankplatz {
 public:
  Bankplatz() {
    thread_local Werkbank bank;
    // A nested call on the same thread would otherwise overwrite the arrays the outer call is
    // still reading.
    if (bank.belegt) {
      eigene_ = std::make_unique<Werkbank>();
      bank_ = eigene_.get();
    } else {
      bank_ = &bank;
    }
    bank_->belegt = true;
  }
  ~Bankplatz() {
    // Nothing of a call stays referenced: the fonts go with their callers.
    bank_->schriften.clear();
    bank_->belegt = false;
  }
  // A copy would release the same bench twice.
  Bankplatz(const Bankplatz&) = delete;
  Bankplatz& operator=(const Bankplatz&) = delete;
  Werkbank& operator*() const noexcept { return *bank_; }

 private:
  std::unique_ptr<Werkbank> eigene_;
  Werkbank* bank_;
};

// Whether every code point of a paragraph set left to right resolves to level 0: no
// right-to-left letter, Arabic digit or explicit embedding, override or isolate. Then
// European digits follow the paragraph's L (W7) and neutrals between L and the
// paragraph's edges are L too (N1, N2), so the bidi algorithm has nothing to change.
bool NurLinksLaeufig(std::span<const int> cp) {
  for (const int c : cp) {
    if (c < 0x0590) continue;  // Latin, Greek, Cyrillic and the rest below Hebrew
    // Every class numbered from LRE upwards sends the paragraph to the full algorithm, so the test
    // depends on the order of the enumeration.
    const BidiClass k = BidiClassTable::Of(c);
    if (k == BidiClass::R || k == BidiClass::AL || k == BidiClass::AN ||
        static_cast<int>(k) >= static_cast<int>(BidiClass::LRE))
      return false;
  }
  return true;
}

// The working state of one call.
class Satz {
 public:
  // Holds references to the bench, the target, the chooser and the form, and a view of the
  // sections; all must outlive it. An infinite maxBreite turns line breaking off, a negative
  // finite one counts as 0.
  Satz(Werkbank& w, TextLayout& ziel, const TextFormatierer::Ersatzwahl& wahl, bool rechtsNachLinks,
       std::u16string_view text, std::span<const TextAbschnitt> abschnitte, TextAusrichtung ausrichtung,
       const AbsatzForm& form, double maxBreite)
      : wahl_(wahl), rnl_(rechtsNachLinks), abschnitte_(abschnitte), ausrichtung_(ausrichtung), form_(form),
        umbrechen_(std::isfinite(maxBreite)), maxBreite_(std::max(maxBreite, 0.0)), layout_(ziel), cp_(w.cp),
        abschnitt_(w.abschnitt), schriftNr_(w.schriftNr), schriften_(w.schriften), umbruch_(w.umbruch),
        stufe_(w.stufe), vorschub_(w.vorschub), extra_(w.extra), hatKante_(w.hatKante), gesehen_(w.gesehen),
        plaene_(w.plaene), laeufe_(w.laeufe) {
    Vorbereiten(text);
  }

  void Baue();

 private:

  void Vorbereiten(std::u16string_view text);
  void Absatz(int m, int inhaltEnde, int absatzEnde);
  void Messe(int von, int bis);
  // A run ends where font, section or level changes. The result is at least i + 1, so loops that
  // step by it move on.
  int LaufEnde(int i, int bis) const {
    int j = i + 1;
    while (j < bis && schriftNr_[j] == schriftNr_[i] && abschnitt_[j] == abschnitt_[i] && stufe_[j] == stufe_[i]) ++j;
    return j;
  }
  int Zeilenende(int n, int ende, double raum) const;
  Zeilenmass Mass(int von, int bis) const;
  void Zeile(const Zeilenplan& plan, double ausrichtungsraum, TextZeile& zeile);
  std::span<const ShapedGlyph> Forme(const Lauf& l) {
    // The result is kept in the member because the returned span points into it; the span is good
    // until the next call of Forme. The lowest bit of the level is the direction, 1 for right to
    // left.
    geformt_ = schriften_[schriftNr_[l.anfang]]->Forme(std::span<const int>(cp_).subspan(l.anfang, l.ende - l.anfang),
                                                      stufe_[l.anfang] & 1);
    return *geformt_;
  }
  // Font units to layout units, with the size of the section but the units of the font actually
  // chosen: at size 16 and 1000 units per em an advance of 500 becomes 8.
  double Skala(int i) const {
    const auto& a = abschnitte_[abschnitt_[i]];
    return a.Groesse / schriften_[schriftNr_[i]]->get_EinheitenJeEm();
  }

  const TextFormatierer::Ersatzwahl& wahl_;
  bool rnl_;
  std::span<const TextAbschnitt> abschnitte_;
  TextAusrichtung ausrichtung_;
  const AbsatzForm& form_;
  bool umbrechen_;
  double maxBreite_;

  TextLayout& layout_;
  std::vector<int>& cp_;
  std::vector<int>& abschnitt_;
  std::vector<std::uint16_t>& schriftNr_;
  std::vector<SchriftPtr>& schriften_;
  std::vector<Umbruch>& umbruch_;
  std::vector<int>& stufe_;
  std::vector<double>& vorschub_;
  std::vector<double>& extra_;
  std::vector<std::uint8_t>& hatKante_;
  std::vector<std::uint8_t>& gesehen_;
  std::vector<Zeilenplan>& plaene_;
  std::vector<Lauf>& laeufe_;
  Formungsspeicher::GlyphenPtr geformt_;
  // The top of the next line to be placed; the total height at the end.
  double hoehe_ = 0;
};

void Satz::Vorbereiten(std::u16string_view text) {
  TextLayout& l = layout_;
  cp_.clear();
  schriften_.clear();
  plaene_.clear();
  l.Utf16Index.clear();
  // One entry more than there are units, so that the position after the text maps too. A letter, a
  // surrogate pair and a letter give 0, 1, 1, 2, 3 here and 0, 1, 3, 4 in Utf16Index.
  l.CodepunktVon.assign(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size();) {
    const Codepunkt c = LiesCodepunkt(text, i);
    for (std::uint32_t k = 0; k < c.laenge; ++k) l.CodepunktVon[i + k] = static_cast<int>(cp_.size());
    l.Utf16Index.push_back(static_cast<int>(i));
    cp_.push_back(static_cast<int>(c.wert));
    i += c.laenge;
  }
  const int n = static_cast<int>(cp_.size());
  l.Anzahl = n;
  l.CodepunktVon.back() = n;
  l.Utf16Index.push_back(static_cast<int>(text.size()));

  // The extra last entry stays 1: the end of the text is a cluster boundary.
  l.Graphemanfang.assign(n + 1, 1);
  unicode::Graphemgrenzen g;
  // The boundary finder carries state from one code point to the next, so it is fed all of them in
  // order.
  for (int i = 0; i < n; ++i) l.Graphemanfang[i] = g.Beginnt(static_cast<char32_t>(cp_[i]));

  abschnitt_.assign(n, 0);
  {
    std::size_t s = 0;
    // Wide enough that summing many int lengths does not overflow.
    long long ende = abschnitte_[0].Laenge;
    // A code point belongs to the section that holds its first UTF-16 unit. Empty sections are
    // stepped over: with lengths 2, 0 and 3, unit 2 falls into the third. Text beyond the last
    // section stays with that section.
    for (int i = 0; i < n; ++i) {
      while (s + 1 < abschnitte_.size() && ende <= l.Utf16Index[i]) ende += abschnitte_[++s].Laenge;
      abschnitt_[i] = static_cast<int>(s);
    }
  }

  umbruch_.assign(n, Umbruch{});
  Zeilenumbruch::Bestimme(cp_, umbruch_);

  schriftNr_.assign(n, 0);
  // Finds a font by identity or adds it; a linear search, as a text tends to need few fonts.
  auto nummer = [&](const SchriftPtr& s) {
    for (std::size_t k = 0; k < schriften_.size(); ++k)
      if (schriften_[k] == s) return static_cast<std::uint16_t>(k);
    schriften_.push_back(s);
    return static_cast<std::uint16_t>(schriften_.size() - 1);
  };
  // The chooser's answer for an ASCII code point, per section stretch: a line of Latin
  // text asks it a few dozen times instead of once per letter.
  std::array<std::int32_t, 128> ascii;
  ascii.fill(-1);
  for (int i = 0; i < n; ++i) {
    // The answer depends on the section's own font as well, so what was remembered does not carry
    // over into another section.
    if (i > 0 && abschnitt_[i] != abschnitt_[i - 1]) ascii.fill(-1);
    // Only the start of a cluster or of a section asks for a font; other code points inherit the
    // one before them.
    if (i == 0 || l.Graphemanfang[i] || abschnitt_[i] != abschnitt_[i - 1]) {
      const int c = cp_[i];
      if (c >= 0 && c < 128 && ascii[static_cast<std::size_t>(c)] >= 0) {
        schriftNr_[i] = static_cast<std::uint16_t>(ascii[static_cast<std::size_t>(c)]);
        continue;
      }
      const SchriftPtr& eigene = abschnitte_[abschnitt_[i]].Schrift;
      // No chooser, or no answer from it, leaves the section's own font.
      SchriftPtr s = wahl_ ? wahl_(c, eigene) : nullptr;
      schriftNr_[i] = nummer(s ? s : eigene);
      if (c >= 0 && c < 128) ascii[static_cast<std::size_t>(c)] = schriftNr_[i];
    } else {
      schriftNr_[i] = schriftNr_[i - 1];  // a cluster never changes font
    }
  }

  l.HarterUmbruch.assign(n, 0);
  for (int i = 0; i < n; ++i) l.HarterUmbruch[i] = Zeilenumbruch::IstHarterUmbruch(cp_[i]);
  stufe_.assign(n, 0);
  vorschub_.assign(n, 0);
  extra_.assign(n, 0);
  // Cleared for the whole text, since the first edge written for a code point replaces its value
  // and later ones only widen it.
  hatKante_.assign(n, 0);
  l.LinkeKante.assign(n, 0);
  l.RechteKante.assign(n, 0);
  l.RechtsNachLinksFlags.assign(n, 0);
}

// Sums the advances per code point in logical order. The levels must be set first, because they
// divide the runs and give the shaping direction. The whole advance of a cluster lands on the code
// point its glyphs name: if "fi" becomes one glyph of cluster 0, f gets its width and i stays 0.
void Satz::Messe(int von, int bis) {
  for (int i = von; i < bis;) {
    const Lauf lauf{i, LaufEnde(i, bis)};
    const auto& a = abschnitte_[abschnitt_[i]];
    if (a.IstObjekt()) {
      for (int k = lauf.anfang; k < lauf.ende; ++k) vorschub_[k] = a.ObjektBreite;
    } else {
      const double skala = Skala(i);
      const int laenge = lauf.ende - lauf.anfang;
      // Cluster counts from the start of the run, not of the text.
      for (const ShapedGlyph& gl : Forme(lauf))
        if (gl.Cluster >= 0 && gl.Cluster < laenge) vorschub_[lauf.anfang + gl.Cluster] += gl.XAdvance * skala;
    }
    i = lauf.ende;
  }
}

// Finds where the line that starts at n ends, for the given room. With advances of 10 and room for
// 20, "ab cd" goes over at c, as the space may hang out, and the line ends at 3, after the space.
int Satz::Zeilenende(int n, int ende, double raum) const {
  if (n >= ende) return ende;
  double summe = 0;
  int kandidat = -1, ueber = -1;
  for (int i = n; i < ende; ++i) {
    summe += vorschub_[i];
    // The first code point is kept however wide it is, and whitespace does not overflow since it
    // can hang at the line's end.
    if (i > n && summe > raum + Toleranz && !Zeilenumbruch::IstLeerraum(cp_[i])) {
      ueber = i;
      break;
    }
    // Noted after the overflow test, so a candidate lies at or before the code point that went
    // over.
    if (umbruch_[i] == Umbruch::Erlaubt) kandidat = i + 1;
  }
  if (ueber < 0) return ende;
  if (kandidat > n) return kandidat;
  // No permitted break fits: the word is cut at the last cluster boundary that does.
  for (int k = ueber; k > n; --k)
    if (layout_.Graphemanfang[k]) return k;
  // Even the first cluster is too wide. It is taken whole, so the line still advances and Absatz
  // does not loop forever.
  for (int k = n + 1; k < ende; ++k)
    if (layout_.Graphemanfang[k]) return k;
  return ende;
}

// Takes the height from the sections' own fonts; a substitute font chosen for single characters
// does not change it.
Zeilenmass Satz::Mass(int von, int bis) const {
  Zeilenmass m;
  auto nimm = [&](const TextAbschnitt& a) {
    const Schrift& s = *a.Schrift;
    // Half the line gap goes above and half below. With ascent 0.9, descent -0.2 and gap 0.1 at
    // size 20 the line gets 19 above and 5 below the baseline.
    const double halb = s.get_Zeilenabstand() / 2;
    double auf = std::max((halb + s.get_Aufstieg()) * a.Groesse, 0.0);
    if (a.IstObjekt()) auf = std::max(auf, a.ObjektHoehe);
    m.aufstieg = std::max(m.aufstieg, auf);
    m.abstieg = std::max(m.abstieg, (halb - s.get_Abstieg()) * a.Groesse);
  };
  if (von >= bis) {
    // Only a line with nothing in it gets here: the one after a final hard break takes the last
    // code point's section, an empty text the first section.
    nimm(abschnitte_[layout_.Anzahl > 0 ? abschnitt_[layout_.Anzahl - 1] : 0]);
  } else {
    // Sections come in stretches; a section met again only repeats a maximum.
    int vorher = -1;
    for (int i = von; i < bis; ++i)
      if (abschnitt_[i] != vorher) nimm(abschnitte_[vorher = abschnitt_[i]]);
  }
  if (const double h = form_.Zeilenhoehe; h > 0) {
    const double d = h - (m.aufstieg + m.abstieg);
    // The difference is shared evenly above and below: 19 and 5 with a height of 30 become 22 and
    // 8. A height smaller than the fonts' applies only when forced.
    if (d >= 0 || form_.ZeilenhoeheErzwingen) {
      m.aufstieg += d / 2;
      m.abstieg += d / 2;
    }
  }
  return m;
}

// Plans the lines of one paragraph: content [m, inhaltEnde), then its hard break up to absatzEnde.
// An empty paragraph still gets one line, which is why the loop tests at its end.
void Satz::Absatz(int m, int inhaltEnde, int absatzEnde) {
  const std::span<const int> inhalt = std::span<const int>(cp_).subspan(m, inhaltEnde - m);
  int ebene = 0;
  const bool links = !rnl_ && NurLinksLaeufig(inhalt);
  // A formatter set to right to left fixes level 1; otherwise the first strong character decides,
  // and the shortcut for purely left-to-right text stays at 0.
  if (rnl_) ebene = 1;
  else if (!inhalt.empty() && !links) ebene = BidiAlgorithm::FirstStrongLevel(inhalt, 0, static_cast<int>(inhalt.size()));
  if (links) {
    std::fill(stufe_.begin() + m, stufe_.begin() + inhaltEnde, 0);
  } else if (!inhalt.empty()) {
    const BidiResult b = BidiAlgorithm::Resolve(inhalt, ebene);
    for (int i = m; i < inhaltEnde; ++i) stufe_[i] = b.Levels[i - m];
  }
  for (int i = inhaltEnde; i < absatzEnde; ++i) stufe_[i] = ebene;
  // After the levels, which it reads. The hard break is not measured and keeps advance 0.
  Messe(m, inhaltEnde);

  int n = m;
  do {
    Zeilenplan p{};
    // The first line of the whole layout, not of each paragraph.
    const bool erste = plaene_.empty();
    // In a right-to-left line the indent is made by the smaller room alone: the line aligns to the
    // right edge of that room, which lies the indent further in.
    p.ursprung = erste && ebene == 0 ? form_.Einzug : 0;
    p.raum = erste ? maxBreite_ - form_.Einzug : maxBreite_;
    p.start = n;
    // An indent wider than the limit leaves room 0, not a negative one.
    p.ende = Zeilenende(n, inhaltEnde, umbrechen_ ? std::max(p.raum, 0.0) : Unendlich);
    p.sichtbar = p.ende;
    while (p.sichtbar > n && Zeilenumbruch::IstLeerraum(cp_[p.sichtbar - 1])) --p.sichtbar;
    p.breite = 0;
    for (int i = n; i < p.sichtbar; ++i) p.breite += vorschub_[i];
    p.letzter = p.ende == inhaltEnde ? absatzEnde : p.ende;
    // Trailing whitespace goes back to the paragraph's level, so it ends up at the line's end in
    // reading direction. Its advances are measured already and stay.
    for (int i = p.sichtbar; i < p.letzter; ++i) stufe_[i] = ebene;  // L1
    p.mass = Mass(p.start, p.letzter);
    // Only a line broken for lack of room may be justified.
    p.umbrochen = p.ende < inhaltEnde;
    p.rnl = ebene == 1;
    p.absatzStufe = ebene;
    plaene_.push_back(p);
    n = p.ende;
  } while (n < inhaltEnde);
}

// Places one planned line: alignment, visual order of the runs, glyphs, caret edges. Everything is
// computed from x = 0 and the edges are moved to the line's origin at the end. Lines must come in
// order from the top, as each adds its height to hoehe_.
void Satz::Zeile(const Zeilenplan& p, double ausrichtungsraum, TextZeile& zeile) {
  TextLayout& l = layout_;
  double breite = p.breite;
  // Negative when a single cluster is wider than the room; a right-aligned line then sticks out on
  // the left.
  const double f = ausrichtungsraum - breite;
  double versatz = 0;
  auto anfang = [&] { return p.rnl ? f : 0.0; };
  switch (ausrichtung_) {
    case TextAusrichtung::Links: versatz = 0; break;
    case TextAusrichtung::Mitte: versatz = f / 2; break;
    case TextAusrichtung::Rechts: versatz = f; break;
    case TextAusrichtung::Anfang: versatz = anfang(); break;
    case TextAusrichtung::Ende: versatz = p.rnl ? 0 : f; break;
    case TextAusrichtung::Blocksatz: {
      int k = 0;
      for (int i = p.start; i < p.sichtbar; ++i) k += Zeilenumbruch::IstLeerraum(cp_[i]);
      if (p.umbrochen && f > Toleranz && k >= 1) {
        // The free space is split evenly over the visible whitespace: 12 left over and 3 spaces
        // give 4 each. It is only noted here and added when the glyphs are placed.
        for (int i = p.start; i < p.sichtbar; ++i)
          if (Zeilenumbruch::IstLeerraum(cp_[i])) extra_[i] = f / k;
        breite = ausrichtungsraum;
      } else {
        versatz = anfang();
      }
      break;
    }
    default: versatz = 0;
  }
  const double ursprung = p.ursprung + versatz;

  // Logical runs of the visible part, then L2 on whole runs.
  std::vector<Lauf>& laeufe = laeufe_;
  laeufe.clear();
  for (int i = p.start; i < p.sichtbar;) {
    laeufe.push_back({i, LaufEnde(i, p.sichtbar)});
    i = laeufe.back().ende;
  }
  if (!laeufe.empty()) {
    // Without an odd level the lower bound stays 127, above the levels in use, and nothing is
    // reversed.
    int hoechste = 0, niedrigsteUngerade = 127;
    for (const Lauf& r : laeufe) {
      hoechste = std::max(hoechste, stufe_[r.anfang]);
      if (stufe_[r.anfang] & 1) niedrigsteUngerade = std::min(niedrigsteUngerade, stufe_[r.anfang]);
    }
    // From the highest level down, each stretch at or above the level is reversed. Runs A, B, C, D
    // with levels 0, 1, 2, 1 end as A, D, C, B. Glyphs inside a run are not touched; they are
    // placed from left to right as Forme returns them.
    for (int s = hoechste; s >= niedrigsteUngerade; --s)
      for (std::size_t i = 0; i < laeufe.size();) {
        if (stufe_[laeufe[i].anfang] < s) {
          ++i;
          continue;
        }
        std::size_t j = i;
        while (j < laeufe.size() && stufe_[laeufe[j].anfang] >= s) ++j;
        std::reverse(laeufe.begin() + static_cast<std::ptrdiff_t>(i), laeufe.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
      }
  }

  // Several glyphs of one cluster share a code point, so its box grows to enclose them all.
  auto kante = [&](int c, double links, double rechts) {
    if (!hatKante_[c]) {
      l.LinkeKante[c] = links;
      l.RechteKante[c] = rechts;
      hatKante_[c] = 1;
    } else {
      l.LinkeKante[c] = std::min(l.LinkeKante[c], links);
      l.RechteKante[c] = std::max(l.RechteKante[c], rechts);
    }
  };
  double x = 0;
  std::size_t laufNr = 0;
  for (const Lauf& r : laeufe) {
    const auto& a = abschnitte_[abschnitt_[r.anfang]];
    // Runs left in the target from an earlier layout are emptied and filled again, which keeps
    // their storage.
    if (laufNr == zeile.Laeufe.size()) zeile.Laeufe.emplace_back();
    GlyphenLauf& g = zeile.Laeufe[laufNr++];
    g.Leere();
    g.Schrift = schriften_[schriftNr_[r.anfang]];
    g.Groesse = a.Groesse;
    g.Kennung = a.Kennung;
    g.X = x;
    if (a.IstObjekt()) {
      for (int c = r.anfang; c < r.ende; ++c) {
        kante(c, x + g.Breite, x + g.Breite + a.ObjektBreite);
        g.Breite += a.ObjektBreite;
      }
    } else {
      const double skala = Skala(r.anfang);
      const int laenge = r.ende - r.anfang;
      std::vector<std::uint8_t>& gesehen = gesehen_;
      gesehen.assign(static_cast<std::size_t>(laenge), 0);
      double stift = 0;
      const auto glyphen = Forme(r);
      g.Glyphen.reserve(glyphen.size());
      g.Positionen.reserve(glyphen.size());
      g.Cluster.reserve(glyphen.size());
      for (const ShapedGlyph& gl : glyphen) {
        // Keeps a cluster index outside the run from reaching beyond the arrays.
        const int k = std::clamp(gl.Cluster, 0, laenge - 1);
        const int c = r.anfang + k;
        double vor = gl.XAdvance * skala;
        // Justification space is added once per cluster, even if it has several glyphs.
        if (!gesehen[k]) {
          vor += extra_[c];
          gesehen[k] = 1;
        }
        g.Glyphen.push_back(gl.Glyph);
        // Offsets move the glyph but not the pen. The sign of y turns because the font counts up
        // and the layout down.
        g.Positionen.push_back({stift + gl.XOffset * skala, -gl.YOffset * skala});
        g.Cluster.push_back(c);
        kante(c, x + stift, x + stift + vor);
        stift += vor;
      }
      g.Breite = stift;
    }
    x += g.Breite;
  }
  // Drops runs left over from a target line that had more of them.
  zeile.Laeufe.resize(laufNr);
  const double gesamt = x;

  // Caret edges of the visible code points without glyphs of their own: the rest of a
  // cluster shares its first code point's width in reading order.
  for (int i = p.start; i < p.sichtbar;) {
    if (hatKante_[i]) {
      int j = i + 1;
      while (j < p.sichtbar && !hatKante_[j]) ++j;
      const int teile = j - i;
      // A box 12 wide over three code points gives 0 to 4, 4 to 8 and 8 to 12; in a right-to-left
      // run the first code point gets the rightmost part.
      if (teile > 1) {
        const double links = l.LinkeKante[i], w = (l.RechteKante[i] - links) / teile;
        const bool rueckwaerts = stufe_[i] & 1;
        for (int k = 0; k < teile; ++k) {
          const int t = rueckwaerts ? teile - 1 - k : k;
          l.LinkeKante[i + k] = links + t * w;
          l.RechteKante[i + k] = links + (t + 1) * w;
        }
      }
      i = j;
    } else {
      // No glyph to share with: a box of no width, at the line's start or at the reading end of
      // the code point before.
      const double stelle = i == p.start ? (p.rnl ? gesamt : 0.0)
                                         : ((stufe_[i - 1] & 1) ? l.LinkeKante[i - 1] : l.RechteKante[i - 1]);
      l.LinkeKante[i] = l.RechteKante[i] = stelle;
      ++i;
    }
  }
  // Trailing whitespace and break characters: boxes beyond the text's end in reading
  // direction, as wide as their advance (hard breaks 0).
  double stelle = p.rnl ? 0 : gesamt;
  for (int i = p.sichtbar; i < p.letzter; ++i) {
    const double w = l.HarterUmbruch[i] ? 0 : vorschub_[i];
    if (p.rnl) {
      l.LinkeKante[i] = stelle - w;
      l.RechteKante[i] = stelle;
      stelle -= w;
    } else {
      l.LinkeKante[i] = stelle;
      l.RechteKante[i] = stelle + w;
      stelle += w;
    }
  }
  // Comes last, as the steps above still compare and divide edges relative to the line.
  for (int i = p.start; i < p.letzter; ++i) {
    l.LinkeKante[i] += ursprung;
    l.RechteKante[i] += ursprung;
    l.RechtsNachLinksFlags[i] = stufe_[i] & 1;
  }

  zeile.X = ursprung;
  zeile.Y = hoehe_;
  zeile.Grundlinie = hoehe_ + p.mass.aufstieg;
  zeile.Hoehe = p.mass.aufstieg + p.mass.abstieg;
  zeile.Breite = breite;
  zeile.Start = p.start;
  // Includes trailing whitespace and the hard break, so the lines together cover the text without
  // gaps.
  zeile.Laenge = p.letzter - p.start;
  zeile.RechtsNachLinks = p.rnl;
  hoehe_ += zeile.Hoehe;
}

void Satz::Baue() {
  const int n = layout_.Anzahl;
  for (int m = 0;;) {
    int e = m;
    while (e < n && !layout_.HarterUmbruch[e]) ++e;
    int ende = e;
    // A carriage return with a line feed after it is one break, not two.
    if (e < n) ende = (cp_[e] == '\r' && e + 1 < n && cp_[e + 1] == '\n') ? e + 2 : e + 1;
    Absatz(m, e, ende);
    // Reached only by a paragraph without a hard break. A text that ends in one therefore goes
    // round once more and gets an empty last line.
    if (e >= n) break;
    m = ende;
  }

  double layoutBreite = 0;
  for (std::size_t k = 0; k < plaene_.size(); ++k)
    layoutBreite = std::max(layoutBreite, plaene_[k].breite + (k == 0 ? form_.Einzug : 0));

  // Lines already in the target are kept and refilled, so formatting into the same layout again
  // saves allocations.
  layout_.Zeilen.resize(plaene_.size());
  double breite = 0;
  for (std::size_t k = 0; k < plaene_.size(); ++k) {
    const double einzug = k == 0 ? form_.Einzug : 0;
    // Without a width limit the widest line, indent included, serves as the room for aligning the
    // others.
    const double raum = umbrechen_ ? plaene_[k].raum : layoutBreite - einzug;
    Zeile(plaene_[k], raum, layout_.Zeilen[k]);
    breite = std::max(breite, layout_.Zeilen[k].Breite + einzug);
  }
  layout_.Breite = breite;
  layout_.Hoehe = hoehe_;
}

}  // namespace

std::string_view NameVon(TextAusrichtung a) {
  switch (a) {
    case TextAusrichtung::Links: return "Links";
    case TextAusrichtung::Mitte: return "Mitte";
    case TextAusrichtung::Rechts: return "Rechts";
    case TextAusrichtung::Anfang: return "Anfang";
    case TextAusrichtung::Ende: return "Ende";
    case TextAusrichtung::Blocksatz: return "Blocksatz";
  }
  // For a number cast to the enumeration that has no name.
  return "?";
}

bool TextAbschnitt::operator==(const TextAbschnitt& o) const noexcept {
  // Plain comparison would make every text section differ from itself, as its object width is NaN.
  auto gleich = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  return Laenge == o.Laenge && Schrift == o.Schrift && gleich(Groesse, o.Groesse) && Kennung == o.Kennung &&
         gleich(ObjektBreite, o.ObjektBreite) && gleich(ObjektHoehe, o.ObjektHoehe);
}

std::string TextAbschnitt::ToString() const {
  return Druckform("TextAbschnitt")
      .Feld("Laenge", Laenge)
      .Feld("Schrift", Schrift ? Schrift->get_Familie() : std::string())
      .Feld("Groesse", Groesse)
      .Feld("Kennung", Kennung)
      .Feld("ObjektBreite", ObjektBreite)
      .Feld("ObjektHoehe", ObjektHoehe)
      .Feld("IstObjekt", IstObjekt())
      .Fertig();
}

TextFormatierer::TextFormatierer(std::shared_ptr<Schriftbibliothek> bibliothek, bool rechtsNachLinks)
    : bibliothek_(std::move(bibliothek)), rechtsNachLinks_(rechtsNachLinks) {
  // The chooser holds a plain pointer; the bibliothek_ member keeps the library alive for it.
  // Without a library the chooser stays empty and each section keeps its own font.
  if (bibliothek_)
    wahl_ = [b = bibliothek_.get()](int c, const SchriftPtr& eigene) { return b->FuerZeichen(c, eigene); };
}

TextLayout TextFormatierer::Formatiere(std::u16string_view text, const SchriftPtr& schrift,
                                       TextAusrichtung ausrichtung, double groesse, double maxBreite) const {
  TextLayout l;
  Formatiere(text, schrift, ausrichtung, groesse, maxBreite, l);
  return l;
}

TextLayout TextFormatierer::Formatiere(std::u16string_view text, std::span<const TextAbschnitt> abschnitte,
                                       TextAusrichtung ausrichtung, const AbsatzForm& form, double maxBreite) const {
  TextLayout l;
  Formatiere(text, abschnitte, ausrichtung, form, maxBreite, l);
  return l;
}

void TextFormatierer::Formatiere(std::u16string_view text, const SchriftPtr& schrift, TextAusrichtung ausrichtung,
                                 double groesse, double maxBreite, TextLayout& ziel) const {
  // Checked here as well so that the error names this overload's parameter and not "abschnitte".
  if (!schrift) throw NullArgumentFehler("schrift");
  if (!GroesseGueltig(groesse)) Bereich("groesse", groesse, "Die Grösse muss grösser als 0 und höchstens 1e6 sein.");
  // One section over the whole text; the object width left at its default NaN makes it text.
  const TextAbschnitt ganz{static_cast<int>(text.size()), schrift, groesse, 0};
  Formatiere(text, std::span<const TextAbschnitt>(&ganz, 1), ausrichtung, AbsatzForm{}, maxBreite, ziel);
}

void TextFormatierer::Formatiere(std::u16string_view text, std::span<const TextAbschnitt> abschnitte,
                                 TextAusrichtung ausrichtung, const AbsatzForm& form, double maxBreite,
                                 TextLayout& ziel) const {
  // All argument checks come before the target is touched, so a refused call leaves the earlier
  // layout in it.
  if (!std::isfinite(form.Einzug)) Bereich("form", form.Einzug, "Der Einzug muss endlich sein.");
  if (!(form.Zeilenhoehe >= 0) || form.Zeilenhoehe > HoechsteGroesse)
    Bereich("form", form.Zeilenhoehe, "Die Zeilenhöhe muss 0 (aus der Schrift) bis 1e6 sein.");
  PruefeAbschnitte(abschnitte);
  if (std::isnan(maxBreite)) Bereich("maxBreite", maxBreite, "Die Breite darf nicht NaN sein.");
  // Must outlive the Satz, which works in its arrays; it is released on an exception too.
  const Bankplatz bank;
  try {
    Satz(*bank, ziel, wahl_, rechtsNachLinks_, text, abschnitte, ausrichtung, form, maxBreite).Baue();
  } catch (...) {
    // A half-made layout is no layout.
    ziel = TextLayout{};
    throw;
  }
}

}  // namespace ostrel::text
