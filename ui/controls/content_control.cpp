/*
 * Turns a content value into a visible element. The default template of a content control holds a
 * presenter whose properties are bound to the control's, so a new value on the control reaches the
 * presenter's change callbacks. These set a flag and invalidate measure; the next measure runs
 * Aktualisiere, which asks Bestimme for the element, detaches the old child and lets Zeige attach
 * the new one. The attached child (gezeigt_), the last element built from a template (gebaut_ with
 * gebautAus_) and the text block are kept apart, so a built element or the text block can be
 * reused after other content was shown.
 */
#include "ui/controls/content_control.h"

#include "base/fehler.h"
#include "ui/core/automation_daten.h"
#include "ui/core/textformat.h"
#include "ui/core/anwendung.h"
#include "ui/core/signal_args.h"
#include "ui/core/implizite_ressourcen.h"

namespace ostrel::ui {

// ----- DataTemplate ----------------------------------------------------------------

DataTemplate::DataTemplate(const Typ* datentyp, Baufunktion baue) : datentyp_(datentyp), baue_(std::move(baue)) {
  // Tests the member, because the parameter has already been moved from. Without the test an empty
  // function would fail no earlier than the first Baue.
  if (!baue_) throw NullArgumentFehler("baue");
}

std::shared_ptr<UIElement> DataTemplate::Baue(const Wert& inhalt) const {
  auto element = baue_(inhalt);
  // Bestimme dereferences the result without a check of its own, so a null element has to stop
  // here.
  if (!element) throw UngueltigeOperation("Die Datenvorlage hat kein Element geliefert.");
  return element;
}

// ----- ContentControl --------------------------------------------------------------

OstrelProperty<Wert>* const ContentControl::ContentProperty = OstrelProperty<>::Register<ContentControl, Wert>(
    u"Content", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert& neu) {
      // Any object may hold the value; only a content control shows it.
      if (auto* c = dynamic_cast<ContentControl*>(&o)) ContentGewechselt(*c, neu);
    }});
OstrelProperty<DataTemplatePtr>* const ContentControl::ContentTemplateProperty =
    OstrelProperty<>::Register<ContentControl, DataTemplatePtr>(u"ContentTemplate");
OstrelProperty<DataTemplateSelectorPtr>* const ContentControl::ContentTemplateSelectorProperty =
    OstrelProperty<>::Register<ContentControl, DataTemplateSelectorPtr>(u"ContentTemplateSelector");
OstrelProperty<std::optional<std::u16string>>* const ContentControl::ContentStringFormatProperty =
    OstrelProperty<>::Register<ContentControl, std::optional<std::u16string>>(u"ContentStringFormat");
const OstrelPropertyKey<bool>* const ContentControl::HasContentPropertyKey =
    OstrelProperty<>::RegisterReadOnly<ContentControl, bool>(u"HasContent");
// Must stay below the key: statics of one source file are initialised in the order of their
// definitions, and this one dereferences the key.
const OstrelProperty<bool>* const ContentControl::HasContentProperty = HasContentPropertyKey->get_Property();

// In each Binde the first property belongs to the presenter and the second to the control. The
// same source properties are listed in ContentControl::get_Speichervorrat and the same targets in
// the presenter's list, so a binding added here concerns both lists.
std::shared_ptr<ContentPresenter> ContentControl::Darsteller(VorlagenKontext* k) {
  if (!k) throw NullArgumentFehler("k");
  auto p = k->Teil(u"PART_Inhalt", std::make_shared<ContentPresenter>());
  k->Binde<Wert>(p.get(), ContentPresenter::ContentProperty, ContentProperty);
  k->Binde<DataTemplatePtr>(p.get(), ContentPresenter::ContentTemplateProperty, ContentTemplateProperty);
  k->Binde<DataTemplateSelectorPtr>(p.get(), ContentPresenter::ContentTemplateSelectorProperty,
                                    ContentTemplateSelectorProperty);
  k->Binde<std::optional<std::u16string>>(p.get(), ContentPresenter::ContentStringFormatProperty,
                                          ContentStringFormatProperty);
  // Padding has no layout code in the control itself: it takes effect as the margin of the
  // presenter, just as the two content alignments become the presenter's own alignment.
  k->Binde<Thickness>(p.get(), FrameworkElement::MarginProperty, PaddingProperty);
  k->Binde<HorizontalAlignment>(p.get(), FrameworkElement::HorizontalAlignmentProperty,
                                HorizontalContentAlignmentProperty);
  k->Binde<VerticalAlignment>(p.get(), FrameworkElement::VerticalAlignmentProperty, VerticalContentAlignmentProperty);
  return p;
}

