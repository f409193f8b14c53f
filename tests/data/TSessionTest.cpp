/*
 * Runs a session against an alias file and a SQLite database in a temporary folder, and checks
 * where that file is looked for, how its sections become database parameters, which files are
 * refused and which table names a pattern lists. The fixture points TESSERA_ALIASES at a path
 * where nothing exists yet, so a test begins with no alias file and writes its own. Tests change
 * the file, its mode or the environment between calls on the same session and expect the next call
 * to notice. Expected errors are compared as whole texts, so a reworded message must be changed
 * here too.
 */
#include "EnvGuard.h"
#include "TSession.h"
#include "TTable.h"
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An alias file and two databases in a temporary folder; the session reads that file
// while the test runs.
class SessionTest : public testing::Test {
protected:
  // The schema feeds the listing tests: names in mixed case and one with a space test the sorting,
  // the view must be listed and the index must not. The AUTOINCREMENT insert puts a row in
  // sqlite_sequence, and ANALYZE creates sqlite_stat1.
  SessionTest()
      : db(QStringLiteral(
            "CREATE TABLE orders (a INTEGER); CREATE TABLE \"Order Lines\" (a INTEGER);"
            "CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, n TEXT);"
            "INSERT INTO customers (n) VALUES ('x');"
            "CREATE TABLE beta (a INTEGER); CREATE TABLE Alpha (a INTEGER);"
            "CREATE VIEW v_orders AS SELECT * FROM orders;"
            "CREATE INDEX i_orders ON orders (a); ANALYZE;")) {
    // Only the path is set here; the file stays absent until a test writes it.
    aliases = db.Dir().filePath(QStringLiteral("aliases.ini"));
    // Held by pointer because the path is known only once db exists. The session is already
    // constructed by now, so it has to look the variable up when it is called.
    aliasesGuard = std::make_unique<testsupport::EnvGuard>("TESSERA_ALIASES", aliases.toUtf8());
  }
  // Replaces the whole content but keeps the permissions of a file that already exists. The text
  // is flushed when the QFile goes out of scope, before the caller goes on.
  void WriteAliases(const QString& text) {
    QFile file(aliases);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
  }
  QStringList Tables(const QString& pattern, bool system = false) {
    return session.TableNames(db.Path(), pattern, false, system);
  }
  TestDatabase db;
  // Must stay declared after db, whose folder it is given; DEMO's demo.db is expected in that
  // folder.
  TSession session{db.Dir().path()};
  QString aliases;
  std::unique_ptr<testsupport::EnvGuard> aliasesGuard;
};

// The lookup ignores case and returns the name as DEMO. Resolving does not need the database file:
// the fixture's database is test.db, and no demo.db exists here.
TEST_F(SessionTest, WithoutAnAliasFileOnlyDemoExists) {
  EXPECT_EQ(session.DatabaseNames(), QStringList{"DEMO"});
  EXPECT_EQ(session.AliasFileName(), aliases);
  const TDatabaseParams demo = session.Resolve(QStringLiteral("demo"));
  EXPECT_EQ(demo.name, "DEMO");
  EXPECT_EQ(demo.driver, "sqlite");
  EXPECT_EQ(demo.path, QDir(db.Dir().path()).filePath(QStringLiteral("demo.db")));
}

