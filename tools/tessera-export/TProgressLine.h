#pragma once
#include "EExportStopped.h"
#include "TExportProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>

// What tessera-export watches an export with: it stops the run when SIGINT or SIGTERM
// has come (TInterruption), and, when shown, tells on standard error the records written
// of the total, their rate and the time taken.
class TProgressLine : public TExportProgress {
public:
  enum class Style {
    Hidden,   // nothing: not a terminal, or the user asked for quiet
    Redrawn,  // one line kept up to date, redrawn at most four times a second
    Plain,    // for a terminal that cannot go back over a line: a line of its own every
              // few seconds, no carriage return and no escape sequence
  };
  // `streamed`: the document goes to standard output.
  TProgressLine(std::FILE* stream, Style style, bool streamed);

  void Started(const QString& path, const TRowSource& rows) override;
  void Advanced(long long written) override;
  // Printed at once, on a line of its own.
  void Warned(const QString& warning) override;

  // Takes the line away, so that what is printed next starts on a clean line.
  void Clear();
  // Where the run said the document goes (empty before it started).
  const QString& Path() const { return m_path; }
  // What a run stopped by a signal says of its document.
  EExportStopped Stopped() const;

private:
  void Draw(long long written);

  std::FILE* m_stream;
  Style m_style;
  bool m_streamed;
  bool m_drawn = false;
  QString m_path;
  long long m_total = -1;
  QElapsedTimer m_clock;
  qint64 m_drawnAt = 0;  // ms on m_clock
};
