// The drawing pass: each visual records its own drawing once into a reusable list and
// the pass walks the tree on the thread's frame stack, emitting per visual its
// transform, opacity and clips, a reference to its list and then its children.

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/schutz.h"
#include "ui/core/visual.h"
#include "ui/core/visual_intern.h"

namespace ostrel::ui {

// The instance in Faden is destroyed at thread exit. This body runs before the members go, so the
// stacks and the kept context still exist during the call.
Visual::Zustand::~Zustand() { detail::RaeumeAufSolangeOffen(); }

Visual::Zustand& Visual::Faden() {
  thread_local Zustand zustand;
  return zustand;
}

std::int64_t Visual::get_Durchgang() noexcept { return Faden().durchgang; }
std::int32_t Visual::get_Uebersprungen() noexcept { return Faden().uebersprungen; }
std::int32_t Visual::get_Zeichentiefe() noexcept { return Faden().tiefe; }
std::int32_t Visual::get_Stapelhoehe() noexcept {
  auto& z = Faden();
  return z.zeichen.Hoehe() + z.treffer.Hoehe() + z.ausdehnung.Hoehe();
}

namespace {
thread_local std::vector<std::shared_ptr<const void>> aufgeschoben;
}

// Parks a reference so that its object outlives the caller's release; EndeDesAusloesens lets it
// go. Null is ignored.
void Visual::HalteBisNachDemAusloesen(std::shared_ptr<const void> objekt) {
  if (objekt) aufgeschoben.push_back(std::move(objekt));
}

void Visual::EndeDesAusloesens() noexcept {
  // Destructors may let go of more: take the list out first.
  while (!aufgeschoben.empty()) {
    std::vector<std::shared_ptr<const void>> weg;
    weg.swap(aufgeschoben);
    weg.clear();
    // Entries that arrived during the clear stay where they are for the next round of the loop.
    if (aufgeschoben.empty()) aufgeschoben.swap(weg);  // keep the capacity
  }
}

// Only gueltig_ is dropped. aktuell_ and vorher_ stay, because EigeneZeichnung compares the new
// bounds with the one and may record into the other.
void Visual::InvalidateVisual() {
  PruefeZugriff();
  gueltig_.reset();
  MeldeFlaeche();
  VerwirfAusdehnung();
}

// Like InvalidateVisual, but reports only the given local rectangles. An empty span reports
// nothing here, yet the drawing is still recorded anew at the next request.
void Visual::InvalidateVisualIn(std::span<const Rect> teile) {
  PruefeZugriff();
  gueltig_.reset();
  const Matrix m = get_LokalZuEltern();
  for (const Rect& r : teile) MeldeFlaeche(m, r);
  VerwirfAusdehnung();
}

// Returns the cached list if it was recorded for the same mirroring, otherwise runs OnRender. Two
// lists alternate: with A referenced in pass 7 and B in pass 8, a recording in pass 9 reuses A. A
// list already referenced in the running pass is not overwritten, since that pass's output still
// points to it; a new one is created instead.
std::shared_ptr<const DrawingList> Visual::EigeneZeichnung(bool gespiegelt) {
  if (gueltig_ && gueltigGespiegelt_ == gespiegelt) return gueltig_;
  gueltig_.reset();
  PruefeZugriff();
  // OnRender has led back to this same visual: it gets the last finished list, or the empty one,
  // instead of recursing.
  if (zeichnetGerade_) return aktuell_ ? std::shared_ptr<const DrawingList>(aktuell_) : DrawingList::Empty();
  auto& z = Faden();
  // Pass number 0: the list was never referenced by a pass, so it is free too.
  graphics::DrawingListPtr liste = vorher_ && (vorherDurchgang_ == 0 || vorherDurchgang_ != z.durchgang)
                                       ? vorher_
                                       : DrawingList::CreateReusable();
  // Taken out of the thread state while in use, so a recording nested inside OnRender finds the
  // slot empty and makes its own context. Only one of them is put back afterwards.
  std::unique_ptr<DrawingContext> kontext = std::move(z.kontext);
  if (!kontext) kontext = std::make_unique<DrawingContext>();
  kontext->Open(liste);
  kontext->set_Gespiegelt(gespiegelt);
  kontext->set_Bildfolgenwahl(this);
  zeichnetGerade_ = true;
  if (Nahtstellen::BildfolgenBeginne) Nahtstellen::BildfolgenBeginne(*this);
  try {
    OnRender(*kontext);
  } catch (...) {
    // The context is dropped: its recording is half done.
    zeichnetGerade_ = false;
    kontext->set_Bildfolgenwahl(nullptr);
    if (Nahtstellen::BildfolgenBeende) Nahtstellen::BildfolgenBeende(*this);
    throw;
  }
  zeichnetGerade_ = false;
  kontext->set_Bildfolgenwahl(nullptr);
  if (Nahtstellen::BildfolgenBeende) Nahtstellen::BildfolgenBeende(*this);
  graphics::DrawingListPtr neu = kontext->Close();
  if (!z.kontext) z.kontext = std::move(kontext);
  const bool ohneVorher = !aktuell_;
  const bool andereGrenzen = ohneVorher || !(aktuell_->Grenzen() == neu->Grenzen());
  // A drawing that reaches past the box and past the last one's bounds covers pixels
  // no report named (the reports before it knew only the box and the old drawing): they
  // are reported now, and the renderer draws them in the same frame.
  if (andereGrenzen) {
    const Rect box = get_Zeichenbereich(), grenzen = neu->Grenzen();
    const auto innerhalb = [&](const Rect& r) {
      return graphics::Rect{} == r || (r.X >= box.X && r.Y >= box.Y && r.Right() <= box.Right() && r.Bottom() <= box.Bottom());
    };
    const bool inAlten = !ohneVorher && [&] {
      const Rect a = aktuell_->Grenzen();
      return grenzen.X >= a.X && grenzen.Y >= a.Y && grenzen.Right() <= a.Right() && grenzen.Bottom() <= a.Bottom();
    }();
    // Example: with box and old bounds both ending at 100, new bounds ending at 120 are reported.
    // Had the old bounds reached 130, the new ones would lie within them and nothing would be
    // reported here.
    if (!innerhalb(grenzen) && !inAlten) MeldeFlaeche(get_LokalZuEltern(), grenzen);
  }
  // The pass number moves along with its list, and this must happen before aktuell_ is
  // overwritten. The new list starts at 0 until BetreteZeichnen references it.
  vorher_ = std::move(aktuell_);
  vorherDurchgang_ = aktuellDurchgang_;
  aktuell_ = neu;
  aktuellDurchgang_ = 0;
  gueltig_ = std::move(neu);
  gueltigGespiegelt_ = gespiegelt;
  if (andereGrenzen) VerwirfAusdehnung();
  return gueltig_;
}

void Visual::Zeichne(DrawingContext* ziel) { Zeichne(ziel, nullptr, 0); }

// Only the outermost call on a thread starts a new pass number and takes the rectangles. A nested
// call shares the number, which keeps lists already referenced by the outer one from being reused,
// and its own rectangles are ignored.
void Visual::Zeichne(DrawingContext* ziel, const Rect* sichtbar, std::int32_t anzahl) {
  if (!ziel) throw NullArgumentFehler("ziel");
  auto& z = Faden();
  const bool aussen = z.tiefe++ == 0;
  if (aussen) ++z.durchgang;
  const bool kulling = aussen && anzahl > 0 && sichtbar;
  if (kulling) {
    if (z.sichtbar.size() < static_cast<std::size_t>(anzahl))
      z.sichtbar.resize(std::max<std::size_t>(8, static_cast<std::size_t>(anzahl)));
    std::copy(sichtbar, sichtbar + anzahl, z.sichtbar.begin());
    z.sichtbarAnzahl = anzahl;
  }
  const std::int32_t start = z.zeichen.Hoehe();
  // After an error this pops what the abandoned frames had pushed, so the target is balanced
  // again. After a normal walk the loop finds nothing to do.
  auto aufraeumen = [&] {
    while (z.zeichen.Hoehe() > start) SchliesseZeichnen(*ziel);
    --z.tiefe;
    if (aussen) z.sichtbarAnzahl = 0;
  };
  try {
    ZeichneAb(*ziel, *this, kulling);
  } catch (...) {
    aufraeumen();
    throw;
  }
  aufraeumen();
}

// Walks depth first without recursion: the top frame hands out its next child, and a frame with
// none left is closed. If the start visual is rejected, no frame is pushed and the loop does not
// run.
void Visual::ZeichneAb(DrawingContext& ziel, Visual& start, bool kulling, std::int32_t tiefe, bool gespiegelt) {
  auto& z = Faden();
  const std::int32_t boden = z.zeichen.Hoehe();
  BetreteZeichnen(ziel, start, tiefe, gespiegelt, Matrix::Identity, kulling);
  while (z.zeichen.Hoehe() > boden) {
    const std::int32_t oben = z.zeichen.Hoehe() - 1;
    ZeichenRahmen& r = z.zeichen[oben];
    if (r.naechstes >= r.stand.get_Count()) {
      SchliesseZeichnen(ziel);
      continue;
    }
    // The index advances before the child is entered, so this frame resumes at the next sibling
    // once the child's frame is closed.
    auto* kind = static_cast<Visual*>(r.stand.get_Item(r.naechstes++));
    if (!kind) continue;
    if (kind == r.ebenenInhalt && Nahtstellen::ZeichneUeberEbene) {
      // Copies first: drawing pushes frames, which may move this one.
      Visual& viewer = *r.visual;
      const std::int32_t tiefe = r.tiefe;
      const bool gespiegelt = r.gespiegelt;
      Nahtstellen::ZeichneUeberEbene(ziel, viewer, *kind, tiefe, gespiegelt);
      continue;
    }
    if (kulling && AusserhalbDerSicht(*kind, r.transform)) {
      ++z.uebersprungen;
      continue;
    }
    // A copy, because BetreteZeichnen takes the matrix by reference and pushes a frame, which may
    // move the one r refers to.
    const Matrix transform = r.transform;
    BetreteZeichnen(ziel, *kind, r.tiefe + 1, r.gespiegelt, transform, kulling);
  }
}

// Every rejection comes before the frame is pushed, so a rejected visual leaves nothing to undo
// and its whole subtree is skipped.
void Visual::BetreteZeichnen(DrawingContext& ziel, Visual& v, std::int32_t tiefe, bool gespiegelt,
                             const Matrix& elternTransform, bool kulling) {
  if (tiefe >= HoechsteBaumtiefe) return;
  const std::uint8_t merkmale = v.get_Merkmale();
  if (merkmale & (MerkmalSichtbarkeit | MerkmalUnsichtbar)) return;
  const double opazitaet = merkmale & MerkmalDurchscheinend ? v.GetValue(OpacityProperty) : 1.0;
  if (opazitaet <= 0) return;
  const bool eigen = v.get_Gespiegelt();
  v.zuletztGespiegelt_ = eigen;
  const Matrix m =
      v.LokalZuElternMit(v.transformGesetzt_ ? v.GetValue(RenderTransformProperty) : Matrix::Identity, eigen);
  auto& z = Faden();
  const std::int32_t i = z.zeichen.Neu();
  {
    ZeichenRahmen& r = z.zeichen[i];
    r.visual = &v;
    r.tiefe = tiefe;
    // Mirroring goes by parity: a mirrored visual inside a mirrored parent yields false, and its
    // drawing is recorded unmirrored.
    r.gespiegelt = gespiegelt != eigen;
    // Own matrix first, then the parent's. Without culling nobody reads this value.
    if (kulling) r.transform = m * elternTransform;
    r.ebenenInhalt = z.ebenen && Nahtstellen::EbenenInhalt ? Nahtstellen::EbenenInhalt(v) : nullptr;
  }
  // Each push is counted at once, so that an error further on pops exactly these.
  if (!m.get_IsIdentity()) {
    ziel.PushTransform(m);
    ++z.zeichen[i].pushes;
  }
  if (opazitaet < 1) {
    ziel.PushOpacity(opazitaet);
    ++z.zeichen[i].pushes;
  }
  // The clips follow the transform, so their geometry is in the visual's own coordinates.
  if (merkmale & MerkmalClip)
    if (const GeometryPtr clip = v.GetValue(ClipProperty)) {
      ziel.PushClip(clip);
      ++z.zeichen[i].pushes;
    }
  if ((merkmale & MerkmalRandClip) && v.GetValue(ClipToBoundsProperty)) {
    ziel.PushClip(v.RandClip());
    ++z.zeichen[i].pushes;
  }
  // This may run OnRender, which can push further frames; hence the frame is addressed by index
  // and not through a kept reference.
  const std::shared_ptr<const DrawingList> liste = v.EigeneZeichnung(gespiegelt != eigen);
  // Marks the list as used in this pass, which EigeneZeichnung checks before recording into it
  // again. Only the owner thread writes the mark.
  if (v.get_Besitzer() == ThreadKennung()) v.aktuellDurchgang_ = z.durchgang;
  ziel.DrawVerweis(liste);
  // Taken after the recording, so children that OnRender added or removed are already accounted
  // for.
  if (v.kinderzahl_ > 0) z.zeichen[i].stand = v.NimmKinderStand();
}

void Visual::ZeichneTeilbaum(DrawingContext& ziel, Visual& start, std::int32_t tiefe, bool gespiegelt) {
  ZeichneTeilbaum(ziel, start, tiefe, gespiegelt, {});
}

// Draws a subtree within the running pass, without a new pass number. Example: with two rectangles
// in force from index 0, three new ones go to indices 2 to 4 and the window becomes start 2, count
// 3; afterwards it is 0 and 2 again.
void Visual::ZeichneTeilbaum(DrawingContext& ziel, Visual& start, std::int32_t tiefe, bool gespiegelt,
                             std::span<const Rect> sicht) {
  auto& z = Faden();
  const std::int32_t boden = z.zeichen.Hoehe();
  // The rectangles in force stay where they are (an outer walk is still using them);
  // this walk's go behind them, and a nested culled walk stacks behind those.
  const std::int32_t ab = z.sichtbarAb, anzahl = z.sichtbarAnzahl;
  const bool kulling = !sicht.empty();
  if (kulling) {
    const std::size_t neu = static_cast<std::size_t>(ab + anzahl);
    if (z.sichtbar.size() < neu + sicht.size()) z.sichtbar.resize(std::max(2 * z.sichtbar.size(), neu + sicht.size()));
    std::copy(sicht.begin(), sicht.end(), z.sichtbar.begin() + static_cast<std::ptrdiff_t>(neu));
    z.sichtbarAb = ab + anzahl;
    z.sichtbarAnzahl = static_cast<std::int32_t>(sicht.size());
  }
  auto zurueck = [&] {
    z.sichtbarAb = ab;
    z.sichtbarAnzahl = anzahl;
  };
  try {
    ZeichneAb(ziel, start, kulling, tiefe, gespiegelt);
  } catch (...) {
    while (z.zeichen.Hoehe() > boden) SchliesseZeichnen(ziel);
    zurueck();
    throw;
  }
  zurueck();
}

// Stores the pointer, not a copy: the vector must live until another pointer or null is set. While
// it is null, BetreteZeichnen does not ask for layer content.
void Visual::set_Ebenenliste(std::vector<Visual*>* liste) noexcept { Faden().ebenen = liste; }
std::vector<Visual*>* Visual::get_Ebenenliste() noexcept { return Faden().ebenen; }

void Visual::SchliesseZeichnen(DrawingContext& ziel) {
  auto& z = Faden();
  // Read before the frame is given up. The stack must not be empty here.
  const std::int32_t pushes = z.zeichen[z.zeichen.Hoehe() - 1].pushes;
  z.zeichen.Weg();  // gives the snapshot back
  for (std::int32_t i = 0; i < pushes; ++i) ziel.Pop();
}

// Built from the current size on first use and then returned unchanged, so a new size takes effect
// only once randClip has been cleared.
const GeometryPtr& Visual::RandClip() {
  GeometryPtr& clip = Seltenes().randClip;
  if (!clip) clip = graphics::PathGeometry::Rectangle({0, 0, lage_.Width, lage_.Height});
  return clip;
}

// True only if the visual certainly misses every rectangle in force; each doubtful case answers
// false and is drawn. Hidden visuals also answer false, so that BetreteZeichnen rejects them and
// they do not count as skipped.
bool Visual::AusserhalbDerSicht(Visual& v, const Matrix& elternTransform) {
  if (v.get_Besitzer() != ThreadKennung()) return false;
  if (v.get_Merkmale() & (MerkmalSichtbarkeit | MerkmalUnsichtbar)) return false;
  const Ausdehnung a = v.Ausdehnungen();
  if (a.OhneZeichnung) return false;
  const Rect r = Transformiere(v.get_LokalZuEltern() * elternTransform, a.Gezeichnet);
  // Comparisons with NaN are false, so without this test such a visual would seem to miss every
  // rectangle and vanish.
  if (!std::isfinite(r.X) || !std::isfinite(r.Y) || !std::isfinite(r.Width) || !std::isfinite(r.Height))
    return false;
  const auto& z = Faden();
  for (std::int32_t i = z.sichtbarAb; i < z.sichtbarAb + z.sichtbarAnzahl; ++i) {
    const Rect& s = z.sichtbar[static_cast<std::size_t>(i)];
    // Touching edges count as visible: a visual starting at X 100 is kept against a rectangle
    // ending at 100, one starting at 101 is not.
    if (r.X <= s.Right() && s.X <= r.Right() && r.Y <= s.Bottom() && s.Y <= r.Bottom()) return false;
  }
  return true;
}

}  // namespace ostrel::ui
