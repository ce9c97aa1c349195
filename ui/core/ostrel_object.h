#pragma once
// Property objects: the base of every toolkit object whose state lives in registered
// properties. An object records the thread that created it and refuses changes from
// any other thread; any thread may read. Values are kept per property in value stores
// (ui/core/wertspeicher.h) in an array sorted by the property's global index. The array
// is never changed in place: adding a store publishes a new array, and readers on other
// threads hold the array they search with a hazard slot (ui/core/schutz.h), so the
// owner thread never waits for them. Stores are never removed while the object lives.
//
// Inheritance: an object may have an inheritance parent; inheriting properties carry
// the parent's effective value down at level Geerbt. The tree (subsystem of elements)
// exposes the children through four virtual operations. The parent link is not owning:
// whoever links a child clears the link before the parent goes away.
//
// The template bodies of this header and of ui/core/ostrel_property.h are in
// ui/core/ostrel_vorlagen.h, included at the end.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "base/liste.h"
#include "base/typ.h"
#include "ui/core/abmeldung.h"
#include "ui/core/faden.h"
#include "ui/core/kinder_stand.h"
#include "ui/core/ostrel_property.h"
#include "ui/core/ostrel_vorwaerts.h"
#include "ui/core/vorrang.h"
#include "ui/core/wertspeicher.h"

namespace ostrel::ui {

namespace detail {
struct Einblick;  // ui/core/ostrel_object_intern.h
}

// ----- Objects ---------------------------------------------------------------------

// Values replaced in an object's store stay with this thread until no reader can still
// hold them, and are freed in amortised rounds; this runs a round now. For tests that
// check when an element goes, which otherwise depends on how much else was replaced.
void RaeumeZurueckgestelltesAuf();

class OstrelObject {
  OSTREL_WURZELKLASSE(OstrelObject)

 public:
  using Abmeldung = ui::Abmeldung;

  OstrelObject() noexcept;
  virtual ~OstrelObject();
  OstrelObject(const OstrelObject&) = delete;
  OstrelObject& operator=(const OstrelObject&) = delete;

  // The managed number of the thread that created the object (ui/core/faden.h).
  std::int32_t get_Besitzer() const noexcept { return besitzer_; }

  // Guards, in the order a writing operation runs them: owner thread, level, read-only.
  void PruefeZugriff() const;
  static void PruefeSetzbar(std::uint8_t stufe);
  static void PruefeSetzbar(Vorrang stufe) { PruefeSetzbar(static_cast<std::uint8_t>(stufe)); }
  static void PruefeSchreibbar(const OstrelProperty<>* eigenschaft);

  // ----- untyped entries
  void ClearValue(const OstrelProperty<>* eigenschaft, Vorrang stufe = Vorrang::Lokal);
  bool HasLocalValue(const OstrelProperty<>* eigenschaft) const;
  [[nodiscard]] Abmeldung Abonniere(const OstrelProperty<>* eigenschaft, std::function<void()> geaendert);
  WertspeicherBasis* Finde(const OstrelProperty<>* eigenschaft) const;

  // ----- typed access (any value type with a WertArt)
  template <class T>
  T GetValue(const OstrelProperty<T>* eigenschaft) const;
  template <class T>
  void SetValue(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> wert, Vorrang stufe = Vorrang::Lokal);
  template <class T>
  void SetValue(const OstrelPropertyKey<T>* schluessel, std::type_identity_t<T> wert);
  template <class T>
  void ClearValue(const OstrelPropertyKey<T>* schluessel);
  template <class T>
  void SetzeGeprueft(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe);
  template <class T>
  void SetzeGeprueft(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T>&& wert, std::uint8_t stufe);
  // The same on a store of this object found before (the animator writes one every frame).
  template <class T>
  void SetzeGeprueft(Wertspeicher<T>& speicher, const T& wert, std::uint8_t stufe);
  template <class T>
  void CoerceValue(const OstrelProperty<T>* eigenschaft);
  template <class T>
  bool TryReadLocalValue(const OstrelProperty<T>* eigenschaft, T& wert) const;
  template <class T>
  [[nodiscard]] Abmeldung Abonniere(const OstrelProperty<T>* eigenschaft,
                                    std::type_identity_t<Aenderungshandler<T>> beobachter);

