#pragma once
#include <QFlags>

// The values that a grid column (and its title) may hold as its own. A value not in the
// set follows the grid or the field.
enum TColumnValue {
  cvColor = 0x001,
  cvWidth = 0x002,
  cvFont = 0x004,
  cvAlignment = 0x008,
  cvReadOnly = 0x010,
  cvTitleColor = 0x020,
  cvTitleCaption = 0x040,
  cvTitleAlignment = 0x080,
  cvTitleFont = 0x100,
};
Q_DECLARE_FLAGS(TColumnValues, TColumnValue)
Q_DECLARE_OPERATORS_FOR_FLAGS(TColumnValues)

inline constexpr TColumnValues kTitleValues =
    TColumnValues(cvTitleColor) | cvTitleCaption | cvTitleAlignment | cvTitleFont;
