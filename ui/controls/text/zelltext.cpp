/*
 * Keeps a short text in a reusable buffer, prepares it for the current font, shortens it to the
 * arranged width and draws it. SetzeText raises version_ on a real change; Bereite compares that
 * with vorbereitet_ and rebuilds either the glyph and position arrays or a formatted layout;
 * Kuerze decides how much fits, and OnRender draws what these steps left behind. A layout pass or
 * a direct call of Bereite must therefore come between a text change and drawing. The grid row and
 * column header register properties and override focus metadata.
 */
#include "ui/controls/text/zelltext.h"

#include <algorithm>
#include <cmath>

#include "base/unicode.h"
#include "fonts/truetype_font.h"
#include "text/schrift.h"
#include "text/text_formatierer.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/pfadkuerzung.h"

namespace ostrel::ui {

namespace {
constexpr double Unendlich = std::numeric_limits<double>::infinity();
// NaN equals NaN here, so a NaN width passed twice counts as unchanged, where a plain == would
// report a change.
bool GleichNaN(double a, double b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

// A change only redraws: the alignment moves the x that OnRender computes, not the measured size.
// Values outside 0 to 4 are refused, which also catches integers cast to the enum.
OstrelProperty<text::TextAusrichtung>* const Zelltext::TextAlignmentProperty =
    OstrelProperty<>::Register<Zelltext, text::TextAusrichtung>(
        u"TextAlignment",
        {.Standardwert = text::TextAusrichtung::Anfang,
         .Geaendert = [](OstrelObject& o, const text::TextAusrichtung&,
                         const text::TextAusrichtung&) { static_cast<Zelltext&>(o).InvalidateVisual(); },
         .Pruefe = [](const text::TextAusrichtung& a) { return static_cast<int>(a) >= 0 && static_cast<int>(a) <= 4; }});

Zelltext::Zelltext() = default;

// Each accepted unit is a whole character drawn as one glyph, which SetzeSchnell relies on.
// Combining marks, surrogates, the soft hyphen U+00AD and the zero-width and direction marks just
// below U+2010 lie outside the ranges and go to the formatter.
bool Zelltext::IstEinfach(char16_t c) noexcept {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F && c != 0xAD) || (c >= 0x2010 && c <= 0x2027) ||
         (c >= 0x20A0 && c <= 0x20CF);
}

// Reads at j and writes at i; while the converted input matches the buffer, nothing is written. At
// the first difference the buffer grows if needed, to the larger of twice its size and the wanted
// length, and the rest is copied. Shortening "abc" to "ab" writes nothing but still counts as a
// change, because i ends at 2 and not at the old 3.
void Zelltext::SetzeText(const char16_t* zeichen, std::int32_t anzahl) {
  PruefeZugriff();
  const std::int32_t alt = laenge_;
  const std::int32_t ziel = std::min(std::max(anzahl, 0), HoechsteLaenge);
  bool anders = false;
  std::int32_t i = 0, j = 0;
  while (i < HoechsteLaenge && j < anzahl) {
    char16_t c = zeichen[j];
    if (c == u'\r' && j + 1 < anzahl && zeichen[j + 1] == u'\n') ++j;
    ++j;
    // In the last free slot a high surrogate with more input behind it would lose its partner, so
    // the text ends one unit earlier, at 4,095.
    if (i == HoechsteLaenge - 1 && j < anzahl && c >= 0xD800 && c <= 0xDBFF) break;
    if (c == u'\t' || c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029) c = u' ';
    if (!anders) {
      if (i < alt && puffer_[static_cast<std::size_t>(i)] == c) {
        ++i;
        continue;
      }
      anders = true;
      if (static_cast<std::int32_t>(puffer_.size()) < ziel)
        puffer_.resize(static_cast<std::size_t>(
            std::min<std::int32_t>(HoechsteLaenge, std::max<std::int32_t>(2 * static_cast<std::int32_t>(puffer_.size()), ziel))));
    }
    puffer_[static_cast<std::size_t>(i++)] = c;
  }
  if (!anders && i == alt) return;
  laenge_ = i;
  ++version_;
  text_.reset();
  InvalidateMeasure();
  InvalidateVisual();
}

// Built on demand and kept until the next real change, when SetzeText destroys it; the returned
// reference is valid only until then.
const std::u16string& Zelltext::get_Text() const {
  if (!text_) text_.emplace(puffer_.data(), static_cast<std::size_t>(laenge_));
  return *text_;
}

void Zelltext::SchreibrichtungGeaendert() {
  vorbereitet_ = -1;
  InvalidateMeasure();
  InvalidateVisual();
}

// Unlimited width keeps the text from wrapping, and the alignment is fixed because OnRender places
// the line itself. Bereite has to set font, size and library first.
text::TextLayout Zelltext::Formatiere(std::u16string_view text) const {
  const text::TextFormatierer f(bibliothek_, GetValue(FlowDirectionProperty) == FlowDirection::RightToLeft);
  return f.Formatiere(text, schrift_, text::TextAusrichtung::Anfang, groesse_, Unendlich);
}

bool Zelltext::Bereite() {
  if (!schriftGueltig_) {
    gewaehlt_ = TextElement::LoeseSchrift(this);
    schriftGueltig_ = true;
  }
  const auto& schrift = gewaehlt_;
  if (!schrift) {
    schrift_.reset();
    layout_.reset();
    kurzLayout_.reset();
    auslassungLayout_.reset();
    vorbereitet_ = -1;
    return false;
  }
  const double groesse = TextElement::WirksameGroesse(this);
  auto bibliothek = TextElement::WirksameBibliothek(this);
  const bool gleich = schrift == schrift_ && groesse == groesse_ && bibliothek == bibliothek_;
  if (gleich && vorbereitet_ == static_cast<std::int64_t>(version_)) return true;
  // The ellipsis layout depends on font, size and library but not on the text, so it survives a
  // mere text change.
  if (!gleich) {
    auslassungLayout_.reset();
  }
  schrift_ = schrift;
  groesse_ = groesse;
  bibliothek_ = std::move(bibliothek);
  vorbereitet_ = static_cast<std::int64_t>(version_);
  // NaN matches no real width, so the next Kuerze decides afresh even when the cell keeps its
  // size.
  letzteBreite_ = std::numeric_limits<double>::quiet_NaN();
  gekuerzt_ = false;
  kurzLayout_.reset();
  const double a = schrift_->get_Aufstieg(), d = schrift_->get_Abstieg(), g = schrift_->get_Zeilenabstand();
  // Half the line gap goes above the text. The descent is subtracted, so it is expected to be
  // negative: a = 0.9, d = -0.2, g = 0.1 and size 10 give a baseline at 9.5 and a height of 12.
  grundlinie_ = (g / 2 + a) * groesse_;
  zeilenhoehe_ = (a - d + g) * groesse_;
  schnell_ = GetValue(FlowDirectionProperty) != FlowDirection::RightToLeft &&
             SetzeSchnell(groesse_ / schrift_->get_Font()->UnitsPerEm());
  if (schnell_) {
    layout_.reset();
  } else {
    layout_ = Formatiere(std::u16string_view(puffer_.data(), static_cast<std::size_t>(laenge_)));
    textbreite_ = layout_->Breite;
    zeilenhoehe_ = layout_->Hoehe;
  }
  InvalidateVisual();
  return true;
}

bool Zelltext::SetzeSchnell(double skala) {
  // One slot more than the text, since OnRender puts the ellipsis at index behalten_, which is 0
  // even for an empty text. The arrays and the run grow together to the same size.
  const auto n = static_cast<std::size_t>(laenge_) + 1;
  if (glyphen_.size() < n) {
    const auto neu = std::min<std::size_t>(HoechsteLaenge + 1, std::max(2 * glyphen_.size(), n));
    glyphen_.resize(neu);
    positionen_.resize(neu);
    lauf_ = std::make_shared<graphics::GlyphRun>(static_cast<std::int32_t>(neu));
  }
  const auto& font = *schrift_->get_Font();
  // Trailing spaces count in x but not in ohneLeer: "ab" and two spaces at 5 each give breite_ 20
  // and textbreite_ 10, so spaces at the end neither cause shortening nor shift the alignment.
  double x = 0, ohneLeer = 0;
  for (std::int32_t i = 0; i < laenge_; ++i) {
    const char16_t c = puffer_[static_cast<std::size_t>(i)];
    if (!IstEinfach(c)) return false;
    const auto glyph = font.Cmap().GlyphOderNull(c);
    if (glyph == 0) return false;
    glyphen_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(glyph);
    positionen_[static_cast<std::size_t>(i)] = {x, 0};
    x += font.AdvanceWidth(glyph) * skala;
    if (c != u' ') ohneLeer = x;
  }
  breite_ = x;
  textbreite_ = ohneLeer;
  // 0 means the font lacks the ellipsis; the text still takes the fast path and only the ellipsis
  // is formatted.
  auslassungGlyphe_ = static_cast<std::uint32_t>(font.Cmap().GlyphOderNull(Auslassung));
  auslassungGlyphBreite_ = auslassungGlyphe_ ? font.AdvanceWidth(static_cast<std::int32_t>(auslassungGlyphe_)) * skala : 0;
  return true;
}

double Zelltext::Auslassungsbreite() {
  if (schnell_ && auslassungGlyphe_) return auslassungGlyphBreite_;
  if (!auslassungLayout_) {
    auslassungLayout_ = Formatiere(std::u16string_view(&Auslassung, 1));
  }
  return auslassungLayout_->Breite;
}

void Zelltext::Kuerze(double w) {
  if (GleichNaN(w, letzteBreite_)) return;
  letzteBreite_ = w;
  const bool warGekuerzt = gekuerzt_;
  const auto warBehalten = behalten_;
  // Negated so that a NaN width counts as wide enough.
  if (!(w < textbreite_)) {
    gekuerzt_ = false;
    if (warGekuerzt) InvalidateVisual();
    return;
  }
  if (schnell_) {
    KuerzeSchnell(w);
    if (gekuerzt_ != warGekuerzt || behalten_ != warBehalten) InvalidateVisual();
  } else {
    KuerzeVoll(w);
    InvalidateVisual();
  }
}

// Keeps the longest prefix that fits with the ellipsis and does not end in a space. With "ab cd"
// at 5 each, an ellipsis of 6 and w = 22, two characters need 16 and fit, three end in a space and
// are skipped, four need 26 and stop the loop: behalten_ is 2. If nothing fits, the ellipsis
// stands alone.
void Zelltext::KuerzeSchnell(double w) {
  const double auslassung = Auslassungsbreite();
  gekuerzt_ = true;
  behalten_ = 0;
  behaltenBreite_ = 0;
  for (std::int32_t k = 1; k <= laenge_; ++k) {
    if (unicode::IstLeerraum(puffer_[static_cast<std::size_t>(k - 1)])) continue;
    const double e = k == laenge_ ? breite_ : positionen_[static_cast<std::size_t>(k)].X;
    if (w < e + auslassung) break;
    behalten_ = k;
    behaltenBreite_ = e;
  }
}

void Zelltext::KuerzeVoll(double w) {
  const std::u16string_view text(puffer_.data(), static_cast<std::size_t>(laenge_));
  std::u16string kandidat;
  // Set before the search, so that the ellipsis alone remains if no cut fits.
  kurzLayout_ = Formatiere(std::u16string_view(&Auslassung, 1));
  behalten_ = 0;
  Pfadkuerzung::LaengsterSchnitt(
      text,
      [&](int n) {
        std::size_t m = static_cast<std::size_t>(n);
        while (m > 0 && unicode::IstLeerraum(text[m - 1])) --m;
        kandidat.assign(text.substr(0, m));
        kandidat += Auslassung;
        auto l = Formatiere(kandidat);
        if (!(w >= l.Breite)) return false;
        kurzLayout_ = std::move(l);
        behalten_ = static_cast<std::int32_t>(m);
        return true;
      },
      32);
  gekuerzt_ = true;
  // This width already includes the ellipsis, unlike the one from KuerzeSchnell, so OnRender adds
  // the ellipsis only on the fast path.
  behaltenBreite_ = kurzLayout_->Breite;
}

graphics::Size Zelltext::MeasureOverride(double width, double) {
  if (!Bereite()) return {0, 0};
  return {std::min(textbreite_, width), zeilenhoehe_};
}

graphics::Size Zelltext::ArrangeOverride(double width, double height) {
  flaeche_ = {width, height};
  if (Bereite()) Kuerze(width);
  else gekuerzt_ = false;
  return {width, height};
}

void Zelltext::OnRender(DrawingContext& kontext) {
  // Arrays and layouts belong to the version they were prepared for; after a later SetzeText
  // laenge_ need not match them.
  if (!schrift_ || vorbereitet_ != static_cast<std::int64_t>(version_)) return;
  const auto pinsel = TextElement::WirksamerVordergrund(this);
  const double a = gekuerzt_ ? behaltenBreite_ + (schnell_ ? Auslassungsbreite() : 0) : textbreite_;
  const text::TextLayout* gezeichnet = schnell_ ? nullptr : (gekuerzt_ && kurzLayout_ ? &*kurzLayout_ : &*layout_);
  const bool rtl = gezeichnet && !gezeichnet->Zeilen.empty() && gezeichnet->Zeilen[0].RechtsNachLinks;
  const double breite = flaeche_.Width, hoehe = flaeche_.Height;
  double x = 0;
  switch (GetValue(TextAlignmentProperty)) {
    case text::TextAusrichtung::Mitte: x = (breite - a) / 2; break;
    case text::TextAusrichtung::Rechts: x = breite - a; break;
    case text::TextAusrichtung::Anfang: x = rtl ? breite - a : 0; break;
    case text::TextAusrichtung::Ende: x = rtl ? 0 : breite - a; break;
    default: break;
  }
  const double y = (hoehe - zeilenhoehe_) / 2;
  if (gezeichnet) {
    text::TextZeichner::DrawTextLayout(&kontext, pinsel, gezeichnet, x, y);
    return;
  }
  auto n = static_cast<std::size_t>(gekuerzt_ ? behalten_ : laenge_);
  const bool mitGlyphe = gekuerzt_ && auslassungGlyphe_;
  std::uint32_t altGlyph = 0;
  graphics::Point altPos{};
  if (mitGlyphe) {
    altGlyph = glyphen_[n];
    altPos = positionen_[n];
    glyphen_[n] = auslassungGlyphe_;
    positionen_[n] = {behaltenBreite_, 0};
    ++n;
  }
  lauf_->Setze(schrift_, std::span<const std::uint32_t>(glyphen_.data(), n),
               std::span<const graphics::Point>(positionen_.data(), n), groesse_, x, y + grundlinie_);
  // At another width KuerzeSchnell reads positionen_ again without Bereite rebuilding it, so the
  // slot lent to the ellipsis must get its own values back.
  if (mitGlyphe) {
    glyphen_[n - 1] = altGlyph;
    positionen_[n - 1] = altPos;
  }
  if (n > 0) kontext.DrawGlyphRun(pinsel, lauf_);
  if (gekuerzt_ && !auslassungGlyphe_ && auslassungLayout_ && !auslassungLayout_->Zeilen.empty()) {
    const auto& zeile = auslassungLayout_->Zeilen[0];
    // Each run keeps the glyph runs of the origins it was drawn at, so an unchanged
    // cell redraws its fallback "…" without making new ones.
    for (const auto& l : zeile.Laeufe)
      kontext.DrawGlyphRun(pinsel, l.AlsGlyphRun(x + behaltenBreite_ + zeile.X + l.X, y + zeile.Grundlinie));
  }
}

std::string_view NameVon(ListSortDirection r) noexcept {
  switch (r) {
    case ListSortDirection::Ascending: return "Ascending";
    case ListSortDirection::Descending: return "Descending";
  }
  return "?";
}

const OstrelPropertyKey<bool>* const DataGridRow::IsSelectedPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DataGridRow, bool>(u"IsSelected");
const OstrelPropertyKey<std::int32_t>* const DataGridRow::AlternationIndexPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DataGridRow, std::int32_t>(u"AlternationIndex");

DataGridRow::DataGridRow() {
  // The static initialiser runs on the first construction only, so the class-wide overrides are
  // not repeated for each row.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

const OstrelPropertyKey<std::optional<ListSortDirection>>* const DataGridColumnHeader::SortDirectionPropertyKey =
    OstrelProperty<>::RegisterReadOnly<DataGridColumnHeader, std::optional<ListSortDirection>>(
        u"SortDirection", {.Geaendert = [](OstrelObject& o, const std::optional<ListSortDirection>&,
                                           const std::optional<ListSortDirection>&) {
          static_cast<DataGridColumnHeader&>(o).InvalidateVisual();
        }});

DataGridColumnHeader::DataGridColumnHeader() {
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

}  // namespace ostrel::ui
