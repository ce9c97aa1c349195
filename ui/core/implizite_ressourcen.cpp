/*
 * Hands out one resource key per type for implicit styles and for implicit templates, and records
 * which kind has been stored. Stil and Vorlage share Hole, which first looks without a lock and
 * makes a missing key under one, entering it in the register with its kind. Merke finds a key's
 * kind in that register and raises the matching flag, which the getters read.
 */
#include "ui/core/implizite_ressourcen.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/fehler.h"
#include "base/text.h"

namespace ostrel::ui {

namespace {

// The values index inGebrauch; the two getters use 0 and 1 directly, so the numbers must stay in
// step.
enum class Art : std::uint8_t { Stil = 0, Vorlage = 1 };

std::atomic<std::uint32_t> inGebrauch[2] = {0, 0};

// A map read without a lock: a change publishes a changed copy; replaced copies stay
// alive for the process (one per type ever asked for, a few dozen).
template <class K, class V>
class Veroeffentlicht {
 public:
  using Karte = std::unordered_map<K, V>;

  const V* Finde(const K& k) const noexcept {
    // Pairs with the release store in HoleOderMache: whoever sees the pointer sees the filled map.
    const Karte* m = aktuell_.load(std::memory_order_acquire);
    if (!m) return nullptr;
    const auto it = m->find(k);
    return it == m->end() ? nullptr : &it->second;
  }

  // Under the writers' lock; returns the value the map keeps.
  template <class Mache>
  const V& HoleOderMache(const K& k, Mache&& mache) {
    std::lock_guard sperre(sperre_);
    // Another writer may have added k between the caller's lock-free miss and this lock; without a
    // second look, one type could get two keys.
    if (const V* v = Finde(k)) return *v;
    auto neu = std::make_unique<Karte>(aktuell_.load(std::memory_order_relaxed) ? *aktuell_.load() : Karte{});
    // Runs with sperre_ held, so mache must not come back to this table; if it throws, the current
    // map stays in place.
    neu->emplace(k, mache());
    const Karte* roh = neu.get();
    alle_.push_back(std::move(neu));
    aktuell_.store(roh, std::memory_order_release);
    return roh->at(k);
  }

  std::mutex& Sperre() noexcept { return sperre_; }

 private:
  std::mutex sperre_;
  std::atomic<const Karte*> aktuell_{nullptr};
  std::vector<std::unique_ptr<const Karte>> alle_;
};

Veroeffentlicht<const Typ*, ImpliziteRessourcen::StilSchluessel>& Stile() {
  static Veroeffentlicht<const Typ*, ImpliziteRessourcen::StilSchluessel> t;
  return t;
}
Veroeffentlicht<const Typ*, ImpliziteRessourcen::VorlagenSchluessel>& Vorlagen() {
  static Veroeffentlicht<const Typ*, ImpliziteRessourcen::VorlagenSchluessel> t;
  return t;
}
Veroeffentlicht<const RessourcenSchluesselBasis*, Art>& Register() {
  static Veroeffentlicht<const RessourcenSchluesselBasis*, Art> t;
  return t;
}

template <class S, class T>
const S& Hole(Veroeffentlicht<const Typ*, S>& tabelle, const Typ* typ, const char* parameter, std::u16string_view vorsatz,
              Art art) {
  if (!typ) throw NullArgumentFehler(parameter);
  if (const S* s = tabelle.Finde(typ)) return *s;
  return tabelle.HoleOderMache(typ, [&] {
    std::u16string name(vorsatz);
    name += Utf8ZuUtf16(typ->Name());
    S schluessel = RessourcenSchluessel<T>::Neu(name);
    // Registered before the outer table publishes the key, so a caller holding it can rely on
    // Merke recognising it.
    Register().HoleOderMache(schluessel.get(), [art] { return art; });
    return schluessel;
  });
}

}  // namespace

const ImpliziteRessourcen::StilSchluessel& ImpliziteRessourcen::Stil(const Typ* zieltyp) {
  return Hole<StilSchluessel, const Style>(Stile(), zieltyp, "zieltyp", u"Style ", Art::Stil);
}

const ImpliziteRessourcen::VorlagenSchluessel& ImpliziteRessourcen::Vorlage(const Typ* datentyp) {
  return Hole<VorlagenSchluessel, const DataTemplate>(Vorlagen(), datentyp, "datentyp", u"DataTemplate ",
                                                      Art::Vorlage);
}

void ImpliziteRessourcen::Merke(const RessourcenSchluesselBasis* schluessel) noexcept {
  if (const Art* art = Register().Finde(schluessel)) {
    auto& flagge = inGebrauch[static_cast<int>(*art)];
    // Reading first spares repeated stores a write to shared memory once the flag is up.
    if (flagge.load(std::memory_order_acquire) == 0) flagge.store(1, std::memory_order_seq_cst);
  }
}

bool ImpliziteRessourcen::get_StileInGebrauch() noexcept { return inGebrauch[0].load(std::memory_order_acquire) != 0; }
bool ImpliziteRessourcen::get_VorlagenInGebrauch() noexcept {
  return inGebrauch[1].load(std::memory_order_acquire) != 0;
}

}  // namespace ostrel::ui
