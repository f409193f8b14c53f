// Runs the built tessera-export on a small SQLite file and checks the document it
// writes line by line, and its exit codes; then on the same table in the throwaway
// PostgreSQL server, which must give the same document byte for byte, and on refused
// logins, which it must never answer with a prompt.
#include "ExportDocument.h"
#include "PgAliasFile.h"
#include "PgTestServer.h"
#include "QStringPrinting.h"
#include "SqliteScript.h"
#include "TColumnSettings.h"
#include "TGridLookSettings.h"
#include "TesseraVersion.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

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
  // The table element and header row, which every section repeats.
  const QStringList section = {
      // continent (4 of 600 pixels: value 4, not above 12) is left out
      "<TABLE WIDTH=\"600\" BORDER=\"64\" CELLSPACING=\"0\" CELLPADDING=\"2\" COLS=\"6\" "
      "BGCOLOR=\"#FFFFFF\">",
      "<TR>",
      "<TH WIDTH=\"100\" BGCOLOR=\"#FFFF00\">",
      "<FONT COLOR=\"#FF0000\" SIZE=\"3\" FACE=\"Arial\">",
      "<U><B>Country</B></U>",
      "</FONT>",
      "</TH>",
      "<TH WIDTH=\"100\" ALIGN=\"CENTER\">",
      "area",
      "</TH>",
      "<TH WIDTH=\"100\" ALIGN=\"RIGHT\">",
      "population",
      "</TH>",
      "<TH WIDTH=\"100\">",
      "founded",
      "</TH>",
      "<TH WIDTH=\"100\">",
      "member",
      "</TH>",
      "<TH WIDTH=\"100\">",
      "flag",
      "</TH>",
      "</TR>"};
  const QStringList expected = testsupport::DocumentHead("Countries <i>2024</i>") + section;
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
           << dataRow("Peru", "1,285,216.0", "33", "&nbsp; ", "no",
                      "<IMG SRC=\"report_1.bmp\" HEIGHT=\"17\" WIDTH=\"34\">")
           << sumRow("2,041,318.4", "52") << section
           << dataRow("Ghana &amp; Co", "238,533.5", "31", "1957-03-06", "yes", "&nbsp; ")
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
  EXPECT_EQ(lines.value(testsupport::TableLine()),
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
  EXPECT_TRUE(
      r.err.contains(QStringLiteral("Cannot write '%1': it is the database file '%1'\n").arg(db)))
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
      // After "--" a name that starts with "-" is an argument, as for any Unix tool; Qt
      // would take these for its own options wherever they stand.
      {{"--set", "HTMLFileName=r.htm", "--", m_db, "-reverse"}, "r.htm", "7"},
      {{"--set", "HTMLFileName=p.htm", "--", m_db, "-platform"}, "p.htm", "8"},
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
    std::string stderrHas;
  };
  const Case cases[] = {
      {"help", {"--help"}, 0, "tessera-export [options] DATABASE TABLE", ""},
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
      {"no such table", {m_db, "nosuch"}, 2, "", "Table 'nosuch' does not exist in database"},
      {"a table's name mistyped",
       {m_db, "contries"},
       2,
       "",
       "tessera-export: Table 'contries' does not exist in database '" + m_db.toStdString() +
           "'; did you mean 'countries'?\n"},
      {"no such column",
       {m_db, "countries", "--column", "nosuch.Width=3"},
       2,
       "",
       "tessera-export: --column nosuch.Width=3: Field 'nosuch' not found\n"},
      {"directory that does not exist",
       {m_db, "countries", "--set", "HTMLFileName=nodir/x.htm"},
       1,
       "",
       "tessera-export: Invalid FileName/Directory: 'nodir/x.htm'\n"},
      {"no file name after the directory",
       {m_db, "countries", "--set", "HTMLFileName=d.htm/"},
       1,
       "",
       "Invalid FileName/Directory"},
      {"a folder and no file",
       {m_db, "countries", "-o", "folder/"},
       1,
       "",
       "Invalid FileName/Directory"},
      {"break with too many commas",
       {m_db, "countries", "--set", "HTMLBreak=a,1,2,3"},
       2,
       "",
       "List index out of bounds"},
      {"a table and a query",
       {m_db, "countries", "--query", "SELECT 1"},
       2,
       "",
       "unexpected argument 'countries': --query takes the place of TABLE"},
      {"a parameter without a query",
       {m_db, "countries", "--param", "a=1"},
       2,
       "",
       "--param a=1: there is no --query"},
      {"a query file that is not there",
       {m_db, "--query", "@nosuch.sql"},
       2,
       "",
       "--query @nosuch.sql: cannot read nosuch.sql"},
      {"an empty query", {m_db, "--query", " "}, 2, "", "--query: the query is empty"},
      {"a parameter the query lacks",
       {m_db, "--query", "SELECT name FROM countries", "--param", "min=1"},
       2,
       "",
       "Query has no parameter named 'min'"},
      {"a parameter without a value",
       {m_db, "--query", "SELECT name FROM countries WHERE population > :min"},
       2,
       "",
       "Query parameter ':min' has no value"},
  };
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("d.htm"));
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder"));
  for (const auto& c : cases) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.scenario << ": " << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.stdoutHas)))
        << c.scenario << ": " << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas.c_str())))
        << c.scenario << ": " << r.err.toStdString();
    // Every error is the tool's, by its name.
    if (c.exitCode != 0)
      EXPECT_TRUE(r.err.startsWith("tessera-export: "))
          << c.scenario << ": " << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(m_dir.filePath("nodir")));
  EXPECT_EQ(QDir(m_dir.filePath("folder"))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// --list: a database's own tables and views, one a line, sorted without regard to case
// (SQLite's tables left out); without a database, the aliases. It writes no document.
TEST_F(TesseraExportTest, ListShowsTablesAndViewsOrTheAliases) {
  testsupport::RunSqlite(m_db,
                         "CREATE TABLE Alpha (id INTEGER PRIMARY KEY AUTOINCREMENT);"
                         "INSERT INTO Alpha DEFAULT VALUES;"
                         "CREATE VIEW big_ones AS SELECT name FROM countries WHERE area > 1e6;"
                         "CREATE INDEX by_name ON countries (name); ANALYZE;");
  const QString aliases = m_dir.filePath("aliases.ini");
  QFile file(aliases);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QStringLiteral("[sales]\ndriver=sqlite\npath=%1\n[Archive]\ndriver=sqlite\n"
                            "path=gone.db\n")
                 .arg(m_db)
                 .toUtf8());
  file.close();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TESSERA_ALIASES", aliases);
  const QString usage = "\nusage: tessera-export [OPTIONS] DATABASE TABLE (--help lists them)\n";
  struct Case {
    const char* scenario;
    QStringList arguments;
    int exitCode;
    QString out;
    QString err;
  };
  const Case cases[] = {
      {"a file's tables", {m_db, "--list"}, 0, "Alpha\nbig_ones\ncountries\n", ""},
      {"an alias's, --list first", {"--list", "SALES"}, 0, "Alpha\nbig_ones\ncountries\n", ""},
      {"the aliases", {"--list"}, 0, "Archive\nDEMO\nsales\n", ""},
      {"a database that is not there",
       {"--list", "nosuch.db"},
       2,
       "",
       "tessera-export: Database 'nosuch.db' is not an alias and not a database file\n"},
      {"an alias whose file is gone",
       {"--list", "archive"},
       2,
       "",
       "tessera-export: Database file '" + m_dir.filePath("gone.db") +
           "' of database 'Archive' does not exist\n"},
      {"a table too",
       {m_db, "countries", "--list"},
       2,
       "",
       "tessera-export: unexpected argument 'countries': --list takes DATABASE alone" + usage},
      {"a document's option",
       {m_db, "--list", "-o", "x.htm"},
       2,
       "",
       "tessera-export: --list writes no document: it takes no --set, --column, -o, --query, "
       "--param or --picture-dir" +
           usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const Result r = Run(c.arguments, environment);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
            (QStringList{"aliases.ini", "countries.db"}));
}

// A query's rows are the document's, whether its text is given, read from a file or
// from standard input; its parameters are bound, so a hostile value is only a value.
TEST_F(TesseraExportTest, AQueryIsExportedFromItsTextAFileOrStandardInput) {
  const QByteArray sql =
      "SELECT name, population FROM countries WHERE population > :min\n"
      "ORDER BY population DESC -- the largest first\n";
  QFile file(m_dir.filePath("q.sql"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(sql);
  file.close();
  struct Case {
    const char* scenario;
    QStringList arguments;
    bool fromStandardInput;
  };
  const Case cases[] = {
      {"text", {m_db, "--query", QString::fromUtf8(sql), "--param", "min=20", "-o", "a"}, false},
      {"file", {m_db, "--query", "@q.sql", "--param", ":min=20", "-o", "b"}, false},
      {"standard input", {m_db, "--param", "min=20", "--query", "-", "-o", "c"}, true},
  };
  for (const Case& c : cases) {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(c.fromStandardInput ? file.fileName() : QProcess::nullDevice());
    process.start(QStringLiteral(TESSERA_EXPORT), c.arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0)
        << c.scenario << ": " << process.readAllStandardError().toStdString();
    const QStringList lines = DocumentLines(m_dir.filePath(c.arguments.last() + ".htm"));
    const qsizetype peru = lines.indexOf("Peru");
    EXPECT_GE(peru, 0) << c.scenario;
    EXPECT_GT(lines.indexOf("Ghana &amp; Co"), peru) << c.scenario;
    EXPECT_FALSE(lines.contains("Chile")) << c.scenario;
    EXPECT_TRUE(lines.contains(
        "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"2\">"))
        << c.scenario;
  }
  const Result hostile = Run({m_db, "--query", "SELECT name FROM countries WHERE name = :n",
                              "--param", "n=x'; DROP TABLE countries; --", "-o", "d"});
  EXPECT_EQ(hostile.exitCode, 0) << hostile.err.toStdString();
  EXPECT_EQ(testsupport::SqliteScalar(m_db, "SELECT count(*) FROM countries"), "3");
}

// A statement that would write is refused before anything runs: nothing is written,
// neither the database nor a document.
TEST_F(TesseraExportTest, AQueryThatWouldWriteIsRefused) {
  for (const char* sql : {"DELETE FROM countries", "UPDATE countries SET name = 'x'",
                          "SELECT 1; DELETE FROM countries"}) {
    const Result r = Run({m_db, "--query", sql, "-o", "w"});
    EXPECT_EQ(r.exitCode, 2) << sql;
    EXPECT_TRUE(r.err.startsWith("tessera-export: Query: only "))
        << sql << ": " << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath("w.htm"))) << sql;
  }
  EXPECT_EQ(testsupport::SqliteScalar(m_db, "SELECT count(*) || max(name) FROM countries"),
            "3Peru");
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
      {{m_db, "countries", "--set", "HTMLBreakAction=ba\u017Fum"},
       "is not a value of HTMLBreakAction"},
      {{m_db, "countries", "--set", "HTMLBreakAction=sum"}, "is not a value of HTMLBreakAction"},
  };
  for (const Refused& c : refused) {
    const Result r = Run(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
  }
}

// --help lists every setting and column property the tool takes, each on a line of its
// own with its kind and default, then its description from the table, wrapped under it;
// and the exit codes and environment.
TEST_F(TesseraExportTest, HelpListsEverySettingWithItsKindDefaultAndDescription) {
  const Result r = Run({"--help"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, QString());
  const QStringList lines = r.out.split('\n');
  // The line of `name` after the heading that starts `from`.
  auto indexOf = [&](const char* name, const char* from) -> qsizetype {
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].startsWith(QLatin1String(from))) ++i;
    for (; i < lines.size(); ++i)
      if (lines[i].startsWith("  " + QString::fromLatin1(name) + ' ')) return i;
    return -1;
  };
  const QString indent(21, ' ');
  auto check = [&](const auto& row, const char* heading) {
    const qsizetype at = indexOf(row.name, heading);
    ASSERT_GE(at, 0) << row.name;
    EXPECT_TRUE(lines[at].contains("; default ")) << row.name;
    QStringList described;
    for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(indent); ++i) {
      EXPECT_LE(lines[i].size(), 79) << lines[i].toStdString();
      described << lines[i].trimmed();
    }
    EXPECT_EQ(described.join(' '), QString::fromUtf8(row.description)) << row.name;
  };
  for (const TGridLookSettings::TRow& row : TGridLookSettings::All())
    check(row, "Settings of the grid");
  for (const TColumnSettings::TRow& row : TColumnSettings::All())
    check(row, "Properties of a column");
  // The wrapping of one description, as a reader sees it.
  const qsizetype breakAt = indexOf("HTMLBreak", "Settings of the grid");
  ASSERT_GE(breakAt, 0);
  EXPECT_EQ(lines.mid(breakAt, 4),
            QStringList({"  HTMLBreak          text; default (empty)",
                         "                     Splits the document into sections where a key "
                         "from a field",
                         "                     changes: FIELD[,START[,LENGTH]] takes the key from "
                         "that",
                         "                     field's text (empty: no sections)."}));
  const char* const expected[] = {
      "  CellStyle          csRaised | csLowered | csNone; default csNone",
      "  DefaultRowHeight   integer; default 17",
      "  ShowImages         False | True; default True",
      "  HTMLBorder         integer; default 1",
      "  HTMLTableWidth     integer; default 100",
      "  HTMLFileName       text; default tessera.htm",
      "  HTMLTitle          text; default (empty)",
      "  Color              colour; default clBtnFace",
      "  Title.Alignment    taLeftJustify | taRightJustify | taCenter; default taLeftJustify",
      "  Title.Color        colour; default the grid's FixedColor",
      "  130  interrupted by SIGINT (Ctrl+C), an earlier document kept",
      "  143  interrupted by SIGTERM, an earlier document kept",
  };
  for (const char* line : expected) EXPECT_TRUE(lines.contains(line)) << line;
  for (const char* text : {"-o, --output <FILE>", "--set <NAME=VALUE>", "-q, --quiet",
                           "-V, --version", "Exit codes:", "TESSERA_ALIASES", "XDG_RUNTIME_DIR",
                           "PGPASSWORD environment variable, the password file ~/.pgpass"})
    EXPECT_TRUE(r.out.contains(text)) << text;
}

