/*
 * Tracks membership in the set gewaehlt_ and the order of selection in reihe_, with removals put
 * off. Gestures and programmatic changes run through Aktion, whose compound steps end in Nimm and
 * Lass; these journal each step and let Vermerke work out the net change. Lass leaves the item's
 * entry in reihe_ and notes it in ausstehend_, so reihe_ may hold unselected items until Verdichte
 * sweeps them out. At its end Aktion compacts, closes the transaction and raises geaendert_, or
 * replays the journal backwards if the body threw.
 */
#include "ui/controls/items/auswahlmodell.h"

#include <algorithm>
#include <string>

#include "base/fehler.h"
#include "ui/core/faden.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

std::string_view NameVon(SelectionMode m) noexcept {
  switch (m) {
    case SelectionMode::Single: return "Single";
    case SelectionMode::Multiple: return "Multiple";
    case SelectionMode::Extended: return "Extended";
  }
  return "?";
}

Auswahlmodell::Auswahlmodell(Anzahl anzahl, Element element)
    : anzahl_(std::move(anzahl)), element_(std::move(element)), besitzer_(ThreadKennung()) {
  // The members are tested, not the parameters, which have been moved from by now.
  if (!anzahl_) throw NullArgumentFehler("anzahl");
  if (!element_) throw NullArgumentFehler("element");
}

Auswahlmodell::~Auswahlmodell() = default;

void Auswahlmodell::Pruefe() const {
  if (ThreadKennung() != besitzer_) throw UngueltigeOperation(FremderThread);
}

// ----- transaction

template <class F>
void Auswahlmodell::Aktion(F&& koerper) {
  Pruefe();
  // Inside a running transaction the body simply joins it, so its changes are reported or undone
  // together with the outer ones.
  if (aenderung_) {
    koerper();
    return;
  }
  aenderung_ = std::make_unique<Aenderung>();
  // The journal covers only the selected items, so the three indices are saved here for the
  // failure path.
  const std::int32_t aktuell = aktuell_, anker = anker_, zuletzt = zuletzt_;
  try {
    koerper();
  } catch (...) {
    const std::exception_ptr fehler = std::current_exception();
    // Must run before aenderung_ is reset, since it reads the journal. If MeldeAusnahme returns
    // true, the call ends normally with the old selection and no notification.
    Zuruecknehmen();
    aktuell_ = aktuell;
    anker_ = anker;
    zuletzt_ = zuletzt;
    aenderung_.reset();
    if (SignalArgs::MeldeAusnahme(fehler)) return;
    std::rethrow_exception(fehler);
  }
  Verdichte();
  // A list with as many entries as its set has nothing that cancelled out: it is
  // handed out as it is. Otherwise each item still in the set is kept at its first place.
  auto fertig = [](std::vector<Wert>& liste, Menge& menge) -> Liste<Wert> {
    if (liste.size() == menge.size()) return std::make_shared<const std::vector<Wert>>(std::move(liste));
    std::vector<Wert> neu;
    neu.reserve(menge.size());
    // Erasing from the set both tests an item and uses it up. Take A, take B, let A go, take A
    // gives the list A, B, A and the set {A, B}: the first A and B are kept, the second A is
    // dropped.
    for (auto& w : liste)
      if (menge.erase(w)) neu.push_back(std::move(w));
    return std::make_shared<const std::vector<Wert>>(std::move(neu));
  };
  // The transaction is closed before the handlers run, so a handler that changes the selection
  // starts one of its own.
  std::unique_ptr<Aenderung> a = std::move(aenderung_);
  const Liste<Wert> hinzu = fertig(a->hinzu, a->hinzuMenge);
  const Liste<Wert> weg = fertig(a->weg, a->wegMenge);
  a.reset();
  if ((!hinzu->empty() || !weg->empty()) && geaendert_.HatHandler()) geaendert_.Ausloesen(hinzu, weg);
}

// An item let go earlier and not yet swept out still has its entry in reihe_, so taking it again
// just cancels the removal and it keeps its old place: with A, B selected, letting go A and
// retaking it leaves A, B, not B, A.
void Auswahlmodell::Nimm(const Wert& e) {
  if (!gewaehlt_.insert(e).second) return;
  bool ausAusstehend = false;
  try {
    ausAusstehend = ausstehend_ && ausstehend_->erase(e) > 0;
    if (!ausAusstehend) reihe_.push_back(e);
  } catch (...) {
    // The set and the order list must agree, and nothing is journaled yet that could undo the
    // insert.
    gewaehlt_.erase(e);
    throw;
  }
  // A take that appended needs no copy of its item: undone in reverse order, it is the
  // order list's last entry then.
  aenderung_->journal.push_back({ausAusstehend ? e : Wert(), true, ausAusstehend});
  Vermerke(e, true);
}

