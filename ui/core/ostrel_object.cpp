#include "ui/core/ostrel_object.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "base/text.h"

namespace ostrel::ui {

namespace {

// Shared by every object that has no store yet; never retired.
struct LeeresFeld {
  OstrelObject::Speicherfeld kopf{0};
};
const LeeresFeld leeresFeld;

}  // namespace

void WirfStufeUngueltig(std::uint8_t stufe) {
  throw BereichsFehler("stufe", std::to_string(stufe), "Die Stufe " + std::to_string(stufe) + " gibt es nicht.");
}

// ----- Speicherfeld ------------------------------------------------------------------

OstrelObject::Speicherfeld* OstrelObject::Speicherfeld::Neu(std::size_t anzahl) {
  const std::size_t plaetze = IndexPlaetze(anzahl);
  void* roh = ::operator new(sizeof(Speicherfeld) + plaetze * sizeof(std::int32_t) +
                             anzahl * sizeof(WertspeicherBasis*));
  auto* feld = new (roh) Speicherfeld{anzahl};
  std::fill(feld->Schluessel() + anzahl, feld->Schluessel() + plaetze, KeinIndex);
  return feld;
}

void OstrelObject::Speicherfeld::Loesche(const Speicherfeld* feld) noexcept {
  if (feld && feld != &leeresFeld.kopf) ::operator delete(const_cast<Speicherfeld*>(feld));
}

std::int32_t OstrelObject::Suche(const Speicherfeld& feld, std::int32_t index) noexcept {
  if (feld.anzahl == 0) return -1;  // the shared empty array has no indices at all
  const std::int32_t* k = reinterpret_cast<const std::int32_t*>(&feld + 1);
  constexpr std::size_t g = Speicherfeld::Gruppe;
  // The group holding the first index not below `index`, by the groups' last indices
  // without a branch to mispredict; then one count over that group, which compilers
  // turn into a few vector compares. On random lookups over 1,000 arrays of 4 to 64
  // stores this took a quarter of the time of a binary search over the same indices,
  // whose branches went wrong half the time.
  std::size_t erste = 0, gruppen = Speicherfeld::IndexPlaetze(feld.anzahl) / g;
  while (gruppen > 1) {
    const std::size_t haelfte = gruppen / 2;
    erste = k[(erste + haelfte) * g - 1] < index ? erste + haelfte : erste;
    gruppen -= haelfte;
  }
  const std::int32_t* gruppe = k + erste * g;
  std::int32_t davor = 0;
  for (std::size_t j = 0; j < g; ++j) davor += gruppe[j] < index;
  const auto position = static_cast<std::int32_t>(erste * g) + davor;
  return static_cast<std::size_t>(position) < feld.anzahl && k[position] == index ? position : ~position;
}

// ----- OstrelObject --------------------------------------------------------------------

OstrelObject::OstrelObject() noexcept : besitzer_(ThreadKennung()), feld_(&leeresFeld.kopf) {}

OstrelObject::~OstrelObject() {
  // Nobody may read a dying object, so its nodes go at once. A block of stores goes
  // with its first store, after the others in it: the array's entries of stores
  // already gone are cleared, as a destroyed store must not be asked anything.
  const Speicherfeld* f = feld_.load(std::memory_order_relaxed);
  const auto eintraege = const_cast<Speicherfeld*>(f)->Daten();
  for (std::size_t i = 0; i < f->anzahl; ++i) {
    WertspeicherBasis* s = eintraege[i];
    switch (s->get_Herkunft()) {
      case WertspeicherBasis::Herkunft::Eigen: delete s; break;
      case WertspeicherBasis::Herkunft::ImBlock: s->~WertspeicherBasis(); break;
      case WertspeicherBasis::Herkunft::Blockanfang: continue;
    }
    eintraege[i] = nullptr;
  }
  for (std::size_t i = 0; i < f->anzahl; ++i) {
    if (WertspeicherBasis* s = eintraege[i]) {
      void* block = dynamic_cast<void*>(s);
      s->~WertspeicherBasis();
      ::operator delete(block);
    }
  }
  Speicherfeld::Loesche(f);
}

void OstrelObject::WirfFremderThread() const {
  throw UngueltigeOperation("Dieses Objekt gehört Thread " + std::to_string(besitzer_) + "; Thread " +
                            std::to_string(ThreadKennung()) + " darf es nicht ändern.");
}

void OstrelObject::PruefeZugriff() const {
  if (!IstBesitzer()) WirfFremderThread();
}

void OstrelObject::PruefeSetzbar(std::uint8_t stufe) {
  if (static_cast<std::uint8_t>(stufe - 2) > 4)
    throw BereichsFehler("stufe", std::to_string(stufe),
                         "Setzbar sind die Stufen Theme bis Lokal; „Geerbt“ verwaltet der Baum.");
}

void OstrelObject::PruefeSchreibbar(const OstrelProperty<>* eigenschaft) {
  if (eigenschaft->get_IsReadOnly())
    throw UngueltigeOperation(eigenschaft->ToString() +
                              " ist nur lesbar; schreiben kann nur der Besitzer des Schlüssels.");
}

void OstrelObject::ClearValue(const OstrelProperty<>* eigenschaft, Vorrang stufe) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  PruefeZugriff();
  PruefeSetzbar(stufe);
  PruefeSchreibbar(eigenschaft);
  eigenschaft->LoescheStufe(*this, static_cast<std::uint8_t>(stufe), -1);
}