// --save-settings alone writes the settings in force and prints the file's path; the file
// given to --settings then takes its place among the assignments, a later --set
// overriding it with the usual warning.
TEST_F(TesseraExportTest, SettingsFileIsSavedAndReadAmongTheAssignments) {
  const QString saved = m_dir.filePath("look.ini");
  Result r = Run({"--set", "HTMLBorder=5", "--set", "HTMLTitle=Countries", "--column",
                  "name.Title.Caption=Country", "--column", "name.Title.Caption=Land",
                  "--save-settings", saved});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, saved + '\n');
  EXPECT_EQ(r.err, QString());
  QFile file(saved);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  for (const char* line : {"[grid]", "HTMLBorder=5", "HTMLTitle=Countries", "CellStyle=csNone",
                           "[column.name]", "Title.Caption=Land"})
    EXPECT_TRUE(lines.contains(line)) << line;
  EXPECT_EQ(lines.filter("=").size(), qsizetype(TGridLookSettings::All().size() + 1));

  r = Run({m_db, "countries", "--settings", saved, "--set", "HTMLBorder=4"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, "tessera-export: warning: " + saved +
                       ": [grid] HTMLBorder=5 was overridden by a later setting; 4 was used\n");
  const QStringList document = DocumentLines(m_dir.filePath("tessera.htm"));
  EXPECT_TRUE(document.contains("  <TITLE>Countries</TITLE>"));
  EXPECT_TRUE(document.filter("<TABLE ").value(0).contains(" BORDER=\"4\" "));
  EXPECT_EQ(document.filter("Land").size(), 1) << document.join(QLatin1Char(10)).toStdString();
}

