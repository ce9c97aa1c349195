// The anchor program of the window benchmarks: the Qt 5 widgets page of the selection
// page's structure (the one the offscreen benchmark builds) in a window of its own on
// xcb. It prints where its first tile's check box lies in the window, then runs until
// killed.
//
//   ostrel-qt-auswahlfenster <workloads> <plugins>

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "bench/installer/oberflaeche/qt_seite.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // No blinking caret: the page must rest for the benchmark to know it is drawn.
  QApplication::setCursorFlashTime(0);
  const int lasten = argc > 1 ? std::atoi(argv[1]) : 4;
  const int plugins = argc > 2 ? std::atoi(argv[2]) : 12;
  const auto inhalt = ostrel::bank::Inhalt(plugins, lasten);
  ostrel::bank::QtSeite s(*inhalt);
  s.SeitenLabels(*inhalt, 0);
  s.seite.setWindowTitle("Qt Auswahlseite");
  s.seite.show();
  const QCheckBox& erste = *s.kacheln.at(0);
  const QPoint p = erste.mapTo(&s.seite, QPoint(0, 0));
  std::printf("kasten %d %d %d %d\n", p.x(), p.y(), erste.width(), erste.height());
  std::fflush(stdout);
  return app.exec();
}
