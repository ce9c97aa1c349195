#pragma once
// Value stores: what one object keeps for one property. Each store holds one value per
// level (ui/core/vorrang.h), the default that applies when no level is occupied, the
// effective value and the object's own change handlers. The effective value, the level
// mask and the Lokal value are published for readers on any thread (ui/core/zelle.h);
// everything else belongs to the owner thread. Objects keep their stores in an array
// sorted by the property's index (ui/core/ostrel_object.h).

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ui/core/handlerliste.h"
#include "ui/core/ostrel_property.h"
#include "ui/core/ostrel_vorwaerts.h"
#include "ui/core/vorrang.h"
#include "ui/core/wertart.h"
#include "ui/core/zelle.h"

namespace ostrel::ui {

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

  // Where the store's memory came from: its own allocation, or a block of stores made
  // together (OstrelObject::LegeSpeicherAn), whose first store starts the block.
  enum class Herkunft : std::uint8_t { Eigen, ImBlock, Blockanfang };
  Herkunft get_Herkunft() const noexcept { return herkunft_; }
  void set_Herkunft(Herkunft h) noexcept { herkunft_ = h; }

 protected:
  void SetzeMaske(std::uint8_t m) noexcept { maske_.store(m, std::memory_order_release); }
  std::uint8_t EigeneMaske() const noexcept { return maske_.load(std::memory_order_relaxed); }

  bool hatRaum_ = false;  // the typed store's kept handler room, here in the header's padding

 private:
  const std::int32_t index_;
  std::atomic<std::uint8_t> maske_{0};
  Herkunft herkunft_ = Herkunft::Eigen;
};

[[noreturn]] void WirfStufeUngueltig(std::uint8_t stufe);

// The value store of one property on one object: one value per level, the default
// that applies when no level is occupied, the effective value and the object's own
// change handlers. Only the owner thread calls the changing operations; the effective
// value, the mask and the Lokal value are readable from any thread.
template <class T>
class Wertspeicher : public WertspeicherBasis {
 public:
  using Handler = Aenderungshandler<T>;
  using Liste = Handlerliste<T>;

  // A store followed by kept room for a handler list of `plaetze` entries, as a block
  // of stores lays it out (OstrelProperty<T>::BaueSpeicher): a store that style states
  // are waiting for takes their handlers without an allocation.
  static constexpr std::size_t RaumVersatz() noexcept {
    return (sizeof(Wertspeicher) + alignof(Liste) - 1) / alignof(Liste) * alignof(Liste);
  }
  static constexpr std::size_t MitRaum(std::uint32_t plaetze) noexcept {
    return RaumVersatz() + Liste::Groesse(plaetze);
  }

  Wertspeicher(const OstrelProperty<T>* eigenschaft, T standard)
      : WertspeicherBasis(eigenschaft->get_Index()),
        eigenschaft_(eigenschaft),
        standard_(std::move(standard)),
        wirksam_(standard_) {}
  ~Wertspeicher() override {
    if (handler_) handler_->Lass();
  }
  // Gives the store the kept room behind it (MitRaum(plaetze) bytes from the store's start).
  void RichteRaumEin(std::uint32_t plaetze) noexcept {
    Liste::In(reinterpret_cast<char*>(this) + RaumVersatz(), plaetze);
    hatRaum_ = true;
  }

  const OstrelProperty<T>* Eigenschaft() const noexcept { return eigenschaft_; }
  const T& Standard() const noexcept { return standard_; }

  // An earlier value kept for a change notice (ui/core/zelle.h): a text is held,
  // not copied, and stays readable however often the store is written meanwhile.
  using Gehalten = typename detail::Zelle<T>::Halter;

  // Owner thread.
  decltype(auto) Wirksam() const noexcept { return wirksam_.Lies(); }
  Gehalten HalteWirksam() const noexcept { return wirksam_.Halte(); }
  // Any thread.
  T WirksamSicher() const { return wirksam_.LiesSicher(); }
  T LokalSicher() const { return lokal_.LiesSicher(); }

