// The renderer's scroll layers: which viewers get a pixel surface of their own within
// the budget of one window surface, and how those pixels follow scrolls and changes.

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <cstring>
#include <utility>

#include "graphics/pfad.h"
#include "graphics/pinsel.h"
#include "raster/pixel_flaeche.h"
#include "ui/core/nahtstellen.h"
#include "ui/hosts/darstellung_intern.h"
#include "ui/input/fensterwurzel.h"
#include "ui/layout/dock_panel.h"
#include "ui/layout/grid.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/layout/wrap_panel.h"
#include "ui/layout/verschiebeebene.h"

namespace ostrel::ui {

using raster::PixelRechteck;

namespace {

// Scale factors exactly 1 and no shear: the layer's pixels then map one to one.
bool NurVerschoben(const graphics::Matrix& m) noexcept {
  return m.M11 == 1 && m.M22 == 1 && m.M12 == 0 && m.M21 == 0 && std::isfinite(m.OffsetX) &&
         std::isfinite(m.OffsetY);
}

bool Ganzzahlig(double v) noexcept { return std::abs(v - std::nearbyint(v)) <= Darstellung::Pixeltoleranz; }

// The viewer's transform to the top of its tree, its own placement included: that is
// what its pixels are drawn with. False for a tree deeper than the walk goes.
bool ZurWurzel(const Visual& v, graphics::Matrix& m) {
  m = graphics::Matrix::Identity;
  const Visual* p = &v;
  for (std::int32_t i = 0; p; ++i, p = p->get_VisualParent()) {
    if (i >= Darstellung::HoechsteSchritte) return false;
    m = m * p->get_LokalZuEltern();
  }
  return true;
}

// A view rectangle that no drawn extent meets.
constexpr graphics::Rect Nirgends{-1e300, -1e300, 0, 0};

bool MischtMitDemHintergrund(const graphics::DrawingList& liste) noexcept {
  for (const auto& b : liste.get_Commands()) {
    if (b.Kind == graphics::DrawingCommandKind::PushBlendMode || b.Kind == graphics::DrawingCommandKind::PushOpacityMask)
      return true;
  }
  return false;
}

std::int64_t Pixelzahl(const Verschiebeebene& e) noexcept {
  const auto& f = e.get_Flaeche();
  return f ? std::int64_t(f->get_Breite()) * f->get_Hoehe() : 0;
}

}  // namespace

Darstellung::Passung Darstellung::Eignung(const ScrollViewer& viewer, const Verschiebeebene& ebene, double s) {
  const UIElement* inhalt = viewer.get_Content();
  if (!inhalt) return {};
  graphics::Matrix zurWurzel;
  if (!ZurWurzel(viewer, zurWurzel) || !NurVerschoben(zurWurzel) || !NurVerschoben(inhalt->get_LokalZuEltern()))
    return {};
  if (const auto* selbst = dynamic_cast<const IVerschiebendeKinder*>(inhalt); selbst && !selbst->get_EbeneMoeglich())
    return {};
  if (!Ganzzahlig(zurWurzel.OffsetX * s) || !Ganzzahlig(zurWurzel.OffsetY * s)) return {};
  const double b = std::ceil(viewer.get_Lage().Width * s - Pixeltoleranz);
  const double h = std::ceil(viewer.get_Lage().Height * s - Pixeltoleranz);
  // NaN fails both comparisons; a side past the surface limit fails the product.
  if (!(b >= KleinsteEbenenkante) || !(h >= KleinsteEbenenkante) || !(b * h <= double(HoechstensPixel))) return {};
  if (MischtMitDemHintergrund(*ebene.get_Inhalt())) return {};
  return {true, std::int32_t(b), std::int32_t(h)};
}

bool Darstellung::Innen::Ausgelassen(const Visual& element) const {
  if (!uebersprungen_) return false;
  const Visual* v = &element;
  for (std::int32_t i = 0; v && i < HoechsteSchritte; ++i, v = v->get_VisualParent()) {
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return false;
    if (!(v->GetValue(Visual::OpacityProperty) > 0)) return false;
    if (v == wurzel_.get()) return true;
  }
  // Another tree's top, or deeper than the walk goes: not shown in this window.
  return false;
}

bool Darstellung::Innen::IstKandidat(const Visual* viewer) const noexcept {
  return std::find(kandidaten_.begin(), kandidaten_.end(), viewer) != kandidaten_.end();
}

std::ptrdiff_t Darstellung::Innen::Platz(const Visual* viewer) const noexcept {
  for (std::size_t i = 0; i < ebenen_.size(); ++i) {
    if (ebenen_[i].viewer == viewer && !ebenen_[i].halt.expired()) return std::ptrdiff_t(i);
  }
  return -1;
}

bool Darstellung::Innen::OrdneEbenen(double s) {
  if (!selbst_.Ebenenaufnahme) {
    // Every content was drawn directly: no layer is shown, none needs pixels.
    const bool hatte = !ebenen_.empty();
    GibEbenenFrei();
    return hatte;
  }
  bool geaendert = false;
  for (std::size_t i = ebenen_.size(); i-- > 0;) {
    const auto halt = ebenen_[i].halt.lock();
    ScrollViewer* viewer = halt ? ebenen_[i].viewer : nullptr;
    Verschiebeebene* ebene = viewer ? viewer->get_Ebene() : nullptr;
    const bool behalten =
        ebene && ebene->get_Flaeche() && (IstKandidat(viewer) || Ausgelassen(*viewer));
    if (behalten) continue;
    if (ebene && ebene->get_Flaeche()) {
      ebene->GibFrei();
      geaendert = true;
    }
    ebenen_.erase(ebenen_.begin() + std::ptrdiff_t(i));
  }

  std::int64_t budget = std::int64_t(flaeche_->get_Breite()) * flaeche_->get_Hoehe();
  for (const auto& p : ebenen_) budget -= Pixelzahl(*p.viewer->get_Ebene());

  for (Visual* kandidat : kandidaten_) {
    auto* viewer = dynamic_cast<ScrollViewer*>(kandidat);
    Verschiebeebene* ebene = viewer ? viewer->get_Ebene() : nullptr;
    if (!ebene) continue;
    std::ptrdiff_t platz = Platz(viewer);
    if (platz >= 0) budget += Pixelzahl(*ebene);
    const Passung passt = Eignung(*viewer, *ebene, s);
    const std::int64_t bedarf = std::int64_t(passt.Breite) * passt.Hoehe;
    // A viewer that nobody holds through a shared_ptr could not be told dead from alive.
    const bool haltbar = platz >= 0 || !viewer->weak_from_this().expired();
    if (passt.Geeignet && bedarf <= budget && haltbar) {
      budget -= bedarf;
      const auto& f = ebene->get_Flaeche();
      if (!f || f->get_Breite() != passt.Breite || f->get_Hoehe() != passt.Hoehe || ebene->get_Massstab() != s) {
        ebene->GibFrei();  // the old pixels go before the new ones are made; invalid now
        auto neu = std::make_shared<raster::PixelFlaeche>(passt.Breite, passt.Hoehe);
        auto bild = std::make_shared<graphics::BitmapSource>(passt.Breite, passt.Hoehe, neu->GeteiltePixel(), 96, 96);
        ebene->SetzeBild(std::move(bild), std::move(neu), s, {passt.Breite / s, passt.Hoehe / s});
        geaendert = true;
      }
      if (platz < 0) {
        // Pixels another renderer left are not this one's to trust.
        ebene->set_Gueltig(false);
        ebenen_.push_back({viewer->weak_from_this(), viewer});
      } else {
        // Candidates end up in recording order, where a viewer nested in another's
        // content comes first: its pixels are then current when the outer layer,
        // which shows them, is drawn.
        std::rotate(ebenen_.begin() + platz, ebenen_.begin() + platz + 1, ebenen_.end());
      }
    } else {
      if (ebene->get_Flaeche()) {
        ebene->GibFrei();
        geaendert = true;
      }
      if (platz >= 0) ebenen_.erase(ebenen_.begin() + platz);
    }
  }
  return geaendert;
}

void Darstellung::Innen::NimmEbenenschmutz() noexcept {
  static_assert(HoechstensEbenenschmutz == Verschiebeebene::Bereichszahl);
  for (auto& p : ebenen_) {
    p.schmutzzahl = 0;
    p.ring = 0;
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene) continue;
    // Regions reported while the frame records are taken after the recording
    // (NimmEbenenschmutzNach); what its last round leaves stays for the next frame.
    for (const auto& b : ebene->get_Bereiche().get_Bereiche()) {
      if (p.schmutzzahl == p.schmutz.size()) break;
      p.schmutz[p.schmutzzahl++] = b;
    }
    ebene->get_Bereiche().Leere();
    p.ring = ebene->get_Zeilenring();
  }
}

