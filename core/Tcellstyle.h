#pragma once

// The 3-D look of every cell of the grid: a light-over-dark raised frame, a
// dark-over-light lowered frame, or no frame at all. The ordinals are fixed.
enum Tcellstyle : unsigned char { csRaised, csLowered, csNone };
