#pragma once
#include "Exception.h"

// Every failure of the data layer: the message names the database, table, field or
// file concerned and is shown to the user as it stands. It shares the program's root,
// so one catch of Exception takes it with the rest and keeps a Where() that an outer
// operation adds (an export: the field and record it was writing).
class EDatabaseError : public Exception {
public:
  using Exception::Exception;
};
