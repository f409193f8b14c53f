/*
 * Checks which folder is chosen for a file that ships with the program: the program's own folder
 * if the file is there or in neither place, the installed folder if it is only there. The fixture
 * lays out both kinds of folder in a temporary directory, and the test puts empty files in them as
 * each case asks. Data files and driver modules run through the same cases with their own lookup
 * function and relative path.
 */
#include "ShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program's folder and the installed data and module folders beside it, as
// `cmake --install` lays them out, each holding the files a case names.
class ShippedFilesTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The program's folder has to exist before Touch is used, since opening a file for writing
    // does not create its folder.
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(ProgramDir()).mkpath(QStringLiteral(TESSERA_DATA_FROM_PROGRAM)));
    ASSERT_TRUE(QDir(ProgramDir()).mkpath(QStringLiteral(TESSERA_MODULES_FROM_PROGRAM)));
  }
  QString ProgramDir() const { return root.path() + QStringLiteral("/bin/"); }
  QString InstalledDir(const char* fromProgram) const {
    // cleanPath folds any ".." steps and drops a final separator, so one is put back: folders are
    // compared as text, and the expected ones end in "/".
    return QDir::cleanPath(ProgramDir() + QLatin1String(fromProgram)) + u'/';
  }
  static void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  }
  QTemporaryDir root;
};

TEST_F(ShippedFilesTest, BesideTheProgramFirstThenTheInstalledFolder) {
  struct Case {
    const char* scenario;
    bool beside;
    bool installed;
    bool expectInstalled;
  } const cases[] = {
      {"beside the program only", true, false, false},
      {"in the data folder only", false, true, true},
      {"in both: the program's own wins", true, true, false},
      {"in neither: looked for beside the program", false, false, false},
  };
  const struct Lookup {
    const char* what;
    QString (*directory)(const QString&, const QString&);
    const char* installedFromProgram;
  } lookups[] = {
      {"data file", ShippedFiles::Directory, TESSERA_DATA_FROM_PROGRAM},
      {"driver module", ShippedFiles::ModuleDirectory, TESSERA_MODULES_FROM_PROGRAM},
  };
  // The number runs on over both lookups, file0 to file7. The folders are shared by all cases, so
  // a repeated name would find a file left there by an earlier case.
  int n = 0;
  for (const Lookup& lookup : lookups) {
    for (const Case& c : cases) {
      const QString name = QStringLiteral("file%1").arg(n++);
      if (c.beside) Touch(ProgramDir() + name);
      if (c.installed) Touch(InstalledDir(lookup.installedFromProgram) + name);
      const QString expected =
          c.expectInstalled ? InstalledDir(lookup.installedFromProgram) : ProgramDir();
      EXPECT_EQ(lookup.directory(ProgramDir(), name).toStdString(), expected.toStdString())
          << lookup.what << ", " << c.scenario;
      // The program's folder as QCoreApplication::applicationDirPath() gives it: no "/".
      QString bare = ProgramDir();
      bare.chop(1);
      EXPECT_EQ(lookup.directory(bare, name).toStdString(), expected.toStdString())
          << lookup.what << ", " << c.scenario << ", folder without a final separator";
    }
  }
}

}  // namespace
