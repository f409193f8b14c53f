/*
 * Exercises the fields of an opened table against small SQLite databases: what the getters make of
 * a stored value, and what the setters store or refuse. The large table of stored values shares
 * one database with a table per case, while the other tests build fresh ones. Writing needs Edit
 * first, since a field outside edit mode raises an error, and a refused value must leave the old
 * one in place. The storing test closes the table after Post and queries the database itself, so
 * it sees the stored type rather than the field's view of it.
 */
#include "EDatabaseError.h"
#include "TField.h"
#include "TTable.h"
#include "LocaleGuard.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One stored value read back through a field of the declared type.
struct ValueCase {
  // Used both as the name of the case's SQL table and as the test name, so it must be unique and
  // made of letters and digits only.
  const char* name;
  // Goes into CREATE TABLE as it stands. It decides the field type and also SQLite's column
  // affinity, which may change the literal as it is stored. An empty text declares a column
  // without a type.
  const char* declared;
  const char* literal;  // SQL literal stored
  TFieldType type;
  const char* text;  // AsString
  // 0 stands for a value that has no number, so a null and an unreadable text look the same here
  // and only isNull tells them apart.
  double number;     // AsFloat
  bool isNull;
};

// Text and number are checked apart because they can differ. 9007199254740993 is 2^53 + 1, which a
// double cannot hold: the text keeps the last digit while the number becomes 9007199254740992. A
// text that is a number converts even in a BLOB column (' 12.5 ' gives 12.5), but the blob x'3132'
// shows as "12" and counts as 0. A DATE column holding 36526.7 drops the fraction and reads as
// 2000-01-01.
const ValueCase kValueCases[] = {
    {"IntegerPositive", "INTEGER", "42", ftInteger, "42", 42, false},
    {"IntegerNegative", "INTEGER", "-7", ftInteger, "-7", -7, false},
    {"IntegerNull", "INTEGER", "NULL", ftInteger, "", 0, true},
    {"IntegerHoldingText", "INTEGER", "'abc'", ftInteger, "abc", 0, false},
    {"IntegerHoldingFraction", "INTEGER", "2.5", ftInteger, "2.5", 2.5, false},
    {"SmallintValue", "SMALLINT", "-32768", ftSmallint, "-32768", -32768, false},
    {"WordValue", "WORD", "65535", ftWord, "65535", 65535, false},
    {"BigIntValue", "BIGINT", "9007199254740993", ftInteger, "9007199254740993", 9007199254740992.0,
     false},
    {"FloatValue", "REAL", "1234.5", ftFloat, "1234.5", 1234.5, false},
    {"FloatStoredAsInteger", "DOUBLE", "3", ftFloat, "3", 3, false},
    {"FloatThird", "FLOAT", "1.0/3", ftFloat, "0.333333333333333", 1.0 / 3, false},
    {"FloatNull", "REAL", "NULL", ftFloat, "", 0, true},
    {"FloatHoldingText", "REAL", "'about 3'", ftFloat, "about 3", 0, false},
    {"BlobNumberText", "BLOB", "' 12.5 '", ftBlob, " 12.5 ", 12.5, false},
    {"CurrencyValue", "MONEY", "1234.5", ftCurrency, "1234.5", 1234.5, false},
    {"BcdValue", "NUMERIC(10,2)", "99999.99", ftBCD, "99999.99", 99999.99, false},
    {"StringValue", "VARCHAR(20)", "'Hello <b>'", ftString, "Hello <b>", 0, false},
    {"StringNumber", "VARCHAR(20)", "'17'", ftString, "17", 17, false},
    {"StringEmpty", "VARCHAR(20)", "''", ftString, "", 0, false},
    {"StringNull", "VARCHAR(20)", "NULL", ftString, "", 0, true},
    {"StringUnicode", "CHAR(5)", "'Zürich €'", ftString, "Zürich €", 0, false},
    {"BooleanOne", "BOOLEAN", "1", ftBoolean, "True", 1, false},
    {"BooleanZero", "BOOLEAN", "0", ftBoolean, "False", 0, false},
    {"BooleanTwo", "BOOLEAN", "2", ftBoolean, "True", 1, false},
    {"BooleanTextTrue", "LOGICAL", "'true'", ftBoolean, "True", 1, false},
    {"BooleanTextF", "BOOL", "'F'", ftBoolean, "False", 0, false},
    {"BooleanTextOther", "BOOL", "'maybe'", ftBoolean, "maybe", 0, false},
    {"BooleanNull", "BOOLEAN", "NULL", ftBoolean, "", 0, true},
    {"Date", "DATE", "'2000-01-01'", ftDate, "2000-01-01", 36526, false},
    {"DateWithTime", "DATE", "'2000-01-01 18:00'", ftDate, "2000-01-01", 36526, false},
    {"DateUnparsable", "DATE", "'someday'", ftDate, "someday", 0, false},
    {"DateNull", "DATE", "NULL", ftDate, "", 0, true},
    {"DateAsNumber", "DATE", "36526.7", ftDate, "2000-01-01", 36526, false},
    {"Time", "TIME", "'18:00:00'", ftTime, "18:00:00", 0.75, false},
    {"TimeMilliseconds", "TIME", "'00:00:01.5'", ftTime, "00:00:01.500", 1.5 / 86400, false},
    {"DateTime", "DATETIME", "'2000-01-01 12:00:00'", ftDateTime, "2000-01-01 12:00:00", 36526.5,
     false},
    {"DateTimeT", "TIMESTAMP", "'2000-01-01T06:00'", ftDateTime, "2000-01-01 06:00:00", 36526.25,
     false},
    {"BytesValue", "BYTES(4)", "x'01020304'", ftBytes, "(Bytes)", 0, false},
    {"BytesNull", "BYTES(4)", "NULL", ftBytes, "(Bytes)", 0, true},
    {"VarBytesValue", "VARBYTES", "x'00'", ftVarBytes, "(VarBytes)", 0, false},
    {"MemoText", "MEMO", "'line one' || char(10) || 'line two'", ftMemo, "line one\nline two", 0,
     false},
    {"TextIsMemo", "TEXT", "'words'", ftMemo, "words", 0, false},
    {"BlobAsText", "BLOB", "x'414243'", ftBlob, "ABC", 0, false},
    {"UnknownType", "JSON", "'{\"a\":1}'", ftUnknown, "{\"a\":1}", 0, false},
    {"NoType", "", "5", ftUnknown, "5", 5, false},
    // Stored values that do not fit their column's kind.
    {"SmallintOutOfRange", "SMALLINT", "100000", ftSmallint, "100000", 100000, false},
    {"IntegerHoldingBlob", "INTEGER", "x'3132'", ftInteger, "12", 0, false},
    // The column's affinity turns a text that is a number into that number on writing.
    {"IntegerGivenNumberText", "INTEGER", "' 7 '", ftInteger, "7", 7, false},
    {"BooleanHoldingFraction", "BOOLEAN", "0.5", ftBoolean, "True", 1, false},
    {"DateGivenNumberText", "DATE", "'36526'", ftDate, "2000-01-01", 36526, false},
    // A value that is no date-time shows as it is stored, never as blank.
    {"DateHoldingOtherDateForm", "DATE", "'01/02/2000'", ftDate, "01/02/2000", 0, false},
    {"DateHoldingImpossibleDate", "DATE", "'2024-02-30'", ftDate, "2024-02-30", 0, false},
    {"DateHoldingEmptyText", "DATE", "''", ftDate, "", 0, false},
    {"DateHoldingBlob", "DATE", "x'6e2f61'", ftDate, "n/a", 0, false},
    {"TimeHoldingImpossibleTime", "TIME", "'24:00'", ftTime, "24:00", 0, false},
    // Date-times beyond the years 1..9999 show as they are stored, never converted.
    {"DateTimeAfterYear9999", "DATETIME", "'10000-01-01 00:00:00'", ftDateTime,
     "10000-01-01 00:00:00", 0, false},
    {"DateTimeBeforeYear1", "DATETIME", "'-0018-06-18 10:00:00'", ftDateTime,
     "-0018-06-18 10:00:00", 0, false},
    {"DateHoldingDayNumberPast9999", "DATE", "2958466", ftDate, "2958466", 0, false},
    {"DateHolding2To63Days", "DATE", "9.3e18", ftDate, "9.3E18", 0, false},
    {"BytesHoldingText", "BYTES", "'text'", ftBytes, "(Bytes)", 0, false},
    {"MemoHoldingNumber", "MEMO", "2.50", ftMemo, "2.5", 2.5, false},
    {"GraphicHoldingText", "GRAPHIC", "'not a picture'", ftGraphic, "not a picture", 0, false},
};

