// The visual tree: children with copy-on-write snapshots, insertion and removal,
// transforms and mirroring, the arranged rectangle and the property reactions.

#include "ui/core/visual.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/core/animation/bildfolgen_intern.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/schmutzbereiche.h"
#include "ui/core/signal_args.h"
#include "ui/core/ui_element.h"
#include "ui/core/visual_intern.h"

namespace ostrel::ui {

namespace {

// Clamps to 0 to 1, so 1.5 gives 1 and -0.2 gives 0. NaN needs its own test: it compares false
// with everything and would otherwise pass through unchanged.
double OpazitaetBegrenzt(double wert) {
  if (std::isnan(wert) || wert < 0) return 0;
  return wert > 1 ? 1 : wert;
}

}  // namespace

// A value outside the three enumerators falls through the switch and yields an empty view.
std::string_view NameVon(Visibility v) noexcept {
  switch (v) {
    case Visibility::Visible: return "Visible";
    case Visibility::Hidden: return "Hidden";
    case Visibility::Collapsed: return "Collapsed";
  }
  return {};
}

OstrelProperty<Matrix>* const Visual::RenderTransformProperty = OstrelProperty<>::Register<Visual, Matrix>(
    u"RenderTransform",
    {.Standardwert = Matrix::Identity,
     .Geaendert =
         [](OstrelObject& o, const Matrix& alt, const Matrix& neu) {
           auto& v = static_cast<Visual&>(o);
           // Areas collected below this visual were reported under the old transform.
           EntleereSammlung(&v, &alt);
           // Set before the call below, because get_LokalZuEltern() reads this flag to decide
           // whether to look up the property. With a stale false, the new area would be reported
           // without the new transform.
           v.transformGesetzt_ = !neu.get_IsIdentity();
           v.TransformGeaendert(alt);
         }});

OstrelProperty<double>* const Visual::OpacityProperty = OstrelProperty<>::Register<Visual, double>(
    u"Opacity", {.Standardwert = 1.0,
                 .Geaendert =
                     [](OstrelObject& o, const double&, const double& neu) {
                       auto& v = static_cast<Visual&>(o);
                       // The mask names both bits, so one write sets or clears them together:
                       // opacity 0.5 gives 0x20, 0 gives 0x60, 1 clears both. The bit
                       // MerkmaleOffen lies outside the mask, so a visual whose bits were not read
                       // yet still reads them all from its properties later.
                       v.SetzeMerkmal(MerkmalDurchscheinend | MerkmalUnsichtbar,
                                      static_cast<std::uint8_t>((neu != 1 ? MerkmalDurchscheinend : 0) |
                                                                (!(neu > 0) ? MerkmalUnsichtbar : 0)));
                       v.MeldeTeilbaum();
                     },
                 .Begrenze = [](OstrelObject&, const double& w) { return OpazitaetBegrenzt(w); }});

OstrelProperty<GeometryPtr>* const Visual::ClipProperty = OstrelProperty<>::Register<Visual, GeometryPtr>(
    u"Clip", {.Geaendert = [](OstrelObject& o, const GeometryPtr&, const GeometryPtr& neu) {
      auto& v = static_cast<Visual&>(o);
      v.SetzeMerkmal(MerkmalClip, neu ? MerkmalClip : 0);
      v.MeldeTeilbaum();
    }});

OstrelProperty<Visibility>* const Visual::VisibilityProperty = OstrelProperty<>::Register<Visual, Visibility>(
    u"Visibility", {.Geaendert =
                        [](OstrelObject& o, const Visibility& alt, const Visibility& neu) {
                          auto& v = static_cast<Visual&>(o);
                          // The enum value is stored directly in the two low bits, so Collapsed
                          // becomes 0x02 and get_Sichtbarkeit() can cast it back.
                          v.SetzeMerkmal(MerkmalSichtbarkeit, static_cast<std::uint8_t>(neu));
                          // The bits, the layout cache and the parent's mirror entry are brought
                          // up to date before the virtual call below, since an override may read
                          // them.
                          v.layoutwerteGueltig_ = false;
                          if (v.spiegel_) v.spiegel_->Eingeklappt = neu == Visibility::Collapsed;
                          v.SichtbarkeitGeaendert(alt, neu);
                        },
                    .Pruefe = [](const Visibility& v) { return static_cast<std::uint8_t>(v) < 3; }});

OstrelProperty<bool>* const Visual::IsHitTestVisibleProperty =
    OstrelProperty<>::Register<Visual, bool>(
        u"IsHitTestVisible", {.Standardwert = true, .Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
                                // The bit is inverted: it stands for "not hit-testable", so that
                                // the default true leaves it clear. Nothing is reported dirty, as
                                // the drawing stays the same.
                                static_cast<Visual&>(o).SetzeMerkmal(MerkmalNichtTreffbar, neu ? 0 : MerkmalNichtTreffbar);
                              }});