bool Darstellung::Innen::NimmEbenenschmutzNach() noexcept {
  bool dazu = false;
  for (auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene) continue;
    for (const auto& b : ebene->get_Bereiche().get_Bereiche()) {
      dazu = true;
      if (p.schmutzzahl < p.schmutz.size()) {
        p.schmutz[p.schmutzzahl++] = b;
      } else {
        graphics::Rect& letzter = p.schmutz[p.schmutz.size() - 1];
        letzter = letzter.Union(b);
      }
    }
    ebene->get_Bereiche().Leere();
  }
  return dazu;
}

Darstellung::Innen::Ebenenplan Darstellung::Innen::Plane(const Ebenenplatz& p, double s) const {
  Ebenenplan plan;
  const Verschiebeebene* ebene = p.viewer->get_Ebene();
  const raster::PixelFlaeche& f = *ebene->get_Flaeche();
  const PixelRechteck gesamt = f.get_Gesamt();
  const graphics::Point ursprung = p.viewer->get_EbenenUrsprung();
  plan.ganz = !ebene->get_Gueltig() || ebene->get_Massstab() != s;
  plan.ring = p.ring;
  if (!plan.ganz && !(ebene->get_Ursprung() == ursprung)) {
    const double dx = (ebene->get_Ursprung().X - ursprung.X) * s, dy = (ebene->get_Ursprung().Y - ursprung.Y) * s;
    PixelRechteck streifen[2];
    int anzahl = 0;
    if (Verschiebbar(dx, dy, f.get_Breite(), f.get_Hoehe(), streifen, anzahl)) {
      // Rows move by the ring alone; columns are moved in place.
      plan.sx = -std::int32_t(std::nearbyint(dx));
      plan.ring = Ringzeile(p.ring, -std::int32_t(std::nearbyint(dy)), f.get_Hoehe());
      for (int i = 0; i < anzahl; ++i) plan.bereiche[plan.anzahl++] = streifen[i];
    } else {
      plan.ganz = true;
    }
  }
  if (plan.ganz) {
    plan.sx = 0;
    plan.ring = 0;
    plan.anzahl = 1;
    plan.bereiche[0] = gesamt;
    return plan;
  }
  for (std::size_t i = 0; i < p.schmutzzahl && plan.anzahl < plan.bereiche.size(); ++i) {
    const graphics::Rect& b = p.schmutz[i];
    const PixelRechteck r = InPixel(b.X + ursprung.X, b.Y + ursprung.Y, b.Width, b.Height, s).Schnitt(gesamt);
    if (!r.get_IstLeer()) plan.bereiche[plan.anzahl++] = r;
  }
  return plan;
}

void Darstellung::Innen::SetzeEbenensichten(double s) {
  std::array<graphics::Rect, HoechstensEbenenbereiche> sicht{};
  for (const auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene || !ebene->get_Flaeche() || !p.viewer->get_Content()) continue;
    const Ebenenplan plan = Plane(p, s);
    ebene->set_Zeilenring(plan.ring);
    if (plan.ganz) {
      ebene->SetzeSicht({});
      continue;
    }
    // The margin the window's view rectangles have: a pixel on every side.
    for (std::size_t i = 0; i < plan.anzahl; ++i) {
      const PixelRechteck& r = plan.bereiche[i];
      sicht[i] = {(r.X - 1) / s, (r.Y - 1) / s, (r.Breite + 2) / s, (r.Hoehe + 2) / s};
    }
    // Nothing to draw: the content is not needed, but no rectangle would record all.
    if (plan.anzahl == 0) sicht[0] = Nirgends;
    ebene->SetzeSicht(std::span<const graphics::Rect>(sicht.data(), std::max<std::size_t>(plan.anzahl, 1)));
  }
}

void Darstellung::Innen::FuehreEbenenNach(double s) {
  deckung_ = {};
  rasterisierer_.VergissDeckend();
  for (auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene || !ebene->get_Flaeche() || !p.viewer->get_Content()) continue;
    if (ebene->get_Massstab() != s) {
      // Kept while culled away across a scale change: remade when it is drawn again.
      ebene->set_Gueltig(false);
      p.fensterlage = {};
      continue;
    }
    if (!IstKandidat(p.viewer)) {
      // Not recorded this frame, so its list is an older frame's, culled to what that
      // frame drew; nor are its pixels shown. Whatever it would need now is drawn whole
      // once it is recorded again.
      if (!(ebene->get_Ursprung() == p.viewer->get_EbenenUrsprung()) || p.schmutzzahl > 0 ||
          ebene->get_Zeilenring() != p.ring)
        ebene->set_Gueltig(false);
      continue;
    }
    raster::PixelFlaeche& f = *ebene->get_Flaeche();
    const Ebenenplan plan = Plane(p, s);
    if (p.deckend.size() != std::size_t(f.get_Hoehe())) p.deckend.assign(std::size_t(f.get_Hoehe()), 0);
    if (plan.sx != 0) Verschiebe(f, plan.sx, 0);
    ebene->set_Zeilenring(plan.ring);
    // A whole draw writes every row across its width, so it sets every flag afresh: the
    // flags are true from then on for as long as the layer stays valid.
    for (std::size_t i = 0; i < plan.anzahl; ++i) ZeichneInRing(p, *ebene, plan.bereiche[i], s);
    // Outer layers drawn after this one and the window bands copy its rows by these flags.
    if (const auto* bild = dynamic_cast<const graphics::BitmapSource*>(ebene->get_Bild().get()))
      rasterisierer_.KenneDeckend(*bild, p.deckend);
    const graphics::Point ursprung = p.viewer->get_EbenenUrsprung();
    ebene->set_Ursprung(ursprung);
    ebene->set_Gueltig(true);
    const graphics::Rect& lage = p.viewer->get_Lage();
    ebene->set_Fenster({-ursprung.X, -ursprung.Y, lage.Width, lage.Height});
    p.fensterlage = Fensterlage(*p.viewer, s);
    // A lone layer lies at its viewer's whole-pixel place (that made it suitable); a
    // guess only, which the rasteriser confirms for every pixel it lets go uncleared.
    graphics::Matrix zurWurzel;
    if (ebenen_.size() == 1 && ZurWurzel(*p.viewer, zurWurzel)) {
      deckung_ = {dynamic_cast<const graphics::BitmapSource*>(ebene->get_Bild().get()),
                  {std::int32_t(std::nearbyint(zurWurzel.OffsetX * s)), std::int32_t(std::nearbyint(zurWurzel.OffsetY * s)),
                   f.get_Breite(), f.get_Hoehe()},
                  plan.ring,
                  &p.deckend};
    }
  }
}

