/*
 * Keeps a control's items and announces their changes, and supplies a lockable list that can serve
 * as a live source. The collection reads from the indexed source if there is one, else from the
 * copy, else from the local list; writes reach the local list and are refused while a source is
 * set. A live source reports to the forwarding object, which sorts by thread: on the owner's
 * thread the change passes on as it is, on another a re-read is posted. The collection's changes
 * go through one announcement step, which raises the version before calling anyone.
 */
#include "ui/controls/items/item_collection.h"

#include <algorithm>

#include "base/aufgabe.h"
#include "base/druckform.h"
#include "base/fehler.h"
#include "ui/core/dispatcher.h"
#include "ui/core/faden.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

std::string_view NameVon(SammlungsAktion a) noexcept {
  switch (a) {
    case SammlungsAktion::Add: return "Add";
    case SammlungsAktion::Remove: return "Remove";
    case SammlungsAktion::Replace: return "Replace";
    case SammlungsAktion::Move: return "Move";
    case SammlungsAktion::Reset: return "Reset";
  }
  return "?";
}

std::string SammlungsAenderung::ToString() const {
  return Druckform("SammlungsAenderung")
      .Feld("Aktion", Aktion)
      .Feld("NeueElemente", NeueElemente)
      .Feld("NeuerStart", NeuerStart)
      .Feld("AlteElemente", AlteElemente)
      .Feld("AlterStart", AlterStart)
      .Fertig();
}

// The side a change does not use stays null with index -1: the old side here, the new side in
// `Weg`.
SammlungsAenderung SammlungsAenderung::Hinzu(Wert element, std::int32_t index) {
  return {SammlungsAktion::Add, MacheListe<Wert>({std::move(element)}), index, nullptr, -1};
}
SammlungsAenderung SammlungsAenderung::Weg(Wert element, std::int32_t index) {
  return {SammlungsAktion::Remove, nullptr, -1, MacheListe<Wert>({std::move(element)}), index};
}
// The struct's defaults already describe a Reset: no lists, both starts at -1. The one object is
// built on first use and lives on, so the reference stays valid.
const SammlungsAenderung& SammlungsAenderung::Neu() {
  static const SammlungsAenderung neu{};
  return neu;
}

namespace {
// Walks an indexed source by position and asks for the count at each step, so items appended
// meanwhile are still reached. It holds a plain reference: the source must outlive the
// enumeration.
class IndexAufzaehlung final : public IElementFolge::Aufzaehlung {
 public:
  explicit IndexAufzaehlung(const IIndexierteQuelle& q) : q_(q) {}
  bool Weiter(Wert& aktuell) override {
    if (i_ >= q_.get_Count()) return false;
    aktuell = q_.get_Item(i_++);
    return true;
  }

 private:
  const IIndexierteQuelle& q_;
  std::int32_t i_ = 0;
};

[[noreturn]] void WirfAusserhalb(std::int32_t index) {
  throw BereichsFehler("index", std::to_string(index), ItemCollection::AusserhalbMeldung);
}
}  // namespace

std::unique_ptr<IElementFolge::Aufzaehlung> IIndexierteQuelle::Zaehle() const {
  return std::make_unique<IndexAufzaehlung>(*this);
}

// ----- BeobachtbareListe

std::int32_t BeobachtbareListe::get_Count() const {
  std::lock_guard g(sperre_);
  return static_cast<std::int32_t>(elemente_.size());
}

// Copied out under the lock, because another thread may change the list as soon as it is released.
Wert BeobachtbareListe::get_Item(std::int32_t index) const {
  std::lock_guard g(sperre_);
  if (index < 0 || static_cast<std::size_t>(index) >= elemente_.size()) WirfAusserhalb(index);
  return elemente_[static_cast<std::size_t>(index)];
}

// With duplicates the lowest index wins; -1 when nothing is equal.
std::int32_t BeobachtbareListe::IndexOf(const Wert& element) const {
  std::lock_guard g(sperre_);
  auto it = std::find(elemente_.begin(), elemente_.end(), element);
  return it == elemente_.end() ? -1 : static_cast<std::int32_t>(it - elemente_.begin());
}

// The index is read under the same lock as the append, so it is the position this element really
// got. The lock ends before `Melde`, because handlers may read the list and the mutex is not
// recursive.
void BeobachtbareListe::Add(Wert element) {
  std::int32_t i;
  {
    std::lock_guard g(sperre_);
    i = static_cast<std::int32_t>(elemente_.size());
    elemente_.push_back(element);
  }
  Melde(SammlungsAenderung::Hinzu(std::move(element), i));
}

