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

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdlib>
#include <memory>
#include <string>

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
    box->Select(mitte, getippt);
    box->Taste_2(Key::Back, false, false);
    if (rahmen) darstellung->Zeichne(B, H, 1);
    getippt = 0;
    state.ResumeTiming();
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
    QTextCursor c = edit.textCursor();
    c.setPosition(mitte);
    c.setPosition(mitte + getippt, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    edit.setTextCursor(c);
    if (rahmen) edit.viewport()->repaint();
    getippt = 0;
    state.ResumeTiming();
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
