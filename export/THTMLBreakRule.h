#pragma once
#include <QString>

// The parsed HTMLBreak text "Field[,Start[,Length]]": split at every comma, without
// trimming blanks. Start and Length are read by the integer text rule; an absent,
// empty or unreadable Start gives 1, such a Length the number of characters of the
// whole HTMLBreak text (so "Country" has length 7 and "Country,3" length 9).
struct THTMLBreakRule {
  bool enabled = false;  // false for an empty text
  QString fieldName;
  int start = 1;
  int length = 0;

  // Raises "List index out of bounds" for more than two commas.
  static THTMLBreakRule Parse(const QString& text);
};
