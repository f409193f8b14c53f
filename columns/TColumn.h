#pragma once
#include "DisplayPatterns.h"
#include "TColor.h"
#include "TColumnTitle.h"
#include "TColumnValues.h"
#include "TColumnsOwner.h"
#include "TAlignment.h"
#include "TFieldType.h"
#include "TFont.h"
#include <QString>
#include <QStringList>
#include <memory>

class TDBGridColumns;
class TField;

enum TColumnButtonStyle { cbsAuto, cbsEllipsis, cbsNone };

// One column of a data-aware grid: which field it shows and how.
//
// Own values: Color, Font, Alignment, Width, ReadOnly (and the title's Caption, Color,
// Font, Alignment) are either the column's own, listed in AssignedValues(), or follow a
// default that is read at the time of use:
//   Color -> the grid's Color; Font -> the grid's Font (the very object, so a change of
//   the grid's font shows at once); Alignment -> the field's Alignment (taLeftJustify
//   without a field); Width -> the grid's default width for the field; ReadOnly -> false.
// Writing a value makes it own, even when equal to the default; RestoreDefaults() drops
// every own value of the column and of its title, and resets ButtonStyle and PickList.
//
// A column belongs to a TDBGridColumns (its Index is its place there) or stands alone
// (no collection: the defaults are the platform's clWindow, a default font and 64).
class TColumn {
public:
  explicit TColumn(TDBGridColumns* collection = nullptr);
  ~TColumn();
  TColumn(const TColumn&) = delete;
  TColumn& operator=(const TColumn&) = delete;

  TColumnsOwner* Grid() const;  // nullptr without a collection or grid

  // The field shown; nullptr when the column names no field of the open dataset.
  TField* Field() const { return m_field; }
  void SetField(TField* field);  // also takes the field's name
  const QString& FieldName() const { return m_fieldName; }
  void SetFieldName(const QString& name);  // binds the grid dataset's field of that name

  int Index() const;         // place in the collection (display order); -1 when alone
  void SetIndex(int index);  // moves the column within its collection

  TColor Color() const;
  void SetColor(TColor color);
  const TFont& Font() const;
  void SetFont(const TFont& font);  // copies
  TAlignment Alignment() const;
  void SetAlignment(TAlignment alignment);
  int Width() const;
  void SetWidth(int width);
  bool ReadOnly() const;
  void SetReadOnly(bool readOnly);

  bool Visible() const { return m_visible; }
  void SetVisible(bool visible);
  TColumnButtonStyle ButtonStyle() const { return m_buttonStyle; }
  void SetButtonStyle(TColumnButtonStyle style);
  const QStringList& PickList() const { return m_pickList; }
  void SetPickList(const QStringList& items);

  TColumnTitle* Title() { return &m_title; }
  const TColumnTitle* Title() const { return &m_title; }

  TColumnValues AssignedValues() const { return m_assigned; }
  bool IsColorStored() const { return m_assigned.testFlag(cvColor); }
  bool IsFontStored() const { return m_assigned.testFlag(cvFont); }
  bool IsAlignmentStored() const { return m_assigned.testFlag(cvAlignment); }
  bool IsWidthStored() const { return m_assigned.testFlag(cvWidth); }
  bool IsReadOnlyStored() const { return m_assigned.testFlag(cvReadOnly); }

  TColor DefaultColor() const;
  const TFont& DefaultFont() const;
  TAlignment DefaultAlignment() const;
  int DefaultWidth() const;
  bool DefaultReadOnly() const { return false; }

  void RestoreDefaults();

  // The field's display patterns compiled for this column's cells, so that painting a
  // cell does not parse its pattern again (see FieldText::DisplayText).
  DisplayPatterns& Patterns() { return m_patterns; }

private:
  friend class TColumnTitle;
  friend class TDBGridColumns;
  void Assign(TColumnValue value);
  void Changed(TColumnsOwner::TChange change);

  TDBGridColumns* m_collection;
  TField* m_field = nullptr;
  QString m_fieldName;
  TColumnValues m_assigned;
  TColor m_color{};
  TFont m_font;
  TAlignment m_alignment = taLeftJustify;
  int m_width = 0;
  bool m_readOnly = false;
  bool m_visible = true;
  TColumnButtonStyle m_buttonStyle = cbsAuto;
  QStringList m_pickList;
  TColumnTitle m_title{this};
  DisplayPatterns m_patterns;
};
