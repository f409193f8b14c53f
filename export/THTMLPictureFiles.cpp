#include "THTMLPictureFiles.h"

#include "THTMLOutput.h"
#include "THTMLText.h"
#include "TOutputGuard.h"

#include <QFile>
#include <QUrl>
#include <unistd.h>

THTMLPictureFiles::~THTMLPictureFiles() { Close(); }

void THTMLPictureFiles::Start(const QString& directoryPath, const QString& stem,
                              const TOutputGuard* guard) {
  Close();
  m_directoryPath = directoryPath;
  m_guard = guard && !guard->IsEmpty() ? guard : nullptr;
  const QByteArray name = QFile::encodeName(stem);
  m_name.assign(name.constData(), static_cast<size_t>(name.size()));
  m_stemSize = m_name.size();
  // What follows the stem in a name is digits, "_" and ".bmp", which a URL keeps as they
  // are: encoding the stem once encodes every name.
  const QByteArray url = QUrl::toPercentEncoding(stem);
  m_url.assign(url.constData(), static_cast<size_t>(url.size()));
  m_urlStemSize = m_url.size();
}

void THTMLPictureFiles::Close() {
  if (m_directory >= 0) ::close(m_directory);
  m_directory = -1;
  m_knowsNewNames = false;
  m_newProtectedNames.clear();
}

QString THTMLPictureFiles::Path() const {
  return m_directoryPath + QFile::decodeName(m_name.c_str());
}

int THTMLPictureFiles::Directory() {
  if (m_directory >= 0) return m_directory;
  m_directory = THTMLOutput::OpenDirectory(m_directoryPath, Path());
  if (m_guard) {
    if (const auto identity = TOutputGuard::IdentityOf(m_directory)) {
      for (const QString& name : m_guard->NewNamesIn(*identity))
        m_newProtectedNames.push_back(QFile::encodeName(name));
      m_knowsNewNames = true;
    }
  }
  return m_directory;
}

bool THTMLPictureFiles::MayCreateFresh() const {
  if (!m_knowsNewNames) return false;
  for (const QByteArray& name : m_newProtectedNames)
    if (std::string_view(name.constData(), static_cast<size_t>(name.size())) == m_name)
      return false;
  return true;
}

std::string_view THTMLPictureFiles::Write(long long recordNumber, int ordinal,
                                          const char* data, size_t size) {
  m_name.resize(m_stemSize);
  THTMLText::AppendPictureNameEnd(m_name, recordNumber, ordinal);
  const int directory = Directory();
  bool written = false;
  if (m_guard) {
    if (MayCreateFresh())
      written = THTMLOutput::WriteFileIn(directory, m_directoryPath, m_name.c_str(), data,
                                         size, /*exclusive=*/true);
    if (!written) m_guard->Check(Path());
  }
  if (!written)
    THTMLOutput::WriteFileIn(directory, m_directoryPath, m_name.c_str(), data, size,
                             /*exclusive=*/false);
  m_url.resize(m_urlStemSize);
  m_url.append(m_name, m_stemSize);
  return m_url;
}
