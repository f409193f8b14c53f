// Runs the built tessera-export on a small SQLite file and checks the document it
// writes line by line, and its exit codes; then on the same table in the throwaway
// PostgreSQL server, which must give the same document byte for byte, and on refused
// logins, which it must never answer with a prompt.
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "QStringPrinting.h"
#include "SqliteScript.h"
#include "TColumnSettings.h"
#include "TTesseraSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

namespace {

// A 2x1 24-bit bottom-up BMP.
QByteArray TinyBmp() {
  const unsigned char bytes[] = {
      'B', 'M', 62, 0, 0, 0, 0, 0, 0,    0,    54,  0, 0,    0,            // file header
      40,  0,   0,  0, 2, 0, 0, 0, 1,    0,    0,   0, 1,    0,    24, 0,  // info header
      0,   0,   0,  0, 8, 0, 0, 0, 0x13, 0x0B, 0,   0, 0x13, 0x0B, 0,  0,
      0,   0,   0,  0, 0, 0, 0, 0, 0,    0,    255, 0, 255,  0,    0,  0};  // red, green, padding
  return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Every kind of setting and column property, as the expected document below shows them.
QStringList DocumentSettings() {
  return {"--set",    "HTMLFileName=out/Report",
          "--set",    "HTMLTitle=Countries <i>2024</i>",
          "--set",    "HTMLRelativeWidth=false",
          "--set",    "HTMLTableWidth=600",
          "--set",    "HTMLBorder=99",
          "--set",    "HTMLCellPadding=2",
          "--set",    "HTMLBreak=continent",
          "--set",    "HTMLBreakAction=baSum",
          "--set",    "Color=clWhite",
          "--column", "name.Width=100",
          "--column", "continent.Width=4",
          "--column", "AREA.Width=100",
          "--column", "population.Width=100",
          "--column", "founded.Width=100",
          "--column", "member.Width=100",
          "--column", "flag.Width=96",
          "--column", "name.Title.Font=Arial,10,[fsBold,fsUnderline],clRed",
          "--column", "name.Title.Caption=Country",
          "--column", "name.Title.Color=$00FFFF",
          "--column", "area.DisplayFormat=#,##0.0",
          "--column", "area.Alignment=taCenter",
          "--column", "population.Font=Times,12,[fsItalic],255",
          "--column", "population.Color=clSilver",
          "--column", "founded.DisplayFormat=yyyy-mm-dd",
          "--column", "member.DisplayValues=yes;no"};
}

struct Result {
  int exitCode;
  QString out;
  QString err;
};

class TesseraExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db = m_dir.filePath("countries.db");
    testsupport::RunSqlite(
        m_db,
        "CREATE TABLE countries (name VARCHAR(20), continent VARCHAR(20), area FLOAT,"
        " population INTEGER, founded DATE, member BOOLEAN, flag GRAPHIC);"
        "INSERT INTO countries VALUES ('Chile', 'America', 756102.4, 19, '1818-02-12', 1, NULL);"
        "INSERT INTO countries VALUES ('Peru', 'America', 1285216, 33, NULL, 0, NULL);"
        "INSERT INTO countries VALUES ('Ghana & Co', 'Africa', 238533.5, 31, '1957-03-06', 1, "
        "NULL);");
    testsupport::RunSqliteWithValue(m_db, "UPDATE countries SET flag=?1 WHERE rowid=?2", TinyBmp(),
                                    2);
  }

  Result Run(const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    // Nothing to read on standard input: a prompt would find no user there, not wait.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TESSERA_EXPORT), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
  }

  QStringList DocumentLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {"<no document>"};
    QByteArray all = file.readAll();
    EXPECT_TRUE(all.endsWith("\r\n"));
    all.chop(2);
    return QString::fromUtf8(all).split("\r\n");
  }

  QTemporaryDir m_dir;
  QString m_db;
};

