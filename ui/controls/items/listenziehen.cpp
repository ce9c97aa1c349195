/*
 * Carries list rows through a pointer drag and drop, and builds the list's context menu. A left
 * press on a row arms the drag and hooks the pointer-move handler; once the pointer has gone far
 * enough, the selected items are packed with access to their source list and handed to DragDrop.
 * The target list shows a marker while the drag is over it, and on drop works out an index and
 * lets Listenziehen::Lege remove and insert. Listenzugang hides which kind of list is changed, and
 * its identity tells Lege when source and target are the same. The menu part keeps a table per
 * thread and refills a menu each time it opens.
 */
#include "ui/controls/items/listenziehen.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/controls/border.h"
#include "ui/controls/headered_content_control.h"
#include "ui/controls/items/festhalten_intern.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/menue.h"
#include "ui/controls/items/wert_hash.h"
#include "ui/core/anwendung.h"
#include "ui/core/ressourcen_schluessel.h"
#include "ui/core/signal_args.h"
#include "ui/input/drag_drop.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/standardtexte.h"
#include "ui/input/zwischenablage.h"

namespace ostrel::ui {

// ----- Ziehbeginn ------------------------------------------------------------------

bool Ziehbeginn::Ueberschritten(double x, double y) noexcept {
  // A true result also disarms, so one press starts at most one drag. The axes are tested
  // separately: reaching Schwelle on either one is enough, and the diagonal distance does not
  // count.
  if (!scharf_) return false;
  if (std::abs(x - x_) < Schwelle && std::abs(y - y_) < Schwelle) return false;
  scharf_ = false;
  return true;
}

// ----- Ablagemarke -----------------------------------------------------------------

Ablagemarke::Ablagemarke() = default;

Ablagemarke::~Ablagemarke() = default;

// An entry without a layer counts as closed: Verberge leaves eintrag_ in place so that the next
// Zeige can open it again.
bool Ablagemarke::get_Offen() const noexcept { return eintrag_ && eintrag_->get_Ebene(); }

// Prefers the accent brush found from the target, looked up on each call so that a changed
// resource shows. The fixed fallback serves targets that are no FrameworkElement or find no such
// resource.
graphics::BrushPtr Ablagemarke::Pinsel(const UIElement* ziel) {
  static const auto schluessel = RessourcenSchluessel<const graphics::Brush>::Neu(u"Fluent.Akzent");
  static const graphics::BrushPtr ersatz =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 120, 215});
  if (const auto* fe = dynamic_cast<const FrameworkElement*>(ziel)) {
    RessourcenWert<const graphics::Brush> wert;
    if (fe->TryFindResource(schluessel, wert) && wert) return wert;
  }
  return ersatz;
}

// Reuses one bar and one overlay entry, so repeated calls during a drag only move and resize them.
// Without a target or an overlay layer nothing is shown.
void Ablagemarke::Zeige(UIElement* ziel, double x, double y, double breite, double dicke) {
  if (!ziel) return;
  OverlayEbene* ebene = OverlayEbene::Von(ziel);
  if (!ebene) return;
  if (!marke_) {
    marke_ = std::make_shared<Border>();
    // The marker lies right under the pointer; if it took hits, it would stand in the way of the
    // list below as the drop target.
    marke_->SetValue(Visual::IsHitTestVisibleProperty, false, Vorrang::Lokal);
  }
  // An entry belongs to one target. On a change of target the old entry is closed and gives up the
  // bar before a new entry takes it, as the same bar is used again.
  if (!eintrag_ || eintrag_->get_Besitzer() != ziel) {
    Verberge();
    if (eintrag_) eintrag_->set_Child(nullptr);
    eintrag_ = std::make_shared<OverlayEintrag>(ziel);
    eintrag_->SetValue(Visual::IsHitTestVisibleProperty, false, Vorrang::Lokal);
  }
  marke_->SetValue(Border::BackgroundProperty, Pinsel(ziel), Vorrang::Lokal);
  marke_->SetValue(FrameworkElement::WidthProperty, breite > 0 ? breite : 0.0, Vorrang::Lokal);
  marke_->SetValue(FrameworkElement::HeightProperty, dicke, Vorrang::Lokal);
  if (!eintrag_->get_Child()) eintrag_->set_Child(marke_);
  // Centres the bar on the line at y: with y 100 and dicke 2 its top is at 99. The point is then
  // converted from the target's coordinates to the root's.
  eintrag_->set_Position(Listenziehen::ZuWurzel(ziel, x, y - dicke / 2));
  if (!eintrag_->get_Ebene()) ebene->Oeffne(eintrag_);
}

