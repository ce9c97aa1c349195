/*
 * Shows an items control's rows by realising only those in the viewport plus a buffer, and
 * recycles their containers through a pool. Measure brings stale rows up to date, settles the row
 * height and the offset, and then stacks the rows of the range; arrange places them from the
 * height map that measure has filled, so it relies on a measure before it. The list of active rows
 * stays sorted by index, and a container leaves it through the base class, which pools it or
 * removes it. The wanted offset and the offset last arranged are kept apart, and their difference
 * lets the tree treat a scrolled row as merely shifted.
 */
#include "ui/controls/items/virtualizing_stack_panel.h"

#include <algorithm>
#include <cmath>

#include "base/druckform.h"
#include "base/fehler.h"
#include "graphics/pinsel.h"
#include "ui/controls/items/items_control.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

namespace {

constexpr double Unendlich = std::numeric_limits<double>::infinity();

// Turns a raw element into a shared owner; the result is null if no shared pointer owns the
// element.
std::shared_ptr<UIElement> Geteilt(UIElement* e) {
  return std::static_pointer_cast<UIElement>(e->weak_from_this().lock());
}

// Sets a flag for a scope, cleared also when the scope leaves by an error.
struct Schalter {
  bool& f;
  // Scopes on the same flag must not nest: the inner one would clear it while the outer one still
  // runs.
  explicit Schalter(bool& flag) : f(flag) { f = true; }
  ~Schalter() { f = false; }
};

// The tree asks the panel about its children's moves while it arranges them; another
// owner's seam found here is asked about everything else.
decltype(Nahtstellen::LageImEltern) vorige = nullptr;

// Children of other parents go to the seam found before, or count as normal if there was none. For
// this panel's children the question matters only during its arrange; at other times a move is an
// ordinary one.
LageWeg LageImEltern(Visual& kind, const Rect& alt, const Rect& neu, bool groesseGleich) {
  auto* p = dynamic_cast<VirtualizingStackPanel*>(kind.get_VisualParent());
  if (!p) return vorige ? vorige(kind, alt, neu, groesseGleich) : LageWeg::Normal;
  if (!p->get_Schiebt()) return LageWeg::Normal;
  if (p->Verschoben(alt, neu, groesseGleich)) return LageWeg::Verschoben;
  // The tree reports the old area and then the new one, both after this question.
  // The old area must reach the scroll layer under the old offset and the new one
  // under the new: the old goes out here, before the row is marked moved, and the
  // tree's own report of it, under the new offset, only widens the region.
  kind.MeldeTeilbaum();
  p->set_KindVerschoben(true);
  return LageWeg::Normal;
}

// Runs during static initialisation. The old seam must be saved before the new one is installed,
// otherwise the function would find itself in vorige and call itself without end.
const bool eingesetzt = [] {
  vorige = Nahtstellen::LageImEltern;
  Nahtstellen::LageImEltern = LageImEltern;
  return true;
}();

}  // namespace

// ----- VirtualizingPanel

ItemsControl* VirtualizingPanel::get_Besitzer() const { return ItemsControl::GetItemsOwner(this); }

