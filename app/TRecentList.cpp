#include "TRecentList.h"

#include "TSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

QString TRecentList::DatabasesFileName() {
  return TSession::ConfigFolder() + QStringLiteral("/recent.ini");
}

QString TRecentList::QueriesFileName() {
  return TSession::ConfigFolder() + QStringLiteral("/queries.ini");
}

TRecentList TRecentList::Databases(const QString& fileName) {
  return TRecentList(fileName, QStringLiteral("recent"), QStringLiteral("file"), kDatabaseCapacity);
}

TRecentList TRecentList::Queries(const QString& fileName) {
  return TRecentList(fileName, QStringLiteral("queries"), QStringLiteral("sql"), kQueryCapacity);
}

TRecentList::TRecentList(QString fileName, QString group, QString key, int capacity)
    : m_fileName(std::move(fileName)), m_group(std::move(group)), m_key(std::move(key)),
      m_capacity(capacity) {
  // Nothing to read is the usual first run: QSettings would not create the file for it.
  if (!QFileInfo(m_fileName).isFile()) return;
  QSettings settings(m_fileName, QSettings::IniFormat);
  const int size = settings.beginReadArray(m_group);
  for (int i = 0; i < size; ++i) {
    settings.setArrayIndex(i);
    const QString item = settings.value(m_key).toString();
    // A hand-edited file may repeat an entry or list too many; the list keeps its rule.
    if (!item.isEmpty() && !m_items.contains(item) && m_items.size() < m_capacity) m_items << item;
  }
  settings.endArray();
}

void TRecentList::Add(const QString& item) {
  m_items.removeAll(item);
  m_items.prepend(item);
  while (m_items.size() > m_capacity) m_items.removeLast();
  Save();
}

void TRecentList::Remove(const QString& item) {
  if (m_items.removeAll(item) > 0) Save();
}

void TRecentList::Save() const {
  // QSettings writes into an existing folder only.
  QDir().mkpath(QFileInfo(m_fileName).path());
  QSettings settings(m_fileName, QSettings::IniFormat);
  settings.remove(m_group);
  settings.beginWriteArray(m_group, static_cast<int>(m_items.size()));
  for (int i = 0; i < m_items.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(m_key, m_items[i]);
  }
  settings.endArray();
}
