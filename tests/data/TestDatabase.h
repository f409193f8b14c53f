#pragma once
#include "QStringPrinting.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

// A SQLite file in a temporary folder that disappears with the object. The SQL runs
// through the C interface directly, so the data layer under test builds nothing itself.
class TestDatabase {
public:
  explicit TestDatabase(const QString& sql = QString());
  const QString& Path() const { return m_path; }
  const QTemporaryDir& Dir() const { return m_dir; }
  void Exec(const QString& sql) const;  // fails the test on error
  // The first column of the first row of a query, as text ("NULL" for null).
  QString Scalar(const QString& sql) const;

private:
  QTemporaryDir m_dir;
  QString m_path;
};

// The message of the EDatabaseError that `action` raises, or "<no error>".
QString ErrorOf(const std::function<void()>& action);
