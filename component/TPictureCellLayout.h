#pragma once
#include "TRect.h"

// Where a picture of width x height pixels is stretched inside a cell: it keeps its
// aspect ratio, fills the cell's height when that is narrow enough (otherwise the
// cell's width), stands centred, and keeps one pixel clear inside the centred area.
//
// The aspect ratio is held in single precision, as the stored cell layouts were made
// with it: a 10 x 3 picture in a cell 3 pixels high is 9 pixels wide, not 10. Sizes
// are truncated toward zero and the centring rounds down. The result may be empty or
// inverted (a very flat picture in a narrow cell): nothing of it is then visible.
class TPictureCellLayout {
public:
  // Precondition: width > 0 and height > 0.
  static TRect Target(const TRect& cell, int width, int height);
};