bool OstrelObject::HasLocalValue(const OstrelProperty<>* eigenschaft) const {
  const WertspeicherBasis* s = Finde(eigenschaft);
  return s && s->Hat(HoechsteStufe);
}

Abmeldung OstrelObject::Abonniere(const OstrelProperty<>* eigenschaft, std::function<void()> geaendert) {
  if (!eigenschaft) throw NullArgumentFehler("eigenschaft");
  if (!geaendert) throw NullArgumentFehler("geaendert");
  return eigenschaft->Abonniere(*this, std::move(geaendert));
}

WertspeicherBasis* OstrelObject::FindeFremd(std::int32_t index) const {
  detail::Geschuetzt schutz;
  const Speicherfeld* f = schutz.Lade(feld_);
  // Stores live as long as the object, so the store outlives the array's protection.
  if (WertspeicherBasis* s = Slot(*f, index)) return s;
  return f->Bei(Suche(*f, index));
}

void OstrelObject::FuegeEin(WertspeicherBasis* speicher, std::int32_t position) {
  const Speicherfeld* alt = feld_.load(std::memory_order_relaxed);
  const auto p = static_cast<std::size_t>(position);
  Speicherfeld* neu = Speicherfeld::Neu(alt->anzahl + 1);
  neu->tafel = alt->tafel;
  neu->slotSpeicher = alt->slotSpeicher;
  const auto indizes = alt->Indizes();
  const auto eintraege = alt->Eintraege();
  const auto vor = static_cast<std::ptrdiff_t>(p);
  std::copy(indizes.begin(), indizes.begin() + vor, neu->Schluessel());
  std::copy(indizes.begin() + vor, indizes.end(), neu->Schluessel() + p + 1);
  std::copy(eintraege.begin(), eintraege.begin() + vor, neu->Daten());
  std::copy(eintraege.begin() + vor, eintraege.end(), neu->Daten() + p + 1);
  neu->Setze(p, speicher);
  Veroeffentliche(neu);
}

void OstrelObject::Veroeffentliche(const Speicherfeld* neu) {
  const Speicherfeld* alt = feld_.load(std::memory_order_relaxed);
  // Complete before it is published; readers see the old array or the new one.
  feld_.store(neu, std::memory_order_seq_cst);
  if (alt != &leeresFeld.kopf) detail::Zurueckstellen(alt, [](const void* f) {
      Speicherfeld::Loesche(static_cast<const Speicherfeld*>(f));
    });
}

