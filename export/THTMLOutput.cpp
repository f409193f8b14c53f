#include "THTMLOutput.h"

#include "EFCreateError.h"
#include "EInOutError.h"
#include "EWriteError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

int OpenAt(int directory, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(directory, name, flags | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

void THTMLOutput::RaiseCreateError(int error, const QString& path) {
  if (error == EACCES || error == EPERM || error == EROFS)
    throw EInOutError(QStringLiteral("File access denied (%1)").arg(path));
  throw EFCreateError(QStringLiteral("Cannot create file %1").arg(path));
}

THTMLOutput::THTMLOutput() { m_buffer.reserve(kFlushSize + (kFlushSize >> 2)); }

THTMLOutput::~THTMLOutput() = default;  // an uncommitted QSaveFile discards its file

void THTMLOutput::Create(const QString& path) {
  m_buffer.clear();
  m_path = path;
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly)) {
    // QSaveFile keeps no errno: the refusal is told apart by what forbids it, the file
    // at the path or the folder that would hold the temporary file.
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    const bool denied = (info.exists() && !info.isDir() && !info.isWritable()) ||
                        (folder.isDir() && !folder.isWritable());
    RaiseCreateError(denied ? EACCES : ENOENT, path);
  }
  m_fd = file->handle();
  m_file = std::move(file);
}

void THTMLOutput::Attach(int fd) {
  m_file.reset();
  m_fd = fd;
  m_buffer.clear();
}

void THTMLOutput::WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EDQUOT) throw EInOutError(QStringLiteral("Disk full"));
      throw EWriteError(QStringLiteral("Stream write error"));
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void THTMLOutput::Flush() {
  if (m_fd < 0 || m_buffer.empty()) return;
  // The buffer is emptied however the write ends, so that a failed write is not
  // repeated by the Close() of the clean-up; it keeps its memory for the next chunk.
  struct Emptier {
    std::string& buffer;
    ~Emptier() { buffer.clear(); }
  } emptier{m_buffer};
  WriteAll(m_fd, m_buffer.data(), m_buffer.size());
}

void THTMLOutput::Commit() {
  Flush();
  m_fd = -1;
  if (!m_file) return;
  // Written through the descriptor, so QSaveFile saw no write fail: it only renames.
  const std::unique_ptr<QSaveFile> file = std::move(m_file);
  if (!file->commit()) RaiseCreateError(ENOENT, m_path);
}

void THTMLOutput::Abandon() {
  if (m_file) {
    m_file->cancelWriting();
    m_file.reset();
    m_fd = -1;
    m_buffer.clear();
    return;
  }
  struct Detach {
    int& fd;
    ~Detach() { fd = -1; }
  } detach{m_fd};
  Flush();
}

int THTMLOutput::OpenDirectory(const QString& directoryPath, const QString& filePath) {
  // Only a handle on the directory, for creating files in it: searching the path is all
  // it needs, as creating a file there by its whole path would.
  const QByteArray native =
      QFile::encodeName(directoryPath.isEmpty() ? QStringLiteral(".") : directoryPath);
  const int fd = OpenAt(AT_FDCWD, native.constData(), O_PATH | O_DIRECTORY);
  if (fd < 0) RaiseCreateError(errno, filePath);
  return fd;
}

void THTMLOutput::WriteFileIn(int directory, const QString& directoryPath, const char* name,
                              const char* data, size_t size) {
  const int fd = OpenAt(directory, name, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) RaiseCreateError(errno, directoryPath + QFile::decodeName(name));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  WriteAll(fd, data, size);
}