void Ablagemarke::Verberge() {
  if (!eintrag_) return;
  if (OverlayEbene* e = eintrag_->get_Ebene()) e->Schliesse(eintrag_.get());
}

// ----- ListenEintraege ---------------------------------------------------------------

std::size_t ListenEintraege::IdentHash::operator()(const Wert& w) const noexcept {
  // Objects hash by address and plain values by content. This has to match IdentGleich, or entries
  // that compare equal could land in different buckets.
  if (auto o = w.get_Objekt()) return std::hash<const void*>()(o.get());
  return WertHash()(w);
}

bool ListenEintraege::IdentGleich::operator()(const Wert& a, const Wert& b) const noexcept {
  auto oa = a.get_Objekt();
  auto ob = b.get_Objekt();
  // If just one side holds an object, the other pointer is null and the comparison gives false;
  // two objects are equal only if they are the same instance.
  if (oa || ob) return oa == ob;
  return a == b;
}

ListenEintraege::ListenEintraege(ListBox* quelle, std::vector<Wert> eintraege,
                                 const std::function<ListenzugangPtr(const Wert&)>& herkunft)
    : eintraege_(std::move(eintraege)) {
  if (quelle) quelle_ = std::static_pointer_cast<ListBox>(quelle->shared_from_this());
  // Only entries with a known source list are recorded. For a repeated key emplace keeps the first
  // access.
  if (herkunft)
    for (const Wert& w : eintraege_)
      if (auto l = herkunft(w)) herkunft_.emplace(w, std::move(l));
}

// Null means the entry has no known source; Lege then removes nothing for it and merely inserts
// it.
ListenzugangPtr ListenEintraege::Herkunft(const Wert& element) const {
  const auto it = herkunft_.find(element);
  return it == herkunft_.end() ? nullptr : it->second;
}

// ----- Listenziehen ----------------------------------------------------------------

void Listenzugang::InsertRange(std::int32_t index, std::vector<Wert> elemente) {
  // Counting the index up keeps the order: A and B inserted at 3 end up at 3 and 4. A throw part
  // way leaves the earlier ones in the list, which Lege works out from the count.
  for (Wert& w : elemente) Insert(index++, std::move(w));
}

void Listenzugang::RemoveRange(std::int32_t index, std::int32_t anzahl) {
  // The index stays the same because each removal moves the next row down into it.
  for (std::int32_t k = 0; k < anzahl; ++k) RemoveAt(index);
}

namespace {

// The list box's own items, a live list or a changeable source: the same five calls.
template <class L>
class Zugang final : public Listenzugang {
 public:
  explicit Zugang(std::shared_ptr<L> l) : l_(std::move(l)) {}
  std::int32_t get_Count() const override { return l_->get_Count(); }
  Wert get_Item(std::int32_t i) const override { return l_->get_Item(i); }
  std::int32_t IndexOf(const Wert& e) const override { return l_->IndexOf(e); }
  void Insert(std::int32_t i, Wert e) override { l_->Insert(i, std::move(e)); }
  void InsertRange(std::int32_t i, std::vector<Wert> e) override {
    // Decided at compile time: a list with its own range call gets a single call, any other falls
    // back to the base class's loop of single inserts.
    if constexpr (requires { l_->InsertRange(i, std::move(e)); })
      l_->InsertRange(i, std::move(e));
    else
      Listenzugang::InsertRange(i, std::move(e));
  }
  void RemoveAt(std::int32_t i) override { l_->RemoveAt(i); }
  void RemoveRange(std::int32_t i, std::int32_t n) override {
    if constexpr (requires { l_->RemoveRange(i, n); })
      l_->RemoveRange(i, n);
    else
      Listenzugang::RemoveRange(i, n);
  }
  // The address of the wrapped list, not of this wrapper. Two accesses made by separate
  // Veraenderbar calls thus compare equal when they lead to the same list, which Lege needs to
  // correct its index.
  const void* get_Identitaet() const noexcept override { return l_.get(); }

 private:
  std::shared_ptr<L> l_;
};

}  // namespace

// Without an ItemsSource the list's own items are changed, otherwise the source itself, provided
// it is a BeobachtbareListe or a changeable source that is neither read-only nor of fixed size.
// Null means the list takes no drop and rows dragged out of it have no origin.
ListenzugangPtr Listenziehen::Veraenderbar(ListBox* liste) {
  if (!liste) return nullptr;
  const ElementQuellePtr quelle = liste->GetValue(ItemsControl::ItemsSourceProperty);
  if (!quelle) return std::make_shared<Zugang<ItemCollection>>(liste->get_ItemsGeteilt());
  if (auto l = std::dynamic_pointer_cast<BeobachtbareListe>(quelle)) return std::make_shared<Zugang<BeobachtbareListe>>(std::move(l));
  if (auto q = std::dynamic_pointer_cast<IAenderbareQuelle>(quelle))
    if (!q->get_IsReadOnly() && !q->get_IsFixedSize()) return std::make_shared<Zugang<IAenderbareQuelle>>(std::move(q));
  return nullptr;
}