TEST_F(TesseraExportTest, WritesTheExpectedDocument) {
  const QString doc = m_dir.filePath("out/Report.htm");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
  const Result r = Run(QStringList{m_db, "countries"} + DocumentSettings());
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), doc);
  const QStringList expected = {
      "<HTML>", "<HEAD>", "  <TITLE>Countries <i>2024</i></TITLE>", "</HEAD>", "", "<BODY>",
      "<CENTER><H1>Countries <i>2024</i></H1></CENTER>",
      // continent (4 of 600 pixels: value 4, not above 12) is left out
      "<TABLE WIDTH=\"600\" BORDER=\"64\" CELLSPACING=\"0\" CELLPADDING=\"2\" COLS=\"6\" "
      "BGCOLOR=\"#FFFFFF\">",
      "<TR>", "<TH WIDTH=\"100\" BGCOLOR=\"#FFFF00\">",
      "<FONT COLOR=\"#FF0000\" SIZE=\"3\" FACE=\"Arial\">", "<U><B>Country</B></U>", "</FONT>",
      "</TH>", "<TH WIDTH=\"100\" ALIGN=\"CENTER\">", "area", "</TH>",
      "<TH WIDTH=\"100\" ALIGN=\"RIGHT\">", "population", "</TH>", "<TH WIDTH=\"100\">", "founded",
      "</TH>", "<TH WIDTH=\"100\">", "member", "</TH>", "<TH WIDTH=\"100\">", "flag", "</TH>",
      "</TR>"};
  const QStringList section = expected.mid(7);  // table element and header row
  auto dataRow = [](const char* name, const char* area, const char* population, const char* founded,
                    const char* member, const char* flag) {
    return QStringList{"<TR>",
                       "<TD>",
                       name,
                       "</TD>",
                       "<TD ALIGN=\"CENTER\">",
                       area,
                       "</TD>",
                       "<TD BGCOLOR=\"#C0C0C0\" ALIGN=\"RIGHT\">",
                       "<FONT COLOR=\"#FF0000\" SIZE=\"5\" FACE=\"Times\">",
                       QString("<I>%1</I>").arg(population),
                       "</FONT>",
                       "</TD>",
                       "<TD>",
                       founded,
                       "</TD>",
                       "<TD>",
                       member,
                       "</TD>",
                       "<TD>",
                       flag,
                       "</TD>",
                       "</TR>"};
  };
  auto sumRow = [](const char* area, const char* population) {
    return QStringList{"<TR>",
                       "<TD>",
                       "",
                       "</TD>",
                       "<TD ALIGN=\"CENTER\">",
                       area,
                       "</TD>",
                       "<TD BGCOLOR=\"#C0C0C0\" ALIGN=\"RIGHT\">",
                       "<FONT COLOR=\"#FF0000\" SIZE=\"5\" FACE=\"Times\">",
                       QString("<I>%1</I>").arg(population),
                       "</FONT>",
                       "</TD>",
                       "<TD>",
                       "",
                       "</TD>",
                       "<TD>",
                       "",
                       "</TD>",
                       "<TD>",
                       "",
                       "</TD>",
                       "</TR>",
                       "</TABLE><P>"};
  };
  QStringList document = expected;
  document << dataRow("Chile", "756,102.4", "19", "1818-02-12", "yes", "&nbsp; ")
           << dataRow("Peru", "1,285,216.0", "33", "1899-12-30", "no",
                      "<IMG SRC=\"report_1.bmp\" HEIGHT=\"17\" WIDTH=\"34\">")
           << sumRow("2,041,318.4", "52") << section
           << dataRow("Ghana & Co", "238,533.5", "31", "1957-03-06", "yes", "&nbsp; ")
           << sumRow("238,533.5", "31") << QStringList{"</BODY>", "</HTML>"};
  const QStringList lines = DocumentLines(doc);
  for (qsizetype i = 0; i < std::max(lines.size(), document.size()); ++i)
    ASSERT_EQ(lines.value(i, "<missing>"), document.value(i, "<missing>")) << "line " << i + 1;
  QFile picture(m_dir.filePath("out/report_1.bmp"));
  ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
  EXPECT_EQ(picture.readAll(), TinyBmp());
}

