// Building one snapshot from the window's automation peers: visible elements whose peer
// names a role become nodes, the rest are transparent, overlay entries hang from the
// node of the element that opened them, every peer read goes through one guard, and
// the tree stops at 10,000 nodes or 256 levels.
//
// A build after reported changes walks the same way but reads again only the peers of
// nodes whose element reported a change, of peers that answer from more than their
// element's own state and report nothing of it (kept short in `Gemeldet`), of roles whose node depends on other
// elements, and of peers that failed last time; every other node is the last
// snapshot's, its parent, children and rectangle brought up to date (a new node only
// when one of them moved). When nothing differs, nothing is published.
#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <span>
#include <typeinfo>
#include <utility>

#include "base/fehler.h"
#include "ui/automation/automation_peer.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/core/signal_args.h"
#include "ui/hosts/barrierebaum.h"
#include "ui/hosts/barrierebaum_intern.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"
#include "ui/input/overlay_ebene.h"

namespace ostrel::ui {

namespace {

using Innen = Barrierebaum::Innen;
using KnotenTabelle = BarriereStand::Knotentabelle;
using M = BarriereMuster;

constexpr std::int32_t HoechstensKnoten = BarriereStand::HoechstensKnoten;

struct Bau {
  Innen& i;
  Arbeitstabelle& tabelle;
  const BarriereStand* alt;  // the last snapshot, or null
  bool allesLesen;

  const BarriereKnotenPtr* Alter(std::int32_t id) const {
    if (!alt) return nullptr;
    const BarriereKnotenliste::Eintrag* e = alt->get_Knoten().Platz(id);
    return e ? &e->second : nullptr;
  }

  // Peers that answer only from their element's automation data and properties, each
  // of which reports its change, and run no code of their own: they answer in one call.
  // The exact class counts (a derived peer may read more), and not every peer class
  // names its own type, so this asks the language's type identity; the controls' peers
  // sit above and name theirs through the seam.
  static bool Einfach(const AutomationPeer& p) noexcept {
    const std::type_info& t = typeid(p);
    return t == typeid(UIElementAutomationPeer) || (Peernaht::NurAusDaten && Peernaht::NurAusDaten(p));
  }
  // Those and the peers whose other state reports its changes too (the scroll viewer's
  // offsets, extent and viewport through its ScrollChanged, the text box's text,
  // selection and caret through its own events, a list's selection, items and scroll
  // position); every other peer class may read other elements or state that reports
  // nothing (an item's place and its list's count).
  static bool Gemeldet(const AutomationPeer& p) noexcept {
    const std::type_info& t = typeid(p);
    return Einfach(p) || t == typeid(ScrollViewerAutomationPeer) || (Peernaht::Gemeldet && Peernaht::Gemeldet(p));
  }
  // Roles whose node depends on other elements: a column header's children on its
  // name, an image's presence on its name. A node whose read took something of another
  // object that reports nothing to it (a field's label's name, a tooltip's content;
  // noted while it is read, in `i.fremd`) is read on every update too.
  static bool HaengtAb(AutomationRolle r) noexcept {
    return r == AutomationRolle::Spaltenkopf || r == AutomationRolle::Bild;
  }
  bool Fluechtig(std::int32_t id) const noexcept {
    return std::binary_search(i.fluechtig.begin(), i.fluechtig.end(), id);
  }
  // A tooltip object's content changes without its owner.
  void PruefeQuickInfo(const UIElement& element) {
    if (Peernaht::HatQuickInfoObjekt && Peernaht::HatQuickInfoObjekt(element)) i.fremd = true;
  }
  bool Notiert(std::int32_t id) const noexcept {
    return id && std::binary_search(i.beruehrtBau.begin(), i.beruehrtBau.end(), id);
  }
  // A field that asked for its label is read again at every walk: a walk follows a
  // change of shape, which may give it another label.
  bool Wiederverwendbar(const AutomationPeer& p, std::int32_t id, AutomationRolle rolle,
                        const BarriereKnoten* vorher) const {
    return !allesLesen && vorher && vorher->Rolle == rolle && !HaengtAb(rolle) && Gemeldet(p) &&
           !Fluechtig(id) && !Notiert(id) && !Notiert(vorher->Behaelter) && !Notiert(vorher->Gitter) &&
           !std::binary_search(i.beschriftet.begin(), i.beschriftet.end(), id) && !i.gescheitertVorher.contains(id);
  }
  // What the node depends on beyond its element: its selection container and grid, and
  // the label it was named after.
  void NimmAbhaengige(std::int32_t id, const BarriereKnoten& k) {
    if (k.Behaelter) i.abhaengigBau.emplace_back(k.Behaelter, id);
    if (k.Gitter && k.Gitter != k.Behaelter) i.abhaengigBau.emplace_back(k.Gitter, id);
    if (!i.fragteBeschriftung) return;
    i.beschriftetBau.push_back(id);
    // Without a label element the text came from the field itself or there was none;
    // only a change of shape can give it one.
    if (i.beschriftung)
      i.beschriftungen.emplace_back(id, const_cast<UIElement*>(i.beschriftung)->weak_from_this());
  }

  static bool Gleich(const BarriereKnoten& a, const BarriereKnoten& b) noexcept {
    return a.Id == b.Id && a.ElternId == b.ElternId && (a.Kinder == b.Kinder || *a.Kinder == *b.Kinder) &&
           BarriereKnoten::Unterschiede(a, b) == BarriereEigenschaft::Keine;
  }

  // The ids appended to the child list since l, sharing the last node's array when equal.
  BarriereKennungen Kinderfeld(std::size_t l, const BarriereKnoten* vorher) const {
    const auto anfang = i.kinderliste.begin() + static_cast<std::ptrdiff_t>(l);
    if (anfang == i.kinderliste.end()) return LeereKennungen();
    if (vorher && std::equal(anfang, i.kinderliste.end(), vorher->Kinder->begin(), vorher->Kinder->end()))
      return vorher->Kinder;
    return std::make_shared<const std::vector<std::int32_t>>(anfang, i.kinderliste.end());
  }

  static bool GleicheLage(const UIElement& element, const BarriereKnoten& vorher) noexcept {
    const graphics::Rect r = ImFenster(element, 0, 0, element.get_Lage().Width, element.get_Lage().Height);
    const graphics::Rect& a = vorher.Rechteck;
    return a.X == r.X && a.Y == r.Y && a.Width == r.Width && a.Height == r.Height;
  }

