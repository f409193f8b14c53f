#pragma once
// Settings' values and kinds as text, as the strict readers (TSettingReaders) read them
// back: what --help shows as a default, what a warning names as the value used and what a
// settings file holds.
#include "TColor.h"
#include "TFont.h"
#include "TSettingDescriptor.h"
#include "TSettingReaders.h"

#include <QString>
#include <QStringList>

namespace settingtext {

// The kind of a setting: "integer", "colour", ... or the names of its values.
inline QString KindOf(TSettingKind kind, TNameTable names) {
  switch (kind) {
    case TSettingKind::Integer: return QStringLiteral("integer");
    case TSettingKind::Boolean:
    case TSettingKind::Enumeration: {
      QStringList list;
      for (const char* name : names) list << QString::fromLatin1(name);
      return list.join(QStringLiteral(" | "));
    }
    case TSettingKind::Color: return QStringLiteral("colour");
    case TSettingKind::Font: return QStringLiteral("font");
    case TSettingKind::Text: return QStringLiteral("text");
  }
  return QString();
}

// A colour by its name when it has one, else as $BBGGRR.
inline QString ColorText(TColor color) {
  QString ident;
  if (ColorToIdent(color, ident)) return ident;
  return QStringLiteral("$%1").arg(color, 6, 16, QLatin1Char('0')).toUpper();
}

// A value of `row` as its strict reader reads it back; an empty text as it is.
template <typename Target>
QString ValueText(const TSettingDescriptor<Target>& row,
                  const typename TSettingDescriptor<Target>::TValue& value) {
  if (const auto* number = std::get_if<int>(&value)) {
    if (row.kind != TSettingKind::Enumeration) return QString::number(*number);
    const bool inside = *number >= 0 && *number < static_cast<int>(row.names.size());
    return inside ? QString::fromLatin1(row.names[*number]) : QString::number(*number);
  }
  if (const auto* yes = std::get_if<bool>(&value))
    return QString::fromLatin1(TSettingReaders::kBooleanNames[*yes ? 1 : 0]);
  if (const auto* color = std::get_if<TColor>(&value)) return ColorText(*color);
  if (const auto* font = std::get_if<TFont>(&value)) {
    QStringList styles;
    for (std::size_t bit = 0; bit < TSettingReaders::kFontStyleNames.size(); ++bit)
      if (font->Style().testFlag(TFontStyle(1u << bit)))
        styles << QString::fromLatin1(TSettingReaders::kFontStyleNames[bit]);
    return QStringLiteral("%1,%2,[%3],%4")
        .arg(font->Name())
        .arg(font->Size())
        .arg(styles.join(QLatin1Char(',')), ColorText(font->Color()));
  }
  return std::get<QString>(value);
}

// The value as a message shows it: an empty text as "(empty)".
template <typename Target>
QString ShownValue(const TSettingDescriptor<Target>& row,
                   const typename TSettingDescriptor<Target>::TValue& value) {
  const QString text = ValueText(row, value);
  return text.isEmpty() && row.kind == TSettingKind::Text ? QStringLiteral("(empty)") : text;
}

}  // namespace settingtext