class FieldValueTest : public testing::TestWithParam<ValueCase> {
protected:
  // Runs once before the first case and creates the tables of all cases, so a case costs only the
  // opening of its table. A literal that SQL cannot take would therefore disturb the whole suite
  // and not just its own case.
  static void SetUpTestSuite() {
    s_db = new TestDatabase();
    QString sql;
    // The three texts are passed to one arg call, which fills the markers in a single pass, so a
    // percent sign inside a literal would not be taken for a marker. The quotes around the table
    // name keep a case name from clashing with an SQL keyword.
    for (const ValueCase& c : kValueCases)
      sql += QStringLiteral("CREATE TABLE \"%1\" (v %2); INSERT INTO \"%1\" VALUES (%3);")
                 .arg(QString::fromLatin1(c.name), QString::fromUtf8(c.declared),
                      QString::fromUtf8(c.literal));
    s_db->Exec(sql);
  }
  static void TearDownTestSuite() {
    delete s_db;
    s_db = nullptr;
  }
  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite. The cases only
  // read from it, which is what lets them share it in any order.
  static TestDatabase* s_db;
};

TestDatabase* FieldValueTest::s_db = nullptr;

TEST_P(FieldValueTest, TextAndNumber) {
  const ValueCase& c = GetParam();
  TTable table;
  table.SetDatabaseName(s_db->Path());
  table.SetTableName(QString::fromLatin1(c.name));
  table.Open();
  // The next line takes the first field, so the test must stop here if there is none.
  ASSERT_EQ(table.FieldCount(), 1);
  // The table keeps ownership of the field, so this pointer is good only while the table lives.
  const TField* field = table.Fields()[0].get();
  EXPECT_EQ(field->DataType(), c.type);
  EXPECT_EQ(field->AsString().toStdString(), c.text);
  // The UTF-8 getter must agree with AsString, also for texts beyond ASCII such as "Zürich €".
  EXPECT_EQ(field->AsUtf8().toStdString(), c.text);
  EXPECT_DOUBLE_EQ(field->AsFloat(), c.number);
  // An empty text is not a null: StringEmpty and StringNull both read as "", but only the second
  // is null.
  EXPECT_EQ(field->IsNull(), c.isNull);
  // The decoded fields are there exactly when the day number is, and are its fields.
  const std::optional<double> value = field->DateTimeValue();
  const std::optional<DateTimeFormat::Parts> parts = field->DateTimeParts();
  // Both present or both absent; past this point, testing value alone is enough to dereference
  // either one.
  ASSERT_EQ(parts.has_value(), value.has_value());
  if (value) {
    DateTimeFormat::Parts expected;
    ASSERT_TRUE(DateTimeFormat::Decode(*value, expected));
    // Comparing the parts as one list shows all eight numbers when a single one is wrong.
    EXPECT_EQ(std::vector<int>({parts->year, parts->month, parts->day, parts->DayOfWeek(),
                                parts->hour, parts->minute, parts->second, parts->msec}),
              std::vector<int>({expected.year, expected.month, expected.day, expected.DayOfWeek(),
                                expected.hour, expected.minute, expected.second, expected.msec}));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FieldValueTest, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A table of one row holding a value of each kind, for the rules that are not tables
// of stored values.
class FieldTest : public testing::Test {
protected:
  // Gives each test its own database and an open table standing on its only row. The values in the
  // INSERT follow the order of the columns, so a new column needs its value at the same position.
  FieldTest()
      : db(QStringLiteral(
            "CREATE TABLE k (i INTEGER, f REAL, m MONEY, b BOOLEAN, s VARCHAR(8), d DATE, "
            "t TIME, dt DATETIME, by BYTES, vb VARBYTES, bl BLOB, me MEMO, g GRAPHIC, "
            "fm FMTMEMO, o OLE, db DBASEOLE, tb TYPEDBINARY, w WORD, sm SMALLINT, bcd BCD);"
            "INSERT INTO k VALUES (-3, 2.5, 1234.5, 1, 'abc', '2000-01-01', '12:00', "
            "'2000-01-01 06:00', x'0102', x'0304', x'424D00', 'memo text', x'424D', "
            "'fmt', x'00', x'00', x'00', 7, -2, 0.125)")) {
    table.SetDatabaseName(db.Path());
    table.SetTableName(QStringLiteral("k"));
    table.Open();
  }
  // FieldByName raises an error for an unknown name instead of returning null, so the tests use
  // the result without a check.
  TField* F(const char* name) { return table.FieldByName(QString::fromLatin1(name)); }
  // Declared before the table because members are destroyed in reverse order: the table goes
  // first, while its database still exists.
  TestDatabase db;
  TTable table;
};

TEST_F(FieldTest, BooleanTextFollowsDisplayValues) {
  TField* b = F("b");
  EXPECT_EQ(b->DisplayValues(), "True;False");
  b->SetDisplayValues(QStringLiteral("Yes;No"));
  EXPECT_EQ(b->AsString(), "Yes");
  b->SetDisplayValues(QStringLiteral("Ja"));  // no ";": the word for true only
  EXPECT_EQ(b->AsString(), "Ja");
  // An empty setting brings back the default words rather than showing nothing.
  b->SetDisplayValues(QString());
  EXPECT_EQ(b->AsString(), "True");
  // The display words change only the text; the Boolean and the integer still come from the stored
  // 1.
  EXPECT_TRUE(b->AsBoolean());
  EXPECT_EQ(b->AsLargeInt(), 1);
}

TEST_F(FieldTest, GridTextNamesBlobKinds) {
  // In a grid cell the blob and byte kinds show their kind's name in place of the content, while
  // the other kinds listed here show their value.
  const std::pair<const char*, const char*> cases[] = {
      {"bl", "(Blob)"},
      {"me", "(Memo)"},
      {"g", "(Graphic)"},
      {"fm", "(FmtMemo)"},
      {"o", "(ParadoxOle)"},
      {"db", "(DBaseOle)"},
      {"tb", "(TypedBinary)"},
      {"by", "(Bytes)"},
      {"vb", "(VarBytes)"},
      {"i", "-3"},
      {"f", "2.5"},
      {"s", "abc"},
      {"b", "True"},
      {"dt", "2000-01-01 06:00:00"},
  };
  for (const auto& [name, text] : cases) EXPECT_EQ(F(name)->GridText().toStdString(), text) << name;
  // The memo's content is still there through AsString; only the grid text replaces it.
  EXPECT_EQ(F("me")->AsString(), "memo text");
}

TEST_F(FieldTest, BytesContentIsRaw) {
  EXPECT_EQ(F("by")->AsBytes(), QByteArray("\x01\x02", 2));
  // The stored bytes 42 4D are the ASCII letters "BM".
  EXPECT_EQ(F("g")->AsBytes(), QByteArray("BM"));
  EXPECT_EQ(F("me")->AsBytes(), QByteArray("memo text"));
  // A number has no raw bytes of its own here: the result is its text, two characters for -3.
  EXPECT_EQ(F("i")->AsBytes(), QByteArray("-3"));
}

TEST_F(FieldTest, NumericCurrencyAndDisplayWidth) {
  const std::pair<const char*, bool> numeric[] = {
      {"i", true},  {"f", true},  {"m", true},  {"bcd", true}, {"w", true},
      {"sm", true}, {"b", false}, {"s", false}, {"d", false},  {"me", false},
  };
  // Booleans and dates do not count as numeric, although AsFloat gives a number for both.
  for (const auto& [name, isNumeric] : numeric) EXPECT_EQ(F(name)->IsNumeric(), isNumeric) << name;
  EXPECT_TRUE(F("m")->Currency());
  EXPECT_FALSE(F("f")->Currency());
  // The BCD column is numeric, but only the MONEY column counts as currency.
  EXPECT_FALSE(F("bcd")->Currency());
  // The size comes from the declared VARCHAR(8), not from the three characters stored.
  EXPECT_EQ(F("s")->Size(), 8);
  EXPECT_EQ(F("s")->DisplayWidth(), 8);
  EXPECT_EQ(F("d")->DisplayWidth(), 10);
}

TEST_F(FieldTest, DisplayNameAndFindFieldIgnoreCase) {
  TField* s = F("s");
  EXPECT_EQ(table.FindField(QStringLiteral("S")), s);
  // FindField answers an unknown name with null, where FieldByName further down raises an error.
  EXPECT_EQ(table.FindField(QStringLiteral("nope")), nullptr);
  EXPECT_EQ(s->DisplayName(), "s");
  // The label replaces the column name for display only once it is set; until then the name
  // serves.
  s->SetDisplayLabel(QStringLiteral("Short"));
  EXPECT_EQ(s->DisplayName(), "Short");
  try {
    table.FieldByName(QStringLiteral("Missing"));
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 'Missing' not found");
  }
}

TEST_F(FieldTest, DateTimeNumbers) {
  EXPECT_DOUBLE_EQ(F("d")->AsDateTime(), 36526);
  EXPECT_DOUBLE_EQ(F("t")->AsDateTime(), 0.5);
  EXPECT_DOUBLE_EQ(F("dt")->AsDateTime(), 36526.25);
  EXPECT_DOUBLE_EQ(F("dt")->AsFloat(), 36526.25);
  EXPECT_EQ(F("i")->AsLargeInt(), -3);
}

TEST_F(FieldTest, DateTimesOutsideTheYearsThatCanBeStoredAreRefused) {
  table.Edit();
  struct Case {
    const char* field;
    double value;
    const char* message;  // empty: taken
  };
  // The cases share one edit, so their order matters. The first sets the date to 2958465, the last
  // day of 9999, and the refusal of 2958466 must leave it there for the check after the loop. In
  // 1e10 + 0.75 the day part would be far out of range for a date, but a time field drops it and
  // keeps 0.75, which is 18:00.
  const Case cases[] = {
      {"d", 2958465, ""},
      {"d", 2958466, "'2958466' is outside the dates 0001-01-01 to 9999-12-31"},
      {"dt", 2958465.9999999999, "'2958466' is outside the dates 0001-01-01 to 9999-12-31"},
      {"dt", -693594, "'-693594' is outside the dates 0001-01-01 to 9999-12-31"},
      {"dt", 9.3e18, "'9.3E18' is outside the dates 0001-01-01 to 9999-12-31"},
      {"t", 1e10 + 0.75, ""},  // a time keeps only its time of day
  };
  for (const Case& c : cases) {
    TField* field = F(c.field);
    const QString before = field->AsString();
    // Stays empty when the setter accepts the value, which is what an empty expected message
    // compares with.
    QString message;
    try {
      field->SetAsFloat(c.value);
    } catch (const EDatabaseError& e) {
      message = e.Message();
    }
    EXPECT_EQ(message.toStdString(), c.message) << c.field << " " << c.value;
    // A refused value must not have replaced the old one, not even in the edited record.
    if (*c.message) EXPECT_EQ(field->AsString(), before) << "unchanged";
  }
  EXPECT_EQ(F("d")->AsString(), "9999-12-31");
  EXPECT_EQ(F("t")->AsString(), "18:00:00");
  EXPECT_EQ(F("d")->DateTimeValue(), std::optional<double>(2958465));
}

// A long value is cut to the part a cell can show before it is converted.
TEST(FieldTextPartTest, CutsTheStoredTextAtTheShownEnd) {
  // Ten digits repeated to 100 characters, so a wrong cut shows in which digits come out. The
  // middle five start at (100 - 5) / 2 = 47, giving 78901; in the ten-letter text they start at 2,
  // giving cdefg.
  const QString digits = QString::fromLatin1("0123456789").repeated(10);
  const QString euros = QString(100, QChar(0x20AC));                         // three bytes each
  // Each face is four bytes in UTF-8 but two QChars, and maxChars counts QChars: a limit of 4
  // gives two whole faces.
  const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10);  // surrogate pairs
  struct Case {
    const char* scenario;
    const char* declared;
    QString stored;
    TTextPart part;
    qsizetype maxChars;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"short text is whole", "VARCHAR(20)", "abc", TTextPart::Head, 5, "abc"},
      {"just too long: head", "VARCHAR(20)", "abcdefghij", TTextPart::Head, 5, "abcde"},
      {"just too long: middle", "VARCHAR(20)", "abcdefghij", TTextPart::Middle, 5, "cdefg"},
      {"just too long: tail", "VARCHAR(20)", "abcdefghij", TTextPart::Tail, 5, "fghij"},
      {"long: head", "VARCHAR(200)", digits, TTextPart::Head, 5, "01234"},
      {"long: middle", "VARCHAR(200)", digits, TTextPart::Middle, 5, "78901"},
      {"long: tail", "VARCHAR(200)", digits, TTextPart::Tail, 5, "56789"},
      {"three-byte characters: head", "VARCHAR(200)", euros, TTextPart::Head, 5, euros.left(5)},
      {"three-byte characters: tail", "VARCHAR(200)", euros, TTextPart::Tail, 5, euros.left(5)},
      {"surrogate pairs: head", "VARCHAR(200)", faces, TTextPart::Head, 4, faces.left(4)},
      // (Text that looks like a number would become one in a MEMO column.)
      {"memo", "MEMO", QString::fromLatin1("memo text ").repeated(10), TTextPart::Head, 6,
       "memo t"},
      {"nothing", "VARCHAR(200)", digits, TTextPart::Tail, 0, ""},
  };
  for (const Case& c : cases) {
    TestDatabase db(QStringLiteral("CREATE TABLE t (v %1)").arg(QString::fromLatin1(c.declared)));
    // The stored text is pasted between the quotes as it is, so a case text must not contain an
    // apostrophe.
    db.Exec(QStringLiteral("INSERT INTO t VALUES ('%1')").arg(c.stored));
    TTable table;
    table.SetDatabaseName(db.Path());
    table.SetTableName(QStringLiteral("t"));
    table.Open();
    const TField* field = table.Fields()[0].get();
    EXPECT_EQ(field->AsStringPart(c.part, c.maxChars), c.expected) << c.scenario;
    // A string field shows the cut content in the grid too, while the memo shows its kind's name
    // although AsStringPart returns its content.
    if (field->DataType() == ftString)
      EXPECT_EQ(field->GridTextPart(c.part, c.maxChars), c.expected) << c.scenario;
    else EXPECT_EQ(field->GridTextPart(c.part, c.maxChars), "(Memo)") << c.scenario;
  }
}

