#pragma once
// Dragging rows of a list box: the press tracker, the drop marker (a thin accent line in
// the overlay layer, also the tree view's), the payload that travels in the data
// object under "Ostrel.Eintraege" beside a CR LF text, and placing the dragged items
// in the target list. A move removes the items from their origin lists first; when
// inserting fails, the lists are put back as they were, so a refused drop never loses
// the user's items. The list's default context menu ("Kopieren", "Alles auswählen")
// lives here too, one menu per list held in a weak table.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/geometrie.h"
#include "graphics/pinsel.h"
#include "ui/controls/items/item_collection.h"
#include "ui/core/ereignis_args.h"
#include "ui/core/ostrel_object.h"
#include "ui/core/wert.h"
#include "ui/input/data_object.h"

namespace ostrel::ui {

class Border;
class ListBox;
class OverlayEintrag;
class UIElement;
class Visual;

// A source list that the user may change by dragging: indexed, with insert and remove.
class IAenderbareQuelle : public IIndexierteQuelle {
 public:
  virtual void Insert(std::int32_t index, Wert element) = 0;
  virtual void RemoveAt(std::int32_t index) = 0;
  virtual bool get_IsReadOnly() const { return false; }
  virtual bool get_IsFixedSize() const { return false; }
};

// One changeable list: a list box's own items, a live list or a changeable source.
class Listenzugang {
 public:
  virtual ~Listenzugang() = default;
  virtual std::int32_t get_Count() const = 0;
  virtual Wert get_Item(std::int32_t index) const = 0;
  virtual std::int32_t IndexOf(const Wert& element) const = 0;
  virtual void Insert(std::int32_t index, Wert element) = 0;
  virtual void RemoveAt(std::int32_t index) = 0;
  // The list object itself: two accesses to one list answer the same.
  virtual const void* get_Identitaet() const noexcept = 0;
  // The range calls come last: code built against the calls above (an object an
  // incremental build kept) still finds each of them in its place. Put between them,
  // they moved RemoveAt and get_Identitaet, and such code asking for the identity
  // removed a row.
  // Several at one place in one change; by default one at a time. What went in before
  // a failure stays in (the caller counts it).
  virtual void InsertRange(std::int32_t index, std::vector<Wert> elemente);
  // Several from one place in one change; by default one at a time.
  virtual void RemoveRange(std::int32_t index, std::int32_t anzahl);
};
using ListenzugangPtr = std::shared_ptr<Listenzugang>;

class Ziehbeginn {
 public:
  static constexpr double Schwelle = 4;
  void Scharf(double x, double y) noexcept { scharf_ = true, x_ = x, y_ = y; }
  void Entschaerfe() noexcept { scharf_ = false; }
  bool get_Scharf() const noexcept { return scharf_; }
  // True once the pointer moved 4 or more along an axis (and then disarmed).
  bool Ueberschritten(double x, double y) noexcept;

 private:
  bool scharf_ = false;
  double x_ = 0, y_ = 0;
};

class Ablagemarke {
 public:
  static constexpr double Dicke = 2;
  Ablagemarke();
  ~Ablagemarke();
  void Zeige(UIElement* ziel, double x, double y, double breite, double dicke);
  void Verberge();
  Border* get_Marke() const noexcept { return marke_.get(); }
  OverlayEintrag* get_Eintrag() const noexcept { return eintrag_.get(); }
  bool get_Offen() const noexcept;
  // The brush the marker takes from the target (the accent, else 0, 120, 215).
  static graphics::BrushPtr Pinsel(const UIElement* ziel);

 private:
  std::shared_ptr<Border> marke_;
  std::shared_ptr<OverlayEintrag> eintrag_;
};

class ListenEintraege : public OstrelObject {
  OSTREL_KLASSE(ListenEintraege, OstrelObject)

 public:
  struct IdentHash {
    std::size_t operator()(const Wert& w) const noexcept;
  };
  struct IdentGleich {
    bool operator()(const Wert& a, const Wert& b) const noexcept;
  };
  using Herkunftstabelle = std::unordered_map<Wert, ListenzugangPtr, IdentHash, IdentGleich>;

  ListenEintraege(ListBox* quelle, std::vector<Wert> eintraege, const std::function<ListenzugangPtr(const Wert&)>& herkunft);
  ListBox* get_Quelle() const noexcept { return quelle_.lock().get(); }
  const std::vector<Wert>& get_Eintraege() const noexcept { return eintraege_; }
  // The origin list of an item, by identity; null when it cannot be removed there.
  ListenzugangPtr Herkunft(const Wert& element) const;
  const Herkunftstabelle& get_Herkunft() const noexcept { return herkunft_; }

 private:
  std::weak_ptr<ListBox> quelle_;
  std::vector<Wert> eintraege_;
  Herkunftstabelle herkunft_;
};

struct Listenziehen {
  static constexpr const char16_t* Format = u"Ostrel.Eintraege";
  static constexpr std::int32_t HoechstensEintraege = 10'000;
  static constexpr std::int32_t HoechsteVorfahren = 1024;

  static ListenzugangPtr Veraenderbar(ListBox* liste);
  static std::shared_ptr<DataObject> Daten(const std::shared_ptr<ListenEintraege>& eintraege,
                                           const std::u16string* text = nullptr);
  static std::shared_ptr<ListenEintraege> Eintraege(const DragEventArgs& a);
  static bool Lege(Listenzugang& ziel, std::int32_t index, const ListenEintraege& eintraege, bool verschieben);
  static std::int32_t Stelle(const Listenzugang& liste, const Wert& element);
  // The places Stelle gives plain values (no objects) one after the other, each taken
  // out of the list before the next is looked for (-1: not there), in one walk of the
  // list instead of one per value.
  static std::vector<std::int32_t> Stellen(const Listenzugang& liste, const std::vector<Wert>& elemente);
  static graphics::Point ZuWurzel(const Visual* element, double x, double y);
  // The row of this list at or above the element, or null.
  static UIElement* ContainerVon(ListBox& liste, const Visual* element);
  // (top of the row, index) where a drop at the drag position lands.
  static std::pair<double, std::int32_t> Einfuegestelle(ListBox& liste, const DragEventArgs& a);
  // The string form of an item as the drag text uses it.
  static std::u16string Text(const Wert& element);
};

class ContextMenu;

// The default context menu of a list box: one `ContextMenu` per list box, made on the
// first request and holding its list only weakly; its entries (`Menueeintrag`) are
// rebuilt at every opening.
struct Listenmenue {
  struct Menueeintrag {
    std::u16string Text;
    bool Aktiv = true;
    bool Trenner = false;
    std::function<void()> Aktion;
  };

  // Null for anything but a ListBox.
  static std::shared_ptr<ContextMenu> Von(UIElement* element);
  // Clears the menu's items and adds a menu item (or separator) for each entry.
  static void Fuelle(ContextMenu& menue, const std::vector<Menueeintrag>& eintraege);
  // The entries a menu of this list shows now (empty when the list is gone).
  static std::vector<Menueeintrag> Eintraege(const std::weak_ptr<ListBox>& liste);
  static void Kopiere(ListBox& liste);
  static void AlleWaehlen(ListBox& liste);
  static bool Gewaehlt(ListBox& liste);
  static bool Mehrfach(const ListBox& liste);
  // The text "Kopieren" writes: each selected item's text, LF between them.
  static std::u16string Kopiertext(ListBox& liste);
};

}  // namespace ostrel::ui
