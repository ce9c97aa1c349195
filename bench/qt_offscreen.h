#pragma once
// The one QApplication of a benchmark that runs Qt 5 widgets as its anchor, offscreen,
// made on first use (Qt wants it before any widget and once per process).

#include <QApplication>

#include <cstdlib>

inline QApplication& OffscreenQt() {
  static int argc = 1;
  static char name[] = "ostrel_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}
