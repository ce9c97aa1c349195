#pragma once
// Property objects: the base of every toolkit object whose state lives in registered
// properties. An object records the thread that created it and refuses changes from
// any other thread; any thread may read. Values are kept per property in value stores
// (`Wertspeicher<T>`) in an array sorted by the property's global index. The array is
// never changed in place: adding a store publishes a new array, and readers on other
// threads hold the array they search with a hazard slot (ui/core/schutz.h), so the
// owner thread never waits for them. Stores are never removed while the object lives.
//
// Inheritance: an object may have an inheritance parent; inheriting properties carry
// the parent's effective value down at level Geerbt. The tree (subsystem of elements)
// exposes the children through four virtual operations. The parent link is not owning:
// whoever links a child clears the link before the parent goes away.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/fehler.h"
#include "base/liste.h"
#include "base/typ.h"
#include "ui/core/anwendung.h"
#include "ui/core/faden.h"
#include "ui/core/ostrel_property.h"
#include "ui/core/signal_args.h"
#include "ui/core/vorrang.h"
#include "ui/core/wertart.h"
#include "ui/core/zelle.h"

namespace ostrel::ui {

// Inheritance chains and notification walks never go deeper than this.
inline constexpr std::int32_t HoechsteBaumtiefe = 1024;

// ----- Value stores ----------------------------------------------------------------

class WertspeicherBasis {
 public:
  explicit WertspeicherBasis(std::int32_t index) noexcept : index_(index) {}
  virtual ~WertspeicherBasis() = default;
  WertspeicherBasis(const WertspeicherBasis&) = delete;
  WertspeicherBasis& operator=(const WertspeicherBasis&) = delete;

  std::int32_t Index() const noexcept { return index_; }
  // Any thread.
  std::uint8_t Maske() const noexcept { return maske_.load(std::memory_order_acquire); }
  bool Hat(std::uint8_t stufe) const noexcept { return stufe < 8 && (Maske() >> stufe & 1) != 0; }

  virtual void EntferneHandler(std::uint64_t kennung) = 0;

 protected:
  void SetzeMaske(std::uint8_t m) noexcept { maske_.store(m, std::memory_order_release); }
  std::uint8_t EigeneMaske() const noexcept { return maske_.load(std::memory_order_relaxed); }

 private:
  const std::int32_t index_;
  std::atomic<std::uint8_t> maske_{0};
};

[[noreturn]] void WirfStufeUngueltig(std::uint8_t stufe);

// A change handler: the object, the old and the new effective value.
template <class T>
using Aenderungshandler = std::function<void(OstrelObject& objekt, const T& alt, const T& neu)>;

// The value store of one property on one object: one value per level, the default
// that applies when no level is occupied, the effective value and the object's own
// change handlers. Only the owner thread calls the changing operations; the effective
// value, the mask and the Lokal value are readable from any thread.
template <class T>
class Wertspeicher : public WertspeicherBasis {
 public:
  using Handler = Aenderungshandler<T>;
  struct Eintrag {
    std::uint64_t kennung;
    Handler handler;
  };
  using Handlerliste = std::vector<Eintrag>;

  Wertspeicher(const OstrelProperty<T>* eigenschaft, T standard)
      : WertspeicherBasis(eigenschaft->get_Index()),
        eigenschaft_(eigenschaft),
        standard_(std::move(standard)),
        wirksam_(standard_) {}

  const OstrelProperty<T>* Eigenschaft() const noexcept { return eigenschaft_; }
  const T& Standard() const noexcept { return standard_; }

  // Owner thread.
  decltype(auto) Wirksam() const noexcept { return wirksam_.Lies(); }
  // Any thread.
  T WirksamSicher() const { return wirksam_.LiesSicher(); }
  T LokalSicher() const { return lokal_.LiesSicher(); }

  // The value stored at a level (the zero value when it is not occupied).
  T Lies(std::uint8_t stufe) const {
    if (stufe > HoechsteStufe) WirfStufeUngueltig(stufe);
    if (stufe == HoechsteStufe) return lokal_.Lies();
    return stufen_[stufe];
  }

  // The effective value the store would have with this mask; `wert` stands for the
  // level being written, which is not in its slot yet.
  T Berechne(OstrelObject& objekt, std::uint8_t maske, std::uint8_t stufe, const T& wert) const {
    const auto& begrenze = eigenschaft_->get_Metadata().Begrenze;
    if (maske != 0) {
      const int gewinner = std::bit_width(maske) - 1;
      if (gewinner == stufe) return begrenze ? begrenze(objekt, wert) : wert;
      // A copy: the callback may write this very slot.
      T kandidat = gewinner == HoechsteStufe ? T(lokal_.Lies()) : stufen_[gewinner];
      return begrenze ? begrenze(objekt, kandidat) : kandidat;
    }
    if (begrenze && eigenschaft_->get_Metadata().BegrenztStandard) return begrenze(objekt, standard_);
    return standard_;
  }