std::u16string Listenziehen::Text(const Wert& element) {
  if (!element) return {};
  return element.get_Text().value_or(std::u16string());
}

// Offers the drag in two forms: the entries themselves for lists, and text for other targets. A
// given text is used as it is, even when empty; null joins the entries' texts with line breaks.
std::shared_ptr<DataObject> Listenziehen::Daten(const std::shared_ptr<ListenEintraege>& eintraege,
                                                const std::u16string* text) {
  auto d = std::make_shared<DataObject>();
  d->SetData(Format, eintraege);
  if (text) {
    d->SetText(*text);
  } else {
    std::u16string t;
    if (eintraege) {
      bool erstes = true;
      for (const Wert& w : eintraege->get_Eintraege()) {
        // The flag, not the length of t, decides about the separator, so an empty first text still
        // keeps its line.
        if (!erstes) t += u"\r\n";
        erstes = false;
        t += Text(w);
      }
    }
    d->SetText(std::move(t));
  }
  return d;
}

std::shared_ptr<ListenEintraege> Listenziehen::Eintraege(const DragEventArgs& a) {
  if (!a.Daten) return nullptr;
  const std::any w = a.Daten->GetData(Format);
  // The pointer form of any_cast gives null instead of throwing when the data holds another type
  // or nothing.
  if (const auto* p = std::any_cast<std::shared_ptr<ListenEintraege>>(&w)) return *p;
  return nullptr;
}

// An object is first sought by identity, so that an equal but different instance standing earlier
// is not taken for it. IndexOf decides for plain values and for objects not found that way.
std::int32_t Listenziehen::Stelle(const Listenzugang& liste, const Wert& element) {
  const auto ziel = element.get_Objekt();
  if (ziel) {
    const std::int32_t n = liste.get_Count();
    for (std::int32_t i = 0; i < n; ++i)
      if (liste.get_Item(i).get_Objekt() == ziel) return i;
  }
  return liste.IndexOf(element);
}

// Gives for each element the place it has once the elements before it in the vector are already
// removed, or -1. In the list A B C D, the elements B and D are found at 1 and 3 and yield 1 and
// 2.
std::vector<std::int32_t> Listenziehen::Stellen(const Listenzugang& liste, const std::vector<Wert>& elemente) {
  // Equal values are taken out in turn: the k-th of them finds the k-th occurrence.
  struct Gesucht {
    std::int32_t anzahl = 0;
    std::size_t naechster = 0;
    std::vector<std::int32_t> fundorte;
  };
  const WertHash hash;
  std::unordered_map<Wert, Gesucht, WertHash> gesucht;
  gesucht.reserve(elemente.size());
  // A bit per hash of a sought value, 16 bits per value: most rows of a long list are
  // none of them, and their bit being clear spares them the map's lookup, which
  // compares the row with each value of its bucket.
  std::size_t bits = 64;
  while (bits < 16 * elemente.size()) bits *= 2;
  std::vector<std::uint64_t> filter(bits / 64);
  // The bit count is a power of two, so masking picks a bit. Ten elements ask for 160 bits and get
  // 256, which is four words.
  const std::size_t maske = bits - 1;
  for (const Wert& w : elemente) {
    const std::size_t h = hash(w) & maske;
    filter[h / 64] |= std::uint64_t{1} << (h % 64);
    ++gesucht[w].anzahl;
  }
  // Counts the distinct values that still lack occurrences; at zero the walk ends without reading
  // the rest of the list.
  std::size_t offen = gesucht.size();
  const std::int32_t n = liste.get_Count();
  for (std::int32_t i = 0; i < n && offen > 0; ++i) {
    const Wert zeile = liste.get_Item(i);
    const std::size_t h = hash(zeile) & maske;
    // A clear bit proves the row is not sought. A set bit may come from another value's hash, so
    // the map still has to confirm it.
    if (!(filter[h / 64] >> (h % 64) & 1)) continue;
    const auto it = gesucht.find(zeile);
    // Occurrences beyond the number asked for are passed over, so the first ones in the list are
    // used.
    if (it == gesucht.end() || static_cast<std::int32_t>(it->second.fundorte.size()) == it->second.anzahl) continue;
    it->second.fundorte.push_back(i);
    if (static_cast<std::int32_t>(it->second.fundorte.size()) == it->second.anzahl) --offen;
  }
  // A place in the list as it was, less the ones taken out before it.
  std::vector<std::int32_t> stellen, genommen;
  stellen.reserve(elemente.size());
  genommen.reserve(elemente.size());
  for (const Wert& w : elemente) {
    Gesucht& g = gesucht.find(w)->second;
    // The list holds fewer occurrences of this value than were asked for.
    if (g.naechster >= g.fundorte.size()) {
      stellen.push_back(-1);
      continue;
    }
    const std::int32_t ort = g.fundorte[g.naechster++];
    // genommen holds original places in ascending order, so the offset of the lower bound is the
    // number of rows already taken out before this one. Inserting at that spot keeps the order for
    // the next search.
    const auto davor = std::lower_bound(genommen.begin(), genommen.end(), ort);
    stellen.push_back(ort - static_cast<std::int32_t>(davor - genommen.begin()));
    genommen.insert(davor, ort);
  }
  return stellen;
}

