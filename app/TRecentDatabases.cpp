#include "TRecentDatabases.h"

#include "TSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <utility>

namespace {

const QString kGroup = QStringLiteral("recent");
const QString kKey = QStringLiteral("file");

}  // namespace

QString TRecentDatabases::DefaultFileName() {
  return TSession::ConfigFolder() + QStringLiteral("/recent.ini");
}

TRecentDatabases::TRecentDatabases(QString fileName) : m_fileName(std::move(fileName)) {
  // Nothing to read is the usual first run: QSettings would not create the file for it.
  if (!QFileInfo(m_fileName).isFile()) return;
  QSettings settings(m_fileName, QSettings::IniFormat);
  const int size = settings.beginReadArray(kGroup);
  for (int i = 0; i < size; ++i) {
    settings.setArrayIndex(i);
    const QString path = settings.value(kKey).toString();
    // A hand-edited file may repeat a path or list too many; the list keeps its rule.
    if (!path.isEmpty() && !m_files.contains(path) && m_files.size() < kCapacity) m_files << path;
  }
  settings.endArray();
}

void TRecentDatabases::Add(const QString& path) {
  m_files.removeAll(path);
  m_files.prepend(path);
  while (m_files.size() > kCapacity) m_files.removeLast();
  Save();
}

void TRecentDatabases::Remove(const QString& path) {
  if (m_files.removeAll(path) > 0) Save();
}

void TRecentDatabases::Save() const {
  // QSettings writes into an existing folder only.
  QDir().mkpath(QFileInfo(m_fileName).path());
  QSettings settings(m_fileName, QSettings::IniFormat);
  settings.remove(kGroup);
  settings.beginWriteArray(kGroup, static_cast<int>(m_files.size()));
  for (int i = 0; i < m_files.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue(kKey, m_files[i]);
  }
  settings.endArray();
}
