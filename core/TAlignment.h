#pragma once

// Horizontal placement of text in a cell, panel or caption; the ordinals are fixed.
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