// Removes the entries from their source lists when moving, then inserts them into the target as
// one block. The index refers to the target before any removal. On an exception the changes are
// undone; the result is false if the exception could be reported, otherwise it is thrown on.
bool Listenziehen::Lege(Listenzugang& ziel, std::int32_t index, const ListenEintraege& eintraege, bool verschieben) {
  // One removed row, with its place at the moment of removal. Such places are only right when
  // undone in reverse order.
  struct Entnahme {
    ListenzugangPtr liste;
    std::int32_t stelle;
    Wert element;
  };
  const std::vector<Wert>& alle = eintraege.get_Eintraege();
  const auto anzahl = static_cast<std::int32_t>(alle.size());
  std::vector<Entnahme> entnommen;
  std::int32_t c = index;
  std::int32_t eingefuegt = 0, vorEinfuegen = -1;
  try {
    if (verschieben) {
      // Plain values out of one list are found in one walk; every place found so is
      // checked before it is used, and one that no longer holds its value (a handler
      // changed the list) falls back to the search for the rest.
      std::vector<std::int32_t> vorab;
      if (!alle.empty()) {
        const ListenzugangPtr eine = eintraege.Herkunft(alle.front());
        // The shortcut needs one common source list and no objects, because Stellen compares by
        // value while objects have to be found by identity.
        bool schlicht = eine != nullptr;
        for (std::size_t i = 0; schlicht && i < alle.size(); ++i) {
          const ListenzugangPtr h = i == 0 ? eine : eintraege.Herkunft(alle[i]);
          schlicht = h && h->get_Identitaet() == eine->get_Identitaet() && !alle[i].get_Objekt();
        }
        if (schlicht) vorab = Stellen(*eine, alle);
      }
      for (std::size_t i = 0; i < alle.size();) {
        const Wert& w = alle[i];
        ListenzugangPtr herkunft = eintraege.Herkunft(w);
        // Nothing to remove, but the entry is still inserted below, since the whole vector goes
        // in.
        if (!herkunft) {
          ++i;
          continue;
        }
        std::int32_t p = -1;
        std::size_t lauf = 1;  // rows found side by side go out in one change
        if (!vorab.empty()) {
          p = vorab[i];
          const std::int32_t n = herkunft->get_Count();
          // A handler run by an earlier removal may have changed the list. One mismatch discards
          // the remaining precomputed places, and this entry and the later ones are searched
          // singly. A place of -1 stays as it is and the entry is skipped.
          if (p >= 0 && !(p < n && herkunft->get_Item(p) == w)) {
            vorab.clear();
            p = Stelle(*herkunft, w);
          } else if (p >= 0) {
            // Places already allow for earlier removals, so neighbouring rows share one number:
            // rows 2, 3 and 4 give 2, 2, 2 and a run of three. The contents are checked here too.
            while (i + lauf < alle.size() && vorab[i + lauf] == p && p + static_cast<std::int32_t>(lauf) < n &&
                   herkunft->get_Item(p + static_cast<std::int32_t>(lauf)) == alle[i + lauf])
              ++lauf;
          }
        } else {
          p = Stelle(*herkunft, w);
        }
        if (p < 0) {
          ++i;
          continue;
        }
        const auto m = static_cast<std::int32_t>(lauf);
        // Each row before the insertion point moves it up, down to the row's own place.
        if (herkunft->get_Identitaet() == ziel.get_Identitaet() && p < c) c = std::max(p, c - m);
        if (m == 1) {
          herkunft->RemoveAt(p);
        } else {
          // A range removal can throw after taking out some rows. The drop in the count tells how
          // many are gone, and just those are noted for putting back.
          const std::int32_t vorher = herkunft->get_Count();
          try {
            herkunft->RemoveRange(p, m);
          } catch (...) {
            const std::int32_t weg = std::clamp(vorher - herkunft->get_Count(), 0, m);
            for (std::int32_t k = 0; k < weg; ++k) entnommen.push_back({herkunft, p, alle[i + static_cast<std::size_t>(k)]});
            throw;
          }
        }
        // The rows of a run share the place p. Undoing inserts the last one at p first and the
        // earlier ones before it, which restores their order.
        for (std::size_t k = 0; k < lauf; ++k) entnommen.push_back({herkunft, p, alle[i + k]});
        i += lauf;
      }
    }
    // The index comes from the caller and the target may have shrunk, so it is limited to the
    // valid range; a value past the end appends.
    c = std::clamp(c, 0, ziel.get_Count());
    vorEinfuegen = ziel.get_Count();
    ziel.InsertRange(c, alle);
    eingefuegt = anzahl;
    return true;
  } catch (...) {
    const std::exception_ptr fehler = std::current_exception();
    // Put every list back as it was: the inserted items out, the removed ones back at
    // their old places, both in reverse order.
    try {
      // vorEinfuegen is still -1 if the failure came during removal, and then nothing is taken out
      // of the target. Otherwise the growth in count tells how many items a failed insertion left
      // behind.
      if (vorEinfuegen >= 0 && eingefuegt == 0) eingefuegt = std::clamp(ziel.get_Count() - vorEinfuegen, 0, anzahl);
      // Going from the last inserted item down keeps the lower indexes valid.
      for (std::int32_t k = eingefuegt - 1; k >= 0; --k) ziel.RemoveAt(c + k);
      for (auto it = entnommen.rbegin(); it != entnommen.rend(); ++it) it->liste->Insert(it->stelle, it->element);
    } catch (...) {
      // A second failure while restoring is only reported; the first one still decides the result
      // below.
      SignalArgs::MeldeAusnahme(std::current_exception());
    }
    if (Anwendung::Melde(fehler)) return false;
    std::rethrow_exception(fehler);
  }
}