void ContentControl::ContentGewechselt(ContentControl& control, const Wert& neu) {
  // The flag is written before the virtual call, so an override of OnContentChanged already reads
  // the new HasContent.
  control.SetValue(HasContentPropertyKey, neu.get_IstDa());
  control.OnContentChanged(neu);
}

void ContentControl::OnContentChanged(const Wert& neu) {
  // With the text "Speichern" followed by the number 5, the name still reads "Speichern", since
  // Als finds no string in the second value.
  if (const auto* text = neu.Als<std::u16string>()) AutomationDaten::Von(this).set_Name(*text);
}

std::span<const OstrelProperty<>* const> ContentControl::get_Speichervorrat() const noexcept {
  // Built on the first call and shared by all instances. It extends the list of Control instead of
  // replacing it.
  static const Speichervorrat vorrat(Control::get_Speichervorrat(),
                                     {ContentProperty, ContentTemplateProperty, ContentTemplateSelectorProperty,
                                      ContentStringFormatProperty, HasContentPropertyKey->get_Property(),
                                      PaddingProperty, HorizontalContentAlignmentProperty,
                                      VerticalContentAlignmentProperty});
  return vorrat.get_Liste();
}

std::span<const OstrelProperty<>* const> ContentPresenter::get_Speichervorrat() const noexcept {
  // Holds the seven targets that Darsteller binds. TextWrapping is not bound there and is not
  // listed.
  static const Speichervorrat vorrat{ContentProperty,
                                     ContentTemplateProperty,
                                     ContentTemplateSelectorProperty,
                                     ContentStringFormatProperty,
                                     MarginProperty,
                                     HorizontalAlignmentProperty,
                                     VerticalAlignmentProperty};
  return vorrat.get_Liste();
}

ControlTemplatePtr ContentControl::get_StandardVorlage() const {
  // One template object serves all content controls. That works because the lambda captures
  // nothing and reaches the control through the context of the current build.
  static const ControlTemplatePtr vorlage = ControlTemplate::Fuer<ContentControl>(
      [](ContentControl&, VorlagenKontext& k) -> std::shared_ptr<FrameworkElement> { return Darsteller(&k); });
  return vorlage;
}

Visual* ContentControl::get_InhaltsVisual() const noexcept {
  // Read by the name search, which must not throw; a lookup of the stored value does not.
  try {
    // Text and objects that are no Visual give null. The pointer does not own the element; it
    // stays valid while something else, such as the stored value, holds it.
    return dynamic_cast<Visual*>(GetValue(ContentProperty).get_Objekt().get());
  } catch (...) {
    return nullptr;
  }
}

// ----- ContentPresenter ------------------------------------------------------------

void ContentPresenter::Veraltet(bool vorlageVergessen) {
  // Forgetting drops the built element, so the next Bestimme builds again even from the same
  // template object. gezeigt_ is left alone: Aktualisiere still needs it to detach the old child.
  if (vorlageVergessen) {
    gebaut_.reset();
    gebautAus_.reset();
  }
  // InvalidateMeasure alone would not be enough, as Aktualisiere returns at once while this flag
  // is false.
  aktualisieren_ = true;
  InvalidateMeasure();
}

// The presenter's properties may be set on any object too; only a presenter rebuilds.
OstrelProperty<Wert>* const ContentPresenter::ContentProperty = OstrelProperty<>::Register<ContentPresenter, Wert>(
    u"Content", {.Geaendert = [](OstrelObject& o, const Wert&, const Wert&) {
      // The built element is kept: if the new value leads to the same template, it merely receives
      // a new DataContext.
      if (auto* p = dynamic_cast<ContentPresenter*>(&o)) p->Veraltet(false);
    }});