TEST_F(TesseraExportTest, ABadSettingsFileIsAUsageError) {
  const QString bad = m_dir.filePath("bad.ini");
  QFile file(bad);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[grid]\nHTMLBorder=wide\n");
  file.close();
  const Result r = Run({m_db, "countries", "--settings", bad});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.split('\n').value(0),
            "tessera-export: --settings " + bad +
                ": [grid] HTMLBorder: 'wide' is not a value of HTMLBorder (integer)");
  EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera.htm")));
}

TEST_F(TesseraExportTest, VersionIsTheProjectsVersion) {
  for (const char* option : {"--version", "-V"}) {
    const Result r = Run({option});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("tessera-export " TESSERA_VERSION "\n")) << option;
    EXPECT_EQ(r.err, QString());
  }
}

// A value is read by its setting's kind and refused, with the option and the value
// named, when it is not one; nothing is written then.
TEST_F(TesseraExportTest, RefusesWhatItCannotReadNamingTheOptionAndTheValue) {
  struct Case {
    QStringList arguments;
    QString complaint;  // the first line on standard error
  };
  const Case cases[] = {
      {{"--set", "HTMLTableWidth=abc"},
       "--set HTMLTableWidth=abc: 'abc' is not a value of HTMLTableWidth (integer)"},
      {{"--set", "HTMLBorder=7 "},
       "--set HTMLBorder=7 : '7 ' is not a value of HTMLBorder (integer)"},
      {{"--set=ShowImages=maybe"},
       "--set ShowImages=maybe: 'maybe' is not a value of ShowImages (False | True)"},
      {{"--set", "CellStyle=csSunken"},
       "--set CellStyle=csSunken: 'csSunken' is not a value of CellStyle (csRaised | csLowered | "
       "csNone)"},
      {{"--set", "Color=clPurple2"},
       "--set Color=clPurple2: 'clPurple2' is not a value of Color (colour)"},
      {{"--set", "TitleFont=Arial,big"},
       "--set TitleFont=Arial,big: 'Arial,big' is not a value of TitleFont (font)"},
      {{"--column", "name.Font=Arial,10,[fsBlink]"},
       "--column name.Font=Arial,10,[fsBlink]: 'Arial,10,[fsBlink]' is not a value of Font (font)"},
      {{"--column=name.Width=12px"},
       "--column name.Width=12px: '12px' is not a value of Width (integer)"},
      {{"--set", "Colour=clRed"}, "--set Colour=clRed: unknown setting 'Colour'"},
      {{"--set", "HTMLBorder"}, "--set HTMLBorder: missing '='"},
      {{"--frobnicate"}, "Unknown option 'frobnicate'."},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--set"}, "Missing value after '--set'."},
  };
  for (const Case& c : cases) {
    const Result r = Run(QStringList{m_db, "countries"} + c.arguments);
    const QString scenario = c.arguments.join(' ');
    EXPECT_EQ(r.exitCode, 2) << scenario.toStdString();
    EXPECT_EQ(r.out, QString()) << scenario.toStdString();
    const QStringList err = r.err.split('\n');
    EXPECT_EQ(err.value(0), "tessera-export: " + c.complaint) << scenario.toStdString();
    EXPECT_TRUE(err.value(1).startsWith("usage: tessera-export")) << scenario.toStdString();
    EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera.htm"))) << scenario.toStdString();
  }
}

