#pragma once

// Horizontal placement of text in a cell, panel or caption; the ordinals are the stored values.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
