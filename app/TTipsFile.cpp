/*
 * Finds one tip in a text file by streaming it: ReadTip counts separator lines through ReadLine,
 * which decodes what ReadBytes cuts from a buffer that Fill reloads in chunks. The buffer, the
 * position in it and the two flags carry over between calls, so each read goes on where the last
 * one stopped and nothing rewinds.
 */
#include "TTipsFile.h"

#include "EInOutError.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Read in chunks so that a tip near the start never costs reading a long file.
constexpr qint64 kChunkSize = 64 * 1024;
constexpr char kEndOfFile = 26;

}  // namespace

TTipsFile::TTipsFile(const QString& path) : m_file(path) {
  const QFileInfo info(path);
  if (!info.exists()) throw EInOutError(QStringLiteral("File not found"));
  // A directory opens on Linux and then reads nothing; it is no tips file.
  if (info.isDir()) throw EInOutError(QStringLiteral("File access denied"));
  if (m_file.open(QIODevice::ReadOnly)) return;
  if (m_file.error() == QFileDevice::PermissionsError || !info.isReadable()) {
    throw EInOutError(QStringLiteral("File access denied"));
  }
  throw EInOutError(QStringLiteral("Cannot open file %1: %2")
                        .arg(QDir::toNativeSeparators(path), m_file.errorString()));
}

bool TTipsFile::Fill() {
  if (m_ended) return false;
  m_buffer.resize(kChunkSize);
  const qint64 got = m_file.read(m_buffer.data(), kChunkSize);
  if (got < 0) {
    throw EInOutError(QStringLiteral("Read error in file %1: %2")
                          .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
  }
  m_buffer.resize(got);
  m_pos = 0;
  if (got == 0) m_ended = true;
  return got > 0;
}

bool TTipsFile::ReadBytes(QByteArray& line) {
  line.clear();
  bool started = false;
  for (;;) {
    // Text before the end of the file counts as a line even without a carriage return: "a\rb"
    // gives "a", "b", then false.
    if (m_pos == m_buffer.size() && !Fill()) return started;
    const char c = m_buffer.at(m_pos++);
    // Dropping the line feed on the next read, not by looking ahead, keeps a pair split across two
    // chunks one line end.
    if (m_afterCr) {
      m_afterCr = false;
      if (c == '\n') continue;
    }
    if (c == kEndOfFile) {
      // Bytes after byte 26 are discarded with the buffer, and m_ended keeps Fill from reading
      // more.
      m_ended = true;
      m_buffer.clear();
      m_pos = 0;
      return started;
    }
    if (c == '\r') {
      m_afterCr = true;
      return true;
    }
    line += c;
    started = true;
  }
}

bool TTipsFile::ReadLine(QString& line) {
  QByteArray bytes;
  const bool got = ReadBytes(bytes);
  line = QString::fromUtf8(bytes);
  return got;
}

TTipsFile::Tip TTipsFile::ReadTip(int n) {
  Tip tip;
  QString line;
  for (int separators = 0; separators < n;) {
    if (!ReadLine(line)) return tip;
    if (IsSeparator(line)) ++separators;
  }
  ReadLine(tip.heading);
  while (ReadLine(line) && !IsSeparator(line)) {
    tip.body += QStringLiteral("\r\n");
    tip.body += line;
  }
  return tip;
}

bool TTipsFile::IsSeparator(const QString& line) {
  return line.size() == 3 && line.compare(QLatin1StringView("tip"), Qt::CaseInsensitive) == 0;
}