OstrelProperty<bool>* const Visual::ClipToBoundsProperty = OstrelProperty<>::Register<Visual, bool>(
    u"ClipToBounds",
    {.Geaendert = [](OstrelObject& o, const bool&, const bool& neu) {
      auto& v = static_cast<Visual&>(o);
      v.SetzeMerkmal(MerkmalRandClip, neu ? MerkmalRandClip : 0);
      v.MeldeTeilbaum();
    }});

Visual::Visual() = default;

// Rebuilds the bits from the properties. The result never contains MerkmaleOffen, so storing it
// ends the reading through properties. Another thread computes the same bits but does not store
// them, which keeps the owner the sole writer. Example: Hidden with opacity 0 and the rest at
// default gives 0x01 + 0x20 + 0x40 = 0x61.
std::uint8_t Visual::LiesMerkmale() const {
  const double opazitaet = GetValue(OpacityProperty);
  const auto m = static_cast<std::uint8_t>(
      static_cast<std::uint8_t>(GetValue(VisibilityProperty)) | (GetValue(IsHitTestVisibleProperty) ? 0 : MerkmalNichtTreffbar) |
      (GetValue(ClipProperty) ? MerkmalClip : 0) | (GetValue(ClipToBoundsProperty) ? MerkmalRandClip : 0) |
      (opazitaet != 1 ? MerkmalDurchscheinend : 0) | (!(opazitaet > 0) ? MerkmalUnsichtbar : 0));
  if (get_Besitzer() == ThreadKennung()) merkmale_.store(m, std::memory_order_relaxed);
  return m;
}

Bildfolgen& Visual::HoleBildfolgen() {
  if (!bildfolgen_) bildfolgen_ = std::make_unique<Bildfolgen>(*this);
  return *bildfolgen_;
}

// On success the atomic pointer takes over ownership, hence release(). On failure the exchange has
// put the winner's pointer into erwartet, and the unique_ptr deletes the object made here. The
// destructor frees the published one.
Visual::Selten& Visual::Seltenes() const {
  if (Selten* s = FindeSeltenes()) return *s;
  auto neu = std::make_unique<Selten>();
  Selten* erwartet = nullptr;
  // Two threads may make one at once; the first published stays.
  if (selten_.compare_exchange_strong(erwartet, neu.get(), std::memory_order_acq_rel, std::memory_order_acquire))
    return *neu.release();
  return *erwartet;
}

// Asks through FindeSeltenes(), so a mere query does not allocate the rare part; a visual without
// one is not collecting.
bool Visual::get_SammeltSchmutzbereiche() const noexcept {
  const Selten* s = FindeSeltenes();
  return s && s->bereiche;
}

