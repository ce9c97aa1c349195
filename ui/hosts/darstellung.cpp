#include "ui/hosts/darstellung.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/fehler.h"
#include "raster/glyphencache.h"
#include "ui/core/signal_args.h"
#include "ui/hosts/darstellung_intern.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/verschiebeebene.h"

namespace ostrel::ui {

using raster::PixelRechteck;

double Darstellung::Massstab(double s) noexcept {
  if (!std::isfinite(s) || !(s > 0)) return 1;
  return std::clamp(s, 0.25, 16.0);
}

double Darstellung::Endlich(double w) noexcept {
  if (!std::isfinite(w) || !(w > 0)) return 0;
  return std::min(w, HoechsteGroesse);
}

void Darstellung::Pixelmass(double breite, double hoehe, std::int32_t& pb, std::int32_t& ph) noexcept {
  auto seite = [](double v) {
    if (!(v > 0)) return std::int32_t(0);  // NaN included
    return std::int32_t(std::min(std::nearbyint(v), double(HoechsteKante)));
  };
  pb = seite(breite);
  ph = seite(hoehe);
  if (std::int64_t(pb) * ph > HoechstensPixel) ph = std::int32_t(HoechstensPixel / std::max(pb, 1));
}

PixelRechteck Darstellung::InPixel(double x, double y, double breite, double hoehe, double s) noexcept {
  if (!(breite > 0) || !(hoehe > 0)) return {};
  const double l = std::floor(x * s) - 1, o = std::floor(y * s) - 1;
  const double r = std::ceil((x + breite) * s) + 1, u = std::ceil((y + hoehe) * s) + 1;
  if (std::isnan(l) || std::isnan(o) || std::isnan(r) || std::isnan(u)) return {-Weite, -Weite, 2 * Weite, 2 * Weite};
  auto fest = [](double v) { return std::int32_t(std::clamp(v, double(-Weite), double(Weite))); };
  const std::int32_t li = fest(l), oi = fest(o), ri = fest(r), ui = fest(u);
  if (ri <= li || ui <= oi) return {};
  return {li, oi, ri - li, ui - oi};
}

bool Darstellung::Beruehren(const PixelRechteck& a, const PixelRechteck& b) noexcept {
  return b.X <= a.get_Rechts() && a.X <= b.get_Rechts() && b.Y <= a.get_Unten() && a.Y <= b.get_Unten();
}

PixelRechteck Darstellung::Huelle(const PixelRechteck& a, const PixelRechteck& b) noexcept {
  const std::int32_t x = std::min(a.X, b.X), y = std::min(a.Y, b.Y);
  return {x, y, std::int32_t(std::max(a.get_Rechts(), b.get_Rechts()) - x),
          std::int32_t(std::max(a.get_Unten(), b.get_Unten()) - y)};
}

std::size_t Darstellung::Pixelbereiche(bool ganz, std::span<const graphics::Rect> bereiche,
                                       const graphics::Rect& vereinigung, double s, std::int32_t fb, std::int32_t fh,
                                       std::span<PixelRechteck, HoechstensBereiche> aus) noexcept {
  const PixelRechteck gesamt{0, 0, fb, fh};
  if (ganz) {
    if (gesamt.get_IstLeer()) return 0;
    aus[0] = gesamt;
    return 1;
  }
  if (bereiche.empty()) {
    const PixelRechteck r =
        InPixel(vereinigung.X, vereinigung.Y, vereinigung.Width, vereinigung.Height, s).Schnitt(gesamt);
    if (r.get_IstLeer()) return 0;
    aus[0] = r;
    return 1;
  }
  std::size_t n = 0;
  for (const auto& b : bereiche.first(std::min(bereiche.size(), HoechstensBereiche))) {
    const PixelRechteck r = InPixel(b.X, b.Y, b.Width, b.Height, s).Schnitt(gesamt);
    if (!r.get_IstLeer()) aus[n++] = r;
  }
  // Merging may make a rectangle touch one it did not before, so passes repeat until
  // none merges; at most eight rectangles keep this tiny.
  for (bool verschmolzen = true; verschmolzen;) {
    verschmolzen = false;
    for (std::size_t j = 0; j < n && !verschmolzen; ++j) {
      for (std::size_t k = j + 1; k < n; ++k) {
        if (!Beruehren(aus[j], aus[k])) continue;
        aus[j] = Huelle(aus[j], aus[k]);
        aus[k] = aus[n - 1];
        --n;
        verschmolzen = true;
        break;
      }
    }
  }
  return n;
}

std::size_t Darstellung::Vereine(std::span<PixelRechteck, HoechstensBereiche> bereiche, std::size_t n,
                                 std::span<const PixelRechteck> dazu) noexcept {
  std::array<PixelRechteck, 2 * HoechstensBereiche> alle;
  n = std::min(n, HoechstensBereiche);
  std::copy(bereiche.begin(), bereiche.begin() + std::ptrdiff_t(n), alle.begin());
  for (const auto& r : dazu.first(std::min(dazu.size(), HoechstensBereiche)))
    if (!r.get_IstLeer()) alle[n++] = r;
  // As Pixelbereiche: merge what touches until nothing does; then, while too many
  // remain, the pair whose hull is smallest.
  for (bool verschmolzen = true; verschmolzen;) {
    verschmolzen = false;
    for (std::size_t a = 0; a < n && !verschmolzen; ++a)
      for (std::size_t b = a + 1; b < n; ++b) {
        if (!Beruehren(alle[a], alle[b])) continue;
        alle[a] = Huelle(alle[a], alle[b]);
        alle[b] = alle[--n];
        verschmolzen = true;
        break;
      }
    if (verschmolzen || n <= HoechstensBereiche) continue;
    std::size_t besterA = 0, besterB = 1;
    std::int64_t kleinste = INT64_MAX;
    for (std::size_t a = 0; a < n; ++a)
      for (std::size_t b = a + 1; b < n; ++b) {
        const PixelRechteck h = Huelle(alle[a], alle[b]);
        const std::int64_t flaeche = std::int64_t(h.Breite) * h.Hoehe;
        if (flaeche < kleinste) kleinste = flaeche, besterA = a, besterB = b;
      }
    alle[besterA] = Huelle(alle[besterA], alle[besterB]);
    alle[besterB] = alle[--n];
    verschmolzen = true;
  }
  std::copy(alle.begin(), alle.begin() + std::ptrdiff_t(n), bereiche.begin());
  return n;
}

void Darstellung::Fuelle(raster::PixelFlaeche& flaeche, const PixelRechteck& r, std::uint32_t wert) noexcept {
  if (r.get_IstLeer()) return;
  const auto pixel = flaeche.get_Pixel();
  const std::size_t breite = std::size_t(flaeche.get_Breite()), n = std::size_t(r.Breite);
  auto* erste = pixel.data() + std::size_t(r.Y) * breite + std::size_t(r.X);
  // The compiler stores a 32-bit fill one pixel at a time; the C library's memset and
  // memcpy use the widest stores the machine has. Clearing is a large share of a frame
  // that mostly copies layers, and it is the first touch of each band.
  const bool einByte = (wert & 0xFF) * 0x01010101u == wert;
  if (einByte && n == breite) {
    std::memset(erste, int(wert & 0xFF), n * std::size_t(r.Hoehe) * sizeof(std::uint32_t));
    return;
  }
  if (einByte) {
    for (std::int32_t y = 0; y < r.Hoehe; ++y)
      std::memset(erste + std::size_t(y) * breite, int(wert & 0xFF), n * sizeof(std::uint32_t));
    return;
  }
  std::fill(erste, erste + n, wert);
  for (std::int32_t y = 1; y < r.Hoehe; ++y)
    std::memcpy(erste + std::size_t(y) * breite, erste, n * sizeof(std::uint32_t));
}

bool Darstellung::Verschiebbar(double dx, double dy, std::int32_t breite, std::int32_t hoehe,
                               PixelRechteck (&streifen)[2], int& anzahl) noexcept {
  anzahl = 0;
  constexpr double Toleranz = 1e-6;
  const double rx = std::nearbyint(dx), ry = std::nearbyint(dy);
  if (!(std::abs(dx - rx) <= Toleranz) || !(std::abs(dy - ry) <= Toleranz)) return false;
  if (std::abs(rx) >= breite || std::abs(ry) >= hoehe) return false;
  const std::int32_t ix = std::int32_t(rx), iy = std::int32_t(ry);
  if (iy > 0) streifen[anzahl++] = {0, hoehe - iy, breite, iy};
  if (iy < 0) streifen[anzahl++] = {0, 0, breite, -iy};
  if (ix > 0) streifen[anzahl++] = {breite - ix, 0, ix, hoehe};
  if (ix < 0) streifen[anzahl++] = {0, 0, -ix, hoehe};
  return true;
}

std::int32_t Darstellung::Ringzeile(std::int32_t ring, std::int32_t sy, std::int32_t hoehe) noexcept {
  if (hoehe <= 0) return 0;
  const std::int64_t r = (std::int64_t(ring) - sy) % hoehe;
  return std::int32_t(r < 0 ? r + hoehe : r);
}

void Darstellung::Verschiebe(raster::PixelFlaeche& flaeche, std::int32_t sx, std::int32_t sy) noexcept {
  const std::int32_t b = flaeche.get_Breite(), h = flaeche.get_Hoehe();
  if ((sx == 0 && sy == 0) || std::abs(sx) >= b || std::abs(sy) >= h) return;
  std::uint32_t* p = flaeche.get_Pixel().data();
  const std::size_t n = std::size_t(b - std::abs(sx));
  const std::int32_t vonX = sx < 0 ? -sx : 0, nachX = sx > 0 ? sx : 0;
  auto zeile = [&](std::int32_t y) {
    // memmove: within one row the source and target overlap when sy is 0.
    std::memmove(p + std::size_t(y + sy) * b + nachX, p + std::size_t(y) * b + vonX, n * sizeof(std::uint32_t));
  };
  // Moving down, start with the bottom row so that no row is overwritten before it moved.
  if (sy > 0) {
    for (std::int32_t y = h - 1 - sy; y >= 0; --y) zeile(y);
  } else {
    for (std::int32_t y = -sy; y < h; ++y) zeile(y);
  }
}

std::int64_t Pixelkopie::Kopiere(const raster::PixelFlaeche& quelle, const PixelRechteck& rechteck,
                                 std::span<std::uint32_t> ziel, std::int32_t stride, std::int32_t zeilen,
                                 bool tausche) noexcept {
  if (stride <= 0 || zeilen <= 0) return 0;
  const std::int64_t hoehe = std::min<std::int64_t>(std::int64_t(ziel.size()) / stride, zeilen);
  const PixelRechteck r = rechteck.Schnitt(quelle.get_Gesamt())
                              .Schnitt({0, 0, stride, std::int32_t(std::min<std::int64_t>(hoehe, INT32_MAX))});
  if (r.get_IstLeer()) return 0;
  const auto pixel = quelle.get_Pixel();
  for (std::int32_t y = r.Y; y < r.get_Unten(); ++y) {
    const auto von = pixel.subspan(std::size_t(y) * quelle.get_Breite() + r.X, std::size_t(r.Breite));
    const auto nach = ziel.subspan(std::size_t(y) * std::size_t(stride) + r.X, std::size_t(r.Breite));
    if (tausche) {
      Tausche(von, nach);
    } else {
      std::copy(von.begin(), von.end(), nach.begin());
    }
  }
  return std::int64_t(r.Breite) * r.Hoehe;
}

void Pixelkopie::Tausche(std::span<const std::uint32_t> quelle, std::span<std::uint32_t> ziel) noexcept {
  const std::size_t n = std::min(quelle.size(), ziel.size());
  for (std::size_t i = 0; i < n; ++i) ziel[i] = Getauscht(quelle[i]);
}

double Plattformmass::RastenAusEinheiten(double einheiten) noexcept {
  return std::isfinite(einheiten) ? einheiten / 48 : 0;
}

}  // namespace ostrel::ui

