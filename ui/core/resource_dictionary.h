#pragma once
// Resource dictionaries: values under typed keys, searched here first and then in up
// to 64 merged dictionaries (later ones first, depth first, at most 16 levels and 256
// visits, so a lookup is bounded and allocates nothing).
//
// Threads: the first thread that writes a dictionary (store, merged-list change,
// freezing, being merged) owns it for its life; only it may write. Reads take no lock
// and check no owner; a dictionary shared between threads must be frozen, after which
// it never changes. Freezing and merge checks write marks on frozen dictionaries that
// other threads read at the same time, so those marks and the frozen flag are atomics.
//
// Changes run the change callback of the dictionary and of every dictionary that
// merges it (up to 16 levels up, each once per change). While a dictionary is held
// (`HalteAn`), its changes and those arriving from below only mark it pending; the
// last `SetzeFort` reports one change when any arrived.
//
// The elements that hold a dictionary as their own (`FrameworkElement::set_Resources`)
// are told of every change that reaches it, after its callbacks, so the style values
// that read resource keys below them follow the change.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/core/ressourcen_schluessel.h"

namespace ostrel::ui {

class FrameworkElement;

class ResourceDictionary : public std::enable_shared_from_this<ResourceDictionary> {
  struct Innen;

 public:
  static constexpr std::int32_t HoechsteEingebundene = 64;
  static constexpr std::int32_t HoechsteTiefe = 16;
  static constexpr std::int32_t HoechsteBesuche = 256;

  // The merged dictionaries of one dictionary, in order; later ones take precedence.
  class EingebundeneListe {
   public:
    std::int32_t get_Count() const noexcept { return static_cast<std::int32_t>(eintraege_.size()); }
    const std::shared_ptr<ResourceDictionary>& operator[](std::int32_t index) const;
    auto begin() const noexcept { return eintraege_.begin(); }
    auto end() const noexcept { return eintraege_.end(); }

    void Add(const std::shared_ptr<ResourceDictionary>& item) { InsertItem(get_Count(), item); }
    void Insert(std::int32_t index, const std::shared_ptr<ResourceDictionary>& item) { InsertItem(index, item); }
    void RemoveAt(std::int32_t index) { RemoveItem(index); }

    void InsertItem(std::int32_t index, const std::shared_ptr<ResourceDictionary>& item);
    void RemoveItem(std::int32_t index);
    // Refuses an absent dictionary, a write the owner may not make, and a dictionary
    // that reaches the owner or nests too deep.
    void Pruefe(const std::shared_ptr<ResourceDictionary>& item) const;

   private:
    friend class ResourceDictionary;
    explicit EingebundeneListe(ResourceDictionary& besitzer) noexcept : besitzer_(besitzer) {}
    ResourceDictionary& besitzer_;
    std::vector<std::shared_ptr<ResourceDictionary>> eintraege_;
    // The same dictionaries' insides, so a lookup reaches each map in one step.
    std::vector<Innen*> innen_;
  };

  // Dictionaries live behind a shared reference: the dictionaries they are merged into
  // know them weakly.
  static std::shared_ptr<ResourceDictionary> Neu();
  ~ResourceDictionary();
  ResourceDictionary(const ResourceDictionary&) = delete;
  ResourceDictionary& operator=(const ResourceDictionary&) = delete;

  // Stores a value; an equal value (identity for references, NaN equal to NaN for
  // doubles) stores and reports nothing.
  template <class T>
  void Setze(const std::shared_ptr<const RessourcenSchluessel<T>>& schluessel, RessourcenWert<T> wert);

  // Looks the key up here and in the merged dictionaries; on a miss `wert` is T's
  // default and the result false. A stored null reference is a hit.
  template <class T>
  bool TryGet(const RessourcenSchluessel<T>* schluessel, RessourcenWert<T>& wert) const;
  template <class T>
  bool TryGet(const std::shared_ptr<const RessourcenSchluessel<T>>& schluessel, RessourcenWert<T>& wert) const {
    return TryGet(schluessel.get(), wert);
  }

  // Whether a lookup of the key gives the same here as in `andere`: both miss, or both
  // find equal values (as `Setze` compares them). Reads only, like `TryGet`.
  bool GibtGleich(const RessourcenSchluesselBasis* schluessel, const ResourceDictionary& andere) const;

  // Freezes this dictionary and everything it merges, whoever owns them; returns how
  // many dictionaries the walk met (again the same number when called again).
  std::uint32_t FriereEin();
  bool get_IstEingefroren() const noexcept;
  // The owner-thread check of a write, without the frozen check: the first caller's
  // thread claims the dictionary (themes use it for their style table).
  void PruefeBesitz();

  // The merged list, created on first use; a frozen dictionary without one hands out
  // the shared empty list, which refuses every insertion as frozen.
  EingebundeneListe& get_Eingebunden();

  // The callback run when this dictionary or one it merges changes (owner only).
  void SetzeAenderung(std::function<void()> rueckruf);
  // While held, changes of this dictionary and changes from below only mark it pending.
  // The last `SetzeFort` clears the mark and reports one change when it was set. Owner
  // only; `SetzeFort` without a `HalteAn` is refused.
  void HalteAn();
  void SetzeFort();
  bool get_IstAusstehend() const noexcept;

 private:
  friend class FrameworkElement;
  using Gleichheit = bool (*)(const std::any&, const std::any&);

  // The elements holding this dictionary (a frozen one never changes and keeps none).
  // Any thread, under the lock of the includer lists: an element leaves the list in
  // its destructor, wherever that runs.
  void TrageNutzerEin(FrameworkElement& element);
  void TrageNutzerAus(const FrameworkElement& element);

  ResourceDictionary();
  void SetzeWert(const std::shared_ptr<const RessourcenSchluesselBasis>& schluessel, std::any wert,
                 Gleichheit gleich);
  const std::any* SucheWert(const RessourcenSchluesselBasis* schluessel) const;

  std::unique_ptr<Innen> innen_;
};

namespace detail {

template <class T>
bool RessourcenGleich(const std::any& a, const std::any& b) {
  const auto& x = std::any_cast<const RessourcenWert<T>&>(a);
  const auto& y = std::any_cast<const RessourcenWert<T>&>(b);
  if constexpr (std::is_floating_point_v<T>)
    return x == y || (x != x && y != y);
  else if constexpr (IstRessourcenWertart<T>)
    return x == y;
  else
    return x.get() == y.get();
}

[[noreturn]] void WirfFehlenderSchluessel();

}  // namespace detail

template <class T>
void ResourceDictionary::Setze(const std::shared_ptr<const RessourcenSchluessel<T>>& schluessel,
                               RessourcenWert<T> wert) {
  if (!schluessel) detail::WirfFehlenderSchluessel();
  SetzeWert(schluessel, std::any(std::move(wert)), &detail::RessourcenGleich<T>);
}

template <class T>
bool ResourceDictionary::TryGet(const RessourcenSchluessel<T>* schluessel, RessourcenWert<T>& wert) const {
  if (!schluessel) detail::WirfFehlenderSchluessel();
  const std::any* gefunden = SucheWert(schluessel);
  if (!gefunden) {
    wert = RessourcenWert<T>{};
    return false;
  }
  wert = std::any_cast<const RessourcenWert<T>&>(*gefunden);
  return true;
}

}  // namespace ostrel::ui
