/*
 * Registers the inheritable text properties (brush, family, size, weight, style, stretch,
 * variations, font library) and turns their raw values into what drawing and measuring need: a
 * font, a size and a brush. Control and TextBlock share the registered objects, so a value set
 * through one class is read through the others. Resolving falls from the property value to the
 * theme's resource and then to a built-in default or the library's fallback. Changes to properties
 * that affect text size go through Neumessen, which drops the cached font choice and asks for a
 * new measure; a new brush only repaints.
 */
#include "ui/controls/text/text_element.h"

#include <cmath>
#include <string>

#include "base/fehler.h"
#include "base/text.h"
#include "text/schriftbibliothek.h"
#include "text/schriftvariationen.h"
#include "ui/controls/control.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/zelltext.h"
#include "ui/core/framework_element.h"
#include "ui/core/theme.h"

namespace ostrel::ui {

std::string_view NameVon(FontStyle s) noexcept {
  switch (s) {
    case FontStyle::Normal: return "Normal";
    case FontStyle::Italic: return "Italic";
  }
  // Reached only when a number outside the two named styles was cast to FontStyle.
  return "?";
}

namespace {

// Metadata for properties whose change can alter the size of text: the value is inherited and a
// change calls Neumessen. The optional check carries the range a property accepts.
template <class T>
PropertyMetadata<T> Messend(T standard, std::function<bool(const T&)> pruefe = {}) {
  return {.Standardwert = std::move(standard),
          .Erbt = true,
          .Geaendert = [](OstrelObject& o, const T&, const T&) { TextElement::Neumessen(o); },
          .Pruefe = std::move(pruefe)};
}

// Gives null for a null pointer or an object that is no FrameworkElement; the callers then skip
// the theme lookup and go on to their defaults.
const FrameworkElement* AlsRahmen(const OstrelObject* o) { return dynamic_cast<const FrameworkElement*>(o); }

}  // namespace

// A brush cannot change the extent of text, so this one does not use Messend and repaints without
// measuring again.
OstrelProperty<graphics::BrushPtr>* const TextElement::ForegroundProperty =
    OstrelProperty<>::RegisterAttached<TextElement, graphics::BrushPtr>(
        u"Foreground", {.Erbt = true, .Geaendert = [](OstrelObject& o, const graphics::BrushPtr&,
                                                      const graphics::BrushPtr&) {
                          if (auto* v = dynamic_cast<Visual*>(&o)) v->InvalidateVisual();
                        }});
OstrelProperty<std::u16string>* const TextElement::FontFamilyProperty =
    OstrelProperty<>::RegisterAttached<TextElement, std::u16string>(u"FontFamily", Messend<std::u16string>(u""));
// NaN stands for "no size set" and sends WirksameGroesse to the theme. It must be let through by
// name, because both range comparisons are false for NaN.
OstrelProperty<double>* const TextElement::FontSizeProperty = OstrelProperty<>::RegisterAttached<TextElement, double>(
    u"FontSize",
    Messend<double>(NAN, [](const double& g) { return std::isnan(g) || (g > 0 && g <= HoechsteGroesse); }));
OstrelProperty<std::int32_t>* const TextElement::FontWeightProperty =
    OstrelProperty<>::RegisterAttached<TextElement, std::int32_t>(
        u"FontWeight", Messend<std::int32_t>(Normalgewicht, [](const std::int32_t& w) { return w >= 1 && w <= 1000; }));
// The check looks at the underlying number, since a cast can put values into the enum that no
// enumerator names.
OstrelProperty<FontStyle>* const TextElement::FontStyleProperty =
    OstrelProperty<>::RegisterAttached<TextElement, FontStyle>(
        u"FontStyle", Messend<FontStyle>(FontStyle::Normal, [](const FontStyle& s) {
          return static_cast<std::uint8_t>(s) <= 1;
        }));
OstrelProperty<std::int32_t>* const TextElement::FontStretchProperty =
    OstrelProperty<>::RegisterAttached<TextElement, std::int32_t>(
        u"FontStretch", Messend<std::int32_t>(Normalbreite, [](const std::int32_t& w) { return w >= 1 && w <= 9; }));
OstrelProperty<std::u16string>* const TextElement::FontVariationsProperty =
    OstrelProperty<>::RegisterAttached<TextElement, std::u16string>(u"FontVariations", Messend<std::u16string>(u""));
OstrelProperty<SchriftbibliothekPtr>* const TextElement::SchriftbibliothekProperty =
    OstrelProperty<>::RegisterAttached<TextElement, SchriftbibliothekPtr>(u"Schriftbibliothek",
                                                                         Messend<SchriftbibliothekPtr>(nullptr));

// Control and TextBlock publish the very same property objects. They are defined here, after the
// registrations above, because statics of one file are initialised in order and those
// of different files are not.
OstrelProperty<graphics::BrushPtr>* const Control::ForegroundProperty = TextElement::ForegroundProperty;
OstrelProperty<std::u16string>* const Control::FontFamilyProperty = TextElement::FontFamilyProperty;
OstrelProperty<double>* const Control::FontSizeProperty = TextElement::FontSizeProperty;
OstrelProperty<std::int32_t>* const Control::FontWeightProperty = TextElement::FontWeightProperty;
OstrelProperty<FontStyle>* const Control::FontStyleProperty = TextElement::FontStyleProperty;
OstrelProperty<std::int32_t>* const Control::FontStretchProperty = TextElement::FontStretchProperty;
OstrelProperty<std::u16string>* const Control::FontVariationsProperty = TextElement::FontVariationsProperty;
OstrelProperty<graphics::BrushPtr>* const TextBlock::ForegroundProperty = TextElement::ForegroundProperty;
OstrelProperty<std::u16string>* const TextBlock::FontFamilyProperty = TextElement::FontFamilyProperty;
OstrelProperty<double>* const TextBlock::FontSizeProperty = TextElement::FontSizeProperty;
OstrelProperty<std::int32_t>* const TextBlock::FontWeightProperty = TextElement::FontWeightProperty;
OstrelProperty<FontStyle>* const TextBlock::FontStyleProperty = TextElement::FontStyleProperty;
OstrelProperty<std::int32_t>* const TextBlock::FontStretchProperty = TextElement::FontStretchProperty;
OstrelProperty<std::u16string>* const TextBlock::FontVariationsProperty = TextElement::FontVariationsProperty;

// Built on the first call and shared from then on, so falling back to it allocates nothing
// further.
const graphics::BrushPtr& TextElement::get_StandardVordergrund() {
  static const graphics::BrushPtr schwarz =
      std::make_shared<const graphics::SolidColorBrush>(graphics::Color{255, 0, 0, 0});
  return schwarz;
}

// The cached font must be marked stale before the measure is requested, or the next measure would
// reuse the font of the old values. Objects that are no UIElement have no layout and are left
// alone.
void TextElement::Neumessen(OstrelObject& element) {
  if (auto* t = dynamic_cast<TextBlock*>(&element)) t->schriftwahl_.gueltig = false;
  else if (auto* z = dynamic_cast<Zelltext*>(&element)) z->schriftGueltig_ = false;
  if (auto* e = dynamic_cast<UIElement*>(&element)) e->InvalidateMeasure();
}

SchriftbibliothekPtr TextElement::WirksameBibliothek(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  if (auto eigene = element->GetValue(SchriftbibliothekProperty)) return eigene;
  return text::Schriftbibliothek::Prozessweit();
}

text::SchriftPtr TextElement::LoeseSchrift(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  const std::int32_t gewicht = element->GetValue(FontWeightProperty);
  const FontStyle stil = element->GetValue(FontStyleProperty);
  const std::int32_t breite = element->GetValue(FontStretchProperty);
  // The owner reads the two texts where they are stored: every measure of a text
  // resolves its font, and a copy of a family name is an allocation.
  const bool besitzer = element->get_Besitzer() == ThreadKennung();
  // Room for the two texts when they can't be read in place. Both views are in use at once, so
  // they need separate strings, and these must outlive the call at the end that reads the views.
  std::u16string kopie[2];
  const auto lies = [&](const OstrelProperty<std::u16string>* p, std::u16string& k) -> std::u16string_view {
    // Off the owning thread, or when Finde has no entry, the value goes through GetValue into the
    // copy instead.
    if (besitzer)
      if (const auto* s = element->Finde(p)) return s->Wirksam();
    k = element->GetValue(p);
    return k;
  };
  const std::u16string_view familie = lies(FontFamilyProperty, kopie[0]);
  const std::u16string_view variationen = lies(FontVariationsProperty, kopie[1]);
  return LoeseSchrift(element, familie, gewicht, stil, breite, variationen);
}

// Resolves from given values rather than the element's own font properties; kontext only supplies
// the library and the theme's resources. The order is the given family, the theme's family if that
// is empty, then the library's fallback, and variations are applied last to whichever font was
// found.
text::SchriftPtr TextElement::LoeseSchrift(const OstrelObject* kontext, std::u16string_view familie,
                                           std::int32_t gewicht, FontStyle stil, std::int32_t breite,
                                           std::u16string_view variationen) {
  if (!kontext) throw NullArgumentFehler("kontext");
  const auto bibliothek = WirksameBibliothek(kontext);
  std::u16string_view name = familie;
  RessourcenWert<const std::u16string> gefunden;  // holds the theme's name while it is used
  if (name.empty()) {
    // A resource can be found and still hold null, so both are tested before the view is pointed
    // at it.
    if (const auto* r = AlsRahmen(kontext))
      if (r->TryFindResource(Theme::Schriftfamilie(), gefunden) && gefunden) name = *gefunden;
  }
  const bool kursiv = stil == FontStyle::Italic;
  text::SchriftPtr schrift;
  if (!name.empty()) {
    // An ASCII name (nearly every one) is converted into kept room.
    thread_local std::string utf8;
    // Clearing keeps the capacity, which is what saves the allocation on later calls.
    utf8.clear();
    for (const char16_t c : name) {
      // The first non-ASCII character discards the bytes gathered so far and converts the whole
      // name: for "Aé" the "A" is already stored when é (0xE9) replaces it with the full three
      // bytes.
      if (c >= 0x80) {
        utf8 = Utf16ZuUtf8(name);
        break;
      }
      utf8.push_back(static_cast<char>(c));
    }
    schrift = bibliothek->Finde(utf8, gewicht, breite, kursiv);
  }
  // Covers both an empty name and a family the library could not supply.
  if (!schrift) schrift = bibliothek->Rueckfall(gewicht, breite, kursiv);
  // Variations only matter to a font that has axes. If no instance comes back, the unvaried font
  // is returned rather than none.
  if (schrift && !schrift->get_Achsen().empty() && !variationen.empty()) {
    const auto werte = text::Schriftvariationen::Lies(variationen);
    if (auto instanz = schrift->Instanz(werte.get())) return instanz;
  }
  return schrift;
}

double TextElement::WirksameGroesse(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  return WirksameGroesse(element, element->GetValue(FontSizeProperty));
}

// Also takes sizes that never passed the property's check, such as the theme's, and so limits the
// result itself. NaN without a theme size stays NaN and ends as Standardgroesse, as do 0, negative
// numbers and infinity; a finite size above HoechsteGroesse is cut to it.
double TextElement::WirksameGroesse(const OstrelObject* kontext, double groesse) {
  if (!kontext) throw NullArgumentFehler("kontext");
  if (std::isnan(groesse)) {
    double aus = NAN;
    if (const auto* r = AlsRahmen(kontext); r && r->TryFindResource(Theme::Schriftgroesse(), aus)) groesse = aus;
  }
  if (!std::isfinite(groesse) || !(groesse > 0)) return Standardgroesse;
  return groesse > HoechsteGroesse ? HoechsteGroesse : groesse;
}

// A null Foreground means "not set" here, so the theme's text colour applies, and black when the
// element is no FrameworkElement or the theme has no brush.
graphics::BrushPtr TextElement::WirksamerVordergrund(const OstrelObject* element) {
  if (!element) throw NullArgumentFehler("element");
  if (auto eigener = element->GetValue(ForegroundProperty)) return eigener;
  if (const auto* r = AlsRahmen(element)) {
    RessourcenWert<const graphics::Brush> gefunden;
    if (r->TryFindResource(Theme::Textfarbe(), gefunden) && gefunden) return gefunden;
  }
  return get_StandardVordergrund();
}

}  // namespace ostrel::ui
