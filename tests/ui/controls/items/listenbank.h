/*
 * Provides the fixture through which tests operate a list box with real input events and read back
 * its selection, scroll offset and tab stops. The constructor equips the list with panel, mode and
 * source and puts it into the window last. Input helpers send their events through that window and
 * then run a layout, so a query made afterwards sees settled rows. The queries run no layout
 * themselves; a test that changes the list or its source directly calls bank->Layout() first where
 * it needs one.
 */
#pragma once
// A list box of n text rows, 20 units high each, in a headless window root of 200 × 200
// (ten rows in view), with helpers that click rows and press keys with modifiers.

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/items/list_box.h"
#include "ui/controls/items/virtualizing_stack_panel.h"

namespace ostrel::ui::test {

// The template is shared, but its function makes a new panel on each call. Klicke computes with
// the same 20 units, so both have to change together.
inline ItemsPanelTemplatePtr Zwanzigerzeilen() {
  static const ItemsPanelTemplatePtr p = std::make_shared<const ItemsPanelTemplate>([] {
    auto v = std::make_shared<VirtualizingStackPanel>();
    v->SetValue(VirtualizingStackPanel::ZeilenhoeheProperty, 20.0);
    return std::static_pointer_cast<Panel>(v);
  });
  return p;
}

// Texte(2) gives "Zeile 0" and "Zeile 1"; a second call gives the same texts again.
inline std::vector<Wert> Texte(std::int32_t n, const std::u16string& vor = u"Zeile ") {
  std::vector<Wert> e;
  for (std::int32_t i = 0; i < n; ++i) e.emplace_back(vor + Utf8ZuUtf16(std::to_string(i)));
  return e;
}

struct Listenbank {
  std::shared_ptr<ListBox> liste;
  std::shared_ptr<BeobachtbareListe> quelle;
  std::unique_ptr<Fensterbank> bank;

  explicit Listenbank(std::int32_t n, SelectionMode modus = SelectionMode::Extended, double breite = 200,
                      double hoehe = 200)
      : liste(std::make_shared<ListBox>()), quelle(std::make_shared<BeobachtbareListe>(Texte(n))) {
    liste->SetValue(ItemsControl::ItemsPanelProperty, Zwanzigerzeilen());
    liste->set_SelectionMode(modus);
    liste->set_ItemsSource(quelle);
    bank = std::make_unique<Fensterbank>(liste, breite, hoehe);
  }
  ~Listenbank() {
    // The window goes first, while the list and its source are still held here.
    bank.reset();
  }
  bool Klicke(std::int32_t zeile, ModifierKeys m = ModifierKeys::None, ZeigerTasten taste = ZeigerTasten::Links) {
    // The middle of the row in window coordinates: row 12 at offset 100 gives 240 + 10 - 100 =
    // 150. The row has to be in view. The result is that of the press alone.
    const double y = zeile * 20.0 + 10 - Versatz();
    const bool a = bank->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerGedrueckt, 1, ZeigerArt::Maus, taste, taste, m,
                                                       ++bank->zeit, 50, y, 0.5f));
    bank->Sende(EingabeEreignis::Zeiger(EingabeArt::ZeigerLosgelassen, 1, ZeigerArt::Maus, ZeigerTasten::Keine, taste, m,
                                        ++bank->zeit, 50, y, 0.5f));
    bank->Layout();
    return a;
  }
  bool Taste(Key k, ModifierKeys m = ModifierKeys::None) {
    const bool h = bank->Taste(k, m);
    bank->Layout();
    return h;
  }
  double Versatz() const {
    auto* v = liste->get_VirtuellerHost();
    return v ? v->get_Offset().Y : 0;
  }
  UIElement* Zeile(std::int32_t i) { return liste->get_ItemContainerGenerator().ContainerFromIndex(i); }
  std::vector<std::int32_t> Gewaehlt() {
    std::vector<std::int32_t> z;
    // Asks by element, not by container.
    for (std::int32_t i = 0; i < liste->get_Items().get_Count(); ++i)
      if (liste->get_Auswahl().IstGewaehlt(liste->get_Items().get_Item(i))) z.push_back(i);
    return z;
  }
  // The elements of the window that are tab stops (rows and the list itself).
  std::vector<const UIElement*> TabStopps() {
    std::vector<const UIElement*> z;
    if (liste->GetValue(UIElement::IsTabStopProperty)) z.push_back(liste.get());
    if (Panel* host = liste->get_ItemsHost())
      for (std::int32_t i = 0; i < host->get_Kinderzahl(); ++i) {
        auto* c = dynamic_cast<UIElement*>(host->GetVisualChild(i));
        // Hidden containers in the panel do not count.
        if (c && c->GetValue(Visual::VisibilityProperty) == Visibility::Visible &&
            c->GetValue(UIElement::IsTabStopProperty))
          z.push_back(c);
      }
    return z;
  }
};

}  // namespace ostrel::ui::test
