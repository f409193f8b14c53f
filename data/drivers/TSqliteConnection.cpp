#include "TSqliteConnection.h"

#include "../EDatabaseError.h"
#include "TSqliteStatement.h"
#include "TSqliteTable.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
constexpr int kBusyTimeoutMs = 2000;
}

TSqliteConnection::TSqliteConnection(const TDatabaseParams& params)
    : m_name(params.name), m_path(params.path) {
  const QFileInfo info(m_path);
  if (m_path.isEmpty() || !info.exists()) {
    throw EDatabaseError(m_name == m_path
                             ? QStringLiteral("Database file '%1' does not exist").arg(m_path)
                             : QStringLiteral("Database file '%1' of database '%2' does not exist")
                                   .arg(m_path, m_name));
  }
  if (info.isDir())
    throw EDatabaseError(QStringLiteral("'%1' is a folder, not a SQLite database").arg(m_path));

  // Never SQLITE_OPEN_CREATE: a mistyped path must not leave an empty database behind.
  const QByteArray path = m_path.toUtf8();
  // A connection is used by one thread only (the program's), so SQLite's per-call
  // mutexes only cost time: every column read would take and release one.
  int rc = sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    sqlite3_close(m_db);
    m_db = nullptr;
    throw EDatabaseError(QStringLiteral("Cannot open database '%1': %2").arg(m_name, reason));
  }
  sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(m_db, 1);
  // A double-quoted name that names nothing must be an error, never a string literal.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);

  // SQLite reads the file lazily; ask for the schema now so that a file that is no
  // database is reported when it is opened, not at the first record.
  try {
    TSqliteStatement probe(this, QStringLiteral("SELECT count(*) FROM sqlite_schema"),
                           QStringLiteral("Database '%1'").arg(m_name), false);
    probe.Step();
  } catch (...) {
    sqlite3_close(m_db);
    m_db = nullptr;
    throw;
  }
}

TSqliteConnection::~TSqliteConnection() {
  // Statements belong to tables, which are gone before their connection.
  sqlite3_close(m_db);
}

QStringList TSqliteConnection::Files() const {
  // SQLite's own name for the file: absolute, whatever path the alias gave.
  const QString main = QString::fromUtf8(sqlite3_db_filename(m_db, "main"));
  if (main.isEmpty()) return {};
  return {main, main + QStringLiteral("-journal"), main + QStringLiteral("-wal"),
          main + QStringLiteral("-shm")};
}

void TSqliteConnection::Fail(int rc, const QString& what) const {
  const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      throw EDatabaseError(
          QStringLiteral("Database '%1' is locked by another program").arg(m_name));
    case SQLITE_NOTADB:
      throw EDatabaseError(QStringLiteral("File '%1' is not a SQLite database").arg(m_path));
    case SQLITE_READONLY:
      throw EDatabaseError(QStringLiteral("Database '%1' is read-only").arg(m_name));
    case SQLITE_CONSTRAINT:
      throw EDatabaseError(QStringLiteral("%1 rejected the change: %2").arg(what, reason));
    case SQLITE_CORRUPT:
      throw EDatabaseError(QStringLiteral("Database '%1' is damaged: %2").arg(m_name, reason));
    default: throw EDatabaseError(QStringLiteral("%1: %2").arg(what, reason));
  }
}

QStringList TSqliteConnection::TableNames(bool systemTables) {
  TSqliteStatement st(this, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table'"),
                      QStringLiteral("Database '%1'").arg(m_name), false);
  QStringList names;
  while (st.Step()) {
    const QString name = QString::fromUtf8(st.ColumnText(0));
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) && !systemTables) continue;
    names << name;
  }
  // The schema table describes the others and so is not listed in itself.
  if (systemTables) names << QStringLiteral("sqlite_schema");
  return names;
}

std::unique_ptr<TDriverTable> TSqliteConnection::OpenTable(const QString& tableName) {
  return std::make_unique<TSqliteTable>(this, tableName);
}
