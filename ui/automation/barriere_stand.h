#pragma once
// The vocabulary the accessibility tree of a window and its platform bridges share: the
// immutable snapshot (`BarriereStand`), its nodes, the value records a node embeds, the
// change events of one update and the actions a client may ask for.
//
// A snapshot is built on the UI thread and published whole; nothing in it changes
// afterwards, so readers on any thread take it once and read it without locks.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "graphics/geometrie.h"
#include "ui/automation/provider.h"
#include "ui/core/automation_daten.h"

namespace ostrel::ui {

// Groups of node members, named in events and by BarriereKnoten::Unterschiede.
enum class BarriereEigenschaft : std::uint16_t {
  Keine = 0,
  Rolle = 1,
  Name = 2,
  Hilfetext = 4,
  Zustand = 8,
  Wert = 16,
  Umschalten = 32,
  Klappen = 64,
  Bereich = 128,
  Bildlauf = 256,
  Text = 512,
  Rechteck = 1024,
  Satz = 2048,
  Auswahl = 4096,
};

enum class BarriereEreignisArt : std::uint8_t {
  Neuaufbau = 0,
  KinderGeaendert = 1,
  Entfernt = 2,
  EigenschaftGeaendert = 3,
  FokusGeaendert = 4,
  LiveGeaendert = 5,
  Meldung = 6,
};

// The provider patterns a node offers.
enum class BarriereMuster : std::uint16_t {
  Keine = 0,
  Ausloesen = 1,
  Umschalten = 2,
  Klappen = 4,
  Auswahl = 8,
  Waehlbar = 16,
  Wert = 32,
  Bereich = 64,
  Text = 128,
  Bildlauf = 256,
  Gitter = 512,
  Gitterzelle = 1024,
  Sichtbarmachen = 2048,
  Tabelle = 4096,
  Tabellenzelle = 8192,
  Verschieben = 16384,
};

// What a client may ask for (values 17 and above are never accepted).
enum class BarriereAktion : std::uint8_t {
  Ausloesen = 0,
  Umschalten = 1,
  Aufklappen = 2,
  Zuklappen = 3,
  Waehlen = 4,
  Hinzuwaehlen = 5,
  Abwaehlen = 6,
  WertSetzen = 7,
  BereichSetzen = 8,
  Erhoehen = 9,
  Verringern = 10,
  Blaettern = 11,
  BlaetternAuf = 12,
  Sichtbarmachen = 13,
  Fokussieren = 14,
  TextWaehlen = 15,
  Verschieben = 16,
};

#define OSTREL_BARRIERE_FLAGGEN(T, U)                                                                        \
  constexpr T operator|(T a, T b) noexcept { return static_cast<T>(static_cast<U>(a) | static_cast<U>(b)); } \
  constexpr T operator&(T a, T b) noexcept { return static_cast<T>(static_cast<U>(a) & static_cast<U>(b)); } \
  constexpr T operator~(T a) noexcept { return static_cast<T>(static_cast<U>(~static_cast<U>(a))); }          \
  constexpr T& operator|=(T& a, T b) noexcept { return a = a | b; }                                            \
  constexpr T& operator&=(T& a, T b) noexcept { return a = a & b; }                                            \
  constexpr bool Hat(T menge, T flaggen) noexcept { return (menge & flaggen) == flaggen; }                     \
  constexpr bool HatEines(T menge, T flaggen) noexcept { return static_cast<U>(menge & flaggen) != 0; }
OSTREL_BARRIERE_FLAGGEN(BarriereEigenschaft, std::uint16_t)
OSTREL_BARRIERE_FLAGGEN(BarriereMuster, std::uint16_t)
#undef OSTREL_BARRIERE_FLAGGEN

std::string_view NameVon(BarriereEreignisArt art) noexcept;
std::string_view NameVon(BarriereAktion aktion) noexcept;
std::string_view NameVon(AutomationLiveSetting dringlichkeit) noexcept;
// Flag sets print as their member names joined by ", " ("Keine" for none; a bit
// without a name prints the rest as a number).
std::string NamenVon(BarriereEigenschaft eigenschaften);
std::string NamenVon(BarriereMuster muster);

// Two doubles are the same value when they are equal or both NaN.
constexpr bool GleicheZahl(double a, double b) noexcept { return a == b || (a != a && b != b); }

struct BarriereBereich {
  double Wert = 0;
  double Minimum = 0;
  double Maximum = 0;
  double KleinerSchritt = 0;
  double GrosserSchritt = 0;
  bool NurLesen = false;

