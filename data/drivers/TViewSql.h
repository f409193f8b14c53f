#pragma once
#include "../TRecordView.h"
#include "TDriverConnection.h"
#include <QStringList>
#include <functional>

// The SQL of a view of one relation (see TRecordView) and of a search in it, in one
// database's dialect. Names enter only through the dialect's quoting, values only as
// parameters ("?N" or "$N"), so nothing a user types changes what a statement does.
// Text tests follow the database's rules for the column: SQLite's LIKE ignores the case
// of ASCII letters, PostgreSQL's LIKE does not; equality and order use the column's
// collation.
class TViewSql {
public:
  enum class Dialect { Sqlite, Postgres };
  // A piece of SQL and the values its parameters take, in order.
  struct Clause {
    QString sql;
    QStringList values;
  };

  TViewSql(Dialect dialect, const std::vector<TDriverColumn>& columns,
           std::function<QString(const QString&)> quote);

  // " WHERE ..." (empty without conditions); markers numbered from `first`. Raises "Field
  // 'x' not found" for a name the relation does not have.
  Clause Where(const std::vector<TFilterCondition>& filter, int first) const;
  // " ORDER BY ..." over the keys and then `identity` (expressions naming each row once,
  // so that rows equal on every key still come in one order); empty when both are.
  QString OrderBy(const std::vector<TSortKey>& sort, const QStringList& identity) const;
  // A condition true for a row that holds the request's text; its one marker is `marker`.
  // Raises for a field that holds no text ("Field 'Picture' holds no text to find").
  Clause Match(const TFindRequest& request, int marker) const;
  QString Marker(int n) const;
  QString Quote(const QString& name) const { return m_quote(name); }

private:
  const TDriverColumn& Column(const QString& name) const;
  QString AsText(const QString& quoted) const;
  QString Condition(const TFilterCondition& condition, int marker, QStringList& values) const;

  Dialect m_dialect;
  const std::vector<TDriverColumn>& m_columns;
  std::function<QString(const QString&)> m_quote;
};