namespace {

// Each store of a block starts where new would align it.
constexpr std::size_t ImBlock(std::size_t groesse) noexcept {
  constexpr std::size_t a = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  return (groesse + a - 1) / a * a;
}

}  // namespace

std::uint32_t OstrelObject::Wartende(std::int32_t) const { return 0; }
void OstrelObject::SpeicherAngelegt(WertspeicherBasis&) {}

WertspeicherBasis* OstrelObject::LegeGemeldetAn(const OstrelProperty<>* eigenschaft, std::int32_t position) {
  const std::uint32_t plaetze = Wartende(eigenschaft->get_Index());
  // A store with kept room is a block of its own, freed as blocks are.
  void* ort = ::operator new(eigenschaft->SpeicherGroesse(plaetze));
  WertspeicherBasis* s;
  try {
    s = eigenschaft->BaueSpeicher(ort, *this, plaetze);
  } catch (...) {
    ::operator delete(ort);
    throw;
  }
  s->set_Herkunft(WertspeicherBasis::Herkunft::Blockanfang);
  try {
    FuegeEin(s, position);
  } catch (...) {
    s->~WertspeicherBasis();
    ::operator delete(ort);
    throw;
  }
  if (plaetze) SpeicherAngelegt(*s);
  return s;
}

bool OstrelObject::LegeVorratAn() {
  const auto vorrat = get_Speichervorrat();
  if (vorrat.empty()) return false;
  PruefeZugriff();
  // Only a saving: when the list cannot be made (a default that fails to copy), the
  // store asked for is made alone, and the array is as it was.
  try {
    LegeBlockAn(vorrat, vorrat);
  } catch (...) {
    return false;
  }
  return true;
}

// ----- Speichervorrat and its slot table ---------------------------------------------

OstrelObject::Slottafel::Slottafel(std::span<const OstrelProperty<>* const> liste) : anzahl_(liste.size()) {
  if (liste.empty()) return;
  // The list is ascending, so its first and last index bound the table.
  erster_ = liste.front()->get_Index();
  plaetze_.assign(static_cast<std::size_t>(liste.back()->get_Index() - erster_) + 1, -1);
  for (std::size_t k = 0; k < liste.size(); ++k)
    plaetze_[static_cast<std::size_t>(liste[k]->get_Index() - erster_)] = static_cast<std::int16_t>(k);
}

struct Speichervorrat::Eintrag {
  std::vector<const OstrelProperty<>*> liste;
  std::unique_ptr<OstrelObject::Slottafel> tafel;
  Eintrag* naechster = nullptr;
};

namespace {
// Every list made, newest first; entries are only added, never removed.
std::atomic<Speichervorrat::Eintrag*> vorraete{nullptr};
}  // namespace

Speichervorrat::Speichervorrat(std::span<const OstrelProperty<>* const> basis,
                               std::initializer_list<const OstrelProperty<>*> eigenschaften)
    : eintrag_(new Eintrag) {
  auto& liste = eintrag_->liste;
  liste.assign(basis.begin(), basis.end());
  liste.insert(liste.end(), eigenschaften.begin(), eigenschaften.end());
  std::erase(liste, nullptr);
  const auto frueher = [](const OstrelProperty<>* a, const OstrelProperty<>* b) { return a->get_Index() < b->get_Index(); };
  std::sort(liste.begin(), liste.end(), frueher);
  liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
  // A slot is an int16_t; a list that long (none is near it) keeps the search alone.
  if (!liste.empty() && liste.size() <= 0x7FFF &&
      liste.back()->get_Index() - liste.front()->get_Index() < (1 << 16))
    eintrag_->tafel = std::make_unique<OstrelObject::Slottafel>(liste);
  eintrag_->naechster = vorraete.load(std::memory_order_relaxed);
  while (!vorraete.compare_exchange_weak(eintrag_->naechster, eintrag_, std::memory_order_release,
                                         std::memory_order_relaxed)) {
  }
}

std::span<const OstrelProperty<>* const> Speichervorrat::get_Liste() const noexcept { return eintrag_->liste; }