// A value the grid does not keep as given, limited by its setter or changed by a later
// assignment, is told with the value used; the export goes on.
TEST_F(TesseraExportTest, WarnsOfValuesLimitedOrOverridden) {
  struct Case {
    QStringList arguments;
    QStringList warnings;
    QString tableWidth;  // the WIDTH of the table element
    QString document;    // the path printed
  };
  const QString w = QStringLiteral("tessera-export: warning: ");
  const Case cases[] = {
      {{"--set", "HTMLTableWidth=900", "--set", "HTMLRelativeWidth=False"},
       {w + "--set HTMLTableWidth=900 is out of range; 200 was used"},
       "200",
       "tessera.htm"},
      {{"--set", "HTMLRelativeWidth=False", "--set", "HTMLTableWidth=900"},
       {},
       "900",
       "tessera.htm"},
      {{"--set", "HTMLBorder=-5", "--set", "HTMLCellPadding=65"},
       {w + "--set HTMLBorder=-5 is out of range; 0 was used",
        w + "--set HTMLCellPadding=65 is out of range; 64 was used"},
       "100%",
       "tessera.htm"},
      {{"--set", "DefaultRowHeight=-5", "--column", "name.Width=-10", "--set",
        "DefaultRowHeight=40000"},
       {w + "--set DefaultRowHeight=-5 is out of range; 0 was used",
        w + "--column name.Width=-10 is out of range; 0 was used",
        w + "--set DefaultRowHeight=40000 is out of range; 32767 was used",
        w + "--set DefaultRowHeight=-5 was overridden by a later setting; 32767 was used",
        // A column of width 0 is left out of the document, and said to be.
        w + "Column \"name\" is left out of the document: its width (0%) is not more than 2% "
            "of HTMLTableWidth (100)"},
       "100%",
       "tessera.htm"},
      {{"--set", "HTMLTitle=First", "--set=htmltitle=Second"},
       {w + "--set HTMLTitle=First was overridden by a later setting; Second was used"},
       "100%",
       "tessera.htm"},
      {{"--set", "HTMLFileName=a", "-o", "b.htm"},
       {w + "--set HTMLFileName=a was overridden by a later setting; b.htm was used"},
       "100%",
       "b.htm"},
      {{"--column", "name.Color=clRed", "--column", "NAME.Color=$FF0000", "--column",
        "name.Font=Arial,10", "--column", "name.Font=,12"},
       {w + "--column name.Color=clRed was overridden by a later setting; clBlue was used",
        w + "--column name.Font=Arial,10 was overridden by a later setting; "
            "Arial,12,[],clWindowText "
            "was used"},
       "100%",
       "tessera.htm"},
  };
  for (const Case& c : cases) {
    const QString scenario = c.arguments.join(' ');
    const Result r = Run(QStringList{m_db, "countries"} + c.arguments);
    ASSERT_EQ(r.exitCode, 0) << scenario.toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.err, c.warnings.isEmpty() ? QString() : c.warnings.join('\n') + '\n')
        << scenario.toStdString();
    EXPECT_EQ(r.out, m_dir.filePath(c.document) + '\n') << scenario.toStdString();
    const QStringList lines = DocumentLines(m_dir.filePath(c.document));
    const auto table = std::find_if(lines.begin(), lines.end(),
                                    [](const QString& l) { return l.startsWith("<TABLE"); });
    ASSERT_NE(table, lines.end()) << scenario.toStdString();
    EXPECT_TRUE(table->startsWith("<TABLE WIDTH=\"" + c.tableWidth + "\" "))
        << scenario.toStdString() << ": " << table->toStdString();
    QFile::remove(m_dir.filePath(c.document));
  }
}

TEST_F(TesseraExportTest, OutputOptionNamesTheDocument) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("x"));
  struct Case {
    QStringList arguments;
    QString document;
  };
  const Case cases[] = {
      {{"-o", "x/report"}, "x/report.htm"},
      {{"--output", "y.htm"}, "y.htm"},
      {{"--output=z.htm"}, "z.htm"},
      {{"-o", "-x.htm"}, "-x.htm"},
  };
  for (const Case& c : cases) {
    const Result r = Run(QStringList{m_db, "countries"} + c.arguments);
    const QString scenario = c.arguments.join(' ');
    ASSERT_EQ(r.exitCode, 0) << scenario.toStdString() << ": " << r.err.toStdString();
    EXPECT_EQ(r.out, m_dir.filePath(c.document) + '\n');
    EXPECT_EQ(DocumentLines(m_dir.filePath(c.document)).last(), "</HTML>")
        << scenario.toStdString();
  }
  EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera.htm")));
}