// Applies each element's local-to-parent transform on the way up. The step limit ends the climb
// even in an overly deep tree.
graphics::Point Listenziehen::ZuWurzel(const Visual* element, double x, double y) {
  graphics::Point p{x, y};
  const Visual* v = element;
  for (std::int32_t n = 0; v && n < HoechsteVorfahren; ++n, v = v->get_VisualParent()) p = v->get_LokalZuEltern().Transform(p.X, p.Y);
  return p;
}

// Climbs from the element to the nearest row this list's generator knows. A row of a list nested
// inside gives no index here and is passed over; reaching the list itself gives null.
UIElement* Listenziehen::ContainerVon(ListBox& liste, const Visual* element) {
  const Visual* v = element;
  for (std::int32_t n = 0; v && n < HoechsteVorfahren && v != &liste; ++n, v = v->get_VisualParent())
    if (auto* z = dynamic_cast<const ListBoxItem*>(v))
      if (liste.get_ItemContainerGenerator().IndexFromContainer(z) >= 0) return const_cast<ListBoxItem*>(z);
  return nullptr;
}

// Returns the marker's y in list coordinates and the insertion index. With two rows 20 high from
// the top, y 25 lies above the middle of row 1 and gives {20, 1}, while y 35 lies below it and
// gives {40, 2}.
std::pair<double, std::int32_t> Listenziehen::Einfuegestelle(ListBox& liste, const DragEventArgs& a) {
  const double y = a.GetPosition(&liste).Y;
  std::int32_t beste = std::numeric_limits<std::int32_t>::max();
  double besteOben = 0;
  std::int32_t groesste = -1;
  double untenGroesste = 0;
  Panel* host = liste.get_ItemsHost();
  if (host) {
    // Strong references in a separate vector keep the children alive and the loop steady, whatever
    // happens to the panel meanwhile.
    std::vector<std::shared_ptr<Visual>> kinder;
    for (std::int32_t i = 0; i < host->get_Kinderzahl(); ++i)
      if (auto* k = host->GetVisualChild(i)) kinder.push_back(k->shared_from_this());
    for (const auto& k : kinder) {
      auto* z = dynamic_cast<ListBoxItem*>(k.get());
      if (!z || z->GetValue(Visual::VisibilityProperty) != Visibility::Visible) continue;
      const std::int32_t g = liste.get_ItemContainerGenerator().IndexFromContainer(z);
      if (g < 0) continue;
      // The pointer's position in the list less its position in the row is the row's top, with
      // scrolling already included: 25 - 5 = 20.
      const double oben = y - a.GetPosition(z).Y;
      const double h = z->get_Lage().Height;
      // The panel's children need not be in item order, so the smallest fitting index is kept, and
      // the largest one for a pointer below the last row.
      if (y < oben + h / 2 && g < beste) beste = g, besteOben = oben;
      if (g > groesste) groesste = g, untenGroesste = oben + h;
    }
  }
  if (beste != std::numeric_limits<std::int32_t>::max()) return {besteOben, beste};
  if (groesste >= 0) return {untenGroesste, groesste + 1};
  // With no visible row to measure against, the drop appends and the marker sits at the top.
  return {0, liste.get_Items().get_Count()};
}

