#pragma once
#include "Exception.h"

// An export stopped on request before its end: the user cancelled it, or the process
// was asked to end. Its text names the document, which is left incomplete.
class EExportStopped : public Exception {
public:
  static EExportStopped Cancelled(const QString& path) {
    return EExportStopped(QStringLiteral("Export cancelled, file incomplete (%1)").arg(path));
  }
  static EExportStopped Interrupted(const QString& path) {
    return EExportStopped(QStringLiteral("Export interrupted, file incomplete (%1)").arg(path));
  }

private:
  using Exception::Exception;
};
