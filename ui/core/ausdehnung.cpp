// Extents (the union of a subtree's boxes and drawn bounds, cached per visual) and
// dirty reporting up to the root, with the root's frame request.

#include <algorithm>
#include <cmath>
#include <mutex>

#include "ui/core/automation_daten.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/schmutzbereiche.h"
#include "ui/core/ui_element.h"
#include "ui/core/visual.h"
#include "ui/core/visual_intern.h"

namespace ostrel::ui {

Rect Visual::VereinigeGrenzen(const Rect& a, const Rect& b) noexcept {
  const Rect null{};
  if (b == null || !(b.Width >= 0) || !(b.Height >= 0)) return a;
  if (a == null) return b;
  const double l = std::min(a.X, b.X), t = std::min(a.Y, b.Y);
  const double r = std::max(a.Right(), b.Right()), u = std::max(a.Bottom(), b.Bottom());
  return {l, t, r - l, u - t};
}

void Visual::VerwirfAusdehnung() {
  std::int32_t n = 0;
  for (Visual* v = this; v && n < HoechsteBaumtiefe && v->ausGueltig_; v = v->eltern_, ++n) v->ausGueltig_ = false;
}

Rect Visual::EigeneGrenzen(bool eigen) const {
  const Rect bereich = get_Zeichenbereich();
  if (!eigen || !aktuell_) return bereich;
  return VereinigeGrenzen(bereich, aktuell_->Grenzen());
}

void Visual::BetreteAusdehnung(Visual& v, std::int32_t tiefe) {
  auto& z = Faden();
  const std::int32_t i = z.ausdehnung.Neu();
  AusdehnungsRahmen& r = z.ausdehnung[i];
  r.visual = &v;
  r.tiefe = tiefe;
  r.eigen = v.get_Besitzer() == ThreadKennung();
  r.layout = v.get_Zeichenbereich();
  r.gezeichnet = r.eigen ? v.EigeneGrenzen(true) : r.layout;
  r.vollstaendig = tiefe < HoechsteBaumtiefe;
  r.ohne = !v.aktuell_;
  r.index = 0;
  // Visuals past the depth limit are not counted; their ancestors' results stay uncached.
  if (tiefe + 1 < HoechsteBaumtiefe) {
    r.kinder = v.ListeJetzt();
    r.anzahl = r.kinder ? std::min<std::int32_t>(v.kinderzahl_, static_cast<std::int32_t>(r.kinder->size())) : 0;
  } else {
    r.anzahl = 0;
    if (v.kinderzahl_ > 0) r.vollstaendig = false;
  }
}

void Visual::TrageBei(AusdehnungsRahmen& ziel, const Visual& kind, const Rect& layout, const Rect& gezeichnet,
                      bool vollstaendig, bool ohne) {
  const Matrix m = kind.get_LokalZuEltern();
  ziel.layout = ziel.layout.Union(Transformiere(m, layout));
  ziel.gezeichnet = VereinigeGrenzen(ziel.gezeichnet, Transformiere(m, gezeichnet));
  ziel.vollstaendig = ziel.vollstaendig && vollstaendig;
  ziel.ohne = ziel.ohne || ohne;
}

Visual::Ausdehnung Visual::BlattAusdehnung() {
  const bool eigen = get_Besitzer() == ThreadKennung();
  const Rect layout = get_Zeichenbereich();
  const Rect gezeichnet = eigen ? EigeneGrenzen(true) : layout;
  const bool ohne = !aktuell_;
  if (eigen) {
    ausLayout_ = layout;
    ausGezeichnet_ = gezeichnet;
    ausOhne_ = ohne;
    ausGueltig_ = true;
  }
  return {layout, gezeichnet, true, ohne};
}

Visual::Ausdehnung Visual::Ausdehnungen() {
  if (ausGueltig_) return {ausLayout_, ausGezeichnet_, true, ausOhne_};
  // A leaf needs no frame (the walk below would give the same for it): every child a
  // pass resizes asks this twice.
  if (kinderzahl_ == 0) return BlattAusdehnung();
  auto& z = Faden();
  const std::int32_t boden = z.ausdehnung.Hoehe();
  Ausdehnung ergebnis;
  try {
    BetreteAusdehnung(*this, 0);
    while (z.ausdehnung.Hoehe() > boden) {
      const std::int32_t oben = z.ausdehnung.Hoehe() - 1;
      AusdehnungsRahmen& r = z.ausdehnung[oben];
      if (r.index < r.anzahl) {
        auto* kind = static_cast<Visual*>((*r.kinder)[static_cast<std::size_t>(r.index++)]);
        if (!kind || (kind->get_Merkmale() & MerkmalSichtbarkeit)) continue;
        if (kind->ausGueltig_) {
          TrageBei(r, *kind, kind->ausLayout_, kind->ausGezeichnet_, true, kind->ausOhne_);
        } else if (kind->kinderzahl_ > 0) {
          BetreteAusdehnung(*kind, r.tiefe + 1);
        } else {
          const Ausdehnung a = kind->BlattAusdehnung();
          TrageBei(r, *kind, a.Layout, a.Gezeichnet, true, a.OhneZeichnung);
        }
        continue;
      }
      const AusdehnungsRahmen fertig = std::move(r);
      z.ausdehnung.Weg();
      if (fertig.vollstaendig && fertig.eigen) {
        fertig.visual->ausLayout_ = fertig.layout;
        fertig.visual->ausGezeichnet_ = fertig.gezeichnet;
        fertig.visual->ausOhne_ = fertig.ohne;
        fertig.visual->ausGueltig_ = true;
      }
      if (z.ausdehnung.Hoehe() > boden) {
        TrageBei(z.ausdehnung[z.ausdehnung.Hoehe() - 1], *fertig.visual, fertig.layout, fertig.gezeichnet,
                 fertig.vollstaendig, fertig.ohne);
      } else {
        ergebnis = {fertig.layout, fertig.gezeichnet, fertig.vollstaendig, fertig.ohne};
      }
    }
  } catch (...) {
    while (z.ausdehnung.Hoehe() > boden) z.ausdehnung.Weg();
    throw;
  }
  return ergebnis;
}

// ----- dirty reporting ------------------------------------------------------------

// What was drawn may reach past the box (a text wider than its element): the last
// recording's bounds are reported with it, or its pixels outside would stay.
void Visual::MeldeFlaeche() {
  MeldeFlaeche(get_LokalZuEltern(), get_Besitzer() == ThreadKennung() ? EigeneGrenzen(true) : get_Zeichenbereich());
}

[[gnu::always_inline]] inline void Visual::MeldeTeilbaumHier() {
  // The drawn extents: a move or a change of the subtree also moves what it drew
  // outside its boxes.
  const Rect r = ausGueltig_ ? ausGezeichnet_ : Ausdehnungen().Gezeichnet;
  if (Nahtstellen::EbeneMelde && eltern_ && eltern_->fragtNachKindern_) Nahtstellen::EbeneMelde(*this, r);
  MeldeAufwaertsHier(InsEltern(r));
}

void Visual::MeldeTeilbaum() { MeldeTeilbaumHier(); }

void Visual::MeldeFlaeche(const Matrix& m, const Rect& r) {
  if (Nahtstellen::EbeneMelde && eltern_ && eltern_->fragtNachKindern_) Nahtstellen::EbeneMelde(*this, r);
  MeldeAufwaerts(Transformiere(m, r));
}

[[gnu::always_inline]] inline void Visual::MeldeAufwaertsHier(const Rect& R) {
  if (R.IsEmpty()) return;
  auto& s = detail::sammlung;
  if (eltern_ && eltern_ == s.wer) return detail::Sammle(s, R);
  Steige(eltern_, this, R, 0);
}

void Visual::MeldeAufwaerts(Rect R) { MeldeAufwaertsHier(R); }

// Here, beside the reports, so that a moved child's two reports are inlined.
void Visual::SetzeLage(double x, double y, double width, double height) {
  if (get_Besitzer() != detail::aktuelleKennung) [[unlikely]]
    PruefeZugriff();
  SetzeLageGeprueft(x, y, width, height);
}

void Visual::SetzeLageAllgemein(double x, double y, double width, double height) {
  const Rect neu{x, y, width, height};
  if (neu == lage_) return;
  AutomationBeobachtung::Beruehrt(*this, true);
  // Only a child of the collecting visual moves without changing how that one maps to
  // its root.
  if (detail::sammlung.wer && eltern_ != detail::sammlung.wer) EntleereSammlung();
  const Rect alt = lage_;
  const bool groesseGleich = graphics::ZahlGleich(width, alt.Width) && graphics::ZahlGleich(height, alt.Height);
  const LageWeg weg = Nahtstellen::LageImEltern && eltern_ && eltern_->fragtNachKindern_
                          ? Nahtstellen::LageImEltern(*this, alt, neu, groesseGleich)
                                                         : LageWeg::Normal;
  if (weg != LageWeg::Normal) {
    lage_ = neu;
    eltern_->VerwirfAusdehnung();
    if (weg == LageWeg::Gescrollt) eltern_->MeldeFlaeche();
    return;
  }
  const bool uebernommen = Nahtstellen::Versetzt && Nahtstellen::Versetzt(*this, alt, neu);
  if (!uebernommen) MeldeTeilbaumHier();
  lage_ = neu;
  if (!groesseGleich) {
    gueltig_.reset();
    if (Selten* selten = FindeSeltenes()) selten->randClip.reset();
    VerwirfAusdehnung();
  } else if (eltern_) {
    eltern_->VerwirfAusdehnung();
  }
  if (!uebernommen) MeldeTeilbaumHier();
}


// A report from below that crosses a clipping visual keeps only what its clip lets
// through, in the visual's own space where the clip applies: no pixel outside it can
// change, whatever the subtree drew (a scroll viewer's content reports its whole height,
// the viewport shows a window of it). Clips that are not finite are left alone.
// The clip is widened by a device pixel first: the rasteriser places a glyph at a whole
// pixel row (and a quarter column), so a text whose outlines end just outside the clip
// may still ink the pixels at its edge, and a report dropped there would leave them stale.
Rect Visual::BeschneideBericht(const Rect& R, std::uint8_t m) const {
  Rect r = R;
  const double skalierung = GetValue(UIElement::SkalierungProperty);
  const double rand = std::isfinite(skalierung) && skalierung > 0 ? 1 / skalierung : 1;
  const auto schneide = [&r, rand](const Rect& b) {
    if (!(std::isfinite(b.X) && std::isfinite(b.Y) && std::isfinite(b.Width) && std::isfinite(b.Height))) return;
    const double x0 = std::max(r.X, b.X - rand), y0 = std::max(r.Y, b.Y - rand);
    const double x1 = std::min(r.Right(), b.Right() + rand), y1 = std::min(r.Bottom(), b.Bottom() + rand);
    r = x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  };
  if (m & MerkmalClip)
    if (const GeometryPtr clip = GetValue(ClipProperty)) schneide(clip->get_Bounds());
  if ((m & MerkmalRandClip) && !r.IsEmpty() && GetValue(ClipToBoundsProperty)) schneide({0, 0, lage_.Width, lage_.Height});
  return r;
}

void Visual::Steige(Visual* a, Visual* oben, Rect R, std::int32_t n, const Visual* anders, const Matrix* alt) {
  for (; a && n < HoechsteBaumtiefe - 1; a = a->eltern_, ++n) {
    if (const std::uint8_t m = a->get_Merkmale(); m & (MerkmalClip | MerkmalRandClip)) [[unlikely]] {
      R = a->BeschneideBericht(R, m);
      if (R.IsEmpty()) return;
    }
    if (Nahtstellen::EbeneMelde && a->eltern_ && a->eltern_->fragtNachKindern_) Nahtstellen::EbeneMelde(*a, R);
    R = a == anders ? Transformiere(a->LokalZuElternMit(*alt, a->get_Gespiegelt()), R) : a->InsEltern(R);
    oben = a;
  }
  const bool warLeer = oben->schmutz_.IsEmpty();
  oben->schmutz_ = oben->schmutz_.Union(R);
  if (Selten* selten = oben->FindeSeltenes(); selten && selten->bereiche) [[unlikely]]
    selten->bereiche->Melde(R);
  if (warLeer && !oben->eltern_) oben->RufeBildAn();
}

// The collected union takes the children's way from the collecting visual on: its own
// step (the layer seam, its place) and then the climb as the second of it.
void Visual::SendeSammlung(Visual& v, const Rect& R, const Visual* anders, const Matrix* alt) {
  Steige(&v, &v, R, 0, anders, alt);
}

void Visual::EntleereSammlung(const Visual* anders, const Matrix* alt) {
  auto& s = detail::sammlung;
  if (!s.get_Voll()) return;
  const Rect R = s.Nimm();
  SendeSammlung(*s.wer, R, anders, alt);
}

Visual* Visual::BeginneSammeln() {
  auto& s = detail::sammlung;
  Visual* vorher = s.wer;
  EntleereSammlung();
  s.wer = this;
  return vorher;
}

void Visual::BeendeSammeln(Visual* vorher) {
  auto& s = detail::sammlung;
  // Restored first: the flush may run callbacks, and an error from them must not leave
  // this visual collecting.
  const bool voll = s.wer == this && s.get_Voll();
  const Rect R = s.Nimm();
  s.wer = vorher;
  if (voll) SendeSammlung(*this, R, nullptr, nullptr);
}

void Visual::RufeBildAn() {
  Selten* selten = FindeSeltenes();
  if (!selten) return;
  std::shared_ptr<const std::vector<Bildanforderung>> liste;
  {
    std::lock_guard sperre(selten->anforderungsSperre);
    liste = selten->anforderungen;
  }
  if (!liste) return;
  for (const auto& rueckruf : *liste) (*rueckruf)();  // outside the lock
}

void Visual::add_BildAngefordert(Bildanforderung rueckruf) {
  if (!rueckruf) return;
  Selten& selten = Seltenes();
  std::lock_guard sperre(selten.anforderungsSperre);
  auto liste = selten.anforderungen ? *selten.anforderungen : std::vector<Bildanforderung>{};
  liste.push_back(std::move(rueckruf));
  selten.anforderungen = std::make_shared<const std::vector<Bildanforderung>>(std::move(liste));
}

void Visual::remove_BildAngefordert(const Bildanforderung& rueckruf) {
  Selten* selten = FindeSeltenes();
  if (!selten) return;
  std::lock_guard sperre(selten->anforderungsSperre);
  if (!selten->anforderungen) return;
  auto liste = *selten->anforderungen;
  const auto it = std::find(liste.rbegin(), liste.rend(), rueckruf);
  if (it == liste.rend()) return;
  liste.erase(std::next(it).base());
  selten->anforderungen =
      liste.empty() ? nullptr : std::make_shared<const std::vector<Bildanforderung>>(std::move(liste));
}

void Visual::set_SammeltSchmutzbereiche(bool wert) {
  EntleereSammlung();
  if (wert == get_SammeltSchmutzbereiche()) return;
  if (!wert) {
    Seltenes().bereiche.reset();
    return;
  }
  auto& bereiche = Seltenes().bereiche;
  bereiche = std::make_unique<Schmutzbereiche>(Schmutzbereiche::FuerWurzeln);
  if (!schmutz_.IsEmpty()) bereiche->Melde(schmutz_);
}

std::vector<Rect> Visual::get_SchmutzBereiche() const {
  if (!get_SammeltSchmutzbereiche()) return {};
  const auto b = FindeSeltenes()->bereiche->get_Bereiche();
  return {b.begin(), b.end()};
}

std::span<const Rect> Visual::get_SchmutzBereicheAnsicht() const noexcept {
  if (!get_SammeltSchmutzbereiche()) return {};
  return FindeSeltenes()->bereiche->get_Bereiche();
}

Rect Visual::NimmSchmutzBereich() {
  EntleereSammlung();
  const Rect r = schmutz_;
  schmutz_ = {};
  if (get_SammeltSchmutzbereiche()) FindeSeltenes()->bereiche->Leere();
  return r;
}

void Visual::LeereWurzelzustand() noexcept {
  schmutz_ = {};
  if (get_SammeltSchmutzbereiche()) FindeSeltenes()->bereiche->Leere();
}

}  // namespace ostrel::ui