// ----- the list box's drag handlers ----------------------------------------------

void ListBox::LoeseBewegung() {
  // The flag makes repeated calls harmless, and bewegt_ is kept for the next press.
  if (bewegt_ && bewegtHaengt_) RemoveHandler(UIElement::PointerMovedEvent, bewegt_);
  bewegtHaengt_ = false;
}

// Arms a drag only for a left press on one of this list's rows, with reordering or dragging
// enabled. The move handler is attached just from here until the release or the start of the drag.
void ListBox::ZiehDruck(PointerEventArgs& a) {
  if (!GetValue(CanReorderItemsProperty) && !GetValue(CanDragItemsProperty)) return;
  if (a.GeaenderteTaste != ZeigerTasten::Links) return;
  if (!Listenziehen::ContainerVon(*this, dynamic_cast<const Visual*>(a.get_Source()))) return;
  const graphics::Point p = a.PositionIn(this);
  ziehbeginn_.Scharf(p.X, p.Y);
  if (!bewegt_) {
    // The list holds this handler, so a strong reference in it would keep the list alive through
    // itself.
    std::weak_ptr<ListBox> schwach = std::static_pointer_cast<ListBox>(shared_from_this());
    bewegt_ = MacheHandler<PointerEventArgs>([schwach](UIElement&, PointerEventArgs& e) {
      if (auto l = schwach.lock()) l->ZiehBewegt(e);
    });
  }
  // A second press without a release in between would otherwise attach the handler twice.
  LoeseBewegung();
  AddHandler(UIElement::PointerMovedEvent, bewegt_);
  bewegtHaengt_ = true;
}

void ListBox::ZiehBewegt(PointerEventArgs& a) {
  const graphics::Point p = a.PositionIn(this);
  if (!ziehbeginn_.Ueberschritten(p.X, p.Y)) return;
  const bool ordnen = GetValue(CanReorderItemsProperty);
  if (!ordnen && !GetValue(CanDragItemsProperty)) return;
  Festhalten halt(*this);
  // Drops the click put off until release; ZiehLos would otherwise still apply it and change the
  // selection after the drag.
  aufgeschoben_ = -1;
  LoeseBewegung();
  std::vector<Wert> gezogen;
  auto& modell = get_Auswahl();
  const std::int32_t n = get_Items().get_Count();
  // Walks the items, not the selection, so the entries come in list order whatever order they were
  // selected in. At most HoechstensEintraege are taken along.
  for (std::int32_t i = 0; i < n && static_cast<std::int32_t>(gezogen.size()) < Listenziehen::HoechstensEintraege; ++i) {
    Wert w = get_Items().get_Item(i);
    if (!w) continue;
    if (modell.IstGewaehlt(w)) gezogen.push_back(std::move(w));
  }
  if (gezogen.empty()) return;
  // One access serves all entries. If the list cannot be changed it is null, the entries get no
  // origin, and a drop leaves the rows here.
  ListenzugangPtr herkunft = Listenziehen::Veraenderbar(this);
  auto eintraege = std::make_shared<ListenEintraege>(this, std::move(gezogen),
                                                     [&herkunft](const Wert&) { return herkunft; });
  auto daten = Listenziehen::Daten(eintraege);
  DragDrop::DoDragDrop(this, std::move(daten),
                       ordnen ? (DragDropEffects::Copy | DragDropEffects::Move) : DragDropEffects::Copy);
}

void ListBox::ZiehLos(PointerEventArgs&) {
  ziehbeginn_.Entschaerfe();
  LoeseBewegung();
  // A click still put off means no drag began, so it is carried out now. The field is cleared
  // first, and the index is checked because items may have gone since the press.
  if (aufgeschoben_ < 0) return;
  const std::int32_t i = aufgeschoben_;
  aufgeschoben_ = -1;
  if (i < get_Items().get_Count()) get_Auswahl().Klicke(i, 0);
}

