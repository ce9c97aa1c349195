// The screen reader's full walk of a window of 1,000 accessibility elements (100 groups
// of nine buttons and texts; every question of the element protocol, text plain and
// attributed, the transcript line) beside Qt 5's walk of 1,000 widgets through
// QAccessibleInterface (offscreen) reading what a screen reader reads of each: role,
// name, description, state, rectangle, value, and text with its attribute runs.
//
// The elements here answer from a table, so that this measures the client and the
// platform layer alone; the bridge's walk over real snapshots is
// bench/ui/hosts/macos/barriere_bench.cpp.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/qt_offscreen.h"
#include "ui/platform/appkit/appkit.h"
#include "ui/platform/appkit/fenster.h"
#include "ui/platform/foundation/foundation.h"
#include "ui/platform/objc/senden.h"
#include "ui/platform/testing/bildschirmleser.h"
#include "ui/platform/testing/xvfb.h"

namespace {

using namespace ostrel::plattform;
using namespace ostrel::plattform::objc;

// Builds a window of accessibility elements that answer from an in-memory table and times a screen
// reader walking it, then times a recursive read of a Qt widget tree of the same shape. The
// fixture fills the table and the list of top elements; a message to an element reaches a
// registered C function, which looks the receiver up in the table and answers from its entry.
// Table, list and view are globals, so only one fixture may exist at a time, and the display
// server must be running before it is built.
constexpr int Gruppen = 100, JeGruppe = 9;  // 100 + 900 = 1,000 elements

// Passed and returned by value in messages, so its four doubles must keep the layout of the CGRect
// encoding registered for accessibilityFrame.
struct R {
  double x, y, b, h;
};
struct NsBereich {
  std::uint64_t ort, laenge;
};
// Declare it first in a scope: locals are destroyed in reverse order, so the autoreleased objects
// then outlive everything else there.
struct Pool {
  void* t = ostrel_objc_autoreleasePoolPush();
  ~Pool() { ostrel_objc_autoreleasePoolPop(t); }
};

struct Knoten {
  id rolle = nullptr, name = nullptr;  // immortal strings
  std::u16string text;
  R rahmen{};
  std::vector<id> kinder;
  id eltern = nullptr;
};
// Keyed by the object itself, because the element class has no fields of its own. Map nodes do not
// move, so a pointer from K stays valid while other elements are inserted.
std::map<id, Knoten> knoten;
std::vector<id> oben;
id ansicht = nullptr;

// Null for an object without an entry; the callbacks below turn that into nil, zero or an empty
// rectangle, except the parent, which becomes the view.
Knoten* K(id self) {
  auto it = knoten.find(self);
  return it == knoten.end() ? nullptr : &it->second;
}
id Text(std::u16string_view t) { return Sende<id>(foundation::NeuerText(t), "autorelease"); }
id Feld(const std::vector<id>& v) {
  return Sende<id>(Klasse("NSArray"), "arrayWithObjects:count:", v.data(), static_cast<std::uint64_t>(v.size()));
}
id Rolle(id self, SEL) { return K(self) ? K(self)->rolle : nullptr; }
id Name(id self, SEL) { return K(self) ? K(self)->name : nullptr; }
// Empty text gives nil rather than an empty string, so the buttons, whose text is left empty,
// report no value.
id Wert(id self, SEL) { return K(self) && !K(self)->text.empty() ? Text(K(self)->text) : nullptr; }
R Rahmen(id self, SEL) { return K(self) ? K(self)->rahmen : R{}; }
id Eltern(id self, SEL) { return K(self) && K(self)->eltern ? K(self)->eltern : ansicht; }
id Kinder(id self, SEL) { return K(self) ? Feld(K(self)->kinder) : nullptr; }
std::int64_t Zeichen(id self, SEL) { return K(self) ? static_cast<std::int64_t>(K(self)->text.size()) : 0; }
id TextIn(id self, SEL, NsBereich b) {
  auto* k = K(self);
  if (!k) return nullptr;
  // Clamping the start first keeps n - s from wrapping and substr from throwing. For "Eintrag 4"
  // (9 units), the range {7, 100} gives s = 7 and length 2, and {20, 5} gives s = 9 and an empty
  // string.
  std::uint64_t n = k->text.size(), s = std::min(b.ort, n);
  return Text(std::u16string_view(k->text).substr(s, std::min(b.laenge, n - s)));
}
id Attributiert(id self, SEL, NsBereich b) {
  id t = TextIn(self, nullptr, b);
  if (!t) return nullptr;
  id a = Sende<id>(Sende<id>(Klasse("NSMutableAttributedString"), "alloc"), "initWithString:", t);
  id d = Sende<id>(Klasse("NSMutableDictionary"), "dictionary");
  Sende<void>(d, "setObject:forKey:", Text(u"Inter"), Text(u"AXFontFamily"));
  // The range counts from the start of the extracted piece, not of the element's whole text, so it
  // begins at 0 and covers the piece as one run.
  Sende<void>(a, "addAttributes:range:", d, NsBereich{0, Sende<std::uint64_t>(t, "length")});
  return Sende<id>(a, "autorelease");
}
id AnsichtKinder(id, SEL) { return Feld(oben); }

Class Elementklasse() {
  // The static makes registration happen once per process, though the fixture is built anew for
  // each benchmark run. Each encoding string must match the signature of its function.
  static Class c = [] {
    Class k = NeueKlasse("LeserBankElement", "NSAccessibilityElement", false);
    Methode(k, "accessibilityRole", &Rolle, "@@:");
    Methode(k, "accessibilityLabel", &Name, "@@:");
    Methode(k, "accessibilityValue", &Wert, "@@:");
    Methode(k, "accessibilityFrame", &Rahmen, "{CGRect={CGPoint=dd}{CGSize=dd}}@:");
    Methode(k, "accessibilityParent", &Eltern, "@@:");
    Methode(k, "accessibilityChildren", &Kinder, "@@:");
    Methode(k, "accessibilityNumberOfCharacters", &Zeichen, "q@:");
    Methode(k, "accessibilityStringForRange:", &TextIn, "@@:{_NSRange=QQ}");
    Methode(k, "accessibilityAttributedStringForRange:", &Attributiert, "@@:{_NSRange=QQ}");
    Fertig(k);
    return k;
  }();
  return c;
}

struct Fenster {
  id fenster = nullptr;
  Fenster() {
    Pool p;
    fenster = Sende<id>(Sende<id>(Klasse("NSWindow"), "alloc"), "initWithContentRect:styleMask:backing:defer:",
                        R{0, 0, 800, 600}, std::uint64_t{15}, std::uint64_t{2}, false);
    // Closing must not release the window, since the destructor still gives up its own reference
    // after the close.
    Sende<void>(fenster, "setReleasedWhenClosed:", false);
    // The benchmark function can be called several times in one process, so the view class is
    // looked up before it is registered.
    Class v = ostrel_objc_getClass("LeserBankAnsicht");
    if (!v) {
      v = NeueKlasse("LeserBankAnsicht", "NSView", false);
      Methode(v, "accessibilityChildren", &AnsichtKinder, "@@:");
      Fertig(v);
    }
    ansicht = Sende<id>(Sende<id>(reinterpret_cast<id>(v), "alloc"), "initWithFrame:", R{0, 0, 800, 600});
    Sende<void>(fenster, "setContentView:", ansicht);
    id gruppe = Unsterblich(foundation::NeuerText(u"AXGroup"));
    id knopf = Unsterblich(foundation::NeuerText(u"AXButton"));
    id text = Unsterblich(foundation::NeuerText(u"AXStaticText"));
    for (int g = 0; g < Gruppen; ++g) {
      id e = Sende<id>(Sende<id>(reinterpret_cast<id>(Elementklasse()), "alloc"), "init");
      // No parent is stored for a group, so Eltern answers with the view. Rows are 6 high: the
      // last group starts at 594 and ends at the window's 600.
      knoten[e] = Knoten{gruppe, Unsterblich(foundation::NeuerText(u"Gruppe")), u"", R{0, 6.0 * g, 800, 6}, {}, nullptr};
      oben.push_back(e);
      for (int i = 0; i < JeGruppe; ++i) {
        id b = Sende<id>(Sende<id>(reinterpret_cast<id>(Elementklasse()), "alloc"), "init");
        // One digit is built from the index, which holds only while JeGruppe is at most 10. Even
        // indices become texts and odd ones buttons: five and four per group.
        std::u16string t = u"Eintrag " + std::u16string(1, static_cast<char16_t>(u'0' + i));
        knoten[b] = Knoten{i % 2 ? knopf : text, Unsterblich(foundation::NeuerText(t)), i % 2 ? u"" : t,
                           R{80.0 * i, 6.0 * g, 80, 6}, {}, e};
        knoten[e].kinder.push_back(b);
      }
    }
  }
  ~Fenster() {
    Pool p;
    for (auto& [e, k] : knoten) Gib(e);
    // Emptied before the window closes, so that a question for the view's children during the
    // close gets an empty array instead of released elements.
    knoten.clear();
    oben.clear();
    Sende<void>(fenster, "close");
    Gib(ansicht);
    Gib(fenster);
  }
};

void BM_Bildschirmleser_Ostrel(benchmark::State& state) {
  Fenster f;
  testing::Bildschirmleser leser(f.fenster);
  std::size_t n = 0;
  for (auto _ : state) {
    n = leser.Gehe().size();
    // Cleared in every round, so that the transcript does not grow across iterations and the count
    // stays that of one walk.
    leser.LeereProtokoll();
  }
  // A walk that skips elements would look fast; 100 * (9 + 1) = 1,000 entries are required of the
  // last round.
  if (n != Gruppen * (JeGruppe + 1)) state.SkipWithError("nicht alle Elemente gelesen");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n));
}
BENCHMARK(BM_Bildschirmleser_Ostrel)->Unit(benchmark::kMillisecond);

