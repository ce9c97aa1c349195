#pragma once
// The template bodies of OstrelObject and OstrelProperty<T>, and the layout of an
// object's store array. The two classes' bodies need each other complete, so they
// live here, after both declarations: ui/core/ostrel_object.h includes this header at
// its end, and nothing else includes it.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/fehler.h"
#include "base/typ.h"
#include "ui/core/anwendung.h"
#include "ui/core/automation_daten.h"
#include "ui/core/ostrel_property.h"
#include "ui/core/signal_args.h"
#include "ui/core/vorrang.h"
#include "ui/core/wertart.h"
#include "ui/core/wertspeicher.h"

namespace ostrel::ui {

// The store array: a header, the stores' property indices and the stores in one
// allocation. A lookup reads only the indices, which lie together behind the header,
// and touches a store's pointer only on a hit: reading each probed store's own index
// cost a cache miss per probe. The indices fill whole groups of `Gruppe`, the rest of
// the last group `KeinIndex`, so a search counts a whole group without a bound check
// (ostrel_object.cpp). Both arrays are filled before the block is published and never
// change after, so readers on other threads see them in step.
struct OstrelObject::Speicherfeld {
  static constexpr std::size_t Gruppe = 8;
  static constexpr std::int32_t KeinIndex = INT32_MAX;  // above every property's index

  std::size_t anzahl;  // the indices, then the entries, follow the header in the same allocation
  // The class's slot table and the object's stores in its order, from the block its
  // class's list came in; none before it (or when the list could not be made). Both
  // outlive every array: the table is the class's, the slots lie in the block.
  const Slottafel* tafel = nullptr;
  WertspeicherBasis* const* slotSpeicher = nullptr;