TEST_F(TesseraExportTest, DefaultFileNameInTheWorkingDirectory) {
  const Result r = Run({m_db, "countries"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out.trimmed(), m_dir.filePath("tessera.htm"));
  const QStringList lines = DocumentLines(m_dir.filePath("tessera.htm"));
  EXPECT_EQ(lines.value(7),
            "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"7\">");
  EXPECT_TRUE(lines.contains("<IMG SRC=\"tessera_1.bmp\" HEIGHT=\"17\" WIDTH=\"34\">"));
}

TEST_F(TesseraExportTest, AnExportOntoItsOwnDatabaseWritesNothing) {
  // The database under a name that the file-name rule leaves as it is.
  const QString db = m_dir.filePath("sales.htm.db");
  ASSERT_TRUE(QFile::copy(m_db, db));
  QFile file(db);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  const Result r = Run({db, "countries", "--set", "HTMLFileName=sales.htm.db"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("Cannot write '%1': it is the database file '%1'\n")
                                 .arg(db)))
      << r.err.toStdString();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_EQ(Run({db, "countries"}).exitCode, 0) << "the database still opens";
}

TEST_F(TesseraExportTest, TablesNamedLikeQtsOwnOptionsAreExported) {
  testsupport::RunSqlite(
      m_db,
      "CREATE TABLE \"-reverse\" (a INTEGER); INSERT INTO \"-reverse\" VALUES (7);"
      "CREATE TABLE \"-platform\" (b INTEGER); INSERT INTO \"-platform\" VALUES (8);");
  struct Case {
    QStringList arguments;
    const char* file;
    const char* cell;
  };
  const Case cases[] = {
      {{m_db, "-reverse", "--set", "HTMLFileName=r.htm"}, "r.htm", "7"},
      {{m_db, "-platform", "--set", "HTMLFileName=p.htm"}, "p.htm", "8"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, 0) << c.file << ": " << r.err.toStdString();
    EXPECT_TRUE(DocumentLines(m_dir.filePath(c.file)).contains(c.cell)) << c.file;
  }
}

TEST_F(TesseraExportTest, ExitCodes) {
  struct Case {
    const char* scenario;
    QStringList arguments;
    int exitCode;
    const char* stdoutHas;
    const char* stderrHas;
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "usage: tessera-export DATABASE TABLE", ""},
      {"help on passwords",
       {"--help"},
       0,
       "PGPASSWORD environment variable, the password file ~/.pgpass",
       ""},
      {"unknown option", {m_db, "countries", "--frobnicate"}, 2, "", "usage: tessera-export"},
      {"unknown setting", {m_db, "countries", "--set", "Colour=clRed"}, 2, "", "unknown setting"},
      {"unknown column property",
       {m_db, "countries", "--column", "name.Height=3"},
       2,
       "",
       "usage: tessera-export"},
      {"missing table argument", {m_db}, 2, "", "usage: tessera-export"},
      {"no such table", {m_db, "nosuch"}, 2, "", "nosuch"},
      {"no such column",
       {m_db, "countries", "--column", "nosuch.Width=3"},
       2,
       "",
       "Field 'nosuch' not found"},
      {"directory that does not exist",
       {m_db, "countries", "--set", "HTMLFileName=nodir/x.htm"},
       1,
       "",
       "Invalid FileName/Directory"},
      {"no file name after the directory",
       {m_db, "countries", "--set", "HTMLFileName=d.htm/"},
       1,
       "",
       "Invalid FileName/Directory"},
      {"break with too many commas",
       {m_db, "countries", "--set", "HTMLBreak=a,1,2,3"},
       2,
       "",
       "List index out of bounds"},
  };
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("d.htm"));
  for (const auto& c : cases) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.scenario << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.stdoutHas)))
        << c.scenario << ": " << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas)))
        << c.scenario << ": " << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(m_dir.filePath("nodir")));
}

// Names and enumeration values fold only A to Z: the long s is no s, so "ba\u017Fum" is
// no baSum and "\u017FhowImages" no setting at all.
TEST_F(TesseraExportTest, NamesFoldOnlyTheLettersAToZ) {
  struct Case {
    QString breakAction;
    int rows;  // <TR> lines: two header rows and three records, and a sum row per section
  };
  const Case cases[] = {
      {QStringLiteral("baSum"), 7},
      {QStringLiteral("BASUM"), 7},
      {QStringLiteral("ba\u017Fum"), 5},
      {QStringLiteral("sum"), 5},
  };
  for (const Case& c : cases) {
    const Result r = Run({m_db, "countries", "--set", "HTMLBreak=continent", "--set",
                          "HTMLBreakAction=" + c.breakAction});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(DocumentLines(m_dir.filePath("tessera.htm")).count("<TR>"), c.rows)
        << c.breakAction.toStdString();
  }
  struct Refused {
    QStringList arguments;
    const char* stderrHas;
  };
  const Refused refused[] = {
      {{m_db, "countries", "--set", "\u017FhowImages=False"}, "unknown setting"},
      {{m_db, "countries", "--column", "name.Di\u017FplayFormat=x"}, "unknown column property"},
  };
  for (const Refused& c : refused) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
  }
}

