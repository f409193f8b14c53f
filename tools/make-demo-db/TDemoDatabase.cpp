/*
 * Turns table descriptions and rows into SQLite statements inside one transaction. BeginTable
 * creates the table and leaves a prepared INSERT in m_insert, WriteRow binds and runs it for each
 * row, and EndTable drops it, so WriteRow is valid only between those two. Finish commits, closes
 * and renames, and has to come after the last EndTable.
 */
#include "TDemoDatabase.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

// A prepared statement bound by position and run once per row.
class TDemoDatabase::Statement {
public:
  // A failed prepare leaves m_stmt null, so no statement leaks when Fail throws out of this
  // constructor.
  Statement(TDemoDatabase& db, const QByteArray& sql) : m_db(db) {
    if (sqlite3_prepare_v2(db.m_db, sql.constData(), int(sql.size()), &m_stmt, nullptr) !=
        SQLITE_OK)
      db.Fail(QStringLiteral("preparing \"%1\"").arg(QString::fromUtf8(sql)));
  }
  ~Statement() { sqlite3_finalize(m_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Null() {
    sqlite3_bind_null(m_stmt, ++m_index);
    return *this;
  }
  Statement& Int(qint64 v) {
    sqlite3_bind_int64(m_stmt, ++m_index, v);
    return *this;
  }
  Statement& Real(double v) {
    sqlite3_bind_double(m_stmt, ++m_index, v);
    return *this;
  }
  Statement& Text(const QByteArray& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so v may change or go away before Run.
    sqlite3_bind_text(m_stmt, ++m_index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Blob(const QByteArray& v) {
    sqlite3_bind_blob(m_stmt, ++m_index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  void Run() {
    if (sqlite3_step(m_stmt) != SQLITE_DONE) m_db.Fail(QStringLiteral("writing a row"));
    // A statement must be reset before it takes new bindings. Parameters count from 1 and the
    // binders increment m_index first, so 0 makes the next row start at the first one.
    sqlite3_reset(m_stmt);
    m_index = 0;
  }

private:
  TDemoDatabase& m_db;
  sqlite3_stmt* m_stmt = nullptr;
  int m_index = 0;
};

TDemoDatabase::TDemoDatabase(const QString& fileName)
    : m_fileName(fileName), m_partName(fileName + QStringLiteral(".part")) {
  // A partial file left by an interrupted run could still hold tables that make CREATE TABLE fail.
  QFile::remove(m_partName);
  if (sqlite3_open_v2(m_partName.toUtf8().constData(), &m_db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("creating the file"));
  // The file is private until Finish moves it into place: no journal is needed.
  Exec("PRAGMA journal_mode = OFF");
  Exec("PRAGMA synchronous = OFF");
  Exec("BEGIN");
}

TDemoDatabase::~TDemoDatabase() {
  // SQLite refuses to close a connection that still has a statement, so the INSERT goes first.
  // After a completed Finish m_db is null and the close does nothing.
  m_insert.reset();
  sqlite3_close(m_db);
  if (!m_finished) QFile::remove(m_partName);
}

void TDemoDatabase::Fail(const QString& what) const {
  const QString reason =
      m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
  throw std::runtime_error(
      QStringLiteral("%1: %2: %3").arg(m_fileName, what, reason).toStdString());
}

void TDemoDatabase::Exec(const QByteArray& sql) {
  if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    Fail(QStringLiteral("running \"%1\"").arg(QString::fromUtf8(sql)));
}

void TDemoDatabase::Finish() {
  Exec("COMMIT");
  if (sqlite3_close(m_db) != SQLITE_OK) Fail(QStringLiteral("closing the file"));
  m_db = nullptr;
  // rename(2) replaces the old file in one step.
  if (std::rename(QFile::encodeName(m_partName).constData(),
                  QFile::encodeName(m_fileName).constData()) != 0)
    throw std::runtime_error(QStringLiteral("%1: cannot move the finished file into place")
                                 .arg(m_fileName)
                                 .toStdString());
  // Set only after the rename: if that fails, the destructor still removes the partial file.
  m_finished = true;
}

// With a generated column id and a plain column name, the CREATE declares both while the INSERT
// reads (name) VALUES (?).
void TDemoDatabase::BeginTable(const TDemoTable& table) {
  QByteArray create = QByteArray("CREATE TABLE ") + table.name + " (";
  QByteArray insert = QByteArray("INSERT INTO ") + table.name + " (";
  QByteArray values;
  for (const TDemoColumn& column : table.columns) {
    if (!create.endsWith('(')) create += ", ";
    create += QByteArray(column.name) + ' ' + column.sqlite;
    if (column.generated) continue;
    if (!values.isEmpty()) {
      insert += ", ";
      values += ',';
    }
    insert += column.name;
    values += '?';
  }
  Exec(create + ')');
  // Prepared after the CREATE has run, because SQLite looks the table up while compiling the
  // INSERT.
  m_insert = std::make_unique<Statement>(*this, insert + ") VALUES (" + values + ')');
}

void TDemoDatabase::WriteRow(const std::vector<TDemoValue>& row) {
  for (const TDemoValue& value : row) {
    switch (value.kind) {
      case TDemoValue::TKind::Null: m_insert->Null(); break;
      case TDemoValue::TKind::Integer:
      case TDemoValue::TKind::Boolean: m_insert->Int(value.integer); break;
      case TDemoValue::TKind::Real: m_insert->Real(value.real); break;
      case TDemoValue::TKind::Text: m_insert->Text(value.bytes); break;
      case TDemoValue::TKind::Blob: m_insert->Blob(value.bytes); break;
    }
  }
  m_insert->Run();
}

void TDemoDatabase::EndTable() { m_insert.reset(); }
