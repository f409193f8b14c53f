// A look alone (the command-line tool's) against the look of the program's grid: every
// setting reads back the same after the same assignments, and the document is the same.
#include "ExportFixture.h"

#include "Exception.h"
#include "TDataSource.h"
#include "TGridLookSettings.h"
#include "TMeasure.h"
#include "TDataSetRows.h"
#include "THTMLExport.h"
#include "TestApplication.h"
#include "tessera.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using ExportGridSettings = TGridLookSettings;

class GridLookTest : public exportfixture::ExportTest {
protected:
  // The document of the shown grid, after checking that the look alone writes the same.
  QByteArray BothDocuments();
  void SetUp() override {
    ExportTest::SetUp();
    Sql("CREATE TABLE t (name VARCHAR(10), n INTEGER, price FLOAT, day DATE, memo TEXT);"
        "INSERT INTO t VALUES ('a<b', 5, 1.25, '2024-02-29', 'x & y');"
        "INSERT INTO t VALUES ('a<b', 7, -3.5, NULL, NULL);"
        "INSERT INTO t VALUES ('c', NULL, 0, '1999-12-31', 'z')");
    TTable& table = Open("t");
    m_table = &table;
    m_source = std::make_unique<TDataSource>(&table);
    m_shown.SetDataSource(m_source.get());
    m_bare.Open(table);
  }

  // Every row's value on both grids, by name, where they differ.
  std::string Differences() const {
    std::string out;
    for (std::size_t i = 0; i < ExportGridSettings::All().size(); ++i) {
      const auto& bare = ExportGridSettings::All()[i];
      if (bare.Value(m_bare) != bare.Value(m_shown.Look()))
        out += std::string(bare.name) + ": " + bare.Text(m_bare).toStdString() + " against " +
               bare.Text(m_shown.Look()).toStdString() + "\n";
    }
    return out;
  }

  // Both grids take `text` for the setting `name`, by the lenient reader the inspector
  // uses, each through its own way of changing its look.
  void Assign(const char* name, const char* text) {
    const int row = ExportGridSettings::RowOf(name);
    const auto change = [&](TGridLook& look) {
      ExportGridSettings::All()[row].Assign(look, QString::fromUtf8(text));
    };
    m_bare.Change(change);
    m_shown.ChangeLook(change);
  }

  QByteArray Document(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no document>");
  }

  std::unique_ptr<TDataSource> m_source;
  const bool m_application = (testsupport::TestApp(), true);  // before the widget
  TTessera m_shown;
  TGridLook m_bare;
  TTable* m_table = nullptr;
};

// The tool's export of a look alone; false when nothing was written. System colours
// resolve through the look's measure, by the classic scheme without one.
bool Write(TDataSet& dataSet, const TGridLook& look) {
  const TColorToRGB toRGB = look.Measure() ? look.Measure()->Palette() : ClassicColorToRGB;
  TDataSetRows rows(dataSet);
  return THTMLExport::WriteDocument(
      rows, look, look.Columns(), toRGB, [](const QString&) {}, nullptr, -1);
}

QByteArray GridLookTest::BothDocuments() {
  m_shown.SetHTMLFileName(m_dir.filePath("shown.htm"));
  m_bare.SetHTMLFileName(m_dir.filePath("bare.htm"));
  EXPECT_TRUE(m_shown.GenerateHTML());
  EXPECT_TRUE(Write(*m_table, m_bare));
  const QByteArray shown = Document(m_dir.filePath("shown.htm"));
  EXPECT_EQ(Document(m_dir.filePath("bare.htm")).toStdString(), shown.toStdString());
  return shown;
}

// Each step is applied to both and read back from both, in order, so a limit that one
// grid applies and the other does not, or a setting that changes another, shows.
TEST_F(GridLookTest, EverySettingItTakesReadsBackAsOnTheProgramsGrid) {
  EXPECT_EQ(Differences(), "") << "after opening the table";
  const struct {
    const char* name;
    const char* text;
  } steps[] = {
      {"BorderStyle", "bsNone"},  {"CellStyle", "csRaised"},      {"Color", "clAqua"},
      {"Ctl3D", "False"},         {"FixedColor", "$123456"},      {"HTMLBorder", "99"},
      {"HTMLBorder", "-4"},       {"HTMLBreak", "name,1,1"},      {"HTMLBreakAction", "baSum"},
      {"HTMLCellPadding", "65"},  {"HTMLCellSpacing", "7"},       {"HTMLFileName", ""},
      {"HTMLFileName", "report"}, {"HTMLFileName", "a.htm"},      {"HTMLTableWidth", "20"},
      {"HTMLTableWidth", "500"},  {"HTMLRelativeWidth", "False"}, {"HTMLTableWidth", "50"},
      {"HTMLTableWidth", "5000"}, {"HTMLTitle", "T <i>1</i>"},    {"ShowImages", "False"},
      {"ShowMemoText", "False"},  {"HTMLRawValues", "True"},      {"ShowMemoText", "True"},
  };
  for (const auto& step : steps) {
    Assign(step.name, step.text);
    EXPECT_EQ(Differences(), "") << "after " << step.name << "=" << step.text;
  }
}

