// The export reads a row source and nothing else: records held in memory, described by
// fields that belong to no dataset, give the document the same records give when read
// from a table.
#include "ExportFixture.h"

#include "Exception.h"
#include "TRowSource.h"

#include <memory>
#include <vector>

using exportfixture::ExportTest;

namespace {

// Records in memory. Its fields have no dataset behind them: a value reached through a
// field rather than through Values would fail.
class TMemoryRows : public TRowSource {
public:
  TMemoryRows(const TDataSet& like, std::vector<std::vector<TFieldValue>> records)
      : m_records(std::move(records)) {
    for (const auto& field : like.Fields())
      m_fields.push_back(std::make_unique<TField>(nullptr, field->Index(), field->FieldName(),
                                                  field->DataType(), field->Size()));
  }

  bool Available() const override { return true; }
  void Open() override {
    ++opened;
    m_next = 0;
    m_current = -1;
  }
  bool Next() override {
    m_current = m_next < m_records.size() ? static_cast<qsizetype>(m_next++) : -1;
    return m_current >= 0;
  }
  std::span<const TFieldValue> Values() const override {
    if (m_current < 0) return {};
    return m_records[static_cast<size_t>(m_current)];
  }
  void Close() noexcept override { ++closed; }
  const TField* FindField(const QString& name) const override {
    for (const auto& field : m_fields)
      if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field.get();
    return nullptr;
  }

  const std::vector<std::unique_ptr<TField>>& Fields() const { return m_fields; }
  int opened = 0;
  int closed = 0;

private:
  std::vector<std::unique_ptr<TField>> m_fields;
  std::vector<std::vector<TFieldValue>> m_records;
  size_t m_next = 0;
  qsizetype m_current = -1;
};

class RowSourceTest : public ExportTest {
protected:
  void SetUp() override {
    ExportTest::SetUp();
    Sql("CREATE TABLE t (n INTEGER, name VARCHAR(10), price FLOAT);"
        "INSERT INTO t VALUES (1, 'a<b', 2.5); INSERT INTO t VALUES (2, NULL, NULL);"
        "INSERT INTO t VALUES (3, 'a&c', -1)");
    Open("t");
  }

  static std::vector<std::vector<TFieldValue>> Records() {
    return {
        {TFieldValue::FromInteger(1), TFieldValue::FromText("a<b"), TFieldValue::FromFloat(2.5)},
        {TFieldValue::FromInteger(2), TFieldValue(), TFieldValue()},
        {TFieldValue::FromInteger(3), TFieldValue::FromText("a&c"), TFieldValue::FromFloat(-1)},
    };
  }

  // The fixture's columns, on the memory source's fields.
  std::vector<THTMLExportColumn> ColumnsOn(const TMemoryRows& rows) const {
    std::vector<THTMLExportColumn> columns = Columns();
    for (THTMLExportColumn& column : columns)
      column.field = rows.Fields()[static_cast<size_t>(column.field->Index())].get();
    return columns;
  }
};

TEST_F(RowSourceTest, WritesTheDocumentOfRecordsThatNoDatasetHolds) {
  struct Case {
    const char* scenario;
    const char* breakText;
    THTMLBreakAction action;
    int sections;
  };
  const Case cases[] = {
      {"one section", "", baNone, 1},
      // Keys "a", "" and "a": read from the source's values through the field it names.
      {"sections with sums", "NAME,1,1", baSum, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    TGridLook look;
    look.SetHTMLBreak(QString::fromUtf8(c.breakText));
    look.SetHTMLBreakAction(c.action);
    Run(look, Columns(), OutPath("table.htm"));

    TMemoryRows rows(*m_table, Records());
    std::vector<bool> pointer;
    THTMLExport run(rows, look, ColumnsOn(rows), OutPath());
    run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
    run.Run();
    EXPECT_EQ(rows.opened, 1);
    EXPECT_EQ(rows.closed, 1);
    EXPECT_EQ(pointer, (std::vector<bool>{true, false}));

    const QStringList lines = Lines();
    EXPECT_EQ(lines, Lines(OutPath("table.htm")));
    EXPECT_EQ(lines.count("</TABLE><P>"), c.sections);
    // One cell per value: digits, the escaped text, the filler for a null.
    auto row = [](const char* n, const char* name, const char* price) {
      return QStringList{"<TR>",  "<TD ALIGN=\"RIGHT\">", n,     "</TD>", "<TD>", name,
                         "</TD>", "<TD ALIGN=\"RIGHT\">", price, "</TD>", "</TR>"};
    };
    if (c.sections == 1)
      EXPECT_EQ(Body(lines), row("1", "a&lt;b", "2.5") + row("2", "&nbsp; ", "&nbsp; ") +
                                 row("3", "a&amp;c", "-1"));
  }
}

// A run that fails before it reads (the document cannot be made) never opens the
// source; one that fails while reading closes it.
TEST_F(RowSourceTest, ClosesWhatItOpened) {
  const TGridLook look;
  {
    TMemoryRows rows(*m_table, Records());
    THTMLExport run(rows, look, ColumnsOn(rows), OutPath("nodir/x.htm"));
    EXPECT_THROW(run.Run(), Exception);
    EXPECT_EQ(rows.opened, 0);
    EXPECT_EQ(rows.closed, 0);
  }
  {
    // The price column read as a picture: its first value is no bitmap.
    TMemoryRows rows(*m_table, Records());
    std::vector<THTMLExportColumn> columns = ColumnsOn(rows);
    columns[2].kind = ckPicture;
    THTMLExport run(rows, look, columns, OutPath());
    try {
      run.Run();
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Where(), "In field \"price\" of record 1");
    }
    EXPECT_EQ(rows.opened, 1);
    EXPECT_EQ(rows.closed, 1);
  }
}

}  // namespace
