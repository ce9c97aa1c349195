#pragma once
// The contrast check of the gallery sheets: the light theme under a root whose resources
// map every brush key by its role to one of the eight colours of a system colour record.
// Every pixel inside a uniform 3 × 3 patch is then one of the eight (edges blend; the
// text button's accent wash is its computed colour), every text stands out from its
// fill, and every mark drawn as a fill stands out from the view it lies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/visual.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/core/resource_dictionary.h"
#include "ui/hosts/plattform_merkmale.h"
#include "ui/controls/theme_schluessel.h"
#include "ui/themes/fluent.h"

namespace ostrel::ui::test {

inline const Systemfarben& Kontrastfarben() {
  static const Systemfarben s{{0xFF, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0x1A, 0xEB, 0xFF},
                              {0xFF, 0x00, 0x00, 0x00}, {0xFF, 0x20, 0x20, 0x20}, {0xFF, 0xFF, 0xFF, 0xFF},
                              {0xFF, 0xFF, 0xFF, 0x00}, {0xFF, 0x3F, 0xF2, 0x3F}};
  return s;
}

inline graphics::Color Rolle(const std::u16string& n, const Systemfarben& s) {
  const auto hat = [&n](std::u16string_view t) { return n.find(t) != std::u16string::npos; };
  if (hat(u"Verweis")) return s.Verweis;
  // "Aus" as a suffix marks a disabled state; inside a name it is "Auswahl" or "Aussen".
  if (n.ends_with(u"Aus")) return s.TextAus;
  // Today's filled mark takes the window's colours swapped: it shows on the calendar's
  // surface, its number stays readable, and it is not taken for the selection.
  // The focus frame: a ring in the text colour around a gap in the window colour, seen
  // on every fill (on a highlight too, where a highlight-coloured ring would merge).
  if (hat(u"FokusAussen")) return s.FensterText;
  if (hat(u"FokusInnen")) return s.Fenster;
  if (hat(u"HeuteFlaeche")) return s.FensterText;
  if (hat(u"HeuteText")) return s.Fenster;
  // The days of a range being chosen are marked as the selection they become: the
  // highlight shows on the calendar's surface, which the plain fill rule below would give
  // the band too, and apart from the window and the day numbers on it.
  if (hat(u"KalenderBereichFlaeche")) return s.Hervorhebung;
  if (hat(u"AufAkzent") || (hat(u"Gewaehlt") && hat(u"Text")) || hat(u"AuswahlText")) return s.HervorhebungText;
  if (hat(u"Akzent") || hat(u"Gewaehlt") || hat(u"Fokus") || hat(u"Auswahl") || hat(u"Kritisch") ||
      hat(u"Caret") || hat(u"Spur"))
    return s.Hervorhebung;
  if (hat(u"Schaltflaeche") && hat(u"Text")) return s.SchaltflaecheText;
  // A warning's or a success's mark is told apart by its symbol; it must show at all.
  if (hat(u"Warnung") || hat(u"Erfolg")) return s.FensterText;
  // Inside a compound the part is written small: a dividing line ("Trennlinie") frames
  // lists and grids, the search symbol ("SuchsymbolFarbe") marks the search field.
  if (hat(u"Text") || hat(u"Rand") || hat(u"Trenner") || hat(u"Linie") || hat(u"linie") || hat(u"Griff") ||
      hat(u"Strich") || hat(u"Symbol") || hat(u"symbol") || hat(u"Icon") || hat(u"Punkt"))
    return s.FensterText;
  if (hat(u"Knopf") || (hat(u"Flaeche") && !hat(u"Fenster"))) return s.Schaltflaeche;
  return s.Fenster;
}

// Every brush key of the theme and of the text boxes, by its role.
inline std::shared_ptr<ResourceDictionary> Kontrastwoerterbuch(const Systemfarben& s) {
  auto d = ResourceDictionary::Neu();
  using PS = RessourcenSchluessel<const graphics::Brush>;
  const auto trage = [&](const RessourcenSchluesselBasis* k) {
    const auto* p = dynamic_cast<const PS*>(k);
    if (!p) return;
    // The holders keep their keys for the process: a non-owning handle is enough.
    d->Setze(std::shared_ptr<const PS>(std::shared_ptr<void>(), p),
             graphics::BrushPtr(std::make_shared<graphics::SolidColorBrush>(Rolle(k->get_Name(), s))));
  };
  for (const auto* k : Fluent::Farben::Alle().get_Liste()) trage(k);
  for (const auto* k : ThemeFarben::Alle().get_Liste()) trage(k);
  for (const auto* k : {Theme::Textfarbe().get(), TextBoxBase::AuswahlSchluessel().get(),
                        TextBoxBase::AuswahlTextSchluessel().get(), TextBoxBase::CaretSchluessel().get()})
    trage(k);
  return d;
}

// Hangs `wurzel` over a sheet cell. The cell is the root of its tree, and a style set on
// it took its keyed values when it was set, so the style is set again under the root's
// resources, which builds the cell's template anew.
inline void UnterWurzel(Control& c, const std::shared_ptr<ResourceDictionary>& wurzel) {
  c.set_Resources(wurzel);
  const StylePtr stil = c.GetValue(FrameworkElement::StyleProperty);
  c.ClearValue(FrameworkElement::StyleProperty);
  c.SetValue(FrameworkElement::StyleProperty, stil);
}

// The pixels not among the eight (nor the text buttons' wash, the highlight at alpha 20
// and 31 over the window) inside a uniform 3 × 3 patch; the first five are reported.
inline int FremdePixel(const std::vector<std::uint32_t>& pixel, int b, int h, const Systemfarben& s) {
  std::vector<std::uint32_t> erlaubt;
  for (const graphics::Color& c : {s.Fenster, s.FensterText, s.Hervorhebung, s.HervorhebungText, s.Schaltflaeche,
                                   s.SchaltflaecheText, s.Verweis, s.TextAus})
    erlaubt.push_back(raster::PixelFlaeche::Vormultipliziert(c));
  for (const std::uint8_t a : {std::uint8_t(20), std::uint8_t(31)}) {
    raster::PixelFlaeche eins(1, 1);
    eins.get_Pixel()[0] = raster::PixelFlaeche::Vormultipliziert(s.Fenster);
    graphics::DrawingContext dc;
    graphics::Color w = s.Hervorhebung;
    w.A = a;
    dc.DrawRectangle(std::make_shared<graphics::SolidColorBrush>(w), nullptr, Rect{0, 0, 1, 1});
    raster::Rasterisierer().Zeichne(*dc.Close(), eins, eins.get_Gesamt(), 1.0);
    erlaubt.push_back(eins.get_Pixel()[0]);
  }
  int fremd = 0;
  for (int y = 1; y + 1 < h; ++y)
    for (int x = 1; x + 1 < b; ++x) {
      const std::uint32_t p = pixel[static_cast<std::size_t>(y * b + x)];
      bool gleich = true;
      for (int dy = -1; dy <= 1 && gleich; ++dy)
        for (int dx = -1; dx <= 1 && gleich; ++dx) gleich = pixel[static_cast<std::size_t>((y + dy) * b + x + dx)] == p;
      if (gleich && std::find(erlaubt.begin(), erlaubt.end(), p) == erlaubt.end() && ++fremd <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << p;
    }
  return fremd;
}

// A text (a text block or a cell text) of a sheet with its box in sheet pixels.
struct Textfeld {
  std::u16string text;
  graphics::Rect r;
};

// The text blocks under `v` that show a text, with their boxes moved by (dx, dy); a block
// not wholly inside the clip of a scroll viewer or a clipping ancestor is left out (its
// pixels may lie outside what is drawn).
inline void SammleTexte(Visual& v, double dx, double dy, std::vector<Textfeld>& aus,
                        graphics::Rect schnitt = {-1e9, -1e9, 2e9, 2e9}) {
  const graphics::Rect& lage = v.get_Lage();
  graphics::Rect r = Visual::Transformiere(v.get_LokalZuWurzel(), graphics::Rect{0, 0, lage.Width, lage.Height});
  r.X += dx;
  r.Y += dy;
  if (lage.Width > 0 && lage.Height > 0 && (v.GetValue(Visual::ClipToBoundsProperty) || dynamic_cast<ScrollViewer*>(&v))) {
    const double l = std::max(r.Left(), schnitt.Left()), o = std::max(r.Top(), schnitt.Top());
    const double re = std::min(r.Right(), schnitt.Right()), u = std::min(r.Bottom(), schnitt.Bottom());
    schnitt = {l, o, std::max(0.0, re - l), std::max(0.0, u - o)};
  }
  const std::u16string* text = nullptr;
  if (const auto* t = dynamic_cast<const TextBlock*>(&v)) text = &t->get_Text();
  if (const auto* t = dynamic_cast<const Zelltext*>(&v)) text = &t->get_Text();
  // A text of spaces alone (a date field's literal cell) has no ink to see.
  const bool tinte = text && std::any_of(text->begin(), text->end(), [](char16_t c) { return c != u' ' && c != u'\u00A0'; });
  if (tinte && r.Width > 0 && r.Height > 0) {
    if (r.Left() >= schnitt.Left() && r.Top() >= schnitt.Top() && r.Right() <= schnitt.Right() &&
        r.Bottom() <= schnitt.Bottom())
      aus.push_back({*text, r});
  }
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i)) SammleTexte(*k, dx, dy, aus, schnitt);
}

