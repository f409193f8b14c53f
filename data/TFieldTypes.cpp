/*
 * Turns a column's declared type into a field type and a size, and a field type back into its
 * name. FromDeclaredType cuts the leading word from the text, looks it up in a fixed table of
 * upper-case words, then searches the rest for a size in parentheses. Nothing here raises: an
 * unknown word gives ftUnknown and a type out of range gives a null name.
 */
#include "TFieldTypes.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, TFieldType>& WordTable() {
  static const QHash<QString, TFieldType> table = {
      {"CHAR", ftString},
      {"VARCHAR", ftString},
      {"STRING", ftString},
      {"ALPHA", ftString},
      {"CHARACTER", ftString},
      {"SMALLINT", ftSmallint},
      {"SHORT", ftSmallint},
      {"INTEGER", ftInteger},
      {"INT", ftInteger},
      {"BIGINT", ftInteger},
      {"LONG", ftInteger},
      {"WORD", ftWord},
      {"BOOLEAN", ftBoolean},
      {"BOOL", ftBoolean},
      {"LOGICAL", ftBoolean},
      {"REAL", ftFloat},
      {"FLOAT", ftFloat},
      {"DOUBLE", ftFloat},
      {"MONEY", ftCurrency},
      {"CURRENCY", ftCurrency},
      {"NUMERIC", ftBCD},
      {"DECIMAL", ftBCD},
      {"BCD", ftBCD},
      {"DATE", ftDate},
      {"TIME", ftTime},
      {"DATETIME", ftDateTime},
      {"TIMESTAMP", ftDateTime},
      {"BYTES", ftBytes},
      {"BINARY", ftBytes},
      {"VARBYTES", ftVarBytes},
      {"VARBINARY", ftVarBytes},
      {"AUTOINC", ftAutoInc},
      {"BLOB", ftBlob},
      {"GRAPHIC", ftGraphic},
      {"IMAGE", ftGraphic},
      {"PICTURE", ftGraphic},
      {"TEXT", ftMemo},
      {"MEMO", ftMemo},
      {"CLOB", ftMemo},
      {"FMTMEMO", ftFmtMemo},
      {"OLE", ftParadoxOle},
      {"DBASEOLE", ftDBaseOle},
      {"TYPEDBINARY", ftTypedBinary},
  };
  return table;
}

}  // namespace

TFieldType TFieldTypes::FromDeclaredType(const QString& declaredType, bool autoIncrement,
                                         int* size) {
  // Cleared first, so the caller reads 0 rather than an old value on each path that finds no size.
  if (size) *size = 0;
  const QString text = declaredType.trimmed();
  int end = 0;
  while (end < text.size() && (text[end].isLetterOrNumber() || text[end] == u'_')) ++end;
  // The word ends at the first space or parenthesis: "double precision" is looked up as DOUBLE,
  // "varchar(40)" as VARCHAR. Empty text gives an empty word and so ftUnknown.
  const QString word = text.left(end).toUpper();
  TFieldType type = WordTable().value(word, ftUnknown);
  // Only ftInteger is promoted; a SMALLINT column stays ftSmallint even with autoIncrement set.
  if (autoIncrement && type == ftInteger) type = ftAutoInc;

  if (size && type != ftUnknown) {
    static const QRegularExpression sizes(QStringLiteral(R"(\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))"));
    const auto m = sizes.match(text, end);
    if (m.hasMatch()) {
      // A decimal's size is its scale: how many digits follow the point.
      const QString part = type == ftBCD ? m.captured(2) : m.captured(1);
      // NUMERIC(10,2) gives 2. NUMERIC(10) leaves the second capture empty, so toInt fails and the
      // size stays 0, as it does for a number too large for int.
      bool ok = false;
      const int n = part.toInt(&ok);
      if (ok) *size = n;
    }
  }
  return type;
}

QString TFieldTypes::Name(TFieldType type) {
  static const char* const names[kFieldTypeCount] = {
      "ftUnknown", "ftString",     "ftSmallint", "ftInteger",    "ftWord", "ftBoolean",
      "ftFloat",   "ftCurrency",   "ftBCD",      "ftDate",       "ftTime", "ftDateTime",
      "ftBytes",   "ftVarBytes",   "ftAutoInc",  "ftBlob",       "ftMemo", "ftGraphic",
      "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary"};
  if (type < 0 || type >= kFieldTypeCount) return QString();
  return QString::fromLatin1(names[type]);
}
