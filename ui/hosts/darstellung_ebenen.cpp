// The renderer's scroll layers: which viewers get a pixel surface of their own within
// the budget of one window surface, and how those pixels follow scrolls and changes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "raster/pixel_flaeche.h"
#include "ui/hosts/darstellung.h"
#include "ui/layout/scroll_viewer.h"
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

bool Darstellung::Ausgelassen(const Visual& element) const {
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

bool Darstellung::IstKandidat(const Visual* viewer) const noexcept {
  return std::find(kandidaten_.begin(), kandidaten_.end(), viewer) != kandidaten_.end();
}

std::ptrdiff_t Darstellung::Platz(const Visual* viewer) const noexcept {
  for (std::size_t i = 0; i < ebenen_.size(); ++i) {
    if (ebenen_[i].viewer == viewer && !ebenen_[i].halt.expired()) return std::ptrdiff_t(i);
  }
  return -1;
}

bool Darstellung::OrdneEbenen(double s) {
  if (!Ebenenaufnahme) {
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

void Darstellung::FuehreEbenenNach(double s) {
  for (const auto& p : ebenen_) {
    const auto halt = p.halt.lock();
    Verschiebeebene* ebene = halt ? p.viewer->get_Ebene() : nullptr;
    if (!ebene || !ebene->get_Flaeche() || !p.viewer->get_Content()) continue;
    if (ebene->get_Massstab() != s) {
      // Kept while culled away across a scale change: remade when it is drawn again.
      ebene->set_Gueltig(false);
      continue;
    }
    raster::PixelFlaeche& f = *ebene->get_Flaeche();
    const PixelRechteck gesamt = f.get_Gesamt();
    const graphics::Point ursprung = p.viewer->get_EbenenUrsprung();
    std::size_t n = 0;
    bool ganz = !ebene->get_Gueltig();
    if (!ganz && !(ebene->get_Ursprung() == ursprung)) {
      const double dx = (ebene->get_Ursprung().X - ursprung.X) * s, dy = (ebene->get_Ursprung().Y - ursprung.Y) * s;
      PixelRechteck streifen[2];
      int anzahl = 0;
      graphics::Matrix zurWurzel;
      if (Verschiebbar(dx, dy, f.get_Breite(), f.get_Hoehe(), streifen, anzahl)) {
        const std::int32_t sx = -std::int32_t(std::nearbyint(dx)), sy = -std::int32_t(std::nearbyint(dy));
        // Only a lone layer whose only change is a vertical scroll waits for the window
        // bands: then nothing else reads or writes its pixels before they are drawn.
        if (aufschiebbar_ && ebenen_.size() == 1 && sx == 0 && ebene->get_Bereiche().get_Bereiche().empty() &&
            ZurWurzel(*p.viewer, zurWurzel)) {
          aufschub_ = {ebene, sy, std::int32_t(std::nearbyint(zurWurzel.OffsetY * s)), 0, streifen[0], s};
        } else {
          Verschiebe(f, sx, sy);
          for (int i = 0; i < anzahl; ++i) ebenenbereiche_[n++] = streifen[i];
        }
      } else {
        ganz = true;
      }
    }
    if (ganz) {
      n = 0;
      ebenenbereiche_[n++] = gesamt;
    } else {
      for (const auto& b : ebene->get_Bereiche().get_Bereiche()) {
        if (n == ebenenbereiche_.size()) break;
        const PixelRechteck r = InPixel(b.X + ursprung.X, b.Y + ursprung.Y, b.Width, b.Height, s).Schnitt(gesamt);
        if (!r.get_IstLeer()) ebenenbereiche_[n++] = r;
      }
    }
    ebene->get_Bereiche().Leere();
    for (std::size_t i = 0; i < n; ++i) {
      Fuelle(f, ebenenbereiche_[i], 0);
      rasterisierer_.Zeichne(*ebene->get_Inhalt(), f, ebenenbereiche_[i], s);
    }
    ebene->set_Ursprung(ursprung);
    ebene->set_Gueltig(true);
    const graphics::Rect& lage = p.viewer->get_Lage();
    ebene->set_Fenster({-ursprung.X, -ursprung.Y, lage.Width, lage.Height});
  }
}

void Darstellung::HoleAufschubNach(std::int32_t von, std::int32_t bis, bool alles) {
  Aufschub& a = aufschub_;
  if (!a.ebene) return;
  raster::PixelFlaeche& f = *a.ebene->get_Flaeche();
  const std::int32_t h = f.get_Hoehe(), zeilen = h - std::abs(a.sy);
  // The layer rows the window rows need, counted from the side the shift starts on.
  std::int32_t bedarf = h;
  if (!alles) bedarf = a.sy < 0 ? bis + Aufschubrand - a.oben : a.oben + h - (von - Aufschubrand);
  bedarf = std::clamp(bedarf, 0, h);
  const std::int32_t bis_ = std::min(bedarf, zeilen);
  if (bis_ > a.fertig) {
    // Rows are contiguous, so each step is one move; steps go in the shift's own order,
    // so a later step never reads a row an earlier one overwrote.
    std::uint32_t* px = f.get_Pixel().data();
    const std::size_t b = std::size_t(f.get_Breite()), anzahl = std::size_t(bis_ - a.fertig) * b;
    const std::int32_t erste = a.sy < 0 ? a.fertig : h - bis_;
    std::memmove(px + std::size_t(erste) * b, px + std::size_t(erste - a.sy) * b, anzahl * sizeof(std::uint32_t));
    a.fertig = bis_;
  }
  if (bedarf > zeilen) {
    // Every row has moved: the exposed strip may be drawn now.
    const Aufschub fertig = std::exchange(a, {});
    Fuelle(f, fertig.streifen, 0);
    rasterisierer_.Zeichne(*fertig.ebene->get_Inhalt(), f, fertig.streifen, fertig.s);
  }
}

void Darstellung::GibEbenenFrei() noexcept {
  for (const auto& p : ebenen_) {
    if (const auto halt = p.halt.lock()) {
      if (Verschiebeebene* e = p.viewer->get_Ebene()) e->GibFrei();
    }
  }
  ebenen_.clear();
}

void Darstellung::MarkiereEbenenUngueltig() noexcept {
  for (const auto& p : ebenen_) {
    if (const auto halt = p.halt.lock()) {
      if (Verschiebeebene* e = p.viewer->get_Ebene()) e->set_Gueltig(false);
    }
  }
}

}  // namespace ostrel::ui