// The entry in reihe_ is only marked, because erasing from the middle of a vector each time would
// make letting go of many items quadratic. Verdichte removes the marked ones in one pass.
void Auswahlmodell::Lass(const Wert& e) {
  if (gewaehlt_.erase(e) == 0) return;
  if (!ausstehend_) ausstehend_ = std::make_unique<Menge>();
  ausstehend_->insert(e);
  aenderung_->journal.push_back({e, false, false});
  Vermerke(e, false);
}

// A step that reverses an earlier one in the same transaction cancels it: an item let go and taken
// again appears in neither set. Its list entry stays behind and is filtered out at the end of
// Aktion.
void Auswahlmodell::Vermerke(const Wert& e, bool genommen) {
  Aenderung& a = *aenderung_;
  Menge& gegen = genommen ? a.wegMenge : a.hinzuMenge;
  if (!gegen.empty() && gegen.erase(e)) return;
  Menge& menge = genommen ? a.hinzuMenge : a.wegMenge;
  if (menge.insert(e).second) (genommen ? a.hinzu : a.weg).push_back(e);
}

void Auswahlmodell::Verdichte() {
  if (!ausstehend_ || ausstehend_->empty()) return;
  std::erase_if(reihe_, [this](const Wert& w) { return ausstehend_->count(w) > 0; });
  ausstehend_->clear();
}

