// Text boxes beside Qt 5's QPlainTextEdit in the same run (offscreen), 800 × 600, texts
// of 100 and 10,000 lines of 80 characters: one character typed mid-text and a frame
// (layout, recording, rasterising the dirty region) against insertPlainText and
// viewport()->repaint(); the typing alone against insertPlainText alone; 100 × Down
// against moveCursor(QTextCursor::Down).
//
// The typing benchmarks type a word into a line that still fits: after every Wort keys
// the typed run is removed again with the clock stopped, so each keystroke meets the
// same line at any iteration count (an ever longer line would scroll sideways and
// repaint the whole viewport after about thirty characters).
//
// The paired benchmarks (bench/paarung.h) alternate ours and QPlainTextEdit call by call
// on the same work and count our heap allocations per call: a keystroke and its frame, a
// caret blink and its frame (against a repaint of Qt's cursor rectangle), and a scroll by
// one line and its frame (against one step of Qt's scroll bar and the repaint it asks).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <QScrollBar>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "bench/paarung.h"
#include "bench/zuteilungen.h"

#include "text/schriftbibliothek.h"
#include "ui/controls/text/text_box.h"
#include "ui/hosts/darstellung.h"
#include "ui/input/eingabe_verwaltung.h"
#include "ui/input/fensterwurzel.h"

namespace {

using namespace ostrel::ui;

constexpr double B = 800, H = 600;
constexpr int Wort = 16;

std::int32_t Mitte(int zeilen) { return (zeilen / 2) * 81 + 40; }

std::string Zeilen(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    std::string z = "Zeile " + std::to_string(i) + " ";
    while (z.size() < 80) z += "lorem ipsum ";
    z.resize(80);
    s += z;
    if (i + 1 < n) s += '\n';
  }
  return s;
}

