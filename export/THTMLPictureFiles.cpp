/*
 * Stages a run's pictures in a temporary folder and moves them to their final names at the end.
 * Start fixes the folder, stem and link; each Write builds a name, has the guard check it where
 * needed, stores the bytes in the staging folder and remembers the name. Commit then walks the
 * remembered names, while Close drops whatever was not committed. Both directories are opened on
 * first use, so a run without pictures creates no folder.
 */
#include "THTMLPictureFiles.h"

#include "THTMLOutput.h"
#include "THTMLText.h"
#include "TOutputGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

THTMLPictureFiles::THTMLPictureFiles() = default;

THTMLPictureFiles::~THTMLPictureFiles() { Close(); }

void THTMLPictureFiles::Start(const QString& directoryPath, const QString& stem,
                              const TOutputGuard* guard, const QString& link) {
  Close();
  m_directoryPath = directoryPath;
  // An empty guard is treated as none, so later code tests only the pointer and skips the lookups
  // that serve it.
  m_guard = guard && !guard->IsEmpty() ? guard : nullptr;
  const QByteArray name = QFile::encodeName(stem);
  m_name.assign(name.constData(), static_cast<size_t>(name.size()));
  m_stemSize = m_name.size();
  // What follows the stem in a name is digits, "_" and ".bmp", which a URL keeps as they
  // are: encoding the stem once encodes every name.
  const QByteArray url = link.toUtf8() + QUrl::toPercentEncoding(stem);
  m_url.assign(url.constData(), static_cast<size_t>(url.size()));
  m_urlStemSize = m_url.size();
}

void THTMLPictureFiles::Close() {
  m_written.clear();
  if (m_stagingDirectory >= 0) ::close(m_stagingDirectory);
  m_stagingDirectory = -1;
  m_staging.reset();  // removes the folder with whatever it still holds
  if (m_directory >= 0) ::close(m_directory);
  m_directory = -1;
  m_knowsNewNames = false;
  m_newProtectedNames.clear();
}

int THTMLPictureFiles::Staging() {
  if (m_stagingDirectory >= 0) return m_stagingDirectory;
  // Made inside the target directory so that the final renames stay within one file system, as
  // renameat requires.
  auto staging =
      std::make_unique<QTemporaryDir>(m_directoryPath + QStringLiteral(".tessera-XXXXXX"));
  if (!staging->isValid()) {
    const QFileInfo folder(m_directoryPath.isEmpty() ? QStringLiteral(".") : m_directoryPath);
    THTMLOutput::RaiseCreateError(folder.isWritable() ? ENOENT : EACCES, Path());
  }
  // If this raises, the local owner still removes the new folder and the members stay unset.
  m_stagingDirectory = THTMLOutput::OpenDirectory(staging->path(), Path());
  m_staging = std::move(staging);
  return m_stagingDirectory;
}

QString THTMLPictureFiles::Path() const {
  return m_directoryPath + QFile::decodeName(m_name.c_str());
}

int THTMLPictureFiles::Directory() {
  if (m_directory >= 0) return m_directory;
  m_directory = THTMLOutput::OpenDirectory(m_directoryPath, Path());
  if (m_guard) {
    // Without an identity m_knowsNewNames stays false, and every name then goes through the
    // guard's full check.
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

std::string_view THTMLPictureFiles::Write(long long recordNumber, int ordinal, const char* data,
                                          size_t size) {
  // Cuts the previous picture's ending off, leaving the stem for the new ending.
  m_name.resize(m_stemSize);
  THTMLText::AppendPictureNameEnd(m_name, recordNumber, ordinal);
  const int directory = Directory();
  struct stat taken;
  // Links are not followed, so even a link to a missing target counts as taken and reaches the
  // guard.
  const bool isTaken = ::fstatat(directory, m_name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0;
  // A folder of the name would stop the rename at the end; said now, at its record.
  if (isTaken && S_ISDIR(taken.st_mode)) THTMLOutput::RaiseCreateError(EISDIR, Path());
  if (m_guard && (isTaken || !MayCreateFresh())) m_guard->Check(Path());
  THTMLOutput::WriteFileIn(Staging(), m_directoryPath, m_name.c_str(), data, size);
  // Recorded only after the write succeeded, so Commit never meets a name whose file was not fully
  // staged.
  m_written.push_back(m_name);
  m_url.resize(m_urlStemSize);
  // Copies only the part of the name after the stem. For the stem "a b" and no link, m_stemSize is
  // 3 but m_urlStemSize is 5, as the URL holds "a%20b".
  m_url.append(m_name, m_stemSize);
  return m_url;
}

void THTMLPictureFiles::Commit() {
  for (const std::string& name : m_written) {
    // Path() builds its text from m_name, so an error raised below names the picture being moved.
    m_name = name;
    struct stat taken;
    if (::fstatat(m_directory, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(taken.st_mode)) {
      // A rename would replace the link itself; the picture goes where it points.
      QFile staged(m_staging->filePath(QFile::decodeName(name.c_str())));
      if (!staged.open(QIODevice::ReadOnly)) THTMLOutput::RaiseCreateError(ENOENT, Path());
      const QByteArray bytes = staged.readAll();
      THTMLOutput::WriteFileIn(m_directory, m_directoryPath, name.c_str(), bytes.constData(),
                               static_cast<size_t>(bytes.size()));
      continue;
    }
    if (::renameat(m_stagingDirectory, name.c_str(), m_directory, name.c_str()) != 0)
      THTMLOutput::RaiseCreateError(errno, Path());
  }
  m_written.clear();
}
