/*
 * Turns filters, sort keys and search requests into SQL text, with the values kept apart in lists
 * for the caller to bind. Each field name is looked up among the relation's columns first, and the
 * spelling found there is what gets quoted. Where numbers the markers as its conditions add
 * values, while Match uses the one marker it is given, so a caller joining both in a statement has
 * to pick numbers that do not collide.
 */
#include "TViewSql.h"

#include "../EDatabaseError.h"

namespace {

// A LIKE pattern that matches `text` itself, its wildcards taken as letters.
QString Literal(QString text) {
  // Backslashes go first: done last, this would double the ones just put before % and _. The text
  // 5%_ becomes 5\%\_.
  text.replace(u'\\', QStringLiteral("\\\\"));
  text.replace(u'%', QStringLiteral("\\%"));
  text.replace(u'_', QStringLiteral("\\_"));
  return text;
}

// Types not listed here count as text, so a new binary type has to be added or searches will cast
// it.
bool HoldsBytes(TFieldType type) {
  switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary: return true;
    default: return false;
  }
}

}  // namespace

// The columns are held by reference, so the caller's vector must outlive this object.
TViewSql::TViewSql(Dialect dialect, const std::vector<TDriverColumn>& columns,
                   std::function<QString(const QString&)> quote)
    : m_dialect(dialect), m_columns(columns), m_quote(std::move(quote)) {}

QString TViewSql::Marker(int n) const {
  return (m_dialect == Dialect::Sqlite ? QStringLiteral("?%1") : QStringLiteral("$%1")).arg(n);
}

const TDriverColumn& TViewSql::Column(const QString& name) const {
  for (const TDriverColumn& column : m_columns)
    if (column.name.compare(name, Qt::CaseInsensitive) == 0) return column;
  throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QString TViewSql::AsText(const QString& quoted) const {
  return m_dialect == Dialect::Sqlite ? QStringLiteral("CAST(%1 AS TEXT)").arg(quoted)
                                      : quoted + QStringLiteral("::text");
}

QString TViewSql::Condition(const TFilterCondition& condition, int marker,
                            QStringList& values) const {
  const TDriverColumn& column = Column(condition.field);
  const QString c = Quote(column.name);
  // The tests for emptiness leave this marker unused and add no value, so the next condition gets
  // the same number.
  const QString m = Marker(marker);
  // Emptiness by length: a null, an empty text or no bytes at all.
  const QString length = m_dialect == Dialect::Sqlite
                             ? QStringLiteral("coalesce(length(%1), 0)").arg(c)
                             : QStringLiteral("coalesce(octet_length(%1), 0)")
                                   .arg(HoldsBytes(column.type) ? c : AsText(c));
  switch (condition.test) {
    case TFilterTest::Equals: values << condition.value; return c + " = " + m;
    case TFilterTest::LessThan: values << condition.value; return c + " < " + m;
    case TFilterTest::GreaterThan: values << condition.value; return c + " > " + m;
    case TFilterTest::Contains:
      values << u'%' + Literal(condition.value) + u'%';
      return AsText(c) + " LIKE " + m + " ESCAPE '\\'";
    case TFilterTest::BeginsWith:
      values << Literal(condition.value) + u'%';
      return AsText(c) + " LIKE " + m + " ESCAPE '\\'";
    case TFilterTest::IsEmpty: return length + " = 0";
    case TFilterTest::IsNotEmpty: return length + " > 0";
  }
  return {};
}

// With first = 1, the tests A equals 5, B is empty, C contains x use markers 1, none and 2, and
// the values are 5 and %x%.
TViewSql::Clause TViewSql::Where(const std::vector<TFilterCondition>& filter, int first) const {
  Clause clause;
  QStringList conditions;
  for (const TFilterCondition& condition : filter)
    conditions << u'(' +
                      Condition(condition, first + static_cast<int>(clause.values.size()),
                                clause.values) +
                      u')';
  if (!conditions.isEmpty()) clause.sql = " WHERE " + conditions.join(QStringLiteral(" AND "));
  return clause;
}

QString TViewSql::OrderBy(const std::vector<TSortKey>& sort, const QStringList& identity) const {
  QStringList keys;
  for (const TSortKey& key : sort)
    keys << Quote(Column(key.field).name) + (key.descending ? " DESC" : " ASC");
  // The identity goes last, so it only decides between rows that the sort keys leave equal.
  keys << identity;
  return keys.isEmpty() ? QString() : " ORDER BY " + keys.join(QStringLiteral(", "));
}

TViewSql::Clause TViewSql::Match(const TFindRequest& request, int marker) const {
  std::vector<const TDriverColumn*> searched;
  if (!request.field.isEmpty()) {
    const TDriverColumn& column = Column(request.field);
    if (HoldsBytes(column.type))
      throw EDatabaseError(QStringLiteral("Field '%1' holds no text to find").arg(column.name));
    searched.push_back(&column);
  } else {
    for (const TDriverColumn& column : m_columns)
      if (!HoldsBytes(column.type)) searched.push_back(&column);
    // Without this the OR list would be empty and the clause a bare pair of parentheses.
    if (searched.empty()) throw EDatabaseError(QStringLiteral("No field holds text to find"));
  }
  const QString m = Marker(marker);
  Clause clause;
  QStringList tests;
  for (const TDriverColumn* column : searched) {
    const QString text = AsText(Quote(column->name));
    // Both arguments go in through one arg call, so a column name containing %2 is not itself
    // filled in.
    if (request.matchCase)
      tests << (m_dialect == Dialect::Sqlite ? QStringLiteral("instr(%1, %2) > 0")
                                             : QStringLiteral("strpos(%1, %2) > 0"))
                   .arg(text, m);
    else tests << text + (m_dialect == Dialect::Sqlite ? " LIKE " : " ILIKE ") + m + " ESCAPE '\\'";
  }
  // One value serves all the tests because they repeat the same numbered marker. instr and strpos
  // know no wildcards, so their text goes in unescaped.
  clause.values << (request.matchCase ? request.text : u'%' + Literal(request.text) + u'%');
  clause.sql = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
  return clause;
}
