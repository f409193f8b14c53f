#pragma once
// Including this header gives the test program a GUI application that lives from
// before the first test to after the last one, and is gone before the process's exit
// handlers run (Qt's own statics go first then).
#include <QApplication>
#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tessera-tests";
    static char* argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_app.reset(); }

 private:
  std::unique_ptr<QApplication> m_app;
};

// Registered once per test program, however many of its files include this header.
[[maybe_unused]] inline ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// A test that needs widgets states it first.
inline void App() { ASSERT_NE(QApplication::instance(), nullptr); }

}  // namespace testsupport
