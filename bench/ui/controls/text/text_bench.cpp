// Text blocks beside Qt 5 in the same run (offscreen): 1,000 blocks of distinct texts
// made, measured, arranged and rendered against 1,000 QLabels (adjustSize, render into
// a QImage); 1,000 end-trimmed and 1,000 path-trimmed blocks shortened again at a
// narrow width against QFontMetrics::elidedText (ElideRight, ElideMiddle) plus drawing; 42 calendar cells
// rewritten with half of them unchanged (as text blocks and as cell texts) against
// QLabel::setText and a repaint. Both
// sides rasterise into a 200 × 24 image each block.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "bench/zuteilungen.h"
#include "raster/pixel_flaeche.h"
#include "raster/rasterisierer.h"
#include "text/schriftbibliothek.h"
#include "ui/controls/text/text_block.h"
#include "ui/controls/text/zelltext.h"

namespace {

using namespace ostrel::ui;
namespace graphics = ostrel::graphics;
namespace raster = ostrel::raster;

// Measures what it costs to turn short texts into pixels, for the project's text elements and for
// Qt's labels and painter. On the project's side a text goes through measure, arrange and a
// recorded drawing list, which the rasteriser then plays into a pixel surface kept for the whole
// run. The benchmarks come in groups fed with equal strings, font size and widths, so a change to
// one side's input has to be made on the other too. The application object in main must exist
// before a benchmark runs, since the Qt sides make widgets and fonts.
constexpr int Anzahl = 1000;
constexpr int B = 200, H = 24;

std::vector<std::u16string> Texte(const char* vorne) {
  std::vector<std::u16string> t;
  // The factor makes the numbers differ in more than the last digit: i = 1, 2, 3 give 7919, 15838,
  // 23757. The largest, 999 * 7919 = 7,911,081, fits an int. QTexte uses the same formula, so both
  // sides get equal strings.
  for (int i = 0; i < Anzahl; ++i) t.push_back(ostrel::Utf8ZuUtf16(std::string(vorne) + std::to_string(i * 7919)));
  return t;
}
std::vector<QString> QTexte(const char* vorne) {
  std::vector<QString> t;
  for (int i = 0; i < Anzahl; ++i) t.push_back(QString::fromStdString(std::string(vorne) + std::to_string(i * 7919)));
  return t;
}
constexpr const char* Satz = "Komponente wird installiert: Paket ";
constexpr const char* Pfad = "/home/nutzer/projekte/ostrel/studio/erweiterungen/paket_";

std::shared_ptr<TextBlock> Block(std::u16string text) {
  auto t = std::make_shared<TextBlock>();
  t->SetValue(TextBlock::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
  t->SetValue(TextBlock::FontSizeProperty, 13.0);
  t->set_Text(std::move(text));
  return t;
}

// The counterpart of the font set in Block. The size is given in pixels, not points, so it does
// not depend on the screen's resolution.
QFont Schrift() {
  QFont f("DejaVu Sans");
  f.setPixelSize(13);
  return f;
}

// Surface and rasteriser outlive the single block, so their set-up stays out of the loops; only
// the drawing context is new for each call. The block has to be measured and arranged before
// Zeichne.
struct Flaeche {
  raster::PixelFlaeche pixel{B, H};
  raster::Rasterisierer r;
  void Zeichne(TextBlock& t) {
    graphics::DrawingContext dc;
    t.OnRender(dc);
    r.Zeichne(*dc.Close(), pixel, pixel.get_Gesamt(), 1.0);
  }
};

// The strings are made before the loop, but making and dropping each block falls inside it, as it
// does for the labels in BM_QLabel_AdjustSize_Render.
void Bloecke(benchmark::State& state, const char* vorne, TextTrimming kuerzung, double breite) {  // made each round
  const auto texte = Texte(vorne);
  Flaeche f;
  for (auto _ : state) {
    for (int i = 0; i < Anzahl; ++i) {
      auto t = Block(texte[static_cast<std::size_t>(i)]);
      t->SetValue(TextBlock::TextTrimmingProperty, kuerzung);
      t->Measure(breite, H);
      t->Arrange(0, 0, breite, H);
      f.Zeichne(*t);
    }
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

void BM_TextBlock_Messen_Ordnen_Zeichnen(benchmark::State& s) {
  // An infinite width leaves the text its natural length, as adjustSize does for a label.
  Bloecke(s, Satz, TextTrimming::None, std::numeric_limits<double>::infinity());
}
// Qt's side makes no widgets, so the blocks are made once; every round alternates the
// width by one unit, so that each block formats and shortens again.
void Gekuerzt(benchmark::State& state, const char* vorne, TextTrimming kuerzung, double breite) {
  const auto texte = Texte(vorne);
  std::vector<std::shared_ptr<TextBlock>> bloecke;
  for (const auto& t : texte) {
    bloecke.push_back(Block(t));
    bloecke.back()->SetValue(TextBlock::TextTrimmingProperty, kuerzung);
  }
  Flaeche f;
  int runde = 0;
  for (auto _ : state) {
    // With breite = 120 the rounds use 119, 120, 119 and so on; a constant width would let a block
    // keep its earlier result.
    const double w = breite - (++runde % 2);
    for (auto& t : bloecke) {
      t->Measure(w, H);
      t->Arrange(0, 0, w, H);
      f.Zeichne(*t);
    }
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}
void BM_TextBlock_EndeGekuerzt(benchmark::State& s) { Gekuerzt(s, Satz, TextTrimming::CharacterEllipsis, 120); }
void BM_TextBlock_PfadGekuerzt(benchmark::State& s) { Gekuerzt(s, Pfad, TextTrimming::PathEllipsis, 160); }

void BM_QLabel_AdjustSize_Render(benchmark::State& state) {
  const auto texte = QTexte(Satz);
  QImage bild(B, H, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    for (int i = 0; i < Anzahl; ++i) {
      QLabel l(texte[static_cast<std::size_t>(i)]);
      l.setFont(Schrift());
      l.adjustSize();
      l.render(&bild);
    }
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}

void Elidiert(benchmark::State& state, const char* vorne, Qt::TextElideMode art, int breite) {
  const auto texte = QTexte(vorne);
  QImage bild(B, H, QImage::Format_ARGB32_Premultiplied);
  const QFont schrift = Schrift();
  for (auto _ : state) {
    for (int i = 0; i < Anzahl; ++i) {
      const QFontMetrics m(schrift);
      const QString kurz = m.elidedText(texte[static_cast<std::size_t>(i)], art, breite);
      // The painter ends with the loop body, which it must, as an image takes only one active
      // painter at a time.
      QPainter p(&bild);
      p.setFont(schrift);
      // drawText takes the baseline, so the ascent as y puts the top of the line at the image's
      // upper edge.
      p.drawText(0, m.ascent(), kurz);
    }
  }
  state.SetItemsProcessed(state.iterations() * Anzahl);
}
void BM_Qt_ElideRight(benchmark::State& s) { Elidiert(s, Satz, Qt::ElideRight, 120); }
void BM_Qt_ElideMiddle(benchmark::State& s) { Elidiert(s, Pfad, Qt::ElideMiddle, 160); }

// 42 cells of a month view; every rewrite sets the next month, whose day numbers agree
// with the shown ones for half of the cells.
void BM_Kalenderzellen_TextBlock(benchmark::State& state) {
  std::vector<std::shared_ptr<TextBlock>> zellen;
  for (int i = 0; i < 42; ++i) zellen.push_back(Block(ostrel::Utf8ZuUtf16(std::to_string(i % 31 + 1))));
  Flaeche f;
  int monat = 0;
  // Read after the cells are built, so the counter covers the loop alone.
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    ++monat;
    for (int i = 0; i < 42; ++i) {
      auto& z = *zellen[static_cast<std::size_t>(i)];
      // Odd cells keep their day and even ones move on by one each round: cell 3 stays at 4, while
      // cell 4 shows 6, 7, 8 in rounds 1 to 3. The modulo keeps days within 1 to 31. All three
      // calendar benchmarks need this same formula to stay comparable.
      const int tag = i % 2 ? i % 31 + 1 : (i + monat) % 31 + 1;
      z.set_Text(ostrel::Utf8ZuUtf16(std::to_string(tag)));
      z.Measure(40, H);
      z.Arrange(0, 0, 40, H);
      f.Zeichne(z);
    }
  }
  // kAvgIterations divides by the number of rounds, so the figure is for all 42 cells together,
  // not for one.
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}

void BM_Kalenderzellen_Zelltext(benchmark::State& state) {
  std::vector<std::shared_ptr<Zelltext>> zellen;
  for (int i = 0; i < 42; ++i) {
    auto z = std::make_shared<Zelltext>();
    z->SetValue(TextElement::FontFamilyProperty, std::u16string(u"DejaVu Sans"));
    z->SetValue(TextElement::FontSizeProperty, 13.0);
    z->SetzeText(ostrel::Utf8ZuUtf16(std::to_string(i % 31 + 1)));
    zellen.push_back(std::move(z));
  }
  // The day texts are converted ahead, so unlike in BM_Kalenderzellen_TextBlock the loop makes no
  // strings of its own. Day t lies at index t - 1.
  std::vector<std::u16string> zahlen;
  for (int t = 1; t <= 31; ++t) zahlen.push_back(ostrel::Utf8ZuUtf16(std::to_string(t)));
  raster::PixelFlaeche pixel{B, H};
  raster::Rasterisierer r;
  // One list and one context serve every cell. The rasteriser has finished with the list before
  // the next cell opens it again.
  const auto liste = graphics::DrawingList::CreateReusable();
  graphics::DrawingContext dc;
  int monat = 0;
  const long vorher = zuteilungen.load();
  for (auto _ : state) {
    ++monat;
    for (int i = 0; i < 42; ++i) {
      auto& z = *zellen[static_cast<std::size_t>(i)];
      const int tag = i % 2 ? i % 31 + 1 : (i + monat) % 31 + 1;
      z.SetzeText(zahlen[static_cast<std::size_t>(tag - 1)]);
      z.Measure(40, H);
      z.Arrange(0, 0, 40, H);
      dc.Open(liste);
      z.OnRender(dc);
      r.Zeichne(*dc.Close(), pixel, pixel.get_Gesamt(), 1.0);
    }
  }
  state.counters["Zuteilungen"] =
      benchmark::Counter(static_cast<double>(zuteilungen.load() - vorher), benchmark::Counter::kAvgIterations);
}

void BM_Kalenderzellen_QLabel(benchmark::State& state) {
  std::vector<std::unique_ptr<QLabel>> zellen;
  for (int i = 0; i < 42; ++i) {
    zellen.push_back(std::make_unique<QLabel>(QString::number(i % 31 + 1)));
    zellen.back()->setFont(Schrift());
    zellen.back()->resize(40, H);
  }
  QImage bild(B, H, QImage::Format_ARGB32_Premultiplied);
  int monat = 0;
  for (auto _ : state) {
    ++monat;
    for (int i = 0; i < 42; ++i) {
      const int tag = i % 2 ? i % 31 + 1 : (i + monat) % 31 + 1;
      zellen[static_cast<std::size_t>(i)]->setText(QString::number(tag));
      // render paints straight into the image, so the labels need neither be shown nor wait for
      // the event loop.
      zellen[static_cast<std::size_t>(i)]->render(&bild);
    }
  }
}

// Each benchmark stands beside its counterpart, so their results are printed next to each other.
BENCHMARK(BM_TextBlock_Messen_Ordnen_Zeichnen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QLabel_AdjustSize_Render)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBlock_EndeGekuerzt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt_ElideRight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBlock_PfadGekuerzt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt_ElideMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kalenderzellen_TextBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kalenderzellen_Zelltext)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kalenderzellen_QLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the QApplication, which picks its platform when constructed. The final 0
  // keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt gets its own argument list, so the benchmark flags in argv reach only Initialize.
  // QApplication keeps references to these variables, so they must outlive app.
  int qargc = 1;
  char name[] = "text_bench";
  char* qargv[] = {name, nullptr};
  QApplication app(qargc, qargv);
  // The font scan happens once per process in both toolkits; not inside the figures.
  (void)ostrel::text::Schriftbibliothek::Prozessweit();
  // Measuring a first text makes Qt set up its fonts before the timing starts.
  QLabel warm("warm");
  warm.adjustSize();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