Visual::~Visual() {
  delete selten_.load(std::memory_order_relaxed);
  // Never left collecting (an arrange cannot outlive its visual), but no pointer may
  // dangle.
  if (detail::sammlung.wer == this) detail::sammlung = {};
  // A visual that nobody owns through a shared_ptr may die attached: take it out of
  // its parent's array without notifications, so that the parent holds no dangling entry.
  if (eltern_ && eltern_->feld_) {
    auto& roh = eltern_->feld_->roh;
    for (std::int32_t i = eltern_->kinderzahl_ - 1; i >= 0; --i) {
      if (roh[static_cast<std::size_t>(i)] != this) continue;
      // An open snapshot may still be reading the array, so the change goes into a copy. Ersetze
      // swaps feld_, which is why r and h are fetched anew below instead of using roh.
      if (eltern_->offen_ > 0) eltern_->Ersetze(static_cast<std::int32_t>(roh.size()));
      auto& r = eltern_->feld_->roh;
      auto& h = eltern_->feld_->halt;
      std::move(r.begin() + i + 1, r.begin() + eltern_->kinderzahl_, r.begin() + i);
      std::move(h.begin() + i + 1, h.begin() + eltern_->kinderzahl_, h.begin() + i);
      --eltern_->kinderzahl_;
      ++eltern_->kinderWechsel_;
      // Places from kinderzahl_ on hold null. With A, B, C and B dying, C moves to place 1, the
      // count becomes 2 and place 2 is cleared here.
      r[static_cast<std::size_t>(eltern_->kinderzahl_)] = nullptr;
      eltern_->VerwirfAusdehnung();
      break;
    }
  }
  // Children that live on (held elsewhere) become roots.
  for (std::int32_t i = 0; feld_ && i < kinderzahl_; ++i) {
    auto* kind = static_cast<Visual*>(feld_->roh[static_cast<std::size_t>(i)]);
    if (!kind) continue;
    kind->eltern_ = nullptr;
    kind->spiegel_ = nullptr;
    try {
      // The inheritance parent can differ from the visual parent, so it is cleared only where it
      // still points at this dying visual.
      if (kind->get_VererbungsEltern() == this) kind->SetzeVererbungsEltern(nullptr);
    } catch (...) {
      // An exception leaving a destructor would end the process, so it is reported and the
      // remaining children are still detached.
      SignalArgs::MeldeEinmal(std::current_exception());
    }
  }
}

// ----- children -------------------------------------------------------------------

std::int32_t Visual::get_KinderKapazitaet() const noexcept {
  return feld_ ? static_cast<std::int32_t>(feld_->roh.size()) : 0;
}

// The list points at roh but shares ownership of the whole Kinderfeld, so the references in halt
// keep the children alive with it.
Liste<OstrelObject*> Visual::ListeJetzt() const {
  if (!feld_) return nullptr;
  return Liste<OstrelObject*>(feld_, &feld_->roh);
}

// Moves this visual to a fresh array and leaves the old one to the snapshots that hold it.
// kapazitaet must be at least kinderzahl_, or the loop writes past the end.
void Visual::Ersetze(std::int32_t kapazitaet) {
  auto neu = std::make_shared<Kinderfeld>();
  neu->roh.assign(static_cast<std::size_t>(kapazitaet), nullptr);
  neu->halt.resize(static_cast<std::size_t>(kapazitaet));
  for (std::int32_t i = 0; i < kinderzahl_; ++i) {
    neu->roh[static_cast<std::size_t>(i)] = feld_->roh[static_cast<std::size_t>(i)];
    // Copied, not moved: snapshots of the old array rely on its references to keep the children
    // alive.
    neu->halt[static_cast<std::size_t>(i)] = feld_->halt[static_cast<std::size_t>(i)];
  }
  feld_ = std::move(neu);
  // No snapshot refers to the new array yet, so the count starts over. Snapshots of the old one
  // are recognised by their array in GibVererbungsStand and no longer counted down.
  offen_ = 0;
  neuester_ = 0;
}

void Visual::BaueKinderspiegel() {
  // Entries of children that left were unhooked when they left; every child here
  // gets its place anew, as the array may move.
  kinderspiegel_.assign(static_cast<std::size_t>(kinderzahl_), Spiegeleintrag{});
  for (std::int32_t i = 0; i < kinderzahl_; ++i) {
    auto* kind = static_cast<Visual*>(feld_->roh[static_cast<std::size_t>(i)]);
    // A child that is no element keeps the blank entry, so entry i still belongs to child i.
    if (!kind || !kind->istElement_) continue;
    kind->spiegel_ = &kinderspiegel_[static_cast<std::size_t>(i)];
    static_cast<UIElement*>(kind)->SchreibeSpiegel();
  }
  // Recorded last, so that an exception above leaves the mirror marked as outdated and the next
  // NimmKinderspiegel() builds it again.
  spiegelStand_ = kinderWechsel_;
}