// -o -: the document on standard output, nothing else there. Its pictures go into the
// folder --picture-dir names, and its IMG SRC values lead there from the working
// directory (or from anywhere, for an absolute folder): a reader of the document kept
// there finds them. Without a folder, pictures that would be written are a usage error.
TEST_F(TesseraExportTest, DashSendsTheDocumentToStandardOutput) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("pics"));
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("with space"));
  const QString absolute = m_dir.filePath("with space");
  struct Case {
    const char* scenario;
    QStringList options;
    int exitCode;
    QString err;
    QString src;      // the picture's IMG SRC; empty: no picture in the document
    QString picture;  // where it lies, from the working directory
  };
  const QString usage = "\nusage: tessera-export [OPTIONS] DATABASE TABLE (--help lists them)\n";
  const Case cases[] = {
      {"no folder",
       {},
       2,
       "tessera-export: -o -: the pictures of column 'flag' need a folder; name it with "
       "--picture-dir DIR" +
           usage,
       "",
       ""},
      {"a relative folder",
       {"--picture-dir", "pics"},
       0,
       "",
       "pics/tessera_1.bmp",
       "pics/tessera_1.bmp"},
      {"the same, written another way",
       {"--picture-dir=./pics/"},
       0,
       "",
       "pics/tessera_1.bmp",
       "pics/tessera_1.bmp"},
      {"an absolute folder",
       {"--picture-dir", absolute},
       0,
       "",
       QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/")) + "/tessera_1.bmp",
       "with space/tessera_1.bmp"},
      {"no pictures shown", {"--set", "ShowImages=False"}, 0, "", "", ""},
      {"a folder that is not there",
       {"--picture-dir", "nosuch"},
       2,
       "tessera-export: --picture-dir nosuch: there is no such folder" + usage,
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    const Result r = Run(QStringList{m_db, "countries", "-o", "-"} + c.options);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err);
    if (c.exitCode != 0) {
      EXPECT_EQ(r.out, QString());
    } else {
      EXPECT_TRUE(r.out.startsWith("<HTML>\r\n")) << r.out.left(40).toStdString();
      EXPECT_TRUE(r.out.endsWith("</BODY>\r\n</HTML>\r\n"));
      EXPECT_EQ(r.out.contains("<IMG "), !c.src.isEmpty());
    }
    if (!c.src.isEmpty()) {
      EXPECT_TRUE(r.out.contains("\r\n<IMG SRC=\"" + c.src + "\" HEIGHT=\"17\" WIDTH=\"34\">\r\n"))
          << r.out.toStdString();
      // The document kept in the working directory, as a reader resolves its link.
      const QUrl document = QUrl::fromLocalFile(m_dir.filePath("kept.htm"));
      QFile picture(document.resolved(QUrl(c.src)).toLocalFile());
      ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << picture.fileName().toStdString();
      EXPECT_EQ(picture.readAll(), TinyBmp());
      EXPECT_EQ(QFileInfo(picture).absoluteFilePath(), m_dir.filePath(c.picture));
      ASSERT_TRUE(picture.remove());
    }
    // Nothing in the working directory, pictures or document.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"countries.db"});
  }

  // A table without pictures needs no folder; a folder without -o - is refused.
  const Result plain = Run({m_db, "--query", "SELECT name FROM countries", "-o", "-"});
  EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
  const Result toFile = Run({m_db, "countries", "--picture-dir", "pics"});
  EXPECT_EQ(toFile.exitCode, 2);
  EXPECT_EQ(toFile.err,
            "tessera-export: --picture-dir pics: only with -o -; a document written to a file "
            "has its pictures beside it" +
                usage);

  // Appended to a file that standard output already holds, the document follows it.
  const Result r = Run({m_db, "countries", "-o", "-", "--picture-dir", "pics"});
  const QString log = m_dir.filePath("log.txt");
  QFile before(log);
  ASSERT_TRUE(before.open(QIODevice::WriteOnly));
  before.write("earlier\n");
  before.close();
  QProcess process;
  process.setWorkingDirectory(m_dir.path());
  process.setStandardOutputFile(log, QIODevice::Append);
  process.start(QStringLiteral(TESSERA_EXPORT),
                {m_db, "countries", "-o", "-", "--picture-dir", "pics"});
  ASSERT_TRUE(process.waitForFinished(60000));
  EXPECT_EQ(process.exitCode(), 0);
  QFile after(log);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), "earlier\n" + r.out.toUtf8());

  // A name given to the document before -o - is told to be overridden.
  const Result named = Run(
      {m_db, "countries", "--set", "HTMLFileName=elsewhere/x", "-o", "-", "--picture-dir", "pics"});
  EXPECT_EQ(named.exitCode, 0) << named.err.toStdString();
  EXPECT_EQ(named.err,
            "tessera-export: warning: --set HTMLFileName=elsewhere/x was overridden by a "
            "later setting; pics/tessera.htm was used\n");
}

// "--" ends the options: a database whose name begins with a dash.
TEST_F(TesseraExportTest, DoubleDashEndsTheOptions) {
  ASSERT_TRUE(QFile::copy(m_db, m_dir.filePath("-q.db")));
  const Result ended = Run({"--", "-q.db", "countries"});
  EXPECT_EQ(ended.exitCode, 0) << ended.err.toStdString();
  EXPECT_EQ(ended.out, m_dir.filePath("tessera.htm") + '\n');
  const Result taken = Run({"-q.db", "countries"});
  EXPECT_EQ(taken.exitCode, 2);
  EXPECT_TRUE(taken.err.startsWith("tessera-export: Unknown option")) << taken.err.toStdString();
}

