#include "ui/input/key_gesture.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/ascii.h"
#include "base/text.h"
#include "base/unicode.h"
#include "ui/input/key_woerter_intern.h"
#include "ui/input/standardtexte.h"

namespace ostrel::ui {

namespace {

constexpr bool IstZiffer(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }

// Whether `text` lower-cased with the invariant simple mapping equals `wort`, whose
// letters compare in ASCII lower case (the tables are lower case already, the member
// names are ASCII). Code point by code point, without a copy.
template <class C>
bool GleichKlein(std::u16string_view text, std::basic_string_view<C> wort) noexcept {
  std::size_t i = 0, k = 0;
  while (i < text.size()) {
    if (k >= wort.size()) return false;
    char32_t c = text[i];
    if (c < 0x80) {
      c = AsciiKlein(c);
      ++i;
    } else {
      Codepunkt p = LiesCodepunkt(text, i);
      if (!p.gueltig) return false;
      c = unicode::Klein(p.wert);
      i += p.laenge;
    }
    if (c != static_cast<char32_t>(AsciiKlein(wort[k]))) return false;
    ++k;
  }
  return k == wort.size();
}

// The modifier key members, which a gesture never names as its key.
constexpr bool IstModifikatortaste(ui::Key k) noexcept { return k >= ui::Key::LeftShift && k <= ui::Key::RWin; }

void Anhaengen(std::u16string& aus, std::string_view ascii) {
  for (char c : ascii) aus += static_cast<char16_t>(c);
}

void NameAnhaengen(std::u16string& aus, ui::Key key) {
  if (key >= ui::Key::D0 && key <= ui::Key::D9)
    aus += static_cast<char16_t>(u'0' + (static_cast<int>(key) - static_cast<int>(ui::Key::D0)));
  else
    Anhaengen(aus, NameVon(key));
}


// A word lower-cased into `puffer` when every lower-cased code point is ASCII (nearly
// every word is); empty otherwise, and the caller compares code point by code point.
std::string_view KleinAscii(std::u16string_view wort, std::array<char, KeyGesture::LaengsterText>& puffer) noexcept {
  if (wort.size() > puffer.size()) return {};
  for (std::size_t i = 0; i < wort.size(); ++i) {
    if (wort[i] >= 0x80) return {};
    puffer[i] = static_cast<char>(ostrel::AsciiKlein(wort[i]));
  }
  return {puffer.data(), wort.size()};
}

// The member names in lower case, sorted, for a binary search; the modifier keys and
// None are left out, since a gesture never names them.
struct Namensliste {
  static constexpr std::size_t Laengster = 16;  // "oemclosebrackets"
  struct Eintrag {
    std::array<char, Laengster> text{};
    std::uint8_t laenge = 0;
    ui::Key taste = ui::Key::None;
    std::string_view Text() const noexcept { return {text.data(), laenge}; }
  };
  std::array<Eintrag, AnzahlTasten> eintraege{};
  std::size_t anzahl = 0;

  Namensliste() noexcept {
    for (int i = 1; i < AnzahlTasten; ++i) {
      const auto k = static_cast<ui::Key>(i);
      if (IstModifikatortaste(k)) continue;
      const std::string_view name = NameVon(k);
      Eintrag& e = eintraege[anzahl++];
      for (std::size_t j = 0; j < name.size(); ++j) e.text[j] = ostrel::AsciiKlein(name[j]);
      e.laenge = static_cast<std::uint8_t>(name.size());
      e.taste = k;
    }
    std::sort(eintraege.begin(), eintraege.begin() + static_cast<std::ptrdiff_t>(anzahl),
              [](const Eintrag& a, const Eintrag& b) { return a.Text() < b.Text(); });
  }

