/*
 * Makes one QApplication on first call; its argument storage is static because Qt keeps references
 * to it.
 */
#include "TestApplication.h"

namespace testsupport {

QApplication& TestApp() {
  static QApplication* app = [] {
    static int argc = 1;
    static char name[] = "tessera-tests";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace testsupport
