#pragma once
#include "TDemoWriter.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

struct pg_conn;

// Writes the demo tables into a PostgreSQL database named by a libpq connection string
// or URI. Pictures and memos get the domains `graphic` (over bytea) and `memo` (over
// text), created when missing, so that their columns are read as the same field kinds
// as in the SQLite file. Rows travel by COPY. Everything happens in one transaction:
// the tables replace earlier demo tables of the same names only when Finish commits,
// and a failure leaves the database as it was. Every failure raises std::runtime_error
// with what the server said.
class TDemoPostgres : public TDemoWriter {
public:
  explicit TDemoPostgres(const QString& conninfo);
  ~TDemoPostgres() override;  // without Finish: nothing is kept

  void Finish() override;

protected:
  void BeginTable(const TDemoTable& table) override;
  void WriteRow(const std::vector<TDemoValue>& row) override;
  void EndTable() override;

private:
  void Exec(const QByteArray& sql);
  QByteArray Quoted(const char* identifier) const;
  void Flush();
  // Sets up the session and the domains the demo tables use.
  void Prepare();
  [[noreturn]] void Fail(const QString& what) const;

  pg_conn* m_conn = nullptr;
  QByteArray m_table;   // the table being copied into
  QByteArray m_buffer;  // COPY text not yet sent
};
