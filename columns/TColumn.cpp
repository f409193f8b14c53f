/*
 * Resolves each display value of a grid column at the moment it is read: the column's own value if
 * its flag in m_assigned is set, otherwise a default taken from the grid or the bound field.
 * Setters store the value, set the flag, then report through Changed whether the grid must lay out
 * again or only repaint. The collection is the only route to the grid, so without one the defaults
 * are constants and notifications go nowhere.
 */
#include "TColumn.h"
#include "FieldText.h"

#include "TDBGridColumns.h"
#include "TField.h"

namespace {
constexpr int kStandaloneWidth = 64;
}

TColumn::TColumn(TDBGridColumns* collection) : m_collection(collection) {}

TColumn::~TColumn() = default;

TColumnsOwner* TColumn::Grid() const { return m_collection ? m_collection->Grid() : nullptr; }

void TColumn::SetField(TField* field) {
  m_field = field;
  // A null field unbinds the column but leaves the old name in place, so FieldName() can be set
  // while Field() is null.
  if (field) m_fieldName = field->FieldName();
  Changed(TColumnsOwner::TChange::Layout);
}

void TColumn::SetFieldName(const QString& name) {
  m_fieldName = name;
  const TColumnsOwner* grid = Grid();
  // The name is kept even when nothing matches it or there is no grid; only the binding becomes
  // null.
  m_field = grid ? grid->ColumnsFindField(name) : nullptr;
  Changed(TColumnsOwner::TChange::Layout);
}

int TColumn::Index() const { return m_collection ? m_collection->IndexOf(this) : -1; }

void TColumn::SetIndex(int index) {
  if (m_collection) m_collection->Move(Index(), index);
}

TColor TColumn::DefaultColor() const {
  if (const TColumnsOwner* grid = Grid()) return grid->ColumnsColor();
  return clWindow;
}

const TFont& TColumn::DefaultFont() const {
  if (const TColumnsOwner* grid = Grid()) return grid->ColumnsFont();
  // Static because the function returns a reference, which must outlive the call.
  static const TFont kPlatformFont;
  return kPlatformFont;
}

TAlignment TColumn::DefaultAlignment() const {
  return m_field ? FieldText::Alignment(*m_field) : taLeftJustify;
}

int TColumn::DefaultWidth() const {
  if (const TColumnsOwner* grid = Grid()) return grid->ColumnsDefaultWidth(*this);
  return kStandaloneWidth;
}

TColor TColumn::Color() const { return IsColorStored() ? m_color : DefaultColor(); }
const TFont& TColumn::Font() const { return IsFontStored() ? m_font : DefaultFont(); }
TAlignment TColumn::Alignment() const {
  return IsAlignmentStored() ? m_alignment : DefaultAlignment();
}
int TColumn::Width() const { return IsWidthStored() ? m_width : DefaultWidth(); }
bool TColumn::ReadOnly() const { return IsReadOnlyStored() ? m_readOnly : DefaultReadOnly(); }

void TColumn::SetColor(TColor color) {
  m_color = color;
  // The flag is set before Changed runs, so a grid that reads Color() while being notified already
  // gets the new value.
  Assign(cvColor);
  Changed(TColumnsOwner::TChange::Paint);
}

void TColumn::SetFont(const TFont& font) {
  m_font = font;
  Assign(cvFont);
  Changed(TColumnsOwner::TChange::Paint);
}

void TColumn::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  Assign(cvAlignment);
  Changed(TColumnsOwner::TChange::Paint);
}

void TColumn::SetWidth(int width) {
  m_width = width;
  Assign(cvWidth);
  Changed(TColumnsOwner::TChange::Layout);
}

void TColumn::SetReadOnly(bool readOnly) {
  m_readOnly = readOnly;
  Assign(cvReadOnly);
  Changed(TColumnsOwner::TChange::Paint);
}

void TColumn::SetVisible(bool visible) {
  if (m_visible == visible) return;
  m_visible = visible;
  Changed(TColumnsOwner::TChange::Layout);
}

void TColumn::SetButtonStyle(TColumnButtonStyle style) {
  m_buttonStyle = style;
  Changed(TColumnsOwner::TChange::Paint);
}

void TColumn::SetPickList(const QStringList& items) { m_pickList = items; }

void TColumn::RestoreDefaults() {
  // Clearing the flags is enough: m_color, m_width and the others keep their old contents, but the
  // getters no longer look at them.
  m_assigned = {};
  m_buttonStyle = cbsAuto;
  m_pickList.clear();
  // Width and title font may change the layout.
  Changed(TColumnsOwner::TChange::Layout);
}

void TColumn::Assign(TColumnValue value) { m_assigned |= value; }

void TColumn::Changed(TColumnsOwner::TChange change) {
  if (m_collection) m_collection->Changed(this, change);
}
