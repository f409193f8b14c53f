#include "THTMLOutput.h"

#include "EFCreateError.h"
#include "EInOutError.h"
#include "EWriteError.h"

#include <QFile>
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

[[noreturn]] void RaiseCreateError(int error, const QString& path) {
  if (error == EACCES || error == EPERM || error == EROFS)
    throw EInOutError(QStringLiteral("File access denied"));
  throw EFCreateError(QStringLiteral("Cannot create file %1").arg(path));
}

int CreateFile(const QString& path) {
  const int fd = OpenAt(AT_FDCWD, QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) RaiseCreateError(errno, path);
  return fd;
}

}  // namespace

THTMLOutput::THTMLOutput() { m_buffer.reserve(kFlushSize + (kFlushSize >> 2)); }

THTMLOutput::~THTMLOutput() {
  if (m_fd >= 0 && !m_attached) ::close(m_fd);
}

void THTMLOutput::Create(const QString& path) {
  m_fd = CreateFile(path);
  m_attached = false;
  m_buffer.clear();
}

void THTMLOutput::Attach(int fd) {
  m_fd = fd;
  m_attached = true;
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

void THTMLOutput::Close() {
  if (m_fd < 0) return;
  struct Closer {
    int& fd;
    bool attached;
    ~Closer() {
      if (!attached) ::close(fd);
      fd = -1;
    }
  } closer{m_fd, m_attached};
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

bool THTMLOutput::WriteFileIn(int directory, const QString& directoryPath, const char* name,
                              const char* data, size_t size, bool exclusive) {
  const int fd =
      OpenAt(directory, name, O_WRONLY | O_CREAT | (exclusive ? O_EXCL : O_TRUNC));
  if (fd < 0) {
    const int error = errno;
    if (exclusive && error == EEXIST) return false;
    RaiseCreateError(error, directoryPath + QFile::decodeName(name));
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  WriteAll(fd, data, size);
  return true;
}
