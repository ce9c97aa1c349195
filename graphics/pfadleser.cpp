/*
 * Turns path data text into a PathGeometry in one pass from left to right. Lauf reads the optional
 * fill rule prefix, then letter after letter; Befehl checks the letter against the figure state
 * and repeats Gruppe while numbers follow; Gruppe reads the operands and appends to the
 * PathBuilder, with Bogen turning arcs into cubics. They share pos_, and the current point and
 * last control point carry over from group to group. The first error is kept with its position and
 * ends the parse; Lies hands it out as text, and Parse throws it.
 */
#include "graphics/pfadleser.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::graphics {

namespace {

bool IstZiffer(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }
bool Endlich(Point p) noexcept { return std::isfinite(p.X) && std::isfinite(p.Y); }

// from_chars reports underflow and overflow alike. Out of range means the magnitude's
// decimal exponent is far below or far above zero, so its sign tells which: the
// position of the first significant digit plus the written exponent.
bool IstUnterlauf(std::string_view zahl) {
  // In 0.001e-400 two zeros stand between the point and the 1, so stellen is -3 and the sum -403:
  // underflow. In 123e400 stellen is 2 and the sum 402: overflow.
  std::size_t i = 0;
  std::int64_t stellen = 0;  // decimal exponent of the first significant digit, before the written one
  bool vorKomma = true, gefunden = false;
  std::int64_t fuehrend = 0;
  for (; i < zahl.size() && zahl[i] != 'e' && zahl[i] != 'E'; ++i) {
    const char c = zahl[i];
    if (c == '.') {
      vorKomma = false;
      continue;
    }
    if (c < '0' || c > '9') continue;
    if (!gefunden && c == '0') {
      if (!vorKomma) ++fuehrend;
      continue;
    }
    if (!gefunden) {
      gefunden = true;
      stellen = vorKomma ? 0 : -(fuehrend + 1);
    } else if (vorKomma) {
      ++stellen;
    }
  }
  // Nothing but zeros cannot be too large, so it counts with the small values.
  if (!gefunden) return true;
  std::int64_t exponent = 0;
  bool negativ = false;
  if (i < zahl.size()) {
    ++i;
    if (i < zahl.size() && (zahl[i] == '+' || zahl[i] == '-')) negativ = zahl[i++] == '-';
    // The cap keeps a long run of exponent digits from overflowing the integer; only the sign of
    // the final sum matters.
    for (; i < zahl.size(); ++i) exponent = std::min<std::int64_t>(exponent * 10 + (zahl[i] - '0'), 1'000'000'000'000);
  }
  return stellen + (negativ ? -exponent : exponent) < 0;
}

}  // namespace

// Writes fehler only when it returns null. The length is checked first, so an oversized text is
// refused before the builder reserves memory.
EigeneGeometriePtr Pfadleser::Lies(std::u16string_view text, std::string& fehler) {
  if (text.size() > HoechstensZeichen) {
    fehler = "Pfad zu lang (" + std::to_string(text.size()) + " Zeichen, erlaubt " +
             std::to_string(HoechstensZeichen) + "); Stelle 0.";
    return nullptr;
  }
  Pfadleser leser(text);
  // A number takes at least two characters with its separator: reserving for a
  // sixteenth of the text saves most regrowing without holding much unused memory.
  leser.bauer_.Reserviere(text.size() / 16, text.size() / 16);
  EigeneGeometriePtr g = leser.Lauf();
  if (g) return g;
  fehler = leser.fehler_ ? *leser.fehler_ : "Ungültiger Pfad.";
  return nullptr;
}

void Pfadleser::Fehler(std::string_view meldung, std::size_t stelle) {
  if (fehler_) return;  // only the first error of a parse counts
  fehler_ = std::string(meldung) + "; Stelle " + std::to_string(stelle) + ".";
}

void Pfadleser::Leerraum() noexcept {
  while (!AmEnde()) {
    const char16_t c = text_[pos_];
    // Tab, line feed, form feed, carriage return and space are skipped; other characters, the
    // vertical tab (11) included, end the run.
    if (c != 9 && c != 10 && c != 12 && c != 13 && c != 32) return;
    ++pos_;
  }
}

bool Pfadleser::BeginntZahl() const noexcept {
  if (AmEnde()) return false;
  const char16_t c = text_[pos_];
  return IstZiffer(c) || c == u'+' || c == u'-' || c == u'.';
}

