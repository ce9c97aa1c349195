// FrameworkElement's connections to its surroundings: resources, names, the theme's
// default style, the "Style" property's style and implicit styles.

#include <atomic>
#include <unordered_set>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "base/fehler.h"
#include "base/text.h"
#include "base/unicode.h"
#include "ui/core/erster_fehler.h"
#include "ui/core/faden.h"
#include "ui/core/framework_element.h"
#include "ui/core/implizite_ressourcen.h"
#include "ui/core/nahtstellen.h"
#include "ui/core/stil_zustand_intern.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

void WertArt<StylePtr>::Drucke(std::string& aus, const StylePtr& wert) {
  if (wert) aus += "Style";
}

// What the element's own measure and drawing read of its theme: a switch marks it
// only where one of these reads gives something else under the new theme. A key is
// kept by address only; it is compared, never followed.
struct FrameworkElement::Themespur {
  struct Gelesen {
    const RessourcenSchluesselBasis* schluessel;  // null: the theme as a whole
    bool messen;
    bool zeichnen;
  };
  boost::container::small_vector<Gelesen, 4> gelesen;

  const Gelesen* Finde(const RessourcenSchluesselBasis* k) const noexcept {
    for (const Gelesen& g : gelesen)
      if (g.schluessel == k) return &g;
    return nullptr;
  }
};

void FrameworkElement::ThemespurWeg::operator()(Themespur* spur) const noexcept { delete spur; }

namespace {
thread_local std::int32_t ohneThemespur = 0;
}

FrameworkElement::OhneThemespur::OhneThemespur() noexcept { ++ohneThemespur; }
FrameworkElement::OhneThemespur::~OhneThemespur() { --ohneThemespur; }

void FrameworkElement::MerkeThemeLesen(const RessourcenSchluesselBasis* schluessel) const {
  // Other threads may read an element, never write it: their reads stay theirs.
  if (ohneThemespur > 0 || get_Besitzer() != ThreadKennung()) return;
  // Outside its own drawing a read may have shaped the layout (arrange reads, handlers
  // that size parts), and a measure mark draws anew as well.
  const bool zeichnen = get_ZeichnetGerade() && !get_MisstGerade();
  const bool messen = !zeichnen;
  if (!themespur_) themespur_.reset(new Themespur);
  for (Themespur::Gelesen& g : themespur_->gelesen) {
    if (g.schluessel != schluessel) continue;
    g.messen |= messen;
    g.zeichnen |= zeichnen;
    return;
  }
  themespur_->gelesen.push_back({schluessel, messen, zeichnen});
}

bool FrameworkElement::get_LiestThemeBeimMessen(const RessourcenSchluesselBasis* schluessel) const noexcept {
  const Themespur::Gelesen* g = themespur_ ? themespur_->Finde(schluessel) : nullptr;
  return g && g->messen;
}

bool FrameworkElement::get_LiestThemeBeimZeichnen(const RessourcenSchluesselBasis* schluessel) const noexcept {
  const Themespur::Gelesen* g = themespur_ ? themespur_->Finde(schluessel) : nullptr;
  return g && g->zeichnen;
}

void FrameworkElement::OnThemeChanged(const Theme* alt, const Theme* neu) {
  if (!themespur_) return;
  if (!alt) alt = Theme::Standard().get();
  if (!neu) neu = Theme::Standard().get();
  if (alt == neu) return;
  bool messen = false, zeichnen = false;
  for (const Themespur::Gelesen& g : themespur_->gelesen) {
    if ((messen || !g.messen) && (zeichnen || !g.zeichnen)) continue;  // nothing more to learn
    const bool anders = !g.schluessel || !alt || !neu || !alt->get_Woerterbuch().GibtGleich(g.schluessel, neu->get_Woerterbuch());
    if (!anders) continue;
    messen |= g.messen;
    zeichnen |= g.zeichnen;
  }
  if (messen) Markiere(true);
  if (messen || zeichnen) InvalidateVisual();
}

