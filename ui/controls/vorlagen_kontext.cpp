#include "ui/controls/vorlagen_kontext.h"

#include "base/text.h"
#include "ui/controls/control.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/nahtstellen.h"

namespace ostrel::ui {

const VorlagenKontext::KeinWertMarke VorlagenKontext::KeinWert{};

namespace {

constexpr const char* MeldungFremd =
    "Das Ziel gehört nicht zum Baum der Vorlage (nicht das Control selbst, kein fremdes Element).";

// The top of the visual parent chain, or null when it lies more than `hoechstens` steps up.
const Visual* Oberstes(const Visual* v, std::int32_t hoechstens) noexcept {
  for (std::int32_t n = 0; n <= hoechstens; ++n) {
    const Visual* e = v->get_VisualParent();
    if (!e) return v;
    v = e;
  }
  return nullptr;
}

}  // namespace

std::string VorlagenKontext::Rechner::ToString() const {
  std::string ziel, dauer;
  if (Ziel) ziel = Ziel->get_Typ().Name();
  if (Dauer) dauer = Dauer->ToString();
  return Druckform("Rechner")
      .Feld("Ziel", ziel)
      .Feld("Eigenschaft", Eigenschaft ? Eigenschaft->ToString() : std::string())
      .Feld("Wert", std::string(Wert ? "Func" : ""))
      .Feld("Dauer", dauer)
      .Fertig();
}

namespace {

// Four lengths of 16 bits: bindings, subscriptions, followers, records.
constexpr std::uint64_t Laenge(std::uint64_t umfang, int feld) noexcept { return (umfang >> (16 * feld)) & 0xFFFFu; }
constexpr std::uint64_t Feld(std::size_t laenge, int feld) noexcept {
  return std::uint64_t{laenge > 0xFFFFu ? 0xFFFFu : laenge} << (16 * feld);
}

}  // namespace

std::shared_ptr<VorlagenKontext> VorlagenKontext::Neu(Control& control, std::uint64_t umfang) {
  std::shared_ptr<VorlagenKontext> k(new VorlagenKontext(control));
  k->MerkeTheme();
  if (const std::size_t bindungen = Laenge(umfang, 0)) {
    k->bindungen_.reserve(bindungen);
    k->ziele_.reserve(bindungen);
  }
  k->abhaengig_.reserve(Laenge(umfang, 1));
  k->abos_.reserve(Laenge(umfang, 1));
  k->folgen_.reserve(Laenge(umfang, 2));
  k->rechner_.reserve(Laenge(umfang, 3));
  return k;
}

std::uint64_t VorlagenKontext::get_Umfang() const noexcept {
  return Feld(bindungen_.size(), 0) | Feld(abhaengig_.size(), 1) | Feld(folgen_.size(), 2) | Feld(rechner_.size(), 3);
}

VorlagenKontext::~VorlagenKontext() = default;

void VorlagenKontext::MerkeTeil(std::u16string_view name, std::shared_ptr<Visual> element) {
  if (IstNurLeerraum(name)) throw ArgumentFehler("Der Name darf nicht leer sein.", "name");
  if (!element) throw NullArgumentFehler("element");
  if (teile_.find(name) != teile_.end())
    throw ArgumentFehler("Der Teil „" + Utf16ZuUtf8(name) + "“ ist in dieser Vorlage schon vergeben.", "name");
  teile_.emplace(std::u16string(name), std::move(element));
}

std::shared_ptr<Visual> VorlagenKontext::FindeTeil(std::u16string_view name) const {
  const auto it = teile_.find(name);
  return it == teile_.end() ? nullptr : it->second;
}

bool VorlagenKontext::GehoertZurVorlage(const Visual* element) const {
  if (!element || element == &control_) return false;
  if (wurzel_) {
    // Applied: the root's subtree only.
    const Visual* v = element;
    for (std::int32_t n = 0; v && n <= HoechsteSchritte; ++n, v = v->get_VisualParent())
      if (v == wurzel_) return true;
    return false;
  }
  // Being built: a tree attached nowhere, neither the control's nor a window's.
  const Visual* oben = Oberstes(element, HoechsteSchritte);
  if (!oben) return false;
  const Visual* controlOben = Oberstes(&control_, HoechsteSchritte);
  if (!controlOben || oben == controlOben) return false;
  if (Nahtstellen::EingabeVon && Nahtstellen::EingabeVon(*oben)) return false;
  return true;
}

void VorlagenKontext::SetzeWurzel(const Visual& wurzel) {
  wurzel_ = &wurzel;
  for (const auto& z : ziele_) {
    const auto ziel = z.Ziel.lock();
    if (ziel && !GehoertZurVorlage(ziel.get())) throw ArgumentFehler(MeldungFremd, "ziel");
  }
}

void VorlagenKontext::PruefeBindung(const Visual* ziel, const OstrelProperty<>* eigenschaft) const {
  if (geloest_) throw UngueltigeOperation("Die Vorlage ist schon ersetzt.");
  if (!GehoertZurVorlage(ziel)) throw ArgumentFehler(MeldungFremd, "ziel");
  if (eigenschaft->get_IsReadOnly()) throw ArgumentFehler(eigenschaft->ToString() + " ist nur lesbar.", "zielEigenschaft");
}

void VorlagenKontext::PruefeListe(Liste eigenschaften) const {
  for (const OstrelProperty<>* p : eigenschaften)
    if (!p) throw NullArgumentFehler("eigenschaft");
}

namespace {
thread_local const VorlagenKontext::Bau* innerster = nullptr;
}

VorlagenKontext::Bau::Bau(VorlagenKontext& kontext) noexcept : kontext_(kontext), aussen_(innerster) {
  innerster = this;
}
VorlagenKontext::Bau::~Bau() { innerster = aussen_; }

bool VorlagenKontext::get_Angemeldet() const noexcept {
  if (control_.get_Vorlagenkontext().get() == this) return true;
  for (const Bau* b = innerster; b; b = b->aussen_)
    if (&b->kontext_ == this) return true;
  return false;
}

void VorlagenKontext::Gemeldet(OstrelObject& objekt, std::uintptr_t eigenschaft) {
  // Subscribed on the context's own control. A notification that took the handler list
  // before the context was released finds it no more (or finds the control's next
  // context, for which the same property changed all the same).
  auto& control = static_cast<Control&>(objekt);
  VorlagenKontext* k = control.get_Vorlagenkontext().get();
  for (const Bau* b = innerster; !k && b; b = b->aussen_)
    if (&b->kontext_.control_ == &control) k = &b->kontext_;
  if (!k) return;
  // Held: a binding may release the template, which drops the context.
  const std::shared_ptr<VorlagenKontext> halt = k->shared_from_this();
  const auto* p = reinterpret_cast<const OstrelProperty<>*>(eigenschaft);
  for (std::size_t abo = 0; abo < halt->abhaengig_.size(); ++abo) {
    if (halt->abhaengig_[abo] != p) continue;
    if (abo == 0)
      halt->ThemeGeaendert();
    else
      halt->Benachrichtige(abo);
    return;
  }
}

void VorlagenKontext::Registriere(Visual* ziel, const OstrelProperty<>* eigenschaft,
                                  std::shared_ptr<const BindungBasis> bindung, std::optional<Rechner> rechner,
                                  Liste eigenschaften, const OstrelProperty<>* quelle, Abonnent fuerQuelle) {
  // A template's usual count at once, instead of growing each list step by step.
  constexpr std::size_t Vorrat = 8;
  if (bindungen_.capacity() == 0) {
    bindungen_.reserve(Vorrat);
    ziele_.reserve(Vorrat);
    abhaengig_.reserve(Vorrat);
    abos_.reserve(Vorrat);
    folgen_.reserve(Vorrat);
  }
  const auto nummer = static_cast<std::uint32_t>(bindungen_.size());
  bindungen_.push_back(std::move(bindung));
  ziele_.push_back({ziel->weak_from_this(), eigenschaft, quelle});
  if (rechner) rechner_.push_back(std::move(*rechner));
  Haenge(FrameworkElement::ThemeProperty, nummer, &AbonniereSchlicht<ThemePtr>);
  for (const OstrelProperty<>* p : eigenschaften) Haenge(p, nummer, p == quelle ? fuerQuelle : nullptr);
}

void VorlagenKontext::Haenge(const OstrelProperty<>* eigenschaft, std::uint32_t bindung, Abonnent abonniere) {
  std::size_t abo = 0;
  while (abo < abhaengig_.size() && abhaengig_[abo] != eigenschaft) ++abo;
  if (abo < abhaengig_.size()) {
    if (abo == 0) return;  // every binding follows "Theme"
    // A property named twice runs once: this binding's entries are the last ones.
    for (auto f = folgen_.rbegin(); f != folgen_.rend() && f->bindung == bindung; ++f)
      if (f->abo == abo) return;
    folgen_.push_back({static_cast<std::uint32_t>(abo), bindung});
    return;
  }
  abhaengig_.push_back(eigenschaft);
  if (get_Angemeldet()) {
    OstrelObject& objekt = detail::AlsObjekt(control_);
    if (abonniere) {
      abos_.push_back(abonniere(objekt, eigenschaft));
    } else {
      // Untyped, the handler is wrapped once more, which allocates; its own two words
      // fit without.
      abos_.push_back(eigenschaft->Abonniere(
          objekt, [o = &objekt, p = reinterpret_cast<std::uintptr_t>(eigenschaft)] { Gemeldet(*o, p); }));
    }
    if (abo != 0) folgen_.push_back({static_cast<std::uint32_t>(abo), bindung});
    return;
  }
  if (eigenschaft == FrameworkElement::ThemeProperty) {
    abos_.push_back(eigenschaft->Abonniere(control_, [selbst = weak_from_this()] {
      if (const auto k = selbst.lock()) k->ThemeGeaendert();
    }));
    return;
  }
  folgen_.push_back({static_cast<std::uint32_t>(abo), bindung});
  abos_.push_back(eigenschaft->Abonniere(control_, [selbst = weak_from_this(), abo] {
    if (const auto k = selbst.lock()) k->Benachrichtige(abo);
  }));
}

void VorlagenKontext::MerkeTheme() noexcept {
  gelaufen_ = detail::AlsObjekt(control_).GetValue(FrameworkElement::ThemeProperty);
}

bool VorlagenKontext::get_ThemeOffen() const noexcept {
  const ThemePtr jetzt = detail::AlsObjekt(control_).GetValue(FrameworkElement::ThemeProperty);
  return gelaufen_.owner_before(jetzt) || jetzt.owner_before(gelaufen_);
}

void VorlagenKontext::Benachrichtige(std::size_t abo) {
  // Inside a theme switch, before its last step: the full run follows.
  if (get_ThemeOffen()) return;
  Laufe(abo);
}

void VorlagenKontext::ThemeGeaendert() {
  if (get_ThemeOffen()) {
    // The control's switch did not reach the bindings (a class whose theme reaction
    // leaves out its base's).
    MerkeTheme();
    ausstehend_ = nullptr;
    Laufe(0);
    return;
  }
  if (const std::exception_ptr e = std::exchange(ausstehend_, nullptr)) std::rethrow_exception(e);
}

void VorlagenKontext::Themewechsel() noexcept {
  // Taken first: a binding that switches the theme again runs its own full pass, and the
  // rest of this one computes under the newer theme.
  MerkeTheme();
  ausstehend_ = nullptr;
  try {
    if (!geloest_ && !abhaengig_.empty()) Laufe(0);
  } catch (...) {
    ausstehend_ = std::current_exception();
  }
}

void VorlagenKontext::Angewendet() noexcept { MerkeTheme(); }

void VorlagenKontext::Laufe(std::size_t abo) {
  // A binding made while this runs waits for the next change, as a subscription made
  // during a notification does; one that releases the template stops the rest.
  // Released, the lists are gone; a subscription held by a running notification may
  // still call in.
  if (geloest_ || abo >= abhaengig_.size()) return;
  // "Theme" runs every binding; another property the bindings that follow it.
  const std::size_t anzahl = abo == 0 ? bindungen_.size() : folgen_.size();
  // What a binding reads it writes into a part, which marks the part.
  const FrameworkElement::OhneThemespur ohneSpur;
  ErsterFehler fehler;
  for (std::size_t i = 0; i < anzahl && !geloest_; ++i) {
    std::size_t nummer = i;
    if (abo != 0) {
      if (folgen_[i].abo != abo) continue;
      nummer = folgen_[i].bindung;
    }
    // Held: a binding may release the template, which drops the list.
    const auto bindung = bindungen_[nummer];
    fehler.GemeldeterSchritt([&] { bindung->Aktualisiere(false); });
  }
  fehler.Wirf();
}

void VorlagenKontext::AktualisiereAlle() {
  // Every binding follows "Theme", the first subscription, so its list is all of them.
  if (!geloest_ && !abhaengig_.empty()) Laufe(0);
}

void VorlagenKontext::Loese() {
  geloest_ = true;
  auto abos = std::move(abos_);
  abos_.clear();
  for (auto& a : abos) a.Dispose();
  bindungen_.clear();
  abhaengig_.clear();
  folgen_.clear();
  ausstehend_ = nullptr;
}

}  // namespace ostrel::ui