// Reads one number and the separator after it. A sign or a second point ends the number, so "1-2"
// gives 1 and -2, and "1.5.5" gives 1.5 and .5. Example: 1.25e1 collects mantisse 125 with two
// decimals, zehner becomes -2 + 1 = -1, and the result is 125 / 10 = 12.5. Without a single digit
// pos_ stays where it was.
bool Pfadleser::Zahl(double& wert) {
  const std::size_t anfang = pos_;
  std::size_t i = pos_;
  const std::size_t n = text_.size();
  const char16_t* t = text_.data();
  const bool negativ = i < n && t[i] == u'-';
  if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
  const std::size_t ziffernAnfang = i;
  // The digits are gathered while scanning: most numbers of path data then convert
  // exactly without a second pass (see below). Past 19 digits the mantissa could
  // overflow, and from_chars takes over.
  std::uint64_t mantisse = 0;
  std::size_t ziffern = 0, nachKomma = 0;
  for (; i < n && IstZiffer(t[i]); ++i, ++ziffern) mantisse = mantisse * 10 + static_cast<unsigned>(t[i] - u'0');
  if (i < n && t[i] == u'.') {
    ++i;
    for (; i < n && IstZiffer(t[i]); ++i, ++nachKomma)
      mantisse = mantisse * 10 + static_cast<unsigned>(t[i] - u'0');
    ziffern += nachKomma;
  }
  // Nineteen nines still fit into 64 bits. A longer mantissa may have wrapped by now, so it must
  // not be used below. Leading zeros count too, which merely sends such a number to from_chars.
  const bool zuViele = ziffern > 19;
  std::int64_t zehner = -static_cast<std::int64_t>(nachKomma);
  if (ziffern == 0) {
    Fehler("Zahl erwartet", anfang);
    return false;
  }
  // The exponent is taken only if a digit follows. Otherwise pos_ stays on the "e", which Lauf or
  // the next operand then refuses.
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    std::size_t j = i + 1;
    const bool minus = j < n && t[j] == u'-';
    if (j < n && (t[j] == u'+' || t[j] == u'-')) ++j;
    if (j < n && IstZiffer(t[j])) {
      std::int64_t exponent = 0;
      for (; j < n && IstZiffer(t[j]); ++j) exponent = std::min<std::int64_t>(exponent * 10 + (t[j] - u'0'), 1'000'000'000);
      zehner += minus ? -exponent : exponent;
      i = j;
    }
  }
  pos_ = i;
  // Clinger's fast path: a mantissa below 2^53 and a power of ten up to 10^22 are both
  // exact doubles, so one correctly rounded multiplication or division is the correctly
  // rounded value. Everything else goes through from_chars.
  static constexpr double zehnHoch[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!zuViele && mantisse < (std::uint64_t(1) << 53) && zehner >= -22 && zehner <= 22) {
    const double m = static_cast<double>(mantisse);
    wert = zehner < 0 ? m / zehnHoch[-zehner] : m * zehnHoch[zehner];
  } else if (!Umwandeln(ziffernAnfang, i, wert)) {
    Fehler("Zahl ausserhalb des Bereichs", anfang);
    return false;
  }
  if (negativ) wert = -wert;
  Trenner();
  return true;
}

// Converts the slice without its sign, which Zahl applies afterwards. The stack buffer covers up
// to 128 characters; only longer numbers allocate. Overflow returns false and becomes a range
// error in Zahl.
bool Pfadleser::Umwandeln(std::size_t von, std::size_t bis, double& wert) const {
  // The slice is ASCII by construction; from_chars takes no leading "+".
  const std::size_t laenge = bis - von;
  char puffer[128];
  std::string lang;
  char* zeichen = puffer;
  if (laenge > sizeof puffer) {
    lang.resize(laenge);
    zeichen = lang.data();
  }
  for (std::size_t k = 0; k < laenge; ++k) zeichen[k] = static_cast<char>(text_[von + k]);
  const auto [ende, ec] = std::from_chars(zeichen, zeichen + laenge, wert);
  if (ec == std::errc::result_out_of_range && IstUnterlauf({zeichen, laenge})) {
    wert = 0;  // an underflow such as 1e-400 reads 0
    return true;
  }
  return ec == std::errc() && ende == zeichen + laenge && std::isfinite(wert);
}