// The commonest colour inside `r` and how many pixels there differ from it.
inline std::pair<std::uint32_t, int> FlaecheUndAbweichung(const std::vector<std::uint32_t>& pixel, int b, int h,
                                                        const graphics::Rect& r) {
  const int x0 = std::max(0, static_cast<int>(std::ceil(r.Left()))), y0 = std::max(0, static_cast<int>(std::ceil(r.Top())));
  const int x1 = std::min(b, static_cast<int>(r.Right())), y1 = std::min(h, static_cast<int>(r.Bottom()));
  std::vector<std::uint32_t> werte;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) werte.push_back(pixel[static_cast<std::size_t>(y * b + x)]);
  if (werte.empty()) return {0, 0};
  std::vector<std::uint32_t> sortiert = werte;
  std::sort(sortiert.begin(), sortiert.end());
  std::uint32_t haeufig = sortiert[0];
  std::size_t best = 0;
  for (std::size_t i = 0; i < sortiert.size();) {
    std::size_t j = i;
    while (j < sortiert.size() && sortiert[j] == sortiert[i]) ++j;
    if (j - i > best) best = j - i, haeufig = sortiert[i];
    i = j;
  }
  return {haeufig, static_cast<int>(werte.size() - best)};
}

// Text drawn in the colour of the fill under it vanishes, and the patch check cannot see
// it: every text's box must hold some pixel that is not its commonest colour. The texts
// that vanished are returned.
inline std::vector<std::string> UnsichtbareTexte(const std::vector<std::uint32_t>& pixel, int b, int h,
                                                 const std::vector<Textfeld>& texte) {
  std::vector<std::string> weg;
  for (const Textfeld& t : texte)
    if (FlaecheUndAbweichung(pixel, b, h, t.r).second == 0) weg.push_back(Utf16ZuUtf8(t.text));
  return weg;
}

