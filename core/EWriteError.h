#pragma once
#include "Exception.h"

// Writing to an open file or stream failed part-way ("Stream write error").
class EWriteError : public Exception {
public:
  using Exception::Exception;
};
