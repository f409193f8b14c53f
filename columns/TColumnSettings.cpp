/*
 * Turns a column's possibly missing field into a usable reference, or raises an exception that
 * names the field.
 */
#include "TColumnSettings.h"

#include "Exception.h"
#include "TField.h"

TField& TColumnSettings::FieldOf(const TColumn& column) {
  if (TField* field = column.Field()) return *field;
  throw Exception(QStringLiteral("Field '%1' not found").arg(column.FieldName()));
}