void Visual::AddVisualChild(Visual* kind) {
  if (!kind) throw NullArgumentFehler("kind");
  FuegeEin(kinderzahl_, kind);
}

void Visual::InsertVisualChild(std::int32_t index, Visual* kind) {
  if (!kind) throw NullArgumentFehler("kind");
  // An index equal to the number of children is allowed and appends.
  if (index < 0 || index > kinderzahl_)
    throw BereichsFehler("index", std::to_string(index), "Erlaubt ist 0 bis " + std::to_string(kinderzahl_) + ".");
  FuegeEin(index, kind);
}

// The common body of adding and inserting; the callers have checked kind and index. Every refusal
// comes before the first change, so a refused call leaves the tree as it was.
void Visual::FuegeEin(std::int32_t index, Visual* kind) {
  PruefeZugriff();
  kind->PruefeZugriff();
  if (kind->eltern_) throw UngueltigeOperation("Das Visual hat schon einen Elternteil; zuerst dort entfernen.");
  // Starts at this visual itself, so it catches both hanging a visual under itself and hanging an
  // ancestor under its descendant. Either would close a loop that the climbs along eltern_ run
  // around in.
  for (const Visual* v = this; v; v = v->eltern_)
    if (v == kind) throw UngueltigeOperation("Ein Visual kann nicht unter sich selbst oder einem Nachkommen hängen.");
  EntleereSammlung();

  const std::int32_t laenge = get_KinderKapazitaet();
  // A full array grows from 0 to 4, then 8, 16 and so on. Growing already makes a new array, so
  // the separate copy for open snapshots is needed only when there is still room.
  if (kinderzahl_ == laenge)
    Ersetze(std::max(KleinsteKapazitaet, 2 * kinderzahl_));
  else if (offen_ > 0)
    Ersetze(laenge);
  // Taken after Ersetze, which may have replaced feld_.
  auto& roh = feld_->roh;
  auto& halt = feld_->halt;
  // Runs from the back so that no entry is overwritten before it has moved: inserting at 1 into A,
  // B, C moves C to 3, then B to 2, and frees place 1.
  for (std::int32_t i = kinderzahl_; i > index; --i) {
    roh[static_cast<std::size_t>(i)] = roh[static_cast<std::size_t>(i - 1)];
    halt[static_cast<std::size_t>(i)] = std::move(halt[static_cast<std::size_t>(i - 1)]);
  }
  roh[static_cast<std::size_t>(index)] = kind;
  halt[static_cast<std::size_t>(index)] = kind->weak_from_this().lock();  // none: the caller owns it
  ++kinderzahl_;
  ++kinderWechsel_;
  AutomationBeobachtung::Beruehrt(*this, true);

  ErsterFehler fehler;
  kind->eltern_ = this;
  try {
    kind->SetzeVererbungsEltern(this);
  } catch (...) {
    // Setting the link can fail before or after it took hold. If it is not in place, the insertion
    // is undone and the error goes to the caller at once. If it is, the child stays attached, the
    // remaining steps run and the error is kept for the end.
    if (kind->get_VererbungsEltern() != this) {
      const auto i = static_cast<std::size_t>(std::find(roh.begin(), roh.begin() + kinderzahl_, kind) - roh.begin());
      // Holds the child until its parent link has been cleared below, as this may be the last
      // reference.
      auto halten = std::move(halt[i]);
      for (std::size_t j = i; j + 1 < static_cast<std::size_t>(kinderzahl_); ++j) {
        roh[j] = roh[j + 1];
        halt[j] = std::move(halt[j + 1]);
      }
      --kinderzahl_;
      ++kinderWechsel_;
      AutomationBeobachtung::Beruehrt(*this, true);
      roh[static_cast<std::size_t>(kinderzahl_)] = nullptr;
      halt[static_cast<std::size_t>(kinderzahl_)].reset();
      kind->eltern_ = nullptr;
      throw;
    }
    fehler.Merke(std::current_exception());
  }
  VerwirfAusdehnung();
  if (Nahtstellen::ImpliziteNachEinhaengen) fehler.Schritt([&] { Nahtstellen::ImpliziteNachEinhaengen(*kind); });
  kind->LeereWurzelzustand();
  kind->MeldeTeilbaum();
  if (Nahtstellen::RadioNachEinfuegen) fehler.Schritt([&] { Nahtstellen::RadioNachEinfuegen(*kind); });
  if (Nahtstellen::NachEinhaengen) fehler.Schritt([&] { Nahtstellen::NachEinhaengen(*kind); });
  fehler.Wirf();
}