  // The last snapshot's node with its place brought up to date.
  BarriereKnotenPtr Angepasst(const BarriereKnotenPtr& vorher, const UIElement& element, std::int32_t eltern,
                              BarriereKennungen kinder) {
    const graphics::Rect r = ImFenster(element, 0, 0, element.get_Lage().Width, element.get_Lage().Height);
    const graphics::Rect& a = vorher->Rechteck;
    if (vorher->ElternId == eltern && vorher->Kinder == kinder && a.X == r.X && a.Y == r.Y && a.Width == r.Width &&
        a.Height == r.Height)
      return vorher;
    auto k = std::make_shared<BarriereKnoten>(*vorher);
    k->ElternId = eltern;
    k->Kinder = std::move(kinder);
    k->Rechteck = r;
    return k;
  }

  void Nimm(std::int32_t id, BarriereKnotenPtr knoten, std::shared_ptr<AutomationPeer> peer) {
    Arbeitstabelle::Platz& platz = tabelle.Setze(id);
    platz.knoten = std::move(knoten);
    platz.peer = std::move(peer);
    i.folge.push_back(id);
  }

  template <class T, class F>
  T Sicher(const AutomationPeer& p, F&& lies, T standard) {
    try {
      return lies();
    } catch (...) {
      const std::int32_t id = p.get_Id();
      if (i.gescheitertVorher.contains(id) || i.gescheitertJetzt.contains(id) ||
          SignalArgs::MeldeAusnahme(std::current_exception())) {
        i.gescheitertJetzt.insert(id);
        return standard;
      }
      throw;
    }
  }

  std::shared_ptr<AutomationPeer> Peer(UIElement& element) {
    if (const auto& p = element.get_AutomationPeer()) return p;
    Halte();
    try {
      return UIElementAutomationPeer::CreatePeerForElement(&element);
    } catch (...) {
      if (i.elementeVorher.contains(&element) || i.elementeJetzt.contains(&element) ||
          SignalArgs::MeldeAusnahme(std::current_exception())) {
        i.elementeJetzt.insert(&element);
        return nullptr;
      }
      throw;
    }
  }

  static const AutomationDaten* Daten(const UIElement& e) noexcept { return AutomationDaten::Finde(e); }
  static std::u16string DatenName(const UIElement& e) {
    const auto* d = Daten(e);
    return d ? d->get_Name() : std::u16string();
  }
  static std::u16string DatenHilfe(const UIElement& e) {
    const auto* d = Daten(e);
    return d ? d->get_Hilfetext() : std::u16string();
  }

  AutomationRolle Rolle(AutomationPeer& p, const UIElement& e) {
    if (!Einfach(p)) Halte();
    const auto* d = Daten(e);
    return Sicher(p, [&] { return p.GetRolle(); }, d ? d->get_Rolle() : AutomationRolle::Keine);
  }

  std::u16string Name(AutomationPeer& p, const UIElement& e) {
    return Sicher(p, [&] { return p.GetName(); }, DatenName(e));
  }

  // The visuals being visited, from the outermost: a peer that may run code of its own
  // (any but the stable ones, or one being made) could remove them, so before it runs
  // every one of them not held yet is held by a shared reference until the walk leaves
  // it. A walk through stable peers alone takes no reference.
  struct Besuch {
    Innen& i;
    Besuch(Innen& innen, Visual& v) : i(innen) { i.pfad.push_back(&v); }
    ~Besuch() {
      i.pfad.pop_back();
      if (i.gehalten.size() > i.pfad.size()) i.gehalten.pop_back();
    }
    Besuch(const Besuch&) = delete;
    Besuch& operator=(const Besuch&) = delete;
  };
  void Halte() {
    while (i.gehalten.size() < i.pfad.size()) i.gehalten.push_back(i.pfad[i.gehalten.size()]->weak_from_this().lock());
  }

  void SammleKinder(Visual& element, std::int32_t eltern, std::int32_t tiefe) {
    // The walk waits on memory: each child's first read (its visibility bits, kind,
    // child count and place, which lie together) is asked for before the first child is
    // visited, so the siblings' misses overlap instead of following one another.
    const std::int32_t zahl = element.get_Kinderzahl();
    for (std::int32_t k = 0; k < zahl; ++k)
      if (const Visual* kind = element.GetVisualChild(k)) {
        const char* lage = reinterpret_cast<const char*>(&kind->get_Lage());
        __builtin_prefetch(lage - 32);
        __builtin_prefetch(lage);
      }
    // Read the count every time: a peer's read may remove children mid-build.
    for (std::int32_t k = 0; k < element.get_Kinderzahl(); ++k) {
      Visual* kind = element.GetVisualChild(k);
      if (!kind) continue;
      const Besuch besuch(i, *kind);
      Sammle(*kind, eltern, tiefe);
    }
  }