void Darstellung::Innen::MerkeDeckung(Ebenenplatz& p, const raster::PixelFlaeche& f, const PixelRechteck& r,
                               std::int32_t von, std::int32_t anzahl) noexcept {
  const std::size_t b = std::size_t(f.get_Breite());
  const bool ganzeZeile = r.X == 0 && std::size_t(r.Breite) == b;
  for (std::int32_t y = von; y < von + anzahl; ++y) {
    std::uint8_t& d = p.deckend[std::size_t(y)];
    // A part of a row says nothing of the rest: the row stays opaque only if it was.
    if (!ganzeZeile && !d) continue;
    const std::uint32_t* z = f.get_Pixel().data() + std::size_t(y) * b + std::size_t(r.X);
    std::uint32_t alle = 0xFFFFFFFFu;
    for (std::int32_t x = 0; x < r.Breite; ++x) alle &= z[x];
    d = (alle >> 24) == 0xFF;
  }
}

PixelRechteck Darstellung::Innen::Gedeckt(const PixelRechteck& band) const noexcept {
  const Deckung& d = deckung_;
  if (!d.bild || !d.zeilen) return {};
  const PixelRechteck l = d.lage.Schnitt(band);
  if (l.get_IstLeer()) return {};
  const std::int32_t h = d.lage.Hoehe;
  std::int32_t besterAnfang = 0, besteLaenge = 0, anfang = l.Y;
  for (std::int32_t y = l.Y; y <= l.get_Unten(); ++y) {
    const bool deckt = y < l.get_Unten() && (*d.zeilen)[std::size_t(Ringzeile(d.ring, d.lage.Y - y, h))];
    if (deckt) continue;
    if (y - anfang > besteLaenge) {
      besteLaenge = y - anfang;
      besterAnfang = anfang;
    }
    anfang = y + 1;
  }
  if (besteLaenge == 0) return {};
  return {l.X, besterAnfang, l.Breite, besteLaenge};
}

std::int32_t Darstellung::Innen::GedeckteZeilen(std::int32_t y, const PixelRechteck& r) const noexcept {
  const Deckung& d = deckung_;
  if (!d.bild || !d.zeilen) return 0;
  const PixelRechteck l = d.lage.Schnitt(r);
  if (l.get_IstLeer() || y < l.Y) return 0;
  std::int32_t z = y;
  while (z < l.get_Unten() && (*d.zeilen)[std::size_t(Ringzeile(d.ring, d.lage.Y - z, d.lage.Hoehe))]) ++z;
  return z - y;
}

void Darstellung::Innen::ZeichneInRing(Ebenenplatz& platz, Verschiebeebene& ebene, const PixelRechteck& r, double s) {
  raster::PixelFlaeche& f = *ebene.get_Flaeche();
  const std::int32_t h = f.get_Hoehe();
  if (r.get_IstLeer() || h <= 0) return;
  // The rectangle's top row lies at ring row p; rows past the bitmap's end wrap to 0.
  const std::int32_t p = Ringzeile(ebene.get_Zeilenring(), -r.Y, h);
  const std::int32_t erste = std::min(r.Hoehe, h - p);
  // (bitmap row, rows): from p to the bitmap's end, then the rest from row 0.
  const std::int32_t teile[2][2] = {{p, erste}, {0, r.Hoehe - erste}};
  std::int32_t y = r.Y;
  for (const auto& [zeile, anzahl] : teile) {
    if (anzahl <= 0) break;
    Fuelle(f, {r.X, zeile, r.Breite, anzahl}, 0);
    rasterisierer_.Zeichne(ebene.get_Inhalt().get(), &f, {r.X, y, r.Breite, anzahl}, s, y - zeile);
    MerkeDeckung(platz, f, r, zeile, anzahl);
    y += anzahl;
  }
}

void Darstellung::Innen::GibEbenenFrei() noexcept {
  for (const auto& p : ebenen_) {
    if (const auto halt = p.halt.lock()) {
      if (Verschiebeebene* e = p.viewer->get_Ebene()) e->GibFrei();
    }
  }
  ebenen_.clear();
}

void Darstellung::Innen::MarkiereEbenenUngueltig() noexcept {
  for (const auto& p : ebenen_) {
    if (const auto halt = p.halt.lock()) {
      if (Verschiebeebene* e = p.viewer->get_Ebene()) e->set_Gueltig(false);
    }
  }
}

}  // namespace ostrel::ui

