#pragma once
#include "Exception.h"

// An export wrote its whole document, but the dataset could not go back to the record
// it stood on (another program held the database past the lock wait). The document is
// complete and usable; the message says so and why the return failed.
class EReturnToRecordError : public Exception {
public:
  using Exception::Exception;
};