  void Sammle(Visual& v, std::int32_t eltern, std::int32_t tiefe) {
    if (v.get_Sichtbarkeit() != Visibility::Visible) return;
    if (tiefe >= Barrierebaum::HoechstensEbenen || i.knotenzahl >= HoechstensKnoten) {
      i.gekuerzt = true;
      return;
    }
    if (v.get_IstElement()) {
      auto& element = static_cast<UIElement&>(v);
      // Most elements are transparent: their peer is asked its role without a reference
      // count (the element holds it, and the path holds the element while a peer runs
      // code of its own); a node takes the reference.
      std::shared_ptr<AutomationPeer> p;
      AutomationPeer* roh = element.get_AutomationPeer().get();
      if (!roh) {
        p = Peer(element);
        roh = p.get();
      }
      const AutomationRolle rolle = roh ? Rolle(*roh, element) : AutomationRolle::Keine;
      if (roh && rolle != AutomationRolle::Keine) {
        if (!p) p = element.get_AutomationPeer();
        if (!p) return SammleKinder(v, eltern, tiefe + 1);
        ++i.knotenzahl;
        const std::int32_t id = p->get_Id();
        const std::size_t l = i.kinderliste.size();
        SammleKinder(element, id, tiefe + 1);
        const BarriereKnotenPtr* vorher = Alter(id);
        const BarriereKnoten* v0 = vorher ? vorher->get() : nullptr;
        std::optional<std::u16string> name;
        if (rolle == AutomationRolle::Spaltenkopf) {
          name = Barrierebaum::Begrenze(Name(*p, element), Barrierebaum::NamensLaenge);
          if (i.kinderliste.size() > l) OhneKopftext(l, *name);
        }
        if (rolle == AutomationRolle::Tabelle || rolle == AutomationRolle::Tabellenzeile) OrdneNachLage(l);
        BarriereKennungen kinder = Kinderfeld(l, v0);
        i.kinderliste.resize(l);
        if (rolle == AutomationRolle::Bild && kinder->empty() && Name(*p, element).empty()) {
          --i.knotenzahl;
          return;
        }
        BarriereKnotenPtr knoten;
        i.fremd = false;
        i.fragteBeschriftung = false;
        i.beschriftung = nullptr;
        // A text's caret rectangle is in window coordinates: a text node that moved is read again.
        if (Wiederverwendbar(*p, id, rolle, v0) && (!Hat(v0->Muster, M::Text) || GleicheLage(element, *v0))) {
          knoten = Angepasst(*vorher, element, eltern, std::move(kinder));
        } else {
          knoten = Knoten(*p, element, rolle, eltern, std::move(kinder), std::move(name), vorher);
        }
        if (HaengtAb(rolle) || !Gemeldet(*p) || i.fremd) i.fluechtigBau.push_back(id);
        NimmAbhaengige(id, *knoten);
        Nimm(id, std::move(knoten), std::move(p));
        i.kinderliste.push_back(id);
        return;
      }
    }
    SammleKinder(v, eltern, tiefe + 1);
  }

  // Drops the plain text children that only repeat a column header's name.
  void OhneKopftext(std::size_t l, const std::u16string& name) {
    auto aus = i.kinderliste.begin() + static_cast<std::ptrdiff_t>(l);
    for (auto it = aus; it != i.kinderliste.end(); ++it) {
      const std::int32_t id = *it;
      const Arbeitstabelle::Platz* platz = tabelle.Finde(id);
      if (platz && platz->knoten->Rolle == AutomationRolle::Text && platz->knoten->Kinder->empty() &&
          platz->knoten->Name == name) {
        tabelle.Entferne(id);
        i.folge.push_back(-id);
        --i.knotenzahl;
        continue;
      }
      *aus++ = id;
    }
    i.kinderliste.erase(aus, i.kinderliste.end());
  }

  // Sorts the children that have a key into the places the keyed children held.
  template <class Schluessel>
  void OrdneStellen(std::span<std::int32_t> kinder, Schluessel&& schluessel) {
    auto& stellen = i.stellen;
    stellen.clear();
    for (std::size_t n = 0; n < kinder.size(); ++n) {
      const Arbeitstabelle::Platz* platz = tabelle.Finde(kinder[n]);
      if (!platz) continue;
      const std::int64_t s = schluessel(*platz->knoten);
      if (s >= 0) stellen.emplace_back(n, s);
    }
    if (stellen.size() < 2) return;
    bool geordnet = true;
    for (std::size_t n = 1; n < stellen.size() && geordnet; ++n) geordnet = stellen[n - 1].second <= stellen[n].second;
    if (geordnet) return;
    auto& sortiert = i.sortiert;
    sortiert.clear();
    for (const auto& [n, s] : stellen) sortiert.emplace_back(s, kinder[n]);
    std::stable_sort(sortiert.begin(), sortiert.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n = 0; n < stellen.size(); ++n) kinder[stellen[n].first] = sortiert[n].second;
  }

  // In place, on the ids appended to the child list since l.
  void OrdneNachLage(std::size_t l) {
    if (i.kinderliste.size() < l + 2) return;
    const std::span<std::int32_t> kinder(i.kinderliste.data() + l, i.kinderliste.size() - l);
    OrdneStellen(kinder, [](const BarriereKnoten& k) -> std::int64_t {
      if (k.Zeile < 0) return -1;
      return (static_cast<std::int64_t>(k.Zeile) << 32) | static_cast<std::int64_t>(std::max(k.Spalte, 0));
    });
    OrdneStellen(kinder, [](const BarriereKnoten& k) -> std::int64_t {
      return k.Rolle == AutomationRolle::Spaltenkopf ? k.PositionImSatz : -1;
    });
    OrdneStellen(kinder, [](const BarriereKnoten& k) -> std::int64_t {
      return k.Rolle == AutomationRolle::Tabellenzeile ? k.PositionImSatz : -1;
    });
  }

  static graphics::Rect ImFenster(const Visual& v, double x, double y, double w, double h) {
    if (x == 0 && y == 0 && w == 0 && h == 0) return {};
    const graphics::Rect r = Visual::Transformiere(v.get_LokalZuWurzel(), graphics::Rect{x, y, w, h});
    if (std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.Width) && std::isfinite(r.Height)) return r;
    return {};
  }

  static BarriereText LiesText(UIElement& element, ITextProvider& t) {
    BarriereText aus;
    aus.Laenge = t.get_TextLength();
    aus.AuswahlAnfang = t.get_SelectionStart();
    aus.AuswahlLaenge = t.get_SelectionLength();
    aus.Caret = t.get_Caret();
    const graphics::Rect zeichen = t.ZeichenRechteck(std::max(0, aus.Caret - 1));
    aus.CaretRechteck = ImFenster(element, zeichen.X, zeichen.Y, zeichen.Width, zeichen.Height);
    return aus;
  }

  static std::int32_t KennungVon(const UIElement* e) noexcept {
    if (!e) return 0;
    const auto& p = e->get_AutomationPeer();
    return p ? p->get_Id() : 0;
  }

  static BarriereKennungen Kennungen(const std::vector<UIElement*>& gewaehlt) {
    const std::size_t n = std::min<std::size_t>(gewaehlt.size(), Barrierebaum::HoechstensGewaehlte);
    std::vector<std::int32_t> ids;
    ids.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
      if (const std::int32_t id = KennungVon(gewaehlt[k])) ids.push_back(id);
    if (ids.empty()) return LeereKennungen();
    ids.shrink_to_fit();
    return std::make_shared<const std::vector<std::int32_t>>(std::move(ids));
  }

