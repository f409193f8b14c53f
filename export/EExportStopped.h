#pragma once
#include "Exception.h"

// An export stopped on request before its end: the user cancelled it, or the process
// was asked to end. A document written to a file never took its place, so its text
// says what is at the path: the previous document, kept, or nothing. A document
// streamed to standard output has the lines written before the stop.
class EExportStopped : public Exception {
public:
  static EExportStopped Cancelled(const QString& path);
  static EExportStopped Interrupted(const QString& path);
  static EExportStopped InterruptedStream();

private:
  using Exception::Exception;
};
