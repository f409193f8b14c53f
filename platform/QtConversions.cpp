#include "QtConversions.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <array>
#include <cmath>

namespace {

struct SystemRole {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// System colour index -> palette role. Qt has no desktop, caption or border colours, so
// those borrow the nearest role in spirit (captions follow the selection colours, the
// desktop and work space the mid tones).
constexpr std::array<SystemRole, 31> kSystemRoles{{
    {QPalette::Active, QPalette::Button},           // 0 clScrollBar
    {QPalette::Active, QPalette::Dark},             // 1 clBackground
    {QPalette::Active, QPalette::Highlight},        // 2 clActiveCaption
    {QPalette::Active, QPalette::Mid},              // 3 clInactiveCaption
    {QPalette::Active, QPalette::Window},           // 4 clMenu
    {QPalette::Active, QPalette::Base},             // 5 clWindow
    {QPalette::Active, QPalette::Shadow},           // 6 clWindowFrame
    {QPalette::Active, QPalette::WindowText},       // 7 clMenuText
    {QPalette::Active, QPalette::Text},             // 8 clWindowText
    {QPalette::Active, QPalette::HighlightedText},  // 9 clCaptionText
    {QPalette::Active, QPalette::Window},           // 10 clActiveBorder
    {QPalette::Active, QPalette::Window},           // 11 clInactiveBorder
    {QPalette::Active, QPalette::Mid},              // 12 clAppWorkSpace
    {QPalette::Active, QPalette::Highlight},        // 13 clHighlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 clHighlightText
    {QPalette::Active, QPalette::Button},           // 15 clBtnFace
    {QPalette::Active, QPalette::Dark},             // 16 clBtnShadow
    {QPalette::Disabled, QPalette::Text},           // 17 clGrayText
    {QPalette::Active, QPalette::ButtonText},       // 18 clBtnText
    {QPalette::Disabled, QPalette::WindowText},     // 19 clInactiveCaptionText
    {QPalette::Active, QPalette::Light},            // 20 clBtnHighlight
    {QPalette::Active, QPalette::Shadow},           // 21 cl3DDkShadow
    {QPalette::Active, QPalette::Midlight},         // 22 cl3DLight
    {QPalette::Active, QPalette::ToolTipText},      // 23 clInfoText
    {QPalette::Active, QPalette::ToolTipBase},      // 24 clInfoBk
    {QPalette::Active, QPalette::Window},           // 25 (unused index)
    {QPalette::Active, QPalette::Link},             // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},        // 27 active caption gradient
    {QPalette::Active, QPalette::Mid},              // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 menu bar
}};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color & 0x00FFFFFF;
  const quint32 index = color & 0xFF;
  if (index >= kSystemRoles.size() ||
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
    return ClassicColorToRGB(color);
  const SystemRole& role = kSystemRoles[index];
  return RGBToColor(QGuiApplication::palette().color(role.Group, role.Role).rgb());
}

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>((rgb >> 16) & 0xFF));
}

TColor FromQColor(const QColor& color) { return RGBToColor(color.rgb()); }

QFont ToQFont(const TFont& from) {
  QFont font;
  // The classic bitmap faces do not exist here; their generic family keeps the look
  // (and fontconfig resolves "Sans Serif"/"Serif" to whatever the system has).
  const QString& name = from.Name();
  if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamilies({QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
  } else if (name.compare(QLatin1String("MS Serif"), Qt::CaseInsensitive) == 0) {
    font.setFamilies({QStringLiteral("Serif")});
    font.setStyleHint(QFont::Serif);
  } else if (!name.isEmpty()) {
    font.setFamilies({name});
  }
  const int pixels = from.Height() < 0 ? -from.Height() : from.Height();
  font.setPixelSize(pixels > 0 ? pixels : 11);
  const TFontStyles style = from.Style();
  font.setBold(style.testFlag(fsBold));
  font.setItalic(style.testFlag(fsItalic));
  font.setUnderline(style.testFlag(fsUnderline));
  font.setStrikeOut(style.testFlag(fsStrikeOut));
  return font;
}

void AssignQFont(TFont& font, const QFont& from) {
  TFont result(font);
  result.SetName(from.family());
  if (from.pixelSize() > 0) result.SetHeight(-from.pixelSize());
  else
    result.SetHeight(
        -static_cast<int>(std::lround(from.pointSizeF() * TFont::kPixelsPerInch / 72.0)));
  TFontStyles style;
  if (from.bold()) style |= fsBold;
  if (from.italic()) style |= fsItalic;
  if (from.underline()) style |= fsUnderline;
  if (from.strikeOut()) style |= fsStrikeOut;
  result.SetStyle(style);
  if (!(result == font)) font.Assign(result);
}

QImage ToQImage(const TBitmapReader& bitmap) {
  if (!bitmap.HasPicture()) return QImage();
  QByteArray bytes = bitmap.FileBytes();
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  return reader.read();
}