void BeobachtbareListe::Insert(std::int32_t index, Wert element) { InsertRange(index, {std::move(element)}); }

void BeobachtbareListe::InsertRange(std::int32_t index, std::vector<Wert> elemente) {
  {
    std::lock_guard g(sperre_);
    // An index equal to the count is allowed and appends.
    if (index < 0 || static_cast<std::size_t>(index) > elemente_.size()) WirfAusserhalb(index);
    // Copied, not moved: the same elements go into the announcement below.
    elemente_.insert(elemente_.begin() + index, elemente.begin(), elemente.end());
  }
  Melde({SammlungsAktion::Add, MacheListe(std::move(elemente)), index, nullptr, -1});
}

void BeobachtbareListe::RemoveAt(std::int32_t index) {
  Wert alt;
  {
    std::lock_guard g(sperre_);
    if (index < 0 || static_cast<std::size_t>(index) >= elemente_.size()) WirfAusserhalb(index);
    alt = std::move(elemente_[static_cast<std::size_t>(index)]);
    elemente_.erase(elemente_.begin() + index);
  }
  Melde(SammlungsAenderung::Weg(std::move(alt), index));
}

void BeobachtbareListe::RemoveRange(std::int32_t index, std::int32_t anzahl) {
  std::vector<Wert> alte;
  {
    std::lock_guard g(sperre_);
    const auto n = static_cast<std::int64_t>(elemente_.size());
    if (index < 0 || index >= n) WirfAusserhalb(index);
    // With 5 items, index 3 and count 3 the sum 6 exceeds 5, and the error names 5, the last index
    // asked for.
    if (anzahl < 0 || index + static_cast<std::int64_t>(anzahl) > n) WirfAusserhalb(index + anzahl - 1);
    // Nothing changed, so nothing is announced.
    if (anzahl == 0) return;
    const auto von = elemente_.begin() + index;
    // The items are moved out before the erase, so the announcement can still carry them.
    alte.assign(std::make_move_iterator(von), std::make_move_iterator(von + anzahl));
    elemente_.erase(von, von + anzahl);
  }
  Melde({SammlungsAktion::Remove, nullptr, -1, MacheListe(std::move(alte)), index});
}

// Both sides carry one item and the same index, the form `Passt` accepts for a piecewise Replace.
void BeobachtbareListe::Replace(std::int32_t index, Wert element) {
  Wert alt;
  {
    std::lock_guard g(sperre_);
    if (index < 0 || static_cast<std::size_t>(index) >= elemente_.size()) WirfAusserhalb(index);
    alt = std::exchange(elemente_[static_cast<std::size_t>(index)], element);
  }
  Melde({SammlungsAktion::Replace, MacheListe<Wert>({std::move(element)}), index, MacheListe<Wert>({std::move(alt)}),
         index});
}

// `nach` is the index in the finished list, counted after the removal. Moving 0 to 2 in A B C D
// leaves B C D, then inserts at 2: B C A D.
void BeobachtbareListe::Move(std::int32_t von, std::int32_t nach) {
  Wert w;
  {
    std::lock_guard g(sperre_);
    const auto n = static_cast<std::int32_t>(elemente_.size());
    if (von < 0 || von >= n) WirfAusserhalb(von);
    if (nach < 0 || nach >= n) WirfAusserhalb(nach);
    w = elemente_[static_cast<std::size_t>(von)];
    elemente_.erase(elemente_.begin() + von);
    elemente_.insert(elemente_.begin() + nach, w);
  }
  // One list serves both sides, since the item that leaves is the one that arrives.
  const Liste<Wert> l = MacheListe<Wert>({std::move(w)});
  Melde({SammlungsAktion::Move, l, nach, l, von});
}

// Announced even if the list was already empty. A Reset does not name the items removed.
void BeobachtbareListe::Clear() {
  {
    std::lock_guard g(sperre_);
    elemente_.clear();
  }
  Melde(SammlungsAenderung::Neu());
}

// ----- forwarding

