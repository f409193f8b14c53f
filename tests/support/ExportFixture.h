#pragma once
// A small table, opened through the data layer, and an export run over it whose
// document is read back as lines. The table lives in a SQLite file, or for
// ExportDriverTest in either driver's database: a SQLite file or a scratch schema on the
// throwaway PostgreSQL server, reached through an alias. The same statements make it in
// both, so the same document must come out of both.
#include "FieldText.h"
#include "TDataSet.h"
#include "TDataSetRows.h"
#include "TField.h"
#include "TTable.h"
#include "TDemoBitmap.h"
#include "THTMLExport.h"
#include "QStringPrinting.h"
#include "SqliteScript.h"
#include "PgTestServer.h"
#include "TestDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace exportfixture {

// A 24-bit Windows BMP of the given size, each pixel's colour from its place,
// optionally behind the 8-byte graphic header some databases store pictures with.
inline QByteArray MakeBmp(int width, int height, bool graphicHeader = false) {
  TDemoBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(
          x, y, ((0x80u + x) & 0xFF) << 16 | ((0x40u + (height - 1 - y)) & 0xFF) << 8 | 0x20u);
  return graphicHeader ? bitmap.BmpWithGraphicHeader() : bitmap.Bmp();
}

class ExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_db = std::make_unique<TestDatabase>();
    m_savedCwd = QDir::currentPath();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    m_table.reset();
    m_db.reset();
    QDir::setCurrent(m_savedCwd);
  }

  // From here on the test's tables are made in, and opened from, a scratch schema on
  // the PostgreSQL test server (skips the test when the server programs are absent).
  void UsePostgres() {
    TESSERA_REQUIRE_PG_SERVER();
    m_db = std::make_unique<TestDatabase>(
        QStringLiteral("CREATE DOMAIN datetime AS timestamp; CREATE DOMAIN memo AS text;"
                       "CREATE DOMAIN graphic AS bytea; CREATE DOMAIN blob AS bytea;"
                       "CREATE DOMAIN bytes AS bytea"),
        TestDriver::Postgres);
  }

  // Runs SQL on the test database (statements separated by ";"). For both drivers it
  // keeps to what both take: the SQLite declared types DATETIME, MEMO, GRAPHIC, BLOB and
  // BYTES (without a size) are domains in the PostgreSQL schema, Booleans are TRUE and
  // FALSE, and no blob or escape literals (Insert binds those).
  void Sql(const std::string& script) { m_db->Exec(QString::fromStdString(script)); }

  // Adds a row whose values are bound, one per column in order: a null QVariant is
  // null, a QByteArray a blob, a bool a Boolean, numbers and strings as themselves.
  void Insert(const char* table, const std::vector<QVariant>& values) {
    m_db->Insert(table, values);
  }

  // Stores a blob into one row's column (SQLite only: rows are found by rowid).
  void SetBlob(const char* table, const char* column, int rowid, const QByteArray& bytes) {
    testsupport::RunSqliteWithValue(
        m_db->Path(), std::string("UPDATE ") + table + " SET " + column + "=?1 WHERE rowid=?2",
        bytes, rowid);
  }

  TTable& Open(const char* tableName) {
    m_table = std::make_unique<TTable>();
    m_table->SetDatabaseName(m_db->Path());
    m_table->SetTableName(QString::fromUtf8(tableName));
    m_table->Open();
    return *m_table;
  }

  // One column per field, captioned with the field name, all of width 64.
  std::vector<THTMLExportColumn> Columns() const {
    std::vector<THTMLExportColumn> columns;
    for (const auto& field : m_table->Fields()) {
      THTMLExportColumn c;
      c.field = field.get();
      c.kind = CellKindOf(field->DataType());
      c.width = 64;
      c.alignment = FieldText::Alignment(*field);
      c.titleCaption = field->FieldName();
      columns.push_back(c);
    }
    return columns;
  }

  QString OutPath(const char* name = "out.htm") const {
    return m_dir.filePath(QString::fromUtf8(name));
  }

  // Runs an export to OutPath() and gives the pointer calls seen.
  std::vector<bool> Run(const TGridLook& settings, std::vector<THTMLExportColumn> columns,
                        const QString& path = QString()) {
    std::vector<bool> pointer;
    TDataSetRows rows(*m_table);
    THTMLExport run(rows, settings, std::move(columns), path.isEmpty() ? OutPath() : path);
    run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
    run.Run();
    return pointer;
  }

  // The document's lines; every line must end in CR LF.
  QStringList Lines(const QString& path = QString()) const {
    QFile file(path.isEmpty() ? OutPath() : path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
    QByteArray all = file.readAll();
    EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n")) << "last line without CR LF";
    if (all.endsWith("\r\n")) all.chop(2);
    QStringList lines;
    for (const QByteArray& line : all.split('\n')) {
      QByteArray l = line;
      if (l.endsWith('\r')) l.chop(1);
      lines << QString::fromUtf8(l);
    }
    return lines;
  }

  // The lines between the header row's end and the table end (the data rows).
  static QStringList Body(const QStringList& lines) {
    const qsizetype start = lines.indexOf(QStringLiteral("</TR>")) + 1;
    const qsizetype end = lines.lastIndexOf(QStringLiteral("</TABLE><P>"));
    return lines.mid(start, end - start);
  }

  QTemporaryDir m_dir;
  std::unique_ptr<TestDatabase> m_db;
  QString m_savedCwd;
  std::unique_ptr<TTable> m_table;
};

// An export test that runs once per driver, its table made by the same statements.
class ExportDriverTest : public ExportTest, public ::testing::WithParamInterface<TestDriver> {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    if (GetParam() == TestDriver::Postgres) UsePostgres();
  }
};

}  // namespace exportfixture