// Accepts white space with at most one comma, and a comma must be followed by the start of a
// number: "1,,2" and a trailing comma are errors. The error is only recorded here; Zahl and Flagge
// still return true, which is why Befehl also looks at fehler_ after each group.
void Pfadleser::Trenner() {
  Leerraum();
  if (AmEnde() || text_[pos_] != u',') return;
  ++pos_;
  Leerraum();
  if (!BeginntZahl()) Fehler("Nach dem Komma fehlt eine Zahl", pos_);
}

// Takes exactly one character instead of calling Zahl, because flags may be written without
// separators: in "a5 5 0 0110 4" the flags are 0 and 1, and the end point is 10, 4.
bool Pfadleser::Flagge(bool& wert) {
  if (AmEnde() || (text_[pos_] != u'0' && text_[pos_] != u'1')) {
    Fehler("Bogenflagge 0 oder 1 erwartet", pos_);
    return false;
  }
  wert = text_[pos_++] == u'1';
  Trenner();
  return true;
}

bool Pfadleser::Paar(Point& p) { return Zahl(p.X) && Zahl(p.Y); }

EigeneGeometriePtr Pfadleser::Lauf() {
  // Applies when there is no F prefix. A text with no commands yields a geometry without verbs,
  // not an error.
  FillRule regel = FillRule::Nonzero;
  Leerraum();
  if (!AmEnde() && (text_[pos_] == u'F' || text_[pos_] == u'f')) {
    ++pos_;
    Leerraum();
    if (AmEnde() || (text_[pos_] != u'0' && text_[pos_] != u'1')) {
      Fehler("Nach F muss 0 oder 1 stehen", pos_);
      return nullptr;
    }
    regel = text_[pos_++] == u'0' ? FillRule::EvenOdd : FillRule::Nonzero;
    Leerraum();
  }
  while (!AmEnde()) {
    const char16_t c = text_[pos_];
    const bool klein = c >= u'a' && c <= u'z';
    if (!klein && !(c >= u'A' && c <= u'Z')) {
      std::string zeichen;
      HaengeAn(zeichen, LiesCodepunkt(text_, pos_).wert);
      Fehler("Befehl erwartet, nicht „" + zeichen + "“", pos_);
      return nullptr;
    }
    ++pos_;
    Leerraum();
    if (!Befehl(klein ? char16_t(c - u'a' + u'A') : c, klein)) return nullptr;
  }
  EigeneGeometriePtr g = bauer_.Uebergib(regel);
  // Befehl checks only the current point and the stored control point. The first control point of
  // a C and the inner points of an arc are caught here, so the position reported is the end of the
  // text.
  for (const Point& p : g->get_Points())
    if (!Endlich(p)) {
      Fehler("Koordinate wird zu gross (nicht endlich)", pos_);
      return nullptr;
    }
  return g;
}

// Expects the letter in upper case, with relativ telling whether it was written small, and pos_
// already on the first operand. Letters outside the switch are refused here, so Gruppe sees only
// commands it knows.
bool Pfadleser::Befehl(char16_t befehl, bool relativ) {
  switch (befehl) {
    case u'A': case u'C': case u'H': case u'L': case u'M': case u'Q': case u'S': case u'T': case u'V': case u'Z':
      break;
    default: {
      const char buchstabe[] = {static_cast<char>(relativ ? befehl - u'A' + u'a' : befehl), 0};
      Fehler(std::string("Unbekannter Befehl „") + buchstabe + "“", pos_);
      return false;
    }
  }
  if (befehl == u'Z') {
    if (!offen_) {
      Fehler("Z ohne offene Teilfigur", pos_);
      return false;
    }
    bauer_.Close();
    // The current point returns to the figure's start, so a relative command after Z counts from
    // there. Setting vorher_ to Z keeps a following S or T from mirroring an old control point.
    aktuell_ = start_;
    offen_ = false;
    warZ_ = true;
    vorher_ = u'Z';
    return true;
  }
  if (befehl != u'M' && !offen_) {
    if (!warZ_) {
      Fehler("Der Pfad muss mit M beginnen", pos_);
      return false;
    }
    // Drawing may go on after Z without an M, but the builder demands an open figure. "M1 1 L5 1 Z
    // L3 3" therefore gets a second MoveTo to 1, 1 before its last line.
    bauer_.MoveTo(start_.X, start_.Y);
    offen_ = true;
  }
  bool erste = true;
  // Operands may repeat without the letter: "L1 2 3 4" draws two lines. Every successful group
  // consumes at least one number, so the loop comes to an end.
  do {
    const std::size_t anfang = pos_;
    // The first group of an M moves; its repetitions draw lines.
    if (!Gruppe(befehl == u'M' && !erste ? u'L' : befehl, relativ) || fehler_) return false;
    if (befehl == u'M' && erste) {
      start_ = aktuell_;
      offen_ = true;
    }
    // Checked after each group, before an infinite value can enter the sums of the next one, and
    // while anfang still names the group at fault.
    if (!Endlich(aktuell_) || !Endlich(kontrolle_)) {
      Fehler("Koordinate wird zu gross (nicht endlich)", anfang);
      return false;
    }
    // A repeated group counts as its own command: the second group of an S reflects
    // the first group's control point.
    vorher_ = befehl;
    erste = false;
  } while (BeginntZahl());
  warZ_ = false;
  return true;
}