void Visual::RemoveVisualChild(Visual* kind) {
  if (!kind) throw NullArgumentFehler("kind");
  PruefeZugriff();
  if (kind->eltern_ != this) throw UngueltigeOperation("Das Visual ist kein Kind dieses Elternteils.");
  EntleereSammlung();
  // Reported while the child is still attached, because the report climbs to the root through the
  // parent link that is cut below.
  kind->MeldeTeilbaum();
  // The parent check above guarantees a hit, so index does not stay at -1.
  std::int32_t index = kinderzahl_ - 1;
  while (index >= 0 && feld_->roh[static_cast<std::size_t>(index)] != kind) --index;
  const std::int32_t laenge = get_KinderKapazitaet();
  // Halves when a quarter is enough for what remains: with 32 places and 9 children, 8 remain, 32
  // / 4 = 8 suffices and 16 places are made. The copy still includes the leaving child, and those
  // 9 fit. An array of 16 or fewer is not shrunk.
  if (laenge > SchrumpfAb && laenge / 4 >= kinderzahl_ - 1)
    Ersetze(laenge / 2);
  else if (offen_ > 0)
    Ersetze(laenge);
  auto& roh = feld_->roh;
  auto& halt = feld_->halt;
  // Kept until the detach steps are done: they still call into the child.
  std::shared_ptr<Visual> halten = std::move(halt[static_cast<std::size_t>(index)]);
  // Closes the gap from the front, so the order of the remaining children is kept.
  for (std::int32_t i = index; i + 1 < kinderzahl_; ++i) {
    roh[static_cast<std::size_t>(i)] = roh[static_cast<std::size_t>(i + 1)];
    halt[static_cast<std::size_t>(i)] = std::move(halt[static_cast<std::size_t>(i + 1)]);
  }
  --kinderzahl_;
  ++kinderWechsel_;
  AutomationBeobachtung::Beruehrt(*this, true);
  roh[static_cast<std::size_t>(kinderzahl_)] = nullptr;
  halt[static_cast<std::size_t>(kinderzahl_)].reset();
  kind->eltern_ = nullptr;
  kind->spiegel_ = nullptr;
  VerwirfAusdehnung();

  // Routes of raises running on this thread still name the child.
  if (UIElement::get_Ausloesetiefe() > 0) HalteBisNachDemAusloesen(halten);
  SignalArgs::Bereich bereich;
  std::exception_ptr erster;
  try {
    kind->SetzeVererbungsEltern(nullptr);
  } catch (...) {
    erster = std::current_exception();
  }
  // KindEntfernt runs whether or not the inheritance link could be cut cleanly. Without an earlier
  // error its own exception goes straight to the caller; otherwise it is only reported, and the
  // first one is rethrown at the end.
  if (!erster) {
    KindEntfernt(*kind);
    return;
  }
  try {
    KindEntfernt(*kind);
  } catch (...) {
    SignalArgs::MeldeEinmal(std::current_exception());
  }
  SignalArgs::MerkeUnbehandelt(erster);
  std::rethrow_exception(erster);
}

// Checked against the number of children, not the capacity, so the empty places behind them are
// out of reach.
Visual* Visual::GetVisualChild(std::int32_t index) const {
  if (index < 0 || index >= kinderzahl_)
    throw BereichsFehler("index", std::to_string(index),
                         "Erlaubt ist 0 bis " + std::to_string(kinderzahl_ - 1) + ".");
  return static_cast<Visual*>(feld_->roh[static_cast<std::size_t>(index)]);
}

