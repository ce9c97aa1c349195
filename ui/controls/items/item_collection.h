#pragma once
// The items of an items control (its `Items`): a local list that code fills, or, once
// `ItemsSource` is set, a read-only view of that source. Every change is announced
// once, first to the owner (which updates containers and selection), then to
// `CollectionChanged`. A source that offers indexed access and reports its changes
// (`BeobachtbareListe`, another `ItemCollection`) is read in place and followed live;
// any other is copied (at most 10,000,000 items). The forwarding from a live source
// holds the collection only weakly; a change the source reports on a foreign thread
// is never applied there: it is reported, and the items are re-read on the owner's
// thread, through the dispatcher (or context) fixed when the source was set.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ereignis.h"
#include "base/liste.h"
#include "ui/controls/items/handlerkette.h"
#include "ui/core/wert.h"

namespace ostrel {
class Synchronisationskontext;
}

namespace ostrel::ui {

class OstrelObject;
class Dispatcher;

enum class SammlungsAktion : std::uint8_t { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };
std::string_view NameVon(SammlungsAktion a) noexcept;

// One change of a list of items; an unknown start index is -1.
struct SammlungsAenderung {
  SammlungsAktion Aktion = SammlungsAktion::Reset;
  Liste<Wert> NeueElemente;
  std::int32_t NeuerStart = -1;
  Liste<Wert> AlteElemente;
  std::int32_t AlterStart = -1;

  friend bool operator==(const SammlungsAenderung&, const SammlungsAenderung&) = default;
  std::string ToString() const;

  static SammlungsAenderung Hinzu(Wert element, std::int32_t index);
  static SammlungsAenderung Weg(Wert element, std::int32_t index);
  static const SammlungsAenderung& Neu();  // the one Reset
};

// A sequence of items that can be enumerated.
class IElementFolge {
 public:
  virtual ~IElementFolge() = default;
  class Aufzaehlung {
   public:
    virtual ~Aufzaehlung() = default;
    // The next item into `aktuell`; false at the end.
    virtual bool Weiter(Wert& aktuell) = 0;
  };
  virtual std::unique_ptr<Aufzaehlung> Zaehle() const = 0;
};

// A sequence with indexed access: a source that is read in place, never copied.
class IIndexierteQuelle : public IElementFolge {
 public:
  virtual std::int32_t get_Count() const = 0;
  virtual Wert get_Item(std::int32_t index) const = 0;
  virtual std::int32_t IndexOf(const Wert& element) const = 0;
  std::unique_ptr<Aufzaehlung> Zaehle() const override;
};

// A source that reports its changes (sender, change), on whatever thread changed it.
class IBeobachtbareQuelle {
 public:
  using Handler = std::function<void(const IElementFolge& sender, const SammlungsAenderung& aenderung)>;
  [[nodiscard]] virtual Abo add_CollectionChanged(Handler handler) = 0;

 protected:
  ~IBeobachtbareQuelle() = default;
};

// A live list that any thread may change: each change is announced after it, on the
// changing thread, outside the list's lock. A double-ended queue, so that inserting
// and removing at either end cost the same whatever the length.
class BeobachtbareListe : public IIndexierteQuelle, public IBeobachtbareQuelle {
 public:
  BeobachtbareListe() = default;
  explicit BeobachtbareListe(std::vector<Wert> elemente)
      : elemente_(std::make_move_iterator(elemente.begin()), std::make_move_iterator(elemente.end())) {}

  std::int32_t get_Count() const override;
  Wert get_Item(std::int32_t index) const override;
  std::int32_t IndexOf(const Wert& element) const override;
  [[nodiscard]] Abo add_CollectionChanged(Handler handler) override { return geaendert_.Abonniere(std::move(handler)); }

  void Add(Wert element);
  void Insert(std::int32_t index, Wert element);
  void InsertRange(std::int32_t index, std::vector<Wert> elemente);
  void RemoveAt(std::int32_t index);
  // `anzahl` from `index` on in one change.
  void RemoveRange(std::int32_t index, std::int32_t anzahl);
  void Replace(std::int32_t index, Wert element);
  void Move(std::int32_t von, std::int32_t nach);
  void Clear();

