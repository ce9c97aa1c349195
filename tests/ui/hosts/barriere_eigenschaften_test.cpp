// Random element trees under random changes: every published snapshot keeps its
// invariants, and a client that starts from the first snapshot and applies each batch
// as the bridge does ends where the new snapshot is, but for bounds and a focus that
// went to none.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/ui/hosts/barriere_hilfen.h"

namespace ostrel::ui {
namespace {

using test::Baumbank;
using test::NeueProbe;
using test::Probe;
using R = AutomationRolle;

// Keine yields transparent elements, while images, tables and column headers bring in the rules
// that drop or reorder children.
const R rollen[] = {R::Keine, R::Gruppe,        R::Text,        R::Schaltflaeche, R::Bild,
                    R::Liste, R::Listeneintrag, R::Tabelle,     R::Tabellenzeile, R::Tabellenzelle,
                    R::Spaltenkopf, R::Teiler};
// So few names make repeats likely: an image without a name, or a column header whose text child
// has the same name.
const char16_t* namen[] = {u"", u"a", u"b", u"Größe"};

// Checks parent and child links in both directions: each listed child names this node as its
// parent, and each node but the root is found in its parent's list. A focus of 0 means none.
void PruefeInvarianten(const BarriereStand& s) {
  const auto& t = s.get_Knoten();
  RC_ASSERT(t.size() <= 10'000u);
  RC_ASSERT(t.contains(s.get_Wurzel().Id));
  for (const auto& [id, k] : t) {
    RC_ASSERT(k->Id == id);
    RC_ASSERT(k->Kinder != nullptr);
    for (std::int32_t kind : *k->Kinder) {
      RC_ASSERT(t.contains(kind));
      RC_ASSERT(t.at(kind)->ElternId == id);
    }
    if (id == s.get_Wurzel().Id) continue;
    const BarriereKnoten* eltern = s.Finde(k->ElternId);
    RC_ASSERT(eltern != nullptr);
    RC_ASSERT(s.StelleImEltern(*k) >= 0);
  }
  RC_ASSERT(s.get_Fokus() == 0 || t.contains(s.get_Fokus()));
}

// What a client knows: copies of the nodes it read.
struct Kunde {
  std::map<std::int32_t, BarriereKnoten> knoten;
  std::int32_t fokus = 0;

  // Reads a node; a node it did not know, or one whose children changed, it asks for its
  // children again and so learns where each of them hangs now.
  void Lies(const BarriereStand& s, std::int32_t id, bool kinderAuch = false) {
    // An id that the snapshot no longer holds is ignored, since an event may name a node that is
    // gone.
    const BarriereKnoten* k = s.Finde(id);
    if (!k) return;
    kinderAuch = kinderAuch || !knoten.contains(id);
    knoten[id] = *k;
    for (std::int32_t kind : *k->Kinder) {
      if (!knoten.contains(kind)) Lies(s, kind);
      else if (kinderAuch) knoten[kind] = *s.Finde(kind);
    }
  }
  // Forgets the node with all descendants the client knows of, following its own old child lists
  // and not the new snapshot.
  void Vergiss(std::int32_t id) {
    const auto it = knoten.find(id);
    if (it == knoten.end()) return;
    // The list is copied before the erase, because erasing destroys the node that holds it.
    const auto kinder = it->second.Kinder;
    knoten.erase(it);
    for (std::int32_t kind : *kinder) Vergiss(kind);
  }
  // Events carry only kind and id; the contents are read from the snapshot. They must be applied
  // in the order given, as a removal and a later reading can concern the same node.
  void Wende(const BarriereStand& s, const std::vector<BarriereEreignis>& stapel) {
    for (const BarriereEreignis& e : stapel) switch (e.Art) {
        case BarriereEreignisArt::Neuaufbau:
          knoten.clear();
          Lies(s, s.get_Wurzel().Id);
          break;
        case BarriereEreignisArt::Entfernt: Vergiss(e.Id); break;
        case BarriereEreignisArt::KinderGeaendert: Lies(s, e.Id, true); break;
        case BarriereEreignisArt::EigenschaftGeaendert: Lies(s, e.Id); break;
        case BarriereEreignisArt::FokusGeaendert: fokus = e.Id; break;
        default: break;
      }
  }
  void Vergleiche(const BarriereStand& s) const {
    // Equal sizes, together with each snapshot id being found below, mean the same set of ids. A
    // node the client should have forgotten is thus noticed too.
    RC_ASSERT(knoten.size() == s.get_Knoten().size());
    for (const auto& [id, k] : s.get_Knoten()) {
      const auto it = knoten.find(id);
      RC_ASSERT(it != knoten.end());
      RC_ASSERT((BarriereKnoten::Unterschiede(*k, it->second) & ~BarriereEigenschaft::Rechteck) ==
                BarriereEigenschaft::Keine);
      RC_ASSERT(*k->Kinder == *it->second.Kinder);
      RC_ASSERT(k->ElternId == it->second.ElternId);
    }
    if (s.get_Fokus() != 0) RC_ASSERT(fokus == s.get_Fokus());
  }
};

RC_GTEST_PROP(BarriereBaumEigenschaften, SchnappschuesseUndKundenmodell, ()) {
  auto feld = test::NeuesFeld("feld");
  // The upper bound of inRange is exclusive, so this gives 1 to 24 probes.
  const int n = *rc::gen::inRange(1, 25);
  std::vector<std::shared_ptr<Probe>> probes;
  std::vector<int> eltern;  // -1: the content; always a smaller index, so no cycle arises
  auto Elternteil = [&](int i) -> Visual* { return eltern[i] < 0 ? static_cast<Visual*>(feld.get()) : probes[eltern[i]].get(); };
  for (int i = 0; i < n; ++i) {
    auto p = NeueProbe("p", rollen[*rc::gen::inRange<std::size_t>(0, std::size(rollen))], 20, 20);
    p->name = namen[*rc::gen::inRange(0, 4)];
    p->position = *rc::gen::inRange(0, 3);
    p->SetValue(UIElement::FocusableProperty, *rc::gen::arbitrary<bool>());
    if (*rc::gen::inRange(0, 6) == 0) p->SetValue(Visual::VisibilityProperty, Visibility::Collapsed);
    if (*rc::gen::arbitrary<bool>()) p->muster.insert(PatternInterface::Value);
    probes.push_back(p);
    eltern.push_back(i == 0 ? -1 : *rc::gen::inRange(-1, i));
    Elternteil(i)->AddVisualChild(p.get());
  }
  Baumbank b(feld);
  b.baum->Aktiviere();
  PruefeInvarianten(b.Stand());
  Kunde kunde;
  // The client starts by reading from the root down. Lies does not touch the focus, so it is
  // copied separately.
  kunde.Lies(b.Stand(), b.Stand().get_Wurzel().Id);
  kunde.fokus = b.Stand().get_Fokus();
  const int schritte = *rc::gen::inRange(1, 12);
  for (int s = 0; s < schritte; ++s) {
    const int viele = *rc::gen::inRange(1, 4);
    for (int m = 0; m < viele; ++m) {
      const int i = *rc::gen::inRange(0, n);
      Probe& p = *probes[i];
      switch (*rc::gen::inRange(0, 7)) {
        case 0: p.name = namen[*rc::gen::inRange(0, 4)]; break;
        case 1: p.rolle = rollen[*rc::gen::inRange<std::size_t>(0, std::size(rollen))]; break;
        case 2:
          p.SetValue(Visual::VisibilityProperty,
                     p.GetValue(Visual::VisibilityProperty) == Visibility::Visible ? Visibility::Collapsed
                                                                                   : Visibility::Visible);
          break;
        case 3:
          // Probe 0 always stays under the content, as no smaller index exists. Elternteil looks
          // up eltern[i] at each call, so the entry must change between removing and adding;
          // changed earlier, the removal would go to the wrong parent.
          if (i > 0) {
            Elternteil(i)->RemoveVisualChild(&p);
            eltern[i] = *rc::gen::inRange(-1, i);
            Elternteil(i)->AddVisualChild(&p);
          }
          break;
        case 4: p.wert = namen[*rc::gen::inRange(0, 4)]; break;
        // The probe may be unfocusable or collapsed, so the result of Focus is not checked.
        case 5: p.Focus(); break;
        default: p.position = *rc::gen::inRange(0, 3); break;
      }
    }
    // Only the batches of this step may remain; older ones applied again would be read against the
    // wrong snapshot.
    b.stapel.clear();
    b.Neu();
    PruefeInvarianten(b.Stand());
    for (const auto& stapel : b.stapel) kunde.Wende(b.Stand(), stapel);
    kunde.Vergleiche(b.Stand());
  }
}

}  // namespace
}  // namespace ostrel::ui