// --help lists every setting and column property the tool takes, each on a line of its
// own with the values it takes.
TEST_F(TesseraExportTest, HelpListsEverySettingAndColumnProperty) {
  const Result r = Run({"--help"});
  ASSERT_EQ(r.exitCode, 0);
  const QStringList lines = r.out.split('\n');
  auto lineOf = [&](const char* name) {
    for (const QString& line : lines)
      if (line.startsWith("  " + QString::fromLatin1(name) + ' ')) return line;
    return QString();
  };
  for (const TTesseraSettings::TRow& row : TTesseraSettings::All())
    EXPECT_FALSE(lineOf(row.name).isEmpty()) << row.name;
  for (const TColumnSettings::TRow& row : TColumnSettings::All())
    EXPECT_FALSE(lineOf(row.name).isEmpty()) << row.name;
  EXPECT_TRUE(lineOf("CellStyle").endsWith("csRaised | csLowered | csNone"))
      << lineOf("CellStyle").toStdString();
  EXPECT_TRUE(lineOf("ShowImages").endsWith("False | True"));
  EXPECT_TRUE(lineOf("HTMLBorder").endsWith("integer"));
  EXPECT_TRUE(lineOf("Title.Alignment").endsWith("taLeftJustify | taRightJustify | taCenter"));
}

TEST_F(TesseraExportTest, UnreadablePictureExitsTwoAfterWritingWhatItHad) {
  testsupport::RunSqlite(
      m_db, "UPDATE countries SET flag=X'4749463839610000000000000000000000' WHERE rowid=3");
  const Result r = Run({m_db, "countries"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("Bitmap image is not valid")) << r.err.toStdString();
  const QStringList lines = DocumentLines(m_dir.filePath("tessera.htm"));
  EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{"<TD>", "True", "</TD>"}));
}

// The fixture's table on the PostgreSQL test server too, in a scratch schema that an
// alias reaches; the flag picture is bound, so the rows stay in the order written.
class TesseraExportPostgresTest : public TesseraExportTest {
protected:
  void SetUp() override {
    TesseraExportTest::SetUp();
    TESSERA_REQUIRE_PG_SERVER();
    m_schema = std::make_unique<testsupport::PgScratchSchema>();
    m_schema->Exec(
        "CREATE DOMAIN graphic AS bytea;"
        "CREATE TABLE countries (name VARCHAR(20), continent VARCHAR(20), area FLOAT,"
        " population INTEGER, founded DATE, member BOOLEAN, flag GRAPHIC);"
        "INSERT INTO countries VALUES ('Chile', 'America', 756102.4, 19, '1818-02-12', TRUE, "
        "NULL)");
    testsupport::PgTestConnection connection("options=-csearch_path=" +
                                             m_schema->Name().toStdString());
    const QByteArray bmp = TinyBmp();
    const char* values[] = {bmp.constData()};
    const int lengths[] = {int(bmp.size())};
    const int formats[] = {1};
    PGresult* r = PQexecParams(connection.Handle(),
                               "INSERT INTO countries VALUES ('Peru', 'America', 1285216, 33, NULL,"
                               " FALSE, $1)",
                               1, nullptr, values, lengths, formats, 0);
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    connection.Exec(
        "INSERT INTO countries VALUES ('Ghana & Co', 'Africa', 238533.5, 31,"
        " '1957-03-06', TRUE, NULL)");
  }
  // The alias PGEXPORT, with the role's password in it or not.
  void MakeAlias(bool withPassword) {
    m_alias.reset();
    m_alias = std::make_unique<testsupport::PgAliasFile>(QStringLiteral("PGEXPORT"), withPassword,
                                                         m_schema->Name());
  }
  // The environment of a run: the alias file, and no password but the one given.
  QProcessEnvironment Environment(const QString& pgpassword = QString()) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TESSERA_ALIASES", m_alias->Path());
    environment.insert("HOME", m_dir.path());
    for (const char* name : {"PGPASSWORD", "PGPASSFILE", "PGSERVICE", "PGSERVICEFILE"})
      environment.remove(name);
    if (!pgpassword.isNull()) environment.insert("PGPASSWORD", pgpassword);
    return environment;
  }
  QByteArray FileBytes(const QString& path) const {
    QFile file(m_dir.filePath(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll()
                                          : QByteArray("<missing ") + path.toUtf8() + ">";
  }

  std::unique_ptr<testsupport::PgScratchSchema> m_schema;
  std::unique_ptr<testsupport::PgAliasFile> m_alias;
};

TEST_F(TesseraExportPostgresTest, SameDocumentAndPicturesAsFromTheSqliteFile) {
  MakeAlias(true);
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("out"));
  const Result file = Run(QStringList{m_db, "countries"} + DocumentSettings(), Environment());
  ASSERT_EQ(file.exitCode, 0) << file.err.toStdString();
  const QByteArray fileDocument = FileBytes("out/Report.htm");
  const QByteArray filePicture = FileBytes("out/report_1.bmp");
  ASSERT_TRUE(QFile::remove(m_dir.filePath("out/Report.htm")));
  ASSERT_TRUE(QFile::remove(m_dir.filePath("out/report_1.bmp")));

  const Result server =
      Run(QStringList{"PGEXPORT", "countries"} + DocumentSettings(), Environment());
  ASSERT_EQ(server.exitCode, 0) << server.err.toStdString();
  EXPECT_EQ(server.out.trimmed(), m_dir.filePath("out/Report.htm"));
  const QByteArray serverDocument = FileBytes("out/Report.htm");
  EXPECT_GT(serverDocument.count("<TR>"), 4);
  // Line by line first, for a readable difference.
  const QList<QByteArray> a = fileDocument.split('\n'), b = serverDocument.split('\n');
  for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
    ASSERT_EQ(b.value(i, "<missing>").toStdString(), a.value(i, "<missing>").toStdString())
        << "line " << i + 1;
  EXPECT_TRUE(serverDocument == fileDocument);
  EXPECT_TRUE(FileBytes("out/report_1.bmp") == filePicture);
  EXPECT_TRUE(filePicture == TinyBmp());
}