// Fixed on the owner's thread when the source is set and never written again, so a
// foreign thread reads it without a race: the source, the owner's thread and where
// the owner re-reads. The source's handler holds it weakly, the collection strongly.
struct ItemCollection::Weiterleitung {
  std::weak_ptr<ItemCollection> sammlung;
  std::shared_ptr<IElementFolge> quelle;
  std::int32_t besitzerFaden = 0;
  std::weak_ptr<Dispatcher> dispatcher;
  Synchronisationskontext* kontext = nullptr;  // only without a dispatcher
  Abo abo;

  void Rufe(const IElementFolge& sender, const SammlungsAenderung& aenderung) {
    if (&sender != quelle.get()) return;
    if (ThreadKennung() != besitzerFaden) return Fremd();
    auto c = sammlung.lock();
    if (!c) return Loese();
    c->QuelleGeaendert(sender, aenderung);
  }

  // Never touches the collection here: it is the owner thread's.
  void Fremd() {
    const std::exception_ptr e = std::make_exception_ptr(UngueltigeOperation(FremdMeldung(ThreadKennung())));
    SignalArgs::MeldeAusnahme(e);
    // Only asks whether the collection is gone. A strong reference taken here could become the
    // last one and run the destructor on this foreign thread.
    if (sammlung.expired()) return;
    // Captures the weak collection pointer and not the forwarding, which may be replaced before
    // the task runs; the re-read then uses whatever source is set by that time.
    std::function<void()> neu = [s = sammlung] {
      if (auto c = s.lock()) {
        try {
          c->Neuaufbau();
        } catch (...) {
          if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
        }
      }
    };
    if (auto d = dispatcher.lock()) {
      try {
        d->Post(DispatcherPrioritaet::Normal, std::move(neu));
      } catch (...) {
        // A failed post is reported and not thrown into the thread that changed the source.
        SignalArgs::MeldeAusnahme(std::current_exception());
      }
    } else if (kontext) {
      kontext->Post(std::move(neu));
    }
  }

  void Loese() {
    abo.Dispose();
  }
};

// ----- ItemCollection

std::string ItemCollection::KopieMeldung() {
  return "Die Quelle hat mehr als " + std::to_string(HoechsteKopie) +
         " Elemente; der Rest wird nicht gezeigt (eine IList wird ohne Deckel gelesen).";
}

std::string ItemCollection::FremdMeldung(std::int32_t faden) {
  return "ItemsSource hat auf Thread " + std::to_string(faden) +
         " gemeldet; die Elemente werden auf dem Thread des Controls neu gelesen.";
}

// The thread number is copied now, so that it can still be used after `LoeseBesitzer` has cleared
// the owner.
ItemCollection::ItemCollection(const OstrelObject& besitzer, Rueckruf rueckruf)
    : besitzer_(&besitzer), besitzerFaden_(besitzer.get_Besitzer()), rueckruf_(std::move(rueckruf)) {}

// A raise on another thread may still hold the forwarding for a moment; it then finds the weak
// collection pointer expired.
ItemCollection::~ItemCollection() {
  if (weiterleitung_) weiterleitung_->Loese();
}

void ItemCollection::LoeseBesitzer() noexcept {
  besitzer_ = nullptr;
  rueckruf_ = nullptr;
}

// A negative count from the source reads as 0. If the source throws, a reported exception makes
// the list look empty, and an unreported one goes on to the caller.
std::int32_t ItemCollection::get_Count() const {
  if (indexiert_) {
    try {
      return std::max(indexiert_->get_Count(), 0);
    } catch (...) {
      if (SignalArgs::MeldeAusnahme(std::current_exception())) return 0;
      throw;
    }
  }
  return static_cast<std::int32_t>(kopie_ ? kopie_->size() : lokal_.size());
}

// The bounds are checked against the count of this moment. Should the source still throw, a
// reported exception yields an empty value.
Wert ItemCollection::get_Item(std::int32_t index) const {
  if (index < 0 || index >= get_Count()) WirfAusserhalb(index);
  if (indexiert_) {
    try {
      return indexiert_->get_Item(index);
    } catch (...) {
      if (SignalArgs::MeldeAusnahme(std::current_exception())) return {};
      throw;
    }
  }
  return (kopie_ ? *kopie_ : lokal_)[static_cast<std::size_t>(index)];
}

std::int32_t ItemCollection::IndexOf(const Wert& element) const {
  if (indexiert_) {
    try {
      return indexiert_->IndexOf(element);
    } catch (...) {
      if (SignalArgs::MeldeAusnahme(std::current_exception())) return -1;
      throw;
    }
  }
  const auto& l = kopie_ ? *kopie_ : lokal_;
  auto it = std::find(l.begin(), l.end(), element);
  return it == l.end() ? -1 : static_cast<std::int32_t>(it - l.begin());
}

