/*
 * Answers each title value by asking the column's AssignedValues whether it is the title's own,
 * and falls back to the field, the grid or a constant when it is not. A setter stores the value,
 * marks it in the column and only then reports the change, so a grid that redraws at once already
 * reads the new value.
 */
#include "TColumnTitle.h"

#include "TColumn.h"
#include "TField.h"

QString TColumnTitle::DefaultCaption() const {
  if (const TField* field = m_column->Field()) return field->DisplayName();
  return m_column->FieldName();
}

TColor TColumnTitle::DefaultColor() const {
  if (const TColumnsOwner* grid = m_column->Grid()) return grid->ColumnsTitleColor();
  return clBtnFace;
}

const TFont& TColumnTitle::DefaultFont() const {
  if (const TColumnsOwner* grid = m_column->Grid()) return grid->ColumnsTitleFont();
  // The caller gets a reference, so the font for a column without a grid must outlive this call; a
  // static one does.
  static const TFont kPlatformFont;
  return kPlatformFont;
}

QString TColumnTitle::Caption() const { return IsCaptionStored() ? m_caption : DefaultCaption(); }
TColor TColumnTitle::Color() const { return IsColorStored() ? m_color : DefaultColor(); }
const TFont& TColumnTitle::Font() const { return IsFontStored() ? m_font : DefaultFont(); }
TAlignment TColumnTitle::Alignment() const {
  return IsAlignmentStored() ? m_alignment : DefaultAlignment();
}

bool TColumnTitle::IsCaptionStored() const {
  return m_column->AssignedValues().testFlag(cvTitleCaption);
}
bool TColumnTitle::IsColorStored() const {
  return m_column->AssignedValues().testFlag(cvTitleColor);
}
bool TColumnTitle::IsFontStored() const { return m_column->AssignedValues().testFlag(cvTitleFont); }
bool TColumnTitle::IsAlignmentStored() const {
  return m_column->AssignedValues().testFlag(cvTitleAlignment);
}

// An empty text counts as an own caption too: the title then stays blank and does not fall back to
// the field's name.
void TColumnTitle::SetCaption(const QString& caption) {
  m_caption = caption;
  m_column->Assign(cvTitleCaption);
  m_column->Changed(TColumnsOwner::TChange::Paint);
}

void TColumnTitle::SetColor(TColor color) {
  m_color = color;
  m_column->Assign(cvTitleColor);
  m_column->Changed(TColumnsOwner::TChange::Paint);
}

void TColumnTitle::SetFont(const TFont& font) {
  m_font = font;
  m_column->Assign(cvTitleFont);
  // The title row is as high as the largest title font.
  m_column->Changed(TColumnsOwner::TChange::Layout);
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
  m_alignment = alignment;
  m_column->Assign(cvTitleAlignment);
  m_column->Changed(TColumnsOwner::TChange::Paint);
}

void TColumnTitle::RestoreDefaults() {
  // Read before the flags are cleared, because afterwards the font would always seem not to be own
  // and a changed title row height would get only a repaint.
  const bool fontWasOwn = IsFontStored();
  // Clears the title's four flags (together 0x1E0) and leaves the column's own colour, width,
  // font, alignment and read-only flags. The old values stay in the members but are no longer
  // read.
  m_column->m_assigned &= ~kTitleValues;
  m_column->Changed(fontWasOwn ? TColumnsOwner::TChange::Layout : TColumnsOwner::TChange::Paint);
}