TEST_F(GridLookTest, ItWritesTheProgramGridsDocument) {
  const struct {
    const char* name;
    const char* text;
  } settings[] = {{"Color", "clAqua"}, {"HTMLBreak", "name"},          {"HTMLBreakAction", "baSum"},
                  {"HTMLTitle", "T"},  {"HTMLRelativeWidth", "False"}, {"HTMLTableWidth", "640"},
                  {"HTMLBorder", "2"}};
  for (const auto& s : settings) Assign(s.name, s.text);
  TFont font;
  font.SetColor(clRed);
  font.SetName("Arial");
  font.SetStyle(fsBold);
  const int widths[] = {80, 40, 60, 90, 120};
  for (TDBGridColumns* columns : {&m_bare.Columns(), &m_shown.Columns()}) {
    for (int i = 0; i < 5; ++i) columns->Items(i)->SetWidth(widths[i]);
    columns->Items(0)->Title()->SetColor(clYellow);
    columns->Items(2)->SetAlignment(taCenter);
    columns->Items(1)->SetFont(font);
  }

  const QByteArray shown = BothDocuments();
  EXPECT_TRUE(shown.contains("BGCOLOR=\"#00FFFF\"")) << "the settings reached the document";
}

// Handed the program's measure, a look alone sizes its rows and default widths and
// resolves its system colours as the program's grid does: the same settings after every
// step, and the same document, widths left to the fonts.
TEST_F(GridLookTest, MeasuredItFollowsTheProgramsGridAndWritesItsDocument) {
  m_bare.SetMeasure(&m_shown.Measure());
  const struct {
    const char* name;
    const char* text;
  } steps[] = {
      {"Font", "Arial,30,[],clBlack"},
      {"Font", "Arial,6,[fsBold],clBlack"},
      {"TitleFont", "Arial,20,[],clRed"},
      {"CellSpacing", "3"},
      {"Font", "Arial,7,[],clBlack"},
      {"DefaultRowHeight", "12"},
      {"CellSpacing", "40"},
      {"Font", "Times,16,[fsItalic],clBlack"},
      {"HTMLRelativeWidth", "False"},
      {"HTMLTableWidth", "2000"},
      {"Color", "clInfoBk"},
      {"FixedColor", "clHighlight"},
  };
  for (const auto& step : steps) {
    Assign(step.name, step.text);
    EXPECT_EQ(Differences(), "") << "after " << step.name << "=" << step.text;
  }
  TFont font;
  font.SetName("Courier");
  font.SetHeight(-25);
  for (TDBGridColumns* columns : {&m_bare.Columns(), &m_shown.Columns()}) {
    columns->Items(0)->Title()->SetCaption("A caption wider than its digits");
    columns->Items(1)->SetFont(font);  // clWindowText, a system colour
    columns->Items(2)->Title()->SetFont(font);
    columns->Items(3)->SetColor(clBtnFace);
  }
  EXPECT_EQ(Differences(), "") << "after the columns' changes";
  const QByteArray shown = BothDocuments();
  EXPECT_TRUE(shown.contains("<TH WIDTH=\"")) << "widths in pixels";
}

TEST_F(GridLookTest, ADefaultWidthIsRefusedNotGuessed) {
  try {
    (void)m_bare.Columns().Items(1)->Width();
    FAIL() << "a width measured in no font";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "The width of column 'n' is measured in a font, which an export "
              "without a grid does not load");
  }
}

TEST_F(GridLookTest, WithoutAnOpenTableNothingIsWritten) {
  TGridLook closed;
  closed.SetHTMLFileName(m_dir.filePath("none.htm"));
  TTable table;
  EXPECT_FALSE(Write(table, closed));
  EXPECT_FALSE(QFile::exists(m_dir.filePath("none.htm")));
}

}  // namespace
