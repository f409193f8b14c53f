#include "TProgressLine.h"

#include "TRowSource.h"
#include "ProgramOptions.h"
#include "TInterruption.h"

namespace {

constexpr qint64 kRedrawMs = 250;
constexpr qint64 kPlainLineMs = 5000;
// The clock is read every this many records only: a record takes well under a
// microsecond, a clock reading a good part of one.
constexpr long long kClockEvery = 64;

}  // namespace

TProgressLine::TProgressLine(std::FILE* stream, Style style, bool streamed)
    : m_stream(stream), m_style(style), m_streamed(streamed) {}

EExportStopped TProgressLine::Stopped() const {
  return m_streamed ? EExportStopped::InterruptedStream() : EExportStopped::Interrupted(m_path);
}

void TProgressLine::Started(const QString& path, const TRowSource& rows) {
  m_path = path;
  if (TInterruption::Signal()) throw Stopped();
  if (m_style == Style::Hidden) return;
  m_total = rows.RecordCount().value_or(-1);
  m_clock.start();
  // A plain line at the start would only say that nothing is written yet.
  if (m_style == Style::Redrawn) Draw(0);
}

void TProgressLine::Advanced(long long written) {
  if (TInterruption::Signal()) throw Stopped();
  if (m_style == Style::Hidden || written % kClockEvery != 0) return;
  const qint64 every = m_style == Style::Plain ? kPlainLineMs : kRedrawMs;
  if (m_clock.elapsed() - m_drawnAt >= every) Draw(written);
}

void TProgressLine::Warned(const QString& warning) {
  Clear();
  ProgramOptions::Print(m_stream, QStringLiteral("tessera-export: warning: ") + warning);
  if (m_style == Style::Redrawn) Draw(0);
}

void TProgressLine::Draw(long long written) {
  const qint64 ms = m_clock.elapsed();
  m_drawnAt = ms;
  // A source that cannot tell its size has no total to show.
  QString line = m_total < 0 ? QStringLiteral("%1 records").arg(written)
                             : QStringLiteral("%1 of %2 records").arg(written).arg(m_total);
  if (m_total > 0) line += QStringLiteral(" (%1%)").arg(written * 100 / m_total);
  if (ms > 0 && written > 0) line += QStringLiteral(", %1 records/s").arg(written * 1000 / ms);
  const qint64 seconds = ms / 1000;
  line += QStringLiteral(", %1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
  if (m_style == Style::Plain) {
    ProgramOptions::Print(m_stream, line);
    std::fflush(m_stream);
    return;
  }
  // Back to the line's start, the new text, and the rest of the old line cleared.
  std::fputs(("\r" + line + "\x1b[K").toUtf8().constData(), m_stream);
  std::fflush(m_stream);
  m_drawn = true;
}

void TProgressLine::Clear() {
  if (!m_drawn) return;
  std::fputs("\r\x1b[K", m_stream);
  std::fflush(m_stream);
  m_drawn = false;
}