// Reads one set of operands, appends its verb and moves the current point. The base is copied
// first, so all points of a relative group count from the group's start, not from one another; for
// absolute commands it is zero.
bool Pfadleser::Gruppe(char16_t befehl, bool relativ) {
  const Point basis = relativ ? aktuell_ : Point{};
  auto plus = [&basis](Point p) { return Point{basis.X + p.X, basis.Y + p.Y}; };
  // Mirrors the last control point at the current point: with the current point at 10, 0 and the
  // control point at 8, 3 the result is 12, -3. If the previous command was of another kind,
  // kontrolle_ is stale and the current point itself serves.
  auto gespiegelt = [this](bool passt) {
    return passt ? Point{2 * aktuell_.X - kontrolle_.X, 2 * aktuell_.Y - kontrolle_.Y} : aktuell_;
  };
  switch (befehl) {
    case u'M': {
      Point p;
      if (!Paar(p)) return false;
      aktuell_ = plus(p);
      bauer_.MoveTo(aktuell_.X, aktuell_.Y);
      return true;
    }
    case u'L': {
      Point p;
      if (!Paar(p)) return false;
      aktuell_ = plus(p);
      bauer_.LineTo(aktuell_.X, aktuell_.Y);
      return true;
    }
    // Only one coordinate changes; the other keeps its value, so "h5" at 10, 2 draws to 15, 2.
    case u'H':
    case u'V': {
      double w;
      if (!Zahl(w)) return false;
      (befehl == u'H' ? aktuell_.X : aktuell_.Y) = w + (relativ ? (befehl == u'H' ? aktuell_.X : aktuell_.Y) : 0);
      bauer_.LineTo(aktuell_.X, aktuell_.Y);
      return true;
    }
    case u'C':
    case u'S': {
      Point c1, c2, e;
      if (befehl == u'C' && !Paar(c1)) return false;
      if (!Paar(c2) || !Paar(e)) return false;
      c1 = befehl == u'C' ? plus(c1) : gespiegelt(vorher_ == u'C' || vorher_ == u'S');
      c2 = plus(c2);
      e = plus(e);
      bauer_.CubicTo(c1.X, c1.Y, c2.X, c2.Y, e.X, e.Y);
      aktuell_ = e;
      // For cubics the second control point is kept, the one next to the end, since a following S
      // continues the curve from there.
      kontrolle_ = c2;
      return true;
    }
    case u'Q':
    case u'T': {
      Point c, e;
      if (befehl == u'Q' && !Paar(c)) return false;
      if (!Paar(e)) return false;
      c = befehl == u'Q' ? plus(c) : gespiegelt(vorher_ == u'Q' || vorher_ == u'T');
      e = plus(e);
      bauer_.QuadraticTo(c.X, c.Y, e.X, e.Y);
      aktuell_ = e;
      kontrolle_ = c;
      return true;
    }
    case u'A': {
      double rx, ry, winkel;
      bool gross, positiv;
      Point e;
      if (!Zahl(rx) || !Zahl(ry) || !Zahl(winkel) || !Flagge(gross) || !Flagge(positiv) || !Paar(e)) return false;
      e = plus(e);
      // Bogen reads aktuell_ as the start of the arc, so the current point may move only after the
      // call. Negative radii count by their magnitude.
      Bogen(std::fabs(rx), std::fabs(ry), winkel, gross, positiv, e);
      aktuell_ = e;
      return true;
    }
  }
  return false;
}