// Hands out the current array and, on the owner thread, counts it as open, so the next insertion
// or removal copies instead of writing into it. Snapshots form a chain: the first gets token 1
// with vorher 0, a nested one token 2 with vorher 1, and giving them back in reverse order
// restores 1, then 0.
KinderStand Visual::NimmKinderStand() {
  Liste<OstrelObject*> liste = ListeJetzt();
  const std::int32_t laenge = get_KinderKapazitaet();
  std::int64_t token = 0;
  std::int64_t vorher = 0;
  // Another thread must not write these counters and gets token 0. At the largest count nothing is
  // added either, which avoids overflow, and the array still counts as open.
  if (get_Besitzer() == ThreadKennung() && offen_ != INT32_MAX) {
    ++offen_;
    vorher = neuester_;
    token = ++zaehler_;
    neuester_ = token;
  }
  return KinderStand(this, std::move(liste), token, vorher, std::max(0, std::min(kinderzahl_, laenge)));
}

void Visual::GibVererbungsStand(const Liste<OstrelObject*>& kinder, std::int64_t token, std::int64_t vorher) {
  if (get_Besitzer() != ThreadKennung()) return;
  // Only the newest snapshot of the current array is counted down. One given back out of order is
  // ignored and offen_ stays too high, which costs at most one extra copy: Ersetze sets it back to
  // 0.
  if (token != neuester_ || !feld_ || kinder.get() != &feld_->roh) return;
  neuester_ = vorher;
  if (offen_ > 0) --offen_;
}

// ----- transforms and mirroring -----------------------------------------------------

Matrix Visual::LokalZuElternMit(const Matrix& transform, bool gespiegelt) const {
  // In these products the left factor acts first: the visual's own transform, then the move to its
  // place in the parent.
  Matrix m = transform.get_IsIdentity() ? Matrix::CreateTranslation(lage_.X, lage_.Y)
                                        : transform * Matrix::CreateTranslation(lage_.X, lage_.Y);
  // Being leftmost, the mirror acts before the rest and maps x to Width - x. With width 100 and
  // place X = 20, the local x = 10 becomes 90 and then 110 in the parent.
  if (gespiegelt) m = Matrix{-1, 0, 0, 1, lage_.Width, 0} * m;
  return m;
}

// Gives the same matrix as LokalZuElternMit, but without a set transform it gets by without the
// property lookup.
Matrix Visual::get_LokalZuEltern() const {
  if (transformGesetzt_) return LokalZuElternMit(GetValue(RenderTransformProperty), get_Gespiegelt());
  Matrix m = Matrix::CreateTranslation(lage_.X, lage_.Y);
  if (get_Gespiegelt()) m = Matrix{-1, 0, 0, 1, lage_.Width, 0} * m;
  return m;
}

Matrix Visual::get_LokalZuWurzel() const {
  Matrix m = get_LokalZuEltern();
  std::int32_t n = 0;
  // Each ancestor is multiplied on the right, as its mapping comes after those below it. The
  // visual itself counts as one level, hence the limit of HoechsteBaumtiefe - 1 ancestors.
  for (const Visual* v = eltern_; v && n < HoechsteBaumtiefe - 1; v = v->eltern_, ++n) m = m * v->get_LokalZuEltern();
  return m;
}

bool Visual::get_AufSchirmGespiegelt() const {
  bool ergebnis = false;
  std::int32_t n = 0;
  // get_Gespiegelt() is relative to the parent, so two mirrorings on the way cancel out. A
  // left-to-right child in a right-to-left parent under a left-to-right root gives true, true,
  // false: together not mirrored.
  for (const Visual* v = this; v && n < HoechsteBaumtiefe; v = v->eltern_, ++n) ergebnis ^= v->get_Gespiegelt();
  return ergebnis;
}

void Visual::MeldeSpiegelung() {
  EntleereSammlung();
  // The old area under the mirroring it was drawn with, then the new one.
  const Rect a = Ausdehnungen().Gezeichnet;
  // Uses the extents fetched before they are dropped below; afterwards they would be computed anew
  // and might no longer match what is on the screen.
  MeldeFlaeche(LokalZuElternMit(GetValue(RenderTransformProperty), zuletztGespiegelt_), a);
  VerwirfAusdehnung();
  MeldeTeilbaum();
}