const OstrelObject::Slottafel* Speichervorrat::TafelVon(std::span<const OstrelProperty<>* const> liste) noexcept {
  if (liste.empty()) return nullptr;
  for (const Eintrag* e = vorraete.load(std::memory_order_acquire); e; e = e->naechster)
    if (e->liste.data() == liste.data() && e->liste.size() == liste.size()) return e->tafel.get();
  return nullptr;
}

void OstrelObject::LegeSpeicherAn(std::span<const OstrelProperty<>* const> eigenschaften) {
  PruefeZugriff();
  // The first stores of an object: its class's come along in the same block.
  if (const auto vorrat = feld_.load(std::memory_order_relaxed)->anzahl == 0
                              ? get_Speichervorrat()
                              : std::span<const OstrelProperty<>* const>();
      !vorrat.empty()) {
    constexpr std::size_t Hoechstens = 64;
    if (vorrat.size() + eigenschaften.size() <= Hoechstens) {
      const OstrelProperty<>* vereint[Hoechstens];
      const auto frueher = [](const OstrelProperty<>* a, const OstrelProperty<>* b) {
        return a->get_Index() < b->get_Index();
      };
      const auto ende = std::set_union(vorrat.begin(), vorrat.end(), eigenschaften.begin(), eigenschaften.end(),
                                       vereint, frueher);
      try {
        LegeBlockAn(std::span<const OstrelProperty<>* const>(vereint, static_cast<std::size_t>(ende - vereint)),
                    vorrat);
        return;
      } catch (...) {
        // As in LegeVorratAn: the stores asked for alone, which fails again if the fault is theirs.
      }
    }
  }
  LegeBlockAn(eigenschaften);
}

void OstrelObject::LegeBlockAn(std::span<const OstrelProperty<>* const> eigenschaften,
                               std::span<const OstrelProperty<>* const> vorrat) {
  const std::uint32_t melden = meldeMaske_;
  const auto plaetze = [&](const OstrelProperty<>* p) {
    return (melden & Meldebit(p->get_Index())) != 0 ? Wartende(p->get_Index()) : 0u;
  };
  const Speicherfeld* alt = feld_.load(std::memory_order_relaxed);
  const auto vorhanden = alt->Eintraege();
  const auto indizes = alt->Indizes();
  std::size_t fehlend = 0, bytes = 0;
  for (std::size_t k = 0; k < eigenschaften.size(); ++k) {
    if (Suche(*alt, eigenschaften[k]->get_Index()) >= 0) continue;
    ++fehlend;
    bytes += ImBlock(eigenschaften[k]->SpeicherGroesse(plaetze(eigenschaften[k])));
  }
  if (fehlend == 0) return;
  // The class's slots follow the stores in the same block.
  const Slottafel* tafel = alt->anzahl == 0 ? Speichervorrat::TafelVon(vorrat) : nullptr;
  const std::size_t storeBytes = bytes;
  if (tafel) bytes += tafel->get_Anzahl() * sizeof(WertspeicherBasis*);
  // The new stores share one block: one allocation instead of one per store, and the
  // stores of one element lie together.
  Speicherfeld* neu = Speicherfeld::Neu(vorhanden.size() + fehlend);
  void* block;
  try {
    block = ::operator new(bytes);
  } catch (...) {
    Speicherfeld::Loesche(neu);
    throw;
  }
  char* ort = static_cast<char*>(block);
  std::size_t i = 0, n = 0;
  try {
    for (std::size_t k = 0; k < eigenschaften.size(); ++k) {
      const OstrelProperty<>* p = eigenschaften[k];
      const std::int32_t index = p->get_Index();
      for (; i < indizes.size() && indizes[i] < index; ++i) neu->Setze(n++, indizes[i], vorhanden[i]);
      if (i < indizes.size() && indizes[i] == index) continue;  // the walk copies it next
      const std::uint32_t raum = plaetze(p);
      WertspeicherBasis* s = p->BaueSpeicher(ort, *this, raum);
      s->set_Herkunft(ort == block ? WertspeicherBasis::Herkunft::Blockanfang : WertspeicherBasis::Herkunft::ImBlock);
      ort += ImBlock(p->SpeicherGroesse(raum));
      neu->Setze(n++, s);
    }
  } catch (...) {
    for (std::size_t k = 0; k < n; ++k)
      if (Suche(*alt, neu->Schluessel()[k]) < 0) neu->Daten()[k]->~WertspeicherBasis();
    ::operator delete(block);
    Speicherfeld::Loesche(neu);
    throw;
  }
  for (; i < vorhanden.size(); ++i) neu->Setze(n++, indizes[i], vorhanden[i]);
  if (tafel) {
    auto** slotSpeicher = reinterpret_cast<WertspeicherBasis**>(static_cast<char*>(block) + storeBytes);
    for (std::size_t k = 0; k < vorrat.size(); ++k) slotSpeicher[k] = neu->Bei(Suche(*neu, vorrat[k]->get_Index()));
    neu->tafel = tafel;
    neu->slotSpeicher = slotSpeicher;
  } else {
    neu->tafel = alt->tafel;
    neu->slotSpeicher = alt->slotSpeicher;
  }
  Veroeffentliche(neu);
  if (!melden) return;
  // Only stores made here can be waited for: a watcher waits only while there is none.
  for (const OstrelProperty<>* p : eigenschaften)
    if (plaetze(p) != 0) SpeicherAngelegt(*FindeEigen(p->get_Index()));
}

