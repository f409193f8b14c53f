#include "ExportFixture.h"

#include <string>
#include <vector>

using exportfixture::ExportTest;

namespace {

// One stored value, in a table of its own with the one column v, and what it shows.
struct StoredValueCase {
  const char* name;
  const char* declared;
  const char* literal;   // SQL expression stored
  const char* format;    // DisplayFormat, "$" for the currency format, "" for neither
  std::string shown;     // the grid's text
  std::string exported;  // the document's content line of the cell
};

class StoredValuesTest : public ExportTest {
protected:
  // Checks every case: the grid's text (FieldText) and the exported cell line.
  void Check(const std::vector<StoredValueCase>& cases) {
    QString sql;
    for (const StoredValueCase& c : cases)
      sql += QStringLiteral("CREATE TABLE \"%1\" (v %2); INSERT INTO \"%1\" VALUES (%3);")
                 .arg(QString::fromLatin1(c.name), QString::fromLatin1(c.declared),
                      QString::fromLatin1(c.literal));
    Sql(sql.toStdString());
    for (const StoredValueCase& c : cases) {
      SCOPED_TRACE(c.name);
      TTable& table = Open(c.name);
      TField* field = table.Fields().at(0).get();
      const std::string format = c.format;
      field->SetCurrency(format == "$");
      if (format != "$") field->SetDisplayFormat(QString::fromLatin1(c.format));
      EXPECT_EQ(FieldText::DisplayText(*field).toStdString(), c.shown);
      Run(TGridLook{}, Columns());
      const QStringList body = Body(Lines());
      ASSERT_GE(body.size(), 3);
      ASSERT_TRUE(body[1].startsWith("<TD")) << body[1].toStdString();
      EXPECT_EQ(body[2].toStdString(), c.exported);
    }
  }
};

const std::string kFiller = "&nbsp; ";

// SQLite keeps whatever it is given: a number column holding text shows the text, as an
// integer column does, and a date column holding what is no date shows what it holds.
TEST_F(StoredValuesTest, SqliteValuesThatAreNoNumberOrDateShowAsStored) {
  Check({
      {"real_text", "REAL", "'n/a'", "", "n/a", "n/a"},
      {"real_text_pattern", "REAL", "'abc'", "#,##0.00", "abc", "abc"},
      {"real_markup", "FLOAT", "'<b>'", "", "<b>", "&lt;b&gt;"},
      {"numeric_empty", "NUMERIC(10,2)", "''", "", "", kFiller},
      {"money_text", "MONEY", "'n/a'", "$", "n/a", "n/a"},
      {"integer_text", "INTEGER", "'abc'", "", "abc", "abc"},
      {"date_impossible", "DATE", "'2024-02-30'", "", "2024-02-30", "2024-02-30"},
      {"date_word", "DATE", "'soon'", "", "soon", "soon"},
      {"time_end_of_day", "TIME", "'24:00:00'", "", "24:00:00", "24:00:00"},
      {"datetime_infinity", "DATETIME", "'infinity'", "", "infinity", "infinity"},
      // The common values, unchanged.
      {"real_value", "REAL", "1234.5", "", "1234.5", "1234.5"},
      {"money_value", "MONEY", "12345678.9", "$", "$12,345,678.90", "$12,345,678.90"},
      {"date_value", "DATE", "'2024-03-05'", "", "3/5/2024", "3/5/2024"},
  });
}

// PostgreSQL's numbers beyond a double keep every digit, its dates beyond the years
// 1..9999 and its infinities show as PostgreSQL writes them, and the end of the day stays
// 24:00:00.
TEST_F(StoredValuesTest, PostgresValuesBeyondADoubleOrTheYearsShowExactly) {
  UsePostgres();
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string e309 = "1" + std::string(309, '0');
  const std::string minusE400 = "-1" + std::string(400, '0') + ".00";
  const std::string e999Half = "1" + std::string(999, '0') + ".5";
  Check({
      {"numeric_e309", "NUMERIC", "1e309", "", e309, e309},
      {"numeric_minus_e400", "NUMERIC", "-1e400", "0.00", minusE400, minusE400},
      {"numeric_e999_half", "NUMERIC", "('1' || repeat('0', 999) || '.5')::numeric", "", e999Half,
       e999Half},
      {"numeric_16_digits", "NUMERIC(20,2)", "12345678901234.56", "", "12345678901234.56",
       "12345678901234.56"},
      {"numeric_16_digits_pattern", "NUMERIC(20,2)", "12345678901234.56", "#,##0.0",
       "12,345,678,901,234.6", "12,345,678,901,234.6"},
      {"numeric_16_digits_currency", "NUMERIC(20,2)", "12345678901234.56", "$",
       "$12,345,678,901,234.56", "$12,345,678,901,234.56"},
      {"money_cents_kept", "MONEY", "12345678901234.56::numeric::money", "$",
       "$12,345,678,901,234.56", "$12,345,678,901,234.56"},
      {"money_largest_cents", "MONEY", "99999999999999.99::numeric::money", "$",
       "$99,999,999,999,999.99", "$99,999,999,999,999.99"},
      {"money_most_negative", "MONEY", "(-92233720368547758.08)::numeric::money", "$",
       "($92,233,720,368,547,758.08)", "($92,233,720,368,547,758.08)"},
      {"date_last", "DATE", "'5874897-12-31'", "", "5874897-12-31", "5874897-12-31"},
      {"date_bc", "DATE", "'0044-03-15 BC'", "", "0044-03-15 BC", "0044-03-15 BC"},
      {"date_infinity", "DATE", "'infinity'", "", "infinity", "infinity"},
      {"date_minus_infinity", "DATE", "'-infinity'", "", "-infinity", "-infinity"},
      {"timestamp_late", "TIMESTAMP", "'294276-12-31 23:59:59.5'", "", "294276-12-31 23:59:59.5",
       "294276-12-31 23:59:59.5"},
      {"timestamp_bc", "TIMESTAMP", "'4713-01-01 12:00:00 BC'", "", "4713-01-01 12:00:00 BC",
       "4713-01-01 12:00:00 BC"},
      {"timestamp_infinity", "TIMESTAMP", "'infinity'", "", "infinity", "infinity"},
      {"time_end_of_day", "TIME", "'24:00:00'", "", "24:00:00", "24:00:00"},
      // The common values, unchanged.
      {"numeric_value", "NUMERIC(10,3)", "0.125", "", "0.125", "0.125"},
      {"numeric_15_digits", "NUMERIC(20,2)", "1234567890123.45", "$", "$1,234,567,890,123.45",
       "$1,234,567,890,123.45"},
      {"money_value", "MONEY", "1234.5::numeric::money", "$", "$1,234.50", "$1,234.50"},
      {"date_value", "DATE", "'2024-03-05'", "", "3/5/2024", "3/5/2024"},
      {"date_first", "DATE", "'0001-01-01'", "", "1/1/0001", "1/1/0001"},
      {"time_value", "TIME", "'23:59:59'", "", "11:59:59 PM", "11:59:59 PM"},
  });
}

}  // namespace
