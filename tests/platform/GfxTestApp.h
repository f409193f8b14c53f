#pragma once
#include <QApplication>

// The painting tests need a GUI application (fonts, palette); one lives for the whole
// test program and is never destroyed, so static destructors cannot outlive it.
inline QApplication& GfxTestApp() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "tessera-tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}
