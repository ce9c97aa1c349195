/*
 * Fits one content element and an overlay layer into a window whose edges and on-screen keyboard
 * take space away. New insets are stored, marked for layout and published to the content; measure
 * and arrange both derive the padding from the same split. Arranging turns a change of insets or
 * size into a request to show the focused text field, which the layout loop serves afterwards.
 * Serving it may shift or scroll the content and so cause another pass.
 */
#include "ui/input/fensterwurzel.h"

#include <algorithm>
#include <cmath>

#include "base/fehler.h"
#include "ui/core/anwendung.h"
#include "ui/core/signal_args.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/gesten.h"
#include "ui/input/lebenszyklus.h"
#include "ui/input/overlay_ebene.h"
#include "ui/input/sicherer_bereich.h"

namespace ostrel::ui {

namespace {

constexpr std::int32_t Tiefe = EingabeVerwaltung::HoechsteTiefe;

// On first construction: the events are statics of another file, whose initialisation
// may come after this one's.
void RegistriereKlassenHandler() {
  static const bool einmal = [] {
  const Typ* typ = &Fensterwurzel::KlassenTyp();
  EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::PreviewKeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
    if (e.Key == Key::Escape && e.Modifikatoren == ModifierKeys::None &&
        static_cast<Fensterwurzel&>(s).get_Ebene().SchliesseOberstes())
      e.set_Handled(true);
  });
  EventManager::RegisterClassHandler<KeyEventArgs>(typ, UIElement::KeyDownEvent, [](UIElement& s, KeyEventArgs& e) {
    auto& w = static_cast<Fensterwurzel&>(s);
    // Keys bubbling up from a focused descendant stop here; with nothing focused, VerarbeiteTaste
    // raises them at the root and they pass.
    if (e.get_Source() != &w) return;
    if (auto* fenster = dynamic_cast<IFensterInhalt*>(w.get_Inhalt())) {
      fenster->StandardTaste(e);
      fenster->SystemTaste(e);
    }
  });
  EventManager::RegisterClassHandler<RoutedEventArgs>(typ, UIElement::PreviewZurueckEvent,
                                                      [](UIElement& s, RoutedEventArgs& e) {
                                                        if (static_cast<Fensterwurzel&>(s).get_Ebene().SchliesseOberstes())
                                                          e.set_Handled(true);
                                                      });
  return true;
  }();
  (void)einmal;
}

double Rest(double a, double b, double c) { return std::max(a - b - c, 0.0); }

}  // namespace

Fensterwurzel::Fensterwurzel(std::shared_ptr<UIElement> inhalt) {
  RegistriereKlassenHandler();
  Gesten::Registriere();
  if (!inhalt) throw NullArgumentFehler("inhalt");
  if (inhalt->get_GebundeneEingabe()) throw UngueltigeOperation(InhaltIstWurzel);
  AddVisualChild(inhalt.get());
  inhalt_ = std::move(inhalt);
  ebene_ = std::make_shared<OverlayEbene>();
  AddVisualChild(ebene_.get());
  SetValue(FlowDirectionProperty, Anwendung::get_WirksameFlowDirection(), Vorrang::Theme);
}

Fensterwurzel::~Fensterwurzel() = default;

// Removes the content even when closing the overlays throws: the error is held, the detaching runs
// to its end, and only then is it rethrown. A second call finds no content and returns.
void Fensterwurzel::LoeseInhalt() {
  PruefeZugriff();
  if (!inhalt_) return;
  std::exception_ptr fehler;
  try {
    ebene_->SchliesseAlle();
  } catch (...) {
    fehler = std::current_exception();
  }
  // Emptied first, so code triggered by the next calls already finds no content, while the local
  // keeps the element alive.
  std::shared_ptr<UIElement> alt = std::move(inhalt_);
  alt->ClearValue(SichererBereich::EinzuegePropertyKey);
  RemoveVisualChild(alt.get());
  if (fehler) std::rethrow_exception(fehler);
}

