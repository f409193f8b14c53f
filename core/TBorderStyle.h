#pragma once

// The border of a windowed control (grids, panels): none, or a single line that is a
// sunken 3-D edge while the control's Ctl3D is on.
enum TBorderStyle { bsNone, bsSingle };