  static bool Bedienbar(BarriereMuster m, AutomationZustand z) noexcept {
    return (static_cast<std::uint16_t>(m) & 0x2FF) != 0 || Hat(z, AutomationZustand::Fokussierbar);
  }

  static bool BrauchtBeschriftung(AutomationRolle r) noexcept {
    using R = AutomationRolle;
    return r == R::Eingabefeld || r == R::Schieberegler || r == R::Kombinationsfeld || r == R::Drehfeld ||
           r == R::Kennwortfeld || r == R::Datumsfeld || r == R::Suchfeld;
  }

  template <class T>
  T* Muster(AutomationPeer& p, PatternInterface art) {
    return Sicher<T*>(p, [&] { return ui::Muster<T>(p.GetPattern(art)); }, nullptr);
  }

  // The node of a peer as the last snapshot holds it when it reads the same, else a new one.
  BarriereKnotenPtr Knoten(AutomationPeer& p, UIElement& element, AutomationRolle rolle, std::int32_t eltern,
                           BarriereKennungen kinder, std::optional<std::u16string> gegeben,
                           const BarriereKnotenPtr* vorher) {
    const BarriereKnoten& k = Lies(p, element, rolle, eltern, std::move(kinder), std::move(gegeben));
    if (vorher && Gleich(k, **vorher)) return *vorher;
    return std::make_shared<const BarriereKnoten>(k);
  }

  static M MusterVon(const PeerAntwort& a) noexcept {
    using P = PatternInterface;
    static constexpr std::pair<P, M> Paare[] = {
        {P::Invoke, M::Ausloesen},          {P::Toggle, M::Umschalten},     {P::ExpandCollapse, M::Klappen},
        {P::Selection, M::Auswahl},         {P::SelectionItem, M::Waehlbar}, {P::Value, M::Wert},
        {P::RangeValue, M::Bereich},        {P::Text, M::Text},             {P::Scroll, M::Bildlauf},
        {P::Grid, M::Gitter},               {P::GridItem, M::Gitterzelle},  {P::ScrollItem, M::Sichtbarmachen},
        {P::Table, M::Tabelle},             {P::TableItem, M::Tabellenzelle}, {P::Transform, M::Verschieben}};
    M m = M::Keine;
    for (const auto& [art, flagge] : Paare)
      if (a.MusterFuer(art)) m |= flagge;
    return m;
  }

  // In place, as Barrierebaum::Begrenze.
  static void Kuerze(std::u16string& text, std::size_t max) {
    if (text.size() > max) text = Barrierebaum::Begrenze(text, max);
  }

  // The name and help text of a node from what its peer answered.
  void Namen(BarriereKnoten& k, UIElement& element, AutomationRolle rolle, std::u16string& name,
             std::u16string& hilfe) {
    PruefeQuickInfo(element);
    if (name.empty() && BrauchtBeschriftung(rolle)) {
      const UIElement* quelle = nullptr;
      name = Barrierebaum::Begrenze(
          Peernaht::Beschriftung ? Peernaht::Beschriftung(element, quelle) : std::u16string(),
          Barrierebaum::NamensLaenge);
      i.fragteBeschriftung = true;
      i.beschriftung = quelle;
    }
    if (name.empty() && !hilfe.empty() && Bedienbar(k.Muster, k.Zustand)) std::swap(name, hilfe);
    k.Name.swap(name);
    k.Hilfetext.swap(hilfe);
  }

  // Reads the node into the kept draft: a peer that answers from its element alone in
  // one call (its patterns are at most the action ones), any other slot by slot, each
  // read behind the guard.
  const BarriereKnoten& Lies(AutomationPeer& p, UIElement& element, AutomationRolle rolle, std::int32_t eltern,
                             BarriereKennungen kinder, std::optional<std::u16string> gegeben) {
    BarriereKnoten& k = i.entwurf;
    if (Einfach(p)) {
      PeerAntwort& a = i.antwort;
      const bool gelesen = Sicher(
          p,
          [&] {
            p.Beantworte(a);
            return true;
          },
          false);
      if (!gelesen) {
        const AutomationDaten* d = Daten(element);
        a = PeerAntwort{};
        if (d) {
          a.Name = d->get_Name();
          a.Hilfetext = d->get_Hilfetext();
          a.Zustand = d->get_Zustand();
          a.Live = d->get_LiveSetting();
        }
        a.Rechteck = AutomationPeer::Lage(element);
      }
      k.Geschuetzt = false;
      k.Muster = MusterVon(a);
      k.Zustand = a.Zustand;
      if (gegeben) a.Name = std::move(*gegeben);
      else Kuerze(a.Name, Barrierebaum::NamensLaenge);
      Kuerze(a.Hilfetext, Barrierebaum::NamensLaenge);
      Namen(k, element, rolle, a.Name, a.Hilfetext);
      k.Live = a.Live;
      k.Ausrichtung = rolle == AutomationRolle::Teiler ? a.Ausrichtung : AutomationOrientation::None;
      k.Wert.clear();
      k.WertNurLesen = false;
      if (a.MusterFuer(PatternInterface::Value)) {
        k.Wert = a.Wert;
        Kuerze(k.Wert, Barrierebaum::WertLaenge);
        k.WertNurLesen = a.WertNurLesen;
      }
      k.Umschalten = a.MusterFuer(PatternInterface::Toggle) ? a.Umschalten : ToggleState::Off;
      k.Klappen = a.MusterFuer(PatternInterface::ExpandCollapse) ? a.Klappen : ExpandCollapseState::LeafNode;
      k.Bereich = {};
      k.Bildlauf = {};
      k.Text = {};
      k.Ebene = 0;
      k.PositionImSatz = std::max(0, a.PositionImSatz);
      k.GroesseDesSatzes = std::max(0, a.GroesseDesSatzes);
      k.Zeile = -1;
      k.Spalte = -1;
      k.Gitter = 0;
      k.ZeilenAnzahl = 0;
      k.SpaltenAnzahl = 0;
      k.KannMehrere = false;
      k.AuswahlNoetig = false;
      k.Behaelter = 0;
      k.Auswahl = LeereKennungen();
      k.Id = p.get_Id();
      k.ElternId = eltern;
      k.Kinder = std::move(kinder);
      k.Rolle = rolle;
      k.IstMeldung = false;
      k.Rechteck = a.Rechteck;
      return k;
    }
    return LiesEinzeln(p, element, rolle, eltern, std::move(kinder), std::move(gegeben));
  }

