#include "THTMLBreakRule.h"

#include "Exception.h"
#include "IntegerText.h"

#include <QStringList>

THTMLBreakRule THTMLBreakRule::Parse(const QString& text) {
  THTMLBreakRule rule;
  if (text.isEmpty()) return rule;
  const QStringList parts = text.split(QLatin1Char(','));
  // Only three slots exist for the pieces; a fourth has nowhere to go.
  if (parts.size() > 3) throw Exception(QStringLiteral("List index out of bounds"));
  rule.enabled = true;
  rule.fieldName = parts[0];
  rule.start = parts.size() > 1 ? StrToIntDef(parts[1], 1) : 1;
  const int whole = static_cast<int>(text.size());
  rule.length = parts.size() > 2 ? StrToIntDef(parts[2], whole) : whole;
  return rule;
}
