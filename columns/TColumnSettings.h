#pragma once
#include "TColumn.h"
#include "TColumnTitle.h"
#include "TField.h"
#include "TSettingDescriptor.h"

#include <algorithm>
#include <array>
#include <span>

// The settings of one grid column that tessera-export takes from --column: the
// column's own display values, its title's, and the display settings of its field.
// Names are dotted where they reach the title. The field's settings raise "Field 'NAME'
// not found" for a column without a field.
class TColumnSettings {
public:
  using TRow = TSettingDescriptor<TColumn>;

  static constexpr std::array<const char*, 3> kAlignmentNames{"taLeftJustify", "taRightJustify",
                                                              "taCenter"};

  // The column's field; raises for a column without one.
  static TField& FieldOf(const TColumn& column);

private:
  using R = TSettingRows<TColumn>;

public:
  static constexpr std::array kTable{
      R::Integer(
          "Width",
          "The column's width in pixels, on screen and as its share of HTMLTableWidth in the "
          "document.",
          -1, [](const TColumn& c) { return c.Width(); },
          [](TColumn& c, int v) { c.SetWidth(std::clamp(v, kSmallestExtent, kLargestExtent)); }),
      R::Enumeration(
          "Alignment", "How the column's values lie in their cells, on screen and in the document.",
          kAlignmentNames, -1, [](const TColumn& c) { return static_cast<int>(c.Alignment()); },
          [](TColumn& c, int v) { c.SetAlignment(static_cast<TAlignment>(v)); }),
      R::Color(
          "Color", "The column's own background, on screen and in the document.", -1,
          [](const TColumn& c) { return c.Color(); }, [](TColumn& c, TColor v) { c.SetColor(v); }),
      R::Font(
          "Font",
          "The column's own font, on screen and in the document (face, size, style and colour).",
          -1, [](const TColumn& c) { return c.Font(); }, [](TColumn& c, TFont v) { c.SetFont(v); }),
      R::Text(
          "Title.Caption", "The text of the column's title, on screen and in the document.", -1,
          [](const TColumn& c) { return c.Title()->Caption(); },
          [](TColumn& c, QString v) { c.Title()->SetCaption(v); }),
      R::Enumeration(
          "Title.Alignment", "How the title lies in its cell; the screen only.", kAlignmentNames,
          -1, [](const TColumn& c) { return static_cast<int>(c.Title()->Alignment()); },
          [](TColumn& c, int v) { c.Title()->SetAlignment(static_cast<TAlignment>(v)); }),
      R::Color(
          "Title.Color", "The title's own background, on screen and in the document.", -1,
          [](const TColumn& c) { return c.Title()->Color(); },
          [](TColumn& c, TColor v) { c.Title()->SetColor(v); }),
      R::Font(
          "Title.Font", "The title's own font, on screen and in the document.", -1,
          [](const TColumn& c) { return c.Title()->Font(); },
          [](TColumn& c, TFont v) { c.Title()->SetFont(v); }),
      R::Text(
          "DisplayFormat",
          "How a float, currency, BCD or date-time field is written, as a pattern such as #,##0.00 "
          "or yyyy-mm-dd.",
          -1, [](const TColumn& c) { return FieldOf(c).DisplayFormat(); },
          [](TColumn& c, QString v) { FieldOf(c).SetDisplayFormat(v); }),
      R::Text(
          "DisplayValues", "How a Boolean field is written: TRUETEXT;FALSETEXT, such as Yes;No.",
          -1, [](const TColumn& c) { return FieldOf(c).DisplayValues(); },
          [](TColumn& c, QString v) { FieldOf(c).SetDisplayValues(v); }),
      R::Boolean(
          "Currency",
          "Whether a float, currency or BCD field is written as money, in the regional currency "
          "format.",
          -1, [](const TColumn& c) { return FieldOf(c).Currency(); },
          [](TColumn& c, bool v) { FieldOf(c).SetCurrency(v); }),
  };

  static constexpr std::span<const TRow> All() { return kTable; }
  // The position of the row named exactly `name` (SettingRowOf).
  static constexpr int RowOf(std::string_view name) { return SettingRowOf(All(), name); }
  // The row named `name` (only A to Z fold); null when there is none.
  static const TRow* Find(QStringView name) { return FindSetting(All(), name); }
};

static_assert(EveryRowDescribed(TColumnSettings::kTable),
              "every column property needs a one-line description");
