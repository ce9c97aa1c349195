#pragma once
// The element every concrete element derives from: sizing, alignment, naming, data
// and styling properties; the size rules that turn them into the available size for
// MeasureOverride and the rectangle for SetzeLage; right-to-left rendering from
// FlowDirection; the lifecycle events Loaded and Unloaded.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/core/ausrichtung.h"
#include "ui/core/flow_direction.h"
#include "ui/core/resource_dictionary.h"
#include "ui/core/ui_element.h"
#include "ui/core/werte.h"

namespace ostrel::ui {

class StilZustand;
class ErsterFehler;
class Wert;

// The owner type of "ToolTip": the tooltip service above the tree (`ToolTipService`
// returns this type as its own), so the property keeps its owner's name while the tree
// registers it.
struct ToolTipBesitzer {
  static const Typ& KlassenTyp() {
    static const Typ typ("ToolTipService", nullptr);
    return typ;
  }
};

class FrameworkElement : public UIElement {
  OSTREL_KLASSE(FrameworkElement, UIElement)

 public:
  static OstrelProperty<Objekt>* const DataContextProperty;
  static OstrelProperty<double>* const WidthProperty;
  static OstrelProperty<double>* const HeightProperty;
  static OstrelProperty<double>* const MinWidthProperty;
  static OstrelProperty<double>* const MinHeightProperty;
  static OstrelProperty<double>* const MaxWidthProperty;
  static OstrelProperty<double>* const MaxHeightProperty;
  static OstrelProperty<Thickness>* const MarginProperty;
  static OstrelProperty<HorizontalAlignment>* const HorizontalAlignmentProperty;
  static OstrelProperty<VerticalAlignment>* const VerticalAlignmentProperty;
  static OstrelProperty<std::optional<std::u16string>>* const NameProperty;
  static OstrelProperty<Objekt>* const TagProperty;
  static OstrelProperty<FlowDirection>* const FlowDirectionProperty;
  static OstrelProperty<StylePtr>* const StyleProperty;
  static OstrelProperty<ThemePtr>* const ThemeProperty;
  // The tooltip service's attached "ToolTip" (any value), every element's own: the same
  // property as ToolTipService::ToolTipProperty. A change reaches the service through
  // Nahtstellen::ToolTipGeaendert.
  static OstrelProperty<Wert>* const ToolTipProperty;
  // Registers "ToolTip" on first use; the service's constant reads it the same way, so
  // neither depends on the other's static initialisation.
  static OstrelProperty<Wert>* ToolTipEigenschaft();

  static RoutedEvent<RoutedEventArgs>* const LoadedEvent;
  static RoutedEvent<RoutedEventArgs>* const UnloadedEvent;
  static RoutedEvent<RequestBringIntoViewEventArgs>* const RequestBringIntoViewEvent;

  // Registers a length property: NaN and positive infinity only where allowed.
  template <class TOwner>
  static OstrelProperty<double>* Laenge(std::u16string_view name, bool nanErlaubt, bool unendlichErlaubt,
                                        double standard);
  static bool IstLaenge(double wert, bool nanErlaubt, bool unendlichErlaubt) noexcept;
  // (effective min, effective max) of a length with its min and max.
  static std::pair<double, double> Grenzen(double wert, double min, double max) noexcept;
  static double Versatz(std::uint8_t ausrichtung, double verfuegbar, double groesse) noexcept;

  // Set once the first Loaded or Unloaded handler exists anywhere.
  static bool get_LebenszyklusAn() noexcept;

  FrameworkElement();
  ~FrameworkElement() override;

