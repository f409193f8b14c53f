#pragma once
#include "TColor.h"
#include "TFont.h"
#include <QString>

class TColumn;
class TField;

// What a grid column needs of the grid that shows it. A column whose value is not its own
// reads the grid's current value through this interface at the time of use, so a change
// of the grid's colour or font shows in every column that follows it. TDBGrid implements
// it; tests implement it without a widget.
class TColumnsOwner {
public:
  // How far a column change reaches: a repaint of the cells, or a new layout (widths,
  // row heights, the column set).
  enum class TChange { Paint, Layout };

  virtual ~TColumnsOwner() = default;

  virtual TColor ColumnsColor() const = 0;            // the grid's Color
  virtual const TFont& ColumnsFont() const = 0;       // the grid's Font
  virtual TColor ColumnsTitleColor() const = 0;       // the grid's FixedColor
  virtual const TFont& ColumnsTitleFont() const = 0;  // the grid's TitleFont
  // Width in pixels of a column without a width of its own (from its field's
  // DisplayWidth in the grid's font).
  virtual int ColumnsDefaultWidth(const TColumn& column) const = 0;
  // The dataset's field of that name (letter case ignored), nullptr when none or closed.
  virtual TField* ColumnsFindField(const QString& fieldName) const = 0;
  // column is nullptr when the collection as a whole changed.
  virtual void ColumnsChanged(TColumn* column, TChange change) = 0;
};