// The endpoint-to-centre conversion of SVG 1.1 (implementation notes F.6.5 and F.6.6),
// then at most quarter-turn cubic pieces.
void Pfadleser::Bogen(double rx, double ry, double winkel, bool gross, bool positiv, Point ende) {
  // An arc back to its own start draws nothing, and one with a zero radius is a straight line;
  // this also keeps the divisions below away from zero radii.
  const Point a = aktuell_;
  if (ende == a) return;
  if (rx == 0 || ry == 0) {
    bauer_.LineTo(ende.X, ende.Y);
    return;
  }
  constexpr double pi = std::numbers::pi;
  const double phi = winkel * pi / 180, cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (a.X - ende.X) / 2, dy = (a.Y - ende.Y) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
  const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
  // Radii too small to span both ends grow just enough. With radius 1 and ends 4 apart, lambda is
  // 4 and the radius becomes 2.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double rx2 = rx * rx, ry2 = ry * ry;
  // After such growth the numerator is about zero and rounding can make it negative; the clamp
  // keeps the root real.
  double faktor = std::sqrt(std::max(0.0, (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / (rx2 * y1 * y1 + ry2 * x1 * x1)));
  // Two centres fit the same ends; the flags choose one. From 1, 0 to 0, 1 with radius 1 and the
  // small arc, positiv gives the centre 0, 0, and without it the centre is 1, 1.
  if (gross == positiv) faktor = -faktor;
  const double cx1 = faktor * rx * y1 / ry, cy1 = -faktor * ry * x1 / rx;
  const Point mitte{cosPhi * cx1 - sinPhi * cy1 + (a.X + ende.X) / 2, sinPhi * cx1 + cosPhi * cy1 + (a.Y + ende.Y) / 2};
  const double theta1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  const double theta2 = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
  double delta = theta2 - theta1;
  // The difference of two atan2 angles can have either sign; a full turn is added or taken off so
  // that the sweep runs the way the flag asks.
  if (positiv && delta < 0) delta += 2 * pi;
  if (!positiv && delta > 0) delta -= 2 * pi;
  // Must come before the cast to int below, which is undefined for a value that is not finite.
  if (!std::isfinite(faktor) || !Endlich(mitte) || !std::isfinite(delta)) {
    bauer_.LineTo(ende.X, ende.Y);
    return;
  }
  // The small deduction keeps a quarter turn that rounded slightly upward from becoming two
  // pieces; the minimum of 1 prevents a division by zero for a tiny sweep.
  const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / (pi / 2) - 1e-9)));
  // k is the handle length on the unit circle; for a quarter turn it is about 0.5523, as in
  // Kreiskonstante. It takes the sign of d, so the handles also point the right way for negative
  // sweeps.
  const double d = delta / n, k = 4.0 / 3.0 * std::tan(d / 4);
  auto punkt = [&](double x, double y) {
    return Point{mitte.X + cosPhi * x - sinPhi * y, mitte.Y + sinPhi * x + cosPhi * y};
  };
  for (int i = 0; i < n; ++i) {
    const double a1 = theta1 + i * d, a2 = a1 + d;
    const Point k1 = punkt(rx * (std::cos(a1) - k * std::sin(a1)), ry * (std::sin(a1) + k * std::cos(a1)));
    const Point k2 = punkt(rx * (std::cos(a2) + k * std::sin(a2)), ry * (std::sin(a2) - k * std::cos(a2)));
    // The last piece ends on the given point itself, so rounding leaves no gap to the next
    // command.
    const Point e = i == n - 1 ? ende : punkt(rx * std::cos(a2), ry * std::sin(a2));
    bauer_.CubicTo(k1.X, k1.Y, k2.X, k2.Y, e.X, e.Y);
  }
}

EigeneGeometriePtr PathGeometry::Parse(std::u16string_view daten) {
  std::string fehler;
  EigeneGeometriePtr g = Pfadleser::Lies(daten, fehler);
  if (!g) throw FormatFehler(fehler);
  return g;
}

}  // namespace ostrel::graphics