  // The value stored at a level (the zero value when it is not occupied; level 0 is
  // never occupied).
  T Lies(std::uint8_t stufe) const {
    if (stufe > HoechsteStufe) WirfStufeUngueltig(stufe);
    if (stufe == HoechsteStufe) return lokal_.Lies();
    if (stufe == 0) return T{};
    return stufen_[stufe - 1];
  }

  // The effective value the store would have with this mask; `wert` stands for the
  // level being written, which is not in its slot yet.
  T Berechne(OstrelObject& objekt, std::uint8_t maske, std::uint8_t stufe, const T& wert) const {
    const auto& begrenze = eigenschaft_->get_Metadata().Begrenze;
    if (maske != 0) {
      // The mask never has a bit above the highest level; saying so lets the compiler
      // see that the slot index stays in range.
      // Bit 0 is never set (level 0 is never stored), so the winner is 1 to 6.
      const int gewinner = std::bit_width(static_cast<unsigned>(maske & ((2u << HoechsteStufe) - 2))) - 1;
      if (gewinner == stufe) return begrenze ? begrenze(objekt, wert) : wert;
      // A copy: the callback may write this very slot.
      T kandidat = gewinner == HoechsteStufe ? T(lokal_.Lies()) : stufen_[gewinner - 1];
      return begrenze ? begrenze(objekt, kandidat) : kandidat;
    }
    if (begrenze && eigenschaft_->get_Metadata().BegrenztStandard) return begrenze(objekt, standard_);
    return standard_;
  }

  // Coercion runs first, so a callback that fails leaves the store as it was. A value
  // handed over as an rvalue moves into its slot.
  bool Setze(OstrelObject& objekt, std::uint8_t stufe, const T& wert, Gehalten& alt) {
    return SetzeAus(objekt, stufe, wert, alt);
  }
  bool Setze(OstrelObject& objekt, std::uint8_t stufe, T&& wert, Gehalten& alt) {
    return SetzeAus(objekt, stufe, std::move(wert), alt);
  }
  bool Setze(OstrelObject& objekt, std::uint8_t stufe, const T& wert, T& alt) {
    Gehalten g;
    const bool r = SetzeAus(objekt, stufe, wert, g);
    alt = g.Wert();
    return r;
  }

  bool Loesche(OstrelObject& objekt, std::uint8_t stufe, Gehalten& alt) {
    if (stufe > HoechsteStufe || (EigeneMaske() >> stufe & 1) == 0) {
      alt = wirksam_.Halte();
      return false;
    }
    const auto maske = static_cast<std::uint8_t>(EigeneMaske() & ~(1u << stufe));
    T neu = Berechne(objekt, maske, stufe, standard_);  // the cleared level cannot win
    if (stufe == HoechsteStufe)
      lokal_.Leere();
    else
      stufen_[stufe - 1] = T{};
    SetzeMaske(maske);
    return Uebernimm(std::move(neu), alt);
  }
  bool Loesche(OstrelObject& objekt, std::uint8_t stufe, T& alt) {
    Gehalten g;
    const bool r = Loesche(objekt, stufe, g);
    alt = g.Wert();
    return r;
  }

  // Coerces the highest occupied level again; does nothing without one.
  bool BegrenzeNeu(OstrelObject& objekt, Gehalten& alt) {
    if (EigeneMaske() == 0) {
      alt = wirksam_.Halte();
      return false;
    }
    return Uebernimm(Berechne(objekt, EigeneMaske(), 0, standard_), alt);  // level 0 never wins
  }
  bool BegrenzeNeu(OstrelObject& objekt, T& alt) {
    Gehalten g;
    const bool r = BegrenzeNeu(objekt, g);
    alt = g.Wert();
    return r;
  }

  // An equal value (by the type's change test) is not taken over, so the effective
  // value keeps its earlier form (0 against -0, for example).
  bool Uebernimm(T neu, Gehalten& alt) {
    alt = wirksam_.Halte();
    if (WertArt<T>::Gleich(alt.Wert(), neu)) return false;
    wirksam_.Schreibe(std::move(neu));
    return true;
  }
  bool Uebernimm(T neu, T& alt) {
    Gehalten g;
    const bool r = Uebernimm(std::move(neu), g);
    alt = g.Wert();
    return r;
  }