  const BarriereKnoten& LiesEinzeln(AutomationPeer& p, UIElement& element, AutomationRolle rolle,
                                    std::int32_t eltern, BarriereKennungen kinder,
                                    std::optional<std::u16string> gegeben) {
    using P = PatternInterface;
    Halte();
    const AutomationDaten* d = Daten(element);
    BarriereKnoten* k = &i.entwurf;
    k->Geschuetzt = false;  // no peer of this toolkit reports protected content
    auto* umschalten = Muster<IToggleProvider>(p, P::Toggle);
    auto* klappen = Muster<IExpandCollapseProvider>(p, P::ExpandCollapse);
    auto* auswahl = Muster<ISelectionProvider>(p, P::Selection);
    auto* waehlbar = Muster<ISelectionItemProvider>(p, P::SelectionItem);
    auto* wert = Muster<IValueProvider>(p, P::Value);
    auto* bereich = Muster<IRangeValueProvider>(p, P::RangeValue);
    auto* text = Muster<ITextProvider>(p, P::Text);
    auto* bildlauf = Muster<IScrollProvider>(p, P::Scroll);
    auto* gitter = Muster<IGridProvider>(p, P::Grid);
    auto* zelle = Muster<IGridItemProvider>(p, P::GridItem);
    const bool tabelle_ = Muster<ITableProvider>(p, P::Table) != nullptr;
    const bool tabellenzelle = Muster<ITableItemProvider>(p, P::TableItem) != nullptr;
    const bool ausloesen = Muster<IInvokeProvider>(p, P::Invoke) != nullptr;
    const bool sichtbar = Muster<IScrollItemProvider>(p, P::ScrollItem) != nullptr;
    const bool verschieben = Muster<ITransformProvider>(p, P::Transform) != nullptr;
    M m = M::Keine;
    if (ausloesen) m |= M::Ausloesen;
    if (umschalten) m |= M::Umschalten;
    if (klappen) m |= M::Klappen;
    if (auswahl) m |= M::Auswahl;
    if (waehlbar) m |= M::Waehlbar;
    if (wert) m |= M::Wert;
    if (bereich) m |= M::Bereich;
    if (text) m |= M::Text;
    if (bildlauf) m |= M::Bildlauf;
    if (gitter) m |= M::Gitter;
    if (zelle) m |= M::Gitterzelle;
    if (sichtbar) m |= M::Sichtbarmachen;
    if (tabelle_) m |= M::Tabelle;
    if (tabellenzelle) m |= M::Tabellenzelle;
    if (verschieben) m |= M::Verschieben;
    k->Muster = m;

    std::u16string name = gegeben ? std::move(*gegeben) : Barrierebaum::Begrenze(Name(p, element), Barrierebaum::NamensLaenge);
    std::u16string hilfe = Barrierebaum::Begrenze(Sicher(p, [&] { return p.GetHelpText(); }, DatenHilfe(element)),
                                                  Barrierebaum::NamensLaenge);
    k->Zustand = Sicher(p, [&] { return p.GetZustand(); }, d ? d->get_Zustand() : AutomationZustand::Keiner);
    Namen(*k, element, rolle, name, hilfe);
    k->Live = Sicher(p, [&] { return p.GetLiveSetting(); }, d ? d->get_LiveSetting() : AutomationLiveSetting::Off);
    k->Ausrichtung = rolle == AutomationRolle::Teiler
                         ? Sicher(p, [&] { return p.GetOrientation(); }, AutomationOrientation::None)
                         : AutomationOrientation::None;
    k->Wert.clear();
    k->WertNurLesen = false;
    if (wert) {
      if (!k->Geschuetzt)
        k->Wert = Barrierebaum::Begrenze(Sicher(p, [&] { return wert->get_Value(); }, std::u16string()),
                                         Barrierebaum::WertLaenge);
      k->WertNurLesen = Sicher(p, [&] { return wert->get_IsReadOnly(); }, true);
    }
    k->Umschalten = umschalten ? Sicher(p, [&] { return umschalten->get_ToggleState(); }, ToggleState::Off)
                               : ToggleState::Off;
    k->Klappen = klappen ? Sicher(p, [&] { return klappen->get_ExpandCollapseState(); }, ExpandCollapseState::Collapsed)
                         : ExpandCollapseState::LeafNode;
    k->Bereich = {};
    if (bereich)
      k->Bereich = Sicher(
          p,
          [&] {
            return BarriereBereich{Barrierebaum::Endlich(bereich->get_Value()),
                                   Barrierebaum::Endlich(bereich->get_Minimum()),
                                   Barrierebaum::Endlich(bereich->get_Maximum()),
                                   Barrierebaum::Endlich(bereich->get_SmallChange()),
                                   Barrierebaum::Endlich(bereich->get_LargeChange()), bereich->get_IsReadOnly()};
          },
          BarriereBereich{});
    k->Bildlauf = {};
    if (bildlauf)
      k->Bildlauf = Sicher(
          p,
          [&] {
            return BarriereBildlauf{Barrierebaum::Prozent(bildlauf->get_HorizontalScrollPercent()),
                                    Barrierebaum::Prozent(bildlauf->get_VerticalScrollPercent()),
                                    Barrierebaum::Prozent(bildlauf->get_HorizontalViewSize()),
                                    Barrierebaum::Prozent(bildlauf->get_VerticalViewSize()),
                                    bildlauf->get_HorizontallyScrollable(), bildlauf->get_VerticallyScrollable()};
          },
          BarriereBildlauf{});
    k->Text = {};
    if (text && !k->Geschuetzt) k->Text = Sicher(p, [&] { return LiesText(element, *text); }, BarriereText{});
    k->Ebene = 0;  // no peer of this toolkit reports a level
    k->PositionImSatz = std::max(0, Sicher(p, [&] { return p.GetPositionInSet(); }, 0));
    k->GroesseDesSatzes = std::max(0, Sicher(p, [&] { return p.GetSizeOfSet(); }, 0));
    k->Zeile = -1;
    k->Spalte = -1;
    k->Gitter = 0;
    if (zelle) {
      k->Zeile = std::max(-1, Sicher(p, [&] { return zelle->get_Row(); }, -1));
      k->Spalte = std::max(-1, Sicher(p, [&] { return zelle->get_Column(); }, -1));
      k->Gitter = KennungVon(Sicher<UIElement*>(p, [&] { return zelle->get_ContainingGrid(); }, nullptr));
    }
    k->ZeilenAnzahl = 0;
    k->SpaltenAnzahl = 0;
    if (gitter) {
      k->ZeilenAnzahl = std::max(0, Sicher(p, [&] { return gitter->get_RowCount(); }, 0));
      k->SpaltenAnzahl = std::max(0, Sicher(p, [&] { return gitter->get_ColumnCount(); }, 0));
    }
    k->KannMehrere = false;
    k->AuswahlNoetig = false;
    if (auswahl) {
      k->KannMehrere = Sicher(p, [&] { return auswahl->get_CanSelectMultiple(); }, false);
      k->AuswahlNoetig = Sicher(p, [&] { return auswahl->get_IsSelectionRequired(); }, false);
    }
    k->Behaelter = 0;
    if (waehlbar)
      k->Behaelter = KennungVon(Sicher<UIElement*>(p, [&] { return waehlbar->get_SelectionContainer(); }, nullptr));
    k->Auswahl = LeereKennungen();
    if (auswahl) k->Auswahl = Sicher(p, [&] { return Kennungen(auswahl->GetSelection()); }, LeereKennungen());
    k->Id = p.get_Id();
    k->ElternId = eltern;
    k->Kinder = std::move(kinder);
    k->Rolle = rolle;
    k->IstMeldung = false;
    k->Rechteck = ImFenster(element, 0, 0, element.get_Lage().Width, element.get_Lage().Height);
    return *k;
  }