// Adds everything it reads into one number, which the caller hands to DoNotOptimize so that the
// reads count as used. A null interface adds 0.
double LiesQt(QAccessibleInterface* a) {
  if (!a) return 0;
  double summe = static_cast<double>(a->role()) + static_cast<double>(a->text(QAccessible::Name).size()) +
                 static_cast<double>(a->text(QAccessible::Description).size()) +
                 static_cast<double>(a->text(QAccessible::Help).size()) + (a->state().focusable ? 1 : 0) +
                 (a->state().disabled ? 1 : 0);
  const QRect r = a->rect();
  summe += r.x() + r.y() + r.width() + r.height();
  if (auto* w = a->valueInterface()) summe += w->currentValue().toDouble();
  if (auto* t = a->textInterface()) {
    const int n = t->characterCount();
    summe += t->text(0, n).size();
    for (int p = 0; p < n;) {
      int anfang = 0, ende = 0;
      summe += t->attributes(p, &anfang, &ende).size();
      // Jumps to the end of the attribute run, or one character on when the reported end is not
      // past p, so the loop always finishes. A single run over 9 characters takes one call.
      p = ende > p ? ende : p + 1;
    }
  }
  const int n = a->childCount();
  for (int i = 0; i < n; ++i) summe += LiesQt(a->child(i));
  return summe;
}

