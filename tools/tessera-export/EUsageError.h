#pragma once
#include "Exception.h"

// A command line that the tool cannot carry out as given: its message is complete, the
// tool's name first and the usage line after it, and the exit code is 2.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};
