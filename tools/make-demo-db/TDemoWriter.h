#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// One value of a demo row, as the description gives it; each target writes it in its
// own form (a Boolean is 1/0 in SQLite and true/false in PostgreSQL).
struct TDemoValue {
  enum class TKind { Null, Integer, Real, Boolean, Text, Blob };
  TKind kind = TKind::Null;
  qint64 integer = 0;  // Integer, and Boolean as 0 or 1
  double real = 0;
  QByteArray bytes;  // Text as UTF-8, or Blob
};

// A column of a demo table: its name and its declaration in each target's SQL. A
// generated column (the key numbered by the database) takes no value in the rows: the
// target numbers them 1, 2, 3, ... in row order. A null declaration means the table
// has no form in that target.
struct TDemoColumn {
  const char* name;
  const char* sqlite;
  const char* postgresql;
  bool generated = false;
};

struct TDemoTable {
  const char* name;
  std::vector<TDemoColumn> columns;
};

// The demo tables and their rows, described once and written to whichever database a
// subclass stands for: the same rows, in the same order, every run (no clock, no random
// source of the system). A subclass creates each table and takes its rows; the
// description calls BeginTable, then Null/Int/.../EndRow for each row, then EndTable.
class TDemoWriter {
public:
  virtual ~TDemoWriter() = default;
  TDemoWriter(const TDemoWriter&) = delete;
  TDemoWriter& operator=(const TDemoWriter&) = delete;

  // countries: about forty rows grouped by continent, a flag picture and a memo each.
  void WriteCountries();
  // orders: a few hundred rows grouped by customer, with integer, float, currency,
  // BCD, date, time and date-time columns.
  void WriteOrders();
  // alltypes: a column of each of the 22 field types (the AUTOINCREMENT key is the
  // ftAutoInc one); rows with nulls, extremes, pictures with and without the graphic
  // header, and stored values that do not fit their column's kind. SQLite only: a
  // typed server refuses those misfits.
  void WriteAllTypes();
  // big: `rows` rows of integer, float, currency, string, date-time and Boolean
  // columns, and with `pictures` a 64x64 picture per row.
  void WriteBig(qint64 rows, bool pictures);

  // Makes everything written visible at once; before it nothing is.
  virtual void Finish() = 0;

protected:
  TDemoWriter() = default;

  virtual void BeginTable(const TDemoTable& table) = 0;
  // The row's values, one per column that is not generated, in column order.
  virtual void WriteRow(const std::vector<TDemoValue>& row) = 0;
  virtual void EndTable() = 0;

private:
  TDemoWriter& Null();
  TDemoWriter& Int(qint64 v);
  TDemoWriter& Real(double v);
  TDemoWriter& Bool(bool v);
  TDemoWriter& Text(const QByteArray& v);
  TDemoWriter& Text(const char* v) { return Text(QByteArray(v)); }
  TDemoWriter& Text(const QString& v) { return Text(v.toUtf8()); }
  TDemoWriter& Blob(const QByteArray& v);
  TDemoValue& Next();
  void EndRow();

  // Reused from row to row: the big table writes millions.
  std::vector<TDemoValue> m_row;
  size_t m_filled = 0;
};