OstrelProperty<DataTemplatePtr>* const ContentPresenter::ContentTemplateProperty =
    OstrelProperty<>::Register<ContentPresenter, DataTemplatePtr>(
        u"ContentTemplate", {.Geaendert = [](OstrelObject& o, const DataTemplatePtr&, const DataTemplatePtr&) {
          if (auto* p = dynamic_cast<ContentPresenter*>(&o)) p->Veraltet(true);
        }});
OstrelProperty<DataTemplateSelectorPtr>* const ContentPresenter::ContentTemplateSelectorProperty =
    OstrelProperty<>::Register<ContentPresenter, DataTemplateSelectorPtr>(
        u"ContentTemplateSelector",
        {.Geaendert = [](OstrelObject& o, const DataTemplateSelectorPtr&, const DataTemplateSelectorPtr&) {
          if (auto* p = dynamic_cast<ContentPresenter*>(&o)) p->Veraltet(true);
        }});
OstrelProperty<std::optional<std::u16string>>* const ContentPresenter::ContentStringFormatProperty =
    OstrelProperty<>::Register<ContentPresenter, std::optional<std::u16string>>(
        u"ContentStringFormat",
        {.Geaendert = [](OstrelObject& o, const std::optional<std::u16string>&, const std::optional<std::u16string>&) {
          // The format matters to the text path alone, so an element built from a template need
          // not be thrown away.
          if (auto* p = dynamic_cast<ContentPresenter*>(&o)) p->Veraltet(false);
        }});
// The check accepts the underlying values 0 and 1; a 2 fails it.
OstrelProperty<TextWrapping>* const ContentPresenter::TextWrappingProperty =
    OstrelProperty<>::Register<ContentPresenter, TextWrapping>(
        u"TextWrapping", {.Geaendert = [](OstrelObject& o, const TextWrapping&, const TextWrapping&) {
                            if (auto* p = dynamic_cast<ContentPresenter*>(&o)) p->Veraltet(false);
                          },
                          .Pruefe = [](const TextWrapping& w) { return static_cast<std::uint8_t>(w) <= 1; }});


graphics::Size ContentPresenter::MeasureOverride(double width, double height) {
  // Has to run before the size is taken, because it may exchange the child that is measured below.
  Aktualisiere();
  if (!gezeigt_) return {0, 0};
  gezeigt_->Measure(width, height);
  return gezeigt_->get_Wunschgroesse();
}

graphics::Size ContentPresenter::ArrangeOverride(double width, double height) {
  // Works with the child of the last measure; a pending change is not picked up here. The child
  // gets the whole area, and the presenter reports that area as its own size.
  if (gezeigt_) gezeigt_->Arrange(0, 0, width, height);
  return {width, height};
}

void ContentPresenter::ImpliziteVorlageNeu() {
  if (!ImpliziteRessourcen::get_VorlagenInGebrauch()) return;
  if (GetValue(ContentTemplateProperty) || GetValue(ContentTemplateSelectorProperty)) return;
  const Wert inhalt = GetValue(ContentProperty);
  // Absent content and elements do not take an implicit template in Bestimme, so new resources
  // cannot change what they show.
  if (!inhalt || inhalt.Als<UIElement>()) return;
  Veraltet(true);
}

void ContentPresenter::Aktualisiere() {
  if (!aktualisieren_) return;
  // Cleared before the work starts, so a property change made while the element is being built
  // sets it again and is not lost.
  aktualisieren_ = false;
  std::shared_ptr<UIElement> neu;
  try {
    neu = Bestimme(GetValue(ContentProperty));
  } catch (...) {
    // If a handler takes the error, the presenter goes on with no element and the old child is
    // removed. Otherwise the old child stays, and the flag is set again so that the next measure
    // retries.
    if (!SignalArgs::MeldeAusnahme(std::current_exception())) {
      aktualisieren_ = true;
      throw;
    }
    neu.reset();
  }
  // The usual case for a reused element: text changing from "A" to "B" keeps the same text block,
  // and a built element keeps its place too, so the tree is not touched.
  if (neu == gezeigt_) return;
  try {
    // The local keeps the element alive during removal, while gezeigt_ is already empty for code
    // that the removal triggers. The parent test covers an element that has meanwhile moved
    // elsewhere.
    const auto alt = std::move(gezeigt_);
    gezeigt_.reset();
    if (alt && alt->get_VisualParent() == this) RemoveVisualChild(alt.get());
    if (neu) {
      Visual* eltern = neu->get_VisualParent();
      auto* anderer = eltern && eltern != this && eltern->get_IstRahmenelement()
                          ? dynamic_cast<ContentPresenter*>(eltern)
                          : nullptr;
      // After a template change the content element can still sit in the presenter of the old
      // tree, which has to release it before it can be attached here. A presenter in a live tree
      // keeps its child, and Zeige then reports the existing parent.
      if (anderer && anderer->get_IstAbgehaengt()) anderer->GibFrei(neu.get());
    }
  } catch (...) {
    aktualisieren_ = true;
    throw;
  }
  // Outside the try blocks: a failed attachment does not set the flag again, so the same error is
  // not raised by each following measure, and the next change tries anew.
  if (neu) Zeige(neu);
}