namespace ostrel::ui {

Darstellung::Darstellung(std::shared_ptr<UIElement> wurzel, std::optional<graphics::Color> loeschfarbe)
    : innen_(std::make_unique<Innen>(*this, std::move(wurzel), loeschfarbe)) {}

Darstellung::~Darstellung() = default;

std::span<const PixelRechteck> Darstellung::Zeichne(double breite, double hoehe, double skalierung) {
  return innen_->Zeichne(breite, hoehe, skalierung);
}
void Darstellung::GibFrei() { innen_->GibFrei(); }
void Darstellung::Entlaste() { innen_->Entlaste(); }
bool Darstellung::Ausgelassen(const Visual& element) const { return innen_->Ausgelassen(element); }
const std::shared_ptr<raster::PixelFlaeche>& Darstellung::get_Flaeche() const noexcept { return innen_->flaeche_; }
bool Darstellung::get_Ruhig() const noexcept { return innen_->ruhig_; }
std::size_t Darstellung::get_Ebenenzahl() const noexcept { return innen_->ebenen_.size(); }
std::int64_t Darstellung::get_Ungeloescht() const noexcept { return innen_->ungeloescht_; }
std::int64_t Darstellung::get_Glattkopiert() const noexcept { return innen_->glattkopiert_; }
std::int64_t Darstellung::get_Verschoben() const noexcept { return innen_->verschoben_; }

Darstellung::Innen::Innen(Darstellung& selbst, std::shared_ptr<UIElement> wurzel,
                          std::optional<graphics::Color> loeschfarbe)
    : selbst_(selbst), wurzel_(std::move(wurzel)), liste_(graphics::DrawingList::CreateReusable()) {
  if (!wurzel_) throw NullArgumentFehler("wurzel");
  loeschwert_ = raster::PixelFlaeche::Vormultipliziert(loeschfarbe.value_or(StandardLoeschfarbe));
  wurzel_->set_SammeltSchmutzbereiche(true);
  // Room for the usual handful of viewers, so that frames do not allocate.
  kandidaten_.reserve(16);
  ebenen_.reserve(16);
}

Darstellung::Innen::~Innen() { GibEbenenFrei(); }

void Darstellung::Innen::NimmAuf(std::span<const graphics::Rect> ansichten) {
  kandidaten_.clear();
  // Restored also when recording fails, so no later pass collects into a dead frame.
  // The layers' culling is this recording's only: another pass records them whole.
  struct Sammler {
    Innen& d;
    std::vector<Visual*>* vorher = Visual::get_Ebenenliste();
    ~Sammler() {
      Visual::set_Ebenenliste(vorher);
      for (const auto& p : d.ebenen_) {
        if (const auto halt = p.halt.lock()) {
          if (Verschiebeebene* e = p.viewer->get_Ebene()) e->SetzeSicht({});
        }
      }
    }
  } sammler{*this};
  Visual::set_Ebenenliste(selbst_.Ebenenaufnahme ? &kandidaten_ : nullptr);
  const std::int32_t vorher = Visual::get_Uebersprungen();
  aufnahme_.Open(liste_);
  wurzel_->Zeichne(&aufnahme_, ansichten.data(), std::int32_t(ansichten.size()));
  uebersprungen_ = Visual::get_Uebersprungen() != vorher;
  aufnahme_.Close();
}

std::span<const PixelRechteck> Darstellung::Innen::Zeichne(double breite, double hoehe, double skalierung) {
  wurzel_->PruefeZugriff();
  const double s = Massstab(skalierung);
  if (wurzel_->GetValue(UIElement::SkalierungProperty) != s) {
    wurzel_->SetValue(UIElement::SkalierungProperty, s);
    ganz_ = true;
  }
  breite = Endlich(breite);
  hoehe = Endlich(hoehe);
  LegeAus(breite, hoehe, s);

  std::int32_t pb, ph;
  Pixelmass(breite * s, hoehe * s, pb, ph);
  if (!flaeche_ || flaeche_->get_Breite() != pb || flaeche_->get_Hoehe() != ph) {
    flaeche_.reset();  // the old pixels go before the new ones are made
    flaeche_ = std::make_shared<raster::PixelFlaeche>(pb, ph);
    ganz_ = true;
  }
  const auto liste = wurzel_->get_SchmutzBereicheAnsicht();
  const std::size_t m = std::min(liste.size(), HoechstensBereiche);
  std::copy(liste.begin(), liste.begin() + std::ptrdiff_t(m), schmutz_.begin());
  const graphics::Rect vereinigung = wurzel_->NimmSchmutzBereich();
  const bool warGanz = std::exchange(ganz_, false);
  ungeloescht_ = 0;
  glattkopiert_ = 0;
  std::size_t n = Pixelbereiche(warGanz, std::span(schmutz_.data(), m), vereinigung, s, pb, ph, bereiche_);
  zugzahl_ = 0;
  verschoben_ = 0;
  // Also in a full frame: a layer that shows the scrolled one must learn of the whole viewer.
  n = FolgeZuegen(n, !warGanz, s);
  if (n == 0) return {};

  SignalArgs::Bereich bereich;
  try {
    std::int32_t ansichten = 0;
    if (selbst_.Kulling) {
      for (std::size_t i = 0; i < n; ++i) {
        const auto& r = bereiche_[i];
        ansichten_[i] = {(r.X - 1) / s, (r.Y - 1) / s, (r.Breite + 2) / s, (r.Hoehe + 2) / s};
      }
      ansichten = std::int32_t(n);
    }
    const std::span<const graphics::Rect> sicht(ansichten_.data(), std::size_t(ansichten));
    NimmEbenenschmutz();
    SetzeEbenensichten(s);
    NimmAuf(sicht);
    // A layer that got or lost its pixels is drawn differently by the root's list.
    if (OrdneEbenen(s)) {
      // A layer whose window pixels moved but that lost or changed its surface is shown
      // differently now: its window rectangle is drawn after all.
      bool dazu = false;
      for (std::size_t i = zugzahl_; i-- > 0;) {
        const Zug& z = zuege_[i];
        const Verschiebeebene* e = Platz(z.viewer) >= 0 ? z.viewer->get_Ebene() : nullptr;
        if (e && e->get_Flaeche().get() == z.flaeche && e->get_Gueltig()) continue;
        n = Vereine(bereiche_, n, std::span<const PixelRechteck>(&z.lage, 1));
        zuege_[i] = zuege_[--zugzahl_];
        dazu = true;
      }
      if (dazu && selbst_.Kulling) {
        for (std::size_t i = 0; i < n; ++i) {
          const auto& r = bereiche_[i];
          ansichten_[i] = {(r.X - 1) / s, (r.Y - 1) / s, (r.Breite + 2) / s, (r.Hoehe + 2) / s};
        }
      }
      SetzeEbenensichten(s);
      NimmAuf(std::span<const graphics::Rect>(ansichten_.data(), selbst_.Kulling ? n : 0));
    }
    // A drawing recorded just now may reach past every report made before it (a text
    // wider than its element, newly shown): it reported that area while recording, and
    // the area joins this frame, recorded again for the wider culling, so that the frame
    // shows what a full redraw would. Whatever is still reported after a few rounds is
    // left to the next frame, which the report requested.
    for (int runde = 0; runde < Nachtragsrunden; ++runde) {
      const bool ebenen = NimmEbenenschmutzNach();
      if (wurzel_->get_Schmutzbereich().IsEmpty()) {
        if (!ebenen) break;
        SetzeEbenensichten(s);
        NimmAuf(std::span<const graphics::Rect>(ansichten_.data(), selbst_.Kulling ? n : 0));
        continue;
      }
      const auto nach = wurzel_->get_SchmutzBereicheAnsicht();
      const std::size_t k = std::min(nach.size(), HoechstensBereiche);
      std::copy(nach.begin(), nach.begin() + std::ptrdiff_t(k), schmutz_.begin());
      const graphics::Rect alles = wurzel_->NimmSchmutzBereich();
      std::array<PixelRechteck, HoechstensBereiche> dazu;
      const std::size_t j = Pixelbereiche(false, std::span(schmutz_.data(), k), alles, s, pb, ph, dazu);
      n = Vereine(bereiche_, n, std::span(dazu.data(), j));
      if (!selbst_.Kulling && !ebenen) break;  // the list is whole: only more of it is drawn
      for (std::size_t i = 0; i < n; ++i) {
        const auto& r = bereiche_[i];
        ansichten_[i] = {(r.X - 1) / s, (r.Y - 1) / s, (r.Breite + 2) / s, (r.Hoehe + 2) / s};
      }
      SetzeEbenensichten(s);
      NimmAuf(std::span<const graphics::Rect>(ansichten_.data(), selbst_.Kulling ? n : 0));
    }
    FuehreEbenenNach(s);
    for (std::size_t i = 0; i < n; ++i) ZeichneBereich(bereiche_[i], s);
    glattkopiert_ += rasterisierer_.get_Glattkopiert();
    rasterisierer_.VergissDeckend();
  } catch (...) {
    rasterisierer_.Beobachte(nullptr, {});
    rasterisierer_.VergissDeckend();
    deckung_ = {};
    ganz_ = true;
    MarkiereEbenenUngueltig();
    try {
      aufnahme_.Close();
    } catch (...) {
    }
    if (SignalArgs::MeldeEinmal(std::current_exception())) return {};
    throw;
  }
  if (zugzahl_ == 0) return std::span<const PixelRechteck>(bereiche_.data(), n);
  // Moved pixels are new on the screen too: the host presents their rectangles with the
  // ones drawn.
  std::array<PixelRechteck, HoechstensBereiche> gezogen;
  for (std::size_t i = 0; i < zugzahl_; ++i) gezogen[i] = zuege_[i].lage;
  std::copy(bereiche_.begin(), bereiche_.begin() + std::ptrdiff_t(n), gezeigt_.begin());
  const std::size_t k = Vereine(gezeigt_, n, std::span<const PixelRechteck>(gezogen.data(), zugzahl_));
  return std::span<const PixelRechteck>(gezeigt_.data(), k);
}

void Darstellung::Innen::ZeichneBereich(const PixelRechteck& r, double s) {
  // A short list (a frame that mostly shows layers) is drawn in bands, so that the clear
  // and the copy over it meet in the cache instead of each streaming the rectangle
  // through memory; a long list is walked once, as walking it per band costs more.
  const std::size_t befehle = liste_->get_Commands().size();
  const std::int32_t zeilen =
      befehle > KurzeListe ? r.Hoehe : std::max<std::int32_t>(1, std::int32_t(Bandpixel / std::max(r.Breite, 1)));
  for (std::int32_t y = r.Y; y < r.get_Unten();) {
    PixelRechteck band{r.X, y, r.Breite, std::int32_t(std::min<std::int64_t>(zeilen, r.get_Unten() - y))};
    // Rows the layer covers are not cleared, so bands buy nothing there but a walk of the
    // list each: a band that starts a run of them takes the whole run.
    band.Hoehe = std::max(band.Hoehe, GedeckteZeilen(band.Y, r));
    y = std::int32_t(band.get_Unten());
    const PixelRechteck c = Gedeckt(band);
    if (c.get_IstLeer()) {
      Fuelle(*flaeche_, band, loeschwert_);
      rasterisierer_.Zeichne(*liste_, *flaeche_, band, s);
      continue;
    }
    // Beneath the layer's opaque rows the clear would be overwritten by the layer's copy
    // anyway: clear around them only, and let the rasteriser confirm the copy covered
    // them. When it did not, the band is cleared whole and drawn again.
    const PixelRechteck rund[] = {{band.X, band.Y, band.Breite, c.Y - band.Y},
                                  {band.X, std::int32_t(c.get_Unten()), band.Breite, std::int32_t(band.get_Unten() - c.get_Unten())},
                                  {band.X, c.Y, c.X - band.X, c.Hoehe},
                                  {std::int32_t(c.get_Rechts()), c.Y, std::int32_t(band.get_Rechts() - c.get_Rechts()), c.Hoehe}};
    for (const auto& q : rund) Fuelle(*flaeche_, q, loeschwert_);
    rasterisierer_.Beobachte(deckung_.bild, c);
    const std::int64_t glatt = rasterisierer_.get_Glattkopiert();
    rasterisierer_.Zeichne(*liste_, *flaeche_, band, s);
    const bool gedeckt = rasterisierer_.get_Gedeckt();
    rasterisierer_.Beobachte(nullptr, {});
    if (gedeckt) {
      ungeloescht_ += std::int64_t(c.Breite) * c.Hoehe;
      continue;
    }
    deckung_ = {};  // the guess was wrong for this frame
    glattkopiert_ -= rasterisierer_.get_Glattkopiert() - glatt;  // the copies of the try count for nothing
    Fuelle(*flaeche_, band, loeschwert_);
    rasterisierer_.Zeichne(*liste_, *flaeche_, band, s);
  }
}

void Darstellung::Innen::GibFrei() {
  wurzel_->PruefeZugriff();
  flaeche_.reset();
  deckung_ = {};
  GibEbenenFrei();
  rasterisierer_.GibPufferFrei();
  if (const auto& g = rasterisierer_.get_Glyphencache()) g->Leere();
  ganz_ = true;
}

void Darstellung::Innen::Entlaste() {
  wurzel_->PruefeZugriff();
  rasterisierer_.GibPufferFrei();
  if (const auto& g = rasterisierer_.get_Glyphencache()) g->Leere();
}

}  // namespace ostrel::ui
