#pragma once
#include <QMap>
#include <QString>

// What a database name stands for: the driver and its connection settings.
struct TDatabaseParams {
  QString name;                     // the name as the caller gave it (for messages)
  QString driver;                   // "sqlite" or "postgresql"
  QString path;                     // sqlite: the database file
  QMap<QString, QString> settings;  // every key of the alias's section, lower case
};