  // ----- level machinery (the accessors above, re-inheritance and the styling code)
  template <class T>
  Wertspeicher<T>* Finde(const OstrelProperty<T>* eigenschaft) const;
  template <class T>
  Wertspeicher<T>& Hole(const OstrelProperty<T>* eigenschaft);
  template <class T>
  void SetzeStufe(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe, std::int32_t tiefe);
  template <class T>
  void SetzeStufe(Wertspeicher<T>& speicher, const T& wert, std::uint8_t stufe, std::int32_t tiefe);
  // The same taking the value over: a long text moves into the store instead of being copied.
  template <class T>
  void SetzeStufe(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T>&& wert, std::uint8_t stufe,
                  std::int32_t tiefe);
  template <class T>
  void SetzeStufe(Wertspeicher<T>& speicher, std::type_identity_t<T>&& wert, std::uint8_t stufe, std::int32_t tiefe);
  template <class T>
  void LoescheStufe(const OstrelProperty<T>* eigenschaft, std::uint8_t stufe, std::int32_t tiefe);
  template <class T>
  void LoescheStufe(Wertspeicher<T>& speicher, std::uint8_t stufe, std::int32_t tiefe);
  template <class T>
  void Melde(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe);
  template <class T>
  void MeldeInnen(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe);
  // Whether the object holds the property at any level, and its effective value (any thread).
  template <class T>
  bool LiesGesetzt(const OstrelProperty<T>* eigenschaft, T& wert) const;

  // ----- inheritance
  OstrelObject* get_VererbungsEltern() const noexcept { return eltern_.load(std::memory_order_acquire); }
  void SetzeVererbungsEltern(OstrelObject* eltern);
  // Generations of the object's inheritance subtree from `tiefe` on, capped at 1024.
  static std::int32_t Hoehe(const OstrelObject& objekt, std::int32_t tiefe);

  // Makes the missing stores of these properties (ascending by index, no repeats) in
  // one block, with one new store array instead of one of each per store. For callers
  // that are about to write every one of them (a style being applied): an empty store
  // reads as no store, so nothing else changes.
  void LegeSpeicherAn(std::span<const OstrelProperty<>* const> eigenschaften);

  // The stores a class's instances nearly all come to have (`Speichervorrat`): the
  // object's first store brings all of them, in one block with one array, instead of
  // an allocation, a new array and a retired one per store. A store nobody writes
  // reads as no store.
  virtual std::span<const OstrelProperty<>* const> get_Speichervorrat() const noexcept { return {}; }

  // Stores the object makes for properties in `maske` (a filter over property indices,
  // `Meldebit`) are announced: the object asks how many watchers wait for the property
  // (`Wartende`; their room is kept behind the store) and, once the store is published
  // and before anything is written to it, hands it to `SpeicherAngelegt`. A style
  // state waits so for the store of a condition property it cannot watch yet, instead
  // of making the store itself. Owner thread.
  static constexpr std::uint32_t Meldebit(std::int32_t index) noexcept {
    return 1u << (static_cast<std::uint32_t>(index) & 31u);
  }
  void set_MeldetNeueSpeicher(std::uint32_t maske) noexcept { meldeMaske_ = maske; }
  bool get_MeldetNeueSpeicher() const noexcept { return meldeMaske_ != 0; }

  // The inheritance children; the element tree overrides these.
  virtual std::int32_t get_VererbungsKinderAnzahl() const;
  virtual KinderStand NimmVererbungsStand();
  virtual void GibVererbungsStand(const Liste<OstrelObject*>& kinder, std::int64_t token, std::int64_t vorher);
  virtual OstrelObject* VererbungsKind(std::int32_t index) const;

 protected:
  virtual std::uint32_t Wartende(std::int32_t index) const;
  virtual void SpeicherAngelegt(WertspeicherBasis& speicher);