  // Handlers: owner thread only. A notification holds the list it runs over, and a
  // change while it does makes a changed copy (ui/core/handlerliste.h).
  std::uint64_t FuegeHinzu(Handler h) {
    const std::uint64_t k = naechsteKennung_;
    if (handler_ && handler_->NurVomSpeicher() && handler_->HatPlatz()) {
      handler_->Haenge(k, std::move(h));
    } else {
      const std::uint32_t n = handler_ ? handler_->Anzahl() : 0;
      Liste* neu = NeueListe(n + 1, n < 2 ? 2 : 2 * n);
      if (handler_) {
        try {
          handler_->KopiereNach(*neu, n);
        } catch (...) {
          neu->Lass();
          throw;
        }
        handler_->Lass();
      }
      neu->Haenge(k, std::move(h));
      handler_ = neu;
    }
    ++naechsteKennung_;
    return k;
  }
  void EntferneHandler(std::uint64_t kennung) override {
    if (!handler_) return;
    const auto eintraege = handler_->Eintraege();
    for (auto i = static_cast<std::uint32_t>(eintraege.size()); i-- > 0;) {
      if (eintraege[i].kennung != kennung) continue;
      if (eintraege.size() == 1) {
        std::exchange(handler_, nullptr)->Lass();  // an empty list is none
      } else if (handler_->NurVomSpeicher()) {
        handler_->Entferne(i);
      } else {
        const auto n = static_cast<std::uint32_t>(eintraege.size() - 1);
        Liste* neu = NeueListe(n, n);
        try {
          handler_->KopiereNach(*neu, i);
        } catch (...) {
          neu->Lass();
          throw;
        }
        std::exchange(handler_, neu)->Lass();
      }
      return;
    }
  }
  // Holding the list is bookkeeping, not a change of the store.
  Liste* Handler_() const noexcept { return handler_; }

 private:
  template <class W>
  bool SetzeAus(OstrelObject& objekt, std::uint8_t stufe, W&& wert, Gehalten& alt) {
    if (stufe == 0 || stufe > HoechsteStufe) WirfStufeUngueltig(stufe);
    const auto maske = static_cast<std::uint8_t>(EigeneMaske() | 1u << stufe);
    if (stufe == HoechsteStufe && !eigenschaft_->get_Metadata().Begrenze) {
      // Lokal is the highest level: uncoerced, it is the effective value itself, and
      // one node serves both slots.
      lokal_.Schreibe(std::forward<W>(wert));
      SetzeMaske(maske);
      alt = wirksam_.Halte();
      if (WertArt<T>::Gleich(alt.Wert(), lokal_.Lies())) return false;
      wirksam_.Teile(lokal_);
      return true;
    }
    T neu = Berechne(objekt, maske, stufe, wert);
    if (stufe == HoechsteStufe)
      lokal_.Schreibe(std::forward<W>(wert));
    else
      stufen_[stufe - 1] = std::forward<W>(wert);
    SetzeMaske(maske);
    return Uebernimm(std::move(neu), alt);
  }

  Liste* Raum() const noexcept {
    return std::launder(reinterpret_cast<Liste*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + RaumVersatz()));
  }
  // The kept room when it is free and large enough, else a heap list with `platz` entries.
  Liste* NeueListe(std::uint32_t noetig, std::uint32_t platz) {
    if (hatRaum_) {
      Liste* r = Raum();
      if (r->Frei() && r->Platz() >= noetig) {
        r->Halte();
        return r;
      }
    }
    return Liste::Neu(platz);
  }

 private:
  const OstrelProperty<T>* eigenschaft_;
  const T standard_;
  detail::Zelle<T> wirksam_;
  T stufen_[HoechsteStufe - 1] = {};  // levels 1 to 5; only the owner reads them
  detail::Zelle<T> lokal_;            // level 6, also read by TryReadLocalValue on any thread
  Liste* handler_ = nullptr;  // held by the store; none when there is no handler
  std::uint64_t naechsteKennung_ = 1;
};

}  // namespace ostrel::ui