  // Coercion runs first, so a callback that fails leaves the store as it was.
  bool Setze(OstrelObject& objekt, std::uint8_t stufe, const T& wert, T& alt) {
    if (stufe > HoechsteStufe) WirfStufeUngueltig(stufe);
    const auto maske = static_cast<std::uint8_t>(EigeneMaske() | 1u << stufe);
    T neu = Berechne(objekt, maske, stufe, wert);
    if (stufe == HoechsteStufe)
      lokal_.Schreibe(wert);
    else
      stufen_[stufe] = wert;
    SetzeMaske(maske);
    return Uebernimm(std::move(neu), alt);
  }

  bool Loesche(OstrelObject& objekt, std::uint8_t stufe, T& alt) {
    if (stufe > HoechsteStufe || (EigeneMaske() >> stufe & 1) == 0) {
      alt = wirksam_.Lies();
      return false;
    }
    const auto maske = static_cast<std::uint8_t>(EigeneMaske() & ~(1u << stufe));
    T neu = Berechne(objekt, maske, stufe, standard_);  // the cleared level cannot win
    if (stufe == HoechsteStufe)
      lokal_.Leere();
    else
      stufen_[stufe] = T{};
    SetzeMaske(maske);
    return Uebernimm(std::move(neu), alt);
  }

  // Coerces the highest occupied level again; does nothing without one.
  bool BegrenzeNeu(OstrelObject& objekt, T& alt) {
    if (EigeneMaske() == 0) {
      alt = wirksam_.Lies();
      return false;
    }
    return Uebernimm(Berechne(objekt, EigeneMaske(), 0, standard_), alt);  // level 0 never wins
  }

  // An equal value (by the type's change test) is not taken over, so the effective
  // value keeps its earlier form (0 against -0, for example).
  bool Uebernimm(T neu, T& alt) {
    alt = wirksam_.Lies();
    if (WertArt<T>::Gleich(alt, neu)) return false;
    wirksam_.Schreibe(std::move(neu));
    return true;
  }

  // Handlers: owner thread only. The list is replaced, never changed in place, so a
  // notification that took the list keeps calling exactly the handlers it saw.
  std::uint64_t FuegeHinzu(Handler h) {
    auto neu = std::make_shared<Handlerliste>(handler_ ? *handler_ : Handlerliste{});
    const std::uint64_t k = naechsteKennung_++;
    neu->push_back({k, std::move(h)});
    handler_ = std::move(neu);
    return k;
  }
  void EntferneHandler(std::uint64_t kennung) override {
    if (!handler_) return;
    for (auto i = handler_->size(); i-- > 0;) {
      if ((*handler_)[i].kennung != kennung) continue;
      if (handler_->size() == 1) {
        handler_.reset();  // an empty list is none
      } else {
        auto neu = std::make_shared<Handlerliste>(*handler_);
        neu->erase(neu->begin() + static_cast<std::ptrdiff_t>(i));
        handler_ = std::move(neu);
      }
      return;
    }
  }
  const std::shared_ptr<const Handlerliste>& Handler_() const noexcept { return handler_; }

 private:
  const OstrelProperty<T>* eigenschaft_;
  const T standard_;
  detail::Zelle<T> wirksam_;
  T stufen_[HoechsteStufe] = {};  // levels 0 to 5; only the owner reads them
  detail::Zelle<T> lokal_;        // level 6, also read by TryReadLocalValue on any thread
  std::shared_ptr<const Handlerliste> handler_;
  std::uint64_t naechsteKennung_ = 1;
};

// ----- Subscriptions ---------------------------------------------------------------

// One change subscription. Disposing removes exactly its handler; a second Dispose
// does nothing. Only the object's owner thread may dispose; from another thread
// Dispose fails and the subscription stays active. Destruction disposes on the owner
// thread; on another thread, or after Behalte(), the handler stays for the object's life.
class Abmeldung {
 public:
  Abmeldung() = default;
  Abmeldung(Abmeldung&& o) noexcept { *this = std::move(o); }
  Abmeldung& operator=(Abmeldung&& o) noexcept;
  Abmeldung(const Abmeldung&) = delete;
  Abmeldung& operator=(const Abmeldung&) = delete;
  ~Abmeldung();

  void Dispose();
  void Behalte() noexcept { speicher_ = nullptr; }
  bool Aktiv() const noexcept { return speicher_ != nullptr; }

 private:
  friend class OstrelObject;
  Abmeldung(OstrelObject* objekt, WertspeicherBasis* speicher, std::uint64_t kennung, std::weak_ptr<const void> lebt)
      : objekt_(objekt), speicher_(speicher), kennung_(kennung), lebt_(std::move(lebt)) {}