  friend bool operator==(const BarriereBereich& a, const BarriereBereich& b) noexcept;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct BarriereBildlauf {
  double Waagrecht = 0;
  double Senkrecht = 0;
  double SichtWaagrecht = 0;
  double SichtSenkrecht = 0;
  bool RolltWaagrecht = false;
  bool RolltSenkrecht = false;

  friend bool operator==(const BarriereBildlauf& a, const BarriereBildlauf& b) noexcept;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct BarriereText {
  std::int32_t Laenge = 0;
  std::int32_t AuswahlAnfang = 0;
  std::int32_t AuswahlLaenge = 0;
  std::int32_t Caret = 0;
  graphics::Rect CaretRechteck;

  friend bool operator==(const BarriereText& a, const BarriereText& b) noexcept;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

struct BarriereEreignis {
  BarriereEreignis() = default;
  BarriereEreignis(BarriereEreignisArt art, std::int32_t id, BarriereEigenschaft eigenschaften = BarriereEigenschaft::Keine,
                   std::optional<std::u16string> text = std::nullopt,
                   AutomationLiveSetting dringlichkeit = AutomationLiveSetting::Off)
      : Art(art), Id(id), Eigenschaften(eigenschaften), Text(std::move(text)), Dringlichkeit(dringlichkeit) {}

  BarriereEreignisArt Art = BarriereEreignisArt::Neuaufbau;
  std::int32_t Id = 0;
  BarriereEigenschaft Eigenschaften = BarriereEigenschaft::Keine;
  std::optional<std::u16string> Text;  // absent unless the kind speaks
  AutomationLiveSetting Dringlichkeit = AutomationLiveSetting::Off;

  friend bool operator==(const BarriereEreignis&, const BarriereEreignis&) = default;
  std::size_t Hash() const noexcept;
  std::string ToString() const;
};

using BarriereKennungen = std::shared_ptr<const std::vector<std::int32_t>>;
// The one empty id array every node without children or selection shares.
const BarriereKennungen& LeereKennungen() noexcept;

// One node; its members are set while the builder makes it and never change after
// the snapshot is published.
class BarriereKnoten {
 public:
  std::int32_t Id = 0;
  std::int32_t ElternId = 0;
  BarriereKennungen Kinder = LeereKennungen();
  AutomationRolle Rolle = AutomationRolle::Keine;
  bool IstMeldung = false;
  std::u16string Name;
  std::u16string Hilfetext;
  AutomationZustand Zustand = AutomationZustand::Keiner;
  BarriereMuster Muster = BarriereMuster::Keine;
  bool Geschuetzt = false;
  AutomationLiveSetting Live = AutomationLiveSetting::Off;
  AutomationOrientation Ausrichtung = AutomationOrientation::None;
  std::u16string Wert;
  bool WertNurLesen = false;
  ToggleState Umschalten = ToggleState::Off;
  ExpandCollapseState Klappen = ExpandCollapseState::Collapsed;
  BarriereBereich Bereich;
  BarriereBildlauf Bildlauf;
  BarriereText Text;
  graphics::Rect Rechteck;
  std::int32_t Ebene = 0;
  std::int32_t PositionImSatz = 0;
  std::int32_t GroesseDesSatzes = 0;
  std::int32_t Zeile = -1;
  std::int32_t Spalte = -1;
  std::int32_t Gitter = 0;
  std::int32_t ZeilenAnzahl = 0;
  std::int32_t SpaltenAnzahl = 0;
  bool KannMehrere = false;
  bool AuswahlNoetig = false;
  std::int32_t Behaelter = 0;
  BarriereKennungen Auswahl = LeereKennungen();

  // A splitter's orientation: what its peer reports, else from its shape (a tall one
  // is vertical); None for every other role.
  AutomationOrientation get_TeilerAusrichtung() const noexcept;
  // The groups in which two nodes of one id differ (children and parent not compared).
  static BarriereEigenschaft Unterschiede(const BarriereKnoten& neu, const BarriereKnoten& alt) noexcept;
};

using BarriereKnotenPtr = std::shared_ptr<const BarriereKnoten>;

// The nodes of a snapshot by id, enumerated in the order of the hash table they were
// taken from (the order of a batch's events). The entries sit in blocks behind shared
// references beside one shared index of id to place, so a snapshot that only replaces
// nodes shares the index and every block it does not touch with the one before: one
// changed node costs a copy of one block, not of the table.
class BarriereKnotenliste {
 public:
  using Eintrag = std::pair<const std::int32_t, BarriereKnotenPtr>;
  using Block = std::vector<Eintrag>;
  static constexpr std::size_t Blockgroesse = 64;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Eintrag;
    using difference_type = std::ptrdiff_t;
    using pointer = const Eintrag*;
    using reference = const Eintrag&;
    const_iterator() = default;
    reference operator*() const noexcept { return (*block_[0])[stelle_]; }
    pointer operator->() const noexcept { return &**this; }
    const_iterator& operator++() noexcept {
      if (++stelle_ == block_[0]->size()) {
        ++block_;
        stelle_ = 0;
      }
      return *this;
    }
    const_iterator operator++(int) noexcept {
      const_iterator alt = *this;
      ++*this;
      return alt;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept {
      return a.block_ == b.block_ && a.stelle_ == b.stelle_;
    }

   private:
    friend class BarriereKnotenliste;
    const_iterator(const std::shared_ptr<const Block>* block, std::size_t stelle) noexcept
        : block_(block), stelle_(stelle) {}
    const std::shared_ptr<const Block>* block_ = nullptr;
    std::size_t stelle_ = 0;
  };
  using iterator = const_iterator;

  BarriereKnotenliste() = default;
  // The entries of a table in its enumeration order.
  explicit BarriereKnotenliste(const std::unordered_map<std::int32_t, BarriereKnotenPtr>& tabelle);

  std::size_t size() const noexcept { return anzahl_; }
  bool empty() const noexcept { return anzahl_ == 0; }
  const_iterator begin() const noexcept { return {bloecke_.data(), 0}; }
  const_iterator end() const noexcept { return {bloecke_.data() + bloecke_.size(), 0}; }
  // The entry of an id, or null.
  const Eintrag* Platz(std::int32_t id) const noexcept {
    const std::int32_t s = Stelle(id);
    return s < 0 ? nullptr : &(*bloecke_[static_cast<std::size_t>(s) / Blockgroesse])[static_cast<std::size_t>(s) % Blockgroesse];
  }
  bool contains(std::int32_t id) const noexcept { return Stelle(id) >= 0; }
  // An id that is not in the list: std::out_of_range.
  const BarriereKnotenPtr& at(std::int32_t id) const;

  // The same ids in the same order (the other list was made from this one's index).
  bool GleicheOrdnung(const BarriereKnotenliste& andere) const noexcept { return verzeichnis_ == andere.verzeichnis_; }
  // This list with the given nodes in place of the entries of their ids; a node whose
  // id is not in the list: ArgumentFehler.
  BarriereKnotenliste Ersetzt(std::span<const BarriereKnotenPtr> neu) const;
  // A list in this one's order with the node `knoten(id)` for every id, sharing each
  // block whose nodes are all this list's.
  template <class F>
  BarriereKnotenliste InGleicherOrdnung(F&& knoten) const {
    BarriereKnotenliste aus;
    aus.verzeichnis_ = verzeichnis_;
    aus.anzahl_ = anzahl_;
    aus.bloecke_.reserve(bloecke_.size());
    for (const std::shared_ptr<const Block>& block : bloecke_) {
      std::size_t n = 0;
      for (; n < block->size(); ++n)
        if (knoten((*block)[n].first).get() != (*block)[n].second.get()) break;
      if (n == block->size()) {
        aus.bloecke_.push_back(block);
        continue;
      }
      auto neu = std::make_shared<Block>();
      neu->reserve(block->size());
      for (const Eintrag& e : *block) neu->emplace_back(e.first, knoten(e.first));
      aus.bloecke_.push_back(std::move(neu));
    }
    return aus;
  }
  // For lists in the same order: f(entry here, entry there) for every place whose node
  // is another object in the two, in the enumeration order.
  template <class F>
  void FuerVerschiedene(const BarriereKnotenliste& andere, F&& f) const {
    for (std::size_t b = 0; b < bloecke_.size(); ++b) {
      const Block& hier = *bloecke_[b];
      const Block& dort = *andere.bloecke_[b];
      if (&hier == &dort) continue;
      for (std::size_t n = 0; n < hier.size(); ++n)
        if (hier[n].second != dort[n].second) f(hier[n], dort[n]);
    }
  }

 private:
  struct Verzeichnis {
    struct Platz {
      std::int32_t id = 0;
      std::int32_t stelle = -1;
    };
    std::vector<Platz> plaetze;  // open addressing, at most half full; ids are never 0
    std::size_t maske = 0;
    // Ids are handed out in order and mostly read in that order: the id itself as the
    // place keeps a walk's probes on neighbouring lines instead of scattering them.
    static std::size_t Start(std::int32_t id, std::size_t maske) noexcept { return static_cast<std::uint32_t>(id) & maske; }
  };
  std::int32_t Stelle(std::int32_t id) const noexcept {
    if (!verzeichnis_ || id == 0) return -1;
    const Verzeichnis& v = *verzeichnis_;
    for (std::size_t k = Verzeichnis::Start(id, v.maske);; k = (k + 1) & v.maske) {
      if (v.plaetze[k].id == id) return v.plaetze[k].stelle;
      if (v.plaetze[k].id == 0) return -1;
    }
  }

  std::shared_ptr<const Verzeichnis> verzeichnis_;
  std::vector<std::shared_ptr<const Block>> bloecke_;
  std::size_t anzahl_ = 0;
};

class BarriereStand {
 public:
  static constexpr std::int32_t HoechstensKnoten = 10'000;
  static constexpr std::int32_t HoechstensAbstiege = 256;

  using Knotentabelle = std::unordered_map<std::int32_t, BarriereKnotenPtr>;

  // Null root: NullArgumentFehler "wurzel".
  BarriereStand(const Knotentabelle& knoten, BarriereKnotenPtr wurzel, std::int64_t nummer, std::int32_t fokus,
                bool gekuerzt);
  BarriereStand(BarriereKnotenliste knoten, BarriereKnotenPtr wurzel, std::int64_t nummer, std::int32_t fokus,
                bool gekuerzt);

  const BarriereKnotenliste& get_Knoten() const noexcept { return knoten_; }
  const BarriereKnoten& get_Wurzel() const noexcept { return *wurzel_; }
  const BarriereKnotenPtr& get_WurzelPtr() const noexcept { return wurzel_; }
  std::int64_t get_Nummer() const noexcept { return nummer_; }
  std::int32_t get_Fokus() const noexcept { return fokus_; }
  bool get_Gekuerzt() const noexcept { return gekuerzt_; }

  // The node of an id, or null.
  const BarriereKnoten* Finde(std::int32_t id) const noexcept {
    const BarriereKnotenliste::Eintrag* e = knoten_.Platz(id);
    return e ? e->second.get() : nullptr;
  }
  // The deepest node under a point in window-root coordinates (later siblings win);
  // the root when no child holds it. Never null.
  const BarriereKnoten& KnotenBei(double x, double y) const noexcept;
  // The node's index in its parent's children, or -1.
  std::int32_t StelleImEltern(const BarriereKnoten& knoten) const noexcept;

 private:
  BarriereKnotenliste knoten_;
  BarriereKnotenPtr wurzel_;
  std::int64_t nummer_;
  std::int32_t fokus_;
  bool gekuerzt_;
};

using BarriereStandPtr = std::shared_ptr<const BarriereStand>;

// A subscriber of an update's events: the new snapshot and a view into the tree's
// reused event buffer, valid only during the call (copy what is needed later).
using BarriereEreignisse = std::function<void(const BarriereStandPtr&, std::span<const BarriereEreignis>)>;

}  // namespace ostrel::ui
