/*
 * Writes export bytes to a file descriptor, either one that Create() opens and this object owns or
 * one that Attach() borrows. Flush() sends the collected buffer and Close() flushes before letting
 * the descriptor go. WriteFile() bypasses the buffer and writes a separate file in one go.
 */
#include "THTMLOutput.h"

#include "EFCreateError.h"
#include "EInOutError.h"
#include "EWriteError.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Empties a file that already exists. Denied access and a read-only file system raise EInOutError,
// other failures EFCreateError.
int CreateFile(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  int fd;
  do {
    fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (errno == EACCES || errno == EPERM || errno == EROFS)
      throw EInOutError(QStringLiteral("File access denied"));
    throw EFCreateError(QStringLiteral("Cannot create file %1").arg(path));
  }
  return fd;
}

}  // namespace

THTMLOutput::THTMLOutput() { m_buffer.reserve(kFlushSize + (kFlushSize >> 2)); }

THTMLOutput::~THTMLOutput() {
  // Text still in the buffer is not written here, so Close() has to come first; an attached
  // descriptor stays open for its owner.
  if (m_fd >= 0 && !m_attached) ::close(m_fd);
}

void THTMLOutput::Create(const QString& path) {
  m_fd = CreateFile(path);
  m_path = path;
  m_attached = false;
  m_buffer.clear();
}

void THTMLOutput::Attach(int fd) {
  m_fd = fd;
  m_path.clear();
  m_attached = true;
  m_buffer.clear();
}

void THTMLOutput::WriteAll(int fd, const char* data, size_t size, const QString& path) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EDQUOT) throw EInOutError(QStringLiteral("Disk full"));
      throw EWriteError(QStringLiteral("Stream write error"));
    }
    // write() may take only part of the data, so the loop goes on with the rest.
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
  WriteAll(m_fd, m_buffer.data(), m_buffer.size(), m_path);
}

void THTMLOutput::Close() {
  if (m_fd < 0) return;
  struct Closer {
    int& fd;
    bool attached;
    // Runs even when Flush() throws; the -1 makes a second Close() do nothing and keeps the
    // destructor from closing the descriptor again.
    ~Closer() {
      if (!attached) ::close(fd);
      fd = -1;
    }
  } closer{m_fd, m_attached};
  Flush();
}

void THTMLOutput::WriteFile(const QString& path, const char* data, size_t size) {
  const int fd = CreateFile(path);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  WriteAll(fd, data, size, path);
}