  OstrelObject* objekt_ = nullptr;
  WertspeicherBasis* speicher_ = nullptr;  // none once disposed
  std::uint64_t kennung_ = 0;
  std::weak_ptr<const void> lebt_;  // expires with the object
};

// ----- Snapshots of inheritance children -------------------------------------------

// Taken so that the children can be walked while handlers run. A snapshot with a
// non-zero token must be given back to its owner, which Dispose (or destruction) does
// once.
class KinderStand {
 public:
  KinderStand() = default;
  KinderStand(OstrelObject* besitzer, Liste<OstrelObject*> kinder, std::int64_t token, std::int64_t vorher,
              std::int32_t anzahl) noexcept
      : besitzer_(besitzer), kinder_(std::move(kinder)), token_(token), vorher_(vorher), anzahl_(anzahl) {}
  KinderStand(KinderStand&& o) noexcept
      : besitzer_(o.besitzer_),
        kinder_(std::move(o.kinder_)),
        token_(std::exchange(o.token_, 0)),
        vorher_(o.vorher_),
        anzahl_(o.anzahl_) {}
  KinderStand& operator=(KinderStand&& o) noexcept;
  KinderStand(const KinderStand&) = delete;
  KinderStand& operator=(const KinderStand&) = delete;
  ~KinderStand() { Dispose(); }

  OstrelObject* get_Besitzer() const noexcept { return besitzer_; }
  // None: no snapshot; the live operations are to be used.
  const Liste<OstrelObject*>& get_Kinder() const noexcept { return kinder_; }
  std::int64_t get_Token() const noexcept { return token_; }
  std::int64_t get_VorherigerToken() const noexcept { return vorher_; }
  std::int32_t get_Count() const noexcept { return anzahl_; }
  OstrelObject* get_Item(std::int32_t index) const;

  void Dispose() noexcept;

 private:
  OstrelObject* besitzer_ = nullptr;
  Liste<OstrelObject*> kinder_;
  std::int64_t token_ = 0;
  std::int64_t vorher_ = 0;
  std::int32_t anzahl_ = 0;
};

// ----- Objects ---------------------------------------------------------------------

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
  void LoescheStufe(const OstrelProperty<T>* eigenschaft, std::uint8_t stufe, std::int32_t tiefe);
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

  // The inheritance children; the element tree overrides these.
  virtual std::int32_t get_VererbungsKinderAnzahl() const;
  virtual KinderStand NimmVererbungsStand();
  virtual void GibVererbungsStand(const Liste<OstrelObject*>& kinder, std::int64_t token, std::int64_t vorher);
  virtual OstrelObject* VererbungsKind(std::int32_t index) const;

  // The store array: stores ascending by property index.
  struct Speicherfeld {
    std::size_t anzahl;  // the entries follow the header in the same allocation

    static Speicherfeld* Neu(std::size_t anzahl);
    static void Loesche(const Speicherfeld* feld) noexcept;
    WertspeicherBasis** Daten() noexcept { return reinterpret_cast<WertspeicherBasis**>(this + 1); }
    std::span<WertspeicherBasis* const> Eintraege() const noexcept {
      return {reinterpret_cast<WertspeicherBasis* const*>(this + 1), anzahl};
    }
  };
  // Position of the store, or the bitwise complement of the insertion position.
  static std::int32_t Suche(std::span<WertspeicherBasis* const> feld, std::int32_t index) noexcept;
  // Number of stores (owner thread; tests).
  std::size_t SpeicherAnzahl() const noexcept { return feld_.load(std::memory_order_relaxed)->anzahl; }

 private:
  friend class ui::Abmeldung;
  bool IstBesitzer() const noexcept { return detail::aktuelleKennung == besitzer_; }
  [[noreturn]] void WirfFremderThread() const;
  WertspeicherBasis* FindeEigen(std::int32_t index) const noexcept;
  WertspeicherBasis* FindeFremd(std::int32_t index) const;
  void FuegeEin(WertspeicherBasis* speicher, std::int32_t position);
  std::weak_ptr<const void> Lebenszeichen();

  const std::int32_t besitzer_;
  std::atomic<const Speicherfeld*> feld_;
  std::atomic<OstrelObject*> eltern_{nullptr};
  std::shared_ptr<const void> lebt_;  // made with the first subscription
};

// ===== Template definitions ==========================================================

