#pragma once
#include <QString>
#include <QStringList>

// The database files the user opened last (through the file dialog, a drop, the command
// line or this list itself), newest first and at most kCapacity, kept between runs in an
// INI file, recent.ini in the user's Tessera configuration folder. Each is the file's
// absolute path.
//
// The file is read once, at construction, and written after every change; a file that
// cannot be written costs only the memory of the list, never an error.
class TRecentDatabases {
public:
  static constexpr int kCapacity = 8;

  // recent.ini in TSession::ConfigFolder().
  static QString DefaultFileName();

  explicit TRecentDatabases(QString fileName = DefaultFileName());

  const QStringList& Files() const { return m_files; }
  // Puts `path` first (moved there when listed already) and drops what falls off the end.
  void Add(const QString& path);
  void Remove(const QString& path);

private:
  void Save() const;

  QString m_fileName;
  QStringList m_files;
};