  // Without a change of shape: the noted nodes, the unreported ones and those that
  // failed are read again where they stand (parent, children and place as they were).
  // False when that does not suffice: a role changed, a node whose presence or whose
  // siblings' order hangs on its values, an element without a node to bring up to date.
  bool Auffrischen(std::int32_t wurzelId, std::vector<BarriereKnotenPtr>& neu) {
    auto& ids = i.auffrischen;
    ids.assign(i.beruehrt.begin(), i.beruehrt.end());
    ids.insert(ids.end(), i.fluechtig.begin(), i.fluechtig.end());
    for (const std::int32_t quelle : i.beruehrt) {
      const auto bereich = std::equal_range(i.abhaengig.begin(), i.abhaengig.end(), std::pair(quelle, 0),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
      for (auto it = bereich.first; it != bereich.second; ++it) ids.push_back(it->second);
    }
    for (const std::int32_t id : i.gescheitertVorher) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const std::int32_t id : ids) {
      const BarriereKnotenPtr* vorher = Alter(id);
      const Arbeitstabelle::Platz* platz = i.peers.Finde(id);
      if (id == wurzelId || !vorher || !platz || !platz->peer || !platz->peer->get_Owner()) return false;
      AutomationPeer& p = *platz->peer;
      UIElement& element = *p.get_Owner();
      const BarriereKnoten& v = **vorher;
      const AutomationRolle rolle = Rolle(p, element);
      if (rolle != v.Rolle || rolle == AutomationRolle::Spaltenkopf || rolle == AutomationRolle::Bild) return false;
      i.fremd = false;
      i.fragteBeschriftung = false;
      i.beschriftung = nullptr;
      const BarriereKnoten& k = Lies(p, element, rolle, v.ElternId, v.Kinder, std::nullopt);
      // A node that reads another object now is read on every update from now on, and
      // one that asks for its label now or no longer follows it: the walk notes them.
      if (i.fremd && !Fluechtig(id)) return false;
      if (i.fragteBeschriftung != std::binary_search(i.beschriftet.begin(), i.beschriftet.end(), id)) return false;
      if (Gleich(k, v)) continue;
      if (HatEines(BarriereKnoten::Unterschiede(k, v), BarriereEigenschaft::Satz)) return false;
      if (k.Behaelter != v.Behaelter || k.Gitter != v.Gitter) return false;
      // A column header keeps a text child only while its name differs from the header's.
      const BarriereKnotenPtr* eltern = Alter(v.ElternId);
      if (eltern && (*eltern)->Rolle == AutomationRolle::Spaltenkopf) return false;
      neu.push_back(std::make_shared<const BarriereKnoten>(k));
    }
    return true;
  }

  std::int32_t Anker(UIElement* besitzer, std::int32_t wurzelId) const noexcept {
    const Visual* v = besitzer;
    for (std::int32_t n = 0; v && n < Barrierebaum::HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
      if (!v->get_IstElement()) continue;
      const std::int32_t id = KennungVon(static_cast<const UIElement*>(v));
      if (id && tabelle.contains(id)) return id;
    }
    return wurzelId;
  }

  static std::int32_t Tiefe(const Visual* v) noexcept {
    std::int32_t n = 0;
    for (const Visual* e = v ? v->get_VisualParent() : nullptr; e && n < Barrierebaum::HoechstensSuchschritte;
         e = e->get_VisualParent())
      ++n;
    return n;
  }
};

}  // namespace

