#include "ui/controls/control.h"

#include "ui/core/erster_fehler.h"
#include "ui/core/signal_args.h"

namespace ostrel::ui {

OstrelProperty<ControlTemplatePtr>* const Control::TemplateProperty =
    OstrelProperty<>::Register<Control, ControlTemplatePtr>(
        u"Template", {.Geaendert = [](OstrelObject& o, const ControlTemplatePtr&, const ControlTemplatePtr&) {
          auto& c = static_cast<Control&>(o);
          c.vorlageNoetig_ = true;
          c.InvalidateMeasure();
        }});

namespace detail {
OstrelObject& AlsObjekt(Control& control) noexcept { return control; }
}  // namespace detail

ControlTemplate::ControlTemplate(const Typ* targetType, Baufunktion baue) : ziel_(targetType), baue_(std::move(baue)) {
  if (!targetType) throw NullArgumentFehler("targetType");
  if (!baue_) throw NullArgumentFehler("baue");
  if (!targetType->IstAbgeleitetVon(Control::KlassenTyp()))
    throw ArgumentFehler(targetType->Name() + " ist kein Control.", "targetType");
}

std::shared_ptr<FrameworkElement> ControlTemplate::Baue(Control& control, VorlagenKontext& kontext) const {
  auto wurzel = baue_(control, kontext);
  if (!wurzel) throw UngueltigeOperation("Die Vorlage für " + ziel_->Name() + " hat keine Wurzel geliefert.");
  return wurzel;
}

Control::~Control() {
  // Bindings hold subscriptions on this control; they end with it.
  if (kontext_) kontext_->Loese();
}

void Control::PruefeTeilname(std::u16string_view name) {
  if (IstNurLeerraum(name)) throw ArgumentFehler("Der Name darf nicht leer sein.", "name");
}

void Control::MeldeTeilfehler(const std::string& meldung) {
  const auto fehler = std::make_exception_ptr(UngueltigeOperation(meldung));
  if (!SignalArgs::MeldeAusnahme(fehler)) std::rethrow_exception(fehler);
}

void Control::MarkiereVorlagenTeile(Visual& element, std::int32_t tiefe) {
  if (element.get_IstRahmenelement()) static_cast<FrameworkElement&>(element).MarkiereVorlagenTeil(true);
  if (tiefe >= HoechsteTiefe) return;
  for (std::int32_t i = 0; i < element.get_Kinderzahl(); ++i)
    if (Visual* k = element.GetVisualChild(i)) MarkiereVorlagenTeile(*k, tiefe + 1);
}

void Control::EntferneVorlage() {
  auto wurzel = std::move(wurzel_);
  auto kontext = std::move(kontext_);
  wurzel_.reset();
  kontext_.reset();
  if (kontext) kontext->Loese();
  if (wurzel && wurzel->get_VisualParent() == this) {
    RemoveVisualChild(wurzel.get());
    wurzel->MarkiereAbgeloest(true);
  }
}

void Control::AufraeumenNachFehler(Control& control, VorlagenKontext& kontext, FrameworkElement* wurzel) {
  kontext.Loese();
  if (wurzel && wurzel->get_VisualParent() == &control) {
    control.RemoveVisualChild(wurzel);
    wurzel->MarkiereAbgeloest(true);
  }
}

bool Control::ApplyTemplate() {
  PruefeZugriff();
  if (!vorlageNoetig_) return false;
  vorlageNoetig_ = false;
  EntferneVorlage();
  ControlTemplatePtr vorlage = GetValue(TemplateProperty);
  if (!vorlage) vorlage = get_StandardVorlage();
  if (!vorlage) return true;

  SignalArgs::Bereich bereich;
  if (!get_Typ().IstAbgeleitetVon(vorlage->get_TargetType())) {
    const auto fehler = std::make_exception_ptr(UngueltigeOperation(
        "Die Vorlage für " + vorlage->get_TargetType().Name() + " passt nicht auf " + get_Typ().Name() + "."));
    if (SignalArgs::MeldeEinmal(fehler)) return true;
    std::rethrow_exception(fehler);
  }
  const auto kontext = VorlagenKontext::Neu(*this);
  std::shared_ptr<FrameworkElement> wurzel;
  try {
    wurzel = vorlage->Baue(*this, *kontext);
    // Every target bound during the build must lie in the returned tree.
    kontext->SetzeWurzel(*wurzel);
    MarkiereVorlagenTeile(*wurzel, 0);
    AddVisualChild(wurzel.get());
  } catch (...) {
    const std::exception_ptr fehler = std::current_exception();
    AufraeumenNachFehler(*this, *kontext, wurzel.get());
    if (SignalArgs::MeldeEinmal(fehler)) return true;
    throw;
  }
  wurzel_ = std::move(wurzel);
  kontext_ = kontext;
  try {
    OnApplyTemplate();
  } catch (...) {
    if (!SignalArgs::MeldeEinmal(std::current_exception())) throw;
  }
  // Visual states: none yet.
  return true;
}

graphics::Size Control::MeasureOverride(double width, double height) {
  ApplyTemplate();
  if (!wurzel_) return {0, 0};
  wurzel_->Measure(width, height);
  return wurzel_->get_Wunschgroesse();
}

graphics::Size Control::ArrangeOverride(double width, double height) {
  if (wurzel_) wurzel_->Arrange(0, 0, width, height);
  return {width, height};
}

bool Control::HitTestCore(double x, double y) { return wurzel_ ? false : FrameworkElement::HitTestCore(x, y); }

}  // namespace ostrel::ui