// The contrast ratio of two opaque colours from their relative luminances (sRGB
// channels linearised), 1 for equal colours, 21 for black and white.
inline double Kontrast(const graphics::Color& a, const graphics::Color& b) {
  const auto kanal = [](std::uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  const auto leuchte = [&](const graphics::Color& c) {
    return 0.2126 * kanal(c.R) + 0.7152 * kanal(c.G) + 0.0722 * kanal(c.B);
  };
  const double la = leuchte(a), lb = leuchte(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The palette's own minimum: the lowest contrast among the pairs it names for text (text
// on the window, on the highlight, on buttons; links and disabled text on the window).
// A text the sheet draws on one of its fills must reach it.
inline double KleinsterKontrast(const Systemfarben& s) {
  return std::min({Kontrast(s.FensterText, s.Fenster), Kontrast(s.HervorhebungText, s.Hervorhebung),
                   Kontrast(s.SchaltflaecheText, s.Schaltflaeche), Kontrast(s.Verweis, s.Fenster),
                   Kontrast(s.TextAus, s.Fenster)});
}

// A mark drawn as a fill (today's cell, a day of a range) with the box of the view it
// lies on.
struct Markfeld {
  std::string was;
  graphics::Rect r, umgebung;
};

// A mark whose commonest colour is the commonest colour of its view is not seen, however
// the patch and text checks pass: a fill in the surface's colour is no mark. The marks
// that vanished are returned.
inline std::vector<std::string> UnsichtbareMarken(const std::vector<std::uint32_t>& pixel, int b, int h,
                                                  const std::vector<Markfeld>& marken) {
  std::vector<std::string> weg;
  for (const Markfeld& m : marken)
    if (FlaecheUndAbweichung(pixel, b, h, m.r).first == FlaecheUndAbweichung(pixel, b, h, m.umgebung).first)
      weg.push_back(m.was);
  return weg;
}

}  // namespace ostrel::ui::test
