#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// The tips file, opened for reading line by line. No UI: the tips window opens it,
// draws a number and reads that tip.
//
// File rules:
// - lines end at a carriage return; a line feed right after it is skipped; a line
//   feed anywhere else is part of the line's text; byte 26 (Ctrl-Z) ends the file;
//   lines may be of any length; text is UTF-8;
// - a separator is a line whose whole text is "tip" in any letter case (not with
//   blanks around it);
// - tip k (from 0) starts after the k-th separator, tip 0 at the first line; its
//   first line is the heading, the following lines up to the next separator (or the
//   end of the file) its body.
// Reading stops at the end of the file and never waits for more lines. A file that
// ends before the chosen tip is complete shows what was read: a heading that is not
// there is empty, a body not closed by a separator ends with the file.
class TTipsFile {
public:
  struct Tip {
    QString heading;
    // Each body line preceded by CR LF, so it starts with a line break; empty when
    // a separator follows the heading directly.
    QString body;
  };

  // Opens the file. Throws EInOutError: "File not found" when it does not exist,
  // "File access denied" when it is a directory or may not be read, "Cannot open file
  // <path>: <reason>" for any other failure.
  explicit TTipsFile(const QString& path);
  TTipsFile(const TTipsFile&) = delete;
  TTipsFile& operator=(const TTipsFile&) = delete;

  // The next line into `line`; false, with `line` empty, at the end of the file.
  // Throws EInOutError "Read error in file <path>: <reason>" when reading fails.
  bool ReadLine(QString& line);

  // Reads tip n from the current position (the start of a freshly opened file).
  Tip ReadTip(int n);

  static bool IsSeparator(const QString& line);

private:
  bool ReadBytes(QByteArray& line);
  bool Fill();

  QFile m_file;
  QByteArray m_buffer;
  qsizetype m_pos = 0;
  bool m_afterCr = false;  // a line feed at m_pos belongs to the last line's end
  bool m_ended = false;    // end of the file or byte 26 reached
};