namespace detail {
[[noreturn]] void WirfUngueltigerWert(const std::string& wert, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideFremd(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideBesitzer(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideUngueltig(const std::string& wert, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfOverrideDoppelt(const Typ& forType, const OstrelProperty<>& eigenschaft);
[[noreturn]] void WirfStandardUngueltig(std::u16string_view name);
}  // namespace detail

inline WertspeicherBasis* OstrelObject::FindeEigen(std::int32_t index) const noexcept {
  const Speicherfeld* f = feld_.load(std::memory_order_relaxed);
  const std::int32_t i = Suche(f->Eintraege(), index);
  return i >= 0 ? f->Eintraege()[static_cast<std::size_t>(i)] : nullptr;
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
  SetzeGeprueft(eigenschaft, wert, static_cast<std::uint8_t>(stufe));
}

template <class T>
void OstrelObject::SetValue(const OstrelPropertyKey<T>* schluessel, std::type_identity_t<T> wert) {
  if (!schluessel) throw NullArgumentFehler("schluessel");
  PruefeZugriff();
  SetzeGeprueft(schluessel->get_Property(), wert, HoechsteStufe);
}

template <class T>
void OstrelObject::ClearValue(const OstrelPropertyKey<T>* schluessel) {
  if (!schluessel) throw NullArgumentFehler("schluessel");
  PruefeZugriff();
  LoescheStufe(schluessel->get_Property(), HoechsteStufe, -1);
}

template <class T>
void OstrelObject::SetzeGeprueft(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe) {
  const auto& pruefe = eigenschaft->get_Metadata().Pruefe;
  if (pruefe && !pruefe(wert)) detail::WirfUngueltigerWert(WertText(wert), *eigenschaft);
  SetzeStufe(eigenschaft, wert, stufe, -1);
}

template <class T>
void OstrelObject::CoerceValue(const OstrelProperty<T>* eigenschaft) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  PruefeZugriff();
  auto* s = static_cast<Wertspeicher<T>*>(FindeEigen(eigenschaft->get_Index()));
  if (!s) return;
  T alt;
  if (!s->BegrenzeNeu(*this, alt)) return;
  SignalArgs::Bereich bereich;
  MeldeInnen(*s, alt, -1);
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
  const std::int32_t i = Suche(f->Eintraege(), eigenschaft->get_Index());
  if (i >= 0) return *static_cast<Wertspeicher<T>*>(f->Eintraege()[static_cast<std::size_t>(i)]);
  auto neu = std::make_unique<Wertspeicher<T>>(eigenschaft, eigenschaft->StandardFuer(*this));
  FuegeEin(neu.get(), ~i);
  return *neu.release();
}

template <class T>
void OstrelObject::SetzeStufe(const OstrelProperty<T>* eigenschaft, const T& wert, std::uint8_t stufe,
                              std::int32_t tiefe) {
  auto& s = Hole(eigenschaft);
  T alt;
  bool geaendert;
  try {
    geaendert = s.Setze(*this, stufe, wert, alt);
  } catch (...) {
    // Inheritance offers a failed coercion to the application; handled, this child
    // keeps its state and the walk goes on.
    if (tiefe >= 0 && Anwendung::Melde(std::current_exception())) return;
    throw;
  }
  if (geaendert) Melde(s, alt, tiefe);
}

template <class T>
void OstrelObject::LoescheStufe(const OstrelProperty<T>* eigenschaft, std::uint8_t stufe, std::int32_t tiefe) {
  auto* s = static_cast<Wertspeicher<T>*>(FindeEigen(eigenschaft->get_Index()));
  if (!s) return;  // clearing never creates a store
  T alt;
  bool geaendert;
  try {
    geaendert = s->Loesche(*this, stufe, alt);
  } catch (...) {
    if (tiefe >= 0 && Anwendung::Melde(std::current_exception())) return;
    throw;
  }
  if (geaendert) Melde(*s, alt, tiefe);
}

template <class T>
void OstrelObject::Melde(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe) {
  SignalArgs::Bereich bereich;
  MeldeInnen(speicher, alt, tiefe);
}

template <class T>
void OstrelObject::MeldeInnen(Wertspeicher<T>& speicher, const T& alt, std::int32_t tiefe) {
  const OstrelProperty<T>* eigenschaft = speicher.Eigenschaft();
  // Read once: both callback steps get this value even if one of them writes again.
  const T neu = speicher.Wirksam();
  std::exception_ptr ausstehend;
  try {
    if (const auto& geaendert = eigenschaft->get_Metadata().Geaendert) geaendert(*this, alt, neu);
    if (const std::shared_ptr<const typename Wertspeicher<T>::Handlerliste> liste = speicher.Handler_())
      for (const auto& e : *liste) e.handler(*this, alt, neu);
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
          const T wert = speicher.Wirksam();  // read again: an earlier child may have changed it
          kind->SetzeStufe(eigenschaft, wert, static_cast<std::uint8_t>(Vorrang::Geerbt), tiefe + 1);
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
