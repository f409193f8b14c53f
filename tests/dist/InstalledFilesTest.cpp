// The program's windows find the files they ship with in both layouts: beside the
// program in the build tree, where this test runs, and in the data folder of the tree
// that the InstallTree fixture installed with cmake --install.
#include "TForm1.h"
#include "TTipsForm.h"
#include "TestApplication.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct Layout {
  const char* name;
  QString exeName;  // where the program lies
  QString dataDir;  // where its files must be found
};

std::vector<Layout> Layouts() {
  const QString build = QCoreApplication::applicationDirPath();
  const QString prefix = QStringLiteral(TESSERA_INSTALL_TEST_PREFIX);
  return {
      {"build tree", build + QStringLiteral("/tessera"), build + u'/'},
      {"installed", prefix + QStringLiteral("/bin/tessera"),
       prefix + QStringLiteral("/share/tessera/")},
  };
}

TEST(InstalledFilesTest, TheTipsWindowReadsItsTipsWhereTheyLie) {
  testsupport::TestApp();
  for (const Layout& layout : Layouts()) {
    const QString dir = TTipsForm::TipsDirectoryFor(layout.exeName);
    EXPECT_EQ(dir.toStdString(), layout.dataDir.toStdString()) << layout.name;
    TTipsForm tips(dir);
    EXPECT_NO_THROW(tips.LoadTip()) << layout.name;
    EXPECT_TRUE(tips.windowTitle().startsWith(QStringLiteral("Tip #"))) << layout.name;
    EXPECT_NE(tips.Label2()->text(), QStringLiteral("Label2")) << layout.name;
    EXPECT_FALSE(tips.Label2()->text().isEmpty()) << layout.name;
  }
}

TEST(InstalledFilesTest, TheHelpFileIsNamedWhereItLies) {
  testsupport::TestApp();
  for (const Layout& layout : Layouts()) {
    const QString help = TForm1::HelpFileFor(layout.exeName);
    EXPECT_EQ(help.toStdString(),
              (layout.dataDir + QStringLiteral("tessera-help.html")).toStdString())
        << layout.name;
    EXPECT_TRUE(QFileInfo(help).isFile()) << layout.name;
  }
}

}  // namespace
