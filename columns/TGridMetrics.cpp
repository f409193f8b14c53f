/*
 * Computes column widths and row heights from text measured in the given fonts, with fixed margins
 * added; it keeps no state.
 */
#include "TGridMetrics.h"

#include "TColumn.h"
#include "TColumnTitle.h"
#include "TField.h"
#include "TMeasure.h"
#include "TSettingDescriptor.h"

#include <QtGlobal>
#include <algorithm>

int TGridMetrics::DefaultColumnWidth(const TMeasure& measure, const TColumn& column,
                                     const TFont& gridFont, bool titles, int withoutField) {
  const TField* field = column.Field();
  if (!field) return withoutField;
  // In 64 bits, since a declared size may be anything.
  qint64 width = qint64{field->DisplayWidth()} * measure.TextWidth(gridFont, QStringLiteral("0"));
  if (titles)
    width = std::max<qint64>(width,
                             measure.TextWidth(column.Title()->Font(), column.Title()->Caption()));
  // Ten digits of 7 pixels make 70; a caption of 90 raises that to 90, and the margin gives 94.
  // The limit is applied before the cast, so a huge DisplayWidth cannot overflow the int.
  return static_cast<int>(std::min<qint64>(width + 4, kLargestExtent));
}

int TGridMetrics::RowHeight(const TMeasure& measure, const TFont& font, int rowLineWidth) {
  return measure.TextHeight(font) + 3 + rowLineWidth;
}

int TGridMetrics::TitleRowHeight(const TMeasure& measure, const TFont& font) {
  return measure.TextHeight(font) + 4;
}