void BM_Bildschirmleser_Qt(benchmark::State& state) {
  OffscreenQt();
  auto fenster = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(fenster.get());
  for (int g = 0; g < Gruppen; ++g) {
    auto* gruppe = new QWidget;
    auto* innen = new QVBoxLayout(gruppe);
    for (int i = 0; i < JeGruppe; ++i) {
      QString t = QString("Eintrag %1").arg(i);
      if (i % 2) innen->addWidget(new QPushButton(t));
      else innen->addWidget(new QLabel(t));
    }
    layout->addWidget(gruppe);
  }
  fenster->resize(800, 600);
  // The window is never shown, so the layout is run by hand to give the widgets geometry before
  // their rectangles are read.
  fenster->layout()->activate();
  LiesQt(QAccessible::queryAccessibleInterface(fenster.get()));  // Qt makes its interfaces once
  for (auto _ : state) benchmark::DoNotOptimize(LiesQt(QAccessible::queryAccessibleInterface(fenster.get())));
  state.SetItemsProcessed(state.iterations() * Gruppen * (JeGruppe + 1));
}
BENCHMARK(BM_Bildschirmleser_Qt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  RegistrierePlattform();
  testing::Xvfb server;
  if (auto fehler = server.Starte(1280, 1024); !fehler.empty()) {
    std::fprintf(stderr, "%s\n", fehler.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The client's connection is closed while the server still runs; the server stops last.
  appkit::SchliesseAnzeige();
  server.Stoppe();
  return 0;
}