// Without $TESSERA_ALIASES the alias file lies in the user's XDG configuration folder:
// $XDG_CONFIG_HOME, or ~/.config when that is unset; the variable wins when it is set.
TEST_F(SessionTest, TheAliasFileIsTheVariablesElseInTheXdgConfigurationFolder) {
  const QString home = db.Dir().filePath(QStringLiteral("home"));
  const QString configHome = db.Dir().filePath(QStringLiteral("config"));
  const testsupport::EnvGuard homeGuard("HOME", QFile::encodeName(home));
  struct Case {
    const char* scenario;
    bool aliasesSet;
    bool configHomeSet;
    QString expected;
  } const cases[] = {
      {"TESSERA_ALIASES wins", true, true, aliases},
      {"XDG_CONFIG_HOME", false, true, configHome + QStringLiteral("/tessera/aliases.ini")},
      {"~/.config when XDG_CONFIG_HOME is unset", false, false,
       home + QStringLiteral("/.config/tessera/aliases.ini")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Covers the fixture's own setting for one pass. A null QByteArray is passed where the case
    // wants the variable unset.
    const testsupport::EnvGuard aliasesSet(
        "TESSERA_ALIASES", c.aliasesSet ? QFile::encodeName(aliases) : QByteArray());
    const testsupport::EnvGuard configHomeSet(
        "XDG_CONFIG_HOME", c.configHomeSet ? QFile::encodeName(configHome) : QByteArray());
    // The same session has to give a different answer in each pass, so the location cannot be
    // remembered from an earlier call.
    EXPECT_EQ(session.AliasFileName(), c.expected);
    // Read from there: an alias named after the case's file, whose path is relative to it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(c.expected).path()));
    QFile file(c.expected);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[HERE]\ndriver=sqlite\npath=here.db\n");
    file.close();
    EXPECT_EQ(session.DatabaseNames(), (QStringList{"DEMO", "HERE"}));
    EXPECT_EQ(session.Resolve(QStringLiteral("here")).path,
              QFileInfo(c.expected).dir().filePath(QStringLiteral("here.db")));
    // Removed so that HERE in the next pass can come only from that pass's own file.
    ASSERT_TRUE(QFile::remove(c.expected));
  }
}

TEST_F(SessionTest, AnAliasFileThatIsNoRegularFileIsNotRead) {
  // A FIFO blocks whoever opens it for reading until a writer comes; a folder cannot
  // be read at all. Either counts as no alias file.
  struct Case {
    const char* scenario;
    // Creates the object at the path and tells whether that worked.
    std::function<bool(const QByteArray&)> make;
  };
  const Case cases[] = {
      {"a FIFO", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }},
      {"a folder", [](const QByteArray& path) { return ::mkdir(path.constData(), 0700) == 0; }},
  };
  // Each pass frees the path for the next one: unlink removes the FIFO and rmdir the folder, and
  // the call that does not fit the kind simply fails.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const QByteArray path = QFile::encodeName(aliases);
    ASSERT_TRUE(c.make(path));
    // Runs on another thread so that a blocking open shows up as a timeout instead of hanging the
    // test. The future would wait for that thread even when destroyed, so a stuck reader has to be
    // released by opening the FIFO's other end.
    auto names = std::async(std::launch::async, [&] { return session.DatabaseNames(); });
    if (names.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
      ADD_FAILURE() << "blocked opening the alias file";
      ::close(::open(path.constData(), O_WRONLY | O_NONBLOCK));  // lets the reader go
    }
    EXPECT_EQ(names.get(), QStringList{"DEMO"});
    ::unlink(path.constData());
    ::rmdir(path.constData());
  }
}

