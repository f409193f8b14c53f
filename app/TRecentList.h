#pragma once
#include <QString>
#include <QStringList>

// What the user opened last, newest first, at most Capacity() entries and none twice,
// kept between runs in an INI file of the user's Tessera configuration folder
// (TSession::ConfigFolder()): the database files (through the file dialog, a drop, the
// command line or File, Recent), each by its absolute path, and the queries run from
// File, Open Query, each by its text.
//
// The file is read once, at construction, and written after every change; a file that
// cannot be written costs only the memory of the list, never an error.
class TRecentList {
public:
  static constexpr int kDatabaseCapacity = 8;
  static constexpr int kQueryCapacity = 20;

  // recent.ini and queries.ini in TSession::ConfigFolder().
  static QString DatabasesFileName();
  static QString QueriesFileName();
  static TRecentList Databases(const QString& fileName = DatabasesFileName());
  static TRecentList Queries(const QString& fileName = QueriesFileName());

  const QStringList& Items() const { return m_items; }
  int Capacity() const { return m_capacity; }
  // Puts `item` first (moved there when listed already) and drops what falls off the end.
  void Add(const QString& item);
  void Remove(const QString& item);

private:
  // `group` names the file's INI array, `key` each entry's value in it.
  TRecentList(QString fileName, QString group, QString key, int capacity);
  void Save() const;

  QString m_fileName;
  QString m_group;
  QString m_key;
  int m_capacity;
  QStringList m_items;
};