std::weak_ptr<const void> OstrelObject::Lebenszeichen() {
  // Most objects live in a shared pointer, whose control block is a sign already. One
  // not (yet, or no longer) owned that way gets a sign of its own.
  if (std::weak_ptr<const void> geteilt = GeteiltesLeben(); !geteilt.expired()) return geteilt;
  if (!lebt_) lebt_ = std::make_shared<char>(0);
  return lebt_;
}

void OstrelObject::SetzeVererbungsEltern(OstrelObject* eltern) {
  PruefeZugriff();
  std::int32_t kette = 0;
  for (const OstrelObject* o = eltern; o; o = o->get_VererbungsEltern()) {
    if (o == this) throw UngueltigeOperation("Ein Objekt kann nicht von sich selbst oder einem seiner Nachkommen erben.");
    ++kette;
  }
  if (static_cast<std::int64_t>(kette) + Hoehe(*this, 1) > HoechsteBaumtiefe)
    throw ArgumentFehler("Der Baum wäre tiefer als " + std::to_string(HoechsteBaumtiefe) + " Ebenen.", "eltern");
  eltern_.store(eltern, std::memory_order_release);
  std::exception_ptr erste;
  for (const OstrelProperty<>* p : OstrelProperty<>::ErblicheEigenschaften()) {
    try {
      p->UebernimmVon(eltern, *this, 0);
    } catch (...) {
      if (!erste) erste = std::current_exception();
    }
  }
  if (erste) std::rethrow_exception(erste);
}

std::int32_t OstrelObject::Hoehe(const OstrelObject& objekt, std::int32_t tiefe) {
  if (tiefe >= HoechsteBaumtiefe) return tiefe;
  std::int32_t ergebnis = tiefe;
  for (std::int32_t i = 0; i < objekt.get_VererbungsKinderAnzahl(); ++i) {
    if (const OstrelObject* kind = objekt.VererbungsKind(i)) ergebnis = std::max(ergebnis, Hoehe(*kind, tiefe + 1));
    if (ergebnis >= HoechsteBaumtiefe) break;  // the cap is reached; more children cannot raise it
  }
  return ergebnis;
}

std::int32_t OstrelObject::get_VererbungsKinderAnzahl() const { return 0; }
KinderStand OstrelObject::NimmVererbungsStand() { return {}; }
void OstrelObject::GibVererbungsStand(const Liste<OstrelObject*>&, std::int64_t, std::int64_t) {}
OstrelObject* OstrelObject::VererbungsKind(std::int32_t index) const {
  throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb der Kinder.");
}