// Goes backwards so that an appended item is the last entry of reihe_ when its turn comes. A take
// that had cancelled a pending removal becomes pending again, and a let-go item just returns to
// the set, as Lass kept its place. Each step is guarded separately, so one failure doesn't stop
// the rest.
void Auswahlmodell::Zuruecknehmen() {
  auto& journal = aenderung_->journal;
  for (auto it = journal.rbegin(); it != journal.rend(); ++it) {
    try {
      if (!it->genommen) {
        gewaehlt_.insert(it->element);
        if (ausstehend_) ausstehend_->erase(it->element);
      } else if (it->ausAusstehend) {
        gewaehlt_.erase(it->element);
        if (!ausstehend_) ausstehend_ = std::make_unique<Menge>();
        ausstehend_->insert(it->element);
      } else if (!reihe_.empty()) {
        gewaehlt_.erase(reihe_.back());
        reihe_.pop_back();
      }
    } catch (...) {
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
  }
  try {
    Verdichte();
  } catch (...) {
    SignalArgs::MeldeAusnahme(std::current_exception());
  }
}

// ----- compound steps

bool Auswahlmodell::Gueltig(std::int32_t i) const { return i >= 0 && i < anzahl_(); }

void Auswahlmodell::Setze(const Wert& e, std::int32_t index) {
  // Set even if the selection stays the same, since an equal item may have been chosen at another
  // index.
  zuletzt_ = index;
  if (gewaehlt_.size() == 1 && gewaehlt_.count(e)) return;
  // The range 0 to -1 is empty, so the item alone is the target.
  Ersetze(&e, 0, -1, false);
}

void Auswahlmodell::Schalte(const Wert& e, std::int32_t index) {
  if (gewaehlt_.count(e)) {
    Lass(e);
  } else {
    Nimm(e);
    zuletzt_ = index;
  }
}

// Works in both directions: 5 and 2 give the range 2 to 5. A range is no single choice, hence
// zuletzt_ becomes -1.
void Auswahlmodell::Bereich(std::int32_t a, std::int32_t b, bool behalte) {
  Ersetze(nullptr, std::min(a, b), std::max(a, b), behalte);
  zuletzt_ = -1;
}

// Lets go first, then takes. Items in both the old and the new selection are touched by neither
// step, so they keep their place and aren't reported: going from 2..5 to 2..3 reports just 4 and 5
// as removed.
void Auswahlmodell::Ersetze(const Wert* e, std::int32_t erster, std::int32_t letzter, bool behalte) {
  if (!behalte) {
    Menge ziel;
    if (e) ziel.insert(*e);
    for (std::int32_t i = erster; i <= letzter; ++i) ziel.insert(element_(i));
    // The order list still holds what was let go in this transaction (the selected
    // set tells them apart); a copy, since the walk must not see its own appends.
    const std::vector<Wert> reihe = reihe_;
    for (const Wert& w : reihe)
      if (gewaehlt_.count(w) && !ziel.count(w)) Lass(w);
  }
  if (e) Nimm(*e);
  for (std::int32_t i = erster; i <= letzter; ++i) Nimm(element_(i));
}

// For a list cut down to n items. Current index and anchor fall back to the last item, or to -1
// when n is 0; zuletzt_ is forgotten instead, as it named one particular choice.
void Auswahlmodell::Begrenze(std::int32_t n) {
  if (aktuell_ >= n) aktuell_ = n - 1;
  if (anker_ >= n) anker_ = n - 1;
  if (zuletzt_ >= n) zuletzt_ = -1;
}

void Auswahlmodell::WaehleErsatz(const Ersatz& ersatz) {
  if (!gewaehlt_.empty() || !ersatz) return;
  const std::int32_t i = ersatz();
  if (Gueltig(i)) Setze(element_(i), i);
}

// ----- gestures

void Auswahlmodell::Klicke(std::int32_t i, std::uint32_t m) {
  // Aktion checks the thread as well, but Gueltig calls the owner's count function before that.
  Pruefe();
  if (!Gueltig(i)) return;
  const bool strg = m & Steuerung, umsch = m & Umschalt;
  // Without an anchor there is nothing to span, so a Shift click then acts like a click without
  // Shift.
  const bool bereich = modus_ == SelectionMode::Extended && umsch && anker_ >= 0;
  Aktion([&] {
    const Wert e = element_(i);
    switch (modus_) {
      case SelectionMode::Single:
        if (strg && gewaehlt_.count(e))
          Lass(e);
        else
          Setze(e, i);
        break;
      case SelectionMode::Multiple: Schalte(e, i); break;
      case SelectionMode::Extended:
        if (bereich)
          Bereich(anker_, i, strg);
        else if (strg)
          Schalte(e, i);
        else
          Setze(e, i);
        break;
    }
    aktuell_ = i;
    // The anchor survives a range click, so the next one spans from the same place: with anchor 2,
    // Shift clicks on 5 and then 1 select 2..5 and then 1..2.
    if (!bereich) anker_ = i;
  });
}

void Auswahlmodell::Navigiere(std::int32_t i, std::uint32_t m) {
  Pruefe();
  const std::int32_t n = anzahl_();
  // Also protects the clamp below, which needs an upper bound of at least 0.
  if (n <= 0) return;
  i = std::clamp(i, 0, n - 1);
  const bool strg = m & Steuerung, umsch = m & Umschalt;
  Aktion([&] {
    switch (modus_) {
      case SelectionMode::Single:
        Setze(element_(i), i);
        anker_ = i;
        break;
      // Moving leaves the selection alone in this mode; Leertaste toggles the item reached.
      case SelectionMode::Multiple:
        if (!umsch) anker_ = i;
        break;
      // With Control alone only the current index moves, and the anchor stays for a later range.
      case SelectionMode::Extended:
        if (umsch && anker_ >= 0) {
          Bereich(anker_, i, strg);
        } else if (!strg) {
          Setze(element_(i), i);
          anker_ = i;
        }
        break;
    }
    aktuell_ = i;
  });
}

void Auswahlmodell::Leertaste(std::uint32_t m) {
  Pruefe();
  const std::int32_t i = aktuell_;
  if (!Gueltig(i)) return;
  Aktion([&] {
    const Wert e = element_(i);
    if (modus_ == SelectionMode::Multiple || (modus_ == SelectionMode::Extended && (m & Steuerung)))
      Schalte(e, i);
    else
      Setze(e, i);
    anker_ = i;
  });
}

void Auswahlmodell::AlleAuswaehlen() {
  Pruefe();
  if (modus_ == SelectionMode::Single) return;
  const std::int32_t n = anzahl_();
  if (n <= 0) return;
  Aktion([&] {
    // Room for the largest possible result up front avoids repeated regrowth and rehashing.
    gewaehlt_.reserve(static_cast<std::size_t>(n));
    reihe_.reserve(static_cast<std::size_t>(n));
    aenderung_->journal.reserve(static_cast<std::size_t>(n));
    aenderung_->hinzu.reserve(static_cast<std::size_t>(n));
    aenderung_->hinzuMenge.reserve(static_cast<std::size_t>(n));
    Ersetze(nullptr, 0, n - 1, true);
    zuletzt_ = -1;
  });
}

void Auswahlmodell::SetzeAktuell(std::int32_t index) {
  Pruefe();
  aktuell_ = Gueltig(index) ? index : -1;
}

// ----- programmatic

void Auswahlmodell::Waehle(const Wert& e, std::int32_t index) {
  Aktion([&] {
    Setze(e, index);
    // An index of -1 stands for an item given without its position: it is selected, but current
    // index and anchor stay.
    if (Gueltig(index)) aktuell_ = anker_ = index;
  });
}

void Auswahlmodell::Fuege(const Wert& e) {
  if (modus_ == SelectionMode::Single) return Waehle(e, -1);
  Aktion([&] { Nimm(e); });
}

// In Single mode the intermediate choices cancel out: with X selected, adding A, B, C reports C
// added and X removed.
void Auswahlmodell::FuegeAlle(const std::vector<Wert>& elemente) {
  Aktion([&] {
    for (const Wert& e : elemente)
      if (modus_ == SelectionMode::Single)
        Setze(e, -1);
      else
        Nimm(e);
  });
}

void Auswahlmodell::Entferne(const Wert& e) {
  Aktion([&] { Lass(e); });
}

void Auswahlmodell::Leere() {
  Aktion([&] {
    const std::vector<Wert> reihe = reihe_;
    for (const Wert& w : reihe)
      if (gewaehlt_.count(w)) Lass(w);
  });
}

// Adjusts the indices to delta items inserted at start, or -delta removed there. With start 3 and
// delta -2, indices 3 and 4 fall to 2, and 5 becomes 3. An index of -1 stays, given a start of at
// least 0. The 64-bit sum avoids overflow.
void Auswahlmodell::Verschiebe(std::int32_t start, std::int32_t delta) {
  Pruefe();
  auto abbilden = [&](std::int32_t v) -> std::int32_t {
    if (v < start) return v;
    if (delta < 0 && static_cast<std::int64_t>(v) <= static_cast<std::int64_t>(start) - delta - 1) return start - 1;
    return v + delta;
  };
  aktuell_ = abbilden(aktuell_);
  anker_ = abbilden(anker_);
  zuletzt_ = abbilden(zuletzt_);
}

void Auswahlmodell::Bereinige(const NochDa& nochDa, const Ersatz& ersatz) {
  if (!nochDa) throw NullArgumentFehler("nochDa");
  Aktion([&] {
    Begrenze(anzahl_());
    // The items may have been rearranged, so the old index proves nothing.
    zuletzt_ = -1;
    const std::vector<Wert> reihe = reihe_;
    for (const Wert& w : reihe)
      if (gewaehlt_.count(w) && !nochDa(w)) Lass(w);
    WaehleErsatz(ersatz);
  });
}

// Looks only at the given removed items. nochDa is still asked, because an equal item may remain
// elsewhere in the list.
void Auswahlmodell::Bereinige(const Liste<Wert>& entfernte, const NochDa& nochDa, const Ersatz& ersatz) {
  if (!nochDa) throw NullArgumentFehler("nochDa");
  Aktion([&] {
    Begrenze(anzahl_());
    if (entfernte)
      for (const Wert& w : *entfernte)
        if (gewaehlt_.count(w) && !nochDa(w)) Lass(w);
    WaehleErsatz(ersatz);
  });
}

SelectionMode Auswahlmodell::get_Modus() const {
  Pruefe();
  return modus_;
}

void Auswahlmodell::set_Modus(SelectionMode modus) {
  if (static_cast<std::uint8_t>(modus) > 2)
    throw BereichsFehler("value", std::to_string(static_cast<int>(modus)), "Erlaubt ist 0 bis 2.");
  Pruefe();
  modus_ = modus;
  if (modus == SelectionMode::Single && gewaehlt_.size() > 1) {
    // Compacted first, so that the front of reihe_ is a selected item: the one selected earliest
    // survives.
    Verdichte();
    Aktion([&] {
      const Wert erstes = reihe_.front();
      const std::vector<Wert> reihe = reihe_;
      for (const Wert& w : reihe)
        if (!(w == erstes)) Lass(w);
      zuletzt_ = -1;
    });
  }
}

// ----- reads

const std::vector<Wert>& Auswahlmodell::Gewaehlte() {
  Pruefe();
  Verdichte();
  return reihe_;
}

bool Auswahlmodell::IstGewaehlt(const Wert& e) const {
  Pruefe();
  return gewaehlt_.count(e) > 0;
}

std::int32_t Auswahlmodell::get_GewaehlteAnzahl() const {
  Pruefe();
  // Counts the set, as reihe_ may still hold entries waiting for removal.
  return static_cast<std::int32_t>(gewaehlt_.size());
}

}  // namespace ostrel::ui