namespace ostrel::ui {

namespace {

// One draw of an opaque solid colour into a rectangle: what lies beneath it in that
// rectangle no longer shows.
bool DecktMitEinerFarbe(const graphics::DrawingList& liste) noexcept {
  const auto befehle = liste.get_Commands();
  if (befehle.size() != 1) return false;
  const graphics::DrawingCommand& b = befehle[0];
  if (b.Kind != graphics::DrawingCommandKind::DrawGeometry || b.Pen || !b.Geometry ||
      !b.Geometry->IstForm(graphics::Form::Rechteck))
    return false;
  const auto* farbe = dynamic_cast<const graphics::SolidColorBrush*>(b.Brush.get());
  return farbe && !farbe->get_Veraenderlich() && farbe->get_Color().A == 255;
}

bool Enthaelt(const PixelRechteck& aussen, const PixelRechteck& innen) noexcept {
  return aussen.X <= innen.X && aussen.Y <= innen.Y && aussen.get_Rechts() >= innen.get_Rechts() &&
         aussen.get_Unten() >= innen.get_Unten();
}

// The pixels a rectangle in the units of a visual whose transform to the window m is
// covers at the scale, without the margin InPixel adds (a clip's own edge).
PixelRechteck Kernpixel(const graphics::Matrix& m, const graphics::Rect& r, double s) noexcept {
  const graphics::Rect w = Visual::Transformiere(m, r);
  if (!(w.Width > 0) || !(w.Height > 0)) return {};
  const double l = std::ceil(w.X * s - Darstellung::Pixeltoleranz), o = std::ceil(w.Y * s - Darstellung::Pixeltoleranz);
  const double re = std::floor((w.X + w.Width) * s + Darstellung::Pixeltoleranz);
  const double u = std::floor((w.Y + w.Height) * s + Darstellung::Pixeltoleranz);
  if (!(re > l) || !(u > o) || !(std::abs(l) < Darstellung::Weite) || !(std::abs(o) < Darstellung::Weite) ||
      !(std::abs(re) < Darstellung::Weite) || !(std::abs(u) < Darstellung::Weite))
    return {};
  return {std::int32_t(l), std::int32_t(o), std::int32_t(re - l), std::int32_t(u - o)};
}

// Walks the shown visuals of k's subtree, each with its transform to the window:
// `besuche` answers 1 to walk on beneath it, 0 to pass over its children, -1 to end
// with false; false too for a subtree too large to walk (256 visuals, 64 waiting).
template <class Besuche>
bool DurchlaufeTeilbaum(Visual& k, const graphics::Matrix& elternZurWurzel, Besuche&& besuche) {
  constexpr std::size_t Hoechstens = 256;
  struct Eintrag {
    Visual* v;
    graphics::Matrix m;
  };
  std::array<Eintrag, 64> stapel;
  std::size_t hoehe = 0, besucht = 0;
  stapel[hoehe++] = {&k, k.get_LokalZuEltern() * elternZurWurzel};
  while (hoehe > 0) {
    const Eintrag e = stapel[--hoehe];
    Visual& v = *e.v;
    if (v.GetValue(Visual::VisibilityProperty) != Visibility::Visible || !(v.GetValue(Visual::OpacityProperty) > 0))
      continue;
    const int weiter = besuche(v, e.m);
    if (weiter < 0) return false;
    if (weiter == 0) continue;
    if (++besucht > Hoechstens) return false;
    for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i) {
      Visual* kind = v.GetVisualChild(i);
      if (!kind) continue;
      if (hoehe == stapel.size()) return false;
      stapel[hoehe++] = {kind, kind->get_LokalZuEltern() * e.m};
    }
  }
  return true;
}

// The hull, within `lage`, of what the subtree of k draws (its visuals' recorded
// drawings, not their boxes: a panel over the window that draws nothing hides nothing),
// in window pixels; false when that is not known (a drawing to be recorded again, a
// subtree too large to walk).
bool Gezeichnet(Visual& k, const graphics::Matrix& elternZurWurzel, double s, const PixelRechteck& lage,
                PixelRechteck& huelle) {
  huelle = {};
  return DurchlaufeTeilbaum(k, elternZurWurzel, [&](Visual& v, const graphics::Matrix& m) {
    // The cached extents (boxes and drawings) pass over whole subtrees that lie elsewhere.
    if (const Visual::Ausdehnung a = v.Ausdehnungen(); a.Vollstaendig && !a.OhneZeichnung) {
      const graphics::Rect g = Visual::Transformiere(m, a.Gezeichnet);
      if (Darstellung::InPixel(g.X, g.Y, g.Width, g.Height, s).Schnitt(lage).get_IstLeer()) return 0;
    }
    if (!v.get_HatGueltigeZeichnung()) return -1;
    const auto eigen = v.EigeneZeichnung(v.get_ZuletztGespiegelt());
    if (eigen && !eigen->get_Commands().empty()) {
      const graphics::Rect g = Visual::Transformiere(m, eigen->Grenzen());
      const PixelRechteck r = Darstellung::InPixel(g.X, g.Y, g.Width, g.Height, s).Schnitt(lage);
      if (!r.get_IstLeer()) huelle = huelle.get_IstLeer() ? r : Darstellung::Huelle(huelle, r);
    }
    return 1;
  });
}

// A layout panel without a background: it draws nothing of its own at any size, even
// before its drawing is made again.
bool ZeichnetNichts(const Visual& v) {
  const std::type_info& art = typeid(v);
  if (art != typeid(StackPanel) && art != typeid(Grid) && art != typeid(DockPanel) && art != typeid(WrapPanel)) return false;
  return !v.GetValue(Panel::BackgroundProperty);
}

// Whether the subtree of k, placed by elternZurWurzel, draws the same pixels one whole
// device pixel step away: the rasteriser computes in floats, so an edge that cuts a pixel
// may cover it by a step more or less at another place. Glyphs sit at whole rows and
// quarter columns and rectangles with whole-pixel edges cover whole pixels, so those keep
// their pixels; any other drawing (a curve, a stroke, a gradient, an image) counts as not.
bool GanzePixel(const graphics::Rect& r, double s) noexcept {
  return Ganzzahlig(r.X * s) && Ganzzahlig(r.Y * s) && Ganzzahlig((r.X + r.Width) * s) && Ganzzahlig((r.Y + r.Height) * s);
}

bool Verschiebefest(Visual& k, const graphics::Matrix& elternZurWurzel, double s) {
  return DurchlaufeTeilbaum(k, elternZurWurzel, [s](Visual& v, const graphics::Matrix& zurWurzel) {
    if (!v.get_HatGueltigeZeichnung()) return -1;
    if (const auto eigen = v.EigeneZeichnung(v.get_ZuletztGespiegelt())) {
      std::array<graphics::Matrix, 16> transforme;
      std::size_t tiefe = 0;
      graphics::Matrix m = zurWurzel;
      for (const auto& b : eigen->get_Commands()) {
        switch (b.Kind) {
          case graphics::DrawingCommandKind::DrawGlyphRun: {
            const auto* farbe = dynamic_cast<const graphics::SolidColorBrush*>(b.Brush.get());
            if (!farbe || farbe->get_Veraenderlich()) return -1;
            break;
          }
          case graphics::DrawingCommandKind::DrawGeometry: {
            const auto* farbe = dynamic_cast<const graphics::SolidColorBrush*>(b.Brush.get());
            if (b.Pen || !b.Geometry || !farbe || farbe->get_Veraenderlich() || !b.Geometry->IstForm(graphics::Form::Rechteck))
              return -1;
            if (!GanzePixel(Visual::Transformiere(m, b.Geometry->get_Bounds()), s)) return -1;
            break;
          }
          case graphics::DrawingCommandKind::PushTransform:
          case graphics::DrawingCommandKind::PushOpacity:
          case graphics::DrawingCommandKind::PushClip: {
            if (tiefe == transforme.size()) return -1;
            if (b.Kind == graphics::DrawingCommandKind::PushClip) {
              // A clip cuts at its edges: whole pixels only.
              if (!b.Geometry || !b.Geometry->IstForm(graphics::Form::Rechteck)) return -1;
              if (!GanzePixel(Visual::Transformiere(m, b.Geometry->get_Bounds()), s)) return -1;
            }
            transforme[tiefe] = m;
            ++tiefe;
            if (b.Kind == graphics::DrawingCommandKind::PushTransform) {
              if (!NurVerschoben(b.Transform)) return -1;
              m = b.Transform * m;
            }
            break;
          }
          case graphics::DrawingCommandKind::Pop:
            if (tiefe == 0) return -1;
            m = transforme[--tiefe];
            break;
          case graphics::DrawingCommandKind::VerweisAnfang:
          case graphics::DrawingCommandKind::VerweisEnde:
            break;
          default:
            return -1;
        }
      }
    }
    return 1;
  });
}

}  // namespace

PixelRechteck Darstellung::Innen::Fensterlage(const ScrollViewer& viewer, double s) {
  const UIElement* inhalt = viewer.get_Content();
  graphics::Matrix m;
  if (!inhalt || !ZurWurzel(viewer, m) || !NurVerschoben(m) || !NurVerschoben(inhalt->get_LokalZuEltern()) ||
      !Ganzzahlig(m.OffsetX * s) || !Ganzzahlig(m.OffsetY * s))
    return {};
  const double b = std::ceil(viewer.get_Lage().Width * s - Pixeltoleranz);
  const double h = std::ceil(viewer.get_Lage().Height * s - Pixeltoleranz);
  const double x = std::nearbyint(m.OffsetX * s), y = std::nearbyint(m.OffsetY * s);
  if (!(b >= 1) || !(h >= 1) || !(b < Weite) || !(h < Weite) || !(std::abs(x) < Weite) || !(std::abs(y) < Weite))
    return {};
  return {std::int32_t(x), std::int32_t(y), std::int32_t(b), std::int32_t(h)};
}

void Darstellung::Innen::VerschiebeBereich(raster::PixelFlaeche& f, const PixelRechteck& r, std::int32_t sx,
                                            std::int32_t sy) noexcept {
  if ((sx == 0 && sy == 0) || std::abs(sx) >= r.Breite || std::abs(sy) >= r.Hoehe) return;
  std::uint32_t* p = f.get_Pixel().data();
  const std::size_t b = std::size_t(f.get_Breite());
  const std::size_t n = std::size_t(r.Breite - std::abs(sx));
  const std::int32_t vonX = r.X + (sx < 0 ? -sx : 0), nachX = r.X + (sx > 0 ? sx : 0);
  auto zeile = [&](std::int32_t y) {
    std::memmove(p + std::size_t(y + sy) * b + std::size_t(nachX), p + std::size_t(y) * b + std::size_t(vonX),
                 n * sizeof(std::uint32_t));
  };
  // Moving down, the bottom row first, so that no row is overwritten before it moved.
  if (sy > 0) {
    for (std::int32_t y = r.Y + r.Hoehe - 1 - sy; y >= r.Y; --y) zeile(y);
  } else {
    for (std::int32_t y = r.Y - sy; y < r.Y + r.Hoehe; ++y) zeile(y);
  }
}