// ----- KinderStand -----------------------------------------------------------------------

KinderStand& KinderStand::operator=(KinderStand&& o) noexcept {
  if (this != &o) {
    Dispose();
    besitzer_ = o.besitzer_;
    kinder_ = std::move(o.kinder_);
    token_ = std::exchange(o.token_, 0);
    vorher_ = o.vorher_;
    anzahl_ = o.anzahl_;
  }
  return *this;
}

OstrelObject* KinderStand::get_Item(std::int32_t index) const {
  if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(anzahl_) || !kinder_ ||
      static_cast<std::size_t>(index) >= kinder_->size())
    throw BereichsFehler("index", std::to_string(index), "Der Index liegt außerhalb des Schnappschusses.");
  return (*kinder_)[static_cast<std::size_t>(index)];
}

void KinderStand::Dispose() noexcept {
  if (token_ != 0 && besitzer_) {
    const std::int64_t token = std::exchange(token_, 0);
    try {
      besitzer_->GibVererbungsStand(kinder_, token, vorher_);
    } catch (...) {
      // Giving a snapshot back only restores the owner's bookkeeping; it has nothing to report.
    }
  }
  // The array may keep removed children alive (the element tree's does): let it go.
  kinder_.reset();
  anzahl_ = 0;
}

// ----- Abmeldung ---------------------------------------------------------------------

Abmeldung& Abmeldung::operator=(Abmeldung&& o) noexcept {
  if (this != &o) {
    if (speicher_ && !lebt_.expired() && objekt_->IstBesitzer()) speicher_->EntferneHandler(kennung_);
    objekt_ = o.objekt_;
    speicher_ = std::exchange(o.speicher_, nullptr);
    kennung_ = o.kennung_;
    lebt_ = std::move(o.lebt_);
  }
  return *this;
}

Abmeldung::~Abmeldung() {
  if (speicher_ && !lebt_.expired() && objekt_->IstBesitzer()) speicher_->EntferneHandler(kennung_);
}

void Abmeldung::Dispose() {
  if (!speicher_) return;  // disposed before: nothing, not even the thread check
  if (lebt_.expired()) {   // the object is gone, and its handlers with it
    speicher_ = nullptr;
    return;
  }
  objekt_->PruefeZugriff();
  speicher_->EntferneHandler(kennung_);
  speicher_ = nullptr;
}

// ----- messages --------------------------------------------------------------------

namespace detail {

void WirfUngueltigerWert(const std::string& wert, const OstrelProperty<>& eigenschaft) {
  throw ArgumentFehler("Der Wert „" + wert + "“ ist für " + eigenschaft.ToString() + " ungültig.", "wert");
}
void WirfOverrideFremd(const Typ& forType, const OstrelProperty<>& eigenschaft) {
  throw ArgumentFehler(forType.Name() + " trägt die Eigenschaft " + eigenschaft.ToString() + " nicht.", "forType");
}
void WirfOverrideBesitzer(const Typ& forType, const OstrelProperty<>& eigenschaft) {
  throw ArgumentFehler("Für " + forType.Name() + " gilt der registrierte Standardwert von " + eigenschaft.ToString() +
                           ".",
                       "forType");
}
void WirfOverrideUngueltig(const std::string& wert, const OstrelProperty<>& eigenschaft) {
  throw ArgumentFehler("Der Standardwert „" + wert + "“ ist für " + eigenschaft.ToString() + " ungültig.",
                       "defaultValue");
}
void WirfOverrideDoppelt(const Typ& forType, const OstrelProperty<>& eigenschaft) {
  throw UngueltigeOperation("Der Standardwert von " + eigenschaft.ToString() + " ist für " + forType.Name() +
                            " schon überschrieben.");
}
void WirfStandardUngueltig(std::u16string_view name) {
  throw ArgumentFehler("Der Standardwert von „" + Utf16ZuUtf8(name) + "“ besteht die eigene Validierung nicht.",
                       "metadata");
}

}  // namespace detail

}  // namespace ostrel::ui
