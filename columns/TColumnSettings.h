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
          "Width", -1, [](const TColumn& c) { return c.Width(); },
          [](TColumn& c, int v) { c.SetWidth(std::clamp(v, kSmallestExtent, kLargestExtent)); }),
      R::Enumeration(
          "Alignment", kAlignmentNames, -1,
          [](const TColumn& c) { return static_cast<int>(c.Alignment()); },
          [](TColumn& c, int v) { c.SetAlignment(static_cast<TAlignment>(v)); }),
      R::Color(
          "Color", -1, [](const TColumn& c) { return c.Color(); },
          [](TColumn& c, TColor v) { c.SetColor(v); }),
      R::Font(
          "Font", -1, [](const TColumn& c) { return c.Font(); },
          [](TColumn& c, TFont v) { c.SetFont(v); }),
      R::Text(
          "Title.Caption", -1, [](const TColumn& c) { return c.Title()->Caption(); },
          [](TColumn& c, QString v) { c.Title()->SetCaption(v); }),
      R::Enumeration(
          "Title.Alignment", kAlignmentNames, -1,
          [](const TColumn& c) { return static_cast<int>(c.Title()->Alignment()); },
          [](TColumn& c, int v) { c.Title()->SetAlignment(static_cast<TAlignment>(v)); }),
      R::Color(
          "Title.Color", -1, [](const TColumn& c) { return c.Title()->Color(); },
          [](TColumn& c, TColor v) { c.Title()->SetColor(v); }),
      R::Font(
          "Title.Font", -1, [](const TColumn& c) { return c.Title()->Font(); },
          [](TColumn& c, TFont v) { c.Title()->SetFont(v); }),
      R::Text(
          "DisplayFormat", -1, [](const TColumn& c) { return FieldOf(c).DisplayFormat(); },
          [](TColumn& c, QString v) { FieldOf(c).SetDisplayFormat(v); }),
      R::Text(
          "DisplayValues", -1, [](const TColumn& c) { return FieldOf(c).DisplayValues(); },
          [](TColumn& c, QString v) { FieldOf(c).SetDisplayValues(v); }),
      R::Boolean(
          "Currency", -1, [](const TColumn& c) { return FieldOf(c).Currency(); },
          [](TColumn& c, bool v) { FieldOf(c).SetCurrency(v); }),
  };

  static constexpr std::span<const TRow> All() { return kTable; }
  // The position of the row named exactly `name` (SettingRowOf).
  static constexpr int RowOf(std::string_view name) { return SettingRowOf(All(), name); }
  // The row named `name` (only A to Z fold); null when there is none.
  static const TRow* Find(QStringView name) { return FindSetting(All(), name); }
};
