#pragma once
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

// The export's output file: one large buffer written out in big chunks, so the
// per-record work is appending bytes only. Lines end in CR LF.
//
// Errors are raised as the data layer's file errors: "File access denied" when the
// permissions forbid creating the file, "Cannot create file <path>" for any other
// failure to create it, "Disk full" or "Stream write error" when writing fails.
// Whatever was appended before a failure is written by Close(), so a stopped export
// leaves the lines it had produced.
class THTMLOutput {
public:
  static constexpr size_t kFlushSize = 1 << 20;

  THTMLOutput();
  ~THTMLOutput();  // closes without raising (Close() is the raising path)
  THTMLOutput(const THTMLOutput&) = delete;
  THTMLOutput& operator=(const THTMLOutput&) = delete;

  // Creates (or truncates) the file.
  void Create(const QString& path);
  // Writes to `fd`, already open (standard output), instead; Close() leaves it open.
  void Attach(int fd);

  // Appending: the buffer itself, for callers assembling a line piecewise.
  std::string& Buffer() { return m_buffer; }
  void Append(std::string_view bytes) { m_buffer.append(bytes); }
  void Append(const QByteArray& bytes) { m_buffer.append(bytes.constData(), bytes.size()); }
  void EndLine() { m_buffer.append("\r\n", 2); }
  void Line(std::string_view bytes) {
    Append(bytes);
    EndLine();
  }
  void Line(const char* text) { Line(std::string_view(text)); }
  void Line(const QByteArray& bytes) {
    Append(bytes);
    EndLine();
  }
  // Writes the buffer out when it has grown past kFlushSize.
  void MaybeFlush() {
    if (m_buffer.size() >= kFlushSize) Flush();
  }
  void Flush();
  // Writes what is buffered and closes; the file is closed even when writing fails.
  void Close();

  // Picture files, each written whole at once and closed, as files called `name` in a
  // directory held open (see OpenDirectory) rather than by their whole paths.
  // `directoryPath` is that directory's path with its final "/" (empty for the working
  // directory), which messages name the file by. The file replaces any of that name, or
  // with `exclusive` is only made afresh: when anything (a file, a link, a directory) has
  // the name already, nothing is opened or written and false is given. Errors are raised
  // as for the document.
  static bool WriteFileIn(int directory, const QString& directoryPath, const char* name,
                          const char* data, size_t size, bool exclusive);
  // The directory to make files in, opened for that alone; the caller closes it. A
  // failure is raised as the creation of `filePath` in it would have raised it.
  static int OpenDirectory(const QString& directoryPath, const QString& filePath);

private:
  static void WriteAll(int fd, const char* data, size_t size);
  int m_fd = -1;
  bool m_attached = false;
  std::string m_buffer;
};
