/*
 * Checks the helpers of THTMLText one rule at a time, with plain values in and exact strings or
 * numbers out, and no dataset or file behind them. The rules cover file names, limits, colours,
 * column widths, escaping, style tags, picture names and break keys. Most tests walk a local table
 * of cases, so a new boundary is a new row, and the scenario or input printed on failure tells
 * which row broke. The tests share no state and can run in any order.
 */
#include "THTMLText.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <climits>
#include <cmath>

namespace {

struct FileNameCase {
  const char* scenario;
  const char* text;
  const char* componentName;
  const char* stored;
};

// The extension is added unless ".htm" is found, in lower case, after the first character. Only
// the first occurrence is looked at: in ".htm.htm" it stands at the very start and does not count,
// so a third one is appended. Text ending in a slash is kept as it is, even when a component name
// is given. That name serves only for empty text, with "tessera.htm" when it is empty too.
TEST(THTMLTextTest, FileNameRule) {
  const FileNameCase cases[] = {
      {"empty text takes the component's name", "", "Tessera1", "Tessera1.htm"},
      {"empty text and empty name", "", "", "tessera.htm"},
      {"bare word gets the extension", "report", "Tessera1", "report.htm"},
      {"upper-case extension does not count", "report.HTM", "", "report.HTM.htm"},
      {"html already holds .htm", "a.html", "", "a.html"},
      {"occurrence before the end counts", "x.htm.bak", "", "x.htm.bak"},
      {"occurrence at the first character does not", ".htm", "", ".htm.htm"},
      {"path with backslashes is just text", "D:\\temp\\HTM1.htm", "", "D:\\temp\\HTM1.htm"},
      {"second occurrence is not looked for", ".htm.htm", "", ".htm.htm.htm"},
      {"a directory names no file", "/some/dir/", "", "/some/dir/"},
      {"a relative directory too", "dir/", "Tessera1", "dir/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        THTMLText::FileNameRule(QString::fromUtf8(c.text), QString::fromUtf8(c.componentName)),
        QString::fromUtf8(c.stored))
        << c.scenario;
}

TEST(THTMLTextTest, Clamps) {
  struct Case {
    int value;
    bool relative;
    int stored;
  };
  // The limits depend on the flag: 40 to 200 when relative, 100 to 2000 in pixels. So 5 becomes 40
  // in one mode and 100 in the other, while 300 is kept only as pixels.
  const Case widths[] = {{5, true, 40},     {500, true, 200}, {40, true, 40},
                         {200, true, 200},  {5, false, 100},  {5000, false, 2000},
                         {300, false, 300}, {-7, true, 40},   {150, true, 150}};
  for (const auto& c : widths)
    EXPECT_EQ(THTMLText::ClampTableWidth(c.value, c.relative), c.stored)
        << c.value << (c.relative ? " relative" : " pixels");
  // Pairs of input and result: a box value is held within 0 to 64, both ends included.
  const int boxes[][2] = {{-1, 0}, {-100000, 0}, {0, 0}, {64, 64}, {65, 64}, {7, 7}};
  for (const auto& b : boxes) EXPECT_EQ(THTMLText::ClampBox(b[0]), b[1]) << b[0];
}

// The value keeps red in its lowest byte, while the text starts with red, so the byte pairs are
// swapped: 0x123456 gives "563412". Small values are padded to six digits first, or 0x00000A could
// not give "0A0000".
TEST(THTMLTextTest, ColorHexPutsRedFirst) {
  struct Case {
    quint32 value;
    const char* hex;
  };
  const Case cases[] = {{0x0000FF, "FF0000"},  // clRed
                        {0x800000, "000080"},  // clNavy
                        {0xFFFFFF, "FFFFFF"},
                        {0x000000, "000000"},
                        {0x123456, "563412"},
                        {0x00000A, "0A0000"},
                        // wider than six digits: characters 5-6, 3-4, 1-2 of "1FFFFFFF"
                        {0x1FFFFFFF, "FFFF1F"}};
  for (const auto& c : cases)
    EXPECT_EQ(THTMLText::ColorHex(c.value), QByteArray(c.hex)) << std::hex << c.value;
}

// Ties go to the even neighbour, so 12.5 falls to 12 while 37.5 rises to 38. Converting a double
// outside int's range is undefined in C++, so the limits and NaN need results of their own.
TEST(THTMLTextTest, RoundHalfEven) {
  const std::pair<double, int> cases[] = {{12.5, 12},
                                          {37.5, 38},
                                          {0.5, 0},
                                          {1.5, 2},
                                          {2.4999, 2},
                                          {2.5001, 3},
                                          {-0.5, 0},
                                          {75.0, 75},
                                          // Beyond int: clamped, never converted as they are.
                                          {1e10, INT_MAX},
                                          {-1e10, INT_MIN},
                                          {NAN, 0}};
  for (const auto& [value, rounded] : cases)
    EXPECT_EQ(THTMLText::RoundHalfEven(value), rounded) << value;
}

TEST(THTMLTextTest, WidthValuesAndRemainder) {
  struct Case {
    const char* scenario;
    std::vector<int> widths;
    int tableWidth;
    bool relative;
    std::vector<int> values;
    // Marks columns of at most 2% of the whole. They get no header cell and their share is not
    // deducted: with 2 and 98, the last column's header is the full 100. When the last column
    // itself is narrow, nobody takes the remainder.
    std::vector<bool> narrow;
    std::vector<int> header;  // only the shown columns, in order
    int cols;
  };
  const Case cases[] = {
      {"relative 64/64/384: last takes 100-24",
       {64, 64, 384},
       100,
       true,
       {12, 12, 75},
       {false, false, false},
       {12, 12, 76},
       3},
      {"pixels W=300: 37.5 goes to 38, last is 300-76",
       {64, 64, 384},
       300,
       false,
       {38, 38, 225},
       {false, false, false},
       {38, 38, 224},
       3},
      {"pixels W=100, 2 and 98: the first is exactly 2% and narrow",
       {2, 98},
       100,
       false,
       {2, 98},
       {true, false},
       {100},
       1},
      {"pixels W=100, 98 and 2: the narrow last column takes no remainder",
       {98, 2},
       100,
       false,
       {98, 2},
       {false, true},
       {98},
       1},
      {"relative 2/98: same rule in relative mode",
       {2, 98},
       100,
       true,
       {2, 98},
       {true, false},
       {100},
       1},
      {"relative 98/2", {98, 2}, 100, true, {98, 2}, {false, true}, {98}, 1},
      {"single column takes the whole", {50}, 150, true, {100}, {false}, {100}, 1},
      {"no columns", {}, 100, true, {}, {}, {}, 0},
      // Widths whose sum is tiny against each: the quotients lie far outside int.
      {"extreme widths",
       {INT_MAX, -INT_MAX + 1},
       100,
       true,
       {INT_MAX, INT_MIN},
       {false, true},
       {INT_MAX},
       1},
  };
  for (const auto& c : cases) {
    const auto layout = THTMLText::Widths(c.widths, c.tableWidth, c.relative);
    EXPECT_EQ(layout.values, c.values) << c.scenario;
    EXPECT_EQ(layout.narrow, c.narrow) << c.scenario;
    // The layout's header is indexed by the original column, so the narrow ones are skipped here.
    // What it holds for them is not part of the rule and is not compared.
    std::vector<int> shown;
    for (size_t i = 0; i < c.widths.size(); ++i)
      if (!layout.narrow[i]) shown.push_back(layout.header[i]);
    EXPECT_EQ(shown, c.header) << c.scenario;
    EXPECT_EQ(layout.shownCount, c.cols) << c.scenario;
  }
}

// The limit is 2% of the whole and belongs to the narrow side: 2 of 100 and 4 of 200 are narrow,
// while 1 of 40 is already 2.5% and is not.
TEST(THTMLTextTest, NarrowRuleBoundary) {
  EXPECT_TRUE(THTMLText::IsNarrow(2, 100));
  EXPECT_FALSE(THTMLText::IsNarrow(3, 100));
  EXPECT_TRUE(THTMLText::IsNarrow(4, 200));
  EXPECT_FALSE(THTMLText::IsNarrow(5, 200));
  EXPECT_TRUE(THTMLText::IsNarrow(0, 40));
  EXPECT_FALSE(THTMLText::IsNarrow(1, 40));
}

// Each call appends a blank, the name and the quoted value to what is already there, so the caller
// opens and closes the tag itself. Text and numbers take separate overloads, and a negative number
// keeps its sign.
TEST(THTMLTextTest, AttributeForm) {
  QByteArray out = "<TD";
  THTMLText::AppendAttribute(out, "BGCOLOR", QByteArray("#FF0000"));
  THTMLText::AppendAttribute(out, "WIDTH", -12LL);
  out += '>';
  EXPECT_EQ(out, QByteArray("<TD BGCOLOR=\"#FF0000\" WIDTH=\"-12\">"));
}

// Escaping works in place from a given offset. A caller can append its tags, note the size, append
// the raw value and escape only that part. It must run once per value: text that already reads
// "&lt;" becomes "&amp;lt;".
TEST(THTMLTextTest, EscapeFromTurnsTheFourSpecialBytesIntoEntities) {
  struct Case {
    const char* scenario;
    std::string before;  // already in the output, left alone
    std::string value;
    std::string written;
  };
  const Case cases[] = {
      {"nothing to escape", "<TD>\r\n", "Widget 42", "Widget 42"},
      {"all four", "", "a<b>c&d\"e", "a&lt;b&gt;c&amp;d&quot;e"},
      {"an entity is text too", "", "&lt;", "&amp;lt;"},
      {"only what follows the start", "<TD>\r\n", "<", "&lt;"},
      {"the tags before the start are not looked at", "<TD>\r\n", "xyz", "xyz"},
      {"nor when the value is long", "<TD BGCOLOR=\"#FF0000\">\r\n", "0123456789a", "0123456789a"},
      {"single quotes and line breaks stay", "", "it's\r\nok", "it's\r\nok"},
      {"UTF-8 passes through", "", "\xC3\xA9<\xF0\x9F\x98\x80>",
       "\xC3\xA9&lt;\xF0\x9F\x98\x80&gt;"},
      {"empty", "x", "", ""},
      {"special first and last", "", "<script>", "&lt;script&gt;"},
  };
  for (const Case& c : cases) {
    std::string out = c.before + c.value;
    THTMLText::EscapeFrom(out, c.before.size());
    EXPECT_EQ(out, c.before + c.written) << c.scenario;
  }
}

// The scan runs eight bytes at a time: a special byte is found in every place of a block,
// in the tail after the last whole block, and not mistaken in bytes next to the four.
TEST(THTMLTextTest, EscapeFromFindsASpecialByteAnywhere) {
  const std::pair<char, std::string> specials[] = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};
  for (const auto& [special, entity] : specials) {
    // Lengths 1 to 19 cover values shorter than one block, exact blocks of 8 and 16, and two
    // blocks with a tail of three. The special byte visits each position of each length.
    for (size_t length = 1; length <= 19; ++length) {
      for (size_t at = 0; at < length; ++at) {
        // Neighbours of the four by one bit ('$', '.', '?', '=', '\'', '*') stay.
        std::string value(length, '?');
        for (size_t i = 0; i < length; ++i) value[i] = "$.?='*"[i % 6];
        value[at] = special;
        std::string out = "ab" + value;
        THTMLText::EscapeFrom(out, 2);
        EXPECT_EQ(out, "ab" + value.substr(0, at) + entity + value.substr(at + 1))
            << special << " at " << at << " of " << length;
      }
    }
  }
  // From offset 0 the tag itself is escaped, and the long run after it must move along unchanged
  // as the text grows by six bytes.
  std::string plain = "<TD>" + std::string(40, '=');
  THTMLText::EscapeFrom(plain, 0);
  EXPECT_EQ(plain, "&lt;TD&gt;" + std::string(40, '='));
}

// There is no lower limit: 7 points give 0 and 6 give -1.
TEST(THTMLTextTest, FontSizeIsPointsMinusSeven) {
  const std::pair<int, int> cases[] = {{8, 1},   {10, 3}, {12, 5}, {14, 7},
                                       {20, 13}, {7, 0},  {6, -1}};
  for (const auto& [points, size] : cases) EXPECT_EQ(THTMLText::FontSize(points), size);
}

TEST(THTMLTextTest, StyleNestings) {
  struct Case {
    bool bold, italic, underline;
    const char* header;
    const char* data;
  };
  const Case cases[] = {
      {true, true, true, "<U><I><B>C</B></I></U>", "<I><B><U>C</U></B></I>"},
      {true, false, true, "<U><B>C</B></U>", "<B><U>C</U></B>"},
      {true, true, false, "<I><B>C</B></I>", "<I><B>C</B></I>"},
      {false, true, true, "<U><I>C</I></U>", "<I><U>C</U></I>"},
      {false, false, false, "C", "C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(THTMLText::HeaderStyled("C", c.bold, c.italic, c.underline), QByteArray(c.header));
    EXPECT_EQ(THTMLText::DataStyleOpen(c.bold, c.italic, c.underline) + "C" +
                  THTMLText::DataStyleClose(c.bold, c.italic, c.underline),
              QByteArray(c.data));
  }
}

// The stem is what stands before the first dot, so a name without a dot has an empty stem and
// gives "_3.bmp". The end adds the record number, and the ordinal only from the second picture on:
// record 4 gives "htm1_4.bmp" for ordinal 1 and "htm1_4_2.bmp" for ordinal 2.
TEST(THTMLTextTest, PictureNames) {
  struct Case {
    const char* fileName;
    long long record;
    int ordinal;
    const char* name;
  };
  const Case cases[] = {
      {"HTM1.htm", 0, 1, "htm1_0.bmp"},
      {"HTM1.htm", 2, 1, "htm1_2.bmp"},
      {"Report.Final.htm", 7, 1, "report_7.bmp"},
      {"noextension", 3, 1, "_3.bmp"},
      {"ÄBC.htm", 1, 1, "Äbc_1.bmp"},  // only A-Z are lowered
      {"HTM1.htm", 4, 2, "htm1_4_2.bmp"},
      {"a.htm", 1234567890123, 12, "a_1234567890123_12.bmp"},
  };
  for (const auto& c : cases) {
    std::string name = THTMLText::PictureStem(QString::fromUtf8(c.fileName)).toStdString();
    THTMLText::AppendPictureNameEnd(name, c.record, c.ordinal);
    EXPECT_EQ(name, c.name) << c.fileName;
  }
}

// The scale, row height over picture height, is computed first in single precision and the product
// is cut, not rounded. For 30x30 at 17 the scale falls just under 17/30, so the width is 16;
// multiplying before dividing would give 17. With 64x64 the scale 17/64 is exact and the width
// stays 17.
TEST(THTMLTextTest, PictureWidthUsesSinglePrecisionScale) {
  struct Case {
    int w, h, row, width;
  };
  const Case cases[] = {{30, 30, 17, 16},
                        {100, 50, 17, 34},
                        {64, 64, 17, 17},
                        {64, 64, 24, 24},
                        {10, 3, 17, 56},
                        {1, 1000, 17, 0},
                        // A product beyond int is clamped to it.
                        {INT_MAX, 1, 17, INT_MAX},
                        {INT_MAX, 1, -17, INT_MIN},
                        {INT_MAX, 1, INT_MAX, INT_MAX}};
  for (const auto& c : cases)
    EXPECT_EQ(THTMLText::PictureWidth(c.w, c.h, c.row), c.width)
        << c.w << "x" << c.h << " at " << c.row;
}

// The start counts from 1, and anything lower is taken as 1 without shortening the length: start
// -5 with length 2 still gives "Ar". A length past the end takes what is left, so 9 characters
// from the third give the seven of "gentina". A start past the end, or a length of zero or less,
// gives an empty key.
TEST(THTMLTextTest, BreakKey) {
  struct Case {
    const char* value;
    int start;
    int length;
    const char* key;
  };
  const Case cases[] = {
      {"Argentina", 1, 1, "A"},       {"Argentina", 1, 7, "Argenti"},
      {"Argentina", 3, 9, "gentina"}, {"Argentina", 0, 3, "Arg"},
      {"Argentina", -5, 2, "Ar"},     {"Argentina", 10, 3, ""},
      {"Argentina", 9, 3, "a"},       {"Argentina", 2, -1, ""},
      {"Argentina", 2, 0, ""},        {"", 1, 7, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(THTMLText::BreakKey(QString::fromUtf8(c.value), c.start, c.length),
              QString::fromUtf8(c.key))
        << c.value << "," << c.start << "," << c.length;
}

}  // namespace
