/*
 * Holds accessibility nodes as numbered snapshots and gives their values equality, hashes and
 * printed forms. A node list is built once from a table: an index maps each id to a place, and the
 * nodes lie in blocks in the order of those places. Ersetzt derives the next list by copying only
 * the blocks that hold exchanged nodes and sharing the others. A snapshot joins such a list to a
 * root node and walks it by child ids, while Unterschiede states as flags what changed between two
 * nodes.
 */
#include "ui/automation/barriere_stand.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <stdexcept>
#include <utility>

#include "base/druckform.h"
#include "base/fehler.h"

namespace ostrel::ui {

namespace {

// The position in each of these tables is the numeric value of the enumerator, so names must stay
// in the order of the enum.
constexpr std::array<std::string_view, 7> ereignisNamen = {
    "Neuaufbau", "KinderGeaendert", "Entfernt", "EigenschaftGeaendert", "FokusGeaendert", "LiveGeaendert", "Meldung"};
constexpr std::array<std::string_view, 17> aktionsNamen = {
    "Ausloesen",  "Umschalten",    "Aufklappen", "Zuklappen",    "Waehlen",        "Hinzuwaehlen",
    "Abwaehlen",  "WertSetzen",    "BereichSetzen", "Erhoehen",  "Verringern",     "Blaettern",
    "BlaetternAuf", "Sichtbarmachen", "Fokussieren", "TextWaehlen", "Verschieben"};
// Here and in the next table the position is a bit number rather than a value: bit 0 prints as
// Rolle, bit 3 as Zustand.
constexpr std::array<std::string_view, 13> eigenschaftsNamen = {
    "Rolle",    "Name",    "Hilfetext", "Zustand",  "Wert", "Umschalten", "Klappen",
    "Bereich",  "Bildlauf", "Text",     "Rechteck", "Satz", "Auswahl"};
constexpr std::array<std::string_view, 15> musterNamen = {
    "Ausloesen", "Umschalten", "Klappen",        "Auswahl", "Waehlbar",      "Wert",       "Bereich",    "Text",
    "Bildlauf",  "Gitter",     "Gitterzelle", "Sichtbarmachen", "Tabelle", "Tabellenzelle", "Verschieben"};

// Joins the names of the set bits from the lowest up. With the property names, 9 (bits 0 and 3)
// gives "Rolle, Zustand"; 8201 also has bit 13, which has no name there, so the whole value prints
// as "8201".
template <std::size_t N>
std::string Flaggennamen(std::uint16_t bits, const std::array<std::string_view, N>& namen) {
  if (bits == 0) return "Keine";
  std::string aus;
  std::uint16_t rest = bits;
  for (std::size_t i = 0; i < N; ++i) {
    const auto bit = static_cast<std::uint16_t>(1u << i);
    if (!(bits & bit)) continue;
    if (!aus.empty()) aus += ", ";
    aus += namen[i];
    rest = static_cast<std::uint16_t>(rest & ~bit);
  }
  // A bit without a member name: the platform prints the whole value as a number.
  if (rest != 0) return std::to_string(bits);
  return aus;
}

// Equal values hash equally; every NaN is one value.
std::size_t ZahlHash(double x) noexcept {
  // Only NaN differs from itself. NaNs with different bit patterns could hash differently, so all
  // of them share one fixed value.
  if (x != x) return 0x7ff8'0000'0000'0000ull;
  if (x == 0) return 0;  // -0 == +0
  return std::hash<double>{}(x);
}

// The shifted copies of h make the result depend on order, so the same numbers in other members
// normally give another hash.
void Mische(std::size_t& h, std::size_t wert) noexcept { h ^= wert + 0x9e37'79b9'7f4a'7c15ull + (h << 6) + (h >> 2); }

bool GleichesRechteck(const graphics::Rect& a, const graphics::Rect& b) noexcept {
  return GleicheZahl(a.X, b.X) && GleicheZahl(a.Y, b.Y) && GleicheZahl(a.Width, b.Width) &&
         GleicheZahl(a.Height, b.Height);
}

// Compares the pointers first, which settles shared lists without reading them, and then the
// contents. A null list counts as an empty one, so null equals LeereKennungen() but not a list
// holding 5.
bool GleicheKennungen(const BarriereKennungen& a, const BarriereKennungen& b) noexcept {
  if (a == b) return true;
  if (!a || !b) return (!a || a->empty()) && (!b || b->empty());
  return *a == *b;
}

std::string RechteckText(const graphics::Rect& r) {
  // The platform's rectangle prints its four numbers separated by commas.
  return ZahlText(r.X) + "," + ZahlText(r.Y) + "," + ZahlText(r.Width) + "," + ZahlText(r.Height);
}

}  // namespace

std::string_view NameVon(BarriereEreignisArt art) noexcept {
  const auto i = static_cast<std::size_t>(art);
  // A value beyond the table prints as "?" instead of reading past its end.
  return i < ereignisNamen.size() ? ereignisNamen[i] : std::string_view("?");
}

std::string_view NameVon(BarriereAktion aktion) noexcept {
  const auto i = static_cast<std::size_t>(aktion);
  return i < aktionsNamen.size() ? aktionsNamen[i] : std::string_view("?");
}

std::string_view NameVon(AutomationLiveSetting d) noexcept {
  switch (d) {
    case AutomationLiveSetting::Off: return "Off";
    case AutomationLiveSetting::Polite: return "Polite";
    case AutomationLiveSetting::Assertive: return "Assertive";
  }
  return "?";
}

std::string NamenVon(BarriereEigenschaft e) { return Flaggennamen(static_cast<std::uint16_t>(e), eigenschaftsNamen); }
std::string NamenVon(BarriereMuster m) { return Flaggennamen(static_cast<std::uint16_t>(m), musterNamen); }

// ----- value records

bool operator==(const BarriereBereich& a, const BarriereBereich& b) noexcept {
  return GleicheZahl(a.Wert, b.Wert) && GleicheZahl(a.Minimum, b.Minimum) && GleicheZahl(a.Maximum, b.Maximum) &&
         GleicheZahl(a.KleinerSchritt, b.KleinerSchritt) && GleicheZahl(a.GrosserSchritt, b.GrosserSchritt) &&
         a.NurLesen == b.NurLesen;
}

// Mixes exactly the members that the equality above compares. A member added to one must be added
// to the other, or equal records could hash apart.
std::size_t BarriereBereich::Hash() const noexcept {
  std::size_t h = 0;
  for (double x : {Wert, Minimum, Maximum, KleinerSchritt, GrosserSchritt}) Mische(h, ZahlHash(x));
  Mische(h, NurLesen);
  return h;
}

std::string BarriereBereich::ToString() const {
  return Druckform("BarriereBereich")
      .Feld("Wert", Wert)
      .Feld("Minimum", Minimum)
      .Feld("Maximum", Maximum)
      .Feld("KleinerSchritt", KleinerSchritt)
      .Feld("GrosserSchritt", GrosserSchritt)
      .Feld("NurLesen", NurLesen)
      .Fertig();
}

bool operator==(const BarriereBildlauf& a, const BarriereBildlauf& b) noexcept {
  return GleicheZahl(a.Waagrecht, b.Waagrecht) && GleicheZahl(a.Senkrecht, b.Senkrecht) &&
         GleicheZahl(a.SichtWaagrecht, b.SichtWaagrecht) && GleicheZahl(a.SichtSenkrecht, b.SichtSenkrecht) &&
         a.RolltWaagrecht == b.RolltWaagrecht && a.RolltSenkrecht == b.RolltSenkrecht;
}

std::size_t BarriereBildlauf::Hash() const noexcept {
  std::size_t h = 0;
  for (double x : {Waagrecht, Senkrecht, SichtWaagrecht, SichtSenkrecht}) Mische(h, ZahlHash(x));
  Mische(h, RolltWaagrecht);
  Mische(h, RolltSenkrecht);
  return h;
}

std::string BarriereBildlauf::ToString() const {
  return Druckform("BarriereBildlauf")
      .Feld("Waagrecht", Waagrecht)
      .Feld("Senkrecht", Senkrecht)
      .Feld("SichtWaagrecht", SichtWaagrecht)
      .Feld("SichtSenkrecht", SichtSenkrecht)
      .Feld("RolltWaagrecht", RolltWaagrecht)
      .Feld("RolltSenkrecht", RolltSenkrecht)
      .Fertig();
}

bool operator==(const BarriereText& a, const BarriereText& b) noexcept {
  return a.Laenge == b.Laenge && a.AuswahlAnfang == b.AuswahlAnfang && a.AuswahlLaenge == b.AuswahlLaenge &&
         a.Caret == b.Caret && GleichesRechteck(a.CaretRechteck, b.CaretRechteck);
}

// The caret's rectangle goes in as four separate numbers through ZahlHash, so that -0 and +0 hash
// alike there too.
std::size_t BarriereText::Hash() const noexcept {
  std::size_t h = 0;
  for (std::int32_t x : {Laenge, AuswahlAnfang, AuswahlLaenge, Caret}) Mische(h, std::hash<std::int32_t>{}(x));
  for (double x : {CaretRechteck.X, CaretRechteck.Y, CaretRechteck.Width, CaretRechteck.Height}) Mische(h, ZahlHash(x));
  return h;
}

std::string BarriereText::ToString() const {
  return Druckform("BarriereText")
      .Feld("Laenge", Laenge)
      .Feld("AuswahlAnfang", AuswahlAnfang)
      .Feld("AuswahlLaenge", AuswahlLaenge)
      .Feld("Caret", Caret)
      .Feld("CaretRechteck", RechteckText(CaretRechteck))
      .Fertig();
}

std::size_t BarriereEreignis::Hash() const noexcept {
  std::size_t h = 0;
  Mische(h, static_cast<std::size_t>(Art));
  Mische(h, std::hash<std::int32_t>{}(Id));
  Mische(h, static_cast<std::size_t>(Eigenschaften));
  // Hashes the characters, not the holder. A missing text mixes in a constant of its own, so that
  // it normally hashes apart from an empty one.
  Mische(h, Text ? std::hash<std::u16string>{}(*Text) : 0x5bd1e995u);
  Mische(h, static_cast<std::size_t>(Dringlichkeit));
  return h;
}

std::string BarriereEreignis::ToString() const {
  return Druckform("BarriereEreignis")
      .Feld("Art", Art)
      .Feld("Id", Id)
      .Feld("Eigenschaften", NamenVon(Eigenschaften))
      .Feld("Text", Text)
      .Feld("Dringlichkeit", Dringlichkeit)
      .Fertig();
}

// One empty list for the whole process, made on the first call; holders share it instead of
// allocating their own.
const BarriereKennungen& LeereKennungen() noexcept {
  static const BarriereKennungen leer = std::make_shared<const std::vector<std::int32_t>>();
  return leer;
}

// ----- nodes

AutomationOrientation BarriereKnoten::get_TeilerAusrichtung() const noexcept {
  // A stated orientation wins; otherwise the shape of the box decides. A splitter 4 wide and 300
  // high is Vertical, a square one too, and one without area stays None.
  if (Rolle != AutomationRolle::Teiler) return AutomationOrientation::None;
  if (Ausrichtung != AutomationOrientation::None) return Ausrichtung;
  if (Rechteck.Width > 0 && Rechteck.Height > 0)
    return Rechteck.Width <= Rechteck.Height ? AutomationOrientation::Vertical : AutomationOrientation::Horizontal;
  return AutomationOrientation::None;
}

// Several members share a flag, so a flag names a group to read again rather than one value. Id,
// ElternId and Kinder take no part: two nodes that differ only in their children give Keine.
BarriereEigenschaft BarriereKnoten::Unterschiede(const BarriereKnoten& a, const BarriereKnoten& b) noexcept {
  using E = BarriereEigenschaft;
  E d = E::Keine;
  if (a.Rolle != b.Rolle || a.IstMeldung != b.IstMeldung) d |= E::Rolle;
  if (a.Name != b.Name) d |= E::Name;
  if (a.Hilfetext != b.Hilfetext) d |= E::Hilfetext;
  if (a.Zustand != b.Zustand || a.Geschuetzt != b.Geschuetzt || a.Muster != b.Muster ||
      a.Ausrichtung != b.Ausrichtung || a.Live != b.Live)
    d |= E::Zustand;
  if (a.Wert != b.Wert || a.WertNurLesen != b.WertNurLesen) d |= E::Wert;
  if (a.Umschalten != b.Umschalten) d |= E::Umschalten;
  if (a.Klappen != b.Klappen) d |= E::Klappen;
  if (!(a.Bereich == b.Bereich)) d |= E::Bereich;
  if (!(a.Bildlauf == b.Bildlauf)) d |= E::Bildlauf;
  if (!(a.Text == b.Text)) d |= E::Text;
  if (!GleichesRechteck(a.Rechteck, b.Rechteck)) d |= E::Rechteck;
  if (a.Ebene != b.Ebene || a.PositionImSatz != b.PositionImSatz || a.GroesseDesSatzes != b.GroesseDesSatzes ||
      a.Zeile != b.Zeile || a.Spalte != b.Spalte || a.Gitter != b.Gitter || a.ZeilenAnzahl != b.ZeilenAnzahl ||
      a.SpaltenAnzahl != b.SpaltenAnzahl)
    d |= E::Satz;
  if (a.KannMehrere != b.KannMehrere || a.AuswahlNoetig != b.AuswahlNoetig || a.Behaelter != b.Behaelter ||
      !GleicheKennungen(a.Auswahl, b.Auswahl))
    d |= E::Auswahl;
  return d;
}

// ----- node lists

BarriereKnotenliste::BarriereKnotenliste(const std::unordered_map<std::int32_t, BarriereKnotenPtr>& tabelle) {
  auto v = std::make_shared<Verzeichnis>();
  // The size is a power of two, so that the mask can replace a modulo, and at least twice the
  // number of nodes, so that probing always meets a free place. For 20 nodes it goes 16, 32, 64,
  // and the mask is 63.
  std::size_t n = 16;
  while (n < 2 * tabelle.size()) n *= 2;
  v->plaetze.assign(n, Verzeichnis::Platz{});
  v->maske = n - 1;
  bloecke_.reserve((tabelle.size() + Blockgroesse - 1) / Blockgroesse);
  std::shared_ptr<Block> block;
  std::int32_t stelle = 0;
  for (const auto& [id, knoten] : tabelle) {
    // Id 0 marks a free place in the index; a node carrying it could be overwritten and never
    // found.
    if (id == 0) throw ArgumentFehler("Ein Knoten hat die Kennung 0.", "tabelle");
    std::size_t k = Verzeichnis::Start(id, v->maske);
    while (v->plaetze[k].id != 0) k = (k + 1) & v->maske;
    // Places are numbered in the order in which the nodes enter the blocks. As every block but the
    // last is full, place s lies in block s / Blockgroesse at s % Blockgroesse, which Ersetzt
    // relies on.
    v->plaetze[k] = {id, stelle++};
    if (!block || block->size() == Blockgroesse) {
      if (block) bloecke_.push_back(std::move(block));
      block = std::make_shared<Block>();
      // Reserves only what is left, counted after the full block was pushed. Were Blockgroesse 64,
      // a table of 150 nodes would make blocks of 64, 64 and 22.
      block->reserve(std::min<std::size_t>(Blockgroesse, tabelle.size() - bloecke_.size() * Blockgroesse));
    }
    block->emplace_back(id, knoten);
  }
  // The last block is still open after the loop; an empty table has none.
  if (block) bloecke_.push_back(std::move(block));
  anzahl_ = tabelle.size();
  verzeichnis_ = std::move(v);
}

// The reference points into a block, so it is valid only while some list still holds that block.
const BarriereKnotenPtr& BarriereKnotenliste::at(std::int32_t id) const {
  const Eintrag* e = Platz(id);
  if (!e) throw std::out_of_range("BarriereKnotenliste::at");
  return e->second;
}

// The set of ids does not change, so the copy keeps the index and shares all blocks at first. This
// list is left as it was, also when an exception ends the call midway. If an id occurs twice in
// neu, the later node stays.
BarriereKnotenliste BarriereKnotenliste::Ersetzt(std::span<const BarriereKnotenPtr> neu) const {
  BarriereKnotenliste aus = *this;
  // Each block is copied at most once: the first node that falls into it takes a copy
  // that the later ones write into (a block still shared with this list is not copied yet).
  for (const BarriereKnotenPtr& k : neu) {
    // A null node is treated like an unknown id, and both are refused.
    const std::int32_t s = k ? Stelle(k->Id) : -1;
    if (s < 0) throw ArgumentFehler("Ein ersetzter Knoten steht nicht in der Liste.", "neu");
    const std::size_t b = static_cast<std::size_t>(s) / Blockgroesse;
    if (aus.bloecke_[b] == bloecke_[b]) aus.bloecke_[b] = std::make_shared<Block>(*bloecke_[b]);
    // The block was made here and is not shared yet.
    auto& block = const_cast<Block&>(*aus.bloecke_[b]);
    block[static_cast<std::size_t>(s) % Blockgroesse].second = k;
  }
  return aus;
}

// ----- snapshots

BarriereStand::BarriereStand(const Knotentabelle& knoten, BarriereKnotenPtr wurzel, std::int64_t nummer,
                             std::int32_t fokus, bool gekuerzt)
    : BarriereStand(BarriereKnotenliste(knoten), std::move(wurzel), nummer, fokus, gekuerzt) {}

BarriereStand::BarriereStand(BarriereKnotenliste knoten, BarriereKnotenPtr wurzel, std::int64_t nummer,
                             std::int32_t fokus, bool gekuerzt)
    : knoten_(std::move(knoten)), wurzel_(std::move(wurzel)), nummer_(nummer), fokus_(fokus), gekuerzt_(gekuerzt) {
  // Tests the member, because the parameter has already been moved from.
  if (!wurzel_) throw NullArgumentFehler("wurzel");
}

// Descends from the root into the child that contains the point until none does. The root is the
// answer even for a point outside it, and a node reaching beyond its parent's box is not found
// there, since the descent stops at the parent. The limit on descents ends the walk even if child
// ids formed a cycle.
const BarriereKnoten& BarriereStand::KnotenBei(double x, double y) const noexcept {
  const BarriereKnoten* aktuell = wurzel_.get();
  for (std::int32_t abstiege = 0; abstiege < HoechstensAbstiege; ++abstiege) {
    const BarriereKnoten* getroffen = nullptr;
    const auto& kinder = *aktuell->Kinder;
    // Goes backwards, so that among overlapping siblings the last one wins.
    for (auto it = kinder.rbegin(); it != kinder.rend(); ++it) {
      const BarriereKnoten* k = Finde(*it);
      // A child id without a node in this snapshot is passed over.
      if (k && k->Rechteck.Contains(x, y)) {
        getroffen = k;
        break;
      }
    }
    if (!getroffen) break;
    aktuell = getroffen;
  }
  return *aktuell;
}

// Zero-based place among the parent's child ids: with children 4, 9, 7 the node 7 gives 2. The
// answer is -1 when the parent is not in the snapshot, as well as when it does not list the node.
std::int32_t BarriereStand::StelleImEltern(const BarriereKnoten& knoten) const noexcept {
  const BarriereKnoten* eltern = Finde(knoten.ElternId);
  if (!eltern) return -1;
  const auto& kinder = *eltern->Kinder;
  for (std::size_t i = 0; i < kinder.size(); ++i)
    if (kinder[i] == knoten.Id) return static_cast<std::int32_t>(i);
  return -1;
}

}  // namespace ostrel::ui
