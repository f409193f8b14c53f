/*
 * Checks the HTML that a grid export writes, by running it on small real databases and comparing
 * the document line by line. A test makes a table with Sql and Insert, opens it, adjusts the
 * columns and a TGridLook, runs the export and reads the result back. That order matters, because
 * the open dataset feeds both the column list and the run. Several failure tests build THTMLExport
 * themselves, to watch the busy pointer or redirect the document while they catch the error.
 * Beside the markup, the tests check side effects: which files appear, which stay as they were and
 * where the dataset stands afterwards. The colour and path tests call static functions and need no
 * database.
 */
#include "ExportFixture.h"

#include "Exception.h"
#include "ExportDocument.h"
#include "TColor.h"
#include "TFont.h"
#include "THTMLText.h"

#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

using exportfixture::ExportDriverTest;
using exportfixture::ExportTest;
using exportfixture::MakeBmp;
using testsupport::DocumentHead;
using testsupport::TableLine;

namespace {

// The name is read as UTF-8. In these tests a column left without such a font has no FONT lines in
// its cells, so setting one here also moves the cell's content one line down in the expected
// output.
TFont MakeFont(const char* name, int size, TFontStyles style, TColor color) {
  TFont font;
  font.SetName(QString::fromUtf8(name));
  font.SetSize(size);
  font.SetStyle(style);
  font.SetColor(color);
  return font;
}

// One entry stands for one line of the document. Adjacent string literals join in C++, so a comma
// forgotten between two entries merges them into one expected line without any message from the
// compiler.
QStringList L(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* l : lines) out << QString::fromUtf8(l);
  return out;
}

// --- colours --------------------------------------------------------------------

TEST(HTMLColorText, SystemColoursGoThroughTheResolverFixedColoursDoNot) {
  // The low byte of a TColor is red, so 0x563412 must come out as 123456. The second value catches
  // whatever else reaches the resolver: clInfoBk does and gives ABCDEF, while clRed, clNavy and
  // clWhite would give the same if they were sent through it by mistake.
  const TColorToRGB pinned = [](TColor color) -> TColor {
    return color == clBtnFace ? 0x563412 : 0xEFCDAB;
  };
  EXPECT_EQ(THTMLExport::HTMLColorText(clBtnFace, pinned), QByteArray("123456"));
  EXPECT_EQ(THTMLExport::HTMLColorText(clInfoBk, pinned), QByteArray("ABCDEF"));
  EXPECT_EQ(THTMLExport::HTMLColorText(clRed, pinned), QByteArray("FF0000"));
  EXPECT_EQ(THTMLExport::HTMLColorText(clNavy, pinned), QByteArray("000080"));
  EXPECT_EQ(THTMLExport::HTMLColorText(clWhite, pinned), QByteArray("FFFFFF"));
  // A run left to its settings' default resolves by the classic scheme.
  EXPECT_EQ(THTMLExport::HTMLColorText(clBtnFace, ClassicColorToRGB), QByteArray("C0C0C0"));
  EXPECT_EQ(THTMLExport::HTMLColorText(clInfoBk, ClassicColorToRGB), QByteArray("FFFFE1"));
}

// --- document frame, table element, header row ------------------------------------

TEST_P(ExportDriverTest, EmptyDatasetWritesTheWholeFrame) {
  Sql("CREATE TABLE t (a INTEGER, b VARCHAR(10), c FLOAT)");
  Open("t");
  TGridLook s;
  const auto pointer = Run(s, Columns());
  // Three columns of equal width share 100%: the first two get 100 / 3 rounded to 33 and the last
  // takes the rest, 100 - 33 - 33 = 34. The number columns are aligned right by their kind; the
  // text column has no ALIGN at all.
  EXPECT_EQ(
      Lines(),
      DocumentHead() +
          L({"<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"3\">",
             "<TR>", "<TH WIDTH=\"33%\" ALIGN=\"RIGHT\">", "a", "</TH>", "<TH WIDTH=\"33%\">", "b",
             "</TH>", "<TH WIDTH=\"34%\" ALIGN=\"RIGHT\">", "c", "</TH>", "</TR>", "</TABLE><P>",
             "</BODY>", "</HTML>"}));
  // The busy pointer is switched on once and off once, in that order, even when there is no record
  // to write.
  EXPECT_EQ(pointer, (std::vector<bool>{true, false}));
}

// With no record at all, both sum cells are empty, the integer one too. That differs from a
// section whose records add up to zero or hold nulls, where the integer sum is written as 0.
TEST_P(ExportDriverTest, EmptyDatasetUnderSumGivesAnEmptySumRow) {
  Sql("CREATE TABLE t (a INTEGER, c FLOAT)");
  Open("t");
  TGridLook s;
  s.SetHTMLBreakAction(baSum);
  s.SetHTMLTitle("T<b>x</b>");
  // The comma operator lets the export finish before Lines reads the document, and drops the value
  // that Run returns.
  const QStringList lines = Lines((Run(s, Columns()), QString()));
  EXPECT_EQ(lines.mid(0, TableLine()), DocumentHead("T<b>x</b>")) << "the title as given";
  EXPECT_EQ(Body(lines), L({"<TR>", "<TD ALIGN=\"RIGHT\">", "", "</TD>", "<TD ALIGN=\"RIGHT\">", "",
                            "</TD>", "</TR>"}));
}

TEST_F(ExportTest, TableElementAttributes) {
  Sql("CREATE TABLE t (a VARCHAR(5), b VARCHAR(5), c VARCHAR(5))");
  Open("t");
  // The fields follow the order of the attributes in the TABLE element; the colour decides whether
  // a BGCOLOR attribute is added at the end.
  struct Case {
    const char* scenario;
    int width;
    bool relative;
    int border, spacing, padding;
    TColor color;
    const char* line;
  };
  // A grid coloured clBtnFace gets no BGCOLOR. The comparison is made on the colour constant and
  // not on what it resolves to: clSilver is C0C0C0, the same as clBtnFace in the classic scheme,
  // and is still written.
  const Case cases[] = {
      {"new grid", 100, true, 1, 0, 0, clBtnFace,
       "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"3\">"},
      {"white grid", 100, true, 1, 0, 0, clWhite,
       "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"3\" "
       "BGCOLOR=\"#FFFFFF\">"},
      {"the face's RGB value is not clBtnFace", 100, true, 1, 0, 0, clSilver,
       "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"3\" "
       "BGCOLOR=\"#C0C0C0\">"},
      {"pixels, box settings", 640, false, 2, 3, 4, clBtnFace,
       "<TABLE WIDTH=\"640\" BORDER=\"2\" CELLSPACING=\"3\" CELLPADDING=\"4\" COLS=\"3\">"},
  };
  for (const auto& c : cases) {
    TGridLook s;
    s.SetHTMLRelativeWidth(c.relative);
    s.SetHTMLTableWidth(c.width);
    s.SetHTMLBorder(c.border);
    s.SetHTMLCellSpacing(c.spacing);
    s.SetHTMLCellPadding(c.padding);
    s.SetColor(c.color);
    Run(s, Columns());
    EXPECT_EQ(Lines().value(TableLine()), QString::fromUtf8(c.line)) << c.scenario;
  }
}

