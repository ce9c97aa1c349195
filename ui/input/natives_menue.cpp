/*
 * Turns a menu tree into a tree of numbered entries that a host can show and search again by id.
 * Aus starts one Bau, whose counter runs through the whole recursion; Ebene walks one level and
 * splits captions with Zerlege. Text that must not yield an access key passes through
 * OhneZugriffstaste first. Waehle asks the live menu item again before it invokes it, since the
 * entry only holds the state from building time.
 */
#include "ui/input/natives_menue.h"

#include "base/text.h"
#include "base/unicode.h"

namespace ostrel::ui {

namespace {

bool IstHoch(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
bool IstTief(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point at i and its length in units (a lone surrogate is one unit).
std::pair<char32_t, std::size_t> ZeichenBei(std::u16string_view t, std::size_t i) {
  // Needs i below t.size(). The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
  if (IstHoch(t[i]) && i + 1 < t.size() && IstTief(t[i + 1]))
    return {0x10000 + ((static_cast<char32_t>(t[i]) - 0xD800) << 10) + (t[i + 1] - 0xDC00), 2};
  return {t[i], 1};
}

struct Bau {
  std::int32_t naechste = 1;

  NativeEintraege Ebene(const IMenue& menue, int tiefe) {
    NativeEintraege aus;
    const std::int32_t n = menue.get_Anzahl();
    // The counter is shared by the whole tree, so the limit covers submenus too: 4096 is the last
    // id given out. Hidden items use up no id.
    for (std::int32_t i = 0; i < n && naechste <= NativesMenue::HoechstensEintraege; ++i) {
      std::shared_ptr<IMenuepunkt> p = menue.Punkt(i);
      if (p && !p->get_Sichtbar()) continue;
      auto e = std::make_shared<NativerMenueeintrag>();
      // Taken before the submenu is built, so a parent's id is lower than those of its
      // descendants; Finde relies on this to skip submenus.
      e->Id = naechste++;
      const Menuepunktart art = p ? p->get_Art() : Menuepunktart::Anderes;
      if (art == Menuepunktart::Separator) {
        e->IstTrenner = true;
      } else if (art == Menuepunktart::MenuItem) {
        const auto kopf = p->get_Kopftext();
        const Beschriftung b =
            NativesMenue::Zerlege(kopf ? *kopf : NativesMenue::OhneZugriffstaste(p->get_Druckform()));
        e->Anzeigetext = b.Anzeigetext;
        e->Klartext = b.Klartext;
        e->HatZugriffstaste = b.HatZugriffstaste;
        e->Zugriffstaste = b.Zugriffstaste;
        // The depth limit bounds the recursion even for a menu that contains itself. An item cut
        // off here has an empty Untermenue, yet Waehle still refuses it because it asks
        // get_HasItems as well.
        if (tiefe < NativesMenue::HoechsteTiefe && p->get_HasItems())
          if (const IMenue* unter = p->get_Untermenue()) e->Untermenue = Ebene(*unter, tiefe + 1);
        e->Kuerzel = NativesMenue::Kuerzel(p->get_InputGestureText());
        e->IstAktiv = p->get_IsEnabled();
        e->IstAnhakbar = p->get_IsCheckable();
        e->IstAngehakt = p->get_IsChecked();
        e->Element = std::move(p);
      } else {
        const Beschriftung b = NativesMenue::Zerlege(NativesMenue::OhneZugriffstaste(p ? p->get_Druckform() : u""));
        e->Anzeigetext = b.Anzeigetext;
        e->Klartext = b.Klartext;
      }
      aus.push_back(std::move(e));
    }
    return aus;
  }
};

}  // namespace

void NativerMenueeintrag::Waehle() const {
  if (!Element || !Untermenue.empty() || Element->get_HasItems() || !Element->get_IsEnabled()) return;
  Element->Betaetige();
}

NativeEintraege NativesMenue::Aus(const IMenue* menue) {
  if (!menue) return {};
  Bau bau;
  return bau.Ebene(*menue, 1);
}

std::shared_ptr<const NativerMenueeintrag> NativesMenue::Finde(const NativeEintraege& eintraege, std::int32_t id) {
  for (const auto& e : eintraege) {
    if (!e) continue;
    if (e->Id == id) return e;
    if (!e->Untermenue.empty() && e->Id < id)
      if (auto f = Finde(e->Untermenue, id)) return f;
  }
  return nullptr;
}

std::u16string NativesMenue::OhneZugriffstaste(std::u16string_view text) {
  std::u16string aus;
  aus.reserve(text.size());
  for (const char16_t c : text) {
    aus += c;
    if (c == u'_') aus += u'_';
  }
  return aus;
}

std::u16string NativesMenue::Kuerzel(std::u16string_view text) {
  if (text.size() <= HoechsteTextlaenge) return std::u16string(text);
  std::size_t n = HoechsteTextlaenge;
  // text[n] exists because the text is longer than the limit here.
  if (IstHoch(text[n - 1]) && IstTief(text[n])) --n;
  return std::u16string(text.substr(0, n));
}

Beschriftung NativesMenue::Zerlege(std::u16string_view t) {
  Beschriftung b;
  // A character goes in only whole: a pair that would pass the limit ends the text.
  auto passt = [&](std::size_t einheiten) { return b.Klartext.size() + einheiten <= HoechsteTextlaenge; };
  std::size_t i = 0;
  while (i < t.size() && b.Klartext.size() < HoechsteTextlaenge) {
    if (t[i] != u'_') {
      const std::size_t n = ZeichenBei(t, i).second;
      if (!passt(n)) break;
      b.Anzeigetext.append(t.substr(i, n));
      b.Klartext.append(t.substr(i, n));
      i += n;
      continue;
    }
    // A single "_" at the end counts as literal, so "a_" and "a__" both read as "a_". One unit
    // always fits, as the loop condition has just shown.
    if (i + 1 >= t.size() || t[i + 1] == u'_') {
      b.Anzeigetext += u"__";
      b.Klartext += u'_';
      i += (i + 1 >= t.size()) ? 1 : 2;
      continue;
    }
    const auto [c, n] = ZeichenBei(t, i + 1);
    if (!passt(n)) break;
    // Only the first mark before a letter or digit becomes the key; other single marks vanish.
    // "_Save _as" gives the display text "_Save as", the plain text "Save as" and the key "S".
    if (!b.HatZugriffstaste && unicode::IstBuchstabeOderZiffer(c)) {
      b.HatZugriffstaste = true;
      b.Zugriffstaste = unicode::Gross(c);
      b.Anzeigetext += u'_';
    }
    b.Anzeigetext.append(t.substr(i + 1, n));
    b.Klartext.append(t.substr(i + 1, n));
    i += 1 + n;
  }
  return b;
}

}  // namespace ostrel::ui
