#pragma once
#include "Exception.h"

// A file could not be created or replaced ("Cannot create file <path>").
class EFCreateError : public Exception {
public:
  using Exception::Exception;
};
