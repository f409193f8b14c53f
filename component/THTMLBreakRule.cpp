#include "THTMLBreakRule.h"

#include "Exception.h"
#include "IntegerText.h"

#include <QStringList>

THTMLBreakRule THTMLBreakRule::Parse(const QString& text) {
  THTMLBreakRule spec;
  if (text.isEmpty()) return spec;
  const QStringList parts = text.split(QLatin1Char(','));
  // Only three slots exist for the pieces; a fourth has nowhere to go.
  if (parts.size() > 3) throw Exception(QStringLiteral("List index out of bounds"));
  spec.enabled = true;
  spec.fieldName = parts[0];
  spec.start = parts.size() > 1 ? StrToIntDef(parts[1], 1) : 1;
  const int whole = static_cast<int>(text.size());
  spec.length = parts.size() > 2 ? StrToIntDef(parts[2], whole) : whole;
  return spec;
}
