// A wait for the PostgreSQL test server, from the program: after a second a window offers
// Cancel, Escape takes it, the server is asked to stop, and the grid goes on as before.
#include "AppTestFixture.h"
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "TField.h"
#include "TForm1.h"
#include "TServerWaitDialog.h"
#include "TSession.h"
#include "TTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <memory>

using apptest::Choose;
using testsupport::PgAliasFile;
using testsupport::PgScratchSchema;

namespace {

class ServerWaitTest : public ::testing::Test {
protected:
  void SetUp() override {
    apptest::App();
    TESSERA_REQUIRE_PG_SERVER();
    m_folder = std::make_unique<apptest::DemoFolder>();
    m_schema = std::make_unique<PgScratchSchema>();
    m_schema->Exec(
        "CREATE TABLE cities (id INTEGER PRIMARY KEY, name VARCHAR(20));"
        "INSERT INTO cities VALUES (1, 'Lima'), (2, 'Quito')");
    m_aliases = std::make_unique<PgAliasFile>(QStringLiteral("WAREHOUSE"), true, m_schema->Name());
    // This run's own name: a run killed earlier may have left its statement sleeping.
    m_appName = std::make_unique<testsupport::EnvGuard>("PGAPPNAME", AppName().toUtf8());
    m_form = std::make_unique<TForm1>();
    m_form->show();
    TSession::Instance().SetServerWait(std::make_shared<TServerWaitDialog>(m_form.get()));
  }
  static QString AppName() {
    return QStringLiteral("tessera-waits-%1").arg(QCoreApplication::applicationPid());
  }
  void TearDown() override {
    TSession::Instance().SetServerWait({});
    m_form.reset();
    m_appName.reset();
    m_aliases.reset();
    m_schema.reset();
    m_folder.reset();
  }

  std::unique_ptr<apptest::DemoFolder> m_folder;
  std::unique_ptr<PgScratchSchema> m_schema;
  std::unique_ptr<PgAliasFile> m_aliases;
  std::unique_ptr<testsupport::EnvGuard> m_appName;
  std::unique_ptr<TForm1> m_form;
};

TEST_F(ServerWaitTest, EscapeCancelsAWaitAndTheGridGoesOn) {
  Choose(m_form->dbcombo(), QStringLiteral("WAREHOUSE"));
  Choose(m_form->Tablecombo(), QStringLiteral("cities"));
  ASSERT_TRUE(m_form->Table1()->Active());

  // The user, watching: Escape once the waiting window is up.
  QElapsedTimer clock;
  clock.start();
  qint64 shownAt = -1;
  QTimer user;
  user.setInterval(20);
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog->objectName() != QLatin1String("ServerWait") || shownAt >= 0) return;
    shownAt = clock.elapsed();
    EXPECT_FALSE(m_form->updatesEnabled()) << "the main window is held while the wait lasts";
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  user.start();
  QString error;
  try {
    m_form->OpenQuery(QStringLiteral("SELECT name, pg_sleep(60) FROM cities"), {});
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  const qint64 took = clock.elapsed();
  user.stop();

  EXPECT_EQ(error, "Query: cancelled while waiting for the server");
  EXPECT_GE(shownAt, TServerWaitDialog::kDelayMs) << "not shown before a second has passed";
  EXPECT_LT(took, 30000) << "the wait ended long before the server's sleep";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(m_form->updatesEnabled());
  // The grid is back on its table, and reads it.
  ASSERT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->TableName(), "cities");
  m_form->Table1()->Last();
  EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("name"))->AsString(), "Quito");
  // The server was asked to stop: no statement of the program's still sleeps.
  testsupport::PgTestConnection watcher;
  EXPECT_EQ(watcher.Scalar("SELECT count(*) FROM pg_stat_activity WHERE application_name = '" +
                           AppName().toStdString() + "' AND wait_event = 'PgSleep'"),
            "0");
}

}  // namespace