struct SetCase {
  const char* field;
  const char* input;
  const char* stored;  // typeof || ':' || value as SQLite reports it; "" means rejected
};

// An empty input means null for the integer column but an empty text for the string column. Out of
// range is refused, not clipped: 40000 exceeds the SMALLINT limit of 32767, and -1 is below the
// WORD minimum of 0. NaN is refused in each spelling, as SQLite would store it as NULL, whereas
// infinity is kept. The last moment of 9999 is held at .999, because rounding up would lead into
// the year 10000.
const SetCase kSetCases[] = {
    {"i", "17", "integer:17"},
    {"i", " -5 ", "integer:-5"},
    {"i", "1.5", ""},
    {"i", "x", ""},
    {"i", "", "null:"},
    {"sm", "40000", ""},
    {"w", "-1", ""},
    {"w", "65535", "integer:65535"},
    {"f", "2.25", "real:2.25"},
    {"f", "1e3", "real:1000.0"},
    {"f", "2,5", ""},
    {"f", "nan", ""},
    {"f", " NaN ", ""},
    {"f", "-nan", ""},
    {"f", "inf", "real:Inf"},
    {"b", "false", "integer:0"},
    {"b", "TRUE", "integer:1"},
    {"b", "no", "integer:0"},
    {"b", "perhaps", ""},
    {"s", "", "text:"},
    {"s", "O'Brien; DROP TABLE k", "text:O'Brien; DROP TABLE k"},
    {"d", "2024-02-29", "text:2024-02-29"},
    {"d", "2023-02-29", ""},
    {"t", "7:05", "text:07:05:00"},
    {"dt", "2024-01-02T03:04:05", "text:2024-01-02 03:04:05"},
    {"me", "two\nlines", "text:two\nlines"},
    {"d", "10000-01-01", ""},
    {"dt", "-0001-12-31 00:00", ""},
    {"dt", "9999-12-31 23:59:59.9999", "text:9999-12-31 23:59:59.999"},
    {"t", "23:59:59.9999", "text:23:59:59.999"},
};