struct Fenster {
  std::shared_ptr<TextBox> box = std::make_shared<TextBox>();
  std::shared_ptr<Fensterwurzel> wurzel;
  std::unique_ptr<EingabeVerwaltung> eingabe;
  std::unique_ptr<Darstellung> darstellung;
  std::int64_t zeit = 0;
  std::int32_t mitte = 0;
  int getippt = 0;
  explicit Fenster(int zeilen) : mitte(Mitte(zeilen)) {
    box->SetValue(TextBox::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    box->SetValue(TextBox::FontSizeProperty, 13.0);
    box->SetValue(TextBoxBase::AcceptsReturnProperty, true);
    const std::string t = Zeilen(zeilen);
    box->set_Text(std::u16string(t.begin(), t.end()));
    wurzel = std::make_shared<Fensterwurzel>(box);
    eingabe = std::make_unique<EingabeVerwaltung>(wurzel);
    darstellung = std::make_unique<Darstellung>(wurzel);
    darstellung->Zeichne(B, H, 1);
    box->Focus();
    box->Select(mitte, 0);
    darstellung->Zeichne(B, H, 1);
  }
  void Tippe() {
    eingabe->Verarbeite(EingabeEreignis::Text(u'x', ModifierKeys::None, ++zeit));
    ++getippt;
  }
  // After a whole word: the word removed and, with frames, drawn away, all untimed.
  void WortZurueck(benchmark::State& state, bool rahmen) {
    if (getippt < Wort) return;
    state.PauseTiming();
    Zuruecksetzen(rahmen);
    state.ResumeTiming();
  }
  void Zuruecksetzen(bool rahmen) {
    if (getippt < Wort) return;
    box->Select(mitte, getippt);
    box->Taste_2(Key::Back, false, false);
    if (rahmen) darstellung->Zeichne(B, H, 1);
    getippt = 0;
  }
};

struct QtFenster {
  QPlainTextEdit edit;
  int mitte = 0;
  int getippt = 0;
  explicit QtFenster(int zeilen) : mitte(Mitte(zeilen)) {
    edit.resize(static_cast<int>(B), static_cast<int>(H));
    edit.setFont(QFont("DejaVu Sans", 10));
    edit.setPlainText(QString::fromStdString(Zeilen(zeilen)));
    edit.show();
    QTextCursor c = edit.textCursor();
    c.setPosition(mitte);
    edit.setTextCursor(c);
    edit.viewport()->repaint();
  }
  void Tippe() {
    edit.insertPlainText(QStringLiteral("x"));
    ++getippt;
  }
  void WortZurueck(benchmark::State& state, bool rahmen) {
    if (getippt < Wort) return;
    state.PauseTiming();
    Zuruecksetzen(rahmen);
    state.ResumeTiming();
  }
  void Zuruecksetzen(bool rahmen) {
    if (getippt < Wort) return;
    QTextCursor c = edit.textCursor();
    c.setPosition(mitte);
    c.setPosition(mitte + getippt, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    edit.setTextCursor(c);
    if (rahmen) edit.viewport()->repaint();
    getippt = 0;
  }
};

using Uhr = std::chrono::steady_clock;

double Seit(Uhr::time_point t0) { return std::chrono::duration<double>(Uhr::now() - t0).count(); }

// Our allocations and repainted pixels per call of a paired benchmark.
struct Zaehlung {
  long zuteilungen = 0;
  std::int64_t bildpunkte = 0, aufrufe = 0;
  long anfang = 0;
  void Beginne() { anfang = ::zuteilungen.load(std::memory_order_relaxed); }
  void Ende(std::span<const ostrel::raster::PixelRechteck> rechtecke) {
    zuteilungen += ::zuteilungen.load(std::memory_order_relaxed) - anfang;
    for (const auto& r : rechtecke) bildpunkte += std::int64_t{r.Breite} * r.Hoehe;
    ++aufrufe;
  }
  void Melde(benchmark::State& state) const {
    const double n = aufrufe ? static_cast<double>(aufrufe) : 1;
    state.counters["zuteilungen"] = static_cast<double>(zuteilungen) / n;
    state.counters["Bildpunkte"] = static_cast<double>(bildpunkte) / n;
  }
};

void BM_TextBox_Tippen_Rahmen(benchmark::State& state) {
  Fenster f(static_cast<int>(state.range(0)));
  std::int64_t flaeche = 0;
  for (auto _ : state) {
    f.Tippe();
    for (const auto& r : f.darstellung->Zeichne(B, H, 1)) flaeche += std::int64_t{r.Breite} * r.Hoehe;
    f.WortZurueck(state, true);
  }
  // How much of the window a keystroke repaints, per frame.
  state.counters["Bildpunkte"] = benchmark::Counter(static_cast<double>(flaeche), benchmark::Counter::kAvgIterations);
}

void BM_QPlainTextEdit_Einfuegen_Repaint(benchmark::State& state) {
  QtFenster f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.Tippe();
    f.edit.viewport()->repaint();
    f.WortZurueck(state, true);
  }
}

void BM_TextBox_Tippen(benchmark::State& state) {
  Fenster f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.Tippe();
    f.WortZurueck(state, false);
  }
}

void BM_QPlainTextEdit_Einfuegen(benchmark::State& state) {
  QtFenster f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.Tippe();
    f.WortZurueck(state, false);
  }
}