void ContentPresenter::Zeige(const std::shared_ptr<UIElement>& element) {
  if (!element) throw NullArgumentFehler("element");
  try {
    if (Visual* eltern = element->get_VisualParent())
      throw UngueltigeOperation("Das Element hat schon einen Elternteil (" + eltern->get_Typ().Name() +
                                ") und kann nicht zusätzlich im ContentPresenter stehen.");
    AddVisualChild(element.get());
  } catch (...) {
    // AddVisualChild may fail after the parent link was made. The child must then be recorded even
    // so, or the next Aktualisiere would not know what to remove.
    const auto fehler = std::current_exception();
    const bool behandelt = SignalArgs::MeldeAusnahme(fehler);
    if (element->get_VisualParent() == this) gezeigt_ = element;
    if (!behandelt) std::rethrow_exception(fehler);
    return;
  }
  // Attaching can run foreign code that takes the element away again, so the real parent decides
  // whether it counts as shown.
  if (element->get_VisualParent() == this) gezeigt_ = element;
}

// The order of choice is: the element itself, ContentTemplate, the selector, an implicit template,
// then text. The result is not attached here; that is left to Zeige.
std::shared_ptr<UIElement> ContentPresenter::Bestimme(const Wert& inhalt) {
  if (auto objekt = inhalt.get_Objekt())
    if (auto element = std::dynamic_pointer_cast<UIElement>(objekt)) return element;
  DataTemplatePtr vorlage = GetValue(ContentTemplateProperty);
  if (!vorlage) {
    // When content becomes absent while a built element exists, its template stays in use: the
    // element remains and gets an empty DataContext. Selector and implicit lookup are not asked in
    // that case.
    if (inhalt || !gebaut_) {
      if (const auto waehler = GetValue(ContentTemplateSelectorProperty)) vorlage = waehler->SelectTemplate(inhalt, *this);
      if (!vorlage) vorlage = ImpliziteVorlage(inhalt);
    } else {
      vorlage = gebautAus_;
    }
  }
  if (vorlage) {
    if (gebaut_ && gebautAus_ != vorlage) {
      gebaut_.reset();
      gebautAus_.reset();
    }
    // The build function sees just the first value. If 1 and then 2 come through the same
    // template, Baue runs for 1, and 2 arrives through DataContext alone, so a template must bind
    // to that to follow later values.
    if (!gebaut_) {
      gebaut_ = vorlage->Baue(inhalt);
      gebautAus_ = vorlage;
    }
    // This test is what makes the static_cast valid; a plain UIElement gets no DataContext.
    if (gebaut_->get_IstRahmenelement())
      static_cast<FrameworkElement&>(*gebaut_).SetValue(FrameworkElement::DataContextProperty, inhalt.get_Geteilt());
    return gebaut_;
  }
  if (!inhalt) return nullptr;
  if (!textBlock_) {
    textBlock_ = std::make_shared<TextBlock>();
    // In a control's template this block is created during measure, after MarkiereVorlagenTeile
    // has walked the tree, so it takes the mark from the presenter.
    textBlock_->MarkiereVorlagenTeil(get_IstVorlagenTeil());
  }
  textBlock_->SetValue(TextBlock::TextProperty, Text(inhalt));
  textBlock_->SetValue(TextBlock::TextWrappingProperty, GetValue(TextWrappingProperty));
  return textBlock_;
}