BarriereStandPtr Barrierebaum::Auffrische(const BarriereStandPtr& vorher) {
  Innen& i = *innen_;
  const std::size_t notiert = i.beruehrt.size();
  i.gescheitertJetzt.clear();
  Bau bau{i, i.bau, vorher.get(), false};
  std::vector<BarriereKnotenPtr>& neu = i.aufgefrischt;
  neu.clear();
  const std::int32_t wurzelId = vorher->get_Wurzel().Id;
  if (!bau.Auffrischen(wurzelId, neu)) {
    // The walk reads these peers again: what failed here is reported already.
    for (const std::int32_t id : i.gescheitertJetzt) i.gescheitertVorher.insert(id);
    i.gescheitertJetzt.clear();
    neu.clear();
    return nullptr;
  }
  std::swap(i.gescheitertVorher, i.gescheitertJetzt);
  i.gescheitertJetzt.clear();
  // Notes that came while these peers were read stay for the next update.
  i.beruehrt.erase(i.beruehrt.begin(), i.beruehrt.begin() + static_cast<std::ptrdiff_t>(notiert));

  // The focus as the walk finds it, over the nodes that stand (the root not among them).
  EingabeVerwaltung* eingabe = wurzel_->get_GebundeneEingabe();
  const Visual* v = eingabe ? eingabe->get_Fokus() : nullptr;
  const std::shared_ptr<Visual> fokusHalt = v ? const_cast<Visual*>(v)->weak_from_this().lock() : nullptr;
  std::int32_t fokus = 0;
  for (std::int32_t n = 0; v && n < HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
    if (!v->get_IstElement()) continue;
    const std::int32_t id = Bau::KennungVon(static_cast<const UIElement*>(v));
    if (id && id != wurzelId && i.peers.contains(id)) {
      fokus = id;
      break;
    }
  }
  for (std::int32_t n = 0; fokus && n < HoechstensUmleitungen; ++n) {
    const Arbeitstabelle::Platz* platz = i.peers.Finde(fokus);
    if (!platz || !platz->peer) break;
    const std::shared_ptr<AutomationPeer> p = platz->peer;
    AutomationPeer* nach = bau.Sicher<AutomationPeer*>(*p, [&] { return p->GetFokusNachfahre(); }, nullptr);
    if (!nach || nach->get_Id() == fokus || nach->get_Id() == wurzelId || !i.peers.contains(nach->get_Id())) break;
    fokus = nach->get_Id();
  }
  if (neu.empty() && fokus == vorher->get_Fokus()) return vorher;
  // The list keeps its order, and with it the order of the batch's events; it shares
  // every block of nodes but those of the changed ones.
  for (const BarriereKnotenPtr& k : neu)
    if (Arbeitstabelle::Platz* platz = i.peers.Finde(k->Id)) platz->knoten = k;
  BarriereKnotenliste knoten = vorher->get_Knoten().Ersetzt(neu);
  neu.clear();
  ++i.nummer;
  return std::make_shared<const BarriereStand>(std::move(knoten), vorher->get_WurzelPtr(), i.nummer, fokus,
                                               vorher->get_Gekuerzt());
}