bool Darstellung::Innen::Zugfrei(const ScrollViewer& viewer, const PixelRechteck& lage, double s, bool deckend,
                                 std::int32_t sx, std::int32_t sy, std::span<PixelRechteck> ueber,
                                 std::size_t& anzahl) {
  anzahl = 0;
  Visual* inhalt = const_cast<ScrollViewer&>(viewer).get_Content();
  if (!inhalt) return false;
  return Zugfrei(viewer, std::span<Visual* const>(&inhalt, 1), &viewer, lage, s, deckend, sx, sy, ueber, anzahl);
}

bool Darstellung::Innen::Zugfrei(const Visual& eltern, std::span<Visual* const> kinder, const ScrollViewer* viewer,
                                 const PixelRechteck& lage, double s, bool deckend, std::int32_t sx, std::int32_t sy,
                                 std::span<PixelRechteck> ueber, std::size_t& anzahl,
                                 std::span<const PixelRechteck> frei) {
  anzahl = 0;
  if (kinder.empty()) return false;
  // Once something beneath paints the rectangle in one opaque colour (or the layer's
  // rows are opaque themselves), nothing further beneath can show.
  bool grundFertig = deckend;
  // A visual's own drawing in the rectangle: 0 none, 1 one opaque colour over all of it,
  // 2 one translucent colour over all of it (what lies beneath must be plain too), -1
  // anything else.
  const auto eigenerGrund = [&](const Visual& g, const graphics::Matrix& gZurWurzel) -> int {
    if (!g.get_HatGueltigeZeichnung()) return ZeichnetNichts(g) ? 0 : -1;
    const auto eigen = const_cast<Visual&>(g).EigeneZeichnung(g.get_ZuletztGespiegelt());
    if (!eigen || eigen->get_Commands().empty()) return 0;
    const graphics::Rect b = Visual::Transformiere(gZurWurzel, eigen->Grenzen());
    if (InPixel(b.X, b.Y, b.Width, b.Height, s).Schnitt(lage).get_IstLeer()) return 0;
    return Gleichmaessig(g, eigen, gZurWurzel, lage, s);
  };
  const auto gezeigt = [](const Visual& k) {
    return k.GetValue(Visual::VisibilityProperty) == Visibility::Visible && k.GetValue(Visual::OpacityProperty) > 0;
  };
  // Drawn only inside a rectangle the frame draws again after the move (so are the old
  // pixels it left there, which the move carries into rectangles drawn too): a child
  // whose drawing is still to be made is judged by its box, since what it draws past that
  // is reported while it is recorded.
  const auto imFreien = [&](Visual& k, const graphics::Matrix& eZurWurzel) {
    if (frei.empty()) return false;
    PixelRechteck r;
    if (!Gezeichnet(k, eZurWurzel, s, lage, r)) {
      if (k.get_Kinderzahl() > 0 || k.get_HatGueltigeZeichnung()) return false;
      const graphics::Rect& l = k.get_Lage();
      const graphics::Rect b = Visual::Transformiere(k.get_LokalZuEltern() * eZurWurzel, {0, 0, l.Width, l.Height});
      r = InPixel(b.X, b.Y, b.Width, b.Height, s).Schnitt(lage);
    }
    return r.get_IstLeer() || std::any_of(frei.begin(), frei.end(), [&r](const PixelRechteck& f) { return Enthaelt(f, r); });
  };
  const Visual* kind = kinder[0];
  const Visual* v = &eltern;
  for (std::int32_t schritt = 0; v; ++schritt, kind = v, v = v->get_VisualParent()) {
    if (schritt >= HoechsteSchritte) return false;
    if (v->GetValue(Visual::VisibilityProperty) != Visibility::Visible) return false;
    if (v->GetValue(Visual::OpacityProperty) != 1.0) return false;
    // Inside another viewer's layer the window shows that layer's pixels, which would
    // learn of no more than the strip.
    if (const auto* aussen = dynamic_cast<const ScrollViewer*>(v);
        aussen && aussen != viewer && aussen->get_Ebene() && aussen->get_Content() == kind)
      return false;
    graphics::Matrix zurWurzel;
    if (!ZurWurzel(*v, zurWurzel) || !NurVerschoben(v->get_LokalZuEltern())) return false;
    // A clip must hold the layer's window rectangle whole: a cut edge would be moved.
    if (v->GetValue(Visual::ClipToBoundsProperty)) {
      const graphics::Rect& l = v->get_Lage();
      if (!Enthaelt(Kernpixel(zurWurzel, {0, 0, l.Width, l.Height}, s), lage)) return false;
    }
    if (const graphics::GeometryPtr& clip = v->GetValue(Visual::ClipProperty)) {
      if (!clip->IstForm(graphics::Form::Rechteck) || !Enthaelt(Kernpixel(zurWurzel, clip->get_Bounds(), s), lage))
        return false;
    }
    // Over the layer: the children after `kind`, drawn again where they lie and where
    // the move carries their old pixels.
    const auto bewegt = [&](const Visual* k) {
      return schritt == 0 ? std::find(kinder.begin(), kinder.end(), k) != kinder.end() : k == kind;
    };
    std::int32_t stelle = -1;
    for (std::int32_t i = 0; i < v->get_Kinderzahl(); ++i) {
      Visual* k = v->GetVisualChild(i);
      const bool mit = k && bewegt(k);
      if (mit && stelle < 0) stelle = i;
      if (!k || stelle < 0 || mit || !gezeigt(*k) || imFreien(*k, zurWurzel)) continue;
      PixelRechteck r;
      if (!Gezeichnet(*k, zurWurzel, s, lage, r)) return false;
      if (r.get_IstLeer()) continue;
      if (anzahl + 2 > ueber.size()) return false;
      ueber[anzahl++] = r;
      const PixelRechteck m = PixelRechteck{std::int32_t(r.X + sx), std::int32_t(r.Y + sy), r.Breite, r.Hoehe}.Schnitt(lage);
      if (!m.get_IstLeer()) ueber[anzahl++] = m;
    }
    if (stelle < 0) return false;
    // Beneath: the children before `kind`, the topmost first, then the visual's own
    // drawing. A child beneath may be the ground: unclipped, at opacity 1, its own
    // drawing one colour over the rectangle and its children drawing nothing there.
    for (std::int32_t i = stelle - 1; i >= 0 && !grundFertig; --i) {
      Visual* k = v->GetVisualChild(i);
      if (!k || !gezeigt(*k) || imFreien(*k, zurWurzel)) continue;
      PixelRechteck r;
      if (!Gezeichnet(*k, zurWurzel, s, lage, r)) return false;
      if (r.get_IstLeer()) continue;
      if (k->GetValue(Visual::OpacityProperty) != 1.0 || k->GetValue(Visual::ClipProperty) ||
          k->GetValue(Visual::ClipToBoundsProperty))
        return false;
      const graphics::Matrix kZurWurzel = k->get_LokalZuEltern() * zurWurzel;
      for (std::int32_t j = 0; j < k->get_Kinderzahl(); ++j) {
        PixelRechteck e;
        if (Visual* enkel = k->GetVisualChild(j); enkel && (!Gezeichnet(*enkel, kZurWurzel, s, lage, e) || !e.get_IstLeer()))
          return false;
      }
      const int grund = eigenerGrund(*k, kZurWurzel);
      if (grund < 0) return false;
      grundFertig = grund == 1;
    }
    if (grundFertig) continue;
    const int eigen = eigenerGrund(*v, zurWurzel);
    if (eigen < 0) return false;
    grundFertig = eigen == 1;
  }
  // Another tree's top is not this window.
  return kind == wurzel_.get();
}