 private:
  void Melde(const SammlungsAenderung& a) { geaendert_.Ausloesen(*this, a); }
  mutable std::mutex sperre_;
  std::deque<Wert> elemente_;
  Handlerkette<const IElementFolge&, const SammlungsAenderung&> geaendert_;
};

class ItemCollection : public IIndexierteQuelle,
                       public IBeobachtbareQuelle,
                       public std::enable_shared_from_this<ItemCollection> {
 public:
  static constexpr const char* AusserhalbMeldung = "Index ausserhalb der Elemente.";
  static constexpr const char* NurLesbarMeldung = "ItemsSource ist gesetzt: die Elemente sind nur lesbar.";
  static constexpr const char* NichtLeerMeldung =
      "Items ist nicht leer: vor dem Setzen von ItemsSource zuerst Items leeren.";
  static constexpr const char* AufzaehlungMeldung = "Die Elemente wurden während der Aufzählung geändert.";
  static constexpr std::int32_t HoechsteKopie = 10'000'000;
  // "Die Quelle hat mehr als 10000000 Elemente; …"
  static std::string KopieMeldung();
  // "ItemsSource hat auf Thread n gemeldet; …"
  static std::string FremdMeldung(std::int32_t faden);

  using Rueckruf = std::function<void(const SammlungsAenderung& aenderung)>;

  // The owner's thread check guards writes; the callback hears every change first.
  ItemCollection(const OstrelObject& besitzer, Rueckruf rueckruf);
  ~ItemCollection() override;
  ItemCollection(const ItemCollection&) = delete;
  ItemCollection& operator=(const ItemCollection&) = delete;
  // The owner is going away: no more checks against it, no more callbacks.
  void LoeseBesitzer() noexcept;

  // ----- reads
  std::int32_t get_Count() const override;
  Wert get_Item(std::int32_t index) const override;
  std::int32_t IndexOf(const Wert& element) const override;
  bool get_IsReadOnly() const noexcept { return quelle_ != nullptr; }
  bool get_IsFixedSize() const noexcept { return quelle_ != nullptr; }

  class Aufzaehler {
   public:
    explicit Aufzaehler(const ItemCollection& c) : c_(&c) {}
    bool MoveNext();
    const Wert& get_Current() const noexcept { return aktuell_; }
    void Dispose() noexcept { c_ = nullptr; }

   private:
    const ItemCollection* c_;
    std::int32_t index_ = 0;
    std::uint64_t version_ = 0;
    bool begonnen_ = false;
    Wert aktuell_;
  };
  Aufzaehler GetEnumerator() const { return Aufzaehler(*this); }

  // ----- writes (local list only)
  std::int32_t Add(Wert element);
  void Insert(std::int32_t index, Wert element);
  void RemoveAt(std::int32_t index);
  void Clear();

  // ----- the owner's
  void SetzeQuelle(std::shared_ptr<IElementFolge> quelle);
  const std::shared_ptr<IElementFolge>& get_Quelle() const noexcept { return quelle_; }
  void Neuaufbau();
  // Whether a change can be applied piece by piece.
  static bool Passt(const SammlungsAenderung& aenderung) noexcept;
  std::uint64_t get_Version() const noexcept { return version_; }

  [[nodiscard]] Abo add_CollectionChanged(Handler handler) override { return geaendert_.Abonniere(std::move(handler)); }

  struct Weiterleitung;

 private:
  void PruefeLokal() const;
  void Melde(const SammlungsAenderung& aenderung);
  void Kopiere();
  void QuelleGeaendert(const IElementFolge& sender, const SammlungsAenderung& aenderung);

  const OstrelObject* besitzer_;
  std::int32_t besitzerFaden_;
  Rueckruf rueckruf_;
  std::vector<Wert> lokal_;
  std::shared_ptr<IElementFolge> quelle_;
  const IIndexierteQuelle* indexiert_ = nullptr;
  std::optional<std::vector<Wert>> kopie_;
  std::shared_ptr<Weiterleitung> weiterleitung_;
  std::uint64_t version_ = 0;
  Handlerkette<const IElementFolge&, const SammlungsAenderung&> geaendert_;
};

}  // namespace ostrel::ui
