#include "TestDatabase.h"

#include "EDatabaseError.h"
#include "SqliteScript.h"

TestDatabase::TestDatabase(const QString& sql) : m_path(m_dir.filePath(QStringLiteral("test.db"))) {
  Exec(sql.isEmpty() ? QStringLiteral("PRAGMA user_version = 1") : sql);
}

void TestDatabase::Exec(const QString& sql) const {
  testsupport::RunSqlite(m_path, sql.toStdString());
}

QString TestDatabase::Scalar(const QString& sql) const {
  return testsupport::SqliteScalar(m_path, sql.toStdString());
}

QString ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  return QStringLiteral("<no error>");
}