namespace {

// Set once any element has had a dictionary of its own; until then the resources an
// element sees change only with its theme, which re-applies its styles by itself.
std::atomic<bool> eigeneRessourcen{false};

}  // namespace

// Depth first, a child held while it is written (a handler may drop it); when a handler
// took a child out or put one in before it, the walk looks at the same place again, so
// no child is skipped (writing a value twice changes nothing the second time).
void FrameworkElement::RessourcenImTeilbaum(Visual& v, std::int32_t tiefe, ErsterFehler& fehler) {
  if (v.get_Besitzer() != ThreadKennung()) return;
  if (v.get_IstRahmenelement()) {
    auto& fe = static_cast<FrameworkElement&>(v);
    if (fe.get_LiestRessourcen()) fe.LiesRessourcenNeu(fehler);
    fehler.GemeldeterSchritt([&] { fe.OnRessourcenGeaendert(); });
  }
  if (tiefe >= FrameworkElement::HoechsteKette) return;
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i) {
    Visual* k = v.GetVisualChild(i);
    if (!k) continue;
    const std::shared_ptr<Visual> halt = k->weak_from_this().lock();
    RessourcenImTeilbaum(*k, tiefe + 1, fehler);
    if (i < v.get_Kinderzahl() && v.GetVisualChild(i) != k) --i;
  }
  if (v.get_IstElement())  // a copy, empty without allocating when none is open
    for (const auto& o : static_cast<UIElement&>(v).get_OffeneOverlays())
      if (auto* ov = dynamic_cast<Visual*>(o.get())) RessourcenImTeilbaum(*ov, tiefe + 1, fehler);
}

FrameworkElement::~FrameworkElement() {
  if (resources_) resources_->TrageNutzerAus(*this);
}

void FrameworkElement::set_Resources(std::shared_ptr<ResourceDictionary> woerterbuch) {
  PruefeZugriff();
  if (woerterbuch == resources_) return;
  if (woerterbuch) woerterbuch->TrageNutzerEin(*this);
  if (resources_) resources_->TrageNutzerAus(*this);
  resources_ = std::move(woerterbuch);
  if (resources_) eigeneRessourcen.store(true, std::memory_order_release);
  if (get_EigeneRessourcenInGebrauch()) RessourcenGeaendert(*this);
}

bool FrameworkElement::get_EigeneRessourcenInGebrauch() noexcept {
  return eigeneRessourcen.load(std::memory_order_acquire);
}

void FrameworkElement::RessourcenGeaendert(Visual& wurzel) {
  const std::shared_ptr<Visual> halt = wurzel.weak_from_this().lock();
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    RessourcenImTeilbaum(wurzel, 0, fehler);
  }
  fehler.Wirf();
}

bool FrameworkElement::get_LiestRessourcen() const noexcept {
  return (themeZustand_ && themeZustand_->get_LiestRessourcen()) || (stilZustand_ && stilZustand_->get_LiestRessourcen());
}

void FrameworkElement::LiesRessourcenNeu(ErsterFehler& fehler) {
  // Held: a handler of a written value may replace the element's style.
  if (const auto z = themeZustand_; z && z->get_LiestRessourcen()) fehler.GemeldeterSchritt([&] { z->LiesRessourcenNeu(); });
  if (const auto z = stilZustand_; z && z->get_LiestRessourcen()) fehler.GemeldeterSchritt([&] { z->LiesRessourcenNeu(); });
}

const Theme* FrameworkElement::ThemeOhneSpur() const {
  if (const Theme* t = GetValue(ThemeProperty).get()) return t;
  return Theme::Standard().get();
}

const Theme* FrameworkElement::get_WirksamesTheme() const {
  if (get_MisstGerade() || get_ZeichnetGerade()) MerkeThemeLesen(nullptr);
  return ThemeOhneSpur();
}

const ResourceDictionary* FrameworkElement::ThemeWoerterbuch() const {
  const Theme* t = ThemeOhneSpur();
  return t ? &t->get_Woerterbuch() : nullptr;
}

// ----- names

