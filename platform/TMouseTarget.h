#pragma once
#include "Events.h"

// What a control does with the classic mouse calls that TMouseAdapter makes of Qt's mouse
// events. The second press of a double click arrives as MouseDown with ssDouble; Click
// comes after the MouseUp of a left release inside the control that ends a left press.
class TMouseTarget {
public:
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void MouseMove(TShiftState Shift, int X, int Y) = 0;
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  virtual void Click() = 0;

protected:
  ~TMouseTarget() = default;
};