std::u16string ContentPresenter::Text(const Wert& inhalt) const {
  const auto format = GetValue(ContentStringFormatProperty);
  if (format && !format->empty()) {
    if (!inhalt) return {};
    try {
      const Wert werte[] = {inhalt};
      return Textformat::Formatiere(Anwendung::get_UiKultur(), Textformat::Zusammengesetzt(*format), werte);
    } catch (const FormatFehler&) {
      // A format that does not fit the value falls back to the plain text, so layout goes on.
      // Other exceptions still leave the method.
      return inhalt.get_Text().value_or(u"");
    }
  }
  return inhalt.get_Text().value_or(u"");
}

DataTemplatePtr ContentPresenter::ImpliziteVorlage(const Wert& inhalt) const {
  if (!inhalt || inhalt.Als<UIElement>() || !ImpliziteRessourcen::get_VorlagenInGebrauch()) return nullptr;
  // Goes from the concrete type towards its bases, so the nearest match wins. OstrelObject itself
  // is not looked up: a type two steps below it costs at most two lookups.
  for (const Typ* t = inhalt.get_Typ(); t && t != &OstrelObject::KlassenTyp(); t = t->Basis()) {
    RessourcenWert<const DataTemplate> gefunden;
    if (TryFindResource(ImpliziteRessourcen::Vorlage(t), gefunden) && gefunden) return gefunden;
  }
  return nullptr;
}

bool ContentPresenter::get_IstAbgehaengt() const {
  const Visual* v = this;
  for (std::int32_t n = 0; v->get_VisualParent(); ++n) {
    // Ends the walk if the parent chain is a cycle or extremely long. The answer false means
    // "still live", so the child is not taken away.
    if (n >= HoechsteKette) return false;
    v = v->get_VisualParent();
  }
  // The topmost ancestor decides: Control::EntferneVorlage detaches the old root and marks it, so
  // a chain ending there belongs to a replaced template.
  return v->get_IstRahmenelement() && static_cast<const FrameworkElement*>(v)->get_IstAbgeloest();
}

void ContentPresenter::GibFrei(UIElement* element) {
  // Another presenter calls this, so a request for an element that is not shown here is ignored.
  if (!element || element != gezeigt_.get()) return;
  const auto alt = std::move(gezeigt_);
  gezeigt_.reset();
  // If this presenter is measured again, it works out its content anew instead of staying empty.
  aktualisieren_ = true;
  RemoveVisualChild(alt.get());
  InvalidateMeasure();
}

// ----- UserControl, Validation -----------------------------------------------------

UserControl::UserControl() {
  // Runs once, with the first user control. The Control constructor has run before it and made
  // Focusable true for controls; this sets it back for this type.
  static const bool einmal = [] {
    UIElement::FocusableProperty->OverrideMetadata(&KlassenTyp(), false);
    UIElement::IsTabStopProperty->OverrideMetadata(&KlassenTyp(), false);
    return true;
  }();
  (void)einmal;
}

namespace {
// The keys are local to this source file, so both values are written through SetzeFehler.
const OstrelPropertyKey<std::optional<std::u16string>>* const FehlerKey =
    OstrelProperty<>::RegisterAttachedReadOnly<Validation, std::optional<std::u16string>>(u"Fehler");
const OstrelPropertyKey<bool>* const HasErrorKey = OstrelProperty<>::RegisterAttachedReadOnly<Validation, bool>(u"HasError");
}  // namespace

const OstrelProperty<std::optional<std::u16string>>* const Validation::FehlerProperty = FehlerKey->get_Property();
const OstrelProperty<bool>* const Validation::HasErrorProperty = HasErrorKey->get_Property();

void Validation::SetzeFehler(UIElement& element, std::optional<std::u16string> meldung) {
  // An empty string still counts as a message and gives HasError true; an absent optional clears
  // both.
  const bool hat = meldung.has_value();
  element.SetValue(FehlerKey, std::move(meldung));
  // Written second, so code reacting to HasError already finds the matching message.
  element.SetValue(HasErrorKey, hat);
}

}  // namespace ostrel::ui