bool FrameworkElement::IstName(std::u16string_view name) noexcept {
  for (std::size_t i = 0; i < name.size();) {
    const Codepunkt c = LiesCodepunkt(name, i);
    if (!c.gueltig) return false;
    const bool passt =
        c.wert == U'_' || unicode::IstBuchstabe(c.wert) || (i > 0 && unicode::IstDezimalziffer(c.wert));
    if (!passt) return false;
    i += c.laenge;
  }
  return true;
}

FrameworkElement* FrameworkElement::FindName(std::u16string_view name) {
  if (name.empty()) return nullptr;
  std::vector<Visual*> stapel{this};
  std::unordered_set<const Visual*> besucht;
  while (!stapel.empty()) {
    Visual* v = stapel.back();
    stapel.pop_back();
    if (!besucht.insert(v).second) continue;
    auto* fe = v->get_IstRahmenelement() ? static_cast<FrameworkElement*>(v) : nullptr;
    if (fe) {
      const auto eigen = fe->GetValue(NameProperty);
      if (eigen && *eigen == name) return fe;
      if (fe != this && fe->get_HaeltEigeneNamen()) continue;
    }
    for (std::int32_t i = v->get_Kinderzahl(); i-- > 0;)
      if (Visual* k = v->GetVisualChild(i)) stapel.push_back(k);
    if (fe) {
      if (Visual* p = fe->get_PopupKind()) stapel.push_back(p);
      if (Visual* c = fe->get_InhaltsVisual()) stapel.push_back(c);
    }
  }
  return nullptr;
}

// ----- styles

std::uint32_t FrameworkElement::Wartende(std::int32_t index) const {
  return (themeZustand_ ? themeZustand_->Wartet(index) : 0) + (stilZustand_ ? stilZustand_->Wartet(index) : 0);
}

void FrameworkElement::SpeicherAngelegt(WertspeicherBasis& speicher) {
  // Taking up a store runs no application code, so the states stay where they are.
  StilZustand* theme = themeZustand_.get();
  StilZustand* stil = stilZustand_.get();
  if (theme && theme->Wartet(speicher.Index())) theme->Nimm(speicher);
  if (stil && stil->Wartet(speicher.Index())) stil->Nimm(speicher);
}

void FrameworkElement::WendeThemeStilAn(FrameworkElement& element, const Theme* theme) {
  element.themeStilOffen_ = false;
  StylePtr stil = theme ? theme->StilFuer(&element.get_Typ()) : nullptr;
  if (element.themeZustand_) {
    if (element.themeZustand_->get_Style() == stil) {
      const auto halt = element.themeZustand_;
      halt->Wende();
      return;
    }
    const auto alt = std::move(element.themeZustand_);
    alt->Loese(stil.get());
  }
  if (!stil) return;
  auto z = StilZustand::Neu(element, std::move(stil), Vorrang::Theme, Vorrang::Theme);
  element.themeZustand_ = z;
  z->Wende();
}

void FrameworkElement::WendeThemeStilAnFallsOffen() {
  if (themeStilOffen_) WendeThemeStilAn(*this, ThemeOhneSpur());
}

void FrameworkElement::StilGeaendert(const StylePtr& neu) {
  const auto alt = std::move(stilZustand_);
  stilZustand_.reset();
  if (neu) {
    try {
      if (!get_Typ().IstAbgeleitetVon(neu->get_TargetType()))
        throw UngueltigeOperation("Der Style für " + neu->get_TargetType().Name() + " passt nicht auf " +
                                  get_Typ().Name() + ".");
      neu->Versiegle();
    } catch (...) {
      if (alt) alt->Loese(nullptr);
      throw;
    }
  }
  if (alt) alt->Loese(neu.get());
  if (!neu) return;
  auto z = StilZustand::Neu(*this, neu, Vorrang::Style, Vorrang::Trigger);
  stilZustand_ = z;
  z->Wende();
}