TEST_F(ExportTest, HeaderCellsCarryWidthsColourAlignmentAndFont) {
  Sql("CREATE TABLE t (a VARCHAR(5), b INTEGER, c VARCHAR(5))");
  Open("t");
  auto columns = Columns();
  // The widths add up to 512 and the table is 300 pixels wide. 64 * 300 / 512 = 37.5 gives 38 for
  // the first two columns, and the last takes the rest, 300 - 38 - 38 = 224.
  columns[0].width = 64;
  columns[1].width = 64;
  columns[2].width = 384;
  columns[0].titleColor = clRed;
  columns[0].titleFont = MakeFont("Arial", 10, fsBold | fsUnderline, clRed);
  columns[1].alignment = taRightJustify;  // the title's own alignment plays no part
  columns[2].alignment = taCenter;
  columns[2].titleCaption = "";
  // Strikeout is set here although the expected caption has no tag for it: only underline, italic
  // and bold reach the markup.
  columns[2].titleFont =
      MakeFont("Times", 12, fsBold | fsItalic | fsUnderline | fsStrikeOut, clNavy);
  TGridLook s;
  s.SetHTMLRelativeWidth(false);
  s.SetHTMLTableWidth(300);
  Run(s, columns);
  const QStringList lines = Lines();
  // The expected list has 18 lines and 19 are asked for, so a stray line after </HTML> would fail
  // the test. Point sizes 10 and 12 become SIZE 3 and 5. In a header the tags nest as U, I, B, and
  // they are written even around an empty caption, unlike in a data cell, where an empty value
  // loses its font.
  EXPECT_EQ(lines.mid(TableLine() + 1, 19),
            L({"<TR>", "<TH WIDTH=\"38\" BGCOLOR=\"#FF0000\">",
               "<FONT COLOR=\"#FF0000\" SIZE=\"3\" FACE=\"Arial\">", "<U><B>a</B></U>", "</FONT>",
               "</TH>", "<TH WIDTH=\"38\" ALIGN=\"RIGHT\">", "b", "</TH>",
               "<TH WIDTH=\"224\" ALIGN=\"CENTER\">",
               "<FONT COLOR=\"#000080\" SIZE=\"5\" FACE=\"Times\">", "<U><I><B></B></I></U>",
               "</FONT>", "</TH>", "</TR>", "</TABLE><P>", "</BODY>", "</HTML>"}));
}

TEST_F(ExportTest, RelativeWidthsAndNarrowColumns) {
  Sql("CREATE TABLE t (a VARCHAR(5), b VARCHAR(5), c VARCHAR(5))");
  Open("t");
  struct Case {
    const char* scenario;
    std::vector<int> widths;
    int tableWidth;
    bool relative;
    const char* cols;
    std::vector<const char*> thLines;
  };
  // In the relative case 64 of 512 is 12.5%, written as 12, while the 37.5 of the header test
  // becomes 38: a half goes to the even neighbour. The last column takes the rest, 100 - 12 - 12 =
  // 76. In the pixel cases the column that comes to 2 pixels is left out and not counted in COLS.
  // When it is the first, the other column takes the full 100; when it is the last, nobody takes
  // over its 2 pixels and the first stays at 98.
  const Case cases[] = {
      {"relative 64/64/384",
       {64, 64, 384},
       100,
       true,
       "COLS=\"3\"",
       {"<TH WIDTH=\"12%\">", "<TH WIDTH=\"12%\">", "<TH WIDTH=\"76%\">"}},
      {"pixels W=100, first narrow", {2, 98, 0}, 100, false, "COLS=\"1\"", {"<TH WIDTH=\"100\">"}},
      {"pixels W=100, last narrow", {98, 2, 0}, 100, false, "COLS=\"1\"", {"<TH WIDTH=\"98\">"}},
  };
  for (const auto& c : cases) {
    auto columns = Columns();
    // Three fields; a width of 0 drops a column from the run's column list.
    std::vector<THTMLExportColumn> used;
    for (size_t i = 0; i < 3; ++i)
      if (c.widths[i] > 0) {
        columns[i].width = c.widths[i];
        used.push_back(columns[i]);
      }
    TGridLook s;
    s.SetHTMLRelativeWidth(c.relative);
    s.SetHTMLTableWidth(c.tableWidth);
    Run(s, used);
    const QStringList lines = Lines();
    // COLS ends the element here because the grid keeps its default colour; with another colour
    // BGCOLOR would follow it and this check would not match.
    EXPECT_TRUE(lines.value(TableLine()).endsWith(QString::fromUtf8(c.cols) + ">")) << c.scenario;
    // Header cells are picked out of the whole document by their opening tag, so a column that
    // should have been left out would show up as an extra entry.
    QStringList th;
    for (const QString& l : lines)
      if (l.startsWith("<TH")) th << l;
    QStringList expected;
    for (const char* l : c.thLines) expected << QString::fromUtf8(l);
    EXPECT_EQ(th, expected) << c.scenario;
  }
}

TEST_P(ExportDriverTest, NarrowColumnsHaveNoDataOrSumCells) {
  Sql("CREATE TABLE t (a INTEGER, b INTEGER); INSERT INTO t VALUES (1, 2)");
  Open("t");
  auto columns = Columns();
  // The table width stays at its default of 100 and counts as pixels below, so this column comes
  // to 2 pixels and is left out. The second column holds 2 in its only record, which makes its
  // data cell and its sum cell read the same.
  columns[0].width = 2;
  columns[1].width = 98;
  TGridLook s;
  s.SetHTMLRelativeWidth(false);
  s.SetHTMLBreakAction(baSum);
  Run(s, columns);
  EXPECT_EQ(Body(Lines()), L({"<TR>", "<TD ALIGN=\"RIGHT\">", "2", "</TD>", "</TR>", "<TR>",
                              "<TD ALIGN=\"RIGHT\">", "2", "</TD>", "</TR>"}));
}

TEST_F(ExportTest, NoColumns) {
  Sql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1)");
  Open("t");
  Run(TGridLook{}, {});
  // Without columns the rows are still written: one empty TR pair for the header and one for the
  // single record.
  EXPECT_EQ(Lines().mid(TableLine()),
            L({"<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"0\" CELLPADDING=\"0\" COLS=\"0\">",
               "<TR>", "</TR>", "<TR>", "</TR>", "</TABLE><P>", "</BODY>", "</HTML>"}));
}

// --- cell contents ---------------------------------------------------------------