int Darstellung::Innen::Gleichmaessig(const Visual& v, const std::shared_ptr<const graphics::DrawingList>& eigen,
                                            const graphics::Matrix& zurWurzel, const PixelRechteck& lage, double s) {
  if (DecktMitEinerFarbe(*eigen) &&
      Enthaelt(Kernpixel(zurWurzel, eigen->get_Commands()[0].Geometry->get_Bounds(), s), lage))
    return 1;
  // A scratch brush of an animation changes its colour without a new recording.
  for (const auto& b : eigen->get_Commands()) {
    const auto* farbe = dynamic_cast<const graphics::SolidColorBrush*>(b.Brush.get());
    if (farbe && farbe->get_Veraenderlich()) return -1;
  }
  Grundprobe& g = grundprobe_;
  if (g.v == &v && g.liste == eigen && g.version == eigen->get_Version() && g.zurWurzel == zurWurzel &&
      g.lage == lage && g.skalierung == s)
    return g.art;
  if (!probeflaeche_ || probeflaeche_->get_Breite() != lage.Breite || probeflaeche_->get_Hoehe() != lage.Hoehe) {
    probeflaeche_.reset();
    probeflaeche_ = std::make_shared<raster::PixelFlaeche>(lage.Breite, lage.Hoehe);
  }
  Fuelle(*probeflaeche_, probeflaeche_->get_Gesamt(), 0);
  graphics::DrawingContext k;
  k.Open(probeliste_);
  k.PushTransform(zurWurzel * graphics::Matrix::CreateTranslation(-lage.X / s, -lage.Y / s));
  k.DrawDrawing(eigen);
  k.Pop();
  k.Close();
  rasterisierer_.Zeichne(*probeliste_, *probeflaeche_, probeflaeche_->get_Gesamt(), s);
  const auto pixel = probeflaeche_->get_Pixel();
  const std::uint32_t erster = pixel.empty() ? 0 : pixel[0];
  const bool eben = std::all_of(pixel.begin(), pixel.end(), [erster](std::uint32_t p) { return p == erster; });
  const int art = !eben ? -1 : (erster >> 24) == 0xFF ? 1 : 2;
  g = {&v, eigen, eigen->get_Version(), zurWurzel, lage, s, art};
  return art;
}

namespace {

// Rectangles that join the frame's, merged in a handful at a time.
struct Zugabe {
  std::span<PixelRechteck, Darstellung::HoechstensBereiche> bereiche;
  std::size_t& n;
  std::array<PixelRechteck, Darstellung::HoechstensBereiche> dazu{};
  std::size_t k = 0;
  void operator()(const PixelRechteck& r) {
    if (r.get_IstLeer()) return;
    if (k == dazu.size()) Leere();
    dazu[k++] = r;
  }
  void Leere() {
    if (k > 0) n = Darstellung::Vereine(bereiche, n, std::span<const PixelRechteck>(dazu.data(), k));
    k = 0;
  }
};

}  // namespace

std::size_t Darstellung::Innen::NimmWurzelschmutz(std::size_t n, double s) {
  if (wurzel_->get_Schmutzbereich().IsEmpty()) return n;
  const PixelRechteck gesamt = flaeche_->get_Gesamt();
  const auto liste = wurzel_->get_SchmutzBereicheAnsicht();
  const std::size_t m = std::min(liste.size(), HoechstensBereiche);
  std::copy(liste.begin(), liste.begin() + std::ptrdiff_t(m), schmutz_.begin());
  const graphics::Rect alles = wurzel_->NimmSchmutzBereich();
  std::array<PixelRechteck, HoechstensBereiche> nach;
  const std::size_t j = Pixelbereiche(false, std::span(schmutz_.data(), m), alles, s, gesamt.Breite, gesamt.Hoehe, nach);
  return Vereine(bereiche_, n, std::span<const PixelRechteck>(nach.data(), j));
}

std::size_t Darstellung::Innen::FolgeZuegen(std::size_t n, bool ziehen, double s) {
  verschoben_ = 0;
  zugzahl_ = 0;
  Zugabe nimm{bereiche_, n};
  const PixelRechteck gesamt = flaeche_->get_Gesamt();
  // The children this layout moved come first: those that stay reported are among the
  // frame's changes a scroll carries. Pixels move one way per frame, so with a layer
  // that scrolled they all stay reported.
  bool rollt = false;
  for (auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    const Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (ebene && ebene->get_Flaeche() && p.viewer->get_Content() && !(ebene->get_Ursprung() == p.viewer->get_EbenenUrsprung()))
      rollt = true;
  }
  n = FolgeVersaetzen(n, !ziehen, ziehen && !rollt, s);
  // This frame's own changes: where one lies inside a moved rectangle, its old pixels
  // moved with the rest and are drawn again where they went.
  std::array<PixelRechteck, HoechstensBereiche> geaendert;
  const std::size_t geaendertZahl = n;
  std::copy(bereiche_.begin(), bereiche_.begin() + std::ptrdiff_t(n), geaendert.begin());
  for (auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene || !ebene->get_Flaeche() || !p.viewer->get_Content()) continue;
    const graphics::Point ursprung = p.viewer->get_EbenenUrsprung();
    if (ebene->get_Ursprung() == ursprung) continue;
    const raster::PixelFlaeche& f = *ebene->get_Flaeche();
    const double dx = (ebene->get_Ursprung().X - ursprung.X) * s, dy = (ebene->get_Ursprung().Y - ursprung.Y) * s;
    PixelRechteck streifen[2];
    int streifenzahl = 0;
    std::array<PixelRechteck, 4> ueber;
    std::size_t ueberzahl = 0;
    const PixelRechteck genau = p.fensterlage;
    const bool deckend = std::all_of(p.deckend.begin(), p.deckend.end(), [](std::uint8_t d) { return d != 0; }) &&
                         !p.deckend.empty();
    const bool ziehbar =
        ziehen && ebene->get_Gueltig() && ebene->get_Massstab() == s && !genau.get_IstLeer() &&
        genau.Breite == f.get_Breite() && genau.Hoehe == f.get_Hoehe() && Enthaelt(gesamt, genau) &&
        Fensterlage(*p.viewer, s) == genau && Verschiebbar(dx, dy, f.get_Breite(), f.get_Hoehe(), streifen, streifenzahl);
    const std::int32_t sx = -std::int32_t(std::nearbyint(dx)), sy = -std::int32_t(std::nearbyint(dy));
    if (!ziehbar || zugzahl_ == zuege_.size() || !Zugfrei(*p.viewer, genau, s, deckend, sx, sy, ueber, ueberzahl)) {
      // Reported as the scroll was before: the window and any layer showing this one
      // learn of the whole viewer.
      p.viewer->MeldeFlaeche();
      continue;
    }
    VerschiebeBereich(*flaeche_, genau, sx, sy);
    zuege_[zugzahl_++] = {p.viewer, &f, genau};
    verschoben_ += std::int64_t(genau.Breite - std::abs(sx)) * (genau.Hoehe - std::abs(sy));
    for (int i = 0; i < streifenzahl; ++i)
      nimm({genau.X + streifen[i].X, genau.Y + streifen[i].Y, streifen[i].Breite, streifen[i].Hoehe});
    for (std::size_t i = 0; i < ueberzahl; ++i) nimm(ueber[i]);
    for (std::size_t i = 0; i < geaendertZahl; ++i) {
      const PixelRechteck r = geaendert[i].Schnitt(genau);
      if (!r.get_IstLeer()) nimm(PixelRechteck{r.X + sx, r.Y + sy, r.Breite, r.Hoehe}.Schnitt(genau));
    }
    // The content's changes, where they lie now: a report made before the scroll reached
    // the window where the content was.
    for (const auto& b : ebene->get_Bereiche().get_Bereiche()) {
      const PixelRechteck r = InPixel(b.X + ursprung.X, b.Y + ursprung.Y, b.Width, b.Height, s);
      nimm(PixelRechteck{genau.X + r.X, genau.Y + r.Y, r.Breite, r.Hoehe}.Schnitt(genau));
    }
  }
  nimm.Leere();
  n = NimmWurzelschmutz(n, s);
  return n;
}