void Fensterwurzel::SetzeEinzuege(double l, double o, double r, double u, double tl, double to, double tr,
                                  double tu) {
  PruefeZugriff();
  const Thickness rand = SichererBereich::Saubere({l, o, r, u});
  const Thickness tastatur = SichererBereich::Saubere({tl, to, tr, tu});
  if (rand == rand_ && tastatur == tastatur_) return;
  // The focused field has to be shown again when the keyboard changed, or when the edges changed
  // while it is up: a bottom edge going from 0 to 20 counts with a keyboard of 300, not with one
  // of 0.
  if (!(tastatur == tastatur_) || (!(rand == rand_) && tastatur.Bottom > 0)) einzuegeNeu_ = true;
  rand_ = rand;
  tastatur_ = tastatur;
  EinzuegeGeaendert();
}

// Splits the insets into padding applied here and a rest published to the content. With
// Verkleinern the keyboard goes into the padding; with Verschieben it enters neither part, because
// verschiebung_ moves the content instead; otherwise it reaches only the rest. RandZuRand keeps
// the window edges out of the basic padding but not out of the total.
Fensterwurzel::Teilung Fensterwurzel::Aufteilung() const {
  if (!inhalt_) return {};
  const bool randZuRand = inhalt_->GetValue(SichererBereich::RandZuRandProperty);
  const TastaturAnpassung anpassung = inhalt_->GetValue(SichererBereich::TastaturAnpassungProperty);
  const Thickness basis = randZuRand ? Thickness{} : rand_;
  const Thickness inhaltsrand =
      anpassung == TastaturAnpassung::Verkleinern ? SichererBereich::Groesser(basis, tastatur_) : basis;
  const Thickness voll =
      anpassung == TastaturAnpassung::Verschieben ? rand_ : SichererBereich::Groesser(rand_, tastatur_);
  return {inhaltsrand, SichererBereich::Abzug(voll, inhaltsrand)};
}

void Fensterwurzel::EinzuegeGeaendert() {
  const Teilung t = Aufteilung();
  // True only when the padding differs from the one last measured with; a change in the rest alone
  // leaves the content's space as it was.
  Markiere(!(t.Inhaltsrand == letzterInhaltsrand_));
  if (!inhalt_) return;
  inhalt_->SetValue(SichererBereich::EinzuegePropertyKey, t.Resteinzuege);
  if (auto* fenster = dynamic_cast<IFensterInhalt*>(inhalt_.get())) fenster->PasseAnFlaeche();
}

graphics::Size Fensterwurzel::MeasureOverride(double breite, double hoehe) {
  const Thickness r = Aufteilung().Inhaltsrand;
  letzterInhaltsrand_ = r;
  if (inhalt_) inhalt_->Measure(Rest(breite, r.Left, r.Right), Rest(hoehe, r.Top, r.Bottom));
  ebene_->Measure(breite, hoehe);
  if (!inhalt_) return {0, 0};
  const graphics::Size& w = inhalt_->get_Wunschgroesse();
  return {r.Left + r.Right + w.Width, r.Top + r.Bottom + w.Height};
}

graphics::Size Fensterwurzel::ArrangeOverride(double breite, double hoehe) {
  const Thickness r = Aufteilung().Inhaltsrand;
  // An existing shift is only capped here; a new one comes from ZeigeFokusJetzt. With a shift of
  // 280, a keyboard shrunk to 200 and bottom padding of 20, it drops to 180.
  if (inhalt_ && inhalt_->GetValue(SichererBereich::TastaturAnpassungProperty) == TastaturAnpassung::Verschieben &&
      tastatur_.Bottom > 0)
    verschiebung_ = std::min(verschiebung_, std::max(tastatur_.Bottom - r.Bottom, 0.0));
  else
    verschiebung_ = 0;
  const graphics::Size groesse{breite, hoehe};
  if (!(groesse == letzteGroesse_) && tastatur_.Bottom > 0) einzuegeNeu_ = true;
  letzteGroesse_ = groesse;
  OrdneInhalt(r, breite, hoehe);
  // Handed on instead of acted upon, because the field's position is known only once the whole
  // arrange pass has ended; Nachlauf picks it up.
  if (einzuegeNeu_) {
    einzuegeNeu_ = false;
    fokusZeigen_ = true;
  }
  ebene_->Arrange(0, 0, breite, hoehe);
  ebene_->PlatziereAlle();
  return groesse;
}