void ListBox::Darueber(DragEventArgs& a) {
  // Refuses the drag unless it carries list entries and this list can be changed. The event then
  // stays unhandled.
  auto eintraege = Listenziehen::Eintraege(a);
  auto ziel = eintraege ? Listenziehen::Veraenderbar(this) : nullptr;
  if (!ziel) {
    a.Effekt = DragDropEffects::None;
    marke_.Verberge();
    return;
  }
  const auto stelle = Listenziehen::Einfuegestelle(*this, a);
  marke_.Zeige(this, 0, stelle.first, get_Lage().Width, Ablagemarke::Dicke);
  // Within the same list only a move makes sense, so the effect is Move or, if that is not
  // allowed, None. For rows from another list the proposed effect stays.
  if (eintraege->get_Quelle() == this)
    a.Effekt = (a.Erlaubt & DragDropEffects::Move) == DragDropEffects::Move ? DragDropEffects::Move : DragDropEffects::None;
  a.set_Handled(true);
}

void ListBox::Abgelegt(DragEventArgs& a) {
  marke_.Verberge();
  if (a.get_Handled()) return;
  auto eintraege = Listenziehen::Eintraege(a);
  if (!eintraege || !Listenziehen::Veraenderbar(this)) return;
  // Rows of this very list are moved whatever the effect says; foreign rows only when the effect
  // is exactly Move, otherwise they are copied.
  const bool verschieben = eintraege->get_Quelle() == this || a.Effekt == DragDropEffects::Move;
  // On failure the event stays unhandled and its effect unchanged.
  if (!LegeAb(*eintraege, Listenziehen::Einfuegestelle(*this, a).second, verschieben)) return;
  a.Effekt = verschieben ? DragDropEffects::Move : DragDropEffects::Copy;
  a.set_Handled(true);
}

bool ListBox::LegeAb(const ListenEintraege& eintraege, std::int32_t index, bool verschieben) {
  auto ziel = Listenziehen::Veraenderbar(this);
  if (!ziel) return false;
  auto& modell = get_Auswahl();
  // Rows moved within this list are its selection: clear it first, or every removal of
  // a selected row would clean up the whole selection; they are selected again below.
  const bool eigene = verschieben && eintraege.get_Quelle() == this;
  if (eigene) modell.Leere();
  if (!Listenziehen::Lege(*ziel, index, eintraege, verschieben)) {
    // Lege has put the rows back, so the selection cleared above is restored with them.
    if (eigene) modell.FuegeAlle(eintraege.get_Eintraege());
    return false;
  }
  // One selection change for the whole drop: one per row would look up the first
  // selected row's place in the whole list each time.
  modell.Leere();
  modell.FuegeAlle(eintraege.get_Eintraege());
  if (!eintraege.get_Eintraege().empty()) ScrollIntoView(eintraege.get_Eintraege().front());
  return true;
}

// ----- Listenmenue -----------------------------------------------------------------

namespace {

struct ZeigerHash {
  std::size_t operator()(const void* p) const noexcept { return std::hash<const void*>()(p); }
};

// The weak table: one menu per live list box, found by the list's address and dropped
// with the list (checked through the weak reference kept beside the menu).
struct Menuetabelle {
  struct Eintrag {
    std::weak_ptr<ListBox> liste;
    std::shared_ptr<ContextMenu> menue;
    Abo geoeffnet;  // declared after the menu: ends before the menu goes
  };
  // The key serves only for lookup. A new list can get the address of one that is gone, so a hit
  // counts only while its weak reference is alive.
  std::unordered_map<const void*, Eintrag, ZeigerHash> eintraege;
  void Raeume() {
    for (auto it = eintraege.begin(); it != eintraege.end();)
      it = it->second.liste.expired() ? eintraege.erase(it) : std::next(it);
  }
};

Menuetabelle& Tabelle() {
  // One table per thread, so access needs no lock.
  thread_local Menuetabelle t;
  return t;
}

}  // namespace

// Returns the list's one menu, creating it on first use; elements that are no ListBox get null.
// Creating a menu also clears out entries of lists that are gone.
std::shared_ptr<ContextMenu> Listenmenue::Von(UIElement* element) {
  auto* liste = dynamic_cast<ListBox*>(element);
  if (!liste) return nullptr;
  auto& t = Tabelle();
  auto it = t.eintraege.find(liste);
  if (it != t.eintraege.end() && !it->second.liste.expired()) return it->second.menue;
  t.Raeume();
  std::weak_ptr<ListBox> schwach = std::static_pointer_cast<ListBox>(liste->shared_from_this());
  auto menue = std::make_shared<ContextMenu>();
  // Filled right away so that it has its items before the first opening; the handler below refills
  // it at each opening to match the current selection and mode.
  Fuelle(*menue, Eintraege(schwach));
  // The menu holds its list only through this weak reference: the list (or its
  // ContextMenu property) may hold the menu.
  Abo abo = menue->add_Opened([schwach](ContextMenu& m) { Fuelle(m, Eintraege(schwach)); });
  auto& e = t.eintraege[liste];
  // Ends an old subscription before the menu it belongs to is replaced.
  e.geoeffnet = {};
  e.liste = schwach;
  e.menue = menue;
  e.geoeffnet = std::move(abo);
  return menue;
}