void FrameworkElement::ThemeGewechselt(const Theme* alt, const Theme* neu) {
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    fehler.GemeldeterSchritt([&] {
      const Theme* t = neu ? neu : Theme::Standard().get();
      // The same style under the new theme: its plain values and its triggers' states
      // stay what they are, only the values read from keys can differ.
      if (const auto z = themeZustand_; z && !themeStilOffen_ && t && t->StilFuer(&get_Typ()) == z->get_Style())
        z->LiesRessourcenNeu();
      else
        WendeThemeStilAn(*this, t);
    });
    if (const auto z = stilZustand_) fehler.GemeldeterSchritt([&] { z->LiesRessourcenNeu(); });
    fehler.GemeldeterSchritt([&] { OnThemeChanged(alt, neu); });
  }
  fehler.Wirf();
}

void FrameworkElement::WendeImplizitenStilAn(FrameworkElement& element) {
  if (!ImpliziteRessourcen::get_StileInGebrauch()) {
    element.ImpliziteVorlageNeu();
    return;
  }
  StylePtr gefunden;
  if (!element.vorlagenTeil_ || element.get_IstControl()) {
    const auto& schluessel = ImpliziteRessourcen::Stil(&element.get_Typ());
    const Visual* v = element.get_RoutenEltern();
    for (std::int32_t n = 0; v && n < HoechsteKette && !gefunden; ++n, v = v->get_RoutenEltern()) {
      if (!v->get_IstRahmenelement()) continue;
      const auto& d = static_cast<const FrameworkElement*>(v)->resources_;
      StylePtr s;
      if (d && d->TryGet(schluessel, s) && s) gefunden = std::move(s);
    }
  }
  if (gefunden) {
    element.SetValue(StyleProperty, std::move(gefunden), Vorrang::Theme);
    element.implizitGesetzt_ = true;
  } else if (element.implizitGesetzt_) {
    element.implizitGesetzt_ = false;
    element.ClearValue(StyleProperty, Vorrang::Theme);
  }
  element.ImpliziteVorlageNeu();
}

namespace {

void ImpliziteImTeilbaum(Visual& v, std::int32_t tiefe, ErsterFehler& fehler) {
  if (v.get_IstRahmenelement())
    fehler.GemeldeterSchritt([&] { FrameworkElement::WendeImplizitenStilAn(static_cast<FrameworkElement&>(v)); });
  if (tiefe >= FrameworkElement::HoechsteKette) return;
  std::vector<std::shared_ptr<Visual>> kinder;
  for (std::int32_t i = 0; i < v.get_Kinderzahl(); ++i)
    if (Visual* k = v.GetVisualChild(i)) kinder.push_back(k->shared_from_this());
  for (const auto& k : kinder)
    if (k->get_VisualParent() == &v) ImpliziteImTeilbaum(*k, tiefe + 1, fehler);
  if (v.get_IstElement())
    for (const auto& o : static_cast<UIElement&>(v).get_OffeneOverlays())
      if (auto* ov = dynamic_cast<Visual*>(o.get())) ImpliziteImTeilbaum(*ov, tiefe + 1, fehler);
}

}  // namespace

// At every insertion: the child's pending theme style; once elements have dictionaries
// of their own, the resource-bound style values of the subtree (its new ancestors may
// hold other values); then implicit resources over the subtree while any implicit key
// was ever stored.
void ImpliziteNachEinhaengen(Visual& kind) {
  if (kind.get_IstRahmenelement()) static_cast<FrameworkElement&>(kind).WendeThemeStilAnFallsOffen();
  const bool ressourcen = FrameworkElement::get_EigeneRessourcenInGebrauch();
  const bool implizit = ImpliziteRessourcen::get_StileInGebrauch() || ImpliziteRessourcen::get_VorlagenInGebrauch();
  if (!ressourcen && !implizit) return;
  ErsterFehler fehler;
  {
    SignalArgs::Bereich bereich;
    if (ressourcen) FrameworkElement::RessourcenImTeilbaum(kind, 0, fehler);
    if (implizit) ImpliziteImTeilbaum(kind, 0, fehler);
  }
  fehler.Wirf();
}

namespace {
[[maybe_unused]] const bool eingerichtet = (Nahtstellen::ImpliziteNachEinhaengen = &ImpliziteNachEinhaengen, true);
}

}  // namespace ostrel::ui
