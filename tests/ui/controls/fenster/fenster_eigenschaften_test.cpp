// Random shows, closes, owner changes, dialogs, results, host close requests and
// refusing handlers over six windows, with the invariants checked after every step.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "tests/ui/controls/fenster/fenster_bank.h"

namespace ostrel::ui {
namespace {

constexpr int N = 6;

struct Schritt {
  int art;  // 0 Show, 1 Close, 2 Owner, 3 Dialog, 4 DialogResult, 5 host close, 6 refuse toggle
  int a, b;
};

// Expects a drained dispatcher, because dialog completions are posted and `Fertig` lags behind the
// window's state until they run.
void Pruefe(const std::array<std::shared_ptr<Window>, N>& w, const std::array<int, N>& geschlossen,
            const std::vector<std::pair<int, std::shared_ptr<test::Ergebnis>>>& dialoge) {
  for (int i = 0; i < N; ++i) {
    RC_ASSERT(geschlossen[i] <= 1);
    // The counter is fed by the Closed handler, so this ties the event to the state: no close
    // without a report, no report without a close.
    RC_ASSERT(geschlossen[i] == (w[i]->get_IstGeschlossen() ? 1 : 0));
    // In exactly its owner's list while open; in nobody's once closed.
    for (int j = 0; j < N; ++j) {
      const auto l = w[j]->get_OwnedWindows();
      // Counted, not just searched for, so that a window entered twice in a list fails as well.
      const auto n = std::count(l.begin(), l.end(), w[i]);
      const bool soll = !w[i]->get_IstGeschlossen() && w[i]->get_Owner() == w[j];
      RC_ASSERT(n == (soll ? 1 : 0));
    }
    // No cycle.
    int tiefe = 0;
    for (const Window* o = w[i]->get_Owner().get(); o; o = o->get_Owner().get()) {
      RC_ASSERT(o != w[i].get());
      // Ends a walk caught in a loop that does not pass through w[i]. With owners 0 to 1, 1 to 2
      // and 2 to 1, window 0 is never met again, but the seventh step exceeds N.
      RC_ASSERT(++tiefe <= N);
    }
    // Input-blocked exactly while one of its dialogs runs.
    if (w[i]->get_IstVerbunden()) {
      bool dialog = false;
      for (const auto& b : w[i]->get_OwnedWindows()) dialog = dialog || (b->get_IstDialog() && b->get_IstVerbunden());
      RC_ASSERT(test::Nativ(*w[i]).get_EingabeGesperrt() == dialog);
    }
  }
  for (const auto& [i, e] : dialoge) {
    RC_ASSERT(e->Fertig <= 1);
    RC_ASSERT((e->Fertig == 1) == !w[i]->get_IstDialog());
  }
}

RC_GTEST_PROP(FensterEigenschaften, OwnersDialogsAndEndsStayConsistent, ()) {
  test::Fensterbank bank;
  std::array<std::shared_ptr<Window>, N> w;
  std::array<int, N> geschlossen{};
  std::array<bool, N> ablehnen{};
  // Declared after the arrays its handlers refer to, so the subscriptions are released first.
  std::vector<Abo> abos;
  for (int i = 0; i < N; ++i) {
    w[i] = test::NeuesFenster(200 + 10 * i, 100);
    abos.push_back(w[i]->add_Closed([&geschlossen, i] { ++geschlossen[i]; }));
    // Keeps a refusal that an earlier handler has already set.
    abos.push_back(w[i]->add_Closing([&ablehnen, i](CancelEventArgs& e) { e.Cancel = e.Cancel || ablehnen[i]; }));
  }
  std::vector<std::pair<int, std::shared_ptr<test::Ergebnis>>> dialoge;
  // The upper bounds are exclusive. A `b` of -1 stands for no owner in step 2 and for a false
  // result in step 4.
  const auto schritte = *rc::gen::container<std::vector<Schritt>>(rc::gen::build<Schritt>(
      rc::gen::set(&Schritt::art, rc::gen::inRange(0, 7)), rc::gen::set(&Schritt::a, rc::gen::inRange(0, N)),
      rc::gen::set(&Schritt::b, rc::gen::inRange(-1, N))));
  for (const Schritt& s : schritte) {
    Window& x = *w[s.a];
    // A refused operation is a valid outcome, and the invariants must hold after it too; other
    // exception types fail the property.
    try {
      switch (s.art) {
        case 0: x.Show(&bank.host); break;
        case 1: x.Close(); break;
        case 2: x.set_Owner(s.b < 0 ? nullptr : w[s.b]); break;
        case 3:
          // Dialogs over shown owners only.
          if (x.get_Owner() && x.get_Owner()->get_IstVerbunden())
            dialoge.emplace_back(s.a, test::Erwarte(x.ZeigeDialogAsync(&bank.host)));
          break;
        case 4: x.set_DialogResult(s.b >= 0); break;
        case 5:
          if (x.get_IstVerbunden()) test::Nativ(x).FrageSchliessen();
          break;
        case 6: ablehnen[s.a] = !ablehnen[s.a]; break;
      }
    } catch (const UngueltigeOperation&) {
    }
    bank.Laufe();
    Pruefe(w, geschlossen, dialoge);
  }
  // With refusals left on, the closes below could be turned down. Windows closed earlier are
  // closed again here, which must not raise Closed a second time.
  for (auto& a : ablehnen) a = false;
  for (auto& f : w) f->Close();
  bank.Laufe();
  Pruefe(w, geschlossen, dialoge);
}

}  // namespace
}  // namespace ostrel::ui
