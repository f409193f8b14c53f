#pragma once
#include "TCellKind.h"
#include "TFieldType.h"
#include "TRect.h"

class TCanvas;
class TField;

// Which field contents the grid draws in place of the platform's display text.
struct TCellShow {
  bool images = true;    // ShowImages
  bool memoText = true;  // ShowMemoText
};

// What depends on a column's cell kind on the screen: how the grid paints its data cells
// and what the column dialog offers for it. One stateless object per kind (For/Of); a
// kind is added or changed in its own file pair here, and in its writer's file for the
// export (THTMLCellWriter), which needs no Qt Gui.
class TDataCell {
public:
  virtual ~TDataCell() = default;

  // The object of a field type's kind: the one place the classification is looked up.
  static const TDataCell& For(TFieldType type) { return Of(CellKindOf(type)); }
  static const TDataCell& Of(TCellKind kind);

  virtual TCellKind Kind() const = 0;

  // Paints over a data cell that the platform has painted (brush and font set for the
  // cell, the field's display text written). Kinds that keep the platform's painting
  // draw nothing.
  virtual void Paint(TCanvas&, const TRect& /*cell*/, const TField&, TCellShow) const {}

  // Whether the column dialog edits the field's DisplayFormat for this kind.
  virtual bool EditsDisplayFormat() const { return false; }
};
