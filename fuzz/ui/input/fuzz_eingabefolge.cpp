// Random host event sequences into a small window: presses, moves, releases, wheel,
// leave and cancel of up to 20 pointers of all kinds, captures, and subtrees removed,
// collapsed and disabled in between, keys that move focus and text. After every step: a hover bit is set exactly
// where its slot's pointer is over the element or a descendant, IsPointerOver mirrors
// the mask, every element hears enter and exit strictly in turn per pointer, and no
// hover, capture or focus names an element outside the tree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tests/ui/input/fensterbank.h"

using namespace ostrel::ui;

namespace {

// The handlers capture this, so a Lauf must stay where it was built. w is declared last and
// therefore destroyed first, while the elements and drin, which the handlers use, still exist.
struct Lauf {
  std::shared_ptr<test::Feld> p = test::NeuesFeld("p");
  std::vector<std::shared_ptr<test::Feld>> e;
  // The parent each element was built under, by index. It stays known while the element is
  // detached, so the element can go back under the same one.
  std::vector<test::Feld*> eltern;
  // True while an element has heard an enter without the matching exit from that pointer. A pair
  // not seen yet reads as false, so its first event must be an enter.
  std::map<std::pair<const UIElement*, std::uint32_t>, bool> drin;
  std::unique_ptr<test::Fensterbank> w;

  Lauf() {
    // p: e0 (e1 (e2), e3), e4 (e5), e6, e7 in rows of 40.
    const int vater[] = {-1, 0, 1, 0, -1, 4, -1, -1};
    for (int i = 0; i < 8; ++i) {
      e.push_back(test::NeuesFeld("e"));
      // A parent's index is lower than its child's, so the parent already exists here.
      test::Feld* v = vater[i] < 0 ? p.get() : e[static_cast<std::size_t>(vater[i])].get();
      eltern.push_back(v);
      v->AddVisualChild(e.back().get());
      v->lagen.push_back({static_cast<double>(i % 3) * 30, static_cast<double>(i / 3) * 30, 60, 60});
      if (i % 2) e.back()->SetValue(UIElement::FocusableProperty, true);
    }
    for (auto* f : std::vector<test::Feld*>{p.get(), e[0].get(), e[1].get(), e[2].get(), e[3].get(), e[4].get(),
                                            e[5].get(), e[6].get(), e[7].get()}) {
      f->AddHandler(UIElement::PointerEnteredEvent, [this](UIElement& s, PointerEventArgs& a) {
        bool& d = drin[{&s, a.ZeigerId}];
        if (d) std::abort();
        d = true;
      });
      f->AddHandler(UIElement::PointerExitedEvent, [this](UIElement& s, PointerEventArgs& a) {
        bool& d = drin[{&s, a.ZeigerId}];
        if (!d) std::abort();
        d = false;
      });
    }
    w = std::make_unique<test::Fensterbank>(p, 200, 200);
  }

  // Climbs the visual parents to the window's root. Null gives false, and the limit of 64 would
  // end the walk even if the parent chain had a loop.
  bool ImBaum(const Visual* v) const {
    for (int n = 0; v && n < 64; v = v->get_VisualParent(), ++n)
      if (v == w->wurzel.get()) return true;
    return false;
  }