BarriereStandPtr Barrierebaum::Baue(bool allesLesen) {
  Innen& i = *innen_;
  const BarriereStandPtr vorher = get_Stand();
  // Nothing reported and no node that changes unreported: the snapshot stands.
  if (!allesLesen && vorher && !i.gestalt && i.beruehrt.empty() && i.fluechtig.empty() &&
      i.gescheitertVorher.empty() && i.elementeVorher.empty())
    return vorher;
  // No place, children or visibility changed: the changed nodes are read where they stand.
  if (!allesLesen && vorher && !i.gestalt && i.elementeVorher.empty())
    if (BarriereStandPtr s = Auffrische(vorher)) return s;
  i.gestalt = false;
  i.fluechtigBau.clear();
  i.abhaengigBau.clear();
  i.beschriftetBau.clear();
  i.beschriftungen.clear();
  const std::size_t erwartet = std::max<std::size_t>(16, vorher ? vorher->get_Knoten().size() : 0);
  i.bau.Leere(erwartet);
  i.folge.clear();
  // Changes reported while this build reads its peers count for the next one.
  i.beruehrtBau.swap(i.beruehrt);
  i.beruehrt.clear();
  std::sort(i.beruehrtBau.begin(), i.beruehrtBau.end());
  i.gekuerzt = false;
  i.knotenzahl = 1;
  i.kinderliste.clear();
  i.ueberlagert.clear();
  i.pfad.clear();
  i.gehalten.clear();
  // A build that an exception left may have filled these half.
  i.gescheitertJetzt.clear();
  i.elementeJetzt.clear();
  Bau bau{i, i.bau, vorher.get(), allesLesen || !vorher};

  Fensterwurzel& wurzel = *wurzel_;
  std::shared_ptr<AutomationPeer> wurzelPeer = UIElementAutomationPeer::CreatePeerForElement(&wurzel);
  const std::int32_t wurzelId = wurzelPeer->get_Id();
  EingabeVerwaltung* eingabe = wurzel.get_GebundeneEingabe();
  UIElement* fokusElement = eingabe ? eingabe->get_Fokus() : nullptr;
  const std::shared_ptr<Visual> fokusHalt = fokusElement ? fokusElement->weak_from_this().lock() : nullptr;

  AutomationRolle rolle = AutomationRolle::Fenster;
  std::u16string name, hilfe;
  bool meldung = false;
  if (UIElement* inhalt = wurzel.get_Inhalt()) {
    const AutomationDaten* d = AutomationDaten::Finde(*inhalt);
    if (d && d->get_Rolle() == AutomationRolle::Fenster) {
      std::shared_ptr<AutomationPeer> p = bau.Peer(*inhalt);
      name = p ? bau.Name(*p, *inhalt) : d->get_Name();
      const auto* fenster = dynamic_cast<const IBarriereFenster*>(inhalt);
      if (fenster && fenster->get_IstOffenerDialog()) {
        rolle = AutomationRolle::Dialog;
        meldung = fenster->get_IstMeldungsfenster();
        hilfe = p ? bau.Sicher(*p, [&] { return p->GetHelpText(); }, d->get_Hilfetext()) : d->get_Hilfetext();
      }
      bau.SammleKinder(*inhalt, wurzelId, 1);
    } else {
      bau.Sammle(*inhalt, wurzelId, 1);
    }
  }

  OverlayEbene& ebene = wurzel.get_Ebene();
  for (std::int32_t k = 0; k < ebene.get_Kinderzahl(); ++k) {
    auto* eintrag = dynamic_cast<OverlayEintrag*>(ebene.GetVisualChild(k));
    if (!eintrag) continue;
    const std::shared_ptr<Visual> halt = eintrag->weak_from_this().lock();
    UIElement* besitzer = eintrag->get_Besitzer();
    const std::int32_t anker = bau.Anker(besitzer, wurzelId);
    if (anker == wurzelId) {
      bau.Sammle(*eintrag, wurzelId, 1);
      continue;
    }
    const std::size_t l = i.kinderliste.size();
    bau.Sammle(*eintrag, anker, Bau::Tiefe(besitzer) + 1);
    auto& ziel = i.ueberlagert[anker];
    ziel.insert(ziel.end(), i.kinderliste.begin() + static_cast<std::ptrdiff_t>(l), i.kinderliste.end());
    i.kinderliste.resize(l);
  }
  for (auto& [anker, kinder] : i.ueberlagert) {
    Arbeitstabelle::Platz* platz = i.bau.Finde(anker);
    if (!platz || kinder.empty()) continue;
    // The node may be the last snapshot's, which stays as it is.
    auto knoten = std::make_shared<BarriereKnoten>(*platz->knoten);
    auto neu = std::make_shared<std::vector<std::int32_t>>(*knoten->Kinder);
    neu->insert(neu->end(), kinder.begin(), kinder.end());
    knoten->Kinder = std::move(neu);
    const BarriereKnotenPtr* alt = bau.Alter(anker);
    if (alt && Bau::Gleich(*knoten, **alt))
      platz->knoten = *alt;
    else
      platz->knoten = std::move(knoten);
  }
  i.ueberlagert.clear();

  std::int32_t fokus = 0;
  {
    const Visual* v = fokusElement;
    for (std::int32_t n = 0; v && n < HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
      if (!v->get_IstElement()) continue;
      const std::int32_t id = Bau::KennungVon(static_cast<const UIElement*>(v));
      if (id && i.bau.contains(id)) {
        fokus = id;
        break;
      }
    }
    for (std::int32_t n = 0; fokus && n < HoechstensUmleitungen; ++n) {
      const Arbeitstabelle::Platz* platz = i.bau.Finde(fokus);
      if (!platz || !platz->peer) break;
      AutomationPeer& p = *platz->peer;
      AutomationPeer* nach = bau.Sicher<AutomationPeer*>(p, [&] { return p.GetFokusNachfahre(); }, nullptr);
      if (!nach || nach->get_Id() == fokus || !i.bau.contains(nach->get_Id())) break;
      fokus = nach->get_Id();
    }
  }

  BarriereKnoten w;
  w.Id = wurzelId;
  w.Rolle = rolle;
  w.IstMeldung = meldung;
  w.Name = Begrenze(name, NamensLaenge);
  w.Hilfetext = Begrenze(hilfe, NamensLaenge);
  w.Zustand = AutomationZustand::Aktiv;
  w.Rechteck = {0, 0, Endlich(wurzel.get_Lage().Width), Endlich(wurzel.get_Lage().Height)};
  w.Kinder = bau.Kinderfeld(0, vorher ? &vorher->get_Wurzel() : nullptr);
  i.kinderliste.clear();
  BarriereKnotenPtr wurzelKnoten = vorher && Bau::Gleich(w, vorher->get_Wurzel())
                                       ? vorher->get_WurzelPtr()
                                       : std::make_shared<const BarriereKnoten>(std::move(w));
  bau.Nimm(wurzelId, wurzelKnoten, std::move(wurzelPeer));

  // A label is followed through the node nearest it, the one its changes are noted at;
  // a field whose label went is read at every update.
  for (const auto& [feld, schwach] : i.beschriftungen) {
    const std::shared_ptr<Visual> halt = schwach.lock();
    std::int32_t quelle = 0;
    const Visual* v = halt.get();
    for (std::int32_t n = 0; v && n < HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
      if (!v->get_IstElement()) continue;
      const std::int32_t id = Bau::KennungVon(static_cast<const UIElement*>(v));
      if (id && i.bau.contains(id)) {
        quelle = id;
        break;
      }
    }
    if (quelle) i.abhaengigBau.emplace_back(quelle, feld);
    else i.fluechtigBau.push_back(feld);
  }
  i.beschriftungen.clear();

  const bool gekuerzt = i.gekuerzt;
  // After reported changes only: the same nodes as the last snapshot publish nothing.
  bool gleich = !bau.allesLesen && vorher && i.bau.size() == vorher->get_Knoten().size() &&
                fokus == vorher->get_Fokus() && gekuerzt == vorher->get_Gekuerzt();
  for (std::size_t n = 0; gleich && n < i.folge.size(); ++n) {
    const std::int32_t id = i.folge[n];
    if (id < 0) continue;
    const Arbeitstabelle::Platz* platz = i.bau.Finde(id);
    gleich = !platz || vorher->Finde(id) == platz->knoten.get();
  }

  BarriereKnotenliste knoten;
  if (!gleich) {
    // The same insertions and removals into a table of the same size give the same
    // enumeration order: the last list's order serves, and its blocks whose nodes all
    // stand are shared.
    if (vorher && erwartet == i.ordnungReserve && i.folge == i.ordnungFolge &&
        vorher->get_Knoten().size() == i.bau.size()) {
      const BarriereKnotenPtr keiner;
      knoten = vorher->get_Knoten().InGleicherOrdnung([&](std::int32_t id) -> const BarriereKnotenPtr& {
        const Arbeitstabelle::Platz* platz = i.bau.Finde(id);
        return platz ? platz->knoten : keiner;
      });
    } else {
      KnotenTabelle tabelle;
      tabelle.reserve(erwartet);
      for (const std::int32_t id : i.folge) {
        if (id < 0) {
          tabelle.erase(-id);
          continue;
        }
        const Arbeitstabelle::Platz* platz = i.bau.Finde(id);
        tabelle[id] = platz ? platz->knoten : nullptr;
      }
      knoten = BarriereKnotenliste(tabelle);
      i.ordnungFolge = i.folge;
      i.ordnungReserve = erwartet;
    }
    std::swap(i.peers, i.bau);
  }
  std::swap(i.gescheitertVorher, i.gescheitertJetzt);
  i.gescheitertJetzt.clear();
  std::swap(i.elementeVorher, i.elementeJetzt);
  i.elementeJetzt.clear();
  i.beruehrtBau.clear();
  std::swap(i.fluechtig, i.fluechtigBau);
  std::sort(i.fluechtig.begin(), i.fluechtig.end());
  std::swap(i.abhaengig, i.abhaengigBau);
  std::sort(i.abhaengig.begin(), i.abhaengig.end());
  std::swap(i.beschriftet, i.beschriftetBau);
  std::sort(i.beschriftet.begin(), i.beschriftet.end());

  if (!gekuerzt) i.kuerzungGemeldet = false;
  if (gekuerzt && !i.kuerzungGemeldet) {
    i.kuerzungGemeldet = true;
    try {
      throw UngueltigeOperation(MeldungGekuerzt);
    } catch (...) {
      if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
    }
  }
  if (gleich) return vorher;
  ++i.nummer;
  return std::make_shared<const BarriereStand>(std::move(knoten), std::move(wurzelKnoten), i.nummer, fokus, gekuerzt);
}

}  // namespace ostrel::ui