void Fensterwurzel::OrdneInhalt(const Thickness& r, double breite, double hoehe) {
  if (inhalt_)
    inhalt_->Arrange(r.Left, r.Top - verschiebung_, Rest(breite, r.Left, r.Right), Rest(hoehe, r.Top, r.Bottom));
}

void Fensterwurzel::Nachlauf() {
  if (!fokusZeigen_) return;
  fokusZeigen_ = false;
  ZeigeFokusJetzt();
}

bool Fensterwurzel::IstImInhalt(const Visual* element) const noexcept {
  std::int32_t n = 0;
  for (const Visual* v = element; v && n < Tiefe; v = v->get_VisualParent(), ++n)
    if (v == inhalt_.get()) return true;
  return false;
}

void Fensterwurzel::ZeigeFokusJetzt() {
  if (!inhalt_) return;
  const TastaturAnpassung anpassung = inhalt_->GetValue(SichererBereich::TastaturAnpassungProperty);
  if (anpassung == TastaturAnpassung::Keine || !(tastatur_.Bottom > 0)) return;
  EingabeVerwaltung* v = get_GebundeneEingabe();
  if (!v || !v->get_Texteingabe().Aktiv) return;
  UIElement* fokus = v->get_Fokus();
  if (!fokus || !IstImInhalt(fokus)) return;
  const Matrix m = fokus->get_LokalZuWurzel();
  Matrix umgekehrt;
  if (!m.TryInvert(umgekehrt)) return;
  const Rect caret = v->get_Texteingabe().Caret;
  const graphics::Point lokal = umgekehrt.Transform(caret.X, caret.Y);
  const Thickness r = Aufteilung().Inhaltsrand;
  const double H = letzteGroesse_.Height;
  const Rect lage = fokus->get_Lage();
  if (anpassung == TastaturAnpassung::Verschieben) {
    const double tastaturOben = H - tastatur_.Bottom;
    const Rect imFenster = Transformiere(m, {0, 0, lage.Width, lage.Height});
    double linie = imFenster.Y + imFenster.Height + Fokusabstand;
    // A field taller than the room between padding and keyboard cannot be shown whole, so the
    // caret line decides.
    if (tastaturOben - r.Top < imFenster.Height) linie = caret.Y + caret.Height + Fokusabstand;
    // With height 800 and keyboard 300 the keyboard starts at 500. A field at 600, 40 high, needs
    // 648 visible and gives a shift of 148. After arranging it sits at 452, the sum is 148 again,
    // and the loop can settle.
    const double neu = std::clamp(verschiebung_ + linie - tastaturOben, 0.0, std::max(tastatur_.Bottom - r.Bottom, 0.0));
    if (std::isfinite(neu) && neu != verschiebung_) {
      verschiebung_ = neu;
      Markiere(false);
    }
    return;
  }
  if (!fokus->get_IstRahmenelement()) return;
  auto* fe = static_cast<FrameworkElement*>(fokus);
  // The whole field first, then the caret, so that the caret has the last word when both do not
  // fit.
  fe->BringIntoView(0, -Fokusabstand, lage.Width, lage.Height + 2 * Fokusabstand);
  fe->BringIntoView(lokal.X, lokal.Y - Fokusabstand, std::max(caret.Width, 1.0), caret.Height + 2 * Fokusabstand);
}

bool LayoutManager::Aktualisiere(UIElement* wurzel, double breite, double hoehe) {
  if (!wurzel) throw NullArgumentFehler("wurzel");
  SignalArgs::Bereich bereich;
  try {
    for (int n = 0; n < HoechstensDurchlaeufe; ++n) {
      wurzel->Measure(breite, hoehe);
      wurzel->Arrange(0, 0, breite, hoehe);
      if (auto* fw = dynamic_cast<Fensterwurzel*>(wurzel)) fw->Nachlauf();
      Lebenszyklus::LadeAusstehende(*wurzel);
      // Nachlauf and Loaded handlers can make the layout stale again, so the flags are read after
      // both, and a further pass runs if either is set.
      if (!wurzel->get_MessenNoetig() && !wurzel->get_AnordnenNoetig()) return true;
    }
    return false;
  } catch (...) {
    std::exception_ptr e = std::current_exception();
    if (SignalArgs::MeldeEinmal(e)) return false;
    SignalArgs::MerkeUnbehandelt(e);
    throw;
  }
}

}  // namespace ostrel::ui