class FieldSetTest : public testing::TestWithParam<SetCase> {};

TEST_P(FieldSetTest, StoresOrRejects) {
  const SetCase& c = GetParam();
  TestDatabase db(QStringLiteral(
      "CREATE TABLE k (i INTEGER, sm SMALLINT, w WORD, f REAL, b BOOLEAN, s VARCHAR(8), "
      "d DATE, t TIME, dt DATETIME, me MEMO); INSERT INTO k (i) VALUES (1)"));
  TTable table;
  table.SetDatabaseName(db.Path());
  table.SetTableName(QStringLiteral("k"));
  table.Open();
  table.Edit();
  const QString column = QString::fromLatin1(c.field);
  // The setter and Post stand in the same try block, so a refusal by either one counts.
  bool rejected = false;
  try {
    table.FieldByName(column)->SetAsString(QString::fromUtf8(c.input));
    table.Post();
  } catch (const EDatabaseError&) {
    rejected = true;
  }
  EXPECT_EQ(rejected, *c.stored == 0);
  // After a refusal the table is still in edit mode; closing it ends that edit before the row is
  // read with plain SQL.
  table.Close();
  // Joining NULL to a text gives NULL in SQL, so ifnull is needed for a null to come back as
  // "null:".
  const QString stored = db.Scalar(
      QStringLiteral("SELECT typeof(\"%1\") || ':' || ifnull(\"%1\", '') FROM k").arg(column));
  if (*c.stored) {
    EXPECT_EQ(stored.toStdString(), c.stored);
  } else {
    // The row was inserted with only i set to 1, so a refused value must leave that 1, or NULL in
    // any other column.
    const QString original = column == "i" ? QStringLiteral("integer:1") : QStringLiteral("null:");
    EXPECT_EQ(stored, original);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FieldSetTest, testing::ValuesIn(kSetCases));

// Dates are typed as the grid shows them (the regional short date, long time, or both) or
// in ISO form; anything else is refused with an example of each form.
TEST_F(FieldTest, DateTimeTextIsReadAsShownOrAsIso) {
  // The regional short date and long time depend on the locale. With the C locale they are fixed
  // as "31 Dec 1999" and "23:59:00", which the inputs and error texts below rely on.
  testsupport::LocaleGuard locale("C");
  struct Case {
    const char* field;
    const char* format;  // DisplayFormat
    const char* input;
    const char* stored;  // AsString afterwards, or the error
  };
  // A date and time field takes a date alone and adds midnight, but a date field refuses a text
  // with a time rather than dropping it. The display format also steers reading: with dd/mm/yyyy,
  // 05/07/1962 is 5 July. The result is compared in ISO form because AsString does not follow the
  // display format.
  const Case cases[] = {
      {"d", "", "5 Jul 1962", "1962-07-05"},
      {"d", "", "1962-07-05", "1962-07-05"},
      {"d", "", "5 Jul 1962 10:00:00",
       "'5 Jul 1962 10:00:00' is not a valid date: type it as "
       "31 Dec 1999 or 1999-12-31"},
      {"d", "", "1 Jan 2000x",
       "'1 Jan 2000x' is not a valid date: type it as 31 Dec 1999 or "
       "1999-12-31"},
      {"d", "dd/mm/yyyy", "05/07/1962", "1962-07-05"},
      {"dt", "", "29 Feb 2024 13:30:00", "2024-02-29 13:30:00"},
      {"dt", "", "29 Feb 2024", "2024-02-29 00:00:00"},
      {"dt", "", "2024-02-29T13:30:00", "2024-02-29 13:30:00"},
      {"dt", "", "Feb 29",
       "'Feb 29' is not a valid date and time: type it as 31 Dec 1999 "
       "23:59:00 or 1999-12-31 23:59:00"},
      {"t", "", "7:05:09", "07:05:09"},
      {"t", "", "7:05", "07:05:00"},
      {"t", "", "noon", "'noon' is not a valid time: type it as 23:59:00"},
  };
  table.Edit();
  for (const Case& c : cases) {
    TField* field = F(c.field);
    // Set for each case, also when empty, because the field is shared and would otherwise keep the
    // format of the case before.
    field->SetDisplayFormat(QString::fromLatin1(c.format));
    QString result;
    try {
      field->SetAsString(QString::fromUtf8(c.input));
      result = field->AsString();
    } catch (const EDatabaseError& e) {
      result = e.Message();
    }
    EXPECT_EQ(result.toStdString(), c.stored) << c.field << " '" << c.input << "'";
  }
  // The accepted values were never posted; this discards them.
  table.Cancel();
}

TEST_F(FieldTest, SettingOutsideEditModeOrReadOnlyRaises) {
  TField* s = F("s");
  try {
    s->SetAsString(QStringLiteral("x"));
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Dataset not in edit or insert mode");
  }
  // Edit mode is entered first so that the read-only flag is the only reason left for the second
  // refusal.
  table.Edit();
  s->SetReadOnly(true);
  try {
    s->SetAsString(QStringLiteral("x"));
    FAIL() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), "Field 's' cannot be modified");
  }
  // Neither refused call may have touched the value.
  EXPECT_EQ(s->AsString(), "abc");
}

}  // namespace