// The version is taken at the first call, not at construction, so changes made before the
// enumeration starts do not count. Later, a differing version throws before another item is handed
// out.
bool ItemCollection::Aufzaehler::MoveNext() {
  if (!c_) return false;
  if (!begonnen_) {
    begonnen_ = true;
    version_ = c_->version_;
  }
  if (index_ >= c_->get_Count()) {
    aktuell_ = {};
    return false;
  }
  if (version_ != c_->version_) throw UngueltigeOperation(AufzaehlungMeldung);
  aktuell_ = c_->get_Item(index_++);
  return true;
}

// Called first by each local write, before anything is touched: a wrong thread throws, then a set
// source does.
void ItemCollection::PruefeLokal() const {
  if (besitzer_) besitzer_->PruefeZugriff();
  if (quelle_) throw UngueltigeOperation(NurLesbarMeldung);
}

std::int32_t ItemCollection::Add(Wert element) {
  PruefeLokal();
  lokal_.push_back(element);
  // Taken before `Melde`, whose handlers may change the list again, so the caller gets the
  // position at insertion.
  const auto i = static_cast<std::int32_t>(lokal_.size() - 1);
  Melde(SammlungsAenderung::Hinzu(std::move(element), i));
  return i;
}

void ItemCollection::Insert(std::int32_t index, Wert element) {
  PruefeLokal();
  if (index < 0 || static_cast<std::size_t>(index) > lokal_.size())
    throw BereichsFehler("index", std::to_string(index),
                         "Erlaubt ist 0 bis " + std::to_string(lokal_.size()) + ".");
  lokal_.insert(lokal_.begin() + index, element);
  Melde(SammlungsAenderung::Hinzu(std::move(element), index));
}

void ItemCollection::RemoveAt(std::int32_t index) {
  PruefeLokal();
  // The size is made signed before 1 is subtracted, so an empty list reports "0 bis -1" and not a
  // huge number; three items report "0 bis 2".
  if (index < 0 || static_cast<std::size_t>(index) >= lokal_.size())
    throw BereichsFehler("index", std::to_string(index),
                         "Erlaubt ist 0 bis " + std::to_string(static_cast<std::int64_t>(lokal_.size()) - 1) + ".");
  Wert alt = std::move(lokal_[static_cast<std::size_t>(index)]);
  lokal_.erase(lokal_.begin() + index);
  Melde(SammlungsAenderung::Weg(std::move(alt), index));
}

void ItemCollection::Clear() {
  PruefeLokal();
  // An already empty list announces nothing and keeps its version.
  if (lokal_.empty()) return;
  lokal_.clear();
  Melde(SammlungsAenderung::Neu());
}

// The version rises before any handler runs, so an enumeration in progress notices the change even
// from inside a handler.
void ItemCollection::Melde(const SammlungsAenderung& a) {
  ++version_;
  // The owner and the handlers may drop this collection: it stays until the end.
  const std::shared_ptr<ItemCollection> halt = weak_from_this().lock();
  if (rueckruf_) {
    // A copy is called, because the callback may lead to `LoeseBesitzer`, which clears the member
    // while it is running.
    const Rueckruf r = rueckruf_;
    r(a);
  }
  geaendert_.Ausloesen(*this, a);
}