Rect Visual::Transformiere(const Matrix& m, const Rect& r) noexcept {
  // Most visuals only move: the box moves with them.
  if (m.M11 == 1 && m.M12 == 0 && m.M21 == 0 && m.M22 == 1) return {r.X + m.OffsetX, r.Y + m.OffsetY, r.Width, r.Height};
  // All four corners are needed, as mirroring or rotation can make any of them the smallest or
  // largest. Mirroring {10, 0, 20, 5} at width 100 sends x = 10 to 90 and x = 30 to 70, which
  // gives {70, 0, 20, 5}.
  const graphics::Point p[4] = {m.Transform(r.X, r.Y), m.Transform(r.X + r.Width, r.Y),
                                m.Transform(r.X, r.Y + r.Height), m.Transform(r.X + r.Width, r.Y + r.Height)};
  double x0 = p[0].X, x1 = p[0].X, y0 = p[0].Y, y1 = p[0].Y;
  for (const auto& q : p) {
    x0 = std::min(x0, q.X);
    x1 = std::max(x1, q.X);
    y0 = std::min(y0, q.Y);
    y1 = std::max(y1, q.Y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void Visual::TransformGeaendert(const Matrix& alt) {
  // Only the parent's extents depend on this transform. The visual's own are in its own space and
  // stay valid, so the same rectangle serves for the old and the new report.
  if (eltern_) eltern_->VerwirfAusdehnung();
  const Rect a = Ausdehnungen().Gezeichnet;
  // Under the transform it was drawn with: the mirror belongs to it as much as the
  // render transform, or a mirrored visual overflowing its box leaves stale pixels.
  MeldeFlaeche(LokalZuElternMit(alt, get_Gespiegelt()), a);
  MeldeFlaeche(get_LokalZuEltern(), a);
}

// ----- placement ------------------------------------------------------------------

// ----- visibility -------------------------------------------------------------------

void Visual::SichtbarkeitGeaendert(Visibility alt, Visibility neu) {
  if (eltern_) eltern_->VerwirfAusdehnung();
  MeldeTeilbaum();
  if (Nahtstellen::OverlaySichtbarkeit) Nahtstellen::OverlaySichtbarkeit(*this);
  // Waking is for the change to Visible alone; between Hidden and Collapsed nothing appears.
  if (neu == Visibility::Visible && alt != Visibility::Visible) {
    SichtbarWieder();
    WeckeNachkommen(1);
  }
}

// Tells the descendants that have become visible along with an ancestor. The snapshot lets
// SichtbarWieder, a virtual call, add or remove children without disturbing the loop.
void Visual::WeckeNachkommen(std::int32_t tiefe) {
  if (kinderzahl_ == 0) return;
  KinderStand stand = NimmKinderStand();
  for (std::int32_t i = 0; i < stand.get_Count(); ++i) {
    auto* kind = static_cast<Visual*>(stand.get_Item(i));
    // A child that is itself hidden or collapsed is left out with its whole subtree, since nothing
    // below it appears.
    if (!kind || kind->GetValue(VisibilityProperty) != Visibility::Visible) continue;
    kind->SichtbarWieder();
    if (tiefe < HoechsteBaumtiefe) kind->WeckeNachkommen(tiefe + 1);
  }
}

// ----- defaults of the virtual slots ------------------------------------------------

void Visual::OnRender(DrawingContext&) {}

// The point is in this visual's own space, so the box starts at 0, 0 and not at its place in the
// parent.
bool Visual::HitTestCore(double x, double y) { return Rect{0, 0, lage_.Width, lage_.Height}.Contains(x, y); }

Rect Visual::get_Zeichenbereich() const { return {0, 0, lage_.Width, lage_.Height}; }

graphics::ImagePtr Visual::Waehle(const graphics::BitmapPtr& quelle) {
  if (Nahtstellen::WaehleBild) return Nahtstellen::WaehleBild(*this, quelle);
  // Without the animated-image clock the first frame stands still.
  const auto& bilder = quelle->get_Frames();
  // A bitmap without a frame list stands for itself.
  return bilder.empty() ? graphics::ImagePtr(quelle) : graphics::ImagePtr(bilder.front().Image);
}

}  // namespace ostrel::ui
