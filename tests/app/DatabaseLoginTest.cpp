// The program against the throwaway PostgreSQL server: the user picks an alias without a
// password, the "Database Login" dialog asks, and what the user types there decides
// whether the table opens or the server's refusal is shown; a wait for the server that
// the user cancels.
#include "AppTestFixture.h"
#include "DatabaseLogin.h"
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "TField.h"
#include "TForm1.h"
#include "TLoginDialog.h"
#include "TLoginPrompt.h"
#include "TServerWaitDialog.h"
#include "TSession.h"
#include "TTable.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using apptest::Choose;
using apptest::Items;
using apptest::MessageLog;
using testsupport::PgAliasFile;
using testsupport::PgScratchSchema;
using testsupport::PgTestServer;

namespace {

// Answers every login dialog that comes up while it lives, as a user would, and counts
// them.
class LoginUser {
public:
  explicit LoginUser(std::function<void(TLoginDialog&)> answer) : m_answer(std::move(answer)) {
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dialog = dynamic_cast<TLoginDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || dialog == m_answered) return;
      m_answered = dialog;
      ++m_prompts;
      m_databases
          << dialog->findChild<QLabel*>(QLatin1String(TLoginDialog::kDatabaseNameLabel))->text();
      m_users << dialog->UserName();
      m_answer(*dialog);
    });
    m_timer.start();
  }
  int Prompts() const { return m_prompts; }
  const QStringList& Databases() const { return m_databases; }
  const QStringList& Users() const { return m_users; }

private:
  std::function<void(TLoginDialog&)> m_answer;
  QTimer m_timer;
  TLoginDialog* m_answered = nullptr;
  int m_prompts = 0;
  QStringList m_databases, m_users;
};

void TypePasswordAndPressEnter(TLoginDialog& dialog, const QString& password) {
  QLineEdit* edit = dialog.findChild<QLineEdit*>(QLatin1String(TLoginDialog::kPasswordEdit));
  QTest::keyClicks(edit, password);
  QTest::keyClick(edit, Qt::Key_Return);
}

void Click(TLoginDialog& dialog, QDialogButtonBox::StandardButton which) {
  QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
}

class DatabaseLoginTest : public ::testing::Test {
protected:
  void SetUp() override {
    apptest::App();
    TESSERA_REQUIRE_PG_SERVER();
    // DEMO stays a working database (the way down the list to WAREHOUSE passes it); the
    // alias file that names WAREHOUSE replaces the folder's own while the test runs.
    m_folder = std::make_unique<apptest::DemoFolder>();
    m_schema = std::make_unique<PgScratchSchema>();
    m_schema->Exec(
        "CREATE TABLE cities (id INTEGER PRIMARY KEY, name VARCHAR(20));"
        "INSERT INTO cities VALUES (1, 'Lima'), (2, 'Quito');"
        "CREATE TABLE rivers (id INTEGER PRIMARY KEY, name VARCHAR(20));"
        "INSERT INTO rivers VALUES (1, 'Amazon')");
    m_aliases = std::make_unique<PgAliasFile>(QStringLiteral("WAREHOUSE"), false, m_schema->Name());
    m_noPassword = std::make_unique<testsupport::EnvGuard>("PGPASSWORD", QByteArray());
    m_log = std::make_unique<MessageLog>();
    InstallDatabaseLogin();
    m_form = std::make_unique<TForm1>();
    m_form->show();
  }
  void TearDown() override {
    TSession::Instance().SetServerWait({});
    m_form.reset();
    TSession::Instance().SetLoginPrompt({});
    m_log.reset();
    m_noPassword.reset();
    m_aliases.reset();
    m_schema.reset();
    m_folder.reset();
  }

  std::unique_ptr<apptest::DemoFolder> m_folder;
  std::unique_ptr<PgScratchSchema> m_schema;
  std::unique_ptr<PgAliasFile> m_aliases;
  std::unique_ptr<testsupport::EnvGuard> m_noPassword;
  std::unique_ptr<MessageLog> m_log;
  std::unique_ptr<TForm1> m_form;
};

