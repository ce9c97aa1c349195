// "05032024" typed into a "dd.MM.yyyy" segment field (the day part active; each digit a
// text-input event through the class handler's entry, the cells rewritten as they go),
// beside the same eight key presses sent to a Qt 5 QDateEdit with the same display
// format (offscreen) in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>

#include "bench/qt_offscreen.h"
#include "bench/zuteilungen.h"
#include "ui/controls/dates/segmentfeld.h"

namespace {

using namespace ostrel;
using namespace ostrel::ui;

constexpr char16_t Ziffern[] = u"05032024";

void BM_Segmentfeld_AchtZiffern(benchmark::State& state) {
  auto feld = std::make_shared<Segmentfeld>();
  feld->set_Kalenderformat(Kalenderformat::StandardFuer(u"de"));
  feld->set_Muster(u"dd.MM.yyyy");
  feld->ApplyTemplate();
  TextInputEventArgs e(UIElement::TextInputEvent);
  long zuteilungenImLauf = 0;
  for (auto _ : state) {
    feld->set_Wert(DateTime(2000, 1, 1));
    feld->Aktiviere(0);
    const long vorher = zuteilungen.load();
    for (int i = 0; i < 8; ++i) {
      e.set_Handled(false);
      e.Zeichen = Ziffern[i];
      Segmentfeld::Zeichen(*feld, e);
    }
    zuteilungenImLauf = zuteilungen.load() - vorher;
    benchmark::DoNotOptimize(feld->get_Wert());
  }
  if (feld->get_Wert() != DateTime(2024, 3, 5)) state.SkipWithError("falsches Datum");
  state.counters["zuteilungen"] = static_cast<double>(zuteilungenImLauf);
}
BENCHMARK(BM_Segmentfeld_AchtZiffern)->Unit(benchmark::kMicrosecond);

void BM_QDateEdit_AchtZiffern(benchmark::State& state) {
  OffscreenQt();
  QDateEdit edit;
  edit.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  edit.show();
  QApplication::setActiveWindow(&edit);
  edit.setFocus();
  QApplication::processEvents();
  for (auto _ : state) {
    edit.setDate(QDate(2000, 1, 1));
    edit.setCurrentSection(QDateTimeEdit::DaySection);
    edit.setSelectedSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 8; ++i) {
      const QChar c(static_cast<ushort>(Ziffern[i]));
      QKeyEvent druck(QEvent::KeyPress, Qt::Key_0 + (Ziffern[i] - u'0'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(&edit, &druck);
      QKeyEvent los(QEvent::KeyRelease, Qt::Key_0 + (Ziffern[i] - u'0'), Qt::NoModifier, QString(c));
      QApplication::sendEvent(&edit, &los);
    }
    benchmark::DoNotOptimize(edit.date());
  }
  if (edit.date() != QDate(2024, 3, 5)) state.SkipWithError(("falsches Datum " + edit.date().toString(Qt::ISODate).toStdString()).c_str());
}
BENCHMARK(BM_QDateEdit_AchtZiffern)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