  ui::Key Finde(std::string_view klein) const noexcept {
    const auto ende = eintraege.begin() + static_cast<std::ptrdiff_t>(anzahl);
    auto it = std::lower_bound(eintraege.begin(), ende, klein,
                               [](const Eintrag& e, std::string_view w) { return e.Text() < w; });
    return it != ende && it->Text() == klein ? it->taste : ui::Key::None;
  }
};

const Namensliste& Namen() noexcept {
  static const Namensliste liste;
  return liste;
}

// The entry of a word table that `wort` (ASCII-lower-cased in `klein`, or empty when it
// is not ASCII) names; null when none.
template <class Eintrag, std::size_t N>
const Eintrag* SucheWort(const std::array<Eintrag, N>& tabelle, std::u16string_view wort,
                         std::string_view klein) noexcept {
  for (const auto& w : tabelle) {
    if (klein.empty() ? GleichKlein(wort, w.text)
                      : klein.size() == w.text.size() && std::equal(klein.begin(), klein.end(), w.text.begin()))
      return &w;
  }
  return nullptr;
}

}  // namespace

ModifierKeys KeyGesture::Modifikator(std::u16string_view wort) noexcept {
  std::array<char, LaengsterText> puffer;
  const std::string_view klein = KleinAscii(wort, puffer);
  const auto* w = SucheWort(key_woerter::Modifikatoren, wort, klein);
  return w ? w->modifikator : ModifierKeys::None;
}

ui::Key KeyGesture::LiesTaste(std::u16string_view wort) noexcept {
  if (wort.empty()) return ui::Key::None;
  if (wort.size() == 1 && IstZiffer(wort[0]))
    return static_cast<ui::Key>(static_cast<int>(ui::Key::D0) + (wort[0] - u'0'));
  std::array<char, LaengsterText> puffer;
  const std::string_view klein = KleinAscii(wort, puffer);
  if (const auto* w = SucheWort(key_woerter::Tasten, wort, klein)) return w->taste;
  // Numbers are never read as key values.
  if (IstZiffer(wort[0])) return ui::Key::None;
  if (!klein.empty()) return Namen().Finde(klein);
  // A word with letters outside ASCII can still lower-case to a member name ("K" as
  // the Kelvin sign); it is rare, so the slow way.
  for (const auto& e : std::span(Namen().eintraege.data(), Namen().anzahl))
    if (GleichKlein(wort, e.Text())) return e.taste;
  return ui::Key::None;
}

bool KeyGesture::TryParse(std::u16string_view text, KeyGesture& gesture) noexcept {
  gesture = {};
  if (text.size() > LaengsterText || IstNurLeerraum(text)) return false;
  ModifierKeys modifikatoren = ModifierKeys::None;
  std::size_t anfang = 0;
  for (;;) {
    const std::size_t plus = text.find(u'+', anfang);
    if (plus == std::u16string_view::npos) break;
    const ModifierKeys m = Modifikator(TrimmeAnsicht(text.substr(anfang, plus - anfang)));
    if (m == ModifierKeys::None || Hat(modifikatoren, m)) return false;
    modifikatoren |= m;
    anfang = plus + 1;
  }
  const ui::Key key = LiesTaste(TrimmeAnsicht(text.substr(anfang)));
  if (key == ui::Key::None) return false;
  gesture = {key, modifikatoren};
  return true;
}

void KeyGesture::SchreibeIn(std::u16string& aus) const {
  if (Hat(Modifiers, ModifierKeys::Control)) aus += u"Ctrl+";
  if (Hat(Modifiers, ModifierKeys::Windows)) aus += u"Win+";
  if (Hat(Modifiers, ModifierKeys::Alt)) aus += u"Alt+";
  if (Hat(Modifiers, ModifierKeys::Shift)) aus += u"Shift+";
  NameAnhaengen(aus, Key);
}

std::u16string KeyGesture::ToString() const {
  std::u16string aus;
  SchreibeIn(aus);
  return aus;
}

std::u16string KeyGesture::Name(ui::Key key) {
  std::u16string aus;
  NameAnhaengen(aus, key);
  return aus;
}

std::u16string KeyGesture::Anzeige(const KeyGesture& g, bool macSymbole) {
  return Anzeige(g, macSymbole, Standardtexte::get_Sprache());
}

std::u16string KeyGesture::Anzeige(const KeyGesture& g, bool macSymbole, std::u16string_view sprache) {
  std::u16string aus;
  const ModifierKeys m = g.Modifiers;
  if (macSymbole) {
    if (Hat(m, ModifierKeys::Windows)) aus += key_woerter::SymbolWindows;
    if (Hat(m, ModifierKeys::Alt)) aus += key_woerter::SymbolAlt;
    if (Hat(m, ModifierKeys::Shift)) aus += key_woerter::SymbolShift;
    if (Hat(m, ModifierKeys::Control)) aus += key_woerter::SymbolControl;
  } else {
    key_woerter::Anzeigewoerter woerter = key_woerter::Deutsch;
    for (const auto& w : key_woerter::Sprachen)
      if (w.sprache == sprache) woerter = w;
    auto wort = [&aus](std::u16string_view w) {
      aus += w;
      aus += u'+';
    };
    if (Hat(m, ModifierKeys::Control)) wort(woerter.control);
    if (Hat(m, ModifierKeys::Windows)) wort(u"Win");
    if (Hat(m, ModifierKeys::Alt)) wort(u"Alt");
    if (Hat(m, ModifierKeys::Shift)) wort(woerter.shift);
  }
  NameAnhaengen(aus, g.Key);
  return aus;
}

}  // namespace ostrel::ui