TEST_F(DatabaseLoginTest, TheRightPasswordOpensTheTable) {
  const PgTestServer& server = PgTestServer::Get();
  LoginUser user([&](TLoginDialog& d) { TypePasswordAndPressEnter(d, server.Password()); });
  Choose(m_form->dbcombo(), QStringLiteral("WAREHOUSE"));
  Choose(m_form->Tablecombo(), QStringLiteral("cities"));
  EXPECT_TRUE(m_form->Table1()->Active());
  EXPECT_EQ(m_form->Table1()->RecordCount(), 2);
  EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("name"))->AsString(), "Lima");
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  ASSERT_GE(user.Prompts(), 1);
  EXPECT_EQ(user.Databases().value(0), "WAREHOUSE");
  EXPECT_EQ(user.Users().value(0), server.User()) << "the user name comes from the alias";
}

// The tables' list, each table opened and every reopening connect anew: the password
// typed once serves them all.
TEST_F(DatabaseLoginTest, OnePasswordServesTheWholeRun) {
  const PgTestServer& server = PgTestServer::Get();
  LoginUser user([&](TLoginDialog& d) { TypePasswordAndPressEnter(d, server.Password()); });
  Choose(m_form->dbcombo(), QStringLiteral("WAREHOUSE"));
  Choose(m_form->Tablecombo(), QStringLiteral("cities"));
  Choose(m_form->Tablecombo(), QStringLiteral("rivers"));
  EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("name"))->AsString(), "Amazon");
  m_form->Table1()->Close();
  m_form->Table1()->Open();
  Choose(m_form->Tablecombo(), QStringLiteral("cities"));
  EXPECT_EQ(m_form->Table1()->FieldByName(QStringLiteral("name"))->AsString(), "Lima");
  EXPECT_TRUE(m_log->Texts().isEmpty()) << m_log->Texts().join(" | ").toStdString();
  EXPECT_EQ(user.Prompts(), 1);
}

TEST_F(DatabaseLoginTest, ARefusalShowsTheServersMessageAndAsksOnlyOnce) {
  const PgTestServer& server = PgTestServer::Get();
  const QString refused =
      QStringLiteral("password authentication failed for user \"%1\"").arg(server.User());
  const struct {
    const char* scenario;
    std::function<void(TLoginDialog&)> answer;
    QString message;
  } cases[] = {
      {"wrong password typed",
       [](TLoginDialog& d) { TypePasswordAndPressEnter(d, QStringLiteral("not-the-password")); },
       refused},
      {"Cancel", [](TLoginDialog& d) { Click(d, QDialogButtonBox::Cancel); },
       QStringLiteral("password")},
  };
  Choose(m_form->dbcombo(), QStringLiteral("DEMO"));
  const QStringList demoTables = Items(m_form->Tablecombo());
  ASSERT_FALSE(demoTables.isEmpty());
  for (const auto& c : cases) {
    m_log->Clear();
    LoginUser user(c.answer);
    QTest::keyClick(m_form->dbcombo(), Qt::Key_Down);  // WAREHOUSE, after DEMO
    EXPECT_EQ(user.Prompts(), 1) << c.scenario << ": one question per refused connection";
    ASSERT_EQ(m_log->Messages().size(), 1u) << c.scenario;
    EXPECT_EQ(m_log->Messages()[0].Kind, mbkError) << c.scenario;
    EXPECT_TRUE(m_log->Texts()[0].contains(c.message))
        << c.scenario << ": " << m_log->Texts()[0].toStdString();
    EXPECT_FALSE(m_log->Texts()[0].contains(server.Password())) << c.scenario;
    EXPECT_FALSE(m_form->Table1()->Active()) << c.scenario;
    // The refused database does not stay in the box: DEMO is shown and listed again.
    EXPECT_EQ(m_form->dbcombo()->currentText(), QStringLiteral("DEMO")) << c.scenario;
    EXPECT_EQ(Items(m_form->Tablecombo()), demoTables) << c.scenario;
  }
}

// After a second a window offers Cancel, Escape takes it, the server is asked to stop,
// and the grid goes on as before.
TEST_F(DatabaseLoginTest, EscapeCancelsAWaitForTheServerAndTheGridGoesOn) {
  // This run's own name: a run killed earlier may have left its statement sleeping.
  const QString appName =
      QStringLiteral("tessera-waits-%1").arg(QCoreApplication::applicationPid());
  const testsupport::EnvGuard named("PGAPPNAME", appName.toUtf8());
  TSession::Instance().SetServerWait(std::make_shared<TServerWaitDialog>(m_form.get()));
  const PgTestServer& server = PgTestServer::Get();
  LoginUser login([&](TLoginDialog& d) { TypePasswordAndPressEnter(d, server.Password()); });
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
                           appName.toStdString() + "' AND wait_event = 'PgSleep'"),
            "0");
}

}  // namespace
