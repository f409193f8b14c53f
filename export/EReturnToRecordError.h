#pragma once
#include "Exception.h"

#include <QString>

// An export wrote its whole document, but the dataset it read could not go back to the
// record it stood on (another program held the database past the lock wait). The
// document is complete and usable; the message says so and why the return failed.
class EReturnToRecordError : public Exception {
public:
  using Exception::Exception;

  // The error for the document at `document` when going back raised `reason`.
  static EReturnToRecordError After(const QString& document, const QString& reason) {
    return EReturnToRecordError(
        QStringLiteral("The document %1 was written completely; only the return to the "
                       "record failed: %2")
            .arg(document, reason));
  }
};
