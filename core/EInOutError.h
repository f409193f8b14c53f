#pragma once
#include "Exception.h"

// Opening or reading a text file failed; the message is the file system's complaint
// in the program's words ("File not found", "File access denied", ...).
class EInOutError : public Exception {
public:
  using Exception::Exception;
};