// Replaces the source in a fixed order: check, end the old subscription, choose the way of
// reading, subscribe, announce. Handlers therefore read the new items. A null source leads back to
// the local list.
void ItemCollection::SetzeQuelle(std::shared_ptr<IElementFolge> quelle) {
  if (besitzer_) besitzer_->PruefeZugriff();
  // Tested only on the step from local items to a source. While a source is set the local list is
  // empty, as writes are refused, so one source can directly follow another.
  if (quelle && !quelle_ && !lokal_.empty()) throw UngueltigeOperation(NichtLeerMeldung);
  if (weiterleitung_) {
    weiterleitung_->Loese();
    weiterleitung_.reset();
  }
  quelle_ = std::move(quelle);
  // A plain pointer into the object `quelle_` owns; the two must change together.
  indexiert_ = dynamic_cast<const IIndexierteQuelle*>(quelle_.get());
  kopie_.reset();
  if (quelle_ && !indexiert_) Kopiere();
  auto* beobachtbar = dynamic_cast<IBeobachtbareQuelle*>(quelle_.get());
  // A source that reports changes but has no indexed access is not followed; its copy is renewed
  // by `Neuaufbau`.
  if (beobachtbar && indexiert_) {
    auto w = std::make_shared<Weiterleitung>();
    w->sammlung = weak_from_this();
    w->quelle = quelle_;
    w->besitzerFaden = besitzerFaden_;
    if (Dispatcher* d = Dispatcher::get_Aktuell())
      w->dispatcher = d->get_Geteilt();
    else
      w->kontext = Synchronisationskontext::Aktueller();
    // Weak, because the forwarding owns the source: a strong capture in the source's handler list
    // would close a cycle and neither would be freed.
    std::weak_ptr<Weiterleitung> schwach = w;
    // Published to other threads by the source's own subscription.
    w->abo = beobachtbar->add_CollectionChanged([schwach](const IElementFolge& s, const SammlungsAenderung& a) {
      if (auto stark = schwach.lock()) stark->Rufe(s, a);
    });
    weiterleitung_ = std::move(w);
  }
  Melde(SammlungsAenderung::Neu());
}

// Reads into a new vector and installs it afterwards. If the source throws and the exception is
// reported, the items read so far are kept; if it is not reported, the previous state of `kopie_`
// stays.
void ItemCollection::Kopiere() {
  std::vector<Wert> neu;
  bool gekappt = false;
  try {
    auto auf = quelle_->Zaehle();
    Wert w;
    while (auf && auf->Weiter(w)) {
      // Tested after an item has arrived, so a source of exactly 10,000,000 items is not reported
      // as cut; the next item triggers it. The limit also ends a sequence that would never finish.
      if (neu.size() >= static_cast<std::size_t>(HoechsteKopie)) {
        gekappt = true;
        break;
      }
      neu.push_back(std::move(w));
    }
  } catch (...) {
    const std::exception_ptr e = std::current_exception();
    if (!SignalArgs::MeldeAusnahme(e)) throw;
    kopie_ = std::move(neu);
    return;
  }
  kopie_ = std::move(neu);
  if (gekappt) {
    const std::exception_ptr e = std::make_exception_ptr(UngueltigeOperation(KopieMeldung()));
    if (!SignalArgs::MeldeAusnahme(e)) std::rethrow_exception(e);
  }
}

// Local items have nothing to re-read. An indexed source is read in place, so for it the Reset
// alone is enough.
void ItemCollection::Neuaufbau() {
  if (!quelle_) return;
  if (kopie_) Kopiere();
  Melde(SammlungsAenderung::Neu());
}

void ItemCollection::QuelleGeaendert(const IElementFolge& sender, const SammlungsAenderung& a) {
  if (&sender != quelle_.get()) return;
  try {
    // Passed on unchanged: the source is read in place, so its indexes are also the collection's.
    Melde(a);
  } catch (...) {
    // Caught here because a handler's exception would otherwise run back into the source's raise
    // and, with a `BeobachtbareListe`, keep its later handlers from being called.
    SignalArgs::MeldeAusnahme(std::current_exception());
  }
}

// False tells the caller to treat the change like a Reset. An Add with start -1, for example,
// names its items but not their place.
bool ItemCollection::Passt(const SammlungsAenderung& a) noexcept {
  auto da = [](const Liste<Wert>& l) { return l && !l->empty(); };
  switch (a.Aktion) {
    case SammlungsAktion::Add: return a.NeuerStart >= 0 && da(a.NeueElemente);
    case SammlungsAktion::Remove: return a.AlterStart >= 0 && da(a.AlteElemente);
    case SammlungsAktion::Replace:
      // Equal sizes keep all later indexes unchanged; two items replaced by three would shift
      // them.
      return a.NeuerStart >= 0 && da(a.NeueElemente) && a.AlteElemente &&
             a.AlteElemente->size() == a.NeueElemente->size();
    case SammlungsAktion::Move:
      // Accepts single-item moves; a move of several items counts as not applicable piece by
      // piece.
      return a.AlterStart >= 0 && a.NeuerStart >= 0 && a.NeueElemente && a.NeueElemente->size() == 1;
    case SammlungsAktion::Reset: return false;
  }
  return false;
}

}  // namespace ostrel::ui
