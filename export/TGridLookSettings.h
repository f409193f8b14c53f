#pragma once
#include "TGridLook.h"
#include "TSettingDescriptor.h"

#include <array>
#include <span>
#include <string_view>

// The grid's settings that the program lets a user change, one row each; the help topic
// of a row is its position. The first kInspectorRows rows are the property inspector's,
// in its order; the rows after them are settings the inspector does not show.
// tessera-export takes every row from --set and lists every row under --help, and the
// help file has a topic for each. A new setting is one more row at the end.
//
// The rows read and write the grid's look (TGridLook), with its limits: the program's
// grid holds one and shows every change to it (TTessera::ChangeLook), the tool holds
// one of its own.
class TGridLookSettings {
public:
  using TRow = TSettingDescriptor<TGridLook>;

  static constexpr std::array<const char*, 2> kBorderStyleNames{"bsNone", "bsSingle"};
  static constexpr std::array<const char*, 3> kCellStyleNames{"csRaised", "csLowered", "csNone"};
  static constexpr std::array<const char*, 2> kBreakActionNames{"baNone", "baSum"};

private:
  using R = TSettingRows<TGridLook>;

public:
  static constexpr std::array kTable{
      R::Enumeration(
          "BorderStyle",
          "The frame around the whole grid on screen: a single line (bsSingle) or none (bsNone).",
          kBorderStyleNames, 0,
          [](const TGridLook& g) { return static_cast<int>(g.BorderStyle()); },
          [](TGridLook& g, int v) { g.SetBorderStyle(static_cast<TBorderStyle>(v)); }),
      R::Integer(
          "CellSpacing",
          "The gap in pixels between the grid's cells on screen, in which its lines are drawn; the "
          "document's own is HTMLCellSpacing.",
          1, [](const TGridLook& g) { return g.CellSpacing(); },
          [](TGridLook& g, int v) { g.SetCellSpacing(v); }),
      R::Enumeration(
          "CellStyle", "The 3-D frame of every cell on screen: raised, lowered or none.",
          kCellStyleNames, 2, [](const TGridLook& g) { return static_cast<int>(g.Cellstyle()); },
          [](TGridLook& g, int v) { g.SetCellstyle(static_cast<Tcellstyle>(v)); }),
      R::Color(
          "Color",
          "The background of the grid and of columns without a colour of their own; the document's "
          "table takes it as its background unless it is clBtnFace.",
          3, [](const TGridLook& g) { return g.Color(); },
          [](TGridLook& g, TColor v) { g.SetColor(v); }),
      R::Boolean(
          "Ctl3D",
          "Whether the grid's outer frame is drawn in 3-D (True) or flat (False); the screen only.",
          4, [](const TGridLook& g) { return g.Ctl3D(); },
          [](TGridLook& g, bool v) { g.SetCtl3D(v); }),
      R::Integer(
          "DefaultRowHeight",
          "The height of the grid's rows in pixels, and of the pictures in the document.", 5,
          [](const TGridLook& g) { return g.DefaultRowHeight(); },
          [](TGridLook& g, int v) { g.SetDefaultRowHeight(v); }),
      R::Color(
          "FixedColor",
          "The background of the title row, the record indicator and titles without a colour of "
          "their own; the screen only, as the document writes only a column's own colours.",
          6, [](const TGridLook& g) { return g.FixedColor(); },
          [](TGridLook& g, TColor v) { g.SetFixedColor(v); }),
      R::Font(
          "Font",
          "The font of the cells of columns without a font of their own; the screen only, as the "
          "document writes only a column's own fonts.",
          7, [](const TGridLook& g) { return g.Font(); },
          [](TGridLook& g, TFont v) { g.SetFont(v); }),
      R::Integer(
          "HTMLBorder", "The width in pixels of the document table's border; 0 draws none.", 8,
          [](const TGridLook& g) { return g.HTMLBorder(); },
          [](TGridLook& g, int v) { g.SetHTMLBorder(v); }),
      R::Text(
          "HTMLBreak",
          "Splits the document into sections where a key from a field changes: "
          "FIELD[,START[,LENGTH]] takes the key from that field's text (empty: no sections).",
          9, [](const TGridLook& g) { return g.HTMLBreak(); },
          [](TGridLook& g, QString v) { g.SetHTMLBreak(v); }),
      R::Enumeration(
          "HTMLBreakAction",
          "What ends each section of HTMLBreak: nothing (baNone) or a row with the sums of the "
          "number columns (baSum).",
          kBreakActionNames, 10,
          [](const TGridLook& g) { return static_cast<int>(g.HTMLBreakAction()); },
          [](TGridLook& g, int v) { g.SetHTMLBreakAction(static_cast<THTMLBreakAction>(v)); }),
      R::Integer(
          "HTMLCellPadding",
          "The space in pixels between a cell's border and its content in the document.", 11,
          [](const TGridLook& g) { return g.HTMLCellPadding(); },
          [](TGridLook& g, int v) { g.SetHTMLCellPadding(v); }),
      R::Integer(
          "HTMLCellSpacing",
          "The space in pixels between neighbouring cells of the document's table.", 12,
          [](const TGridLook& g) { return g.HTMLCellSpacing(); },
          [](TGridLook& g, int v) { g.SetHTMLCellSpacing(v); }),
      R::Text(
          "HTMLFileName",
          "The document's file; pictures are written beside it, and \".htm\" is added to a name "
          "without it.",
          13, [](const TGridLook& g) { return g.HTMLFileName(); },
          [](TGridLook& g, QString v) { g.SetHTMLFileName(v); }),
      R::Boolean(
          "HTMLRelativeWidth",
          "Whether HTMLTableWidth is a percentage of the page (True) or pixels (False); set it "
          "before the width.",
          14, [](const TGridLook& g) { return g.HTMLRelativeWidth(); },
          [](TGridLook& g, bool v) { g.SetHTMLRelativeWidth(v); }),
      R::Integer(
          "HTMLTableWidth",
          "The width of the document's table, shared by the columns in proportion to their widths.",
          15, [](const TGridLook& g) { return g.HTMLTableWidth(); },
          [](TGridLook& g, int v) { g.SetHTMLTableWidth(v); }),
      R::Text(
          "HTMLTitle",
          "The document's title, in the browser's title bar and as the heading above the table.",
          16, [](const TGridLook& g) { return g.HTMLTitle(); },
          [](TGridLook& g, QString v) { g.SetHTMLTitle(v); }),
      R::Boolean(
          "ShowImages",
          "Whether picture fields show their pictures, in the grid and as BMP files beside the "
          "document.",
          17, [](const TGridLook& g) { return g.ShowImages(); },
          [](TGridLook& g, bool v) { g.SetShowImages(v); }),
      R::Boolean(
          "ShowMemoText",
          "Whether memo fields show their text, wrapped in the grid and whole in the document; "
          "else the field's kind.",
          18, [](const TGridLook& g) { return g.ShowMemoText(); },
          [](TGridLook& g, bool v) { g.SetShowMemoText(v); }),
      R::Font(
          "TitleFont",
          "The font of titles without a font of their own; the screen only, as the document writes "
          "only a column's own fonts.",
          19, [](const TGridLook& g) { return g.TitleFont(); },
          [](TGridLook& g, TFont v) { g.SetTitleFont(v); }),
      R::Boolean(
          "HTMLRawValues",
          "Whether values and the captions that are field names go into the document as markup "
          "(True) or as text (False); True only for trusted data.",
          20, [](const TGridLook& g) { return g.HTMLRawValues(); },
          [](TGridLook& g, bool v) { g.SetHTMLRawValues(v); }),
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

// The help file numbers its topics by the table's rows.
static_assert(EveryRowDescribed(TGridLookSettings::kTable),
              "every setting needs a one-line description");

static_assert([] {
  for (std::size_t i = 0; i < TGridLookSettings::kTable.size(); ++i)
    if (TGridLookSettings::kTable[i].helpTopic != static_cast<int>(i)) return false;
  return true;
}());
