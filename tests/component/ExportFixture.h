#pragma once
// A small SQLite table, opened through the data layer, and an export run over it whose
// document is read back as lines.
#include "FieldText.h"
#include "TDataSet.h"
#include "TField.h"
#include "TTable.h"
#include "TDemoBitmap.h"
#include "THTMLExport.h"
#include "QStringPrinting.h"
#include "SqliteScript.h"
#include "TestApplication.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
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
      bitmap.SetPixel(x, y, ((0x80u + x) & 0xFF) << 16 | ((0x40u + (height - 1 - y)) & 0xFF) << 8 | 0x20u);
  return graphicHeader ? bitmap.BmpWithGraphicHeader() : bitmap.Bmp();
}

class ExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::TestApp();
    ASSERT_TRUE(m_dir.isValid());
    m_dbPath = m_dir.filePath(QStringLiteral("test.db"));
    m_savedCwd = QDir::currentPath();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override {
    m_table.reset();
    QDir::setCurrent(m_savedCwd);
  }

  // Runs SQL on the test database (statements separated by ";").
  void Sql(const std::string& script) { testsupport::RunSqlite(m_dbPath, script); }

  // Stores a blob into one row's column.
  void SetBlob(const char* table, const char* column, int rowid, const QByteArray& bytes) {
    testsupport::RunSqliteWithValue(
        m_dbPath, std::string("UPDATE ") + table + " SET " + column + "=?1 WHERE rowid=?2",
        bytes, rowid);
  }

  TTable& Open(const char* tableName) {
    m_table = std::make_unique<TTable>();
    m_table->SetDatabaseName(m_dbPath);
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
  std::vector<bool> Run(const THTMLExportSettings& settings,
                        std::vector<THTMLExportColumn> columns,
                        const QString& path = QString()) {
    std::vector<bool> pointer;
    THTMLExport run(*m_table, settings, std::move(columns), path.isEmpty() ? OutPath() : path);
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
  QString m_dbPath;
  QString m_savedCwd;
  std::unique_ptr<TTable> m_table;
};

}  // namespace exportfixture