// No Qt messages: not without XDG_RUNTIME_DIR (cron, root), not without a display
// platform named; the private runtime folder made for the run is gone after it.
TEST_F(TesseraExportTest, StandardErrorStaysQuiet) {
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("tmp"));
  // A runtime folder as a session has one: the user's alone.
  const QString runtime = m_dir.filePath("run");
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("run"));
  ASSERT_TRUE(
      QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  struct Case {
    const char* scenario;
    bool runtimeDir;
  };
  for (const Case& c : {Case{"without XDG_RUNTIME_DIR", false}, Case{"with it", true}}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("TMPDIR", m_dir.filePath("tmp"));
    if (c.runtimeDir) environment.insert("XDG_RUNTIME_DIR", runtime);
    else environment.remove("XDG_RUNTIME_DIR");
    const Result r = Run({m_db, "countries"}, environment);
    EXPECT_EQ(r.exitCode, 0) << c.scenario;
    EXPECT_EQ(r.err, QString()) << c.scenario;
    EXPECT_EQ(QDir(m_dir.filePath("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList())
        << c.scenario;
  }
}

// Fontconfig reports a configuration file that is not there as soon as it is loaded, and
// the loader lists every library it loads under LD_DEBUG=files: the two show whether a
// run loaded fonts, and whether it loaded the program's measuring with Qt Gui. Only a
// width left to the font or a font change (the rows take the new font's height) needs
// fonts; a system colour needs the palette; a row height, a cell spacing or a title font
// (the rows go back to their requested height) need neither.
TEST_F(TesseraExportTest, TheGridAndFontsAreLoadedOnlyWhenAWidthOrASettingNeedsThem) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("FONTCONFIG_FILE", m_dir.filePath("no-fonts.conf"));
  environment.insert("LD_DEBUG", "files");
  QStringList allWidths;
  for (const char* field : {"name", "continent", "area", "population", "founded", "member", "flag"})
    allWidths << "--column" << QString("%1.Width=50").arg(field);
  struct Case {
    const char* scenario;
    QStringList settings;
    bool loadsQtGui;
    bool loadsFonts;
  };
  const Case cases[] = {
      {"every width stored", allWidths, false, false},
      {"every width stored, and the document's other settings",
       allWidths + QStringList{"--set", "HTMLBreak=continent", "--set", "HTMLBreakAction=baSum",
                               "--set", "Color=clAqua", "--column",
                               "name.Title.Font=Arial,10,[fsBold],clRed"},
       false, false},
      {"one width left to the font", allWidths.mid(2), true, true},
      {"every width stored and a new font",
       allWidths + QStringList{"--set", "Font=Arial,12,[],clBlack"}, true, true},
      {"every width stored and a row height",
       allWidths + QStringList{"--set", "DefaultRowHeight=30"}, false, false},
      {"every width stored and a cell spacing", allWidths + QStringList{"--set", "CellSpacing=3"},
       false, false},
      {"every width stored and a title font",
       allWidths + QStringList{"--set", "TitleFont=Arial,12,[],clBlack"}, false, false},
      {"every width stored and a system colour",
       allWidths + QStringList{"--column", "area.Color=clBtnFace"}, true, false},
      {"every width stored and a font in a system colour",
       allWidths + QStringList{"--column", "area.Font=Arial"}, true, false},
  };
  for (const Case& c : cases) {
    const Result r =
        Run(QStringList{m_db, "countries", "-o", "fonts.htm"} + c.settings, environment);
    EXPECT_EQ(r.exitCode, 0) << c.scenario << ": " << r.err.toStdString();
    EXPECT_EQ(r.err.contains("file=libQt6Gui.so"), c.loadsQtGui) << c.scenario;
    EXPECT_EQ(r.err.contains("Fontconfig"), c.loadsFonts) << c.scenario;
    EXPECT_TRUE(QFileInfo(m_dir.filePath("fonts.htm")).size() > 0) << c.scenario;
  }
}

// A table big enough that its export is still running when a test looks: rows of a few
// hundred bytes of HTML each.
void MakeBigTable(const QString& db, int rows) {
  testsupport::RunSqlite(
      db,
      "CREATE TABLE big (id INTEGER, name VARCHAR(40), amount FLOAT, note VARCHAR(80));"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
          std::to_string(rows) +
          ") INSERT INTO big SELECT i, 'name ' || i, i * 1.5,"
          " 'a note that makes the row a little longer, number ' || i FROM n;");
}

constexpr int kBigRows = 1000000;

// A pseudo-terminal that a process writes its standard error to, read back once the
// process is done.
class PseudoTerminal {
public:
  ~PseudoTerminal() {
    if (m_slave >= 0) close(m_slave);
    if (m_master >= 0) close(m_master);
  }
  // `raw`: what is written arrives as written (no carriage return added before a newline).
  bool Open(bool raw) {
    if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0) return false;
    if (!raw) return true;
    struct termios mode;
    if (tcgetattr(m_slave, &mode) != 0) return false;
    cfmakeraw(&mode);
    return tcsetattr(m_slave, TCSANOW, &mode) == 0;
  }
  // Starts the tool in `folder` with `arguments`, TERM set to `term` (none when null).
  void Start(QProcess& process, const QString& folder, const char* term,
             const QStringList& arguments) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (term) environment.insert("TERM", term);
    else environment.remove("TERM");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QString::fromLocal8Bit(ptsname(m_master)));
    process.start(QStringLiteral(TESSERA_EXPORT), arguments);
  }
  // What has been written so far.
  QByteArray Written() const {
    fcntl(m_master, F_SETFL, O_NONBLOCK);
    QByteArray written;
    char buffer[4096];
    for (ssize_t n; (n = read(m_master, buffer, sizeof buffer)) > 0;) written.append(buffer, n);
    return written;
  }

private:
  int m_master = -1;
  int m_slave = -1;
};

// Standard error on a terminal (a pseudo-terminal here) shows the progress line, unless
// --quiet; elsewhere nothing is added. The line is taken away at the end. A terminal that
// cannot go back over a line (TERM=dumb, or no TERM) gets no carriage return and no
// escape sequence: a plain line every five seconds, none in an export this short.
TEST_F(TesseraExportTest, ProgressLineOnlyOnATerminalAndNotWhenQuiet) {
  MakeBigTable(m_db, 20000);
  struct Case {
    const char* scenario;
    QStringList options;
    const char* term;  // nullptr: no TERM
    bool line;
  };
  const Case cases[] = {
      {"terminal", {}, "xterm", true},          {"terminal, --quiet", {"--quiet"}, "xterm", false},
      {"terminal, -q", {"-q"}, "xterm", false}, {"dumb terminal", {}, "dumb", false},
      {"no TERM", {}, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Open(false));
    QProcess process;
    terminal.Start(process, m_dir.path(), c.term, QStringList{m_db, "big"} + c.options);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), (m_dir.filePath("tessera.htm") + '\n').toUtf8());
    const QByteArray err = terminal.Written();
    if (c.line) {
      EXPECT_TRUE(err.startsWith("\r0 of 20000 records (0%), 0:00\x1b[K")) << err.toStdString();
      EXPECT_TRUE(err.endsWith("\r\x1b[K")) << err.toStdString();
    } else {
      EXPECT_EQ(err, QByteArray());
    }
  }
}