  static constexpr std::size_t IndexPlaetze(std::size_t anzahl) noexcept {
    return (anzahl + Gruppe - 1) / Gruppe * Gruppe;
  }
  // Makes an array of `anzahl` entries with its indices' padding filled; the caller sets
  // every entry (`Setze`) before it publishes the array.
  static Speicherfeld* Neu(std::size_t anzahl);
  static void Loesche(const Speicherfeld* feld) noexcept;
  std::int32_t* Schluessel() noexcept { return reinterpret_cast<std::int32_t*>(this + 1); }
  WertspeicherBasis** Daten() noexcept {
    return reinterpret_cast<WertspeicherBasis**>(Schluessel() + IndexPlaetze(anzahl));
  }
  std::span<const std::int32_t> Indizes() const noexcept {
    return {reinterpret_cast<const std::int32_t*>(this + 1), anzahl};
  }
  std::span<WertspeicherBasis* const> Eintraege() const noexcept {
    return {reinterpret_cast<WertspeicherBasis* const*>(reinterpret_cast<const std::int32_t*>(this + 1) +
                                                        IndexPlaetze(anzahl)),
            anzahl};
  }
  // Entry `i` with its index: the arrays are written together, a new store's index read
  // from it, a copied entry's from the array it comes from.
  void Setze(std::size_t i, std::int32_t index, WertspeicherBasis* speicher) noexcept {
    Schluessel()[i] = index;
    Daten()[i] = speicher;
  }
  void Setze(std::size_t i, WertspeicherBasis* speicher) noexcept { Setze(i, speicher->Index(), speicher); }
  WertspeicherBasis* Bei(std::int32_t position) const noexcept {
    return position >= 0 ? Eintraege()[static_cast<std::size_t>(position)] : nullptr;
  }
};
static_assert(OstrelObject::Speicherfeld::Gruppe * sizeof(std::int32_t) % alignof(WertspeicherBasis*) == 0,
              "the entries after whole groups of indices are aligned");

namespace detail {
[[noreturn]] void WirfUngueltigerWert(const std::string& wert, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideFremd(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideBesitzer(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideUngueltig(const std::string& wert, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideDoppelt(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfStandardUngueltig(std::u16string_view name);
}  // namespace detail

inline WertspeicherBasis* OstrelObject::Slot(const Speicherfeld& f, std::int32_t index) noexcept {
  const Slottafel* t = f.tafel;
  if (!t) return nullptr;
  const std::int32_t k = t->Platz(index);
  return k >= 0 ? f.slotSpeicher[k] : nullptr;
}

inline WertspeicherBasis* OstrelObject::FindeEigen(std::int32_t index) const noexcept {
  const Speicherfeld* f = feld_.load(std::memory_order_relaxed);
  // A property of the class's list sits at its slot; every other one is searched for.
  if (WertspeicherBasis* s = Slot(*f, index)) return s;
  return f->Bei(Suche(*f, index));
}

inline WertspeicherBasis* OstrelObject::Finde(const OstrelProperty<>* eigenschaft) const {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  return IstBesitzer() ? FindeEigen(eigenschaft->get_Index()) : FindeFremd(eigenschaft->get_Index());
}

template <class T>
Wertspeicher<T>* OstrelObject::Finde(const OstrelProperty<T>* eigenschaft) const {
  // An index belongs to one property and a property to one value type.
  WertspeicherBasis* s = IstBesitzer() ? FindeEigen(eigenschaft->get_Index()) : FindeFremd(eigenschaft->get_Index());
  return static_cast<Wertspeicher<T>*>(s);
}

template <class T>
T OstrelObject::GetValue(const OstrelProperty<T>* eigenschaft) const {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  if (IstBesitzer()) [[likely]] {
    if (auto* s = static_cast<const Wertspeicher<T>*>(FindeEigen(eigenschaft->get_Index()))) return s->Wirksam();
  } else if (auto* s = static_cast<const Wertspeicher<T>*>(FindeFremd(eigenschaft->get_Index()))) {
    return s->WirksamSicher();
  }
  return eigenschaft->StandardFuer(*this);
}

template <class T>
bool OstrelObject::LiesGesetzt(const OstrelProperty<T>* eigenschaft, T& wert) const {
  const bool eigen = IstBesitzer();
  auto* s = static_cast<const Wertspeicher<T>*>(eigen ? FindeEigen(eigenschaft->get_Index())
                                                      : FindeFremd(eigenschaft->get_Index()));
  if (!s || s->Maske() == 0) return false;
  wert = eigen ? T(s->Wirksam()) : s->WirksamSicher();
  return true;
}

template <class T>
bool OstrelObject::TryReadLocalValue(const OstrelProperty<T>* eigenschaft, T& wert) const {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  const bool eigen = IstBesitzer();
  auto* s = static_cast<const Wertspeicher<T>*>(eigen ? FindeEigen(eigenschaft->get_Index())
                                                      : FindeFremd(eigenschaft->get_Index()));
  if (s && s->Hat(HoechsteStufe)) {
    wert = eigen ? s->Lies(HoechsteStufe) : s->LokalSicher();
    return true;
  }
  wert = T{};
  return false;
}

template <class T>
void OstrelObject::SetValue(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T> wert, Vorrang stufe) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  PruefeZugriff();
  PruefeSetzbar(stufe);
  PruefeSchreibbar(eigenschaft);
  SetzeGeprueft(eigenschaft, std::move(wert), static_cast<std::uint8_t>(stufe));
}

template <class T>
void OstrelObject::SetValue(const OstrelPropertyKey<T>* schluessel, std::type_identity_t<T> wert) {
  if (!schluessel) throw NullArgumentFehler("schluessel");
  PruefeZugriff();
  SetzeGeprueft(schluessel->get_Property(), std::move(wert), HoechsteStufe);
}

template <class T>
void OstrelObject::ClearValue(const OstrelPropertyKey<T>* schluessel) {
  if (!schluessel) throw NullArgumentFehler("schluessel");
  PruefeZugriff();
  LoescheStufe(schluessel->get_Property(), HoechsteStufe, -1);
}

namespace detail {
template <class T>
void Pruefe(const OstrelProperty<T>& eigenschaft, const T& wert) {
  const auto& pruefe = eigenschaft.get_Metadata().Pruefe;
  if (pruefe && !pruefe(wert)) WirfUngueltigerWert(WertText(wert), eigenschaft);
}
}  // namespace detail

template <class T>
void OstrelObject::SetzeGeprueft(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe) {
  detail::Pruefe(*eigenschaft, wert);  // before the store is made: a refused write makes none
  SetzeStufe(eigenschaft, wert, stufe, -1);
}

template <class T>
void OstrelObject::SetzeGeprueft(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T>&& wert,
                                 std::uint8_t stufe) {
  detail::Pruefe(*eigenschaft, wert);
  SetzeStufe(eigenschaft, std::move(wert), stufe, -1);
}

template <class T>
void OstrelObject::SetzeGeprueft(Wertspeicher<T>& speicher, const T& wert, std::uint8_t stufe) {
  detail::Pruefe(*speicher.Eigenschaft(), wert);
  SetzeStufe(speicher, wert, stufe, -1);
}

template <class T>
void OstrelObject::CoerceValue(const OstrelProperty<T>* eigenschaft) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  PruefeZugriff();
  auto* s = static_cast<Wertspeicher<T>*>(FindeEigen(eigenschaft->get_Index()));
  if (!s) return;
  typename Wertspeicher<T>::Gehalten alt;
  if (!s->BegrenzeNeu(*this, alt)) return;
  SignalArgs::Bereich bereich;
  MeldeInnen(*s, alt.Wert(), -1);
}

template <class T>
Abmeldung OstrelObject::Abonniere(const OstrelProperty<T>* eigenschaft,
                                  std::type_identity_t<Aenderungshandler<T>> beobachter) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  if (!beobachter) throw NullArgumentFehler("beobachter");
  PruefeZugriff();
  auto& s = Hole(eigenschaft);
  const std::uint64_t kennung = s.FuegeHinzu(std::move(beobachter));
  return Abmeldung(this, &s, kennung, Lebenszeichen());
}

template <class T>
Wertspeicher<T>& OstrelObject::Hole(const OstrelProperty<T>* eigenschaft) {
  const Speicherfeld* f = feld_.load(std::memory_order_relaxed);
  if (WertspeicherBasis* s = Slot(*f, eigenschaft->get_Index())) return *static_cast<Wertspeicher<T>*>(s);
  std::int32_t i = Suche(*f, eigenschaft->get_Index());
  if (i >= 0) return *static_cast<Wertspeicher<T>*>(f->Bei(i));
  if (f->anzahl == 0 && LegeVorratAn()) [[unlikely]] {
    f = feld_.load(std::memory_order_relaxed);
    i = Suche(*f, eigenschaft->get_Index());
    if (i >= 0) return *static_cast<Wertspeicher<T>*>(f->Bei(i));
  }
  if (meldeMaske_ & Meldebit(eigenschaft->get_Index())) [[unlikely]]
    return *static_cast<Wertspeicher<T>*>(LegeGemeldetAn(eigenschaft, ~i));
  auto neu = std::make_unique<Wertspeicher<T>>(eigenschaft, eigenschaft->StandardFuer(*this));
  FuegeEin(neu.get(), ~i);
  return *neu.release();
}

template <class T>
void OstrelObject::SetzeStufe(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe,
                              std::int32_t tiefe) {
  SetzeStufeAus(Hole(eigenschaft), wert, stufe, tiefe);
}

template <class T>
void OstrelObject::SetzeStufe(Wertspeicher<T>& s, const T& wert, std::uint8_t stufe, std::int32_t tiefe) {
  SetzeStufeAus(s, wert, stufe, tiefe);
}

template <class T>
void OstrelObject::SetzeStufe(const OstrelProperty<T>* eigenschaft, std::type_identity_t<T>&& wert,
                              std::uint8_t stufe, std::int32_t tiefe) {
  SetzeStufeAus(Hole(eigenschaft), std::move(wert), stufe, tiefe);
}

template <class T>
void OstrelObject::SetzeStufe(Wertspeicher<T>& s, std::type_identity_t<T>&& wert, std::uint8_t stufe,
                              std::int32_t tiefe) {
  SetzeStufeAus(s, std::move(wert), stufe, tiefe);
}

template <class T, class W>
void OstrelObject::SetzeStufeAus(Wertspeicher<T>& s, W&& wert, std::uint8_t stufe, std::int32_t tiefe) {
  // The earlier value is held, not copied, until every callback has seen it.
  typename Wertspeicher<T>::Gehalten alt;
  bool geaendert;
  try {
    geaendert = s.Setze(*this, stufe, std::forward<W>(wert), alt);
  } catch (...) {
    // Inheritance offers a failed coercion to the application; handled, this child
    // keeps its state and the walk goes on.
    if (tiefe >= 0 && Anwendung::Melde(std::current_exception())) return;
    throw;
  }
  if (geaendert) Melde(s, alt.Wert(), tiefe);
}

template <class T>
void OstrelObject::LoescheStufe(const OstrelProperty<T>* eigenschaft, std::uint8_t stufe, std::int32_t tiefe) {
  auto* s = static_cast<Wertspeicher<T>*>(FindeEigen(eigenschaft->get_Index()));
  if (s) LoescheStufe(*s, stufe, tiefe);  // clearing never creates a store
}

template <class T>
void OstrelObject::LoescheStufe(Wertspeicher<T>& s, std::uint8_t stufe, std::int32_t tiefe) {
  if (!s.Hat(stufe)) return;  // nothing changes, no callback runs
  typename Wertspeicher<T>::Gehalten alt;
  bool geaendert;
  try {
    geaendert = s.Loesche(*this, stufe, alt);
  } catch (...) {
    if (tiefe >= 0 && Anwendung::Melde(std::current_exception())) return;
    throw;
  }
  if (geaendert) Melde(s, alt.Wert(), tiefe);
}

template <class T>
void OstrelObject::Melde(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe) {
  SignalArgs::Bereich bereich;
  MeldeInnen(speicher, alt, tiefe);
}

template <class T>
void OstrelObject::MeldeInnen(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe) {
  const OstrelProperty<T>* eigenschaft = speicher.Eigenschaft();
  // A listening accessibility tree reads this element's node again at its next update.
  AutomationBeobachtung::EigenschaftGeaendert(*this, eigenschaft);
  // Held once: both callback steps get this value even if one of them writes again.
  const typename Wertspeicher<T>::Gehalten gehalten = speicher.HalteWirksam();
  const T& neu = gehalten.Wert();
  std::exception_ptr ausstehend;
  try {
    if (const auto& geaendert = eigenschaft->get_Metadata().Geaendert) geaendert(*this, alt, neu);
    if (auto* liste = speicher.Handler_()) {
      const typename Wertspeicher<T>::Liste::Halter halter(*liste);  // kept as it is while held
      for (const auto& e : liste->Eintraege()) e.handler(*this, alt, neu);
    }
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    if (!SignalArgs::MeldeEinmal(e)) ausstehend = std::move(e);
  }
  if (eigenschaft->get_Inherits() && tiefe + 1 < HoechsteBaumtiefe) {
    KinderStand stand = NimmVererbungsStand();
    const bool ausFeld = stand.get_Kinder() != nullptr;
    const std::int32_t anzahl = ausFeld ? stand.get_Count() : get_VererbungsKinderAnzahl();
    for (std::int32_t i = 0; i < anzahl; ++i) {
      OstrelObject* kind;
      try {
        kind = ausFeld ? stand.get_Item(i) : VererbungsKind(i);
      } catch (...) {
        std::exception_ptr e = std::current_exception();
        if (!SignalArgs::MeldeEinmal(e) && !ausstehend) ausstehend = std::move(e);
        continue;
      }
      if (!kind || kind->eltern_.load(std::memory_order_relaxed) != this) continue;
      try {
        if (speicher.Maske() != 0) {
          // Read again: an earlier child may have changed it.
          const typename Wertspeicher<T>::Gehalten wert = speicher.HalteWirksam();
          kind->SetzeStufe(eigenschaft, wert.Wert(), static_cast<std::uint8_t>(Vorrang::Geerbt), tiefe + 1);
        } else {
          kind->LoescheStufe(eigenschaft, static_cast<std::uint8_t>(Vorrang::Geerbt), tiefe + 1);
        }
      } catch (...) {
        // Reported where it arose.
        if (!ausstehend) ausstehend = std::current_exception();
      }
    }
  }
  if (ausstehend) std::rethrow_exception(ausstehend);
}

// ----- OstrelProperty<T> ---------------------------------------------------------------

template <class TOwner, class T>
OstrelProperty<T>* OstrelProperty<void>::Registriere(std::u16string_view name, PropertyMetadata<T>&& metadata,
                                                     bool angehaengt, bool nurLesbar) {
  // The metadata is checked before the name and before anything is registered.
  OstrelProperty<T>::Gepruefte(name, &metadata);
  auto* p = new OstrelProperty<T>(name, TypVon<TOwner>(), metadata.Erbt, angehaengt, nurLesbar);
  p->metadata_ = std::move(metadata);
  return p;  // the registry refers to it for the process's life
}

template <class TOwner, class T>
OstrelProperty<T>* OstrelProperty<void>::Register(std::u16string_view name, PropertyMetadata<T> metadata) {
  return Registriere<TOwner, T>(name, std::move(metadata), false, false);
}
template <class TOwner, class T>
OstrelProperty<T>* OstrelProperty<void>::RegisterAttached(std::u16string_view name, PropertyMetadata<T> metadata) {
  return Registriere<TOwner, T>(name, std::move(metadata), true, false);
}
template <class TOwner, class T>
const OstrelPropertyKey<T>* OstrelProperty<void>::RegisterReadOnly(std::u16string_view name,
                                                                   PropertyMetadata<T> metadata) {
  auto* p = Registriere<TOwner, T>(name, std::move(metadata), false, true);
  p->schluessel_.reset(new OstrelPropertyKey<T>(p));
  return p->schluessel_.get();
}
template <class TOwner, class T>
const OstrelPropertyKey<T>* OstrelProperty<void>::RegisterAttachedReadOnly(std::u16string_view name,
                                                                           PropertyMetadata<T> metadata) {
  auto* p = Registriere<TOwner, T>(name, std::move(metadata), true, true);
  p->schluessel_.reset(new OstrelPropertyKey<T>(p));
  return p->schluessel_.get();
}

template <class T>
const PropertyMetadata<T>& OstrelProperty<T>::Gepruefte(std::u16string_view name, const PropertyMetadata<T>* metadata) {
  if (!metadata) throw NullArgumentFehler("metadata");
  if (metadata->Pruefe && !metadata->Pruefe(metadata->Standardwert)) detail::WirfStandardUngueltig(name);
  return *metadata;
}

template <class T>
const T& OstrelProperty<T>::Standard(const Typ* typ, const Paare& liste) const {
  for (; typ; typ = typ->Basis()) {
    if (*typ == get_OwnerType()) break;
    for (const auto& [t, wert] : liste)
      if (t == typ) return wert;
  }
  return metadata_.Standardwert;
}

template <class T>
T OstrelProperty<T>::StandardFuer(const OstrelObject& objekt) const {
  const Paare* liste = standards_.load(std::memory_order_acquire);
  if (!liste) return metadata_.Standardwert;  // no type inspection without per-type defaults
  return Standard(&objekt.get_Typ(), *liste);
}

template <class T>
T OstrelProperty<T>::GetDefaultValue(const Typ* forType) const {
  if (!forType) throw NullArgumentFehler("forType");
  const Paare* liste = standards_.load(std::memory_order_acquire);
  return liste ? Standard(forType, *liste) : metadata_.Standardwert;
}

template <class T>
void OstrelProperty<T>::OverrideMetadata(const Typ* forType, T defaultValue) {
  if (!forType) throw NullArgumentFehler("forType");
  if (!forType->IstAbgeleitetVon(OstrelObject::KlassenTyp()) ||
      (!get_IsAttached() && !forType->IstAbgeleitetVon(get_OwnerType())))
    detail::WirfOverrideFremd(*forType, *this);
  if (*forType == get_OwnerType()) detail::WirfOverrideBesitzer(*forType, *this);
  // The callback runs outside the registry lock.
  if (metadata_.Pruefe && !metadata_.Pruefe(defaultValue)) detail::WirfOverrideUngueltig(WertText(defaultValue), *this);
  std::lock_guard sperre(detail::RegistrySperre());
  const Paare* alt = standards_.load(std::memory_order_relaxed);
  if (alt)
    for (const auto& [t, w] : *alt)
      if (t == forType) detail::WirfOverrideDoppelt(*forType, *this);
  auto neu = std::make_unique<Paare>(alt ? *alt : Paare{});
  neu->emplace_back(forType, std::move(defaultValue));
  standards_.store(neu.get(), std::memory_order_release);
  listen_.push_back(std::move(neu));
}

template <class T>
void OstrelProperty<T>::LoescheStufe(OstrelObject& objekt, std::uint8_t stufe, std::int32_t tiefe) const {
  objekt.LoescheStufe(this, stufe, tiefe);
}

template <class T>
std::size_t OstrelProperty<T>::SpeicherGroesse(std::uint32_t plaetze) const noexcept {
  static_assert(alignof(Wertspeicher<T>) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  return plaetze ? Wertspeicher<T>::MitRaum(plaetze) : sizeof(Wertspeicher<T>);
}

template <class T>
WertspeicherBasis* OstrelProperty<T>::BaueSpeicher(void* ort, const OstrelObject& objekt, std::uint32_t plaetze) const {
  auto* s = new (ort) Wertspeicher<T>(this, StandardFuer(objekt));
  if (plaetze) s->RichteRaumEin(plaetze);
  return s;
}

template <class T>
void OstrelProperty<T>::UebernimmVon(const OstrelObject* eltern, OstrelObject& kind, std::int32_t tiefe) const {
  T wert;
  if (eltern && eltern->LiesGesetzt(this, wert))
    kind.SetzeStufe(this, wert, static_cast<std::uint8_t>(Vorrang::Geerbt), tiefe);
  else
    kind.LoescheStufe(this, static_cast<std::uint8_t>(Vorrang::Geerbt), tiefe);
}

template <class T>
Abmeldung OstrelProperty<T>::Abonniere(OstrelObject& objekt, std::function<void()> geaendert) const {
  // Each call wraps anew, so two subscriptions of one callback are independent.
  return objekt.Abonniere(this, [geaendert = std::move(geaendert)](OstrelObject&, const T&, const T&) { geaendert(); });
}

}  // namespace ostrel::ui
