#pragma once
#include <QApplication>

namespace testsupport {

// The one GUI application of a test program (fonts, palette, widgets), made on first
// use and never destroyed, so that no static destructor can outlive it.
QApplication& TestApp();

}  // namespace testsupport