// On a dumb terminal an export that lasts gets plain lines, each of its own: here the
// document goes to a pipe that nobody reads for six seconds, which holds the export up.
TEST_F(TesseraExportTest, ADumbTerminalGetsPlainLines) {
  MakeBigTable(m_db, 20000);
  // What the tool writes arrives as written: no carriage return added before a newline.
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.Open(true));
  QProcess process;
  terminal.Start(process, m_dir.path(), "dumb", {m_db, "big", "-o", "-"});
  ASSERT_TRUE(process.waitForStarted());
  // Nothing reads standard output meanwhile: the pipe fills and the export waits.
  QThread::sleep(6);
  QByteArray document;
  while (process.state() == QProcess::Running || process.bytesAvailable() > 0) {
    process.waitForReadyRead(1000);
    document += process.readAllStandardOutput();
  }
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(document.endsWith("</HTML>\r\n"));
  const QByteArray err = terminal.Written();
  EXPECT_FALSE(err.contains('\r')) << err.toStdString();
  EXPECT_FALSE(err.contains('\x1b')) << err.toStdString();
  const QStringList lines = QString::fromUtf8(err).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  const QRegularExpression plain(
      QStringLiteral("^\\d+ of 20000 records \\(\\d+%\\), \\d+ records/s, \\d+:\\d\\d$"));
  for (const QString& line : lines) EXPECT_TRUE(plain.match(line).hasMatch()) << line.toStdString();
}

// The bytes the export has written so far to the document it holds open in the folder
// (a temporary file, unnamed or not); -1 while it holds none.
qint64 BytesInOpenDocument(qint64 pid, const QString& folder, const QString& database) {
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    const QString target = QFile::symLinkTarget(fds.filePath(fd));
    if (!target.startsWith(folder + '/') || target.startsWith(database)) continue;
    return QFileInfo(fds.filePath(fd)).size();  // the file the link leads to
  }
  return -1;
}

// An export ended part-way leaves the document that was there byte for byte: SIGINT and
// SIGTERM through the clean-up (the message says so, the exit code is 128 and the
// signal's number, nothing of the run is left), SIGKILL with no clean-up at all.
TEST_F(TesseraExportTest, AStoppedOrKilledExportKeepsThePreviousDocument) {
  MakeBigTable(m_db, kBigRows);
  const QString doc = m_dir.filePath("big.htm");
  QByteArray previous = "<HTML>\r\n<BODY>\r\nthe earlier export\r\n</BODY>\r\n</HTML>\r\n";
  struct Case {
    int signal;
    int exitCode;
  };
  for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGKILL, -1}}) {
    {
      QFile file(doc);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(previous), previous.size());
    }
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TESSERA_EXPORT), {m_db, "big", "-o", "big.htm"});
    ASSERT_TRUE(process.waitForStarted());
    // The document is written in chunks: once the first is in the file, the walk is under
    // way.
    QElapsedTimer waited;
    waited.start();
    while (BytesInOpenDocument(process.processId(), m_dir.path(), m_db) <= 0 &&
           process.state() == QProcess::Running && waited.elapsed() < 60000)
      QThread::msleep(2);
    ASSERT_EQ(process.state(), QProcess::Running) << "the export ended before the signal";
    ::kill(static_cast<pid_t>(process.processId()), c.signal);
    ASSERT_TRUE(process.waitForFinished(60000));
    if (c.signal == SIGKILL) {
      EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    } else {
      EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(process.exitCode(), c.exitCode);
      EXPECT_EQ(
          process.readAllStandardError(),
          ("tessera-export: Export interrupted, previous document kept (" + doc + ")\n").toUtf8());
      EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before)
          << "nothing of the run is left";
    }
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    QFile file(doc);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == previous) << "signal " << c.signal;
    previous += "<!-- again -->\r\n";
  }
}

// Without an earlier document, an interrupted export says that none was written, and
// one streamed to standard output that its output is incomplete.
TEST_F(TesseraExportTest, AnInterruptedExportSaysWhatItLeft) {
  MakeBigTable(m_db, kBigRows);
  const QString doc = m_dir.filePath("big.htm");
  struct Case {
    QStringList output;
    QByteArray message;
  };
  const Case cases[] = {
      {{"-o", "big.htm"},
       ("tessera-export: Export interrupted, no document written (" + doc + ")\n").toUtf8()},
      {{"-o", "-"}, "tessera-export: Export interrupted, output incomplete (standard output)\n"},
  };
  for (const Case& c : cases) {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TESSERA_EXPORT), QStringList{m_db, "big"} + c.output);
    ASSERT_TRUE(process.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Standard output is a pipe here: its first chunk shows the walk under way.
    while ((c.output.last() == "-"
                ? !process.waitForReadyRead(10)
                : BytesInOpenDocument(process.processId(), m_dir.path(), m_db) <= 0) &&
           process.state() == QProcess::Running && waited.elapsed() < 60000)
      QThread::msleep(2);
    ASSERT_EQ(process.state(), QProcess::Running) << "the export ended before the signal";
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 143);
    EXPECT_EQ(process.readAllStandardError(), c.message);
    EXPECT_FALSE(QFile::exists(doc));
  }
}