void BM_TextBox_100xRunter(benchmark::State& state) {
  Fenster f(10'000);
  for (auto _ : state) {
    f.box->Select(40, 0);
    for (int i = 0; i < 100; ++i) f.box->Taste_2(Key::Down, false, false);
  }
}

void BM_QPlainTextEdit_100xRunter(benchmark::State& state) {
  QtFenster f(10'000);
  for (auto _ : state) {
    QTextCursor c = f.edit.textCursor();
    c.setPosition(40);
    f.edit.setTextCursor(c);
    for (int i = 0; i < 100; ++i) f.edit.moveCursor(QTextCursor::Down);
  }
}

// One character and its frame, ours and Qt's alternating; the word typed is taken back
// outside the clock.
void BM_Paar_Tippen_Rahmen(benchmark::State& state) {
  const int zeilen = static_cast<int>(state.range(0));
  Fenster f(zeilen);
  QtFenster q(zeilen);
  Zaehlung z;
  ostrel::bank::Paarweise(
      state, "Tippen_Rahmen_QPlainTextEdit/" + std::to_string(zeilen),
      [&]() -> double {
        f.Zuruecksetzen(true);
        z.Beginne();
        const auto t0 = Uhr::now();
        f.Tippe();
        const auto rechtecke = f.darstellung->Zeichne(B, H, 1);
        const double s = Seit(t0);
        z.Ende(rechtecke);
        return s;
      },
      [&]() -> double {
        q.Zuruecksetzen(true);
        const auto t0 = Uhr::now();
        q.Tippe();
        q.edit.viewport()->repaint();
        return Seit(t0);
      });
  z.Melde(state);
}

// The caret turning on or off and its frame; Qt repaints its cursor rectangle.
void BM_Paar_Blinken(benchmark::State& state) {
  Fenster f(100);
  QtFenster q(100);
  Zaehlung z;
  std::int64_t beginn = 1'000'000, schritt = 8;
  ostrel::bank::Paarweise(
      state, "Blinken_QPlainTextEdit",
      [&]() -> double {
        // Blinking stops after a while: started again outside the clock.
        if (schritt == 8) {
          beginn += 100'000;
          schritt = 0;
          f.box->BelebeCaret();
          f.box->Schritt(beginn);
          f.darstellung->Zeichne(B, H, 1);
        }
        const std::int32_t blink = f.box->GetValue(TextBoxBase::CaretBlinkzeitProperty);
        z.Beginne();
        const auto t0 = Uhr::now();
        f.box->Schritt(beginn + ++schritt * blink);
        const auto rechtecke = f.darstellung->Zeichne(B, H, 1);
        const double s = Seit(t0);
        z.Ende(rechtecke);
        return s;
      },
      [&]() -> double {
        const auto t0 = Uhr::now();
        q.edit.viewport()->repaint(q.edit.cursorRect());
        return Seit(t0);
      });
  z.Melde(state);
}

// One line down or up and its frame, in a text of 10,000 lines; Qt's scroll bar moves by
// a line per step and the viewport repaints what it asked for. Ours moves by the line
// height in whole pixels, as Qt's does.
void BM_Paar_ZeileScrollen(benchmark::State& state) {
  Fenster f(10'000);
  QtFenster q(10'000);
  Zaehlung z;
  ScrollViewer& traeger = *f.box->get_Inhaltstraeger();
  const double zeile = std::round(f.box->get_Ansicht().get_ZeilenHoehe());
  int richtung = 1, qtRichtung = 1;
  ostrel::bank::Paarweise(
      state, "ZeileScrollen_QPlainTextEdit",
      [&]() -> double {
        richtung = -richtung;
        z.Beginne();
        const auto t0 = Uhr::now();
        traeger.ScrolleUm(0, richtung * zeile);
        const auto rechtecke = f.darstellung->Zeichne(B, H, 1);
        const double s = Seit(t0);
        z.Ende(rechtecke);
        return s;
      },
      [&]() -> double {
        qtRichtung = -qtRichtung;
        QScrollBar* leiste = q.edit.verticalScrollBar();
        const auto t0 = Uhr::now();
        leiste->setValue(leiste->value() + qtRichtung);
        QApplication::processEvents();
        return Seit(t0);
      });
  z.Melde(state);
}

BENCHMARK(BM_Paar_Tippen_Rahmen)->Arg(100)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paar_Blinken)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paar_ZeileScrollen)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextBox_Tippen_Rahmen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPlainTextEdit_Einfuegen_Repaint)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextBox_Tippen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPlainTextEdit_Einfuegen)->Arg(100)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextBox_100xRunter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QPlainTextEdit_100xRunter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qargc = 1;
  char name[] = "text_box_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  return ostrel::bank::PaarMain(argc, argv);
}