TEST_P(ExportDriverTest, ContentByKind) {
  Sql("CREATE TABLE t (i INTEGER, f FLOAT, m MONEY, d DATE, dt DATETIME, s VARCHAR(20),"
      " b BOOLEAN, x BYTES, memo MEMO)");
  Insert("t", {42, 2.5, 1234.5, "2024-03-05", "2024-03-05 13:04:05", "a&b <i>", true,
               QByteArray(1, '\0'), "line1\r\nline2"});
  // A default QVariant stands for null, so this record is null in all nine columns.
  Insert("t", std::vector<QVariant>(9));
  Insert("t",
         {-7, 1234567.125, -5, "1999-12-31", "2000-01-01 00:00:00", "", false, QVariant(), ""});
  Open("t");
  TGridLook s;
  Run(s, Columns());
  QStringList cells;  // the content lines of all data cells, row by row
  const QStringList body = Body(Lines());
  // No column has a font here, so the line after the TD tag is the content. A memo that spans
  // lines gives only its first line to this list, which is why its second line is checked on its
  // own below.
  for (qsizetype i = 0; i < body.size(); ++i)
    if (body[i].startsWith("<TD")) cells << body[i + 1];
  EXPECT_EQ(cells.mid(0, 9), L({"42", "2.5", "$1,234.50", "3/5/2024", "3/5/2024 1:04:05 PM",
                                "a&amp;b &lt;i&gt;", "True", "(Bytes)", "line1"}))
      << "first row";
  EXPECT_EQ(body.mid(body.indexOf("line1"), 3), L({"line1", "line2", "</TD>"}))
      << "the memo's CR LF goes into the document as it is";
  QStringList rows = cells.mid(9);
  EXPECT_EQ(rows.mid(0, 9), QStringList(9, "&nbsp; ")) << "nulls of every kind";
  // An empty string and an empty memo get the same filler as a null. A date and time at midnight
  // shows the date alone, and a negative money value stands in parentheses. The filler ends with a
  // blank that belongs to the expected text.
  EXPECT_EQ(rows.mid(9, 9), L({"-7", "1234567.125", "($5.00)", "12/31/1999", "1/1/2000", "&nbsp; ",
                               "False", "&nbsp; ", "&nbsp; "}));
}

TEST_P(ExportDriverTest, DisplayFormatsCurrencyFlagAndDisplayValues) {
  Sql("CREATE TABLE t (f FLOAT, c MONEY, n NUMERIC(10,2), d DATETIME, b BOOLEAN, i INTEGER);"
      "INSERT INTO t VALUES (1234.5, 3, 0.125, '2024-03-05 13:04:05', TRUE, 1234);"
      "INSERT INTO t VALUES (NULL, NULL, NULL, NULL, FALSE, NULL)");
  TTable& table = Open("t");
  table.FindField("f")->SetDisplayFormat("#,##0.00");
  table.FindField("c")->SetCurrency(false);  // the pattern applies once the flag is off
  table.FindField("c")->SetDisplayFormat("0.0");
  table.FindField("n")->SetCurrency(true);  // any decimal type may be currency
  table.FindField("d")->SetDisplayFormat("yyyy-mm-dd hh:nn");
  table.FindField("b")->SetDisplayValues("Yes;No");
  table.FindField("i")->SetDisplayFormat("0.00");  // not applied to integers
  Run(TGridLook{}, Columns());
  QStringList cells;
  const QStringList body = Body(Lines());
  for (qsizetype i = 0; i < body.size(); ++i)
    if (body[i].startsWith("<TD")) cells << body[i + 1];
  // The currency format rounds a half away from zero, so 0.125 gives $0.13. The boolean in the
  // second record is FALSE and not null, which is why "No" stands among the fillers.
  EXPECT_EQ(cells, L({"1,234.50", "3.0", "$0.13", "2024-03-05 13:04", "Yes", "1234", "&nbsp; ",
                      "&nbsp; ", "&nbsp; ", "&nbsp; ", "No", "&nbsp; "}))
      << "a null is empty whatever the pattern";
}

TEST_P(ExportDriverTest, MemoAndPictureCellsFollowTheirFlags) {
  Sql("CREATE TABLE t (memo MEMO, pic GRAPHIC)");
  Insert("t", {"text", MakeBmp(4, 4)});
  Open("t");
  TGridLook s;
  s.SetShowMemoText(false);
  s.SetShowImages(false);
  Run(s, Columns());
  // With both flags off, the cells look like nulls although the record holds a text and a picture.
  // The picture must not be written as a file either, which the next check covers.
  EXPECT_EQ(Body(Lines()),
            L({"<TR>", "<TD>", "&nbsp; ", "</TD>", "<TD>", "&nbsp; ", "</TD>", "</TR>"}));
  EXPECT_FALSE(QFile::exists(m_dir.filePath("out_0.bmp")));
}

TEST_P(ExportDriverTest, ColumnFontAndColourInDataCells) {
  Sql("CREATE TABLE t (i INTEGER, s VARCHAR(5)); INSERT INTO t VALUES (42, '')");
  Open("t");
  auto columns = Columns();
  columns[0].alignment = taRightJustify;
  columns[0].font = MakeFont("MS Sans Serif", 8, fsBold | fsItalic | fsUnderline, clBlack);
  columns[1].color = clNavy;
  columns[1].font = MakeFont("Arial", 10, fsBold, clRed);
  Run(TGridLook{}, columns);
  // In a data cell the tags nest as I, B, U, while a header uses U, I, B. Point size 8 becomes
  // SIZE 1. The second cell keeps its background colour although its empty value drops the font.
  EXPECT_EQ(Body(Lines()), L({"<TR>", "<TD ALIGN=\"RIGHT\">",
                              "<FONT COLOR=\"#000000\" SIZE=\"1\" FACE=\"MS Sans Serif\">",
                              "<I><B><U>42</U></B></I>", "</FONT>", "</TD>",
                              "<TD BGCOLOR=\"#000080\">", "&nbsp; ", "</TD>", "</TR>"}))
      << "the filler gets no FONT lines";
}