// Values are escaped unless --set HTMLRawValues=True asks for them as stored.
TEST_F(TesseraExportTest, RawValuesOnRequest) {
  struct Case {
    QStringList settings;
    const char* cell;
  };
  const Case cases[] = {
      {{}, "Ghana &amp; Co"},
      {{"--set", "HTMLRawValues=False"}, "Ghana &amp; Co"},
      {{"--set", "htmlrawvalues=True"}, "Ghana & Co"},
  };
  for (const Case& c : cases) {
    const Result r = Run(QStringList{m_db, "countries"} + c.settings);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = DocumentLines(m_dir.filePath("tessera.htm"));
    EXPECT_TRUE(lines.contains(c.cell)) << c.settings.join(' ').toStdString();
    EXPECT_FALSE(
        lines.contains(c.cell == QStringLiteral("Ghana & Co") ? "Ghana &amp; Co" : "Ghana & Co"));
  }
}

TEST_F(TesseraExportTest, UnreadablePictureExitsTwoAndWritesNoDocument) {
  testsupport::RunSqlite(
      m_db, "UPDATE countries SET flag=X'4749463839610000000000000000000000' WHERE rowid=3");
  const Result r = Run({m_db, "countries"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains("Bitmap image is not valid\nIn field \"flag\" of record 3\n"))
      << "the message, then where it happened: " << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera.htm")));
  EXPECT_FALSE(QFile::exists(m_dir.filePath("tessera_1.bmp")))
      << "the second record's picture goes with the failed run";
}

// A column's caption that is the field's name is text; one the user set is markup; a font
// name never ends its FACE attribute.
TEST_F(TesseraExportTest, NamesFromTheDatabaseAreTextCaptionsSetByTheUserAreMarkup) {
  testsupport::RunSqlite(m_db,
                         "CREATE TABLE h (\"<script>alert(1)</script>\" VARCHAR(10),"
                         " \"a\"\"b&c\" INTEGER, n INTEGER);"
                         "INSERT INTO h VALUES ('v', 1, 2);");
  const Result r =
      Run({m_db, "h", "--column", "<script>alert(1)</script>.Width=64", "--column",
           "a\"b&c.Width=64", "--column", "n.Width=64", "--column", "n.Title.Caption=<i>N</i>",
           "--column", "n.Font=x\"><svg onload=alert(1)>,10"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = DocumentLines(m_dir.filePath("tessera.htm"));
  EXPECT_EQ(lines.mid(testsupport::TableLine() + 1),
            (QStringList{"<TR>",
                         "<TH WIDTH=\"33%\">",
                         "&lt;script&gt;alert(1)&lt;/script&gt;",
                         "</TH>",
                         "<TH WIDTH=\"33%\" ALIGN=\"RIGHT\">",
                         "a&quot;b&amp;c",
                         "</TH>",
                         "<TH WIDTH=\"34%\" ALIGN=\"RIGHT\">",
                         "<i>N</i>",
                         "</TH>",
                         "</TR>",
                         "<TR>",
                         "<TD>",
                         "v",
                         "</TD>",
                         "<TD ALIGN=\"RIGHT\">",
                         "1",
                         "</TD>",
                         "<TD ALIGN=\"RIGHT\">",
                         "<FONT COLOR=\"#000000\" SIZE=\"3\" FACE=\"x&quot;&gt;&lt;svg "
                         "onload=alert(1)&gt;\">",
                         "2",
                         "</FONT>",
                         "</TD>",
                         "</TR>",
                         "</TABLE><P>",
                         "</BODY>",
                         "</HTML>"}));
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

// A signal ends a wait on the server at once, whether the server is busy or its process
// stands still, while the table opens or while the document is written, and the export
// says what it broke off and what it left.
TEST_F(TesseraExportPostgresTest, ASignalEndsAWaitOnTheServer) {
  MakeAlias(true);
  QProcessEnvironment environment = Environment();
  environment.insert("PGAPPNAME", "tessera-stalled");
  const QString doc = m_dir.filePath("slow.htm");
  const QString cancelled =
      QStringLiteral("tessera-export: Query: cancelled while waiting for the server\n");
  struct Case {
    const char* scenario;
    bool stopped;  // the server's process is stopped while it works
    const char* sleepsAt;
    QString err;
  };
  // The first record is read when the table opens; the rest while the document is
  // written (rows come in the order inserted).
  const Case cases[] = {
      {"busy, opening", false, "Chile", cancelled},
      {"stopped, opening", true, "Chile", cancelled},
      {"busy, writing", false, "Ghana & Co",
       cancelled + "tessera-export: Export interrupted, no document written (" + doc + ")\n"},
      {"stopped, writing", true, "Ghana & Co",
       cancelled + "tessera-export: Export interrupted, no document written (" + doc + ")\n"},
  };
  testsupport::PgTestConnection watcher;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(TESSERA_EXPORT),
                  {"PGEXPORT", "--query",
                   QStringLiteral("SELECT name, CASE WHEN name = '%1' THEN pg_sleep(60) END IS "
                                  "NULL AS slept FROM countries")
                       .arg(QLatin1String(c.sleepsAt)),
                   "-o", "slow.htm"});
    ASSERT_TRUE(process.waitForStarted());
    // The export's server process, once it runs the fetch that sleeps.
    QString backend = QStringLiteral("<no row>");
    QElapsedTimer waited;
    waited.start();
    while (backend == QLatin1String("<no row>") && waited.elapsed() < 30000) {
      QThread::msleep(20);
      backend = watcher.Scalar(
          "SELECT pid FROM pg_stat_activity WHERE application_name = 'tessera-stalled' "
          "AND state = 'active' AND wait_event = 'PgSleep'");
    }
    ASSERT_NE(backend, QLatin1String("<no row>")) << "the export never waited on the server";
    const pid_t server = static_cast<pid_t>(backend.toInt());
    if (c.stopped) ASSERT_EQ(::kill(server, SIGSTOP), 0);
    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    const bool finished = process.waitForFinished(30000);
    const qint64 took = ending.elapsed();
    if (c.stopped) ::kill(server, SIGCONT);
    watcher.Scalar("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid = " +
                   backend.toStdString());
    ASSERT_TRUE(finished);
    // Far sooner than the server's sleep: the wait did not outlast the signal.
    EXPECT_LT(took, 10000);
    EXPECT_EQ(process.exitCode(), 143);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()), c.err);
    EXPECT_FALSE(QFile::exists(doc));
  }
}

}  // namespace
