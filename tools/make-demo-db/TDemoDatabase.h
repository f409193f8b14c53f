#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

// Writes the demo database: the same bytes of content every run (no clock, no
// random source of the system). The file is built under a temporary name and moved
// into place by Finish, so an interrupted build never leaves a half-written demo.db.
// Every failure raises std::runtime_error naming the file and what SQLite said.
class TDemoDatabase {
public:
  explicit TDemoDatabase(const QString& fileName);  // replaces an existing file
  ~TDemoDatabase();  // without Finish: removes the partial file
  TDemoDatabase(const TDemoDatabase&) = delete;
  TDemoDatabase& operator=(const TDemoDatabase&) = delete;

  // countries: about forty rows grouped by continent, a flag picture and a memo each.
  void WriteCountries();
  // orders: a few hundred rows grouped by customer, with integer, float, currency,
  // BCD, date, time and date-time columns.
  void WriteOrders();
  // alltypes: a column of each of the 22 field types (the AUTOINCREMENT key is the
  // ftAutoInc one); rows with nulls, extremes, pictures with and without the graphic
  // header, and stored values that do not fit their column's kind.
  void WriteAllTypes();
  // big: `rows` rows of integer, float, currency, string, date-time and Boolean
  // columns, and with `pictures` a 64x64 picture per row.
  void WriteBig(qint64 rows, bool pictures);

  // Commits and moves the file to its name.
  void Finish();

private:
  class Statement;
  void Exec(const char* sql);
  [[noreturn]] void Fail(const QString& what) const;

  QString m_fileName;
  QString m_partName;
  sqlite3* m_db = nullptr;
  bool m_finished = false;
};