  void Pruefe() {
    // Taken from e rather than by walking the tree, so detached elements are checked too: no slot
    // may leave a bit in their masks.
    std::vector<UIElement*> alle{p.get()};
    for (auto& x : e) alle.push_back(x.get());
    for (int i = 0; i < EingabeVerwaltung::AnzahlPlaetze; ++i) {
      const ZeigerPlatz& s = w->eingabe.get_Platz(i);
      if (!s.Aktiv && (s.Ueber || s.Fang)) std::abort();
      if (s.Ueber && !ImBaum(s.Ueber)) std::abort();
      if (s.Fang && !ImBaum(s.Fang)) std::abort();
    }
    if (UIElement* f = w->eingabe.get_Fokus(); f && !ImBaum(f)) std::abort();
    for (UIElement* x : alle) {
      const std::uint16_t maske = x->get_ZeigerMaske();
      if (x->GetValue(UIElement::IsPointerOverPropertyKey->get_Property()) != (maske != 0)) std::abort();
      for (int i = 0; i < EingabeVerwaltung::AnzahlPlaetze; ++i) {
        const ZeigerPlatz& s = w->eingabe.get_Platz(i);
        bool unter = false;
        // An inactive slot never enters the loop, so its bit must be clear everywhere. With the
        // full tree, a pointer in slot 3 over e2 needs bit 3 (value 8) in e2, e1, e0 and p, and in
        // no other element.
        for (const Visual* v = s.Ueber; s.Aktiv && v && !unter; v = v->get_VisualParent()) unter = v == x;
        if (unter != static_cast<bool>(maske & (1u << i))) std::abort();
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  Lauf l;
  std::size_t k = 0;
  // Past the end this yields 0, so a step cut short by the input still runs with all five of its
  // values.
  const auto byte = [&]() -> std::uint8_t { return k < groesse ? daten[k++] : 0; };
  for (int schritt = 0; k < groesse && schritt < 2000; ++schritt) {
    const std::uint8_t op = byte();
    const std::uint32_t id = byte() % 20;
    // Up to 255 in a window of 200, so some positions lie outside it.
    const double x = byte(), y = byte();
    const auto za = static_cast<ZeigerArt>(id % 3);
    const auto tasten = static_cast<ZeigerTasten>(byte() & 7);
    const auto taste = static_cast<ZeigerTasten>(1u << (op % 3));
    auto& el = *l.e[op % 8];
    // One byte picks element, case and button: op 67 gives e3 (67 % 8), case 8 (67 >> 3) and
    // button value 2 (1 << 67 % 3), so e3 leaves e0 or returns to it.
    const int fall = (op >> 3) % 14;
    try {
      switch (fall) {
        case 0: case 1: case 2: case 4: case 5: {
          // The case number is used as the EingabeArt value, so these labels depend on the enum's
          // numbering.
          const auto art = static_cast<EingabeArt>(fall);
          l.w->Sende(EingabeEreignis::Zeiger(art, id, za, tasten, taste, ModifierKeys::None, schritt, x, y, 0.5f));
          break;
        }
        case 3: l.w->Sende(EingabeEreignis::Rad(id, ModifierKeys::None, schritt, x, y, 1, 1)); break;
        case 6: l.w->eingabe.Fange(&el, id); break;
        case 7: l.w->eingabe.GibFrei(&el, id); break;
        case 8: {
          test::Feld* v = l.eltern[op % 8];
          // Tests the present parent, so repeating the op toggles. Removing e1 takes e2 out with
          // it, while e keeps both alive.
          if (el.get_VisualParent())
            v->RemoveVisualChild(&el);
          else
            v->AddVisualChild(&el);
          break;
        }
        case 9:
          el.SetValue(Visual::VisibilityProperty,
                      el.GetValue(Visual::VisibilityProperty) == Visibility::Visible ? Visibility::Collapsed
                                                                                      : Visibility::Visible);
          l.w->Layout();
          break;
        case 10: el.SetValue(UIElement::IsEnabledProperty, !el.GetValue(UIElement::IsEnabledProperty)); break;
        case 11: {
          static constexpr Key tasten[] = {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape};
          l.w->Taste(tasten[id % 6], (id & 8) ? ModifierKeys::Shift : ModifierKeys::None);
          break;
        }
        case 12:
          // Reaches every value from 0 to 65535, surrogates included: x 216 and y 0 give 0xD800.
          l.w->Sende(EingabeEreignis::Text(static_cast<std::int32_t>(x) * 256 + static_cast<std::int32_t>(y),
                                           ModifierKeys::None, schritt));
          break;
        default: l.w->eingabe.SetzeZurueck(); break;
      }
    } catch (const std::exception& x) {
      std::fprintf(stderr, "Schritt %d, Fall %d: %s\n", schritt, fall, x.what());
      std::abort();  // no handler throws here
    }
    l.Pruefe();
  }
  return 0;
}