TEST_F(TesseraExportPostgresTest, PasswordsFromLibpqsSourcesAndRefusalsExitTwo) {
  const testsupport::PgTestServer& server = testsupport::PgTestServer::Get();
  MakeAlias(false);
  const QString pgpass = m_dir.filePath("pgpass");
  struct Case {
    const char* scenario;
    QString pgpassword;  // null: not set
    QString pgpassLine;  // empty: no password file
    int exitCode;
    QString stderrHas;
  };
  const QString refused =
      QStringLiteral("password authentication failed for user \"%1\"").arg(server.User());
  const Case cases[] = {
      {"PGPASSWORD", server.Password(), QString(), 0, QString()},
      {"password file", QString(),
       QStringLiteral("%1:%2:%3:%4:%5\n")
           .arg(server.Host(), server.Port(), server.DatabaseName(), server.User(),
                server.Password()),
       0, QString()},
      {"wrong PGPASSWORD", QStringLiteral("not-the-password"), QString(), 2, refused},
      {"wrong password in the password file", QString(),
       QStringLiteral("*:*:*:*:not-the-password\n"), 2, refused},
      {"no password anywhere", QString(), QString(), 2, QStringLiteral("password")},
  };
  for (const Case& c : cases) {
    QFile::remove(pgpass);
    if (!c.pgpassLine.isEmpty()) {
      QFile file(pgpass);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.pgpassLine.toUtf8());
      file.close();
      // libpq ignores a password file that others may read.
      QFile::setPermissions(pgpass, QFile::ReadOwner | QFile::WriteOwner);
    }
    QFile::remove(m_dir.filePath("tessera.htm"));
    QProcessEnvironment environment = Environment(c.pgpassword);
    if (!c.pgpassLine.isEmpty()) environment.insert("PGPASSFILE", pgpass);
    const Result r = Run({"PGEXPORT", "countries"}, environment);
    const QString& err = r.err;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.scenario << ": " << err.toStdString();
    EXPECT_TRUE(err.contains(c.stderrHas)) << c.scenario << ": " << err.toStdString();
    EXPECT_EQ(QFile::exists(m_dir.filePath("tessera.htm")), c.exitCode == 0) << c.scenario;
    EXPECT_FALSE(err.contains(server.Password())) << c.scenario << ": the password is never shown";
  }
}

}  // namespace
