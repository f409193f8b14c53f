#pragma once
#include "Exception.h"

// Picture content that is not in a format the picture reader understands
// ("Bitmap image is not valid").
class EInvalidGraphic : public Exception {
public:
  using Exception::Exception;
};