namespace {
thread_local Darstellung::Innen* legtAus = nullptr;
}  // namespace

bool Darstellung::Innen::Versetzt(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu) {
  return legtAus && legtAus->NimmVersatz(kind, alt, neu);
}

void Darstellung::Innen::LegeAus(double breite, double hoehe, double s) {
  versatzzahl_ = 0;
  versatzmass_ = s;
  // Only a frame that draws what changed can move pixels; a window without a surface yet
  // draws everything anyway.
  struct Zurueck {
    Innen* vorher = legtAus;
    bool (*naht)(Visual&, const graphics::Rect&, const graphics::Rect&) = Nahtstellen::Versetzt;
    ~Zurueck() {
      legtAus = vorher;
      Nahtstellen::Versetzt = naht;
    }
  } zurueck;
  if (!ganz_ && flaeche_ && selbst_.Kulling) {
    legtAus = this;
    Nahtstellen::Versetzt = &Versetzt;
  } else {
    legtAus = nullptr;
    Nahtstellen::Versetzt = nullptr;
  }
  try {
    ruhig_ = LayoutManager::Aktualisiere(wurzel_.get(), breite, hoehe);
  } catch (...) {
    // The moves taken over are reported nowhere now: the next frame draws everything.
    versatzzahl_ = 0;
    ganz_ = true;
    throw;
  }
}

bool Darstellung::Innen::NimmVersatz(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu) {
  Visual* eltern = kind.get_VisualParent();
  if (!eltern) return false;
  if (!graphics::ZahlGleich(alt.Width, neu.Width) || !graphics::ZahlGleich(alt.Height, neu.Height))
    return NimmGroesse(kind, alt, neu);
  const double dx = neu.X - alt.X, dy = neu.Y - alt.Y;
  // A second move of the same child in one layout: the pixels are still where the first
  // found them.
  for (std::size_t i = 0; i < versatzzahl_; ++i) {
    Versatz& v = versaetze_[i];
    if (v.v != &kind || v.halt.expired()) continue;
    if (v.eltern != eltern) return false;
    v.dx += dx;
    v.dy += dy;
    return true;
  }
  if (versatzzahl_ == versaetze_.size()) return false;
  std::weak_ptr<Visual> halt = kind.weak_from_this();
  if (halt.expired()) return false;
  // Reports into a scroll layer go their own way: such moves stay reported.
  graphics::Matrix m = graphics::Matrix::Identity;
  const Visual* unter = &kind;
  std::int32_t i = 0;
  for (const Visual* p = eltern; p; unter = p, p = p->get_VisualParent(), ++i) {
    if (i >= HoechsteSchritte) return false;
    if (const auto* sv = dynamic_cast<const ScrollViewer*>(p); sv && sv->get_Ebene() && sv->get_Content() == unter)
      return false;
    m = m * p->get_LokalZuEltern();
  }
  if (unter != wurzel_.get() || !NurVerschoben(m) || !NurVerschoben(kind.get_LokalZuEltern())) return false;
  if (!Ganzzahlig(dx * versatzmass_) || !Ganzzahlig(dy * versatzmass_)) return false;
  const Visual::Ausdehnung a = kind.Ausdehnungen();
  if (!a.Vollstaendig) return false;
  const graphics::Rect vorher = a.OhneZeichnung ? graphics::Rect{} : Visual::Transformiere(kind.get_LokalZuEltern() * m, a.Gezeichnet);
  versaetze_[versatzzahl_++] = {std::move(halt), &kind, eltern, vorher, m, dx, dy};
  return true;
}

bool Darstellung::Innen::NimmGroesse(Visual& kind, const graphics::Rect& alt, const graphics::Rect& neu) {
  // A layout panel without a background draws nothing of its own at any size, and
  // without a clip or a transform its size changes no pixel of its children, which
  // report their own moves and changes: a new size at the same place needs no report.
  if (!ZeichnetNichts(kind) || !graphics::ZahlGleich(alt.X, neu.X) || !graphics::ZahlGleich(alt.Y, neu.Y)) return false;
  if (kind.GetValue(Visual::ClipToBoundsProperty) ||
      kind.GetValue(Visual::ClipProperty) || kind.get_Gespiegelt() || !kind.get_HatGueltigeZeichnung())
    return false;
  const graphics::Matrix m = kind.get_LokalZuEltern();
  if (!NurVerschoben(m) || !graphics::ZahlGleich(m.OffsetX, alt.X) || !graphics::ZahlGleich(m.OffsetY, alt.Y)) return false;
  const auto eigen = kind.EigeneZeichnung(kind.get_ZuletztGespiegelt());
  if (eigen && !eigen->get_Commands().empty()) return false;
  // Reports into a scroll layer go their own way.
  const Visual* unter = &kind;
  std::int32_t i = 0;
  for (const Visual* p = kind.get_VisualParent(); p; unter = p, p = p->get_VisualParent(), ++i) {
    if (i >= HoechsteSchritte) return false;
    if (const auto* sv = dynamic_cast<const ScrollViewer*>(p); sv && sv->get_Ebene() && sv->get_Content() == unter)
      return false;
  }
  return unter == wurzel_.get();
}

