// Random inputs: writes of every field against a model, labels against a plain
// backward walk, and the scroll peer over random extents, viewports and offsets.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text.h"
#include "tests/ui/input/fensterbank.h"
#include "ui/controls/peers/beschriftung.h"
#include "ui/controls/peers/bereich_peers.h"
#include "ui/automation/scroll_viewer_peer.h"
#include "ui/controls/range_base.h"
#include "ui/controls/slider.h"
#include "ui/controls/button.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/text_box.h"
#include "ui/core/anwendung.h"
#include "ui/layout/scroll_viewer.h"
#include "ui/layout/stack_panel.h"
#include "ui/controls/peers/automation_peers.h"

namespace ostrel::ui {
namespace {

using namespace test;

// Handlers do nothing (0), throw unhandled (1), or throw what the application marks
// handled (2).
RC_GTEST_PROP(DatenEigenschaft, SchreibenGegenModell, ()) {
  auto e = NeuesFeld("e");
  AutomationDaten& d = AutomationDaten::Von(e.get());
  // The upper bound of inRange is exclusive, so the kinds are 0, 1 and 2. An empty list is
  // possible too, and then no write may throw.
  const auto arten = *rc::gen::container<std::vector<int>>(rc::gen::inRange(0, 3));
  std::vector<int> gerufen(arten.size(), 0);
  // Carries the decision from the throwing handler to the application's hook. A handler sets it
  // right before its throw, so the hook sees the value meant for that exception.
  bool behandeln = false;
  Abo abo = Anwendung::add_UnhandledException([&](UnbehandelteAusnahmeEventArgs& a) { a.Handled = behandeln; });
  for (std::size_t i = 0; i < arten.size(); ++i)
    d.AddGeaendert([&, i](AutomationDaten&) {
      // Counted before any throw, so that a throwing handler is counted as called.
      ++gerufen[i];
      if (arten[i] == 1) {
        behandeln = false;
        throw std::runtime_error("h" + std::to_string(i));
      }
      if (arten[i] == 2) {
        behandeln = true;
        // A different type from the one caught around the write below: a handled exception that
        // still got out would not be mistaken for an expected one.
        throw std::logic_error("behandelt");
      }
    });
  // The model.
  std::u16string name, hilfe;
  std::uint16_t zustand = 0;
  std::uint8_t rolle = 0, live = 0, aktionen = 0;
  int meldungen = 0;
  const int schritte = *rc::gen::inRange(1, 30);
  for (int s = 0; s < schritte; ++s) {
    const int feld = *rc::gen::inRange(0, 6);
    // Four values per field make repeated writes frequent, which exercises the path where nothing
    // changes and no handler may run.
    const int wert = *rc::gen::inRange(0, 4);
    bool geaendert = false;
    std::optional<std::string> erwartet;
    behandeln = false;
    // Performs one write on the model and on the object. The model is updated before the setter is
    // called, because the setter can throw out of a handler after the new value is already stored.
    auto tu = [&] {
      switch (feld) {
        case 0: {
          const std::u16string w = wert ? std::u16string(static_cast<std::size_t>(wert), u'n') : u"";
          geaendert = w != name;
          name = w;
          d.set_Name(w);
          break;
        }
        case 1: {
          const std::u16string w = wert ? std::u16string(static_cast<std::size_t>(wert) * 10, u'h') : u"";
          geaendert = w != hilfe;
          hilfe = w;
          d.set_Hilfetext(w);
          break;
        }
        // Gives 1, 2, 4 or 8 and never 0, so the first write to this field always counts as a
        // change.
        case 2: geaendert = zustand != (1u << wert); zustand = static_cast<std::uint16_t>(1u << wert);
          d.set_Zustand(static_cast<AutomationZustand>(zustand)); break;
        case 3: geaendert = rolle != wert; rolle = static_cast<std::uint8_t>(wert);
          d.set_Rolle(static_cast<AutomationRolle>(rolle)); break;
        case 4: {
          if (wert > 2) {  // refused, nothing changes
            try {
              d.set_LiveSetting(static_cast<AutomationLiveSetting>(wert));
              RC_FAIL("angenommen");
            } catch (const BereichsFehler&) {
            }
            // Leaves geaendert false, so the refused value 3 is checked below as a write without
            // notification.
            return;
          }
          geaendert = live != wert;
          live = static_cast<std::uint8_t>(wert);
          d.set_LiveSetting(static_cast<AutomationLiveSetting>(live));
          break;
        }
        default: geaendert = aktionen != wert; aktionen = static_cast<std::uint8_t>(wert);
          d.set_Aktionen(static_cast<AutomationAktionen>(aktionen)); break;
      }
    };
    const std::vector<int> vorher = gerufen;
    // The first unhandled handler in order is what reaches the caller.
    for (std::size_t i = 0; i < arten.size() && !erwartet; ++i)
      if (arten[i] == 1) erwartet = "h" + std::to_string(i);
    // For the kinds {0, 2, 1, 1} the expected text is h2: the handler at index 1 is marked handled
    // and skipped, and the one at index 3 comes too late. Without a handler of kind 1 both
    // optionals stay empty.
    std::optional<std::string> kam;
    try {
      tu();
    } catch (const std::runtime_error& f) {
      kam = f.what();
    }
    if (geaendert) {
      ++meldungen;
      RC_ASSERT(kam == erwartet);
      // A throw must not cut the round short: handlers behind the failing one are still called,
      // exactly once.
      for (std::size_t i = 0; i < arten.size(); ++i) RC_ASSERT(gerufen[i] == vorher[i] + 1);
    } else {
      RC_ASSERT(!kam);
      RC_ASSERT(gerufen == vorher);
    }
    // Read after every step, including those that threw, since a failing handler must not undo the
    // write.
    RC_ASSERT(d.get_Name() == name);
    RC_ASSERT(d.get_Hilfetext() == hilfe);
    RC_ASSERT(static_cast<std::uint16_t>(d.get_Zustand()) == zustand);
    RC_ASSERT(static_cast<std::uint8_t>(d.get_Rolle()) == rolle);
    RC_ASSERT(static_cast<std::uint8_t>(d.get_LiveSetting()) == live);
    RC_ASSERT(static_cast<std::uint8_t>(d.get_Aktionen()) == aktionen);
  }
  for (int g : gerufen) RC_ASSERT(g == meldungen);
}

RC_GTEST_PROP(BeschriftungEigenschaft, GegenRueckwaertsgang, ()) {
  auto panel = std::make_shared<StackPanel>();
  std::vector<std::shared_ptr<UIElement>> kinder;
  const int n = *rc::gen::inRange(0, 8);
  // Covers the ASCII and the full-width colon, several colons in a row, blanks on either side, and
  // texts that are empty or become so.
  const std::vector<std::u16string> texte = {u"Name:", u" Ort \uFF1A", u"", u":", u"Wort :: ", u"  Pfad"};
  for (int i = 0; i < n; ++i) {
    std::shared_ptr<UIElement> k;
    if (*rc::gen::inRange(0, 3) == 0) {
      k = std::make_shared<Button>();
    } else {
      auto t = std::make_shared<TextBlock>();
      t->set_Text(texte[static_cast<std::size_t>(*rc::gen::inRange(0, static_cast<int>(texte.size())))]);
      k = t;
    }
    // Takes in all three visibilities, as a child that is not visible must be passed over.
    k->SetValue(Visual::VisibilityProperty, static_cast<Visibility>(*rc::gen::inRange(0, 3)));
    // Holds the children for the whole test; the panel is handed bare pointers.
    kinder.push_back(k);
    panel->get_Children().Add(k.get());
  }
  auto box = std::make_shared<TextBox>();
  // The bound n + 1 lets the field also land behind the last child. At index 0 nothing precedes it
  // and no label is expected.
  panel->get_Children().Insert(*rc::gen::inRange(0, n + 1), box.get());

  // The plain walk: backwards from the field, the first visible child decides.
  std::optional<std::u16string> erwartet;
  for (std::int32_t i = panel->get_Children().IndexOf(box.get()) - 1; i >= 0; --i) {
    UIElement* k = panel->get_Children().get_Item(i);
    if (k->GetValue(Visual::VisibilityProperty) != Visibility::Visible) continue;
    // A visible child that is not a text ends the search without a label, even if a text stands
    // further ahead.
    if (auto* t = dynamic_cast<TextBlock*>(k)) {
      std::u16string s = Trimme(t->get_Text());
      while (!s.empty() && (s.back() == u':' || s.back() == u'\uFF1A')) s.pop_back();
      // Trimmed a second time because removing colons can expose a blank: "Wort :: " becomes "Wort
      // ::", then "Wort " and finally "Wort". A lone colon gives an empty label, which is not the
      // same as none.
      erwartet = Trimme(s);
    }
    break;
  }
  RC_ASSERT(Beschriftung::Davor(*box) == erwartet);
}

RC_GTEST_PROP(BildlaufEigenschaft, ProzenteImBereich, ()) {
  AutomationPeers::Installiere();
  const double w = *rc::gen::inRange(0, 800), h = *rc::gen::inRange(0, 800);
  // At least 1, so the viewport has an extent on both axes, while the content may be 0 or smaller
  // than the view.
  const double vw = *rc::gen::inRange(1, 400), vh = *rc::gen::inRange(1, 400);
  auto sicht = std::make_shared<ScrollViewer>();
  sicht->SetValue(ScrollViewer::HorizontalScrollBarVisibilityProperty,
                  static_cast<ScrollBarVisibility>(*rc::gen::inRange(0, 4)));
  sicht->SetValue(ScrollViewer::VerticalScrollBarVisibilityProperty,
                  static_cast<ScrollBarVisibility>(*rc::gen::inRange(0, 4)));
  auto inhalt = NeuesFeld("inhalt", w, h);
  sicht->set_Content(inhalt.get());
  Fensterbank bank(sicht, vw, vh);
  // The offsets may lie far beyond the content; the percentages must stay in range all the same.
  sicht->ScrolleZu(*rc::gen::inRange(0, 800), *rc::gen::inRange(0, 800));
  bank.Layout();
  auto peer = UIElementAutomationPeer::CreatePeerForElement(sicht.get());
  auto& p = *Muster<IScrollProvider>(peer->GetPattern(PatternInterface::Scroll));
  // -1 stands for an axis that cannot scroll, so it is the one value permitted outside 0 to 100.
  for (double pr : {p.get_HorizontalScrollPercent(), p.get_VerticalScrollPercent()})
    RC_ASSERT(pr == -1 || (pr >= 0 && pr <= 100));
  for (double s : {p.get_HorizontalViewSize(), p.get_VerticalViewSize()}) RC_ASSERT(s >= 0 && s <= 100);
  RC_ASSERT((p.get_HorizontalScrollPercent() == -1) == !p.get_HorizontallyScrollable());
  RC_ASSERT((p.get_VerticalScrollPercent() == -1) == !p.get_VerticallyScrollable());

  // Tenths from 0.0 to 100.0, both ends included.
  const double ziel = *rc::gen::inRange(0, 1001) / 10.0;
  if (p.get_VerticallyScrollable()) {
    // -1 leaves the other axis as it is, so this call works even when the content cannot scroll
    // sideways. A real percentage for an axis that cannot scroll is refused, as the else branch
    // checks.
    p.SetScrollPercent(-1, ziel);
    bank.Layout();
    RC_ASSERT(std::fabs(p.get_VerticalScrollPercent() - ziel) <= 1e-9);
  } else {
    RC_ASSERT_THROWS_AS(p.SetScrollPercent(-1, ziel), UngueltigeOperation);
  }
  if (p.get_HorizontallyScrollable()) {
    p.SetScrollPercent(ziel, -1);
    bank.Layout();
    RC_ASSERT(std::fabs(p.get_HorizontalScrollPercent() - ziel) <= 1e-9);
  }
}

RC_GTEST_PROP(BereichEigenschaft, AngenommenGenauWennEndlichUndInnen, ()) {
  auto s = std::make_shared<Slider>();
  // Quarters are exact in binary, so the comparisons with == below need no tolerance.
  const double mi = *rc::gen::inRange(-100, 100) / 4.0;
  // The span may be 0, which leaves a single permitted value.
  const double ma = mi + *rc::gen::inRange(0, 400) / 4.0;
  s->SetValue(RangeBase::MaximumProperty, ma);
  s->SetValue(RangeBase::MinimumProperty, mi);
  s->SetValue(RangeBase::ValueProperty, mi);
  auto peer = UIElementAutomationPeer::CreatePeerForElement(s.get());
  auto& r = *Muster<IRangeValueProvider>(peer->GetPattern(PatternInterface::RangeValue));
  const int schritte = *rc::gen::inRange(1, 20);
  for (int i = 0; i < schritte; ++i) {
    double wert;
    switch (*rc::gen::inRange(0, 6)) {
      case 0: wert = std::nan(""); break;
      case 1: wert = std::numeric_limits<double>::infinity(); break;
      case 2: wert = -std::numeric_limits<double>::infinity(); break;
      // The limits themselves belong to the range and must be accepted.
      case 3: wert = *rc::gen::element(mi, ma); break;
      default: wert = *rc::gen::inRange(-200, 200) / 4.0; break;
    }
    const double vorher = s->get_Value();
    const bool innen = std::isfinite(wert) && wert >= mi && wert <= ma;
    bool angenommen = true;
    try {
      r.SetValue(wert);
    } catch (const BereichsFehler& f) {
      angenommen = false;
      RC_ASSERT(f.Parameter() == std::string("value"));
    }
    RC_ASSERT(angenommen == innen);
    // A refused value is not clamped. With limits -2 and 3 and a current value of 1, writing 3.25
    // throws and the slider stays at 1.
    RC_ASSERT(s->get_Value() == (innen ? wert : vorher));
  }
}

}  // namespace
}  // namespace ostrel::ui
