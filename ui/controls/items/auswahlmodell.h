#pragma once
// The index-based selection of a selecting items control: which items are selected
// and in which order they became selected, the current index (keyboard focus), the
// anchor of range selections and the index of the last single choice. Gestures and
// programmatic changes run as one transaction each, which reports the net added and
// removed items once through `Geaendert` or, when something inside fails, undoes
// itself exactly. The model knows no controls: it reads the items through the two
// functions its owner gives it, and belongs to the thread that created it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/ereignis.h"
#include "base/liste.h"
#include "ui/controls/items/handlerkette.h"
#include "ui/controls/items/wert_hash.h"
#include "ui/core/wert.h"

namespace ostrel::ui {

enum class SelectionMode : std::uint8_t { Single = 0, Multiple = 1, Extended = 2 };
std::string_view NameVon(SelectionMode m) noexcept;

class Auswahlmodell {
 public:
  static constexpr const char* FremderThread = "Das Auswahlmodell gehört dem Thread, der es angelegt hat.";
  // The modifier bits looked at (ModifierKeys' values).
  static constexpr std::uint32_t Steuerung = 2;
  static constexpr std::uint32_t Umschalt = 4;

  using Anzahl = std::function<std::int32_t()>;
  using Element = std::function<Wert(std::int32_t index)>;
  using NochDa = std::function<bool(const Wert& element)>;
  using Ersatz = std::function<std::int32_t()>;
  using Menge = std::unordered_set<Wert, WertHash>;

  Auswahlmodell(Anzahl anzahl, Element element);
  ~Auswahlmodell();
  Auswahlmodell(const Auswahlmodell&) = delete;
  Auswahlmodell& operator=(const Auswahlmodell&) = delete;

  // Nothing on the creating thread; UngueltigeOperation FremderThread elsewhere.
  void Pruefe() const;

  // ----- gestures
  void Klicke(std::int32_t index, std::uint32_t modifikatoren);
  void Navigiere(std::int32_t index, std::uint32_t modifikatoren);
  void Leertaste(std::uint32_t modifikatoren);
  void AlleAuswaehlen();
  void SetzeAktuell(std::int32_t index);

  // ----- programmatic
  void Waehle(const Wert& element, std::int32_t index);
  void Fuege(const Wert& element);
  // All of them in one change: one notification, not one per element (in Single mode
  // the last one is the selection).
  void FuegeAlle(const std::vector<Wert>& elemente);
  void Entferne(const Wert& element);
  void Leere();
  void Verschiebe(std::int32_t start, std::int32_t delta);
  void Bereinige(const NochDa& nochDa, const Ersatz& ersatz);
  void Bereinige(const Liste<Wert>& entfernte, const NochDa& nochDa, const Ersatz& ersatz);

  SelectionMode get_Modus() const;
  void set_Modus(SelectionMode modus);
  std::int32_t get_Aktuell() const { return aktuell_; }
  std::int32_t get_Anker() const { return anker_; }
  std::int32_t get_ZuletztGewaehlt() const { return zuletzt_; }
  void set_Anker(std::int32_t wert) noexcept { anker_ = wert; }
  void set_ZuletztGewaehlt(std::int32_t wert) noexcept { zuletzt_ = wert; }

  // ----- reads (owner thread)
  // The selected items in selection order; valid until the next change.
  const std::vector<Wert>& Gewaehlte();
  bool IstGewaehlt(const Wert& element) const;
  std::int32_t get_GewaehlteAnzahl() const;

  // Raised once per transaction with a net change: (added, removed), each in the
  // order the change was first recorded. Outside the transaction: a handler's
  // exception reaches the caller and undoes nothing.
  [[nodiscard]] Abo add_Geaendert(std::function<void(const Liste<Wert>&, const Liste<Wert>&)> handler) {
    return geaendert_.Abonniere(std::move(handler));
  }


 private:
  template <class F>
  void Aktion(F&& koerper);
  void Nimm(const Wert& element);
  void Lass(const Wert& element);
  void Vermerke(const Wert& element, bool genommen);
  void Verdichte();
  void Zuruecknehmen();
  void Setze(const Wert& element, std::int32_t index);
  void Schalte(const Wert& element, std::int32_t index);
  void Bereich(std::int32_t a, std::int32_t b, bool behalte);
  void Ersetze(const Wert* element, std::int32_t erster, std::int32_t letzter, bool behalte);
  bool Gueltig(std::int32_t index) const;
  void Begrenze(std::int32_t n);
  void WaehleErsatz(const Ersatz& ersatz);

  struct Eintrag {
    Wert element;  // absent for a take that appended to the order list
    bool genommen;
    bool ausAusstehend;
  };
  struct Aenderung {
    std::vector<Wert> hinzu;
    Menge hinzuMenge;
    std::vector<Wert> weg;
    Menge wegMenge;
    std::vector<Eintrag> journal;
  };

  Anzahl anzahl_;
  Element element_;
  SelectionMode modus_ = SelectionMode::Single;
  std::int32_t aktuell_ = -1;
  std::int32_t anker_ = -1;
  std::int32_t zuletzt_ = -1;
  std::int32_t besitzer_;
  Menge gewaehlt_;
  std::vector<Wert> reihe_;
  std::unique_ptr<Menge> ausstehend_;
  std::unique_ptr<Aenderung> aenderung_;
  Handlerkette<const Liste<Wert>&, const Liste<Wert>&> geaendert_;
};

}  // namespace ostrel::ui
