#pragma once
#include <QSaveFile>
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <string_view>

// The export's output file: one large buffer written out in big chunks, so the
// per-record work is appending bytes only. Lines end in CR LF.
//
// A created document is written to a temporary file in its folder (QSaveFile) and takes
// the place of the file at its path only when Commit() is called on a complete run, so
// an error, a Cancel or a killed process leaves whatever was there as it was.
//
// Errors are raised as the data layer's file errors: "File access denied (<path>)" when
// the permissions forbid creating the file, "Cannot create file <path>" for any other
// failure to create it or to put it in place, "Disk full" or "Stream write error" when
// writing fails.
class THTMLOutput {
public:
  static constexpr size_t kFlushSize = 1 << 20;

  THTMLOutput();
  ~THTMLOutput();  // abandons without raising
  THTMLOutput(const THTMLOutput&) = delete;
  THTMLOutput& operator=(const THTMLOutput&) = delete;

  // Starts the document for `path`: a temporary file in its folder, nothing at `path`
  // changed yet. A link at `path` is followed: its target is what Commit() replaces.
  void Create(const QString& path);
  // Writes to `fd`, already open (standard output), instead; it is left open.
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
  // The end of a complete run: writes what is buffered and puts a created document in
  // place of the file at its path.
  void Commit();
  // The end of a failed or stopped run: a created document is thrown away, leaving the
  // file at its path as it was; a descriptor gets what is buffered, so a stream holds the
  // lines produced before the stop (raises only as that write does).
  void Abandon();

  // Picture files, each written whole at once and closed, as files called `name` in a
  // directory held open (see OpenDirectory) rather than by their whole paths.
  // `directoryPath` is the path (with its final "/"; empty for the working directory)
  // that messages name the file by. The file replaces any of that name. Errors are
  // raised as for the document.
  static void WriteFileIn(int directory, const QString& directoryPath, const char* name,
                          const char* data, size_t size);
  // The directory to make files in, opened for that alone; the caller closes it. A
  // failure is raised as the creation of `filePath` in it would have raised it.
  static int OpenDirectory(const QString& directoryPath, const QString& filePath);
  // The error of creating `path` failing with `error` (an errno value): "File access
  // denied (<path>)" for a refusal, else "Cannot create file <path>".
  [[noreturn]] static void RaiseCreateError(int error, const QString& path);

private:
  static void WriteAll(int fd, const char* data, size_t size);
  std::unique_ptr<QSaveFile> m_file;  // a created document until it is committed
  QString m_path;
  int m_fd = -1;  // m_file's descriptor, or the attached one
  std::string m_buffer;
};
