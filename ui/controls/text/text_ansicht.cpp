#include "ui/controls/text/text_ansicht.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/pfad.h"
#include "graphics/pfadbauer.h"
#include "graphics/zeichenkontext.h"
#include "text/text_zeichner.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_element.h"
#include "ui/input/eingabe_verwaltung.h"

namespace ostrel::ui {

namespace {
constexpr double Unendlich = std::numeric_limits<double>::infinity();

bool GleichNaN(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

void TextAnsicht::CaretStrich::OnRender(DrawingContext& kontext) {
  if (!pinsel_) return;
  const Rect& r = get_Lage();
  kontext.DrawRectangle(pinsel_, nullptr, Rect{0, 0, r.Width, r.Height});
}

TextAnsicht::TextAnsicht(TextBoxBase& besitzer) : besitzer_(besitzer), caret_(std::make_shared<CaretStrich>()) {
  AddVisualChild(caret_.get());
}

TextAnsicht::~TextAnsicht() { RemoveVisualChild(caret_.get()); }

bool TextAnsicht::LinksBuendig(text::TextAusrichtung a) const {
  return a == text::TextAusrichtung::Links ||
         (a == text::TextAusrichtung::Anfang &&
          besitzer_.GetValue(FrameworkElement::FlowDirectionProperty) != FlowDirection::RightToLeft);
}

const text::TextLayout* TextAnsicht::Setze(double w) {
  text::SchriftPtr schrift = TextElement::LoeseSchrift(&besitzer_);
  if (!schrift) {
    layout_.reset();
    return nullptr;
  }
  const double groesse = TextElement::WirksameGroesse(&besitzer_);
  const text::TextAusrichtung a = besitzer_.GetValue(TextBoxBase::TextAlignmentProperty);
  if (w < 0) w = 0;
  const bool rnl = besitzer_.GetValue(FrameworkElement::FlowDirectionProperty) == FlowDirection::RightToLeft;
  const std::uint64_t version = besitzer_.get_Puffer().Version;
  if (layout_ && version == version_ && schrift == schrift_ && groesse == groesse_ && GleichNaN(w, breite_) &&
      a == ausrichtung_ && rnl == rechtsNachLinks_)
    return &*layout_;
  text::TextFormatierer f(TextElement::WirksameBibliothek(&besitzer_), rnl);
  layout_ = f.Formatiere(besitzer_.get_Puffer().get_Text(), schrift, a, groesse, w);
  ++formatiert_;
  version_ = version;
  schrift_ = std::move(schrift);
  groesse_ = groesse;
  breite_ = w;
  ausrichtung_ = a;
  rechtsNachLinks_ = rnl;
  InvalidateVisual();
  return &*layout_;
}

const text::TextLayout* TextAnsicht::AktuellesLayout() {
  if (std::isnan(breite_) && !layout_) return nullptr;
  return Setze(breite_);
}

void TextAnsicht::Verwirf() {
  layout_.reset();
  flaeche_.reset();
  flaecheLayout_ = nullptr;
  flaecheAnfang_ = -1;
  InvalidateMeasure();
  InvalidateVisual();
}

double TextAnsicht::get_ZeilenHoehe() const {
  if (!layout_ || layout_->Zeilen.empty()) return 0;
  return layout_->Zeilen.front().Hoehe;
}

graphics::Rect TextAnsicht::CaretBei(std::int32_t index) const {
  if (!layout_) return {0, 0, 0, 0};
  const graphics::Rect c = layout_->Caret(std::clamp(index, 0, layout_->Textlaenge()));
  return {std::max(0.0, c.X - 0.5), c.Y, 1, c.Height};
}

graphics::Size TextAnsicht::MeasureOverride(double width, double) {
  const bool wrap = besitzer_.GetValue(TextBoxBase::TextWrappingProperty) == TextWrapping::Wrap;
  const auto* l = Setze(wrap ? width - 1 : Unendlich);
  caret_->Measure(1, get_ZeilenHoehe());
  if (!l) return {0, 0};
  return {l->Breite + 1, l->Hoehe};
}

graphics::Size TextAnsicht::ArrangeOverride(double width, double height) {
  const bool breit = besitzer_.GetValue(TextBoxBase::TextWrappingProperty) == TextWrapping::Wrap ||
                     !LinksBuendig(besitzer_.GetValue(TextBoxBase::TextAlignmentProperty));
  Setze(breit ? width - 1 : Unendlich);
  const graphics::Rect c = CaretBei(besitzer_.get_Puffer().Caret);
  caret_->Arrange(c.X, c.Y, c.Width, c.Height);
  return {width, height};
}

void TextAnsicht::SchreibrichtungGeaendert() {
  InvalidateMeasure();
  InvalidateVisual();
}

const std::shared_ptr<graphics::PathGeometry>& TextAnsicht::AuswahlFlaeche() {
  const std::int32_t anfang = besitzer_.get_SelectionStart();
  const std::int32_t ende = anfang + besitzer_.get_SelectionLength();
  const text::TextLayout* l = layout_ ? &*layout_ : nullptr;
  if (l == flaecheLayout_ && version_ == flaecheVersion_ && anfang == flaecheAnfang_ && ende == flaecheEnde_)
    return flaeche_;
  flaecheLayout_ = l;
  flaecheVersion_ = version_;
  flaecheAnfang_ = anfang;
  flaecheEnde_ = ende;
  flaeche_.reset();
  rechtecke_.clear();
  if (l) l->Auswahl(anfang, ende, &rechtecke_);
  if (rechtecke_.empty()) return flaeche_;
  graphics::PathBuilder b;
  for (const graphics::Rect& r : rechtecke_) {
    b.MoveTo(r.X, r.Y).LineTo(r.X + r.Width, r.Y).LineTo(r.X + r.Width, r.Y + r.Height).LineTo(r.X, r.Y + r.Height).Close();
  }
  flaeche_ = b.Build(graphics::FillRule::Nonzero);
  return flaeche_;
}

void TextAnsicht::Unterstreiche(DrawingContext& kontext, const graphics::BrushPtr& vordergrund) {
  const auto [start, laenge] = besitzer_.get_KompositionsBereich();
  if (laenge <= 0) return;
  weitere_.clear();
  layout_->Auswahl(start, start + laenge, &weitere_);
  for (const graphics::Rect& r : weitere_) kontext.DrawRectangle(vordergrund, nullptr, {r.X, r.Y + r.Height - 1, r.Width, 1});
}

void TextAnsicht::Rechtschreibung(DrawingContext& kontext) {
  if (!besitzer_.GetValue(TextBoxBase::IsSpellCheckEnabledProperty)) return;
  const auto& fehler = besitzer_.PruefeAlles();
  const std::int32_t n = layout_->Textlaenge();
  for (const rechtschreibung::Rechtschreibfehler& f : fehler) {
    if (static_cast<std::int64_t>(f.Start) + f.Laenge > n) break;
    weitere_.clear();
    layout_->Auswahl(f.Start, f.Start + f.Laenge, &weitere_);
    for (const graphics::Rect& r : weitere_) SpellCheck::Welle(kontext, r.X, r.Y, r.Width, r.Height);
  }
}

void TextAnsicht::OnRender(DrawingContext& kontext) {
  if (!layout_) return;
  const graphics::BrushPtr vordergrund = TextElement::WirksamerVordergrund(&besitzer_);
  graphics::BrushPtr caretPinsel = besitzer_.GetValue(TextBoxBase::CaretBrushProperty);
  if (!caretPinsel) {
    RessourcenWert<const graphics::Brush> w;
    if (besitzer_.TryFindResource(TextBoxBase::CaretSchluessel(), w) && w) caretPinsel = w;
  }
  if (!caretPinsel) caretPinsel = vordergrund;
  if (caretPinsel != caret_->get_Pinsel()) caret_->set_Pinsel(caretPinsel);

  std::shared_ptr<graphics::PathGeometry> flaeche;
  if (besitzer_.get_Fokussiert() && besitzer_.get_SelectionLength() > 0) flaeche = AuswahlFlaeche();
  Unterstreiche(kontext, vordergrund);
  Rechtschreibung(kontext);
  if (!flaeche) {
    text::TextZeichner::DrawTextLayout(&kontext, vordergrund, &*layout_, 0, 0);
    return;
  }
  graphics::BrushPtr auswahl = besitzer_.GetValue(TextBoxBase::SelectionBrushProperty);
  if (!auswahl) {
    RessourcenWert<const graphics::Brush> w;
    if (besitzer_.TryFindResource(TextBoxBase::AuswahlSchluessel(), w) && w) auswahl = w;
  }
  if (!auswahl) auswahl = TextBoxBase::get_StandardAuswahl();
  graphics::BrushPtr auswahlText;
  {
    RessourcenWert<const graphics::Brush> w;
    if (besitzer_.TryFindResource(TextBoxBase::AuswahlTextSchluessel(), w) && w) auswahlText = w;
  }
  if (!auswahlText) auswahlText = TextBoxBase::get_StandardAuswahlText();
  kontext.DrawGeometry(auswahl, nullptr, flaeche);
  text::TextZeichner::DrawTextLayout(&kontext, vordergrund, &*layout_, 0, 0);
  kontext.PushClip(flaeche);
  text::TextZeichner::DrawTextLayout(&kontext, auswahlText, &*layout_, 0, 0);
  kontext.Pop();
}

}  // namespace ostrel::ui
