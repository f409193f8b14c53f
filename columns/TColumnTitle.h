#pragma once
#include "TColor.h"
#include "TColumnValues.h"
#include "TAlignment.h"
#include "TFieldType.h"
#include "TFont.h"
#include <QString>

class TColumn;

// The title of one grid column. Its own values are recorded in the column's
// AssignedValues (cvTitleCaption, cvTitleColor, cvTitleFont, cvTitleAlignment); a value
// not its own follows: Caption -> the field's DisplayName (the column's FieldName without
// a field), Color -> the grid's FixedColor, Font -> the grid's TitleFont (read live),
// Alignment -> taLeftJustify. Writing a value makes it own, even when it equals the
// default. Owned by its column.
class TColumnTitle {
public:
  explicit TColumnTitle(TColumn* column) : m_column(column) {}
  TColumnTitle(const TColumnTitle&) = delete;
  TColumnTitle& operator=(const TColumnTitle&) = delete;

  TColumn* Column() const { return m_column; }

  QString Caption() const;
  void SetCaption(const QString& caption);
  TColor Color() const;
  void SetColor(TColor color);
  // The own copy, or the grid's TitleFont itself while not own.
  const TFont& Font() const;
  void SetFont(const TFont& font);  // copies
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);

  bool IsCaptionStored() const;
  bool IsColorStored() const;
  bool IsFontStored() const;
  bool IsAlignmentStored() const;

  QString DefaultCaption() const;
  TColor DefaultColor() const;
  const TFont& DefaultFont() const;
  TAlignment DefaultAlignment() const { return taLeftJustify; }

  // Drops the title's own values (caption, colour, font, alignment).
  void RestoreDefaults();

private:
  friend class TColumn;
  TColumn* m_column;
  QString m_caption;
  TColor m_color{};
  TFont m_font;
  TAlignment m_alignment = taLeftJustify;
};
