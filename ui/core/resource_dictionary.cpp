#include "ui/core/resource_dictionary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "base/fehler.h"
#include "base/text.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/faden.h"
#include "ui/core/framework_element.h"
#include "ui/core/implizite_ressourcen.h"

namespace ostrel::ui {

namespace detail {
[[noreturn]] void WirfListenIndex(std::int64_t index);

void WirfFehlenderSchluessel() { throw NullArgumentFehler("schluessel"); }
}  // namespace detail

RessourcenSchluesselBasis::RessourcenSchluesselBasis(std::u16string_view name) : name_(name) {
  if (IstNurLeerraum(name)) throw ArgumentFehler("Ein Schlüssel braucht einen Namen.", "name");
}

namespace {

constexpr const char* MeldungEingefroren = "Das Wörterbuch ist eingefroren und kann nicht geändert werden.";
constexpr const char* MeldungFremderThread = "Ein Wörterbuch darf nur von dem Thread geändert werden, dem es gehört.";
constexpr const char* MeldungZuViele = "Ein Wörterbuch bindet höchstens 64 weitere ein.";
constexpr const char* MeldungKreis =
    "Das Wörterbuch enthält das einbindende schon (Kreis) oder ist zu tief verschachtelt.";

// Every includer list of the process; held only while a list is read or changed.
std::mutex einbindendeSperre;

// Each walk draws a fresh mark, so marks of earlier walks never match.
std::atomic<std::uint64_t> stempelZaehler{0};
std::uint64_t NeuerStempel() noexcept { return stempelZaehler.fetch_add(1, std::memory_order_relaxed) + 1; }

struct Eintrag {
  std::shared_ptr<const RessourcenSchluesselBasis> schluessel;  // keeps the identity alive
  std::any wert;
  bool (*gleich)(const std::any&, const std::any&) = nullptr;  // the key type's equality
};

}  // namespace

struct ResourceDictionary::Innen {
  explicit Innen(ResourceDictionary& d) noexcept : selbst(d) {}
  ~Innen() { delete liste.load(std::memory_order_relaxed); }

  ResourceDictionary& selbst;
  std::unordered_map<const RessourcenSchluesselBasis*, Eintrag> eintraege;
  std::function<void()> aenderung;
  // Created once, never replaced; owned here.
  std::atomic<EingebundeneListe*> liste{nullptr};
  std::vector<std::weak_ptr<ResourceDictionary>> einbindende;  // under einbindendeSperre
  std::vector<FrameworkElement*> nutzer;                        // under einbindendeSperre
  std::atomic<std::uint64_t> stempel{0};
  std::atomic<std::int32_t> besitzer{0};
  std::uint32_t anhaltungen = 0;
  std::atomic<bool> eingefroren{false};
  bool ausstehend = false;

  const EingebundeneListe* Liste() const noexcept { return liste.load(std::memory_order_acquire); }
  bool Eingefroren() const noexcept { return eingefroren.load(std::memory_order_acquire); }

  void PruefeSchreiben(bool auchEingefroren) {
    if (auchEingefroren && Eingefroren()) throw UngueltigeOperation(MeldungEingefroren);
    const std::int32_t ich = ThreadKennung();
    std::int32_t bisher = 0;
    if (besitzer.compare_exchange_strong(bisher, ich, std::memory_order_relaxed)) return;
    if (bisher != ich) throw UngueltigeOperation(MeldungFremderThread);
  }

  const Eintrag* Suche(const RessourcenSchluesselBasis* k, std::int32_t tiefe, std::int32_t& budget) const {
    if (const auto it = eintraege.find(k); it != eintraege.end()) return &it->second;
    const EingebundeneListe* l = Liste();
    if (!l || l->eintraege_.empty() || tiefe >= HoechsteTiefe) return nullptr;
    for (auto it = l->innen_.rbegin(); it != l->innen_.rend(); ++it) {
      if (++budget > HoechsteBesuche) return nullptr;
      if (const Eintrag* w = (*it)->Suche(k, tiefe + 1, budget)) return w;
    }
    return nullptr;
  }

