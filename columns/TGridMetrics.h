#pragma once
class TColumn;
class TFont;
class TMeasure;

// The sizes a data-aware grid gives its columns and rows from its fonts, one rule each,
// for the program's grid (TDBGrid) and for a grid's look that no widget shows (TGridLook)
// alike, so that both export the same widths and row heights.
class TGridMetrics {
public:
  // A new grid's DefaultColWidth (the base grid's own), for a column without a field.
  static constexpr int kDefaultColumnWidth = 64;

  // The width a grid gives a column that has none of its own: DisplayWidth digits ("0")
  // of the grid's font, never narrower than the title's caption in the title's font while
  // titles are shown, plus 4, and no wider than a cell can be; `withoutField` for a
  // column without a field.
  static int DefaultColumnWidth(const TMeasure& measure, const TColumn& column,
                                const TFont& gridFont, bool titles, int withoutField);
  // The data rows' height of a layout pass: a line of `font`, 3 pixels of margin and,
  // with lines between rows, their width.
  static int RowHeight(const TMeasure& measure, const TFont& font, int rowLineWidth);
  // The title row's height for a title in `font`: a line of it, plus 4 (the row takes the
  // tallest of its titles').
  static int TitleRowHeight(const TMeasure& measure, const TFont& font);
};