std::size_t Darstellung::Innen::FolgeVersaetzen(std::size_t n, bool ganz, bool ziehen, double s) {
  const std::size_t anzahl = std::exchange(versatzzahl_, 0);
  if (anzahl == 0 || ganz) {
    for (std::size_t i = 0; i < anzahl; ++i) versaetze_[i].halt.reset();
    return n;
  }
  const PixelRechteck gesamt = flaeche_->get_Gesamt();
  // Per move: where it was and is in window pixels, its step, its group (-1: reported).
  struct Stand {
    PixelRechteck vorher, jetzt;
    std::int32_t sx = 0, sy = 0;
    std::int32_t gruppe = -1;
    bool lebt = false, bekannt = false;
  };
  std::array<Stand, HoechstensVersaetze> st;
  struct Gruppe {
    Visual* eltern = nullptr;
    std::int32_t sx = 0, sy = 0;
    PixelRechteck lage{};
    std::array<Visual*, HoechstensVersaetze> kinder;
    std::size_t zahl = 0;
    std::array<PixelRechteck, 8> ueber{};
    std::size_t ueberzahl = 0;
    bool zieht = false;
  };
  constexpr std::size_t HoechstensGruppen = 8;
  std::array<Gruppe, HoechstensGruppen> gruppen;
  std::size_t gruppenzahl = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    const Versatz& v = versaetze_[i];
    Stand& z = st[i];
    z.vorher = InPixel(v.vorher.X, v.vorher.Y, v.vorher.Width, v.vorher.Height, s).Schnitt(gesamt);
    const auto halt = v.halt.lock();
    z.lebt = halt && v.v->get_VisualParent() == v.eltern;
    if (!z.lebt) continue;
    graphics::Matrix m;
    const Visual* oben = v.eltern;
    for (std::int32_t j = 0; oben->get_VisualParent() && j < HoechsteSchritte; ++j) oben = oben->get_VisualParent();
    if (oben != wurzel_.get() || !ZurWurzel(*v.eltern, m)) {
      z.lebt = false;  // gone from this window: its removal reported where it is now
      continue;
    }
    const Visual::Ausdehnung a = v.v->Ausdehnungen();
    if (!a.Vollstaendig) continue;
    z.bekannt = true;
    const graphics::Matrix zurWurzel = v.v->get_LokalZuEltern() * m;
    const graphics::Rect j = a.OhneZeichnung ? graphics::Rect{} : Visual::Transformiere(zurWurzel, a.Gezeichnet);
    z.jetzt = InPixel(j.X, j.Y, j.Width, j.Height, s).Schnitt(gesamt);
    if (!Ganzzahlig(v.dx * s) || !Ganzzahlig(v.dy * s) || !(m == v.elternZurWurzel)) continue;
    z.sx = std::int32_t(std::nearbyint(v.dx * s));
    z.sy = std::int32_t(std::nearbyint(v.dy * s));
    // The same drawing, shifted: the extents moved by the step, and no drawing of the
    // subtree is to be recorded again.
    const graphics::Rect erwartet{v.vorher.X + v.dx, v.vorher.Y + v.dy, v.vorher.Width, v.vorher.Height};
    if (!graphics::ZahlGleich(j.X, erwartet.X) || !graphics::ZahlGleich(j.Y, erwartet.Y) ||
        !graphics::ZahlGleich(j.Width, erwartet.Width) || !graphics::ZahlGleich(j.Height, erwartet.Height))
      continue;
    PixelRechteck r;
    if (!Gezeichnet(*v.v, m, s, gesamt, r) || !Verschiebefest(*v.v, m, s)) continue;
    if (!ziehen || (z.sx == 0 && z.sy == 0)) continue;
    std::size_t g = 0;
    while (g < gruppenzahl && !(gruppen[g].eltern == v.eltern && gruppen[g].sx == z.sx && gruppen[g].sy == z.sy)) ++g;
    if (g == HoechstensGruppen) continue;
    if (g == gruppenzahl) {
      gruppen[g].eltern = v.eltern;
      gruppen[g].sx = z.sx;
      gruppen[g].sy = z.sy;
      ++gruppenzahl;
    }
    Gruppe& gr = gruppen[g];
    gr.kinder[gr.zahl++] = v.v;
    const PixelRechteck beide = z.vorher.get_IstLeer() ? z.jetzt : z.jetzt.get_IstLeer() ? z.vorher : Huelle(z.vorher, z.jetzt);
    if (!beide.get_IstLeer()) gr.lage = gr.lage.get_IstLeer() ? beide : Huelle(gr.lage, beide);
    z.gruppe = std::int32_t(g);
  }
  // Which groups may move: their rectangle cut to every clip above them, Zugfrei, and no
  // other group's rectangle met, so that no move reads pixels another one wrote.
  const std::span<const PixelRechteck> frei(bereiche_.data(), n);
  std::size_t zuege = zugzahl_;
  for (std::size_t g = 0; g < gruppenzahl; ++g) {
    Gruppe& gr = gruppen[g];
    bool geht = zuege < zuege_.size();
    for (const Visual* v = gr.eltern; v && geht && !gr.lage.get_IstLeer(); v = v->get_VisualParent()) {
      graphics::Matrix m;
      if (!ZurWurzel(*v, m)) geht = false;
      if (geht && v->GetValue(Visual::ClipToBoundsProperty)) {
        const graphics::Rect& l = v->get_Lage();
        gr.lage = gr.lage.Schnitt(Kernpixel(m, {0, 0, l.Width, l.Height}, s));
      }
      if (const graphics::GeometryPtr& clip = v->GetValue(Visual::ClipProperty); geht && clip) {
        if (!clip->IstForm(graphics::Form::Rechteck)) geht = false;
        else gr.lage = gr.lage.Schnitt(Kernpixel(m, clip->get_Bounds(), s));
      }
    }
    if (geht && gr.lage.get_IstLeer()) {
      gr.zieht = true;  // nothing of it shows: nothing to move or draw
      continue;
    }
    geht = geht && std::abs(gr.sx) < gr.lage.Breite && std::abs(gr.sy) < gr.lage.Hoehe &&
           Zugfrei(*gr.eltern, std::span<Visual* const>(gr.kinder.data(), gr.zahl), nullptr, gr.lage, s, false, gr.sx,
                   gr.sy, gr.ueber, gr.ueberzahl, frei);
    for (std::size_t h = 0; h < g && geht; ++h)
      if (gruppen[h].zieht && !gruppen[h].lage.Schnitt(gr.lage).get_IstLeer()) geht = false;
    gr.zieht = geht;
    if (geht) ++zuege;
  }
  // Every move that stays reported, at both places, before any pixel moves: a move reads
  // the frame's changes to know what it carries.
  Zugabe nimm{bereiche_, n};
  for (std::size_t i = 0; i < anzahl; ++i) {
    const Stand& z = st[i];
    if (z.gruppe >= 0 && gruppen[std::size_t(z.gruppe)].zieht) continue;
    nimm(z.vorher);
    if (!z.lebt) continue;
    if (z.bekannt) {
      nimm(z.jetzt);
    } else if (const auto halt = versaetze_[i].halt.lock()) {
      versaetze_[i].v->MeldeTeilbaum();
    }
  }
  nimm.Leere();
  n = NimmWurzelschmutz(n, s);
  std::array<PixelRechteck, HoechstensBereiche> geaendert;
  const std::size_t geaendertZahl = n;
  std::copy(bereiche_.begin(), bereiche_.begin() + std::ptrdiff_t(n), geaendert.begin());
  for (std::size_t g = 0; g < gruppenzahl; ++g) {
    const Gruppe& gr = gruppen[g];
    if (!gr.zieht || gr.lage.get_IstLeer()) continue;
    VerschiebeBereich(*flaeche_, gr.lage, gr.sx, gr.sy);
    zuege_[zugzahl_++] = {nullptr, nullptr, gr.lage};
    verschoben_ += std::int64_t(gr.lage.Breite - std::abs(gr.sx)) * (gr.lage.Hoehe - std::abs(gr.sy));
    PixelRechteck streifen[2];
    int streifenzahl = 0;
    (void)Verschiebbar(-gr.sx, -gr.sy, gr.lage.Breite, gr.lage.Hoehe, streifen, streifenzahl);
    for (int i = 0; i < streifenzahl; ++i)
      nimm({gr.lage.X + streifen[i].X, gr.lage.Y + streifen[i].Y, streifen[i].Breite, streifen[i].Hoehe});
    for (std::size_t i = 0; i < gr.ueberzahl; ++i) nimm(gr.ueber[i]);
    for (std::size_t i = 0; i < geaendertZahl; ++i) {
      const PixelRechteck r = geaendert[i].Schnitt(gr.lage);
      if (!r.get_IstLeer()) nimm(PixelRechteck{r.X + gr.sx, r.Y + gr.sy, r.Breite, r.Hoehe}.Schnitt(gr.lage));
    }
  }
  nimm.Leere();
  for (std::size_t i = 0; i < anzahl; ++i) versaetze_[i].halt.reset();
  return n;
}

}  // namespace ostrel::ui