void Listenmenue::Fuelle(ContextMenu& menue, const std::vector<Menueeintrag>& eintraege) {
  menue.get_Items().Clear();
  for (const Menueeintrag& e : eintraege) {
    if (e.Trenner) {
      menue.get_Items().Add(Wert(std::make_shared<Separator>()));
      continue;
    }
    auto punkt = std::make_shared<MenuItem>();
    punkt->SetValue(HeaderedItemsControl::HeaderProperty, Wert(e.Text), Vorrang::Lokal);
    punkt->SetValue(UIElement::IsEnabledProperty, e.Aktiv, Vorrang::Lokal);
    punkt->SetValue(MenuItem::InputGestureTextProperty, std::u16string(), Vorrang::Lokal);
    // The action is copied into the handler, as the entry vector is gone by the time of the click.
    if (e.Aktion)
      punkt->AddHandler(MenuItem::ClickEvent, [aktion = e.Aktion](UIElement&, RoutedEventArgs&) { aktion(); });
    menue.get_Items().Add(Wert(punkt));
  }
}

// The actions keep only the weak reference and lock it when clicked, so the menu neither holds the
// list nor acts on one that is gone. Copying is enabled only with a selection; selecting
// everything is offered only outside Single mode.
std::vector<Listenmenue::Menueeintrag> Listenmenue::Eintraege(const std::weak_ptr<ListBox>& liste) {
  std::vector<Menueeintrag> e;
  auto l = liste.lock();
  if (!l) return e;
  e.push_back({Standardtexte::Text(Standardtext::Kopieren), Gewaehlt(*l), false, [liste] {
                 if (auto x = liste.lock()) Kopiere(*x);
               }});
  if (Mehrfach(*l)) {
    e.push_back({u"", true, true, nullptr});
    e.push_back({Standardtexte::Text(Standardtext::AllesAuswaehlen), true, false, [liste] {
                   if (auto x = liste.lock()) AlleWaehlen(*x);
                 }});
  }
  return e;
}

bool Listenmenue::Gewaehlt(ListBox& liste) { return liste.get_Auswahl().get_GewaehlteAnzahl() > 0; }

bool Listenmenue::Mehrfach(const ListBox& liste) { return liste.get_SelectionMode() != SelectionMode::Single; }

void Listenmenue::AlleWaehlen(ListBox& liste) { liste.get_Auswahl().AlleAuswaehlen(); }

// Takes the first text that is not empty: the automation name of the item, then that of its
// container, then a header, then the value's own text.
std::u16string Listenmenue::Kopiertext(ListBox& liste) {
  std::u16string s;
  const std::vector<Wert> gewaehlt = liste.get_Auswahl().Gewaehlte();
  for (const Wert& w : gewaehlt) {
    if (!w) continue;
    std::u16string text;
    if (auto* e = const_cast<UIElement*>(w.Als<UIElement>()))
      if (const auto* d = AutomationDaten::Finde(*e)) text = d->get_Name();
    if (text.empty()) {
      const std::int32_t i = liste.get_Items().IndexOf(w);
      // A row that is not realised may have no container; the later sources then supply the text.
      if (UIElement* c = i >= 0 ? liste.get_ItemContainerGenerator().ContainerFromIndex(i) : nullptr)
        if (const auto* d = AutomationDaten::Finde(*c)) text = d->get_Name();
    }
    if (text.empty())
      if (const auto* h = w.Als<HeaderedItemsControl>()) text = Listenziehen::Text(h->get_Header());
    if (text.empty()) text = Listenziehen::Text(w);
    // The break depends on what is already collected: empty texts at the start leave no blank
    // line, while one between A and B does.
    if (!s.empty()) s += u'\n';
    s += text;
  }
  return s;
}

void Listenmenue::Kopiere(ListBox& liste) {
  try {
    // With nothing selected the clipboard keeps its present content.
    if (!Gewaehlt(liste)) return;
    EingabeVerwaltung* v = EingabeVerwaltung::Von(&liste);
    if (!v || !v->get_Zwischenablage()) return;
    v->get_Zwischenablage()->SchreibeText(Kopiertext(liste));
  } catch (...) {
    // An exception that nobody takes on goes to the caller.
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
  }
}

}  // namespace ostrel::ui