// Values are escaped wherever a kind writes them, through patterns and DisplayValues
// too, and in sum cells; the title and a caption the user set are not, and a font name
// is an attribute value, always escaped. HTMLRawValues writes the values as stored.
TEST_P(ExportDriverTest, ValuesAreEscapedUnlessRaw) {
  Sql("CREATE TABLE t (s VARCHAR(40), memo MEMO, f FLOAT, d DATETIME, b BOOLEAN, i INTEGER)");
  Insert("t", {"Widget <none>", "a<b\r\n\"c\" & d", 1.5, "2024-03-05 13:04:05", true, 7});
  Insert("t", {"</TD></TR></TABLE><!--", "&lt;", 2, QVariant(), false, 8});
  TTable& table = Open("t");
  // Parts in single quotes are literal text of the pattern, so the angle brackets enter the cell
  // through the format and not through the stored value. They have to be escaped all the same.
  table.FindField("f")->SetDisplayFormat("'<'0.0'>'");
  table.FindField("d")->SetDisplayFormat("'<b>'yyyy");
  table.FindField("b")->SetDisplayValues("<yes>;<no>");
  auto columns = Columns();
  columns[0].titleCaption = "<i>S</i>";
  // This flag marks the caption as set by the user, which keeps its tags in the output. Without it
  // the caption counts as the field's name and is escaped.
  columns[0].titleCaptionOwn = true;
  columns[0].titleFont = MakeFont("A&B", 10, {}, clBlack);
  TGridLook s;
  s.SetHTMLTitle("<b>T</b>");
  s.SetHTMLBreakAction(baSum);
  struct Case {
    const char* scenario;
    bool raw;
    QStringList cells;
  };
  // The lists run row by row: seven entries for the first record, whose memo has two lines, six
  // for the second and six for the sum row. The sums are 1.5 + 2 = 3.5, sent through the field's
  // pattern and escaped like a value, and 7 + 8 = 15. A stored "&lt;" becomes "&amp;lt;" when
  // escaped, so that a browser shows the text as it is stored.
  const Case cases[] = {
      {"escaped",
       false,
       {"Widget &lt;none&gt;", "a&lt;b", "&quot;c&quot; &amp; d", "&lt;1.5&gt;", "&lt;b&gt;2024",
        "&lt;yes&gt;", "7", "&lt;/TD&gt;&lt;/TR&gt;&lt;/TABLE&gt;&lt;!--", "&amp;lt;",
        "&lt;2.0&gt;", "&nbsp; ", "&lt;no&gt;", "8", "", "", "&lt;3.5&gt;", "", "", "15"}},
      {"raw",
       true,
       {"Widget <none>", "a<b", "\"c\" & d", "<1.5>", "<b>2024", "<yes>", "7",
        "</TD></TR></TABLE><!--", "&lt;", "<2.0>", "&nbsp; ", "<no>", "8", "", "", "<3.5>", "", "",
        "15"}},
  };
  for (const Case& c : cases) {
    s.SetHTMLRawValues(c.raw);
    Run(s, columns);
    const QStringList lines = Lines();
    EXPECT_EQ(lines.mid(0, TableLine()), DocumentHead("<b>T</b>")) << c.scenario;
    // Six equal columns give 100 / 6, rounded to 17%. These lines are the same in both cases,
    // since HTMLRawValues changes neither the user's caption nor the escaping of the font name.
    EXPECT_EQ(lines.mid(TableLine() + 1, 5),
              L({"<TR>", "<TH WIDTH=\"17%\">",
                 "<FONT COLOR=\"#000000\" SIZE=\"3\" FACE=\"A&amp;B\">", "<i>S</i>", "</FONT>"}))
        << c.scenario << ": the caption as given, the font name escaped";
    // Every cell's first content line (a memo's second line follows its first).
    QStringList cells;
    const QStringList body = Body(lines);
    for (qsizetype i = 0; i < body.size(); ++i) {
      if (!body[i].startsWith("<TD")) continue;
      // A cell with a font has its FONT line between the TD tag and the content, which moves the
      // content down by one.
      const qsizetype content = body[i + 1].startsWith("<FONT") ? i + 2 : i + 1;
      cells << body[content];
      // Both spellings of the memo's first line are looked for, the escaped and the raw one, so
      // that the same loop serves both cases.
      if (body[content] == "a&lt;b" || body[content] == "a<b") cells << body[content + 1];
    }
    EXPECT_EQ(cells, c.cells) << c.scenario;
  }
}

// Names from the database are text: a caption that follows the field's name is escaped
// (raw only with HTMLRawValues), and a font name can never end its FACE attribute, in
// data and header cells alike.
TEST_P(ExportDriverTest, NamesFromTheDatabaseAreText) {
  // A doubled quote inside a quoted SQL name stands for one quote, so the second field is named
  // a"b&c.
  Sql("CREATE TABLE t (\"<img src=x onerror=alert(1)>\" VARCHAR(10), \"a\"\"b&c\" INTEGER)");
  Insert("t", {"v", 1});
  Open("t");
  auto columns = Columns();
  const TFont hostile = MakeFont("x\"><svg onload=alert(1)>", 10, {}, clBlack);
  // One font goes to a data cell of the first column and to the header cell of the second, so that
  // both places that write a FACE attribute are covered. The captions are left alone and therefore
  // follow the field names.
  columns[0].font = hostile;
  columns[1].titleFont = hostile;
  // This line is expected in the raw case as well: the quote in the font name has to become an
  // entity there too, or it would end the attribute early.
  const char* face =
      "<FONT COLOR=\"#000000\" SIZE=\"3\" FACE=\"x&quot;&gt;&lt;svg onload=alert(1)&gt;\">";
  struct Case {
    bool raw;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {false, "&lt;img src=x onerror=alert(1)&gt;", "a&quot;b&amp;c"},
      {true, "<img src=x onerror=alert(1)>", "a\"b&c"},
  };
  // Only the captions differ between the two cases. The comparison runs from the header row to the
  // end of the document, so anything extra between or after the cells fails it.
  for (const Case& c : cases) {
    TGridLook s;
    s.SetHTMLRawValues(c.raw);
    Run(s, columns);
    EXPECT_EQ(Lines().mid(TableLine() + 1), L({"<TR>",
                                               "<TH WIDTH=\"50%\">",
                                               c.first,
                                               "</TH>",
                                               "<TH WIDTH=\"50%\" ALIGN=\"RIGHT\">",
                                               face,
                                               c.second,
                                               "</FONT>",
                                               "</TH>",
                                               "</TR>",
                                               "<TR>",
                                               "<TD>",
                                               face,
                                               "v",
                                               "</FONT>",
                                               "</TD>",
                                               "<TD ALIGN=\"RIGHT\">",
                                               "1",
                                               "</TD>",
                                               "</TR>",
                                               "</TABLE><P>",
                                               "</BODY>",
                                               "</HTML>"}))
        << (c.raw ? "raw" : "escaped");
  }
}

// A number's cell is looked at for bytes to escape only when its column's texts may
// hold one; what a number column holds as text (SQLite keeps any) is escaped like any
// text.
TEST_F(ExportTest, NumberColumnsHoldingTextAreEscaped) {
  Sql("CREATE TABLE t (i INTEGER, b BOOLEAN, f FLOAT, d DATETIME)");
  // The integer and the boolean column get texts that cannot be read as their kinds; they are
  // shown as stored and escaped. The second record holds proper values in the same columns and
  // gives the usual "3" and "True".
  Insert("t", {"1<2", "<t>", 2.5, "2024-03-05 13:04:05"});
  Insert("t", {3, 1, 0.5, "2024-03-05 00:00:00"});
  TTable& table = Open("t");
  // The patterns bring in the bytes to escape, a quote and an ampersand, although the stored
  // values are plain numbers and dates. The second pattern also asks for the time, so midnight
  // appears as 00:00 instead of being dropped as in the default format.
  table.FindField("f")->SetDisplayFormat("0.0'\"'");
  table.FindField("d")->SetDisplayFormat("d/m 'h&m' hh:nn");
  Run(TGridLook{}, Columns());
  QStringList cells;
  const QStringList body = Body(Lines());
  for (qsizetype i = 0; i < body.size(); ++i)
    if (body[i].startsWith("<TD")) cells << body[i + 1];
  EXPECT_EQ(cells, L({"1&lt;2", "&lt;t&gt;", "2.5&quot;", "5/3 h&amp;m 13:04", "3", "True",
                      "0.5&quot;", "5/3 h&amp;m 00:00"}));
}