  // Final: UIElement calls them directly.
  graphics::Size MeasureCore(double width, double height) final;
  void ArrangeCore(double x, double y, double width, double height) final;
  virtual graphics::Size MeasureOverride(double width, double height);
  virtual graphics::Size ArrangeOverride(double width, double height);
  // Final: the tree skips the call for left-to-right elements; subclasses choose
  // through get_BleibtUngespiegelt.
  bool get_DarstellungRechtsNachLinks() const final;
  virtual bool get_BleibtUngespiegelt() const { return false; }
  virtual void SchreibrichtungGeaendert() {}
  // Default: measure (and drawing) become invalid where this element's measure read a
  // theme resource whose value differs between the two themes, drawing alone where only
  // its drawing did; an element that read none stays as it is (what its style values
  // change marks it through their properties).
  virtual void OnThemeChanged(const Theme* alt, const Theme* neu);
  // While one lives on this thread, theme reads are not kept as the reader's own: a
  // control's template bindings read the theme for the parts they write, and those
  // writes mark the parts themselves.
  struct OhneThemespur {
    OhneThemespur() noexcept;
    ~OhneThemespur();
    OhneThemespur(const OhneThemespur&) = delete;
    OhneThemespur& operator=(const OhneThemespur&) = delete;
  };
  // Whether the element kept a theme read of its measure or its drawing (for the key,
  // or for the theme as a whole when null). A read outside its drawing counts as one
  // of its measure, the safe side for arrange and handlers.
  bool get_LiestThemeBeimMessen(const RessourcenSchluesselBasis* schluessel) const noexcept;
  bool get_LiestThemeBeimZeichnen(const RessourcenSchluesselBasis* schluessel) const noexcept;

  // ----- resources
  // The element's own dictionary (null unless filled). Replacing it, a change of it or
  // of a dictionary it merges, and attaching an element below one that has a dictionary
  // write again the style values of the subtree that read resource keys; a key found
  // no more clears their level, as when the style was first applied.
  const std::shared_ptr<ResourceDictionary>& get_Resources() const noexcept { return resources_; }
  void set_Resources(std::shared_ptr<ResourceDictionary> woerterbuch);
  // Writes again those values over the subtree and its open overlays (elements of other
  // threads are left alone). Once any element has had a dictionary of its own.
  static void RessourcenGeaendert(Visual& wurzel);
  static bool get_EigeneRessourcenInGebrauch() noexcept;
  // The same walk reaching this element, after its style values were written again:
  // what else reads resources through lookups of its own (a control's template
  // bindings) reads them again here.
  virtual void OnRessourcenGeaendert() {}
  // Up the chain (overlay entries lead to their owner) through every own dictionary,
  // at most 1024 nodes, then the element's theme (or the light default theme).
  template <class T>
  bool TryFindResource(const RessourcenSchluessel<T>* schluessel, RessourcenWert<T>& wert) const;
  template <class T>
  bool TryFindResource(const std::shared_ptr<const RessourcenSchluessel<T>>& schluessel, RessourcenWert<T>& wert) const {
    return TryFindResource(schluessel.get(), wert);
  }
  // The element's theme, or the light default theme when it has none (may be null
  // when no default was installed). Asked during measure or drawing, the element
  // counts as reading the whole theme there.
  const Theme* get_WirksamesTheme() const;

  // ----- names
  static constexpr std::int32_t HoechsteKette = 1024;
  // Depth first over the visual children, a Popup's child and a ContentControl's
  // content; names inside a UserControl or Window (other than this one) belong to them.
  FrameworkElement* FindName(std::u16string_view name);
  // Null or empty is valid; else a letter or "_" first, then letters, decimal digits, "_".
  static bool IstName(std::u16string_view name) noexcept;

  // Type tests the tree's users answer for their classes (the library of controls sits
  // above this one).
  virtual bool get_IstControl() const noexcept { return false; }
  virtual bool get_HaeltEigeneNamen() const noexcept { return false; }  // UserControl, Window
  virtual Visual* get_PopupKind() const noexcept { return nullptr; }    // a Popup's child
  virtual Visual* get_InhaltsVisual() const noexcept { return nullptr; }  // a ContentControl's visual content

  // Marked on elements a control template created.
  bool get_IstVorlagenTeil() const noexcept { return vorlagenTeil_; }
  void MarkiereVorlagenTeil(bool teil) noexcept { vorlagenTeil_ = teil; }
  // Set on a template root when it was taken off its control.
  bool get_IstAbgeloest() const noexcept { return abgeloest_; }
  void MarkiereAbgeloest(bool abgeloest) noexcept { abgeloest_ = abgeloest; }