// Returns a visible, prepared child for the index, taken from the first source that fits: the item
// itself if it is its own container, then the pool, then a new container. An item that already
// sits under another parent is not taken away from it; a pooled or new container is used instead.
// The caller must enter the result in its rows. Throws without an owner.
std::shared_ptr<UIElement> VirtualizingPanel::Realisiere(std::int32_t index) {
  ItemsControl* o = get_Besitzer();
  if (!o) throw UngueltigeOperation(OhneBesitzer);
  const Wert item = o->LiesElement(index);
  std::shared_ptr<UIElement> c;
  if (o->IsItemItsOwnContainerOverride(item)) {
    auto e = std::dynamic_pointer_cast<UIElement>(item.get_Objekt());
    if (e && (!e->get_VisualParent() || e->get_VisualParent() == this)) {
      if (!e->get_VisualParent()) {
        AddVisualChild(e.get());
        InvalidateMeasure();
      }
      e->SetValue(VisibilityProperty, Visibility::Visible);
      c = std::move(e);
    }
  }
  if (!c) {
    if (!vorrat_.empty()) {
      // Made visible while still in the pool: if the change throws, the container is not lost.
      vorrat_.back()->SetValue(VisibilityProperty, Visibility::Visible);
      c = std::move(vorrat_.back());
      vorrat_.pop_back();
    } else {
      c = o->NeuerContainer();
      // Only new containers are added as children. Pooled ones never left the panel, they were
      // just collapsed.
      AddVisualChild(c.get());
      InvalidateMeasure();
    }
  }
  // A container whose preparation fails is given back before the error leaves, so
  // that no visible child stays behind that neither the rows nor the pool know.
  try {
    o->Bereite(*c, item, index);
  } catch (...) {
    const std::exception_ptr fehler = std::current_exception();
    try {
      Gib(c.get());
    } catch (...) {
      // The preparation's error is the one that travels; this one is only reported.
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
    std::rethrow_exception(fehler);
  }
  return c;
}

// Takes a container back. A generated one is collapsed and pooled but stays a child, which makes
// its reuse cheap; an item that is its own container is removed from the panel and never pooled,
// because it cannot show another item.
void VirtualizingPanel::Gib(UIElement* container) {
  if (!container) throw NullArgumentFehler("container");
  // Keeps the container alive to the end of the method, since removing the child may drop another
  // owner's reference.
  const std::shared_ptr<UIElement> halt = Geteilt(container);
  // Read before Raeume cleans the container, as the choice below depends on the item it had.
  const Wert item = container->GetValue(ItemsControl::ElementDesContainersProperty);
  if (ItemsControl* o = get_Besitzer()) o->Raeume(*container);
  if (item.get_Objekt().get() != container) {
    container->SetValue(VisibilityProperty, Visibility::Collapsed);
    vorrat_.push_back(halt);
  } else if (container->get_VisualParent() == this) {
    RemoveVisualChild(container);
    InvalidateMeasure();
  }
}

// Removes a child only if it still belongs to this panel; it may have been moved or removed
// meanwhile. The measure is invalidated on the error path too.
void VirtualizingPanel::Hinaus(const std::shared_ptr<UIElement>& c) {
  try {
    if (c && c->get_VisualParent() == this) RemoveVisualChild(c.get());
  } catch (...) {
    InvalidateMeasure();
    throw;
  }
  InvalidateMeasure();
}

void VirtualizingPanel::LeereVorrat() { BeschneideVorrat(0); }

// Shrinks the pool from its end; a negative limit counts as zero. Each container leaves the pool
// before it leaves the panel, so an error in between cannot leave a pooled entry that is no longer
// a child.
void VirtualizingPanel::BeschneideVorrat(std::int32_t hoechstens) {
  const auto grenze = static_cast<std::size_t>(std::max(0, hoechstens));
  while (vorrat_.size() > grenze) {
    std::shared_ptr<UIElement> c = std::move(vorrat_.back());
    vorrat_.pop_back();
    Hinaus(c);
  }
}

// ----- VirtualizingStackPanel

OstrelProperty<double>* const VirtualizingStackPanel::ZeilenhoeheProperty =
    OstrelProperty<>::Register<VirtualizingStackPanel, double>(
        u"Zeilenhoehe", {.Standardwert = std::numeric_limits<double>::quiet_NaN(),
                         .Geaendert = [](OstrelObject& o, const double&, const double&) {
                           // NaN, the default, lets each row have its own height; a finite
                           // positive value fixes all rows to it. Either change alters which rows
                           // are in view.
                           static_cast<UIElement&>(o).InvalidateMeasure();
                         },
                         .Pruefe = [](const double& h) { return std::isnan(h) || (std::isfinite(h) && h > 0); }});
// The number of extra rows realised on each side of the viewport. It also sets how many spare
// containers a measure leaves in the pool.
OstrelProperty<std::int32_t>* const VirtualizingStackPanel::PufferProperty =
    OstrelProperty<>::Register<VirtualizingStackPanel, std::int32_t>(
        u"Puffer", {.Standardwert = 2,
                    .Geaendert = [](OstrelObject& o, const std::int32_t&, const std::int32_t&) {
                      static_cast<UIElement&>(o).InvalidateMeasure();
                    },
                    .Pruefe = [](const std::int32_t& p) { return p >= 0 && p <= HoechsteZeilen; }});

std::string VirtualizingStackPanel::Eintrag::ToString() const {
  return Druckform("Eintrag")
      .Feld("Index", Index)
      .Feld("Container", Container ? Container->get_Typ().Name() : std::string())
      .Fertig();
}

VirtualizingStackPanel::VirtualizingStackPanel() {
  (void)eingesetzt;
  fragtNachKindern_ = true;
}

VirtualizingStackPanel::~VirtualizingStackPanel() = default;

// Only marks the rows stale; the next measure does the work. Learnt heights are dropped because
// indices may now mean other items. The estimated row height is forgotten only on a reset with
// variable rows, so smaller changes keep a usable estimate.
void VirtualizingStackPanel::OnItemsChanged(const SammlungsAenderung& a) {
  veraltet_ = true;
  if (a.Aktion == SammlungsAktion::Reset && std::isnan(GetValue(ZeilenhoeheProperty)))
    wirksam_ = std::numeric_limits<double>::quiet_NaN();
  karte_.Leere();
  InvalidateMeasure();
}

// The binary search needs the rows sorted by index. Null means the row is not realised, not that
// the index is invalid.
UIElement* VirtualizingStackPanel::ContainerFuerIndex(std::int32_t index) const {
  auto it = std::lower_bound(aktive_.begin(), aktive_.end(), index,
                             [](const Eintrag& e, std::int32_t i) { return e.Index < i; });
  return it != aktive_.end() && it->Index == index ? it->Container.get() : nullptr;
}

std::int32_t VirtualizingStackPanel::IndexVonContainer(const UIElement* container) const {
  for (const Eintrag& e : aktive_)
    if (e.Container.get() == container) return e.Index;
  return -1;
}

void VirtualizingStackPanel::HostVerloren() {
  aktive_.clear();
  folge_.clear();
  LeereVorrat();
}

// Must run before the height map is asked after the count or the row height may have changed. An
// unknown height counts as 1, a missing owner as no rows.
void VirtualizingStackPanel::Synchronisiere() {
  ItemsControl* o = get_Besitzer();
  karte_.set_Grundhoehe(std::isnan(wirksam_) ? 1 : wirksam_);
  karte_.set_Anzahl(o ? o->get_AnzeigeAnzahl() : 0);
}

// The top of the row after the last one is the total height: 100 rows of 20 give Oben(100) = 2000.
// It is 0 until a row height is known.
double VirtualizingStackPanel::get_Gesamthoehe() {
  if (std::isnan(wirksam_)) return 0;
  return karte_.Oben(karte_.get_Anzahl());
}

// Scrolls vertically only; X is ignored and NaN leaves everything as it is. The value is clamped
// to the content: with a total of 2000 and a viewport of 300, a request for 5000 ends at 1700.
void VirtualizingStackPanel::set_Offset(graphics::Point offset) {
  PruefeZugriff();
  double y = offset.Y;
  if (std::isnan(y)) return;
  y = std::clamp(y, 0.0, std::max(0.0, get_Gesamthoehe() - sicht_));
  // Scrolling to an offset cancels a pending request for a row, even if the offset stays the same.
  ziel_ = -1;
  if (y == offset_) return;
  offset_ = y;
  InvalidateMeasure();
}

graphics::Point VirtualizingStackPanel::get_KinderVersatz() const {
  if (verschiebung_ && kindVerschoben_) return {versatz_.X + schiebe_.X, versatz_.Y + schiebe_.Y};
  return versatz_;
}

// A missing or single-coloured background looks the same wherever the rows are shifted; any other
// brush would have to move or stand still with them.
bool VirtualizingStackPanel::get_EbeneMoeglich() const {
  const graphics::BrushPtr b = GetValue(BackgroundProperty);
  return !b || dynamic_cast<const graphics::SolidColorBrush*>(b.get()) != nullptr;
}

// A pure scroll moves a row by exactly the opposite of schiebe_. If the offset goes from 100 to
// 140, schiebe_ is 40 and a row goes from 60 to 20: -40 + 40 = 0, within tolerance. A resized row
// never qualifies.
bool VirtualizingStackPanel::Verschoben(const Rect& alt, const Rect& neu, bool groesseGleich) {
  kindVerschoben_ = true;
  return groesseGleich && std::abs((neu.X - alt.X) + schiebe_.X) <= Schiebegenauigkeit &&
         std::abs((neu.Y - alt.Y) + schiebe_.Y) <= Schiebegenauigkeit;
}

// Scrolls just far enough to show the row; calls during a measure or with an index out of range do
// nothing. With a viewport of 100 at offset 0, a row from 180 to 200 gives offset 100. Fixed
// heights make that final, variable ones are partly estimates, so the measure is asked to finish
// the job.
void VirtualizingStackPanel::BringIndexIntoView(std::int32_t index) {
  PruefeZugriff();
  ItemsControl* o = get_Besitzer();
  if (inMessung_ || index < 0 || !o || index >= o->get_AnzeigeAnzahl()) return;
  const bool fest = !std::isnan(GetValue(ZeilenhoeheProperty));
  if (!std::isnan(wirksam_) && sicht_ > 0) {
    Synchronisiere();
    const double oben = karte_.Oben(index), hoehe = karte_.Hoehe(index);
    if (oben < offset_)
      set_Offset({0, oben});
    else if (oben + hoehe > offset_ + sicht_)
      set_Offset({0, oben + hoehe - sicht_});
    if (fest) return;
  }
  // Has to follow the calls of set_Offset, which reset the target.
  ziel_ = index;
  InvalidateMeasure();
}

// Matches the active rows to the changed items, compacting the list in place and keeping its
// order. A row stays if its item is its own container, or if a generated container can be prepared
// anew for the item; the rest, and rows past the new count, are given back. Needs an owner.
void VirtualizingStackPanel::ErneuereAktive(std::int32_t n) {
  ItemsControl* o = get_Besitzer();
  std::size_t k = 0;
  for (std::size_t j = 0; j < aktive_.size(); ++j) {
    Eintrag e = aktive_[j];
    bool behalte = false;
    if (e.Index < n) {
      const Wert item = o->LiesElement(e.Index);
      if (item.get_Objekt().get() == e.Container.get()) {
        behalte = true;
      } else if (!o->IsItemItsOwnContainerOverride(item)) {
        const Wert eigen = e.Container->GetValue(ItemsControl::ElementDesContainersProperty);
        if (eigen.get_Objekt().get() != e.Container.get()) {
          o->Bereite(*e.Container, item, e.Index);
          behalte = true;
        }
      }
    }
    if (behalte)
      aktive_[k++] = std::move(e);
    else
      Gib(e.Container.get());
  }
  aktive_.resize(k);
}

// Measures row 0 as the estimate for all heights and needs at least one item. A newly realised row
// goes to the front of the active rows, so that Stapele can reuse it or give it back. A height of
// zero or infinity is replaced by 1.
double VirtualizingStackPanel::MissErsteZeile(double breite) {
  std::shared_ptr<UIElement> c;
  if (!aktive_.empty() && aktive_.front().Index == 0) {
    c = aktive_.front().Container;
  } else {
    c = Realisiere(0);
    aktive_.insert(aktive_.begin(), Eintrag{0, c});
  }
  c->Measure(breite, Unendlich);
  const double h = c->get_Wunschgroesse().Height;
  return std::isfinite(h) && h > 0 ? h : 1;
}

void VirtualizingStackPanel::Begrenze(std::int32_t n) {
  // The inner max keeps the clamp's bounds in order when the content is shorter than the viewport.
  offset_ = std::clamp(offset_, 0.0, std::max(0.0, karte_.Oben(n) - sicht_));
}

// The bottom edge is handled first, then the top, so a row taller than the viewport shows its
// beginning: for a row from 300 to 450 and a viewport of 100, offset 0 becomes 350 and then 300.
// An empty list arrives here as index -1.
void VirtualizingStackPanel::Zeige(std::int32_t index, std::int32_t n) {
  if (index < 0) return;
  const double oben = karte_.Oben(index), unten = oben + karte_.Hoehe(index);
  if (offset_ + sicht_ < unten) offset_ = unten - sicht_;
  if (oben < offset_) offset_ = oben;
  Begrenze(n);
}

// Computes the half-open range to realise. Rows of 20, offset 110, viewport 100 and buffer 2 put
// rows 5 to 10 in view and give 3 to 13, provided HoechsteZeilen does not cut it shorter. The sum
// with the buffer is widened to 64 bits before it is limited to n. No items give an empty range.
void VirtualizingStackPanel::Bereich(std::int32_t n, std::int32_t& erster, std::int32_t& ende) {
  const std::int32_t oben = n == 0 ? 0 : karte_.IndexBei(offset_);
  const std::int32_t unten = n == 0 ? -1 : karte_.IndexBei(offset_ + sicht_);
  const std::int32_t puffer = GetValue(PufferProperty);
  erster = std::max(0, oben - puffer);
  const std::int64_t e = static_cast<std::int64_t>(std::min(oben + HoechsteZeilen - 1, unten)) + puffer + 1;
  ende = static_cast<std::int32_t>(std::min<std::int64_t>(n, e));
}

// Walks the old rows and the new range together, both in ascending order: a row in both keeps its
// container, one left behind is given back, a missing one is realised.
void VirtualizingStackPanel::Stapele(std::int32_t erster, std::int32_t ende, double breite, double hoehe,
                                     bool variabel, double& breitest) {
  folge_.clear();
  std::size_t j = 0;
  // Runs after success and after an error alike. Old rows not yet reached are given back and the
  // rows built so far become the active ones, so every container stays accounted for and the order
  // holds.
  auto schluss = [&] {
    for (; j < aktive_.size(); ++j) Gib(aktive_[j].Container.get());
    std::swap(aktive_, folge_);
    folge_.clear();
  };
  try {
    // Rows past the range go to the pool before any row is realised, as the rows before
    // it do at its first row: after a jump to rows above the old ones (a drop scrolling
    // back up) every new row would otherwise get a new container beside the old ones,
    // which went to a pool already full at the end.
    while (!aktive_.empty() && aktive_.back().Index >= ende) {
      const std::shared_ptr<UIElement> c = std::move(aktive_.back().Container);
      // Taken off the list before Gib, so that an error there does not make schluss give the same
      // container back twice.
      aktive_.pop_back();
      Gib(c.get());
    }
    for (std::int32_t i = erster; i < ende; ++i) {
      while (j < aktive_.size() && aktive_[j].Index < i) Gib(aktive_[j++].Container.get());
      std::shared_ptr<UIElement> c;
      if (j < aktive_.size() && aktive_[j].Index == i)
        c = aktive_[j++].Container;
      else
        c = Realisiere(i);
      // Entered before its measure, so a row whose measure throws still belongs to the list.
      folge_.push_back({i, c});
      c->Measure(breite, hoehe);
      const graphics::Size& w = c->get_Wunschgroesse();
      breitest = std::max(breitest, w.Width);
      if (variabel) karte_.Setze(i, w.Height);
    }
  } catch (...) {
    schluss();
    throw;
  }
  schluss();
}

graphics::Size VirtualizingStackPanel::MeasureOverride(double breite, double hoehe) {
  // While this is set, BringIndexIntoView ignores calls made by code that the rows run.
  const Schalter messung(inMessung_);
  ItemsControl* o = get_Besitzer();
  if (!o) {
    // Without an owner all rows are given up. The list is emptied first, so code reached through
    // Gib finds no half-released rows.
    const std::vector<Eintrag> alle = std::move(aktive_);
    aktive_.clear();
    for (const Eintrag& e : alle) Gib(e.Container.get());
    LeereVorrat();
    inhalt_ = {0, 0};
    return {0, 0};
  }
  const std::int32_t n = o->get_AnzeigeAnzahl();
  if (veraltet_) {
    // Cleared before the refresh, so a change that arrives during it marks the rows stale again.
    veraltet_ = false;
    ErneuereAktive(n);
  }
  const double fest = GetValue(ZeilenhoeheProperty);
  const bool variabel = std::isnan(fest);
  if (!variabel)
    wirksam_ = fest;
  else if (std::isnan(wirksam_) && n > 0)
    wirksam_ = MissErsteZeile(breite);
  const double e = std::isnan(wirksam_) ? 1 : wirksam_;
  // An unbounded height would ask for every row; a viewport of HoechsteZeilen rows stands in for
  // it.
  sicht_ = std::isfinite(hoehe) ? hoehe : e * HoechsteZeilen;
  Synchronisiere();
  if (ziel_ >= 0 && !std::isnan(wirksam_)) {
    // The list may have shrunk since the request, so the target is limited to the last row. With
    // variable heights it is kept, because each pass below can move the row.
    Zeige(std::min(ziel_, n - 1), n);
    if (!variabel) ziel_ = -1;
  }
  const double zeile = variabel ? Unendlich : e;
  double breitest = 0;
  std::int32_t erster = 0, ende = 0;
  // Each pass may replace estimates by measured heights, which shifts offsets and with them the
  // range. The loop ends once the range repeats; fixed heights need one pass.
  for (std::int32_t durchgang = 0; durchgang < HoechsteDurchgaenge; ++durchgang) {
    Begrenze(n);
    const double maxOffset = std::max(0.0, karte_.Oben(n) - sicht_);
    // A view resting at the end, within half a unit, stays at the end when heights change.
    const bool amEnde = offset_ > 0 && offset_ >= maxOffset - 0.5;
    const std::int32_t anker = n == 0 ? 0 : karte_.IndexBei(offset_);
    // Otherwise the first visible row is the anchor. At offset 205 with its top at 200, innen is
    // 5; if the rows above turn out taller and its top becomes 260, the offset becomes 265 and the
    // row does not jump.
    const double innen = offset_ - karte_.Oben(anker);
    Bereich(n, erster, ende);
    breitest = 0;
    Stapele(erster, ende, breite, zeile, variabel, breitest);
    if (!variabel) break;
    const double neuMax = std::max(0.0, karte_.Oben(n) - sicht_);
    offset_ = amEnde ? neuMax : std::clamp(karte_.Oben(anker) + innen, 0.0, neuMax);
    if (ziel_ >= 0) Zeige(std::min(ziel_, n - 1), n);
    std::int32_t e2 = 0, x2 = 0;
    Bereich(n, e2, x2);
    if (e2 == erster && x2 == ende) break;
    // Three passes did not settle: rows of the viewport may still be unrealised. A
    // mark during this measure would be settled by it, so the arrange marks again
    // and the next layout pass goes on from the heights learnt.
    if (durchgang == HoechsteDurchgaenge - 1) offen_ = true;
  }
  ziel_ = -1;
  // Leaves enough spare containers for small scroll steps; a buffer of 2 keeps at most 8.
  BeschneideVorrat(2 * GetValue(PufferProperty) + 4);
  return {breitest, std::min(sicht_, get_Gesamthoehe())};
}

graphics::Size VirtualizingStackPanel::ArrangeOverride(double breite, double hoehe) {
  Synchronisiere();
  verschiebung_ = true;
  // Taken before versatz_ is updated: the distance between the offset last arranged and the new
  // one.
  schiebe_ = {0, offset_ - versatz_.Y};
  // The new offset counts as arranged only after the children have been placed, and also if one of
  // them fails.
  auto schluss = [&] {
    kindVerschoben_ = false;
    verschiebung_ = false;
    schiebe_ = {0, 0};
    versatz_ = {0, offset_};
  };
  try {
    // By position: a container's arrange runs code that may reach this panel.
    for (std::size_t i = 0; i < aktive_.size(); ++i) {
      const std::int32_t index = aktive_[i].Index;
      UIElement* c = aktive_[i].Container.get();
      kindVerschoben_ = false;
      // Positions are relative to the viewport: a row at 200 with offset 150 is placed at 50, and
      // a buffer row above the view gets a negative position.
      c->Arrange(0, karte_.Oben(index) - offset_, breite, karte_.Hoehe(index));
    }
  } catch (...) {
    schluss();
    throw;
  }
  schluss();
  inhalt_ = {breite, get_Gesamthoehe()};
  if (offen_) {
    offen_ = false;
    InvalidateMeasure();
  }
  return {breite, hoehe};
}

}  // namespace ostrel::ui