// A null of any kind is the filler and counts as 0 in its section's sum; a time with no
// pattern is the long time alone, as the grid shows it.
TEST_P(ExportDriverTest, NullsAreEmptyCellsAndTimesShowTheTimeAlone) {
  Sql("CREATE TABLE t (k VARCHAR(5), i INTEGER, f FLOAT, m MONEY, d DATE, tm TIME,"
      " dt DATETIME, x BYTES)");
  Insert("t",
         {"A", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
  Insert("t", {"B", 3, 1.5, 2, "2024-03-05", "13:04:05", "2024-03-05 13:04:05", QVariant()});
  Insert("t", {"B", QVariant(), QVariant(), QVariant(), QVariant(), "00:00:00", QVariant(),
               QByteArray("\x01", 1)});
  Open("t");
  TGridLook s;
  s.SetHTMLBreak("k");
  s.SetHTMLBreakAction(baSum);
  Run(s, Columns());
  QStringList rows;  // each row's content lines joined
  const QStringList lines = Lines();
  QStringList row;
  // The scan starts at the first table and runs over both sections. Header rows consist of TH
  // cells, so the row is still empty at their closing tag and is skipped.
  for (qsizetype i = TableLine(); i < lines.size(); ++i) {
    if (lines[i].startsWith("<TD")) row << lines[i + 1];
    if (lines[i] == "</TR>" && !row.isEmpty()) {
      rows << row.join('|');
      row.clear();
    }
  }
  const QString f = "&nbsp; ";
  // In section A the values are null: the integer sum is 0, while the float and money sums are
  // empty. In section B the nulls add nothing to 3, 1.5 and $2.00. A time of 00:00:00 is shown as
  // 12:00:00 AM, unlike the midnight of a date and time column, which is left out.
  EXPECT_EQ(rows,
            QStringList({"A|" + f + "|" + f + "|" + f + "|" + f + "|" + f + "|" + f + "|" + f,
                         "|0||||||", "B|3|1.5|$2.00|3/5/2024|1:04:05 PM|3/5/2024 1:04:05 PM|" + f,
                         "B|" + f + "|" + f + "|" + f + "|" + f + "|12:00:00 AM|" + f + "|(Bytes)",
                         "|3|1.5|$2.00||||"}));
}

// --- pictures ----------------------------------------------------------------------

TEST_P(ExportDriverTest, PicturesAreWrittenBesideTheDocument) {
  Sql("CREATE TABLE t (id INTEGER, pic GRAPHIC, pic2 BLOB)");
  const QByteArray square = MakeBmp(30, 30);
  const QByteArray wide = MakeBmp(100, 50);
  Insert("t", {1, square, QVariant()});
  Insert("t", {2, MakeBmp(100, 50, true), square});
  Insert("t", {3, QVariant(), QVariant()});
  Open("t");
  TGridLook s;
  Run(s, Columns(), OutPath("HTM1.htm"));
  const QStringList body = Body(Lines(OutPath("HTM1.htm")));
  QStringList cells;
  for (qsizetype i = 0; i < body.size(); ++i)
    if (body[i].startsWith("<TD")) cells << body[i + 1];
  // Picture names are the document's base name in lower case with the record's number counted from
  // 0, and the second picture of record 2 gets a further _2. The width is the height of 17 divided
  // by the picture's height and multiplied by its width, cut to a whole number: 17 / 50 * 100
  // gives 34, but 17 / 30 in single precision is a little too small, so times 30 it falls just
  // short of 17 and gives 16.
  EXPECT_EQ(cells, L({"1", "<IMG SRC=\"htm1_0.bmp\" HEIGHT=\"17\" WIDTH=\"16\">", "&nbsp; ", "2",
                      "<IMG SRC=\"htm1_1.bmp\" HEIGHT=\"17\" WIDTH=\"34\">",
                      "<IMG SRC=\"htm1_1_2.bmp\" HEIGHT=\"17\" WIDTH=\"16\">", "3", "&nbsp; ",
                      "&nbsp; "}));
  // A file that is not there reads as a marker text, so the comparison fails and says so instead
  // of comparing with empty content.
  auto read = [&](const char* name) {
    QFile f(m_dir.filePath(QString::fromUtf8(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(read("htm1_0.bmp"), square);
  EXPECT_EQ(read("htm1_1.bmp"), wide) << "the graphic header is not written";
  EXPECT_EQ(read("htm1_1_2.bmp"), square);
  // The third record holds only nulls, so no file takes its number.
  EXPECT_FALSE(QFile::exists(m_dir.filePath("htm1_2.bmp")));

  // 34/30 in single precision lies just below its exact value as well.
  s.SetDefaultRowHeight(34);
  Run(s, Columns(), OutPath("HTM1.htm"));
  EXPECT_TRUE(
      Lines(OutPath("HTM1.htm")).contains("<IMG SRC=\"htm1_0.bmp\" HEIGHT=\"34\" WIDTH=\"33\">"));
}

// SRC is a relative URL: what a URL reserves, and every non-ASCII letter, is percent-
// encoded; the file keeps the name it has.
TEST_F(ExportTest, PictureLinksAreRelativeURLs) {
  Sql("CREATE TABLE t (pic GRAPHIC)");
  Insert("t", {MakeBmp(2, 1)});
  Open("t");
  struct Case {
    const char* document;
    const char* file;
    const char* src;
  };
  // Lower-casing reaches only the ASCII letters: "Q3" becomes "q3", while the U with umlaut stays
  // a capital. Its bytes are a literal of their own because a hexadecimal escape takes in all
  // hexadecimal digits that follow, and the "be" of "bersicht" would become part of it.
  const Case cases[] = {
      {"Q3 #1 report.htm", "q3 #1 report_0.bmp", "q3%20%231%20report_0.bmp"},
      {"a?b.htm", "a?b_0.bmp", "a%3Fb_0.bmp"},
      {"R&D 50%.htm", "r&d 50%_0.bmp", "r%26d%2050%25_0.bmp"},
      {"\xC3\x9C"
       "bersicht.htm",
       "\xC3\x9C"
       "bersicht_0.bmp",
       "%C3%9Cbersicht_0.bmp"},
      {"plain-name_1~.htm", "plain-name_1~_0.bmp", "plain-name_1~_0.bmp"},
  };
  for (const Case& c : cases) {
    const QString path = OutPath(c.document);
    Run(TGridLook{}, Columns(), path);
    // Index 2 is the content of the first cell, after the TR and TD lines. A picture of 2 by 1 at
    // a height of 17 is 34 wide.
    EXPECT_EQ(Body(Lines(path)).value(2),
              QString("<IMG SRC=\"%1\" HEIGHT=\"17\" WIDTH=\"34\">").arg(c.src))
        << c.document;
    EXPECT_TRUE(QFile::exists(OutPath(c.file))) << c.file;
  }
}

// A run that fails leaves the earlier document and pictures as they were and none of its
// own; a document streamed to a descriptor ends right after the previous cell.
TEST_P(ExportDriverTest, UnreadablePictureKeepsTheEarlierDocumentAndPictures) {
  struct Case {
    const char* scenario;
    QByteArray content;
    const char* message;
  };
  // The three contents fail at different depths: the first lacks the BM mark, the second has 6
  // bytes of a 14-byte file header, and the third is cut at 30 bytes, inside the 40-byte info
  // header that ends at byte 54.
  const Case cases[] = {
      {"not a bitmap", QByteArray("GIF89a-not-a-bitmap"), "Bitmap image is not valid"},
      {"shorter than a file header", QByteArray("BM1234"), "Stream read error"},
      {"ends inside the info header", MakeBmp(4, 4).left(30), "Stream read error"},
  };
  // An ASSERT macro returns from the function it stands in, which therefore has to return void.
  // Inside this lambda it ends only the lambda, and the test goes on.
  auto put = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  };
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  // Remembers what is in the directory before any run, hidden entries included, so that leftovers
  // of a failed run can be told apart from the database's own files at the end.
  const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
  for (const auto& c : cases) {
    // The dataset of the previous case is closed before the table it reads is dropped and made
    // again.
    m_table.reset();
    Sql("DROP TABLE IF EXISTS t; CREATE TABLE t (id INTEGER, pic GRAPHIC)");
    Insert("t", {1, MakeBmp(2, 2)});
    Insert("t", {2, c.content});
    Insert("t", {3, QVariant()});
    TTable& table = Open("t");
    // The dataset is put on the third record while the broken picture is in the second. The error
    // has to name record 2, the one being written, and not the one that was current when the run
    // began.
    table.First();
    table.Next();
    table.Next();  // start on the third record
    put(OutPath(), "earlier document");
    put(OutPath("out_0.bmp"), "earlier picture");
    TGridLook s;
    // Both runs share the two earlier files written above, so the second one also shows that the
    // first left them alone. The streamed run still gets the path of the document, because the
    // pictures are named after it; a descriptor of -1 sends the document to that path.
    for (const bool streamed : {false, true}) {
      const QString stream = OutPath("stream.txt");
      const int fd = streamed ? ::open(QFile::encodeName(stream).constData(),
                                       O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
                              : -1;
      std::vector<bool> pointer;
      TDataSetRows rows(table);
      THTMLExport run(rows, s, Columns(), OutPath());
      run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
      run.DocumentDescriptor = fd;
      try {
        run.Run();
        ADD_FAILURE() << c.scenario << ": no error";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8(c.message)) << c.scenario;
        EXPECT_EQ(e.Where(), "In field \"pic\" of record 2") << c.scenario;
      }
      EXPECT_EQ(read(OutPath()), "earlier document") << c.scenario;
      // The picture of record 1 is valid and comes before the failure, so this shows that a
      // picture takes its final name only when the whole run succeeds.
      EXPECT_EQ(read(OutPath("out_0.bmp")), "earlier picture")
          << c.scenario << ": the first record's picture did not replace it";
      if (streamed) {
        ::close(fd);
        const QStringList lines = Lines(stream);
        // These are the lines of the id cell of record 2. The opening tag of the picture cell must
        // not be in the stream, because its picture failed.
        EXPECT_EQ(lines.mid(lines.size() - 3), L({"<TD ALIGN=\"RIGHT\">", "2", "</TD>"}))
            << c.scenario << ": the stream ends with the previous cell";
        QFile::remove(stream);
      }
      EXPECT_EQ(pointer, (std::vector<bool>{true, false})) << c.scenario;
    }
  }
  QStringList made = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden);
  for (const QString& name : before) made.removeAll(name);
  // What remains after removing the earlier names are the two files that the test wrote itself;
  // the stream file is deleted in the loop.
  EXPECT_EQ(made, QStringList({"out.htm", "out_0.bmp"})) << "nothing of the failed runs is left";
}

// The place of an error names the field as it is, even one holding "%1" or "%2".
TEST_F(ExportTest, TheErrorsPlaceNamesTheFieldAsItIs) {
  // The field's name looks like the placeholders of QString::arg. If the name were put in first
  // and the record number by a later call, that call would replace the %2 or %1 inside the name.
  Sql("CREATE TABLE t (\"%2%1\" GRAPHIC)");
  Insert("t", {QByteArray("not a bitmap")});
  Open("t");
  try {
    Run(TGridLook{}, Columns());
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Where(), "In field \"%2%1\" of record 1");
  }
}

// What already has a picture's name is written over as before, and the new file holds
// the picture alone, however long the old one was.
TEST_P(ExportDriverTest, PicturesReplaceWhatHasTheirNames) {
  Sql("CREATE TABLE t (pic GRAPHIC)");
  const QByteArray first = MakeBmp(4, 4);
  const QByteArray second = MakeBmp(3, 2);
  Insert("t", {first});
  Insert("t", {second});
  Open("t");
  const QString elsewhere = OutPath("elsewhere.bin");
  auto put = [](const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
  };
  // The old file is far longer than the new picture, so any tail that was not cut off would show
  // in the comparison.
  put(OutPath("pics_0.bmp"), QByteArray(100000, 'x'));
  put(elsewhere, QByteArray(50000, 'y'));
  // The second picture's name is a symbolic link to another file. After the run the link has to be
  // there still, and the file it points to holds the new picture.
  ASSERT_TRUE(QFile::link(elsewhere, OutPath("pics_1.bmp")));
  Run(TGridLook{}, Columns(), OutPath("pics.htm"));
  auto read = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  };
  EXPECT_EQ(read(OutPath("pics_0.bmp")), first);
  EXPECT_TRUE(QFileInfo(OutPath("pics_1.bmp")).isSymLink());
  EXPECT_EQ(read(elsewhere), second) << "written through the link, as opening the name does";
}

// A picture file that cannot be made stops the run at its record, with the file's path.
// The document goes elsewhere, so that the pictures' own directory can be the trouble.
TEST_P(ExportDriverTest, PictureFileThatCannotBeCreated) {
  Sql("CREATE TABLE t (pic GRAPHIC)");
  Insert("t", {MakeBmp(2, 2)});
  Open("t");
  {
    // The block closes the file again and leaves an empty plain file, which the second case then
    // uses as if it were a directory.
    QFile file(OutPath("plainfile"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken_0.bmp"));
  struct Case {
    const char* scenario;
    QString document;
    QString picture;
  };
  const Case cases[] = {
      {"missing directory", OutPath("nodir/pics.htm"), OutPath("nodir/pics_0.bmp")},
      {"a file where the directory should be", OutPath("plainfile/pics.htm"),
       OutPath("plainfile/pics_0.bmp")},
      {"a directory of the picture's name", OutPath("taken.htm"), OutPath("taken_0.bmp")},
  };
  for (const Case& c : cases) {
    // The document goes to /dev/null because two of the cases name a document that could not be
    // created either; without this the run would stop there and never reach the picture. The
    // document's path then serves only to name the picture.
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(sink, 0);
    const TGridLook look;
    TDataSetRows rows(*m_table);
    THTMLExport run(rows, look, Columns(), c.document);
    run.DocumentDescriptor = sink;
    try {
      run.Run();
      ADD_FAILURE() << c.scenario << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Cannot create file " + c.picture) << c.scenario;
      EXPECT_EQ(e.Where(), "In field \"pic\" of record 1") << c.scenario;
    }
    ::close(sink);
  }
  EXPECT_TRUE(QFileInfo(OutPath("taken_0.bmp")).isDir());
}

// The database's journal is not there, but would be made under a picture's name (its
// path is a dangling link there): that picture is refused, and the run, failed, names
// none of its pictures.
TEST_F(ExportTest, APictureIsNeverMadeAsTheDatabasesMissingJournal) {
  Sql("CREATE TABLE t (pic GRAPHIC)");
  const QByteArray bmp = MakeBmp(2, 2);
  Insert("t", {bmp});
  Insert("t", {bmp});
  Open("t");
  const QString journal = m_db->Path() + "-journal";
  ASSERT_FALSE(QFileInfo(journal).exists());
  // The link sits at the journal's path and points to the second picture's name, so SQLite would
  // create its journal as pics_1.bmp. Neither end exists yet, which means that comparing existing
  // files would not notice the clash.
  ASSERT_TRUE(QFile::link(OutPath("pics_1.bmp"), journal));
  try {
    Run(TGridLook{}, Columns(), OutPath("pics.htm"));
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    // The message names the journal, the database's file that would be hit, and not the database
    // itself.
    EXPECT_EQ(e.Message(), QStringLiteral("Cannot write '%1': it is the database file '%2'")
                               .arg(OutPath("pics_1.bmp"), journal));
    EXPECT_EQ(e.Where(), "In field \"pic\" of record 2");
  }
  EXPECT_FALSE(QFile::exists(OutPath("pics_0.bmp"))) << "a failed run's pictures take no name";
  EXPECT_FALSE(QFileInfo(OutPath("pics_1.bmp")).exists());
  // exists() follows links and is false for a dangling one too, so the name is also checked for
  // being a link.
  EXPECT_FALSE(QFileInfo(OutPath("pics_1.bmp")).isSymLink());
  ASSERT_TRUE(QFile::remove(journal));
}

// --- breaks and sums -----------------------------------------------------------------

TEST_P(ExportDriverTest, BreaksStartNewSectionsWithSums) {
  Sql("CREATE TABLE t (country VARCHAR(20), f FLOAT, i INTEGER);"
      "INSERT INTO t VALUES ('Argentina', 1.5, 2);"
      "INSERT INTO t VALUES ('Austria', -1.5, -2);"
      "INSERT INTO t VALUES ('Brazil', 2.25, 5);"
      "INSERT INTO t VALUES ('Canada', 1, 1);"
      "INSERT INTO t VALUES ('Chile', 2, 1)");
  TTable& table = Open("t");
  // Stands on the fourth record before the run, in the middle of the last section's data.
  table.First();
  table.Next();
  table.Next();
  table.Next();  // the export starts elsewhere than on the first record
  TGridLook s;
  // The setting reads as field, start and length: the key is one character from position 1, so the
  // countries fall into A, B and C.
  s.SetHTMLBreak("COUNTRY,1,1");  // the field name's letter case does not matter
  s.SetHTMLBreakAction(baSum);
  Run(s, Columns());
  const QStringList lines = Lines();
  EXPECT_EQ(lines.count("</TABLE><P>"), 3);
  EXPECT_EQ(lines.count(lines[TableLine()]), 3) << "every section opens with the same element";
  // Sum rows: the last row of every section.
  QStringList sums;
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines[i] == "</TABLE><P>") {
      QStringList row;
      // Counts back from the end of the section: the line before it closes the row, and the three
      // cells take three lines each before that, at i - 10, i - 7 and i - 4. The content is the
      // line after each of these.
      for (qsizetype j = i - 10; j < i - 1; j += 3) row << lines[j + 1];
      sums << row.join('|');
    }
  EXPECT_EQ(sums, L({"||0", "|2.25|5", "|3|2"}))
      << "1.5 and -1.5 give an empty sum, 2 and -2 give 0";
}

TEST_F(ExportTest, BreakSettings) {
  Sql("CREATE TABLE t (country VARCHAR(20));"
      "INSERT INTO t VALUES ('Argentina'); INSERT INTO t VALUES ('Austria');"
      "INSERT INTO t VALUES ('Brazil'); INSERT INTO t VALUES ('Brazil')");
  Open("t");
  struct Case {
    const char* breakText;
    int sections;
  };
  // A new section starts when the key differs from that of the record before, and equal keys
  // further apart are not brought together. With "country, 2,1" the keys are r, u, r, r, which
  // makes three sections although there are only two different keys.
  const Case cases[] = {
      {"", 1},             // no breaks
      {"nosuchfield", 1},  // unknown field: no breaks, no message
      {"country", 3},      // length 7 (the whole text), start 1
      {"country,1,2", 3},  // Ar, Au, Br
      {"country,1,1", 2},  // A, B
      {"country,3", 3},    // from the third character, length 9
      {"country,x,1", 2},  // unreadable start gives 1
      {"country,,1", 2},
      {"country,$1,$1", 2},  // hexadecimal
      {"country, 2,1", 3},   // leading blank allowed: r | u | r r
      {"country,20,1", 1},   // start past the end: every key empty
      {"country,1,-1", 1},   // negative length: every key empty
      {"country,0,1", 2},    // start below 1 counts as 1
  };
  for (const auto& c : cases) {
    TGridLook s;
    s.SetHTMLBreak(QString::fromUtf8(c.breakText));
    Run(s, Columns());
    EXPECT_EQ(Lines().count("</TABLE><P>"), c.sections) << c.breakText;
  }
}

TEST_F(ExportTest, TooManyCommasStopBeforeTheFileIsCreated) {
  Sql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)");
  TTable& table = Open("t");
  table.Next();
  TGridLook s;
  // Four parts are one more than the field, start and length that a break can have.
  s.SetHTMLBreak("a,1,1,1");
  std::vector<bool> pointer;
  TDataSetRows rows(table);
  THTMLExport run(rows, s, Columns(), OutPath());
  run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
  try {
    run.Run();
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds");
  }
  EXPECT_FALSE(QFile::exists(OutPath()));
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_FALSE(table.ControlsDisabled());
  // The setting is read before the pointer becomes busy, so the run only resets it; a run that
  // gets as far as the file gives true and then false.
  EXPECT_EQ(pointer, (std::vector<bool>{false})) << "only the default pointer is set";
}

// --- state and failures --------------------------------------------------------------

// The export reads every record whatever the current one; going back to it is the
// caller's (TRecordReturn), and the export leaves the disable-controls count alone.
TEST_P(ExportDriverTest, ExportStartingOnTheFifthRecordReadsEveryRecord) {
  Sql("CREATE TABLE t (a INTEGER)");
  for (int i = 1; i <= 8; ++i) Sql("INSERT INTO t VALUES (" + std::to_string(i * 10) + ")");
  TTable& table = Open("t");
  table.First();
  table.MoveBy(4);
  // Confirms the starting point: MoveBy counts from the first record, so four steps lead to the
  // fifth.
  ASSERT_EQ(table.RecNo(), 5);
  Run(TGridLook{}, Columns());
  EXPECT_FALSE(table.ControlsDisabled());
  const QStringList body = Body(Lines());
  EXPECT_EQ(body.count("<TR>"), 8);
  // The first row written is that of record 1, with its value 10, and not that of the current
  // record, which holds 50.
  EXPECT_EQ(body.mid(1, 3), L({"<TD ALIGN=\"RIGHT\">", "10", "</TD>"}));
}

TEST_F(ExportTest, FileThatCannotBeCreated) {
  Sql("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)");
  TTable& table = Open("t");
  table.Next();
  struct Case {
    const char* scenario;
    QString path;
    QString message;
  };
  std::vector<Case> cases = {
      {"missing directory", m_dir.filePath("nodir/x.htm"),
       "Cannot create file " + m_dir.filePath("nodir/x.htm")},
      {"a directory of that name", m_dir.path(), "Cannot create file " + m_dir.path()},
  };
  for (const auto& c : cases) {
    std::vector<bool> pointer;
    const TGridLook look;
    TDataSetRows rows(table);
    THTMLExport run(rows, look, Columns(), c.path);
    run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
    try {
      run.Run();
      ADD_FAILURE() << c.scenario << ": no error";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.scenario;
    }
    // The export does not go back to the record it found, so a position still at 2 means that it
    // stopped before it moved the dataset.
    EXPECT_EQ(table.RecNo(), 2) << c.scenario;
    EXPECT_FALSE(table.ControlsDisabled()) << c.scenario;
    EXPECT_EQ(pointer, (std::vector<bool>{true, false})) << c.scenario;
  }
}

TEST_F(ExportTest, FileAccessDenied) {
  // The superuser may write into the locked directory, the run would succeed, and the test would
  // fail for no fault of the export.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Sql("CREATE TABLE t (a INTEGER)");
  Open("t");
  const QString locked = m_dir.filePath("locked");
  ASSERT_TRUE(QDir().mkdir(locked));
  // Without write permission no file can be created inside. This gives a message of its own,
  // different from the one for a missing directory.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  try {
    Run(TGridLook{}, Columns(), locked + "/x.htm");
    ADD_FAILURE() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "File access denied (" + locked + "/x.htm)");
  }
  // Gives the write permission back, so that a later clean-up can delete what lies inside. A
  // failed EXPECT above does not return from the test, so this line is still reached.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ExportTest, NeverWritesOverTheDatabaseItReads) {
  // WAL mode, so that the reading connection keeps its -wal and -shm files beside it.
  Sql("PRAGMA journal_mode=WAL; CREATE TABLE t (id INTEGER, pic GRAPHIC)");
  Insert("t", {1, MakeBmp(4, 4)});
  TTable& table = Open("t");
  table.Next();
  const QString db = m_db->Path();
  // These two checks make sure that the cases below test what they say: the log is there to be
  // hit, and the journal is a name that nothing has taken yet.
  ASSERT_TRUE(QFile::exists(db + "-wal"));
  ASSERT_FALSE(QFile::exists(db + "-journal"));
  ASSERT_TRUE(QFile::link(db, OutPath("soft.htm")));
  ASSERT_TRUE(QFile::link(db + "-journal", OutPath("dangling.htm")));
  ASSERT_EQ(
      ::link(QFile::encodeName(db).constData(), QFile::encodeName(OutPath("hard.htm")).constData()),
      0);
  // This hard link has the name that the first picture of pics.htm will get, so there the
  // document's own path is harmless and the clash comes only with the picture.
  ASSERT_EQ(::link(QFile::encodeName(db).constData(),
                   QFile::encodeName(OutPath("pics_0.bmp")).constData()),
            0);
  QFile dbFile(db);
  ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
  const QByteArray before = dbFile.readAll();
  dbFile.close();

  struct Case {
    const char* scenario;
    QString path;
    QString file;  // the database's file that is hit
  };
  const std::vector<Case> cases = {
      {"the database file itself", db, db},
      {"another spelling of it", QFileInfo(db).path() + "//./" + QFileInfo(db).fileName(), db},
      {"a symbolic link to it", OutPath("soft.htm"), db},
      {"a hard link to it", OutPath("hard.htm"), db},
      {"its write-ahead log", db + "-wal", db + "-wal"},
      {"its shared memory file", db + "-shm", db + "-shm"},
      {"its journal, not there yet", db + "-journal", db + "-journal"},
      {"a dangling link to the journal", OutPath("dangling.htm"), db + "-journal"},
      {"a picture file that is a hard link to it", OutPath("pics.htm"), db},
  };
  for (const auto& c : cases) {
    // Some of these paths exist beforehand and some do not. Whichever it was has to hold after the
    // refusal as well, so a refused name must not leave an empty file behind.
    const bool existed = QFileInfo::exists(c.path);
    std::vector<bool> pointer;
    const TGridLook look;
    TDataSetRows rows(table);
    THTMLExport run(rows, look, Columns(), c.path);
    run.SetBusyPointer = [&](bool busy) { pointer.push_back(busy); };
    try {
      run.Run();
      ADD_FAILURE() << c.scenario << ": no error";
    } catch (const Exception& e) {
      // The last case expects the picture's path in the message and the others the document's.
      // Comparing the scenario pointers works because c refers to an element of the same vector.
      EXPECT_EQ(
          e.Message(),
          QStringLiteral("Cannot write '%1': it is the database file '%2'")
              .arg(c.scenario == cases.back().scenario ? OutPath("pics_0.bmp") : c.path, c.file))
          << c.scenario;
    }
    EXPECT_EQ(QFileInfo::exists(c.path), existed) << c.scenario << ": nothing is created";
    EXPECT_FALSE(QFile::exists(db + "-journal")) << c.scenario;
    ASSERT_TRUE(dbFile.open(QIODevice::ReadOnly));
    // Compares the database byte by byte, since writing through a link would change its content
    // while its name and the links stay in place.
    EXPECT_EQ(dbFile.readAll(), before) << c.scenario;
    dbFile.close();
    // The table has a single record, so the Next above left it there.
    EXPECT_EQ(table.RecNo(), 1) << c.scenario;
    EXPECT_FALSE(table.ControlsDisabled()) << c.scenario;
    EXPECT_EQ(pointer, (std::vector<bool>{true, false})) << c.scenario;
  }
  // The table still reads, and an export beside it is not hindered.
  Run(TGridLook{}, Columns(), OutPath("fine.htm"));
  // The content line "1" is the id cell of the only record.
  EXPECT_TRUE(Lines(OutPath("fine.htm")).contains("1"));
  EXPECT_TRUE(QFile::exists(OutPath("fine_0.bmp")));
}

// Runs the tests written with TEST_P once for each driver in kEveryTestDriver; those written with
// TEST_F do not take part.
INSTANTIATE_TEST_SUITE_P(Drivers, ExportDriverTest, kEveryTestDriver, TestDriverName);

// --- paths ---------------------------------------------------------------------------

TEST(THTMLExportPathTest, ResolvePath) {
  struct Case {
    const char* name;
    const char* cwd;
    const char* full;
  };
  // The result is worked out from the two texts; the test makes none of these files. Single dots
  // and doubled slashes disappear, ".." removes the directory before it, and a slash at the end is
  // kept. A name with a drive letter and backslashes is an ordinary relative name here, so it is
  // put behind the working directory unchanged.
  const Case cases[] = {
      {"a.htm", "/home/u", "/home/u/a.htm"},
      {"sub/a.htm", "/home/u", "/home/u/sub/a.htm"},
      {"../a.htm", "/home/u", "/home/a.htm"},
      {"./x/./a.htm", "/home/u", "/home/u/x/a.htm"},
      {"/tmp//a.htm", "/home/u", "/tmp/a.htm"},
      {"dir/", "/home/u", "/home/u/dir/"},
      {"/a.htm", "/", "/a.htm"},
      {"D:\\temp\\HTM1.htm", "/w", "/w/D:\\temp\\HTM1.htm"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THTMLExport::ResolvePath(QString::fromUtf8(c.name), QString::fromUtf8(c.cwd)),
              QString::fromUtf8(c.full))
        << c.name;
}

}  // namespace