  // ----- styles
  // The theme's style for the element's run-time type at level Theme (re-applied when
  // it is the same style). Elements get it when they are first attached or measured,
  // because the constructor of this class does not know the final type yet; a
  // constructor of a concrete class may call it at its end.
  static void WendeThemeStilAn(FrameworkElement& element, const Theme* theme);
  void WendeThemeStilAn() { WendeThemeStilAn(*this, ThemeOhneSpur()); }
  static void WendeImplizitenStilAn(FrameworkElement& element);
  // Right after the implicit style was (re)applied: elements that choose implicit data
  // templates look again (the content presenter).
  virtual void ImpliziteVorlageNeu() {}
  const std::shared_ptr<StilZustand>& get_ThemeStilZustand() const noexcept { return themeZustand_; }
  const std::shared_ptr<StilZustand>& get_StilZustand() const noexcept { return stilZustand_; }

  void RichtungGeaendert();
  void BringIntoView(double x, double y, double width, double height);
  // The desired size clamped into min and max, before it was cut to the available size.
  const graphics::Size& get_BegrenzteWunschgroesse() const noexcept { return begrenzt_; }

 protected:
  void LiesLayoutwerte() const override;

 private:
  void OrdneAn(double x, double y, double w, double h, Thickness m, double maxW, double maxH);
  void OrdneMitRandAn(double x, double y, double w, double h);
  // ArrangeOverride's walk of the children.
  graphics::Size OrdneKinderAn(double w, double h);
  const ResourceDictionary* ThemeWoerterbuch() const;
  const Theme* ThemeOhneSpur() const;
  // Keeps a read of the theme (null: the theme itself): one of the element's drawing
  // as a drawing read, any other (measure, arrange, a handler) as a measure read.
  void MerkeThemeLesen(const RessourcenSchluesselBasis* schluessel) const;
  struct Themespur;
  struct ThemespurWeg {  // defined beside the record, so constructors need not see it
    void operator()(Themespur* spur) const noexcept;
  };
  void StilGeaendert(const StylePtr& neu);
  void ThemeGewechselt(const Theme* alt, const Theme* neu);
  void WendeThemeStilAnFallsOffen();
  bool get_LiestRessourcen() const noexcept;
  void LiesRessourcenNeu(ErsterFehler& fehler);
  static void RessourcenImTeilbaum(Visual& v, std::int32_t tiefe, ErsterFehler& fehler);
  friend void ImpliziteNachEinhaengen(Visual& kind);
  // The style states waiting for a condition property's store (framework_stile.cpp).
  std::uint32_t Wartende(std::int32_t index) const override;
  void SpeicherAngelegt(WertspeicherBasis& speicher) override;

  // "FlowDirection" is RightToLeft; kept by its change callback, which runs for every
  // change of the effective value, inherited ones included. (The layout cache of this
  // class lies in UIElement, beside that class's own.)
  bool rtl_ = false;

  std::shared_ptr<ResourceDictionary> resources_;
  std::shared_ptr<StilZustand> themeZustand_;
  std::shared_ptr<StilZustand> stilZustand_;
  mutable std::unique_ptr<Themespur, ThemespurWeg> themespur_;  // null until a measure or drawing read the theme
  bool themeStilOffen_ = true;
  bool implizitGesetzt_ = false;
  bool vorlagenTeil_ = false;
  bool abgeloest_ = false;
};

template <class T>
bool FrameworkElement::TryFindResource(const RessourcenSchluessel<T>* schluessel, RessourcenWert<T>& wert) const {
  if (!schluessel) throw NullArgumentFehler("schluessel");
  const Visual* v = this;
  for (std::int32_t n = 0; v && n < HoechsteKette; ++n, v = v->get_RoutenEltern()) {
    if (!v->get_IstRahmenelement()) continue;
    const auto& eigen = static_cast<const FrameworkElement*>(v)->resources_;
    if (eigen && eigen->TryGet(schluessel, wert)) return true;
  }
  if (const ResourceDictionary* d = ThemeWoerterbuch()) {
    MerkeThemeLesen(schluessel);
    return d->TryGet(schluessel, wert);
  }
  wert = RessourcenWert<T>{};
  return false;
}

}  // namespace ostrel::ui