  // A sign that expires with the object, when its owner already keeps one (an object
  // made through a shared pointer has its control block); empty otherwise.
  virtual std::weak_ptr<const void> GeteiltesLeben() const noexcept { return {}; }

 public:

  // The store array, stores ascending by property index (its layout: ostrel_vorlagen.h).
  struct Speicherfeld;
  // Where the properties of a class's list (`Speichervorrat`) sit in the object's slots.
  class Slottafel {
   public:
    explicit Slottafel(std::span<const OstrelProperty<>* const> liste);
    // The slot of property `index`, or -1 when it is not on the list.
    std::int32_t Platz(std::int32_t index) const noexcept {
      const auto d = static_cast<std::uint32_t>(index - erster_);
      return d < plaetze_.size() ? plaetze_[d] : -1;
    }
    std::size_t get_Anzahl() const noexcept { return anzahl_; }

   private:
    std::int32_t erster_ = 0;
    std::size_t anzahl_ = 0;
    std::vector<std::int16_t> plaetze_;
  };
  // Position of the store of property `index` in the array, or the bitwise complement
  // of the insertion position.
  static std::int32_t Suche(const Speicherfeld& feld, std::int32_t index) noexcept;

 private:
  friend class ui::Abmeldung;
  friend struct detail::Einblick;
  bool IstBesitzer() const noexcept { return detail::aktuelleKennung == besitzer_; }
  [[noreturn]] void WirfFremderThread() const;
  template <class T, class W>
  void SetzeStufeAus(Wertspeicher<T>& speicher, W&& wert, std::uint8_t stufe, std::int32_t tiefe);
  static WertspeicherBasis* Slot(const Speicherfeld& feld, std::int32_t index) noexcept;
  WertspeicherBasis* FindeEigen(std::int32_t index) const noexcept;
  WertspeicherBasis* FindeFremd(std::int32_t index) const;
  void FuegeEin(WertspeicherBasis* speicher, std::int32_t position);
  WertspeicherBasis* LegeGemeldetAn(const OstrelProperty<>* eigenschaft, std::int32_t position);
  // Before the first store: the class's stores at once; whether it made any.
  bool LegeVorratAn();
  // `vorrat` given: the block brings the class's list, whose slots it fills.
  void LegeBlockAn(std::span<const OstrelProperty<>* const> eigenschaften,
                   std::span<const OstrelProperty<>* const> vorrat = {});
  void Veroeffentliche(const Speicherfeld* neu);
  std::weak_ptr<const void> Lebenszeichen();

  const std::int32_t besitzer_;
  std::uint32_t meldeMaske_ = 0;  // in the room the owner's number leaves before the array
  std::atomic<const Speicherfeld*> feld_;
  std::atomic<OstrelObject*> eltern_{nullptr};
  std::shared_ptr<const void> lebt_;  // made with the first subscription when there is no shared one
};

// A class's list for get_Speichervorrat: its properties ascending by index, each once,
// the base class's list joined in. Indices are given at registration, so a list is
// made at first use (a function's static), never at load time. Each list has its slot
// table: an object whose stores came with the list reads those at fixed slots.
class Speichervorrat {
 public:
  Speichervorrat(std::span<const OstrelProperty<>* const> basis,
                 std::initializer_list<const OstrelProperty<>*> eigenschaften);
  explicit Speichervorrat(std::initializer_list<const OstrelProperty<>*> eigenschaften)
      : Speichervorrat({}, eigenschaften) {}
  Speichervorrat(const Speichervorrat&) = delete;
  Speichervorrat& operator=(const Speichervorrat&) = delete;
  std::span<const OstrelProperty<>* const> get_Liste() const noexcept;
  // The table of a list returned by get_Liste (the span's own start), or null for a
  // span that is no list's. Any thread.
  static const OstrelObject::Slottafel* TafelVon(std::span<const OstrelProperty<>* const> liste) noexcept;

  // A list's record; it lives to the end of the process, as objects may make their
  // stores while statics go.
  struct Eintrag;

 private:
  Eintrag* eintrag_;
};

}  // namespace ostrel::ui

#include "ui/core/ostrel_vorlagen.h"  // completes the templates declared above