// A password that users other than the file's owner can read is not used: the file's
// aliases are refused, the message names the file, and DEMO still opens.
TEST_F(SessionTest, AnAliasFileWithAPasswordThatOthersCanReadIsRefused) {
  // Ends inside the [PG] section, so a line appended by a case becomes a setting of PG unless it
  // opens a section of its own.
  const QString pg = QStringLiteral("[PG]\ndriver=postgresql\nhost=localhost\n");
  const QString refused =
      QStringLiteral(
          "Alias file '%1' holds a password and can be read by other users; make it "
          "readable by its owner alone (chmod 600 '%1')")
          .arg(aliases);
  struct Case {
    const char* scenario;
    QString text;
    ::mode_t mode;
    bool refused;
  };
  // What counts is a read bit for group or others together with a password anywhere in the file.
  // For example, 0640 has the group's read bit 040 and is refused, while 0620 has only its write
  // bit 020 and is accepted.
  const Case cases[] = {
      {"password, 0644", pg + "password=secret\n", 0644, true},
      {"password, 0640", pg + "password=secret\n", 0640, true},
      {"password, 0604", pg + "password=secret\n", 0604, true},
      {"password, 0600", pg + "password=secret\n", 0600, false},
      {"password, 0400", pg + "password=secret\n", 0400, false},
      {"password, 0620: others may write, not read", pg + "password=secret\n", 0620, false},
      {"no password, 0644", pg + "user=reporter\n", 0644, false},
      {"password in a connection string", pg + "conninfo=host=db user=r password=s\n", 0644, true},
      {"password in a URI's query", pg + "conninfo=postgresql://db/sales?password=s\n", 0644, true},
      {"password in a URI's user part", pg + "conninfo=postgresql://r:s@db/sales\n", 0644, true},
      {"a URI without one", pg + "conninfo=postgresql://r@db:5432/sales\n", 0644, false},
      {"another alias's password", pg + "[OTHER]\ndriver=postgresql\npassword=s\n", 0644, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Rewriting in place would keep the last case's mode, and after 0400 an ordinary user could
    // not open the file for writing.
    QFile::remove(aliases);
    WriteAliases(c.text);
    // Set after writing, since the mode of a new file depends on the umask and a 0400 file could
    // not be filled afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(aliases).constData(), c.mode), 0);
    const QString error = ErrorOf([&] { session.Resolve(QStringLiteral("PG")); });
    EXPECT_EQ(error, c.refused ? refused : QStringLiteral("<no error>"));
    // The names are still listed; DEMO is not the file's.
    EXPECT_EQ(session.DatabaseNames().contains(QStringLiteral("PG")), true);
    EXPECT_EQ(session.Resolve(QStringLiteral("DEMO")).name, QStringLiteral("DEMO"));
  }
}

// The text also covers a comment line, spaces around the equals sign, a quoted path and a driver
// in mixed case. [zeta] and [ZETA] are one alias and the first section wins: looking up ZETA gives
// test.db, not x.db, and the list shows zeta once.
TEST_F(SessionTest, AliasesAreListedSortedWithoutRegardToCase) {
  WriteAliases(QStringLiteral(
                   "; test aliases\n[zeta]\ndriver=sqlite\npath=test.db\n\n[Alpha]\ndriver=sqlite\n"
                   "path=%1\n[beta]\ndriver = SQLite\npath = "
                   "\"sub/b.db\"\n[ZETA]\ndriver=sqlite\npath=x.db\n")
                   .arg(db.Path()));
  EXPECT_EQ(session.DatabaseNames(), (QStringList{"Alpha", "beta", "DEMO", "zeta"}));
  // Relative paths count from the alias file's folder.
  EXPECT_EQ(session.Resolve(QStringLiteral("ZETA")).path, db.Path());
  EXPECT_EQ(session.Resolve(QStringLiteral("beta")).path,
            QDir(db.Dir().path()).filePath(QStringLiteral("sub/b.db")));
  EXPECT_EQ(session.Resolve(QStringLiteral("beta")).driver, "sqlite");
  // The table is given only the alias name, not this session, so it has to find the same alias
  // file by itself. The one record is the fixture's customer.
  TTable table;
  table.SetDatabaseName(QStringLiteral("zeta"));
  table.SetTableName(QStringLiteral("customers"));
  table.Open();
  EXPECT_EQ(table.RecordCount(), 1);
}

TEST_F(SessionTest, TheFileMayRedefineDemo) {
  // The section replaces the built-in entry instead of adding a second one, and the name is still
  // listed as DEMO. Listing customers shows that test.db is the database really opened.
  WriteAliases(QStringLiteral("[demo]\ndriver=sqlite\npath=test.db\n"));
  EXPECT_EQ(session.DatabaseNames(), QStringList{"DEMO"});
  EXPECT_EQ(session.Resolve(QStringLiteral("DEMO")).path, db.Path());
  EXPECT_EQ(session.TableNames(QStringLiteral("DEMO"), QStringLiteral("c*"), false, false),
            QStringList{"customers"});
}

// The faulty sections share one file, so each must be reported without hindering the others. The
// cases list tables instead of only resolving, because a missing database file is no error for
// Resolve.
TEST_F(SessionTest, BadAliasesAreReportedByName) {
  WriteAliases(
      QStringLiteral("[nodriver]\npath=a.db\n[nopath]\ndriver=sqlite\n"
                     "[pg]\ndriver=postgresql\nhots=localhost\n"
                     "[odbc]\ndriver=odbc\n"
                     "[gone]\ndriver=sqlite\npath=gone.db\n"));
  struct Case {
    const char* name;
    QString message;
  };
  const Case cases[] = {
      {"nodriver", QStringLiteral("Alias 'nodriver' in '%1' names no driver").arg(aliases)},
      {"nopath", QStringLiteral("Alias 'nopath' in '%1' names no path").arg(aliases)},
      {"pg", QStringLiteral("Alias 'pg' has a setting that PostgreSQL does not know: 'hots'")},
      {"odbc", QStringLiteral("Database 'odbc' needs the driver 'odbc', which is not available")},
      {"gone", QStringLiteral("Database file '%1' of database 'gone' does not exist")
                   .arg(QDir(db.Dir().path()).filePath(QStringLiteral("gone.db")))},
      {"unknown", QStringLiteral("Database 'unknown' is not an alias and not a database file")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorOf([&] {
                session.TableNames(QString::fromLatin1(c.name), QStringLiteral("*.*"), false,
                                   false);
              }),
              c.message)
        << c.name;
  }
  // DEMO without its file.
  EXPECT_EQ(ErrorOf([&] {
              session.TableNames(QStringLiteral("DEMO"), QStringLiteral("*"), false, false);
            }),
            QStringLiteral("Database file '%1' of database 'DEMO' does not exist")
                .arg(QDir(db.Dir().path()).filePath(QStringLiteral("demo.db"))));
}

struct PatternCase {
  const char* pattern;
  bool system;
  QStringList tables;
};

// Sorting ignores case and compares character by character: "Order Lines" precedes "orders"
// because the space after "order" sorts before "s". System tables are sorted in among the others,
// not appended. A trailing ".*" also matches a name without a dot, so "orders.*" finds orders.
TEST_F(SessionTest, TableNamesByPatternSortedWithSystemTablesOnlyWhenAsked) {
  const PatternCase cases[] = {
      {"*.*", false, {"Alpha", "beta", "customers", "Order Lines", "orders", "v_orders"}},
      {"*", false, {"Alpha", "beta", "customers", "Order Lines", "orders", "v_orders"}},
      {"", false, {"Alpha", "beta", "customers", "Order Lines", "orders", "v_orders"}},
      {"ORD*", false, {"Order Lines", "orders"}},
      {"?rders", false, {"orders"}},
      {"orders.*", false, {"orders"}},
      {"*s", false, {"customers", "Order Lines", "orders", "v_orders"}},
      {"*e*a", false, {"beta"}},
      {"x*", false, {}},
      {"v_orders", false, {"v_orders"}},  // views are listed with the tables
      {"*.*",
       true,
       {"Alpha", "beta", "customers", "Order Lines", "orders", "sqlite_schema", "sqlite_sequence",
        "sqlite_stat1", "v_orders"}},
      {"sqlite_*", true, {"sqlite_schema", "sqlite_sequence", "sqlite_stat1"}},
      {"sqlite_*", false, {}},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(Tables(QString::fromLatin1(c.pattern), c.system), c.tables)
        << c.pattern << (c.system ? " with system tables" : "");
  }
  // The extensions flag changes nothing for SQLite.
  EXPECT_EQ(session.TableNames(db.Path(), QStringLiteral("*.*"), true, false),
            Tables(QStringLiteral("*.*")));
}

// sqlite_sequence has a row for customers alone, the only AUTOINCREMENT table, so the record
// current after opening must be that one.
TEST_F(SessionTest, SystemTablesOpenLikeOthers) {
  TTable table;
  table.SetDatabaseName(db.Path());
  table.SetTableName(QStringLiteral("sqlite_schema"));
  table.Open();
  EXPECT_NE(table.FindField(QStringLiteral("sql")), nullptr);
  EXPECT_FALSE(table.IsEmpty());
  table.Close();
  table.SetTableName(QStringLiteral("sqlite_sequence"));
  table.Open();
  EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->AsString(), "customers");
}

// The pattern must cover the whole name, so "order" does not match "orders". A question mark takes
// exactly one character: "a?*" needs at least two, matching "ab" but not "a". A star may take
// none, and an empty pattern matches like "*".
TEST(SessionPattern, Wildcards) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"orders", "orders", true}, {"orders", "ORDERS", true}, {"orders", "order", false},
      {"orders", "o*s", true},    {"orders", "o?ders", true}, {"orders", "o?rs", false},
      {"orders", "*", true},      {"orders", "*.*", true},    {"orders", "", true},
      {"a.b", "a.*", true},       {"ab", "a?*", true},        {"a", "a?*", false},
      {"aaab", "*a*b", true},     {"abc", "*c*", true},       {"abc", "**", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSession::MatchesPattern(QString::fromLatin1(c.name), QString::fromLatin1(c.pattern)),
              c.match)
        << c.name << " ~ " << c.pattern;
}

}  // namespace
