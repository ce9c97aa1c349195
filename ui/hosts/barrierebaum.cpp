// The tree's cycle: activation, updates with their diff and announcements, the text
// queries and the actions. The build itself is barriere_bau.cpp.
#include "ui/hosts/barrierebaum.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/automation/automation_peer.h"
#include "ui/core/dispatcher.h"
#include "ui/core/faden.h"
#include "ui/core/signal_args.h"
#include "ui/hosts/barrierebaum_intern.h"
#include "ui/input/fensterwurzel.h"

namespace ostrel::ui {

// Keeps an accessibility snapshot of one window in step with its elements and serves clients from
// it. Changes reach it through Beruehrt, which notes the ids to read again, and through the marks
// that FordereAn follows with a single request. The subscriber answers with Aktualisiere, which
// builds, publishes the snapshot and its number, and lets NachDemBau send the differences and
// queued announcements as one batch. Actions take the opposite way: FuehreAus checks them against
// the published snapshot on the calling thread, and FuehreAusHier runs them against the live peers
// on the UI thread. Both refuse while the tree is inactive, so Aktiviere has to come first.
Barrierebaum::Barrierebaum(std::shared_ptr<Fensterwurzel> wurzel)
    : wurzel_(std::move(wurzel)), innen_(std::make_unique<Innen>()) {
  // The argument has already been moved into the member, so the member is what gets tested.
  if (!wurzel_) throw NullArgumentFehler("wurzel");
}

Barrierebaum::~Barrierebaum() {
  // The binding deactivates before it drops the tree; a root that outlives a tree
  // dropped while active must not point at it.
  if (wurzel_->get_Beobachter() == this) wurzel_->set_Beobachter(nullptr);
  // Balances the +1 of Aktiviere when the tree dies without Deaktiviere; after Deaktiviere the
  // flag is 0 and nothing is subtracted twice.
  if (innen_->aktiv.load(std::memory_order_acquire)) AutomationBeobachtung::Zaehle(-1);
}

namespace {

BarriereEreignis Ereignis(BarriereEreignisArt art, std::int32_t id, BarriereEigenschaft e = BarriereEigenschaft::Keine) {
  BarriereEreignis aus;
  aus.Art = art;
  aus.Id = id;
  aus.Eigenschaften = e;
  return aus;
}

// The returned Abo holds the tree weakly. The list lives inside the tree's Innen, so the captured
// reference is used only after the lock succeeded, and the lock keeps the tree alive until the
// entry is gone.
template <class L, class F>
Abo Abonniere(const std::shared_ptr<Barrierebaum>& selbst, L& liste, F handler, const char* name) {
  if (!handler) throw NullArgumentFehler(name);
  const std::uint64_t id = liste.Hinzu(std::move(handler));
  std::weak_ptr<Barrierebaum> schwach = selbst;
  return Abo([schwach, &liste, id] {
    if (auto b = schwach.lock()) liste.Entferne(id);
  });
}

}  // namespace

Abo Barrierebaum::add_AktualisierungAngefordert(std::function<void()> handler) {
  return Abonniere(shared_from_this(), innen_->angefordert, std::move(handler), "handler");
}

Abo Barrierebaum::add_Ereignisse(BarriereEreignisse handler) {
  return Abonniere(shared_from_this(), innen_->ereignisse, std::move(handler), "handler");
}

BarriereStandPtr Barrierebaum::get_Stand() const noexcept { return innen_->stand.Lies(); }

namespace {
std::atomic<std::uint64_t> naechsteFassung{1};  // shared by every tree, so no two share a number
// Relaxed order is enough to hand out distinct numbers. The release store pairs with the acquire
// in get_Fassung: callers set the snapshot first, so a reader that sees the new number finds that
// snapshot or a later one. Counting from 1 leaves 0 for a tree that has published nothing yet.
void NeueFassung(std::atomic<std::uint64_t>& fassung) noexcept {
  fassung.store(naechsteFassung.fetch_add(1, std::memory_order_relaxed), std::memory_order_release);
}
}  // namespace

std::uint64_t Barrierebaum::get_Fassung() const noexcept { return innen_->fassung.load(std::memory_order_acquire); }
bool Barrierebaum::get_Aktiv() const noexcept { return innen_->aktiv.load(std::memory_order_acquire) != 0; }
std::int64_t Barrierebaum::get_Aufbauten() const noexcept { return innen_->nummer; }
std::int64_t Barrierebaum::get_Aktualisierungen() const noexcept { return innen_->aktualisierungen; }
std::int32_t Barrierebaum::get_WartendeAktionen() const noexcept {
  return innen_->wartend.load(std::memory_order_acquire);
}

// Sets only the rebuild mark, not alles_, so the next build may still limit itself to the ids
// noted by Beruehrt.
void Barrierebaum::MarkiereUndFordereAn() {
  veraendert_ = true;
  FordereAn();
}

// Walks up from the element to the nearest one whose peer has a node in the current snapshot and
// notes that id. It neither marks the tree changed nor asks for an update; that is left to the
// caller or to MeldeGezeichnet.
void Barrierebaum::Beruehrt(UIElement& element, bool gestalt) noexcept {
  Innen& i = *innen_;
  // Once everything is going to be read again, single ids add nothing.
  if (!get_Aktiv() || !i.jetzt || alles_) return;
  if (gestalt) i.gestalt = true;
  const Visual* v = &element;
  for (std::int32_t n = 0; v && n < HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
    if (!v->get_IstElement()) continue;
    const auto& peer = static_cast<const UIElement*>(v)->get_AutomationPeer();
    if (!peer || !i.jetzt->Finde(peer->get_Id())) continue;
    try {
      i.beruehrt.push_back(peer->get_Id());
    } catch (...) {
      alles_ = true;  // what cannot be noted is read again with everything
    }
    return;
  }
}

// ----- the cycle

void Barrierebaum::Aktiviere() {
  wurzel_->PruefeZugriff();
  if (get_Aktiv()) return;
  // The thread id and dispatcher are stored before the active flag is released, so another thread
  // that sees the tree active in FuehreAus also sees where to post.
  innen_->uiFaden.store(ThreadKennung(), std::memory_order_release);
  Dispatcher* d = Dispatcher::get_Aktuell();
  // Without a dispatcher on this thread the slot holds null, and FuehreAus then refuses calls from
  // other threads.
  innen_->dispatcher.Setze(d ? d->get_Geteilt() : nullptr);
  innen_->aktiv.store(1, std::memory_order_release);
  wurzel_->set_Beobachter(this);
  AutomationBeobachtung::Zaehle(+1);
  // There is no snapshot yet, so this update takes the full build whatever alles_ says.
  veraendert_ = true;
  Aktualisiere();
}

// Empties everything derived from the window, so a later Aktiviere starts from nothing.
// Subscriptions and lifetime counters stay. The count of waiting actions stays too, because
// actions still in the queue subtract themselves when they run, and resetting it here would drive
// it below zero.
void Barrierebaum::Deaktiviere() {
  wurzel_->PruefeZugriff();
  if (!get_Aktiv()) return;
  // Cleared first, so that FuehreAus on other threads and actions already posted are turned away
  // while the rest is taken down.
  innen_->aktiv.store(0, std::memory_order_release);
  if (wurzel_->get_Beobachter() == this) wurzel_->set_Beobachter(nullptr);
  AutomationBeobachtung::Zaehle(-1);
  Innen& i = *innen_;
  i.stand.Setze(nullptr);
  // Dropping the snapshot also takes a new number, or a reader that kept the old snapshot would go
  // on believing it current.
  NeueFassung(i.fassung);
  i.jetzt.reset();
  i.peers.Leere(0);
  i.bau.Leere(0);
  i.folge.clear();
  i.beruehrt.clear();
  i.beruehrtBau.clear();
  i.fluechtig.clear();
  i.abhaengig.clear();
  i.beschriftet.clear();
  i.gestalt = false;
  alles_ = false;
  i.gescheitertVorher.clear();
  i.gescheitertJetzt.clear();
  i.elementeVorher.clear();
  i.elementeJetzt.clear();
  i.ansagen.clear();
  veraendert_ = false;
  angefordert_ = false;
  i.kuerzungGemeldet = false;
  i.offeneAnsagen = 0;
}

// Requests are merged: until Aktualisiere or Deaktiviere clears the flag, further calls do
// nothing. The flag is set before the handlers run, so a handler that asks again does not recurse.
void Barrierebaum::FordereAn() {
  if (angefordert_) return;
  angefordert_ = true;
  if (auto liste = innen_->angefordert.Stand())
    for (const auto& [id, h] : *liste) h();
}

bool Barrierebaum::Aktualisiere() {
  wurzel_->PruefeZugriff();
  // Cleared before any work, so a change or leftover announcement during this update can ask for
  // the next one.
  angefordert_ = false;
  ++innen_->aktualisierungen;
  // Queued announcements alone are reason enough to go on; the build is then skipped and only
  // NachDemBau runs.
  if (!get_Aktiv() || (!veraendert_ && innen_->offeneAnsagen == 0)) return false;
  BarriereStandPtr alt = get_Stand();
  BarriereStandPtr neu = alt;
  bool gebaut = false;
  if (veraendert_ || !alt) {
    const bool alles = alles_ || !alt;
    // The marks are taken back before the build, so one set while peers are being read survives
    // for the next update.
    veraendert_ = alles_ = false;
    try {
      neu = Baue(alles);
    } catch (...) {
      // The changes this build consumed are not in any snapshot: the next one reads all.
      alles_ = true;
      throw;
    }
    // A peer's read may have switched the tree off mid-build: nothing is published then.
    if (!get_Aktiv()) return false;
    // Baue hands back the same pointer when nothing differs. Snapshot and number then stay as they
    // are and the call returns false, though announcements still go out below.
    if (neu != alt) {
      innen_->stand.Setze(neu);
      NeueFassung(innen_->fassung);
      innen_->jetzt = neu;
      gebaut = true;
    }
  }
  NachDemBau(alt, neu);
  return gebaut;
}

// Fills one batch in a fixed order, differences first and announcements after them, and hands it
// to each subscriber together with the snapshot it belongs to. On the first build there is no old
// snapshot, so no differences are reported.
void Barrierebaum::NachDemBau(const BarriereStandPtr& alt, const BarriereStandPtr& neu) {
  Innen& i = *innen_;
  i.puffer.clear();
  if (alt && alt != neu) {
    Vergleiche(*alt, *neu);
    // 64 events pass unchanged; 65 collapse into one Neuaufbau, plus the focus event if there was
    // one. Announcements are added after this check, so they are never swallowed by it and a batch
    // can reach 64 + 4 = 68 events.
    if (i.puffer.size() > static_cast<std::size_t>(HoechstensEreignisse)) {
      // A rebuild makes a reader read the tree again, but it does not say where the focus
      // went: a page change that moves it carries far more than the limit, and the reader
      // would stay silent about the newly focused element. The focus change (always the
      // diff's last event) stays behind the rebuild.
      const bool fokus = i.puffer.back().Art == BarriereEreignisArt::FokusGeaendert;
      BarriereEreignis fokusEreignis = i.puffer.back();
      i.puffer.clear();
      i.puffer.push_back(Ereignis(BarriereEreignisArt::Neuaufbau, neu->get_Wurzel().Id));
      if (fokus) i.puffer.push_back(std::move(fokusEreignis));
    }
  }
  for (std::int32_t n = 0; n < MeldungenJeAktualisierung && !i.ansagen.empty(); ++n) {
    Innen::Ansage a = std::move(i.ansagen.front());
    i.ansagen.pop_front();
    BarriereEreignis e = Ereignis(BarriereEreignisArt::Meldung, 0);
    // The node is looked up in the new snapshot, since ids may have gone since the announcement
    // was queued. Without a peer it lands on the root node.
    e.Id = KnotenVon(*neu, a.peer ? a.peer->get_Owner() : nullptr);
    e.Text = std::move(a.text);
    e.Dringlichkeit = a.dringlichkeit;
    i.puffer.push_back(std::move(e));
  }
  i.offeneAnsagen = static_cast<std::int32_t>(i.ansagen.size());
  // With 6 queued, 4 go out now and 2 wait. The request gets through because Aktualisiere cleared
  // the flag at its start.
  if (i.offeneAnsagen > 0) FordereAn();
  if (i.puffer.empty()) return;
  auto liste = i.ereignisse.Stand();
  if (!liste) return;
  const std::span<const BarriereEreignis> stapel(i.puffer);
  for (const auto& [id, h] : *liste) {
    // Each handler is guarded by itself: when MeldeAusnahme accepts the exception, the remaining
    // subscribers still get the batch; otherwise it is rethrown and the loop ends.
    try {
      h(neu, stapel);
    } catch (...) {
      if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
    }
  }
}

// Appends the differences to the shared buffer; NachDemBau clears it beforehand and relies on the
// focus event being pushed last.
void Barrierebaum::Vergleiche(const BarriereStand& alt, const BarriereStand& neu) {
  auto& puffer = innen_->puffer;
  const auto& neuKnoten = neu.get_Knoten();
  const auto vergleiche = [&](std::int32_t id, const BarriereKnotenPtr& knoten, const BarriereKnoten* vorher) {
    // Snapshots can share node objects, so an equal pointer settles the matter without comparing
    // fields.
    if (knoten.get() == vorher) return;
    // The pointers are compared first as a shortcut; a new list object with equal contents is no
    // change.
    if (knoten->Kinder != vorher->Kinder && *knoten->Kinder != *vorher->Kinder)
      puffer.push_back(Ereignis(BarriereEreignisArt::KinderGeaendert, id));
    // A rectangle that merely moved is left out, so scrolling or resizing alone raises no property
    // event, even though the new snapshot carries the new position.
    const BarriereEigenschaft d = BarriereKnoten::Unterschiede(*knoten, *vorher) & ~BarriereEigenschaft::Rechteck;
    if (d == BarriereEigenschaft::Keine) return;
    puffer.push_back(Ereignis(BarriereEreignisArt::EigenschaftGeaendert, id, d));
    // A live region gets this event in addition to the property event, and only for a changed name
    // or value. The text is the value, or the name where the value is empty.
    if (knoten->Live != AutomationLiveSetting::Off &&
        HatEines(d, BarriereEigenschaft::Name | BarriereEigenschaft::Wert)) {
      BarriereEreignis e = Ereignis(BarriereEreignisArt::LiveGeaendert, id, d);
      e.Text = knoten->Wert.empty() ? knoten->Name : knoten->Wert;
      e.Dringlichkeit = knoten->Live;
      puffer.push_back(std::move(e));
    }
  };
  if (neuKnoten.GleicheOrdnung(alt.get_Knoten())) {
    // The same ids in the same order: only the places whose node was replaced can differ.
    neuKnoten.FuerVerschiedene(alt.get_Knoten(), [&](const BarriereKnotenliste::Eintrag& hier,
                                                     const BarriereKnotenliste::Eintrag& dort) {
      vergleiche(hier.first, hier.second, dort.second.get());
    });
  } else {
    for (const auto& [id, knoten] : alt.get_Knoten()) {
      if (neuKnoten.contains(id)) continue;
      // Only the top of a removed subtree is reported. If node 5 under 2 goes together with its
      // children 6 and 7, then 5 is reported because 2 remains, while 6 and 7 are skipped because
      // their parent 5 is gone.
      if (neuKnoten.contains(knoten->ElternId)) puffer.push_back(Ereignis(BarriereEreignisArt::Entfernt, id));
    }
    // New ids have no counterpart and get no event of their own; they show up in the changed child
    // list of a parent that existed before.
    for (const auto& [id, knoten] : neuKnoten)
      if (const BarriereKnoten* vorher = alt.Finde(id)) vergleiche(id, knoten, vorher);
  }
  // Losing the focus altogether (id 0) raises no event.
  if (neu.get_Fokus() != alt.get_Fokus() && neu.get_Fokus() != 0)
    puffer.push_back(Ereignis(BarriereEreignisArt::FokusGeaendert, neu.get_Fokus()));
}

// Queues the shortened text with the element's peer, creating the peer if there is none. It does
// not ask for an update, so a caller that wants it spoken soon follows with FordereAn, as
// FuehreAusHier does.
void Barrierebaum::NimmMeldung(UIElement* element, std::u16string_view text, AutomationLiveSetting dringlichkeit) {
  std::u16string begrenzt = Begrenze(text, NamensLaenge);
  std::shared_ptr<AutomationPeer> peer;
  if (element) {
    peer = element->get_AutomationPeer();
    if (!peer) peer = UIElementAutomationPeer::CreatePeerForElement(element);
  }
  Innen& i = *innen_;
  // The same text for the same peer is kept once while it waits; the urgency of the first one
  // stands.
  for (const Innen::Ansage& a : i.ansagen)
    if (a.peer == peer && a.text == begrenzt) return;
  // With 16 waiting, the oldest makes room for the newest.
  if (i.ansagen.size() >= static_cast<std::size_t>(HoechstensMeldungen)) i.ansagen.pop_front();
  i.ansagen.push_back({std::move(peer), std::move(begrenzt), dringlichkeit});
  i.offeneAnsagen = static_cast<std::int32_t>(i.ansagen.size());
}

std::int32_t Barrierebaum::KnotenVon(const BarriereStand& stand, const UIElement* element) noexcept {
  const Visual* v = element;
  // The step limit counts every visual, including those that are not elements.
  for (std::int32_t n = 0; v && n < HoechstensSuchschritte; ++n, v = v->get_VisualParent()) {
    if (!v->get_IstElement()) continue;
    const auto& peer = static_cast<const UIElement*>(v)->get_AutomationPeer();
    if (peer && stand.Finde(peer->get_Id())) return peer->get_Id();
  }
  return stand.get_Wurzel().Id;
}

// ----- text queries

namespace {

// Runs a query on the peer's text pattern. False covers a wrong thread, an unknown id, a missing
// pattern and a query whose exception was reported.
template <class F>
bool FrageText(Barrierebaum::Innen& i, std::int32_t id, F&& frage) {
  // Checked before the peer table is touched, because that table belongs to the UI thread.
  if (i.uiFaden.load(std::memory_order_acquire) != ThreadKennung()) return false;
  const Arbeitstabelle::Platz* platz = i.peers.Finde(id);
  if (!platz || !platz->peer) return false;
  auto* p = Muster<ITextAttributeProvider>(platz->peer->GetPattern(PatternInterface::Text));
  if (!p) return false;
  try {
    frage(*p);
    return true;
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
    return false;
  }
}

}  // namespace

std::optional<Textattribute> Barrierebaum::TextAttribute(std::int32_t id, std::int32_t index, std::int32_t& anfang,
                                                         std::int32_t& ende) {
  // Set before the query, so a refused call leaves an empty range at the index.
  anfang = ende = index;
  Textattribute a;
  if (!FrageText(*innen_, id, [&](ITextAttributeProvider& p) { a = p.Attribute(index, anfang, ende); })) {
    return std::nullopt;
  }
  return a;
}

std::optional<std::pair<std::int32_t, std::int32_t>> Barrierebaum::TextZeile(std::int32_t id, std::int32_t index) {
  std::int32_t anfang = index, ende = index;
  if (!FrageText(*innen_, id, [&](ITextAttributeProvider& p) { p.Zeile(index, anfang, ende); })) return std::nullopt;
  return std::pair{anfang, ende};
}

// ----- value helpers

std::u16string Barrierebaum::Begrenze(std::u16string_view text, std::size_t max) {
  if (text.size() <= max) return std::u16string(text);
  if (max == 0) return {};
  // One unit is reserved for the ellipsis. With max 5 and a text of 7 units, 4 are kept; if the
  // fourth is the first half of a surrogate pair, only 3 are, so the result has 4 units instead of
  // 5.
  std::size_t behalten = max - 1;
  if (max >= 2) {
    const char16_t letzte = text[max - 2];
    if (letzte >= 0xD800 && letzte <= 0xDBFF) behalten = max - 2;
  }
  std::u16string aus(text.substr(0, behalten));
  aus += u'\u2026';
  return aus;
}

double Barrierebaum::Prozent(double x) noexcept {
  // NaN and both infinities give -1, as does anything below -1; 120 becomes 100.
  if (!std::isfinite(x) || x < -1) return -1;
  return x > 100 ? 100 : x;
}

// ----- actions

bool Barrierebaum::Passt(BarriereMuster m, BarriereAktion aktion) noexcept {
  using A = BarriereAktion;
  using M = BarriereMuster;
  // Checks the action against the patterns noted in the snapshot, not against the live peer.
  // Focusing needs no pattern, and a value outside the enumeration falls through to false.
  switch (aktion) {
    case A::Ausloesen: return Hat(m, M::Ausloesen);
    case A::Umschalten: return Hat(m, M::Umschalten);
    case A::Aufklappen:
    case A::Zuklappen: return Hat(m, M::Klappen);
    case A::Waehlen:
    case A::Hinzuwaehlen:
    case A::Abwaehlen: return Hat(m, M::Waehlbar);
    case A::WertSetzen: return Hat(m, M::Wert);
    case A::BereichSetzen:
    case A::Erhoehen:
    case A::Verringern: return Hat(m, M::Bereich);
    case A::Blaettern:
    case A::BlaetternAuf: return Hat(m, M::Bildlauf);
    case A::Sichtbarmachen: return Hat(m, M::Sichtbarmachen);
    case A::Fokussieren: return true;
    case A::TextWaehlen: return Hat(m, M::Text);
    case A::Verschieben: return Hat(m, M::Verschieben);
  }
  return false;
}

ScrollAmount Barrierebaum::Menge(double x) noexcept {
  // The range is tested before the cast and fractions are cut off: 2.7 gives 2, while 5, -1 and
  // NaN give NoAmount.
  if (std::isfinite(x) && x >= 0 && x <= 4) return static_cast<ScrollAmount>(static_cast<int>(x));
  return ScrollAmount::NoAmount;
}

std::int32_t Barrierebaum::Ganz(double x) noexcept {
  // Infinity counts as not finite and gives 0, not the maximum.
  if (!std::isfinite(x) || x < 0) return 0;
  // Converting a double beyond the int32 range is undefined, so large values are capped before the
  // cast.
  if (x > 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(x);
}

bool Barrierebaum::FuehreAus(std::int32_t id, BarriereAktion aktion, std::u16string_view text, double erste,
                             double zweite) {
  // For a posted action true means only that it was queued; its failure shows up later as an
  // announcement. On the UI thread the result is that of the action itself.
  if (!get_Aktiv()) return false;
  const BarriereStandPtr stand = get_Stand();
  if (!stand) return false;
  const BarriereKnoten* knoten = stand->Finde(id);
  if (!knoten || !Passt(knoten->Muster, aktion)) return false;
  if (innen_->uiFaden.load(std::memory_order_acquire) == ThreadKennung())
    return FuehreAusHier(id, aktion, text, erste, zweite);
  const std::shared_ptr<Dispatcher> d = innen_->dispatcher.Lies();
  if (!d) return false;
  // Adding first and comparing afterwards keeps two threads from both taking the last place. The
  // 64th waiting action is accepted; the 65th sees 65 and takes its count back.
  if (innen_->wartend.fetch_add(1, std::memory_order_acq_rel) + 1 > HoechstensWartendeAktionen) {
    innen_->wartend.fetch_sub(1, std::memory_order_acq_rel);
    // The exchange lets the overflow be reported once in the tree's life, however many actions are
    // refused. The throw exists only to give MeldeAusnahme a current exception.
    if (!innen_->ueberlaufGemeldet.exchange(true, std::memory_order_acq_rel)) {
      try {
        throw UngueltigeOperation(MeldungUeberlauf);
      } catch (...) {
        SignalArgs::MeldeAusnahme(std::current_exception());
      }
    }
    return false;
  }
  // The posted action holds the tree weakly and finds its peer when it runs, so a
  // queued action keeps neither the tree nor an element alive.
  std::weak_ptr<Barrierebaum> schwach = weak_from_this();
  // The view may point to memory the caller frees before the posted action runs, so the text is
  // copied.
  std::u16string kopie(text);
  try {
    d->Post(DispatcherPrioritaet::Eingabe, [schwach, id, aktion, kopie = std::move(kopie), erste, zweite] {
      auto baum = schwach.lock();
      if (!baum) return;
      // Taken back before the action runs, so an exception from it cannot leave the count too
      // high.
      baum->innen_->wartend.fetch_sub(1, std::memory_order_acq_rel);
      baum->FuehreAusHier(id, aktion, kopie, erste, zweite);
    });
  } catch (...) {
    // A full or ended queue refuses the post: the action never runs, so its count is
    // taken back, or 64 refusals would block every later action for the tree's life.
    innen_->wartend.fetch_sub(1, std::memory_order_acq_rel);
    SignalArgs::MeldeAusnahme(std::current_exception());
    return false;
  }
  return true;
}

namespace {

// The snapshot that allowed the action may be older than the peer's present state, so the pattern
// is asked for again. The exception thrown here becomes the announcement made in FuehreAusHier.
template <class T>
T& Verlange(AutomationPeer& peer, PatternInterface art) {
  T* p = Muster<T>(peer.GetPattern(art));
  if (!p) throw UngueltigeOperation(Barrierebaum::MeldungNichtMehrAngeboten);
  return *p;
}

bool Ausfuehren(AutomationPeer& peer, BarriereAktion aktion, std::u16string_view text, double erste, double zweite) {
  using A = BarriereAktion;
  using P = PatternInterface;
  switch (aktion) {
    case A::Ausloesen: Verlange<IInvokeProvider>(peer, P::Invoke).Invoke(); return true;
    case A::Umschalten: Verlange<IToggleProvider>(peer, P::Toggle).Toggle(); return true;
    case A::Aufklappen: Verlange<IExpandCollapseProvider>(peer, P::ExpandCollapse).Expand(); return true;
    case A::Zuklappen: Verlange<IExpandCollapseProvider>(peer, P::ExpandCollapse).Collapse(); return true;
    case A::Waehlen: Verlange<ISelectionItemProvider>(peer, P::SelectionItem).Select(); return true;
    case A::Hinzuwaehlen: Verlange<ISelectionItemProvider>(peer, P::SelectionItem).AddToSelection(); return true;
    case A::Abwaehlen: Verlange<ISelectionItemProvider>(peer, P::SelectionItem).RemoveFromSelection(); return true;
    case A::WertSetzen:
      Verlange<IValueProvider>(peer, P::Value).SetValue(Barrierebaum::Begrenze(text, Barrierebaum::WertLaenge));
      return true;
    case A::BereichSetzen: Verlange<IRangeValueProvider>(peer, P::RangeValue).SetValue(erste); return true;
    case A::Erhoehen:
    case A::Verringern: {
      auto& r = Verlange<IRangeValueProvider>(peer, P::RangeValue);
      const double klein = r.get_SmallChange();
      // A small change of zero, a negative one or NaN falls back to a step of 1, so the action
      // still moves the value.
      const double schritt = klein > 0 ? klein : 1;
      double ziel = aktion == A::Erhoehen ? r.get_Value() + schritt : r.get_Value() - schritt;
      const double mini = r.get_Minimum(), maxi = r.get_Maximum();
      // std::clamp is undefined when the lower bound exceeds the upper, so this is ruled out
      // first.
      if (mini > maxi)
        throw ArgumentFehler("Das Minimum " + ZahlImText(mini) + " liegt über dem Maximum " + ZahlImText(maxi) + ".");
      // At value 95 with step 10 and maximum 100, increasing aims for 105 and sets 100.
      ziel = std::clamp(ziel, mini, maxi);
      r.SetValue(ziel);
      return true;
    }
    case A::Blaettern:
      Verlange<IScrollProvider>(peer, P::Scroll).Scroll(Barrierebaum::Menge(erste), Barrierebaum::Menge(zweite));
      return true;
    case A::BlaetternAuf: Verlange<IScrollProvider>(peer, P::Scroll).SetScrollPercent(erste, zweite); return true;
    case A::Sichtbarmachen: Verlange<IScrollItemProvider>(peer, P::ScrollItem).ScrollIntoView(); return true;
    // The only case that passes on the peer's own answer; the others count as done when nothing
    // was thrown.
    case A::Fokussieren: return peer.SetFocus();
    case A::TextWaehlen:
      Verlange<ITextProvider>(peer, P::Text).Select(Barrierebaum::Ganz(erste), Barrierebaum::Ganz(zweite));
      return true;
    case A::Verschieben: Verlange<ITransformProvider>(peer, P::Transform).Move(erste, zweite); return true;
  }
  return false;
}

}  // namespace

bool Barrierebaum::FuehreAusHier(std::int32_t id, BarriereAktion aktion, std::u16string_view text, double erste,
                                 double zweite) {
  // Checked again because a posted action can run after Deaktiviere. The comparison relies on
  // Verschieben being the highest value of the enumeration.
  if (!get_Aktiv() || static_cast<std::uint8_t>(aktion) > static_cast<std::uint8_t>(BarriereAktion::Verschieben))
    return false;
  const Arbeitstabelle::Platz* platz = innen_->peers.Finde(id);
  if (!platz || !platz->peer) return false;
  // The action may rebuild or deactivate the tree, which clears the table.
  const std::shared_ptr<AutomationPeer> peer = platz->peer;
  try {
    return Ausfuehren(*peer, aktion, text, erste, zweite);
  } catch (const UngueltigeOperation& f) {
    NimmMeldung(peer->get_Owner(), Utf8ZuUtf16(f.what()), AutomationLiveSetting::Assertive);
  } catch (const ArgumentFehler& f) {
    NimmMeldung(peer->get_Owner(), Utf8ZuUtf16(f.what()), AutomationLiveSetting::Assertive);
  } catch (const FormatFehler& f) {
    NimmMeldung(peer->get_Owner(), Utf8ZuUtf16(f.what()), AutomationLiveSetting::Assertive);
  } catch (...) {
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) throw;
    return false;
  }
  // Reached only after an announcement was queued; it needs an update to be sent.
  FordereAn();
  return false;
}

}  // namespace ostrel::ui
