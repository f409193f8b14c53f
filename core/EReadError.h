#pragma once
#include "Exception.h"

// A stream or buffer ended before everything its format promises could be read
// ("Stream read error").
class EReadError : public Exception {
public:
  using Exception::Exception;
};