  bool Enthaelt(const ResourceDictionary* ziel, std::uint64_t marke, std::int32_t tiefe, std::int32_t& budget) {
    if (&selbst == ziel) return true;
    const EingebundeneListe* l = Liste();
    if (!l || l->eintraege_.empty() || stempel.load(std::memory_order_relaxed) == marke) return false;
    stempel.store(marke, std::memory_order_relaxed);
    if (tiefe >= HoechsteTiefe) return true;
    for (const auto& d : l->eintraege_) {
      if (++budget > HoechsteBesuche) return true;
      if (d->innen_->Enthaelt(ziel, marke, tiefe + 1, budget)) return true;
    }
    return false;
  }

  void TrageEin(ResourceDictionary& einbindend) {
    if (Eingefroren()) return;
    PruefeSchreiben(false);
    std::lock_guard sperre(einbindendeSperre);
    einbindende.push_back(einbindend.weak_from_this());
  }

  void TrageAus(const ResourceDictionary& einbindend) {
    std::lock_guard sperre(einbindendeSperre);
    for (std::size_t i = einbindende.size(); i-- > 0;) {
      const auto lebend = einbindende[i].lock();
      if (!lebend) {
        einbindende.erase(einbindende.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (lebend.get() == &einbindend) {
        einbindende.erase(einbindende.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::vector<std::shared_ptr<ResourceDictionary>> HoleEinbindende() {
    std::vector<std::shared_ptr<ResourceDictionary>> aus;
    std::lock_guard sperre(einbindendeSperre);
    std::size_t behalten = 0;
    for (std::size_t i = 0; i < einbindende.size(); ++i) {
      auto d = einbindende[i].lock();
      if (!d) continue;
      aus.push_back(std::move(d));
      // A weak reference moved onto itself would empty.
      if (i != behalten) einbindende[behalten] = std::move(einbindende[i]);
      ++behalten;
    }
    einbindende.resize(behalten);
    return aus;
  }

  void MeldeNeu() {
    if (anhaltungen > 0) {
      ausstehend = true;
      return;
    }
    MeldeJetzt(NeuerStempel());
  }

  // The elements holding this dictionary, held for the delivery: one may drop another.
  // One that nobody shares (a test's own) is taken as it is.
  void NimmNutzer(std::vector<std::shared_ptr<Visual>>& halter, std::vector<FrameworkElement*>& roh) {
    std::lock_guard sperre(einbindendeSperre);
    for (FrameworkElement* e : nutzer) {
      const std::weak_ptr<Visual> schwach = e->weak_from_this();
      if (auto h = schwach.lock()) {
        halter.push_back(std::move(h));
        roh.push_back(e);
      } else if (!schwach.owner_before(std::weak_ptr<Visual>{}) && !std::weak_ptr<Visual>{}.owner_before(schwach)) {
        roh.push_back(e);  // never shared, so not going away under a shared owner
      }
    }
  }

  // Breadth first over includers; callbacks reach 16 levels up, each dictionary once.
  // The elements holding a visited dictionary hear of it after the last callback.
  std::uint32_t MeldeJetzt(std::uint64_t marke) {
    ErsterFehler fehler;
    std::uint32_t besucht = 0;
    std::vector<std::pair<std::shared_ptr<ResourceDictionary>, std::int32_t>> schlange;  // only when needed
    std::vector<std::shared_ptr<Visual>> halter;
    std::vector<FrameworkElement*> roh;
    std::size_t kopf = 0;
    Innen* d = this;
    std::int32_t stufe = 0;
    stempel.store(marke, std::memory_order_relaxed);
    for (;;) {
      ++besucht;
      if (d->aenderung) {
        const auto rueckruf = d->aenderung;  // the callback may replace itself
        fehler.Schritt(rueckruf);
      }
      d->NimmNutzer(halter, roh);
      if (stufe < HoechsteTiefe) {
        for (auto& e : d->HoleEinbindende()) {
          Innen& ei = *e->innen_;
          if (ei.stempel.load(std::memory_order_relaxed) == marke) continue;
          if (ei.anhaltungen > 0) {
            ei.ausstehend = true;
            continue;
          }
          ei.stempel.store(marke, std::memory_order_relaxed);
          schlange.emplace_back(std::move(e), stufe + 1);
        }
      }
      if (kopf == schlange.size()) break;
      d = schlange[kopf].first->innen_.get();
      stufe = schlange[kopf].second;
      ++kopf;
    }
    for (std::size_t i = 0; i < roh.size(); ++i) {
      FrameworkElement* e = roh[i];
      if (std::find(roh.begin(), roh.begin() + static_cast<std::ptrdiff_t>(i), e) != roh.begin() + static_cast<std::ptrdiff_t>(i))
        continue;  // holds two dictionaries of this change
      fehler.Schritt([e] { FrameworkElement::RessourcenGeaendert(*e); });
    }
    fehler.Wirf();
    return besucht;
  }
};

namespace {

// The shared empty list of frozen dictionaries: its owner is frozen and empty, so
// every insertion is refused as frozen.
ResourceDictionary::EingebundeneListe& GeteilteLeereListe() {
  static const std::shared_ptr<ResourceDictionary> leer = [] {
    auto d = ResourceDictionary::Neu();
    d->get_Eingebunden();  // its own list exists before it freezes, so it is this one
    d->FriereEin();
    return d;
  }();
  return leer->get_Eingebunden();
}

}  // namespace

ResourceDictionary::ResourceDictionary() : innen_(std::make_unique<Innen>(*this)) {}
ResourceDictionary::~ResourceDictionary() = default;

std::shared_ptr<ResourceDictionary> ResourceDictionary::Neu() {
  return std::shared_ptr<ResourceDictionary>(new ResourceDictionary());
}

void ResourceDictionary::SetzeWert(const std::shared_ptr<const RessourcenSchluesselBasis>& schluessel,
                                   std::any wert, Gleichheit gleich) {
  innen_->PruefeSchreiben(true);
  const auto [it, neu] = innen_->eintraege.try_emplace(schluessel.get());
  if (!neu && gleich(it->second.wert, wert)) return;
  it->second.schluessel = schluessel;
  it->second.wert = std::move(wert);
  it->second.gleich = gleich;
  ImpliziteRessourcen::Merke(schluessel.get());
  innen_->MeldeNeu();
}

const std::any* ResourceDictionary::SucheWert(const RessourcenSchluesselBasis* schluessel) const {
  std::int32_t budget = 1;
  const Eintrag* e = innen_->Suche(schluessel, 0, budget);
  return e ? &e->wert : nullptr;
}

bool ResourceDictionary::GibtGleich(const RessourcenSchluesselBasis* schluessel, const ResourceDictionary& andere) const {
  if (this == &andere) return true;
  std::int32_t budget = 1, budgetAndere = 1;
  const Eintrag* a = innen_->Suche(schluessel, 0, budget);
  const Eintrag* b = andere.innen_->Suche(schluessel, 0, budgetAndere);
  if (!a || !b) return !a && !b;
  // One key, one value type; the type test keeps a cast from failing all the same.
  return a->wert.type() == b->wert.type() && a->gleich(a->wert, b->wert);
}

void ResourceDictionary::PruefeBesitz() { innen_->PruefeSchreiben(false); }

std::uint32_t ResourceDictionary::FriereEin() {
  if (!innen_->Eingefroren()) innen_->PruefeSchreiben(false);
  const std::uint64_t marke = NeuerStempel();
  std::uint32_t anzahl = 0;
  std::vector<Innen*> stapel{innen_.get()};
  while (!stapel.empty()) {
    Innen* d = stapel.back();
    stapel.pop_back();
    if (d->stempel.load(std::memory_order_relaxed) == marke) continue;
    d->stempel.store(marke, std::memory_order_relaxed);
    d->eingefroren.store(true, std::memory_order_release);
    ++anzahl;
    if (const EingebundeneListe* l = d->Liste())
      for (const auto& e : l->eintraege_) stapel.push_back(e->innen_.get());
  }
  return anzahl;
}

bool ResourceDictionary::get_IstEingefroren() const noexcept { return innen_->Eingefroren(); }

ResourceDictionary::EingebundeneListe& ResourceDictionary::get_Eingebunden() {
  if (EingebundeneListe* l = innen_->liste.load(std::memory_order_acquire)) return *l;
  if (innen_->Eingefroren()) return GeteilteLeereListe();
  auto neu = std::unique_ptr<EingebundeneListe>(new EingebundeneListe(*this));
  EingebundeneListe* bisher = nullptr;
  if (innen_->liste.compare_exchange_strong(bisher, neu.get(), std::memory_order_acq_rel)) return *neu.release();
  return *bisher;
}

void ResourceDictionary::TrageNutzerEin(FrameworkElement& element) {
  if (innen_->Eingefroren()) return;
  std::lock_guard sperre(einbindendeSperre);
  innen_->nutzer.push_back(&element);
}

void ResourceDictionary::TrageNutzerAus(const FrameworkElement& element) {
  std::lock_guard sperre(einbindendeSperre);
  auto& n = innen_->nutzer;
  for (std::size_t i = n.size(); i-- > 0;)
    if (n[i] == &element) {
      n.erase(n.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void ResourceDictionary::SetzeAenderung(std::function<void()> rueckruf) {
  innen_->PruefeSchreiben(false);
  innen_->aenderung = std::move(rueckruf);
}

void ResourceDictionary::HalteAn() {
  innen_->PruefeSchreiben(false);
  ++innen_->anhaltungen;
}

void ResourceDictionary::SetzeFort() {
  innen_->PruefeSchreiben(false);
  if (innen_->anhaltungen == 0)
    throw UngueltigeOperation("Das Wörterbuch ist nicht angehalten.");
  if (--innen_->anhaltungen > 0 || !innen_->ausstehend) return;
  innen_->ausstehend = false;
  innen_->MeldeNeu();
}

bool ResourceDictionary::get_IstAusstehend() const noexcept { return innen_->ausstehend; }

const std::shared_ptr<ResourceDictionary>& ResourceDictionary::EingebundeneListe::operator[](
    std::int32_t index) const {
  if (index < 0 || index >= get_Count()) detail::WirfListenIndex(index);
  return eintraege_[static_cast<std::size_t>(index)];
}

void ResourceDictionary::EingebundeneListe::Pruefe(const std::shared_ptr<ResourceDictionary>& item) const {
  if (!item) throw NullArgumentFehler("item");
  besitzer_.innen_->PruefeSchreiben(true);
  std::int32_t budget = 0;
  if (item->innen_->Enthaelt(&besitzer_, NeuerStempel(), 0, budget)) throw UngueltigeOperation(MeldungKreis);
}

void ResourceDictionary::EingebundeneListe::InsertItem(std::int32_t index,
                                                       const std::shared_ptr<ResourceDictionary>& item) {
  Pruefe(item);
  if (get_Count() >= HoechsteEingebundene) throw UngueltigeOperation(MeldungZuViele);
  if (index < 0 || index > get_Count()) detail::WirfListenIndex(index);
  // Room first, so the two inserts below cannot fail half-way.
  innen_.reserve(innen_.size() + 1);
  eintraege_.reserve(eintraege_.size() + 1);
  item->innen_->TrageEin(besitzer_);
  innen_.insert(innen_.begin() + index, item->innen_.get());
  eintraege_.insert(eintraege_.begin() + index, item);
  besitzer_.innen_->MeldeNeu();
}

void ResourceDictionary::EingebundeneListe::RemoveItem(std::int32_t index) {
  besitzer_.innen_->PruefeSchreiben(true);
  if (index < 0 || index >= get_Count()) detail::WirfListenIndex(index);
  const auto entfernt = eintraege_[static_cast<std::size_t>(index)];
  entfernt->innen_->TrageAus(besitzer_);
  eintraege_.erase(eintraege_.begin() + index);
  innen_.erase(innen_.begin() + index);
  besitzer_.innen_->MeldeNeu();
}

}  // namespace ostrel::ui
