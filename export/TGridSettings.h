#pragma once
#include "TBorderStyle.h"
#include "THTMLBreakAction.h"
#include "TSettingDescriptor.h"
#include "Tcellstyle.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

// The grid's settings that the program lets a user change, one row each; the help topic
// of a row is its position. The first kInspectorRows rows are the property inspector's,
// in its order; the rows after them are settings the inspector does not show.
// tessera-export takes every row from --set and lists every row under --help, and the
// help file has a topic for each. A new setting is one more row at the end.
//
// One table for every grid that holds these settings: the program's grid
// (TTesseraSettings) and the grid of an export that shows nothing (TExportGrid). A row
// is the same row, at the same position, in both.
template <typename TGrid>
class TGridSettings {
public:
  using TRow = TSettingDescriptor<TGrid>;

  static constexpr std::array<const char*, 2> kBorderStyleNames{"bsNone", "bsSingle"};
  static constexpr std::array<const char*, 3> kCellStyleNames{"csRaised", "csLowered", "csNone"};
  static constexpr std::array<const char*, 2> kBreakActionNames{"baNone", "baSum"};

private:
  using R = TSettingRows<TGrid>;

public:
  static constexpr std::array kTable{
      R::Enumeration(
          "BorderStyle", kBorderStyleNames, 0,
          [](const TGrid& g) { return static_cast<int>(g.BorderStyle()); },
          [](TGrid& g, int v) { g.SetBorderStyle(static_cast<TBorderStyle>(v)); }),
      R::Integer(
          "CellSpacing", 1, [](const TGrid& g) { return g.CellSpacing(); },
          [](TGrid& g, int v) { g.SetCellSpacing(v); }),
      R::Enumeration(
          "CellStyle", kCellStyleNames, 2,
          [](const TGrid& g) { return static_cast<int>(g.Cellstyle()); },
          [](TGrid& g, int v) { g.SetCellstyle(static_cast<Tcellstyle>(v)); }),
      R::Color(
          "Color", 3, [](const TGrid& g) { return g.Color(); },
          [](TGrid& g, TColor v) { g.SetColor(v); }),
      R::Boolean(
          "Ctl3D", 4, [](const TGrid& g) { return g.Ctl3D(); },
          [](TGrid& g, bool v) { g.SetCtl3D(v); }),
      R::Integer(
          "DefaultRowHeight", 5, [](const TGrid& g) { return g.DefaultRowHeight(); },
          [](TGrid& g, int v) {
            g.SetDefaultRowHeight(std::clamp(v, kSmallestExtent, kLargestExtent));
          }),
      R::Color(
          "FixedColor", 6, [](const TGrid& g) { return g.FixedColor(); },
          [](TGrid& g, TColor v) { g.SetFixedColor(v); }),
      R::Font(
          "Font", 7, [](const TGrid& g) { return g.Font(); },
          [](TGrid& g, TFont v) { g.SetFont(v); }),
      R::Integer(
          "HTMLBorder", 8, [](const TGrid& g) { return g.HTMLBorder(); },
          [](TGrid& g, int v) { g.SetHTMLBorder(v); }),
      R::Text(
          "HTMLBreak", 9, [](const TGrid& g) { return g.HTMLBreak(); },
          [](TGrid& g, QString v) { g.SetHTMLBreak(v); }),
      R::Enumeration(
          "HTMLBreakAction", kBreakActionNames, 10,
          [](const TGrid& g) { return static_cast<int>(g.HTMLBreakAction()); },
          [](TGrid& g, int v) { g.SetHTMLBreakAction(static_cast<THTMLBreakAction>(v)); }),
      R::Integer(
          "HTMLCellPadding", 11, [](const TGrid& g) { return g.HTMLCellPadding(); },
          [](TGrid& g, int v) { g.SetHTMLCellPadding(v); }),
      R::Integer(
          "HTMLCellSpacing", 12, [](const TGrid& g) { return g.HTMLCellSpacing(); },
          [](TGrid& g, int v) { g.SetHTMLCellSpacing(v); }),
      R::Text(
          "HTMLFileName", 13, [](const TGrid& g) { return g.HTMLFileName(); },
          [](TGrid& g, QString v) { g.SetHTMLFileName(v); }),
      R::Boolean(
          "HTMLRelativeWidth", 14, [](const TGrid& g) { return g.HTMLRelativeWidth(); },
          [](TGrid& g, bool v) { g.SetHTMLRelativeWidth(v); }),
      R::Integer(
          "HTMLTableWidth", 15, [](const TGrid& g) { return g.HTMLTableWidth(); },
          [](TGrid& g, int v) { g.SetHTMLTableWidth(v); }),
      R::Text(
          "HTMLTitle", 16, [](const TGrid& g) { return g.HTMLTitle(); },
          [](TGrid& g, QString v) { g.SetHTMLTitle(v); }),
      R::Boolean(
          "ShowImages", 17, [](const TGrid& g) { return g.ShowImages(); },
          [](TGrid& g, bool v) { g.SetShowImages(v); }),
      R::Boolean(
          "ShowMemoText", 18, [](const TGrid& g) { return g.ShowMemoText(); },
          [](TGrid& g, bool v) { g.SetShowMemoText(v); }),
      R::Font(
          "TitleFont", 19, [](const TGrid& g) { return g.TitleFont(); },
          [](TGrid& g, TFont v) { g.SetTitleFont(v); }),
      R::Boolean(
          "HTMLRawValues", 20, [](const TGrid& g) { return g.HTMLRawValues(); },
          [](TGrid& g, bool v) { g.SetHTMLRawValues(v); }),
  };
  static constexpr std::size_t kInspectorRows = 20;
  static_assert(kInspectorRows <= kTable.size());

  static constexpr std::span<const TRow> All() { return kTable; }
  // The inspector's rows: the table's first kInspectorRows.
  static constexpr std::span<const TRow> InspectorRows() {
    return std::span<const TRow>(kTable).first(kInspectorRows);
  }
  // The position of the row named exactly `name`; not a constant (so a compile error
  // where a constant is needed) when there is none.
  static constexpr int RowOf(std::string_view name) { return SettingRowOf(All(), name); }
  // The row named `name` (only A to Z fold); null when there is none.
  static const TRow* Find(QStringView name) { return FindSetting(All(), name); }
};
